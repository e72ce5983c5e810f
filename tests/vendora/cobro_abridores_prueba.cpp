// The road to the payment screen, the document openers' configuration and the
// theme routines: what each hands to the screens registered by name.
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/lbr_documentos.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/herramientas/temas_programa.h"
#include "vendora/sesion.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/colores.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>
#include <optional>
#include <stdexcept>

namespace {

using baseria::AbridorTemporal;

// Records every screen opened by name and answers what the case says.
struct Pantallas {
    // Keyed by screen name: a name that is absent is never registered, which is how a case plays a
    // missing screen.
    std::map<QString, QString> respuestas;
    // One entry per opening, in order, as the name followed by its arguments joined with commas,
    // so a case can check both which screens opened and in what sequence.
    QStringList abiertas;
    // Declared last and so destroyed first: the openers go before the list their lambdas write to.
    // Those lambdas hold this object's address, so it must stay where it was built.
    std::vector<std::unique_ptr<AbridorTemporal>> registros;
    explicit Pantallas(std::map<QString, QString> r) : respuestas(std::move(r)) {
        for (const auto& [nombre, respuesta] : respuestas) {
            // Plain copies, because a structured binding cannot be captured by a lambda before
            // C++20.
            const QString n = nombre, a = respuesta;
            registros.push_back(std::make_unique<AbridorTemporal>(n, [this, n, a](const QStringList& args) {
                abiertas << n + u'(' + args.join(u',') + u')';
                return a;
            }));
        }
    }
};

// Account 9 owes 32000,5 with its taxes and tip; the tip is proposed on its
// subtotal, read from the database: 29630 of lines before taxes.
class Cobro : public ::testing::Test {
protected:
    // Account 3 and closing 41 are set here because CobrarFactura does not receive them as
    // parameters, yet the credit screen is expected to get them: CerrarCuenta2(9,8,7,3,0,41).
    void SetUp() override {
        comun::VariablesVendora() = {};
        comun::VariablesVendora().IdCuenta = QStringLiteral("3");
        Globales().idCierre = QStringLiteral("41");
        c_ = pruebas::BaseConEsquema(pruebas::MotorPrueba::SQLite);
        c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdCliente, IdEmpresa, "
                                    "IdEstado, SwRegistrar, ValorPropina) VALUES (9, '*', '*', 8, 7, 0, 0, 0)"));
        // One unit at 29630 gives the subtotal that SubPropina must receive. The 0.08 tax stays
        // out of it, so a tip proposed on the taxed amount would fail the cases.
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, "
                                    "ICO_Porcentaje) VALUES (9, 1, 1, 29630, 0.08)"));
        comun::FijarConexiónCompartida(c_);
    }
    // Connection, variables and settings are shared by the whole process, so each is cleared here
    // to keep the next test from inheriting account 9's state.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
        Globales().idCierre.clear();
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("MostrarPropina"),
                                  QString());
    }
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> c_;
};

// Options 0, 3 and the group 1, 2 and 4 lead to CerrarCuenta0, CerrarCuenta2 and CerrarCuenta4. An
// unknown option opens nothing and returns an empty text. With the tip setting at "1", options 0
// and 2 ask SubPropina first, while option 1 goes straight to payment with tip 0.
TEST_F(Cobro, CadaOpcionAbreSuPantallaConSusArgumentosYLaPropinaDondeCorresponde) {
    struct Caso {
        const char* nombre;
        const char* opción;
        const char* propinaAjuste;
        std::map<QString, QString> pantallas;
        // For credit, "1" opens ImpresiónExpress after a paid account; a closed one prints nothing
        // even with "1".
        const char* imprimir;
        // Options other than credit hand back the screen's answer untouched. Credit reduces it:
        // "32000" becomes "1", while "-1" and an empty answer both become "-1". Without a
        // registered screen the result is "0" for option 0 and "-1" for credit.
        QString resultado;
        QStringList abiertas;
    } casos[] = {
        {"efectivo", "0", "", {{"CerrarCuenta0", "40000|DEV  $ 7.999,5"}}, "1", "40000|DEV  $ 7.999,5",
         {"CerrarCuenta0(9,13/12/2026,32000.5,1)"}},
        {"táctil sin propina: no la pregunta", "1", "1", {{"SubPropina", "3000"}, {"CerrarCuenta4", "1|0"}}, "0", "1|0",
         {"CerrarCuenta4(9,13/12/2026,32000.5,0,500,0)"}},
        {"táctil con propina", "2", "1", {{"SubPropina", "3000"}, {"CerrarCuenta4", "1|0"}}, "0", "1|0",
         {"SubPropina(9,29630)", "CerrarCuenta4(9,13/12/2026,32000.5,0,500,3000)"}},
        {"propina sin ajuste", "4", "", {{"CerrarCuenta4", "1|0"}}, "0", "1|0",
         {"CerrarCuenta4(9,13/12/2026,32000.5,0,500,0)"}},
        {"propina cancelada", "0", "1", {{"SubPropina", "-1"}, {"CerrarCuenta0", "x"}}, "0", "", {"SubPropina(9,29630)"}},
        {"propina sin pantalla: cancelada", "0", "1", {{"CerrarCuenta0", "x"}}, "0", "", {}},
        {"crédito pagado e impreso", "3", "", {{"CerrarCuenta2", "32000"}, {"ImpresiónExpress", ""}}, "1", "1",
         {"CerrarCuenta2(9,8,7,3,0,41)", "ImpresiónExpress(23,9,13/12/2026,Imprimir factura,0)"}},
        {"crédito pagado sin imprimir", "3", "", {{"CerrarCuenta2", "32000"}, {"ImpresiónExpress", ""}}, "0", "1",
         {"CerrarCuenta2(9,8,7,3,0,41)"}},
        {"crédito cerrado", "3", "", {{"CerrarCuenta2", "-1"}, {"ImpresiónExpress", ""}}, "1", "-1",
         {"CerrarCuenta2(9,8,7,3,0,41)"}},
        {"crédito con Escape no es un pago", "3", "", {{"CerrarCuenta2", ""}, {"ImpresiónExpress", ""}}, "1", "-1",
         {"CerrarCuenta2(9,8,7,3,0,41)"}},
        {"pantalla sin registrar", "0", "", {}, "0", "0", {}},
        {"crédito sin registrar", "3", "", {}, "1", "-1", {}},
        {"opción desconocida", "7", "", {{"CerrarCuenta0", "x"}, {"CerrarCuenta4", "x"}}, "0", "", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Without this, the cancellation message of "propina cancelada" would still be found by
        // the cases that follow it.
        diálogos_->Limpiar();
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QString::fromLatin1(caso.opción);
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("MostrarPropina"),
                                  QString::fromLatin1(caso.propinaAjuste));
        // Built anew in each pass so its screens last for one case. "pantalla sin registrar"
        // depends on this, since earlier cases registered CerrarCuenta0.
        Pantallas p(caso.pantallas);
        // The amount goes in with a decimal comma and must reach the screens with a point:
        // "32000,5" becomes 32000.5.
        EXPECT_EQ(CobrarFactura(QStringLiteral("9"), QStringLiteral("13/12/2026"), QStringLiteral("32000,5"),
                                QStringLiteral("500"), QString::fromLatin1(caso.imprimir), QStringLiteral("8"),
                                QStringLiteral("7")),
                  caso.resultado);
        EXPECT_EQ(p.abiertas, caso.abiertas);
        // An empty result alone does not mean a cancelled tip: the unknown option also returns
        // one, but with the tip setting off, and must show no message.
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("La operación fue cancelada")), caso.resultado.isEmpty() &&
                                                                                      QLatin1String(caso.propinaAjuste) == "1");
    }
}

// The expected text has five fields: the two numbers passed in, the edit right, the wizard switch
// and the format. Type 1 gives "1|0|1|1|2": may edit, wizard on for Compras, second format of the
// list. Types 3, 6 and 12 end in 0, taking no format.
TEST_F(Cobro, LosDocumentosSeAbrenConLaConfiguracionDeUsuarioAsistenteYFormato) {
    comun::VariablesSesión& v = comun::VariablesVendora();
    v.IdUsuario = QStringLiteral("5");
    v.ListaFormatos = QStringLiteral("1|2|3|4|5|6");
    // The wizard settings live under the application name followed by the user's id, here 5, so
    // they differ per user.
    const QString aplicación = NombreAplicaciónVendora + QStringLiteral("5");
    // Both spellings of an active switch are covered, "true" here and "1" below.
    plataforma::GuardarAjuste(aplicación, QStringLiteral("MenuWizar"), QStringLiteral("Compras"), QStringLiteral("true"));
    plataforma::GuardarAjuste(aplicación, QStringLiteral("MenuWizar"), QStringLiteral("DespachoMercancia"),
                              QStringLiteral("1"));
    struct Caso {
        short tipo;
        const char* editar;
        const char* esperado;
    } casos[] = {
        {0, "1", "1|0|1|0|1"},  {1, "1", "1|0|1|1|2"}, {2, "1", "1|0|1|0|3"}, {3, "1", "1|0|1|0|0"},
        {4, "0", "1|0|0|0|5"},  {8, "1", "1|0|1|1|4"}, {10, "1", "1|0|1|0|6"}, {12, "1", "1|0|1|0|0"},
        {6, "", "1|0|0|0|0"},  // a user without rights row edits nothing
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        v.SWEditarDocumentos = QString::fromLatin1(caso.editar);
        EXPECT_EQ(ConfiguraciónDocumentoBásico(caso.tipo, 1, 0), QString::fromLatin1(caso.esperado));
    }
    // The last case left the edit right empty, which would turn the third field into 0.
    v.SWEditarDocumentos = QStringLiteral("1");
    EXPECT_EQ(ConfiguraciónDocumentoMixto(1, 0, QStringLiteral("0")), "1|0|1|3|0|");

    Pantallas p({{"DocumentoBásico", "0"}, {"DocumentoMixto", "15"}});
    // The opener passes on type, document id and the configuration built for that type, then
    // returns the screen's answer.
    EXPECT_EQ(AbrirDocumentoBásico(3, QStringLiteral("44"), 1, 0), "0");
    EXPECT_EQ(AbrirDocumentoMixto(2, QStringLiteral("-1"), 1, 0, QStringLiteral("0")), "15");
    EXPECT_EQ(p.abiertas, (QStringList{"DocumentoBásico(3,44,1|0|1|0|0)", "DocumentoMixto(2,-1,1|0|1|3|0|)"}));

    // A format or a wizard value that cannot be read ends the operation.
    v.ListaFormatos = QStringLiteral("300|x");
    // Type 0 reads the first format, 300, and type 1 the second, x; a number can be rejected as
    // well as a text.
    EXPECT_THROW(ConfiguraciónDocumentoBásico(0, 1, 0), std::invalid_argument);
    EXPECT_THROW(ConfiguraciónDocumentoBásico(1, 1, 0), std::invalid_argument);
    // With readable formats back in place, the last throw can come only from the wizard value.
    v.ListaFormatos = QStringLiteral("1|2|3|4|5|6");
    plataforma::GuardarAjuste(aplicación, QStringLiteral("MenuWizar"), QStringLiteral("Compras"), QStringLiteral("quizá"));
    EXPECT_THROW(ConfiguraciónDocumentoBásico(1, 1, 0), std::invalid_argument);
}

// A control that keeps its colours as properties, like the owner-drawn ones.
struct ConColores : QObject {
    // Two distinct starting colours, so a routine that writes to the wrong property shows up.
    ConColores() {
        setProperty("BackColor", quint32(1));
        setProperty("ForeColor", quint32(2));
    }
    quint32 Fondo() const { return property("BackColor").value<quint32>(); }
    quint32 Letra() const { return property("ForeColor").value<quint32>(); }
};

TEST(Temas, CadaTipoLeeSuClaveYUnaClaveAusenteDejaElColor) {
    const QString sección = QStringLiteral("TemasPrograma");
    const std::vector<const char*> claves = {"Fondo",          "FondoTitulosGrid", "GridForeColor",
                                             "ColorLetraTítulos", "ColorLetraMenú", "LetraTitulosGrid",
                                             "TítulosSubFormularios", "EtiquetasCampos"};
    // The theme colours of this test (dark red on a near-black blue) are put
    // back as they were: the screens pictured later read the same store.
    struct Restaurar {
        QString sección;
        std::vector<std::pair<QString, QString>> valores;
        // Runs however the test ends. A null value marks a key that did not exist and is deleted,
        // rather than left behind as an empty one.
        ~Restaurar() {
            for (const auto& [clave, valor] : valores)
                if (valor.isNull())
                    plataforma::BorrarAjuste(NombreAplicaciónVendora, sección, clave);
                else
                    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, clave, valor);
        }
    } restaurar{sección, {}};
    for (const char* clave : claves) {
        const QString k = QString::fromUtf8(clave);
        // Must be read before the next statement blanks the key. The null default is what tells an
        // absent key from a stored empty text.
        restaurar.valores.emplace_back(k, plataforma::LeerAjuste(NombreAplicaciónVendora, sección, k, QString()));
        plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, k, QString());
    }
    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, QStringLiteral("Fondo"),
                              QString::number(lustrin::Rgb(10, 20, 30)));
    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, QStringLiteral("GridForeColor"),
                              QString::number(lustrin::Rgb(200, 0, 0)));
    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, QStringLiteral("EtiquetasCampos"), QStringLiteral("azul"));

    ConColores c;
    AplicarTemaFondo(&c, 0);
    // Background and text number their kinds separately: text kinds 0 and 4 and background kind 2
    // all end in "GridForeColor".
    AplicarTemaLetra(&c, 4);
    EXPECT_EQ(c.Fondo(), lustrin::Rgb(10, 20, 30));
    EXPECT_EQ(c.Letra(), lustrin::Rgb(200, 0, 0));
    for (short tipo : {1, 3, 7, -1}) {  // missing keys and kinds outside the table
        AplicarTemaFondo(&c, tipo);
        AplicarTemaLetra(&c, tipo);
    }
    AplicarTemaLetra(&c, 6);  // a value that is no colour
    EXPECT_EQ(c.Fondo(), lustrin::Rgb(10, 20, 30));
    EXPECT_EQ(c.Letra(), lustrin::Rgb(200, 0, 0));
    AplicarTemaFondo(&c, 2);  // background from "GridForeColor"
    EXPECT_EQ(c.Fondo(), lustrin::Rgb(200, 0, 0));

    QWidget w;
    const QColor antes = w.palette().color(QPalette::WindowText);
    // Kind 5 has no usable colour stored, so the palette must stay as it was.
    AplicarTemaLetra(&w, 5);
    EXPECT_EQ(w.palette().color(QPalette::WindowText), antes);
    AplicarTemaFondo(&w, 0);
    AplicarTemaLetra(&w, 0);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(w.palette().color(QPalette::WindowText), QColor(200, 0, 0));
    // Nothing to compare: the case passes if a null control is tolerated.
    AplicarTemaFondo(nullptr, 0);
}

TEST(Herramientas, ElMensajeSinTituloLlevaElNombreDeLaAplicacionYDevuelveCero) {
    QStringList títulos;
    // Called for each modal dialog shown; the titles list is declared first because the lambda
    // refers to it.
    baseria::ConductorModal conductor([&](QDialog& d) { títulos << d.windowTitle(); });
    comun::VariablesBaseria().NombreAplicación = QStringLiteral("Vendora");
    EXPECT_EQ(MostrarMensaje(QString(), QStringLiteral("Hola"), 1), 0);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("Punto de venta"), QStringLiteral("Hola"), 1), 0);
    // Reset before the ASSERT, which leaves the function on failure and would otherwise keep the
    // name set for later tests.
    comun::VariablesBaseria() = {};
    // ASSERT rather than EXPECT, since the lines below index both titles.
    ASSERT_EQ(títulos.size(), 2);
    EXPECT_TRUE(títulos[0].contains(QStringLiteral("Vendora"))) << títulos[0].toStdString();
    EXPECT_TRUE(títulos[1].contains(QStringLiteral("Punto de venta"))) << títulos[1].toStdString();
}

}  // namespace

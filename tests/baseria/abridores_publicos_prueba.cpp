// The public openers: each kind of document, configuration string and record id
// opens one editor with its new and lock flags, found by name in the registry;
// a malformed string ends in the "Abrir documento" message; an editor not yet
// registered answers empty after "Función no disponible".
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/sub_contacto.h"

#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using baseria::AbridorTemporal;

// Checks which editor the public openers choose for a document kind, a configuration string and a
// record id, and which arguments they hand it. The names below are the ones Grabadora registers;
// an opener called in a test then reaches a recording function, whose text log is compared with
// the expected calls. The fixture supplies a temporary settings folder, reset global variables and
// a dialog recorder for the messages. A name that a test expects in the log must be in this list,
// spelled exactly as the opener looks it up.
const char* const kEditores[] = {
    "SubFactura", "SubFacturaEmpaque", "SubFacturaTallaReferencia", "SubFacturaCódigo", "SubFacturaReferenciaBeneficiario",
    "SubFacturaPrecioNeto", "SubFacturaElectronica", "SubCompra_Saludable", "SubCompra_Empaque", "SubCompraTallaReferencia",
    "SubCompra_Descuento", "SubCompra_Código", "SubCompra_ICO", "SubCompra_Basica", "SubReciboCajaWizar", "SubReciboCartera",
    "SubRecibo", "SubEgresoWizar", "SubEgreso", "SubCotización", "SubCotizaciónProductos", "SubCotizaciónLineas",
    "SubPedidoxEmpaque", "SubNotasDébitoClienteWizar", "SubNotasClientes_Elect", "SubNotasCréditoProveedoresWizar",
    "SubNotasProveedores_Elect", "SubDespacho", "SubDespacho_Basico", "SubDespacho_Código", "SubDespacho_Moviles",
    "SubDespacho_ReferenciaTalla", "SubDespacho_Empaque", "SubOrdenCompraCrearCompra", "SubNegocioProducto",
    "SubNegocioCarpinteria", "SubProduccionProducto", "SubProducto", "SubProductoEmpaques",
    "SubProductoTallasReferenacias", "SubProductoRestaurante", "SubProductosIngresos", "SubProductosSalidas",
    "SubProductoInfBasico", "SubContactoElectronico", "SubColumnasConf"};

// Every editor records its name and arguments and answers "R".
struct Grabadora {
    // Calls in the order they were made, as name(arguments): SubFactura with 5, 0 and 1 is logged
    // as "SubFactura(5,0,1)", and a call without arguments leaves the parentheses empty.
    QStringList abiertos;
    // Declared after abiertos so that it is destroyed first: the registered functions write to
    // that list and must not outlive it.
    std::vector<std::unique_ptr<AbridorTemporal>> registros;
    Grabadora() {
        for (const char* e : kEditores) {
            // Several names carry accents, such as SubFacturaCódigo, so they must be decoded as
            // UTF-8 to match the name being looked up.
            const QString n = QString::fromUtf8(e);
            // The function keeps a pointer to this Grabadora, so the object must stay where it was
            // built while its registrations last. The name is captured by value because n ends
            // with each turn of the loop.
            registros.push_back(std::make_unique<AbridorTemporal>(n, [this, n](const QStringList& a) {
                abiertos << n + u'(' + a.join(u',') + u')';
                return QStringLiteral("R");
            }));
        }
    }
};

class Abridores : public ::testing::Test {
protected:
    // The variables are global to the process, so they are emptied before the two that the tests
    // need are set; otherwise values left by an earlier test would carry over.
    void SetUp() override {
        plataforma::FijarCarpetaConfiguración(config_.path());
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaAbridores");
        comun::VariablesBaseria().Catalogo = QStringLiteral("empresa");
    }
    // Writes the workstation setting that sends receipts to the SubReciboCartera editor. The first
    // argument is NombreAplicación followed by Catalogo as SetUp leaves them, so a change to
    // either must be made here too.
    void Cartera(const char* valor) {
        plataforma::GuardarAjuste(QStringLiteral("PruebaAbridoresempresa"), QStringLiteral("Variables"),
                                  QStringLiteral("SwFuncionesCartera"), QString::fromUtf8(valor));
    }
    QTemporaryDir config_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(Abridores, CadaDocumentoAbreSuEditorConSusBanderas) {
    // In conf, fields are split by bars: the first is the new flag, the second the lock flag and
    // the fifth the format. The expected text lists id, new and lock, so kind 0 with id 5 and
    // "0|1|0|0|0" gives "SubFactura(5,0,1)".
    struct Caso {
        short índice;
        const char* id;
        const char* conf;
        const char* abierto;  // empty: no editor
        const char* mensaje;  // empty: none
    };
    // The rows also pin the exceptions. A 1 in the third field drops the lock: "0|1|1|0|0|" gives
    // (5,0,0), and its trailing bar does no harm. An empty lock field is a type error when the new
    // flag is 0, yet passes in "1||0|0|3". For kind 0, format 7 opens nothing and stays silent,
    // while 300 or a missing fifth field reports "Desbordamiento". Kinds 2 and 3 with id 0 and the
    // new flag open a wizard that receives no arguments.
    const Caso casos[] = {
        {0, "5", "1|0|0|0|2", "SubFacturaTallaReferencia(5,1,0)", ""},
        {0, "5", "0|1|0|0|0", "SubFactura(5,0,1)", ""},
        {0, "5", "0|0|0|0|0", "SubFactura(5,0,0)", ""},
        {0, "5", "0|1|1|0|0|", "SubFactura(5,0,0)", ""},
        {0, "5", "0|1|0|0|6", "SubFacturaElectronica(5,0,1)", ""},
        {0, "5", "0|1|0|0|7", "", ""},
        {0, "5", "0|1|0|0", "", "Desbordamiento"},
        {0, "5", "0|1|0|0|300", "", "Desbordamiento"},
        {0, "5", "0||0|0|0", "", "No coinciden los tipos"},
        {0, "5", "1||0|0|3", "SubFacturaCódigo(5,1,0)", ""},
        {1, "8", "1|0|0|0|4", "SubCompra_Código(8,1,0)", ""},
        {1, "8", "0|0|0|0|7", "", ""},
        {2, "0", "1|0|1|1|0", "SubReciboCajaWizar()", ""},
        {2, "9", "1|0|1|1|0", "SubRecibo(9,1,0)", ""},
        {3, "0", "1|0|0|1|0", "SubEgresoWizar()", ""},
        {3, "4", "0|1|0|1|0", "SubEgreso(4,0,1)", ""},
        {4, "6", "1|0|0|1|2", "SubCotización(6,1,0)", ""},
        {4, "6", "0|0|0|0|2", "SubCotizaciónLineas(6,0,0)", ""},
        {4, "6", "0|0|0|0|3", "", ""},
        {5, "3", "0|1|0|0|9", "SubPedidoxEmpaque(3,0,1)", ""},
        {6, "3", "1|0|0|1|0", "SubNotasDébitoClienteWizar()", ""},
        {6, "3", "0|0|0|1|0", "SubNotasClientes_Elect(3,0,0)", ""},
        {7, "3", "1|0|0|1|0", "SubNotasCréditoProveedoresWizar()", ""},
        {7, "3", "0|1|1|0|0", "SubNotasProveedores_Elect(3,0,0)", ""},
        {8, "2", "1|0|0|1|9", "SubDespacho(2,1,0)", ""},
        {8, "2", "0|1|0|0|5", "SubDespacho_Empaque(2,0,1)", ""},
        {8, "2", "0|1|0|0|6", "", ""},
        {9, "2", "1|0|0|1|0", "", ""},
        {9, "2", "0|0|0|1|0", "SubOrdenCompraCrearCompra(2,0,0)", ""},
        {10, "2", "1|0|0|1|3", "SubNegocioProducto(2,0,0)", ""},
        {10, "2", "0|1|0|0|3", "SubNegocioCarpinteria(2,0,1)", ""},
        {10, "2", "0|1|0|0|4", "SubProduccionProducto(2,0,1)", ""},
        {11, "2", "0|0|0|0|0", "", ""},
        {-1, "2", "0|0|0|0|0", "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.índice) + " " + caso.conf);
        // A fresh recorder for each row keeps its log to that row's calls; the dialog recorder
        // belongs to the fixture and has to be cleared by hand.
        Grabadora g;
        diálogos_->Limpiar();
        const QString r = baseria::AdministraciónLib().DocumentoBásico(caso.índice, QString::fromUtf8(caso.id),
                                                                        QString::fromUtf8(caso.conf));
        const QString abierto = QString::fromUtf8(caso.abierto);
        EXPECT_EQ(r, abierto.isEmpty() ? QString() : QStringLiteral("R"));
        // Comparing the whole list also catches a second editor opened by the same call.
        EXPECT_EQ(g.abiertos, abierto.isEmpty() ? QStringList() : QStringList{abierto});
        if (*caso.mensaje) {
            // Must stop the test on failure, since the next lines index the first message.
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, QString::fromUtf8(caso.mensaje));
            EXPECT_EQ(diálogos_->mensajes[0].título, "Abrir documento");
            EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::Información);
        } else {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        }
    }
}

// With the setting at 1, the configuration that gives SubRecibo(9,1,0) in the table above gives
// SubReciboCartera(9,0,0), without the new flag. Id 0 still goes to the wizard.
TEST_F(Abridores, ElReciboDeCarteraSigueAlAjusteDelPuesto) {
    Grabadora g;
    Cartera("1");
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(2, QStringLiteral("9"), QStringLiteral("1|0|1|1|0")), "R");
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(2, QStringLiteral("0"), QStringLiteral("1|0|1|1|0")), "R");
    EXPECT_EQ(g.abiertos, (QStringList{"SubReciboCartera(9,0,0)", "SubReciboCajaWizar()"}));
    Cartera("0");
}

TEST_F(Abridores, ProductosYContactosDejanLlegarLosErrores) {
    // kEditores has neither DocumentoMixto nor DocumentoBásico, so the AbrirPorNombre calls below
    // cannot get them from Grabadora.
    baseria::RegistrarAbridoresPúblicos();  // as the program does; the recorder stands in for the editors
    Grabadora g;
    baseria::FormulariosGeneralesLib m;
    // For kind 0 the fourth field picks the editor and the fifth is passed on: "1|0|0|3|2|" gives
    // SubProductoRestaurante(4,1,2), while a fourth field of 5 opens nothing.
    EXPECT_EQ(m.DocumentoMixto(0, QStringLiteral("4"), QStringLiteral("1|0|0|3|2|")), "R");
    EXPECT_EQ(m.DocumentoMixto(0, QStringLiteral("4"), QStringLiteral("1|0|0|5|2")), QString());
    EXPECT_EQ(m.DocumentoMixto(1, QStringLiteral("4"), QStringLiteral("0|0|0|0|0")), "R");
    EXPECT_EQ(m.DocumentoMixto(2, QStringLiteral("4"), QStringLiteral("1|0|0|0|0")), "R");
    // Kind 3 passes the second field as it is, so the 7 arrives as the last argument.
    EXPECT_EQ(m.DocumentoMixto(3, QStringLiteral("4"), QStringLiteral("0|7|0|0|0")), "R");
    EXPECT_EQ(m.DocumentoMixto(4, QStringLiteral("4"), QStringLiteral("0|7|0|0|0")), QString());
    // Four fields throw here, where DocumentoBásico turns the same shortage into a message.
    EXPECT_THROW(m.DocumentoMixto(0, QStringLiteral("4"), QStringLiteral("1|0|0|0")), std::runtime_error);
    // Four entries for seven calls: the two empty answers and the exception logged nothing.
    EXPECT_EQ(g.abiertos, (QStringList{"SubProductoRestaurante(4,1,2)", "SubProductosIngresos(4,0)",
                                       "SubProductosSalidas(4,1)", "SubProductoInfBasico(4,0,7)"}));
    // Through the registry the error reaches the caller too.
    EXPECT_THROW(baseria::AbrirPorNombre(QStringLiteral("DocumentoMixto"), {"0", "4", "x|0|0|0|0"}), std::runtime_error);
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("DocumentoBásico"), {"0", "4", "0|1|0|0|1"}), QStringLiteral("R"));

    // Also discards the entry logged by the DocumentoBásico call just above, whose editor is not
    // checked.
    g.abiertos.clear();
    baseria::PersonalContabiliadad p;
    // The second argument 1 asks for a new contact and the id is dropped; 0 passes "Modificar" and
    // the id.
    EXPECT_EQ(p.AbrirContactoElectronico(QStringLiteral("12"), 1), "R");
    EXPECT_EQ(p.AbrirContactoElectronico(QStringLiteral("12"), 0), "R");
    EXPECT_EQ(baseria::Formularios_Conf().Editar(0, QStringLiteral("x"), QStringLiteral("77")), "R");
    EXPECT_EQ(baseria::Formularios_Conf().Editar(1, QStringLiteral("x"), QStringLiteral("77")), QString());
    EXPECT_EQ(g.abiertos, (QStringList{"SubContactoElectronico(Nuevo)", "SubContactoElectronico(Modificar,12)",
                                       "SubColumnasConf(77)"}));
}

TEST_F(Abridores, UnEditorSinRegistrarDiceFuncionNoDisponible) {
    diálogos_->Limpiar();
    // The deal editor (kind 10, format 0) with no opener behind its name.
    const AbridorTemporal ausente(QStringLiteral("SubNegocioProducto"), baseria::Abridor());
    // No Grabadora is built here, as it would register a working SubNegocioProducto. Unlike a
    // format without an editor, which is silent, a chosen editor that cannot be opened leaves one
    // message.
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(10, QStringLiteral("3"), QStringLiteral("0|0|0|0|0")), QString());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, "Función no disponible");
}

}  // namespace

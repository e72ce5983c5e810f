// A purchase can carry VAT and withholdings on a company just made: the lists
// of the purchase editor's "Tipo Impuesto" column and of its withholding
// concepts are filled on the demo company and on the empty one, on both
// engines, and every concept posts to an account of the chart. A sales invoice
// can withhold there too: the basic invoice's "Retención" list offers the same
// concepts, and its rate and base are on screen.
#include "basedatos/empresa_vacia.h"
#include "baseria/compras/sub_compra_saludable.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/decimal_fino.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>

namespace {

using pruebas::MotorPrueba;

// Each test here runs once per engine, and inside it once per company. The connection and the
// session variables are shared by the whole process, so each pass sets them before it opens a
// form.
class ListasCompraEmpresaNueva : public ::testing::TestWithParam<MotorPrueba> {
protected:
    // Runs even when a fatal assertion or a skip left the test early, so the next test never
    // starts with this one's connection or user.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
    }
    // The rows the list of a grid column offers, read with the column's own
    // table and fields; each row as "key|shown|...".
    static QStringList FilasLista(plataforma::Conexión& c, telarin::GridEditable* g, const QString& campo) {
        // A column is found by its field name. The query is then built from that column's own
        // settings, so a wrong table or field list in the editor fails here.
        for (telarin::TítulosColumnas* t : g->Columnas()) {
            if (t->Campo().toString() != campo) continue;
            // Not fatal: the query below still runs, so an empty row source is reported here
            // first.
            EXPECT_FALSE(t->RowSource().isEmpty()) << campo.toStdString();
            QStringList filas;
            for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM %2").arg(t->CamposConsultas(), t->RowSource()));
                 !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                // Values keep the order of the column's field list; the callers pick them out by
                // position with section().
                for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
                filas << campos.join(u'|');
            }
            return filas;
        }
        // The empty list returned after this failure makes the callers' checks on its content fail
        // too, instead of stopping the run.
        ADD_FAILURE() << "no column " << campo.toStdString();
        return {};
    }
};

TEST_P(ListasCompraEmpresaNueva, TiposDeImpuestoYConceptosDeRetencion) {
    struct Empresa {
        const char* nombre;
        bool demo;
    };
    // Each pass builds its own database and form. The demo company comes with its data, while the
    // other starts from the bare schema and is filled by CargarEmpresaVacía.
    for (const Empresa& e : {Empresa{"demo", true}, Empresa{"vacía", false}}) {
        SCOPED_TRACE(e.nombre);
        auto c = e.demo ? pruebas::BaseDemo(GetParam()) : pruebas::BaseConEsquema(GetParam());
        // The skip returns from the whole test, not just from this pass of the loop.
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible";
        if (!e.demo) basedatos::CargarEmpresaVacía(*c);
        // Abrir is given no connection, so the shared one has to be in place before the editor
        // opens.
        comun::FijarConexiónCompartida(c);
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.IdUsuario = QStringLiteral("1");
        // Company 0 is also the one written in the purchase row inserted below.
        s.IdEmpresa = 0;
        s.CifrasDocumentos = QStringLiteral("4");
        s.AplicarRetenciónCompras = QStringLiteral("1");
        plataforma::DiálogosDePrueba diálogos;
        const QString id = c->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                                   "IdUsuario, FacturarIVA) VALUES ('*', '*', 0, 1, 1)"),
                                                    {}, QStringLiteral("IdCompra"))
                               .TextoInvariante();
        // Declared after the connection and the test dialogs, so it is destroyed before them when
        // the pass ends.
        baseria::compras::SubCompra_Saludable f;
        f.Abrir(id, 1, 0);

        // Tax types: key, name, rate as a fraction.
        const QStringList tipos = FilasLista(*c, f.MS, QStringLiteral("IdTipoImpuesto"));
        QStringList nombres;
        // Joins the second and third fields: a row "k|IVA 5 %|0.05" becomes "IVA 5 %=0.05". Name
        // and rate are thus checked as a pair, whatever the key.
        for (const QString& t : tipos) nombres << t.section(u'|', 1, 1) + u'=' + t.section(u'|', 2, 2);
        // Only these four must be present; further tax types in the list do not fail the test.
        for (const char* esperado : {"IVA 19 %=0.19", "IVA 5 %=0.05", "INC 8 %=0.08", "EXENTO=0"})
            EXPECT_TRUE(nombres.contains(QString::fromUtf8(esperado))) << esperado << " in " << nombres.join(", ").toStdString();

        // Withholding concepts: id, name, rate, threshold, class.
        const QStringList conceptos = FilasLista(*c, f.MsRetenciones, QStringLiteral("IdConcepto"));
        // The count is exact, so a sixth concept fails as well as a missing one. It is fatal
        // because the checks below look up rows by name.
        ASSERT_EQ(conceptos.size(), 5) << conceptos.join(", ").toStdString();
        struct Concepto {
            const char* nombre;
            const char* porcentaje;
        } esperados[] = {{"Retención compras 2,5 %", "0.025"}, {"Retención servicios 4 %", "0.04"},
                         {"Retención honorarios 10 %", "0.1"}, {"ReteICA 9,66 por mil", "0.00966"},
                         {"Rete IVA 15 %", "0.15"}};
        for (const Concepto& k : esperados) {
            // filter() matches part of the row text. Asking for exactly one row catches a missing
            // concept and a duplicated one, and makes fila[0] valid on the next line.
            const QStringList fila = conceptos.filter(QString::fromUtf8(k.nombre));
            ASSERT_EQ(fila.size(), 1) << k.nombre;
            // Both sides are parsed first, so the rates are compared as numbers and not by how
            // they are written.
            EXPECT_EQ(plataforma::Decimal::Leer(fila[0].section(u'|', 2, 2)), plataforma::Decimal::Leer(QString::fromLatin1(k.porcentaje)))
                << k.nombre;
        }
        // The withholding on VAT is concept 9, computed on the tax amount (class 5).
        EXPECT_TRUE(conceptos.filter(QStringLiteral("Rete IVA")).value(0).startsWith(QStringLiteral("9|")));
        // The class is the last field of the row. value(0) gives an empty string when nothing
        // matches, so the check fails without reading past the list.
        EXPECT_TRUE(conceptos.filter(QStringLiteral("Rete IVA")).value(0).endsWith(QStringLiteral("|5")));

        // Each concept names a liability account that the chart holds.
        plataforma::Registros r = c->Consultar(QStringLiteral(
            "SELECT f.IdRetencion, f.IdPuc, p.IdClase FROM Retenciones_FE f LEFT JOIN PUC p ON p.Id = f.IdPuc ORDER BY f.IdRetencion"));
        // The LEFT JOIN keeps a concept whose account is not in the chart, with a null class, so
        // it is still visited and counted.
        int cuentas = 0;
        for (; !r.Fin(); r.MoverSiguiente(), ++cuentas) {
            SCOPED_TRACE(r.Campo(0).TextoInvariante().toStdString());
            EXPECT_TRUE(r.Campo(1).Texto().startsWith(QStringLiteral("236"))) << r.Campo(1).Texto().toStdString();
            EXPECT_EQ(r.Campo(2).Entero(), 2);
        }
        // Without this count an empty table would pass, since the loop would check nothing.
        EXPECT_EQ(cuentas, 5);
        // The text after << is evaluated only on failure, so front() is never called on an empty
        // list.
        EXPECT_TRUE(diálogos->mensajes.empty()) << diálogos->mensajes.front().texto.toStdString();
    }
}

// Compares the sales list with the table of concepts, then takes ReteICA from it and follows it
// through the form: choice, rate, total and position on screen.
TEST_P(ListasCompraEmpresaNueva, LaFacturaBásicaOfreceLasRetencionesDeVenta) {
    using baseria::ventas::SubFactura;
    struct Empresa {
        const char* nombre;
        bool demo;
    };
    for (const Empresa& e : {Empresa{"demo", true}, Empresa{"vacía", false}}) {
        SCOPED_TRACE(e.nombre);
        auto c = e.demo ? pruebas::BaseDemo(GetParam()) : pruebas::BaseConEsquema(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible";
        if (!e.demo) basedatos::CargarEmpresaVacía(*c);
        comun::FijarConexiónCompartida(c);
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.IdUsuario = QStringLiteral("1");
        s.IdEmpresa = 0;
        s.CifrasDocumentos = QStringLiteral("4");
        plataforma::DiálogosDePrueba diálogos;

        // The list the header looks up: the electronic concepts with their
        // names, rates and bases, but the one computed on the tax amount.
        auto filas = [&](const char* sql) {
            // Both queries go through this same formatting, so the two lists can be compared as
            // plain text, row by row, in the order of their ids.
            QStringList l;
            for (plataforma::Registros r = c->Consultar(QString::fromUtf8(sql)); !r.Fin(); r.MoverSiguiente())
                l << QStringLiteral("%1|%2|%3|%4")
                         .arg(r.Campo(0).TextoInvariante(), r.Campo(1).TextoInvariante(),
                              plataforma::DecimalFino::DesdeValor(r.Campo(2)).Texto(),
                              plataforma::DecimalFino::DesdeValor(r.Campo(3)).Texto());
            return l;
        };
        const QStringList venta = filas("SELECT IdRetención, Retención, Porcentaje, Base FROM RetencionesConsulta ORDER BY IdRetención");
        EXPECT_EQ(venta, filas("SELECT IdRetencion, Retencion, Porcentaje, BaseCobro FROM Retenciones_FE WHERE IdClasificacion <> 5 "
                               "ORDER BY IdRetencion"));
        const QStringList reteIca = venta.filter(QStringLiteral("ReteICA"));
        // Fatal because reteIca[0] is used from here on.
        ASSERT_EQ(reteIca.size(), 1) << venta.join(", ").toStdString();

        // Chosen in a basic invoice of 1,000,000: 9.66 per thousand above its base.
        const long long id = c->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                                     "IdUsuario, AplicarIva, IdEstado, FechaFactura) VALUES "
                                                                     "('*', '*', 0, 1, 1, 0, ?)"),
                                                      {QDate::currentDate()}, QStringLiteral("IdFactura"))
                                 .Entero();
        // One unit at 1,000,000 with no tax and no discount, so the amount to withhold on is
        // exactly 1,000,000.
        c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                   "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, Descuento) VALUES (?, 1, 0, 0, 1, 1000000, 0, 0, 0)"),
                    {id});
        SubFactura f;
        f.Abrir(QString::number(id), 0, 0);
        // The first field of the row is the concept's id, set as a number.
        f.Txt[baseria::ventas::kTipoRetención]->setText(plataforma::Valor(reteIca[0].section(u'|', 0, 0).toLongLong()));
        // The test raises the change signal itself; the rate and the total checked below are the
        // form's response to it.
        emit f.Txt[baseria::ventas::kTipoRetención]->CambioValor(plataforma::Valor(reteIca[0]));
        // Read as DecimalFino, the type that wrote this text in filas: a rate like 0.00966 needs
        // five decimals.
        const plataforma::DecimalFino tasa = *plataforma::DecimalFino::Leer(reteIca[0].section(u'|', 2, 2));
        EXPECT_EQ(plataforma::DecimalFino::DesdeValor(f.Txt[baseria::ventas::kRetención]->Text()), tasa);
        // At a rate of 0.00966 this is 1,000,000 × 0.00966 = 9,660.
        EXPECT_EQ(f.Totales()[SubFactura::Retención], tasa.Aplicar(plataforma::Decimal(1000000), 2));
        // Its rate and base are in sight, inside the form.
        f.show();
        // The form is shown first because a child widget of a hidden window never reports itself
        // visible.
        for (int caja : {baseria::ventas::kRetención, baseria::ventas::kBaseRetención}) {
            telarin::TextBox* t = f.Txt[std::size_t(caja)];
            EXPECT_TRUE(t->isVisible()) << caja;
            // isVisible() is also true for a box placed beyond the form's edge, so its corner is
            // mapped to form coordinates. This covers the right and bottom edges, and the next
            // check the left one.
            EXPECT_TRUE(f.rect().contains(t->mapTo(&f, t->rect().bottomRight()))) << caja;
            EXPECT_GE(t->mapTo(&f, QPoint(0, 0)).x(), 0) << caja;
        }
        // The company and the engine are part of the file name, so the passes do not overwrite
        // each other's picture. save() returns false when the file cannot be written, which fails
        // the test.
        EXPECT_TRUE(f.grab().save(QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("factura_retencion_%1_%2.png")
                                                    .arg(e.demo ? QStringLiteral("demo") : QStringLiteral("vacia"),
                                                         pruebas::NombreMotor(GetParam())))));
    }
}

// TEST_P only defines the tests; this line supplies the engines they run with.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, ListasCompraEmpresaNueva);

}  // namespace

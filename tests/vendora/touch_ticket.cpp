// The ticket panel: line columns and totals as a table of cases, the panel on
// the pending order and on an invoice of both engines, the add-one with its
// recipe exits, save and pay against a stand-in payment screen (paid, "1", "-1",
// a failure after the lines moved, a zero total), and pictures of the ticket
// and of its sub-menu.
#include "vendora/touch/calculo_ticket.h"
#include "vendora/touch/factura_punto.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>

using plataforma::Decimal;
using plataforma::Valor;
using vendora::touch::ColumnasLinea;
using vendora::touch::FacturaPunto;
using vendora::touch::LineaTicket;

namespace {

// For literals that are valid numbers only, since the result of Leer is dereferenced unchecked.
// Decimals keep the expected amounts exact.
Decimal D(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

TEST(TouchCalculo, ColumnasDeLineaYTotales) {
    struct Caso {
        const char *p, *d, *q, *iva, *ico;
        bool impuestos;
        const char *unidad, *valorIva, *valorIco, *total;
    } casos[] = {
        {"1000", "0.1", "2", "0.19", "0", false, "900", "0", "0", "1800"},          // no taxes: P x (1 - D)
        {"1000", "0", "3", "0.19", "0", true, "1190", "570", "0", "3570"},          // VAT
        {"10000", "0", "1", "0.19", "0.08", true, "10800", "0", "800", "10800"},    // ICO wins over VAT
        {"2500", "0.2", "1.5", "0.19", "0", true, "2380", "570", "0", "3570"},      // discounted
        {"333.33", "0", "1", "0.19", "0", true, "396.6627", "63", "0", "397"},      // whole units
        {"1250", "0", "1", "0", "0.08", true, "1350", "0", "100", "1350"},
        {"999.5", "0", "1", "0", "0", true, "999.5", "0", "0", "1000"},             // half away from zero per line
    };
    // Discount comes first, then tax: 2500 less 0.2 is 2000, with 0.19 it is 2380 a unit, and 1.5
    // units make 3570, of which 380 x 1.5 = 570 is tax. The unit price keeps its fraction
    // (396.6627) while tax and total are rounded to whole units (63 and 397).
    for (const Caso& c : casos) {
        const ColumnasLinea r =
            vendora::touch::CalcularLinea({D(c.p), D(c.d), D(c.q), D(c.iva), D(c.ico)}, c.impuestos);
        EXPECT_EQ(r.precioUnidad, D(c.unidad)) << c.p;
        EXPECT_EQ(r.valorIva, D(c.valorIva)) << c.p;
        EXPECT_EQ(r.valorIco, D(c.valorIco)) << c.p;
        EXPECT_EQ(r.total, D(c.total)) << c.p;
    }
    // Line totals of 1235 less a global discount: halves go to the even neighbour.
    std::vector<ColumnasLinea> líneas(2);
    líneas[0].total = D("1000");
    líneas[1].total = D("235");
    líneas[1].valorIva = D("35");
    líneas[0].valorIco = D("12.5");
    // The discount comes off the sum before rounding: 1235 - 0.5 = 1234.5 and 1235 - 1.5 = 1233.5
    // both give 1234. The net is that rounded total less both taxes, 1234 - 35 - 12.5 = 1186.5.
    // Lines round halves away from zero, so the two rules must not be merged.
    struct Total {
        const char *descuento, *total, *neto;
    } totales[] = {{"0.5", "1234", "1186.5"}, {"1.5", "1234", "1186.5"}, {"0", "1235", "1187.5"}, {"2.5", "1232", "1184.5"}};
    for (const Total& t : totales) {
        const auto r = vendora::touch::Totalizar(líneas, D(t.descuento));
        EXPECT_EQ(r.total, D(t.total)) << t.descuento;
        EXPECT_EQ(r.neto, D(t.neto)) << t.descuento;
        EXPECT_EQ(r.iva, D("35"));
        EXPECT_EQ(r.ico, D("12.5"));
    }
}

// One demo base per engine for the whole run. The tests write to it, so the fixture has to remove
// its rows each time. A null connection is stored as well, so a missing engine is not tried again.
std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

// The demo company with user 1 logged in on cash day 1. Products 901 (taxed,
// VAT 0.19), 902 (ICO 0.08) and 903 (a dish with two recipe components 904 and
// 905).
class TouchTicket : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // Also called in the middle of a test to start a case afresh, so it must be able to run
    // repeatedly. Limpiar therefore comes before the inserts, which use fixed product ids and
    // would meet the rows of the previous run.
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        Limpiar();
        comun::FijarConexiónCompartida(c_);
        comun::VariablesSesión& v = comun::VariablesVendora();
        // The whole session is reset before the few fields the tests need are set, so nothing
        // carries over from another test.
        v = {};
        v.IdUsuario = QStringLiteral("1");
        v.IdEmpresa = 0;
        v.IdCuenta = QStringLiteral("1");
        v.SwFormato_CobroPuntoVenta = QStringLiteral("0");
        Globales().idCierre = QStringLiteral("1");
        // Invoice 0 is the header of the pending order. It is created only if absent, and Limpiar
        // leaves it alone, so the update after it puts back the tax flag and discount that a test
        // may have changed.
        if (c_->Consultar("SELECT 1 FROM Facturas WHERE IdFactura = 0").Fin())
            c_->Ejecutar("INSERT INTO Facturas (IdFactura, AplicarIva, DescuentoGlobal) VALUES (0, 1, 0)");
        c_->Ejecutar("UPDATE Facturas SET AplicarIva = 1, DescuentoGlobal = 0 WHERE IdFactura = 0");
        const QString producto = "INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, "
                                 "IvaPorcentaje, ICO, SwPreparacion, SWFormulaSalida, ListaVentas, Activo) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0)";
        c_->Ejecutar(producto, {901, "T-901", "HAMBURGUESA", Dec("10000"), Dec("0.19"), Dec("0"), 0, 0});
        c_->Ejecutar(producto, {902, "T-902", "VINO COPA", Dec("12500"), Dec("0"), Dec("0.08"), 0, 0});
        // The quote in the code is deliberate: the lookup by code must treat it as a plain
        // character. This is the only product with both the preparation and the recipe flag set.
        c_->Ejecutar(producto, {903, "T'903", "PICADA DE LA CASA", Dec("30000"), Dec("0.19"), Dec("0"), 1, 1});
        c_->Ejecutar(producto, {904, "T-904", "CARNE", Dec("0"), Dec("0"), Dec("0"), 0, 0});
        c_->Ejecutar(producto, {905, "T-905", "PAPA", Dec("0"), Dec("0"), Dec("0"), 0, 0});
        // The first column is the dish and the second the component: one unit of 903 takes 0.25 of
        // 904 and 2 of 905.
        c_->Ejecutar("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (903, 904, ?), "
                     "(903, 905, 2)",
                     {Dec("0.25")});
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped for want of an engine, and then there is no
        // connection to clean through.
        if (c_) Limpiar();
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
        // The hook is static and would otherwise go on throwing in later tests.
        FacturaPunto::PruebaDespuesDeMover() = nullptr;
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
    }
    // Deletes only what the tests add, told by product ids from 900 up. Rows that refer to others
    // go first: exits, then lines, then invoices, and recipe rows before products.
    void Limpiar() {
        c_->Ejecutar("DELETE FROM ProductosOtrasSalidas WHERE IdProducto >= 900");
        c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdProducto >= 900");
        // Tests pick ids from 500 up for their own invoices, but those saved by GrabarDocumento
        // get their id from the database. They are recognised by customer 3, no table and an id
        // above 2.
        c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura >= 500 OR (IdCliente = 3 AND IdFactura > 2 AND IdMesa = 0)");
        c_->Ejecutar("DELETE FROM ProductoDetalle WHERE IdProductoDetalle >= 900");
        c_->Ejecutar("DELETE FROM Productos WHERE IdProducto >= 900");
    }
    static Valor Dec(const char* t) { return Valor(D(t)); }
    // A line; answers its Número.
    long long Linea(int factura, int usuario, int producto, const char* precio, const char* cantidad,
                    const char* descuento, const char* iva, const char* ico) {
        // Price, discount and tax rates are written on the line itself, so a test can give a
        // product other values than its product row has. Rates are fractions: 0.19 stands for 19
        // percent.
        return c_->InsertarDevolviendoId(
                     "INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, PrecioUnidad, Cantidad, Descuento, "
                     "IvaPorcentaje, ICO_Porcentaje) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {factura, usuario, producto, Dec(precio), Dec(cantidad), Dec(descuento), Dec(iva), Dec(ico)},
                     "Número")
            .Entero();
    }
    // First field of the first row, or an empty Valor when the query finds nothing.
    Valor Uno(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    // Counts only user 1's test lines on the pending order, so user 2's line and the demo data do
    // not disturb the expected 3 or 0.
    long long Pendientes() {
        return Uno("SELECT COUNT(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = 1 AND IdProducto >= 900")
            .Entero();
    }
    // Three pending lines of user 1 (taxed, ICO, discounted) and one of user 2.
    void TresLineas() {
        Linea(0, 1, 901, "10000", "2", "0", "0.19", "0");     // 20000 + 3800 VAT
        Linea(0, 1, 902, "12500", "1", "0", "0.19", "0.08");  // 12500 + 1000 ICO
        Linea(0, 1, 903, "30000", "1", "0.1", "0.19", "0");   // 27000 + 5130 VAT
        Linea(0, 2, 901, "10000", "1", "0", "0.19", "0");
    }

    std::shared_ptr<plataforma::Conexión> c_;
    // Keeps the messages of the whole test, so tests that look for one text clear it beforehand.
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_P(TouchTicket, ElPedidoPendienteMuestraLasLineasDelUsuarioConSusImpuestos) {
    FacturaPunto f;
    f.resize(420, 640);
    QSignalSpy estado(&f, &FacturaPunto::CambioEstado);
    f.LLenarFactura("0");
    EXPECT_EQ(f.CantidadRegistros(), 0);
    // Without lines no state is reported, so a listener cannot take this signal as a sign that
    // every load has ended.
    EXPECT_EQ(estado.count(), 0);  // no lines: the state stays as it was
    TresLineas();
    f.LLenarFactura("0");
    ASSERT_EQ(f.CantidadRegistros(), 3);
    ASSERT_EQ(estado.count(), 1);
    EXPECT_EQ(estado.at(0).at(0).value<unsigned char>(), 1);
    // Newest first.
    EXPECT_EQ(f.Lineas()[0].total, D("32130"));
    // 30000 less 0.1 is 27000, and with 0.19 of tax 32130.
    EXPECT_EQ(f.Lineas()[0].precioUnidad, D("32130"));
    // This line has both rates, 0.19 and 0.08, and only the second is charged: 12500 x 0.08 =
    // 1000.
    EXPECT_EQ(f.Lineas()[1].valorIco, D("1000"));
    EXPECT_EQ(f.Lineas()[1].valorIva, D("0"));
    EXPECT_EQ(f.Lineas()[2].valorIva, D("3800"));
    // 23800 + 13500 + 32130 = 69430. User 2's pending line of the same product is left out. Taking
    // away 8930 and 1000 of tax leaves the net of 59500.
    EXPECT_EQ(f.Totales().total, D("69430"));
    EXPECT_EQ(f.Totales().iva, D("8930"));
    EXPECT_EQ(f.Totales().ico, D("1000"));
    EXPECT_EQ(f.Totales().neto, D("59500"));
    // Column 6 of the grid holds the line's Número, which ties a row back to the database.
    EXPECT_EQ(f.Ms()->CeldaValor(0, 6).toLongLong(), Uno("SELECT MAX(Número) FROM FacturasDetalles WHERE IdUsuario = 1").Entero());
    // The text is checked only at both ends, so the thousands separator in the middle is left
    // open.
    EXPECT_TRUE(f.LblTotal()->text().startsWith("Total: $ 69")) << f.LblTotal()->text().toStdString();
    EXPECT_TRUE(f.LblTotal()->text().endsWith(",0")) << f.LblTotal()->text().toStdString();
    // A global discount on the header and no taxes.
    c_->Ejecutar("UPDATE Facturas SET AplicarIva = 0, DescuentoGlobal = ? WHERE IdFactura = 0", {Dec("0.5")});
    f.LLenarFactura("0");
    EXPECT_EQ(f.Totales().iva, D("0"));
    // The sum less the discount is 59499.5, and the tie goes up to the even 59500, so the total
    // looks as if no discount had been applied.
    EXPECT_EQ(f.Totales().total, D("59500") - D("0"));  // 20000 + 12500 + 27000 - 0.5, halves to even
    EXPECT_EQ(estado.count(), 2);                        // every reload with lines
    // Setting the state to the same value still reports it.
    f.setIdEstado_Factura(1);
    EXPECT_EQ(estado.count(), 3);
}

TEST_P(TouchTicket, UnaFacturaMuestraLasLineasDeTodosYElIdSeLeeComoNumero) {
    c_->Ejecutar("INSERT INTO Facturas (IdFactura, AplicarIva, DescuentoGlobal) VALUES (507, 1, 0)");
    Linea(507, 1, 901, "10000", "1", "0", "0.19", "0");
    Linea(507, 2, 902, "12500", "1", "0", "0", "0.08");
    FacturaPunto f;
    f.resize(420, 640);
    f.LLenarFactura("507");
    EXPECT_EQ(f.CantidadRegistros(), 2);
    // 11900 for user 1's line plus 13500 for user 2's. On a real invoice the user does not filter
    // the lines, unlike on the pending order.
    EXPECT_EQ(f.Totales().total, D("25400"));
    // The id is turned into a number and back, so leading zeros disappear.
    f.setIdFactura("0507");
    EXPECT_EQ(f.IdFactura(), "507");
    f.LlenarDetalle();  // not the exact text 0: invoice 507
    EXPECT_EQ(f.CantidadRegistros(), 2);
    // Text that is not wholly a number becomes 0, the pending order, even when it begins with a
    // digit like the last one. That order has no test lines here, hence the count of 0.
    for (const char* malo : {"abc", "", "5' OR '1'='1"}) {
        f.setIdFactura(malo);
        EXPECT_EQ(f.IdFactura(), "0");
        f.LlenarDetalle();
        EXPECT_EQ(f.CantidadRegistros(), 0) << malo;
    }
}

TEST_P(TouchTicket, SumarCantidadReescalaLasSalidasDeLaReceta) {
    FacturaPunto f;
    f.resize(420, 640);
    f.LLenarFactura("0");
    f.SumarCantidad();  // an empty ticket: nothing
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // The returned Número is what the recipe exits refer to in NúmeroVenta.
    const long long n = Linea(0, 1, 903, "30000", "1", "0", "0.19", "0");
    const QString salida = "INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad) VALUES (?, ?, ?)";
    c_->Ejecutar(salida, {n, 904, Dec("0.25")});
    c_->Ejecutar(salida, {n, 905, Dec("2")});
    c_->Ejecutar(salida, {n, 901, Dec("1")});  // an add-on, outside the recipe
    f.LLenarFactura("0");
    // Each call adds one unit, so two calls take the line from 1 to 3. The recipe exits follow,
    // 0.25 x 3 = 0.75 and 2 x 3 = 6, while product 901, which is not in the recipe, stays at 1.
    f.SumarCantidad();
    f.SumarCantidad();
    EXPECT_EQ(Uno("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {n}).Decimal(), D("3"));
    EXPECT_EQ(Uno("SELECT Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ? AND IdProducto = 904", {n}).Decimal(),
              D("0.75"));
    EXPECT_EQ(Uno("SELECT Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ? AND IdProducto = 905", {n}).Decimal(),
              D("6"));
    EXPECT_EQ(Uno("SELECT Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ? AND IdProducto = 901", {n}).Decimal(),
              D("1"));
    // The ticket is up to date without another load: 30000 x 1.19 x 3 = 107100.
    EXPECT_EQ(f.Totales().total, D("107100"));
}

TEST_P(TouchTicket, ProductosPorCodigoYLineaBorrada) {
    FacturaPunto f;
    QSignalSpy agregar(&f, &FacturaPunto::AgregarRegistro);
    f.AgregarProducto("T'903");  // a quote is only a character of the code
    ASSERT_EQ(agregar.count(), 1);
    // The signal carries the product id, not the code, together with the preparation flag.
    EXPECT_EQ(agregar.at(0).at(1).toString(), "903");
    EXPECT_EQ(agregar.at(0).at(2).value<unsigned char>(), 1);
    // None of these matches a code exactly, not even the one that starts with T-901. Each gets the
    // message and no signal.
    for (const char* malo : {"T-901*abc", "x' OR '1'='1", ""}) {
        diálogos_->Limpiar();
        f.AgregarProducto(malo);
        EXPECT_TRUE(diálogos_->Mostró("No existe un producto con este código")) << malo;
    }
    EXPECT_EQ(agregar.count(), 1);
    // The line dialogs by name: the price dialog (cancelled, exit, deleted) and the quantity dialog.
    Linea(0, 1, 901, "10000", "1", "0", "0.19", "0");
    f.LLenarFactura("0");
    QSignalSpy borrada(&f, &FacturaPunto::LineaBorrada);
    QString respuesta;
    QStringList abiertos;
    // These stand in for the line dialogs under the names the panel opens them by. They hold the
    // answer by reference, so it can change between clicks, and they note which dialog was opened
    // for which line.
    baseria::AbridorTemporal precio("SubCambiarPrecio2", [&](const QStringList& a) {
        abiertos << "precio:" + a.value(0);
        return respuesta;
    });
    baseria::AbridorTemporal cantidad("SubModificarItem", [&](const QStringList& a) {
        abiertos << "cantidad:" + a.value(0);
        return respuesta;
    });
    const QString número = QString::number(Uno("SELECT MAX(Número) FROM FacturasDetalles").Entero());
    for (const char* r : {"0", "-2", "-1"}) {
        respuesta = r;
        f.DobleClicLinea();
    }
    EXPECT_EQ(borrada.count(), 1);
    // With this setting a double click opens the quantity dialog instead of the price dialog. It
    // takes effect on a panel that already exists.
    plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", "SwEstacionPedidos", "1");
    respuesta = "-1";
    f.DobleClicLinea();
    EXPECT_EQ(borrada.count(), 2);
    EXPECT_EQ(abiertos, QStringList({"precio:" + número, "precio:" + número, "precio:" + número, "cantidad:" + número}));
}

TEST_P(TouchTicket, GrabarYPagarConElPagoDeCadaRespuesta) {
    struct Caso {
        const char* respuesta;
        bool registra;  // the stand-in marks the invoice paid, as the payment procedure does
        // What PagarFactura must carry: for "0|500" the part after the bar, and "-1" for both
        // answers that mean nothing was paid.
        const char* devolver;
        bool quedaFactura;
    } casos[] = {{"0|500", true, "500", true}, {"1", false, "-1", false}, {"-1", false, "-1", false}};
    for (const Caso& caso : casos) {
        Limpiar();
        // Brings the products, session and header back, since Limpiar has just removed the test
        // rows of the previous case.
        SetUp();
        TresLineas();
        FacturaPunto f;
        f.setFechaCierre("14/12/2026");
        f.LLenarFactura("0");
        QSignalSpy pagar(&f, &FacturaPunto::PagarFactura);
        QStringList recibido;
        QString neto;
        // Runs while GrabarDocumento is waiting for the payment screen. The net has to be read
        // here, because after an unpaid answer the invoice no longer exists. It also shows that
        // the invoice and its lines are already visible to a query when payment opens.
        baseria::AbridorTemporal pago("CerrarCuenta0", [&](const QStringList& a) {
            recibido = a;
            neto = Uno("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {a.value(0).toInt()})
                       .Decimal()
                       .Texto();
            if (caso.registra) c_->Ejecutar("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?", {a.value(0).toInt()});
            return QString::fromLatin1(caso.respuesta);
        });
        // Counted after the setup, so a paid case must add exactly one invoice and an unpaid one
        // none.
        const long long antes = Uno("SELECT COUNT(*) FROM Facturas").Entero();
        f.GrabarDocumento();
        // Stops the test if the payment screen was not opened with its four arguments, since the
        // checks below index into them.
        ASSERT_EQ(recibido.size(), 4) << caso.respuesta;
        const long long id = recibido[0].toLongLong();
        EXPECT_GT(id, 0);
        // The net handed to payment is the invoice's net in the invoice view.
        EXPECT_EQ(recibido[2], neto) << caso.respuesta;
        ASSERT_EQ(pagar.count(), 1);
        EXPECT_EQ(pagar.at(0).at(0).toString(), caso.devolver);
        const long long enFactura = Uno("SELECT COUNT(*) FROM FacturasDetalles WHERE IdFactura = ?", {id}).Entero();
        if (caso.quedaFactura) {
            EXPECT_EQ(enFactura, 3);
            EXPECT_EQ(Pendientes(), 0);
            EXPECT_EQ(Uno("SELECT COUNT(*) FROM Facturas").Entero(), antes + 1);
            EXPECT_EQ(Uno("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {id}).Entero(), 3);
            // After payment the panel stays on the new invoice; after an unpaid answer it goes
            // back to the pending order, 0.
            EXPECT_EQ(f.IdFactura(), QString::number(id));
        } else {
            // Nothing paid: the lines are pending again and the header is gone.
            EXPECT_EQ(enFactura, 0);
            EXPECT_EQ(Pendientes(), 3);
            EXPECT_EQ(Uno("SELECT COUNT(*) FROM Facturas").Entero(), antes);
            EXPECT_EQ(f.IdFactura(), "0");
        }
        // User 2's line never moved.
        EXPECT_EQ(Uno("SELECT COUNT(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = 2 AND IdProducto >= 900")
                      .Entero(),
                  1);
    }
}

TEST_P(TouchTicket, UnFalloDespuesDeMoverNoDejaNadaEscrito) {
    TresLineas();
    FacturaPunto f;
    f.setFechaCierre("14/12/2026");
    f.LLenarFactura("0");
    QSignalSpy pagar(&f, &FacturaPunto::PagarFactura);
    bool abierto = false;
    // Answers as if paid, so an opening by mistake would show up both in the flag and as a
    // PagarFactura signal.
    baseria::AbridorTemporal pago("CerrarCuenta0", [&](const QStringList&) {
        abierto = true;
        return QString("0|0");
    });
    // Throws after the lines have moved to the new invoice and before payment opens, the point at
    // which a partial write would be left behind.
    FacturaPunto::PruebaDespuesDeMover() = [] {
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible, "conexión perdida");
    };
    const long long antes = Uno("SELECT COUNT(*) FROM Facturas").Entero();
    f.GrabarDocumento();
    EXPECT_TRUE(diálogos_->Mostró("conexión perdida"));
    EXPECT_FALSE(abierto);
    EXPECT_EQ(pagar.count(), 0);
    // All three lines are back on the pending order and no header remains, so creating the invoice
    // and moving the lines stand or fall together.
    EXPECT_EQ(Pendientes(), 3);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Facturas").Entero(), antes);
    EXPECT_EQ(f.IdFactura(), "0");
    // A zero total asks nothing of the database.
    FacturaPunto::PruebaDespuesDeMover() = nullptr;
    // Removing the lines makes the total zero. The hook is off by now, so the message that follows
    // can only come from the check on the total.
    c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdProducto >= 900");
    f.LLenarFactura("0");
    diálogos_->Limpiar();
    f.GrabarDocumento();
    EXPECT_TRUE(diálogos_->Mostró("El valor de la factura no puede ser cero"));
    EXPECT_EQ(pagar.count(), 0);
}

TEST_P(TouchTicket, ImagenDelTicketYDelSubMenu) {
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "one picture is enough";
    TresLineas();
    FacturaPunto f;
    f.resize(720, 620);
    // Shown for real because a child of a hidden window is never visible, and the last check, that
    // the sub-menu has closed, would pass without proving anything.
    f.show();
    f.LLenarFactura("0");
    const QImage img = f.grab().toImage();
    EXPECT_TRUE(img.save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_ticket.png")));
    // The total strip's text stands out from its fill.
    const QRect franja = f.LblTotal()->geometry().translated(f.LblTotal()->parentWidget()->pos());
    // The point lies a third of the strip's width left of its centre.
    EXPECT_NE(img.pixelColor(franja.center().x() - franja.width() / 3, franja.center().y()), QColor(Qt::white));
    // The amount ends before the strip's right edge: the last columns of the strip are its fill.
    const QColor relleno = img.pixelColor(franja.right() - 2, franja.top() + 3);
    // Follows a column 4 pixels from the right edge down the strip. An amount running to the edge
    // would change the colour of at least one pixel in it.
    for (int y = franja.top() + 2; y < franja.bottom() - 2; ++y)
        EXPECT_EQ(img.pixelColor(franja.right() - 4, y), relleno) << y;
    f.MostrarMenu();
    EXPECT_TRUE(f.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_ticket_submenu.png")));
    // The open sub-menu hides the command bar whole, no edge of it left below.
    EXPECT_TRUE(f.SubMenu()->geometry().contains(f.Comandos()->geometry()));
    QSignalSpy funciones(&f, &FacturaPunto::Funciones);
    // A press reports its own number through Funciones and closes the sub-menu, which is why it is
    // looked at only after the picture has been taken.
    f.PresionarSubMenu(17);
    ASSERT_EQ(funciones.count(), 1);
    EXPECT_EQ(funciones.at(0).at(0).value<short>(), 17);
    EXPECT_FALSE(f.SubMenu()->isVisible());
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, TouchTicket);

}  // namespace

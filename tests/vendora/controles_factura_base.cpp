// The invoice editor: line amounts and the typed total, totals with the
// withholding, the user's pending lines, the customer change, saving through the
// payment screen, voiding and deleting lines with their stock exits, keys; on
// both engines. And a picture of the editor with the command bar and the search
// results placed as the dispatch screen places them.
#include "vendora/controles/barra_comandos.h"
#include "vendora/controles/busquedas.h"
#include "vendora/controles/factura_base.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "fotos_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox.h"
#include "vendora/sesion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using pruebas_vendora::Contraste;

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;
using vendora::Busquedas;
using vendora::FacturaBase;

// Gives the tests an exact Decimal from a literal, so amounts like 0.19 never pass through a
// double. The text must be one that Leer can read, because the result is dereferenced at once.
Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// Checks the price calculation in both directions: PrecioDeTotal goes from a typed total back to a
// unit price, and CalcularLínea must return that same total from the price.
TEST(FacturaBaseImportes, PrecioDeUnTotalTecleadoYPagoCompletado) {
    // The fifth row, worked forwards: 100 less 10 % is 90, and 90 plus 19 % is 107.1. Going back,
    // 107.1 / 1.19 / 0.9 / 1 gives 100. In the second row 119 / 1.19 / 2 gives 50.
    struct Caso {
        const char* total;
        const char* cantidad;
        const char* iva;
        const char* descuento;
        int aplicarIva;
        const char* precio;  // "" when there is none
    } casos[] = {
        {"119", "1", "0.19", "0", 1, "100"},
        {"119", "2", "0.19", "0", 1, "50"},  // the quantity divides too
        {"238", "2", "0.19", "0", 1, "100"},
        {"119", "1", "0.19", "0", 0, "119"},  // an invoice without VAT
        {"107.1", "1", "0.19", "0.1", 1, "100"},  // the discount first, then VAT on the rest
        {"100", "0", "0.19", "0", 1, ""},     // no quantity: the price stays
        {"50", "1", "0", "1", 1, ""},         // a whole discount: no price gives it
    };
    for (const Caso& c : casos) {
        const auto p = vendora::PrecioDeTotal(Dec(c.total), Dec(c.cantidad), Dec(c.iva), Dec(c.descuento), c.aplicarIva);
        // An empty expected price means the function must return no value. The quantity 0 and the
        // discount of 1 are such rows, since each would need a division by zero.
        if (!*c.precio) {
            EXPECT_FALSE(p.has_value()) << c.total << " " << c.cantidad;
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, Dec(c.precio)) << c.total << " " << c.cantidad;
        // The round trip catches a formula that is wrong in the same way as the expected price,
        // since the typed total itself must come back.
        EXPECT_EQ(vendora::CalcularLínea(*p, Dec(c.cantidad), Dec(c.iva), Dec(c.descuento), c.aplicarIva).total, Dec(c.total));
    }
    // With VAT switched off the line's rate of 0.19 must be ignored: 1000 × 2 is 2000, the 5 %
    // discount takes 100, and 1900 is left.
    const vendora::ImportesLínea l = vendora::CalcularLínea(Dec("1000"), Dec("2"), Dec("0.19"), Dec("0.05"), 0);
    EXPECT_EQ(l.iva, Decimal());
    EXPECT_EQ(l.descuento, Dec("100"));
    EXPECT_EQ(l.total, Dec("1900"));
    // An answer in two parts separated by "|" counts as paid whatever its amounts, even "0|0". A
    // single value must be 1, and spaces around it do not matter.
    for (const char* pagado : {"1", "40000|DEV  $ 500", " 1 ", "0|0"}) EXPECT_TRUE(vendora::PagoCompletado(pagado)) << pagado;
    // A lone "2" is refused although it is a positive number, and so are three parts.
    for (const char* no : {"", "0", "-1", "abc", "1|2|3", "2"}) EXPECT_FALSE(vendora::PagoCompletado(no)) << no;
}

// Builds the schema once per engine and hands the same connection to later tests. Rows therefore
// survive from one test to the next, which is why SetUp empties the tables it uses.
std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

// Company 0; customer 8 (reports electronically); products 1 and 2; the
// placeholder invoice 0 with one pending line of user 5 (with a stock exit) and
// one of user 6; invoice 21 unnumbered (VAT, withholding 2.5 % above 1000) with
// lines of 600 and 400; invoice 22 numbered "FA22" with one line.
class EditorFactura : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // Leaves the same rows before each test, whatever the previous one changed. The data goes in
    // before the editor is created, as the tests build their own FacturaBase afterwards.
    void SetUp() override {
        c_ = Base(GetParam());
        // Has to come before the first use of c_, because the lines below call it without a test
        // of their own.
        SALTAR_SIN_MOTOR(c_);
        for (const char* t : {"FacturasDetalles", "Facturas", "Productos", "ProductosOtrasSalidas", "ProductosSeriales",
                              "PuntoVentaListaCocina", "EmpresasContables", "Contactos", "Clientes"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, NitCedula, Dirección, Telefonos) "
                                    "VALUES (0, 'Asadero La Brasa', '900.123.456-7', 'Calle 10 # 4-20', '601 555 0101')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, Dirección, Teléfono1, SwReportar) "
                                    "VALUES (8, 'Taller El Piñón', 'Cra 7 # 8-15', '3001234567', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (8)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta) "
                                    "VALUES (1, 'P-001', 'POLLO ASADO', 25000), (2, 'B-100', 'GASEOSA', 3000)"));
        // The placeholders are, in order: invoice, code, customer, VAT switch, withholding switch,
        // withholding rate, withholding base and dispatcher. User 5 and company 0 are fixed in the
        // text.
        const QString factura = QStringLiteral(
            "INSERT INTO Facturas (IdFactura, CódigoFactura, IdUsuario, IdCliente, AplicarIva, AplicarRetención, "
            "Retención, BaseRetención, IdDespachado, IdEmpresa) VALUES (?, ?, 5, ?, ?, ?, ?, ?, ?, 0)");
        c_->Ejecutar(factura, {0, "0", 0, 1, 0, 0, 0, 0});
        // This invoice starts with AplicarIva at 0, so its lines add no VAT until a test switches
        // it on. Code "*" is how the tests mark an invoice without a number.
        c_->Ejecutar(factura, {21, "*", 0, 0, 1, Dec("0.025"), 1000, 14});
        c_->Ejecutar(factura, {22, "FA22", 0, 1, 0, 0, 0, 0});
        // The values follow línea_: invoice, user, product, quantity, unit price and VAT rate.
        // This is 2 × 25000 at 19 % for user 5.
        c_->Ejecutar(línea_, {0, 5, 1, 2, 25000, Dec("0.19")});
        c_->Ejecutar(línea_, {0, 6, 2, 1, 3000, 0});
        c_->Ejecutar(línea_, {21, 5, 1, 1, 600, 0});
        c_->Ejecutar(línea_, {21, 5, 2, 1, 400, 0});
        c_->Ejecutar(línea_, {22, 5, 1, 1, 25000, Dec("0.19")});
        // The inserts do not set Número, so it has to be read back. The lowest one of invoice 0 is
        // taken for user 5's line, which went in before user 6's.
        const long long pendiente =
            c_->Consultar(QStringLiteral("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = 0")).Campo(0).Entero();
        // A stock exit belongs to a line through NúmeroVenta, which holds the line's Número. The
        // deletion tests count these rows to see which exits went with their lines.
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad) VALUES (?, 2, 1)"),
                     {pendiente});
        // FacturaBase is constructed without a connection, so the shared one must be in place
        // before a test creates the editor.
        comun::FijarConexiónCompartida(c_);
        // The session variables are global. They are reset before the needed ones are set, so that
        // nothing stays from another test.
        comun::VariablesVendora() = {};
        // This user decides which lines of the placeholder invoice the editor shows, and so which
        // ones Anular may remove.
        comun::VariablesVendora().IdUsuario = QStringLiteral("5");
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("0");
    }
    // Undoes the global state set by SetUp. It does not touch c_, so it also works when SetUp
    // stopped early for lack of an engine.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
    }
    // Reads the first field without looking for the end of the records, so the query must return a
    // row, as a count(*) does.
    long long Contar(const QString& sql, const Valores& v = {}) { return c_->Consultar(sql, v).Campo(0).Entero(); }
    // A query without rows gives "<ninguna>", so a missing row shows up as a readable mismatch.
    // The value is read in its invariant form, with a decimal point: "400.01", although the
    // cashier types "400,01".
    QString Uno(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? QStringLiteral("<ninguna>") : r.Campo(0).TextoInvariante();
    }

    const QString línea_ = QStringLiteral(
        "INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    std::shared_ptr<Conexión> c_;
    // Answers the editor's questions from respuestas, in order, and keeps what was asked in
    // mensajes. Each test has its own fixture object, so unused answers do not reach the next
    // test.
    plataforma::DiálogosDePrueba diálogos_;
};

// Records the editor's events.
struct EventosFactura {
    // Each list keeps its events in order of arrival, so last() is the editor's latest state and
    // clear() starts a new observation.
    QStringList estados, totales, propiedades, pagos;
    int perderFoco = 0, cambiarCliente = 0;
    // Must be created before the call whose events matter, as earlier signals are lost. The
    // lambdas keep this, so the recorder has to stay where it was built while the editor emits.
    explicit EventosFactura(FacturaBase& f) {
        QObject::connect(&f, &FacturaBase::CambioEstado, [this](unsigned char e) { estados << QString::number(e); });
        QObject::connect(&f, &FacturaBase::ActualizarTotales, [this](const QString& t) { totales << t; });
        QObject::connect(&f, &FacturaBase::ActualizaPropiedades, [this](const QString& p) { propiedades << p; });
        QObject::connect(&f, &FacturaBase::PagarFactura, [this](const QString& d) { pagos << d; });
        QObject::connect(&f, &FacturaBase::PerderFoco, [this] { ++perderFoco; });
        QObject::connect(&f, &FacturaBase::CambiarCliente, [this] { ++cambiarCliente; });
    }
};

TEST_P(EditorFactura, LaFacturaCeroMuestraSoloLasLineasDelUsuarioYAnularLasBorraConSusSalidas) {
    FacturaBase f;
    EventosFactura e(f);
    // The table holds two lines for invoice 0, but loading it must show one, that of the session's
    // user.
    f.LLenarFactura(QStringLiteral("0"));
    EXPECT_EQ(f.Ms()->CantidadRegistros(), 1);
    EXPECT_EQ(e.estados, QStringList({"1"}));
    EXPECT_EQ(f.IdEstado_Factura(), 1);
    // 2 × 25000 with 19 % VAT on an invoice that charges it.
    EXPECT_EQ(e.totales.last(), QStringLiteral("50000|9500|59500|0|0"));
    EXPECT_EQ(f.Ms()->CeldaValor(0, 0), QStringLiteral("1"));
    // Declining the question deletes nothing.
    diálogos_->respuestas = {plataforma::No};
    EXPECT_EQ(f.Anular(), 0);
    EXPECT_EQ(f.EdicionDetalle(), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0")), 2);
    diálogos_->respuestas = {plataforma::Sí};
    EXPECT_EQ(f.Anular(), 1);
    EXPECT_EQ(diálogos_->mensajes.back().título, QStringLiteral("Anular Factura"));
    // Only user 5's line went, with its stock exit; user 6's stays.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdUsuario FROM FacturasDetalles WHERE IdFactura = 0")), QStringLiteral("6"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM ProductosOtrasSalidas")), 0);
    // Voiding the placeholder removes lines but must keep its row in Facturas, since the editor
    // loads invoice 0 again just below.
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Facturas WHERE IdFactura = 0")), 1);
    // An empty editor: zero totals and no sale in progress.
    e.estados.clear();
    // The list of states was emptied first, so the final check sees this load alone: without lines
    // no state event may arrive.
    f.LLenarFactura(QStringLiteral("0"));
    EXPECT_EQ(f.Ms()->CantidadRegistros(), 0);
    EXPECT_EQ(e.totales.last(), QStringLiteral("0|0|0|0|0"));
    EXPECT_TRUE(e.estados.isEmpty());
}

TEST_P(EditorFactura, TotalTecleadoFijaElPrecioYLaRetencionSoloSobreLaBase) {
    FacturaBase f;
    EventosFactura e(f);
    f.LLenarFactura(QStringLiteral("21"));
    // The last field, 14, is the IdDespachado that SetUp gave this invoice.
    EXPECT_EQ(e.propiedades, QStringList({"1|0|14"}));
    EXPECT_EQ(f.LblCodigo()->text(), QStringLiteral("*"));
    ASSERT_EQ(f.Ms()->CantidadRegistros(), 2);
    // 600 + 400 without VAT: exactly the base, no withholding.
    EXPECT_EQ(e.totales.last(), QStringLiteral("1000|0|1000|0|0"));
    // The cashier types 400.01 as the second line's total.
    f.Ms()->MS()->FijarCelda(1, 8);
    // Emits by hand the signal the editor listens to for a typed cell, with the decimal comma a
    // cashier uses. Column 8 is the line's total, from which the editor works out the price.
    emit f.Ms()->CambioColumna(1, 8, QStringLiteral("400,01"));
    // The expected value goes through Valor::Texto too, so the comparison does not depend on how
    // decimals are written on screen.
    EXPECT_EQ(f.Ms()->Fields(QStringLiteral("PrecioUnidad")), Valor(Dec("400.01")).Texto());
    // One cent over the base is enough: 600 + 400.01 is 1000.01, and the withholding falls on the
    // whole amount, 1000.01 × 0.025 = 25.00025, shown as 25.
    EXPECT_EQ(e.totales.last(), QStringLiteral("1000.01|0|1000.01|25|0"));
    // The new price is in the grid until the records are saved, so this must come before the query
    // on the table.
    ASSERT_TRUE(f.Ms()->GrabarRegistros());
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = 21 AND IdProducto = 2")),
              QStringLiteral("400.01"));
    // With VAT: 119 typed on a line at 19 % gives the price 100.
    f.ActualizarPropiedad(8, Valor(1));
    EXPECT_EQ(Uno(QStringLiteral("SELECT AplicarIva FROM Facturas WHERE IdFactura = 21")), QStringLiteral("1"));
    f.LLenarFactura(QStringLiteral("21"));
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IvaPorcentaje = ? WHERE IdFactura = 21"), {Dec("0.19")});
    // The rate was changed behind the editor's back, so the lines have to be read again before a
    // total is typed.
    f.LlenarDetalle();
    f.Ms()->MS()->FijarCelda(0, 8);
    emit f.Ms()->CambioColumna(0, 8, QStringLiteral("119"));
    EXPECT_EQ(f.Ms()->CeldaValor(0, 4).trimmed(), QStringLiteral("100"));
    // The first line is now 100 with VAT of 19, and the second is 400.01 with 76.0019. That makes
    // 500.01 before VAT, 95 of VAT and 595.01 in total; the withholding is 0 because 500.01 is
    // below the base.
    EXPECT_EQ(e.totales.last(), QStringLiteral("500.01|95|595.01|0|0"));
}

// The editor's total of an invoice is what the invoice owes: for each line the
// editor's total (field 3 of its totals) equals NetoFactura of FacturasConsulta.
TEST_P(EditorFactura, ElTotalDelEditorEsElNetoQueSeDebe) {
    // The consumption tax replaces VAT when it has a rate: 10000 less 10 % is 9000, and 9000 ×
    // 1.08 is 9720. In the last row 333.33 × 3 is 999.99, less 7 % is 929.9907, and with 19 % it
    // is 1106.688933, which rounds to 1106.69.
    struct Caso {
        const char* nombre;
        const char* precio;
        const char* cantidad;
        const char* iva;
        const char* descuento;
        const char* ico;
        int aplicarIva;
        const char* total;  // each amount to the cent
    } casos[] = {
        {"descuento", "10000", "2", "0", "0.1", "0", 1, "18000"},
        {"iva", "10000", "1", "0.19", "0", "0", 1, "11900"},
        {"descuento e iva", "10000", "2", "0.19", "0.1", "0", 1, "21420"},
        {"factura sin iva", "10000", "2", "0.19", "0.1", "0", 0, "18000"},
        {"consumo en lugar de iva", "10000", "1", "0.19", "0.1", "0.08", 1, "9720"},
        {"cero", "0", "3", "0.19", "0.1", "0", 1, "0"},
        {"decimales", "333.33", "3", "0.19", "0.07", "0", 1, "1106.69"},
    };
    // The cases take invoices from 41 up, clear of 0, 21 and 22 from SetUp. Each case has its own
    // invoice, so the view returns the amount of a single line.
    int id = 40;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++id;
        c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, CódigoFactura, IdUsuario, IdCliente, AplicarIva, "
                                    "IdEmpresa) VALUES (?, '*', 5, 0, ?, 0)"),
                     {id, k.aplicarIva});
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, Descuento, ICO_Porcentaje) VALUES (?, 5, 1, ?, ?, ?, ?, ?)"),
                     {id, Dec(k.cantidad), Dec(k.precio), Dec(k.iva), Dec(k.descuento), Dec(k.ico)});
        FacturaBase f;
        EventosFactura e(f);
        f.LLenarFactura(QString::number(id));
        ASSERT_FALSE(e.totales.isEmpty());
        // Section 2 counts from zero, so it is the third field: "20000|..." is section 0. The
        // temporary byte array lives until the end of the statement, long enough for Dec to read
        // the pointer.
        const Decimal total = Dec(e.totales.last().section(u'|', 2, 2).toLatin1().constData());
        EXPECT_EQ(total, Dec(k.total)) << e.totales.last().toStdString();
        // The view works out the net amount in the database, independently of the editor's
        // arithmetic. A change to either formula must be made in both, or this comparison fails.
        const Decimal neto = c_->Consultar(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"),
                                           {id})
                                 .Campo(0)
                                 .Decimal();
        EXPECT_EQ(total, neto);
    }
}

TEST_P(EditorFactura, ElClienteEscribeSuDireccionYTelefono) {
    FacturaBase f;
    EventosFactura e(f);
    f.LLenarFactura(QStringLiteral("21"));
    // Setting the customer also copies the address and phone of contact 8 into the invoice row, at
    // once and without a separate save.
    f.setIdCliente(QStringLiteral("8"));
    EXPECT_EQ(f.IdCliente(), QStringLiteral("8"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdCliente || '/' || DirecciónCliente || '/' || TeléfonoCliente FROM Facturas "
                                 "WHERE IdFactura = 21")),
              QStringLiteral("8/Cra 7 # 8-15/3001234567"));
    // The waiter is stored in IdDespachado, replacing the 14 from SetUp.
    f.setIdMesero(QStringLiteral("31"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdDespachado FROM Facturas WHERE IdFactura = 21")), QStringLiteral("31"));
    // A double click on the customer asks the host for another; on other fields nothing.
    QTest::mouseDClick(f.Txt(3)->CampoTexto()->viewport(), Qt::LeftButton);
    // The click goes to the viewport because that is the widget that receives mouse events in a
    // scrolling text control. With both clicks sent, a count of exactly 1 shows that this one
    // emitted nothing.
    QTest::mouseDClick(f.Txt(12)->CampoTexto()->viewport(), Qt::LeftButton);
    EXPECT_EQ(e.cambiarCliente, 1);
}

TEST_P(EditorFactura, GrabarCobraYSoloUnPagoCompletoRegistra) {
    QStringList abiertas;
    QString respuesta = QStringLiteral("0");
    // Takes the place of the payment screen while this object lives. It notes the arguments and
    // returns respuesta, captured by reference, so the test changes the cashier's answer by
    // assigning the variable between two saves.
    baseria::AbridorTemporal pantalla(QStringLiteral("CerrarCuenta0"), [&](const QStringList& a) {
        abiertas << a.join(u',');
        return respuesta;
    });
    FacturaBase f;
    EventosFactura e(f);
    // The closing date and the resolution must be set before saving: the first is handed to the
    // payment screen and the second is written to the invoice of an electronic customer.
    f.setFechaCierre(QStringLiteral("13/12/2026"));
    f.setResolucionElectronica(QStringLiteral("4"));
    f.LLenarFactura(QStringLiteral("21"));
    f.setIdCliente(QStringLiteral("8"));
    // Closed without paying: the invoice stays on screen, not registered.
    f.GrabarDocumento();
    // The payment screen receives the invoice, the closing date and the total, 600 + 400 = 1000,
    // ahead of the last argument.
    EXPECT_EQ(abiertas, QStringList({"21,13/12/2026,1000,0"}));
    EXPECT_EQ(f.IdFactura(), QStringLiteral("21"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = 21")), QStringLiteral("0"));
    // The customer reports electronically: the invoice waits under that resolution, unnumbered.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdResolucion || CódigoFactura FROM Facturas WHERE IdFactura = 21")),
              QStringLiteral("4*"));
    EXPECT_TRUE(e.pagos.isEmpty());
    // A two-part answer means paid. The part after "|" is what the editor passes on in
    // PagarFactura.
    respuesta = QStringLiteral("1000|DEV  $ 0");
    f.GrabarDocumento();
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = 21")), QStringLiteral("1"));
    // Once registered, the editor returns to the placeholder by itself, so the next
    // GrabarDocumento acts on invoice 0.
    EXPECT_EQ(f.IdFactura(), QStringLiteral("0"));
    EXPECT_EQ(e.pagos, QStringList({"DEV  $ 0"}));
    // The placeholder is never taken to payment.
    abiertas.clear();
    f.GrabarDocumento();
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_P(EditorFactura, AnularMarcaLaNumeradaYBorraLaSinNumero) {
    FacturaBase f;
    // Two confirmations, one for each call to Anular below.
    diálogos_->respuestas = {plataforma::Sí, plataforma::Sí};
    f.LLenarFactura(QStringLiteral("22"));
    EXPECT_EQ(f.Anular(), 1);
    // A numbered invoice keeps its row, code and lines and moves to state 2, so its number is not
    // left without an invoice.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado || '/' || CódigoFactura FROM Facturas WHERE IdFactura = 22")),
              QStringLiteral("2/FA22"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 22")), 1);
    EXPECT_EQ(f.IdFactura(), QStringLiteral("0"));
    f.LLenarFactura(QStringLiteral("21"));
    // Adds one stock exit for each of the two lines, making three with the pending one. After
    // voiding, one must be left, which shows the deletion is limited to this invoice's lines.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad) "
                                "SELECT Número, 2, 1 FROM FacturasDetalles WHERE IdFactura = 21"));
    EXPECT_EQ(f.Anular(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Facturas WHERE IdFactura = 21")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 21")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM ProductosOtrasSalidas")), 1);  // the pending line's
}

TEST_P(EditorFactura, BorrarLineaConSusSalidasYTeclasDeEdicion) {
    FacturaBase f;
    EventosFactura e(f);
    f.LLenarFactura(QStringLiteral("21"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad) "
                                "SELECT Número, 2, 1 FROM FacturasDetalles WHERE IdFactura = 21 AND IdProducto = 1"));
    // The first BorrarItem is refused and the second accepted, so the same call is seen both
    // keeping and deleting the line.
    diálogos_->respuestas = {plataforma::No, plataforma::Sí};
    f.BorrarItem(1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 21")), 2);
    f.BorrarItem(1);
    EXPECT_EQ(diálogos_->mensajes.back().texto, QStringLiteral("Esta seguro que desea borrar el registro"));
    // The line left is product 2, so item 1 was the line of product 1, the one given a stock exit
    // above.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdProducto FROM FacturasDetalles WHERE IdFactura = 21")), QStringLiteral("2"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM ProductosOtrasSalidas")), 1);  // the pending line's
    EXPECT_EQ(f.Ms()->CantidadRegistros(), 1);
    EXPECT_EQ(e.totales.last(), QStringLiteral("400|0|400|0|0"));
    // Editing the lines, then Esc: the edits are written and the host takes the focus.
    f.SeleccionarRegistro();
    EXPECT_EQ(f.EdicionDetalle(), 1);
    // Changes the current row in the grid; the table gets the 3 when Esc saves the edits.
    f.Ms()->Save_Fields(QStringLiteral("Cantidad"), Valor(3));
    QTest::keyClick(f.Ms()->MS(), Qt::Key_Escape);
    EXPECT_EQ(e.perderFoco, 1);
    EXPECT_EQ(f.EdicionDetalle(), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = 21")), QStringLiteral("3"));
    // The remaining line is 3 × 400 = 1200, above the base of 1000, so 2.5 % gives a withholding
    // of 30.
    EXPECT_EQ(e.totales.last(), QStringLiteral("1200|0|1200|30|0"));
}

TEST_P(EditorFactura, EncabezadoDeLaEmpresaOMenosUno) {
    FacturaBase f;
    f.LlenarEncabezado();
    EXPECT_EQ(f.LblTitulo(0)->text(), QStringLiteral("Asadero La Brasa"));
    EXPECT_EQ(f.LblTitulo(1)->text(), QStringLiteral("NIT: 900.123.456-7"));
    EXPECT_EQ(f.LblTitulo(2)->text(), QStringLiteral("Calle 10 # 4-20 TELS: 601 555 0101"));
    // Without a company row each value falls back to "-1", while the fixed captions "NIT: " and
    // "TELS: " stay around it.
    c_->Ejecutar(QStringLiteral("DELETE FROM EmpresasContables"));
    f.LlenarEncabezado();
    EXPECT_EQ(f.LblTitulo(0)->text(), QStringLiteral("-1"));
    EXPECT_EQ(f.LblTitulo(1)->text(), QStringLiteral("NIT: -1"));
    EXPECT_EQ(f.LblTitulo(2)->text(), QStringLiteral("-1 TELS: -1"));
}

// The dispatch screen's arrangement (twips): the editor at 120, 480; the search
// results over its lower part at 120, 2220; the command bar at 165, 9240.
TEST_P(EditorFactura, ImagenDelDespacho) {
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET ListaVentas = 1"));
    QWidget pantalla;
    pantalla.resize(telarin::TwipsAPíxelesX(14900), telarin::TwipsAPíxelesY(10450));
    pantalla.setAutoFillBackground(true);
    QPalette p = pantalla.palette();
    p.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF2));
    pantalla.setPalette(p);
    // The three controls are children of pantalla, which deletes them when it goes out of scope at
    // the end of the test.
    auto* factura = new FacturaBase(&pantalla);
    factura->move(telarin::TwipsAPíxeles(120, 480));
    factura->LlenarEncabezado();
    factura->LLenarFactura(QStringLiteral("21"));
    factura->setIdCliente(QStringLiteral("8"));
    // Created after the editor, so it lies above it where the two rectangles overlap.
    auto* buscar = new Busquedas(&pantalla);
    buscar->setGeometry(QRect(telarin::TwipsAPíxeles(120, 2220),
                              QSize(telarin::TwipsAPíxelesX(14505), telarin::TwipsAPíxelesY(6765))));
    auto* comando = new vendora::BarraComandos(&pantalla);
    comando->move(telarin::TwipsAPíxeles(165, 9240));
    // The bar and the results are joined by the screen that holds them: the bar emits the query
    // with its values and the results panel runs it.
    QObject::connect(comando, &vendora::BarraComandos::MostrarBusqueda,
                     [&](unsigned char t, const QString& sql, const Valores& v) { buscar->LlenarBúsqueda(t, sql, v); });
    QObject::connect(comando, &vendora::BarraComandos::OcultarBusqueda, buscar, &QWidget::hide);
    comando->ActivarBúsquedaProgresiva(1, 2);
    // As the screen opens: the search results hidden, the invoice's lines in view.
    buscar->hide();
    pantalla.show();
    const QString motor = QString::fromUtf8(pruebas::NombreMotor(GetParam()));
    const QImage lineas = pantalla.grab().toImage();
    // The header's captions read against the header and show whole.
    const QColor fondo = factura->Encabezado()->palette().color(QPalette::Window);
    for (QLabel* l : {factura->LblFactura(), factura->LblNo(), factura->LblCampo(0), factura->LblCampo(1),
                      factura->LblCampo(2)}) {
        // Contrast guards against captions that vanish into the header; the font measures below
        // guard against text cut off by its label.
        EXPECT_GE(Contraste(l->palette().color(QPalette::WindowText), fondo), 2.0) << l->text().toStdString();
        const QFontMetrics fm(l->font());
        EXPECT_LE(fm.height(), l->height()) << l->text().toStdString();
        EXPECT_LE(fm.horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    }
    // The engine's name is part of the file name, so one engine's picture does not overwrite the
    // other's.
    ASSERT_TRUE(pruebas::GuardarImagen(lineas, QStringLiteral("factura_base_despacho_%1.png").arg(motor)));
    EXPECT_EQ(factura->Ms()->CantidadRegistros(), 2);
    // Every cell in sight shows its whole text: no column too narrow for what it
    // holds ends its lines in "…"; the discount amount it computes stays unseen.
    telarin::CeldasGrid* celdas = factura->Ms()->MS();
    EXPECT_EQ(celdas->columnWidth(9), 0);
    for (int c = 0; c < celdas->Columnas(); ++c) {
        // Hidden columns have width 0, and their text would fail the width check although nobody
        // sees it.
        if (celdas->columnWidth(c) == 0) continue;
        for (int r = 0; r < celdas->Filas(); ++r)
            EXPECT_LE(QFontMetrics(celdas->font()).horizontalAdvance(celdas->Texto(r, c)), celdas->columnWidth(c))
                << r << " " << c << " " << celdas->Texto(r, c).toStdString();
    }
    // A search typed in the command bar shows the results over the lower part of the editor.
    QTest::keyClick(comando->Txt(), Qt::Key_F2);
    QTest::keyClicks(comando->Txt(), "po");
    // The panel was hidden for the first picture, so the test brings it back and puts it on top
    // before taking the second.
    buscar->show();
    buscar->raise();
    const QImage img = pantalla.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(img, QStringLiteral("factura_base_despacho_busqueda_%1.png").arg(motor)));
    // Of the two products, "po" matches POLLO ASADO and not GASEOSA.
    EXPECT_EQ(buscar->Ms(0)->CantidadRegistros(), 1);
    // The command box, the editor's header and the results all draw something.
    const QRect caja = comando->Txt()->geometry().translated(comando->pos());
    // Takes a point just inside the top edge as the background colour. More than 20 pixels of the
    // box must differ from it, which an empty box would not reach.
    EXPECT_GT(pruebas::PíxelesDistintos(img, img.pixel(caja.center().x(), caja.top() + 1), 30, caja), 20);
}

// TEST_P only defines the tests; this line makes them run, once for each engine, with the engine
// as GetParam().
INSTANCIAR_EN_AMBOS_MOTORES(Controles, EditorFactura);

}  // namespace

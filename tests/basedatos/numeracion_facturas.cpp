// Invoice codes issued once per company and resolution, on both engines: the
// demo's paid invoices are numbered as a payment numbers them, so the evening's
// first payment follows them; a code typed by hand is passed over; the unique
// index of codes refuses a second invoice with a code already issued; invoice
// and receipt numbers follow on without gaps; a payment's round trips to a server.
#include "basedatos/basedatos.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/numeracion.h"
#include "plataforma/procedimientos.h"
#include "plataforma/viajes_servidor.h"
#include "soporte/bases_prueba.h"

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

class NumeraciónFacturas : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

Valor Uno(Conexión& c, const QString& sql, const Valores& v = {}) {
    Registros r = c.Consultar(sql, v);
    return r.Fin() ? Valor() : r.Campo(0);
}

// Pays an account at what it owes; answers its code.
QString PagarCuenta(Conexión& c, long long factura, long long usuario, long long cierre) {
    const Decimal debe = Uno(c, QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {factura}).Decimal();
    c.LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(0)},
                                                             {"@IdFactura", Valor(factura)},
                                                             {"@ValorPago", Valor(debe)},
                                                             {"@ValorPagado", Valor(debe)},
                                                             {"@IdCuenta", Valor(1)},
                                                             {"@IdUsuario", Valor(usuario)},
                                                             {"@IdCierre", Valor(cierre)},
                                                             {"@IdResolucion", Valor(0)}});
    return Uno(c, QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {factura}).Texto();
}

TEST_P(NumeraciónFacturas, LaPrimeraCuentaPagadaEnLaDemoSigueASusFacturas) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    // The demo's paid invoices carry the stored code a payment writes.
    Registros demo = c->Consultar(
        QStringLiteral("SELECT CódigoFactura, Numeración FROM Facturas WHERE IdFactura IN (1, 2) ORDER BY IdFactura"));
    ASSERT_EQ(demo.CantidadRegistros(), 2);
    EXPECT_EQ(demo.Campo(0).Texto(), "1001");
    EXPECT_EQ(demo.Campo(1).Texto(), "FA0000001001");

    const long long abierta = 3;  // the demo's open table
    const long long usuario = Uno(*c, QStringLiteral("SELECT IdUsuario FROM Facturas WHERE IdFactura = ?"), {abierta}).Entero();
    EXPECT_EQ(PagarCuenta(*c, abierta, usuario, 0), "1003");
    const long long nueva =
        c->LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                               {{"@IdProducto", Uno(*c, QStringLiteral("SELECT MIN(IdProducto) FROM Productos"))},
                                {"@IdMesa", Valor(1)},
                                {"@IdUsuario", Valor(usuario)},
                                {"@IdCierre", Valor(0)}})
            .Salida(QStringLiteral("IdFactura"))
            .Entero();
    EXPECT_EQ(PagarCuenta(*c, nueva, usuario, 0), "1004");
    EXPECT_EQ(Uno(*c, QStringLiteral("SELECT count(*) - count(DISTINCT CódigoFactura) FROM Facturas WHERE "
                                     "CódigoFactura <> '*'"))
                  .Entero(),
              0);
}

TEST_P(NumeraciónFacturas, UnCodigoSeEmiteUnaVezPorEmpresaYResolucion) {
    auto c = pruebas::BaseConEsquema(GetParam());
    SALTAR_SIN_MOTOR(c);
    c->Ejecutar(QStringLiteral("DELETE FROM Facturas"));
    basedatos::CargarCuentasPredeterminadas(*c, 1);  // the payment posts
    const auto insertar = [&](long long empresa, long long resolución, const char* código) {
        return c
            ->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                   "IdResolucion, IdCierre) VALUES (?, ?, ?, ?, 0)"),
                                    {QString::fromLatin1(código), QString::fromLatin1(código), empresa, resolución},
                                    QStringLiteral("IdFactura"))
            .Entero();
    };
    // A line of 1,000 without tax: what the account owes.
    const auto cuenta = [&] {
        const long long f = insertar(1, 0, "*");
        c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, IdEmpaque, PrecioUnidad) "
                                   "VALUES (?, 1, 1, 70, 1000)"),
                    {f});
        return f;
    };
    EXPECT_EQ(PagarCuenta(*c, cuenta(), 7, 0), "1");
    // A code typed by hand on another invoice is passed over by the counter.
    insertar(1, 0, "2");
    EXPECT_EQ(PagarCuenta(*c, cuenta(), 7, 0), "3");
    // So is a number written down as issued whose invoice is gone.
    c->Ejecutar(QStringLiteral("INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
                               "VALUES ('Facturas', 1, 0, ?, 999)"),
                {basedatos::NumeraciónFactura(4, 1)});
    EXPECT_EQ(PagarCuenta(*c, cuenta(), 7, 0), "5");

    // Unnumbered and empty codes repeat; a code repeats under another resolution
    // or company, never under the same ones.
    insertar(1, 0, "*");
    insertar(1, 0, "");
    insertar(1, 0, "");
    insertar(1, 5, "3");
    insertar(2, 0, "3");
    for (const char* código : {"1", "2", "3", "5"}) {
        SCOPED_TRACE(código);
        EXPECT_THROW(insertar(1, 0, código), ErrorBaseDatos);
    }
    EXPECT_EQ(Uno(*c, QStringLiteral("SELECT count(*) FROM Facturas WHERE IdEmpresa = 1 AND IdResolucion = 0 AND "
                                     "CódigoFactura = '3'"))
                  .Entero(),
              1);
}

// A company whose accounts carry VAT, consumption tax, a line discount and a
// tip, served by two workstations each on its own cash day.
struct CuentasDeDosPuestos {
    Conexión& c;
    explicit CuentasDeDosPuestos(Conexión& c) : c(c) {
        c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                  "VALUES (1, 'Prueba', 1, 6)"));
        c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (1, 7, 0), (2, 8, 0)"));
        basedatos::CargarCuentasPredeterminadas(c, 1);  // the payment posts
    }
    long long Cuenta(long long usuario, long long cierre) {
        const long long f =
            c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion, "
                                                   "IdUsuario, IdCierre, AplicarIva, ValorPropina, SwPuntoVenta) "
                                                   "VALUES ('*', '*', 1, 0, ?, ?, 1, 2500, 1)"),
                                    {usuario, cierre}, QStringLiteral("IdFactura"))
                .Entero();
        c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, IdEmpaque, PrecioUnidad, "
                                  "IvaPorcentaje, ICO_Porcentaje, Descuento) VALUES (?, 1, 2, 70, 32000, 0.19, 0, 0.1), "
                                  "(?, 2, 1, 70, 4500, 0, 0.08, 0)"),
                   {f, f});
        return f;
    }
    Decimal Debe(long long f) {
        return Uno(c, QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {f}).Decimal();
    }
    // Pays `monto` as what the account owes (0, on credit); answers the receipt.
    long long Pagar(long long f, long long usuario, long long cierre, const Decimal& monto) {
        return c
            .LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                 {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(f)}, {"@ValorPago", Valor(monto)},
                                  {"@ValorPagado", Valor(monto)}, {"@IdCuenta", Valor(1)}, {"@IdUsuario", Valor(usuario)},
                                  {"@IdCierre", Valor(cierre)}, {"@IdResolucion", Valor(0)}})
            .Salida(QStringLiteral("IdRecibo"))
            .Entero();
    }
};

// Invoice and receipt numbers follow on without gaps whatever state their
// counters are in: the receipts' counter not made yet while the invoices'
// holds numbers (a pre-bill), a code typed by hand passed over (the receipt's
// number is not spent on it), a sale on credit (no receipt), an account
// numbered before it is paid. Each receipt settles what its account owed.
TEST_P(NumeraciónFacturas, FacturasYRecibosSeNumeranSinHuecos) {
    auto c = pruebas::BaseConEsquema(GetParam());
    SALTAR_SIN_MOTOR(c);
    CuentasDeDosPuestos k(*c);
    const long long preFactura = k.Cuenta(7, 1);
    EXPECT_EQ(c->LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                     {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(preFactura)}, {"@IdResolucion", Valor(0)}})
                  .Salida(QStringLiteral("Codigo"))
                  .Texto(),
              "1");

    struct Pagada {
        long long factura, usuario, cierre;
        bool aCrédito;
        const char* código;
        Decimal debe;
        long long recibo = 0;
    };
    std::vector<Pagada> pagadas{{k.Cuenta(8, 2), 8, 2, false, "2"},
                                {k.Cuenta(7, 1), 7, 1, false, "4"},
                                {k.Cuenta(8, 2), 8, 2, true, "5"},
                                {preFactura, 7, 1, false, "1"}};
    for (std::size_t i = 0; i < pagadas.size(); ++i) {
        Pagada& p = pagadas[i];
        SCOPED_TRACE(p.código);
        if (i == 1)  // a code typed by hand on another invoice
            c->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion) "
                                       "VALUES ('3', '3', 1, 0)"));
        p.debe = k.Debe(p.factura);
        ASSERT_GT(p.debe, Decimal());
        p.recibo = k.Pagar(p.factura, p.usuario, p.cierre, p.aCrédito ? Decimal() : p.debe);
        EXPECT_EQ(p.recibo > 0, !p.aCrédito);
    }

    long long recibos = 0;
    for (const Pagada& p : pagadas) {
        SCOPED_TRACE(p.código);
        const QString código = QString::fromLatin1(p.código);
        const QString numeración = QStringLiteral("FA01") + código.rightJustified(8, u'0');
        Registros f = c->Consultar(QStringLiteral("SELECT CódigoFactura, Numeración, SwRegistrar, SaldoFactura FROM Facturas "
                                                  "WHERE IdFactura = ?"),
                                   {p.factura});
        EXPECT_EQ(f.Campo(0).Texto(), código);
        EXPECT_EQ(f.Campo(1).Texto(), numeración);
        EXPECT_EQ(f.Campo(2).Entero(), 1);
        EXPECT_EQ(f.Campo(3).Decimal(), p.aCrédito ? p.debe : Decimal());
        EXPECT_EQ(Uno(*c, QStringLiteral("SELECT IdRegistro FROM NumeraciónDocumentos WHERE Tabla = 'Facturas' AND "
                                         "IdEmpresa = 1 AND IdResolucion = 0 AND Numeración = ?"),
                      {numeración})
                      .Entero(),
                  p.factura);
        if (p.aCrédito) {
            EXPECT_TRUE(c->Consultar(QStringLiteral("SELECT 1 FROM Reciboscajadetalle WHERE IdFactura = ?"), {p.factura}).Fin());
            continue;
        }
        // Receipts are numbered in the order paid, 1, 2, 3.
        const QString número = QString::number(++recibos);
        const QString códigoPago = QStringLiteral("RC01") + número.rightJustified(8, u'0');
        Registros r = c->Consultar(QStringLiteral("SELECT r.CódigoPago, r.CódigoRecibo, r.IdUsuario, r.IdCierre, d.IdFactura, "
                                                  "d.Debe, d.Valor, d.Concepto FROM RecibosCaja r JOIN Reciboscajadetalle d "
                                                  "ON d.IdPago = r.IdPago WHERE r.IdPago = ?"),
                                   {p.recibo});
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Texto(), códigoPago);
        EXPECT_EQ(r.Campo(1).Texto(), número.rightJustified(6, u'0'));
        EXPECT_EQ(r.Campo(2).Entero(), p.usuario);
        EXPECT_EQ(r.Campo(3).Entero(), p.cierre);
        EXPECT_EQ(r.Campo(4).Entero(), p.factura);
        EXPECT_EQ(r.Campo(5).Decimal(), p.debe);
        EXPECT_EQ(r.Campo(6).Decimal(), p.debe);
        EXPECT_EQ(r.Campo(7).Texto(), QStringLiteral("PAGO FACTURA # ") + código);
        EXPECT_EQ(Uno(*c, QStringLiteral("SELECT IdRegistro FROM NumeraciónDocumentos WHERE Tabla = 'RecibosCaja' AND "
                                         "IdEmpresa = 1 AND IdResolucion = 0 AND Numeración = ?"),
                      {códigoPago})
                      .Entero(),
                  p.recibo);
    }
    EXPECT_EQ(Uno(*c, QStringLiteral("SELECT count(*) FROM RecibosCaja")).Entero(), recibos);
}

// On a server a payment is five round trips, its postings included: BEGIN,
// the account with its day read under its lock, the numbering resolution, the
// receipt and its line with both postings' reads, and the entries' statements
// with the one that takes the counters and writes the numbers, sent with the
// COMMIT. Posting the two documents again on their own costs trips of its own.
TEST_P(NumeraciónFacturas, UnPagoEnElServidorSonCincoViajes) {
    auto c = pruebas::BaseConEsquema(GetParam());
    SALTAR_SIN_MOTOR(c);
    if (c->motor() != plataforma::Motor::PostgreSQL) GTEST_SKIP() << "SQLite runs in the process";
    CuentasDeDosPuestos k(*c);
    for (const long long puesto : {7, 8}) {  // the counters are made and the statements prepared
        const long long cuenta = k.Cuenta(puesto, puesto - 6);
        k.Pagar(cuenta, puesto, puesto - 6, k.Debe(cuenta));
    }
    const long long cuenta = k.Cuenta(7, 1);
    const Decimal debe = k.Debe(cuenta);
    const long long antes = plataforma::ViajesAlServidor(*c);
    const long long recibo = k.Pagar(cuenta, 7, 1, debe);
    EXPECT_GT(recibo, 0);
    const long long pago = plataforma::ViajesAlServidor(*c) - antes;
    EXPECT_EQ(pago, 5);
    const long long antesAsientos = plataforma::ViajesAlServidor(*c);
    basedatos::ContabilizarPuntoVenta(*c, 1, cuenta);
    basedatos::ContabilizarPuntoVenta(*c, 3, recibo);
    EXPECT_GT(plataforma::ViajesAlServidor(*c) - antesAsientos, 0);
}

// A database that already holds a code twice, from before codes were kept
// unique, is upgraded and opens; both invoices are kept, the later one outside
// the index, which stands at once over the rest: the code is never issued again.
TEST_P(NumeraciónFacturas, UnaBaseConCodigosRepetidosSeActualizaYAbre) {
    auto c = pruebas::BaseConEsquema(GetParam());
    SALTAR_SIN_MOTOR(c);
    c->Ejecutar(QStringLiteral("DROP INDEX UX_Facturas_CodigoFactura"));
    const QString factura = QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion) "
                                           "VALUES (?, '1001', 0, 0)");
    c->Ejecutar(factura, {QStringLiteral("POS")});
    c->Ejecutar(factura, {QStringLiteral("FA0000001001")});
    auto otraVez = [&] {
        c->Ejecutar(QStringLiteral("DELETE FROM VersiónEsquema"));
        basedatos::CrearOActualizarEsquema(*c);
    };
    ASSERT_NO_THROW(otraVez());
    EXPECT_EQ(basedatos::VersiónEsquema(*c), basedatos::VersiónActualEsquema());
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT count(*) FROM Facturas WHERE CódigoFactura = '1001'")).Campo(0).Entero(), 2);
    EXPECT_THROW(c->Ejecutar(factura, {QStringLiteral("FA0000001002")}), ErrorBaseDatos);
    ASSERT_NO_THROW(otraVez());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, NumeraciónFacturas);

}  // namespace

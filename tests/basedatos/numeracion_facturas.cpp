// Invoice codes issued once per company and resolution, on both engines: the
// demo's paid invoices are numbered as a payment numbers them, so the evening's
// first payment follows them; a code typed by hand is passed over; the unique
// index of codes refuses a second invoice with a code already issued.
#include "basedatos/basedatos.h"
#include "plataforma/procedimientos.h"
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

    // Unnumbered and empty codes repeat; a code repeats under another resolution
    // or company, never under the same ones.
    insertar(1, 0, "*");
    insertar(1, 0, "");
    insertar(1, 0, "");
    insertar(1, 5, "3");
    insertar(2, 0, "3");
    for (const char* código : {"1", "2", "3"}) {
        SCOPED_TRACE(código);
        EXPECT_THROW(insertar(1, 0, código), ErrorBaseDatos);
    }
    EXPECT_EQ(Uno(*c, QStringLiteral("SELECT count(*) FROM Facturas WHERE IdEmpresa = 1 AND IdResolucion = 0 AND "
                                     "CódigoFactura = '3'"))
                  .Entero(),
              1);
}

// A database that already holds a code twice, from before codes were kept
// unique, is upgraded and opens; without repeated codes the index is made.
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
    c->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Numeración = 'POS'"));
    ASSERT_NO_THROW(otraVez());
    EXPECT_THROW(c->Ejecutar(factura, {QStringLiteral("FA0000001001")}), ErrorBaseDatos);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, NumeraciónFacturas);

}  // namespace

// The header totals of a sales invoice that the triggers keep as its lines are
// written one at a time (each line moves them by its own amounts, old and new)
// stay exactly what a full re-add of the lines gives (TotalizarFactura): lines
// inserted, retyped, moved to another invoice and deleted, with sub-cent
// prices, fractions of units, discount rates and amounts, VAT and the
// consumption tax, the header's discounts, tip and withholdings, a receipt with
// its own discount and withholding, and a second workstation writing lines.
#include "basedatos/basedatos.h"
#include "basedatos/puntoventa/tablas_pagos.h"
#include "plataforma/decimal.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace plataforma;
using pruebas::MotorPrueba;

namespace {

Decimal D(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

const char* const kTotales[] = {"SubTotalBruto", "Des_Antes_Impuestos", "SubTotalBaseImpuestos", "ValorImpuesto",
                                "ValorPagado",   "TotalFactura",        "TotalRetenciones",      "SaldoFactura"};

std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == Motor::SQLite) return AbrirSQLite(c.NombreBaseDatos(), false);
    return AbrirPostgreSQL(pruebas::DatosPostgreSQL(c.NombreBaseDatos()));
}

class TotalesFacturas : public ::testing::TestWithParam<MotorPrueba> {
public:
    void SetUp() override {
        basedatos::RegistrarProcedimientosYFunciones();
        c = pruebas::BaseConEsquema(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
        otra = OtraConexión(*c);
        // Invoice A charges taxes and carries the header's discounts, tip and
        // single withholding; invoice B charges taxes and nothing else.
        a = Encabezado(QStringLiteral("FA0100000001"), 1);
        b = Encabezado(QStringLiteral("FA0100000002"), 1);
        c->Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = ?, Descuento = ?, ValorPropina = ?, "
                                   "AplicarRetención = 1, Retención = ?, BaseRetención = ?, IvaRetención = ? "
                                   "WHERE IdFactura = ?"),
                    {D("1000.555"), D("250.5"), D("1000"), D("0.025"), D("1000"), D("12.345"), a});
    }

    long long Encabezado(const QString& numeración, int aplicarIva) {
        return c->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                       "AplicarIva, IdUsuario, IdEstado) VALUES (?, ?, 1, ?, 1, 1)"),
                                        {numeración, numeración.right(6), aplicarIva}, QStringLiteral("IdFactura"))
            .Entero();
    }

    // A line: price, quantity, discount rate and amount, VAT and consumption-tax rates.
    long long Línea(Conexión& en, long long factura, const char* precio, const char* cantidad, const char* descuento,
                    const char* valorDescuento, const char* iva, const char* ico) {
        return en
            .InsertarDevolviendoId(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, "
                                                  "PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, ICO_Porcentaje) "
                                                  "VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?)"),
                                   {factura, D(cantidad), D(precio), D(descuento), D(valorDescuento), D(iva), D(ico)},
                                   QStringLiteral("Número"))
            .Entero();
    }

    // A receipt of `valor` on invoice A, with a discount and a withholding of its own.
    void Recibo(const char* valor) {
        const long long pago = c->InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (IdEmpresa, IdUsuario, "
                                                                       "SwAnulado) VALUES (1, 1, 0)"),
                                                        {}, QStringLiteral("IdPago"))
                                   .Entero();
        c->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Valor, Descuento, Retención) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {pago, a, D(valor), D("10.01"), D("20.02")});
    }

    std::map<QString, QString> Totales(long long id) {
        std::map<QString, QString> t;
        for (const char* k : kTotales)
            t[QString::fromLatin1(k)] =
                c->Consultar(QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?")
                                                     .arg(QString::fromLatin1(k)),
                                                 {id})
                    .Campo(0)
                    .Decimal()
                    .Texto();
        return t;
    }

    // The stored totals of both invoices are what a full re-add gives.
    void ComoReSuma() {
        for (long long id : {a, b}) {
            SCOPED_TRACE("invoice " + std::to_string(id));
            const std::map<QString, QString> guardados = Totales(id);
            basedatos::TotalizarFactura(*c, id);
            const std::map<QString, QString> sumados = Totales(id);
            for (const auto& [columna, valor] : sumados) EXPECT_EQ(guardados.at(columna), valor) << columna.toStdString();
        }
    }

    std::shared_ptr<Conexión> c, otra;
    long long a = 0, b = 0;
};

// Each case runs its steps on invoices A and B (the lines it made are named by
// their order); after every step the totals are those of a full re-add.
struct Caso {
    const char* nombre;
    std::function<void(TotalesFacturas&, std::vector<long long>&)> pasos;
};

TEST_P(TotalesFacturas, CadaLíneaEscritaDejaLosTotalesDeUnaReSuma) {
    using P = TotalesFacturas;
    auto linea = [](P& t, std::vector<long long>& l, long long factura, const char* precio, const char* cantidad,
                    const char* descuento, const char* valorDescuento, const char* iva, const char* ico) {
        l.push_back(t.Línea(*t.c, factura, precio, cantidad, descuento, valorDescuento, iva, ico));
    };
    auto actualizar = [](P& t, const QString& sql, const Valores& v) { t.c->Ejecutar(sql, v); };
    const Caso casos[] = {
        {"lines inserted, VAT, consumption tax, discounts",
         [&](P& t, std::vector<long long>& l) {
             linea(t, l, t.a, "1234.5678", "2.5", "0.1", "3.333", "0.19", "0");
             t.ComoReSuma();
             linea(t, l, t.a, "999.995", "3", "0", "0", "0.19", "0.08");
             t.ComoReSuma();
             linea(t, l, t.a, "0.335", "7", "0.05", "0.005", "0", "0");
         }},
        {"a price, a quantity, a discount amount and a rate retyped",
         [&](P& t, std::vector<long long>& l) {
             linea(t, l, t.a, "1500", "1", "0", "0", "0.19", "0");
             linea(t, l, t.a, "2750.125", "2", "0.1", "0", "0.05", "0");
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET PrecioUnidad = ? WHERE Número = ?"), {D("1499.995"), l[0]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET Cantidad = ? WHERE Número = ?"), {D("4.75"), l[1]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET ValorDescuento = ? WHERE Número = ?"), {D("77.777"), l[1]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET IvaPorcentaje = 0, ICO_Porcentaje = ? WHERE Número = ?"),
                        {D("0.08"), l[0]});
         }},
        {"a line moved to another invoice and deleted",
         [&](P& t, std::vector<long long>& l) {
             linea(t, l, t.a, "333.333", "3", "0.15", "0", "0.19", "0");
             linea(t, l, t.a, "100.005", "1", "0", "1.115", "0.19", "0");
             linea(t, l, t.b, "50.5", "2", "0", "0", "0", "0.08");
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE Número = ?"), {t.b, l[0]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = ?"), {l[1]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = ?"), {l[0]});
         }},
        {"a pending line (invoice 0) taken by an invoice, and given back",
         [&](P& t, std::vector<long long>& l) {
             linea(t, l, 0, "4321.009", "1.5", "0.2", "0", "0.19", "0");
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE Número = ?"), {t.a, l[0]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET IdFactura = 0 WHERE Número = ?"), {l[0]});
         }},
        {"taxes switched off and on, the header's discounts changed, a receipt",
         [&](P& t, std::vector<long long>& l) {
             linea(t, l, t.a, "8000.004", "1", "0", "0", "0.19", "0");
             linea(t, l, t.a, "12000", "1", "0.1", "0", "0", "0.08");
             t.Recibo("5000");
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE Facturas SET AplicarIva = 0 WHERE IdFactura = ?"), {t.a});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET PrecioUnidad = ? WHERE Número = ?"), {D("8100.015"), l[0]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE Facturas SET AplicarIva = 1, DescuentoGlobal = ? WHERE IdFactura = ?"),
                        {D("300.333"), t.a});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 2 WHERE Número = ?"), {l[1]});
         }},
        {"a second workstation writes lines between this one's",
         [&](P& t, std::vector<long long>& l) {
             linea(t, l, t.a, "2500.5", "1", "0", "0", "0.19", "0");
             l.push_back(t.Línea(*t.otra, t.a, "777.777", "3", "0.1", "0", "0.19", "0"));
             t.ComoReSuma();
             t.otra->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET PrecioUnidad = ? WHERE Número = ?"), {D("1.005"), l[0]});
             t.ComoReSuma();
             actualizar(t, QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 9 WHERE Número = ?"), {l[1]});
             t.ComoReSuma();
             t.otra->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = ?"), {l[1]});
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c->Ejecutar(QStringLiteral("DELETE FROM Reciboscajadetalle"));
        c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles"));
        std::vector<long long> líneas;
        k.pasos(*this, líneas);
        ComoReSuma();
        // The lines were worth something: the totals are not trivially zero.
        if (!líneas.empty()) {
            EXPECT_NE(Totales(a).at(QStringLiteral("TotalFactura")), Decimal().Texto());
        }
    }
}

// A line written costs the same whatever the invoice's size: the header's
// sums are moved by the line, never re-added. Told by the statement count the
// engine runs is not portable; the sums are checked instead against a header
// whose sums were set apart from its lines on purpose: a line's write moves
// them by its own amounts and leaves the difference as it was.
TEST_P(TotalesFacturas, UnaLíneaEscritaMueveLasSumasSinReSumar) {
    const long long primera = Línea(*c, a, "1000", "1", "0", "0", "0.19", "0");
    Línea(*c, a, "2000", "1", "0", "0", "0.19", "0");
    const std::map<QString, QString> antes = Totales(a);
    // A stored sum one cent away from the lines, as a writer that is not a
    // trigger could leave it.
    c->Ejecutar(QStringLiteral("UPDATE Facturas SET SubTotalBruto = SubTotalBruto + 0.01 WHERE IdFactura = ?"), {a});
    c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET PrecioUnidad = 1100 WHERE Número = ?"), {primera});
    const Decimal movido =
        c->Consultar(QStringLiteral("SELECT SubTotalBruto FROM Facturas WHERE IdFactura = ?"), {a}).Campo(0).Decimal();
    EXPECT_EQ(movido.Texto(), (*Decimal::Leer(antes.at(QStringLiteral("SubTotalBruto"))) + D("100.01")).Texto());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, TotalesFacturas);

}  // namespace

// Stock balances as the movements keep them: the balance of one product
// (SaldoProducto, and the inventory view a quick exit reads) among 5,000
// products with 200,000 movements of every kind (purchases, sales, recipe
// exits, other entries and exits, customer and supplier notes), and a product
// search listing the 5,000 products with their balances. Targets: 2 ms for one
// balance and 50 ms for the listing, on SQLite and on PostgreSQL (when
// ORBELIA_PG_HOST names a server), the listing flat as the movements grow
// (ORBELIA_BANCO_MOVIMIENTOS_PG=2000000 gives the PostgreSQL database that many
// movements); the size of the kept balances on PostgreSQL is reported in the
// run's context and stays bounded whatever the number of movements.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "plataforma/conexion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;

int Productos() { return banco::Tamaño(5000, 200); }
int Movimientos() { return banco::Tamaño(200000, 3000); }
// The PostgreSQL database's movements: as many unless the run asks for more.
int MovimientosPostgreSQL() {
    bool ok = false;
    const int pedidos = qEnvironmentVariableIntValue("ORBELIA_BANCO_MOVIMIENTOS_PG", &ok);
    return ok && pedidos > 0 ? pedidos : Movimientos();
}

// Rows desde..hasta of a series, for INSERT ... SELECT on both engines.
QString Serie(int hasta, int desde = 1) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT CAST(%1 AS BIGINT) UNION ALL SELECT i + 1 FROM n WHERE i < %2) ").arg(desde).arg(hasta);
}

long long Mínimo(Conexión& c, const char* tabla, const char* clave) {
    return c.Consultar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(QString::fromUtf8(clave), QString::fromUtf8(tabla)))
        .Campo(0)
        .Entero();
}

// The products and document headers, then `movimientos` movements of six
// kinds. The movements come in many short transactions, a few thousand each,
// as a day's sales and receipts reach the database, not in one.
void Preparar(Conexión& c, int movimientos) {
    const int p = Productos(), m = movimientos / 6, cabeceras = std::max(1, m / 50);
    long long p0 = 0, compra = 0, factura = 0, notaP = 0, notaC = 0;
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(Serie(p) + QStringLiteral("INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioCosto, "
                                             "PrecioVenta, ListaVentas) SELECT 'B' || i, 'PRODUCTO DE BANCO ' || i, 1000, "
                                             "2500, 1 FROM n"));
        p0 = Mínimo(c, "Productos", "IdProducto");
        auto cabecera = [&](const char* tabla, const QString& columnas, const QString& valores) {
            c.Ejecutar(Serie(cabeceras) + QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM n")
                                              .arg(QString::fromUtf8(tabla), columnas, valores));
        };
        cabecera("Compras", QStringLiteral("IdEmpresa, SwAnulado"), QStringLiteral("1, CASE WHEN i % 40 = 0 THEN 1 ELSE 0 END"));
        cabecera("Facturas", QStringLiteral("IdEmpresa, IdEstado"), QStringLiteral("1, CASE WHEN i % 40 = 0 THEN 2 ELSE 0 END"));
        cabecera("NotasCrédito", QStringLiteral("IdEmpresa, SwAnulado"), QStringLiteral("1, 0"));
        cabecera("NotasDebito", QStringLiteral("IdEmpresa, SwAnulado"), QStringLiteral("1, 0"));
        compra = Mínimo(c, "Compras", "IdCompra");
        factura = Mínimo(c, "Facturas", "IdFactura");
        notaP = Mínimo(c, "NotasCrédito", "IdNota");
        notaC = Mínimo(c, "NotasDebito", "IdNota");
    });
    const QString producto = QStringLiteral("(%1 + (i * 7919) % %2)").arg(p0).arg(p);
    const QString de = QStringLiteral("(%1 + i % %2)");
    constexpr int kLote = 1000;
    long long línea = 0;
    for (int desde = 1; desde <= m; desde += kLote) {
        const QString serie = Serie(std::min(m, desde + kLote - 1), desde);
        plataforma::EnTransacción(c, [&] {
            c.Ejecutar(serie + QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdProducto, Cantidad, "
                                              "UnidadesxEmpaque, PrecioUnidad) SELECT %1, %2, 1 + i % 9, 1 + i % 2, 1000 FROM n")
                                   .arg(de.arg(compra).arg(cabeceras), producto));
            c.Ejecutar(serie + QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, "
                                              "UnidadesxEmpaque, PrecioUnidad) SELECT %1, %2, 1 + i % 3, 1, 2500 FROM n")
                                   .arg(de.arg(factura).arg(cabeceras), producto));
            // Recipe exits of the sale lines, and other exits and entries.
            if (línea == 0) línea = Mínimo(c, "FacturasDetalles", "Número");
            c.Ejecutar(serie + QStringLiteral("INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad, "
                                              "TipoMovimiento, SwAnulado) SELECT CASE WHEN i % 2 = 0 THEN %1 + i ELSE 0 END, "
                                              "%2, 0.25, i % 5, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END FROM n")
                                   .arg(línea)
                                   .arg(producto));
            c.Ejecutar(serie + QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad, TipoMovimiento) "
                                              "SELECT %1, 2, i % 4 FROM n")
                                   .arg(producto));
            c.Ejecutar(serie + QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdProducto, Cantidad) "
                                              "SELECT %1, %2, 1 FROM n")
                                   .arg(de.arg(notaP).arg(cabeceras), producto));
            c.Ejecutar(serie + QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdProducto, Cantidad) "
                                              "SELECT %1, %2, 1 FROM n")
                                   .arg(de.arg(notaC).arg(cabeceras), producto));
        });
    }
    c.Ejecutar(QStringLiteral("ANALYZE"));
}

void SaldoUno(benchmark::State& estado, std::shared_ptr<Conexión> c, QString sql) {
    const long long p0 = Mínimo(*c, "Productos", "IdProducto");
    long long i = 0;
    for (auto _ : estado) {
        plataforma::Registros r = c->Consultar(sql, {p0 + (i++ * 31) % Productos()});
        if (r.Fin()) {
            estado.SkipWithError("no balance");
            return;
        }
        benchmark::DoNotOptimize(r.Campo(0).Decimal());
    }
}

void Listado(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    for (auto _ : estado) {
        plataforma::Registros r = c->Consultar(QStringLiteral(
            "SELECT IdProducto, CódigoProducto, NombreProducto, PrecioVenta, Saldo, SaldoEmpaque, ContadorKardex "
            "FROM ProductosConsulta ORDER BY NombreProducto"));
        int filas = 0;
        for (; !r.Fin(); r.MoverSiguiente()) ++filas;
        if (filas != Productos()) {
            estado.SkipWithError("the listing does not show every product");
            return;
        }
    }
}

// The counter's search as the command box runs it: a typed text, the products
// whose name holds it, with their balances.
void BúsquedaFiltrada(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    for (auto _ : estado) {
        plataforma::Registros r = c->Consultar(QStringLiteral(
            "SELECT IdProducto, NombreProducto, PrecioVenta, Saldos, SaldoEmpaque FROM ProductosEmpaqueBuscar "
            "WHERE ListaVentas = 1 AND NombreProducto LIKE ?"), {QStringLiteral("%BANCO 12%")});
        int filas = 0;
        for (; !r.Fin(); r.MoverSiguiente()) ++filas;
        if (filas == 0) {
            estado.SkipWithError("the search found nothing");
            return;
        }
    }
}

void Registrar(const QString& motor, std::shared_ptr<Conexión> c, int movimientos) {
    const QString n = QString::number(Productos()), m = QString::number(movimientos);
    auto nombre = [&](const char* qué) { return (QString::fromUtf8(qué).arg(n, m) + u'/' + motor).toStdString(); };
    banco::TiempoMínimo(benchmark::RegisterBenchmark(nombre("SaldoProducto_%1_productos_%2_movimientos").c_str(), SaldoUno, c,
                                                     QStringLiteral("SELECT SaldoProducto(?)")),
                        0.5)
        ->Unit(benchmark::kMillisecond);
    banco::TiempoMínimo(benchmark::RegisterBenchmark(nombre("ProductosInventarios_%1_productos_%2_movimientos").c_str(),
                                                     SaldoUno, c,
                                                     QStringLiteral("SELECT Saldo FROM ProductosInventarios WHERE IdProducto = ?")),
                        0.5)
        ->Unit(benchmark::kMillisecond);
    banco::TiempoMínimo(
        benchmark::RegisterBenchmark(nombre("BusquedaConSaldos_%1_productos_%2_movimientos").c_str(), Listado, c), 0.5)
        ->Unit(benchmark::kMillisecond);
    banco::TiempoMínimo(
        benchmark::RegisterBenchmark(nombre("BusquedaFiltrada_%1_productos_%2_movimientos").c_str(), BúsquedaFiltrada, c), 0.5)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    basedatos::RegistrarProcedimientosYFunciones();
    const QString nombrePg = QStringLiteral("orbelia_bench_productos_saldos");
    std::shared_ptr<Conexión> sqlite, pg;
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        Preparar(*sqlite, Movimientos());
        if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
            pg = banco::BasePostgreSQLNueva(nombrePg);
            basedatos::CrearOActualizarEsquema(*pg);
            Preparar(*pg, MovimientosPostgreSQL());
            // The kept balances' size on disk, with their index and what autovacuum has not yet given back.
            benchmark::AddCustomContext(
                "ProductosExistencias_postgresql",
                pg->Consultar(QStringLiteral("SELECT pg_size_pretty(pg_total_relation_size('productosexistencias'))"))
                    .Campo(0)
                    .Texto()
                    .toStdString());
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    Registrar(QStringLiteral("sqlite"), sqlite, Movimientos());
    if (pg) Registrar(QStringLiteral("postgresql"), pg, MovimientosPostgreSQL());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The registered benchmarks hold the connections: they go first, so that
    // the database can be dropped.
    benchmark::ClearRegisteredBenchmarks();
    const bool conPg = pg != nullptr;
    pg.reset();
    // ORBELIA_BANCO_CONSERVAR keeps the database for a look at its query plans.
    if (conPg && qEnvironmentVariableIsEmpty("ORBELIA_BANCO_CONSERVAR") && !banco::BorrarBasePostgreSQL(nombrePg)) return 1;
    return 0;
}

// The point of sale's two busiest procedures on both engines: adding a dish
// (with a two-component recipe) to a table whose account holds 10 lines, and
// paying such an account with its numbering and cash receipt. Targets: 5 ms on
// SQLite, 10 ms on a local PostgreSQL socket. The payment with 4,000 and with
// 400,000 invoices stored: its p50 under 5 ms on SQLite, and the same at both
// sizes (within 1.2x). Reading what one account owes in
// an evening's database: under 1 ms on both. PostgreSQL runs when
// ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER) name a server; its
// benchmark database is created and dropped here.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;

constexpr int kLíneas = 10;

void Preparar(Conexión& c) {
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                              "VALUES (1, 'Banco', 1, 4)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (7, 'cajero', 1)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, IvaPorcentaje, "
                              "SWFormulaSalida, IdEmpaque) VALUES (10, '101', 32000, 14000, 0.08, 1, 70), "
                              "(20, '901', 0, 20000, 0, 0, 70), (21, '902', 0, 500, 0, 0, 70)"));
    c.Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (10, 20, 0.25), "
                              "(10, 21, 2)"));
    c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (1, 7, 0)"));
    c.Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, CodigoInicio) "
                              "VALUES (1, 1, 1, 1)"));
}

long long Agregar(Conexión& c, long long mesa) {
    return c
        .LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                             {{"@IdProducto", Valor(10)}, {"@IdCliente", Valor(2)}, {"@CantCliente", Valor(1)},
                              {"@IdMesa", Valor(mesa)}, {"@IdUsuario", Valor(7)}, {"@Observacion", Valor(QString())},
                              {"@IdCierre", Valor(QStringLiteral("1"))}, {"@ProductosDetalles", Valor(QString())},
                              {"@IdProductoOpc", Valor(0)}})
        .Salida(QStringLiteral("IdFactura"))
        .Entero();
}

// A table with an account of 10 lines.
long long CuentaDeDiez(Conexión& c, long long mesa) {
    long long id = 0;
    for (int i = 0; i < kLíneas; ++i) id = Agregar(c, mesa);
    return id;
}

void AgregarPlato(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    CuentaDeDiez(*c, 1);
    for (auto _ : estado) {
        const long long cuenta = Agregar(*c, 1);
        estado.PauseTiming();
        // Back to 10 lines: the newest one goes.
        const long long línea =
            c->Consultar(QStringLiteral("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?"), {cuenta})
                .Campo(0)
                .Entero();
        c->LlamarProcedimiento(QStringLiteral("BorrarProducto"), {{"@Numero", Valor(línea)}});
        estado.ResumeTiming();
    }
}

void PagarCuenta(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    long long mesa = 100;
    for (auto _ : estado) {
        estado.PauseTiming();
        const long long cuenta = CuentaDeDiez(*c, ++mesa);
        estado.ResumeTiming();
        const Valor recibo = c->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                                    {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)},
                                                     {"@ValorPago", Valor(QStringLiteral("345600"))},
                                                     {"@ValorPagado", Valor(QStringLiteral("350000"))},
                                                     {"@IdCuenta", Valor(1)}, {"@IdUsuario", Valor(7)},
                                                     {"@IdCierre", Valor(1)}, {"@IdResolucion", Valor(0)}})
                                  .Salida(QStringLiteral("IdRecibo"));
        if (recibo.Entero() <= 0) {
            estado.SkipWithError("el pago no devolvió el recibo");
            break;
        }
    }
}

// Numbered invoices stored under the active resolution, each with its
// issued number, as months of evenings leave them.
void GuardarFacturas(Conexión& c, int facturas) {
    const bool pg = c.motor() == plataforma::Motor::PostgreSQL;
    const QString serie = pg ? QStringLiteral("SELECT i FROM generate_series(1, ?) AS i")
                             : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                              "SELECT i FROM n");
    const QString numeración = pg ? QStringLiteral("'FA01' || lpad(i::text, 8, '0')")
                                  : QStringLiteral("'FA01' || printf('%08d', i)");
    const QString código = pg ? QStringLiteral("i::text") : QStringLiteral("CAST(i AS TEXT)");
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion, IdMesa, "
                                  "SwRegistrar, IdEstado) SELECT %1, %2, 1, 1, 0, 1, 0 FROM (%3) AS s")
                       .arg(numeración, código, serie),
                   {facturas});
        c.Ejecutar(QStringLiteral("INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
                                  "SELECT 'Facturas', 1, 1, %1, i FROM (%2) AS s")
                       .arg(numeración, serie),
                   {facturas});
    });
    if (pg) c.Ejecutar(QStringLiteral("ANALYZE"));
}

// The payment as in PagarCuenta, its p50 and p99 given as counters; the first
// payment (which starts the counter from the invoices stored) is not counted.
void PagarConFacturas(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    long long mesa = 100;
    auto pagar = [&](long long cuenta) {
        return c
            ->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                  {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)},
                                   {"@ValorPago", Valor(QStringLiteral("345600"))},
                                   {"@ValorPagado", Valor(QStringLiteral("350000"))}, {"@IdCuenta", Valor(1)},
                                   {"@IdUsuario", Valor(7)}, {"@IdCierre", Valor(1)}, {"@IdResolucion", Valor(0)}})
            .Salida(QStringLiteral("IdRecibo"))
            .Entero();
    };
    pagar(CuentaDeDiez(*c, ++mesa));
    std::vector<double> ms;
    for (auto _ : estado) {
        estado.PauseTiming();
        const long long cuenta = CuentaDeDiez(*c, ++mesa);
        estado.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const long long recibo = pagar(cuenta);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (recibo <= 0) {
            estado.SkipWithError("el pago no devolvió el recibo");
            break;
        }
    }
    std::sort(ms.begin(), ms.end());
    auto percentil = [&](double p) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))]; };
    estado.counters["p50_ms"] = percentil(0.50);
    estado.counters["p99_ms"] = percentil(0.99);
}

// What one account owes, read as the payment screen reads it, in a database
// that holds an evening's 4,000 accounts of 10 lines (40,000 lines): the cost
// must not grow with the lines of the other accounts.
void LeerDebe(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    constexpr long long kPrimera = 1000000;
    const long long kCuentas = banco::Tamaño(4000, 100);
    if (c->Consultar(QStringLiteral("SELECT 1 FROM Facturas WHERE IdFactura = ?"), {kPrimera}).Fin()) {
        plataforma::EnTransacción(*c, [&] {
            for (long long i = 0; i < kCuentas; ++i) {
                c->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, "
                                          "AplicarIva, SwRegistrar, DescuentoGlobal) VALUES (?, '*', '*', 1, 1, 1, 500)"),
                            {kPrimera + i});
                for (int l = 0; l < kLíneas; ++l)
                    c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, "
                                              "PrecioUnidad, ICO_Porcentaje, Descuento) VALUES (?, 10, 1, 32000, 0.08, 0.1)"),
                                {kPrimera + i});
            }
        });
    }
    long long i = 0;
    for (auto _ : estado) {
        const Decimal debe = c->Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"),
                                          {kPrimera + (i++ * 7919) % kCuentas})
                                 .Campo(0)
                                 .Decimal();
        benchmark::DoNotOptimize(debe);
    }
}

QString NombreBasePostgreSQL(int facturas = 0) {
    return facturas == 0 ? QStringLiteral("banco_puntoventa_%1").arg(QCoreApplication::applicationPid())
                         : QStringLiteral("banco_puntoventa_%1_f%2").arg(QCoreApplication::applicationPid()).arg(facturas);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();

    QTemporaryDir carpeta;
    std::shared_ptr<Conexión> sqlite, postgresql;
    // The payment over a small and a large store of invoices, on each engine.
    std::vector<std::pair<std::string, std::shared_ptr<Conexión>>> conFacturas;
    const bool hayPostgreSQL = !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST");
    const int tamaños[] = {banco::Tamaño(4000, 40), banco::Tamaño(400000, 400)};
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        Preparar(*sqlite);
        if (hayPostgreSQL) {
            postgresql = banco::BasePostgreSQLNueva(NombreBasePostgreSQL());
            basedatos::CrearOActualizarEsquema(*postgresql);
            Preparar(*postgresql);
        }
        for (int n : tamaños) {
            auto c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("facturas%1.db").arg(n)));
            basedatos::CrearOActualizarEsquema(*c);
            Preparar(*c);
            GuardarFacturas(*c, n);
            conFacturas.push_back({"PagarCuenta10_facturas" + std::to_string(n) + "/sqlite", c});
        }
        for (int n : tamaños) {
            if (!hayPostgreSQL) break;
            auto c = banco::BasePostgreSQLNueva(NombreBasePostgreSQL(n));
            basedatos::CrearOActualizarEsquema(*c);
            Preparar(*c);
            GuardarFacturas(*c, n);
            conFacturas.push_back({"PagarCuenta10_facturas" + std::to_string(n) + "/postgresql", c});
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("AgregarPlato_cuenta10/sqlite", AgregarPlato, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PagarCuenta10/sqlite", PagarCuenta, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LeerDebe_40000lineas/sqlite", LeerDebe, sqlite)->Unit(benchmark::kMillisecond);
    if (postgresql) {
        benchmark::RegisterBenchmark("AgregarPlato_cuenta10/postgresql", AgregarPlato, postgresql)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PagarCuenta10/postgresql", PagarCuenta, postgresql)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LeerDebe_40000lineas/postgresql", LeerDebe, postgresql)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    }
    for (const auto& [nombre, c] : conFacturas)
        benchmark::RegisterBenchmark(nombre.c_str(), PagarConFacturas, c)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    conFacturas.clear();
    if (postgresql) {
        postgresql.reset();
        bool borradas = banco::BorrarBasePostgreSQL(NombreBasePostgreSQL());
        for (int n : tamaños) borradas = banco::BorrarBasePostgreSQL(NombreBasePostgreSQL(n)) && borradas;
        if (!borradas) return 1;
    }
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

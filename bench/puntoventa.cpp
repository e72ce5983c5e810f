// The point of sale's two busiest procedures on both engines: adding a dish
// (with a two-component recipe) to a table whose account holds 10 lines, and
// paying such an account with its numbering and cash receipt. Targets: 5 ms on
// SQLite, 10 ms on a local PostgreSQL socket. Reading what one account owes in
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

#include <cstdio>
#include <memory>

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

QString NombreBasePostgreSQL() { return QStringLiteral("banco_puntoventa_%1").arg(QCoreApplication::applicationPid()); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();

    QTemporaryDir carpeta;
    std::shared_ptr<Conexión> sqlite, postgresql;
    const bool hayPostgreSQL = !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST");
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        Preparar(*sqlite);
        if (hayPostgreSQL) {
            postgresql = banco::BasePostgreSQLNueva(NombreBasePostgreSQL());
            basedatos::CrearOActualizarEsquema(*postgresql);
            Preparar(*postgresql);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (postgresql) {
        postgresql.reset();
        banco::BorrarBasePostgreSQL(NombreBasePostgreSQL());
    }
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

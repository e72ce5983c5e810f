// One refresh of a salon floor of 200 tables, half of them with an open account
// of three lines: the state query on the demo schema, the state rules and the
// tile updates. Between two refreshes another workstation (a second
// connection) changes the floor, outside the time measured: it opens an account
// on a free table or pays one, and adds a dish to another table, so that every
// refresh paints a floor that changed. Targets: 2 ms on SQLite, 5 ms on a local
// PostgreSQL socket.
// PostgreSQL runs when ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER)
// name a server; its benchmark database is created and dropped here.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "vendora/salones/punto_venta_salones.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;

constexpr int kMesas = 200;

void Preparar(Conexión& c) {
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login) VALUES (7, 'mesero')"));
        c.Ejecutar(QStringLiteral("INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwTipoSalon) VALUES (1, 'GRANDE', 1)"));
        for (int i = 1; i <= kMesas; ++i) {
            c.Ejecutar(QStringLiteral("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico, PosX, PosY) "
                                      "VALUES (?, 1, ?, ?, ?)"),
                       {i, QStringLiteral("MESA %1").arg(i), (i % 20) * 1700, (i / 20) * 400});
            if (i % 2) continue;
            c.Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, IdMesa, IdCliente, IdVendedor) VALUES (?, ?, 0, 7)"),
                       {1000 + i, i});
            for (int k = 0; k < 3; ++k)
                c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) "
                                          "VALUES (?, 1, 2, 15000)"),
                           {1000 + i});
        }
    });
}

std::shared_ptr<Conexión> OtraConexión(Conexión& c);

// What the second workstation does between two refreshes: table `mesa` gets an
// account if it is free, or its account is paid (closed); another table with an
// account gets one more dish.
void CambiarPiso(Conexión& otra, long long mesa, long long& siguienteCuenta) {
    plataforma::EnTransacción(otra, [&] {
        const long long cerradas =
            otra.Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdMesa = ? AND SwRegistrar = 0"), {mesa});
        if (cerradas == 0) {
            const long long cuenta = ++siguienteCuenta;
            otra.Ejecutar(
                QStringLiteral("INSERT INTO Facturas (IdFactura, IdMesa, IdCliente, IdVendedor) VALUES (?, ?, 0, 7)"),
                {cuenta, mesa});
            otra.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) "
                                         "VALUES (?, 1, 2, 15000)"),
                          {cuenta});
        }
        otra.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) "
                                     "SELECT IdFactura, 1, 1, 9000 FROM Facturas WHERE IdMesa = ? AND SwRegistrar = 0"),
                      {(mesa + kMesas / 2 - 1) % kMesas + 1});
    });
}

// Tables whose tile shows an open account.
int MesasConCuenta(const vendora::PuntoVentaSalones& piso) {
    int n = 0;
    for (int i = 0; i < piso.CantidadMesas(); ++i) n += piso.TagMesa(i) != QLatin1String("0") && !piso.TagMesa(i).isEmpty();
    return n;
}

void Refrescar(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    comun::FijarConexiónCompartida(c);
    auto otra = OtraConexión(*c);
    vendora::PuntoVentaSalones piso;
    piso.CargarMesas(1, QStringLiteral("GRANDE"), 0, 1);
    long long siguienteCuenta =
        c->Consultar(QStringLiteral("SELECT COALESCE(MAX(IdFactura), 0) FROM Facturas")).Campo(0).Entero();
    long long vuelta = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        CambiarPiso(*otra, 1 + (vuelta++ * 7) % kMesas, siguienteCuenta);
        estado.ResumeTiming();
        piso.ActualizarMesas();
        estado.PauseTiming();
        const long long abiertas = c->Consultar(QStringLiteral("SELECT count(*) FROM Facturas WHERE IdMesa > 0 AND "
                                                               "SwRegistrar = 0 AND IdEstado <> 2"))
                                       .Campo(0)
                                       .Entero();
        if (MesasConCuenta(piso) != abiertas) {
            estado.SkipWithError("the floor does not show the accounts the other workstation opened or paid");
            break;
        }
        estado.ResumeTiming();
    }
    comun::FijarConexiónCompartida(nullptr);
}

// The state query alone, for comparison with the whole refresh.
void Consultar(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            c->Consultar(QStringLiteral("SELECT * FROM PuntoVentaEstadoMesaActual WHERE IdSalon = ?"), {1}));
}

QString NombreBasePostgreSQL() { return QStringLiteral("banco_salones_%1").arg(QCoreApplication::applicationPid()); }

std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c.NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(banco::DatosPostgreSQL(c.NombreBaseDatos()));
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();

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
            postgresql->Ejecutar(QStringLiteral("ANALYZE"));
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("RefrescarSalon200/sqlite", Refrescar, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ConsultaEstado200/sqlite", Consultar, sqlite)->Unit(benchmark::kMillisecond);
    if (postgresql)
        benchmark::RegisterBenchmark("ConsultaEstado200/postgresql", Consultar, postgresql)->Unit(benchmark::kMillisecond);
    if (postgresql)
        benchmark::RegisterBenchmark("RefrescarSalon200/postgresql", Refrescar, postgresql)->Unit(benchmark::kMillisecond);
    else
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comun::FijarConexiónCompartida(nullptr);
    benchmark::ClearRegisteredBenchmarks();  // they hold the connections

    if (postgresql) {
        postgresql.reset();
        if (!banco::BorrarBasePostgreSQL(NombreBasePostgreSQL())) return 1;
    }
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

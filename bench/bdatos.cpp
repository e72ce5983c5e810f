// The query helpers' round trip on both engines: one BuscarCampo look-up by key,
// and a read of 1,000 rows through LLenarRegistros. PostgreSQL runs when
// ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER) name a server; its
// benchmark database is created and dropped here.
#include "basedatos/basedatos.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFilas = 1000;

void LlenarTabla(plataforma::Conexión& c) {
    c.Ejecutar(QStringLiteral("CREATE TABLE BancoLectura (Id INTEGER PRIMARY KEY, Nombre VARCHAR(60), "
                              "Codigo VARCHAR(20), Monto NUMERIC(19,4))"));
    plataforma::EnTransacción(c, [&] {
        for (int i = 1; i <= kFilas; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO BancoLectura (Id, Nombre, Codigo, Monto) VALUES (?, ?, ?, ?)"),
                       {i, QStringLiteral("Producto de prueba %1").arg(i), QStringLiteral("P%1").arg(i, 5, 10, QChar(u'0')),
                        plataforma::Decimal::DesdeUnidades(i * 12345LL)});
    });
}

std::shared_ptr<plataforma::Conexión> BaseSQLite(const QTemporaryDir& carpeta) {
    auto c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
    basedatos::CrearOActualizarEsquema(*c);
    LlenarTabla(*c);
    return c;
}

plataforma::DatosConexión DatosPostgreSQL(const QString& base) {
    plataforma::DatosConexión d;
    d.servidor = qEnvironmentVariable("ORBELIA_PG_HOST");
    d.puerto = qEnvironmentVariableIntValue("ORBELIA_PG_PORT");
    d.usuario = qEnvironmentVariable("ORBELIA_PG_USER", QStringLiteral("postgres"));
    d.baseDatos = base;
    return d;
}

QString NombreBasePostgreSQL() { return QStringLiteral("banco_bdatos_%1").arg(QCoreApplication::applicationPid()); }

std::shared_ptr<plataforma::Conexión> BasePostgreSQL() {
    if (qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) return nullptr;
    auto admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")));
    admin->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + NombreBasePostgreSQL());
    admin->Ejecutar(QStringLiteral("CREATE DATABASE ") + NombreBasePostgreSQL() +
                    QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    auto c = plataforma::AbrirPostgreSQL(DatosPostgreSQL(NombreBasePostgreSQL()));
    basedatos::CrearOActualizarEsquema(*c);
    LlenarTabla(*c);
    return c;
}

void BorrarBasePostgreSQL() {
    auto admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")));
    admin->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + NombreBasePostgreSQL());
}

void BuscarCampoPorClave(benchmark::State& estado, std::shared_ptr<plataforma::Conexión> c) {
    comun::FijarConexiónCompartida(c);
    int id = 0;
    for (auto _ : estado) {
        id = id % kFilas + 1;
        QString nombre = comun::BuscarCampo(QStringLiteral("Nombre"), QStringLiteral("BancoLectura"),
                                            QStringLiteral("Id = ?"), {id});
        benchmark::DoNotOptimize(nombre);
        if (nombre == QLatin1String("0")) {
            estado.SkipWithError("BuscarCampo no encontró la fila");
            break;
        }
    }
    comun::FijarConexiónCompartida(nullptr);
}

// The same look-up straight on the engine, without the query procedure around it:
// what the helper adds is the difference.
void ConsultaDirecta(benchmark::State& estado, std::shared_ptr<plataforma::Conexión> c) {
    int id = 0;
    for (auto _ : estado) {
        id = id % kFilas + 1;
        plataforma::Registros r = c->Consultar(QStringLiteral("SELECT Nombre FROM BancoLectura WHERE Id = ?"), {id});
        benchmark::DoNotOptimize(r.Campo(0).Texto());
    }
}

void LeerMilFilas(benchmark::State& estado, std::shared_ptr<plataforma::Conexión> c) {
    comun::FijarConexiónCompartida(c);
    for (auto _ : estado) {
        plataforma::Registros r = comun::LLenarRegistros(
            QStringLiteral("SELECT Id, Nombre, Codigo, Monto FROM BancoLectura WHERE Id > ? ORDER BY Id"), {0});
        plataforma::Decimal total;
        int filas = 0;
        for (; !r.Fin(); r.MoverSiguiente(), ++filas) {
            total += r.Campo(3).Decimal();
            benchmark::DoNotOptimize(r.Campo(QStringLiteral("Nombre")).Texto());
        }
        benchmark::DoNotOptimize(total);
        if (filas != kFilas) {
            estado.SkipWithError("LLenarRegistros no leyó las 1000 filas");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
    comun::FijarConexiónCompartida(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;  // a failing statement must not open a window
    basedatos::RegistrarProcedimientosYFunciones();

    QTemporaryDir carpeta;
    std::shared_ptr<plataforma::Conexión> sqlite, postgresql;
    try {
        sqlite = BaseSQLite(carpeta);
        postgresql = BasePostgreSQL();
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("BuscarCampo/sqlite", BuscarCampoPorClave, sqlite);
    benchmark::RegisterBenchmark("ConsultaDirecta/sqlite", ConsultaDirecta, sqlite);
    benchmark::RegisterBenchmark("LLenarRegistros_1000/sqlite", LeerMilFilas, sqlite);
    if (postgresql) {
        benchmark::RegisterBenchmark("BuscarCampo/postgresql", BuscarCampoPorClave, postgresql);
        benchmark::RegisterBenchmark("ConsultaDirecta/postgresql", ConsultaDirecta, postgresql);
        benchmark::RegisterBenchmark("LLenarRegistros_1000/postgresql", LeerMilFilas, postgresql);
    } else {
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (postgresql) {
        postgresql.reset();
        try {
            BorrarBasePostgreSQL();
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

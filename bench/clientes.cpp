// The customer chooser over 20,000 customers: the lookup by name that its list
// runs when the typing goes past the list's threshold (then the list refilters
// in memory) must stay under 20 ms on SQLite, and validating a document number
// (look-up, customer row, load of the contact) under 5 ms. The lookup runs on
// PostgreSQL too when the test cluster is configured (ORBELIA_PG_HOST,
// ORBELIA_PG_PORT, ORBELIA_PG_USER); without it only SQLite runs.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "baseria/contactos/clientes_contactos.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

const int kClientes = banco::Tamaño(20000, 1000);
using plataforma::Motor;

void Llenar(plataforma::Conexión& c) {
    basedatos::CrearOActualizarEsquema(c);
    const char* nombres[] = {"ANA", "LUIS", "MARTA", "PEDRO", "CAMILA", "JORGE", "SOFIA", "ANDRES"};
    const char* apellidos[] = {"GOMEZ", "DIAZ", "ROJAS", "MORA", "PEÑA", "RUIZ", "LOPEZ", "CASTRO", "VARGAS"};
    plataforma::EnTransacción(c, [&] {
        for (int i = 1; i <= kClientes; ++i) {
            c.Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, IdUsuario, DocNúmero, Empresa, PrimerApellido, "
                                      "Dirección) VALUES (?, 1, ?, ?, ?, 'Calle 1')"),
                       {i + 100, QString::number(10000000 + i), QString::fromUtf8(nombres[i % 8]) + QString::number(i),
                        QString::fromUtf8(apellidos[i % 9])});
            c.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario, DíasFactura) VALUES (?, 1, 30)"), {i + 100});
        }
    });
    if (c.motor() == Motor::PostgreSQL) c.Ejecutar(QStringLiteral("ANALYZE"));
}

// The filled database of each engine, made on first use; nullptr for
// PostgreSQL without a configured cluster.
std::map<Motor, std::shared_ptr<plataforma::Conexión>>& Bases() {
    static std::map<Motor, std::shared_ptr<plataforma::Conexión>> bases;
    return bases;
}

QString NombrePostgreSQL() { return QStringLiteral("bench_clientes_%1").arg(QCoreApplication::applicationPid()); }

std::shared_ptr<plataforma::Conexión> Base(Motor motor) {
    auto& bases = Bases();
    if (auto it = bases.find(motor); it != bases.end()) return it->second;
    basedatos::RegistrarProcedimientosYFunciones();
    std::shared_ptr<plataforma::Conexión> c;
    if (motor == Motor::SQLite) {
        static QTemporaryDir carpeta;
        c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("clientes.db")));
    } else if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
        c = banco::BasePostgreSQLNueva(NombrePostgreSQL());
    }
    if (c) Llenar(*c);
    return bases[motor] = c;
}

// The chooser's list statement: "contains" the first typed characters, any case.
void BuscarPorNombre(benchmark::State& state, Motor motor, const char* patrón) {
    auto c = Base(motor);
    comun::FijarConexiónCompartida(c);
    const QString sql = QStringLiteral(
        "SELECT DISTINCT IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención FROM "
        "ClientesConsulta WHERE UPPER(CAST(Empresa AS VARCHAR(4000))) LIKE UPPER(?) ESCAPE '\\' ORDER BY Empresa");
    std::size_t filas = 0;
    for (auto _ : state) {
        plataforma::Registros r = comun::LLenarRegistros(sql, {QString::fromUtf8(patrón)});
        filas = r.Filas().size();
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = double(filas);
}
// Three typed letters (a threshold of 3) and one letter (the default threshold).
BENCHMARK_CAPTURE(BuscarPorNombre, sqlite, Motor::SQLite, "%MAR%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuscarPorNombre, sqlite_una_letra, Motor::SQLite, "%M%")->Unit(benchmark::kMillisecond);

void ValidarDocumento(benchmark::State& state) {
    comun::FijarConexiónCompartida(Base(Motor::SQLite));
    comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
    plataforma::DiálogosDePrueba diálogos;
    int i = 0;
    for (auto _ : state) {
        const QString número = QString::number(10000000 + 1 + (i++ % kClientes));
        auto c = baseria::ValidarDocumentoContacto(número, QStringLiteral("existe"));
        baseria::ValidarCliente(c->id);
        plataforma::Registros r = comun::LLenarRegistros(QStringLiteral("SELECT * FROM Contactos WHERE IdContacto = ?"),
                                                         {c->id.toLongLong()});
        benchmark::DoNotOptimize(r.Fin());
        diálogos->Limpiar();
    }
}
BENCHMARK(ValidarDocumento)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
        benchmark::RegisterBenchmark("BuscarPorNombre/postgresql", BuscarPorNombre, Motor::PostgreSQL, "%MAR%")
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BuscarPorNombre/postgresql_una_letra", BuscarPorNombre, Motor::PostgreSQL, "%M%")
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Every connection closes before the database is dropped.
    comun::FijarConexiónCompartida(nullptr);
    const bool conPostgreSQL = Bases().count(Motor::PostgreSQL) > 0 && Bases()[Motor::PostgreSQL];
    Bases().clear();
    if (conPostgreSQL && !banco::BorrarBasePostgreSQL(NombrePostgreSQL())) return 1;
    return 0;
}

// Creating and numbering a sales invoice header with 2,000 and with 50,000
// invoices already in the table, on both engines: the time must not grow with the
// table, which keeps its size through the run (each invoice made is deleted,
// outside the time measured). And eight workstations creating 500 invoices each at once: every creation
// succeeds, the numbers are distinct and without gaps. Beside them, the floor a
// creation cannot go under: a bare loop committing one one-row INSERT per
// transaction, with the same durability (SQLite in WAL with synchronous = FULL:
// one write to disk per commit). PostgreSQL runs when
// ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER) name a server; its
// benchmark databases are created and dropped here.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using plataforma::Conexión;

// The size of the workstation run: one connection and one thread for each, and the factor in the
// total of numbers that OchoPuestos expects.
constexpr int kPuestos = 8;
// In the full run eight stations make 8 × 500 = 4000 invoices, in the short one 8 × 10 = 80;
// OchoPuestos then looks for the numbers 1 to that total.
const int kFacturasPorPuesto = banco::Tamaño(500, 10);
// The sizes of the invoice table; smaller in CI's short run.
const int kPequeña = banco::Tamaño(2000, 200), kGrande = banco::Tamaño(50000, 2000);

// An unset or non-numeric ORBELIA_PG_PORT gives port 0, which CommitDesnudoPostgreSQL takes as
// "not given". The user falls back to postgres when its variable is not set.
plataforma::DatosConexión DatosPostgreSQL(const QString& base) {
    plataforma::DatosConexión d;
    d.servidor = qEnvironmentVariable("ORBELIA_PG_HOST");
    d.puerto = qEnvironmentVariableIntValue("ORBELIA_PG_PORT");
    d.usuario = qEnvironmentVariable("ORBELIA_PG_USER", QStringLiteral("postgres"));
    d.baseDatos = base;
    return d;
}

// A variable that is set but empty counts as no server. Each PostgreSQL step in main asks here
// first.
bool HayPostgreSQL() { return !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST"); }

// The process id keeps two runs on one server from dropping each other's databases. Creating,
// opening and dropping must all use this name. It holds only lower case letters, digits and
// underscores, so it can stand unquoted in SQL.
QString NombrePostgreSQL(const QString& sufijo) {
    return QStringLiteral("banco_numeracion_%1_%2").arg(QCoreApplication::applicationPid()).arg(sufijo);
}

// PostgreSQL cannot drop the database a session is connected to, so these statements go through
// the server's own postgres database, on a connection that lasts for one statement.
void Administrar(const QString& sql) {
    auto admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")));
    admin->Ejecutar(sql);
}

// A company with an active invoice resolution and `facturas` invoices issued.
std::shared_ptr<Conexión> Base(bool postgresql, const QTemporaryDir& carpeta, const QString& sufijo, int facturas) {
    std::shared_ptr<Conexión> c;
    if (postgresql) {
        // A database left by an earlier process with the same id would make CREATE DATABASE fail,
        // so it is dropped first.
        Administrar(QStringLiteral("DROP DATABASE IF EXISTS ") + NombrePostgreSQL(sufijo));
        // template0 accepts an encoding other than the server's default; template1 could refuse
        // UTF8.
        Administrar(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(NombrePostgreSQL(sufijo)));
        c = plataforma::AbrirPostgreSQL(DatosPostgreSQL(NombrePostgreSQL(sufijo)));
    } else {
        c = plataforma::AbrirSQLite(carpeta.filePath(sufijo + QStringLiteral(".db")));
    }
    basedatos::CrearOActualizarEsquema(*c);
    // Company 1 with 4 digits is the one the sessions from Sesión work for, so both places have to
    // change together.
    c->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                               "VALUES (1, 'Empresa', 1, 4)"));
    // The generated id is kept because the invoices loaded below must belong to this resolution.
    const long long resolución =
        c->InsertarDevolviendoId(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, "
                                                "CodigoInicio) VALUES (1, 1, 1, 1)"),
                                 {}, QStringLiteral("Id"))
            .Entero();
    // The rows are generated inside the engine: i = 42 becomes FA0100000042 with code 42. SQLite's
    // text names the limit before the resolution, hence ?1 and ?2, so one value list serves both.
    // The guard matters for zero: the recursive query starts with the row 1 whatever its limit,
    // and would leave one invoice in a table meant to be empty.
    if (facturas > 0)
        c->Ejecutar(postgresql
                        ? QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion) "
                                         "SELECT 'FA01' || lpad(i::text, 8, '0'), i::text, 1, ? "
                                         "FROM generate_series(1, ?) AS i")
                        : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
                                         "INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion) "
                                         "SELECT 'FA01' || printf('%08d', i), CAST(i AS TEXT), 1, ?1 FROM n"),
                    {resolución, facturas});
    // After a bulk load the planner has no fresh statistics until autovacuum comes by; without
    // this the first timings could rest on poor plans.
    if (postgresql) c->Ejecutar(QStringLiteral("ANALYZE"));
    return c;
}

// Only the user differs between sessions: 7 for the single creation, 100 to 107 for the eight
// workstations.
comun::VariablesSesión Sesión(int usuario) {
    comun::VariablesSesión s;
    s.IdUsuario = QString::number(usuario);
    s.IdEmpresa = 1;
    s.CifrasDocumentos = QStringLiteral("4");
    return s;
}

// Counts the whole table, so its cost grows with it; callers keep it out of the measured loop.
long long Facturas(Conexión& c) { return c.Consultar(QStringLiteral("SELECT count(*) FROM Facturas")).Campo(0).Entero(); }

// Measures one creation per iteration. The row count taken before the loop is compared with the
// one after it, which proves that each timing was made at the size its name states.
void CrearFactura(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    const comun::VariablesSesión sesión = Sesión(7);
    const long long facturas = Facturas(*c);
    for (auto _ : estado) {
        const QString id = baseria::NuevaFacturaVenta({*c, sesión}, "1", "0", "0", "0", 1, 0, 0);
        // The clock stops before the result is even looked at, so that neither the check nor the
        // DELETE counts as creation time.
        estado.PauseTiming();
        if (id == QLatin1String("0")) {
            estado.SkipWithError("no se creó la factura");
            break;
        }
        // The table stays at its size: the invoice made goes (its number stays
        // issued, so the next one is numbered after it).
        c->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()});
        estado.ResumeTiming();
    }
    estado.counters["facturas"] = double(Facturas(*c));
    if (Facturas(*c) != facturas) estado.SkipWithError("la tabla de facturas cambió de tamaño");
}

// The floor: one transaction holding one one-row INSERT, committed, on bare
// sqlite3 with the settings the engine uses (WAL, synchronous = FULL).
void CommitDesnudoSQLite(benchmark::State& estado, const QTemporaryDir* carpeta) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking on the connection, which is enough here because a single
    // thread uses it.
    sqlite3_open_v2(carpeta->filePath(QStringLiteral("desnudo.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The library may call this function several times while it settles the iteration count, and
    // the file stays between calls: hence IF NOT EXISTS. WAL mode is stored in the file, but
    // synchronous belongs to the connection and has to be set each time.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                     "CREATE TABLE IF NOT EXISTS Filas (Id INTEGER PRIMARY KEY, Texto TEXT)",
                 nullptr, nullptr, nullptr);
    // Prepared once, outside the loop, so that the floor holds execution and commit but no SQL
    // parsing.
    sqlite3_stmt *comenzar = nullptr, *insertar = nullptr, *confirmar = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &comenzar, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Filas (Texto) VALUES ('FA0100000001')", -1, &insertar, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &confirmar, nullptr);
    for (auto _ : estado) {
        // The chain stops at the first step that does not finish, so a failed INSERT is never
        // followed by its COMMIT.
        bool bien = sqlite3_step(comenzar) == SQLITE_DONE && sqlite3_step(insertar) == SQLITE_DONE &&
                    sqlite3_step(confirmar) == SQLITE_DONE;
        // A statement has to go back to its start before the next iteration runs it again.
        sqlite3_reset(comenzar);
        sqlite3_reset(insertar);
        sqlite3_reset(confirmar);
        if (!bien) {
            estado.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    // Statements go before the connection: sqlite3_close_v2 keeps a connection alive while any of
    // them remains. Finalizing a null one does nothing.
    sqlite3_finalize(comenzar);
    sqlite3_finalize(insertar);
    sqlite3_finalize(confirmar);
    sqlite3_close_v2(db);
}

// The same on bare libpq: one INSERT in its own transaction (autocommit).
void CommitDesnudoPostgreSQL(benchmark::State& estado, QString base) {
    // The database must already exist: main passes the small invoice database, and the extra table
    // goes when that one is dropped.
    plataforma::DatosConexión d = DatosPostgreSQL(base);
    // These byte arrays own the text that the pointer list below refers to, so they must live
    // until the connection call returns.
    QByteArray host = d.servidor.toUtf8(), nombre = d.baseDatos.toUtf8(), usuario = d.usuario.toUtf8(),
               puerto = QByteArray::number(d.puerto);
    // libpq reads the two lists in step and stops at the first null key. With port 0 the fourth
    // key is null, its value is ignored and libpq uses its own default port.
    const char* claves[] = {"host", "dbname", "user", d.puerto > 0 ? "port" : nullptr, nullptr};
    const char* valores[] = {host.constData(), nombre.constData(), usuario.constData(), puerto.constData(), nullptr};
    PGconn* pg = PQconnectdbParams(claves, valores, 0);
    // The results of the setup are released unread; if the connection or the preparation failed,
    // the first execution in the loop fails too and reports it.
    PQclear(PQexec(pg, "CREATE TABLE IF NOT EXISTS FilasDesnudas (Id bigserial PRIMARY KEY, Texto text)"));
    PQclear(PQprepare(pg, "insertar", "INSERT INTO FilasDesnudas (Texto) VALUES ('FA0100000001')", 0, nullptr));
    for (auto _ : estado) {
        PGresult* r = PQexecPrepared(pg, "insertar", 0, nullptr, nullptr, nullptr, 0);
        const bool bien = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!bien) {
            estado.SkipWithError(PQerrorMessage(pg));
            break;
        }
    }
    PQfinish(pg);
}

// Eight workstations at once, each on its own connection.
void OchoPuestos(benchmark::State& estado, bool postgresql, const QTemporaryDir* carpeta) {
    static int corrida = 0;  // a fresh database each run: repetitions must not meet the last one's rows
    for (auto _ : estado) {
        estado.PauseTiming();
        const QString sufijo = QStringLiteral("puestos%1").arg(++corrida);
        // The table starts empty, so the numbers issued can be checked as one complete set from 1.
        auto c = Base(postgresql, *carpeta, sufijo, 0);
        std::vector<std::shared_ptr<Conexión>> conexiones;
        for (int i = 0; i < kPuestos; ++i)
            conexiones.push_back(postgresql ? plataforma::AbrirPostgreSQL(DatosPostgreSQL(c->NombreBaseDatos()))
                                            : plataforma::AbrirSQLite(c->NombreBaseDatos(), false));
        estado.ResumeTiming();
        // Atomic because all the workstation threads add to it.
        std::atomic<int> fallidas{0};
        std::vector<std::thread> hilos;
        // The index is captured by value, since the loop changes it while threads start. The rest
        // is captured by reference, which holds because the threads are joined before any of it
        // goes away.
        for (int i = 0; i < kPuestos; ++i)
            hilos.emplace_back([&, i] {
                const comun::VariablesSesión sesión = Sesión(100 + i);
                for (int n = 0; n < kFacturasPorPuesto; ++n)
                    if (baseria::NuevaFacturaVenta({*conexiones[std::size_t(i)], sesión}, "1", "0", "0", "0", 1, 0, 0) ==
                        QLatin1String("0"))
                        ++fallidas;
            });
        // Joining inside the measured time makes the result that of the slowest workstation, and
        // ensures every creation is over before the table is read.
        for (std::thread& h : hilos) h.join();
        estado.PauseTiming();
        // A set merges repeated numbers. Of four invoices, 1, 2, 2, 4 leaves three members and
        // fails the size test; 1, 2, 3, 5 has the right size but fails when 4 is looked for.
        QSet<long long> números;
        for (plataforma::Registros r = c->Consultar(QStringLiteral("SELECT CódigoFactura FROM Facturas")); !r.Fin();
             r.MoverSiguiente())
            números.insert(r.Campo(0).TextoInvariante().toLongLong());
        const int total = kPuestos * kFacturasPorPuesto;
        bool completos = números.size() == total;
        for (long long n = 1; completos && n <= total; ++n) completos = números.contains(n);
        estado.counters["fallidas"] = fallidas.load();
        // PostgreSQL refuses to drop a database that still has sessions, so the workstations'
        // connections and the one that built it close first.
        conexiones.clear();
        c.reset();
        if (postgresql) Administrar(QStringLiteral("DROP DATABASE IF EXISTS ") + NombrePostgreSQL(sufijo));
        estado.ResumeTiming();
        // Judged only after the cleanup, so that a failed run drops its database as well.
        if (fallidas.load() > 0 || !completos) {
            estado.SkipWithError("creaciones fallidas, o números repetidos o con huecos");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kPuestos * kFacturasPorPuesto);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;  // a failing creation must not open a window
    basedatos::RegistrarProcedimientosYFunciones();

    QTemporaryDir carpeta;
    // Shares each connection with the benchmark registered for it; both owners have to let go
    // before the databases can be dropped.
    std::vector<std::pair<QString, std::shared_ptr<Conexión>>> bases;
    try {
        for (bool pg : {false, true}) {
            if (pg && !HayPostgreSQL()) continue;
            for (int n : {kPequeña, kGrande}) {
                // The suffix, f2000 for 2,000 invoices, is built again below for the bare commit
                // and for the final drop; the three must agree.
                auto c = Base(pg, carpeta, QStringLiteral("f%1").arg(n), n);
                bases.push_back({QStringLiteral("CrearFactura/%1/%2").arg(pg ? "postgresql" : "sqlite").arg(n), c});
            }
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    if (!HayPostgreSQL()) std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    for (auto& [nombre, c] : bases)
        benchmark::RegisterBenchmark(nombre.toStdString().c_str(), CrearFactura, c)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CommitDesnudo/sqlite", CommitDesnudoSQLite, &carpeta)->Unit(benchmark::kMillisecond);
    if (HayPostgreSQL())
        benchmark::RegisterBenchmark("CommitDesnudo/postgresql", CommitDesnudoPostgreSQL,
                                     NombrePostgreSQL(QStringLiteral("f%1").arg(kPequeña)))
            ->Unit(benchmark::kMillisecond);
    for (bool pg : {false, true}) {
        if (pg && !HayPostgreSQL()) continue;
        // One iteration already holds every creation and needs a new database, so the library must
        // not repeat it to gain precision. Real time is used because the work runs in other
        // threads while this one waits in join.
        benchmark::RegisterBenchmark(
            QStringLiteral("OchoPuestos_x%1/%2").arg(kFacturasPorPuesto).arg(pg ? "postgresql" : "sqlite").toStdString().c_str(),
            OchoPuestos, pg, &carpeta)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    bases.clear();
    bool borradas = true;
    // The drop stands to the left of && so that the second database is still tried when the first
    // one fails.
    if (HayPostgreSQL())
        for (int n : {kPequeña, kGrande})
            borradas = banco::BorrarBasePostgreSQL(NombrePostgreSQL(QStringLiteral("f%1").arg(n))) && borradas;
    // Messages raised during the run were collected instead of shown; printing them tells why a
    // creation failed.
    for (const auto& m : diálogos->mensajes) std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(m.texto));
    return borradas ? 0 : 1;
}

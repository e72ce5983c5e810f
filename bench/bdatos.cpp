// The query helpers' round trip on both engines: one BuscarCampo look-up by key,
// and a read of 1,000 rows through LLenarRegistros, each beside a bare sqlite3 or
// libpq loop doing the same work (statement prepared once, every field turned into
// its Qt or decimal value): the helpers must stay within 1.3x of it. PostgreSQL runs when
// ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER) name a server; its
// benchmark database is created and dropped here.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Ids run from 1 to this number without gaps, which the look-up loops rely on to find a row every
// time. The short run does not reduce it.
constexpr int kFilas = 1000;

// Row 7, for example, is named "Producto de prueba 7" and has the code P00007. No name is ever
// "0", a fact BuscarCampoPorClave uses to detect a failed look-up.
void LlenarTabla(plataforma::Conexión& c) {
    c.Ejecutar(QStringLiteral("CREATE TABLE BancoLectura (Id INTEGER PRIMARY KEY, Nombre VARCHAR(60), "
                              "Codigo VARCHAR(20), Monto NUMERIC(19,4))"));
    // One transaction for all the rows spares a commit per insertion.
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

// An unset port reads as 0, which PostgreSQLDirecto takes as a sign to leave the port out.
plataforma::DatosConexión DatosPostgreSQL(const QString& base) {
    plataforma::DatosConexión d;
    d.servidor = qEnvironmentVariable("ORBELIA_PG_HOST");
    d.puerto = qEnvironmentVariableIntValue("ORBELIA_PG_PORT");
    d.usuario = qEnvironmentVariable("ORBELIA_PG_USER", QStringLiteral("postgres"));
    d.baseDatos = base;
    return d;
}

// The process id keeps programs running at the same time on one machine apart. It is constant
// within a run, so creating, connecting and dropping all get the same name.
QString NombreBasePostgreSQL() { return QStringLiteral("banco_bdatos_%1").arg(QCoreApplication::applicationPid()); }

std::shared_ptr<plataforma::Conexión> BasePostgreSQL() {
    // A null connection is not an error: main then registers the SQLite benchmarks alone.
    if (qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) return nullptr;
    // The work is done from the "postgres" database, because a server cannot drop or create a
    // database from a connection that is inside it.
    auto admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")));
    // Process ids are reused, so an interrupted run may have left a database with this very name.
    admin->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + NombreBasePostgreSQL());
    // PostgreSQL accepts an encoding different from the template's only when copying template0.
    admin->Ejecutar(QStringLiteral("CREATE DATABASE ") + NombreBasePostgreSQL() +
                    QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    auto c = plataforma::AbrirPostgreSQL(DatosPostgreSQL(NombreBasePostgreSQL()));
    basedatos::CrearOActualizarEsquema(*c);
    LlenarTabla(*c);
    return c;
}

void BuscarCampoPorClave(benchmark::State& estado, std::shared_ptr<plataforma::Conexión> c) {
    // BuscarCampo takes no connection argument and works on the shared one, so it is set here,
    // outside the timed loop.
    comun::FijarConexiónCompartida(c);
    int id = 0;
    for (auto _ : estado) {
        // Cycles through the keys: 0 gives 1, 999 gives 1000, and 1000 gives 1 again.
        id = id % kFilas + 1;
        QString nombre = comun::BuscarCampo(QStringLiteral("Nombre"), QStringLiteral("BancoLectura"),
                                            QStringLiteral("Id = ?"), {id});
        benchmark::DoNotOptimize(nombre);
        if (nombre == QLatin1String("0")) {
            estado.SkipWithError("BuscarCampo no encontró la fila");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
    }
    // Releases the shared reference, which would otherwise keep the connection open and make the
    // server refuse to drop the database.
    comun::FijarConexiónCompartida(nullptr);
}

// The same look-up straight on the engine, without the query procedure around it:
// what the helper adds is the difference.
void ConsultaDirecta(benchmark::State& estado, std::shared_ptr<plataforma::Conexión> c) {
    int id = 0;
    for (auto _ : estado) {
        id = id % kFilas + 1;
        plataforma::Registros r = c->Consultar(QStringLiteral("SELECT Nombre FROM BancoLectura WHERE Id = ?"), {id});
        // The conversion to text is part of the measured work, as it is in the helper and in the
        // bare loops.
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
            // Reads this field by its name while the amount above is read by position, so the time
            // includes finding a column by name.
            benchmark::DoNotOptimize(r.Campo(QStringLiteral("Nombre")).Texto());
        }
        benchmark::DoNotOptimize(total);
        // A short read would look like a fast one, so the count is checked on every pass.
        if (filas != kFilas) {
            estado.SkipWithError("LLenarRegistros no leyó las 1000 filas");
            break;
        }
    }
    // Makes the report give rows per second as well as the time of a whole read.
    estado.SetItemsProcessed(estado.iterations() * kFilas);
    comun::FijarConexiónCompartida(nullptr);
}

// Bare sqlite3: one statement prepared once, bound and stepped per look-up.
struct SQLiteDirecto {
    explicit SQLiteDirecto(const QString& archivo) {
        // Without SQLITE_OPEN_CREATE a wrong path does not produce a new empty file. NOMUTEX drops
        // the connection's own locking, which is enough here because one thread uses it.
        sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    ~SQLiteDirecto() { sqlite3_close_v2(db); }
    // The caller owns the statement and finalizes it before this object closes the connection. The
    // PERSISTENT flag tells SQLite that it will be kept and reused many times.
    sqlite3_stmt* Preparar(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        return st;
    }
    sqlite3* db = nullptr;
};

QString TextoSQLite(sqlite3_stmt* st, int i) {
    // Copies the bytes, since SQLite's pointer stops being valid at the next step, reset or
    // finalize of the statement.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

void BuscarCampoSQLiteDirecto(benchmark::State& estado, QString archivo) {
    SQLiteDirecto d(archivo);
    sqlite3_stmt* st = d.Preparar("SELECT Nombre FROM BancoLectura WHERE Id = ?");
    int id = 0;
    for (auto _ : estado) {
        id = id % kFilas + 1;
        sqlite3_bind_int64(st, 1, id);
        QString nombre = sqlite3_step(st) == SQLITE_ROW ? TextoSQLite(st, 0) : QString();
        // A stepped statement must be reset before a new value can be bound to it; the name has
        // already been copied by then.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(nombre);
    }
    sqlite3_finalize(st);
}

void LeerMilFilasSQLiteDirecto(benchmark::State& estado, QString archivo) {
    SQLiteDirecto d(archivo);
    sqlite3_stmt* st = d.Preparar("SELECT Id, Nombre, Codigo, Monto FROM BancoLectura WHERE Id > ? ORDER BY Id");
    for (auto _ : estado) {
        sqlite3_bind_int64(st, 1, 0);
        plataforma::Decimal total;
        int filas = 0;
        for (; sqlite3_step(st) == SQLITE_ROW; ++filas) {
            long long id = sqlite3_column_int64(st, 0);
            QString nombre = TextoSQLite(st, 1), código = TextoSQLite(st, 2);
            // A NUMERIC column in SQLite stores a whole amount as an integer and one with decimals
            // as a floating-point number, so the type is asked row by row: 5 takes the first
            // branch and 1.5 the second.
            total += sqlite3_column_type(st, 3) == SQLITE_INTEGER
                         ? plataforma::Decimal(static_cast<long long>(sqlite3_column_int64(st, 3)))
                         : plataforma::Decimal::DesdeDoble(sqlite3_column_double(st, 3));
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(nombre);
            benchmark::DoNotOptimize(código);
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(total);
        if (filas != kFilas) {
            estado.SkipWithError("el bucle directo no leyó las 1000 filas");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
    sqlite3_finalize(st);
}

// Bare libpq: one named statement prepared once, executed per look-up.
struct PostgreSQLDirecto {
    PostgreSQLDirecto() {
        plataforma::DatosConexión d = DatosPostgreSQL(NombreBasePostgreSQL());
        // These byte arrays are named because the pointers in valores refer to their contents,
        // which must last until the connection call returns.
        QByteArray host = d.servidor.toUtf8(), base = d.baseDatos.toUtf8(), usuario = d.usuario.toUtf8(),
                   puerto = QByteArray::number(d.puerto);
        // libpq stops at the first null key. With port 0 the list therefore ends after "user", the
        // "0" in valores is never read, and the default port applies.
        const char* claves[] = {"host", "dbname", "user", d.puerto > 0 ? "port" : nullptr, nullptr};
        const char* valores[] = {host.constData(), base.constData(), usuario.constData(), puerto.constData(), nullptr};
        pg = PQconnectdbParams(claves, valores, 0);
    }
    ~PostgreSQLDirecto() { PQfinish(pg); }
    // The null type list lets the server deduce the type of the one parameter from its comparison
    // with Id.
    void Preparar(const char* nombre, const char* sql) { PQclear(PQprepare(pg, nombre, sql, 1, nullptr)); }
    PGconn* pg = nullptr;
};

QString TextoPostgreSQL(const PGresult* r, int fila, int col) {
    // Copies the value, which belongs to the result and disappears with PQclear.
    return QString::fromUtf8(PQgetvalue(r, fila, col), PQgetlength(r, fila, col));
}

void BuscarCampoPostgreSQLDirecto(benchmark::State& estado) {
    PostgreSQLDirecto d;
    d.Preparar("buscar", "SELECT Nombre FROM BancoLectura WHERE Id = $1");
    int id = 0;
    for (auto _ : estado) {
        id = id % kFilas + 1;
        // Kept in a variable so that the pointer passed to libpq stays valid during the execution.
        QByteArray valor = QByteArray::number(id);
        const char* valores[] = {valor.constData()};
        PGresult* r = PQexecPrepared(d.pg, "buscar", 1, valores, nullptr, nullptr, 0);
        QString nombre = PQntuples(r) > 0 ? TextoPostgreSQL(r, 0, 0) : QString();
        PQclear(r);
        benchmark::DoNotOptimize(nombre);
    }
}

void LeerMilFilasPostgreSQLDirecto(benchmark::State& estado) {
    PostgreSQLDirecto d;
    d.Preparar("leer", "SELECT Id, Nombre, Codigo, Monto FROM BancoLectura WHERE Id > $1 ORDER BY Id");
    for (auto _ : estado) {
        const char* valores[] = {"0"};
        // The whole result arrives in this call, unlike SQLite's row by row stepping, so the
        // number of rows is known before the loop. The final 0 asks for the values as text.
        PGresult* r = PQexecPrepared(d.pg, "leer", 1, valores, nullptr, nullptr, 0);
        plataforma::Decimal total;
        const int filas = PQntuples(r);
        for (int f = 0; f < filas; ++f) {
            long long id = 0;
            const char* p = PQgetvalue(r, f, 0);
            std::from_chars(p, p + PQgetlength(r, f, 0), id);
            QString nombre = TextoPostgreSQL(r, f, 1), código = TextoPostgreSQL(r, f, 2);
            // The amount arrives as text and is parsed straight into a decimal, without passing
            // through floating point.
            total += plataforma::Decimal::Leer(QString::fromLatin1(PQgetvalue(r, f, 3), PQgetlength(r, f, 3)))
                         .value_or(plataforma::Decimal());
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(nombre);
            benchmark::DoNotOptimize(código);
        }
        PQclear(r);
        benchmark::DoNotOptimize(total);
        if (filas != kFilas) {
            estado.SkipWithError("el bucle directo no leyó las 1000 filas");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;  // a failing statement must not open a window
    basedatos::RegistrarProcedimientosYFunciones();

    QTemporaryDir carpeta;
    // Declared after carpeta, so the SQLite connection is destroyed before the folder that holds
    // its file is removed.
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
    // The direct benchmarks receive the file's path instead of the connection, and open one of
    // their own on the same data.
    benchmark::RegisterBenchmark("BuscarCampoDirecto/sqlite", BuscarCampoSQLiteDirecto, sqlite->NombreBaseDatos());
    benchmark::RegisterBenchmark("LeerMilFilasDirecto/sqlite", LeerMilFilasSQLiteDirecto, sqlite->NombreBaseDatos());
    if (postgresql) {
        benchmark::RegisterBenchmark("BuscarCampo/postgresql", BuscarCampoPorClave, postgresql);
        benchmark::RegisterBenchmark("ConsultaDirecta/postgresql", ConsultaDirecta, postgresql);
        benchmark::RegisterBenchmark("LLenarRegistros_1000/postgresql", LeerMilFilas, postgresql);
        // No connection is passed: each run opens its own and closes it on return, so it does not
        // hold the database when the time comes to drop it.
        benchmark::RegisterBenchmark("BuscarCampoDirecto/postgresql", BuscarCampoPostgreSQLDirecto);
        benchmark::RegisterBenchmark("LeerMilFilasDirecto/postgresql", LeerMilFilasPostgreSQLDirecto);
    } else {
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    if (postgresql) {
        // This has to be the last reference, after the shared one and the benchmarks' copies are
        // gone, for the connection to close before the drop.
        postgresql.reset();
        if (!banco::BorrarBasePostgreSQL(NombreBasePostgreSQL())) return 1;
    }
    // Reports only the first message recorded, and does not change the exit code.
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

#pragma once
// What the benchmark programs share: the short run that CI makes of each of them
// (ctest -L bench sets ORBELIA_BANCO_CORTO and passes --benchmark_min_time=0):
// every benchmark once, on small data, so that a benchmark that cannot run
// (its set-up fails, or it reports an error) fails CI. A person runs the
// programs without it and gets the sizes and times their names say.
#include "plataforma/conexion.h"

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace banco {

inline bool Corto() { return !qEnvironmentVariableIsEmpty("ORBELIA_BANCO_CORTO"); }

// `normal` in a run by hand, `corto` in CI's short run.
inline int Tamaño(int normal, int corto) { return Corto() ? corto : normal; }

// A benchmark's own minimum time in a run by hand; in CI's short run it runs once.
inline benchmark::internal::Benchmark* TiempoMínimo(benchmark::internal::Benchmark* b, double segundos) {
    return Corto() ? b : b->MinTime(segundos);
}

// The PostgreSQL server the environment names (ORBELIA_PG_HOST, _PORT, _USER).
inline plataforma::DatosConexión DatosPostgreSQL(const QString& base) {
    plataforma::DatosConexión d;
    d.servidor = qEnvironmentVariable("ORBELIA_PG_HOST");
    d.puerto = qEnvironmentVariableIntValue("ORBELIA_PG_PORT");
    d.usuario = qEnvironmentVariable("ORBELIA_PG_USER", QStringLiteral("postgres"));
    d.baseDatos = base;
    return d;
}

// A new empty UTF-8 database on that server (one an interrupted run left is
// dropped first) and its connection. `nombre` is the program's own name.
inline std::shared_ptr<plataforma::Conexión> BasePostgreSQLNueva(const QString& nombre) {
    auto admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")));
    admin->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
    admin->Ejecutar(QStringLiteral("CREATE DATABASE ") + nombre + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    return plataforma::AbrirPostgreSQL(DatosPostgreSQL(nombre));
}

// Drops that database at the end of the run and answers whether it went; a
// failure is printed, and the caller fails the run. The server refuses to drop
// a database that a connection still holds, so every connection to it must be
// closed first: the shared one, and those given as arguments to the benchmarks
// registered, which keep them until benchmark::ClearRegisteredBenchmarks().
[[nodiscard]] inline bool BorrarBasePostgreSQL(const QString& nombre) {
    try {
        plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")))
            ->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo borrar la base de prueba %s: %s\n", qPrintable(nombre), e.what());
        return false;
    }
}

}  // namespace banco

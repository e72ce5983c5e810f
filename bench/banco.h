#pragma once
// What the benchmark programs share: the short run that CI makes of each of them
// (ctest -L bench sets ORBELIA_BANCO_CORTO and passes --benchmark_min_time=0):
// every benchmark once, on small data, so that a benchmark that cannot run
// (its set-up fails, or it reports an error) fails CI. A person runs the
// programs without it and gets the sizes and times their names say.
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace banco {

inline bool Corto() { return !qEnvironmentVariableIsEmpty("ORBELIA_BANCO_CORTO"); }

// `normal` in a run by hand, `corto` in CI's short run.
inline int Tamaño(int normal, int corto) { return Corto() ? corto : normal; }

// A benchmark's own minimum time in a run by hand; in CI's short run it runs once.
inline benchmark::internal::Benchmark* TiempoMínimo(benchmark::internal::Benchmark* b, double segundos) {
    return Corto() ? b : b->MinTime(segundos);
}

}  // namespace banco

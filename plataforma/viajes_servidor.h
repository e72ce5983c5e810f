#pragma once
// Round trips a connection has made to its server since it opened: every
// statement, prepare and transaction command sent. Benchmarks and tests count
// what an operation costs with it; 0 for an engine inside the process.
#include "plataforma/conexion.h"

namespace plataforma {

long long ViajesAlServidor(const Conexión& c);

}  // namespace plataforma

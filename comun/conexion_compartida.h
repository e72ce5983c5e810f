#pragma once
// The one database connection of the process, shared by the business library,
// the point of sale and the control library. Login opens it and puts it here;
// every query helper runs on it.
#include "plataforma/conexion.h"

#include <memory>

namespace comun {

// The shared connection. Never null: before login (or after it was cleared) an
// unopened stand-in takes its place, on which every statement fails, so that the
// helpers answer their "nothing found" values.
std::shared_ptr<plataforma::Conexión> ConexiónCompartida();

// Puts a connection in place of the shared one; nullptr goes back to the
// unopened stand-in.
void FijarConexiónCompartida(std::shared_ptr<plataforma::Conexión> conexión);

}  // namespace comun

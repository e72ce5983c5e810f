#include "comun/conexion_compartida.h"

#include <mutex>

namespace comun {

namespace detalle {
struct Compartida {
    std::mutex mutex;
    std::shared_ptr<plataforma::Conexión> conexión;
};
}  // namespace detalle
using detalle::Compartida;

// The state lives in a function-local static of a function with external
// linkage: this static library is linked into more than one shared library, and
// the dynamic linker binds every caller to one copy of this function, hence to
// one holder. A namespace-scope object would be constructed and destroyed once
// per library instead.
Compartida& EstadoConexiónCompartida();
Compartida& EstadoConexiónCompartida() {
    static Compartida estado;
    return estado;
}

std::shared_ptr<plataforma::Conexión> ConexiónCompartida() {
    Compartida& e = EstadoConexiónCompartida();
    std::lock_guard<std::mutex> l(e.mutex);
    if (!e.conexión) e.conexión = plataforma::ConexiónSinAbrir();
    return e.conexión;
}

void FijarConexiónCompartida(std::shared_ptr<plataforma::Conexión> conexión) {
    Compartida& e = EstadoConexiónCompartida();
    std::lock_guard<std::mutex> l(e.mutex);
    e.conexión = std::move(conexión);
}

}  // namespace comun

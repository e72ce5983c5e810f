/*
 * Keeps the single set of session values for the process and passes on the shared connection.
 */
#include "telarin/nucleo/sesion.h"

#include "comun/conexion_compartida.h"

namespace telarin {

SesiónControles& Sesión() {
    // Built at the first call, so it is ready for whichever code asks first.
    static SesiónControles sesión;
    return sesión;
}

QString NombreBibliotecaControles() { return QStringLiteral("Telarin"); }

QString AplicaciónControles() {
    SesiónControles& s = Sesión();
    if (s.NombreAplicación.isEmpty()) s.NombreAplicación = NombreBibliotecaControles();
    return s.NombreAplicación;
}

std::shared_ptr<plataforma::Conexión> ConexiónControles() { return comun::ConexiónCompartida(); }

}  // namespace telarin

#pragma once
// The control library's session values, shared by every control and form of the
// library whichever host created them. Hosts fill them through the set-up
// control ConfiguraciónRespaldo; they last until the process ends.
#include "plataforma/conexion.h"

#include <QString>
#include <memory>

namespace telarin {

struct SesiónControles {
    QString NombreAplicación;      // settings of every control are kept under this name
    QString CarpetaConfiguración;  // kept for hosts; nothing in the library reads it
    QString RutaImagenes;          // folder of the picture and file items
    QString IdUsuarioSesión;       // the logged-in user's id
    QString SeparadorDecimal;      // the workstation's decimal mark, decided at set-up
    QString SeparadorMiles;        // "," when the decimal mark is ".", otherwise "."
    QString NombreBaseDatos;       // named by the menu panel
    unsigned char SWMayúsculas = 0;  // 1: typed text becomes upper case
    // Every company of EmpresasContables: records joined by ";", 17 fields joined by "|".
    QString DatosEmpresas;
};

// The one copy of the session values (the library runs on one user-interface thread).
SesiónControles& Sesión();

// The library's own name, under which settings are kept before any host set-up.
QString NombreBibliotecaControles();

// The application name for a settings read or write: when it is still empty the
// library's own name is stored there first.
QString AplicaciónControles();

// The connection every query of the library runs on: the process-wide shared
// connection (an unopened stand-in until a host hands one over, on which every
// statement fails).
std::shared_ptr<plataforma::Conexión> ConexiónControles();

}  // namespace telarin

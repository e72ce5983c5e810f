// The views of the company database, in SQL that both engines accept.
#include "basedatos/esquema.h"

namespace basedatos {

std::vector<Vista> VistasEmpresa() {
    return {
        // A user's rights as the session reads them after login. The user's name is
        // the login until users are tied to their contacts.
        {QStringLiteral("UsuariosConsulta"),
         QStringLiteral("SELECT IdUsuario, Login, Login AS NombreUsuario, IdCuenta, IdEmpresa, SWTodasEmpresa, "
                        "SWBúsquedaRápida, SWCambiarCuenta, SWAdministrador, SWEditarDocumentos, Habilitada, "
                        "SWMesero FROM Usuarios"),
         {QStringLiteral("NombreUsuario")}},
    };
}

}  // namespace basedatos

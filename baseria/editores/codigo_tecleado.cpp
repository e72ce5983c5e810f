/*
 * Reads one application setting, passing "0" as the fallback, and allows retyping only when the
 * trimmed text is exactly "1".
 */
#include "baseria/editores/codigo_tecleado.h"

#include "comun/variables.h"
#include "plataforma/configuracion.h"

namespace baseria::editores {

bool CódigoTecleadoPermitido() {
    return plataforma::LeerAjuste(comun::VariablesBaseria().NombreAplicación, QStringLiteral("Variables"),
                                  QStringLiteral("cambiarconsecutivos"), QStringLiteral("0"))
               .trimmed() == QLatin1String("1");
}

}  // namespace baseria::editores

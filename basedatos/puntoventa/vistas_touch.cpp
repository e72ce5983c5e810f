#include "basedatos/puntoventa/vistas_touch.h"

namespace basedatos {

std::vector<Vista> VistasTouch() {
    return {
        // Each invoice resolution by its number and range, as the lists show it.
        {QStringLiteral("ResolucionesConsulta"),
         QStringLiteral("SELECT Id, COALESCE(NúmeroResolución, '') || ' (' || COALESCE(Prefijo, '') || "
                        "CAST(COALESCE(CodigoInicio, 0) AS TEXT) || ' - ' || CAST(COALESCE(CodigoFinal, 0) AS TEXT) || ')' "
                        "AS Resolucion FROM FacturasResoluciones"),
         {"Id", "Resolucion"}},
    };
}

}  // namespace basedatos

#include "basedatos/sesion/tablas_sesion.h"

namespace basedatos {

std::vector<Tabla> TablasSesion() {
    return {
        // The editor variants and screens a kind of document can use; the
        // start-up options pick one per kind (IdClasificación: 0 invoices,
        // 1 purchases, 100 point-of-sale screen, 101 products, 102 point-of-sale
        // payment, 103 dispatches, 104 quotes, 105 deals and production).
        {QStringLiteral("FormatoDocumentos"),
         {
             {"IdFormato", TipoDato::Clave},
             {"IdClasificación", TipoDato::Entero},
             {"Presentación", TipoDato::Texto},
         },
         {{{"IdClasificación"}}}},
        // One day of the traffic restriction: the plate digit that may not circulate.
        {QStringLiteral("PicoPlaca"),
         {
             {"Id", TipoDato::Id},
             {"IdUsuario", TipoDato::Entero},
             {"Fecha", TipoDato::Fecha},
             {"DigitoPlaca", TipoDato::Entero},
         }},
    };
}

}  // namespace basedatos

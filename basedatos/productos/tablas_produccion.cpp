#include "basedatos/productos/tablas_produccion.h"

namespace basedatos {

namespace {
using namespace basedatos::tipos;
}  // namespace

std::vector<Tabla> TablasÓrdenesProducción() {
    return {
        // One task of an order: the operation (a service product of category 4),
        // its task type and machine, its standard minutes (SAM), the pieces it
        // is done on and the share of the minutes it counts for.
        {QStringLiteral("ProduccionServicios"),
         {
             {"Id", Id},
             {"IdProduccion", Entero},
             {"OrdenTarea", Entero},
             {"IdServicio", Entero},
             {"IdSubCategoria", Entero},
             {"TipoMaquina", Texto},
             {"SAM", Decimal},
             {"Cantidad", Decimal},
             {"SAM_Afectado", Decimal},
         },
         {{{"IdProduccion", "OrdenTarea"}}}},
        // One size of an order with its PLU code and the pieces of that size.
        {QStringLiteral("ProduccionReferencias"),
         {
             {"Id", Id},
             {"IdProduccion", Entero},
             {"PLU", Texto},
             {"TALLA", Texto},
             {"Cantidad", Decimal},
         },
         {{{"IdProduccion"}}}},
    };
}

}  // namespace basedatos

#pragma once
// Production orders of garments: an order is a deal (Negocios) and keeps, by
// its IdNegocio in IdProduccion, the tasks its making takes with their
// standard minutes (ProduccionServicios, in OrdenTarea order) and the sizes
// ordered with their PLU codes (ProduccionReferencias). They join the company
// schema next to TablasEmpresa().
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasÓrdenesProducción();

}  // namespace basedatos

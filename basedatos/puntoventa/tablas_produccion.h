#pragma once
// Production runs (dosing raw materials into products): the run headers, the
// stock exits and entries other than sales and purchases (a run's lines carry
// the run's Id in IdCentroCostos), and the production templates with their views.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasProducción();
// The template views read Productos.
std::vector<Vista> VistasProducción();

}  // namespace basedatos

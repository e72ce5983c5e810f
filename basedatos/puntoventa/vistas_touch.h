#pragma once
// Views the touch point of sale reads: the invoice resolutions offered by the
// settings screen (ResolucionesConsulta: Id and a readable Resolucion).
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Vista> VistasTouch();

}  // namespace basedatos

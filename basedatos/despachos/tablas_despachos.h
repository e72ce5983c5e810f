#pragma once
// Dispatches of goods to customers (delivery notes): the header (Despachos),
// its lines (DespachosDetalles), the colour names a reference's third character
// stands for (MatrixColores), the sales routes of mobile dispatches, the tax
// types a line may carry, and the look-up views the dispatch editors list from.
// They join the company schema next to TablasEmpresa().
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasDespachos();
std::vector<Vista> VistasDespachos();

}  // namespace basedatos

#pragma once
// The saved grid reports: one row per report a user designed over a browse
// grid, listed per form and grid.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasInformesGrid();

}  // namespace basedatos

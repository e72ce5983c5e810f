#pragma once
// The product editors' own tables and the lists they choose from: the
// preparation modes a waiter can be asked for when ordering a dish, and the
// classification, category and auxiliary-account lists of the product card,
// each with the two-digit groups of its chart-of-accounts code so that the
// card can narrow one list by the row chosen in the one above. They join the
// company schema next to TablasEmpresa().
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasProductos();
std::vector<Vista> VistasProductos();

}  // namespace basedatos

#pragma once
// What an electronic invoice reads: the payment means of an invoice, the system
// options and the views that give an invoice, its lines, discounts, taxes,
// withholdings and the customer's address in the columns its records take.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasFacturaElectrónica();
std::vector<Vista> VistasFacturaElectrónica();

}  // namespace basedatos

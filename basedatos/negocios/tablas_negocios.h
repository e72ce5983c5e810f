#pragma once
// The deals' own tables and look-ups besides the deal header (Negocios): the
// payment-schedule lines of a deal (NegociosFormaPago) and the quotes with their
// date, total and footer discount as the deal editors show them
// (CotizacionesConsulta).
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasNegocios();
std::vector<Vista> VistasNegocios();

}  // namespace basedatos

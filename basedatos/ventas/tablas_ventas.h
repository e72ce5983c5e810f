#pragma once
// The look-up views of the sales invoice editors: the packages a line is sold
// in (under both names the editors read), the withholding concepts offered to
// customers and the vehicle owners of the line panel.
#include "basedatos/esquema.h"

namespace basedatos {

std::vector<Vista> VistasVentas();

}  // namespace basedatos

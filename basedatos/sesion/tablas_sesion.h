#pragma once
// The tables of the small settings windows of the business library: the
// editor variants offered per kind of document (FormatoDocumentos) and the
// days of the traffic restriction by licence-plate digit (PicoPlaca). They join
// the company schema next to TablasEmpresa().
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasSesion();

}  // namespace basedatos

#pragma once
// Payroll periods: one header per company and pay period (NóminaEncabezado) and
// the view that lists them with the company's name (NóminaEncabezadoConsulta),
// which the template designer offers when a payroll print is made for a period.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasNómina();
// The view reads EmpresasContables.
std::vector<Vista> VistasNómina();

// The two fortnights of November 2026 of the demo company (the first one paid).
void CargarDemoNómina(plataforma::Conexión& c);

}  // namespace basedatos

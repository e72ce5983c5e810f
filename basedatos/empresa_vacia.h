#pragma once
// A new company in an empty company database.
#include "plataforma/conexion.h"

#include <QString>

namespace basedatos {

// Whether the database holds a company (EmpresasContables has a row).
bool TieneEmpresa(plataforma::Conexión& c);

// Fills an empty company database with a new company of that name (empty: "MI
// EMPRESA") with no products: the accounts, the tax types and withholding
// concepts, the payment accounts, the start-up
// options (restaurant screen), the users "NA" and "Admin" (password set at the
// first login), the unit package, the fixed customers, one salon of four tables
// and the print templates. Does nothing when it has a company.
void CargarEmpresaVacía(plataforma::Conexión& c, const QString& nombre = QString());

}  // namespace basedatos

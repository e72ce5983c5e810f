#pragma once
// What the customer and supplier notes add to the company schema besides their
// headers and lines (NotasDebito, NotasCrédito and their details, defined with
// the other documents): the concepts of a customer note (Conf_NotasClientes),
// which choose the account each returned line is posted to, with their first
// rows.
#include "basedatos/esquema.h"

namespace basedatos {

// Adds the notes' tables, views and first rows to a schema being built.
void AgregarEsquemaNotas(Esquema& e);

}  // namespace basedatos

#pragma once
// What the customer and supplier notes add to the company schema besides their
// headers and lines (NotasDebito, NotasCrédito and their details, defined with
// the other documents): the concepts of a customer note (Conf_NotasClientes),
// which choose the account each returned line is posted to, the correction
// reasons of the electronic notes (Conf_CorrecionDocumentos), both with their
// first rows, and the invoices an electronic note can correct
// (FacturaElectronica).
#include "basedatos/esquema.h"

namespace basedatos {

// Adds the notes' tables, views and first rows to a schema being built.
void AgregarEsquemaNotas(Esquema& e);

}  // namespace basedatos

#pragma once
// The tax types and withholding concepts a Colombian restaurant works with,
// which a new company (the demo and the empty one) starts from.
#include "plataforma/conexion.h"

namespace basedatos {

// Fills Conf_ImpuestoDetalles with VAT 19 % and 5 %, the consumption tax 8 %
// and "exento", and Retenciones_FE with the withholdings on purchases (2.5 %),
// services (4 %), fees (10 %), ReteICA (per thousand) and Rete IVA (15 %,
// concept 9), each with the liability account its withheld value is posted
// to (the accounts are added to the chart when missing), and
// ConfTablaRetenciones, the headers' single withholding, with the same concepts
// (ids, names, rates and bases) but Rete IVA. Meant for a company database that
// has none yet.
void CargarImpuestosYRetenciones(plataforma::Conexión& c);

// The upgrade's correction of the seeded ReteICA concept stored before rates
// kept more than four places: 0.0097 back to its 0.00966.
QString GuiónTasaReteIcaSembrada();

}  // namespace basedatos

#pragma once
// The quotes' own tables and look-ups besides the quote header and its product
// lines (Cotizaciones, CotizacionesDetalles): the quote's other items and gift
// lines (CotizacionesDetallesOtros), the stored description lines of a product
// module (CotizacionDescripcion), the products a module quote can sell
// (CotizaciónConfProductosConsulta) and the departments a quote's product line
// is chosen from (PuntoVentaListaDepartamentos).
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasCotizaciones();
std::vector<Vista> VistasCotizaciones();

}  // namespace basedatos

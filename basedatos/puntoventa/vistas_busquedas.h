#pragma once
// What the counter's searches read: the products on sale by presentation, the
// invoices with their amounts, the lines with their computed amounts and the
// customers' price lists; and the scratch table that a progressive product
// search fills, one per connection (a temporary table), so that two
// workstations searching at once never see each other's results.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

// ProductosEmpaqueBuscar, FacturasConsulta, FacturasDetallesCalculadas,
// ClientesListaPrecio.
std::vector<Vista> VistasBúsquedas();

// The scratch table ProductosBusquedaAvanzada as a definition (its columns).
Tabla TablaProductosBúsquedaAvanzada();

// "CREATE TEMP TABLE IF NOT EXISTS ProductosBusquedaAvanzada (...)" for the
// engine: the session's own table, gone when the connection closes.
QString SqlCrearProductosBúsquedaAvanzada(plataforma::Motor motor);

}  // namespace basedatos

#pragma once
// Purchase orders: the header (Pedidos) with the supplier's data, the
// withholding concept and the order's discounts, numbered per company with the
// prefix "PD", and its lines (PedidosDetalles) with the quantity ordered and
// the quantity received. An order is never posted; receiving it creates a
// purchase once, whose id the order keeps (IdCompra, IdEstado 1).
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasPedidos();
std::vector<Vista> VistasPedidos();
// Adds both to a schema.
void AgregarPedidos(Esquema& e);

}  // namespace basedatos

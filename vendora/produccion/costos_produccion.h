#pragma once
// Costs written on the lines of a production run when a product is chosen on
// them, read from the database's cost functions: a material line (a row of
// ProductosOtrasSalidas, key IdSalida) takes the material's current cost into
// PrecioCompra; a line of a product made (ProductosOtrasEntradas, key
// IdEntrada) takes the cost of one unit from its components into PrecioUnidad.
// The line gets the product too. A product that does not exist writes 0.
// Errors of the database are thrown to the caller.

#include "plataforma/decimal.h"

namespace vendora::produccion {

void CostearLíneaMaterial(long long idSalida, long long producto);
void CostearLíneaProducto(long long idEntrada, long long producto);

// The same costs as values, for a line still being edited in a grid: the
// material's current cost, and the cost of one unit made from its components
// (0 for a product that does not exist).
plataforma::Decimal CostoMaterial(long long producto);
plataforma::Decimal CostoUnidadProducida(long long producto);

}  // namespace vendora::produccion

#pragma once
// The cost functions of the company database that production reads:
//
// CostoMercancia(product): the product's current cost, its PrecioCosto (0 when
// none was recorded); NULL when there is no such product.
//
// CostoxComponentes(product): the cost of one unit made from its components,
// the rows of its recipe (ProductoDetalle with IdProductoDetalle = the product
// and Tipo 0): the sum of each component's quantity (Cantidad) times the
// component's current cost, each product rounded to four decimals. A component
// whose own recipe exists still counts at its current cost (a recipe row may
// also be a conversion row, so costs are not rolled up through recipes). Rows
// naming a product that no longer exists are left out; a product with no
// component left keeps its current cost (so that saving a production run does
// not wipe the cost of a product without a recipe). NULL when there is no such
// product.
//
// The C++ bodies serve SQLite; FuncionesCostosPostgreSQL() gives the same rules
// in PL/pgSQL. The tests hold both to one table of cases.
#include "plataforma/conexion.h"

#include <QString>
#include <vector>

namespace basedatos {

plataforma::Valor CostoMercancia(plataforma::Conexión& c, const plataforma::Valores& argumentos);
plataforma::Valor CostoxComponentes(plataforma::Conexión& c, const plataforma::Valores& argumentos);

// The two functions for PostgreSQL, one script each.
std::vector<QString> FuncionesCostosPostgreSQL();
// Registers the two for SQLite connections opened from now on.
void RegistrarFuncionesCostos();

}  // namespace basedatos

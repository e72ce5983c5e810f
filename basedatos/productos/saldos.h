#pragma once
// Stock balances. Every stock movement the database holds is a row of the
// view ProductosMovimientos; the balance of each product (the sum of its
// movements) and their number are kept in the table ProductosExistencias by
// triggers on every table a movement comes from, in the statement that writes
// the movement, so that a search of thousands of products reads its balances
// without summing the movements. The upgrade fills the table again from the
// view, for what was written before the triggers.
//
// A movement is a row of ProductosMovimientos (IdProducto, Origen, IdDocumento,
// Entrada, Salida, in units of the product):
//   purchases             in   the lines of purchases not void, in units
//                              (ComprasEntradasInventario)
//   supplier notes        out  the lines of supplier notes not void (goods
//                              returned to the supplier)
//   sales                 out  invoice lines (quantity times units of the
//                              package), the till's open accounts and
//                              pending lines included (their dishes are
//                              served), except the lines of void invoices
//                              and of back-office drafts (SwBorrador 1, not
//                              yet saved: nothing has left the shop)
//   customer notes        in   the lines of customer notes not void (goods
//                              returned by the customer)
//   other entries         in   ProductosOtrasEntradas: entries by kind, what a
//                              conversion or a production run makes
//   other exits           out  ProductosOtrasSalidas not void: exits by kind,
//                              losses, the recipe components of sold dishes,
//                              conversions and production materials; the
//                              components of a line of a void invoice do not
//                              count (the void sale gave them back)
//
// The table holds, per product, what these rows add up to; a header that turns
// void (or back) changes the rows of its lines, and an invoice that turns void
// also its lines' recipe exits. The header of a void invoice cannot be deleted
// while it has lines (kFacturaAnuladaConLíneas): without it they would count
// as sales again.
//
// ProductosKardex: each product that moved, with its balance (Saldo) and its
// number of movements (Movimientos); ProductosSaldos: every product with its
// balance (saldos, 0 without movements) and its number of movements
// (ContadorKardex); ProductosInventarios: IdProducto, Saldo, ContadorKardex of
// the same.
//
// SaldoProducto(product): the balance of one product (0 when it has no
// movement, NULL for no product id); IdKardex(product): its number of
// movements, so that the next movement of the product is IdKardex + 1. The
// C++ bodies serve SQLite; FuncionesSaldosPostgreSQL() gives the same rules
// in PL/pgSQL; the tests hold both to one table of cases.
#include "basedatos/esquema.h"
#include "plataforma/conexion.h"

#include <QString>
#include <vector>

namespace basedatos {

// What the database answers when the header of a void invoice with lines is deleted.
inline constexpr const char* kFacturaAnuladaConLíneas =
    "La factura anulada tiene líneas: bórrelas antes de borrar la factura";

// The table of kept balances, and the triggers that keep it with the fill of
// what was written before them, for one engine.
std::vector<Tabla> TablasSaldos();
std::vector<QString> GuionesSaldos(plataforma::Motor motor);
std::vector<Vista> VistasSaldos();
plataforma::Valor SaldoProducto(plataforma::Conexión& c, const plataforma::Valores& argumentos);
plataforma::Valor IdKardex(plataforma::Conexión& c, const plataforma::Valores& argumentos);
std::vector<QString> FuncionesSaldosPostgreSQL();
void RegistrarFuncionesSaldos();

}  // namespace basedatos

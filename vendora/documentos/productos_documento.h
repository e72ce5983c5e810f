#pragma once
// Product lines typed or scanned at the counter, and the discharge of a
// recipe's components. On the shared connection with the program's session
// values (comun::VariablesVendora).
#include "plataforma/decimal.h"

#include <QString>

// Writes one line for what the cashier typed: a product code or a serial
// number, optionally followed by "*" and a quantity (either decimal mark;
// "code*abc" is refused). Kinds: 1 sales invoice, 2 remission, 3 quote,
// 4 customer note. A presentation id above 0 sells that package price row of
// ProductosListaPrecio. An unknown code offers the quick product card
// ("SubProductoVentas"); a price of 0 asks for the price and, when the answer is
// a number above 0, offers to keep it as the product's price (any other answer
// leaves the line at 0). A scanned serial goes into the line's note and, on an
// invoice, into ProductosSeriales; a recipe product sold on an invoice or a
// remission discharges its components. The line, its serial and its exits are
// written together, or nothing. An invoice or remission line goes onto its
// open account, read locked (a paid, void or vanished account is refused with
// the reason); document "0" is the user's pending order, whose lines carry
// invoice 0 and the user until they move onto an account. Answers the new
// line's number, 0 when no line was written.
long long AgregarProductoDocumento(const QString& entrada, const QString& idDocumento, unsigned char tipo,
                                   unsigned char selector1, int selector2, plataforma::Decimal descuento, int idBodega,
                                   const QString& idPresentación);

// One stock exit per component of the product's recipe, tied to the invoice
// line sold: the recipe's quantity times the quantity sold, at the component's
// cost price. A product without recipe writes nothing and says so ("El producto
// no tiene una lista de productos para descargar"). Answers the exits written.
int DescargarComponentesProducto(long long idProducto, const QString& idFactura, long long línea,
                                 plataforma::Decimal cantidad);

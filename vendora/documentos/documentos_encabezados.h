#pragma once
// The point of sale's own header routines: the balance of a cash account for a
// new cash receipt, the header of a sales quote, and the totals of a document
// header recomputed from its lines. On the shared connection with the
// program's session values (comun::VariablesVendora).
#include <QString>

// The account's balance and the highest movement id of all accounts, joined by
// "|" ("0|..." for an account without a balance row; "...|0" when there is no
// movement yet). The balance is written with a decimal point.
QString DevolverSaldoCuentas(const QString& idCuenta);

// A new quote of the company for the customer, with the session user as its
// author and seller and the company's VAT switch: numbered with the locked
// counter ("CT", the company as two digits and the number as eight; Código the
// number padded to the session's digits). Its id, or "0" after showing why
// nothing was created.
QString NuevaCotización(const QString& idEmpresa, const QString& idCliente);

// Writes the totals of a document's lines into its header: gross sub total
// (price × quantity), discount (sub total × the line's fraction) and VAT
// ((sub total − discount) × rate, when the header charges VAT). Kinds: 1 sales
// invoice, 2 purchase, 4 supplier credit note, 8 customer note (which has no
// discount column). A document without lines keeps its totals; another kind
// does nothing. A failure is shown.
void AjustarTotales(const QString& idDocumento, short tipo);

#pragma once
// The till posts every document it writes that moves a debt or money, in the
// transaction that writes it, with the back office's posting procedures: an
// invoice (type 1), a cash receipt (3) or a payment voucher (4). A posting that
// fails throws ErrorBaseDatos with the reason, so the caller's transaction,
// and with it the whole operation, is undone.
#include "plataforma/conexion.h"
#include "telarin/grid/filas_editables.h"

#include <vector>

// Posts the document (or, for one marked void, removes its entry) inside the
// open transaction of `c`.
void ContabilizarDocumentoPuntoVenta(plataforma::Conexión& c, int tipoDocumento, long long idDocumento);

// Posts the invoice again as it now stands, after a change to what it holds: a
// numbered one gets its entry, a void one loses it; an open account
// (unnumbered, "*") has none and is left. For an account numbered on a cash
// day already closed, whose close counted it at what it was worth
// (basedatos::ComprobarCuentaDeDíaAbierto), a change that moves its entry is
// refused (ErrorBaseDatos, the caller's transaction undone); one that leaves
// the entry as it was passes.
void RecontabilizarFacturaPuntoVenta(plataforma::Conexión& c, long long idFactura);

// Posts the invoice again, and then the receipts that pay it (its deposits): a
// receipt's entry credits the customer its invoice names, so when that
// customer changes the deposits taken before follow it to the new one. For
// changes that leave its worth as it was (its customer, a deposit), also on
// an account of a closed day.
void RecontabilizarFacturaYAbonosPuntoVenta(plataforma::Conexión& c, long long idFactura);

// An account never posted whose own cash day closed meanwhile is posted on
// the open day `día` that numbers it now, whose close counts its sale: the
// closed day counted none of it. Called in the numbering's transaction, before
// the account is numbered; a day of 0 or less leaves the account alone.
void LlevarAlDíaQueNumera(plataforma::Conexión& c, long long idFactura, long long día);

// The open cash day `día` that is about to number an account, read in share
// mode on a server until the transaction ends, as the payment reads it (the
// close holds it for update): refused with "El día de caja ya se cerró." when
// it closed, and when it does not exist. A day of 0 or less (no day) passes.
void ComprobarDíaQueNumera(plataforma::Conexión& c, long long día);

// For screens: runs one statement that changes an account (its header or its
// lines) and posts the account again, in one transaction on the shared
// connection, so that a numbered account (one with a deposit) keeps an entry
// that says what it is worth, and its deposits stay with its customer; one
// numbered on a closed day is refused (RecontabilizarFacturaPuntoVenta).
// Answers 0 when done and 1 when refused, nothing
// written; the reason is shown unless `silencioso` is not 0 (as EjecutarSQL).
short EjecutarEnFacturaPuntoVenta(const QString& sentencia, const plataforma::Valores& valores, long long idFactura,
                                  short silencioso = 0);

// The observer of a grid whose rows are the lines of an account
// (FacturasDetalles): each line it writes or deletes re-posts the account that
// holds the line, in the write's own transaction, so that a numbered account
// (one with a deposit) keeps an entry that says what it is worth. Rows of other
// tables are left alone.
telarin::ObservadorEscrituras ObservadorLíneasFactura();

// Voids an invoice with the receipts that pay it, as the back office voids:
// each is marked void and its entry removed, in the caller's transaction.
// Refused ("El pago de la factura incluye otras facturas.") when one of those
// receipts also pays another invoice.
void AnularFacturaYRecibos(plataforma::Conexión& c, long long idFactura);

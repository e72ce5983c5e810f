#pragma once
// What holds a document so that it may no longer be changed, as one line in
// Spanish for the user:
//  - a sales invoice with a receipt line (not void) or a customer note (not
//    void) tied to it;
//  - a purchase with a voucher line or a supplier note tied to it;
//  - a customer or supplier note taken by a receipt or a voucher line;
//  - an invoice, a receipt or a voucher counted in a closed cash day
//    (CierreDiarioCaja.IdEstado not 0);
//  - any of these dated on or before its company's last closed month
//    (Cont_CierreMes).
// A closed month is named first, then a closed cash day, then what settles the
// document. The editors ask it when they open a document (read-only with the
// line shown) and again under the header's lock when they save it or discard a
// new one, so that what another workstation wrote meanwhile counts too.
#include "plataforma/conexion.h"

#include <QString>
#include <optional>

namespace basedatos {

enum class ClaseDocumento { FacturaVenta, Compra, NotaCliente, NotaProveedor, ReciboCaja, Egreso };

// The kind of a document by its header table ("Facturas", "Compras",
// "NotasDebito", "NotasCrédito", "RecibosCaja", "Egresos"); nothing for any
// other table.
std::optional<ClaseDocumento> ClaseDeEncabezado(const QString& encabezado);

// Why the document cannot be changed: closed month, closed cash day or what
// settles it ("Factura con el recibo 0003 y la nota 1: para cambiarla anule
// primero el recibo o haga una nota"); an empty text when nothing holds it (a
// document that does not exist included). Database errors reach the caller.
QString DocumentoRetenido(plataforma::Conexión& c, ClaseDocumento clase, long long id);

// Why a journal entry (AsientosContables.Id) cannot be changed nor its document
// posted again: dated on or before its company's last closed month ("Asiento
// del mes cerrado octubre de 2026: no se puede cambiar"); empty otherwise (an
// entry that does not exist included).
QString AsientoRetenido(plataforma::Conexión& c, long long idAsiento);

// The same, counting only the documents that settle it (receipts, vouchers,
// notes), not the closed periods.
QString DocumentoSaldado(plataforma::Conexión& c, ClaseDocumento clase, long long id);

}  // namespace basedatos

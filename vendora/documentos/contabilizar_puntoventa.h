#pragma once
// The till posts every document it writes that moves a debt or money, in the
// transaction that writes it, with the back office's posting procedures: an
// invoice (type 1), a cash receipt (3) or a payment voucher (4). A posting that
// fails throws ErrorBaseDatos with the reason, so the caller's transaction,
// and with it the whole operation, is undone.
#include "plataforma/conexion.h"

#include <vector>

// Posts the document (or, for one marked void, removes its entry) inside the
// open transaction of `c`.
void ContabilizarDocumentoPuntoVenta(plataforma::Conexión& c, int tipoDocumento, long long idDocumento);

// Posts the invoice again as it now stands: a numbered one gets its entry, a
// void one loses it; an open account (unnumbered, "*") has none and is left.
void RecontabilizarFacturaPuntoVenta(plataforma::Conexión& c, long long idFactura);

// Voids an invoice with the receipts that pay it, as the back office voids:
// each is marked void and its entry removed, in the caller's transaction.
// Refused ("El pago de la factura incluye otras facturas.") when one of those
// receipts also pays another invoice.
void AnularFacturaYRecibos(plataforma::Conexión& c, long long idFactura);

#pragma once
// What the day's close counts beyond the till's own documents.
//
// The back office's money in the till's drawer: a cash receipt or payment
// voucher written outside the till (it belongs to no cash day: IdCierre 0),
// dated a cash day's date, whose money went into (a receipt line, by the
// line's own account when it has one) or out of (a voucher) that cash day's
// account. The close lists it apart and adds it to the cash expected in the
// drawer; it changes no posting (each document is posted to its own payment
// account's ledger account already).
//
// One cash day counts each such document: the cash day that was open on that
// account when the document was written. While cash days are open, the first
// open one (lowest IdCierre) of that date on that account counts every such
// document no closed day kept; when it closes, the close keeps what it counted
// (CierreCajaOficina), the closed day reads what it kept from then on and no
// other day counts those documents again. A document written after the day that
// would count it closed goes to the next open day of that date and account, or
// to none when there is none: a closed day's close is never rewritten.
//
// The open tables of a close: the close keeps the tables still open when it
// closed the day (CierreCajaMesas), each with what its account owed then; a day
// not yet closed reads its open tables as they stand.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

// The views of the back office's money by cash day and of the close's open
// tables. They read only tables, so any view may read them.
//   CierreCajaOficinaPendiente: what each open cash day counts and has not
//     kept yet (IdCierre, Clase, IdPago, IdCuenta, Valor); Clase 0 a receipt
//     (Valor: what its lines took into the account), 1 a voucher (Valor: what it
//     paid out, net of its withholdings and discounts).
//   CierreCajaOficinaConsulta: the same for every cash day, a closed one's as
//     its close kept them.
//   CierreCajaMesasPendientes: the open tables of each open cash day (IdCierre,
//     IdFactura, IdMesa, Mesa, Debe), Debe what the account owes as its header
//     keeps it.
//   CierreCajaMesasConsulta: the same for every cash day, a closed one's as its
//     close kept them.
std::vector<Vista> VistasCajaOficina();

}  // namespace basedatos

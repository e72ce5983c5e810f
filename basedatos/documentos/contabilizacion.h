#pragma once
// The posting procedures of the database: one per document kind, each called
// with the document's id ("ActualizarFactura '25'"). Each reads the document,
// builds its journal entry under the company's and the products' accounts and
// puts it in place of the document's previous entry, in the transaction of the
// call: an entry that does not balance, a missing account or a missing document
// fails the call and leaves the previous entry as it was. The rules are written
// down in README.md, "Accounting rules of the posting procedures".
#include "basedatos/documentos/asientos.h"
#include "basedatos/tesoreria/valor_notas.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/decimal_fino.h"

#include <QDate>
#include <QString>
#include <optional>

namespace basedatos {

// Document types of AsientosContables.TipoDocumento and their procedures.
struct ProcedimientoContable {
    int tipoDocumento;
    const char* procedimiento;
    const char* tabla;  // the document's header table
    const char* llave;  // and its key column
};
// Types 1 to 11, 13, 14, 15, 18 and 19; 14 and 15 share "AjustarCuentas".
const std::vector<ProcedimientoContable>& ProcedimientosContables();
// The procedure of a type; empty for a type without one.
QString ProcedimientoDeTipo(int tipoDocumento);

// The entry of a type: nullptr for a type without procedure.
const ProcedimientoContable* ProcedimientoContableDeTipo(int tipoDocumento);

// Marks a document void (Facturas: IdEstado 2; the other tables: SwAnulado 1)
// and removes its journal entry, in the caller's transaction. Its number stays
// issued. Throws ErrorBaseDatos for a type without procedure or a document that
// does not exist.
void AnularDocumentoContable(plataforma::Conexión& c, int tipoDocumento, long long idRegistro);

// Posts, in the caller's transaction, a sales invoice (1) or a cash receipt (3)
// of the point of sale by the same rules as ActualizarFactura and
// ActualizarReciboCaja, while the document's number may still be being issued
// in that same transaction: an invoice without its number yet is posted all
// the same (the only difference), dated `fecha` when given (the day it takes
// its number). The caller then writes the entry's code: CódigoDocumento the
// invoice's CódigoFactura or the receipt's CódigoRecibo, and Observación
// TítuloAsiento(tipo) followed by that code. A document worth nothing (an
// account emptied) or void has its entry removed. Refuses, nothing written,
// as the posting procedures do (a missing account, an entry that does not
// balance). Answers the entry's Id, 0 when none is written.
long long ContabilizarPuntoVenta(plataforma::Conexión& c, int tipoDocumento, long long idRegistro,
                                 const QDate& fecha = QDate());
// ContabilizarPuntoVenta in two halves, for a caller that sends the
// document's read and the entry's statement (SentenciaAsiento) together with
// statements of its own. The read of the invoice (1) or receipt (3)
// `idRegistro`; with no id, of the receipt this connection wrote last (a
// server's only, read by its id's sequence).
plataforma::Sentencia LecturaPuntoVenta(int tipoDocumento, std::optional<long long> idRegistro);
// The entry ContabilizarPuntoVenta writes, from the rows its read gave; it may
// read more (the company's accounts when they changed, the withholdings).
// Refuses as ContabilizarPuntoVenta refuses; a document worth nothing or void
// is marked void (its entry is only removed).
Asiento AsientoPuntoVenta(plataforma::Conexión& c, int tipoDocumento, long long idRegistro, plataforma::Registros leída,
                          const QDate& fecha = QDate());
// What the Observación of an invoice's (1) or receipt's (3) entry says before
// the document's code; empty for the other types.
QString TítuloAsiento(int tipoDocumento);

// Money stored and posted is rounded to the cent, half away from zero, once
// per amount: each line's gross, discount and taxes, the header's discounts
// and tip, and each withholding. Every reader of what a sales document is
// worth (its editors, the invoice views and the header totals in SQL, the
// posting) takes these same amounts, so that what the customer owes and its
// account in the ledger end at exactly 0 after a receipt of what is owed.

// The single withholding of a sales invoice: sub-total × rate to the cent when
// it applies and the sub-total is strictly above its base, else 0. The rate
// keeps its places beyond four (9.66 per thousand is 0.00966).
plataforma::Decimal RetenciónVenta(bool aplica, plataforma::Decimal subTotal, plataforma::Decimal base,
                                   plataforma::DecimalFino tasa);

// A sales invoice line's amounts: gross = price × quantity to the cent;
// discount = gross × the discount rate to the cent + the discount amount to the
// cent; base = gross − discount; when the invoice charges taxes, the
// consumption tax (base × its rate to the cent) when its rate is above 0, else
// the VAT (base × its rate to the cent).
struct ImportesVenta {
    plataforma::Decimal bruto, descuento, base, iva, consumo;
};
ImportesVenta ImportesLíneaVenta(plataforma::Decimal precio, plataforma::Decimal cantidad, plataforma::Decimal tasaDescuento,
                                 plataforma::Decimal valorDescuento, plataforma::Decimal iva, plataforma::Decimal consumo,
                                 bool conImpuestos);
// The same for a unit price kept with eight places (a quote's price with its
// tax taken out): gross = price × quantity computed exactly, to the cent.
ImportesVenta ImportesLíneaVenta(plataforma::DecimalFino precio, plataforma::Decimal cantidad,
                                 plataforma::Decimal tasaDescuento, plataforma::Decimal valorDescuento, plataforma::Decimal iva,
                                 plataforma::Decimal consumo, bool conImpuestos);

// A note line's amounts as its posting takes them: gross = price × quantity to
// the cent; discount = gross × the discount rate to the cent + the discount
// amount to the cent; base = gross − discount; the taxes as the document the
// note returns charged them:
//  - a customer note's line, as the invoice line (ImportesLíneaVenta): when the
//    note charges taxes, the consumption tax (base × its rate to the cent) when
//    its rate is above 0, else the VAT (base × its rate to the cent);
//  - a supplier note's line, as the purchase line (LíneaCompra): the VAT when
//    the note charges VAT, and the healthy-food tax (base × its rate to the
//    cent) and the consumption tax always. A customer note's line bears no
//    healthy-food tax: an invoice line has none.
// The note editors show the same; valor_notas.h sums them in SQL. Either
// note's unit price keeps eight places (a price with its tax taken out, as the
// purchase line's): its gross is price × quantity computed exactly, to the
// cent.
struct ImportesNota {
    plataforma::Decimal bruto, descuento, base, impuesto, consumo, saludable;
};
ImportesNota ImportesLíneaNota(ClaseNota clase, plataforma::DecimalFino precio, plataforma::Decimal cantidad,
                               plataforma::Decimal tasaDescuento, plataforma::Decimal valorDescuento, plataforma::Decimal iva,
                               plataforma::Decimal consumo, plataforma::Decimal saludable, bool conIva);

// Registers the fifteen posting procedures with the platform's registry.
void RegistrarProcedimientosContables();

}  // namespace basedatos

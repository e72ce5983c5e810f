#pragma once
// What a credit note is worth, defined once in SQL for every reader: the
// supplier notes' and the customer notes' lists, the payables and receivables
// that a note naming a purchase or an invoice lowers, and the upgrade's check
// of the notes' entries. A note is worth what its posting credits the customer
// or debits the supplier (contabilizacion.cpp, Nota), amount by amount:
//  - each line: gross = price × quantity to the cent, less its rate of the gross
//    to the cent and its discount amount to the cent (the base); its VAT, the
//    base × the line's rate to the cent when the note charges VAT; its
//    consumption tax (ICO_Porcentaje), the base × that rate to the cent. A
//    customer note's line bears the consumption tax or VAT, never both, and
//    only when the note charges taxes (FacturarIva), as the invoice line; a
//    supplier note's line bears both, its consumption tax always, as the
//    purchase line (contabilizacion.h, ImportesLíneaNota);
//  - less the discount after the taxes (Descuento, to the cent);
//  - less its withholdings: its RetencionesDocumentos rows when it has any, each
//    to the cent, else the header's withholding and VAT withholding, each to the
//    cent.
// Whether the note names a purchase or an invoice changes nothing of its worth.
#include <QString>

namespace basedatos {

enum class ClaseNota { Proveedor, Cliente };

// The SQL of each amount for the note row named `n` (NotasCrédito for a
// supplier note, NotasDebito for a customer note).
QString BaseNotaSql(ClaseNota clase, const QString& n);
QString IvaNotaSql(ClaseNota clase, const QString& n);
QString IcoNotaSql(ClaseNota clase, const QString& n);
QString RetencionesNotaSql(ClaseNota clase, const QString& n);
QString DescuentoNotaSql(const QString& n);
// Base + VAT + consumption tax − discount after taxes − withholdings.
QString NetoNotaSql(ClaseNota clase, const QString& n);

}  // namespace basedatos

#pragma once
// What a credit note is worth, defined once in SQL for every reader: the
// supplier notes' and the customer notes' lists, the payables and receivables
// that a note naming a purchase or an invoice lowers, and the upgrade's check
// of the notes' entries. A note is worth what its posting credits the customer
// or debits the supplier (contabilizacion.cpp, Nota), amount by amount:
//  - each line: gross = price × quantity to the cent, less its rate of the gross
//    to the cent and its discount amount to the cent (the base); its VAT, the
//    base × the line's rate to the cent when the note charges VAT;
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
QString RetencionesNotaSql(ClaseNota clase, const QString& n);
QString DescuentoNotaSql(const QString& n);
// Base + VAT − discount after taxes − withholdings.
QString NetoNotaSql(ClaseNota clase, const QString& n);

}  // namespace basedatos

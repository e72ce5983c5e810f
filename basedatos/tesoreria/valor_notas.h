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
//    purchase line (contabilizacion.h, ImportesLíneaNota), and its healthy-food
//    tax (PorcentajeImpuestoVariable), the base × that rate to the cent,
//    always, as the purchase line; a customer note's line bears none;
//  - less the discount after the taxes (Descuento, to the cent);
//  - less its withholdings: its RetencionesDocumentos rows when it has any, each
//    to the cent, else the header's withholding and VAT withholding, each to the
//    cent.
// Whether the note names a purchase or an invoice changes nothing of its worth.
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/decimal_fino.h"

#include <QString>
#include <optional>

namespace basedatos {

enum class ClaseNota { Proveedor, Cliente };

// The SQL of each amount for the note row named `n` (NotasCrédito for a
// supplier note, NotasDebito for a customer note).
QString BaseNotaSql(ClaseNota clase, const QString& n);
QString IvaNotaSql(ClaseNota clase, const QString& n);
QString IcoNotaSql(ClaseNota clase, const QString& n);
QString SaludableNotaSql(ClaseNota clase, const QString& n);
QString RetencionesNotaSql(ClaseNota clase, const QString& n);
QString DescuentoNotaSql(const QString& n);
// Base + VAT + consumption tax + healthy-food tax − discount after taxes −
// withholdings.
QString NetoNotaSql(ClaseNota clase, const QString& n);

// What a note's line of a product takes when the product is picked, so that a
// note of one unit gives back exactly one unit of what was sold or bought: its
// price before taxes, its discount rate and discount amount, its VAT,
// consumption-tax and healthy-food-tax rates.
struct PrecioLíneaNota {
    plataforma::DecimalFino precio;
    plataforma::Decimal descuento;       // a fraction of the gross
    plataforma::Decimal valorDescuento;  // one unit's share of the document line's discount amount, to the cent
    plataforma::Decimal iva, consumo;
    plataforma::Decimal saludable;       // a purchase line's healthy-food tax rate; 0 otherwise
};

// From the first line of the product in the invoice (customer note) or the
// purchase (supplier note) the note names, as that line stores them, whatever
// the product's price or cost is today or the company's price setting;
// nothing when the document has no line of the product. With `empaque`, only
// a line of the product in that package counts (a price is per package).
std::optional<PrecioLíneaNota> PrecioNotaDeDocumento(plataforma::Conexión& c, ClaseNota clase, long long documento,
                                                     long long producto,
                                                     std::optional<long long> empaque = std::nullopt);

// A note that names no document (or whose document has no line of the
// product) takes the product as the invoice editor (customer note) or the
// purchase editor (supplier note) would: `precio` is the product's price in
// the company's list (a customer note) or its cost (a supplier note); the
// product's VAT and consumption-tax rates, and no healthy-food tax (the
// purchase editor leaves it to be typed). A customer note's price has the
// line's tax taken out when the company's prices include it (`ivaIncluido`),
// keeping eight places; a purchase takes the cost as it is.
PrecioLíneaNota PrecioNotaDeProducto(plataforma::Conexión& c, ClaseNota clase, long long producto, plataforma::Decimal precio,
                                     bool ivaIncluido);

// A price that includes its tax, without it: precio / (1 + tasa) to eight
// places (100 with 19 % is 84.03361345).
plataforma::DecimalFino PrecioSinImpuesto(plataforma::Decimal precio, plataforma::Decimal tasa);

}  // namespace basedatos

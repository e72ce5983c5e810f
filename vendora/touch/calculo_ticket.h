#pragma once
// The arithmetic of the ticket: each line's unit price, taxes and total from its
// stored values, and the order total, in exact decimals. Line totals and VAT
// amounts count in whole units and consumption-tax amounts to one decimal, as
// the ticket shows them; the order total is rounded to a whole number with halves
// going to the even neighbour (1235 less 0.5 and 1235 less 1.5 both give 1234).
#include "plataforma/decimal.h"

#include <vector>

namespace vendora::touch {

using plataforma::Decimal;

struct LineaTicket {
    Decimal precio;     // PrecioUnidad
    Decimal descuento;  // Descuento, a fraction
    Decimal cantidad;   // Cantidad
    Decimal iva;        // IvaPorcentaje, a fraction
    Decimal ico;        // ICO_Porcentaje, a fraction
};

struct ColumnasLinea {
    Decimal precioUnidad;  // after the discount, with the tax when the invoice carries taxes
    Decimal subtotal;      // (1 - D) x P x Q
    Decimal valorIva;      // whole units
    Decimal valorIco;      // one decimal
    Decimal total;         // whole units: subtotal + taxes
};

// With `aplicaIva` the line bears its consumption tax when that rate is above 0,
// else its VAT; never both. Without it, no tax.
ColumnasLinea CalcularLinea(const LineaTicket& l, bool aplicaIva);

struct TotalesTicket {
    Decimal sumaLineas;  // sum of the line totals
    Decimal iva;         // VAT total
    Decimal ico;         // consumption-tax total
    Decimal total;       // sum less the global discount, whole, halves to even
    Decimal neto;        // total less both taxes: what payment takes as the net
};
TotalesTicket Totalizar(const std::vector<ColumnasLinea>& líneas, Decimal descuentoGlobal);

// Halves to the even neighbour, to whole units.
Decimal RedondearParEntero(Decimal valor);

}  // namespace vendora::touch

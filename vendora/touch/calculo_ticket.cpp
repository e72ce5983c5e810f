/*
 * Computes a ticket in two steps: CalcularLinea turns each line into rounded columns, and
 * Totalizar adds those up and rounds the order total.
 */
#include "vendora/touch/calculo_ticket.h"

namespace vendora::touch {

Decimal RedondearParEntero(Decimal valor) {
    const std::int64_t u = valor.Unidades();
    const std::int64_t f = Decimal::Factor;
    std::int64_t entero = u / f;
    std::int64_t resto = u % f;
    // Division truncates toward zero, so negatives are shifted to a remainder of 0 or more: -2.5
    // becomes -3 and 0.5, and the odd -3 goes up to -2.
    if (resto < 0) {
        resto += f;
        entero -= 1;
    }
    // entero + resto/f with 0 <= resto < f
    if (resto * 2 > f || (resto * 2 == f && (entero % 2 != 0))) entero += 1;
    return Decimal(static_cast<long long>(entero));
}

ColumnasLinea CalcularLinea(const LineaTicket& l, bool aplicaIva) {
    ColumnasLinea c;
    const Decimal uno(1);
    const Decimal neto = l.precio * (uno - l.descuento);
    c.subtotal = (uno - l.descuento) * l.precio * l.cantidad;
    if (aplicaIva) {
        if (l.ico > Decimal(0)) {
            c.precioUnidad = neto * (uno + l.ico);
            c.valorIco = (l.ico * c.subtotal).Redondear(1);
        } else {
            c.precioUnidad = neto * (uno + l.iva);
            c.valorIva = (l.iva * c.subtotal).Redondear(0);
        }
    } else {
        c.precioUnidad = neto;
    }
    // Uses the unrounded tax, rounding once. Price 1000, discount 0.1, quantity 2 and VAT 0.19
    // give 1800 + 342 = 2142.
    c.total = (c.subtotal + l.iva * c.subtotal * Decimal(aplicaIva && !(l.ico > Decimal(0)) ? 1 : 0) +
               l.ico * c.subtotal * Decimal(aplicaIva && l.ico > Decimal(0) ? 1 : 0))
                  .Redondear(0);
    return c;
}

TotalesTicket Totalizar(const std::vector<ColumnasLinea>& líneas, Decimal descuentoGlobal) {
    TotalesTicket t;
    for (const ColumnasLinea& c : líneas) {
        t.sumaLineas += c.total;
        t.iva += c.valorIva;
        t.ico += c.valorIco;
    }
    t.total = RedondearParEntero(t.sumaLineas - descuentoGlobal);
    // Derived from the rounded total, so net plus both taxes equals it exactly.
    t.neto = t.total - t.iva - t.ico;
    return t;
}

}  // namespace vendora::touch

#pragma once
// What the quote editors share: the unit price a product brings into a quote
// line, a new customer through the contact editors, and copying a quote's lines
// into a sales invoice.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <QString>
#include <vector>

namespace telarin {
class BarrT;
}

namespace baseria::ventas {

// A product's sale price as a quote line takes it: rounded to whole units (a
// half goes to the even neighbour), then without VAT when prices include it.
plataforma::Decimal PrecioLíneaCotización(plataforma::Decimal precioVenta, plataforma::Decimal iva);
// True when the workstation's prices include VAT.
bool PreciosConIva();

// A new contact of kind 2 (a customer) through the employee and contact editor
// ("SubEmpleado", {"Nuevo", "2"}); it is made a customer. 0 when none was
// created: cancelled, not available ("Función no disponible" shown) or refused.
long long NuevoClienteCotización();
// The same through the contact card: the electronic one when the company
// invoices electronically (OpcionesIniciales.SwFacturarElectronica, read now).
long long NuevoClienteContacto();

// A bar of commands inside an editor (a grid's own bar): title, the button
// string (flags; help texts; captions) and one icon per button.
telarin::BarrT* BarraCotización(QWidget* padre, const QString& título, const QString& botones,
                                const std::vector<IconoBarra>& iconos);

// Copies every product line of quote `idCotización` (CotizacionesDetalles) into
// invoice `idFactura` with the same product, unit price, quantity and note and
// the discount `descuento` (a fraction, typed with a decimal comma or point),
// and every other line of the quote (CotizacionesDetallesOtros) the same way
// without discount. Nothing is recomputed: the invoice editor computes the
// amounts when it opens the invoice. Both copies are written or neither: a
// discount that is no number, an id that is no number or a database failure
// writes nothing, shows the message and answers false.
bool CrearDetalleFactura_de_Cotizacion(const QString& idCotización, const QString& descuento, const QString& idFactura);

}  // namespace baseria::ventas

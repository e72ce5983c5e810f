#pragma once
// What the quote editors share: the unit price a product brings into a quote
// line, a new customer through the contact editors, and copying a quote's lines
// into a sales invoice.
#include "baseria/editores/marco_documento.h"
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <QString>
#include <vector>

class QToolButton;

namespace telarin {
class BarrT;
}

namespace baseria::ventas {

// A product's sale price as a quote line takes it: rounded to whole units (a
// half goes to the even neighbour), then without VAT when prices include it.
plataforma::Decimal PrecioLíneaCotización(plataforma::Decimal precioVenta, plataforma::Decimal iva);
// The same kept with eight places, for the quote's lines (CotizacionesDetalles),
// whose price without its tax keeps them: what a line stores.
plataforma::Valor PrecioFinoLíneaCotización(plataforma::Decimal precioVenta, plataforma::Decimal iva);
// True when the workstation's prices include VAT.
bool PreciosConIva();

// A new contact of kind 2 (a customer) through the employee and contact editor
// ("SubEmpleado", {"Nuevo", "2"}); it is made a customer. 0 when none was
// created: cancelled, not available ("Función no disponible" shown) or refused.
long long NuevoClienteCotización();
// The same through the contact card: the electronic one when the company
// invoices electronically (OpcionesIniciales.SwFacturarElectronica, read now).
long long NuevoClienteContacto();
// A new contact through the same card, without a customer role (a company's
// legal representative); 0 when none was created.
long long NuevoContacto();

// The customer block of the quote and deal editors: the customer by name and by
// tax id, two list boxes bound to the same IdCliente (choosing in one loads the
// other, the address and the telephone), and a small "+" button beside them
// that creates a customer.
struct BloqueCliente {
    int cliente, nit, dirección, teléfono;  // header boxes, by index
    double x, y;                             // the name box's place, twips
    double anchoCliente = 5200, xNit = 0, anchoNit = 2200;  // xNit 0: right of the name box
    int página = -1;                                        // wizard page; -1: on the form
};
// Places the two customer boxes at their indexes of `d.cajas` (which must hold
// them) and makes them the party boxes that fill the address and telephone.
void CajasCliente(editores::DescripciónEditor& d, const BloqueCliente& b);
// The "+" button beside the tax-id box; a click runs NuevoClienteEn(f, b.cliente).
QToolButton* BotónNuevoCliente(editores::MarcoDocumento& f, const BloqueCliente& b);
// A new customer (NuevoClienteCotización) loaded into box `cliente` as if the
// user had chosen it, marked changed; nothing on a locked editor or when no
// customer was created. The id, or 0.
long long NuevoClienteEn(editores::MarcoDocumento& f, int cliente);

// A bar of commands inside an editor (a grid's own bar): title, the button
// string (flags; help texts; captions) and one icon per button.
telarin::BarrT* BarraCotización(QWidget* padre, const QString& título, const QString& botones,
                                const std::vector<IconoBarra>& iconos);

// Copies every product line of quote `idCotización` (CotizacionesDetalles) into
// invoice `idFactura` with the same product, unit price, quantity, VAT rate and
// note and the discount `descuento` (a fraction, typed with a decimal comma or
// point), and every other line of the quote (CotizacionesDetallesOtros) the same
// way without discount. Nothing is recomputed: the invoice editor computes the
// amounts when it opens the invoice. Both copies are written or neither: a
// discount that is no number, an id that is no number or a database failure
// writes nothing, shows the message and answers false.
bool CrearDetalleFactura_de_Cotizacion(const QString& idCotización, const QString& descuento, const QString& idFactura);

}  // namespace baseria::ventas

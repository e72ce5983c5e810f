/*
 * Gathers what the quote windows share: pricing a line, creating and choosing a customer, building
 * the toolbar, and turning a quote into invoice lines. For customers, CajasCliente describes the
 * two boxes and BotónNuevoCliente places a "+" beside them; its click goes through NuevoClienteEn,
 * which opens the contact card and puts the new id in the box. Prices depend on the shared setting
 * read by PreciosConIva. CrearDetalleFactura_de_Cotizacion stands apart and works only on the
 * database, in one transaction.
 */
#include "baseria/ventas/cotizaciones_funciones.h"

#include "basedatos/tesoreria/valor_notas.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/propiedades.h"
#include "plataforma/decimal_fino.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/textbox/textbox.h"

#include <QToolButton>

#include <optional>

namespace baseria::ventas {

using plataforma::Decimal;

bool PreciosConIva() { return comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1"); }

// The tax is a fraction, not a percentage: with tax-included prices, 119000 at 0.19 becomes 119000
// / 1.19 = 100000, while passing 19 would divide by 20. Rounding is applied to the sale price
// before the division, not to the quotient.
Decimal PrecioLíneaCotización(Decimal precioVenta, Decimal iva) {
    Decimal precio = compras::RedondearPar(precioVenta);
    if (PreciosConIva()) precio = precio / (Decimal(1) + iva);
    return precio;
}

// Follows the same rule as PrecioLíneaCotización, but the price without tax comes from
// PrecioSinImpuesto and keeps more decimals than a Decimal. Returning a Valor lets both cases
// share one type; when prices exclude the tax the two functions agree.
plataforma::Valor PrecioFinoLíneaCotización(Decimal precioVenta, Decimal iva) {
    const Decimal precio = compras::RedondearPar(precioVenta);
    if (!PreciosConIva()) return plataforma::Valor(precio);
    return basedatos::PrecioSinImpuesto(precio, iva).ComoValor();
}

namespace {
// An empty optional from the opener means that no window answered to that name, so the user is
// told. Whatever text did come back is trimmed and left to IdContactoVálido.
std::optional<long long> ContactoDe(const std::optional<QString>& r) {
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return std::nullopt;
    }
    return IdContactoVálido(r->trimmed());
}

// Answers 0 both when there is no contact and when ValidarCliente refuses it, so callers have a
// single value to test.
long long ClienteDe(const std::optional<QString>& r) {
    const std::optional<long long> id = ContactoDe(r);
    // The contact becomes a customer, so that the customer lists show it.
    if (!id || !ValidarCliente(QString::number(*id))) return 0;
    return *id;
}

// The contact card: the electronic one when the company invoices electronically.
std::optional<QString> AbrirFichaContacto() {
    // Stays false when the options row is missing or the query fails. The error is dropped
    // deliberately here: not knowing the setting opens the ordinary card instead of stopping the
    // user from creating a contact.
    bool electrónica = false;
    try {
        plataforma::Registros r =
            comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT SwFacturarElectronica FROM OpcionesIniciales WHERE Id = 0"));
        electrónica = !r.Fin() && r.Campo(0).Entero() != 0;
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    return AbrirPorNombre(electrónica ? QStringLiteral("SubContactoElectronico") : QStringLiteral("SubContacto"),
                          {QStringLiteral("Nuevo")});
}
}  // namespace

long long NuevoClienteCotización() {
    return ClienteDe(AbrirPorNombre(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("2")}));
}

// Differs from NuevoContacto in going through ClienteDe: the contact is also made a customer.
// NuevoContacto answers the id of a contact that may not be one.
long long NuevoClienteContacto() { return ClienteDe(AbrirFichaContacto()); }

long long NuevoContacto() { return ContactoDe(AbrirFichaContacto()).value_or(0); }

// Replaces two boxes that must already exist in d.cajas, as at() throws for an index outside it.
// Both are bound to IdCliente, one showing the company and the other the document number, and
// registering them together in cajasParte marks them as the same party.
void CajasCliente(editores::DescripciónEditor& d, const BloqueCliente& b) {
    // With no position given, the document box goes 120 twips after the name box: x 240 and width
    // 4000 give 4360. BotónNuevoCliente repeats this formula, so change both or the button will
    // part from the box.
    const double xNit = b.xNit > 0 ? b.xNit : b.x + b.anchoCliente + 120;
    editores::CajaDocumento nombre = CajaVenta("IdCliente", "Cliente", b.x, b.y, b.anchoCliente, 0, 2, "ClientesConsulta",
                                               "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    editores::CajaDocumento nit = CajaVenta("IdCliente", "NIT O C.C.", xNit, b.y, b.anchoNit, 0, 2, "ClientesConsulta",
                                            "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    nombre.página = nit.página = b.página;
    d.cajas.at(std::size_t(b.cliente)) = nombre;
    d.cajas.at(std::size_t(b.nit)) = nit;
    d.cajasParte = {b.cliente, b.nit};
    d.parte = editores::InformaciónCliente(b.dirección, b.teléfono);
}

// Puts the button 60 twips after the document box: a box at 4360 that is 1800 wide gives 6220. The
// parent, which also owns the button, is the background of the block's page, or the form itself
// when the page is negative or beyond those that exist; on the wrong parent the button would not
// follow its page.
QToolButton* BotónNuevoCliente(editores::MarcoDocumento& f, const BloqueCliente& b) {
    const double xNit = b.xNit > 0 ? b.xNit : b.x + b.anchoCliente + 120;
    QWidget* padre = b.página >= 0 && std::size_t(b.página) < f.Fondo.size() ? f.Fondo[std::size_t(b.página)] : &f;
    auto* cmd = new QToolButton(padre);
    cmd->setObjectName(QStringLiteral("Cmd"));
    cmd->setText(QStringLiteral("+"));
    cmd->setToolTip(QStringLiteral("Crear un nuevo cliente"));
    UbicarTwips(cmd, xNit + b.anchoNit + 60, b.y + 255, 330, 300);
    const int cliente = b.cliente;
    // The index is captured by value because the block may be gone by the time of the click. The
    // form is the connection's context, so the connection ends when the form is destroyed.
    QObject::connect(cmd, &QToolButton::clicked, &f, [&f, cliente] { NuevoClienteEn(f, cliente); });
    return cmd;
}

// Answers 0 without opening anything on a locked or closed document, and also 0 when no customer
// results; in both cases the box is left untouched.
long long NuevoClienteEn(editores::MarcoDocumento& f, int cliente) {
    if (f.SoloLectura() || f.Cerrada()) return 0;
    const long long id = NuevoClienteCotización();
    if (id == 0) return 0;
    telarin::TextBox* caja = f.Txt.at(std::size_t(cliente));
    caja->LlenarDatos(plataforma::Valor(id), 0, 1);
    // Emitted explicitly so that the listeners of the box react to the new customer as to a change
    // of value. It comes after the box is filled, so they find the new id in it.
    emit caja->CambioValor(plataforma::Valor(QString::number(id)));
    return id;
}

// The number of buttons is taken from the icons, so the text in botones must describe the same
// number in the same order. Icons are written as BotonIcon0, BotonIcon1 and so on, and the whole
// set is applied at once by LeerPropiedades.
telarin::BarrT* BarraCotización(QWidget* padre, const QString& título, const QString& botones,
                                const std::vector<IconoBarra>& iconos) {
    auto* b = new telarin::BarrT(padre);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), título);
    p.Escribir(QStringLiteral("CantidadBotones"), int(iconos.size()));
    p.Escribir(QStringLiteral("PropiedadesBotones"), botones);
    for (std::size_t i = 0; i < iconos.size(); ++i)
        p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
    b->LeerPropiedades(p);
    return b;
}

// Copies the quote's lines to an existing invoice, first the products and then the other items,
// each group by Número. The three texts are checked before the database is touched: an empty
// discount counts as 0, while an id or a discount that cannot be read gives a message and false. A
// quote without lines still answers true.
bool CrearDetalleFactura_de_Cotizacion(const QString& idCotización, const QString& descuento, const QString& idFactura) {
    bool okCotización = false, okFactura = false;
    const long long cotización = idCotización.trimmed().toLongLong(&okCotización);
    const long long factura = idFactura.trimmed().toLongLong(&okFactura);
    const QString textoDescuento = comun::ConvertirPunto(descuento.trimmed());
    const std::optional<Decimal> d = textoDescuento.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::Leer(textoDescuento);
    if (!okCotización || !okFactura || !d) {
        plataforma::MsgBox(QStringLiteral("La cotización '%1', la factura '%2' o el descuento '%3' no es un número válido.")
                               .arg(idCotización, idFactura, descuento),
                           plataforma::Crítico);
        return false;
    }
    auto c = comun::ConexiónCompartida();
    try {
        // A quote's price with its tax taken out keeps eight places; the
        // invoice line keeps four, as the invoice editor's own division
        // leaves it (half away from zero), so that every reader of the
        // invoice, on either engine, takes the same price.
        const auto precioFactura = [](const plataforma::Valor& v) {
            // A price that is null or empty is passed on as it is, so it does not turn into a
            // number on the invoice.
            if (v.EsNulo() || v.EsVacío()) return v;
            // For example, 100000 with a 0.19 tax taken out is quoted as 84033.61344538 and
            // invoiced as 84033.6134.
            return plataforma::Valor(plataforma::DecimalFino::DesdeValor(v).ADecimal());
        };
        // Both groups of lines share one transaction, so a failure in the second also undoes the
        // first and the invoice is not left with half a quote.
        plataforma::EnTransacción(*c, [&] {
            // The line keeps the quote's taxes: its VAT and its consumption tax.
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT IdProducto, PrecioUnidad, Cantidad, Nota, COALESCE(IvaPorcentaje, 0), "
                               "COALESCE(ICO_Porcentaje, 0) FROM CotizacionesDetalles WHERE IdCotización = ? ORDER BY Número"),
                {cotización});
            for (; !r.Fin(); r.MoverSiguiente())
                c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, PrecioUnidad, Cantidad, Nota, "
                                           "Descuento, IvaPorcentaje, ICO_Porcentaje) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {factura, r.Campo(0), precioFactura(r.Campo(1)), r.Campo(2), r.Campo(3), *d, r.Campo(4),
                             r.Campo(5)});
            plataforma::Registros o = c->Consultar(
                QStringLiteral("SELECT IdProducto, PrecioUnidad, Cantidad, Nota, COALESCE(IvaPorcentaje, 0) "
                               "FROM CotizacionesDetallesOtros WHERE IdCotización = ? ORDER BY Número"),
                {cotización});
            // These lines carry neither the discount nor a consumption tax: both columns are left
            // out of the insert and take whatever the table gives by default.
            for (; !o.Fin(); o.MoverSiguiente())
                c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, PrecioUnidad, Cantidad, Nota, "
                                           "IvaPorcentaje) VALUES (?, ?, ?, ?, ?, ?)"),
                            {factura, o.Campo(0), precioFactura(o.Campo(1)), o.Campo(2), o.Campo(3), o.Campo(4)});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The message is shown here, so a caller that gets false need not report the database
        // error again.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return false;
    }
    return true;
}

}  // namespace baseria::ventas

/*
 * Shows and edits a deal on one product, with its customer, representative, price and ways of
 * payment, beside the figures of the quote and the invoice it points to. A static description
 * gives the document frame its tables, boxes, grid columns and totals, and the constructor adds
 * the titles, buttons and display boxes around them. Opening lets the frame load the record and
 * then reads the quote and the invoice into four decimal fields. The totals are worked out from
 * those fields and the price boxes, so a change of quote, invoice, product, price or discount ends
 * in a recalculation. Other code reaches the form through the opener registered by name.
 */
#include "baseria/negocios/sub_negocio_producto.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/negocios/negocios_funciones.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QToolButton>

#include <tuple>

namespace baseria::negocios {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;
using ventas::CajaVenta;
using EditorNegocioProducto = SubNegocioProducto;

namespace {

constexpr double kAnchoNegocioProducto = 11400, kAltoNegocioProducto = 10300;
// The rows of the form, twips from its top.
constexpr double kFilaFechasNegocioProducto = 700, kTítuloClienteNegocioProducto = 1320, kFilaClienteNegocioProducto = 1620, kFilaDirecciónNegocioProducto = 2200, kFilaRepresentanteNegocioProducto = 2780,
                 kTítuloProductoNegocioProducto = 3420, kFilaProductoNegocioProducto = 3720, kFilaPrecioNegocioProducto = 4300, kTítuloCotizaciónNegocioProducto = 4940,
                 kFilaCotizaciónNegocioProducto = 5240, kTítuloFacturaNegocioProducto = 5880, kFilaFacturaNegocioProducto = 6180, kFilaObservaciónNegocioProducto = 6780,
                 kArribaGrid = 8300;

// Shared by the description and the new customer button, so that both are placed from the same
// row.
ventas::BloqueCliente BloqueClienteNegocio() {
    return {EditorNegocioProducto::kCliente, EditorNegocioProducto::kNit, EditorNegocioProducto::kDirección, EditorNegocioProducto::kTeléfono, 240, kFilaClienteNegocioProducto};
}

DescripciónEditor DescripciónNegocio() {
    DescripciónEditor d;
    // editor, header, details, key, code box, first locked box, buttons hidden by the lock (1 to 3).
    d.variación = {"SubNegocioProducto", "Negocios", "NegociosFormaPago", "IdNegocio", EditorNegocioProducto::kCódigo, 0, 3,
                   false, false, 0, ""};
    d.variación.númeroLíneas = QStringLiteral("Id");
    d.título = QStringLiteral("NEGOCIO");
    d.botones = QStringLiteral("0|0|0|0;|Grabar los cambios y salir|Agregar forma de pago|Borrar forma de pago;|||");
    // In the same order as the tooltips above. The lock hides buttons 1 to 3, so the exit button
    // must stay first to remain usable in a read-only deal.
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle};
    d.ancho = kAnchoNegocioProducto;
    d.alto = kAltoNegocioProducto;
    // Boxes placed here lie wholly off the form (the wider ends at -4000 + 1600 = -2400) but still
    // belong to the record.
    const double fuera = -4000;
    // The order matters: boxes are reached by their position through the k constants, so one added
    // or moved here needs the same change there. The two empty entries keep the customer's places
    // until CajasCliente fills them below.
    d.cajas = {
        CajaVenta("Código", "", fuera, fuera, 1200, 0, 0, "", "", true),
        CajaVenta("Fecha", "Fecha", 240, kFilaFechasNegocioProducto, 1500, 26),
        CajaVenta("FechaEntrega", "Fecha entrega", 1860, kFilaFechasNegocioProducto, 1500, 26),
        CajaDocumento(),  // the customer block
        CajaDocumento(),
        CajaVenta("DirecciónCliente", "Dirección", 240, kFilaDirecciónNegocioProducto, 5200),
        CajaVenta("TeléfonoCliente", "Teléfono", 5560, kFilaDirecciónNegocioProducto, 2200),
        CajaVenta("IdProducto", "Descripción del producto", 240, kFilaProductoNegocioProducto, 5200, 0, 2, "CotizaciónConfProductosConsulta",
                  "IdProducto,NombreProducto,PrecioVenta"),
        CajaVenta("Referencia", "Referencia", 5560, kFilaProductoNegocioProducto, 2200),
        CajaVenta("Precio", "Valor", 240, kFilaPrecioNegocioProducto, 1800, 7),
        CajaVenta("Descuento", "Descuento", 2160, kFilaPrecioNegocioProducto, 1200, 12),
        CajaVenta("Observación", "Observación", 240, kFilaObservaciónNegocioProducto, 10920),
        CajaVenta("IdAsesor", "Asesor", 6120, kFilaRepresentanteNegocioProducto, 5040, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaVenta("IdEmpresa", "", 3480, kFilaFechasNegocioProducto, 4000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        CajaVenta("IdCotización", "Código", 240, kFilaCotizaciónNegocioProducto, 1800, 0, 2, "Cotizaciones", "IdCotización,Código"),
        CajaVenta("IdFacturaVenta", "Código", 240, kFilaFacturaNegocioProducto, 1800, 0, 2, "Facturas", "IdFactura,CódigoFactura", true),
        CajaVenta("IdRepresentante", "Representante legal de la empresa", 240, kFilaRepresentanteNegocioProducto, 5200, 0, 2,
                  "ContactosConsulta", "IdContacto,Nombre"),
    };
    d.txtEmpresa = EditorNegocioProducto::kEmpresa;
    ventas::CajasCliente(d, BloqueClienteNegocio());
    d.columnas = QStringLiteral("Descripcion|Descripcion|7600|0|0|0||||0|0|0||;%|TotalIva|1200|1|0|3||||0|0|0||;");
    // In the order of the indexes AjustarTotales writes: the deal, the quote, what the invoice
    // still owes.
    d.totales = {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("Debe")};
    d.formatoTotales = 7;
    auto lugar = [](double x, double y) {
        CajaDocumento k;
        k.x = x, k.y = y, k.ancho = 1800;
        return k;
    };
    // One place for each total, in the same order, 120 twips after the last box of its row: the
    // quote's discount ends at 5700 + 1380 = 7080, so its total starts at 7200.
    d.lugaresTotales = {lugar(3480, kFilaPrecioNegocioProducto), lugar(7200, kFilaCotizaciónNegocioProducto), lugar(7680, kFilaFacturaNegocioProducto)};
    return d;
}

// The constant exists only so that its initialisation registers the opener. Arguments left out
// read as empty text, which gives an existing record and a lock of 0.
const bool registradoNegocioProducto = [] {
    RegistrarAbridor(QStringLiteral("SubNegocioProducto"), [](const QStringList& a) {
        return SubNegocioProducto::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubNegocioProducto::SubNegocioProducto(QWidget* padre) : MarcoDocumento(DescripciónNegocio(), padre) {
    TítuloBloque(this, QStringLiteral("Información del cliente"), 240, kTítuloClienteNegocioProducto, 6000);
    TítuloBloque(this, QStringLiteral("Información del producto"), 240, kTítuloProductoNegocioProducto, 6000);
    TítuloBloque(this, QStringLiteral("Información de la cotización"), 240, kTítuloCotizaciónNegocioProducto, 6000);
    TítuloBloque(this, QStringLiteral("Información sobre la facturación"), 240, kTítuloFacturaNegocioProducto, 6000);
    TítuloBloque(this, QStringLiteral("Forma de pago"), 240, kArribaGrid - 300, 6000);
    Txt[kEmpresa]->setOcultarBorde(1);
    Txt[kFecha]->setAlignment(telarin::TextBox::Centro);
    Txt[kFechaEntrega]->setAlignment(telarin::TextBox::Centro);
    Txt[kObservación]->setMultiLine(true);
    // Moved 240 down to leave room for the caption. The box ends at 6780 + 240 + 900 = 7920, just
    // above the payment title at 8000.
    UbicarTwips(Txt[kObservación], 240, kFilaObservaciónNegocioProducto + 240, 10920, 900);

    auto* rótulo = new QLabel(QStringLiteral("NEGOCIO No"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(rótulo, 7900, kFilaFechasNegocioProducto, 3260, 280);
    UbicarTwips(LblCódigo, 7900, kFilaFechasNegocioProducto + 260, 3260, 420);

    // Date, value and discount, in the column order of the SELECT in LlenarCotización.
    TxtCot = {CajaMostrada(this, QStringLiteral("Fecha"), 2160, kFilaCotizaciónNegocioProducto, 1500, 26),
              CajaMostrada(this, QStringLiteral("Valor"), 3780, kFilaCotizaciónNegocioProducto, 1800, 7),
              CajaMostrada(this, QStringLiteral("Descuento"), 5700, kFilaCotizaciónNegocioProducto, 1380, 12)};
    TxtFac = {CajaMostrada(this, QStringLiteral("Fecha"), 2160, kFilaFacturaNegocioProducto, 1500, 26),
              CajaMostrada(this, QStringLiteral("Valor"), 3780, kFilaFacturaNegocioProducto, 1800, 7),
              CajaMostrada(this, QStringLiteral("Pagado"), 5700, kFilaFacturaNegocioProducto, 1800, 7)};

    Cmd0 = ventas::BotónNuevoCliente(*this, BloqueClienteNegocio());
    Cmd0->setObjectName(QStringLiteral("Cmd0"));
    Cmd1 = new QToolButton(this);
    Cmd1->setObjectName(QStringLiteral("Cmd1"));
    Cmd1->setText(QStringLiteral("+"));
    Cmd1->setToolTip(QStringLiteral("Crear un nuevo representante"));
    UbicarTwips(Cmd1, 240 + 5200 + 60, kFilaRepresentanteNegocioProducto + 255, 330, 300);
    QObject::connect(Cmd1, &QToolButton::clicked, this, [this] { NuevoRepresentante(); });

    UbicarTwips(MS, 240, kArribaGrid, kAnchoNegocioProducto - 480, kAltoNegocioProducto - kArribaGrid - 200);
}

// Only "1", spaces aside, opens a new deal; other text opens the record of that id.
QString SubNegocioProducto::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubNegocioProducto>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The four figures and the display boxes are emptied first because the fill methods assign only
// when they get a result, and a deal without a quote or invoice would otherwise keep the previous
// one's. The quote filter is lifted before the load, and set again once the customer is known.
// Recalcular comes last, since it needs the figures just read.
void SubNegocioProducto::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    precioCotización_ = descuentoCotización_ = netoFactura_ = pagadoFactura_ = Decimal();
    for (telarin::TextBox* t : TxtCot) t->LlenarDatos(Valor(), 0);
    for (telarin::TextBox* t : TxtFac) t->LlenarDatos(Valor(), 0);
    Txt[kCotización]->setFiltroCombo(QString());
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    LlenarCotización();
    LlenarFactura();
    FiltrarCotizaciones(Txt[kCotización], Txt[kCliente]->Text());
    Cmd0->setVisible(!SoloLectura());
    Cmd1->setVisible(!SoloLectura());
    Recalcular();
}

// Discounts are fractions of the price: 1,000,000 with 0.1 gives 900,000. What is owed is net less
// paid, so 900,000 with 300,000 paid leaves 600,000.
void SubNegocioProducto::AjustarTotales(std::vector<Decimal>& t) const {
    const Decimal precio = Txt[kPrecio]->Text().Decimal();
    t[TotalNegocio] = precio - Txt[kDescuento]->Text().Decimal() * precio;
    t[TotalCotización] = precioCotización_ - descuentoCotización_ * precioCotización_;
    t[Debe] = netoFactura_ - pagadoFactura_;
}

// The date goes only to its box; price and discount are also kept, in that order, for
// AjustarTotales.
void SubNegocioProducto::LlenarCotización() {
    if (const auto c = MostrarCotización(QStringLiteral("SELECT Fecha, Precio, Descuento FROM Cotizaciones WHERE IdCotización = ?"),
                                         IdDe(Txt[kCotización]->Text()), TxtCot))
        std::tie(precioCotización_, descuentoCotización_) = *c;
}

void SubNegocioProducto::LlenarFactura() {
    if (const std::optional<FacturaNegocio> f = MostrarFactura(IdDe(Txt[kFactura]->Text()), TxtFac)) {
        netoFactura_ = f->neto;
        pagadoFactura_ = f->pagado;
    }
}

void SubNegocioProducto::CambioEncabezado(int índice, const Valor& valor) {
    switch (índice) {
    case kCliente:
    case kNit: FiltrarCotizaciones(Txt[kCotización], valor); break;
    // The value carries the columns listed for the product box, split by bars, so the price is the
    // third: "15|Mesa|250000" gives 250000. Changing that list moves the index.
    case kProducto: {
        // The product's sale price becomes the deal's price.
        const QString precio = valor.TextoInvariante().section(u'|', 2, 2).trimmed();
        // A price that cannot be read leaves the present one in place.
        if (const std::optional<Decimal> p = Decimal::Leer(comun::ConvertirPunto(precio)))
            Txt[kPrecio]->LlenarDatos(Valor(*p), 0, 1);
        break;
    }
    // Reads the box and not the value received, so the box must already hold the new choice.
    case kCotización: LlenarCotización(); break;
    case kFactura: LlenarFactura(); break;
    default: break;
    }
    // Runs for the default case too, which is how an edit of the price or the discount reaches the
    // deal's total.
    Recalcular();
}

void SubNegocioProducto::NuevoCliente() { ventas::NuevoClienteEn(*this, kCliente); }

void SubNegocioProducto::NuevoRepresentante() {
    // Hiding the button covers only a read-only deal; this also stops a closed one.
    if (SoloLectura() || Cerrada()) return;
    const long long id = ventas::NuevoContacto();
    // An id of 0 means no contact came back, and the present representative stays.
    if (id != 0) Txt[kRepresentante]->LlenarDatos(Valor(id), 0, 1);
}

}  // namespace baseria::negocios

/*
 * Edits an electronic sales invoice directly on the document frame, adding a withholding grid and
 * a payment panel to the lines. Línea computes a line's amounts, and the cells, the totals and the
 * saved columns are all taken from it. A recount passes through AjustarTotales, which fills the
 * header boxes, sets the net payable and recomputes the stored withholdings. Rows of the two extra
 * grids are written while the editor is open, so those actions run inside AnotarEscrituras, which
 * lets them be undone on discarding. The flag abierta_ keeps the opening itself from changing
 * boxes or withholdings.
 */
#include "baseria/ventas/sub_factura_electronica.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "plataforma/decimal_fino.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

namespace baseria::ventas {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// The header boxes 0 to 7 are the sales invoice's (CajaFactura); its
// boxes are placed through the invoice's builder (CajaVenta).

constexpr double kAnchoFacturaElectrónica = 14400, kAltoFacturaElectrónica = 10400;
constexpr double kArribaLíneasFacturaElectrónica = 2720, kAbajoLíneasFacturaElectrónica = 7000;   // the line grid
constexpr double kArribaRetencionesFacturaElectrónica = 7100;                    // the withholding grid's buttons and caption

// Positions matter: InformaciónCliente reads days at 4, salesperson at 7 and currency at 9, and
// NuevoCliente takes address and telephone from 2 and 3. The NIT list below differs only in field
// 1, so one reader serves both.
const char* const kClientesFacturaElectrónica =
    "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,IdMoneda,"
    "Descuento,SWCree";
const char* const kClientesNitFacturaElectrónica =
    "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,IdMoneda,"
    "Descuento,SWCree";

// Builds the whole description anew instead of starting from the basic invoice's. Only the first
// eight boxes keep the places of CajaFactura; the rest follow this editor's own order.
DescripciónEditor DescripciónFacturaElectrónica() {
    DescripciónEditor d;
    // No renumbering: the company box is locked.
    d.variación = {"SubFacturaElectronica", "Facturas", "FacturasDetalles", "IdFactura", kCódigo, 0, 8, true, true, 1, ""};
    d.título = QStringLiteral("FACTURA DE VENTA");
    d.botones = QStringLiteral(
        "0|0|0|0|0|0|0|0|0|0;|Grabar y salir|Agregar Item de factura|Borrar Items de la factura|"
        "Agregar observación del producto|Configuración detallada del Items|Descuento de Items|Ver forma de pago|"
        "Ingresar seriales del Esquipo|Ver asiento contable;|||||||||");
    d.iconos = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Precio,  IconoBarra::Imprimir,
                IconoBarra::Serial, IconoBarra::Producto};
    d.ancho = kAnchoFacturaElectrónica;
    d.alto = kAltoFacturaElectrónica;
    // Boxes placed at this coordinate lie outside the form. They still load and hold their fields,
    // which the code reads as it reads the visible ones, such as the customer's discount.
    const double fuera = -4000;
    const double f1 = 900, f2 = 1480, f3 = 2060, abajo = kAltoFacturaElectrónica - 700;
    // The order is the index by which the code reaches Txt, so a box inserted in the middle would
    // shift the later ones. Customer and NIT hold the same field, IdCliente, shown by name and by
    // document number.
    d.cajas = {
        CajaVenta("CódigoFactura", "", fuera, fuera, 1200),
        CajaVenta("FechaFactura", "Fecha", 240, f1, 1400, 26),
        CajaVenta("FechaVencimiento", "Vence", 1760, f1, 1400, 26, 0, "", "", true),
        CajaVenta("IdCliente", "Cliente:", 3280, f1, 3950, 0, 2, "ClientesConsulta", kClientesFacturaElectrónica),
        CajaVenta("IdCliente", "NIT O C.C.:", 7700, f1, 1900, 0, 2, "ClientesConsulta", kClientesNitFacturaElectrónica),
        CajaVenta("DirecciónCliente", "Dirección:", 240, f2, 3700),
        CajaVenta("TeléfonoCliente", "Teléfono:", 4060, f2, 1700),
        CajaVenta("IdVendedor", "Vendedor:", 5880, f2, 3000, 0, 2, "Contactosconsulta", "IdContacto,Nombre"),
        CajaVenta("SubTotalBruto", "Venta bruta", 240, abajo, 1700, 7, 0, "", "", true),
        CajaVenta("Des_Antes_Impuestos", "Descuento en Items", 2060, abajo, 1700, 7, 0, "", "", true),
        CajaVenta("ValorImpuesto", "Impuestos", 3880, abajo, 1700, 7, 0, "", "", true),
        CajaVenta("DescuentoGlobal", "", 5700, abajo, 1700, 7),
        CajaVenta("PUC_Debito", "Debitese:", 240, f3, 4000, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
        CajaVenta("TotalRetenciones", "Total retenciones", 11560, kArribaRetencionesFacturaElectrónica + 360, 1800, 6, 0, "", "", true),
        CajaVenta("IdElaborado", "Elaborado:", 9000, f2, 2700, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaVenta("Retención", "", fuera, fuera, 1200, 12),
        CajaVenta("BaseRetención", "", fuera, fuera, 1200, 7),
        CajaVenta("Numeración", "", fuera, fuera, 1600),
        CajaVenta("IdEmpresa", "", fuera, fuera, 2600, 0, 2, "EmpresasContables", "IdEmpresa,Nombre,FacturarIVA", true),
        CajaVenta("SWListaPrecioCliente", "Tipo cliente:", 11820, f2, 2340, 0, 2, "ClientesListaPrecio",
          "Id,NombreLista,PorcentajeDescuento", true),
        CajaVenta("IdDespacho", "Pedido", 9720, f1, 1500, 0, 2, "Despachos", "IdDespacho,CódigoDespacho"),
        CajaVenta("IdMoneda", "Moneda:", 4360, f3, 2000, 0, 2, "MonedasCambio", "Id,Moneda", true),
        CajaVenta("ValorTRM", "TRM", 6480, f3, 1300, 8, 0, "", "", true),
        CajaVenta("SubTotalBaseImpuestos", "", fuera, fuera, 1200, 7),
        CajaVenta("Observaciones", "Observación", 7900, f3, 6260),
        CajaVenta("DescuentoCliente", "", fuera, fuera, 1200, 13),
        CajaVenta("CódigoRemisión", "Orden compra", 11340, f1, 1700),
    };
    d.txtFecha = kFecha;
    d.txtEmpresa = SubFacturaElectronica::kEmpresa;
    // The place of Numeración in the list above, counting from 0; it must follow if boxes are
    // added before it.
    d.txtNumeración = 17;
    d.cajasParte = {kCliente, kNit};
    d.parte = editores::InformaciónCliente(kDirección, kTeléfono);
    d.columnaAnulado = QStringLiteral("IdEstado");
    d.valorAnulado = 2;
    // The amount columns show what the line's stored values give; none of them is typed.
    d.columnas = QStringLiteral(
        "IdProducto|Código|1200|2|0|2|Productos_FE|IdProducto,CódigoProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto,IdEmpaque,NombreEmpaque,UnidadesxEmpaque,"
        "IdTipoImpuesto,SwExigirSerial||0|0|0||ListaVentas=1|2;"
        "IdProducto|Descripción|5000|0|0|2|Productos_FE|IdProducto,NombreProducto,CódigoProducto,PrecioVenta,"
        "IvaPorcentaje,PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto,IdEmpaque,NombreEmpaque,"
        "UnidadesxEmpaque,IdTipoImpuesto,SwExigirSerial|Nota|0|0|0||ListaVentas=1|2;"
        "Cantidad|Cant.|1000|1|2|0||||0|0|0|||2;"
        "IdEmpaque|Medida|960|2|0|2|ProductosEmpaqueConsulta|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0|||2;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0|||2;"
        "IdTipoImpuesto|Tipo Impuesto|900|2|0|2|Conf_ImpuestoDetalles|Id,Nombre,Porcentaje||0|0|0|||2;"
        "TotalImpuestos|Total Impuesto|1300|1|7|0||||0|1|0||;"
        "ValorDescuento|Descuento|1100|1|7|0||||0|1|0||;"
        "SubTotalNeto|Total|1400|1|7|0||||0|1|0||;"
        "TotalImpuestos|TotalImpuesto|1800|1|2|0||||0|1|0||;"
        "SubTotalBruto|TotalBruto|1200|1|2|0||||0|1|0||;"
        "SubTotalBaseIVA|SubTotalBaseIVA|1200|1|2|0||||0|1|0||;");
    // Two totals, in the order of the values Importes returns: the sum of the line bases, then the
    // net payable, which AjustarTotales fills in.
    d.totales = {QStringLiteral("Sub Total"), QStringLiteral("TOTALES")};
    d.formatoTotales = 7;
    // The intermediary is field 9 counting from 0, and Abrir addresses it by that number.
    d.panel = {CajaVenta("Placa", "Placa del vehículo", 120, 120, 1800, 0, 2, "VehiculosListaConsulta", "Placa,PlacaR,IdPropietario"),
               CajaVenta("Klm", "Kilometraje", 2040, 120, 1400, 2),
               CajaVenta("IdPropietario", "Propietario", 3560, 120, 3000, 0, 2, "PropietariosEncabezado", "Id,NombrePropietario"),
               CajaVenta("FechaVencimiento", "Fecha vencimiento", 120, 720, 1800, 26),
               CajaVenta("IdTercero", "Tercero", 2040, 720, 4520, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               CajaVenta("SWCargarVehículo", "Item a favor del vehículo", 120, 1320, 3000, 0, 1),
               CajaVenta("Nota", "Observación", 2240, 1920, 4320),
               CajaVenta("Referencia", "Referencia", 120, 1920, 2000),
               CajaVenta("Lote", "Lote", 3240, 1320, 1600),
               CajaVenta("IdEmpresa", "Intermediario", 120, 2520, 4000, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               CajaVenta("PrecioCompra", "Precio de costo", 4240, 2520, 2320, 7)};
    d.códigoTecleado = true;  // retyped over the label, with the workstation's permission
    // Written as they are edited: discarding undoes this opening's own writes of them.
    d.filasDocumento = {{QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdFactura = ?"), true},
                        {QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?")},
                        {QStringLiteral("FacturasDescuentos"), QStringLiteral("IdFactura_Global = ? OR IdFactura = ?")}};
    return d;
}

// CambioRetención reads the concept's list row by position: percentage 2, base from which it is
// due 3, classification 4. The same method reacts to the other columns by their field names.
const QString kRetencionesFacturaElectrónica = QStringLiteral(
    "IdConcepto|Concepto retenciones|5900|0|0|2|Retenciones_FE|IdRetencion,Retencion,Porcentaje,BaseCobro,"
    "IdClasificacion||0|0|0||;"
    "BaseCobro|Base Cobro|1200|1|8|0||||0|0|0||;"
    "BaseCalculoImpuesto|Base Impuesto|1300|1|8|0||||0|0|0||;"
    "Porcentaje|%|600|1|12|0||||0|0|0||;"
    "ValorRetencion|Valor Retencion|1300|1|8|0||||0|0|0||;");

const QString kPagosFacturaElectrónica = QStringLiteral(
    "Cuota|Cuota|600|1|1|0||||0|0|0|||2;"
    "IdFormarPago|Formar Pago|1400|0|0|2|Conf_FormasPago|Id,FormaPago||0|0|0|||2;"
    "IdMetodoPago|Metodo Pago|4500|0|0|2|Conf_MediosPago|Id,Medio||0|0|0|||2;"
    "ValorCuota|Valor Cuota|1300|1|2|0||||0|0|0|||2;"
    "FechaVence|Fecha Vence|1200|2|26|0||||0|0|0||;"
    "Dias|Dias|600|1|1|0||||0|0|0||;"
    "IdBanco|Banco|3300|0|0|2|LST_Bancos|Id,NombreBanco||0|0|0||;"
    "Referencia|Referencia|1400|0|0|0||||0|0|0||;"
    "Observación|Observación|1400|0|0|0||||0|0|0||;");

// Runs during static initialization, which makes the editor available by name to the openers
// registry. Arguments left out read as empty text: not new and not locked.
const bool registradoFacturaElectrónica = [] {
    RegistrarAbridor(QStringLiteral("SubFacturaElectronica"), [](const QStringList& a) {
        return SubFacturaElectronica::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

Decimal DecimalDeFacturaElectrónica(const QString& texto) {
    // Text that cannot be read as a number becomes 0, so a caller that must tell the two apart has
    // to read the text itself, as the discount methods do.
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

// Runs a function when a widget gains the focus.
class AlEnfocarFacturaElectrónica : public QObject {
public:
    AlEnfocarFacturaElectrónica(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    // The event is passed on after the function has run, so the widget still takes the focus
    // normally.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

QToolButton* BotónFacturaElectrónica(QWidget* padre, const QString& texto, const QString& ayuda, double x, double y) {
    // Owned by its parent widget, which deletes it.
    auto* b = new QToolButton(padre);
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(b, x, y, 330, 300);
    return b;
}

}  // namespace

SubFacturaElectronica::SubFacturaElectronica(QWidget* padre) : MarcoDocumento(DescripciónFacturaElectrónica(), padre) {
    // The company's name over the header, the code at the right.
    LblEmpresa = new QLabel(this);
    LblEmpresa->setFont(lustrin::Fuente(QStringLiteral("Arial"), 12, true));
    UbicarTwips(LblEmpresa, 240, 440, 8000, 420);
    UbicarTwips(LblCódigo, kAnchoFacturaElectrónica - 4340, 440, 4100, 420);
    // Placed before the line panel, whose position is worked out from this grid's lower right
    // corner.
    UbicarTwips(MS, 240, kArribaLíneasFacturaElectrónica, kAnchoFacturaElectrónica - 480, kAbajoLíneasFacturaElectrónica - kArribaLíneasFacturaElectrónica);
    // The line panel over the lower right of the lines: code and description stay in sight.
    if (FondoLínea)
        FondoLínea->move(MS->geometry().right() - FondoLínea->width() - 20, MS->geometry().bottom() - FondoLínea->height() - 24);

    // The customer card beside the customer box.
    Cmd.resize(3);
    // Stands 40 twips to the right of the customer box, which starts at 3280 and is 3950 wide, and
    // 255 below the top of that row. If the box moves in the description, these numbers must move
    // too.
    Cmd[2] = BotónFacturaElectrónica(this, QStringLiteral("+"), QStringLiteral("Agregar o modificar cliente"), 3280 + 3950 + 40, 900 + 255);
    // The click goes through AnotarEscrituras, as do the other actions wired here, so that what it
    // writes is recorded for this opening.
    QObject::connect(Cmd[2], &QToolButton::clicked, this, [this] { AnotarEscrituras([this] { NuevoCliente(); }); });

    // The global-discount link beside its box.
    XlkDescuento = new QLabel(QStringLiteral("<a href=\"d\">Descuento</a>"), this);
    XlkDescuento->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(XlkDescuento, 5700, kAltoFacturaElectrónica - 700, 1700, 240);
    QObject::connect(XlkDescuento, &QLabel::linkActivated, this, [this] { AnotarEscrituras([this] { DescuentoGlobal(); }); });

    // The withholding grid under the lines, its two buttons on its corner.
    auto* rótulo = new QLabel(QStringLiteral("Retenciones"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(rótulo, 240, kArribaRetencionesFacturaElectrónica + 40, 2000, 240);
    Cmd[0] = BotónFacturaElectrónica(this, QStringLiteral("+"), QStringLiteral("Agregar retención"), 10500 - 690, kArribaRetencionesFacturaElectrónica);
    Cmd[1] = BotónFacturaElectrónica(this, QStringLiteral("−"), QStringLiteral("Borrar retención"), 10500 - 340, kArribaRetencionesFacturaElectrónica);
    QObject::connect(Cmd[0], &QToolButton::clicked, this, [this] { AnotarEscrituras([this] { NuevaRetención(); }); });
    QObject::connect(Cmd[1], &QToolButton::clicked, this, [this] { AnotarEscrituras([this] { BorrarRetención(); }); });
    MsRetenciones = new telarin::GridEditable(this);
    UbicarTwips(MsRetenciones, 240, kArribaRetencionesFacturaElectrónica + 320, 11100, kAltoFacturaElectrónica - 800 - kArribaRetencionesFacturaElectrónica - 360);
    MsRetenciones->setConexionTabla(QStringLiteral("RetencionesDocumentos"));
    MsRetenciones->setNuevo_Ultimo(1);
    MsRetenciones->GuardarPropiedades(kRetencionesFacturaElectrónica);
    // The grid's own request for a new row and the + button lead to the same method.
    QObject::connect(MsRetenciones, &telarin::GridEditable::NuevoRegistro, this, [this] { AnotarEscrituras([this] { NuevaRetención(); }); });
    // The inner function holds row, column and data by reference, so it has to run before this
    // slot returns; it must not be put off to a later event.
    QObject::connect(MsRetenciones, &telarin::GridEditable::CambioColumna, this,
                     [this](int fila, int columna, const QString& datos) {
                         AnotarEscrituras([&] { CambioRetención(fila, columna, datos); });
                     });

    // The payment panel, hidden until the bar opens it.
    FrmFormaPago = new QWidget(this);
    // Without a filled background the lines under the panel would show through it.
    FrmFormaPago->setAutoFillBackground(true);
    QPalette p = FrmFormaPago->palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    FrmFormaPago->setPalette(p);
    // Over the lines, under the header boxes.
    UbicarTwips(FrmFormaPago, 240, kArribaLíneasFacturaElectrónica, kAnchoFacturaElectrónica - 480, kAbajoLíneasFacturaElectrónica - kArribaLíneasFacturaElectrónica);
    BrtFormasPagos = new telarin::BarrT(FrmFormaPago);
    {
        lustrin::ConjuntoPropiedades bp;
        bp.Escribir(QStringLiteral("Título"), QStringLiteral("FORMAS DE PAGO"));
        bp.Escribir(QStringLiteral("CantidadBotones"), 4);
        // Four buttons, whose order gives the indexes 0 to 3 that OperaciónPagos answers and that
        // Abrir hides on a locked invoice.
        bp.Escribir(QStringLiteral("PropiedadesBotones"),
                    QStringLiteral("0|0|0|0;Cerrar las formas de pago|Grabar y salir|Agregar forma de pago|"
                                   "Borrar forma de pago;|||"));
        const IconoBarra iconos[] = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar};
        for (int i = 0; i < 4; ++i) bp.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
        BrtFormasPagos->LeerPropiedades(bp);
    }
    BrtFormasPagos->setGeometry(0, 0, FrmFormaPago->width(), BrtFormasPagos->height());
    // The index is captured by reference, so here too the call must finish before the slot ends.
    QObject::connect(BrtFormasPagos, &telarin::BarrT::Operacion, this, [this](int i) { AnotarEscrituras([&] { OperaciónPagos(i); }); });
    MsPagos = new telarin::GridEditable(FrmFormaPago);
    UbicarTwips(MsPagos, 120, 520, kAnchoFacturaElectrónica - 720, kAbajoLíneasFacturaElectrónica - kArribaLíneasFacturaElectrónica - 640);
    MsPagos->setConexionTabla(QStringLiteral("Facturas_Formas_Pagos"));
    MsPagos->setNuevo_Ultimo(1);
    MsPagos->GuardarPropiedades(kPagosFacturaElectrónica);
    QObject::connect(MsPagos, &telarin::GridEditable::NuevoRegistro, this, [this] { AnotarEscrituras([this] { NuevoPago(); }); });
    // An empty payment grid that gets the focus adds its first row, unless the invoice is locked.
    MsPagos->installEventFilter(new AlEnfocarFacturaElectrónica(this, [this] {
        // The count is tested so that coming back to a grid with rows adds nothing.
        if (!SoloLectura() && !Cerrada() && MsPagos->CantidadRegistros() == 0) AnotarEscrituras([this] { NuevoPago(); });
    }));
    FrmFormaPago->hide();
}

QString SubFacturaElectronica::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    // Only the text 1, with blanks around it allowed, opens a new invoice; other text opens an
    // existing one.
    return editores::Modificar<SubFacturaElectronica>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubFacturaElectronica::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    // Down before the frame opens, because its recount would otherwise reach the header boxes and
    // rewrite the withholding rows of an invoice that is only being looked at.
    abierta_ = false;
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    // After the frame's opening, since the rows are looked up by the invoice's id.
    LlenarGrids();
    LblEmpresa->setText(Txt[kEmpresa]->DevolverValorImpreso().Texto());
    // The panel's last box: the company that bears the line where the workstation
    // runs the cash functions, else the intermediary contact.
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    const bool caja = plataforma::LeerAjuste(v.NombreAplicación + v.Catalogo, QStringLiteral("Variables"),
                                             QStringLiteral("SwFuncionesCaja"), QStringLiteral("0"))
                          .trimmed() == QLatin1String("1");
    // Changes the list and the label of the tenth panel field together. Both label texts are
    // looked for, so the change works in either direction on a later opening.
    if (TConf.size() > 9 && FondoLínea) {
        TConf[9]->setRowSource(caja ? QStringLiteral("EmpresasContables") : QStringLiteral("ContactosConsulta"));
        TConf[9]->setListField(caja ? QStringLiteral("IdEmpresa,Nombre") : QStringLiteral("IdContacto,Nombre"));
        for (QLabel* l : FondoLínea->findChildren<QLabel*>())
            if (l->text() == QLatin1String("Intermediario") || l->text() == QLatin1String("Asume"))
                l->setText(caja ? QStringLiteral("Asume") : QStringLiteral("Intermediario"));
    }
    // What the frame's lock does not reach: the two other grids, the small buttons, the discount link.
    const bool bloqueada = SoloLectura();
    MsRetenciones->setLockGrid(bloqueada ? 1 : 0);
    MsPagos->setLockGrid(bloqueada ? 1 : 0);
    for (QToolButton* b : Cmd) b->setVisible(!bloqueada);
    // Buttons 1 to 3 save, add and delete; the close button, 0, stays.
    BrtFormasPagos->MostraOcultarBoton(1, bloqueada ? 1 : 0);
    BrtFormasPagos->MostraOcultarBoton(2, bloqueada ? 1 : 0);
    BrtFormasPagos->MostraOcultarBoton(3, bloqueada ? 1 : 0);
    // From here on a recount shows its totals and recomputes the withholdings.
    abierta_ = true;
}

void SubFacturaElectronica::LlenarGrids() {
    const long long id = IdRegistro().toLongLong();
    // Ordered by Id so that a row just inserted comes last, where NuevaRetención and NuevoPago
    // place the cursor.
    MsRetenciones->LlenarGrid(QStringLiteral("SELECT * FROM RetencionesDocumentos WHERE IdFactura = ? ORDER BY Id"), {id});
    MsPagos->LlenarGrid(QStringLiteral("SELECT * FROM Facturas_Formas_Pagos WHERE IdFactura = ? ORDER BY Id"), {id});
}

Decimal SubFacturaElectronica::Número(int caja) const { return Txt[std::size_t(caja)]->Text().Decimal(); }

// Shows a total in its header box. The opening keeps the stored totals in sight
// until the first change; saving stores the exact totals (EscribirExtras).
void SubFacturaElectronica::LlenarCaja(int caja, const Valor& v) const {
    // It is const because AjustarTotales, a const hook, calls it; the box changes, not a field of
    // the editor.
    if (!abierta_) return;
    Txt[std::size_t(caja)]->LlenarDatos(v, 0);
}

SubFacturaElectronica::Montos SubFacturaElectronica::Línea(int f) const {
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    // Each amount to the cent, as the invoice's views and its posting take it.
    const basedatos::ImportesVenta v =
        basedatos::ImportesLíneaVenta(campo("PrecioUnidad"), campo("Cantidad"), campo("Descuento"), campo("ValorDescuento"),
                                      campo("IvaPorcentaje"), campo("ICO_Porcentaje"), true);
    Montos m;
    m.bruto = v.bruto;
    m.descuento = v.descuento;
    m.base = v.base;
    // VAT and consumption tax share one figure because a line bears one or the other, and the one
    // it does not bear is 0. With a base of 18,000 and VAT of 3,420, the tax is 3,420 and the net
    // 21,420.
    m.impuesto = v.iva + v.consumo;
    m.neto = m.base + m.impuesto;
    return m;
}

ImportesLínea SubFacturaElectronica::Importes(int f) const {
    const Montos m = Línea(f);
    ImportesLínea l;
    // Keys are grid columns counting from 0. The tax appears twice, at 6 and 9, because two
    // columns show it; 10 and 11 carry gross and base.
    l.celdas = {{6, m.impuesto}, {7, m.descuento}, {8, m.neto}, {9, m.impuesto}, {10, m.bruto}, {11, m.base}};
    // The second total stays at 0 for each line: the net payable depends on the global discount,
    // which belongs to the header, so it cannot be a sum of lines.
    l.totales = {m.base, Decimal()};
    return l;
}

void SubFacturaElectronica::AjustarTotales(std::vector<Decimal>& t) const {
    // Gross, discount and tax are not among the frame's two totals, so they are added up here from
    // the same amounts the cells show.
    Decimal bruto, descuento, impuestos;
    const int filas = MS->CantidadRegistros();
    for (int f = 0; f < filas; ++f) {
        const Montos m = Línea(f);
        bruto += m.bruto;
        descuento += m.descuento;
        impuestos += m.impuesto;
    }
    LlenarCaja(kSubTotalBruto, Valor(bruto));
    LlenarCaja(kDescuentoÍtems, Valor(descuento));
    LlenarCaja(kImpuestos, Valor(impuestos));
    LlenarCaja(kBaseImpuestos, Valor(t[SubTotal]));
    // Kept for CambioRetención, which needs the invoice's tax when a concept that withholds on it
    // is chosen.
    impuestos_ = impuestos;
    // Withholdings never lower the net payable.
    t[NetoPagar] = t[SubTotal] - Número(kDescuentoGlobal) + impuestos;
    // The recomputation writes to the database, so it is held back while opening and on a
    // read-only or closed invoice.
    if (abierta_ && !SoloLectura() && !Cerrada()) RecalcularRetenciones(t[SubTotal], impuestos);
}

void SubFacturaElectronica::RecalcularRetenciones(const Decimal& base, const Decimal& impuestos) const {
    telarin::FilasEditables* r = MsRetenciones->Registros();
    if (!r || r->CantidadRegistros() == 0) {
        // With no rows the total box must still be refreshed, or it would keep showing the last
        // withholding deleted.
        const_cast<SubFacturaElectronica*>(this)->TotalesRetenciones();
        return;
    }
    // A row still being edited is stored first, because the updates below go straight to the table
    // and the grid is then read again. If it cannot be stored, nothing is recomputed.
    if (!MsRetenciones->GrabarRegistros()) return;
    const int id = r->ÍndiceCampo(QStringLiteral("Id")), concepto = r->ÍndiceCampo(QStringLiteral("IdConcepto"));
    const int cobro = r->ÍndiceCampo(QStringLiteral("BaseCobro")), porcentaje = r->ÍndiceCampo(QStringLiteral("Porcentaje"));
    try {
        auto c = comun::ConexiónCompartida();
        // One transaction for the whole set, so the rows do not end up worked out from different
        // bases.
        plataforma::EnTransacción(*c, [&] {
            for (int f = 0; f < r->CantidadRegistros(); ++f) {
                // Concept 9 withholds on the tax; every concept is due from the total base.
                const Decimal x = r->ValorEn(f, concepto).Entero() == 9 ? impuestos : base;
                // The threshold is compared with the total base even for concept 9, whose amount
                // is then taken on the tax. A base equal to BaseCobro is enough. With base and
                // threshold of 1,000,000 and a rate of 0.025, the value is 25,000; below the
                // threshold it is 0.
                const Decimal valor = base >= r->ValorEn(f, cobro).Decimal()
                                          ? plataforma::DecimalFino::DesdeValor(r->ValorEn(f, porcentaje)).Aplicar(x, 0)
                                          : Decimal();
                c->Ejecutar(QStringLiteral("UPDATE RetencionesDocumentos SET BaseCalculoImpuesto = ?, ValorRetencion = ? "
                                           "WHERE Id = ?"),
                            {x, valor, r->ValorEn(f, id)});
            }
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The previous values stay.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The updates bypassed the grid, so its rows are read again before TotalesRetenciones adds
    // them up; in the other order the box would show the old sum.
    MsRetenciones->RefrescarFila(0, -1);
    // The hook that leads here is const, but the total only touches a box, so the cast changes no
    // state of the totals.
    const_cast<SubFacturaElectronica*>(this)->TotalesRetenciones();
}

void SubFacturaElectronica::TotalesRetenciones() {
    Decimal total;
    // When the grid has no row set the sum stays at 0 and the box shows that.
    if (telarin::FilasEditables* r = MsRetenciones->Registros()) {
        const int valor = r->ÍndiceCampo(QStringLiteral("ValorRetencion"));
        for (int f = 0; f < r->CantidadRegistros(); ++f) total += r->ValorEn(f, valor).Decimal();
    }
    LlenarCaja(kTotalRetenciones, Valor(total));
}

void SubFacturaElectronica::NuevaRetención() {
    // Called with no recording under way, the method starts one and calls itself inside it; called
    // from a slot that has already started one, it goes straight on. NuevoPago and the other
    // writing actions follow the same pattern.
    if (!Anotando()) return AnotarEscrituras([&] { NuevaRetención(); });
    // The row in progress is stored before another is added; if that fails, no new row is
    // inserted.
    if (SoloLectura() || Cerrada() || !MsRetenciones->GrabarRegistros()) return;
    try {
        // Inserts a row with just the invoice and the user. The concept and its amounts come when
        // the user picks one, through CambioRetención.
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario) VALUES (?, ?)"),
            {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong()}, QStringLiteral("Id"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The count is taken before the refresh, so it is the index of the new row: with two rows at 0
    // and 1, the new one is at 2.
    MsRetenciones->RefrescarFila(MsRetenciones->CantidadRegistros(), -1);
}

// The withholding total keeps its value until the next recomputation.
void SubFacturaElectronica::BorrarRetención() {
    if (!Anotando()) return AnotarEscrituras([&] { BorrarRetención(); });
    if (SoloLectura() || MsRetenciones->CantidadRegistros() == 0) return;
    // Takes the focus off the grid first, so that no cell is being edited when its row goes.
    txtDummis->setFocus();
    MsRetenciones->BorrarRegistro();
}

// The row rule: see the header.
void SubFacturaElectronica::CambioRetención(int fila, int columna, const QString& datos) {
    if (SoloLectura()) return;
    (void)fila;
    Decimal m, x;
    plataforma::DecimalFino p;
    // A chosen concept brings its own threshold, percentage and kind of base, which replace what
    // the row held.
    if (columna == 0) {
        const QStringList v = datos.split(u'|');
        // Five fields are needed because the classification, v[4], is the last one read.
        if (v.size() < 5) return;
        m = DecimalDeFacturaElectrónica(v[3]);
        p = plataforma::DecimalFino::DesdeValor(Valor(v[2]));
        // Classification 5 withholds on the invoice's tax, as left by the last recount; the others
        // use the sub-total.
        x = v[4].trimmed().toInt() == 5 ? impuestos_ : Totales()[SubTotal];
        MsRetenciones->Save_Fields(QStringLiteral("BaseCobro"), Valor(m));
        MsRetenciones->Save_Fields(QStringLiteral("BaseCalculoImpuesto"), Valor(x));
        MsRetenciones->Save_Fields(QStringLiteral("Porcentaje"), p.ComoValor());
    } else {
        // For a change in another column the row's current values are used as they stand, so a
        // typed percentage or base takes effect at once. The next recount of the invoice sets the
        // calculation base again.
        m = DecimalDeFacturaElectrónica(MsRetenciones->Fields(QStringLiteral("BaseCobro")));
        x = DecimalDeFacturaElectrónica(MsRetenciones->Fields(QStringLiteral("BaseCalculoImpuesto")));
        p = plataforma::DecimalFino::DesdeValor(Valor(MsRetenciones->Fields(QStringLiteral("Porcentaje"))));
    }
    // Whole units, halves to the even unit.
    MsRetenciones->Save_Fields(QStringLiteral("ValorRetencion"), Valor(m < x ? p.AplicarEnteroPar(x) : Decimal()));
    if (!MsRetenciones->GrabarRegistros()) return;
    // The row is stored and read again before the sum, because the total is taken from the grid's
    // rows and not from the values computed here.
    MsRetenciones->RefrescarFila(MsRetenciones->RegistroActual().toInt(), columna);
    TotalesRetenciones();
}

void SubFacturaElectronica::OperaciónPagos(int índice) {
    if (!Anotando()) return AnotarEscrituras([&] { OperaciónPagos(índice); });
    switch (índice) {
    case 0: FrmFormaPago->hide(); return;
    case 1:
        // If a payment row cannot be stored the panel stays open, so the user can correct it. A
        // read-only invoice skips the storing and just closes.
        if (!SoloLectura() && !MsPagos->GrabarRegistros()) return;
        FrmFormaPago->hide();
        return;
    case 2: NuevoPago(); return;
    case 3:
        // Checked here because the bar can be pressed with an empty grid.
        if (!SoloLectura() && MsPagos->CantidadRegistros() > 0) MsPagos->BorrarRegistro();
        return;
    default: return;
    }
}

void SubFacturaElectronica::NuevoPago() {
    if (!Anotando()) return AnotarEscrituras([&] { NuevoPago(); });
    // The payment row being edited must be stored before another is added, since the refresh below
    // reads the rows again.
    if (SoloLectura() || Cerrada() || !MsPagos->GrabarRegistros()) return;
    try {
        // The new row carries only its invoice; the user fills in instalment, method and value in
        // the grid.
        comun::ConexiónCompartida()->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas_Formas_Pagos (IdFactura) VALUES (?)"),
                                                           {IdRegistro().toLongLong()}, QStringLiteral("Id"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    MsPagos->RefrescarFila(MsPagos->CantidadRegistros(), -1);
}

std::vector<std::pair<QString, Valor>> SubFacturaElectronica::CamposLíneaNueva() const {
    // The line starts on the invoice's company; the panel can give it another bearer afterwards.
    return {{QStringLiteral("IdEmpresa"), Valor(Txt[kEmpresa]->Text().Entero())}};
}

// Uses the basic invoice's test, so an invoice already sent is held read-only here by the same
// rule.
bool SubFacturaElectronica::SóloLecturaForzada() { return SubFactura::EnviadaElectrónicamente(IdRegistro()); }

void SubFacturaElectronica::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    // The line is taken from the grid's current record, the one Save_Fields writes to, and not
    // from the row argument.
    const int f = MS->RegistroActual().toInt();
    const int lista = int(Txt[kListaPrecio]->Text().Entero());
    const int empresa = int(Txt[kEmpresa]->Text().Entero());
    const QStringList v = datos.split(u'|');
    // Either product column brings the same 14 fields, with only code and name swapped, so one
    // branch serves both. The count guards v[13], the serials flag, which is the last field read.
    if ((columna == 0 || columna == 1) && v.size() >= 14) {
        // A company that does not charge VAT sells every product without it.
        bool facturaIva = true;
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT FacturarIVA FROM EmpresasContables WHERE IdEmpresa = ?"), {empresa});
            // A missing company counts as one that charges.
            facturaIva = r.Fin() || r.Campo(0).Entero() != 0;
        } catch (const plataforma::ErrorBaseDatos&) {
        }
        // Price for the customer's list, the product's own package, v[9], and the company; the
        // price in v[3] of the row is not used.
        const Decimal precio =
            DecimalDeFacturaElectrónica(comun::PrecioVentaProducto(Valor(v[0].toLongLong()), lista, v[9].toInt(), empresa));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(facturaIva ? DecimalDeFacturaElectrónica(v[4]) : Decimal()));
        // The product's consumption tax, which the line bears in place of its VAT.
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(facturaIva ? ConsumoProducto(v[0].toLongLong()) : Decimal()));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalDeFacturaElectrónica(v[5])));
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(DecimalDeFacturaElectrónica(v[8])));
        MS->Save_Fields(QStringLiteral("IdEmpaque"), Valor(v[9].toLongLong()));
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalDeFacturaElectrónica(v[11])));
        // With the rates at 0 the tax type is cleared as well, so the line does not name a tax it
        // does not bear.
        MS->Save_Fields(QStringLiteral("IdTipoImpuesto"), Valor(facturaIva ? v[12].toLongLong() : 0LL));
        // The product must be stored before serials are asked for: SerialesLínea updates the line
        // directly in its table, by its number.
        if (!MS->GrabarRegistros()) return;
        if (v[13].trimmed() == QLatin1String("1")) SerialesLínea();
        MS->RefrescarFila(f, columna - 1);
    } else if (columna == 3 && v.size() >= 3) {
        // A package row holds key, name and units. The units go to the line and the price is asked
        // for again, as it depends on the package.
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalDeFacturaElectrónica(v[2])));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        Valor(DecimalDeFacturaElectrónica(comun::PrecioVentaProducto(CampoLínea(f, QStringLiteral("IdProducto")), lista,
                                                                   v[0].toInt(), empresa))));
    } else if (columna == 4 && comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1")) {
        // The typed price includes VAT: the line keeps it without.
        const Decimal iva = CampoLínea(f, QStringLiteral("IvaPorcentaje")).Decimal();
        // With VAT of 0.19, a typed 11,900 is kept as 11,900 / 1.19 = 10,000, and the tax is added
        // back when the line's amounts are computed.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        Valor(CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal() / (Decimal(1) + iva)));
    } else if (columna == 5 && v.size() >= 3) {
        // The chosen tax type's third field is its percentage, which becomes the line's VAT rate
        // and so enters the next computation.
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalDeFacturaElectrónica(v[2])));
    }
}

void SubFacturaElectronica::CambioEncabezado(int índice, const Valor& valor) {
    // Either customer box leads to the same reader, because both look-ups carry the fields it
    // needs at the same positions.
    if (índice == kCliente || índice == kNit) InformaciónCliente(valor.TextoInvariante(), índice);
    // Done for a change in any box, since values such as the global discount enter the totals.
    Recalcular();
}

// The customer's credit days, salesperson and currency rate; every line takes
// the invoice's customer discount.
void SubFacturaElectronica::InformaciónCliente(const QString& datos, int índice) {
    (void)índice;
    const QStringList c = datos.split(u'|');
    // A key of -1 is no customer. Ten fields are needed to reach the currency at c[9].
    if (c.value(0).trimmed() == QLatin1String("-1") || c.size() < 10) return;
    const QDate fecha = Txt[kFecha]->Text().Fecha();
    // The due date is the invoice date plus the credit days; days that are no number count as 0,
    // which makes both dates equal. Without a valid invoice date it is left as it is.
    if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(c[4].toInt())), 0, 1);
    Txt[kVendedor]->LlenarDatos(Valor(c[7].toLongLong()), 0, 1);
    Decimal trm;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT ValorCambio FROM MonedasCambio WHERE Id = ?"), {c[9].toLongLong()});
        // A currency that is not found leaves the rate at 0, and that 0 is what the box receives.
        if (!r.Fin()) trm = r.Campo(0).Decimal();
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    Txt[kTRM]->LlenarDatos(Valor(trm), 0, 1);
    // The discount is written straight to the table and the lines are then read again, so an edit
    // in progress has to be stored first. If it cannot be, the lines keep their discount.
    if (!MS->GrabarRegistros()) return;
    try {
        // Sets the rate on the whole invoice, replacing any rate a line had. The amount in
        // ValorDescuento is another field and stays.
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE IdFactura = ?"),
                                             {Número(kDescuentoCliente), IdRegistro().toLongLong()});
    } catch (const plataforma::ErrorBaseDatos&) {
        return;
    }
    // Shows the lines with their new rate; the recount that follows in the callers works on these
    // rows.
    MS->LlenarGrid(QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"),
                   {IdRegistro().toLongLong()});
}

void SubFacturaElectronica::NuevoCliente() {
    if (!Anotando()) return AnotarEscrituras([&] { NuevoCliente(); });
    if (SoloLectura()) return;
    // The contact editor is reached by its registered name; no value back means that nothing is
    // registered under it, which is told to the user.
    const std::optional<QString> r = AbrirPorNombre(QStringLiteral("SubContactoElectronico"), {QStringLiteral("Nuevo")});
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return;
    }
    const long long id = r->trimmed().toLongLong();
    // No positive id means that no customer came back, and the invoice keeps its own.
    if (id <= 0) return;
    // Checked before either box changes, so a refused customer leaves the header as it was.
    if (!ValidarCliente(QString::number(id))) return;
    Txt[kCliente]->LlenarDatos(Valor(id), 0, 1);
    Txt[kNit]->LlenarDatos(Valor(id), 0, 1);
    try {
        // Reads the customer with the look-up's own field list, so that the row joined below has
        // the layout InformaciónCliente expects. The list is a constant of this code; the key goes
        // in as a parameter.
        plataforma::Registros k = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM ClientesConsulta WHERE IdCliente = ?").arg(QString::fromUtf8(kClientesFacturaElectrónica)), {id});
        if (k.Fin()) return;
        QStringList v;
        for (int i = 0; i < k.CantidadCampos(); ++i) v << k.Campo(i).TextoInvariante();
        Txt[kDirección]->LlenarDatos(k.Campo(2), 0, 1);
        Txt[kTeléfono]->LlenarDatos(k.Campo(3), 0, 1);
        InformaciónCliente(v.join(u'|'), kCliente);
    } catch (const plataforma::ErrorBaseDatos&) {
        return;
    }
    // Needed here because the lines may have taken another discount rate.
    Recalcular();
}

void SubFacturaElectronica::DescuentoGlobal() {
    if (!Anotando()) return AnotarEscrituras([&] { DescuentoGlobal(); });
    if (SoloLectura()) {
        plataforma::MsgBox(QStringLiteral("El documento ya esta registrado y no se puede agregar un desceunto"),
                           plataforma::Crítico, QStringLiteral("Agregar descuento"));
        return;
    }
    const QString r = SubAutorizacionDescuento::Desc_Global(IdRegistro(), Totales()[SubTotal].Texto());
    const std::optional<Decimal> d = Decimal::Leer(r.trimmed());
    // An answer of -1, text that is no number, or a negative amount leaves the discount as it was;
    // 0 is accepted and removes it.
    if (r.trimmed() != QLatin1String("-1") && d && *d >= Decimal()) Txt[kDescuentoGlobal]->LlenarDatos(Valor(*d), 0, 1);
    Recalcular();
}

void SubFacturaElectronica::DescuentoLínea() {
    // The line is stored first, since the dialog is given its number, product and gross amount as
    // they now stand.
    if (SoloLectura() || MS->CantidadRegistros() == 0 || !MS->GrabarRegistros()) return;
    const int f = MS->RegistroActual().toInt();
    const QString r = SubAutorizacionDescuento::Modificar(
        IdRegistro(), CampoLínea(f, QStringLiteral("Número")).TextoInvariante(),
        CampoLínea(f, QStringLiteral("IdProducto")).TextoInvariante(), Línea(f).bruto.Texto());
    const std::optional<Decimal> d = Decimal::Leer(r.trimmed());
    // A cancelled dialog, or an answer that is no amount, leaves the line as it was.
    if (r.trimmed() == QLatin1String("-1") || !d || *d < Decimal()) return;
    // This is an amount, which counts in addition to the line's discount rate when Línea computes
    // the line.
    MS->Save_Fields(QStringLiteral("ValorDescuento"), Valor(*d));
    if (!MS->GrabarRegistros()) return;
    MS->RefrescarFila(f, 6);
    // The refresh renews the line; the recount carries the new discount into the header boxes, the
    // net and the withholdings.
    Recalcular();
}

// The serial numbers of the current line: their count becomes its quantity.
void SubFacturaElectronica::SerialesLínea() {
    if (SoloLectura() || MS->CantidadRegistros() == 0) return;
    const int f = MS->RegistroActual().toInt();
    const long long producto = CampoLínea(f, QStringLiteral("IdProducto")).Entero();
    // Serials belong to a product, so a line without one cannot take them.
    if (producto <= 0) {
        plataforma::MsgBox(QStringLiteral("No se puede agregar seriales a registro con productos en blanco."),
                           plataforma::Crítico, QStringLiteral("Orbelia"));
        return;
    }
    const QString número = CampoLínea(f, QStringLiteral("Número")).TextoInvariante();
    const QString r =
        SubProductoIngresarSerial::Modificar(número, QString::number(producto), 1, QStringLiteral("0"), QStringLiteral("0"));
    bool ok = false;
    const long long cantidad = r.trimmed().toLongLong(&ok);
    // An answer of 0 is accepted and sets the quantity to 0; a negative one or text that is no
    // number is taken as a cancellation.
    if (!ok || cantidad < 0) return;  // cancelled: the quantity stays
    try {
        // Written by line number straight to the table, which is why the row is refreshed
        // afterwards.
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = ? WHERE Número = ?"),
                                             {cantidad, número.toLongLong()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    MS->RefrescarFila(f, 0);
}

bool SubFacturaElectronica::OperaciónPropia(int índice) {
    switch (índice) {
    case 6: DescuentoLínea(); break;
    case 7:
        // A read-only invoice does not show the payment panel, yet the command counts as handled.
        if (SoloLectura()) return true;
        FrmFormaPago->show();
        FrmFormaPago->raise();
        break;
    case 8:
        SerialesLínea();
        // SerialesLínea refreshes the line but leaves the totals to its caller, and the quantity
        // may have changed.
        Recalcular();
        break;
    case 9: {
        // The entry shown is the one of the invoice as it stands: saved and
        // posted first, as the save command does, with the editor left open. A
        // locked or sent invoice, or one dated in a closed month, is never
        // posted here: its entry, if it has one, is only shown.
        const bool contabilizar = PuedeContabilizar();
        // If saving fails, the entry is not shown, as it would not match what is on screen. The
        // command still counts as handled.
        if (contabilizar && !GrabarSinCerrar()) break;
        VerDocumentoContable(IdRegistro(), QStringLiteral("1"), contabilizar);
        break;
    }
    default: return false;
    }
    return true;
}

// Saving: what the withholding and payment grids hold, then each line's amounts
// as they were computed, in the save's transaction.
void SubFacturaElectronica::EscribirExtras(plataforma::Conexión& c) {
    // Throwing, rather than returning, is what stops the save: a rejected withholding or payment
    // row must not leave a header stored without it.
    if (!MsRetenciones->GrabarRegistros() || !MsPagos->GrabarRegistros())
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("No se pudieron grabar las retenciones o las formas de pago."));
    // Added up again from the lines instead of read from the header boxes, because those keep the
    // stored totals until the first change after opening.
    Decimal bruto, descuento, impuestos;
    for (int f = 0; f < MS->CantidadRegistros(); ++f) {
        const Montos m = Línea(f);
        bruto += m.bruto;
        descuento += m.descuento;
        impuestos += m.impuesto;
        // The line columns store the result of Línea, the same amounts the grid shows.
        // ValorDescuento is left out, since it is an input to that computation.
        c.Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET SubTotalBruto = ?, TotalImpuestos = ?, SubTotalNeto = ?, "
                                  "SubTotalBaseIVA = ? WHERE Número = ?"),
                   {m.bruto, m.impuesto, m.neto, m.base, CampoLínea(f, QStringLiteral("Número"))});
    }
    // The header's totals as the lines give them. The invoice charges the taxes its
    // lines carry (a company without VAT gives its lines no rate), so that the
    // posting and the electronic records read the amounts shown here.
    const long long id = IdRegistro().toLongLong();
    // The withholdings are summed in the table, after the grid's rows were stored above, and an
    // invoice with none gets 0. The base is gross less line discounts, as in 20,000 − 2,000 =
    // 18,000. The id goes in twice, for the inner and the outer condition.
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET SubTotalBruto = ?, Des_Antes_Impuestos = ?, ValorImpuesto = ?, "
                              "SubTotalBaseImpuestos = ?, TotalRetenciones = (SELECT COALESCE(SUM(ValorRetencion), 0) "
                              "FROM RetencionesDocumentos WHERE IdFactura = ?), AplicarIva = 1 WHERE IdFactura = ?"),
               {bruto, descuento, impuestos, bruto - descuento, id, id});
}

bool SubFacturaElectronica::PuedeBorrarLínea(int fila) {
    // Takes the focus out of the grid before the line is looked at.
    txtDummis->setFocus();
    const Valor número = CampoLínea(fila, QStringLiteral("Número"));
    // A line without a number has no key by which a serial could refer to it, so there is nothing
    // to look up.
    if (número.EsNulo()) return true;
    try {
        // One serial tied to the line is enough to keep it. A query that fails also refuses the
        // deletion, because it cannot show that there are none.
        if (comun::ConexiónCompartida()
                ->Consultar(QStringLiteral("SELECT Id FROM ProductosSeriales WHERE IdFacturaDetalle = ?"), {número})
                .Fin())
            return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Orbelia"));
        return false;
    }
    plataforma::MsgBox(QStringLiteral("El Producto tiene asosciado uno o mas seriales y por eso no es posible borrarlo"),
                       plataforma::Crítico, QStringLiteral("Orbelia"));
    return false;
}

void SubFacturaElectronica::BorrarExtras(plataforma::Conexión& c) {
    // The deletions use the connection handed in, so they belong to the caller's transaction. A
    // global discount refers to the invoice through IdFactura_Global, hence the two conditions and
    // the id given twice.
    const long long id = IdRegistro().toLongLong();
    c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdFactura = ?"), {id});
    c.Ejecutar(QStringLiteral("DELETE FROM Facturas_Formas_Pagos WHERE IdFactura = ?"), {id});
    c.Ejecutar(QStringLiteral("DELETE FROM FacturasDescuentos WHERE IdFactura_Global = ? OR IdFactura = ?"), {id, id});
}

}  // namespace baseria::ventas

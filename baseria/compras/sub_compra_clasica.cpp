/*
 * Drives a purchase from its header boxes and line grid through to saving. The options given by a
 * derived editor become a frame description, and the same options then steer how the methods treat
 * columns, serials and codes. A change in a box or cell fills the fields that depend on it, and
 * the totals come from boxes and lines together. The serials dialog and the code box write to the
 * database directly, so the grid is saved before them and reloaded after. Description and methods
 * share box and column positions, which must stay in step.
 */
#include "baseria/compras/sub_compra_clasica.h"
#include "baseria/editores/codigo_tecleado.h"
#include "baseria/productos/codigo_producto.h"

#include "basedatos/compras/tablas_compras.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace baseria::compras {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

const QString kTítulo = QStringLiteral("Orbelia");
const QString kTextoComandoCompraClásica = QStringLiteral("Digite el código del producto");


// Null is tested before the value is read. Null and empty both count as zero, so sums over
// unfilled fields need no special case.
Decimal Dc(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }
// Text that does not read as a number, a blank box for one, gives zero instead of an error.
Decimal DecimalTextoCompraClásica(const QString& t) { return Decimal::Leer(comun::ConvertirPunto(t.trimmed())).value_or(Decimal()); }
// Unidades holds the amount multiplied by Factor, so the division gives back the whole number and
// the fraction is dropped: 2.75 gives 2. It is meant for ids and switches.
long long EnteroDe(const Valor& v) { return static_cast<long long>(Dc(v).Unidades() / Decimal::Factor); }

// Runs a function on a double click of a widget.
class AlDobleClic : public QObject {
public:
    AlDobleClic(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    // The event still goes to the base class once f_ has run, so the watched widget handles its
    // own double click as well.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// Turns the options into the frame's boxes, toolbar, totals, panel and columns. It is a free
// function because the constructor passes its result to the MarcoDocumento base, before o_ or any
// other member of the editor exists.
DescripciónEditor DescripciónClásica(const OpcionesClásica& o) {
    DescripciónEditor d;
    // The variation is copied in only when one is found under the editor's name; otherwise the
    // description keeps its default.
    if (const editores::FilaVariación* v = editores::VariaciónDe(o.editor)) d.variación = *v;
    d.título = QStringLiteral("COMPRA");
    // Buttons and icons pair up by position, and the handlers know them by it: deleting a line is
    // index 3 in OperaciónLínea and the serials are index 6 in OperaciónPropia. A button inserted
    // before them shifts both.
    d.botones = QStringLiteral("0|0|0|0|0|0|0;|Grabar los cambios y salir|Agregar detalle de la compra|"
                               "Borrar detalle de la compra|Agregar observación |"
                               "Configurar el gasto en el centro de costos|Lista de seriales;||||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Serial};
    d.ancho = 13800;
    d.alto = 9900;
    const double fuera = -4000;  // loaded and saved, never typed
    // The two supplier lists differ only in their second field, the company name or the document
    // number. Both start with IdProveedor, so either box holds the same supplier id.
    const char* proveedor = "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,"
                            "AplicaRetención,FacturaIVAIncluido,IdRetención,PUC_Proveedor";
    const char* nit = "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,"
                      "AplicaRetención,FacturaIVAIncluido,IdRetención,PUC_Proveedor";
    // The methods reach a box by its place in this list, as in Txt[kFactura], so the order must
    // agree with the k constants. A box added in the middle moves those after it.
    d.cajas = {
        editores::CajaEditor("CódigoCompra", "", fuera, fuera, 1400, 0, 0, "", "", !o.códigoTecleado),
        editores::CajaEditor("FechaCompra", "Fecha compra", 240, 520, 1500, 26),
        editores::CajaEditor("FechaFactura", "Asentada", 1860, 520, 1500, 26),
        editores::CajaEditor("FechaVencimiento", "Vence", 3480, 520, 1500, 26),
        editores::CajaEditor("NúmeroFactura", "Factura No", 5100, 520, 1900),
        editores::CajaEditor("IdProveedor", "Proveedor", 240, 1120, 4200, 0, 2, "ProveedoresConsulta", proveedor),
        editores::CajaEditor("IdProveedor", "NIT O C.C.", 4960, 1120, 1800, 0, 2, "ProveedoresConsulta", nit),
        editores::CajaEditor("DirecciónProveedor", "Dirección", 6880, 1120, 3600),
        editores::CajaEditor("TeléfonoProveedor", "Teléfono", 10600, 1120, 2960),
        editores::CajaEditor("Contacto", "Vendedor", 240, 1720, 3000),
        editores::CajaEditor("TiempoPago", "Días para pago", 3360, 1720, 1300),
        editores::CajaEditor("FacturarIVA", "Factura I.V.A.", 4780, 1720, 1700, 0, 1),
        editores::CajaEditor("SWIvaIncluido", "esta incluido en el precio", 6600, 1720, 2700, 0, 1),
        editores::CajaEditor("AplicaRetención", "Aplicar retención", 9400, 1720, 2000, 0, 1),
        editores::CajaEditor("TipoRetención", "Concepto retención", 240, 2320, 4200, 0, 2, "RetencionesConsulta",
           "IdRetención,Retención,Porcentaje,Base"),
        editores::CajaEditor("Descuento", "Desc", 10080, 2320, 1000, 12),
        editores::CajaEditor("ReteIva", "Rete I.V.A.", 4560, 2320, 1500, 7),
        editores::CajaEditor("IdAutorizo", "Empleado que autoriza la compra", 6180, 2320, 3400, 0, 2, "Empleados",
           "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Retención", "", fuera, fuera, 1200, 12, 0, "", "", true),
        editores::CajaEditor("BaseRetención", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("FacturarIvaDescuento", "", 9740, 2320, 300, 0, 1),
        editores::CajaEditor("ValorDescuento", "Desc especial", 11200, 2320, 2360, 7),
        editores::CajaEditor("IdEmpresa", "Empresa", 11520, 1720, 2040, 0, 2, "EmpresasContables", "IdEmpresa,Nombre",
           o.empresaBloqueada),
        editores::CajaEditor("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
    };
    // The boxes above take indexes 0 to 23, so Puc_Credito is 24 without the note box and 25 with
    // it. That is why InformaciónProveedor asks CajaCuenta() for its place instead of using a
    // constant.
    if (o.notaCompra) {
        d.cajas.push_back(editores::CajaEditor("NotaCompra", "Observación", 4560, 2920, 9000));
        d.cajas.push_back(editores::CajaEditor("Puc_Credito", "Acreditese", 240, 2920, 4200, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"));
    } else {
        d.cajas.push_back(editores::CajaEditor("Puc_Credito", "Acreditese", 240, 2920, 4200, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"));
    }
    d.txtFecha = EditorCompraClásica::kFechaCompra;
    d.txtEmpresa = EditorCompraClásica::kEmpresa;
    d.txtNumeración = EditorCompraClásica::kNumeración;
    d.idAlSalir = true;  // an existing purchase left answers its id
    d.cajasParte = {EditorCompraClásica::kProveedor, EditorCompraClásica::kNit};
    d.columnas = o.columnas;
    // Importes fills r.totales in this same order, and AjustarTotales addresses it by name. The
    // consumption tax is optional and therefore goes last, where its absence moves no other total.
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("Desc"), QStringLiteral("Neto"),
                 o.consumo ? QStringLiteral("I.V.A.") : QStringLiteral("IVA"), QStringLiteral("Total"), QStringLiteral("Retención")};
    if (o.consumo) d.totales.push_back(QStringLiteral("I.C.O."));
    d.formatoTotales = 7;
    d.panel = o.panel;
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE DEL GASTO");
    d.botonesPanel = QStringLiteral("0|0;Cerrar|Grabar;|");
    d.iconosPanel = {IconoBarra::Salir, IconoBarra::Grabar};
    d.panelCeroSinGrabar = o.panelCeroSinGrabar;
    // The lines' serials are written as they are entered: discarding undoes
    // this opening's own writes of them.
    d.filasDocumento = {{QStringLiteral("ProductosSeriales"),
                         QStringLiteral("IdDetalleCompra IN (SELECT Número FROM ComprasDetalles WHERE IdCompra = ?)")}};
    return d;
}

}  // namespace

// Builds the side panel's boxes from field names: each name is looked up in the table of models,
// and the box is placed after the previous one, left to right and then down.
std::vector<CajaDocumento> PanelCompra(const QStringList& campos) {
    struct Modelo {
        const char* campo;
        const char* rótulo;
        short formato;
        const char* origen;
        const char* lista;
        double ancho;
    };
    static const Modelo modelos[] = {
        {"Descuento", "Descuento", 12, "", "", 2360},
        {"Placa", "Placa del vehículo", 0, "Vehículos", "Placa,Placa,Idpropietario", 2360},
        {"Klm", "Klm Actual", 2, "", "", 2360},
        {"KlmCambio", "Klm Cambio", 2, "", "", 2360},
        {"FechaVencimiento", "Vencimiento", 26, "", "", 2360},
        {"IdPropietario", "Propietario", 0, "PropietariosEncabezado", "Id,NombrePropietario", 2360},
        {"CentroCosto", "Centro de costos", 0, "Negocios", "IdNegocio,Referencia", 2360},
        {"Lote", "Lote", 0, "", "", 2360},
        {"IdTercero", "Tercero", 0, "ContactosConsulta", "IdContacto,Nombre", 2360},
        {"IdAsume", "Asume", 0, "EmpresasContables", "IdEmpresa,Nombre", 2360},
        {"Nota", "Observación", 0, "", "", 7320},
    };
    std::vector<CajaDocumento> panel;
    double x = 120, y = 120;
    for (const QString& campo : campos) {
        for (const Modelo& m : modelos) {
            // The boxes follow the order of campos, not that of the table, and a name without a
            // model adds no box.
            if (campo != QString::fromUtf8(m.campo)) continue;
            // A box that would pass 7600 starts a new row. With boxes 2360 wide, x runs 120, 2600
            // and 5080, where the third ends at 7440; the fourth would start at 7560, so it goes
            // to x 120 and y 720.
            if (x + m.ancho > 7600) x = 120, y += 600;
            panel.push_back(editores::CajaEditor(m.campo, m.rótulo, x, y, m.ancho, m.formato, QByteArray(m.origen).isEmpty() ? 0 : 2, m.origen,
                               m.lista));
            x += m.ancho + 120;
        }
    }
    // A plate chosen fills its vehicle's owner.
    const int propietario = int(campos.indexOf(QStringLiteral("IdPropietario")));
    // Both indexes are found in campos but used on panel, so they agree only while each name asked
    // for has a model. For SubCompra the plate is 0 and the owner 4, hence panel[0].dependiente is
    // 4.
    const int placa = int(campos.indexOf(QStringLiteral("Placa")));
    if (placa >= 0 && propietario >= 0 && std::size_t(placa) < panel.size()) panel[std::size_t(placa)].dependiente = propietario;
    return panel;
}

// The base class builds the boxes from the description first; the body then adds what the
// description cannot express: the caption, the new supplier button, the double click on the code
// and the command box.
EditorCompraClásica::EditorCompraClásica(const OpcionesClásica& o, QWidget* padre)
    : MarcoDocumento(DescripciónClásica(o), padre), o_(o) {
    // The purchase's code at the right of the first header row, under its caption.
    LblCompraNo = new QLabel(QStringLiteral("COMPRA No"), this);
    LblCompraNo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    LblCompraNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(LblCompraNo, 9400, 460, 4160, 240);
    UbicarTwips(LblCódigo, 9400, 700, 4160, 420);
    Txt[kFacturarIva]->setToolTip(QStringLiteral("Factura I.V.A."));
    Txt[kIvaDescuento]->setToolTip(QStringLiteral("Aplicar el descuento antes del I.V.A."));

    CmdProveedor = new telarin::Boton2014(this);
    CmdProveedor->setToolTip(QStringLiteral("Crear un nuevo proveedor"));
    CmdProveedor->DibujaImagen(ImagenIconoBarra(IconoBarra::Domiciliario));
    // The button fits the gap between the supplier box, which ends at 240 + 4200 = 4440, and the
    // NIT box, which starts at 4960; it covers 4480 to 4900.
    UbicarTwips(CmdProveedor, 4480, 1360, 420, 330);
    QObject::connect(CmdProveedor, &telarin::Boton2014::Click, this, [this] { NuevoProveedor(); });

    // The filter is a child of the editor, which deletes it, so the captured this does not outlive
    // its object.
    if (o_.códigoTecleado) LblCódigo->installEventFilter(new AlDobleClic(this, [this] { EditarCódigo(); }));

    if (o_.comando) {
        TxtComando = new QLineEdit(this);
        TxtComando->setPlaceholderText(kTextoComandoCompraClásica);
        UbicarTwips(TxtComando, 2520, 30, 3255, 360);
        TxtComando->raise();
        // The text is copied before the call because the box is cleared afterwards. It is cleared
        // whether or not the code led to a line, leaving it ready for the next one.
        QObject::connect(TxtComando, &QLineEdit::returnPressed, this, [this] {
            const QString código = TxtComando->text();
            AnotarEscrituras([&] { LlenarRegistroCódigo(código); });
            TxtComando->clear();
        });
        // An apostrophe typed in the box becomes a dash.
        QObject::connect(TxtComando, &QLineEdit::textEdited, this, [this](const QString& t) {
            // setText moves the cursor to the end, so its place is kept and put back; one
            // character replaces one, so the place still fits. setText does not emit textEdited,
            // so this handler does not call itself.
            if (!t.contains(u'\'')) return;
            const int cursor = TxtComando->cursorPosition();
            TxtComando->setText(QString(t).replace(u'\'', u'-'));
            TxtComando->setCursorPosition(cursor);
        });
    }
}

void EditorCompraClásica::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    // The stored header is read before the frame opens, so a total worked out during the opening
    // already starts from this purchase. An id that is not a number is looked up as 0.
    guardado_ = EncabezadoGuardado(idRegistro.trimmed().toLongLong());
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    // Taken once the frame has opened the purchase: this is the invoice number CambioEncabezado
    // returns to when a repeated one is typed.
    facturaAnterior_ = Txt[kFactura]->Text().TextoInvariante();
    // The code shows in its label; the box appears only through EditarCódigo.
    Txt[kCódigo]->setVisible(false);
    CmdProveedor->setVisible(!SoloLectura());
    if (TxtComando) {
        TxtComando->clear();
        TxtComando->setVisible(!SoloLectura());
        // The frame brings its title bar to the front: the command box lies over it.
        TxtComando->raise();
    }
}

// --- Amounts ---

Decimal EditorCompraClásica::Número(int caja) const {
    // An index outside the boxes reads as zero instead of failing. TasaCaja has no such check, so
    // its caller must pass an existing box.
    if (caja < 0 || std::size_t(caja) >= Txt.size()) return Decimal();
    const Valor v = Txt[std::size_t(caja)]->Text();
    // A numeric value is taken as it is; anything else goes through its text, and text that cannot
    // be read counts as zero.
    return v.EsNúmero() ? v.Decimal() : DecimalTextoCompraClásica(v.TextoInvariante());
}

plataforma::DecimalFino EditorCompraClásica::TasaCaja(int caja) const {
    // Read as DecimalFino, the type ConceptoRetención writes the rate in, so no places are lost by
    // passing through Decimal.
    return plataforma::DecimalFino::DesdeValor(Txt[std::size_t(caja)]->Text());
}

// Only the value 1 counts as on; an empty box is off.
bool EditorCompraClásica::FacturaIva() const { return Número(kFacturarIva) == Decimal(1); }

// The line's gross, discount, VAT and consumption tax, as the posting takes them.
ImportesLínea EditorCompraClásica::Importes(int f) const {
    // Gathers the line's fields for basedatos::LíneaCompra. The price is read as DecimalFino
    // because CambioColumna may have stored it with eight places after taking VAT out, and a
    // shorter price would alter the gross.
    auto v = [&](const char* campo) { return Dc(CampoLínea(f, QString::fromUtf8(campo))); };
    const basedatos::ImportesCompra l = basedatos::LíneaCompra(
        {v("Cantidad"), plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))), v("Descuento"),
         v("ValorDescuento"), v("IvaPorcentaje"), Decimal(), v("ICO")},
        FacturaIva());
    ImportesLínea r;
    // The keys are column positions. The discount and consumption tax columns are optional, so
    // they are written only when their position is not negative.
    r.celdas = {{o_.total, l.bruto}, {o_.totalIva, l.iva}};
    if (o_.descuento >= 0) r.celdas[o_.descuento] = l.descuento;
    if (o_.valorIco >= 0) r.celdas[o_.valorIco] = l.consumo;
    // The three zeros hold the places of net, total and withholding. They depend on the header, so
    // they are not summed by line; AjustarTotales fills them in.
    r.totales = {l.bruto, l.descuento, Decimal(), l.iva, Decimal(), Decimal()};
    if (o_.consumo) r.totales.push_back(l.consumo);
    return r;
}

// The purchase's discount rate of the gross (and of the VAT when it applies
// before VAT), its fixed discount and its single withholding, as the
// purchase's definition computes them from the boxes; the withholding is
// shown beside the total, and what the supplier is owed is the total less it
// and the Rete IVA.
void EditorCompraClásica::AjustarTotales(std::vector<Decimal>& t) const {
    // Starts from a copy of the stored header, so the fields with no box here keep their saved
    // values, and only those the user can change are replaced.
    basedatos::EncabezadoCompra h = guardado_;
    h.conIva = FacturaIva();
    h.tasaDescuento = Número(kDescuento);
    h.descuentoAntesIva = Número(kIvaDescuento) == Decimal(1);
    h.valorDescuento = Número(kValorDescuento);
    h.reteIva = Número(kReteIva);
    basedatos::ImportesCompra l;
    // The line sums are copied out before any total is overwritten, because the calculation below
    // needs them as they came from the lines.
    l.bruto = t[Bruto];
    l.descuento = t[Desc];
    l.base = t[Bruto] - t[Desc];
    l.iva = t[Iva];
    if (o_.consumo) l.consumo = t[Ico];
    basedatos::RetenciónÚnicaCompra r;
    r.aplica = Número(kAplicaRetención) == Decimal(1);
    r.tasa = TasaCaja(kRetención);
    r.umbral = Número(kBaseRetención);
    const basedatos::TotalesCompra total =
        basedatos::TotalizarCompra(h, l, Decimal(), basedatos::ValorRetenciónÚnica(r, h, l));
    // The purchase's discounts are added to those of the lines, and the net uses the sum, so this
    // order matters. With gross 100000, line discounts 10000 and purchase discounts 5000, Desc
    // becomes 15000 and Neto 85000.
    t[Desc] = l.descuento + total.descuentos;
    t[Iva] = total.iva;
    t[Neto] = l.bruto - t[Desc];
    t[TotalCompra] = total.total;
    t[Retención] = total.retenciónÚnica;
}

// --- Lines ---

std::vector<std::pair<QString, Valor>> EditorCompraClásica::CamposLíneaNueva() const {
    // Editors with líneaConEmpresa stamp a new line with the session's company; the others record
    // in IdAsume the company chosen in the purchase's own box.
    if (o_.líneaConEmpresa)
        return {{QStringLiteral("IdEmpresa"), Valor(static_cast<long long>(comun::VariablesBaseria().IdEmpresa))}};
    return {{QStringLiteral("IdAsume"), Valor(static_cast<long long>(Número(kEmpresa).Unidades() / Decimal::Factor))}};
}

Decimal EditorCompraClásica::Factor(int fila) const {
    // A missing, zero or negative factor counts as 1, so multiplying by it leaves the quantity as
    // typed.
    const Decimal f = Dc(CampoLínea(fila, QStringLiteral("ValorConversión")));
    return f > Decimal() ? f : Decimal(1);
}

// Fills the fields that follow from the cell just changed. datos holds the chosen list row, split
// at the bars in the order the column text asks for. The values are written to the grid's current
// line, not to fila.
void EditorCompraClásica::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    const QStringList f = datos.split(u'|');
    const int actual = MS->RegistroActual().toInt();
    auto línea = [&](const char* campo) { return CampoLínea(actual, QString::fromUtf8(campo)); };
    const bool ivaIncluido = Número(kIvaIncluido) == Decimal(1);
    if (columna == o_.producto || columna == o_.código) {
        // A first field of -1, or a row with fewer than four fields, leaves the line's price and
        // VAT rate alone. Otherwise "25|Filtro|12000|0.19" gives price 12000 and rate 0.19.
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 4) return;
        // The product's cost is stored as it is, whatever the VAT switch says.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(DecimalTextoCompraClásica(f[2])));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalTextoCompraClásica(f[3])));
        if (o_.factorConversión) {
            // The line converts its quantities by its product's factor.
            const Decimal factor = DecimalTextoCompraClásica(comun::BuscarCampo(QStringLiteral("ValorConversión"), QStringLiteral("Productos"),
                                                                   QStringLiteral("IdProducto = ?"), {f[0].trimmed().toLongLong()}));
            // A factor that is not positive is stored as null, which Factor() later reads as 1.
            MS->Save_Fields(QStringLiteral("ValorConversión"), factor > Decimal() ? Valor(factor) : Valor::Nulo());
        }
        // The other product column shows the other face of the product chosen.
        if (o_.código >= 0 && f.size() >= 5) {
            // The fifth list field is the other column's text, so a list of four fields skips
            // this. If the grid has no such cell, the failure is swallowed and the product chosen
            // still stands.
            try {
                MS->GrabarCelda(actual, columna == o_.código ? o_.producto : o_.código, f[4]);
            } catch (const std::out_of_range&) {
            }
        }
        return;
    }
    if (columna == o_.cantidad) {
        // A refused negative quantity ends here, before any conversion. Where conversion is on, 3
        // typed on a line with factor 12 is stored as 36.
        if (RechazarCantidadNegativa(MS, línea("Cantidad"), línea("Número")) || !o_.factorConversión) return;
        // The quantity just typed is converted, once: the grid reports a cell
        // only when its value was typed, so a stored quantity is never
        // multiplied again.
        MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Dc(línea("Cantidad")) * Factor(actual)));
        return;
    }
    if (columna == o_.empaque) {
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 3) return;
        // The third list field is the number of units in the package. The price is then looked up
        // again, since it depends on the product and the package together.
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalTextoCompraClásica(f[2])));
        const Decimal precio = DecimalTextoCompraClásica(
            comun::PrecioCompraProducto(línea("IdProducto"), 0, int(EnteroDe(línea("IdEmpaque")))));
        // A price with VAT taken out keeps eight places.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        ivaIncluido ? plataforma::DecimalFino::Cociente(precio, Decimal(1) + Dc(línea("IvaPorcentaje"))).ComoValor()
                                    : Valor(precio));
        return;
    }
    // The price typed includes VAT when the switch is on, so the tax is taken out with the rate
    // the line holds at that moment: 11900 with 0.19 is divided by 1.19 and stored as 10000. A
    // line without a rate is divided by 1.
    if (columna == o_.precio && ivaIncluido)
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        plataforma::DecimalFino::Cociente(Dc(línea("PrecioUnidad")), Decimal(1) + Dc(línea("IvaPorcentaje")))
                            .ComoValor());
}

void EditorCompraClásica::RecargarLíneas() {
    // Pending edits are saved first because filling the grid replaces its rows. If the grid
    // refuses to save, the reload is skipped and what was typed stays on screen.
    if (!MS->GrabarRegistros()) return;
    MS->LlenarGrid(QStringLiteral("SELECT * FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {IdRegistro().toLongLong()});
}

bool EditorCompraClásica::PuedeBorrarLínea(int fila) {
    // The focus leaves the grid before the line is examined.
    txtDummis->setFocus();
    if (!o_.serialesImpidenBorrar) return true;
    const Valor número = CampoLínea(fila, QStringLiteral("Número"));
    // A line without a number has not been stored, so no serial can refer to it and it may go.
    if (número.EsNulo()) return true;
    const std::optional<bool> hay =
        comun::ExisteFila(QStringLiteral("ProductosSeriales"), QStringLiteral("IdDetalleCompra = ?"), {número});
    // No answer means it is unknown whether serials exist; the line is kept in that case.
    if (!hay) return false;
    if (*hay) {
        plataforma::MsgBox(QStringLiteral("El Producto tiene asosciado uno o mas seriales y por eso no es posible borrarlo"),
                           plataforma::Crítico, kTítulo);
        return false;
    }
    return true;
}

// A line deleted with its serials: once the grid deleted the line (the user
// confirmed), its serials go too, so that none is left on no line.
bool EditorCompraClásica::OperaciónLínea(int índice) {
    // Only the delete button is handled here, and only when serials do not block deletion. False
    // means the operation was not handled here.
    if (índice != 3 || o_.serialesImpidenBorrar || MS->CantidadRegistros() == 0) return false;
    txtDummis->setFocus();
    // The number is read before the deletion, because afterwards the current row is gone or is
    // another line.
    const Valor número = CampoLínea(MS->RegistroActual().toInt(), QStringLiteral("Número"));
    MS->BorrarRegistro();
    if (!número.EsNulo()) {
        try {
            auto c = comun::ConexiónCompartida();
            // The table is asked whether the line is really gone. A count of 1 means the deletion
            // did not happen, for instance because the user declined it, and the serials then stay
            // with their line.
            plataforma::Registros r = c->Consultar(QStringLiteral("SELECT count(*) FROM ComprasDetalles WHERE Número = ?"), {número});
            if (!r.Fin() && r.Campo(0).Entero() == 0)
                c->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdDetalleCompra = ?"), {número});
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        }
    }
    Recalcular();
    return true;
}

bool EditorCompraClásica::OperaciónPropia(int índice) {
    // The serials button counts as handled even when SerialesLínea finds nothing to do.
    if (índice == 6) SerialesLínea();
    return índice == 6;
}

// The serials of the current line; a locked purchase shows them only, and a
// dialog that gives none keeps the line's quantity.
void EditorCompraClásica::SerialesLínea() {
    // The grid is saved so that the current line has its number before serials are tied to it. A
    // locked purchase skips the save and goes on to show them.
    if (MS->CantidadRegistros() == 0 || (!SoloLectura() && !MS->GrabarRegistros())) return;
    const int f = MS->RegistroActual().toInt();
    const long long número = EnteroDe(CampoLínea(f, QStringLiteral("Número")));
    const long long producto = EnteroDe(CampoLínea(f, QStringLiteral("IdProducto")));
    // A line without a product stops here unless the editor sets serialesSinProducto, as SubCompra
    // does.
    if (producto <= 0 && !o_.serialesSinProducto) return;
    const std::optional<long long> k = PedirSeriales(número, producto, 0, SoloLectura());
    if (!k || SoloLectura()) return;
    try {
        // The number answered becomes the quantity and is written straight to the table, so
        // CambioColumna does not multiply it by a conversion factor. The reload then brings it
        // into the grid.
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"), {*k, número});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    RecargarLíneas();
}

// --- The product-code box ---

void EditorCompraClásica::LlenarRegistroCódigo(const QString& texto) {
    // A call made outside AnotarEscrituras is repeated inside it, so the writes below are made
    // while Anotando() holds. The Enter handler already wraps its call and passes straight on.
    if (!Anotando()) return AnotarEscrituras([&] { LlenarRegistroCódigo(texto); });
    if (SoloLectura() || Cerrada() || !o_.comando) return;
    // The apostrophe is replaced here too, because this method can be called with text that did
    // not come through the box.
    const QString código = QString(texto).replace(u'\'', u'-').trimmed();
    if (código.isEmpty()) return;
    long long producto = 0;
    try {
        producto = productos::IdProductoPorCódigo(*comun::ConexiónCompartida(), código);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    if (producto <= 0) {
        if (plataforma::MsgBox(QStringLiteral("No existe un producto con este código desea crearlo?"), plataforma::SíNo,
                               QStringLiteral("Crear producto")) != plataforma::Sí)
            return;
        // The product editor opens as new with the code filled in and answers the new id. With
        // "0", or text that is not a number, no product was created and no line is added.
        producto = AbrirEditorCompra(QStringLiteral("SubProductoInfBasico"), {QStringLiteral("-1"), QStringLiteral("1"), código},
                                     QStringLiteral("0"))
                       .trimmed()
                       .toLongLong();
        if (producto <= 0) return;
    }
    // Edits in the grid go to the table before the statements below touch the same lines; if they
    // cannot be saved, the purchase is left as it was.
    if (!MS->GrabarRegistros()) return;
    long long número = 0;
    bool serial = false;
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::Registros p = c->Consultar(
            QStringLiteral("SELECT PrecioCosto, IvaPorcentaje, SwExigirSerial FROM Productos WHERE IdProducto = ?"), {producto});
        if (p.Fin()) return;
        serial = EnteroDe(p.Campo(2)) == 1;
        // A product already on the purchase reuses its lowest-numbered line, so entering its code
        // again does not add a second one.
        plataforma::Registros n = c->Consultar(
            QStringLiteral("SELECT Número FROM ComprasDetalles WHERE IdCompra = ? AND IdProducto = ? ORDER BY Número LIMIT 1"),
            {IdRegistro().toLongLong(), producto});
        if (!n.Fin()) número = n.Campo(0).Entero();
        if (número == 0) {
            // Cantidad is not in the list, so the new line starts with that column's default in
            // the table.
            número = c->InsertarDevolviendoId(
                          QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, PrecioUnidad, "
                                         "IvaPorcentaje, IdKardex, Existencia) VALUES (?, ?, 0, ?, ?, ?, 2, 0)"),
                          {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong(), producto, Dc(p.Campo(0)),
                           Dc(p.Campo(1))},
                          QStringLiteral("Número"))
                          .Entero();
        } else if (!serial) {
            // Entering the code again adds one unit: a quantity of 4 becomes 5. A product that
            // demands serials is left out, since its quantity comes from the dialog below.
            c->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = Cantidad + 1 WHERE Número = ?"), {número});
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The dialog comes after the line exists because the serials are tied to its number. If it
    // gives no answer the line stays with the quantity it had, and the reload shows it either way.
    if (serial) {
        if (const std::optional<long long> k = PedirSeriales(número, producto, 0, false)) {
            try {
                comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"),
                                                      {*k, número});
            } catch (const plataforma::ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
            }
        }
    }
    RecargarLíneas();
}

void EditorCompraClásica::keyPressEvent(QKeyEvent* e) {
    // Escape brings the focus back to the command box; pressed there (or where
    // the box is not offered) it leaves the purchase as the close box does.
    if (e->key() == Qt::Key_Escape && TxtComando) {
        // Accepted at once, since both outcomes below deal with the key and it must not travel on
        // to a parent widget.
        e->accept();
        if (!SoloLectura() && TxtComando->isVisible() && focusWidget() != TxtComando) {
            TxtComando->setFocus();
            // A half-typed code is dropped, so the next one starts in an empty box.
            TxtComando->clear();
            return;
        }
        reject();
        return;
    }
    // In an editor built without the command box, Escape comes here as well and the frame decides
    // what it does.
    MarcoDocumento::keyPressEvent(e);
}

void EditorCompraClásica::EditarCódigo() {
    if (!o_.códigoTecleado || SoloLectura()) return;
    if (!editores::CódigoTecleadoPermitido())
        return;
    // The box is created far outside the window, so it is laid over the code's label before it is
    // shown. CambioEncabezado hides it again once the code changes.
    Txt[kCódigo]->setGeometry(LblCódigo->geometry());
    Txt[kCódigo]->setLocked(false);
    Txt[kCódigo]->setVisible(true);
    Txt[kCódigo]->raise();
    Txt[kCódigo]->setFocus();
}

// --- Header ---

// The supplier's data and withholding, read by its id.
void EditorCompraClásica::InformaciónProveedor(long long proveedor) {
    try {
        // Callers recalculate after this method, since it changes VAT, withholding and discount
        // conditions without touching the totals itself. An unknown supplier returns no row and
        // leaves the boxes as they are.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Dirección, Teléfono1, NombreContacto, DíasFactura, FacturaIva, FacturaIVAIncluido, "
                           "AplicaRetención, IdRetención, PUC_Proveedor FROM ProveedoresConsulta WHERE IdProveedor = ?"),
            {proveedor});
        if (r.Fin()) return;
        Txt[kDirección]->LlenarDatos(r.Campo(0), 0, 1);
        Txt[kTeléfono]->LlenarDatos(r.Campo(1), 0, 1);
        Txt[kVendedor]->LlenarDatos(r.Campo(2), 0, 1);
        Txt[kDíasPago]->LlenarDatos(Valor(Dc(r.Campo(3))), 0, 1);
        Txt[kFacturarIva]->LlenarDatos(Valor(Dc(r.Campo(4))), 0, 1);
        Txt[kIvaIncluido]->LlenarDatos(Valor(Dc(r.Campo(5))), 0, 1);
        // The account is replaced only when the supplier has one; otherwise the account already in
        // the box stays.
        if (!r.Campo(8).EsNulo() && !r.Campo(8).TextoInvariante().trimmed().isEmpty())
            Txt[std::size_t(CajaCuenta())]->LlenarDatos(Valor(r.Campo(8).TextoInvariante().trimmed()), 0, 1);
        // Withholding needs both the supplier's flag and the general setting for purchases. When
        // either is off, concept 0 is passed on, which also clears the rate and the base of the
        // previous supplier.
        const bool retiene = Dc(r.Campo(6)) == Decimal(1) &&
                             comun::VariablesBaseria().AplicarRetenciónCompras.trimmed() == QLatin1String("1");
        Txt[kAplicaRetención]->LlenarDatos(Valor(retiene ? 1 : 0), 0, 1);
        ConceptoRetención(retiene ? EnteroDe(r.Campo(7)) : 0);
    } catch (const plataforma::ErrorBaseDatos&) {
        return;  // a supplier that cannot be read leaves the boxes as they were
    }
    if (o_.venceConProveedor) {
        // The days box was filled above from the supplier, so it must be set before this sum. An
        // invalid purchase date leaves the due date alone.
        const QDate fecha = Txt[kFechaCompra]->Text().Fecha();
        if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(Número(kDíasPago).Unidades() / Decimal::Factor)), 0, 1);
    }
}

// Sets the concept together with its rate and minimum base, the two hidden boxes AjustarTotales
// reads. Both start at zero, so concept 0, an unknown one or a failed query never leaves the
// previous concept's rate in force.
void EditorCompraClásica::ConceptoRetención(long long concepto) {
    Txt[kTipoRetención]->LlenarDatos(Valor(concepto), 0, 1);
    plataforma::DecimalFino porcentaje;
    Decimal base;
    if (concepto > 0) {
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Porcentaje, Base FROM RetencionesConsulta WHERE IdRetención = ?"), {concepto});
            if (!r.Fin()) porcentaje = plataforma::DecimalFino::DesdeValor(r.Campo(0)), base = Dc(r.Campo(1));
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    Txt[kRetención]->LlenarDatos(porcentaje.ComoValor(), 0, 1);
    Txt[kBaseRetención]->LlenarDatos(Valor(base), 0, 1);
}

// Answers a change in a header box: first the fields that depend on it are filled, then the
// invoice number is checked, and the totals are worked out last so that they see all of it.
void EditorCompraClásica::CambioEncabezado(int índice, const Valor& valor) {
    // A list box gives its row with the key first: "14|Compras|0.025" gives 14. Text without a
    // leading number gives 0.
    const long long clave = valor.TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
    if (índice == kProveedor || índice == kNit) InformaciónProveedor(clave);
    if (índice == kTipoRetención) ConceptoRetención(clave);
    // The invoice number must be unique within a supplier, so a change to either one calls for the
    // check.
    if (índice == kFactura || índice == kProveedor || índice == kNit) {
        bool repetida = false;
        try {
            repetida = FacturaProveedorRepetida(*comun::ConexiónCompartida(), Txt[kFactura]->Text().TextoInvariante(),
                                                Número(kProveedor).Unidades() / Decimal::Factor, IdRegistro().toLongLong());
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        }
        // If the supplier was what changed, the number is emptied instead, because the last
        // accepted one may be the very number this supplier already has. A failed query leaves
        // repetida false, and EscribirExtras checks again on saving.
        if (repetida) {
            plataforma::MsgBox(QStringLiteral("Ya existe una compra con este mismo número de este proveedor"),
                               plataforma::Información, QStringLiteral("Revisar compras"));
            // The number is refused: the box goes back to the last one accepted.
            Txt[kFactura]->LlenarDatos(Valor(índice == kFactura ? facturaAnterior_ : QString()), 0, 1);
        }
        facturaAnterior_ = Txt[kFactura]->Text().TextoInvariante();
    }
    // The VAT switch enters the amounts of each line through Importes, so the lines are saved and
    // loaded again under the new setting.
    if (índice == kFacturarIva) RecargarLíneas();
    // The due date follows the purchase date and the days of credit typed.
    if (índice == kFechaCompra || índice == kDíasPago) {
        const QDate fecha = Txt[kFechaCompra]->Text().Fecha();
        if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(Número(kDíasPago).Unidades() / Decimal::Factor)), 0, 1);
    }
    if (índice == kCódigo) Txt[kCódigo]->setVisible(false);
    Recalcular();
}

void EditorCompraClásica::NuevoProveedor() {
    // Repeats itself inside AnotarEscrituras when needed, as LlenarRegistroCódigo does.
    if (!Anotando()) return AnotarEscrituras([&] { NuevoProveedor(); });
    if (SoloLectura()) return;
    const long long proveedor =
        AbrirEditorCompra(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("3")}, QStringLiteral("0"))
            .trimmed()
            .toLongLong();
    if (proveedor <= 0) return;
    // Name and NIT boxes hold the same id, so both are set; left alone, one would still show the
    // former supplier.
    Txt[kProveedor]->LlenarDatos(Valor(proveedor), 0, 1);
    Txt[kNit]->LlenarDatos(Valor(proveedor), 0, 1);
    InformaciónProveedor(proveedor);
    Recalcular();
}

// --- Saving and leaving ---

void EditorCompraClásica::EscribirExtras(plataforma::Conexión& c) {
    // The check is made again on the connection doing the save, since another user may have
    // entered the same number meanwhile. Throwing hands the refusal to the code that runs the
    // save.
    if (FacturaProveedorRepetida(c, Txt[kFactura]->Text().TextoInvariante(), Número(kProveedor).Unidades() / Decimal::Factor,
                                 IdRegistro().toLongLong()))
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Ya existe una compra con este mismo número de este proveedor"));
    // The amounts are written before the check for a negative purchase, so that it runs on the
    // purchase as it is being saved.
    GrabarImportesCompra(c, IdRegistro().toLongLong(), FacturaIva(), RetenciónÚnica::Bruto);
    RechazarCompraNegativa(c, IdRegistro().toLongLong());
}

void EditorCompraClásica::RecalcularTotalesGuardados(plataforma::Conexión& c) {
    // By the rule the purchase was saved with, whichever editor opened it.
    RecalcularTotalesCompraGuardada(c, IdRegistro().toLongLong());
}

void EditorCompraClásica::BorrarExtras(plataforma::Conexión& c) {
    // The serials are found through the purchase's lines, so this must run while those lines still
    // exist; afterwards the subquery would be empty and the serials would remain.
    c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdDetalleCompra IN "
                              "(SELECT Número FROM ComprasDetalles WHERE IdCompra = ?)"),
               {IdRegistro().toLongLong()});
}

}  // namespace baseria::compras

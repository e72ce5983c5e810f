// FacturaBase: header fields, lines, amounts, saving, voiding, keys and layout.
#include "vendora/controles/factura_base.h"

#include "basedatos/documentos/contabilizacion.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/xplink.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/herramientas/temas_programa.h"
#include "vendora/sesion.h"

#include <QKeyEvent>
#include <QLabel>

namespace vendora {

using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Valor;
using plataforma::Valores;
using telarin::GridEditable;
using telarin::TextBox;
using telarin::TwipsAPíxelesX;
using telarin::TwipsAPíxelesY;

namespace {

// Code elsewhere addresses these columns by position: RecalcularLínea writes 0 (item), 6
// (subtotal), 7 (tax), 8 (total) and 9 (discount amount), all marked "%" because they come from no
// field, and TotalCambiado tests for column 8. Moving a column means changing those numbers too.
// IdProducto appears twice, looked up once as a code and once as a description.
const QString kColumnasDetalleFacturaBase = QStringLiteral(
    "%|Item|500|2|0|0||||0|1|0||;IdProducto|Código|1400|0|0|2|Productos|IdProducto,CódigoProducto||0|1|0||;"
    "IdProducto|Descripción|5800|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
    "PorcentajeComisión,SWFormulaSalida||0|1|0||;Cantidad|Cant|900|1|4|0||||0|0|0||;"
    "PrecioUnidad|Precio Unidad|1300|1|6|0||||0|0|0||;Descuento|Desc|600|1|11|0||||0|0|0||;"
    "%|Sub Total|1300|1|6|0||||0|1|0||;%|I.V.A.|1100|1|1|0||||0|1|0||;%|Total|1300|1|6|0||||0|0|1||;"
    "%| |300|1|2|3||||0|1|0||;");  // the line's discount amount: computed, kept out of sight

// An id as the number it must be; nothing for a text that is none.
std::optional<long long> NúmeroFacturaBase(const QString& texto) {
    // " 12 " gives 12, while "", "*" and "12a" give nothing. "0" is a valid result, so callers for
    // whom the pending invoice 0 is special test for it themselves.
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

Valor IdUsuario() {
    // A numeric user id is bound as a number; one that is not numeric is bound as its text, so the
    // query still gets a value.
    const auto n = NúmeroFacturaBase(comun::VariablesVendora().IdUsuario);
    return n ? Valor(*n) : Valor(comun::VariablesVendora().IdUsuario);
}

// A number a box holds or a user typed, in the workstation's notation ("$",
// blanks and grouping marks left out); 0 when it is no number.
Decimal DecimalDeTexto(const QString& t) { return plataforma::LeerImporteTecleado(t).value_or(Decimal()); }

Decimal DecimalDeFacturaBase(const Valor& v) {
    // Null and empty count as 0. A value that is already a number is taken directly, and other
    // values are read as typed text in the workstation's notation.
    if (v.EsNulo() || v.EsVacío()) return Decimal();
    if (v.EsNúmero()) return v.Decimal();
    return DecimalDeTexto(v.Texto());
}

}  // namespace

namespace {
// The line's tax rate: the consumption tax when the line has one, else VAT.
Decimal TasaImpuesto(Decimal iva, Decimal ico) { return ico > Decimal() ? ico : iva; }
// The current row's consumption-tax rate; 0 when the rows do not carry one.
Decimal TasaConsumo(const telarin::FilasEditables& f) {
    // Rows loaded without this column count as having no consumption tax, so TasaImpuesto then
    // falls back to VAT.
    const QString campo = QStringLiteral("ICO_Porcentaje");
    return f.ÍndiceCampo(campo) < 0 ? Decimal() : DecimalDeFacturaBase(f.Campo(campo));
}
}  // namespace

ImportesLínea CalcularLínea(Decimal precio, Decimal cantidad, Decimal iva, Decimal descuento, Decimal aplicarIva,
                            Decimal ico) {
    // Each amount to the cent, as the invoice's views and its posting take it.
    const basedatos::ImportesVenta m =
        basedatos::ImportesLíneaVenta(precio, cantidad, descuento, Decimal(), iva, ico, aplicarIva != Decimal());
    // Suppose the helper returns bruto 2000, descuento 200, base 1800, iva 342 and consumo 0: the
    // line then shows subtotal 2000, discount 200, tax 342 and total 1800 + 342 = 2142.
    ImportesLínea l;
    l.subTotal = m.bruto;
    l.descuento = m.descuento;
    // Both taxes are put together here, so the I.V.A. column and the tax total include the
    // consumption tax.
    l.iva = m.iva + m.consumo;
    l.total = m.base + l.iva;
    return l;
}

std::optional<Decimal> PrecioDeTotal(Decimal total, Decimal cantidad, Decimal iva, Decimal descuento,
                                     Decimal aplicarIva, Decimal ico) {
    // The inverse of a line's total. For a total of 2142, quantity 2, discount 0.1, VAT 0.19 and
    // tax applied, the divisor is 2 × 0.9 × 1.19 = 2.142 and the price 1000. Rates and discount
    // are fractions. Here aplicarIva is a factor, whereas CalcularLínea tests it for non-zero, so
    // the two agree when it is 0 or 1.
    const Decimal divisor =
        cantidad * (Decimal(1) - descuento) * (Decimal(1) + TasaImpuesto(iva, ico) * aplicarIva);
    // With quantity 0 or a discount of 100 % no price can produce the total, so none is returned.
    if (divisor == Decimal()) return std::nullopt;
    return total / divisor;
}

bool PagoCompletado(const QString& resultado) {
    // "1" or exactly two parts count as paid: "45|F-12" passes, while "0", an empty text and
    // "a|b|c" do not.
    const QString r = resultado.trimmed();
    return r == QLatin1String("1") || r.split(u'|').size() == 2;
}

// --- Creation ---

FacturaBase::FacturaBase(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    ptrEncabezado_ = new QWidget(this);
    ptrEncabezado_->setAutoFillBackground(true);
    // Fields with no place on screen live under this hidden parent. They are still loaded, read
    // for the amounts and saved like the visible ones.
    ptrCamposOcultos_ = new QWidget(this);
    ptrCamposOcultos_->hide();

    frmEmpresa_ = new QWidget(ptrEncabezado_);
    frmEmpresa_->setAutoFillBackground(true);
    QPalette pm = frmEmpresa_->palette();
    pm.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
    frmEmpresa_->setPalette(pm);
    xpLink1_ = new lustrin::XPLink(frmEmpresa_);
    xpLink1_->setCaption(QStringLiteral("Orbelia"));
    xpLink1_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    xpLink1_->setForeColor(lustrin::Rgb(0xFF, 0xFF, 0xFF));
    xpLink1_->setBackColor(lustrin::Rgb(0x1F, 0x3A, 0x5F));
    xpLink1_->setHoverColor(lustrin::Rgb(0xFF, 0xD0, 0x60));
    const char* marcas[2] = {"Punto de venta", "Despachos y domicilios"};
    for (int i = 0; i < 2; ++i) {
        lblMarca_[i] = new QLabel(QString::fromUtf8(marcas[i]), frmEmpresa_);
        lblMarca_[i]->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8));
        QPalette p = lblMarca_[i]->palette();
        p.setColor(QPalette::WindowText, QColor(0xD8, 0xE4, 0xF0));
        lblMarca_[i]->setPalette(p);
    }

    for (int i = 0; i < 3; ++i) {
        lblTítulo_[std::size_t(i)] = new QLabel(ptrEncabezado_);
        lblTítulo_[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        lblTítulo_[std::size_t(i)]->setFont(lustrin::Fuente(QStringLiteral("Arial"), i == 0 ? 12 : 8.25, i == 0));
    }
    lblFactura_ = new QLabel(QStringLiteral("FACTURA"), ptrEncabezado_);
    lblFactura_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    lblFactura_->setAlignment(Qt::AlignCenter);
    lblNo_ = new QLabel(QStringLiteral("No"), ptrEncabezado_);
    lblNo_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 12, true));
    lblCódigo_ = new QLabel(ptrEncabezado_);
    lblCódigo_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 16, true));
    lblCódigo_->setAlignment(Qt::AlignCenter);
    QPalette pc = lblCódigo_->palette();
    pc.setColor(QPalette::WindowText, QColor(0xB0, 0x10, 0x10));
    lblCódigo_->setPalette(pc);
    const char* etiquetas[3] = {"Cliente", "Dirección", "Teléfono"};
    for (int i = 0; i < 3; ++i) {
        lblCampo_[i] = new QLabel(QString::fromUtf8(etiquetas[i]), ptrEncabezado_);
        lblCampo_[i]->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8.25, true));
    }
    // The fields need both containers above as parents, and they must exist before the event
    // filters, the theme and the first calculation use them.
    CrearCampos();

    ms_ = new GridEditable(this);
    ms_->setConexionTabla(QStringLiteral("FacturasDetalles"));
    ms_->setCampoPrincipal(QStringLiteral("Número"));
    // A line typed on a numbered account (one with a deposit) posts it again.
    ms_->setObservadorEscrituras(ObservadorLíneasFactura());
    ms_->GuardarPropiedades(kColumnasDetalleFacturaBase);
    // Loading and editing share the same arithmetic: ActualizarCelda recomputes one row and stores
    // its amounts, FinalizoLlenado adds up the stored rows, and CambioColumna does both after an
    // edit.
    connect(ms_, &GridEditable::ActualizarCelda, this, [this](int fila) { RecalcularLínea(fila); });
    connect(ms_, &GridEditable::FinalizoLlenado, this, [this] { Totalizar(); });
    connect(ms_, &GridEditable::CambioColumna, this,
            [this](int fila, int columna, const QString& valor) { TotalCambiado(fila, columna, valor); });
    // Esc has to work wherever the cursor is, so the grid, its cell editor and the inner input of
    // each header field all pass their events through eventFilter.
    ms_->MS()->installEventFilter(this);
    ms_->Txt()->CampoTexto()->installEventFilter(this);
    for (TextBox* t : txt_) t->CampoTexto()->installEventFilter(this);

    // A theme that cannot be read leaves the colours as they are.
    try {
        AplicarTema();
    } catch (const std::exception&) {
    }
    // Goes through the setter, but no host can be connected during construction, so CambioEstado
    // is not heard for this initial 0.
    setIdEstado_Factura(0);
    idMesa_ = 0;
    bool ok = false;
    const int imprimir =
        plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("ActivarImpresiones"),
                               QStringLiteral("0"))
            .trimmed()
            .toInt(&ok);
    // A missing or non-numeric setting leaves 0. GrabarDocumento hands the value on to
    // CobrarFactura.
    imprimir_ = static_cast<unsigned char>(ok ? imprimir : 0);
    resize(TwipsAPíxelesX(14565), TwipsAPíxelesY(8535));
}

FacturaBase::~FacturaBase() = default;

void FacturaBase::CrearCampos() {
    // One row of this table describes one header field, and the row's position is the field's
    // identity. The class reads txt_[3] as customer, 4 as withholding switch, 6 and 7 as its rate
    // and base, 8 as tax switch, 9 as telephone, 12 as address and 13 as the value behind
    // IdMesero. ActualizarPropiedad takes the same index from the host, so add new fields at the
    // end.
    struct Definición {
        const char* campo;
        bool visible;
        int alineación;  // 0 left, 1 right, 2 centre
        bool bloqueado;
        short formato;
        int apariencia;
        const char* origen;
        const char* lista;
        unsigned char validar;
        const char* ayuda;
        const char* caption;
    };
    // The number of rows must equal CantidadCampos. A missing row would be filled with null
    // pointers, and the loop below dereferences origen, ayuda and caption without a test.
    static const Definición kCampos[CantidadCampos] = {
        {"CódigoFactura", false, 2, true, 0, TextBox::Texto, "", "", 0, "", ""},
        {"FechaFactura", false, 2, true, 26, TextBox::Texto, "", "", 0, "", ""},
        {"FechaFactura", false, 2, true, 26, TextBox::Texto, "", "", 0, "Fecha de vencimiento", ""},
        {"IdCliente", true, 0, true, 0, TextBox::ComboBox, "ClientesConsulta",
         "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención", 1, "Nombre del cliente", ""},
        {"AplicarRetención", false, 0, true, 0, TextBox::CheckBox, "", "", 0, "", "Aplicar retención"},
        {"Numeración", false, 0, false, 0, TextBox::Texto, "", "", 0, "", ""},
        {"Retención", false, 1, false, 12, TextBox::Texto, "", "", 0, "", ""},
        {"BaseRetención", false, 1, false, 7, TextBox::Texto, "", "", 0, "", ""},
        {"AplicarIva", false, 0, false, 0, TextBox::CheckBox, "", "", 0, "", "Factura I.V.A."},
        // The delivery telephone is shown as it is stored (a look-up by the
        // customer's id would not find a telephone number).
        {"TeléfonoCliente", true, 2, true, 17, TextBox::Texto, "", "", 1, "Teléfono del cliente", ""},
        {"SWListaPrecioCliente", false, 0, true, 0, TextBox::ComboBox, "ClientesListaPrecio", "Id,NombreLista", 1, "", ""},
        {"IdEmpresa", false, 2, true, 0, TextBox::Texto, "", "", 0, "", ""},
        {"DirecciónCliente", true, 0, true, 0, TextBox::Texto, "", "", 0, "Dirección de entrega del pedido", ""},
        {"IdDespachado", false, 0, true, 0, TextBox::Texto, "", "", 1, "", ""},
        {"SwDescuento", false, 0, false, 0, TextBox::CheckBox, "", "", 0, "", "Activar descuento"},
        {"SWRegistrar", false, 0, false, 0, TextBox::Texto, "", "", 0, "", ""},
    };
    for (int i = 0; i < CantidadCampos; ++i) {
        const Definición& d = kCampos[i];
        // The parent decides visibility: a field marked false goes to the hidden container, so it
        // needs no hide() of its own and no place in Distribuir.
        auto* t = new TextBox(d.visible ? ptrEncabezado_ : ptrCamposOcultos_);
        t->setDataField(QString::fromUtf8(d.campo));
        t->setApariencia(d.apariencia);
        t->setFormatoTexto(d.formato);
        t->setAlignment(d.alineación);
        t->setLocked(d.bloqueado);
        // An empty origin means the field has no look-up list, and then the list field is left
        // unset too.
        if (*d.origen) {
            t->setRowSource(QString::fromUtf8(d.origen));
            t->setListField(QString::fromUtf8(d.lista));
        }
        t->setValidarLista(d.validar);
        if (*d.ayuda) t->setToolTip(QString::fromUtf8(d.ayuda));
        if (*d.caption) t->setCaption(QString::fromUtf8(d.caption));
        txt_[std::size_t(i)] = t;
    }
    // Double-clicking the customer asks the host to change it; the new one comes back through
    // setIdCliente.
    connect(txt_[3], &TextBox::DobleClick, this, [this] { emit CambiarCliente(); });
}

void FacturaBase::AplicarTema() {
    AplicarTemaFondo(ptrEncabezado_, 0);
    // Every caption on the header takes the header's letter colour: one left in
    // the default black vanishes on a dark header.
    for (QLabel* l : lblTítulo_) AplicarTemaLetra(l, 0);
    for (QLabel* l : {lblFactura_, lblNo_, lblCampo_[0], lblCampo_[1], lblCampo_[2]}) AplicarTemaLetra(l, 0);
    bool ok = false;
    // Read as 64 bits because a colour may use all 32 bits unsigned, more than a signed int holds.
    // The empty default, a negative number or 4294967296 fails the test and leaves the palette as
    // it is.
    const qint64 fondo = plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("TemasPrograma"),
                                                QStringLiteral("Fondo"), QString())
                             .trimmed()
                             .toLongLong(&ok);
    if (ok && fondo >= 0 && fondo <= 0xFFFFFFFFLL) {
        QPalette p = palette();
        p.setColor(QPalette::Window, lustrin::ColorQt(static_cast<lustrin::ColorOle>(fondo)));
        setPalette(p);
    }
}

// --- State ---

void FacturaBase::setIdEstado_Factura(unsigned char IdEstado_a) {
    idEstadoFactura_ = IdEstado_a;
    // Raised on each call, even when the state stays the same, so a host must tolerate repeats.
    emit CambioEstado(IdEstado_a);
}

QString FacturaBase::IdCliente() const { return txt_[3]->Text().Texto(); }
QString FacturaBase::IdMesero() const { return txt_[13]->Text().Texto(); }

void FacturaBase::setIdMesero(const QString& IdIdMesero_m) {
    txt_[13]->setText(Valor(IdIdMesero_m));
    // The change is written to the database at once and does not wait for GrabarDocumento.
    GrabarCamposCambiados();
}

void FacturaBase::setIdCliente(const QString& IdCliente_m) {
    txt_[3]->LlenarDatos(Valor(IdCliente_m), 0, 1);
    // The values come back joined with "|" in the order of the list field declared in CrearCampos:
    // 0 the id, 1 the name, 2 the address, 3 the telephone. Reordering that list breaks the two
    // indexes used below.
    const QString campos = txt_[3]->CamposValores();
    // A customer that cannot be read leaves the address and telephone as they are.
    if (!campos.isEmpty() && campos != QLatin1String("-1")) {
        txt_[12]->setText(Valor(comun::Campo_MT(campos, 2, QStringLiteral("|"))));
        txt_[9]->LlenarDatos(Valor(comun::Campo_MT(campos, 3, QStringLiteral("|"))), 0, 1);
    }
    GrabarCamposCambiados();
}

void FacturaBase::ActualizarPropiedad(short Propiedad, const Valor& Valor_) {
    // An index outside the table is ignored, which keeps a host's wrong number from reaching past
    // the array.
    if (Propiedad < 0 || Propiedad >= CantidadCampos) return;
    txt_[std::size_t(Propiedad)]->setText(Valor_);
    GrabarCamposCambiados();
}

void FacturaBase::GrabarCamposCambiados() {
    const auto id = NúmeroFacturaBase(idFactura_);
    // An id that is no number has no row to update. Invoice 0 passes this test, so changes to its
    // header are written as well.
    if (!id) return;
    std::vector<telarin::DatoGrabar> datos;
    QStringList columnas;
    for (TextBox* t : txt_) {
        // Fields that still hold their initial value are skipped, so the UPDATE names just the
        // columns that changed.
        if (t->CambioValorInicial() != 1) continue;
        const telarin::DatoGrabar d = t->DatosGrabar();
        // Two fields of one column (the date is shown twice) write it once.
        if (d.columna.isEmpty() || columnas.contains(d.columna, Qt::CaseInsensitive)) continue;
        // The first field in table order wins: if both boxes of FechaFactura changed, the value of
        // box 1 is written.
        columnas << d.columna;
        datos.push_back(d);
    }
    // Leaving here also avoids posting a numbered invoice again when nothing changed.
    if (datos.empty()) return;
    const telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(datos);
    Valores valores = a.valores;
    // The id goes last because its "?" stands in the WHERE clause, after those of the assignments.
    valores.push_back(*id);
    // A numbered invoice (one with a deposit) is posted at what its header now says.
    EjecutarEnFacturaPuntoVenta(QStringLiteral("UPDATE Facturas SET ") + a.sql + QStringLiteral(" WHERE IdFactura = ?"),
                                valores, *id, 1);
}

// --- Loading ---

void FacturaBase::LlenarEncabezado() {
    // The column order gives the indexes 0 to 3 used below: name, tax number, address and
    // telephones.
    const QString campos = comun::BuscarCampos(QStringLiteral("Nombre, NitCedula, Dirección, Telefonos"),
                                               QStringLiteral("EmpresasContables"), QStringLiteral("IdEmpresa = 0"));
    const auto campo = [&](int i) { return comun::Campo_MT(campos, i, QStringLiteral("|")); };
    lblTítulo_[0]->setText(campo(0));
    lblTítulo_[1]->setText(QStringLiteral("NIT: ") + campo(1));
    lblTítulo_[2]->setText(campo(2) + QStringLiteral(" TELS: ") + campo(3));
}

void FacturaBase::LLenarFactura(const QString& IdFactura_) {
    // Set before anything is loaded, because LlenarDetalle and Totalizar take the invoice from
    // here and not from a parameter.
    idFactura_ = IdFactura_;
    const auto id = NúmeroFacturaBase(IdFactura_);
    // A non-numeric id is bound as NULL and finds no row; the fields are then filled with null,
    // not left with the previous invoice's values.
    plataforma::Registros fila =
        comun::LLenarRegistros(QStringLiteral("SELECT * FROM Facturas WHERE IdFactura = ?"), {id ? Valor(*id) : Valor::Nulo()});
    for (TextBox* t : txt_) {
        Valor v = Valor::Nulo();
        // Each field has its own try, so a column the row does not have leaves that one box null
        // and the others still load.
        try {
            if (!fila.Fin()) v = fila.Campo(t->DataField());
        } catch (const std::exception&) {
        }
        t->LlenarDatos(v, 0);
    }
    lblCódigo_->setText(txt_[0]->Text().Texto());
    // The order is a contract with the host: withholding switch, discount switch, then the
    // IdDespachado value.
    emit ActualizaPropiedades(txt_[4]->Text().Texto() + u'|' + txt_[14]->Text().Texto() + u'|' +
                              txt_[13]->Text().Texto());
    // The lines come after the header because their amounts depend on it: RecalcularLínea reads
    // the tax switch, and Totalizar the withholding switch, rate and base.
    LlenarDetalle();
    edicionDetalle_ = 0;
}

void FacturaBase::LlenarDetalle() {
    // Stored amounts are keyed by row number, so those of the previous invoice would be added to
    // the new total if they stayed.
    líneas_.clear();
    // Invoice 0 holds the unsaved sales of all users, so its lines are filtered by the current
    // user; a real invoice shows all its lines.
    if (idFactura_ != QLatin1String("0")) {
        const auto id = NúmeroFacturaBase(idFactura_);
        ms_->LlenarGrid(QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"),
                        {id ? Valor(*id) : Valor::Nulo()});
    } else {
        ms_->LlenarGrid(
            QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ? ORDER BY Número"),
            {IdUsuario()});
        // State 1 is set when there are pending lines. With none, the state stays as the caller
        // left it.
        if (ms_->CantidadRegistros() >= 1) setIdEstado_Factura(1);  // a sale in progress
    }
    ms_->MoverUltimo();
}

// --- Amounts ---

void FacturaBase::RecalcularLínea(int fila) {
    try {
        // The field values come from the grid's current row, while the results go to the row
        // `fila`. The two must be the same line when this is called.
        const telarin::FilasEditables* f = ms_->Registros();
        if (!f) return;
        const Decimal aplicarIva = DecimalDeFacturaBase(txt_[8]->Text());
        const ImportesLínea l = CalcularLínea(DecimalDeFacturaBase(f->Campo(QStringLiteral("PrecioUnidad"))),
                                              DecimalDeFacturaBase(f->Campo(QStringLiteral("Cantidad"))),
                                              DecimalDeFacturaBase(f->Campo(QStringLiteral("IvaPorcentaje"))),
                                              DecimalDeFacturaBase(f->Campo(QStringLiteral("Descuento"))), aplicarIva,
                                              TasaConsumo(*f));
        // Totalizar adds up these stored amounts instead of reading formatted cells back, so a
        // line must pass through here to count.
        líneas_[fila] = l;
        // Rows count from 0 and items from 1: row 0 shows "1". BorrarItem undoes this shift.
        ms_->GrabarCelda(fila, 0, QString::number(fila + 1));
        ms_->GrabarCelda(fila, 6, l.subTotal.Texto());
        ms_->GrabarCelda(fila, 7, l.iva.Texto());
        ms_->GrabarCelda(fila, 8, l.total.Texto());
        ms_->GrabarCelda(fila, 9, l.descuento.Texto());
    } catch (const std::exception&) {
        // The row stays as far as it was written.
    }
}

void FacturaBase::TotalCambiado(int fila, int columna, const QString& valor) {
    const telarin::FilasEditables* f = ms_->Registros();
    if (!f) return;
    if (columna == 8) {
        // A typed line total: the price that gives it.
        const auto precio = PrecioDeTotal(DecimalDeTexto(valor), DecimalDeFacturaBase(f->Campo(QStringLiteral("Cantidad"))),
                                          DecimalDeFacturaBase(f->Campo(QStringLiteral("IvaPorcentaje"))),
                                          DecimalDeFacturaBase(f->Campo(QStringLiteral("Descuento"))), DecimalDeFacturaBase(txt_[8]->Text()),
                                          TasaConsumo(*f));
        // Without a possible price (quantity 0, say) the old one stays, and the recalculation
        // below replaces the typed total with the computed one.
        if (precio) ms_->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(*precio));
    }
    RecalcularLínea(fila);
    Totalizar();
}

void FacturaBase::Totalizar() {
    // The sums start again from zero on each call, so calling this repeatedly is harmless.
    subTotal_ = iva_ = total_ = descuento_ = Decimal();
    const int n = ms_->CantidadRegistros();
    for (const auto& [fila, l] : líneas_) {
        // The store can still hold rows the grid no longer has. With 3 rows, entries 0 to 2 count
        // and an entry 3 is left out.
        if (fila >= n) continue;
        subTotal_ += l.subTotal;
        iva_ += l.iva;
        total_ += l.total;
        descuento_ += l.descuento;
    }
    // The total is what the invoice is worth: its global discount and tip
    // count, and payment is asked for that. The lines are those on screen,
    // edits not yet saved included.
    if (const auto id = NúmeroFacturaBase(idFactura_); id && *id > 0) total_ += PropinaMenosDescuento(*id);
    // The rate keeps its places beyond four (9.66 per thousand); the withholding is to the cent.
    const plataforma::DecimalFino tasa = txt_[6]->Text().EsNúmero()
                                             ? plataforma::DecimalFino::DesdeValor(txt_[6]->Text())
                                             : plataforma::DecimalFino::DesdeDecimal(DecimalDeFacturaBase(txt_[6]->Text()));
    // The base is a threshold the total has to exceed; it is not the amount the rate is applied
    // to.
    const Decimal base = DecimalDeFacturaBase(txt_[7]->Text());
    const bool retiene = txt_[4]->Text().Entero() == 1;
    // The comparison is strict: a total equal to the base withholds "0". The rate is applied to
    // the whole total, tip and global discount already included.
    retención_ = retiene && total_ > base ? tasa.Aplicar(total_, 2).Texto() : QStringLiteral("0");
    // Five values by position: subtotal, tax, total, withholding and discount. A host splitting on
    // "|" depends on this order. The text is also kept in últimosTotales_.
    últimosTotales_ = subTotal_.Texto() + u'|' + iva_.Texto() + u'|' + total_.Texto() + u'|' + retención_ + u'|' +
                      descuento_.Texto();
    emit ActualizarTotales(últimosTotales_);
}

// --- Saving and voiding ---

void FacturaBase::GrabarDocumento() {
    // Header edits still in the boxes are written first, so the payment works on a row that
    // matches the screen.
    GrabarCamposCambiados();
    const auto id = NúmeroFacturaBase(idFactura_);
    // The placeholder invoice 0 holds pending lines; it is never paid.
    if (!id || *id == 0) return;
    // The invoice is numbered by the payment, inside its transaction. A customer
    // that reports electronically is numbered under the electronic resolution.
    const auto resolución = NúmeroFacturaBase(resoluciónElectrónica_);
    const auto cliente = NúmeroFacturaBase(txt_[3]->Text().Texto());
    // Contactos is asked only if there is an electronic resolution and a numeric customer. The
    // condition CódigoFactura = '*' limits the change to an invoice not yet numbered, so one that
    // already has a number keeps its resolution.
    if (resolución && *resolución > 0 && cliente &&
        comun::BuscarCampo(QStringLiteral("SwReportar"), QStringLiteral("Contactos"), QStringLiteral("IdContacto = ?"),
                           {*cliente}) == QLatin1String("1"))
        comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET IdResolucion = ? WHERE IdFactura = ? AND CódigoFactura = '*'"),
                           {*resolución, *id});
    // The amount is the one the last Totalizar left, with tip and global discount included.
    const QString resultado = CobrarFactura(idFactura_, fechaCierre_, total_.Texto(), QStringLiteral("0"),
                                            QString::number(imprimir_), txt_[3]->Text().Texto(), txt_[11]->Text().Texto());
    if (!PagoCompletado(resultado)) return;  // the invoice stays on screen
    // Marked after the payment went through; a payment refused or cancelled returns above and
    // leaves the mark untouched.
    comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"), {*id});
    // The screen goes back to the pending invoice 0 before PagarFactura is raised, so a host's
    // slot finds the control ready for the next sale. The signal takes its text from the local
    // result, which the reload does not touch: "45|F-12" sends "F-12".
    LLenarFactura(QStringLiteral("0"));
    emit PagarFactura(comun::Campo_MT(resultado, 1, QStringLiteral("|")));
    edicionDetalle_ = 0;
}

bool FacturaBase::BorrarLíneas(const QString& condición, const Valores& valores, bool borrarFactura) {
    // The condition becomes part of the SQL text of four statements, so it has to be fixed text
    // with "?" marks, and the values are bound again for each statement.
    const QString líneas = QStringLiteral("(SELECT Número FROM FacturasDetalles WHERE ") + condición + u')';
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            // The three dependent tables are cleared first because the subquery finds their rows
            // through FacturasDetalles. With the lines deleted earlier it would find nothing and
            // leave orphans behind. The transaction undoes all of it if one statement fails.
            c.Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta IN ") + líneas, valores);
            c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdFacturaDetalle IN ") + líneas, valores);
            c.Ejecutar(QStringLiteral("DELETE FROM PuntoVentaListaCocina WHERE Número IN ") + líneas, valores);
            c.Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE ") + condición, valores);
            // The first value must be the invoice id when borrarFactura is true, since it is bound
            // here on its own.
            if (borrarFactura) c.Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {valores.front()});
        });
        return true;
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

namespace {

// A numbered invoice and the receipts that pay it are voided and their entries
// removed, in one transaction; false after showing why it was refused.
bool AnularNumerada(long long id) {
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] { AnularFacturaYRecibos(c, id); });
        return true;
    } catch (const ErrorBaseDatos& e) {
        // The exception has already left EnTransacción when the message appears, so the dialog
        // does not hold the transaction open.
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

}  // namespace

unsigned char FacturaBase::Anular() {
    // Any answer but yes returns 0 with the invoice untouched.
    if (plataforma::MsgBox(QStringLiteral("¿Desea anular la factura en pantalla, se perderán todos los datos?"),
                           plataforma::SíNo, QStringLiteral("Anular Factura")) != plataforma::Sí) {
        edicionDetalle_ = 0;
        return 0;
    }
    const auto id = NúmeroFacturaBase(idFactura_);
    bool hecho = false;
    if (id && *id != 0) {
        // The number is read from the database and not from the box on screen, so an invoice
        // numbered since it was loaded is voided rather than deleted.
        const QString código = comun::BuscarCampo(QStringLiteral("CódigoFactura"), QStringLiteral("Facturas"),
                                                  QStringLiteral("IdFactura = ?"), {*id});
        if (código == QLatin1String("*"))
            hecho = BorrarLíneas(QStringLiteral("IdFactura = ?"), {*id}, true);
        else  // a numbered invoice keeps its number and lines, void, and its receipts go with it
            hecho = AnularNumerada(*id);
    } else {
        // Pending sales share invoice 0, so this removes the current user's lines and keeps the
        // Facturas row.
        hecho = BorrarLíneas(QStringLiteral("IdFactura = 0 AND IdUsuario = ?"), {IdUsuario()}, false);
    }
    // After a refusal, whose reason has already been shown, the invoice stays on screen and the
    // caller gets 0.
    if (!hecho) return 0;
    LLenarFactura(QStringLiteral("0"));
    edicionDetalle_ = 0;
    return 1;
}

void FacturaBase::BorrarLíneaConfirmada(int fila, const QString& pregunta) {
    const telarin::FilasEditables* f = ms_->Registros();
    // The row is checked before the question is asked, so nobody confirms a deletion that cannot
    // happen.
    if (!f || fila < 0 || fila >= f->CantidadRegistros()) return;
    if (plataforma::MsgBox(pregunta, plataforma::SíNo, QStringLiteral("Borrar")) != plataforma::Sí) return;
    const int campo = f->ÍndiceCampo(QStringLiteral("Número"));
    if (campo < 0) return;
    // The line is identified by its Número, not by its place in the grid. The invariant text keeps
    // the workstation's number format out of the key.
    BorrarProductoPuntoVenta(f->ValorEn(fila, campo).TextoInvariante());
    // Reloading renumbers the items and adds up the totals again, so the row stores need no
    // adjusting by hand.
    LlenarDetalle();
}

void FacturaBase::BorrarItem(short IdItem) {
    // Items are counted from 1 on screen: item 4 is row 3. Item 0 becomes row -1, which the range
    // check refuses without asking.
    BorrarLíneaConfirmada(IdItem - 1, QStringLiteral("Esta seguro que desea borrar el registro"));
    edicionDetalle_ = 0;
}

void FacturaBase::BorrarRegistro() {
    BorrarLíneaConfirmada(ms_->MS()->Fila(), QStringLiteral("¿Está seguro de borrar la línea?"));
    edicionDetalle_ = 0;
}

void FacturaBase::SeleccionarRegistro() {
    if (ms_->CantidadRegistros() == 0) return;
    // The last line is the one prepared for editing: with 5 lines, row 4.
    ms_->RefrescarFila(ms_->CantidadRegistros() - 1, 2);
    ms_->MS()->setFocus();
    // Set by hand as well as by the filter, because Qt sends no FocusIn when the grid already has
    // the focus or its window is not active.
    edicionDetalle_ = 1;
}

// --- Keys and focus ---

void FacturaBase::Tecla(int tecla, bool& tomada) {
    if (tecla != Qt::Key_Escape) return;
    tomada = true;
    // Saving must come before reloading, or the values typed in the grid would be replaced by the
    // stored ones.
    if (edicionDetalle_ == 1) {
        ms_->GrabarRegistros();
        edicionDetalle_ = 0;
        LlenarDetalle();
    }
    // PerderFoco is raised whether or not lines were being edited, so Esc in a header field also
    // returns control to the host.
    emit PerderFoco();
}

bool FacturaBase::eventFilter(QObject* objeto, QEvent* evento) {
    // The event is noted but not consumed, so the grid still receives its focus normally. The flag
    // is what makes a later Esc save the lines.
    if (evento->type() == QEvent::FocusIn && (objeto == ms_->MS() || objeto == ms_->Txt()->CampoTexto()))
        edicionDetalle_ = 1;
    if (evento->type() == QEvent::KeyPress) {
        bool tomada = false;
        Tecla(static_cast<QKeyEvent*>(evento)->key(), tomada);
        // A taken Esc stops here, which keeps the grid or its cell editor from acting on it too.
        if (tomada) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FacturaBase::keyPressEvent(QKeyEvent* e) {
    bool tomada = false;
    Tecla(e->key(), tomada);
    if (!tomada) QWidget::keyPressEvent(e);
}

// --- Layout (twips) ---

void FacturaBase::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

void FacturaBase::Distribuir() {
    const auto X = [](double t) { return TwipsAPíxelesX(t); };
    const auto Y = [](double t) { return TwipsAPíxelesY(t); };
    const int w = width(), h = height();
    const int altoEncabezado = Y(1680);
    ptrEncabezado_->setGeometry(0, 0, w, altoEncabezado);
    frmEmpresa_->setGeometry(X(60), Y(60), X(2900), Y(1000));
    xpLink1_->setGeometry(X(120), Y(80), X(2700), Y(420));
    lblMarca_[0]->setGeometry(X(120), Y(520), X(2700), Y(220));
    lblMarca_[1]->setGeometry(X(120), Y(740), X(2700), Y(220));
    // At the initial width of 14565 twips the titles get 14565 - 3100 - 3300 = 8165 and end at
    // 11265, 100 short of the invoice block that starts at 11365.
    const int xTítulos = X(3100), anchoTítulos = std::max(0, w - X(3100) - X(3300));
    lblTítulo_[0]->setGeometry(xTítulos, Y(80), anchoTítulos, Y(380));
    lblTítulo_[1]->setGeometry(xTítulos, Y(470), anchoTítulos, Y(260));
    lblTítulo_[2]->setGeometry(xTítulos, Y(740), anchoTítulos, Y(260));
    const int xFactura = w - X(3200);
    lblFactura_->setGeometry(xFactura, Y(80), X(3100), Y(380));
    lblNo_->setGeometry(xFactura, Y(560), X(500), Y(400));
    lblCódigo_->setGeometry(xFactura + X(500), Y(520), X(2600), Y(480));
    // The row of the customer, the delivery address and the telephone.
    const int yEtiqueta = Y(1060), yCampo = Y(1320), altoCampo = Y(300);
    const int anchoCliente = X(4600), anchoTeléfono = X(2000);
    const int xDirección = X(60) + anchoCliente + X(80);
    // The telephone is fixed to the right edge and the customer to the left, and the address takes
    // what remains: at 14565 twips it runs from 4740 to 12425, a width of 7685. On a narrow window
    // it shrinks to 0 and not below.
    const int xTeléfono = w - anchoTeléfono - X(60);
    const int anchoDirección = std::max(0, xTeléfono - X(80) - xDirección);
    // The captions are as tall as their letters, ending where the boxes begin.
    const int altoEtiqueta = yCampo - yEtiqueta;
    lblCampo_[0]->setGeometry(X(60), yEtiqueta, anchoCliente, altoEtiqueta);
    lblCampo_[1]->setGeometry(xDirección, yEtiqueta, anchoDirección, altoEtiqueta);
    lblCampo_[2]->setGeometry(xTeléfono, yEtiqueta, anchoTeléfono, altoEtiqueta);
    txt_[3]->setGeometry(X(60), yCampo, anchoCliente, altoCampo);
    txt_[12]->setGeometry(xDirección, yCampo, anchoDirección, altoCampo);
    txt_[9]->setGeometry(xTeléfono, yCampo, anchoTeléfono, altoCampo);
    // The grid fills what the header leaves: at the initial height, 8535 - 1680 - 40 = 6815 twips.
    ms_->setGeometry(0, altoEncabezado + Y(40), w, std::max(0, h - altoEncabezado - Y(40)));
}

}  // namespace vendora

// Busquedas: the lists, the pick, the keys, the check box and the layout.
#include "vendora/controles/busquedas.h"

#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/pantalla.h"
#include "vendora/sesion.h"

#include <QKeyEvent>
#include <QLabel>

namespace vendora {

using plataforma::Valor;
using telarin::GridEditable;
using telarin::TwipsAPíxelesX;
using telarin::TwipsAPíxelesY;

namespace {

// This settings section is shared by the product list's row height, the progressive-search switch
// and the three flags that hide product columns.
const QString kVariablesBúsquedas = QStringLiteral("Variables");

// The order of these columns is fixed by the constructor and by hosts that call OcultarColumna:
// index 0 is the name, 1 the code, 2 the price, 3 the stock and 4 the presentation. A column put
// in the middle shifts what those indexes hide.
const QString kColumnasProductos = QStringLiteral(
    "NombreProducto|Nombre Producto|6200|0|0|0||||0|0|0|||2;CódigoProducto|Código Producto|1800|2|0|0||||0|0|0|||2;"
    "PrecioVenta|Precio Venta|1400|1|6|0||||0|0|0|||2;SaldoEmpaque|saldo|1200|1|2|0||||0|0|0|||2;"
    "NombreEmpaque|Presentación|3500|0|0|0||||0|0|0|||2;");
// The widths 1200, 1300 and 1600 are written again in Distribuir, which sizes the invoice list
// from their sum. Change both places together.
const QString kColumnasFacturas = QStringLiteral(
    "CódigoFactura|Código Factura|1200|2|0|0||||0|0|0||;FechaFactura|Fecha Factura|1300|2|26|0||||0|0|0||;"
    "NetoFactura|Neto Factura|1600|1|6|0||||0|0|0||;");
const QString kColumnasDetalleBúsquedas = QStringLiteral(
    "ProductoNombre|Producto Nombre|4300|0|0|0||||0|0|0||;Cantidad|Cantidad|1200|1|2|0||||0|0|0||;"
    "Total|Total|1400|1|7|0||||0|0|0||;");

// The default is returned as text like the setting itself, so each caller does its own conversion
// and its own check.
QString AjusteBúsquedas(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, kVariablesBúsquedas, clave, defecto);
}

// A missing setting reads as "0". Blanks around the digit are forgiven, so " 1 " counts as on,
// while "true" or "2" counts as off.
bool AjusteUno(const QString& clave) { return AjusteBúsquedas(clave, QStringLiteral("0")).trimmed() == QLatin1String("1"); }

// The parent widget owns the grid through Qt, so the raw pointer kept by the caller needs no
// delete.
GridEditable* NuevaLista(QWidget* padre, const QString& tabla, const QString& columnas) {
    auto* g = new GridEditable(padre);
    g->setConexionTabla(tabla);
    g->setLockGrid(1);
    g->GuardarPropiedades(columnas);
    return g;
}

// Distribuir calls this after placing the invoice list, because it gives the width the widget has
// at that moment.
int Ancho(const GridEditable* g) { return g->width(); }

}  // namespace

Busquedas::Busquedas(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    franja_ = new QWidget(this);
    franja_->setAutoFillBackground(true);
    QPalette pf = franja_->palette();
    pf.setColor(QPalette::Window, QColor(0x2F, 0x4F, 0x7F));
    franja_->setPalette(pf);
    chk_ = new telarin::CheckBox(franja_);
    chk_->setCaption(QString());
    lblChk_ = new QLabel(QStringLiteral("BUSQUEDA PROGRESIVA1"), franja_);
    lblChk_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75, true));
    QPalette pl = lblChk_->palette();
    pl.setColor(QPalette::WindowText, Qt::white);
    lblChk_->setPalette(pl);

    msProductos_ = NuevaLista(this, QStringLiteral("ProductosConsulta"), kColumnasProductos);
    msFacturas_ = NuevaLista(this, QStringLiteral("FacturasConsulta"), kColumnasFacturas);
    ptrDetalle_ = new QWidget(this);
    ptrDetalle_->setAutoFillBackground(true);
    lblDetalle_ = new QLabel(QStringLiteral("DETALLE DE LA FACTURA1"), ptrDetalle_);
    lblDetalle_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75, true));
    lblDetalle_->setAlignment(Qt::AlignCenter);
    lblDetalle_->setFrameShape(QFrame::Box);  // the frame Shape2 around the caption
    msDetalle_ = NuevaLista(ptrDetalle_, QStringLiteral("FacturasDetallesCalculadas"), kColumnasDetalleBúsquedas);

    // Creation: the product list's row height, the check box and the hidden columns.
    bool ok = false;
    // A text that is no number, a zero or a negative height falls back to 300, so the list cannot
    // end up with rows of no height.
    const double alto = AjusteBúsquedas(QStringLiteral("AltoFila_Buscar"), QStringLiteral("300")).toDouble(&ok);
    msProductos_->setAltoCuadricula(ok && alto > 0 ? alto : 300);
    // The stored value is set before the Click connection below exists, so restoring it can
    // neither save the setting again nor raise ActivarBusqueda.
    chk_->setValue(AjusteUno(QStringLiteral("ActivarBúsquedaProgresiva")) ? 1 : 0);
    // These flags mean "hide": "1" under "Saldo", for instance, calls OcultarColumna(3, 0) and the
    // stock column disappears.
    if (AjusteUno(QStringLiteral("CodigoProducto"))) OcultarColumna(1, 0);
    if (AjusteUno(QStringLiteral("PrecioUnidad"))) OcultarColumna(2, 0);
    if (AjusteUno(QStringLiteral("Saldo"))) OcultarColumna(3, 0);

    msProductos_->hide();
    msFacturas_->hide();
    ptrDetalle_->hide();
    // Keys arrive at the grid's inner widget, so the filter is installed there. The detail list
    // gets neither filter nor Click connection: its lines are for reading and pick nothing.
    for (GridEditable* g : {msProductos_, msFacturas_}) {
        g->MS()->installEventFilter(this);
        connect(g, &GridEditable::Click, this, &Busquedas::Elegir);
    }
    // Moving to another invoice loads its lines, so the detail panel follows the keyboard as well
    // as the mouse.
    connect(msFacturas_, &GridEditable::CambioFila, this, &Busquedas::LlenarDetalle);
    connect(chk_, &telarin::CheckBox::Click, this, [this] {
        const int valor = chk_->Value();
        // The setting is stored before the signal goes out, so a host that reads it back in its
        // slot finds the new value.
        plataforma::GuardarAjuste(NombreAplicaciónVendora, kVariablesBúsquedas, QStringLiteral("ActivarBúsquedaProgresiva"),
                                  QString::number(valor));
        emit ActivarBusqueda(static_cast<unsigned char>(valor));
    });
    // Distribuir dereferences all the children, so the size is given once they have been created.
    resize(TwipsAPíxelesX(14505), TwipsAPíxelesY(6765));
}

Busquedas::~Busquedas() = default;

void Busquedas::LlenarBúsqueda(short SwTipo, const QString& SQL, const plataforma::Valores& valores) {
    // The mode is stored before anything is loaded, because Elegir, DevolverCódigo and Seleccionar
    // choose their list by it, and loading can already raise signals.
    modo_ = SwTipo;
    msProductos_->hide();
    msFacturas_->hide();
    if (SwTipo == 5) {
        msFacturas_->LlenarGrid(SQL, valores);  // the load selects the first row and shows its lines
        msFacturas_->show();
        msFacturas_->raise();
        ptrDetalle_->show();
    } else {
        ptrDetalle_->hide();
        msProductos_->LlenarGrid(SQL, valores);
        msProductos_->show();
        msProductos_->raise();
    }
}

void Busquedas::Seleccionar(short Tipo) {
    (void)Tipo;
    (modo_ == 5 ? msFacturas_ : msProductos_)->MS()->setFocus();
}

QString Busquedas::DevolverCódigo() {
    GridEditable* g = modo_ == 5 ? msFacturas_ : msProductos_;
    // The list is tested for rows before a field is read, since an empty one has no current row to
    // read from.
    if (g->CantidadRegistros() == 0) return QStringLiteral("0");
    const QString campo = modo_ == 5   ? QStringLiteral("IdFactura")
                          : modo_ == 3 ? QStringLiteral("IdProducto")
                                       : QStringLiteral("CódigoProducto");
    const QString valor = g->Fields(campo);
    // A field that reads "-1" is turned into "0", which leaves callers a single value to test for
    // "nothing picked".
    return valor == QLatin1String("-1") ? QStringLiteral("0") : valor;
}

void Busquedas::OcultarColumna(short IdCol, double Ancho) {
    // A hidden column stays hidden when the list is laid out again.
    if (Ancho <= 0) msProductos_->OcultarColumna(IdCol);
    else msProductos_->MostrarColumna(IdCol);
    // The width is passed on in both cases; zero and negative widths count as hidden, and a
    // positive one shows the column again first.
    msProductos_->ColumnaAncho(IdCol, Ancho);
}

void Busquedas::Elegir() {
    // A mode outside 0 to 5 matches neither branch and reports nothing.
    if (modo_ >= 0 && modo_ <= 4) {
        if (msProductos_->CantidadRegistros() == 0) return;
        // The flag is narrowed to 0 or 1: "1" gives 1, while "2", an empty text or a word gives 0.
        const QString preparación = msProductos_->Fields(QStringLiteral("SwPreparacion"));
        emit AgregarRegistro(msProductos_->Fields(QStringLiteral("CódigoProducto")),
                             msProductos_->Fields(QStringLiteral("IdProducto")),
                             static_cast<unsigned char>(preparación.toInt() == 1 ? 1 : 0),
                             msProductos_->Fields(QStringLiteral("IdPresentacion")));
    } else if (modo_ == 5) {
        if (msFacturas_->CantidadRegistros() == 0) return;
        emit ModificarFactura(msFacturas_->Fields(QStringLiteral("IdFactura")));
    }
}

void Busquedas::LlenarDetalle() {
    if (msFacturas_->CantidadRegistros() == 0) return;
    const QString id = msFacturas_->Fields(QStringLiteral("IdFactura"));
    bool ok = false;
    // An id that is no number is bound as NULL. In SQL, "IdFactura = NULL" matches no row, so the
    // detail comes out empty instead of failing.
    const long long n = id.toLongLong(&ok);
    msDetalle_->LlenarGrid(
        QStringLiteral("SELECT ProductoNombre, Cantidad, Total FROM FacturasDetallesCalculadas WHERE IdFactura = ?"),
        {ok ? Valor(n) : Valor::Nulo()});
}

// --- Keys: Esc leaves, Enter picks; the movement keys stay with the lists ---

bool Busquedas::Tecla(int tecla) {
    // Both callers, the lists' filter and keyPressEvent, stop the key when this returns true.
    if (tecla == Qt::Key_Escape) {
        emit CancelarBusqueda();
        return true;
    }
    // Qt calls the main key Key_Return and the one on the numeric keypad Key_Enter; both must
    // pick.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Elegir();
        return true;
    }
    return false;
}

bool Busquedas::eventFilter(QObject* objeto, QEvent* evento) {
    // The event type is tested before the cast to QKeyEvent, which is valid for key events alone.
    // Returning true keeps the grid from handling Enter or Esc a second time.
    if (evento->type() == QEvent::KeyPress && (objeto == msProductos_->MS() || objeto == msFacturas_->MS()))
        if (Tecla(static_cast<QKeyEvent*>(evento)->key())) return true;
    return QWidget::eventFilter(objeto, evento);
}

void Busquedas::keyPressEvent(QKeyEvent* e) {
    // Covers keys pressed while the control itself has the focus, or left unhandled by a child and
    // passed up by Qt.
    if (!Tecla(e->key())) QWidget::keyPressEvent(e);
}

// --- Layout (twips) ---

void Busquedas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

void Busquedas::Distribuir() {
    const int w = width(), h = height();
    const int x = TwipsAPíxelesX(40), y = TwipsAPíxelesY(630);
    // The list starts at 630 twips and takes the height less 700, leaving a 70-twip margin below.
    // On a very low control the limit of 0 avoids a negative height.
    const int altoLista = std::max(0, h - TwipsAPíxelesY(700));
    franja_->setGeometry(0, 0, w, TwipsAPíxelesY(560));
    chk_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(140), TwipsAPíxelesX(300), TwipsAPíxelesY(300));
    lblChk_->setGeometry(TwipsAPíxelesX(480), TwipsAPíxelesY(140), TwipsAPíxelesX(3600), TwipsAPíxelesY(300));
    msProductos_->setGeometry(x, y, std::max(0, w - TwipsAPíxelesX(100)), altoLista);
    // The invoice list keeps its own width: its three columns and a margin.
    const int anchoFacturas = TwipsAPíxelesX(1200 + 1300 + 1600 + 400);
    msFacturas_->setGeometry(x, y, anchoFacturas, altoLista);
    // In twips the panel starts at about 40 + 4500 + 40 = 4580 and takes the rest of the width.
    const int xDetalle = x + Ancho(msFacturas_) + TwipsAPíxelesX(40);
    ptrDetalle_->setGeometry(xDetalle, y, std::max(0, w - xDetalle), altoLista);
    const int wd = ptrDetalle_->width(), hd = ptrDetalle_->height();
    lblDetalle_->setGeometry(TwipsAPíxelesX(10), TwipsAPíxelesY(10), std::max(0, wd - TwipsAPíxelesX(20)),
                             TwipsAPíxelesY(400));
    msDetalle_->setGeometry(TwipsAPíxelesX(10), TwipsAPíxelesY(420), std::max(0, wd - TwipsAPíxelesX(20)),
                            std::max(0, hd - TwipsAPíxelesY(420)));
}

}  // namespace vendora

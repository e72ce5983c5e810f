// The shared part of the keyboard sale screens.
#include "vendora/ventas/pantalla_venta_teclado.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/formato/numeros.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox.h"
#include "vendora/documentos/contabilizar_puntoventa.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vendora::ventas {

using plataforma::Decimal;
using plataforma::Valor;
using telarin::GridEditable;
using telarin::TextBox;
using telarin::TwipsAPíxelesX;
using telarin::TwipsAPíxelesY;

namespace {

// Builds the widgets common to the keyboard sale screens and routes their keys, searches and
// header data. Three grids share one area, for the document's lines, the products found and the
// invoices found, and AlFrente shows one at a time. An event filter turns key presses into codes
// for TeclaComandoNegocio, which calls back into the screen's methods. The search mode set by
// OpciónBuscar decides what typing in the command box does and which list it fills. Header boxes
// have to be created with Caja before ConstruirGrid, which hooks up their keys.
const char* kOpciones[5] = {"Código producto.................  (ESC)", "Nombre del producto............(F2)",
                            "Nombre Genérico..................(F3)", "Modificar Productos..............(F4)",
                            "Modificar factura...................(F5)"};

// The key code of a Qt key press; 0 for a key the screens do not use.
int CódigoTecla(const QKeyEvent* e) {
    // The numbers are the ones TeclaComandoNegocio switches on. Plus counts just on the keypad, so
    // that the one on the main keyboard can still be typed.
    switch (e->key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? 107 : 0;
    default: break;
    }
    // F1 is 112, so F2 gives 113, F5 gives 116 and F10 gives 121. All twelve get a code, so even
    // one without a command, such as F1, is not passed on to the focused control.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return 112 + (e->key() - Qt::Key_F1);
    return 0;
}

// Reads a value the way DecimalCampo reads a field: blank or unreadable text becomes 0.
Decimal DecimalDe(const Valor& v) {
    if (v.EsNulo() || v.EsVacío()) return Decimal();
    if (v.EsNúmero()) return v.Decimal();
    return NúmeroTecleado(v.Texto()).value_or(Decimal());
}

}  // namespace

// `cajas` fixes the number of header boxes and `totales` the number of amounts, at most 5 because
// their captions come from a list of five.
PantallaVentaTeclado::PantallaVentaTeclado(int cajas, int totales, const QString& títuloBarra, QWidget* padre)
    : QWidget(padre) {
    setWindowTitle(QStringLiteral("Punto de venta"));
    setAutoFillBackground(true);
    barra_ = new telarin::BarrT(this);
    barra_->setTítulo(títuloBarra);
    conexiónDatos_ = new telarin::ConfiguraciónRespaldo(this);
    conexiónDatos_->hide();

    ptrEncabezado_ = new QWidget(this);
    ptrEncabezado_->setAutoFillBackground(true);
    ptrCamposOcultos_ = new QWidget(this);
    ptrCamposOcultos_->hide();
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(ptrEncabezado_);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(lustrin::Fuente(QStringLiteral("Arial"), i == 0 || i == 3 ? 12 : 8.25, i == 0 || i == 3));
        lblTítulo_[std::size_t(i)] = l;
    }
    // Has to be the first call to Etiqueta: Distribuir places this label as `lbl_[0]`.
    Etiqueta(QStringLiteral("No"), ptrEncabezado_)->setFont(lustrin::Fuente(QStringLiteral("Arial"), 12, true));
    lblCódigo_ = new QLabel(ptrEncabezado_);
    lblCódigo_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    lblCódigo_->setAlignment(Qt::AlignCenter);
    QPalette pc = lblCódigo_->palette();
    pc.setColor(QPalette::WindowText, QColor(0xB0, 0x10, 0x10));
    lblCódigo_->setPalette(pc);
    // The slots start as nullptr and Caja fills them one by one, which is why loops over `txt_`
    // skip empty entries.
    txt_.assign(std::size_t(cajas), nullptr);

    const char* nombresTotales[5] = {"Sub Total", "IVA", "Neto", "Valor retención", "Descuento"};
    for (int i = 0; i < totales; ++i) {
        auto* t = new QLineEdit(this);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        t->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
        totales_.push_back(t);
        lblTotales_.push_back(Etiqueta(QString::fromUtf8(nombresTotales[i]), this));
    }

    fondo1_ = new QWidget(this);
    fondo1_->setAutoFillBackground(true);
    cmdBuscar_ = new QPushButton(QStringLiteral("BUSCAR POR:"), fondo1_);
    txtComandos_ = new QLineEdit(fondo1_);
    txtComandos_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    lblBuscar_ = new QLabel(QStringLiteral("PRODUCTO"), fondo1_);
    lblBuscar_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    lbl_.push_back(lblBuscar_);

    fondoBuscar_ = new QWidget(this);
    fondoBuscar_->setAutoFillBackground(true);
    fondoBuscar_->hide();
    auto* títuloBuscar = Etiqueta(QStringLiteral("CONFIGURACION DE BUSQUEDA"), fondoBuscar_);
    títuloBuscar->setGeometry(8, 6, 300, 20);
    cmdSalirBuscar_ = new QPushButton(QStringLiteral("X"), fondoBuscar_);
    for (int i = 0; i < 5; ++i) {
        opt_[std::size_t(i)] = new QRadioButton(QString::fromUtf8(kOpciones[i]), fondoBuscar_);
        opt_[std::size_t(i)]->setGeometry(12, 32 + 26 * i, 320, 24);
        // The index i becomes the search mode. `clicked` is raised by the user and not by
        // setChecked, so the setChecked inside OpciónBuscar does not call this handler again.
        connect(opt_[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OpciónBuscar(i); });
    }
    opt_[0]->setChecked(true);
    fondoBuscar_->resize(350, 32 + 26 * 5 + 8);
    cmdSalirBuscar_->setGeometry(350 - 30, 4, 26, 22);
    connect(cmdBuscar_, &QPushButton::clicked, this, [this] {
        fondoBuscar_->show();
        fondoBuscar_->raise();
    });
    connect(cmdSalirBuscar_, &QPushButton::clicked, fondoBuscar_, &QWidget::hide);

    marco_ = new QWidget(this);
    ms_ = new GridEditable(marco_);
    msBuscar_ = new GridEditable(marco_);
    msBuscar_->setLockGrid(1);
    msBuscar_->GuardarPropiedades(QStringLiteral(
        "NombreProducto|Nombre Producto|5410|0|0|0||||0|1|0||;PrecioVenta|Precio Venta|1400|1|6|0||||0|1|0||;"
        "PrecioPublicoIVA|Precio Publico IVA|1300|1|7|0||||0|1|0||;"
        "PrecioVentaEmpaque|Precio Venta Empaque|1300|1|7|0||||0|1|0||;"
        "PrecioDistribuidorIVA|Precio Distribuidor IVA|1600|1|2|0||||0|1|0||;Saldo|Existencia|1000|1|2|0||||0|1|0||;"));
    msFacturas_ = new GridEditable(marco_);
    msFacturas_->setLockGrid(1);
    msFacturas_->GuardarPropiedades(QStringLiteral(
        "CódigoFactura|Código Factura|1400|2|0|0||||0|1|0||;FechaFactura|Fecha Factura|1400|0|26|0||||0|1|0||;"
        "NombreCliente|Nombre Cliente|3500|0|0|0||||0|1|0||;NetoFactura|Neto Factura|1400|1|7|0||||0|1|0||;"));
    msBuscar_->hide();
    msFacturas_->hide();
    connect(msBuscar_, &GridEditable::DblClick, this, [this] { MsBuscarDblClick(); });
    connect(msFacturas_, &GridEditable::DblClick, this, [this] { MsFacturasDblClick(); });

    // `textEdited` comes from typing and not from setText or clear, so emptying the box by code
    // does not start a search.
    connect(txtComandos_, &QLineEdit::textEdited, this, [this](const QString& t) { CambioComandos(t); });
    txtComandos_->installEventFilter(this);
    // Keys go to the focused child, so the filter is put on each grid and on its cell editor;
    // otherwise they would take the screen's keys first.
    for (GridEditable* g : {ms_, msBuscar_, msFacturas_}) {
        g->MS()->installEventFilter(this);
        g->Txt()->CampoTexto()->installEventFilter(this);
    }
    // At the usual 15 twips per pixel this is 1024 by 700.
    resize(TwipsAPíxelesX(15360), TwipsAPíxelesY(10500));
}

PantallaVentaTeclado::~PantallaVentaTeclado() = default;

// Call it once the boxes exist: the loop at the end puts the key filter on those already made by
// Caja, and a box added later would miss it.
void PantallaVentaTeclado::ConstruirGrid(const QString& columnas) {
    ms_->setConexionTabla(QStringLiteral("FacturasDetalles"));
    ms_->setCampoPrincipal(QStringLiteral("Número"));
    // A line typed on a numbered account (one with a deposit) posts it again.
    ms_->setObservadorEscrituras(ObservadorLíneasFactura());
    ms_->GuardarPropiedades(columnas);
    for (TextBox* t : txt_)
        if (t) t->CampoTexto()->installEventFilter(this);
}

// `i` must be from 0 to one below the count given to the constructor. `origen`, `lista` and
// `caption` may be "" but not nullptr, since their first character is read directly. A box with
// `visible` false goes to the hidden panel and is still filled with the header.
TextBox* PantallaVentaTeclado::Caja(int i, const char* campo, bool visible, int apariencia, bool bloqueado,
                                    short formato, const char* origen, const char* lista, const char* caption) {
    auto* t = new TextBox(visible ? ptrEncabezado_ : ptrCamposOcultos_);
    t->setDataField(QString::fromUtf8(campo));
    t->setApariencia(apariencia);
    t->setFormatoTexto(formato);
    t->setLocked(bloqueado);
    if (*origen) {
        t->setRowSource(QString::fromUtf8(origen));
        t->setListField(QString::fromUtf8(lista));
        t->setValidarLista(1);
    }
    if (*caption) t->setCaption(QString::fromUtf8(caption));
    txt_[std::size_t(i)] = t;
    return t;
}

QLabel* PantallaVentaTeclado::Etiqueta(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8.25, true));
    lbl_.push_back(l);
    return l;
}

TextBox* PantallaVentaTeclado::Txt(int i) { return i >= 0 && i < CantidadTxt() ? txt_[std::size_t(i)] : nullptr; }

// Called through EnlazarDocumentoNegocio. It overwrites `tipoDocumento_` too, so a caller that
// needs another kind sets it after binding.
void PantallaVentaTeclado::LLenarTablas(const QString& TDatos, const QString& CPrincipal, const QString& TDetalles,
                                        const QString& CDetalles, int DocumentoTipo) {
    tablaDatos_ = TDatos;
    campoPrincipal_ = CPrincipal;
    tablaDetalles_ = TDetalles;
    campoDetalles_ = CDetalles;
    tipoDocumento_ = DocumentoTipo;
}

// Modes 3 and 4 raise one flag each and the other modes clear both. The lines come back to the
// front, which hides a list left from the previous search. A `k` outside 0 to 4 is stored but
// changes no button or caption.
void PantallaVentaTeclado::OpciónBuscar(int k) {
    swModificarProductos_ = k == 3 ? 1 : 0;
    swBuscarFacturas_ = k == 4 ? 1 : 0;
    modoBúsqueda_ = k;
    fondoBuscar_->hide();
    AlFrente(ms_);
    if (k >= 0 && k < 5) {
        opt_[std::size_t(k)]->setChecked(true);
        lblBuscar_->setText(opt_[std::size_t(k)]->text());
    }
    EnfocarComandos();
}

// With an id that is no number a null is bound. `= NULL` matches no row in SQL, so the boxes are
// filled with null, as they are for an id not found.
void PantallaVentaTeclado::CargarEncabezado(const QString& tabla, const QString& campo, const QString& id) {
    bool ok = false;
    const long long n = id.trimmed().toLongLong(&ok);
    plataforma::Registros fila = comun::LLenarRegistros(
        QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + campo + QStringLiteral(" = ?"),
        {ok ? Valor(n) : Valor::Nulo()});
    for (TextBox* t : txt_) {
        if (!t) continue;
        Valor v = Valor::Nulo();
        try {
            if (!fila.Fin()) v = fila.Campo(t->DataField());
        } catch (const std::exception&) {
        }
        t->LlenarDatos(v, 0);
    }
    // Box 0 must exist by now: it holds the document's code.
    lblCódigo_->setText(txt_[0]->Text().Texto());
}

// `g` must be one of the three grids; the other two are hidden, so a single one stays visible in
// the shared area.
void PantallaVentaTeclado::AlFrente(GridEditable* g) {
    for (GridEditable* x : {ms_, msBuscar_, msFacturas_}) x->setVisible(x == g);
    g->raise();
}

bool PantallaVentaTeclado::EnFrente(const GridEditable* g) const { return g->isVisible(); }

void PantallaVentaTeclado::EnfocarComandos() {
    txtComandos_->clear();
    txtComandos_->setFocus();
}

// The id, kind and flags are reset before LlenarLineas runs, so the lines are filled for document
// "0" and not for the one just left.
void PantallaVentaTeclado::Reiniciar() {
    idDocumento_ = QStringLiteral("0");
    tipoDocumento_ = 1;
    swNuevo_ = 0;
    swEditar_ = 0;
    LimpiarPantallaNegocio(*this);
    AlFrente(ms_);
    LlenarLineas();
}

// A grid without rows answers "-1", the value callers test for before they use a key.
QString PantallaVentaTeclado::Campo(GridEditable* g, const QString& campo) {
    if (g->CantidadRegistros() <= 0) return QStringLiteral("-1");
    return g->Fields(campo);
}

// The amount is kept twice, as a Decimal in `celdas_` and as text in the grid, so that SumaColumna
// adds amounts without parsing text.
void PantallaVentaTeclado::EscribirCelda(int fila, int col, Decimal v) {
    celdas_[fila][col] = v;
    ms_->GrabarCelda(fila, col, v.Texto());
}

Decimal PantallaVentaTeclado::SumaColumna(int col) const {
    Decimal s;
    const int n = ms_->CantidadRegistros();
    for (const auto& [fila, cols] : celdas_) {
        // `celdas_` may still hold rows from a longer fill. With 5 rows stored and 3 in the grid
        // now, rows 3 and 4 are left out of the sum.
        if (fila >= n) continue;
        const auto it = cols.find(col);
        if (it != cols.end()) s += it->second;
    }
    return s;
}

Decimal PantallaVentaTeclado::ValorCaja(int i) {
    TextBox* t = Txt(i);
    return t ? DecimalDe(t->Text()) : Decimal();
}

Decimal PantallaVentaTeclado::Total(int i) const {
    if (i < 0 || i >= int(valoresTotales_.size())) return Decimal();
    return valoresTotales_[std::size_t(i)];
}

// Keeps `v` itself for Total, while the box gets formatted text, so later sums do not depend on
// how the amount is shown.
void PantallaVentaTeclado::FijarTotal(int i, Decimal v) {
    if (i < 0 || i >= int(totales_.size())) return;
    valoresTotales_.resize(totales_.size());
    valoresTotales_[std::size_t(i)] = v;
    totales_[std::size_t(i)]->setText(telarin::TextoNúmero(v, 2, u"$ "));
}

// --- Command box and lists ---

void PantallaVentaTeclado::CambioComandos(const QString& texto) {
    if (cambiandoComandos_) return;
    const QString mayúsculas = texto.toUpper();
    if (mayúsculas != txtComandos_->text()) {
        cambiandoComandos_ = true;
        // setText puts the cursor at the end, so its position is saved and restored; without that,
        // typing in the middle of a word would jump to its end.
        const int cursor = txtComandos_->cursorPosition();
        txtComandos_->setText(mayúsculas);
        txtComandos_->setCursorPosition(cursor);
        cambiandoComandos_ = false;
    }
    // Searching starts at three characters: "AB" brings the lines back and "ABC" can run a query.
    if (mayúsculas.size() < 3) {
        AlFrente(ms_);
        return;
    }
    // Mode 0 and text starting with `-` are not searched while typing; they wait for Enter, which
    // the event filter hands to EnterComandos.
    if (mayúsculas.startsWith(u'-') || modoBúsqueda_ == 0) return;
    const auto r = baseria::AbrirPorNombre(QStringLiteral("ConsultaBúsqueda"), {QString::number(modoBúsqueda_), mayúsculas});
    if (!r) return;
    // The answer is the SQL, optionally followed by `¦` and the value for its parameter. It is cut
    // at the last mark; without a mark the whole answer is SQL and nothing is bound.
    const int corte = int(r->lastIndexOf(QStringLiteral("¦")));
    const QString sql = corte >= 0 ? r->left(corte) : *r;
    const QString valor = corte >= 0 ? r->mid(corte + 1) : QString();
    plataforma::Valores valores;
    if (!valor.isEmpty()) valores.push_back(valor);
    GridEditable* g = modoBúsqueda_ == 4 ? msFacturas_ : msBuscar_;
    AlFrente(g);
    g->LlenarGrid(sql, valores);
}

void PantallaVentaTeclado::MsBuscarDblClick() {
    const QString código = Campo(msBuscar_, QStringLiteral("CódigoProducto"));
    if (msBuscar_->CantidadRegistros() > 0 && código != QLatin1String("-1")) AgregarDesdeLista(código);
    EnfocarComandos();
}

void PantallaVentaTeclado::MsFacturasDblClick() {
    const QString id = Campo(msFacturas_, QStringLiteral("IdFactura"));
    if (msFacturas_->CantidadRegistros() > 0 && id != QLatin1String("-1")) AbrirFacturaBuscada(id);
}

void PantallaVentaTeclado::AbrirFacturaBuscada(const QString& IdFactura) {
    if (IdFactura.trimmed().toLongLong() > 0) {
        idDocumento_ = IdFactura.trimmed();
        // The binding comes first, since it sets the table and key that CargarEncabezado is given.
        // It also sets kind 1, which is corrected at the end from box 11, filled by that load.
        EnlazarDocumentoNegocio(*this, 1);
        CargarEncabezado(tablaDatos_, campoPrincipal_, idDocumento_);
        LlenarLineas();
        SeleccionarOpciónNegocio(*this, 0);
        // From here on the document counts as open: F4 and F5 are refused, F10 saves and the
        // window does not close.
        swEditar_ = 1;
        // Company 1 issues delivery notes; any other company invoices.
        tipoDocumento_ = ValorCaja(11) == Decimal(1) ? 2 : 1;
    }
    AlFrente(ms_);
}

void PantallaVentaTeclado::PresionarEnter() {
    // The focus flags tell which list Enter belongs to. With both at 0, as in an empty command
    // box, nothing happens here.
    if (swFocoBuscar_ == 1) {
        const QString código = Campo(msBuscar_, QStringLiteral("CódigoProducto"));
        if (código != QLatin1String("-1")) AgregarDesdeLista(código);
        EnfocarComandos();
    } else if (swFocoFacturas_ == 1) {
        const QString id = Campo(msFacturas_, QStringLiteral("IdFactura"));
        if (id != QLatin1String("-1")) AbrirFacturaBuscada(id);
    }
}

void PantallaVentaTeclado::FlechaAbajo() {
    // Moves to the list that the current mode fills, provided it has rows. The flag is set here
    // too, so Enter does not depend on the FocusIn event alone.
    if (modoBúsqueda_ == 4) {
        if (msFacturas_->CantidadRegistros() > 0) {
            msFacturas_->MS()->setFocus();
            swFocoFacturas_ = 1;
        }
    } else if (modoBúsqueda_ != 0) {
        if (msBuscar_->CantidadRegistros() > 0) {
            msBuscar_->MS()->setFocus();
            swFocoBuscar_ = 1;
        }
    }
}

void PantallaVentaTeclado::Tecla(int KeyCode) { TeclaComandoNegocio(*this, KeyCode, swNuevo_, swEditar_); }

// --- Events ---

bool PantallaVentaTeclado::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // Going back to the command box clears both flags, so Enter no longer picks a row from a
        // list.
        if (o == txtComandos_) swFocoBuscar_ = swFocoFacturas_ = 0;
        if (o == msBuscar_->MS()) swFocoBuscar_ = 1;
        if (o == msFacturas_->MS()) swFocoFacturas_ = 1;
    } else if (e->type() == QEvent::FocusOut) {
        if (o == msBuscar_->MS()) swFocoBuscar_ = 0;
        if (o == msFacturas_->MS()) swFocoFacturas_ = 0;
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int código = CódigoTecla(k);
        // The form sees its keys before the focused control.
        if (código != 0) {
            const bool enter = código == 13;
            // Enter with text in the command box goes to EnterComandos and skips Tecla; in an
            // empty box it goes to Tecla like the other keys.
            if (enter && o == txtComandos_ && !txtComandos_->text().isEmpty()) {
                EnterComandos();
                return true;
            }
            Tecla(código);
            // Enter pressed in a header box or a line cell is passed on after Tecla, so that the
            // control can act on it too. Other translated keys end here, as does Enter in the
            // command box or the two lists.
            if (!enter || o == txtComandos_ || o == msBuscar_->MS() || o == msFacturas_->MS()) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void PantallaVentaTeclado::keyPressEvent(QKeyEvent* e) {
    const int código = CódigoTecla(e);
    if (código != 0) {
        Tecla(código);
        return;
    }
    QWidget::keyPressEvent(e);
}

void PantallaVentaTeclado::closeEvent(QCloseEvent* e) {
    // Both flags must be 0 before the window can close; Reiniciar clears them.
    if (swNuevo_ == 1 || swEditar_ == 1) {
        plataforma::MsgBox(QStringLiteral("No se puede salir porque actualmente se está editando un documento"),
                           plataforma::Información, QStringLiteral("Salir"));
        e->ignore();
        return;
    }
    e->accept();
}

void PantallaVentaTeclado::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

void PantallaVentaTeclado::Distribuir() {
    // Distances are written in twips while `w` and `h` are pixels, so a distance has to go through
    // X or Y before it is added to them.
    const auto X = [](double t) { return TwipsAPíxelesX(t); };
    const auto Y = [](double t) { return TwipsAPíxelesY(t); };
    const int w = width(), h = height();
    barra_->setGeometry(0, 0, w, Y(450));
    const int yEnc = Y(450);
    ptrEncabezado_->setGeometry(0, yEnc, w, Y(1900));
    const int anchoTítulo = std::max(0, w - X(3600));
    lblTítulo_[0]->setGeometry(X(60), Y(60), anchoTítulo, Y(340));
    lblTítulo_[1]->setGeometry(X(60), Y(400), anchoTítulo, Y(240));
    lblTítulo_[2]->setGeometry(X(60), Y(640), anchoTítulo, Y(240));
    lblTítulo_[3]->setGeometry(w - X(3500), Y(60), X(3400), Y(340));
    lbl_[0]->setGeometry(w - X(3500), Y(480), X(500), Y(340));  // "No"
    lblCódigo_->setGeometry(w - X(3000), Y(440), X(2900), Y(400));
    // The footer is measured from the bottom edge and the header from the top, so the grid area in
    // between takes up a change in height.
    const int yPie = h - Y(1300);
    fondo1_->setGeometry(0, yPie, w, Y(600));
    cmdBuscar_->setGeometry(X(60), Y(90), X(1600), Y(420));
    // Ends 4200 twips from the right edge, 60 before the caption that starts at 4140.
    txtComandos_->setGeometry(X(1720), Y(60), std::max(0, w - X(1720) - X(4200)), Y(480));
    // The search caption starts right of the command box, never over it.
    lblBuscar_->setGeometry(w - X(4140), Y(120), X(4080), Y(360));
    const int yTotales = yPie + Y(650);
    const int n = int(totales_.size());
    // The test of `n` avoids a division by zero on a screen without totals. At 1024 pixels and 15
    // twips per pixel, five totals get (1024 - 8) / 5 = 203 pixels each, 4 of them left as a gap.
    const int ancho = n ? (w - X(120)) / n : 0;
    for (int i = 0; i < n; ++i) {
        lblTotales_[std::size_t(i)]->setGeometry(X(60) + i * ancho, yTotales, ancho - X(60), Y(240));
        totales_[std::size_t(i)]->setGeometry(X(60) + i * ancho, yTotales + Y(240), ancho - X(60), Y(360));
    }
    const int yMarco = yEnc + Y(1950);
    // In a low window the footer can rise above the start of this area; the height then becomes 0
    // instead of negative.
    marco_->setGeometry(X(30), yMarco, std::max(0, w - X(60)), std::max(0, yPie - yMarco - Y(40)));
    for (GridEditable* g : {ms_, msBuscar_, msFacturas_}) g->setGeometry(0, 0, marco_->width(), marco_->height());
    fondoBuscar_->move(std::max(0, w - fondoBuscar_->width() - X(60)), yPie - fondoBuscar_->height() - Y(40));
}

}  // namespace vendora::ventas

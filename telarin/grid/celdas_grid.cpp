/*
 * Shows a table of text cells whose rows are either cells of their own or values read from a
 * source on demand. The view asks the model's data for what it paints; an empty row vector sends
 * the question to the source, and the first access through Celda_ fills that vector and cuts the
 * row off from the source. The delegate draws check boxes, and the shared style reads the line
 * colour from a property of the grid. Writing through a Celda reference notifies nobody, so Cambió
 * must follow for the view to repaint.
 */
#include "telarin/grid/celdas_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <stdexcept>

namespace telarin {

namespace {

constexpr int RolMarca = Qt::UserRole + 1;

// The grid lines' colour a cell grid was given, kept on the grid for its style.
constexpr char PropiedadLíneas[] = "colorLíneasCeldas";

// The application's style with the grid lines of each cell grid in the colour the
// grid was given. One for every grid of the process: the colour is the grid's.
class EstiloCeldas : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // The hint travels as an int holding the colour's ARGB value; a widget without the property
    // gets the base style's answer.
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
        if (h == SH_Table_GridLineColor && w) {
            const QVariant color = w->property(PropiedadLíneas);
            if (color.isValid()) return int(color.value<QColor>().rgba());
        }
        return QProxyStyle::styleHint(h, o, w, r);
    }
};

QStyle* EstiloDeCeldas() {
    // Owned by the application, so the QPointer goes null when it is destroyed and a later call
    // builds another.
    static QPointer<EstiloCeldas> estilo;
    if (!estilo) {
        estilo = new EstiloCeldas(QApplication::style()->name());
        estilo->setParent(qApp);
    }
    return estilo;
}

// The application's palette for a widget with every role its own, so that nothing
// is taken from the widgets around it.
QPalette PaletaAplicación(const QWidget* w) {
    QPalette p = QApplication::palette(w);
    p.setResolveMask(~QPalette::ResolveMask(0));
    return p;
}

// Draws the cells marked as check boxes: a small box, ticked for "1".
class DelegadoCeldas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opción, const QModelIndex& índice) const override {
        if (!índice.data(RolMarca).toBool()) {
            QStyledItemDelegate::paint(p, opción, índice);
            return;
        }
        QStyleOptionViewItem o = opción;
        initStyleOption(&o, índice);
        const QString texto = o.text;
        o.text.clear();
        QStyledItemDelegate::paint(p, o, QModelIndex());
        const QVariant fondo = índice.data(Qt::BackgroundRole);
        // The base class was given no index, so it had no background to paint; a selected cell
        // keeps its highlight instead.
        if (fondo.isValid() && !(opción.state & QStyle::State_Selected)) p->fillRect(opción.rect, fondo.value<QColor>());
        if (texto != QLatin1String("1") && texto != QLatin1String("0")) {
            p->drawText(opción.rect, Qt::AlignCenter, texto);
            return;
        }
        // Leaves at least 2 pixels a side, up to a box of 14: a row 20 high gives min(14, 16) =
        // 14, one 10 high gives 6, and at 6 or less nothing is drawn.
        const int lado = std::min(14, std::min(opción.rect.width(), opción.rect.height()) - 4);
        if (lado <= 2) return;
        QRect caja(0, 0, lado, lado);
        caja.moveCenter(opción.rect.center());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p->setBrush(Qt::white);
        p->drawRect(caja);
        if (texto == QLatin1String("1")) {
            p->setPen(QPen(QColor(0x10, 0x70, 0x20), 2));
            // The tick's three points are fractions of the side, so it scales with the box: at 14,
            // a lies 2.8 across and 7.7 down.
            const QPointF a(caja.left() + lado * 0.2, caja.top() + lado * 0.55), b(caja.left() + lado * 0.42, caja.top() + lado * 0.78),
                c(caja.left() + lado * 0.82, caja.top() + lado * 0.25);
            p->drawLine(a, b);
            p->drawLine(b, c);
        }
        p->restore();
    }
};

}  // namespace

int ModeloCeldas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }
int ModeloCeldas::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : columnas_; }

// Answers without building cells, so painting a source's rows stores nothing in the model. When
// neither the cell nor the grid has a valid colour, the empty QVariant leaves the background to
// the view's palette.
QVariant ModeloCeldas::data(const QModelIndex& índice, int rol) const {
    if (!índice.isValid()) return {};
    const int r = índice.row(), col = índice.column();
    const std::vector<Celda>& fila = filas_[std::size_t(r)];
    if (fila.empty()) {
        // A row without cells of its own: the source's row, or empty cells.
        const bool deFuente = DeFuente(r, col);
        switch (rol) {
        case Qt::DisplayRole: return deFuente ? fuente_->Texto(r, col) : QString();
        case Qt::BackgroundRole: {
            const QColor f = deFuente ? fuente_->Fondo(r, col) : QColor();
            return f.isValid() ? QVariant(f) : fondoPredeterminado.isValid() ? QVariant(fondoPredeterminado) : QVariant();
        }
        case Qt::FontRole: {
            if (!deFuente) return {};
            const auto f = fuente_->Fuente(r, col);
            return f ? QVariant(*f) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            const auto a = deFuente ? fuente_->Alineación(r, col) : std::nullopt;
            return QVariant::fromValue(a ? *a : AlineaciónColumna(col));
        }
        case RolMarca: return false;
        default: return {};
        }
    }
    const Celda& c = fila[std::size_t(col)];
    switch (rol) {
    case Qt::DisplayRole: return c.texto;
    case Qt::BackgroundRole:
        return c.fondo.isValid() ? QVariant(c.fondo)
                                 : fondoPredeterminado.isValid() ? QVariant(fondoPredeterminado) : QVariant();
    case Qt::FontRole: return c.fuente ? QVariant(*c.fuente) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alineación ? *c.alineación : AlineaciónColumna(col));
    case RolMarca: return c.marca;
    default: return {};
    }
}

void ModeloCeldas::FijarTamaño(int filas, int columnas) {
    beginResetModel();
    // At least one column, because an empty vector marks a row without cells of its own and a row
    // that has them must never look like one.
    columnas_ = std::max(1, columnas);
    filas = std::max(0, filas);
    filas_.resize(std::size_t(filas));
    // Can only shrink here: a source of 100 rows cut to 40 and then grown to 60 shows rows 40 to
    // 59 empty.
    filasFuente_ = std::min(filasFuente_, filas);
    // Rows without cells stay empty vectors; resizing them would hide the source's contents behind
    // blank cells.
    for (auto& f : filas_)
        if (!f.empty()) f.resize(std::size_t(columnas_));
    alineaciones_.resize(std::size_t(columnas_), Qt::AlignLeft | Qt::AlignVCenter);
    endResetModel();
}

// The new index is at or past filasFuente_, so the row starts empty even when the grid has a
// source.
int ModeloCeldas::AgregarFila() {
    const int n = int(filas_.size());
    beginInsertRows(QModelIndex(), n, n);
    filas_.emplace_back();
    endInsertRows();
    return n;
}

// Every row starts as an empty vector, so cells written earlier are lost and all rows read from
// the new source. The reset also makes the view drop its current cell.
void ModeloCeldas::FijarFuente(std::shared_ptr<const FuenteCeldas> fuente) {
    beginResetModel();
    fuente_ = std::move(fuente);
    filasFuente_ = fuente_ ? std::max(0, fuente_->Filas()) : 0;
    filas_.clear();
    filas_.resize(std::size_t(filasFuente_));
    endResetModel();
}

void ModeloCeldas::Comprobar(int fila, int columna) const {
    if (fila < 0 || fila >= int(filas_.size()) || columna < 0 || columna >= columnas_)
        throw std::out_of_range("celda fuera del grid");
}

// Gives a row its own cells, copying the source's contents once; from then on the source is not
// asked for that row. Columns the source lacks stay default cells. The row must be in range, and
// the reference must not be kept once rows or columns are added, removed or replaced.
std::vector<Celda>& ModeloCeldas::Materializar(int fila) {
    std::vector<Celda>& f = filas_[std::size_t(fila)];
    if (!f.empty()) return f;
    f.resize(std::size_t(columnas_));
    for (int c = 0; c < columnas_; ++c) {
        if (!DeFuente(fila, c)) continue;
        Celda& celda = f[std::size_t(c)];
        celda.texto = fuente_->Texto(fila, c);
        celda.fondo = fuente_->Fondo(fila, c);
        celda.fuente = fuente_->Fuente(fila, c);
        celda.alineación = fuente_->Alineación(fila, c);
    }
    return f;
}

Celda& ModeloCeldas::Celda_(int fila, int columna) {
    Comprobar(fila, columna);
    return Materializar(fila)[std::size_t(columna)];
}

// Builds the row's cells like the other overload, even for a read; Texto reads without that cost.
const Celda& ModeloCeldas::Celda_(int fila, int columna) const {
    return const_cast<ModeloCeldas*>(this)->Celda_(fila, columna);
}

QString ModeloCeldas::Texto(int fila, int columna) const {
    Comprobar(fila, columna);
    const std::vector<Celda>& f = filas_[std::size_t(fila)];
    if (!f.empty()) return f[std::size_t(columna)].texto;
    return DeFuente(fila, columna) ? fuente_->Texto(fila, columna) : QString();
}

// Must follow each write made through Celda_, which only hands out a reference.
void ModeloCeldas::Cambió(int fila, int columna) {
    const QModelIndex i = index(fila, columna);
    emit dataChanged(i, i);
}

// A column outside the grid is ignored. The signal spans the whole column, since cells without an
// alignment of their own follow it.
void ModeloCeldas::FijarAlineaciónColumna(int columna, Qt::Alignment a) {
    if (columna < 0 || columna >= columnas_) return;
    alineaciones_[std::size_t(columna)] = a;
    if (!filas_.empty()) emit dataChanged(index(0, columna), index(int(filas_.size()) - 1, columna));
}

Qt::Alignment ModeloCeldas::AlineaciónColumna(int columna) const {
    return columna >= 0 && std::size_t(columna) < alineaciones_.size() ? alineaciones_[std::size_t(columna)]
                                                                        : Qt::AlignLeft | Qt::AlignVCenter;
}

CeldasGrid::CeldasGrid(QWidget* padre) : QTableView(padre), modelo_(new ModeloCeldas(this)) {
    setModel(modelo_);
    setItemDelegate(new DelegadoCeldas(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(altoFila_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    modelo_->FijarTamaño(0, 1);
}

void CeldasGrid::FijarFilas(int filas) { modelo_->FijarTamaño(filas, Columnas()); }

void CeldasGrid::FijarColumnas(int columnas) { modelo_->FijarTamaño(Filas(), columnas); }
int CeldasGrid::AgregarFila() { return modelo_->AgregarFila(); }

QString CeldasGrid::Texto(int fila, int columna) const { return modelo_->Texto(fila, columna); }

void CeldasGrid::FijarTexto(int fila, int columna, const QString& texto) {
    modelo_->Celda_(fila, columna).texto = texto;
    modelo_->Cambió(fila, columna);
}

// Colours through Celda_, so a source's row gets cells of its own here and stops following the
// source.
void CeldasGrid::FijarFondoFila(int fila, const QColor& color) {
    for (int c = 0; c < Columnas(); ++c) {
        modelo_->Celda_(fila, c).fondo = color;
        modelo_->Cambió(fila, c);
    }
}

int CeldasGrid::Fila() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int CeldasGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void CeldasGrid::FijarCelda(int fila, int columna) {
    const QModelIndex i = modelo_->index(fila, columna);
    if (!i.isValid()) return;
    // The selection model does not consult the view's behaviour, so whole-row selection has to be
    // asked for with the Rows flag.
    selectionModel()->setCurrentIndex(i, selectionBehavior() == SelectRows
                                             ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                             : QItemSelectionModel::ClearAndSelect);
}

void CeldasGrid::SeleccionarFilas(bool filas) {
    setSelectionBehavior(filas ? SelectRows : SelectItems);
    // Selects the current cell again, because changing the behaviour leaves the existing selection
    // in its old shape.
    if (currentIndex().isValid()) FijarCelda(Fila(), Col());
}

QRect CeldasGrid::RectánguloCelda(int fila, int columna) const { return visualRect(modelo_->index(fila, columna)); }

void CeldasGrid::FijarAltoFila(int píxeles) {
    altoFila_ = std::max(1, píxeles);
    verticalHeader()->setDefaultSectionSize(altoFila_);
}

void CeldasGrid::FijarColores(const QColor& celdas, const QColor& líneas, const QColor& texto,
                              const QColor& selección, const QColor& vacío) {
    // The colours go in the palette and the grid lines' in the style, so that the
    // cells paint with the plain style. The grid takes nothing from the widgets
    // around it: the application's palette with these colours in every state; its
    // scroll bars keep the application's palette as they are.
    const auto opaco = [](const QColor& c) { return QColor::fromRgb(c.rgb()); };
    QPalette p = PaletaAplicación(this);
    for (const auto rol : {QPalette::Base, QPalette::Button, QPalette::Window}) p.setColor(QPalette::All, rol, opaco(vacío));
    for (const auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::All, rol, opaco(texto));
    QColor marcador = opaco(texto);
    // Half of the opaque text's alpha: (255 + 1) / 2 = 128.
    marcador.setAlpha((marcador.alpha() + 1) / 2);
    p.setColor(QPalette::All, QPalette::PlaceholderText, marcador);
    p.setColor(QPalette::All, QPalette::Highlight, opaco(selección));
    setPalette(p);
    setAutoFillBackground(true);  // behind the scroll bars' corner too
    for (QScrollBar* b : {horizontalScrollBar(), verticalScrollBar()}) b->setPalette(PaletaAplicación(b));
    setProperty(PropiedadLíneas, opaco(líneas));
    // Setting a style repolishes the widget, so it is done once; later colour changes only need
    // the property.
    if (style() != EstiloDeCeldas()) setStyle(EstiloDeCeldas());
    // Cells without a colour of their own take the cell colour.
    modelo_->fondoPredeterminado = celdas;
    viewport()->update();
}

// Either index may be invalid, and its row and column are then reported as -1.
void CeldasGrid::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    emit CeldaCambiada(actual.row(), actual.column(), anterior.row(), anterior.column());
}

void CeldasGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    emit FocoRecibido();
}

// Emitted after the base class has scrolled, so RectánguloCelda already answers the new position
// in a handler.
void CeldasGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    emit Desplazado();
}

// Reports a left button released over a cell; the empty area past the last row or column counts
// for nothing.
void CeldasGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) emit ClicCelda();
}

// Plain keys are turned into codes; with Ctrl, Alt or Shift held, or for other keys, código stays
// null and the view handles the event. The keypad modifier is not tested, so keypad Enter and
// arrows count as well.
void CeldasGrid::keyPressEvent(QKeyEvent* e) {
    const char* código = nullptr;
    if (movimientoPropio_ && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: código = "13"; break;
        case Qt::Key_Left: código = "37"; break;
        case Qt::Key_Up: código = "38"; break;
        case Qt::Key_Right: código = "39"; break;
        case Qt::Key_Down: código = "40"; break;
        default: break;
        }
    }
    if (!código) {
        QTableView::keyPressEvent(e);
        return;
    }
    // The base class is skipped, so the current cell stays put unless a handler of the signal
    // moves it, for instance with FijarCelda.
    e->accept();
    emit TeclaMovimiento(QString::fromLatin1(código));
}

void CeldasGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    emit DobleClicCelda();
}

}  // namespace telarin

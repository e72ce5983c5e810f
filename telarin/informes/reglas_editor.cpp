/*
 * Draws a horizontal and a vertical ruler around a text editor and lets the user drag indents and
 * tab stops on the horizontal one. Marker positions are computed from the cursor's paragraph
 * format whenever they are needed, so the rulers keep no copy of it. A press picks a marker, moves
 * change only the drag position, and the release writes the new value into the paragraph format.
 * ReglasEditor lays out the rulers and repaints them when the cursor, text, scroll position, size,
 * shown part or page changes.
 */
#include "telarin/informes/reglas_editor.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace telarin {

namespace {

constexpr int kGrosor = 22;
// Document units per millimetre, at 25.4 mm to the inch; the rulers use one unit as one pixel.
constexpr double kPxPorMm = plataforma::UnidadesPorPulgada / 25.4;
constexpr double kTolerancia = 5;   // pixels around a marker that pick it
constexpr double kMínimoTexto = 10; // pixels left between the left and the right indent
const QColor kMargen(0xc3, 0xcc, 0xd6), kFuera(0x8e, 0x9a, 0xa6), kTexto(0x30, 0x30, 0x30), kMarca(0x1f, 0x4e, 0x79);

QTextBlockFormat FormatoActual(const QTextEdit* e) { return e->textCursor().blockFormat(); }

// Rounds to a tenth, so 12.34 is stored as 12.3.
double Redondear(double v) { return std::round(v * 10) / 10; }

// A triangle with its tip at (x, y), pointing down (abajo) or up.
void Triángulo(QPainter& p, double x, double y, bool abajo) {
    const double h = 6, a = 5;
    QPainterPath c;
    c.moveTo(x, y);
    c.lineTo(x - a, abajo ? y - h : y + h);
    c.lineTo(x + a, abajo ? y - h : y + h);
    c.closeSubpath();
    p.fillPath(c, kMarca);
}

// Height of a header, footer or similar part when wrapped at this width; a part that does not
// exist takes 0.
double AltoParte(QTextDocument* d, double ancho) {
    if (!d) return 0;
    // Setting the width lays the document out again, so it is skipped when the width is already in
    // force. A page height of -1 means the text is not split into pages.
    if (d->pageSize() != QSizeF(ancho, -1)) d->setTextWidth(ancho);
    return d->documentLayout()->documentSize().height();
}

double AnchoContenido(plataforma::DocumentoTexto& d) {
    return d.página.paintRect(QPageLayout::Millimeter).width() * kPxPorMm;
}

}  // namespace

// The tallest of the three header variants counts, whichever of them a given page shows.
double AltoEncabezados(plataforma::DocumentoTexto& d) {
    namespace partes = plataforma::partes;
    double alto = 0;
    for (int p : {partes::Encabezado, partes::EncabezadoPrimera, partes::EncabezadoPar})
        alto = std::max(alto, AltoParte(d.ParteSiExiste(p), AnchoContenido(d)));
    return alto;
}

double AltoCuerpoPágina(plataforma::DocumentoTexto& d) {
    namespace partes = plataforma::partes;
    double pie = 0;
    for (int p : {partes::Pie, partes::PiePrimera, partes::PiePar})
        pie = std::max(pie, AltoParte(d.ParteSiExiste(p), AnchoContenido(d)));
    const double contenido = d.página.paintRect(QPageLayout::Millimeter).height() * kPxPorMm;
    // Tall headers and footers cannot squeeze the body below a quarter of the content height: with
    // 1000 units of content, 500 of header and 400 of footer, the result is 250 and not 100. The
    // vertical ruler uses this height as its page step.
    return std::max(contenido - AltoEncabezados(d) - pie, contenido / 4);
}

ReglaEditor::ReglaEditor(Qt::Orientation orientación, QTextEdit* editor, plataforma::DocumentoTexto* documento,
                         QWidget* padre)
    : QWidget(padre), orientación_(orientación), editor_(editor), documento_(documento) {
    // Only the thickness is fixed; the length comes from the grid cell shared with the editor.
    if (orientación_ == Qt::Horizontal) setFixedHeight(kGrosor);
    else setFixedWidth(kGrosor);
    setToolTip(orientación_ == Qt::Horizontal ? QStringLiteral("Arrastre las marcas para cambiar las sangrías y tabulaciones")
                                               : QString());
}

QSize ReglaEditor::sizeHint() const { return QSize(kGrosor, kGrosor); }

double ReglaEditor::Interior() const { return editor_->document()->documentMargin(); }

// Ruler coordinate where the text area starts, which moves against the scroll bar: with the
// viewport at 1, a document margin of 4 and a scroll value of 50, it is -45. This holds because
// the ruler starts at the same edge as the editor in the grid.
double ReglaEditor::Origen() const {
    const QWidget* v = editor_->viewport();
    if (orientación_ == Qt::Horizontal) return v->x() + Interior() - editor_->horizontalScrollBar()->value();
    return v->y() + Interior() - editor_->verticalScrollBar()->value();
}

// Length of the text area along the ruler. Horizontally the document margin is taken off both
// sides, since it lies inside the page's content width. Vertically, the main body gets the height
// left between headers and footers, and another part the full content height.
double ReglaEditor::AnchoTexto() const {
    const QRectF útil = documento_->página.paintRect(QPageLayout::Millimeter);
    if (orientación_ == Qt::Horizontal) return útil.width() * kPxPorMm - 2 * Interior();
    return editor_->document() == documento_->Cuerpo() ? AltoCuerpoPágina(*documento_) : útil.height() * kPxPorMm;
}

// Turns a format value into a ruler coordinate. The first-line indent is relative to the left
// indent, so both are added: a left indent of 40 and a text indent of -15 put the marker 25 past
// the origin. The right indent counts back from the far edge, and a tab index out of range gives
// -1.
double ReglaEditor::PosiciónMarca(Marca marca, int tab) const {
    const QTextBlockFormat f = FormatoActual(editor_);
    switch (marca) {
        case Marca::PrimeraLínea: return Origen() + f.leftMargin() + f.textIndent();
        case Marca::Izquierda: return Origen() + f.leftMargin();
        case Marca::Derecha: return Origen() + AnchoTexto() - f.rightMargin();
        case Marca::Tabulación: {
            const auto tabs = f.tabPositions();
            return tab >= 0 && tab < tabs.size() ? Origen() + tabs[tab].position : -1;
        }
        default: return -1;
    }
}

// The half of the ruler that is hit separates markers lying at the same place: first line above,
// left and right indent below. Tab stops answer in both halves but are tried last, so an indent
// marker wins over a tab stop under it. The index is written only when a tab stop is found.
ReglaEditor::Marca ReglaEditor::MarcaEn(const QPointF& punto, int* tab) const {
    if (orientación_ != Qt::Horizontal) return Marca::Ninguna;
    const double x = punto.x();
    const bool arriba = punto.y() < height() / 2.0;
    auto cerca = [x](double m) { return std::abs(x - m) <= kTolerancia; };
    if (arriba && cerca(PosiciónMarca(Marca::PrimeraLínea))) return Marca::PrimeraLínea;
    if (!arriba && cerca(PosiciónMarca(Marca::Izquierda))) return Marca::Izquierda;
    if (!arriba && cerca(PosiciónMarca(Marca::Derecha))) return Marca::Derecha;
    const int n = int(FormatoActual(editor_).tabPositions().size());
    for (int i = 0; i < n; ++i)
        if (cerca(PosiciónMarca(Marca::Tabulación, i))) {
            if (tab) *tab = i;
            return Marca::Tabulación;
        }
    return Marca::Ninguna;
}

void ReglaEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kMargen);
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    if (orientación_ == Qt::Horizontal) PintarHorizontal(p);
    else PintarVertical(p);
}

void ReglaEditor::PintarHorizontal(QPainter& p) {
    // White between the page's margins, grey over them, darker past the paper's edges.
    const double o = Origen() - Interior(), ancho = AnchoTexto() + 2 * Interior();
    // The ruler's white strip is the page's content width, so the paper's edges lie one page
    // margin further out on each side.
    const QMarginsF m = documento_->página.margins(QPageLayout::Millimeter);
    const double izquierda = o - m.left() * kPxPorMm, derecha = o + ancho + m.right() * kPxPorMm;
    p.fillRect(QRectF(0, 0, izquierda, height()), kFuera);
    p.fillRect(QRectF(derecha, 0, width() - derecha, height()), kFuera);
    p.fillRect(QRectF(o, 3, ancho, height() - 6), Qt::white);
    // A tick every quarter centimetre, numbered every centimetre, both ways from the margin.
    p.setPen(kTexto);
    const double paso = 2.5 * kPxPorMm;
    // Starts at or just before the ruler's left edge. With a step of 10 and the margin at 45, the
    // first index is -5, at -5; with the margin scrolled to -45 it is 3, at -15. Every fourth step
    // is a whole centimetre, so index -8 is labelled 2, and the zero gets no label.
    for (int i = -int(o / paso) - 1; o + i * paso < std::min<double>(width(), derecha); ++i) {
        if (o + i * paso < izquierda) continue;
        const double x = o + i * paso;
        if (i % 4 == 0) {
            if (i != 0) p.drawText(QRectF(x - 10, 3, 20, height() - 6), Qt::AlignCenter, QString::number(std::abs(i / 4)));
        } else {
            // Half centimetres get a longer tick than the quarters.
            const double l = i % 2 == 0 ? 5 : 3;
            p.drawLine(QPointF(x, height() / 2.0 - l / 2), QPointF(x, height() / 2.0 + l / 2));
        }
    }
    const auto tabs = FormatoActual(editor_).tabPositions();
    p.setPen(QPen(Qt::black, 1.5));
    for (int i = 0; i < tabs.size(); ++i) {
        double x = PosiciónMarca(Marca::Tabulación, i);
        // The dragged tab stop follows the mouse, as the format still holds its old position until
        // the release.
        if (arrastre_ == Marca::Tabulación && i == tab_) x = posArrastre_;
        const double y = height() - 5;
        // The corner opens towards the side where the text goes: left, right or both (centre, decimal).
        p.drawLine(QPointF(x, y - 5), QPointF(x, y));
        if (tabs[i].type != QTextOption::RightTab) p.drawLine(QPointF(x, y), QPointF(x + 4, y));
        if (tabs[i].type != QTextOption::LeftTab) p.drawLine(QPointF(x - 4, y), QPointF(x, y));
    }
    // Same rule for the indents: the marker being dragged is drawn at the mouse, the others where
    // the format puts them.
    auto pos = [this](Marca m) { return arrastre_ == m ? posArrastre_ : PosiciónMarca(m); };
    Triángulo(p, pos(Marca::PrimeraLínea), 7, true);
    Triángulo(p, pos(Marca::Izquierda), height() - 7, false);
    Triángulo(p, pos(Marca::Derecha), height() - 7, false);
    if (arrastre_ != Marca::Ninguna) {
        p.setPen(QPen(kMarca, 1, Qt::DotLine));
        p.drawLine(QPointF(posArrastre_, 0), QPointF(posArrastre_, height()));
    }
}

void ReglaEditor::PintarVertical(QPainter& p) {
    // The height of one page's body is also the step between the page bars below: from an origin
    // of 10 and a height of 300 they fall at 310, 610 and so on. Bars are drawn for the main body
    // only, and a height of 20 or less draws none, which keeps that loop from crawling in tiny
    // steps.
    const double o = Origen(), alto = AnchoTexto();
    p.fillRect(QRectF(3, o, width() - 6, height() - o), Qt::white);
    p.setPen(kTexto);
    const double paso = 2.5 * kPxPorMm;
    for (int i = -int(o / paso) - 1; o + i * paso < height(); ++i) {
        const double y = o + i * paso;
        if (i % 4 == 0) {
            if (i != 0) p.drawText(QRectF(0, y - 6, width(), 12), Qt::AlignCenter, QString::number(std::abs(i / 4)));
        } else {
            const double l = i % 2 == 0 ? 5 : 3;
            p.drawLine(QPointF(width() / 2.0 - l / 2, y), QPointF(width() / 2.0 + l / 2, y));
        }
    }
    // Where each page's body ends the next page's begins.
    if (editor_->document() == documento_->Cuerpo() && alto > 20)
        for (double y = o + alto; y < height(); y += alto) p.fillRect(QRectF(0, y - 2, width(), 4), kFuera);
}

void ReglaEditor::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The vertical ruler finds no marker here, so the move and release handlers return at once for
    // it.
    arrastre_ = MarcaEn(e->position(), &tab_);
    posArrastre_ = e->position().x();
    update();
}

void ReglaEditor::mouseMoveEvent(QMouseEvent* e) {
    if (arrastre_ == Marca::Ninguna) return;
    posArrastre_ = e->position().x();
    update();
}

// Applies the drag once, at the release, so that the whole drag becomes one change of the
// document.
void ReglaEditor::mouseReleaseEvent(QMouseEvent* e) {
    if (arrastre_ == Marca::Ninguna) return;
    // A tab stop dragged off the ruler goes away.
    const bool fuera = e->position().y() > height() + 15 || e->position().y() < -15;
    // This impossible position tells Aplicar to remove the tab stop, even when the pointer's x is
    // still within the text width.
    if (fuera && arrastre_ == Marca::Tabulación) posArrastre_ = -1e9;
    Aplicar(e->position().x());
    // Cleared only after Aplicar, which chooses the property to change by this value.
    arrastre_ = Marca::Ninguna;
    update();
}

// Converts the pointer position into the one property that belongs to the dragged marker. The new
// format holds nothing else, so merging it leaves the paragraph's other settings alone.
void ReglaEditor::Aplicar(double x) {
    const QTextBlockFormat actual = FormatoActual(editor_);
    const double o = Origen(), ancho = AnchoTexto();
    const double izquierda = actual.leftMargin(), derecha = actual.rightMargin();
    QTextBlockFormat f;
    switch (arrastre_) {
        case Marca::PrimeraLínea:
            // The first line may hang left of the paragraph, never left of the margin.
            f.setTextIndent(Redondear(std::clamp(x - o, 0.0, ancho - derecha - kMínimoTexto) - izquierda));
            break;
        case Marca::Izquierda:
            // The lower limit keeps a hanging first line inside the margin: with a text indent of
            // -15 the left indent cannot go below 15. The upper limit leaves the minimum text
            // width before the right indent.
            f.setLeftMargin(Redondear(std::clamp(x - o, std::max(0.0, -actual.textIndent()), ancho - derecha - kMínimoTexto)));
            break;
        case Marca::Derecha:
            // Measured back from the right edge: with a text width of 600 and the pointer 550 past
            // the origin, the right indent becomes 50.
            f.setRightMargin(Redondear(std::clamp(o + ancho - x, 0.0, ancho - izquierda - kMínimoTexto)));
            break;
        case Marca::Tabulación: {
            QList<QTextOption::Tab> tabs = actual.tabPositions();
            if (tab_ < 0 || tab_ >= tabs.size()) return;
            // A stop dropped before the origin or beyond the text width is removed as well.
            if (posArrastre_ == -1e9 || x - o < 0 || x - o > ancho) tabs.removeAt(tab_);
            else tabs[tab_].position = Redondear(x - o);
            // A stop may have been dragged past its neighbours, so the order by position is
            // restored.
            std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
            f.setTabPositions(tabs);
            break;
        }
        default: return;
    }
    QTextCursor c = editor_->textCursor();
    // The edit block makes the change one undo step. With a selection, the value worked out from
    // the cursor's paragraph goes to all the selected paragraphs.
    c.beginEditBlock();
    c.mergeBlockFormat(f);
    c.endEditBlock();
    editor_->setTextCursor(c);
}

// ---- both rulers around the editor ---------------------------------------------------

ReglasEditor::ReglasEditor(QTextEdit* editor, plataforma::DocumentoTexto* documento, QWidget* padre)
    : QWidget(padre), editor_(editor), documento_(documento) {
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    esquina_ = new QWidget(this);
    esquina_->setFixedSize(kGrosor, kGrosor);
    esquina_->setAutoFillBackground(true);
    QPalette pal = esquina_->palette();
    pal.setColor(QPalette::Window, kMargen);
    esquina_->setPalette(pal);
    horizontal_ = new ReglaEditor(Qt::Horizontal, editor, documento, this);
    vertical_ = new ReglaEditor(Qt::Vertical, editor, documento, this);
    g->addWidget(esquina_, 0, 0);
    g->addWidget(horizontal_, 0, 1);
    g->addWidget(vertical_, 1, 0);
    // Adding the editor to this layout makes it a child of this widget, which then destroys it
    // along with the rulers.
    g->addWidget(editor, 1, 1);
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] { Actualizar(); });
    connect(editor, &QTextEdit::textChanged, this, [this] { Actualizar(); });
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Actualizar(); });
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Actualizar(); });
    // Two filters are needed: size and show events are watched on the editor itself, while the
    // painting of the text happens on its viewport.
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

// The corner goes with the rulers; with the three hidden, their row and column collapse and the
// editor takes the space.
void ReglasEditor::MostrarReglas(bool sí) {
    for (QWidget* w : {static_cast<QWidget*>(horizontal_), static_cast<QWidget*>(vertical_), esquina_}) w->setVisible(sí);
}

void ReglasEditor::Actualizar() {
    horizontal_->update();
    vertical_->update();
}

bool ReglasEditor::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == editor_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Actualizar();
    // Another part shown, or new page margins, reach the rulers with the editor's next paint.
    if (objeto == editor_->viewport() && e->type() == QEvent::Paint) {
        const QRectF página = documento_->página.paintRect(QPageLayout::Millimeter);
        // Compared with the values last seen, so that an ordinary paint, such as a blinking
        // cursor, does not repaint the rulers too.
        if (editor_->document() != parteVista_ || página != páginaVista_) {
            parteVista_ = editor_->document();
            páginaVista_ = página;
            Actualizar();
        }
    }
    // The events are only observed; the base class result lets them go on to the editor.
    return QWidget::eventFilter(objeto, e);
}

}  // namespace telarin

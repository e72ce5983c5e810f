/*
 * Draws a check box into imagen_ and turns mouse, keyboard and shortcut input into value changes
 * and signals. Setters and event handlers change the fields, call Disponer when the layout is
 * affected, then Redibujar, which picks a cell by value and visual state, composes the picture and
 * queues a paintEvent that copies it to the screen. Layout has to come before drawing, since
 * Redibujar takes captionRect_ and cajaRect_ as they stand. refrescar_ gates Redibujar: hiding
 * clears it, showing and Refresh set it. Clicks and the shortcut go through ClicValor, while the
 * space bar toggles in keyReleaseEvent.
 */
#include "telarin/botones/checkbox.h"

#include "lustrin/cursores.h"
#include "lustrin/entrada.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace telarin {

namespace {

// The offsets 52 and 104 in TopeGrupo and 39 in Redibujar are multiples of this side written out,
// so they have to change with it.
constexpr int Lado = 13;

// One 13 x 13 cell: a one-pixel border, a fill, and the value's mark.
void Celda(QImage& tira, int índice, QColor borde, QColor relleno, int marca, QColor colorMarca) {
    // Cells are stacked downwards: index 5 starts at row 65.
    const int y0 = Lado * índice;
    for (int y = 0; y < Lado; ++y)
        for (int x = 0; x < Lado; ++x) {
            const bool enBorde = x == 0 || y == 0 || x == Lado - 1 || y == Lado - 1;
            tira.setPixelColor(x, y0 + y, enBorde ? borde : relleno);
        }
    // Any mark other than 1 or 2 leaves the cell blank.
    if (marca == 1) {
        // The tick: down from (3, 6) to (5, 8), then up to (9, 4), two pixels thick.
        const int puntos[][2] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}};
        for (const auto& p : puntos) {
            tira.setPixelColor(p[0], y0 + p[1], colorMarca);
            tira.setPixelColor(p[0], y0 + p[1] + 1, colorMarca);
        }
    } else if (marca == 2) {
        // A 7 x 7 square, which leaves two pixels of fill between it and the border on each side.
        for (int y = 3; y <= 9; ++y)
            for (int x = 3; x <= 9; ++x) tira.setPixelColor(x, y0 + y, colorMarca);
    }
}

QImage HacerCeldas() {
    QImage tira(Lado, Lado * 12, QImage::Format_RGB32);
    // Each table is indexed by visual state: normal, hot, pressed, disabled.
    const QColor bordes[4] = {QColor(142, 143, 143), QColor(85, 134, 163), QColor(44, 98, 139), QColor(173, 178, 181)};
    const QColor rellenos[4] = {QColor(244, 244, 244), QColor(222, 240, 252), QColor(194, 228, 246),
                                QColor(255, 255, 255)};
    const QColor tick[4] = {QColor(33, 33, 110), QColor(33, 33, 110), QColor(33, 33, 110), QColor(173, 178, 181)};
    const QColor cuadro[4] = {QColor(60, 110, 180), QColor(40, 140, 230), QColor(20, 60, 120), QColor(170, 195, 220)};
    for (int estado = 0; estado < 4; ++estado) {
        // The pressed cell of an unchecked box already shows the tick it is about to get.
        Celda(tira, estado, bordes[estado], rellenos[estado], estado == 2 ? 1 : 0, tick[estado]);
        // The group offsets 4 and 8 are what TopeGrupo expresses in pixels: 4 x 13 = 52 and 8 x 13
        // = 104.
        Celda(tira, 4 + estado, bordes[estado], rellenos[estado], 1, tick[estado]);
        Celda(tira, 8 + estado, bordes[estado], rellenos[estado], 2, cuadro[estado]);
    }
    return tira;
}

// Gives the first row of a value's group of four cells; a value other than 0 or 1, even a negative
// one, lands in the third group.
int TopeGrupo(int valor) {
    if (valor == 0) return 0;
    if (valor == 1) return 52;
    return 104;
}

}  // namespace

QImage CheckBox::Celdas() {
    // The strip is built on the first call and then shared by every check box; returning a QImage
    // by value copies no pixels until someone writes to it.
    static const QImage tira = HacerCeldas();
    return tira;
}

CheckBox::CheckBox(QWidget* padre) : QWidget(padre) {
    // Qt no longer clears the background before painting, so paintEvent has to cover the widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the hot state would never
    // start.
    setMouseTracking(true);
    celdas_.CreateFromPicture(Celdas());
    refrescar_ = true;
    // The base setter is called directly so that no "Font" notification is raised; the font must
    // be in place before Disponer measures with it.
    QWidget::setFont(lustrin::Fuente(QStringLiteral("Segoe UI"), 9));
    Disponer();
    subclase_.Subclass(this);
    // Asks for the leave message after the widget's own handling; it arrives in zSubclass_Proc.
    subclase_.AddMsg(this, WM_MOUSELEAVE, MSG_AFTER);
}

CheckBox::~CheckBox() { refrescar_ = false; }

// ---------------------------------------------------------------- persistence

void CheckBox::IniciarPropiedades(const QString& nombre) {
    resize(lustrin::TwipsAPíxeles(1575), lustrin::TwipsAPíxeles(495));
    enabled_ = true;
    QWidget::setEnabled(true);
    showFocusRect_ = true;
    caption_ = nombre;
    // With a parent, the new control takes over its font and background colour; without one it
    // keeps those it already has.
    if (parentWidget()) {
        QWidget::setFont(parentWidget()->font());
        backColor_ = lustrin::DesdeQColor(parentWidget()->palette().color(parentWidget()->backgroundRole()));
    }
    foreColor_ = 0;
    Disponer();
    ActualizarTeclaAcceso();
}

// Fills the fields directly, so loading raises no PropiedadCambiada; the second argument of each
// read is the default. Nothing is drawn here: showEvent forces a redraw later.
void CheckBox::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    align_ = p.Leer(QStringLiteral("Align"), 0);
    activarGrayed_ = p.Leer(QStringLiteral("ActivarEstadoGrayed"), false);
    caption_ = p.Leer(QStringLiteral("Caption"), QString());
    enabled_ = p.Leer(QStringLiteral("Enabled"), true);
    QWidget::setFont(p.Leer(QStringLiteral("Font"), lustrin::Fuente(QStringLiteral("Segoe UI"), 9)));
    showFocusRect_ = p.Leer(QStringLiteral("ShowFocusRect"), true);
    backColor_ = p.Leer(QStringLiteral("BackColor"), ColorOle(15790320));
    foreColor_ = p.Leer(QStringLiteral("ForeColor"), ColorOle(0));
    mousePointer_ = p.Leer(QStringLiteral("MousePointer"), short(0));
    mouseIcon_ = p.Leer(QStringLiteral("MouseIcon"), QImage());
    lustrin::AplicarPuntero(this, mousePointer_, mouseIcon_);
    value_ = p.Leer(QStringLiteral("Value"), 0);
    QWidget::setEnabled(enabled_);
    Disponer();
    ActualizarTeclaAcceso();
}

// The names must match those in LeerPropiedades, or a saved property would come back as its
// default.
void CheckBox::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("Align"), align_);
    p.Escribir(QStringLiteral("ActivarEstadoGrayed"), activarGrayed_);
    p.Escribir(QStringLiteral("Caption"), caption_);
    p.Escribir(QStringLiteral("Enabled"), enabled_);
    p.Escribir(QStringLiteral("Font"), font());
    p.Escribir(QStringLiteral("ShowFocusRect"), showFocusRect_);
    p.Escribir(QStringLiteral("BackColor"), backColor_);
    p.Escribir(QStringLiteral("ForeColor"), foreColor_);
    p.Escribir(QStringLiteral("MousePointer"), mousePointer_);
    p.Escribir(QStringLiteral("MouseIcon"), mouseIcon_);
    p.Escribir(QStringLiteral("Value"), value_);
}

// ---------------------------------------------------------------- properties

void CheckBox::setAlign(int v) {
    align_ = v;
    // Refresh lays out again, because the alignment moves both box and caption, and it also ends
    // an earlier DisableRefresh.
    Refresh();
    Notificar("Align");
}

void CheckBox::setBackColor(ColorOle v) {
    backColor_ = v;
    // Forced, since the early exit in Redibujar compares only state and caption and would miss a
    // colour change. Passing the last state keeps a pressed box looking pressed.
    Redibujar(últimoEstado_, true);
    Notificar("BackColor");
}

void CheckBox::setForeColor(ColorOle v) {
    foreColor_ = v;
    Redibujar(últimoEstado_, true);
    Notificar("ForeColor");
}

void CheckBox::setCaption(const QString& v) {
    caption_ = v;
    ActualizarTeclaAcceso();
    Disponer();
    Redibujar(0, true);
    Notificar("Caption");
}

void CheckBox::setEnabled(bool v) {
    // enabled_ is set before the redraw because Redibujar reads it to choose the disabled cell and
    // the gray text.
    enabled_ = v;
    Redibujar(0, true);
    QWidget::setEnabled(v);
    Notificar("Enabled");
}

// Shared by all the font setters; it raises no notification, which only setFont adds.
void CheckBox::AplicarFuente(const QFont& f) {
    QWidget::setFont(f);
    Disponer();
    Redibujar(0, true);
}

void CheckBox::setFont(const QFont& f) {
    AplicarFuente(f);
    Notificar("Font");
}

void CheckBox::setFontBold(bool v) {
    // Works on a copy of the current font, so the other attributes survive the change.
    QFont f = font();
    f.setBold(v);
    AplicarFuente(f);
}

void CheckBox::setFontItalic(bool v) {
    QFont f = font();
    f.setItalic(v);
    AplicarFuente(f);
}

void CheckBox::setFontUnderline(bool v) {
    QFont f = font();
    f.setUnderline(v);
    AplicarFuente(f);
}

short CheckBox::FontSize() const { return static_cast<short>(lustrin::RedondearPar(font().pointSizeF())); }

void CheckBox::setFontSize(short v) {
    QFont f = font();
    f.setPointSize(v);
    AplicarFuente(f);
}

void CheckBox::setFontName(const QString& v) {
    QFont f = font();
    f.setFamily(v);
    AplicarFuente(f);
}

void CheckBox::setShowFocusRect(bool v) {
    showFocusRect_ = v;
    Redibujar(últimoEstado_, true);
    Notificar("ShowFocusRect");
}

void CheckBox::setMousePointer(short v) {
    mousePointer_ = v;
    lustrin::AplicarPuntero(this, mousePointer_, mouseIcon_);
    Notificar("MousePointer");
}

void CheckBox::setMouseIcon(const QImage& v) {
    mouseIcon_ = v;
    lustrin::AplicarPuntero(this, mousePointer_, mouseIcon_);
    Notificar("MouseIcon");
}

// Not limited to 0-2; the redraw is forced because the value is not part of the early-exit test.
void CheckBox::setValue(int v) {
    value_ = v;
    Redibujar(0, true);
    Notificar("Value");
}

void CheckBox::Refresh() {
    Disponer();
    refrescar_ = true;
    Redibujar(últimoEstado_, true);
}

// ---------------------------------------------------------------- layout and drawing

void CheckBox::Disponer() {
    // Centres box and caption vertically. With a 105 x 33 widget, left alignment and a caption
    // measuring 40 x 15, bottom is 16, bajar is (33 - 16) / 2 = 8 and captionRect_ becomes (16, 9,
    // 40 x 15); the box goes to (0, 10).
    const int H = height(), W = width();
    // Edges as left, top, right, bottom (right and bottom exclusive).
    const int left = align_ == AlignRight ? 1 : 16;
    const int derecha = align_ == AlignRight ? W - 15 : W - 2;
    const int top = 1;
    int right = left, bottom = top;
    // An empty caption keeps a rectangle of zero width and height, so the focus loops in Redibujar
    // run over nothing.
    if (!caption_.isEmpty()) {
        // The width is kept at 1 or more for very narrow widgets, and the huge height lets the
        // caption wrap onto as many lines as it needs.
        const QRect medida = QFontMetrics(font()).boundingRect(
            QRect(0, 0, std::max(derecha - left, 1), 100000),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
        right = left + medida.width();
        bottom = top + medida.height();
    }
    const int bajar = (H - bottom) / 2;
    captionRect_ = QRect(left, top + bajar, right - left, bottom - top);
    const int arriba = (H - Lado) / 2;
    // Redibujar uses only the left and top of this rectangle and always draws a cell 13 wide, so
    // the 14 here does not stretch the box.
    if (align_ == AlignRight) cajaRect_ = QRect(W - 14, arriba, 14, Lado);
    else if (align_ == AlignLeft) cajaRect_ = QRect(0, arriba, Lado, Lado);
    else cajaRect_.moveTop(arriba);  // an Align outside the two keeps the box's horizontal place
}

void CheckBox::Redibujar(int estado, bool forzado) {
    if (!forzado && estado == últimoEstado_ && caption_ == últimoCaption_) return;
    // Returns before the state is recorded, so últimoEstado_ keeps describing the picture last
    // drawn.
    if (height() == 0 || !refrescar_) return;
    últimoEstado_ = estado;
    últimoCaption_ = caption_;
    // The image is reallocated only when the size changed; its new pixels are undefined until the
    // fill below.
    if (imagen_.size() != size()) imagen_ = QImage(size(), QImage::Format_RGB32);
    // A zero width gives a null image, on which no painter can start.
    if (imagen_.isNull()) return;
    imagen_.fill(lustrin::ColorQt(backColor_));
    QPainter p(&imagen_);
    int tope;
    if (enabled_) {
        // Hot replaces normal only after últimoEstado_ was stored, so that field holds the
        // requested 0 and a later redraw with it decides again from hovered_.
        if (estado == 0 && hovered_) estado = 1;
        tope = TopeGrupo(value_) + Lado * estado;
    } else {
        // The disabled cell is the fourth of its group, 3 x 13 rows down: 104 + 39 = 143 for a
        // grayed box, the last cell of the strip.
        tope = TopeGrupo(value_) + 39;
    }
    celdas_.Draw(p, 0, tope, Lado, Lado, cajaRect_.left(), cajaRect_.top(), false);
    p.setFont(font());
    p.setPen(enabled_ ? lustrin::ColorQt(foreColor_) : QColor(128, 128, 128));
    // Drawn wrapped at the measured width, so a long caption shows the lines it
    // was measured with rather than one line cut off.
    p.drawText(QRect(captionRect_.left(), captionRect_.top(), captionRect_.width(), height() - captionRect_.top()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
    // Every second pixel is set by the parity of x + y, so the dots alternate evenly round the
    // corners.
    if (showFocusRect_ && tieneFoco_) {
        // The dotted focus mark around the caption.
        for (int x = captionRect_.left(); x <= captionRect_.right(); ++x)
            for (int y : {captionRect_.top(), captionRect_.bottom()})
                if ((x + y) % 2 == 0 && imagen_.rect().contains(x, y)) imagen_.setPixel(x, y, qRgb(0, 0, 0));
        for (int y = captionRect_.top(); y <= captionRect_.bottom(); ++y)
            for (int x : {captionRect_.left(), captionRect_.right()})
                if ((x + y) % 2 == 0 && imagen_.rect().contains(x, y)) imagen_.setPixel(x, y, qRgb(0, 0, 0));
    }
    // update() only queues the painting; several redraws in a row may end in one paintEvent.
    p.end();
    update();
}

void CheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Before the first redraw there is no picture yet, so the plain background stands in.
    if (imagen_.isNull()) p.fillRect(rect(), lustrin::ColorQt(backColor_));
    else p.drawImage(0, 0, imagen_);
}

void CheckBox::ActualizarTeclaAcceso() {
    accessKey_ = lustrin::InstalarTeclaAcceso(this, caption_, atajo_, [this] {
        // ClicValor ignores anything but the left button, so the shortcut poses as one.
        últimoBotón_ = 1;
        ClicValor();
    });
}

// ---------------------------------------------------------------- behaviour

void CheckBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Disponer();
    // A new size leaves state and caption equal, hence the forced redraw.
    if (height() != 0) Redibujar(0, true);
}

void CheckBox::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Changes made while hidden drew nothing, so the picture is brought up to date here.
    refrescar_ = true;
    Redibujar(0, true);
}

void CheckBox::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    refrescar_ = false;
}

void CheckBox::mouseMoveEvent(QMouseEvent* e) {
    auto [b, s, x, y] = lustrin::ArgumentosRatón(e);
    // The signal passes its arguments by reference, so a directly connected handler can change b
    // before it is tested below.
    emit MouseMove(b, s, x, y);
    // While a button is held Qt keeps sending moves to this widget even when the pointer is
    // elsewhere; the box then loses its pressed look.
    if (QApplication::widgetAt(QCursor::pos()) != this) {
        Redibujar(0);
        return;
    }
    if (b == 1) {
        hovered_ = true;
        Redibujar(2);
        // Left false after a drag, so the release draws the normal cell and the next move without
        // the button raises MouseEnter.
        hovered_ = false;
    } else if (!hovered_) {
        // Marks that an enter was reported, so that zSubclass_Proc answers it with one MouseLeave.
        salidaPedida_ = true;
        hovered_ = true;
        Redibujar(0, true);
        emit MouseEnter();
    }
}

void CheckBox::zSubclass_Proc(bool, bool&, long&, QWidget* lhWnd, int uMsg, QEvent*) {
    if (lhWnd != this || uMsg != WM_MOUSELEAVE || !salidaPedida_) return;
    salidaPedida_ = false;
    hovered_ = false;
    Redibujar(0, true);
    emit MouseLeave();
}

void CheckBox::mousePressEvent(QMouseEvent* e) {
    auto [b, s, x, y] = lustrin::ArgumentosRatón(e);
    emit MouseDown(b, s, x, y);
    últimoBotón_ = b;
    dobleClic_ = false;
    pulsadoAquí_ = true;
    if (b == 1) Redibujar(2);
}

void CheckBox::mouseReleaseEvent(QMouseEvent* e) {
    auto [b, s, x, y] = lustrin::ArgumentosRatón(e);
    emit MouseUp(b, s, x, y);
    if (b == 1) Redibujar(0);
    // A click needs a press that began here and a release inside the widget. The release ending a
    // left double click does not count, so a double click changes the value once, at its first
    // release.
    const bool clic = pulsadoAquí_ && !dobleClic_ && rect().contains(e->position().toPoint());
    pulsadoAquí_ = false;
    dobleClic_ = false;
    if (clic) ClicValor();
}

void CheckBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // Other buttons have no double click of their own: the event is handled as one more press.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    pulsadoAquí_ = true;
    dobleClic_ = true;
    if (últimoBotón_ != 1) return;
    short b = 1, s = 0;
    float x = 0, y = 0;
    emit MouseDown(b, s, x, y);
    últimoBotón_ = b;
    if (b == 1) Redibujar(2);
}

void CheckBox::ClicValor() {
    if (últimoBotón_ != 1 || !enabled_) return;
    // With the third state on, clicks run 0, 1, 2, 0; otherwise 1 goes to 0 and anything else, 2
    // included, to 1.
    if (activarGrayed_) value_ = value_ == 1 ? 2 : (value_ == 2 ? 0 : 1);
    else value_ = value_ == 1 ? 0 : 1;
    Redibujar(0, true);
    // Paints at once, so the new mark is visible before the Click handlers run, however long they
    // take.
    repaint();
    emit Click();
}

void CheckBox::keyPressEvent(QKeyEvent* e) {
    short código = lustrin::CódigoTecla(e), mayús = lustrin::MáscaraMayúsculas(e->modifiers());
    emit KeyDown(código, mayús);
    // Stored after KeyDown, so a handler's change to the key code counts here and in
    // keyReleaseEvent.
    últimaTecla_ = código;
    if (código == lustrin::TeclaEspacio) Redibujar(2);
    else lustrin::MoverFocoConFlechas(this, código);
    short carácter = lustrin::CódigoCarácter(e);
    if (carácter) emit KeyPress(carácter);
}

void CheckBox::keyReleaseEvent(QKeyEvent* e) {
    // A held key sends repeated releases; skipping them makes a long press toggle once.
    if (e->isAutoRepeat()) return;
    short código = lustrin::CódigoTecla(e), mayús = lustrin::MáscaraMayúsculas(e->modifiers());
    emit KeyUp(código, mayús);
    // The last key pressed here must also be the space bar, so a release whose press went to
    // another widget does not toggle.
    if (código == lustrin::TeclaEspacio && últimaTecla_ == lustrin::TeclaEspacio) {
        // The space bar moves between 0 and 1 only, and takes 2 to 1.
        value_ = value_ != 1 ? 1 : 0;
        Redibujar(0);
        repaint();
        emit Click();
    }
}

void CheckBox::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    tieneFoco_ = true;
    // Gaining the focus changes neither state nor caption, so the dotted mark needs a forced
    // redraw.
    Redibujar(últimoEstado_, true);
}

void CheckBox::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    tieneFoco_ = false;
    Redibujar(últimoEstado_, true);
}

void CheckBox::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) CambioAmbiente();
}

}  // namespace telarin

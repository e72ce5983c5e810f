/*
 * Draws a clickable caption and turns mouse and keyboard input into signals. Property setters
 * store a value, and those that change the look at once go through Repintar, which records the
 * hover state, resizes when autosizing and schedules paintEvent. Hovering starts in mouseMoveEvent
 * and ends in AlSalir, which the tracker created in showEvent calls; the two share the saved
 * underline and the widget font. Mouse releases and keys both end in SecuenciaClic, so Click is
 * always raised before the address is opened.
 */
#include "lustrin/xplink.h"

#include "lustrin/cmousetrack.h"
#include "lustrin/cursores.h"
#include "lustrin/entrada.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace lustrin {

XPLink::XPLink(QWidget* padre) : QWidget(padre) {
    setCursor(CursorMano());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // a move without a button held starts the hover
    QWidget::setFont(Fuente(QStringLiteral("MS Sans Serif"), 8));
    resize(TwipsAPíxeles(2145), TwipsAPíxeles(270));
}

// Defined here because the header only forward-declares cMouseTrack, and unique_ptr needs the
// complete type to delete it.
XPLink::~XPLink() = default;

// Fields are assigned directly, so no PropiedadCambiada is raised; the single Repintar at the end
// covers them all.
void XPLink::IniciarPropiedades(const QString& nombre) {
    backColor_ = SistemaCaraBotón;
    caption_ = nombre;
    foreColor_ = 0x00FF0000;
    enabled_ = true;
    QWidget::setEnabled(true);
    hoverColor_ = 0x00FF0000;
    hoverUnderline_ = true;
    focusRectangle_ = false;
    autoSize_ = false;
    url_.clear();
    Repintar();
}

void XPLink::LeerPropiedades(const ConjuntoPropiedades& p) {
    autoSize_ = p.Leer(QStringLiteral("AutoSize"), false);
    backColor_ = p.Leer(QStringLiteral("BackColor"), SistemaCaraBotón);
    caption_ = p.Leer(QStringLiteral("Caption"), QString());
    enabled_ = p.Leer(QStringLiteral("Enabled"), true);
    focusRectangle_ = p.Leer(QStringLiteral("FocusRectangle"), true);
    foreColor_ = p.Leer(QStringLiteral("ForeColor"), ColorOle(0x00FF0000));
    // Unlike the plain assignments around it, this repaints and raises PropiedadCambiada.
    // AutoSize, Caption and FocusRectangle are read earlier, so an autosized control is measured
    // with its loaded values.
    setFont(p.Leer(QStringLiteral("Font"), Fuente(QStringLiteral("MS Sans Serif"), 8)));
    hoverColor_ = p.Leer(QStringLiteral("HoverColor"), ColorOle(0x00FF0000));
    hoverUnderline_ = p.Leer(QStringLiteral("HoverUnderline"), true);
    url_ = p.Leer(QStringLiteral("URL"), QString());
}

void XPLink::EscribirPropiedades(ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("AutoSize"), autoSize_);
    p.Escribir(QStringLiteral("BackColor"), backColor_);
    p.Escribir(QStringLiteral("Caption"), caption_);
    p.Escribir(QStringLiteral("Enabled"), enabled_);
    p.Escribir(QStringLiteral("FocusRectangle"), focusRectangle_);
    p.Escribir(QStringLiteral("ForeColor"), foreColor_);
    p.Escribir(QStringLiteral("Font"), font());
    p.Escribir(QStringLiteral("HoverColor"), hoverColor_);
    p.Escribir(QStringLiteral("HoverUnderline"), hoverUnderline_);
    p.Escribir(QStringLiteral("URL"), url_);
}

void XPLink::setCaption(const QString& v) {
    caption_ = v;
    Repintar();
    emit PropiedadCambiada(QStringLiteral("Caption"));
}

void XPLink::setAutoSize(bool v) {
    autoSize_ = v;
    Repintar();
    emit PropiedadCambiada(QStringLiteral("AutoSize"));
}

// Hides the non-virtual QWidget::setEnabled: a call through a QWidget pointer would leave
// enabled_, and so the saved property and the text colour, unchanged.
void XPLink::setEnabled(bool v) {
    enabled_ = v;
    QWidget::setEnabled(v);
    Repintar();
    emit PropiedadCambiada(QStringLiteral("Enabled"));
}

void XPLink::setURL(const QString& v) {
    url_ = v;
    emit PropiedadCambiada(QStringLiteral("URL"));
}

void XPLink::setFont(const QFont& f) {
    QWidget::setFont(f);
    Repintar();
    emit PropiedadCambiada(QStringLiteral("Font"));
}

void XPLink::setForeColor(ColorOle v) {
    foreColor_ = v;
    Repintar();
    emit PropiedadCambiada(QStringLiteral("ForeColor"));
}

void XPLink::setBackColor(ColorOle v) {
    backColor_ = v;
    emit PropiedadCambiada(QStringLiteral("BackColor"));
    Repintar();
}

// No repaint is requested; paintEvent reads the colour the next time it paints the hovered look.
void XPLink::setHoverColor(ColorOle v) {
    hoverColor_ = v;
    emit PropiedadCambiada(QStringLiteral("HoverColor"));
}

void XPLink::setHoverUnderline(bool v) {
    hoverUnderline_ = v;
    emit PropiedadCambiada(QStringLiteral("HoverUnderline"));
}

void XPLink::setFocusRectangle(bool v) {
    focusRectangle_ = v;
    emit PropiedadCambiada(QStringLiteral("FocusRectangle"));
    if (!diseño_) Repintar();
}

void XPLink::About() {
    plataforma::MsgBox(QStringLiteral("Lustrin\nControles de enlace y botones."), plataforma::Información,
                       QStringLiteral("Acerca de Lustrin"));
}

// Painting keeps the look it was asked for until the next request: a repaint
// for a property change shows the not-hovered colour even under the pointer.
void XPLink::Repintar(bool hovered) {
    pintadoHover_ = hovered;
    if (autoSize_) {
        // Two pixels on each side for the focus rectangle, matching the offset in paintEvent: a
        // text of 60 by 13 gives a control of 64 by 17.
        const int margen = focusRectangle_ ? 4 : 0;
        const QFontMetrics fm(font());
        resize(fm.horizontalAdvance(caption_) + margen, fm.height() + margen);
    }
    update();
}

void XPLink::paintEvent(QPaintEvent*) {
    const int margen = focusRectangle_ ? 4 : 0;
    QPainter p(this);
    p.fillRect(rect(), ColorQt(backColor_));
    // Disabled wins over hover: the grey is used whatever pintadoHover_ says.
    ColorOle color = enabled_ ? (pintadoHover_ ? hoverColor_ : foreColor_) : SistemaTextoGris;
    p.setPen(ColorQt(color));
    p.setFont(font());
    const QFontMetrics fm(font());
    // drawText takes the baseline, not the top of the text, hence the added ascent.
    p.drawText(QPoint(margen / 2, margen / 2 + fm.ascent()), caption_);
    if (!diseño_ && tieneFoco_ && focusRectangle_) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void XPLink::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The tracker waits for the first show because designer mode is set after construction; later
    // shows reuse it, so AlSalir is connected only once.
    if (!diseño_ && !rastreador_) {
        rastreador_ = std::make_unique<cMouseTrack>();
        rastreador_->AttachMouseTracking(this, 2);
        connect(rastreador_.get(), &cMouseTrack::MouseLeave, this, &XPLink::AlSalir);
    }
    // LeerPropiedades stores enabled_ without touching the widget; here the widget catches up.
    QWidget::setEnabled(enabled_);
    Repintar();
}

void XPLink::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

// Puts back only the underline saved on entry. Calling the base setFont avoids reporting a hover
// as a change of the Font property.
void XPLink::AlSalir() {
    QFont f = font();
    f.setUnderline(subrayadoGuardado_);
    QWidget::setFont(f);
    Repintar();
    emit MouseLeave();
}

void XPLink::mouseMoveEvent(QMouseEvent* e) {
    // Only the first move of a hover passes. Otherwise the second move would save the hover
    // underline as the original: with a plain font and hoverUnderline_ true, the first move saves
    // false and sets true, and AlSalir must find that false.
    if (rastreador_ && !rastreador_->Tracking()) {
        QFont f = font();
        subrayadoGuardado_ = f.underline();
        f.setUnderline(hoverUnderline_);
        QWidget::setFont(f);
        Repintar(true);
        rastreador_->StartMouseTracking();
        emit MouseEnter();
    }
    // The signals take non-const references, so the values need named variables.
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseMove(b, s, x, y);
}

void XPLink::mousePressEvent(QMouseEvent* e) {
    auto [b, s, x, y] = ArgumentosRatón(e);
    pulsado_ = e->button() == Qt::LeftButton;
    emit MouseDown(b, s, x, y);
}

void XPLink::mouseReleaseEvent(QMouseEvent* e) {
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseUp(b, s, x, y);
    // A click: the left button pressed and released over the control.
    const bool clic = pulsado_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Releasing another button keeps the pending click: right down, left down, right up, left up
    // still clicks.
    if (e->button() == Qt::LeftButton) pulsado_ = false;
    if (clic) SecuenciaClic();
}

// The base handler is not called, since it would forward to mousePressEvent and arm a second
// click.
void XPLink::mouseDoubleClickEvent(QMouseEvent*) {
    pulsado_ = false;  // the second press of a pair brings no click
    emit DblClick();
}

void XPLink::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        SecuenciaClic();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// With directly connected slots, cancelar holds the host's answer once emit returns. An empty
// address or a cancel ends here without AfterClick; otherwise it receives 0 or ErrorAbrir.
void XPLink::SecuenciaClic() {
    bool cancelar = false;
    emit Click(cancelar);
    if (url_.isEmpty() || cancelar) return;
    // fromUserInput also accepts an address typed without its scheme.
    const bool abierto = QDesktopServices::openUrl(QUrl::fromUserInput(url_));
    int err = abierto ? 0 : ErrorAbrir;
    emit AfterClick(err);
}

void XPLink::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    tieneFoco_ = true;
    Repintar();
}

void XPLink::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    tieneFoco_ = false;
    Repintar();
}

}  // namespace lustrin

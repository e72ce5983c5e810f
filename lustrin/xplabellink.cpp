/*
 * Implements a link-like label as a coloured widget with an inner QLabel for the text. Setters and
 * pointer events work through a few helpers: Disponer places and aligns the inner label, Aspecto
 * sets its underline and colour, and Refrescar applies the look that value_ calls for. A move puts
 * on the hover look and starts the poll, and Sondear ends the hover once it finds the pointer
 * outside.
 */
#include "lustrin/xplabellink.h"

#include "lustrin/entrada.h"
#include "lustrin/medidas.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace lustrin {

const QColor XPLabelLink::RojoOscuro(200, 0, 0);
const QColor XPLabelLink::GrisDeshabilitado(161, 161, 146);

namespace {
// The application-wide pointer that a hovered label puts up; one for all labels.
bool punteroPuesto = false;

void PonerPunteroAyuda() {
    // setOverrideCursor pushes onto Qt's cursor stack while changeOverrideCursor replaces its top,
    // so repeated moves leave a single entry for one restore to remove.
    if (punteroPuesto) QApplication::changeOverrideCursor(Qt::WhatsThisCursor);
    else QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    punteroPuesto = true;
}

void QuitarPunteroAyuda() {
    // Without this test the restore could pop an override cursor that other code had pushed.
    if (!punteroPuesto) return;
    QApplication::restoreOverrideCursor();
    punteroPuesto = false;
}
}  // namespace

XPLabelLink::XPLabelLink(QWidget* padre) : QWidget(padre), etiqueta_(new QLabel(this)) {
    setAutoFillBackground(true);
    // Lets the mouse through the text to this widget, so events arrive in this widget's
    // coordinates.
    etiqueta_->setAttribute(Qt::WA_TransparentForMouseEvents);
    etiqueta_->setAutoFillBackground(false);
    setMouseTracking(true);
    sondeo_.setInterval(50);
    connect(&sondeo_, &QTimer::timeout, this, &XPLabelLink::Sondear);
    Disponer();
    Refrescar();
    setBackColor(backColor_);
    // The poll runs from the start, so a label created away from the pointer emits one MouseOut at
    // its first tick and then stops.
    sondeo_.start();
}

XPLabelLink::~XPLabelLink() {
    // A label that goes while it holds the pointer gives it back.
    if (sondeo_.isActive() && !value_) QuitarPunteroAyuda();
}

void XPLabelLink::IniciarPropiedades(const QString& nombre, const QFont& fuenteContenedor) {
    // Set directly, without a signal; setCaption below puts it into effect, as it calls Disponer.
    alignment_ = 0;
    setCaption(nombre);
    setEnabled(true);
    setValue(false);
    setFont(fuenteContenedor);
    setBackColor(SistemaCaraBotón);
    setForeColor(0);
}

void XPLabelLink::LeerPropiedades(const ConjuntoPropiedades& p, const QString& nombre,
                                  const QFont& fuenteContenedor) {
    alignment_ = p.Leer(QStringLiteral("Alignment"), short(0));
    setValue(p.Leer(QStringLiteral("Value"), false));
    setCaption(p.Leer(QStringLiteral("Caption"), nombre));
    setEnabled(p.Leer(QStringLiteral("Enabled"), true));
    setFont(p.Leer(QStringLiteral("Font"), fuenteContenedor));
    setBackColor(p.Leer(QStringLiteral("BackColor"), SistemaCaraBotón));
    setForeColor(p.Leer(QStringLiteral("ForeColor"), ColorOle(0)));
}

void XPLabelLink::EscribirPropiedades(ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("Alignment"), static_cast<short>(alignment_));
    p.Escribir(QStringLiteral("Font"), font());
    p.Escribir(QStringLiteral("Value"), value_);
    p.Escribir(QStringLiteral("Caption"), Caption());
    p.Escribir(QStringLiteral("Enabled"), isEnabled());
    p.Escribir(QStringLiteral("BackColor"), backColor_);
    p.Escribir(QStringLiteral("ForeColor"), foreColor_);
}

QString XPLabelLink::Caption() const { return etiqueta_->text(); }

void XPLabelLink::setEnabled(bool v) {
    QWidget::setEnabled(v);
    ColorDelSetter();
}

void XPLabelLink::setValue(bool v) {
    value_ = v;
    Refrescar();
    emit PropiedadCambiada(QStringLiteral("Value"));
}

void XPLabelLink::setCaption(const QString& v) {
    etiqueta_->setText(v);
    Disponer();
    emit PropiedadCambiada(QStringLiteral("Caption"));
}

void XPLabelLink::setFont(const QFont& f) {
    // The underline belongs to the label's state and not to the font. It is read before the base
    // call, which passes the font on to child widgets, and then put back over whatever f carries.
    const bool subrayado = etiqueta_->font().underline();
    QWidget::setFont(f);
    QFont g = f;
    g.setUnderline(subrayado);
    etiqueta_->setFont(g);
    Disponer();
    emit PropiedadCambiada(QStringLiteral("Font"));
}

void XPLabelLink::setAlignment(int v) {
    alignment_ = v;
    Disponer();
    emit PropiedadCambiada(QStringLiteral("Alignment"));
}

void XPLabelLink::setBackColor(ColorOle v) {
    backColor_ = v;
    emit PropiedadCambiada(QStringLiteral("BackColor"));
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorQt(v));
    setPalette(p);
}

void XPLabelLink::setForeColor(ColorOle v) {
    foreColor_ = v;
    emit PropiedadCambiada(QStringLiteral("ForeColor"));
    ColorDelSetter();
}

void XPLabelLink::ColorDelSetter() {
    Aspecto(Subrayado(), isEnabled() ? ColorQt(foreColor_) : GrisDeshabilitado);
}

// Changes the inner label and leaves value_ alone, which is what lets Refrescar undo a hover look.
// The disabled colour group is given the colour too, so a disabled label shows it as well.
void XPLabelLink::Aspecto(bool subrayado, const QColor& color) {
    QFont f = etiqueta_->font();
    f.setUnderline(subrayado);
    etiqueta_->setFont(f);
    QPalette p = etiqueta_->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Disabled, QPalette::WindowText, color);
    etiqueta_->setPalette(p);
}

QColor XPLabelLink::ColorTexto() const { return etiqueta_->palette().color(QPalette::WindowText); }

bool XPLabelLink::Subrayado() const { return etiqueta_->font().underline(); }

void XPLabelLink::Refrescar() {
    if (value_) {
        Aspecto(true, RojoOscuro);
    } else {
        Aspecto(false, QColor(0, 0, 0));
        QuitarPunteroAyuda();
    }
}

void XPLabelLink::Disponer() {
    const int margen = TwipsAPíxeles(20);
    etiqueta_->setGeometry(margen, margen, width() - 2 * margen, height() - 2 * margen);
    // 1 means right and 2 centred; any other value falls back to left.
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment_ == 1) a = Qt::AlignRight;
    else if (alignment_ == 2) a = Qt::AlignHCenter;
    etiqueta_->setAlignment(a | Qt::AlignTop);
}

void XPLabelLink::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Disponer();
}

void XPLabelLink::mouseMoveEvent(QMouseEvent* e) {
    // Starting a running timer begins its 50 ms anew, so no tick comes while moves follow one
    // another faster than that.
    sondeo_.start();
    const QPointF p = e->position();
    if (p.x() < 0 || p.y() < 0 || p.x() > width() || p.y() > height()) return;
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseMove(b, s, x, y);
    Aspecto(true, RojoOscuro);
    PonerPunteroAyuda();
}

void XPLabelLink::Sondear() {
    const QPoint p = mapFromGlobal(QCursor::pos());
    // The same limits as in mouseMoveEvent: on a label 80 pixels wide, x = 80 still counts as
    // inside and 81 as outside.
    if (p.x() < 0 || p.y() < 0 || p.x() > width() || p.y() > height()) {
        // Stopped before the signal, so no further tick follows until a move starts the poll
        // again. Refrescar comes last and so respects a value set by a MouseOut handler.
        sondeo_.stop();
        emit MouseOut();
        Refrescar();
    }
}

void XPLabelLink::mousePressEvent(QMouseEvent* e) {
    pulsado_ = e->button() == Qt::LeftButton;
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseDown(b, s, x, y);
}

void XPLabelLink::mouseReleaseEvent(QMouseEvent* e) {
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseUp(b, s, x, y);
    const bool clic = pulsado_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Releasing another button leaves a pending left press in place.
    if (e->button() == Qt::LeftButton) pulsado_ = false;
    if (!clic) return;
    // Goes out before the group changes, so a handler still sees the previous choice.
    emit Click();
    // The search is recursive and, in a label that is not itself the window, finds this label too;
    // it is cleared with the others and so must be set last.
    if (QWidget* forma = window())
        for (XPLabelLink* otro : forma->findChildren<XPLabelLink*>()) otro->setValue(false);
    setValue(true);
}

void XPLabelLink::keyPressEvent(QKeyEvent* e) {
    short código = CódigoTecla(e), mayús = MáscaraMayúsculas(e->modifiers());
    emit KeyDown(código, mayús);
    // Taken from the event, so a KeyDown handler that changes código does not alter KeyPress; zero
    // means there is no character to report.
    short carácter = CódigoCarácter(e);
    if (carácter) emit KeyPress(carácter);
}

void XPLabelLink::keyReleaseEvent(QKeyEvent* e) {
    short código = CódigoTecla(e), mayús = MáscaraMayúsculas(e->modifiers());
    emit KeyUp(código, mayús);
}

}  // namespace lustrin

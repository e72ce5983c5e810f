// Boton2014: pointer, keyboard, focus, hover and help behaviour.
#include "telarin/botones/boton2014.h"

#include "lustrin/entrada.h"
#include "plataforma/dialogos.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace telarin {

// Translates Qt's pointer, keyboard, focus and visibility events into the button's own signals and
// into paint requests for state 0 or 2. A press records its button or key in lastButton_ or
// lastKey_, and the release consults that record before raising Click. A pointer move starts the
// hover timer, whose ticks then check whether the pointer is still here, end the hover and count
// towards the help event. Most signals go out before the button reacts and pass their arguments by
// reference, so a handler can change what happens next. The pointer test asks for the topmost
// widget, so a covered button does not count as hovered.
bool Boton2014::CursorOverButton() const { return QApplication::widgetAt(QCursor::pos()) == this; }

// ---------------------------------------------------------------- lifecycle

void Boton2014::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ReaccionTamaño();
}

void Boton2014::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (buttonType_ == 11) {
        // An image is created only for a positive size, and only once; it must exist before the
        // capture that follows.
        if (backdrop_.isNull() && faceWidth_ > 0 && faceHeight_ > 0)
            backdrop_ = QImage(faceWidth_, faceHeight_, QImage::Format_RGB32);
        CaptureBackdrop();
    }
    // Showing also ends a DisableRefresh. The forced paint then brings in whatever changed while
    // requests were being ignored.
    paintingEnabled_ = true;
    BuildColorSet();
    PaintButton(0, true);
}

void Boton2014::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    paintingEnabled_ = false;
}

// ---------------------------------------------------------------- mouse

void Boton2014::ReaccionMouseDown(short& Button, short& Shift, float& X, float& Y) {
    emit MouseDown(Button, Shift, X, Y);
    // The value is stored after the signal, so a handler's change counts: setting Button to 2
    // suppresses both the pressed look and the later click.
    lastButton_ = Button;
    if (Button != 2) PaintButton(2);
}

void Boton2014::mousePressEvent(QMouseEvent* e) {
    auto [b, s, x, y] = lustrin::ArgumentosRatón(e);
    dobleClic_ = false;
    pulsadoAquí_ = true;
    ReaccionMouseDown(b, s, x, y);
}

void Boton2014::mouseMoveEvent(QMouseEvent* e) {
    auto [b, s, x, y] = lustrin::ArgumentosRatón(e);
    emit MouseMove(b, s, x, y);
    // Moves with button 2 or above raise the signal but do not touch the face or the hover.
    if (b >= 2) return;
    if (!CursorOverButton()) {
        // Qt keeps sending moves to the pressed widget when the pointer is dragged outside, so the
        // face comes up there. Unforced, so repeated moves repaint nothing.
        PaintButton(0);
    } else if (b == 0 && !isHovered_) {
        overTimer_.start();
        // Set before the paint so that the hover look is drawn, and it keeps later moves from
        // raising MouseOver again.
        isHovered_ = true;
        PaintButton(0, true);
        emit MouseOver();
    } else if (b == 1) {
        // The flag is lent to this one paint of the pressed face and then cleared, so the next
        // move without a button enters the hover branch anew.
        isHovered_ = true;
        PaintButton(2);
        isHovered_ = false;
    }
}

void Boton2014::mouseReleaseEvent(QMouseEvent* e) {
    auto [b, s, x, y] = lustrin::ArgumentosRatón(e);
    emit MouseUp(b, s, x, y);
    if (b != 2) PaintButton(0);
    // The platform's click: a press and a release over the button; the release
    // that ends a double click brings none.
    const bool clic = pulsadoAquí_ && !dobleClic_ && rect().contains(e->position().toPoint());
    // Both flags are cleared before the click runs, since a Click handler may open a dialog and
    // process further events.
    pulsadoAquí_ = false;
    dobleClic_ = false;
    if (clic) ReaccionClic();
}

void Boton2014::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        // A double click of another button is an ordinary press.
        mousePressEvent(e);
        return;
    }
    // Qt sends this event in place of the second press. The flags are set before the early return,
    // so the closing release brings no click in either case.
    pulsadoAquí_ = true;
    dobleClic_ = true;
    if (lastButton_ != 1) return;
    // MouseDown is raised with fixed arguments, button 1 at position 0, 0, not with those of the
    // event.
    short b = 1, s = 0;
    float x = 0, y = 0;
    ReaccionMouseDown(b, s, x, y);
    // The press of the pair holds the pointer for the button until its release.
    emit DblClick();
}

void Boton2014::ReaccionClic() {
    if (lastButton_ != 1 || !enabled_) return;
    // The value flips before Click, so a handler reads the new one.
    if (checkBoxBehaviour_) value_ = !value_;
    PaintButton(0, true);
    // Draws at once instead of waiting for the event loop, which a long Click handler would hold
    // up.
    repaint();
    emit Click();
}

// ---------------------------------------------------------------- hover

void Boton2014::OverTimer_Timer() {
    ++hoverTicks_;
    if (!CursorOverButton()) {
        overTimer_.stop();
        // All hover state is reset before MouseOut, so a handler sees a button that has already
        // been left.
        isHovered_ = false;
        PaintButton(0, true);
        hoverTicks_ = 0;
        helpShown_ = false;
        emit MouseOut();
        return;
    }
    // With a delay of 60 the help comes on tick 61, about 976 ms at 16 ms a tick. The shown flag
    // is set even when the text is empty, so a text assigned later in the same hover waits for the
    // next one.
    if (!helpShown_ && hoverTicks_ > ayudasContador_) {
        helpShown_ = true;
        if (!textoAyuda_.isEmpty()) emit AbrirAyudas(textoAyuda_);
    }
}

// ---------------------------------------------------------------- keyboard

void Boton2014::keyPressEvent(QKeyEvent* e) {
    short código = lustrin::CódigoTecla(e), mayús = lustrin::MáscaraMayúsculas(e->modifiers());
    emit KeyDown(código, mayús);
    // Checked after the signal, so a code assigned by a handler is tested too. Outside 0 to 255,
    // lastKey_ stays as it was and no KeyPress follows.
    if (código < 0 || código > 255) {
        // The last key is kept in one byte.
        plataforma::MsgBox(QStringLiteral("Error9"));
        return;
    }
    lastKey_ = código;
    // Space only shows the button pressed; the click waits for its release. Other keys may move
    // the focus.
    if (código == lustrin::TeclaEspacio) PaintButton(2);
    else lustrin::MoverFocoConFlechas(this, código);
    // The character comes from the event, not from the code a handler may have changed. Zero means
    // the key has none, and no KeyPress is raised.
    short carácter = lustrin::CódigoCarácter(e);
    if (carácter) emit KeyPress(carácter);
}

void Boton2014::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its press only.
    if (e->isAutoRepeat()) return;
    short código = lustrin::CódigoTecla(e), mayús = lustrin::MáscaraMayúsculas(e->modifiers());
    emit KeyUp(código, mayús);
    // Pressing another key while Space is held replaces lastKey_, and so cancels the click.
    if (lastKey_ == lustrin::TeclaEspacio && código == lustrin::TeclaEspacio) {
        if (checkBoxBehaviour_) value_ = !value_;
        PaintButton(0);
        repaint();
        emit Click();
    }
}

// ---------------------------------------------------------------- focus

void Boton2014::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    hasFocus_ = true;
    // Forced, because gaining focus changes neither the state nor the caption.
    PaintButton(lastState_, true);
}

void Boton2014::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    hasFocus_ = false;
    PaintButton(lastState_, true);
}

// The container's or the system's colours changed: an ambient change.
void Boton2014::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A parent's palette change reaches its children through this event, which keeps the
    // UseContainer colours current.
    if (e->type() == QEvent::PaletteChange) CambioAmbiente();
}

}  // namespace telarin

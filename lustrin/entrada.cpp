/*
 * Translates Qt key and mouse events into classic key codes and bit masks, and moves the focus and
 * installs access keys for the controls. ArgumentosRatón builds on the mask functions, which can
 * also be called alone. MoverFocoConFlechas turns arrow codes into calls of MoverFoco.
 * InstalarTeclaAcceso takes the key from TeclaAcceso and owns the replacement of the caller's
 * shortcut pointer.
 */
#include "lustrin/entrada.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

namespace lustrin {

short CódigoTecla(const QKeyEvent* e) {
    const int k = e->key();
    // Qt numbers letters and digits by their ASCII codes (A is 65, 0 is 48), so they pass
    // unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<short>(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<short>(k);
    // F1 is 112 and the rest follow in sequence: F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<short>(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both give 9, and the shift mask tells them apart.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

short CódigoCarácter(const QKeyEvent* e) {
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    return static_cast<short>(t.at(0).unicode());
}

short MáscaraMayúsculas(Qt::KeyboardModifiers m) {
    short r = 0;
    if (m & Qt::ShiftModifier) r |= 1;
    if (m & Qt::ControlModifier) r |= 2;
    if (m & Qt::AltModifier) r |= 4;
    return r;
}

short BotónRatón(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

short BotonesRatón(Qt::MouseButtons b) {
    short r = 0;
    if (b & Qt::LeftButton) r |= 1;
    if (b & Qt::RightButton) r |= 2;
    if (b & Qt::MiddleButton) r |= 4;
    return r;
}

short BotonesPulsadosAhora() { return BotonesRatón(QApplication::mouseButtons()); }

// A move event has no changing button, so its mask comes from the buttons held.
ArgumentosRatón::ArgumentosRatón(const QMouseEvent* e)
    : Button(e->type() == QEvent::MouseMove ? BotonesRatón(e->buttons()) : BotónRatón(e->button())),
      Shift(MáscaraMayúsculas(e->modifiers())),
      X(static_cast<float>(e->position().x())),
      Y(static_cast<float>(e->position().y())) {}

namespace {
// focusNextPrevChild is protected; a widget of this type reaches it on any widget.
struct Enfocador : QWidget {
    // The member pointer named through Enfocador has a type belonging to QWidget, so it applies to
    // any widget, and the call stays virtual.
    static bool Mover(QWidget* w, bool adelante) { return (w->*(&Enfocador::focusNextPrevChild))(adelante); }
};
}  // namespace

void MoverFoco(QWidget* desde, bool adelante) {
    if (desde) Enfocador::Mover(desde, adelante);
}

// True means that the key was an arrow, not that the focus found somewhere to go.
bool MoverFocoConFlechas(QWidget* desde, short códigoTecla) {
    switch (códigoTecla) {
    case TeclaIzquierda:
    case TeclaArriba: MoverFoco(desde, false); return true;
    case TeclaDerecha:
    case TeclaAbajo: MoverFoco(desde, true); return true;
    default: return false;
    }
}

QString TeclaAcceso(const QString& t) {
    if (t.size() < 2) return QString();
    const qsizetype p = t.indexOf(u'&');
    if (p < 0 || p >= t.size() - 1) return QString();
    if (t[p + 1] != u'&') return t[p + 1].toLower();
    // In "A&&B&C" the pair at 1 and 2 is skipped, the next "&" is at 4, and the key is "c".
    const qsizetype q = t.indexOf(u'&', p + 2);
    if (q >= 0 && q + 1 < t.size() && t[q + 1] != u'&') return t[q + 1].toLower();
    return QString();
}

QString InstalarTeclaAcceso(QWidget* w, const QString& caption, QShortcut*& atajo, std::function<void()> alPulsar) {
    // The caller's pointer must be null or point to a live shortcut; it ends null when the new
    // caption has no access key.
    delete atajo;
    atajo = nullptr;
    const QString tecla = TeclaAcceso(caption);
    if (tecla.isEmpty()) return tecla;
    atajo = new QShortcut(QKeySequence(QStringLiteral("Alt+") + tecla.toUpper()), w);
    QObject::connect(atajo, &QShortcut::activated, w, std::move(alPulsar));
    return tecla;
}

}  // namespace lustrin

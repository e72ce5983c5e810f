#pragma once
// Keyboard and mouse arguments of control events, in the numbering that the
// controls' hosts test: key codes as the classic virtual-key numbers (Space 32,
// Enter 13, Left 37, Up 38, Right 39, Down 40, letters 65 to 90), the shift mask
// (Shift 1, Ctrl 2, Alt 4) and the mouse button mask (left 1, right 2, middle 4).
#include <QString>
#include <Qt>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QShortcut;
class QWidget;

namespace lustrin {

inline constexpr short TeclaEnter = 13;
inline constexpr short TeclaEscape = 27;
inline constexpr short TeclaEspacio = 32;
inline constexpr short TeclaIzquierda = 37;
inline constexpr short TeclaArriba = 38;
inline constexpr short TeclaDerecha = 39;
inline constexpr short TeclaAbajo = 40;

// The key's code; 0 for a key that has none in that numbering.
short CódigoTecla(const QKeyEvent* e);
// The character typed, as its code, or 0 for a key that types nothing.
short CódigoCarácter(const QKeyEvent* e);
short MáscaraMayúsculas(Qt::KeyboardModifiers m);
// The one button that changed (press, release, double click).
short BotónRatón(Qt::MouseButton b);
// The buttons held (mouse move).
short BotonesRatón(Qt::MouseButtons b);
// Which of left, middle and right is down now, as the mask above.
short BotonesPulsadosAhora();

// The arguments of MouseDown, MouseMove and MouseUp taken from a Qt mouse
// event: a move gives the buttons held, a press, release or double click the
// one button that changed; X and Y are the position in the widget.
struct ArgumentosRatón {
    short Button = 0, Shift = 0;
    float X = 0, Y = 0;
    explicit ArgumentosRatón(const QMouseEvent* e);
};

// Moves the focus to the next (or previous) control of the window's tab order,
// as a Tab (or Shift+Tab) typed on the widget would.
void MoverFoco(QWidget* desde, bool adelante);
// The owner-drawn controls' arrow keys: Left and Up move the focus back, Right
// and Down forward. False for any other key.
bool MoverFocoConFlechas(QWidget* desde, short códigoTecla);

// The access key of a caption, lower case: the character after the first "&"
// that is not itself "&" (a doubled "&&" is a literal ampersand, and the next
// "&" is tried); empty when there is none.
QString TeclaAcceso(const QString& caption);
// Replaces the widget's access-key shortcut: deletes `atajo` and, when the
// caption has an access key, makes Alt+key call `alPulsar`. Returns the key.
QString InstalarTeclaAcceso(QWidget* w, const QString& caption, QShortcut*& atajo, std::function<void()> alPulsar);

}  // namespace lustrin

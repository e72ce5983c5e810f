#pragma once
// Keyboard and mouse arguments of control events, in the numbering that the
// controls' hosts test: key codes as the classic virtual-key numbers (Space 32,
// Enter 13, Left 37, Up 38, Right 39, Down 40, letters 65 to 90), the shift mask
// (Shift 1, Ctrl 2, Alt 4) and the mouse button mask (left 1, right 2, middle 4).
#include <Qt>

class QKeyEvent;
class QMouseEvent;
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

// Moves the focus to the next (or previous) control of the window's tab order,
// as a Tab (or Shift+Tab) typed on the widget would.
void MoverFoco(QWidget* desde, bool adelante);

}  // namespace lustrin

#pragma once
// Screen units and timers: positions in twips (1440 to the inch) as hosts pass
// them, pixels as Qt draws, and timer intervals as a user saw them.
#include <QPoint>

class QWidget;

namespace telarin {

// Twips in one pixel of the primary screen (15 at 96 dots per inch).
double TwipsPorPíxelX();
double TwipsPorPíxelY();
int TwipsAPíxelesX(double twips);
int TwipsAPíxelesY(double twips);
QPoint TwipsAPíxeles(double x, double y);

// The interval a timer of `milisegundos` really had where the library's timers
// were first tuned: those fired on a 15.6 ms clock tick, so a delay is rounded up
// to whole ticks (100 ms gives 109 ms, 3 ms gives 16 ms). Timers that count
// ticks use this so that a user waits as long as before.
int IntervaloTics(int milisegundos);

// The screen position of a window's client area and its size, in pixels; all
// zero for no window.
struct RectánguloPantalla {
    int x = 0;
    int y = 0;
    int ancho = 0;
    int alto = 0;
};
RectánguloPantalla RectánguloClientePantalla(const QWidget* ventana);

}  // namespace telarin

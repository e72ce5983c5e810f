/*
 * Turns twips into whole pixels of the primary screen, delays into whole clock ticks and a window
 * into the screen rectangle of its client area. Each axis has its own scale, and the point
 * conversion goes through both.
 */
#include "telarin/nucleo/pantalla.h"

#include "lustrin/medidas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace telarin {

// The horizontal conversion is the small control library's; the vertical one
// reads the screen's vertical resolution.
double TwipsPorPíxelX() { return lustrin::TwipsPorPíxel(); }
double TwipsPorPíxelY() {
    QScreen* s = QGuiApplication::primaryScreen();
    const double ppp = s ? s->logicalDotsPerInchY() : 96.0;
    // 96 dots per inch give 15 twips, 120 give 12. A resolution of 0 would divide by zero, so 15
    // is used instead.
    return ppp > 0 ? 1440.0 / ppp : 15.0;
}
int TwipsAPíxelesX(double twips) { return lustrin::TwipsAPíxeles(twips); }
int TwipsAPíxelesY(double twips) { return int(std::lround(twips / TwipsPorPíxelY())); }
QPoint TwipsAPíxeles(double x, double y) { return {TwipsAPíxelesX(x), TwipsAPíxelesY(y)}; }

int IntervaloTics(int milisegundos) {
    constexpr double tic = 15.6;
    if (milisegundos <= 0) return 0;
    // The tiny subtraction keeps a rounding error just above a whole quotient from adding a tick.
    // For 100 ms the quotient is 6.41, so 7 ticks, 109.2 ms, return 109.
    double tics = std::ceil(milisegundos / tic - 1e-9);
    return int(std::lround(tics * tic));
}

RectánguloPantalla RectánguloClientePantalla(const QWidget* ventana) {
    if (!ventana) return {};
    QPoint origen = ventana->mapToGlobal(QPoint(0, 0));
    return {origen.x(), origen.y(), ventana->width(), ventana->height()};
}

}  // namespace telarin

#include "telarin/nucleo/pantalla.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace telarin {

namespace {
double Ppp(bool horizontal) {
    QScreen* s = QGuiApplication::primaryScreen();
    double ppp = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    return ppp > 0 ? ppp : 96.0;
}
}  // namespace

double TwipsPorPíxelX() { return 1440.0 / Ppp(true); }
double TwipsPorPíxelY() { return 1440.0 / Ppp(false); }
int TwipsAPíxelesX(double twips) { return int(std::lround(twips / TwipsPorPíxelX())); }
int TwipsAPíxelesY(double twips) { return int(std::lround(twips / TwipsPorPíxelY())); }
QPoint TwipsAPíxeles(double x, double y) { return {TwipsAPíxelesX(x), TwipsAPíxelesY(y)}; }

int IntervaloTics(int milisegundos) {
    constexpr double tic = 15.6;
    if (milisegundos <= 0) return 0;
    double tics = std::ceil(milisegundos / tic - 1e-9);
    return int(std::lround(tics * tic));
}

RectánguloPantalla RectánguloClientePantalla(const QWidget* ventana) {
    if (!ventana) return {};
    QPoint origen = ventana->mapToGlobal(QPoint(0, 0));
    return {origen.x(), origen.y(), ventana->width(), ventana->height()};
}

}  // namespace telarin

/*
 * Converts between twips and pixels at the primary screen's resolution, and rounds halves to even.
 */
#include "lustrin/medidas.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace lustrin {

double TwipsPorPíxel() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double ppp = pantalla ? pantalla->logicalDotsPerInchX() : 96.0;
    return ppp > 0 ? 1440.0 / ppp : 15.0;
}

// Halves round away from zero: at 15 twips per pixel, 22.5 twips give 2.
int TwipsAPíxeles(double twips) { return static_cast<int>(std::lround(twips / TwipsPorPíxel())); }

double PíxelesATwips(int píxeles) { return píxeles * TwipsPorPíxel(); }

}  // namespace lustrin

namespace lustrin {

// Relies on the default floating-point rounding mode.
int RedondearPar(double valor) { return static_cast<int>(std::nearbyint(valor)); }

}  // namespace lustrin

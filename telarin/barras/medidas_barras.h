#pragma once
// The bars are laid out in twips, as their designs give every position; these
// turn a twip position or size into pixels and back.
#include "telarin/nucleo/pantalla.h"

#include <QWidget>
#include <cmath>

namespace telarin::barras {

inline int PxX(double twips) { return TwipsAPíxelesX(twips); }
inline int PxY(double twips) { return TwipsAPíxelesY(twips); }
inline double TwX(int píxeles) { return píxeles * TwipsPorPíxelX(); }
inline double TwY(int píxeles) { return píxeles * TwipsPorPíxelY(); }

inline double Izquierda(const QWidget* w) { return TwX(w->x()); }
inline double Arriba(const QWidget* w) { return TwY(w->y()); }
inline double Ancho(const QWidget* w) { return TwX(w->width()); }
inline double Alto(const QWidget* w) { return TwY(w->height()); }

inline void FijarIzquierda(QWidget* w, double twips) { w->move(PxX(twips), w->y()); }
inline void FijarArriba(QWidget* w, double twips) { w->move(w->x(), PxY(twips)); }
inline void FijarAncho(QWidget* w, double twips) { w->resize(std::max(0, PxX(twips)), w->height()); }
inline void FijarAlto(QWidget* w, double twips) { w->resize(w->width(), std::max(0, PxY(twips))); }
inline void Ubicar(QWidget* w, double x, double y, double ancho, double alto) {
    w->setGeometry(PxX(x), PxY(y), std::max(0, PxX(ancho)), std::max(0, PxY(alto)));
}

}  // namespace telarin::barras

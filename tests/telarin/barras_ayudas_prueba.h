#pragma once
// Small helpers of the bar and menu tests.
#include "lustrin/propiedades.h"
#include "telarin/nucleo/pantalla.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace pruebas_barras {

inline void Clic(QWidget* w, Qt::MouseButton botón = Qt::LeftButton) {
    QTest::mouseClick(w, botón, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// A property set from name and value pairs.
inline lustrin::ConjuntoPropiedades Propiedades(std::initializer_list<std::pair<const char*, QVariant>> pares) {
    lustrin::ConjuntoPropiedades p;
    for (const auto& [n, v] : pares) p.Escribir(QString::fromUtf8(n), v);
    return p;
}

// A widget's left edge, width and top in twips, to the nearest twip of a pixel.
inline double Tw(int píxeles) { return píxeles * telarin::TwipsPorPíxelX(); }
inline bool CercaTwips(double a, double b) { return std::abs(a - b) <= telarin::TwipsPorPíxelX(); }

// Sends a mouse event with the given buttons held at a point of the widget.
inline void Ratón(QWidget* w, QEvent::Type tipo, QPoint punto, Qt::MouseButtons sostenidos,
                  Qt::MouseButton botón = Qt::NoButton) {
    QMouseEvent e(tipo, punto, w->mapToGlobal(punto), botón, sostenidos, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace pruebas_barras

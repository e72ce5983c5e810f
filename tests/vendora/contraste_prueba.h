#pragma once
// The contrast ratio of two colours, from 1 (the same lightness) to 21 (black
// on white), by the relative luminance of their sRGB components. Text below 2
// is hard to read; black on a dark blue gives about 1.2.
#include <QColor>

#include <algorithm>
#include <cmath>

namespace pruebas_vendora {

inline double Luminancia(const QColor& c) {
    const auto lineal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}

inline double Contraste(const QColor& a, const QColor& b) {
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pruebas_vendora

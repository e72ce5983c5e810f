#pragma once
// Checks on what a picture shows. The contrast ratio of two colours, from 1 (the same lightness) to 21 (black
// on white), by the relative luminance of their sRGB components. Text below 2
// is hard to read; black on a dark blue gives about 1.2.
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include "telarin/titulos/titulos_columnas.h"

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

// The column titles of a table that do not show whole on their one line.
inline QStringList TítulosCortados(const QTableView& t) {
    QStringList r;
    const QHeaderView* h = t.horizontalHeader();
    const QFontMetrics fm(h->font());
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        const QString texto = t.model()->headerData(c, Qt::Horizontal).toString();
        if (fm.horizontalAdvance(texto) + 8 > h->sectionSize(c)) r << texto;
    }
    return r;
}

// The same for the title widgets of a grid: a title wider than its widget
// breaks into a second line its height cuts.
template <typename Títulos>
QStringList TítulosGridCortados(const Títulos& títulos) {
    QStringList r;
    for (const telarin::TítulosColumnas* t : títulos) {
        if (t->isHidden() || t->width() <= 0) continue;
        if (QFontMetrics(t->font()).horizontalAdvance(t->Caption()) + 8 > t->width()) r << t->Caption();
    }
    return r;
}

}  // namespace pruebas_vendora

#pragma once
// Fonts named by the controls' designs. The classic sans-serif faces ("Arial",
// "MS Sans Serif") become the metric-compatible Liberation Sans.
#include <QFont>
#include <QString>

namespace lustrin {

QString FamiliaLocal(const QString& familia);
QFont Fuente(const QString& familia, double puntos, bool negrita = false);

}  // namespace lustrin

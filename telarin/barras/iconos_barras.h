#pragma once
// The small pictures of the bars, drawn in code: the ten tools of the grid tool
// strip (refresh, sort, filter, reports, export, print, selection mode, remove
// filters, form properties, release request), the pressed look of the
// selection-mode tool, and the record tool bar's menu button. The pictures are
// transparent around the drawing.
#include <QImage>

namespace telarin {

QImage IconoHerramienta(int índice, bool activo = false);
QImage IconoMenúBarra();

}  // namespace telarin

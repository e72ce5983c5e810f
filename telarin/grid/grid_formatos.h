#pragma once
// Small routines of the browse grid: the summary of a range of cells, copying
// the selected cells, joining the title cells' filter texts and emptying a
// user's saved column layout.
#include <QString>
#include <vector>

namespace telarin {

class CeldasGrid;
class TítulosColumnas;

// Average, count of non-empty cells and sum of the numbers shown in a range,
// joined by "\" and written with the workstation's decimal mark ("1500\3\3000").
// Cells are read by LeerNúmeroMostrado ("-$ 1.234,5" is -1234,5); "15%" counts
// as 0,15. The bounds come in
// any order: the larger row and column are left in filaFin and colFin. A range
// outside the grid or a "%" cell that holds no number gives "0\0\0".
QString TotalizarRangoCeldas(int filaInicio, int& filaFin, int colInicio, int& colFin, const CeldasGrid& ms);

// The selected cells as text: a tab between cells, a carriage return after
// each row. With `comoSeMuestran` false every "$" and grouping mark is removed
// ("$ 1.250,50" gives " 1250,50"); the decimal mark stays.
QString TextoSelecciónGrid(const CeldasGrid& ms, bool comoSeMuestran);
// The same, put on the clipboard as plain text (the clipboard stays as it was
// when there is no selection).
void CopiarSelecciónGrid(const CeldasGrid& ms, bool comoSeMuestran);

// The readable filter texts of the title cells joined by " And ", cells
// without a filter left out. For captions and the host's CambiarFiltro only:
// the grid filters from the parts, never from this text.
QString UnirFiltrosColumnas(const std::vector<TítulosColumnas*>& títulos);

// Empties the saved column layout of a grid's settings name.
void ReiniciarColumnasGrid(const QString& nombreAjustes);

}  // namespace telarin

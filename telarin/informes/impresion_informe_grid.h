#pragma once
// A grid report written into a document: three centred heading lines (the
// report's title, the company's name and a subtitle, in upper case), two empty
// lines, then one table (id 50) with a header row of the column captions and a
// row per grid row, in 8-point type. Column widths and data alignment come from
// the grid's column titles; the row height from the saved report (AltoFila).
#include "plataforma/documento_texto.h"
#include "telarin/informes/grid_informe.h"

#include <QString>
#include <vector>

namespace telarin {

class SuperGrid;

// A column title as the transcription reads it.
struct TítuloInforme {
    QString caption;
    int anchoTwips = 1500;
    int alineación = 0;  // 0 left, 1 right, 2 centre
};

inline constexpr int IdTablaInforme = 50;

// IdInformeAux above 0: the title and row height come from that saved report
// (a report without a row, or a height that is no number, falls back to
// Inf_Informe's field 0 and 300 twips). Inf_Informe: "title|subtitle".
// IdEmpresa -1 means company 0. From 100 grid rows on the user is told that
// the transcription takes long. Columns past the grid's are left empty.
void TranscribirInforme(const GridInforme& Datos, const std::vector<TítuloInforme>& Columnas, int IdFormularioAux,
                        int IdInformeAux, const QString& Inf_Informe, int IdEmpresa, plataforma::DocumentoTexto& documento);

// The column titles of a browse grid, in order.
std::vector<TítuloInforme> TítulosDeGrid(const SuperGrid& grid);

}  // namespace telarin

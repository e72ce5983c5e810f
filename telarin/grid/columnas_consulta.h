#pragma once
// The column layout of the browse grid. One text holds a section per table, each
// followed by "¦"; a section holds one record per column, each followed by ";"
// (text after the last ";" is no record); a record holds nine fields joined by
// "|", and optionally a tenth:
//   0 field, 1 caption, 2 width in twips, 3 alignment (0 left, 1 right,
//   2 centre), 4 format code, 5 title appearance, 6 filter fill mode,
//   7 report function (not read by the grid), 8 characters typed before the
//   title cell's lookup search ("-1" stands for 1), 9 "0" when a number
//   column is not totalled (a unit price: its sum means nothing).
// A field that a record lacks reads "-1".
#include <QString>
#include <vector>

namespace telarin {

struct ColumnaConsulta {
    QString campo;
    QString título;
    int ancho = 0;
    int alineación = 0;
    int formato = 0;
    int apariencia = 0;
    int llenado = 0;
    int caracteresBuscar = 1;
    bool totalizar = true;
};

struct LecturaColumnasConsulta {
    std::vector<ColumnaConsulta> columnas;  // the records read before any error
    int registroErróneo = -1;               // the record that stopped the reading, -1 when none
    bool Correcta() const { return registroErróneo < 0; }
};

// Reads one section. A width, alignment, appearance, fill mode or character
// count that is not a whole number, or a format code outside 0 to 255, stops
// the reading at that record.
LecturaColumnasConsulta LeerColumnasConsulta(const QString& sección);

// Section `índice` of the whole layout text; "-1" when there is none.
QString SecciónColumnas(const QString& texto, int índice);

// The layout text with its table count changed from `anterior` to `nueva`:
// sections are added empty or removed from the end, every kept section still
// followed by "¦". A count of 0 or less changes nothing.
QString CambiarCantidadTablas(const QString& texto, int anterior, int nueva);

}  // namespace telarin

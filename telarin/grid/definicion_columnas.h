#pragma once
// The column string of the editable grid: one record per column, each ended by
// ";", fields joined by "|":
//   0 field ("%": no field behind the column), 1 title, 2 width in twips,
//   3 alignment (0 left, 1 right, 2 centre), 4 format code, 5 appearance
//   (0 text, 1 check box, 2 lookup, 3 hidden, 4 lookup reported to the host),
//   6 lookup table or view, 7 lookup fields joined by "," (key first, shown text
//   second), 8 auxiliary field, 9 list validation, 10 column lock,
//   11 separator hidden, 12 selection list (kept, not read), 13 extra condition
//   of the lookup list, 14 characters the lookup searches with (0 or 1).
// Text after the last ";" is no record.
#include <QString>
#include <vector>

namespace telarin {

struct DefiniciónColumna {
    QString campo;
    QString título;
    double ancho = 0;
    int alineación = 0;
    int formato = 0;
    int apariencia = 0;
    QString rowSource;
    QString camposConsultas;
    QString campoAux;
    int validaLista = 0;
    int lockColumna = 0;
    int ocultarSeparador = 0;
    QString lista;
    QString filtroCombo;
    int caracteresBuscar = 1;

    bool Enlazada() const { return campo != QLatin1String("%"); }
};

struct LecturaColumnas {
    std::vector<DefiniciónColumna> columnas;  // the records read before any error
    int registroErróneo = -1;                 // the record that stopped the reading, -1 when none
    bool Correcta() const { return registroErróneo < 0; }
};

// Reads the column string. A record with fewer than 12 fields, a width that is
// not a number or is negative, a non-numeric field 3, 4, 5, 9, 10 or 11, a byte
// field outside 0 to 255, or a present field 14 that is not a number stops the
// reading at that record.
LecturaColumnas LeerDefiniciónColumnas(const QString& texto);

// The number of records: the number of ";" in the text.
int CantidadColumnasDefinidas(const QString& texto);

// The width in twips that the cell grid takes from field 2 of record `índice`:
// the leading number of "0" followed by the field, rounded; 0 when the record
// does not exist; -1 for an empty string.
int AnchoDefinido(const QString& texto, int índice);

}  // namespace telarin

#pragma once
// The export writers of the browse grid and of the business library's export
// dialog: a new .xlsx workbook (libxlsxwriter), a new .ods spreadsheet (a zip
// written with minizip: "mimetype" first and stored, then content.xml and the
// manifest) and tab-separated text (UTF-8 with a byte-order mark, CRLF).
//
// Each column keeps its own kind, taken from its format code: text columns are
// written as strings (leading zeros survive), number columns as numbers when
// the shown text reads as one by LeerNúmeroMostrado ("$ 1.234,50" is 1234.5,
// "-$ 1.234,5" is -1234.5, "15%" is 15), dates and
// times as the text shown. A text cell is never a formula: "=1+1" stays text.
// Every writer answers whether the file was written, and why not.
#include "plataforma/decimal.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace telarin {

enum class ClaseExportación { Texto, Número, Fecha, Hora };

// The kind of a format code's values in an export: TipoExportaciónFormato's,
// text for codes without one (62 to 65, or none).
ClaseExportación ClaseExportaciónFormato(int formato);

struct CeldaExportada {
    QString texto;                             // as shown; what the text file holds
    std::optional<plataforma::Decimal> número;  // set: a number in a spreadsheet
};

// A shown cell text written as its column's kind says.
CeldaExportada CeldaPorClase(const QString& mostrado, ClaseExportación clase);

struct TablaExportada {
    QStringList títulos;
    std::vector<std::vector<CeldaExportada>> filas;
};

struct ResultadoExportación {
    bool correcto = false;
    QString error;  // for the user when not correct
};

ResultadoExportación ExportarDatosExcel(const TablaExportada& tabla, const QString& ruta);
ResultadoExportación ExportarDatosCalc(const TablaExportada& tabla, const QString& ruta);
// Tabs and line breaks inside a cell become blanks, so that every row stays one
// line of the file. No columns: an empty file.
ResultadoExportación ExportarDatosTexto(const TablaExportada& tabla, const QString& ruta);

}  // namespace telarin

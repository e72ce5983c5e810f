#pragma once
// The definition of a grid report (ConfiguraciónCampos): one record per report
// column, each followed by ";", its fields joined by "|":
//   0 field name, 1 caption, 2 width in twips, 3 alignment, 4 format code,
//   5 and 6 the grid's further column fields (kept unchanged),
//   7 subtotal function (0 Agrupar, 1 Suma, 2 Promedio, 3 Mayor, 4 Menor,
//     5 Contar, 6 Expresión), 8 filter operator ("NA", "=", ">", ">=", "<",
//   "<=", "<>"), 9 filter value; fields past 9 are kept unchanged.
// A definition is data a user saved: it is read strictly (LeerConfiguraciónCampos)
// and every field name is checked against the columns of the rows before a
// report is built from it.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace telarin {

enum class FunciónInforme { Agrupar = 0, Suma = 1, Promedio = 2, Mayor = 3, Menor = 4, Contar = 5, Expresión = 6 };

// The names of the functions and operators, in the order of the designer's lists.
const QStringList& NombresFuncionesInforme();
const QStringList& OperadoresFiltroInforme();

struct CampoInforme {
    QStringList campos;  // at least ten fields

    QString Campo() const { return campos.value(0); }
    QString Título() const { return campos.value(1); }
    int Ancho() const { return campos.value(2).toInt(); }
    int Alineación() const { return campos.value(3).toInt(); }
    int Formato() const { return campos.value(4).toInt(); }
    FunciónInforme Función() const { return FunciónInforme(campos.value(7).toInt()); }
    QString Operador() const { return campos.value(8); }
    QString ValorFiltro() const { return campos.value(9); }
    // The record as stored, followed by ";".
    QString Registro() const { return campos.join(u'|') + u';'; }
};

struct LecturaConfiguración {
    std::vector<CampoInforme> campos;
    QString error;  // empty when the whole definition was read
    bool Correcta() const { return error.isEmpty(); }
};

// Reads a definition. A record with fewer than ten fields, a width, alignment or
// format that is no whole number, a function outside 0 to 6 or an unknown
// operator stops the reading with a message naming the record. Text after the
// last ";" is no record.
LecturaConfiguración LeerConfiguraciónCampos(const QString& definición);
QString EscribirConfiguraciónCampos(const std::vector<CampoInforme>& campos);

// The first field name of the definition that is not among `columnas` (compared
// without regard to case); empty when every one is there.
QString CampoDesconocido(const std::vector<CampoInforme>& campos, const QStringList& columnas);

// A column record of a grid's layout as a report column: fields 0 to 7 kept
// (missing ones as the grid reads them, "0" for the function), the filter
// operator "NA" and an empty filter value at 8 and 9 in place of the grid's
// search-characters number.
QString RegistroColumnaInforme(const QString& registroGrid);

// A definition as the browse grid's column layout: the grid reads field 8 as
// its search-characters number, so an operator there becomes 1.
QString ColumnasGridDesdeInforme(const QString& definición);

}  // namespace telarin

#pragma once
// Row colours and totals captions of the browse grid.
//
// Colour rules ("DatosColores"): records ended by ";" of four "|"-fields:
// colour (decimal, red in the low byte), operator name ("Igual a", "Mayor que",
// "Mayor o igual que", "Menor que", "Menor o igual que", "Entre", "Diferente
// de"), value and, for "Entre", the upper bound. A text is numeric when it reads
// as a number by the workstation's marks (herramientas_grid.h); two numeric
// texts compare as numbers, two other texts by the numbers they begin with
// (both 0 for plain words), a numeric and a non-numeric text as texts.
#include <QString>
#include <QtGlobal>

namespace telarin {

// Each rule alone: the rule's colour when it holds for the value, else 0.
qint64 ReglaIgualA(const QString& regla, const QString& valor);
qint64 ReglaMayorQue(const QString& regla, const QString& valor);
qint64 ReglaMayorOIgualQue(const QString& regla, const QString& valor);
qint64 ReglaMenorQue(const QString& regla, const QString& valor);
qint64 ReglaMenorOIgualQue(const QString& regla, const QString& valor);
qint64 ReglaEntre(const QString& regla, const QString& valor);
qint64 ReglaDiferenteDe(const QString& regla, const QString& valor);

// The colour of one row; 0 means none. With the rule switch 1: the colour of
// the first rule that holds (a rule whose colour is 0 counts as not holding;
// an unknown operator is skipped). Otherwise with the history switch 1: the
// colour the history ("HistorialFormato" of section "Configuraciones" under the
// settings name followed by the library's application name, records "key|colour;")
// keeps for the value, keys compared without regard to case. Failing those, the
// alternate colour on parity 0 and 0 on parity 1.
qint64 ColorCondicional(const QString& reglas, qint64 colorAlterno, const QString& valor, int paridad,
                        int swReglas, int swHistorial, const QString& nombreAjustes);
// The same with the history already read (HistorialColores), for a grid that
// colours many rows from one reading.
qint64 ColorCondicionalHistorial(const QString& reglas, qint64 colorAlterno, const QString& valor, int paridad,
                                 int swReglas, int swHistorial, const QString& historial);
// The history text ColorCondicional reads under the settings name.
QString HistorialColores(const QString& nombreAjustes);

// The caption of a totals label from a range summary ("average\count\sum"):
// the sum formatted by codes 1 to 10, the average by codes 11 to 14, otherwise
// "    TOTALES" for the first column and nothing for the others.
QString FormatoTotalColumna(const QString& resumen, int formato, int posición);

// The seven operator names of the rules, in the order the dialog lists them.
const QStringList& OperadoresColor();

}  // namespace telarin

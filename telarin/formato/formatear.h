#pragma once
// FormatearValor turns a stored value into what a control shows for a format
// code (see catalogo.h): numbers and money, percentages, amounts in words,
// telephone numbers, yes/no, dates and times, and company data. Every control and
// grid of the library formats through it.
#include "plataforma/valor.h"

#include <QString>

namespace telarin {

// The shown value for a format code; as a rule a text. NULL gives an empty text
// for every code. The comparison text matters only for code 19 (callers that have
// none pass "0"). A value a code cannot read (a word where a number or a date is
// expected, a date beyond the years 100 to 9999, a number beyond the money range)
// comes back unchanged. Never fails.
plataforma::Valor FormatearValor(const plataforma::Valor& valor, int código,
                                 const QString& comparación = QStringLiteral("0"));

// The same, as the text a cell or box shows.
inline QString FormatearTexto(const plataforma::Valor& valor, int código,
                              const QString& comparación = QStringLiteral("0")) {
    return FormatearValor(valor, código, comparación).Texto();
}

}  // namespace telarin

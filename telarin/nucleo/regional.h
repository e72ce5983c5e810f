#pragma once
// The workstation's decimal mark and the small value converters built on it.
#include "plataforma/valor.h"

#include <QString>

namespace telarin {

// The workstation's decimal mark: setting "SeparadorDecimal" of section
// "Regional" under the library's application name, or the platform's mark (","
// unless set otherwise) when there is no such setting; NUL characters and blanks
// at both ends are removed, so a blank setting gives an empty text.
QString Obtener_Separador_Decimal();

// The number text repaired to the workstation's mark: where the mark is not ","
// the first "," becomes "."; where it is ",", the first "." becomes ",". Only
// that one character changes.
QString Convertir_Número(const QString& texto);

// A value's text; NULL gives "0" when numérico is not 0, otherwise an empty text.
QString RevisarValor(const plataforma::Valor& valor, unsigned char numérico);

// The last day of the date's month, "dd/mm/yyyy"; today's date when the text does
// not read as a date.
QString ÚltimoDíaMes(const QString& fecha);

}  // namespace telarin

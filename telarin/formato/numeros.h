#pragma once
// Numbers as this library shows them: rounded half away from zero to a fixed
// number of decimals, grouped by thousands, with the workstation's marks.
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace telarin {

// The decimal and grouping marks in force: those decided at set-up, or the
// platform's before it (default "," and ".").
struct MarcasNúmero {
    QChar decimal;
    QChar miles;
};
MarcasNúmero MarcasEnUso();

// Reads a number typed or stored as text, leniently: blanks around, a leading
// sign, and either "," or "." as the decimal mark when it appears once ("1234,5",
// "1234.5"); a text holding both marks, or one mark several times, is read with
// the workstation's grouping mark dropped ("1.234,5" where "." groups). Values
// beyond the money range, or anything else, give nothing.
std::optional<plataforma::Decimal> LeerNúmero(const QString& texto);

// The value written with a fixed number of decimals (0 to 4) and thousands
// grouping, after prefijo ("$ ", " "), times 100 and followed by "%" when
// porcentaje; a minus sign goes first ("-$ 1.500"), and a value that rounds to
// zero shows no sign. Numbers and numeric texts are read; anything else gives
// nothing.
std::optional<QString> TextoNúmero(const plataforma::Valor& valor, int decimales, QStringView prefijo = {},
                                   bool porcentaje = false);
QString TextoNúmero(plataforma::Decimal valor, int decimales, QStringView prefijo = {}, bool porcentaje = false);

// A title number: a text that is not a number comes back unchanged, a zero gives
// an empty text, any other number " ##,##0.0" (one decimal) or " ##,##0.00".
QString FormatoTítuloNúmero(const QString& texto, int decimales);

// A telephone number: up to seven digits as "###-##-##" ("555-12-34"); longer
// ones as "(" + the leading digits + ") " + the last seven so written. A text that
// is not made of digits comes back unchanged.
QString FormatoTeléfono(const QString& texto);

}  // namespace telarin

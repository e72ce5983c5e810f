#pragma once
// Amounts and quantities as a user types them on this workstation: the
// workstation's decimal mark (SeparadorDecimal) and its grouping mark
// (SeparadorMiles). Where the decimal mark is ",", "12.500" is twelve thousand
// five hundred and "12.500,5" has a half; where it is ".", "12.5" is twelve and
// a half and "12,500" twelve thousand five hundred. A "$" and blanks are left
// out. A text that uses the other mark as its decimal point ("12.5" where the
// mark is ",") is refused rather than read as another amount.
#include "plataforma/decimal.h"

#include <QString>
#include <optional>

namespace plataforma {

// The number the text holds; std::nullopt for an empty text or anything that
// is not a number in the workstation's notation. A leading "-" or "+" is the
// sign; the grouping mark is accepted only between groups of three digits
// before the decimal mark.
std::optional<Decimal> LeerImporteTecleado(const QString& texto);

// The text to put in a box that the user may edit and that is read back with
// LeerImporteTecleado: the workstation's decimal mark, no grouping ("1234,5").
QString TextoTecleable(Decimal valor);

}  // namespace plataforma

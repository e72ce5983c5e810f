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

// The largest amount a user may type (price, cash, tip, discount, base): nine
// digits, 999 999 999. The largest quantity of a line: 99 999. A typed value
// above its bound is refused.
inline constexpr Decimal MáximoImporteTecleado = Decimal(999999999);
inline constexpr Decimal MáximaCantidadTecleada = Decimal(99999);
// The largest quantity × unit price of one line. SQLite keeps an amount as a
// binary double, exact to four decimals only up to about 10^11 with its tax;
// the largest price times the largest quantity (about 10^14) is not, so the
// line's product is bounded on its own.
inline constexpr Decimal MáximoTotalLínea = Decimal(99999999999LL);

// The number the text holds; std::nullopt for an empty text or anything that
// is not a number in the workstation's notation. A leading "-" or "+" is the
// sign; the grouping mark is accepted only between groups of three digits
// before the decimal mark. A value beyond MáximoImporteTecleado (either sign)
// is refused.
std::optional<Decimal> LeerImporteTecleado(const QString& texto);

// The same reading with no bound: for a box or a grid cell whose own check
// names its bound when the value is taken ("El precio no puede pasar de ...").
std::optional<Decimal> LeerNúmeroTecleado(const QString& texto);

// Why a quantity cannot be a line's: none, or not above 0, or above
// MáximaCantidadTecleada; std::nullopt when it can.
std::optional<QString> CantidadInválida(Decimal cantidad);

// Why a line of this quantity and unit price cannot be written: its product
// passes MáximoTotalLínea; std::nullopt when it can.
std::optional<QString> TotalLíneaInválido(Decimal cantidad, Decimal precio);

// The text to put in a box that the user may edit and that is read back with
// LeerImporteTecleado: the workstation's decimal mark, no grouping ("1234,5").
QString TextoTecleable(Decimal valor);

}  // namespace plataforma

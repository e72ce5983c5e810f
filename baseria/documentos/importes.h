#pragma once
// Amounts and rates as the user types and reads them in the document dialogs:
// the workstation's decimal mark (setting "SeparadorDecimal", default ",") and
// its grouping mark, which may separate thousands. A text written with the other
// mark as decimal point ("5000.50" where the mark is ",") is refused rather than
// read as another amount.
#include "plataforma/decimal.h"

#include <QString>
#include <optional>

namespace baseria {

// "50.000,5", "$ 50.000", "50000,5", "-12" (with ","): plataforma::LeerImporteTecleado,
// except that an empty text is 0.
std::optional<plataforma::Decimal> LeerImporte(const QString& texto);

// A rate typed as a percentage ("10", "10%", "12,5 %"), answered as a fraction (0.1).
std::optional<plataforma::Decimal> LeerPorcentaje(const QString& texto);

// "50.000,00" with the workstation's marks.
QString FormatoImporte(plataforma::Decimal valor, int decimales = 2);
// A fraction shown as a percentage: 0.1 gives "10,00%".
QString FormatoPorcentaje(plataforma::Decimal fracción);
// The amount without grouping, with the workstation's decimal mark: "5000,5".
QString TextoImporte(plataforma::Decimal valor);

// The message for an amount that could not be read.
QString MensajeImporteInválido(const QString& texto);

}  // namespace baseria

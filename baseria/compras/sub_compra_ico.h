#pragma once
// The purchase editor with consumption tax: each line carries a discount rate (typed in the
// line panel) and a consumption-tax rate (ICO) beside its VAT; the consumption tax is
// computed on the net whatever the VAT switch says and enters the total. A line with
// serials is deleted with them; the company box stays locked; choosing a supplier sets the
// due date. Registered as "SubCompra_ICO", the purchase opener's format 5 (arguments: id,
// new flag, lock flag).
#include "baseria/compras/sub_compra_clasica.h"

namespace baseria::compras {

class SubCompra_ICO : public EditorCompraClásica {
public:
    explicit SubCompra_ICO(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

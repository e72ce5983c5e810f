#pragma once
// The purchase editor by package: a line names a product, a number of packages, the package
// (its price from the purchase price function) and the price of one package without VAT.
// A line with serials cannot be deleted. Registered as "SubCompra_Empaque", the purchase
// opener's format 1 (arguments: id, new flag, lock flag).
#include "baseria/compras/sub_compra_clasica.h"

namespace baseria::compras {

class SubCompra_Empaque : public EditorCompraClásica {
public:
    explicit SubCompra_Empaque(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

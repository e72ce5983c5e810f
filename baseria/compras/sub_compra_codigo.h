#pragma once
// The purchase entry by product code: the product shown twice, by code and by description
// (choosing either fills the other), a discount rate per line typed in the line panel, the
// company that assumes each line's cost, and the purchase code retyped over its label where
// the workstation allows it ("cambiarconsecutivos") and no other purchase of the company has
// it. A line with serials is deleted with them; the company box stays locked. Registered as
// "SubCompra_Código", the purchase opener's format 4 (arguments: id, new flag, lock flag).
#include "baseria/compras/sub_compra_clasica.h"

namespace baseria::compras {

class SubCompra_Código : public EditorCompraClásica {
public:
    explicit SubCompra_Código(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

#pragma once
// The plain purchase editor: lines bought by unit, without packages, product-code box or
// serial check (a line with serials is deleted with them); the company box stays locked.
// Registered by name as "SubCompra" (arguments: id, new flag, lock flag); no opener picks it.
#include "baseria/compras/sub_compra_clasica.h"

namespace baseria::compras {

class SubCompra : public EditorCompraClásica {
public:
    explicit SubCompra(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

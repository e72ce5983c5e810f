#pragma once
// The product editor of businesses that buy and sell a product in several
// packages: the pages, components, service intervals and sizes of the editor
// with sizes and references, with a price grid that keeps each package's
// purchase and sale prices and discounts and the sales commission. The
// balance account is chosen from the chart of accounts, and at the opening
// the group lists show only the groups of the product as stored.
// Registered as "SubProductoEmpaques" (arguments: id, new flag, list).
#include "baseria/productos/sub_producto_tallas_referencias.h"

namespace baseria::productos {

class SubProductoEmpaques : public SubProductoTallasReferenacias {
public:
    explicit SubProductoEmpaques(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro);

    // Opens as AbrirProducto, then narrows the group lists to the loaded product.
    bool AbrirEmpaques(const QString& id, unsigned char nuevo, unsigned char parámetro);

private:
    static Variante VarianteEmpaques();
};

}  // namespace baseria::productos

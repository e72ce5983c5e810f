#pragma once
// The purchase editor by size and reference: the editor by package whose typed quantities
// are converted by the line's factor (ValorConversión, taken from the product chosen; none
// counts as 1), once: the quantity typed, never the one stored. A line
// with serials is deleted with them. Registered as "SubCompraTallaReferencia", the purchase
// opener's format 2 (arguments: id, new flag, lock flag).
#include "baseria/compras/sub_compra_clasica.h"

namespace baseria::compras {

class SubCompraTallaReferencia : public EditorCompraClásica {
public:
    explicit SubCompraTallaReferencia(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

#pragma once
// The purchase editor with withholdings, bar-code entry and serials.
// Registered as "SubCompra_Basica" in the openers registry (arguments: id, new flag, lock flag).
#include "baseria/compras/compras_funciones.h"

namespace baseria::compras {

class SubCompra_Basica : public EditorCompra {
public:
    explicit SubCompra_Basica(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

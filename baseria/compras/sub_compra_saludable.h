#pragma once
// The default purchase editor: the purchase with withholdings, and a healthy-food tax rate per line
// (PorcentajeImpuestoVariable) whose amount enters the cost and the net to pay.
// Registered as "SubCompra_Saludable" in the openers registry (arguments: id, new flag, lock flag).
#include "baseria/compras/compras_funciones.h"

namespace baseria::compras {

class SubCompra_Saludable : public EditorCompra {
public:
    explicit SubCompra_Saludable(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
};

}  // namespace baseria::compras

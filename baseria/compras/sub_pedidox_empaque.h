#pragma once
// The purchase-order editor by package: each line has a product, the quantity
// ordered, the package it is ordered in (which sets the price), a unit price,
// a VAT rate, a discount rate and the quantity received, which follows the
// quantity ordered until the goods are received. A line's gross is price ×
// quantity, its discount the rate of the gross, its VAT the rate of the rest
// when the supplier invoices VAT. Totals: gross, line discounts, sub-total,
// VAT (less the order's rate when it applies before VAT), the special discount
// (the typed amount plus the order's rate of the sub-total), the withholding
// (shown when the gross passes the concept's base) and the net to pay.
// Products are also added by their generic name typed in the code box.
// Registered as "SubPedidoxEmpaque" (arguments: id, new flag, lock flag).
#include "baseria/compras/sub_pedido_base.h"

namespace baseria::compras {

class SubPedidoxEmpaque : public EditorPedido {
public:
    explicit SubPedidoxEmpaque(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum CajaTotal { Bruto, Descuentos, SubTotal, Iva, DescuentoEspecial, Retención, Neto };

    // The code box: adds the product whose generic name is typed (asking its
    // quantity) or adds 1 to its line.
    void LlenarRegistroCódigo(const QString& código);

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
};

}  // namespace baseria::compras

#pragma once
// The second purchase-order editor, without packages or line discounts: each
// line has a product, a unit price, a quantity and a VAT rate. The quantity
// typed is multiplied once by the product's conversion factor (ValorConversión)
// and a price typed with the VAT included is stored net. Totals: gross, the
// order's discount (typed amount plus the order's rate of the gross), net, VAT
// (less the order's rate when it applies before VAT), total and withholding.
// The quantity received is left to the receiving window. No opener of the
// program calls it: it is registered by name as "SubOrdenesComprasPedido"
// (arguments: id, new flag, lock flag).
#include "baseria/compras/sub_pedido_base.h"

namespace baseria::compras {

class SubOrdenesComprasPedido : public EditorPedido {
public:
    explicit SubOrdenesComprasPedido(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum CajaTotal { Bruto, Descuento, Neto, Iva, Total, Retención };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
};

}  // namespace baseria::compras

#pragma once
// The sales invoice by package: the basic invoice whose lines are sold by
// product and package (presentation). A line's price is the database's price
// for the customer's price list, the line's package and the invoice's company
// (without VAT when prices are typed with it); the quantity counts packages.
// Amounts and totals are the basic invoice's: gross = price × quantity, the
// line's discount rate of the gross, the consumption tax or else the VAT on
// what is left when the invoice charges taxes; net = sub-total + VAT +
// consumption tax − the discount typed after VAT; the
// withholding (strictly above its base) and the CREE withholding are shown and
// do not lower the net. Command 6 creates a customer through the contact card.
// Registered as "SubFacturaEmpaque" (arguments: id, new flag, lock flag).
#include "baseria/ventas/sub_factura.h"

namespace baseria::ventas {

class SubFacturaEmpaque : public SubFactura {
public:
    explicit SubFacturaEmpaque(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // Grid columns.
    enum Columna { ColProducto, ColCantidad, ColEmpaque, ColPrecio, ColIva, ColTotal, ColTotalIva, ColDescuento, ColTasaIco, ColIco };
    // Header boxes after the basic invoice's first 23.
    enum Caja { kRemisión = 23, kObservación = 24, kDebítese = 25 };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    bool OperaciónPropia(int índice) override;
};

}  // namespace baseria::ventas

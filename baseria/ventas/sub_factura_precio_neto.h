#pragma once
// The sales invoice by net price: the basic invoice with its lines entered by
// product code or name, by package and at a typed unit price that may include
// VAT. A line's gross is price × quantity, its discount the line's rate of the
// gross, its consumption tax or else its VAT the rate of what is left when the
// invoice charges taxes; the price column shows the unit price with that tax.
// The computed columns are read-only. Here the withholding reduces the net:
// net = sub-total + VAT + consumption tax − the discount typed after VAT −
// the withholding. A quantity above the line's stock is warned about and
// kept. Command 6 creates a customer through the contact card, command 7 opens
// the invoice's instalments. Registered as "SubFacturaPrecioNeto" (arguments:
// id, new flag, lock flag).
#include "baseria/ventas/sub_factura.h"

namespace baseria::ventas {

// Extra header box of this editor: the delivery note's code.
inline constexpr int kRemisión = 24;

class SubFacturaPrecioNeto : public SubFactura {
public:
    explicit SubFacturaPrecioNeto(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // Grid columns.
    enum Columna { ColCódigo, ColDescripción, ColCantidad, ColEmpaque, ColPrecio, ColIva, ColTotal, ColTotalIva, ColDescuento, ColSaldo, ColVentaBruta,
                   ColTasaIco, ColIco };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    bool OperaciónPropia(int índice) override;

private:
    void ProductoElegido(int fila, int columna, const QString& datos);
    // The sale price of the line's product for a package, without VAT when
    // prices are typed with it.
    plataforma::Decimal PrecioDe(int fila, long long producto, long long empaque) const;
};

}  // namespace baseria::ventas

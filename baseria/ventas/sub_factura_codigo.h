#pragma once
// The sales invoice by product code: the basic invoice whose lines are picked
// by product code or by description (both columns carry the product key; a
// choice in either shows the other), sold by package.
//
// A quantity above the stock carried by the line (Existencia) is warned about
// and kept; the "Saldo" column shows that stock. The totals take off the net
// the withholding (strictly above its base) and the VAT withheld: 15 % of the
// VAT when the customer withholds, the base is passed and the invoice applies
// it; net = sub-total + VAT + consumption tax − the discount typed after VAT −
// withholding − VAT withheld (line amounts as in the basic invoice). The VAT withheld is stored with the header on saving.
//
// The invoice code is retyped over its label (double click), where the
// workstation allows it; a code another invoice of the company carries is
// refused, and the stored numbering follows an accepted code. The line panel
// adds the line's intermediary (or the company that bears it, where the
// workstation runs the cash functions) and its cost price. Command 6 creates a
// customer, command 7 opens the invoice's instalments. Registered as
// "SubFacturaCódigo" (arguments: id, new flag, lock flag).
#include "baseria/ventas/sub_factura.h"

#include <QRect>

namespace baseria::ventas {

class SubFacturaCódigo : public SubFactura {
public:
    explicit SubFacturaCódigo(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // The frame's opening, then the panel's intermediary box.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // Grid columns.
    enum Columna { ColCódigo, ColDescripción, ColCantidad, ColEmpaque, ColPrecio, ColIva, ColTotal, ColTotalIva, ColDescuento, ColSaldo,
                   ColTasaIco, ColIco };
    // Header boxes after the basic invoice's first 23.
    enum Caja { kObservación = 23, kRemisión = 24, kDebítese = 25, kSwReteIva = 26, kDescuentoGlobal = 27 };

    // Shows the code box over its label to retype it (editable invoices only).
    void EditarCódigo();
    // The VAT withheld of the last recomputation.
    plataforma::Decimal ReteIva() const { return reteIva_; }

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    bool OperaciónPropia(int índice) override;
    void EscribirExtras(plataforma::Conexión& c) override;

private:
    void OcultarCódigo();

    mutable plataforma::Decimal reteIva_;
    QRect códigoFuera_;  // the code box's place out of sight
};

}  // namespace baseria::ventas

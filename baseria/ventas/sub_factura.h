#pragma once
// The basic sales-invoice editor, on the document editor frame: the invoice
// header in Facturas, its lines in FacturasDetalles. A line's gross is price ×
// quantity, its discount the line's rate of the gross, its VAT the rate of what
// is left when the invoice charges VAT. The totals: gross, line discounts,
// sub-total, VAT, net (sub-total + VAT − the discount typed after VAT), the
// withholding (sub-total × rate when withholding applies and the sub-total is
// above the base) and the CREE withholding. Saving posts the invoice (type 1).
// Registered as "SubFactura" in the openers registry (arguments: id, new flag,
// lock flag).
#include "baseria/editores/marco_documento.h"

namespace baseria::ventas {

class SubFactura : public editores::MarcoDocumento {
public:
    explicit SubFactura(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // True when the tax service already holds the invoice (sent electronically):
    // every invoice editor then opens it read-only.
    static bool EnviadaElectrónicamente(const QString& id);

    // Indexes of the total boxes.
    enum Total { Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    // An invoice the tax service already holds (sent electronically) is read-only.
    bool SóloLecturaForzada() override;

private:
    void ClienteElegido(const QString& datos);
    plataforma::Decimal Número(int caja) const;
};

}  // namespace baseria::ventas

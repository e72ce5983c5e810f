#pragma once
// The purchase editor with line discounts: a discount rate typed on each line,
// a discount rate and an amount on the whole purchase (the rate optionally
// lowering the VAT too), VAT line by line when the supplier invoices it, one
// withholding by concept shown beside the totals, serials per line. It does
// not renumber. Saving writes the header (with its totals and what the
// supplier is owed: the net less the withholding and the Rete IVA) and the
// lines, and posts the purchase in the same transaction as the other purchase
// editors do (type 2: inventory, deductible VAT, withholding payable,
// discounts and the supplier); a date on or before the company's last monthly
// close is refused at saving. Registered as "SubCompra_Descuento" (arguments:
// id, new flag, lock flag).
#include "basedatos/compras/tablas_compras.h"
#include "baseria/editores/marco_documento.h"

namespace baseria::compras {

class SubCompra_Descuento : public editores::MarcoDocumento {
public:
    explicit SubCompra_Descuento(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // Header boxes, by index.
    enum Caja {
        kCódigo, kFechaCompra, kAsentada, kVence, kFactura, kProveedor, kNit, kDirección, kTeléfono, kVendedor, kDíasPago,
        kFacturarIva, kIvaIncluido, kAplicaRetención, kTipoRetención, kDescuento, kReteIva, kAutoriza, kRetención,
        kBaseRetención, kIvaDescuento, kValorDescuento, kEmpresa, kNumeración, kTaller
    };
    // Total boxes, by index.
    enum Total { Bruto, DescuentoLíneas, SubTotal, Iva, DescuentoFactura, Retención, Neto };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void RecalcularTotalesGuardados(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override;

private:
    plataforma::Decimal Número(int caja) const;
    // A rate box (the withholding's) with its places beyond four.
    plataforma::DecimalFino TasaCaja(int caja) const;
    void InformaciónProveedor(long long proveedor);
    void ConceptoRetención(long long concepto);
    void NuevoProveedor();
    QString facturaAnterior_;
    // The header values the editor does not show, read once per purchase.
    mutable long long idGuardado_ = -1;
    mutable basedatos::EncabezadoCompra guardado_;
};

}  // namespace baseria::compras

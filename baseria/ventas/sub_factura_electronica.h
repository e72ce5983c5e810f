#pragma once
// The electronic sales-invoice editor, on the document editor frame: the
// invoice header in Facturas, its lines in FacturasDetalles (products prepared
// for electronic invoicing, with tax type and package), its withholdings in
// RetencionesDocumentos and its payment instalments in Facturas_Formas_Pagos.
//
// A line's amounts come from its stored values: gross = price × quantity,
// discount = gross × the line's discount rate + the discount amount given to the
// line, base = gross − discount, tax = base × its consumption-tax rate when it
// has one, else × its VAT rate, total = base + tax. The header keeps the sums
// (gross, line discounts, taxes), the totals show the base and the net payable
// (base − global discount + taxes; withholdings never lower it).
//
// Withholdings follow two rules, both kept:
//  - the document rule, run after every change of a line or of the header: every
//    concept takes the total base as its base, concept 9 (VAT withheld) the tax
//    total, and its value is rate × that base rounded to whole units (halves away
//    from zero) when the total base is at least the concept's minimum base, else 0;
//  - the row rule, run when a withholding row's cell is left: a concept of
//    classification 5 takes the tax total as its base, any other the total base,
//    and its value is rate × base rounded to whole units (halves to even) only
//    when the base is strictly above the minimum base.
// The withholding and payment grids lock with the invoice, and a locked invoice
// adds no payment row when its payment grid gets the focus. An invoice already
// sent electronically opens read-only. Saving posts the invoice (type 1).
// Registered as "SubFacturaElectronica" in the openers registry (arguments: id,
// new flag, lock flag).
#include "baseria/editores/marco_documento.h"

class QLabel;
class QToolButton;

namespace baseria::ventas {

class SubFacturaElectronica : public editores::MarcoDocumento {
public:
    explicit SubFacturaElectronica(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // The frame's opening, then the withholding and payment grids and the lock of
    // what the frame does not know.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // Indexes of the total boxes.
    enum Total { SubTotal, NetoPagar };
    // Header boxes the totals write or read.
    enum Caja { kSubTotalBruto = 8, kDescuentoÍtems = 9, kImpuestos = 10, kDescuentoGlobal = 11,
                kTotalRetenciones = 13, kEmpresa = 18, kListaPrecio = 19, kTRM = 22, kBaseImpuestos = 23,
                kDescuentoCliente = 25 };

    // Withholding rows: add (small button 0), delete the current one (small button 1).
    void NuevaRetención();
    void BorrarRetención();
    // The payment panel's bar: 0 hides the panel, 1 writes the grid and hides it,
    // 2 adds a payment row, 3 deletes the current one.
    void OperaciónPagos(int índice);
    void NuevoPago();
    // The global discount (the "Descuento" link).
    void DescuentoGlobal();
    // A new customer through the contact card.
    void NuevoCliente();
    // The withholding total: the sum of the withholding rows' values.
    void TotalesRetenciones();

    telarin::GridEditable* MsRetenciones = nullptr;
    telarin::GridEditable* MsPagos = nullptr;
    QWidget* FrmFormaPago = nullptr;
    telarin::BarrT* BrtFormasPagos = nullptr;
    std::vector<QToolButton*> Cmd;
    QLabel* LblEmpresa = nullptr;
    QLabel* XlkDescuento = nullptr;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    bool SóloLecturaForzada() override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;
    // A line with serial numbers is never deleted (command 3).
    bool PuedeBorrarLínea(int fila) override;
    bool OperaciónPropia(int índice) override;

private:
    struct Montos {
        plataforma::Decimal bruto, descuento, base, impuesto, neto;
    };
    Montos Línea(int fila) const;
    void InformaciónCliente(const QString& datos, int índice);
    void CambioRetención(int fila, int columna, const QString& datos);
    // The document rule over every withholding row of the invoice.
    void RecalcularRetenciones(const plataforma::Decimal& base, const plataforma::Decimal& impuestos) const;
    void DescuentoLínea();
    void SerialesLínea();
    void LlenarCaja(int caja, const plataforma::Valor& v) const;
    plataforma::Decimal Número(int caja) const;
    void LlenarGrids();

    mutable plataforma::Decimal impuestos_;  // the tax total of the last recomputation
    bool abierta_ = false;  // the opening is over: changes recompute the withholdings
};

}  // namespace baseria::ventas

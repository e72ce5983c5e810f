#pragma once
// The electronic customer note editor: goods or amounts a customer returns
// against one of the company's electronic invoices, with a correction reason,
// per-line tax types, withholdings by concept and an after-tax discount.
// Header in NotasDebito, lines in NotasDebitoDetalles (key IdNota),
// withholdings in RetencionesDocumentos (IdNotaC); the stored numbering is
// "ND" + the company as two digits + the number as eight digits. Besides what
// SubNotaElectrónica shares:
//  - the invoice box lists only the invoices the tax service holds of the
//    note's customer and company (FacturaElectronica); choosing a customer
//    empties it; a line under it says why it is empty when the customer has
//    no such invoice;
//  - choosing a customer brings its address, telephone and salesperson;
//  - a product's price is its list price in the note's company, as it comes;
//    a typed price is kept without VAT where prices include it;
//  - a product that requires serials asks for them when it is chosen; a line's
//    serials come back to the stock (kind 3);
//  - the net is base − the after-tax discount + taxes (the withholdings do not
//    lower it);
//  - a double click on the code shows the code box over it where the
//    workstation may change codes; a typed code (not already used in the
//    company) also becomes the number of the stored numbering;
//  - saving posts the note as document type 8.
// The header row exists before the editor opens: the editor creates no note.
// Registered as "SubNotasClientes_Elect" (arguments: id, new flag, lock flag).
#include "baseria/notas/sub_nota_electronica.h"

class QLabel;

namespace baseria::notas {

class SubNotasClientes_Elect : public SubNotaElectrónica {
public:
    enum Caja : int {
        kCódigo = 0, kFecha = 1, kFactura = 2, kCliente = 3, kNit = 4, kDirección = 5, kTeléfono = 6, kVendedor = 7,
        kFacturarIva = 8, kTotalRetenciones = 9, kSubTotalBruto = 10, kElaborado = 11, kNumeración = 12, kEmpresa = 13,
        kDescuentoÍtems = 14, kImpuestos = 15, kObservación = 16, kPucCrédito = 17, kConcepto = 18, kTrm = 19,
        kMoneda = 20, kDescuento = 21, kBaseImpuestos = 22
    };

    explicit SubNotasClientes_Elect(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // Shows the code box over the code label (its double click).
    void EditarCódigo();
    // Why the invoice list is empty (hidden while it offers invoices).
    QLabel* LblSinFacturas = nullptr;

protected:
    void ParteElegida(long long id) override;
    void TrasAbrir() override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;

private:
    void FiltrarFacturas();
    void ExplicarFacturas(long long cliente, long long empresa);
};

editores::DescripciónEditor DescripciónNotasClientesElectrónicas();

}  // namespace baseria::notas

#pragma once
// The quote wizard, on the document editor frame: the same quote header as the
// quote editor (Cotizaciones, created and numbered elsewhere) laid out as four
// pages chosen from the steps on the left: the customer (with the customer's
// city, mobile and e-mail, the product line chosen among the point-of-sale
// departments and its description, the salesperson and a discount fraction),
// the quoted products (CotizacionesDetalles), the other items or appliances
// (CotizacionesDetallesOtros, which also take gift lines: the system's special
// product with the gift's name as its note), and the summary with the
// observation. Each list's line: total = price × quantity, VAT = rate × total
// when the quote charges VAT, each to the cent from the price's eight places. Products: gross, VAT, sub-total (gross + VAT),
// discount (sub-total × the discount fraction), net (sub-total − discount).
// Other items: gross, VAT, sub-total. Summary: the products' net, the other
// items' sub-total and their sum, the value of the quote. Both lists are
// written as they are edited, saved with the header and put back when an
// existing quote's changes are discarded; the lock covers both lists and their
// bars. Registered as "SubCotizaciónLineas" (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

class QToolButton;

namespace baseria::ventas {

class SubCotizaciónLineas : public editores::MarcoDocumento {
public:
    explicit SubCotizaciónLineas(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    enum Caja { kCódigo, kFecha, kVence, kCliente, kNit, kDirección, kTeléfono, kVendedor, kAplicarIva, kDescuento,
                kNumeración, kEmpresa, kLínea, kObservación, kCiudad, kCelular, kCorreo, kDescripción };
    enum Total { Bruto, Iva, SubTotal, Descuento, Neto, BrutoOtros, IvaOtros, SubTotalOtros, TotalLínea, TotalOtros,
                 ValorTotal };

    // The bars of the two lists: products (0 new, 1 delete, 2 note) and other
    // items (0 new, 1 delete, 2 note, 3 gift).
    void OperaciónDetalle(int índice);
    void OperaciónOtros(int índice);
    void NuevoCliente();

    telarin::GridEditable* MsOtros = nullptr;
    telarin::BarrT* BtrDetalle = nullptr;
    telarin::BarrT* BtrOtros = nullptr;
    QToolButton* Cmd = nullptr;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void TrasRecalcular() override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;

private:
    void NuevaLíneaOtros(const QString& nota = QString(), long long producto = -1);
    void CambioColumnaOtros(int columna, const QString& datos);
    // A line's total and VAT, from a list's stored fields.
    std::pair<plataforma::Decimal, plataforma::Decimal> ImportesOtros(int fila) const;
};

}  // namespace baseria::ventas

#pragma once
// A deal with a customer, on the document editor frame: the header row in
// Negocios (created by its caller) with the customer block, a legal
// representative, the product sold with its price and discount (a fraction),
// the dates, the adviser and an observation; the quote it comes from and the
// sales invoice that closes it, each shown with the data the deal does not
// store (the quote's date, price and discount and its total; the invoice's
// date, net, amount paid and what it still owes); and its payment schedule as
// free text lines in NegociosFormaPago. The deal's total is the price less its
// discount fraction. Choosing a customer narrows the quote list to its quotes.
// Registered as "SubNegocioProducto" (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

class QToolButton;

namespace baseria::negocios {

class SubNegocioProducto : public editores::MarcoDocumento {
public:
    explicit SubNegocioProducto(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    enum Caja { kCódigo, kFecha, kFechaEntrega, kCliente, kNit, kDirección, kTeléfono, kProducto, kReferencia, kPrecio,
                kDescuento, kObservación, kAsesor, kNumeración, kEmpresa, kCotización, kFactura, kRepresentante };
    // The total boxes: the deal's, the quote's and what the invoice owes.
    enum Total { TotalNegocio, TotalCotización, Debe };

    void NuevoCliente();
    void NuevoRepresentante();
    // Shows the quote's and the invoice's data again from their boxes.
    void LlenarCotización();
    void LlenarFactura();

    std::vector<telarin::TextBox*> TxtCot;  // quote date, price, discount
    std::vector<telarin::TextBox*> TxtFac;  // invoice date, net, paid
    QToolButton* Cmd0 = nullptr;            // new customer
    QToolButton* Cmd1 = nullptr;            // new representative

protected:
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;

private:
    plataforma::Decimal precioCotización_, descuentoCotización_;
    plataforma::Decimal netoFactura_, pagadoFactura_;
};

}  // namespace baseria::negocios

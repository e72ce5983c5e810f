#pragma once
// The sales-quote editor, on the document editor frame: the quote header in
// Cotizaciones (created and numbered by whoever created the quote: the editor
// shows its code and keeps its numbering), its lines in CotizacionesDetalles.
// A line's total is price × quantity, its tax, when the quote charges taxes,
// its consumption-tax rate of it when it has one, else its VAT rate, as an
// invoice counts them; the totals are gross, VAT, net (gross + taxes) and the
// consumption tax. A product chosen on a line brings its VAT and
// consumption-tax rates and its price rounded to whole units (half to even),
// without its tax when prices include it. A product that is sold as
// a set of components (SWFormulaSalida) replaces its line by one line per
// component, with the component's quantity and price (not rounded); a product
// without components, or one listed among its own components, keeps its line.
// Quotes are not posted. A new customer comes from the employee and contact
// editor through the openers registry. Registered as "SubCotización"
// (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

class QToolButton;

namespace baseria::ventas {

class SubCotización : public editores::MarcoDocumento {
public:
    explicit SubCotización(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    enum Caja { kCódigo, kFecha, kVence, kCliente, kNit, kDirección, kTeléfono, kVendedor, kAplicarIva, kReferencia,
                kNumeración, kEmpresa };
    enum Total { Bruto, Iva, Neto, Consumo };

    // The new-customer button beside the customer box.
    void NuevoCliente();
    // Replaces the current line by the components of `producto`; false (the
    // line kept, after a message) when the product has none, lists itself, or
    // the database refused.
    bool LlenarSubDetalleCotización(long long producto);

    QToolButton* Cmd = nullptr;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    // Shades the computed columns.
    void TrasRecalcular() override;
};

}  // namespace baseria::ventas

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

#include <optional>

class QLabel;

namespace baseria::ventas {

// Removes what an invoice carries besides its header and lines: the serials
// sold on its lines, its line and global discounts, its withholdings and its
// payment rows (a new invoice being left, in the leave's transaction).
void BorrarExtrasFactura(plataforma::Conexión& c, long long idFactura);

// Header boxes of the sales invoice, by index.
enum CajaFactura : int {
    kCódigo, kFecha, kVence, kCliente, kNit, kDirección, kTeléfono, kVendedor, kAplicarIva, kAplicarRetención,
    kTipoRetención, kDescuentoDespuésIva, kIvaRetención, kDespachado, kElaborado, kRetención, kBaseRetención,
    kNumeración, kEmpresa, kListaPrecio, kPorcentajeCree, kSwCree, kDescuentoCliente, kObservaciones, kPucDébito
};
// The basic invoice's description: the variants start from it.
editores::DescripciónEditor DescripciónFactura();
// A box of a description, placed in twips.
editores::CajaDocumento CajaVenta(const char* campo, const char* rótulo, double x, double y, double ancho,
                                  short formato = 0, int apariencia = 0, const char* origen = "", const char* campos = "",
                                  bool bloqueada = false);
// The sale price of a product for a price list, package and company (the
// database's price function), without VAT when the workstation types prices
// with it; 0 when the product has no price.
plataforma::Decimal PrecioVentaLínea(long long producto, int lista, int empaque, int empresa, const plataforma::Decimal& iva);
// Whether the workstation's sale prices include VAT.
bool IvaIncluidoVentas();
// A typed number (a decimal comma or point); nothing for text that is no number.
std::optional<plataforma::Decimal> NúmeroVenta(const QString& texto);
// The line amounts of an invoice, with its total, VAT and discount cells moved
// to the given grid columns (the variants place them further right).
editores::ImportesLínea ImportesEnColumnas(editores::ImportesLínea l, int total, int iva, int descuento);

// A new contact of kind 2 made in the employee and contact editor, reached
// through the openers registry; 0 when none was created (cancelled), and
// "Función no disponible" when that editor is not there.
long long NuevoContactoPorEditor();

class SubFactura : public editores::MarcoDocumento {
public:
    explicit SubFactura(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // True when the tax service already holds the invoice (sent electronically):
    // every invoice editor then opens it read-only.
    static bool EnviadaElectrónicamente(const QString& id);

    // Indexes of the total boxes.
    enum Total { Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree };

    // The opening's steps; the company's name goes to its link label.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);
    // The company's name, where its box would be (the basic and the net-price
    // invoice); null in the other variants.
    QLabel* LnkCampo = nullptr;

protected:
    SubFactura(editores::DescripciónEditor d, QWidget* padre);
    // Shows the company in the link label LnkCampo; its box leaves the form's sight.
    void EtiquetaEmpresa();
    // Where the customer look-up's row carries each field the header takes
    // (-1: the list does not carry it).
    struct CamposCliente {
        int días = 4, aplicaRetención = 5, retención = 6, descuento = 7, cree = 8, vendedor = -1, listaPrecio = -1;
    };
    CamposCliente camposCliente_;
    plataforma::Decimal Número(int caja) const;

    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    // An invoice the tax service already holds (sent electronically) is read-only.
    bool SóloLecturaForzada() override;
    void BorrarExtras(plataforma::Conexión& c) override;

    void ClienteElegido(const QString& datos);

    // A customer created through the contact card (the electronic one when the
    // company invoices electronically) becomes the invoice's customer: its row
    // of the customer box's list is applied as if chosen there.
    void NuevoCliente();
    // A package chosen on a line (its list row: key, name, units): the line takes
    // its units and the product's price for it.
    void EmpaqueElegido(int fila, const QString& datos);
    // A price typed on a line: kept without VAT where prices are typed with it.
    void PrecioTecleado(int fila);

private:
    // The two buttons of the line panel beside the owner and the other party:
    // each makes a new contact and puts it in its box.
    void BotonesNuevoContacto();
    void NuevoContactoEnPanel(int caja);
};

}  // namespace baseria::ventas

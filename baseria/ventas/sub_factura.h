#pragma once
// The basic sales-invoice editor, on the document editor frame: the invoice
// header in Facturas, its lines in FacturasDetalles. A line's gross is price ×
// quantity, its discount the line's rate of the gross (and any amount given to
// the line), and on what is left, when the invoice charges taxes, either its
// consumption tax (a line with a consumption-tax rate bears no VAT) or its VAT:
// the amounts every reader of the invoice counts. A product chosen on a line
// brings its VAT and consumption-tax rates. The totals: gross, line discounts,
// sub-total, VAT, net (sub-total + VAT + consumption tax − the discount typed
// after VAT), the withholding (sub-total × rate when withholding applies and the
// sub-total is above the base), the CREE withholding and the consumption tax.
// The computed columns are read-only and shaded. Saving posts the invoice (type 1).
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
// The line amounts of an invoice, with its total, VAT, discount and
// consumption-tax cells moved to the given grid columns (the variants place
// them further right).
editores::ImportesLínea ImportesEnColumnas(editores::ImportesLínea l, int total, int iva, int descuento, int consumo);

// What a sales line is worth, as every reader of the invoice counts it: gross
// (price × quantity), discount (gross × rate + the amount given to the line),
// base, and, when the invoice charges taxes, the consumption tax of a line with
// a consumption-tax rate, else its VAT.
struct MontosLíneaVenta {
    plataforma::Decimal bruto, descuento, base, iva, consumo;
};
MontosLíneaVenta MontosVenta(const plataforma::Decimal& precio, const plataforma::Decimal& cantidad,
                             const plataforma::Decimal& tasaDescuento, const plataforma::Decimal& valorDescuento,
                             const plataforma::Decimal& iva, const plataforma::Decimal& consumo, bool conImpuestos);
// The tax a price that includes taxes carries: the consumption tax when the
// line has one, else the VAT.
plataforma::Decimal TasaImpuestoVenta(const plataforma::Decimal& iva, const plataforma::Decimal& consumo);
// The product's consumption-tax rate (Productos.ICO); 0 when it has none.
// Throws ErrorBaseDatos when it cannot be read.
plataforma::Decimal ConsumoProducto(long long producto);
// Shades the cells of the grid's read-only computed columns (locked in the
// column string), so that they look what they are.
void SombrearColumnasCalculadas(telarin::GridEditable& ms);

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
    enum Total { Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree, Consumo };
    // The grid columns of the consumption tax: its rate and its value.
    enum ColumnaConsumo { ColTasaConsumo = 7, ColConsumo = 8 };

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
    void TrasRecalcular() override;
    // The invoices' cell hooks (this class's and its variants') change the
    // typed line only through the grid, and their totals' hooks write nothing.
    bool CeldaEscribeLíneas(int columna) const override { (void)columna; return false; }
    bool RecuentoEscribeLíneas() const override { return false; }
    bool RecuentoAlAbrirEscribe() const override { return false; }
    // The amounts of a line of the grid.
    MontosLíneaVenta Montos(int fila) const;
    // A product chosen on a line: its consumption-tax rate goes to the line.
    void ConsumoElegido(long long producto);

    void ClienteElegido(const QString& datos);

    // A customer created through the contact card (the electronic one when the
    // company invoices electronically) becomes the invoice's customer: its row
    // of the customer box's list is applied as if chosen there.
    void NuevoCliente();
    // A package chosen on a line (its list row: key, name, units): the line takes
    // its units and the product's price for it.
    void EmpaqueElegido(int fila, const QString& datos);
    // A price typed on a line: kept without its tax where prices are typed with it.
    void PrecioTecleado(int fila);
    // The tax rate a price of the line includes (its consumption tax, else its VAT).
    plataforma::Decimal TasaLínea(int fila) const;

private:
    // The two buttons of the line panel beside the owner and the other party:
    // each makes a new contact and puts it in its box.
    void BotonesNuevoContacto();
    void NuevoContactoEnPanel(int caja);
};

}  // namespace baseria::ventas

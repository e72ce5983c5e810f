#pragma once
// What the purchase editors share, on the document editor frame: the purchase
// header (supplier with its default withholdings, tax switches, invoice number
// unique per supplier), lines priced from the product or its package with the
// tax included or not, the withholdings grid and its two rules, the totals and
// the net to pay, the bar-code box, serials, line and global discounts, a new
// product as a line, and saving: the header's totals, each line's amounts and
// its product's cost, in the frame's save transaction, then the posting (type 2).
//
// Withholdings follow two rules. Whenever the lines or the header change the
// purchase's base or tax, every row is recomputed in the database (the bulk
// rule): withheld when the base reaches the row's threshold (>=), at its rate of
// the base (of the tax for concept 9, whose threshold is still tested on the
// base), rounded to whole units half away from zero. A row edited in the grid
// is computed alone (the row rule): withheld only when the threshold is below
// the base (>), on the tax for a concept of class 5, rounded half to even; it
// keeps that value until the next bulk recomputation.
//
// Other editors are opened through the openers registry: "SubEmpleado" (Nuevo,
// 3) for a new supplier, "SubProductoInfBasico" for a new product,
// "SubProductoIngresarSerial" for the serials of a line, "Desc_DetalleCompra"
// and "Desc_GlobalCompra" for the discounts.
#include "basedatos/compras/tablas_compras.h"
#include "baseria/editores/marco_documento.h"
#include "plataforma/decimal.h"

#include <QString>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace telarin {
class Boton2014;
class GridEditable;
}  // namespace telarin

namespace baseria::compras {

// Header boxes of the purchase editors with withholdings, by index.
enum CajaCompra {
    kCódigo, kFechaCompra, kAsentada, kVence, kFactura, kProveedor, kNit, kDirección, kTeléfono, kContacto,
    kDíasPago, kFacturarIva, kIvaIncluido, kTrm, kTotalRetenciones, kDescuentoGlobal, kObservaciones, kAutoriza,
    kCompraBruta, kDescuentoÍtems, kImpuestos, kSubTotalBase, kEmpresa, kNumeración, kPucCrédito, kMoneda,
    kFormaPago, kImpSaludable
};

// Grid columns of a purchase editor (-1: the editor has none).
struct ColumnasCompra {
    int cantidad = 2, saludable = -1, medida = 3, precio = 4, tipoImpuesto = 5, totalImpuestos = 6, descuento = 7,
        neto = 8, bruto = 9, baseIva = 10, totalSaludable = -1;
};

struct OpcionesCompra {
    QString editor;   // the name of the frame's variation and of the registry
    bool saludable = false;  // the healthy-food tax column and total
};

// The description of the purchase editor with withholdings (the one window of
// both variants), for a subclass to hand the frame.
editores::DescripciónEditor DescripciónCompra(const OpcionesCompra& o);

// Half to the even neighbour, to whole units: the grid's row rule.
plataforma::Decimal RedondearPar(plataforma::Decimal d);

// Procedures every purchase editor shares.
// An editor of another area by name: its answer, or `cancelado` after "Función
// no disponible" when it is not built.
QString AbrirEditorCompra(const QString& nombre, const QStringList& argumentos, const QString& cancelado);
// The `campos` (comma-separated) of the first product meeting `condición`, as
// texts (NULL empty); none when no product meets it. A database error throws
// plataforma::ErrorBaseDatos: it is never taken for a product that is missing.
std::optional<QStringList> FilaProducto(const QString& campos, const QString& condición, const plataforma::Valores& valores);
// The serial dialog of a purchase line (kind 2): the count of the line's
// serials when it is a number above 0; nothing when the dialog gave none, so
// that the line keeps its quantity.
std::optional<long long> PedirSeriales(long long número, long long producto, long long bodega, bool bloqueado);
// Whether another purchase that counts has this supplier invoice number.
bool FacturaProveedorRepetida(plataforma::Conexión& c, const QString& número, long long proveedor, long long idCompra);
// A quantity typed below 0 is refused with a message and the line keeps the
// one it had stored; true when it was refused.
bool RechazarCantidadNegativa(telarin::GridEditable* ms, const plataforma::Valor& cantidad, const plataforma::Valor& número);
// Which single withholding of the header an editor shows: none, on the gross
// (the classic editors) or on the sub total (the editor with line discounts).
enum class RetenciónÚnica { Ninguna, Bruto, SubTotal };
// Saving a purchase, in the save's transaction: each line's amounts and the
// cost of one unit (its product takes it as its cost), and the header's totals
// (what the supplier is owed among them) from the stored lines, header and
// withholding rows.
void GrabarImportesCompra(plataforma::Conexión& c, long long idCompra, bool conIva,
                          RetenciónÚnica retención = RetenciónÚnica::Ninguna);
// Whether a save has written the purchase's header totals (NetoPagar stored):
// a purchase never saved has none to keep in step with its lines.
bool CompraGrabada(plataforma::Conexión& c, long long idCompra);
// The header totals only (the lines' amounts and the products' costs untouched).
// It also stores the rule with the purchase (Compras.ReglaRetención).
void GrabarTotalesCompra(plataforma::Conexión& c, long long idCompra, RetenciónÚnica retención);
// Refuses (ErrorBaseDatos, with the reason) a purchase whose stored totals are
// worth less than zero: discounts beyond the goods would post a negative debt
// to the supplier.
void RechazarCompraNegativa(plataforma::Conexión& c, long long idCompra);
// The rule the purchase's last save computed its single withholding by,
// whichever editor opens it now; for a purchase saved before the rule was
// kept, the rule that gives the single withholding it stored.
RetenciónÚnica ReglaRetenciónGuardada(plataforma::Conexión& c, long long idCompra);
// The header totals of a saved purchase computed again by its own rule.
void RecalcularTotalesCompraGuardada(plataforma::Conexión& c, long long idCompra);
// The header values a purchase editor does not show but that change what the
// purchase is worth, as stored (none for a purchase not yet in the database).
basedatos::EncabezadoCompra EncabezadoGuardado(long long idCompra);

class EditorCompra : public editores::MarcoDocumento {
public:
    explicit EditorCompra(const OpcionesCompra& o, QWidget* padre = nullptr);

    // The frame's opening, with the withholdings loaded first and what this
    // opening may change remembered.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // The bar-code box: Enter adds or counts the product of the typed code.
    void LlenarRegistroCódigo(const QString& texto);
    // The withholdings: a new row, the current row deleted, the supplier's defaults.
    void NuevaRetención();
    void BorrarRetención();
    void RetencionesProveedor(const QStringList& proveedor);
    // The global discount link.
    void DescuentoGlobal();
    // The new-supplier button.
    void NuevoProveedor();

    // Total boxes by meaning (indexes into Totales()).
    int TotalBruto() const { return 0; }
    int TotalDescuentos() const { return 1; }
    int TotalSubTotal() const { return 2; }
    int TotalImpuestos() const { return 3; }
    int TotalSaludable() const { return opciones_.saludable ? 4 : -1; }
    int TotalRetenciones() const { return opciones_.saludable ? 5 : 4; }
    int TotalNeto() const { return opciones_.saludable ? 6 : 5; }

    telarin::GridEditable* MsRetenciones = nullptr;
    QLineEdit* TxtComando = nullptr;
    std::vector<telarin::Boton2014*> Cmd;
    QLabel* XlkDescuento = nullptr;
    const ColumnasCompra& Columnas() const { return col_; }

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void RecalcularTotalesGuardados(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override;
    bool PuedeBorrarLínea(int fila) override;
    void TrasRecalcular() override;
    // A product cell may write the line's quantity by a statement (its
    // serials); the other cells write the line through the grid. The totals'
    // hooks write the withholding rows alone.
    bool CeldaEscribeLíneas(int columna) const override { return columna == 0 || columna == 1; }
    bool RecuentoEscribeLíneas() const override { return false; }
    // The withholdings are counted again only once the opening is done.
    bool RecuentoAlAbrirEscribe() const override { return false; }
    Confirmación ConfirmarGrabar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:

    // What line `f` of the grid is worth, from its values as the grid holds them.
    basedatos::ImportesCompra ImportesCompraLínea(int f, bool conIva) const;
    void RecalcularRetenciones(plataforma::Decimal base, plataforma::Decimal impuesto);
    void CambioRetención(int fila, int columna, const QString& datos);
    void InformaciónProveedor(const QString& datos, int índice);
    bool FacturaRepetida(plataforma::Conexión& c, const QString& número, long long proveedor) const;
    void DescuentoLínea();
    void SerialesLínea();
    void ProductoNuevo();
    // Asks the serial dialog for the line's serials; the count when above 0.
    std::optional<long long> Seriales(long long número, long long producto, long long bodega);
    void RecargarLíneas();
    plataforma::Decimal Caja(int índice) const;
    bool FacturaIva() const;
    void BloquearCompra();

    OpcionesCompra opciones_;
    ColumnasCompra col_;
    bool iniciado_ = false;
    bool recalculando_ = false;
    plataforma::Decimal últimaBase_, últimoImpuesto_;
    basedatos::EncabezadoCompra guardado_;
    QString facturaAnterior_;
};

}  // namespace baseria::compras

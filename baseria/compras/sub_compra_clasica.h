#pragma once
// The classic purchase editors, on the document editor frame: one supplier
// invoice with its lines bought by unit or by package, the supplier's data and
// one withholding concept in the header, a discount rate and a fixed discount
// on the whole purchase, and the totals shown on the screen (gross, discount,
// net, VAT, consumption tax, total, withholding). Saving writes the header
// with its totals, each line's amounts and its product's cost, and posts the
// purchase (type 2): the discounts and the withholding the screen shows are
// posted, and the supplier is owed the total less the withholding and the
// Rete IVA.
//
// The editors differ in their grid (a package column or none, a code column, a
// consumption-tax rate), their line panel, the product-code box, the quantity
// converted by the line's factor, whether a line with serials may be deleted,
// the company box and the code that may be retyped; OpcionesClásica holds it.
#include "baseria/compras/compras_funciones.h"

class QLabel;
class QLineEdit;
class QKeyEvent;

namespace baseria::compras {

struct OpcionesClásica {
    QString editor;    // the frame's variation and the registry's name
    QString columnas;  // the grid's column string
    // Grid columns (-1: the editor has none).
    int código = -1, producto = 0, cantidad = 1, empaque = 2, precio = 3, iva = 4, ico = -1, total = 5, totalIva = 6,
        descuento = -1, valorIco = -1;
    bool notaCompra = false;         // box 24 is the purchase's note, box 25 the credit account
    bool empresaBloqueada = false;   // the company box is never typed
    bool comando = true;             // the product-code box over the title bar
    bool consumo = false;            // the consumption-tax total
    bool serialesImpidenBorrar = false;  // a line with serials is refused; otherwise deleted with them
    bool serialesSinProducto = false;    // the serial command opens for a line without product too
    bool factorConversión = false;   // a typed quantity is multiplied by the line's factor
    bool venceConProveedor = false;  // choosing a supplier sets the due date at once
    bool códigoTecleado = false;     // the code can be retyped over its label
    bool líneaConEmpresa = true;     // a new line: IdEmpresa of the session; otherwise IdAsume of the purchase
    bool panelCeroSinGrabar = false; // button 0 of the panel's bar closes it without writing
    std::vector<editores::CajaDocumento> panel;
};

// The line panel's boxes for the given details columns, in that order (a plate
// chosen fills its owner when both are there).
std::vector<editores::CajaDocumento> PanelCompra(const QStringList& campos);

class EditorCompraClásica : public editores::MarcoDocumento {
public:
    explicit EditorCompraClásica(const OpcionesClásica& o, QWidget* padre = nullptr);

    // Header boxes, by index (box 24 is the credit account, or the note when
    // the editor has one and then the account is 25).
    enum Caja {
        kCódigo, kFechaCompra, kAsentada, kVence, kFactura, kProveedor, kNit, kDirección, kTeléfono, kVendedor, kDíasPago,
        kFacturarIva, kIvaIncluido, kAplicaRetención, kTipoRetención, kDescuento, kReteIva, kAutoriza, kRetención,
        kBaseRetención, kIvaDescuento, kValorDescuento, kEmpresa, kNumeración, kCaja24, kCaja25
    };
    // Total boxes, by index.
    enum Total { Bruto, Desc, Neto, Iva, TotalCompra, Retención, Ico };

    // The frame's opening, with what the editor remembers of it.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);
    // The product-code box: Enter adds the product of the typed code or one more unit.
    void LlenarRegistroCódigo(const QString& texto);
    // Double click on the purchase code: the code box over it, where the
    // workstation allows retyping codes and the purchase is not locked.
    void EditarCódigo();
    void NuevoProveedor();

    const OpcionesClásica& OpcionesEditor() const { return o_; }
    int CajaCuenta() const { return o_.notaCompra ? kCaja25 : kCaja24; }

    QLineEdit* TxtComando = nullptr;
    telarin::Boton2014* CmdProveedor = nullptr;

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
    bool OperaciónLínea(int índice) override;
    bool PuedeBorrarLínea(int fila) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    plataforma::Decimal Número(int caja) const;
    // A rate box (the withholding's) with its places beyond four.
    plataforma::DecimalFino TasaCaja(int caja) const;
    bool FacturaIva() const;
    void InformaciónProveedor(long long proveedor);
    void ConceptoRetención(long long concepto);
    void SerialesLínea();
    void RecargarLíneas();
    // The line's conversion factor: its ValorConversión when above 0, else 1.
    plataforma::Decimal Factor(int fila) const;

    OpcionesClásica o_;
    QString facturaAnterior_;
    basedatos::EncabezadoCompra guardado_;  // the header values the editor does not show
    QLabel* LblCompraNo = nullptr;
};

}  // namespace baseria::compras

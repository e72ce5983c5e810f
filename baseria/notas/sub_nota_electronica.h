#pragma once
// What the electronic supplier note and the electronic customer note share on
// the document editor frame: lines of products prepared for electronic
// invoicing (package, tax type, line discount), withholdings by concept in
// RetencionesDocumentos, an after-tax discount, the line's serials and the
// posting on saving (the note's type).
//
// A line's amounts are those its posting takes (basedatos::ImportesLíneaNota):
// gross = price × quantity, discount = gross × its rate + its discount amount,
// base = gross − discount, tax = its VAT and its consumption tax
// (ICO_Porcentaje, as the invoice or purchase it returns charged it; a new
// line's rate from that document's line, else the product's), each to the
// cent. The header shows the gross, the line discounts and the
// taxes; the totals are the base and the net: base − the after-tax discount +
// taxes, less the withholdings where the note's kind says so.
//
// Withholdings follow two rules, both kept, never rounded:
//  - the document rule, after every change of a line or of the header: every
//    concept takes the base as its base, concept 9 (VAT withheld) the tax total,
//    and is withheld (rate × its base) when the base reaches the concept's
//    threshold (>=), else 0;
//  - the row rule, when a withholding row's cell is left: a concept of class 5
//    takes the tax total as its base, any other the base, and is withheld only
//    when its base is above the threshold (>); it keeps that value until the
//    next recomputation.
//
// Other dialogs are reached through the openers registry: the serial list
// ("SubProductoIngresarSerial") and the discounts of the note's kind. A line
// with serials is not deleted. Leaving a new note removes its lines, serials,
// withholdings and discounts; discarding a changed note puts its lines,
// serials, withholdings and discounts back as they were.
#include "basedatos/documentos/contabilizacion.h"
#include "baseria/editores/marco_documento.h"

#include <QStringList>

class QLabel;
class QToolButton;

namespace baseria::notas {

// Where the two electronic notes differ.
struct ClaseNotaElectrónica {
    QString claveRetención;        // RetencionesDocumentos' column naming the note
    QString claveDescuentoGlobal;  // FacturasDescuentos' column of the note's discount
    QString claveDescuentoLínea;   // and of a line's discount
    QString columnaSerial;         // ProductosSeriales' column naming the line
    int tipoSerial = 0;            // the serial list's kind of document
    QString descuentoLínea;        // the discount dialogs, by name
    QString descuentoGlobal;
    QStringList columnasRetención;  // header columns holding the withholding total
    bool netoMenosRetenciones = false;  // the net lowers the withholdings
    bool serialesAlElegir = false;      // a product that requires serials asks for them when chosen
    QString rótuloCódigo;  // the caption beside the note's code
    int comandoSeriales = 0;
    int comandoContable = 0;
    // Header boxes.
    int cajaFacturarIva = -1, cajaBruto = -1, cajaDescuentoÍtems = -1, cajaImpuestos = -1, cajaDescuento = -1,
        cajaBase = -1, cajaRetención = -1, cajaEmpresa = -1, cajaDocumento = -1;
    // The document the note is tied to (its lines and their key), for the cap on
    // what a note returns; the name of the document in messages.
    QString detallesOrigen, claveOrigen, nombreOrigen;
};

// The header boxes of an electronic note editor, which both editors name with
// the same constants; the document the note is tied to is each one's own.
template <class Editor>
void FijarCajasNota(ClaseNotaElectrónica& k, int cajaDocumento) {
    k.cajaFacturarIva = Editor::kFacturarIva;
    k.cajaBruto = Editor::kSubTotalBruto;
    k.cajaDescuentoÍtems = Editor::kDescuentoÍtems;
    k.cajaImpuestos = Editor::kImpuestos;
    k.cajaDescuento = Editor::kDescuento;
    k.cajaBase = Editor::kBaseImpuestos;
    k.cajaRetención = Editor::kTotalRetenciones;
    k.cajaEmpresa = Editor::kEmpresa;
    k.cajaDocumento = cajaDocumento;
}

class SubNotaElectrónica : public editores::MarcoDocumento {
public:
    enum Total { SubTotal, TotalNeto };

    // The frame's opening, then the withholding grid and what this opening may
    // change remembered.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // Withholding rows: add, delete the current one.
    void NuevaRetención();
    void BorrarRetención();
    // The withholding total (the sum of the rows) and the net.
    void TotalesRetenciones();
    void NetoPagar();
    // The after-tax discount (the "Descuento" link).
    void DescuentoGlobal();
    // The line's discount and serials.
    void DescuentoLínea();
    void SerialesLínea();

    // The exact amounts last computed.
    plataforma::Decimal Bruto() const { return bruto_; }
    plataforma::Decimal DescuentoÍtems() const { return descuento_; }
    plataforma::Decimal Impuestos() const { return impuestos_; }
    plataforma::Decimal Retenciones() const { return retenciones_; }
    plataforma::Decimal Neto() const { return neto_; }

    telarin::GridEditable* MsRetenciones = nullptr;
    std::vector<QToolButton*> Cmd;
    QLabel* XlkDescuento = nullptr;
    QLabel* LblEmpresa = nullptr;

protected:
    SubNotaElectrónica(editores::DescripciónEditor d, ClaseNotaElectrónica clase, QWidget* padre);

    // The party's row was chosen (its id, as the list gives it).
    virtual void ParteElegida(long long id) = 0;
    // After the frame opened the note.
    virtual void TrasAbrir() {}

    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override;
    bool PuedeBorrarLínea(int fila) override;

    // The key of a box (field 0 of a lookup's value).
    QString Clave(int caja) const;
    plataforma::Decimal Número(int caja) const;
    const ClaseNotaElectrónica& Clase() const { return clase_; }

private:
    void CambioRetención(int fila, int columna, const QString& datos);
    void RecalcularRetenciones() const;
    void LlenarCaja(int caja, const plataforma::Valor& v) const;
    // The package `empaque` chosen on line `fila`: its price, discount and rates.
    void PonerPrecioEmpaque(int fila, long long empaque);
    bool ConIva() const;
    // Line `fila`'s amounts as its posting takes them.
    basedatos::ImportesNota Montos(int fila) const;

    ClaseNotaElectrónica clase_;
    bool abierta_ = false;
    mutable plataforma::Decimal bruto_, descuento_, base_, impuestos_, retenciones_, neto_;
};

// The withholding grid's columns.
extern const char* const kColumnasRetenciones;
// The line grid of the electronic notes; `serial`: both product lists end with
// SwExigirSerial.
QString ColumnasNotaElectrónica(bool serial);

}  // namespace baseria::notas

#pragma once
// FacturaBase: one sales invoice of the point of sale, shown and edited in
// place: a header with the company's name, the customer, the delivery address
// and telephone and the invoice code, and an editable grid of its lines.
//
// The header fields are the columns of the invoice's Facturas row; a changed
// field is written back at once (one UPDATE with bound values). The grid is
// bound to FacturasDetalles and writes its own rows. Every load and every
// changed cell recomputes the lines (sub total, VAT, total, discount) with
// exact decimals and totals them for the host. Invoice "0" stands for the
// lines the user typed before an invoice header exists (IdFactura 0 and the
// user's IdUsuario). Saving takes the invoice to the payment screens, which
// number it; voiding deletes an unnumbered invoice and marks a numbered one
// void. The control reports to its host only through its signals.
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QString>
#include <QWidget>
#include <array>
#include <map>
#include <optional>

class QLabel;

namespace telarin {
class GridEditable;
class TextBox;
}  // namespace telarin

namespace lustrin {
class XPLink;
}

namespace vendora {

// The amounts of one line, computed from its price, quantity, VAT rate and
// discount (fractions) and the invoice's VAT switch, as the invoice's amount owed
// counts them: the discount comes off the gross first and the tax is charged on
// what is left. A line with a consumption-tax rate (ico > 0) bears that tax in
// place of VAT. Exact, unrounded:
//   subTotal = price × quantity, descuento = discount × subTotal,
//   iva = VAT switch × rate × (subTotal − descuento), total = subTotal − descuento + iva.
struct ImportesLínea {
    plataforma::Decimal subTotal, iva, total, descuento;
};
ImportesLínea CalcularLínea(plataforma::Decimal precio, plataforma::Decimal cantidad, plataforma::Decimal iva,
                            plataforma::Decimal descuento, plataforma::Decimal aplicarIva,
                            plataforma::Decimal ico = plataforma::Decimal());

// The unit price that gives a line the typed total: total ÷ (quantity × (1 −
// discount) × (1 + tax rate × the VAT switch)); nothing when that divisor is 0.
std::optional<plataforma::Decimal> PrecioDeTotal(plataforma::Decimal total, plataforma::Decimal cantidad,
                                                 plataforma::Decimal iva, plataforma::Decimal descuento,
                                                 plataforma::Decimal aplicarIva,
                                                 plataforma::Decimal ico = plataforma::Decimal());

// Whether a payment result is a completed payment: "1" (the credit screen) or
// two fields joined by "|" (amount received and change, the cash and touch
// screens). "", "0", "-1" and anything else are not.
bool PagoCompletado(const QString& resultado);

class FacturaBase : public QWidget {
    Q_OBJECT
public:
    // The header fields, by their index in the field array.
    static constexpr int CantidadCampos = 16;

    explicit FacturaBase(QWidget* padre = nullptr);
    ~FacturaBase() override;

    // The company title labels from company 0 ("-1" for each when it is missing).
    void LlenarEncabezado();
    // Loads an invoice: its header row into the fields and its lines.
    void LLenarFactura(const QString& IdFactura);
    // Reloads the lines: the invoice's, or for invoice "0" the user's pending
    // lines (a sale in progress: state 1).
    void LlenarDetalle();

    unsigned char IdEstado_Factura() const { return idEstadoFactura_; }
    // Stores the state and raises CambioEstado with it.
    void setIdEstado_Factura(unsigned char IdEstado_a);
    QString IdFactura() const { return idFactura_; }
    void setIdFactura(const QString& IdRegistro_A) { LLenarFactura(IdRegistro_A); }
    void setResolucionElectronica(const QString& IdResolucion_A) { resoluciónElectrónica_ = IdResolucion_A; }
    void setFechaCierre(const QString& Fecha_m) { fechaCierre_ = Fecha_m; }

    // Writes the changed header fields and takes the invoice to payment; a
    // completed payment marks it registered, clears the editor (invoice "0") and
    // raises PagarFactura with the change text.
    void GrabarDocumento();
    // Deletes line IdItem (1 = the first) or the selected line after the
    // confirmation, with its stock exits, serials and kitchen-queue row.
    void BorrarItem(short IdItem);
    void BorrarRegistro();
    // Voids the invoice on screen after the confirmation: 1 when voided, 0 when
    // declined or when it could not be written.
    unsigned char Anular();
    // Sets the text of header field Propiedad and writes the changed fields.
    void ActualizarPropiedad(short Propiedad, const plataforma::Valor& Valor);
    // Puts the cursor on the last line's quantity and the focus in the grid.
    void SeleccionarRegistro();
    unsigned char EdicionDetalle() const { return edicionDetalle_; }
    QString IdCliente() const;
    // Loads the customer with its address and telephone and writes them.
    void setIdCliente(const QString& IdCliente_m);
    QString IdMesero() const;
    void setIdMesero(const QString& IdIdMesero_m);
    short IdMesa() const { return idMesa_; }
    void setIdMesa(short IdMesa_a) { idMesa_ = IdMesa_a; }

    // Inner parts and state, for hosts and tests.
    telarin::GridEditable* Ms() const { return ms_; }
    telarin::TextBox* Txt(int indice) const { return txt_.at(std::size_t(indice)); }
    QLabel* LblCodigo() const { return lblCódigo_; }
    QLabel* LblTitulo(int indice) const { return lblTítulo_.at(std::size_t(indice)); }
    QLabel* LblFactura() const { return lblFactura_; }
    QLabel* LblNo() const { return lblNo_; }
    // Captions of the customer, address and telephone boxes.
    QLabel* LblCampo(int indice) const { return lblCampo_[indice]; }
    QWidget* Encabezado() const { return ptrEncabezado_; }
    const QString& UltimosTotales() const { return últimosTotales_; }
    unsigned char SwitchImpresion() const { return imprimir_; }

signals:
    // In declaration order; hosts bind them by position.
    void Reservado();
    void CambioEstado(unsigned char IdEstado);
    void ActualizarTotales(const QString& InfTotales);
    void ActualizaPropiedades(const QString& InfPropiedades);
    void PagarFactura(const QString& Devolver);
    void PerderFoco();
    void CambiarCliente();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CrearCampos();
    void AplicarTema();
    void RecalcularLínea(int fila);
    void TotalCambiado(int fila, int columna, const QString& valor);
    void Totalizar();
    // Writes the fields whose value changed; errors are cleared silently.
    void GrabarCamposCambiados();
    // Deletes lines (the condition on FacturasDetalles and its values) with
    // their stock exits, serials and kitchen-queue rows; true when done.
    bool BorrarLíneas(const QString& condición, const plataforma::Valores& valores, bool borrarFactura);
    void BorrarLíneaConfirmada(int fila, const QString& pregunta);
    void Tecla(int tecla, bool& tomada);
    void Distribuir();

    std::array<telarin::TextBox*, CantidadCampos> txt_{};
    std::array<QLabel*, 3> lblTítulo_{};
    QWidget* ptrEncabezado_ = nullptr;
    QWidget* ptrCamposOcultos_ = nullptr;
    QWidget* frmEmpresa_ = nullptr;
    lustrin::XPLink* xpLink1_ = nullptr;
    QLabel* lblMarca_[2] = {nullptr, nullptr};
    QLabel* lblFactura_ = nullptr;
    QLabel* lblNo_ = nullptr;
    QLabel* lblCódigo_ = nullptr;
    QLabel* lblCampo_[3] = {nullptr, nullptr, nullptr};
    telarin::GridEditable* ms_ = nullptr;

    QString idFactura_;
    unsigned char idEstadoFactura_ = 0;
    unsigned char edicionDetalle_ = 0;
    QString resoluciónElectrónica_;
    QString fechaCierre_;
    short idMesa_ = 0;
    unsigned char imprimir_ = 0;
    std::map<int, ImportesLínea> líneas_;  // the amounts of each shown row
    plataforma::Decimal subTotal_, iva_, total_, descuento_;
    QString retención_;
    QString últimosTotales_;
};

}  // namespace vendora

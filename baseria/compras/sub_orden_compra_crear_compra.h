#pragma once
// Receiving a purchase order: the order's header and lines, of which only the
// quantity received can be typed (a quantity above the one ordered is allowed
// with a warning; a negative one is refused). "Crear compra" turns the lines
// received into a new purchase in one transaction: the purchase header with
// its number, the supplier's data and withholdings, the header values of the
// order and the order's supplier as saved; one purchase line for every order
// line received above 0 (its quantity received, price, package and units, VAT
// rate, discount, note, and the product's tax type); the order marked received
// with the purchase's id. An order is received once: an order already
// received opens read-only and a second conversion is refused, as are an
// order with nothing received and one whose supplier is not a supplier. The
// purchase is posted (type 2) in the same transaction, so that it is in the
// books before any voucher can pay it; a purchase dated on or before the
// company's last monthly close is refused with the editors' message and
// nothing is written. A locked order converts nothing. Registered as "SubOrdenCompraCrearCompra" (arguments: id, new
// flag, lock flag); answers the new purchase's id, or "0".
#include "baseria/editores/marco_documento.h"

class QKeyEvent;

namespace baseria::compras {

class SubOrdenCompraCrearCompra : public editores::MarcoDocumento {
public:
    explicit SubOrdenCompraCrearCompra(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum Caja : int {
        kCódigo, kFechaPedido, kFechaLlegada, kFactura, kProveedor, kNit, kTeléfono, kEstado, kAutoriza, kEmpresa,
        kFacturarIva, kAplicaRetención, kTipoRetención, kBaseRetención, kRetención, kDescuento, kDescuentoAntesIva,
        kValorDescuento, kReteIva, kContacto
    };

    // The purchase created when the editor closed after converting; "0" otherwise.
    QString CompraCreada() const;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    bool SóloLecturaForzada() override;
    Confirmación ConfirmarGrabar() override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Why the order cannot be converted now; empty when it can.
    QString Rechazo(plataforma::Conexión& c, bool conProveedor) const;
    QString compra_ = QStringLiteral("0");
};

}  // namespace baseria::compras

#pragma once
// The settlement window: what a customer (DeudasClientesFrm) or a delivery
// employee (LiquidacióndeliveryPagosFrm) still owes, invoice by invoice; the
// cashier marks rows and pays them in one receipt, each at its whole balance
// Debe, in one transaction. Only the list, the floor of the balance and what the
// payment writes differ between the two.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <array>

namespace telarin {
class GridEditable;
}

class VentanaLiquidación : public baseria::SubFormulario {
public:
    enum class Tipo { Cliente, Delivery };
    VentanaLiquidación(Tipo tipo, QWidget* padre = nullptr);

    // Loads the list of the customer or employee with a balance above `piso`.
    bool Preparar(const QString& idTercero, const QString& idCierre, int piso);
    void Marcar(int fila);  // toggles the mark of a row (from 0)
    void MarcarTodas();
    void Pagar();
    void Operación(int índice) override;

    void CalcularTotales();
    plataforma::Decimal Total(int índice) const { return totales_[std::size_t(índice)]; }
    QString IdPago() const { return idPago_; }
    QString Mesas() const { return mesas_; }

    telarin::GridEditable* MS = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int ColumnaMarca() const { return tipo_ == Tipo::Cliente ? 7 : 4; }
    int ColumnaValor() const { return tipo_ == Tipo::Cliente ? 6 : 3; }

    Tipo tipo_;
    QString tercero_, cierre_, idPago_ = QStringLiteral("0"), mesas_;
    std::array<plataforma::Decimal, 3> totales_{};
};

namespace DeudasClientesFrm {
// The receipt's IdPago, "0" when nothing was paid.
QString VerLista(const QString& idCliente, const QString& idCierre);
}

namespace LiquidacióndeliveryPagosFrm {
// The receipts' IdPago, one per company of the orders, joined by "|"; "0" when
// nothing was paid.
QString PagarFacturas(const QString& idDelivery, const QString& idCierre);
// The tables of the orders paid, joined by "|"; empty when nothing was paid.
QString VerLista(const QString& idDelivery, const QString& idCierre);
}

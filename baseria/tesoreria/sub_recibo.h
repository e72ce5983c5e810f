#pragma once
// The cash receipt editor, on the document editor frame: the header in
// RecibosCaja, its lines in Reciboscajadetalle, each line one thing the receipt
// collects (an invoice due, a customer note, an amount credited to an account).
// The lines are the ones the till writes: Debe is what the line settles, Valor
// the money received and Retención and Descuento what the customer withheld and
// was granted, so that Valor = Debe − Retención − Descuento and the invoice's
// balance (SaldoFactura) falls by Debe. The receipt's total is the money
// received, in figures and in words. Saving checks that no invoice or note is
// collected beyond what it owes, renumbers under a new month or company and
// posts the receipt (type 3), in one transaction; leaving never posts.
// Registered as "SubRecibo" (arguments: id, new flag, lock flag).
#include "baseria/tesoreria/editor_pago.h"

namespace baseria::tesoreria {

class SubRecibo : public EditorPago {
public:
    explicit SubRecibo(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    enum Caja {
        kCódigo, kFecha, kCliente, kNit, kTeléfonos, kFormaPago, kCuenta, kRecibe, kConcilia, kSaldo, kNumeración,
        kEmpresa, kNúmeroPago, kObservación, kAfectar, kFechaConciliación, kTRM, kClasificación
    };
    // The lines grid's column of the document a line settles.
    static constexpr int kColumnaDocumento = 1;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    bool OperaciónPropia(int índice) override;

    int CajaParte() const override { return kCliente; }
    int CajaFecha() const override { return kFecha; }
    int CajaFechaConciliación() const override { return kFechaConciliación; }
    int CajaCuenta() const override { return kCuenta; }
    int CajaSaldo() const override { return kSaldo; }
};

}  // namespace baseria::tesoreria

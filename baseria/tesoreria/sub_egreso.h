#pragma once
// The payment voucher editor, on the document editor frame: the header in
// Egresos, its lines in EgresosDetalles, each line one thing the payment settles
// (a purchase due, a payroll, a supplier note, an amount charged to an account).
// A line's total is Valor − Retención − Descuento; the voucher's total is their
// sum, shown in figures and in words. Lines enter only from the panels of
// pending payments and notes. Saving checks that no purchase, note or payroll is
// paid beyond what it owes, marks the purchases taken into a payment (IdEstado 1,
// back to 0 when no voucher pays them any more), links each payroll line to its
// payroll, renumbers under a new month or company and posts the voucher (type 4),
// all in one transaction. Registered as "SubEgreso" (arguments: id, new flag,
// lock flag).
#include "baseria/tesoreria/editor_pago.h"

namespace baseria::tesoreria {

class SubEgreso : public EditorPago {
public:
    explicit SubEgreso(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // The frame's opening; an editable voucher then lists the party's debts
    // and says when the party has credit notes to take.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // Header boxes, by index.
    enum Caja {
        kCódigo, kFecha, kProveedor, kNit, kTeléfonos, kFormaPago, kCuenta, kAutorizado, kNúmeroPago, kElaborado,
        kRecibió, kCódigoRecibo, kObservación, kSaldo, kNumeración, kEmpresa, kAfectar, kFechaConciliación,
        kClasificación
    };
    // The lines grid's column of the document a line pays.
    static constexpr int kColumnaDocumento = 1;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    bool OperaciónPropia(int índice) override;

    int CajaParte() const override { return kProveedor; }
    int CajaFecha() const override { return kFecha; }
    int CajaFechaConciliación() const override { return kFechaConciliación; }
    int CajaCuenta() const override { return kCuenta; }
    int CajaSaldo() const override { return kSaldo; }
};

}  // namespace baseria::tesoreria

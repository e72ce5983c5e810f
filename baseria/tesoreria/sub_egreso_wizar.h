#pragma once
// The payment voucher wizard: a new voucher for a supplier in six steps (the
// company, the supplier or a new one, its purchases due, its credit notes, the
// review, the print of template 6). Registered as "SubEgresoWizar" (no
// arguments); answers the voucher's id after "Grabar y salir", "0" otherwise.
#include "baseria/tesoreria/asistente_pago.h"

namespace baseria::tesoreria {

class SubEgresoWizar : public AsistentePago {
public:
    explicit SubEgresoWizar(QWidget* padre = nullptr);
    static QString AbrirWizar();

    // Review boxes, by index.
    enum Caja {
        kCódigo, kFecha, kProveedor, kNit, kTeléfonos, kFormaPago, kCuenta, kAutorizado, kNúmeroPago, kElaborado,
        kRecibió, kCódigoRecibo, kObservación, kSaldo, kNumeración, kEmpresa
    };

protected:
    QString NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) override;
    int CajaEmpresa() const override { return kEmpresa; }
    int CajaParte() const override { return kProveedor; }
    int CajaFecha() const override { return kFecha; }
    int CajaFechaConciliación() const override { return -1; }
    int CajaCuenta() const override { return kCuenta; }
    int CajaSaldo() const override { return kSaldo; }
};

}  // namespace baseria::tesoreria

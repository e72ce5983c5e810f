#pragma once
// The cash receipt wizard: a new receipt from a customer in six steps (the
// company, the customer or a new one, its invoices, its notes, the review, the
// print of template 2). Registered as "SubReciboCajaWizar" (no arguments);
// answers the receipt's id after "Grabar y salir", "0" otherwise. Its lines
// are the till's: "Valor" is what the line settles, "Total" the money received.
#include "baseria/tesoreria/asistente_pago.h"

namespace baseria::tesoreria {

class SubReciboCajaWizar : public AsistentePago {
public:
    explicit SubReciboCajaWizar(QWidget* padre = nullptr);
    static QString AbrirWizar();

    enum Caja {
        kCódigo, kFecha, kCliente, kNit, kTeléfonos, kFormaPago, kCuenta, kRecibe, kConcilia, kSaldo, kNumeración, kEmpresa
    };

protected:
    QString NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) override;
    int CajaEmpresa() const override { return kEmpresa; }
    int CajaParte() const override { return kCliente; }
    int CajaFecha() const override { return kFecha; }
    int CajaFechaConciliación() const override { return -1; }
    int CajaCuenta() const override { return kCuenta; }
    int CajaSaldo() const override { return kSaldo; }
};

}  // namespace baseria::tesoreria

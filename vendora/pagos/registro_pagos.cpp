#include "vendora/pagos/registro_pagos.h"

#include "vendora/pagos/anular_factura.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/cerrar_cuenta0.h"
#include "vendora/pagos/cerrar_cuenta2.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/pagos/deudas.h"
#include "vendora/pagos/funciones_menu.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/pagos/resumenes_antiguos.h"
#include "vendora/pagos/sub_abonos_factura.h"
#include "vendora/pagos/sub_autorizacion_descuento.h"

#include "baseria/abridores/registro_abridores.h"

#include <QApplication>

namespace {
QString A(const QStringList& a, int i) { return a.value(i); }
}  // namespace

void RegistrarPantallasPagos() {
    using baseria::RegistrarAbridor;
    // (IdFactura, FechaCierre, Debe, SwImprimir) -> "amount|status" or "0"
    RegistrarAbridor(QStringLiteral("CerrarCuenta0"), [](const QStringList& a) {
        return CerrarCuenta0::Nuevo(A(a, 0), A(a, 1), A(a, 2), A(a, 3));
    });
    // (IdFactura, FechaCierre, Debe, Impuesto, SwImprimir)
    RegistrarAbridor(QStringLiteral("CerrarCuenta3"), [](const QStringList& a) {
        return CerrarCuenta0::Nuevo3(A(a, 0), A(a, 1), A(a, 2), A(a, 3), A(a, 4));
    });
    // (IdFactura, FechaCierre, Debe, SwImprimir, Impuesto, Propina) -> "change|DEV ..." , "total|DEV ...", "|0" or "0"
    RegistrarAbridor(QStringLiteral("CerrarCuenta4"), [](const QStringList& a) {
        return CerrarCuenta4::Nuevo(A(a, 0), A(a, 1), A(a, 2), A(a, 3), A(a, 4), A(a, 5));
    });
    // (IdFactura, IdCliente, IdEmpresa, IdCuenta, SwEditar, IdCierre) -> the change, or "-1" when left
    RegistrarAbridor(QStringLiteral("CerrarCuenta2"), [](const QStringList& a) {
        return CerrarCuenta2::Nuevo(A(a, 0), A(a, 1), A(a, 2), A(a, 3), A(a, 4), A(a, 5));
    });
    // (IdCuenta) -> the bank account, "-1" when left
    RegistrarAbridor(QStringLiteral("SubCambiarCuenta"),
                     [](const QStringList& a) { return SubCambiarCuenta::Cuenta(A(a, 0).toInt()); });
    // ("TipoPago" or "Abrir") -> IdCuenta of the payment form, "-1" credit, "-2" left
    RegistrarAbridor(QStringLiteral("SubAbonosFactura"), [](const QStringList& a) {
        return A(a, 0) == QLatin1String("Abrir") ? SubAbonosFactura::Abrir() : SubAbonosFactura::TipoPago();
    });
    // (IdCierre) -> the day's id after saving, "0" when left
    RegistrarAbridor(QStringLiteral("BaseCaja"), [](const QStringList& a) { return BaseCaja::Modificar(A(a, 0)); });
    // (IdCierre[, "CerrarInf"]) -> the day's id after a close, "0" otherwise
    RegistrarAbridor(QStringLiteral("ResumenCaja"), [](const QStringList& a) {
        return A(a, 1) == QLatin1String("CerrarInf") ? ResumenCaja::CerrarInf(A(a, 0)) : ResumenCaja::Modificar(A(a, 0));
    });
    RegistrarAbridor(QStringLiteral("SubInformesCierre"),
                     [](const QStringList& a) { return SubInformesCierre::Listar(A(a, 0)); });
    RegistrarAbridor(QStringLiteral("AnularFactura"), [](const QStringList&) {
        AnularFactura::Anular();
        return QString();
    });
    // () -> "IdEmpleado|observation", empty when cancelled
    RegistrarAbridor(QStringLiteral("SubAutorizacionDescuento"),
                     [](const QStringList&) { return SubAutorizacionDescuento::Nuevo(); });
    // (function number, IdCierre) -> empty; runs on the active window
    RegistrarAbridor(QStringLiteral("EjecutarFunciónMenú"), [](const QStringList& a) {
        EjecutarFunciónMenú(A(a, 0).toInt(), QApplication::activeWindow(), A(a, 1));
        return QString();
    });
    // (kind, text) -> the SELECT with one "?", "¦", and its value
    RegistrarAbridor(QStringLiteral("ConsultaBúsqueda"), [](const QStringList& a) {
        const ConsultaConValor c = ConsultaBúsqueda(A(a, 0), A(a, 1));
        return c.sql + QStringLiteral("¦") + c.valor;
    });
    // (IdFactura, electronic resolution) -> the new code, empty when not numbered
    RegistrarAbridor(QStringLiteral("AsignarNumeraciónFactura"),
                     [](const QStringList& a) { return AsignarNumeraciónFactura(A(a, 0), A(a, 1)); });
    // (IdCliente, IdCierre) -> IdPago or "0"
    RegistrarAbridor(QStringLiteral("DeudasClientesFrm"),
                     [](const QStringList& a) { return DeudasClientesFrm::VerLista(A(a, 0), A(a, 1)); });
    // (IdDelivery, IdCierre[, "VerLista"]) -> IdPago or "0" (VerLista: the tables paid)
    RegistrarAbridor(QStringLiteral("LiquidacióndeliveryPagosFrm"), [](const QStringList& a) {
        return A(a, 2) == QLatin1String("VerLista") ? LiquidacióndeliveryPagosFrm::VerLista(A(a, 0), A(a, 1))
                                                    : LiquidacióndeliveryPagosFrm::PagarFacturas(A(a, 0), A(a, 1));
    });
    RegistrarAbridor(QStringLiteral("ResumenCaja_old"),
                     [](const QStringList& a) { return ResumenCaja_old::Modificar(A(a, 0)); });
    RegistrarAbridor(QStringLiteral("ResumenCaja_Departamentos"),
                     [](const QStringList& a) { return ResumenCaja_Departamentos::Modificar(A(a, 0)); });
    RegistrarAbridor(QStringLiteral("LiquidarDelivery"), [](const QStringList&) {
        LiquidarDelivery();
        return QString();
    });
}

#pragma once
// What the payment, debt, settlement and cash-day screens write, each in one
// transaction on the shared connection with the program's session values: a
// payment is written whole (its customer, the invoice's number, its receipt and
// lines, the invoice's state) or not at all. A refusal or a failed step throws
// plataforma::ErrorBaseDatos with the message for the cashier; the database is
// then as it was, and a number taken inside the transaction is given again.
#include "plataforma/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <functional>
#include <vector>

// Tests interrupt a payment midway: the hook is called at named points inside
// each transaction ("pago.cliente", "abono.recibo", ...) and may throw or end the
// process there. No hook in the program.
using GanchoInterrupción = std::function<void(const char* punto)>;
void FijarGanchoInterrupción(GanchoInterrupción gancho);

// A payment of an account through "PuntoVenta_Pago" (cash, other forms, credit):
// the customer is written first when `idCliente` is not empty, `idFormaPago` is
// written when not negative. `valorPago` is what the screen showed as owed: the
// procedure settles what the account owes under its lock and refuses the payment
// ("La cuenta cambió en otra estación") when another workstation changed it
// since; the screen then reads the account again. Both amounts 0 is a sale on
// credit. `otrasFormas` pay part of it by other means, each on its own line of
// the same receipt with its account (cash typed, a card for the rest).
// Answers "@IdRecibo" ("0" for a sale on credit).
struct OtraFormaPago {
    long long idCuenta = 0;
    plataforma::Decimal valor;
};
struct PagoCuenta {
    QString idFactura;
    QString idCliente;
    int idEmpresa = 0;
    plataforma::Decimal valorPago;
    plataforma::Decimal valorPagado;
    long long idCuenta = 0;
    QString idCierre;
    long long idResolución = 0;
    int idFormaPago = -1;
    std::vector<OtraFormaPago> otrasFormas;
};
QString RegistrarPagoCuenta(const PagoCuenta& p);

// A deposit on an open account: the invoice is numbered, one receipt on the
// payment account with one line "Abono cuenta # <code>", and the invoice's
// ValorPagado grows by the deposit; a deposit that covers the balance closes the
// account (SwRegistrar 1, IdEstado 1, the cash day, the closing time). A deposit
// above the account's balance is refused. Answers the receipt's IdPago.
struct AbonoCuenta {
    QString idFactura;
    QString idCliente;         // written on the invoice when not empty
    QString idClienteRecibo;   // the receipt's customer; empty: the invoice's
    long long idCuenta = 0;
    plataforma::Decimal valor;
    QString idCierre;
    long long idResolución = 0;
};
QString RegistrarAbonoCuenta(const AbonoCuenta& a);

// The payment against customer debt: in edit mode (`idReciboExistente` above 0)
// the invoice's old receipt lines are replaced; otherwise an invoice already
// paid is refused. Lines go into the bank receipt and the cash receipt (created
// unless the old receipt is reused); the note line goes into the last one.
struct LíneaRecibo {
    plataforma::Decimal debe, valor, retención;
    QString concepto;
    QString idFactura;
    int swNotaDébito = 0;
};
struct PagoCrédito {
    QString idFactura;
    QString idCliente;
    QString idEmpresa;
    QString idCierre;
    long long idReciboExistente = 0;
    long long cuentaBanco = 0;  // with bank lines
    long long cuentaEfectivo = 0;
    std::vector<LíneaRecibo> banco, efectivo;
    std::vector<LíneaRecibo> nota;  // goes to the receipt used last
    plataforma::Decimal valorPagado;
};
QString RegistrarPagoCrédito(const PagoCrédito& p);

// A customer's invoices paid in one receipt (each at its whole balance Debe, read
// again inside the transaction: an invoice paid meanwhile by another workstation
// is refused), posted to accounting. Answers the IdPago.
QString PagarFacturasCliente(const QString& idCliente, const QString& idCierre, const QStringList& idFacturas);

// A delivery employee's orders paid in his name, each at its balance Debe,
// numbered and marked paid: one receipt per company of the orders, each posted
// in its company's books. Answers the receipts' IdPago by company, joined by "|".
QString PagarPedidosDelivery(const QString& idDelivery, const QString& idCierre, const QStringList& idFacturas);

// The cash base of a day: the changed values, then "PuntoVenta_AjusteCajaInicioDia".
// Only what is given is written; a negative base is refused by the procedure.
void GrabarBaseCaja(const QString& idCierre, std::optional<QDate> fecha, std::optional<plataforma::Decimal> base);

// Closes the cash day: "PuntoVenta_AjusteCajaInicioFin" stores the day's totals
// and marks it closed with its closing time. A closed day is refused, and so
// is the close while another opening edits a receipt or voucher it counts
// (the day's own, or the back office's of the day's account that no close
// counted yet): the line names each.
void CerrarDíaCaja(const QString& idCierre);

// Gives an unnumbered ("*") invoice its number and code from its resolution
// (the electronic one for a customer with SwReportar 1), through the locked
// numbering of "FacturaGenerarCodigo", and recomputes its totals. Answers the new
// code; empty when the invoice was already numbered or nothing was written (a
// resolution that names no row says so).
QString AsignarNumeraciónFactura(const QString& idFactura, const QString& resoluciónElectrónica);

#pragma once
// The sale documents of the counter: a point-of-sale invoice header, a cash
// receipt header, the cashier's cash day and the road to the payment screen.
// On the shared connection with the program's session values
// (comun::VariablesVendora). Dates are given "dd/mm/yyyy" (or yyyy-mm-dd).
#include "plataforma/decimal.h"

#include <QString>
#include <optional>

// A new account: the header row of a point-of-sale invoice, always unnumbered
// ("*"): it takes its number when it is paid, so an account that is emptied or
// abandoned never uses one up. With `numerar` 1 the account keeps the
// resolution it will be numbered under (the user's active personal invoice
// resolution of the company, else the company's, else `idResolución`); with any
// other value `idResolución`. A table that already has an open account answers
// that account. Its id, or "0" after showing why nothing was created.
QString NuevaFacturaPuntoVenta(const QString& idEmpresa, const QString& idCliente, const QString& fecha,
                               const QString& idMesa, const QString& idVendedor, const QString& idDespachado,
                               const QString& idCierre, unsigned char numerar, int idResolución);

// A new cash receipt header numbered per company with the locked counter
// ("RC", company as two digits, number as eight; CódigoRecibo padded to the
// session's digits, at least 4). The company's first receipt asks for its
// number ("Ingrese el Número del primer recibo de caja  "); an answer that is no
// whole number above 0 starts at 1 after saying so. The account's balance and
// movement come from DevolverSaldoCuentas. Its id, or an empty text.
// The header only takes the receipt's number: without lines it moves no money
// and has no entry (the posting has nothing to write for it). Whoever writes its
// lines posts it in the transaction that writes them
// (ContabilizarDocumentoPuntoVenta, type 3).
QString NuevoReciboPuntoVenta(const QString& idCliente, int idCuenta, int idEmpresa, const QString& fechaPago,
                              const QString& idCierre);

// The session user's open cash day, "date|id" (date dd/mm/yyyy). An open day
// is kept (after the reminder "Tiene un día pendiente por cerrar, pague todas las
// cuentas"); without one a new day is opened and the cash-base dialog
// ("BaseCaja") offered. Empty when the day could not be opened.
QString AbrirCierreDiario();

// The cash day a sale screen works on: AbrirCierreDiario's answer taken apart,
// id "0" and not open when no day could be opened. The id becomes the
// program's cash day (Globales().idCierre).
struct DíaDeCaja {
    QString fecha;
    QString id = QStringLiteral("0");
    bool abierto = false;
};
DíaDeCaja TomarDíaDeCaja();

// What an account is worth (its lines with their discount and tax, less the
// global discount, plus the tip: FacturasConsulta.NetoFactura) and what it
// owes (Debe), as every screen shows and charges them, read from the header's
// kept totals; nothing when the account does not exist or cannot be read (the
// database's message is shown then).
std::optional<plataforma::Decimal> NetoDeCuenta(long long idFactura);
std::optional<plataforma::Decimal> DebeDeCuenta(long long idFactura);
// What the account's header adds to the sum of its lines: the tip less the
// global discount; 0 when the account does not exist or cannot be read. Screens
// that total lines still being edited add it to their own sum.
plataforma::Decimal PropinaMenosDescuento(long long idFactura);

// What the payment needs to know of an account's tip: the subtotal it is
// proposed on (the lines less their discounts, before taxes and tip), the tip
// the account holds, and whether a pre-bill was printed (its tip was asked
// there). Nothing, after a message, when the account cannot be read.
struct PropinaDeCuenta {
    plataforma::Decimal subtotal, propina;
    bool conPrecuenta = false;
};
std::optional<PropinaDeCuenta> LeerPropinaDeCuenta(long long idFactura);

// Takes an invoice to payment: the tip dialog ("SubPropina", on the account's
// subtotal) when the setting "MostrarPropina" is 1 and no pre-bill asked it
// already (the account then keeps the tip its pre-bill printed), except under
// option 1, then the payment screen of the
// session's option SwFormato_CobroPuntoVenta: 0 "CerrarCuenta0", 1
// "CerrarCuenta4" without asking a tip, 2 and 4 "CerrarCuenta4" with the tip, 3
// the credit screen "CerrarCuenta2" with the session's cash account, edit switch
// 0 and the session's cash day, then the invoice printed (template 23) when
// `imprimir` is "1". The touch screen charges the tip the account holds (asked
// here or at the pre-bill). Answers the screen's result ("-1" or "1" after the
// credit screen); empty when cancelled at the tip or for another option. A
// screen not registered yet answers as closed without paying.
QString CobrarFactura(const QString& idFactura, const QString& fechaCierre, const QString& neto,
                      const QString& impuesto, const QString& imprimir, const QString& idCliente,
                      const QString& idEmpresa);

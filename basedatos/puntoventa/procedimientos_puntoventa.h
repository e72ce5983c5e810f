#pragma once
// The point of sale's procedures of the database. Each runs in the transaction
// of its call (plataforma::Conexión::LlamarProcedimiento): a refused call
// throws ErrorBaseDatos with the message for the cashier and leaves nothing
// written. Their rules are written down in the README ("Point-of-sale
// procedures"). Each posts what it writes that moves a debt or money
// (ContabilizarPuntoVenta): the payment its invoice and receipt, the code
// generator the invoice it numbers, and the dish, line, cancel and split
// procedures an account already numbered whose worth they change; a posting
// refused refuses the call. On a server, a dish without recipe or add-ons (on
// an account not numbered yet) and a payment end the outermost transaction
// with their last statement.
//
//   AgregarProductoRestaurante  @IdProducto @IdCliente @CantCliente @IdMesa @IdUsuario
//                               @Observacion @IdCierre @ProductosDetalles @IdProductoOpc
//                               -> @IdFactura @Numero (the new line)
//   BorrarPedidoActual          @IdMesa [@Lineas: only these line numbers, "12,15"]
//   PuntoVenta_Pago             @IdEmpresa @IdFactura @ValorPago @ValorPagado @IdCuenta
//                               @IdUsuario @IdCierre @IdResolucion -> @IdRecibo
//   FacturaGenerarCodigo        @IdEmpresa @IdFactura @IdResolucion -> @Codigo
//   BorrarProducto              @Numero
//   PuntoVenta_DividirFactura   @IdEmpresa @IdFactura @IdCuenta @IdCierre
//                               -> @IdFacturaN @Impuesto @NTotal
//   PuntoVenta_AjusteCajaInicioDia  @IdCierre
//   PuntoVenta_AjusteCajaInicioFin  @IdCierre
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <functional>
#include <optional>
#include <vector>

namespace basedatos {

void RegistrarProcedimientosPuntoVenta();

// The payment of an account as PuntoVenta_Pago makes it, in the caller's
// transaction: the account read once under its lock (open, its cash day open,
// what it owes equal to `aPagar` unless both amounts are 0, a sale on credit),
// its customer written when given, then its number, its receipt and line for
// what is applied (up to what it owes) and the account marked paid. A refusal
// throws ErrorBaseDatos with the cashier's message. Answers the receipt's id
// (0 for a sale on credit). On a server, when the caller's transaction is the
// outermost one, the payment's last statement commits it: call it last.
struct PagoPuntoVenta {
    long long idFactura = 0;
    plataforma::Decimal aPagar;  // what the screen showed as owed
    plataforma::Decimal pagado;  // what was handed over; the rest of it is change
    long long idCuenta = 0, idUsuario = 0, idCierre = 0, idResolución = 0;
    bool díaDelUsuario = false;          // the cash day must also be idUsuario's
    std::optional<long long> idCliente;  // the account's (and the receipt's) customer
    long long idFormaPago = -1;          // written when not negative
    // Other means paying part of what the payment settles, each on its own
    // line of the same receipt with its account (a card for the rest of what
    // the cash did not cover); the rest of it is the line of `idCuenta`. Their
    // sum may not pass what is settled.
    struct Parte {
        long long idCuenta = 0;
        plataforma::Decimal valor;
    };
    std::vector<Parte> otrasFormas;
    std::function<void()> trasCliente;   // called once the customer is written
    // Called once the receipt and its line are written (or, on credit, where
    // they would be), before the statement that marks the account paid.
    std::function<void()> trasRecibo;
};
long long PagarCuentaPuntoVenta(plataforma::Conexión& c, const PagoPuntoVenta& p);

// A numbered account whose own cash day is closed was counted by that day's
// close (and is in its ledger) at what it was worth then, and a closed day is
// never rewritten: no dish is added to it or taken from it, it joins no other
// account and its worth does not change. Throws ErrorBaseDatos with the
// cashier's message for such an account; an unnumbered one (its day counted
// none of it) or one of an open day passes. On a server the account's cash day
// is read in share mode until the transaction ends, as the payment reads it:
// a close in flight is waited for, and a change that comes while the day
// closes then finds it closed.
void ComprobarCuentaDeDíaAbierto(plataforma::Conexión& c, long long idFactura);
// The same read: the cashier's message for such an account, empty for any other.
QString CuentaDeDíaCerrado(plataforma::Conexión& c, long long idFactura);

}  // namespace basedatos

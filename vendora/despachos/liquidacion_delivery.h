#pragma once
// The settlement of one delivery employee's orders from the dispatch counter:
// the settlement window lists the unpaid orders he delivered whose balance is
// above 3, the cashier marks the ones he pays for, and cash receipts from him,
// one per company of the orders, pay each marked order at its balance, in one
// transaction.
#include <QString>

namespace LiquidacióndeliveryFrm {

// The balance an order must exceed to be listed.
inline constexpr int PisoDeuda = 3;

// The receipts' IdPago, one per company, joined by "|"; "0" when nothing was paid.
QString PagarFacturas(const QString& idDelivery, const QString& idCierre);
// The accounts of the orders paid, joined by "|"; empty when nothing was paid.
QString VerLista(const QString& idDelivery, const QString& idCierre);

}  // namespace LiquidacióndeliveryFrm

namespace vendora {
// Registers "LiquidacióndeliveryFrm" ({employee, cash day[, "VerLista"]}).
void RegistrarLiquidaciónDelivery();
}

#pragma once
// The payment accounts of the point of sale (cash, transfer, card, courtesy,
// vouchers) and the views that the payment screens, the invoice browser, the
// customer debts and the cash-day summary read. Portable SQL on both engines;
// amounts are read back into exact decimals by the engine.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasPagos();
std::vector<Vista> VistasPagos();

// The totals an invoice header keeps (SubTotalBruto, Des_Antes_Impuestos,
// SubTotalBaseImpuestos, ValorImpuesto, ValorPagado, TotalFactura: the net
// before the tip; TotalRetenciones: the withholdings it shows; SaldoFactura:
// what it owes) are those of FacturasConsulta, written by one UPDATE whose
// invoices are those whose id satisfies `filtro` ("= ?", "IN (...)"; empty:
// every invoice). Triggers run it in the same transaction as every write that
// changes an account's lines, receipts, discounts, tip, taxes, withholdings,
// the customer notes that name it or its state, so the header is right at
// every moment.
QString SqlTotalizarFacturas(const QString& filtro);
std::vector<QString> GuionesTotalesFacturas(plataforma::Motor motor);
// Writes an invoice's totals now (the triggers already do on every change).
void TotalizarFactura(plataforma::Conexión& c, long long idFactura);

// The demo company's payment accounts (1 cash, 2 bank, 3 transfer, 7 courtesy,
// 8 card, 11 vouchers), each with its own ledger account, which the chart then
// holds: the cash drawer posts to the cash account, the bank and the transfers
// to the national banks, the cards to a bank account of their own, the meal
// vouchers to a receivable of their own (138095: the voucher company owes them
// until it pays) and the courtesy to the discounts given. Repeatable.
void CargarCuentasPagoDemo(plataforma::Conexión& c);

// Gives each payment account whose ledger account (CuentaCaja) is empty or no
// account, or is one of the parties' accounts (the customers' or suppliers'
// group of the chart, where the money would cancel the very debt it settles),
// the account of its kind in its company: a cash drawer (Efectivo 1 or
// SWFormaPago 0) the company's "Caja", vouchers (SWFormaPago 2) the vouchers'
// receivable 138095, any other means its "Bancos" (the chart's 110505 and
// 111005 when the company has none); the account goes into the chart.
// Answers what it changed, one "NAME: account" a payment account.
QStringList AsignarCuentasLibroPagos(plataforma::Conexión& c);

// Moves the vouchers accounts (SWFormaPago 2) that post to the banks' 111005,
// as the earlier demo and new companies set them, to the vouchers' receivable
// 138095, which goes into the chart. Answers what it changed, one
// "NAME: account" a payment account.
QStringList LlevarValesACuentaPropia(plataforma::Conexión& c);

}  // namespace basedatos

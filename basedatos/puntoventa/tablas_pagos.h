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
// 8 card, 11 vouchers). Repeatable.
void CargarCuentasPagoDemo(plataforma::Conexión& c);

}  // namespace basedatos

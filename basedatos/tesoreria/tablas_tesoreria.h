#pragma once
// The treasury's lists: what customers and suppliers still owe or are owed, from
// the documents and the payments already made, and the lookups of the payment
// voucher and cash receipt editors.
//
// Two conventions hold for the payment lines, as the till writes them:
//  - a cash receipt line settles Valor + Retención + Descuento of the invoice it
//    names (Valor is the money received; the invoice's SaldoFactura falls by the
//    three), and a line with SWNotaDébito 1 applies a customer note instead;
//  - a payment voucher line settles Valor of the purchase it names (Valor is the
//    gross amount; the money paid out is Valor − Retención − Descuento).
// Void vouchers and receipts (SwAnulado 1) settle nothing.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasTesorería();
std::vector<Vista> VistasTesorería();

}  // namespace basedatos

#pragma once
// The treasury's lists: what customers and suppliers still owe or are owed, from
// the documents and the payments already made, and the lookups of the payment
// voucher and cash receipt editors.
//
// Two conventions hold for the payment lines, as the till writes them:
//  - a cash receipt line settles Valor + Retención + Descuento of the invoice it
//    names (Valor is the money received; the invoice's SaldoFactura falls by the
//    three), and a line with SWNotaDébito 1 applies a customer note instead
//    (negative), or a supplier note when SwNotaProveedor is also 1 (positive);
//  - a payment voucher line settles Valor of the purchase it names (Valor is the
//    gross amount; the money paid out is Valor − Retención − Descuento); a line
//    with SWNotaDébito 1 applies a supplier note (negative), one with
//    SwNotaCredito 1 pays out a customer note (positive).
// Void vouchers and receipts (SwAnulado 1) settle nothing.
#include "basedatos/esquema.h"

#include <QDate>
#include <QString>
#include <vector>

namespace basedatos {

// A day's number, the same on both engines: NúmeroDía(b) − NúmeroDía(a) is the
// days from a to b. DíasDesdeSql gives the SQL of that number for a date column
// (NULL for NULL), NúmeroDía the number of a date computed here, so that a list
// counts days up to the workstation's own date.
QString DíasDesdeSql(const QString& columna);
long long NúmeroDía(const QDate& fecha);

std::vector<Tabla> TablasTesorería();
std::vector<Vista> VistasTesorería();

}  // namespace basedatos

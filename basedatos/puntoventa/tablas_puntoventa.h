#pragma once
// The tables of the point of sale: the cashiers' cash days, the recipes that a
// dish discharges from stock, and the kitchen queue. They join the company
// schema next to TablasEmpresa(), with the index that keeps one open account
// per table.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasPuntoVenta();

// Statements run on every upgrade, on both engines: the partial unique index of
// open accounts (a table's account that is neither paid nor void).
std::vector<QString> GuionesPuntoVenta();

// The condition that makes an invoice a table's open account, as the index and
// every look-up of it write it.
inline const QString kCuentaAbierta = QStringLiteral("IdMesa > 0 AND SwRegistrar = 0 AND IdEstado <> 2");

}  // namespace basedatos

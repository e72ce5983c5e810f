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

// The demo company's payment accounts (1 cash, 2 bank, 3 transfer, 7 courtesy,
// 8 card, 11 vouchers). Repeatable.
void CargarCuentasPagoDemo(plataforma::Conexión& c);

}  // namespace basedatos

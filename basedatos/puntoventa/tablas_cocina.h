#pragma once
// The views of the kitchen queue (PuntoVentaListaCocina) and of the order
// station: what is left to send to the kitchen, the queue with its lines, one
// header per account and preparation place with its ready and delivered state,
// the waiters of the station, and the components of a dish.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Vista> VistasCocina();

// Statements run on every upgrade, on both engines: one queue row per order
// line (duplicates left by an older database are removed, keeping the first
// row, before the unique index is written).
std::vector<QString> GuionesCocina();

// The demo company's order station: the cashier also works as a waiter, and
// the dishes of the demo ask the churrasco's doneness and offer its sides.
void CargarDemoCocina(plataforma::Conexión& c);

}  // namespace basedatos

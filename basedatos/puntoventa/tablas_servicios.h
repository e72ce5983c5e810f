#pragma once
// Service orders sold by time: the orders (Servicios, keyed by their text code
// "SE" + six digits in IdFactura), their service lines, the vehicles an order
// may be made for, and the view of the open orders with the minutes each has
// left (TiempoFalta: whole minutes from now to the exit date and time, negative
// once past; NULL without an exit).
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasServicios();
// The view reads ContactosConsulta: it goes after the contact views.
std::vector<Vista> VistasServicios();
// Statements run on every upgrade: the unique order code.
std::vector<QString> GuionesServicios();
// PostgreSQL's MinutosHasta(date, text); SQLite's is registered from C++.
QString FuncionesServiciosPostgreSQL();
// Registers MinutosHasta for SQLite connections.
void RegistrarFuncionesServicios();

// The demo's time products (generic name "Tiempo", Mínimo the minutes).
void CargarDemoServicios(plataforma::Conexión& c);

}  // namespace basedatos

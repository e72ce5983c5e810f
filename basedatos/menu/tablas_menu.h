#pragma once
// The tables of the application menu and its surroundings: the catalogue of the
// program's forms, each user's rights and own menu groups, the support
// questions answered on the web, and the users' pending tasks with the monthly
// obligations that become tasks. They join the company schema next to
// TablasEmpresa(); the task list's procedure joins the registered procedures.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasMenu();
std::vector<Vista> VistasMenu();
// Registers "TareasUsuarioLlenar". Idempotent.
void RegistrarProcedimientosMenu();

}  // namespace basedatos

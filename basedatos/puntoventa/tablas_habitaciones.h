#pragma once
// The rooms of a floor that rents rooms: the rooms offered (Habitaciones, one
// per room tile of puntoVenta_Mesa, same Id), the reservations, the stays
// (check-in to check-out) and the guests of each stay; the views the
// reservations panel, its calendar and the list of pre-bills read. They join
// the company schema next to TablasPuntoVenta().
//
// A room has at most one open stay (SwSalida = 0): a partial unique index
// refuses a second one, also when two workstations check the same room in at
// the same moment.
#include "basedatos/esquema.h"

#include <QString>
#include <optional>
#include <vector>

namespace basedatos {

std::vector<Tabla> TablasHabitaciones();
std::vector<Vista> VistasHabitaciones();
// Statements run on every upgrade, on both engines: the index of open stays.
std::vector<QString> GuionesHabitaciones();

// Demo rooms (the tiles of the rooms salon), two guests and reservations in the
// current month.
void CargarHabitacionesDemo(plataforma::Conexión& c);

// A check-in: the stay's row of HabitacionesIngresos.
struct IngresoHabitación {
    plataforma::Valor idHabitación;
    plataforma::Valor idUsuario;
    plataforma::Valor idReserva = 0;
    plataforma::Valor idCliente = 0;
    // Departure proposed at check-in (the 8.141 form writes today); NULL leaves it unset.
    plataforma::Valor salida = plataforma::Valor::Nulo();
};

// The message of a refused second check-in.
inline const QString kHabitaciónOcupada =
    QStringLiteral("La habitación ya tiene un ingreso abierto; registre la salida antes de un nuevo ingreso");

// Inserts the stay and answers its Numero; nothing when the room already has an
// open stay (the index refused it, or it was there before). Other database
// errors are thrown as ErrorBaseDatos.
std::optional<qint64> RegistrarIngresoHabitación(plataforma::Conexión& c, const IngresoHabitación& ingreso);

// The open stay of a room: its Numero, or nothing.
std::optional<qint64> IngresoAbiertoHabitación(plataforma::Conexión& c, const plataforma::Valor& idHabitación);

}  // namespace basedatos

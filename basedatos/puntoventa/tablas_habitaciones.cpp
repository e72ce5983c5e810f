#include "basedatos/puntoventa/tablas_habitaciones.h"

#include <QDate>

namespace basedatos {

using plataforma::Conexión;
using plataforma::Valor;

namespace {

using namespace tipos;

// The date parts of a date column as text, the same on both engines (a date
// reads back as "yyyy-MM-dd" on each): the year "2024", the month "03" and the
// day of the month as a number.
QString Año(const QString& columna) { return QStringLiteral("SUBSTR(CAST(%1 AS TEXT), 1, 4)").arg(columna); }
QString Mes(const QString& columna) { return QStringLiteral("SUBSTR(CAST(%1 AS TEXT), 6, 2)").arg(columna); }
QString Día(const QString& columna) {
    return QStringLiteral("CAST(SUBSTR(CAST(%1 AS TEXT), 9, 2) AS INTEGER)").arg(columna);
}

const QString kIngresoAbierto = QStringLiteral("SwSalida = 0");

}  // namespace

std::vector<Tabla> TablasHabitaciones() {
    return {
        // The rooms offered: Id is the puntoVenta_Mesa id of the room's tile, so
        // that a check-in marks that tile occupied.
        {QStringLiteral("Habitaciones"),
         {
             {"Id", Clave},
             {"NombreHabitacion", Texto},
         }},
        // One row per reservation: who booked it, when, the stay's first and
        // last day, the customer, the room and the number of persons.
        {QStringLiteral("HabitacionesReservas"),
         {
             {"Numero", Id},
             {"IdUsuario", Entero},
             {"Fecha", Fecha, Ahora},
             {"FechaInicio", Fecha, SinDefecto},
             {"FechaFin", Fecha, SinDefecto},
             {"IdCliente", Entero},
             {"IdHabitacion", Entero},
             {"Personas", Entero},
         },
         {{{"FechaInicio"}}, {{"IdHabitacion"}}}},
        // One row per stay, from check-in to check-out (SwSalida 1). IdReserva is
        // the reservation it came from, 0 for a guest without one.
        {QStringLiteral("HabitacionesIngresos"),
         {
             {"Numero", Id},
             {"IdHabitacion", Entero},
             {"IdUsuario", Entero},
             {"IdReserva", Entero},
             {"IdCliente", Entero},
             {"Ingreso", FechaHora, Ahora},
             {"Salida", FechaHora, SinDefecto},
             {"Dias", Entero},
             {"Personas", Entero},
             {"SwSalida", Sw},
         },
         {{{"IdReserva"}}}},
        // The guests of a stay (IdIngreso is the stay's Numero), each a contact.
        {QStringLiteral("HabitacionesHuespedes"),
         {
             {"Numero", Id},
             {"IdIngreso", Entero},
             {"IdCliente", Entero},
             {"IdUsuario", Entero},
         },
         {{{"IdIngreso"}}}},
    };
}

std::vector<Vista> VistasHabitaciones() {
    const QString inicio = QStringLiteral("r.FechaInicio");
    return {
        // Every reservation with its customer's and room's names, the day, month
        // and year of its first day (what the calendar filters on) and whether
        // the guest has yet to check in (SwPendiente 1).
        {QStringLiteral("ReservasCosulta"),
         QStringLiteral("SELECT r.Numero, r.Fecha, COALESCE(k.Nombre, '') AS Cliente, "
                        "COALESCE(h.NombreHabitacion, '') AS NombreHabitacion, r.FechaInicio, r.FechaFin, "
                        "CASE WHEN EXISTS (SELECT 1 FROM HabitacionesIngresos i WHERE i.IdReserva = r.Numero) "
                        "THEN 0 ELSE 1 END AS SwPendiente, "
                        "r.IdHabitacion, r.IdCliente, r.Personas, r.IdUsuario, "
                        "%1 AS día, %2 AS Mes, %3 AS Año "
                        "FROM HabitacionesReservas r "
                        "LEFT JOIN ContactosConsulta k ON k.IdContacto = r.IdCliente "
                        "LEFT JOIN Habitaciones h ON h.Id = r.IdHabitacion")
             .arg(Día(inicio), Mes(inicio), Año(inicio)),
         {"Numero", "Fecha", "Cliente", "NombreHabitacion", "FechaInicio", "FechaFin", "SwPendiente", "IdHabitacion",
          "IdCliente", "Personas", "IdUsuario", "día", "Mes", "Año"}},
        // Reservations per first day: what the calendar marks. Total is the
        // number of reservations that start that day.
        {QStringLiteral("ReservasTotalDia"),
         QStringLiteral("SELECT %1 AS Año, %2 AS Mes, %3 AS Día, COUNT(*) AS Total "
                        "FROM HabitacionesReservas WHERE FechaInicio IS NOT NULL GROUP BY %1, %2, %3")
             .arg(Año(QStringLiteral("FechaInicio")), Mes(QStringLiteral("FechaInicio")), Día(QStringLiteral("FechaInicio"))),
         {"Año", "Mes", "Día", "Total"}},
        // The recorded pre-bills, for their list.
        {QStringLiteral("FacturasPrecuentaConsulta"),
         QStringLiteral("SELECT p.IdFactura, p.MesaNombre, p.ValorFactura, p.ValorPropina, p.Ico, p.FechaHora "
                        "FROM FacturasPrecuenta p"),
         {"IdFactura", "MesaNombre", "ValorFactura", "ValorPropina", "Ico", "FechaHora"}},
    };
}

std::vector<QString> GuionesHabitaciones() {
    return {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_HabitacionesIngresos_Abierto "
                           "ON HabitacionesIngresos (IdHabitacion) WHERE ") +
            kIngresoAbierto};
}

std::optional<qint64> IngresoAbiertoHabitación(Conexión& c, const Valor& idHabitación) {
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT Numero FROM HabitacionesIngresos WHERE IdHabitacion = ? AND ") + kIngresoAbierto,
        {idHabitación});
    if (r.Fin()) return std::nullopt;
    return r.Campo(0).Entero();
}

std::optional<qint64> RegistrarIngresoHabitación(Conexión& c, const IngresoHabitación& ingreso) {
    if (IngresoAbiertoHabitación(c, ingreso.idHabitación)) return std::nullopt;
    try {
        Valor numero;
        // Inside its own (nested) transaction, so that a refused insert leaves an
        // outer transaction usable on PostgreSQL.
        plataforma::EnTransacción(c, [&] {
            numero = c.InsertarDevolviendoId(
                QStringLiteral("INSERT INTO HabitacionesIngresos (IdHabitacion, IdUsuario, IdReserva, IdCliente, Salida) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {ingreso.idHabitación, ingreso.idUsuario, ingreso.idReserva, ingreso.idCliente, ingreso.salida},
                QStringLiteral("Numero"));
        });
        return numero.Entero();
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Another workstation checked the room in between: the index refused ours.
        if (e.Categoría() == plataforma::CategoríaError::SentenciaRechazada &&
            IngresoAbiertoHabitación(c, ingreso.idHabitación))
            return std::nullopt;
        throw;
    }
}

void CargarHabitacionesDemo(Conexión& c) {
    // The rooms are the tiles of the rooms salons.
    c.Ejecutar(QStringLiteral("INSERT INTO Habitaciones (Id, NombreHabitacion) "
                              "SELECT m.Id, m.NombreGenerico FROM puntoVenta_Mesa m "
                              "JOIN PuntoVentaSalones s ON s.Id = m.IdSalon "
                              "WHERE s.SwTipoSalon = 3 AND NOT EXISTS (SELECT 1 FROM Habitaciones h WHERE h.Id = m.Id)"));
    // Two demo people become customers, so that they can be booked.
    for (int cliente : {11, 12})
        c.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario) SELECT ?, 1 WHERE EXISTS "
                                  "(SELECT 1 FROM Contactos WHERE IdContacto = ?) AND NOT EXISTS "
                                  "(SELECT 1 FROM Clientes WHERE IdCliente = ?)"),
                   {cliente, cliente, cliente});
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Id FROM Habitaciones ORDER BY Id LIMIT 2"));
    QList<qint64> habitaciones;
    for (; !r.Fin(); r.MoverSiguiente()) habitaciones << r.Campo(0).Entero();
    if (habitaciones.size() < 2) return;
    if (c.Consultar(QStringLiteral("SELECT count(*) FROM HabitacionesReservas")).Campo(0).Entero() > 0) return;
    // Reservations in the current month, so that the calendar shows marked days.
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    struct Reserva {
        int díaInicio;
        int noches;
        int cliente;
        int habitación;
        int personas;
    } reservas[] = {{5, 2, 11, 0, 2}, {5, 3, 12, 1, 1}, {18, 1, 11, 1, 2}};
    for (const Reserva& x : reservas) {
        const QDate inicio = primero.addDays(x.díaInicio - 1);
        c.Ejecutar(QStringLiteral("INSERT INTO HabitacionesReservas (IdUsuario, Fecha, FechaInicio, FechaFin, IdCliente, "
                                  "IdHabitacion, Personas) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                   {primero, inicio, inicio.addDays(x.noches), x.cliente, habitaciones[x.habitación], x.personas});
    }
}

}  // namespace basedatos

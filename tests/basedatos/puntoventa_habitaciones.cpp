// Rooms on both engines: one open stay per room whichever workstation checks it
// in, the reservation views the calendar and the reservations panel read, and
// the demo rooms.
#include "basedatos/puntoventa/tablas_habitaciones.h"
#include "soporte/bases_prueba.h"

#include <QDate>
#include <map>

namespace {

using plataforma::Conexión;
using plataforma::ErrorBaseDatos;

// Keeps one demo database per engine for the whole run, so later tests meet the rows that earlier
// ones left. Whatever BaseDemo returns is stored, a null pointer included, and handed back without
// a second attempt.
std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

// Opens a second connection to the database that c already uses, found by its name, to play the
// other workstation. Each engine needs its own opener, but both reach the same rows.
std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c.NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c.NombreBaseDatos()));
}

class Habitaciones : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // The database is shared between tests, so stays and reservations are emptied here; an open
    // stay left by one test would make the next check-in to that room fail.
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        c_->Ejecutar("DELETE FROM HabitacionesIngresos");
        c_->Ejecutar("DELETE FROM HabitacionesReservas");
    }
    // Counts the stays of a room that have no check-out, SwSalida = 0. The rule under test is that
    // this is at most 1.
    long long AbiertosDe(int habitación) {
        return c_->Consultar("SELECT count(*) FROM HabitacionesIngresos WHERE IdHabitacion = ? AND SwSalida = 0",
                             {habitación})
            .Campo(0)
            .Entero();
    }
    std::shared_ptr<Conexión> c_;
};

TEST_P(Habitaciones, DosEstacionesRegistranLaMismaHabitacionYQuedaUnaEstadia) {
    std::shared_ptr<Conexión> otra = OtraConexión(*c_);
    const auto primera = basedatos::RegistrarIngresoHabitación(*c_, {16, 1, 0, 11});
    ASSERT_TRUE(primera.has_value());
    // The second workstation is refused, by the check and, written directly, by the index.
    EXPECT_FALSE(basedatos::RegistrarIngresoHabitación(*otra, {16, 2, 0, 12}).has_value());
    // The row leaves SwSalida to its default, which has to mean an open stay for the index to
    // refuse it.
    EXPECT_THROW(otra->Ejecutar("INSERT INTO HabitacionesIngresos (IdHabitacion, IdUsuario) VALUES (16, 2)"),
                 ErrorBaseDatos);
    // Inside an open transaction the refusal leaves the transaction usable.
    otra->Comenzar();
    // PostgreSQL blocks a transaction after a failed statement until it is rolled back, so the
    // refusal has to come back as an empty result. The check-in to room 17 on the next line would
    // fail otherwise.
    EXPECT_FALSE(basedatos::RegistrarIngresoHabitación(*otra, {16, 2}).has_value());
    EXPECT_TRUE(basedatos::RegistrarIngresoHabitación(*otra, {17, 2}).has_value());
    otra->Confirmar();
    EXPECT_EQ(AbiertosDe(16), 1);
    EXPECT_EQ(AbiertosDe(17), 1);
    // The refused attempts must not have replaced the stay: the room's open one is still the
    // first, seen here from the other connection.
    EXPECT_EQ(basedatos::IngresoAbiertoHabitación(*otra, 16), primera);

    // After the check-out the room takes a new stay.
    c_->Ejecutar("UPDATE HabitacionesIngresos SET SwSalida = 1, Salida = CURRENT_TIMESTAMP WHERE Numero = ?", {*primera});
    const auto segunda = basedatos::RegistrarIngresoHabitación(*otra, {16, 2, 0, 12});
    ASSERT_TRUE(segunda.has_value());
    EXPECT_NE(*segunda, *primera);
    EXPECT_EQ(AbiertosDe(16), 1);
    // The stay records its arrival by itself.
    EXPECT_FALSE(c_->Consultar("SELECT Ingreso FROM HabitacionesIngresos WHERE Numero = ?", {*segunda}).Campo(0).EsNulo());
}

TEST_P(Habitaciones, LasVistasDeReservasPorDiaMesYAño) {
    const QString reserva = "INSERT INTO HabitacionesReservas (IdUsuario, FechaInicio, FechaFin, IdCliente, IdHabitacion, "
                            "Personas) VALUES (1, ?, ?, ?, ?, 2)";
    c_->Ejecutar(reserva, {QDate(2024, 2, 5), QDate(2024, 2, 7), 11, 16});
    c_->Ejecutar(reserva, {QDate(2024, 2, 5), QDate(2024, 2, 6), 12, 17});
    c_->Ejecutar(reserva, {QDate(2024, 2, 29), QDate(2024, 3, 2), 11, 18});
    c_->Ejecutar(reserva, {QDate(2024, 12, 5), QDate(2024, 12, 6), 11, 18});
    // A row with null dates must neither break the views nor be counted under some month; the
    // totals below leave it out.
    c_->Ejecutar("INSERT INTO HabitacionesReservas (IdUsuario) VALUES (1)");  // no dates yet

    plataforma::Registros r =
        c_->Consultar("SELECT Día, Total FROM ReservasTotalDia WHERE Mes = ? AND Año = ? ORDER BY Día", {"02", "2024"});
    std::vector<std::pair<long long, long long>> días;
    for (; !r.Fin(); r.MoverSiguiente()) días.emplace_back(r.Campo("Día").Entero(), r.Campo("Total").Entero());
    // Two reservations start on 5 February and one on the 29th. The one of 5 December shares its
    // day number with the first two, so a view that grouped by day without the month would give 3.
    EXPECT_EQ(días, (std::vector<std::pair<long long, long long>>{{5, 2}, {29, 1}}));

    // The panel lists a day or a whole month; a reservation not yet checked in is pending.
    const long long numero =
        c_->Consultar("SELECT Numero FROM ReservasCosulta WHERE día = ? AND Mes = ? AND Año = ? AND IdHabitacion = 16",
                      {5, "02", "2024"})
            .Campo(0)
            .Entero();
    EXPECT_EQ(c_->Consultar("SELECT count(*) FROM ReservasCosulta WHERE Mes = ? AND Año = ?", {"02", "2024"}).Campo(0).Entero(), 3);
    plataforma::Registros fila = c_->Consultar("SELECT * FROM ReservasCosulta WHERE Numero = ?", {numero});
    EXPECT_EQ(fila.Campo("Cliente").Texto(), "Luis Alberto Gómez Ruiz");
    EXPECT_EQ(fila.Campo("NombreHabitacion").Texto(), "HABITACIÓN 101");
    EXPECT_EQ(fila.Campo("SwPendiente").Entero(), 1);
    EXPECT_EQ(fila.Campo("FechaFin").Fecha(), QDate(2024, 2, 7));
    // The third value is the reservation being honoured, 0 in the check-ins without one. Passing
    // it is what turns SwPendiente from 1 to 0 in the view.
    ASSERT_TRUE(basedatos::RegistrarIngresoHabitación(*c_, {16, 1, numero, 11}).has_value());
    EXPECT_EQ(c_->Consultar("SELECT SwPendiente FROM ReservasCosulta WHERE Numero = ?", {numero}).Campo(0).Entero(), 0);
}

TEST_P(Habitaciones, LaDemoOfreceLasHabitacionesDelSalonDeHabitaciones) {
    plataforma::Registros r = c_->Consultar(
        "SELECT h.Id, h.NombreHabitacion, m.NombreGenerico FROM Habitaciones h JOIN puntoVenta_Mesa m ON m.Id = h.Id "
        "JOIN PuntoVentaSalones s ON s.Id = m.IdSalon WHERE s.SwTipoSalon = 3 ORDER BY h.Id");
    // Counting the rows keeps the test from passing on an empty result, where the name comparison
    // in the loop would not run at all.
    int n = 0;
    for (; !r.Fin(); r.MoverSiguiente(), ++n) EXPECT_EQ(r.Campo(1).Texto(), r.Campo(2).Texto());
    EXPECT_EQ(n, 3);
    // The pre-bill list reads its view.
    c_->Ejecutar("DELETE FROM FacturasPrecuenta WHERE IdFactura = 990");
    // SetUp does not clear this table, so the test removes its own row 990 both before, in case an
    // earlier run stopped halfway, and after.
    c_->Ejecutar("INSERT INTO FacturasPrecuenta (IdFactura, ValorFactura, MesaNombre) VALUES (990, 45000, 'MESA 3')");
    plataforma::Registros p = c_->Consultar("SELECT MesaNombre, ValorFactura FROM FacturasPrecuentaConsulta WHERE IdFactura = 990");
    EXPECT_EQ(p.Campo("MesaNombre").Texto(), "MESA 3");
    EXPECT_EQ(p.Campo("ValorFactura").Decimal(), *plataforma::Decimal::Leer("45000"));
    c_->Ejecutar("DELETE FROM FacturasPrecuenta WHERE IdFactura = 990");
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, Habitaciones);

}  // namespace

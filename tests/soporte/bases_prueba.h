#pragma once
// Fresh company databases for tests: an SQLite file in a temporary folder, and a
// new database in the throw-away PostgreSQL cluster that the test command starts
// (ORBELIA_PG_HOST, ORBELIA_PG_PORT, ORBELIA_PG_USER). Without that cluster the
// PostgreSQL variant answers nullptr and the test skips itself.
#include "plataforma/conexion.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <memory>

namespace pruebas {

// An empty SQLite database (no schema) in a new temporary file.
std::shared_ptr<plataforma::Conexión> SQLiteVacía();
// An empty PostgreSQL database; nullptr when no cluster is configured.
std::shared_ptr<plataforma::Conexión> PostgreSQLVacía();
// True when the PostgreSQL cluster of the test command is configured.
bool HayPostgreSQL();
plataforma::DatosConexión DatosPostgreSQL(const QString& baseDatos);

// Both engines, for parameterised tests: "sqlite" and "postgresql".
enum class MotorPrueba { SQLite, PostgreSQL };
std::shared_ptr<plataforma::Conexión> BaseVacía(MotorPrueba motor);
// A database with the current schema (and no demo data).
std::shared_ptr<plataforma::Conexión> BaseConEsquema(MotorPrueba motor);
// A database with the current schema and the demo company.
std::shared_ptr<plataforma::Conexión> BaseDemo(MotorPrueba motor);
const char* NombreMotor(MotorPrueba motor);
// The engine's name as the name of a parameterised test.
inline std::string NombreDePrueba(const ::testing::TestParamInfo<MotorPrueba>& i) { return NombreMotor(i.param); }

}  // namespace pruebas

// Runs a suite parameterised by MotorPrueba on both engines, each test named
// after its engine ("sqlite", "postgresql").
#define INSTANCIAR_EN_AMBOS_MOTORES(Prefijo, Fixture)                                                   \
    INSTANTIATE_TEST_SUITE_P(Prefijo, Fixture,                                                          \
                             ::testing::Values(pruebas::MotorPrueba::SQLite, pruebas::MotorPrueba::PostgreSQL), \
                             pruebas::NombreDePrueba)

// In a test body: skips when the engine is PostgreSQL and no cluster is configured.
#define SALTAR_SIN_MOTOR(conexion)                                                            \
    do {                                                                                      \
        if (!(conexion)) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)"; \
    } while (0)

#pragma once
// The company database: its schema (one definition per table, from which the DDL
// of both engines comes), its version and upgrade, its procedures and scalar
// functions, and the demo company.
#include "plataforma/conexion.h"

#include <QStringList>
#include <memory>

namespace basedatos {

// Registers the database's procedures and scalar functions with the platform's
// registry. Idempotent; AbrirBaseDatosEmpresa calls it.
void RegistrarProcedimientosYFunciones();

// The schema version this program writes.
int VersiónActualEsquema();
// The version of an open database; 0 for an empty one.
int VersiónEsquema(plataforma::Conexión& c);
// Creates the schema in an empty database, or upgrades an older one to the
// current version without losing rows, in one transaction. Throws ErrorBaseDatos.
// Answers what the upgrade renamed or could not do (AplicarEsquema).
QStringList CrearOActualizarEsquema(plataforma::Conexión& c);

// Fills an empty company database with the demo restaurant (company, users,
// salons, tables, departments, products). Does nothing when it has a company.
void CargarDatosDemo(plataforma::Conexión& c);

// Opens a company database, registers the procedures and brings the schema up
// to date. Throws ErrorBaseDatos. `avisos` receives what the upgrade renamed or
// could not do (AplicarEsquema).
std::shared_ptr<plataforma::Conexión> AbrirBaseDatosEmpresa(const plataforma::DatosConexión& datos,
                                                            QStringList* avisos = nullptr);

}  // namespace basedatos

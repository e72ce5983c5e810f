/*
 * Hands each test a database of its own, so that tests never see each other's rows. One counter
 * numbers the databases of both engines, and the PostgreSQL path first creates the database
 * through an administrative connection and then opens it.
 */
#include "soporte/bases_prueba.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace pruebas {

namespace {
// Created on first use and kept until the program ends, when its destructor removes the folder
// with the SQLite files.
QTemporaryDir& CarpetaTemporal() {
    static QTemporaryDir carpeta;
    return carpeta;
}
QAtomicInt g_contador;
}  // namespace

bool HayPostgreSQL() { return !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST"); }

plataforma::DatosConexión DatosPostgreSQL(const QString& baseDatos) {
    plataforma::DatosConexión d;
    d.servidor = qEnvironmentVariable("ORBELIA_PG_HOST");
    d.puerto = qEnvironmentVariableIntValue("ORBELIA_PG_PORT");
    d.usuario = qEnvironmentVariable("ORBELIA_PG_USER", QStringLiteral("postgres"));
    d.baseDatos = baseDatos;
    return d;
}

std::shared_ptr<plataforma::Conexión> SQLiteVacía() {
    QString archivo = CarpetaTemporal().filePath(QStringLiteral("prueba_%1.db").arg(g_contador.fetchAndAddRelaxed(1)));
    return plataforma::AbrirSQLite(archivo);
}

std::shared_ptr<plataforma::Conexión> PostgreSQLVacía() {
    if (!HayPostgreSQL()) return nullptr;
    // The process id separates test programs running at once on one cluster; the counter separates
    // databases within one program.
    QString nombre = QStringLiteral("prueba_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(g_contador.fetchAndAddRelaxed(1));
    auto admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(QStringLiteral("postgres")));
    admin->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre);
    // PostgreSQL accepts an encoding other than the template's only when copying template0.
    admin->Ejecutar(QStringLiteral("CREATE DATABASE ") + nombre + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    return plataforma::AbrirPostgreSQL(DatosPostgreSQL(nombre));
}

std::shared_ptr<plataforma::Conexión> BaseVacía(MotorPrueba motor) {
    return motor == MotorPrueba::SQLite ? SQLiteVacía() : PostgreSQLVacía();
}

const char* NombreMotor(MotorPrueba motor) { return motor == MotorPrueba::SQLite ? "sqlite" : "postgresql"; }

}  // namespace pruebas

/*
 * Gives each login test a known set of users in a database that is expensive to build and
 * therefore shared. BaseDelMotor builds an engine's database on first request and keeps it, so
 * changes made by one test survive into the next, and SetUp rewrites the users each time. The
 * settings folder, the program variables and the shared connection are process-wide too; SetUp
 * prepares the first two and TearDown resets all three. Suites derive from ConBaseIngreso and are
 * instantiated with SESION_EN_AMBOS_MOTORES.
 */
#pragma once
// Fixture of the login tests: one company database per engine for the whole run
// (SQLite: a file in the data folder, where the login looks for it; PostgreSQL:
// a database of the test cluster), settings in a temporary folder, scripted
// dialogs, and the users below with passwords hashed once.
#include "baseria/sesion/claves.h"
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace pruebas_sesion {

struct BaseIngreso {
    std::shared_ptr<plataforma::Conexión> c;  // the test's own connection, for setting rows up
    QString servidor;                          // what the login is given
    QString base;
};

// For SQLite servidor stays empty and base is a file name alone. For the other engine c may come
// back null, and the caller must check it.
inline BaseIngreso CrearBaseIngreso(pruebas::MotorPrueba motor) {
    static int n = 0;
    BaseIngreso b;
    if (motor == pruebas::MotorPrueba::SQLite) {
        // The process id and the counter keep test programs running at the same time from sharing
        // a file.
        b.base = QStringLiteral("ingreso_%1_%2.db").arg(QCoreApplication::applicationPid()).arg(++n);
        const QString archivo = QDir(plataforma::CarpetaDatos()).filePath(b.base);
        QDir().mkpath(plataforma::CarpetaDatos());
        basedatos::RegistrarProcedimientosYFunciones();
        b.c = plataforma::AbrirSQLite(archivo, true);
        basedatos::CrearOActualizarEsquema(*b.c);
        basedatos::CargarDatosDemo(*b.c);
        return b;
    }
    b.c = pruebas::BaseDemo(motor);
    if (!b.c) return b;
    const plataforma::DatosConexión d = pruebas::DatosPostgreSQL(QString());
    // Server and port travel as one text: "db.local" with port 5433 gives "db.local:5433", and
    // without a positive port the name goes alone.
    b.servidor = d.puerto > 0 ? d.servidor + u':' + QString::number(d.puerto) : d.servidor;
    b.base = b.c->NombreBaseDatos();
    return b;
}

// A null connection is kept as well, so an unavailable engine is tried once. Map entries do not
// move, so the reference stays valid for the whole run.
inline BaseIngreso& BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, BaseIngreso> bases;
    auto it = bases.find(motor);
    if (it == bases.end()) it = bases.emplace(motor, CrearBaseIngreso(motor)).first;
    return it->second;
}

// Passwords of the fixture's users, hashed once for the whole run.
inline const QString& Hash(const QString& clave) {
    static std::map<QString, QString> hashes;
    auto it = hashes.find(clave);
    if (it == hashes.end()) it = hashes.emplace(clave, baseria::CifrarClave(clave)).first;
    return it->second;
}

inline const QString kAplicación = QStringLiteral("PruebaSesion");
// Holds both kinds of quote and a piece of SQL, so it matches only if it is handled as plain data
// throughout.
inline const QString kClaveComillas = QStringLiteral("a'b\"c' OR '1'='1");

class ConBaseIngreso : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        b_ = &BaseDelMotor(GetParam());
        // Must come first: everything that follows may dereference the connection. TearDown does
        // not use it.
        SALTAR_SIN_MOTOR(b_->c);
        // Set before any setting is saved, so that the values below land in the temporary folder
        // and not in the user's own settings.
        plataforma::FijarCarpetaConfiguración(config_.path());
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().NombreAplicación = kAplicación;
        if (GetParam() == pruebas::MotorPrueba::PostgreSQL) {
            // The workstation's role and password, as the set-up steps write them.
            const plataforma::DatosConexión pg = pruebas::DatosPostgreSQL(QString());
            plataforma::GuardarAjuste(kAplicación, QStringLiteral("Variables"), QStringLiteral("UsuarioBaseDatos"), pg.usuario);
            plataforma::GuardarAjuste(kAplicación, QStringLiteral("Variables"), QStringLiteral("ContraseñaBaseDatos"),
                                      pg.contraseña);
        }
        Usuarios();
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
        plataforma::FijarCarpetaConfiguración(QString());
    }

    // The users every test starts from.
    void Usuarios() {
        c().Ejecutar(QStringLiteral("DELETE FROM Usuarios"));
        const QString sql = QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Login, Clave, Habilitada, CambiarPróximo, SWAdministrador) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        const plataforma::Valor nulo = plataforma::Valor::Nulo();
        // Habilitada is 1 for Inactivo alone; the other users carry 0. NA and SinClave have a null
        // password.
        c().Ejecutar(sql, {0, "NA", nulo, 0, 0, 0});
        c().Ejecutar(sql, {1, "Admin", Hash("admin123"), 0, 0, 1});
        c().Ejecutar(sql, {2, "Cajero", Hash("caja1234"), 0, 0, 0});
        c().Ejecutar(sql, {3, "Inactivo", Hash("inac1234"), 1, 0, 0});
        c().Ejecutar(sql, {4, "Nuevo", Hash("nuevo123"), 0, 1, 0});
        c().Ejecutar(sql, {5, "Comillas", Hash(kClaveComillas), 0, 0, 0});
        c().Ejecutar(sql, {6, "SinClave", nulo, 0, 0, 0});
        // The one password stored as plain text, without going through Hash.
        c().Ejecutar(sql, {7, "Viejo", "claro123", 0, 0, 0});
        c().Ejecutar(sql, {8, "SA", Hash("sa-propia"), 0, 0, 1});
    }
    // A column name cannot be a bound parameter, so it is joined into the SQL and must come from
    // the test itself. An unknown id answers a default Valor.
    plataforma::Valor Columna(const QString& columna, int id) {
        plataforma::Registros r =
            c().Consultar(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Usuarios WHERE IdUsuario = ?"), {id});
        return r.Fin() ? plataforma::Valor() : r.Campo(0);
    }
    plataforma::Conexión& c() { return *b_->c; }
    bool EsPostgreSQL() const { return GetParam() == pruebas::MotorPrueba::PostgreSQL; }

    // Points into BaseDelMotor's map; the fixture does not own it.
    BaseIngreso* b_ = nullptr;
    QTemporaryDir config_;
    plataforma::DiálogosDePrueba diálogos_;
};

}  // namespace pruebas_sesion

#define SESION_EN_AMBOS_MOTORES(Fixture) INSTANCIAR_EN_AMBOS_MOTORES(Motores, Fixture)

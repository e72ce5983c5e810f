// Logging in to a new, empty database on both engines: the login offers to
// create the company (the demo or an empty one), says what it made, and
// Cancel makes nothing and does not log in.
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "basedatos/basedatos.h"
#include "basedatos/empresa_vacia.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Logs in as Admin to a database that has nothing in it, answers the offer to create a company in
// each of three ways, and checks the login's result, the messages and the tables that were filled.
// BaseNueva leaves in base_ and servidor_ what the login is given. Contar reads through the shared
// connection that a successful login leaves open, so it has to come after a login that returned 1.
const QString kAplicación = QStringLiteral("PruebaEmpresaNueva");

class EmpresaNueva : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        if (GetParam() == pruebas::MotorPrueba::PostgreSQL && !pruebas::HayPostgreSQL())
            GTEST_SKIP() << "PostgreSQL no disponible";
        plataforma::FijarCarpetaConfiguración(config_.path());
        // The reset has to come before the name is set, since it would wipe it. The settings below
        // are stored under that same name.
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().NombreAplicación = kAplicación;
        if (GetParam() == pruebas::MotorPrueba::PostgreSQL) {
            // The workstation's role and password, as the set-up steps write them.
            const plataforma::DatosConexión pg = pruebas::DatosPostgreSQL(QString());
            plataforma::GuardarAjuste(kAplicación, QStringLiteral("Variables"), QStringLiteral("UsuarioBaseDatos"), pg.usuario);
            plataforma::GuardarAjuste(kAplicación, QStringLiteral("Variables"), QStringLiteral("ContraseñaBaseDatos"),
                                      pg.contraseña);
        }
    }
    // The shared connection outlives a single test, so it is dropped here, before the fixture's
    // members are destroyed.
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }

    // A new database with nothing in it; what the login is given to reach it.
    void BaseNueva() {
        // Keeps counting across the tests of one process, so that together with the process id
        // each file name is new: process 4321 gives nueva_4321_1.db, then nueva_4321_2.db.
        static int n = 0;
        if (GetParam() == pruebas::MotorPrueba::SQLite) {
            base_ = QStringLiteral("nueva_%1_%2.db").arg(QCoreApplication::applicationPid()).arg(++n);
            QDir().mkpath(plataforma::CarpetaDatos());
            // The login refuses a file that does not exist, so the empty one is created
            // beforehand.
            plataforma::AbrirSQLite(QDir(plataforma::CarpetaDatos()).filePath(base_), true);
            servidor_.clear();
            return;
        }
        base_ = pruebas::PostgreSQLVacía()->NombreBaseDatos();
        const plataforma::DatosConexión d = pruebas::DatosPostgreSQL(QString());
        // The port is added only when one is set: db.local with port 5433 gives "db.local:5433",
        // and with port 0 just "db.local".
        servidor_ = d.puerto > 0 ? d.servidor + u':' + QString::number(d.puerto) : d.servidor;
    }
    long long Contar(const QString& sql) {
        return comun::ConexiónCompartida()->Consultar(sql).Campo(0).Entero();
    }

    QTemporaryDir config_;
    plataforma::DiálogosDePrueba diálogos_;
    QString base_, servidor_;
};

TEST_P(EmpresaNueva, ElIngresoOfreceCrearLaEmpresaYDiceQueHizo) {
    // "Admin" sets a password at the first login.
    baseria::ConductorModal clave([](QDialog& f) {
        auto* v = dynamic_cast<baseria::SubCambiarContraseña*>(&f);
        ASSERT_NE(v, nullptr);
        // Box 0 is left empty because the new Admin has no current password to confirm.
        v->TxtClave[1]->setText(QStringLiteral("nueva123"));
        v->TxtClave[2]->setText(QStringLiteral("nueva123"));
        v->Operación(1);
    });
    struct Caso {
        plataforma::Respuesta respuesta;
        short ingreso;
        const char* dicho;  // the message that says what was made; nullptr: nothing made
        bool productos;     // the demo's menu is there
    } casos[] = {
        {plataforma::Cancelar, 0, nullptr, false},
        {plataforma::No, 1, "Se creó una empresa vacía", false},
        {plataforma::Sí, 1, "Se creó la empresa de demostración", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(int(caso.respuesta));
        // Each answer needs its own database: once an answer has created a company, the login no
        // longer asks.
        BaseNueva();
        diálogos_->Limpiar();
        diálogos_->respuestas = {caso.respuesta};
        EXPECT_EQ(baseria::ValidarIngreso(QStringLiteral("Admin"), QString(), servidor_, base_, {}, {}), caso.ingreso);
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("no tiene ninguna empresa")));
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QFileInfo(base_).fileName()));
        if (!caso.dicho) {
            EXPECT_EQ(diálogos_->mensajes.size(), 1u);
            // Nothing was made: the next login asks again.
            plataforma::DatosConexión d;
            // The login was refused, so the check opens its own connection to the same database
            // instead of using the shared one.
            if (GetParam() == pruebas::MotorPrueba::SQLite)
                d.baseDatos = QDir(plataforma::CarpetaDatos()).filePath(base_);
            else
                d = pruebas::DatosPostgreSQL(base_);
            auto c = basedatos::AbrirBaseDatosEmpresa(d);
            EXPECT_FALSE(basedatos::TieneEmpresa(*c));
            continue;
        }
        EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(caso.dicho)));
        EXPECT_EQ(comun::VariablesBaseria().IdUsuario, QStringLiteral("1"));
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM EmpresasContables")), 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT SWFormatoPuntoVenta FROM OpcionesIniciales WHERE Id = 0")), 1);
        EXPECT_GT(Contar(QStringLiteral("SELECT count(*) FROM puntoVenta_Mesa")), 0);
        EXPECT_GT(Contar(QStringLiteral("SELECT count(*) FROM TablaCuentas")), 0);
        EXPECT_GT(Contar(QStringLiteral("SELECT count(*) FROM Impresión")), 0);
        // Both sides are booleans: the demo must have products and the empty company none, while
        // the tables checked above are filled in both.
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Productos")) > 0, caso.productos);
        // The company is there: the next login asks nothing.
        diálogos_->Limpiar();
        // "nueva123" is the password the handler above saved during the first login; the empty one
        // used there would no longer match.
        EXPECT_EQ(baseria::ValidarIngreso(QStringLiteral("Admin"), QStringLiteral("nueva123"), servidor_, base_, {}, {}), 1);
        EXPECT_TRUE(diálogos_->mensajes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, EmpresaNueva,
                         ::testing::Values(pruebas::MotorPrueba::SQLite, pruebas::MotorPrueba::PostgreSQL),
                         pruebas::NombreDePrueba);

}  // namespace

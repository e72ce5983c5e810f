// The login when the database answers with an error: an error is never taken
// for a missing user, and what failed is shown.
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ingreso.h"
#include "sesion_base_prueba.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace baseria;
using pruebas_sesion::ConBaseIngreso;

namespace {

class ErroresIngreso : public ConBaseIngreso {};
SESION_EN_AMBOS_MOTORES(ErroresIngreso);

// A database that refuses to store the hashes: the login goes on with the
// password as it is, and the administrator sees why it stays in clear.
TEST_P(ErroresIngreso, UnaClaveQueNoSePuedeCifrarSeAvisaYElIngresoSigue) {
    if (EsPostgreSQL())
        c().EjecutarGuion(QStringLiteral(
            "CREATE FUNCTION clave_bloqueada() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'Clave bloqueada'; END$$; "
            "CREATE TRIGGER clave_bloqueada BEFORE UPDATE OF Clave ON Usuarios FOR EACH ROW "
            "EXECUTE FUNCTION clave_bloqueada()"));
    else
        c().EjecutarGuion(QStringLiteral("CREATE TRIGGER clave_bloqueada BEFORE UPDATE OF Clave ON Usuarios "
                                         "BEGIN SELECT RAISE(ABORT, 'Clave bloqueada'); END"));
    for (const auto& [usuario, clave] : std::vector<std::pair<QString, QString>>{{"Viejo", "claro123"}, {"Cajero", "caja1234"}}) {
        SCOPED_TRACE(usuario.toStdString());
        diálogos_->Limpiar();
        EXPECT_EQ(ValidarIngreso(usuario, clave, b_->servidor, b_->base, {}, {}), 1);
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("Clave bloqueada")));
        EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith(QStringLiteral("No se pudieron cifrar")));
    }
    EXPECT_EQ(Columna("Clave", 7).Texto(), "claro123");
    c().EjecutarGuion(EsPostgreSQL() ? QStringLiteral("DROP TRIGGER clave_bloqueada ON Usuarios; DROP FUNCTION clave_bloqueada()")
                                     : QStringLiteral("DROP TRIGGER clave_bloqueada"));
}

QByteArray Huella(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One overwritten page of the users table: the login cannot tell whether
// "Admin" exists, so it creates nobody, lets nobody in and shows the error.
TEST(IngresoTablaDañada, NoCreaUsuariosNiDejaEntrar) {
    plataforma::DiálogosDePrueba diálogos;
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    comun::VariablesBaseria().NombreAplicación = pruebas_sesion::kAplicación;
    pruebas_sesion::BaseIngreso b = pruebas_sesion::CrearBaseIngreso(pruebas::MotorPrueba::SQLite);
    const long long página = b.c->Consultar("SELECT rootpage FROM sqlite_master WHERE name = 'Usuarios'").Campo(0).Entero();
    const long long tamaño = b.c->Consultar("PRAGMA page_size").Campo(0).Entero();
    const QString archivo = b.c->NombreBaseDatos();
    b.c.reset();
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((página - 1) * tamaño));
        f.write(QByteArray(int(tamaño), '\xA5'));
    }
    const QByteArray antes = Huella(archivo);
    for (const QString& usuario : {QStringLiteral("Admin"), QStringLiteral("Cajero")}) {
        SCOPED_TRACE(usuario.toStdString());
        diálogos->Limpiar();
        ConductorModal nadie([](QDialog&) { FAIL() << "no window may open"; });
        EXPECT_EQ(ValidarIngreso(usuario, "", "", QFileInfo(archivo).fileName(), {}, {}), 0);
        ASSERT_EQ(diálogos->mensajes.size(), 1u);
        EXPECT_EQ(diálogos->mensajes[0].estilo, plataforma::Crítico);
        EXPECT_NE(diálogos->mensajes[0].texto,
                  "El usuario o la contraseña no son correctas verifique sus datos e intentelo de nuevo");
        EXPECT_TRUE(comun::VariablesBaseria().IdUsuario.isEmpty());
    }
    comun::FijarConexiónCompartida(nullptr);
    EXPECT_EQ(Huella(archivo), antes);
    EXPECT_LE(QFileInfo(archivo + "-wal").size(), 0);
    comun::VariablesBaseria() = {};
    plataforma::FijarCarpetaConfiguración(QString());
}

}  // namespace

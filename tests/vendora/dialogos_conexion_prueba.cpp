// Recovering a lost server connection: the window tries again, each attempt
// within a few seconds, and the connection opened again replaces the lost one
// in place, so that every holder of the shared connection sees it. The progress
// window shows its bar.
#include "vendora/dialogos/revisar_conexion.h"

#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace vendora;

TEST(RevisarConexion, ElServidorQueVuelveSeRecuperaEnSitioYElQueNoNoSeEspera) {
    std::shared_ptr<plataforma::Conexión> empresa = pruebas::BaseConEsquema(pruebas::MotorPrueba::PostgreSQL);
    SALTAR_SIN_MOTOR(empresa);
    plataforma::DiálogosDePrueba diálogos;
    const QString base = empresa->NombreBaseDatos();
    empresa.reset();
    // The administrator works from the cluster's own database.
    std::shared_ptr<plataforma::Conexión> admin = plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(QStringLiteral("postgres")));
    const plataforma::DatosConexión datos = pruebas::DatosPostgreSQL(base);
    auto recuperable = std::make_shared<ConexiónRecuperable>(basedatos::AbrirBaseDatosEmpresa(datos), datos);
    comun::FijarConexiónCompartida(recuperable);
    std::shared_ptr<plataforma::Conexión> otroDueño = comun::ConexiónCompartida();  // as the control library keeps it

    // The server goes away for this database: the backend is ended and no new one is let in.
    const long long pid = recuperable->Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero();
    admin->Ejecutar(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS false").arg(base));
    admin->Consultar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    EXPECT_THROW(otroDueño->Consultar(QStringLiteral("SELECT 1")), plataforma::ErrorBaseDatos);

    RevisarConexiónFrm f;
    EXPECT_TRUE(f.TmrConexión->isActive());
    EXPECT_EQ(f.TmrConexión->interval(), 10000);
    QElapsedTimer reloj;
    reloj.start();
    f.TmrConexión_Timer();
    EXPECT_LT(reloj.elapsed(), 6000) << "cada intento tiene su límite";
    EXPECT_TRUE(f.Lbl->text().contains(QStringLiteral("Revisando la conexión"))) << f.Lbl->text().toStdString();
    EXPECT_FALSE(f.TmrInf->isActive());
    f.TmrConexión_Timer();  // a second failure fails the same way, without closing anything twice
    EXPECT_FALSE(f.TmrInf->isActive());
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("revisar_conexion.png")));

    admin->Ejecutar(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS true").arg(base));
    f.TmrConexión_Timer();
    EXPECT_TRUE(f.Lbl->text().contains(QStringLiteral("volvió. Puede seguir trabajando"))) << f.Lbl->text().toStdString();
    EXPECT_TRUE(f.Restaurada());
    EXPECT_TRUE(f.TmrInf->isActive());
    EXPECT_EQ(otroDueño->Consultar(QStringLiteral("SELECT 1")).Campo(0).Entero(), 1) << "el mismo objeto, ya abierto";
    EXPECT_EQ(comun::ConexiónCompartida(), otroDueño);
    f.TmrInf_Timer();
    EXPECT_TRUE(f.Cerrada());

    // A server that never answers: the attempt gives up within its limit.
    plataforma::DatosConexión perdido = datos;
    perdido.servidor = QStringLiteral("/tmp/orbelia-no-existe");
    ConexiónRecuperable nunca(plataforma::ConexiónSinAbrir(), perdido);
    QString razón;
    reloj.restart();
    EXPECT_FALSE(nunca.Reabrir(2, &razón));
    EXPECT_LT(reloj.elapsed(), 4000);
    EXPECT_FALSE(razón.isEmpty());
    comun::FijarConexiónCompartida(nullptr);
}

TEST(RevisarConexion, AceptarCierraSinConexion) {
    RevisarConexiónFrm f;
    f.Cmd_Click(1);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_FALSE(f.TmrConexión->isActive());
}

// The engine speaks English; the window says why in Spanish and keeps the
// engine's own words out of sight.
TEST(RevisarConexion, ElMotivoSeDiceEnEspañol) {
    struct Caso {
        const char* motor;
        const char* motivo;
    } casos[] = {
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally",
         "el servidor cerró la conexión"},
        {"FATAL:  terminating connection due to administrator command", "el servidor cerró la conexión"},
        {"connection to server at \"10.0.0.5\", port 5432 failed: Connection refused",
         "el servidor no acepta conexiones (puede estar apagado)"},
        {"could not translate host name \"caja\" to address: Name or service not known",
         "no se encontró el servidor en la red"},
        {"timeout expired", "el servidor no respondió a tiempo"},
        {"something else entirely", "el servidor de la base de datos no responde"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.motor);
        EXPECT_EQ(MotivoCaída(QString::fromUtf8(k.motor)), QString::fromUtf8(k.motivo));
    }
    RevisarConexiónFrm v(nullptr, QString::fromUtf8(casos[0].motor));
    EXPECT_TRUE(v.Lbl->text().contains(QStringLiteral("Motivo: el servidor cerró la conexión."))) << v.Lbl->text().toStdString();
    EXPECT_FALSE(v.Lbl->text().contains(QStringLiteral("server"))) << v.Lbl->text().toStdString();
    v.TmrConexión->stop();
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("conexion_motivo_espanol.png")));
}

TEST(LlenarRegistrosDatos, LaBarraMuestraElAvance) {
    LlenarRegistrosDatos v;
    v.Iniciar(200, 50, QStringLiteral("Cargando productos"));
    EXPECT_EQ(v.Progreso->maximum(), 200);
    EXPECT_EQ(v.Progreso->value(), 50);
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("llenar_registros_datos.png")));
    v.MostrarAvance(200, 150.6, QStringLiteral("Cargando productos"));
    EXPECT_EQ(v.Progreso->value(), 151);
    v.Finalizar();
    EXPECT_FALSE(v.isVisible());
}

}  // namespace

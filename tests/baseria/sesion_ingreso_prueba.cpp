// The login's user validation on both engines: one table of cases, then the
// effects that outlast a call (the forced-change flag, the upgrade of clear-text
// passwords) and the connection failures.
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ajustes_ingreso.h"
#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/seguridad_lib.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "baseria/editores/diario_edicion.h"
#include "sesion_base_prueba.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>

using namespace baseria;
using pruebas_sesion::ConBaseIngreso;
using pruebas_sesion::kClaveComillas;

namespace {

const QString kUsuarioOClave =
    QStringLiteral("El usuario o la contraseña no son correctas verifique sus datos e intentelo de nuevo");
const QString kDeshabilitada = QStringLiteral("La cuenta esta deshabilitada consulta con su administrador");
const QString kSinConexión = QStringLiteral("No pudo establecer una conexión con el servidor");

// What the user does in the password window when the login opens it.
enum class Cambio { NoSeAbre, Grabar, Cancelar };
enum class Motores { Ambos, SoloSQLite, SoloPostgreSQL };

struct Caso {
    const char* nombre;
    QString usuario;
    QString clave;
    Cambio cambio;
    short esperado;
    QString id;       // the session's user id after a successful login
    QString mensaje;  // the one message shown, empty for none
    Motores motores = Motores::Ambos;
};

// Answers the password window as the case says, and counts how often it opened.
struct Ventanilla {
    Cambio cambio;
    QString actual;
    int abierta = 0;
    ConductorModal conductor{[this](QDialog& f) {
        auto* v = dynamic_cast<SubCambiarContraseña*>(&f);
        ASSERT_NE(v, nullptr);
        ++abierta;
        if (cambio != Cambio::Grabar) {
            v->Operación(0);
            return;
        }
        v->TxtClave[0]->setText(actual);
        v->TxtClave[1]->setText(QStringLiteral("otra-clave"));
        v->TxtClave[2]->setText(QStringLiteral("otra-clave"));
        v->Operación(1);
    }};
};

class ValidarIngresoPrueba : public ConBaseIngreso {};
SESION_EN_AMBOS_MOTORES(ValidarIngresoPrueba);

TEST_P(ValidarIngresoPrueba, TablaDeCasos) {
    const QString largo(10000, u'x');
    const std::vector<Caso> casos = {
        {"clave correcta", "Cajero", "caja1234", Cambio::NoSeAbre, 1, "2", ""},
        {"el nombre sin importar mayúsculas", "cAJERO", "caja1234", Cambio::NoSeAbre, 1, "2", ""},
        {"clave errada", "Cajero", "caja12345", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"clave en otras mayúsculas", "Cajero", "CAJA1234", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"clave vacía", "Cajero", "", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"usuario que no existe", "Nadie", "caja1234", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"cuenta deshabilitada", "Inactivo", "inac1234", Cambio::NoSeAbre, 0, "", kDeshabilitada},
        {"deshabilitada con clave errada no se delata", "Inactivo", "x", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"cambio forzado grabado", "Nuevo", "nuevo123", Cambio::Grabar, 1, "4", ""},
        {"cambio forzado cancelado", "Nuevo", "nuevo123", Cambio::Cancelar, 0, "", ""},
        {"NA nunca entra", "NA", "", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"ADMIN con su propia clave", "ADMIN", "admin123", Cambio::NoSeAbre, 1, "1", ""},
        {"admin con clave errada", "admin", "Lomu8375", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"clave con comillas", "Comillas", kClaveComillas, Cambio::NoSeAbre, 1, "5", ""},
        {"comillas no abren otra cuenta", "Cajero", "' OR '1'='1", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"usuario con comillas", "x' OR '1'='1' --", "caja1234", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"usuario muy largo", largo, largo, Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"sin clave aún: pone una", "SinClave", "", Cambio::Grabar, 1, "6", ""},
        {"sin clave aún: cancela", "SinClave", "", Cambio::Cancelar, 0, "", ""},
        {"sin clave aún: otra clave no entra", "SinClave", "algo", Cambio::NoSeAbre, 0, "", kUsuarioOClave},
        {"clave aún en claro", "Viejo", "claro123", Cambio::NoSeAbre, 1, "7", ""},
        {"SA en SQLite es un usuario más", "SA", "sa-propia", Cambio::NoSeAbre, 1, "8", "", Motores::SoloSQLite},
        {"SA en SQLite con clave errada", "sa", "Lomu8375", Cambio::NoSeAbre, 0, "", kUsuarioOClave,
         Motores::SoloSQLite},
    };
    for (const Caso& caso : casos) {
        if (caso.motores == (EsPostgreSQL() ? Motores::SoloSQLite : Motores::SoloPostgreSQL)) continue;
        SCOPED_TRACE(caso.nombre);
        Usuarios();
        diálogos_->Limpiar();
        comun::VariablesBaseria().IdUsuario.clear();
        Ventanilla ventanilla{caso.cambio, caso.clave};
        EXPECT_EQ(ValidarIngreso(caso.usuario, caso.clave, b_->servidor, b_->base, QString(), QString()),
                  caso.esperado);
        EXPECT_EQ(ventanilla.abierta, caso.cambio == Cambio::NoSeAbre ? 0 : 1);
        if (caso.mensaje.isEmpty()) {
            EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
        } else {
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, caso.mensaje);
            EXPECT_EQ(diálogos_->mensajes[0].título,
                      caso.mensaje == kDeshabilitada ? QStringLiteral("usuario invalido") : QStringLiteral("Datos invalidos"));
        }
        if (caso.esperado == 1) {
            EXPECT_EQ(comun::VariablesBaseria().IdUsuario, caso.id);
            EXPECT_EQ(comun::VariablesBaseria().Catalogo, b_->base);
            EXPECT_EQ(comun::VariablesBaseria().UsuarioNombre, caso.usuario);
            EXPECT_TRUE(comun::ConexiónCompartida()->Abierta());
            EXPECT_FALSE(comun::VariablesBaseria().StrConexión.contains(QStringLiteral("Lomu8375")));
        }
    }
}

TEST_P(ValidarIngresoPrueba, ElCambioForzadoSeBorraSoloAlGrabar) {
    {
        Ventanilla cancelar{Cambio::Cancelar, "nuevo123"};
        EXPECT_EQ(ValidarIngreso("Nuevo", "nuevo123", b_->servidor, b_->base, {}, {}), 0);
    }
    EXPECT_EQ(Columna("CambiarPróximo", 4).Entero(), 1);
    {
        Ventanilla grabar{Cambio::Grabar, "nuevo123"};
        EXPECT_EQ(ValidarIngreso("Nuevo", "nuevo123", b_->servidor, b_->base, {}, {}), 1);
        EXPECT_EQ(comun::VariablesBaseria().CambiarClave, 1);
    }
    EXPECT_EQ(Columna("CambiarPróximo", 4).Entero(), 0);
    // The new password is the one that works now, and it is kept as a hash.
    EXPECT_TRUE(EsClaveCifrada(Columna("Clave", 4).Texto()));
    Ventanilla ninguna{Cambio::NoSeAbre, ""};
    EXPECT_EQ(ValidarIngreso("Nuevo", "nuevo123", b_->servidor, b_->base, {}, {}), 0);
    EXPECT_EQ(ValidarIngreso("Nuevo", "otra-clave", b_->servidor, b_->base, {}, {}), 1);
    EXPECT_EQ(ninguna.abierta, 0);
}

TEST_P(ValidarIngresoPrueba, LasClavesEnClaroSeCifranAlEntrar) {
    ASSERT_EQ(Columna("Clave", 7).Texto(), "claro123");
    Ventanilla ninguna{Cambio::NoSeAbre, ""};
    // Any login to the database upgrades every clear-text password, not only the user's own.
    EXPECT_EQ(ValidarIngreso("Cajero", "caja1234", b_->servidor, b_->base, {}, {}), 1);
    const QString guardada = Columna("Clave", 7).Texto();
    EXPECT_TRUE(EsClaveCifrada(guardada));
    EXPECT_FALSE(guardada.contains(QStringLiteral("claro123")));
    EXPECT_EQ(ValidarIngreso("Viejo", "claro123", b_->servidor, b_->base, {}, {}), 1);
    EXPECT_EQ(ActualizarClavesEnClaro(c()), 0);
}

// A workstation that died typing in an invoice left its journal and no live
// mark: the next login of any workstation puts the lines back as they were
// saved, though nobody opens that invoice.
TEST_P(ValidarIngresoPrueba, ElIngresoDevuelveLoQueTecleóUnaEstaciónMuerta) {
    const long long factura =
        c().Consultar(QStringLiteral("SELECT MIN(IdFactura) FROM FacturasDetalles WHERE IdFactura > 0")).Campo(0).Entero();
    ASSERT_GT(factura, 0);
    auto cantidades = [&] {
        QStringList l;
        for (plataforma::Registros r = c().Consultar(
                 QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {factura});
             !r.Fin(); r.MoverSiguiente())
            l << r.Campo(0).Decimal().Texto();
        return l;
    };
    const QStringList guardadas = cantidades();
    const long long línea =
        c().Consultar(QStringLiteral("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?"), {factura}).Campo(0).Entero();
    // The dead opening's typing: a line written and journalled, its mark gone with it.
    baseria::editores::DiarioEdición d;
    d.Empezar(QStringLiteral("Facturas"), QStringLiteral("IdFactura"), factura);
    plataforma::EnTransacción(c(), [&] {
        d.AntesDeFila(c(), QStringLiteral("FacturasDetalles"), {QStringLiteral("Número")}, {línea});
        c().Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = Cantidad + 5 WHERE Número = ?"), {línea});
        d.TrasFila(c(), QStringLiteral("FacturasDetalles"), {QStringLiteral("Número")}, {línea});
    });
    ASSERT_NE(cantidades(), guardadas);
    Ventanilla ninguna{Cambio::NoSeAbre, ""};
    EXPECT_EQ(ValidarIngreso("Cajero", "caja1234", b_->servidor, b_->base, {}, {}), 1);
    EXPECT_EQ(cantidades(), guardadas);
    EXPECT_TRUE(c().Consultar(QStringLiteral("SELECT 1 FROM DiarioEdicion WHERE Documento = 'Facturas' AND IdDocumento = ?"),
                              {factura})
                    .Fin());
}

TEST_P(ValidarIngresoPrueba, LosUsuariosBasicosSeCreanSinClave) {
    c().Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario IN (0, 1)"));
    Ventanilla grabar{Cambio::Grabar, ""};
    // "Admin" is created without a password and must set one at its first login.
    EXPECT_EQ(ValidarIngreso("Admin", "", b_->servidor, b_->base, {}, {}), 1);
    EXPECT_EQ(grabar.abierta, 1);
    EXPECT_EQ(Columna("Login", 0).Texto(), "NA");
    EXPECT_EQ(Columna("SWAdministrador", 1).Entero(), 1);
    EXPECT_TRUE(EsClaveCifrada(Columna("Clave", 1).Texto()));
    EXPECT_TRUE(Columna("Clave", 0).EsNulo());
}

// The application role's password lives only in the workstation's settings: a
// server login without that setting is refused before anything reaches the
// server, naming the setting and the file; the SQLite file needs none.
TEST_P(ValidarIngresoPrueba, SinLaContrasenaDeLaBaseUnServidorDiceQueAjusteFalta) {
    plataforma::BorrarAjuste(pruebas_sesion::kAplicación, "Variables", "ContraseñaBaseDatos");
    ASSERT_FALSE(HayContraseñaBaseDatos());
    EXPECT_TRUE(ContraseñaBaseDatos().isEmpty());
    Ventanilla ninguna{Cambio::NoSeAbre, ""};
    diálogos_->Limpiar();
    if (!EsPostgreSQL()) {
        EXPECT_EQ(ValidarIngreso("Cajero", "caja1234", b_->servidor, b_->base, {}, {}), 1);
        EXPECT_TRUE(diálogos_->mensajes.empty());
        return;
    }
    // A server that would answer (the tests' cluster) and one that would not:
    // the refusal comes first either way.
    for (const QString& servidor : {b_->servidor, QStringLiteral("127.0.0.1:1")}) {
        SCOPED_TRACE(servidor.toStdString());
        diálogos_->Limpiar();
        EXPECT_EQ(ValidarIngreso("Cajero", "caja1234", servidor, b_->base, {}, {}), 0);
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        const QString& texto = diálogos_->mensajes[0].texto;
        EXPECT_TRUE(texto.contains("ContraseñaBaseDatos")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("[Variables]")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(ArchivoAjustesIngreso())) << texto.toStdString();
        EXPECT_FALSE(comun::ConexiónCompartida()->Abierta());
    }
    // With the setting written (the cluster trusts its own superuser: empty), it connects.
    plataforma::GuardarAjuste(pruebas_sesion::kAplicación, "Variables", "ContraseñaBaseDatos",
                              pruebas::DatosPostgreSQL(QString()).contraseña);
    diálogos_->Limpiar();
    EXPECT_EQ(ValidarIngreso("Cajero", "caja1234", b_->servidor, b_->base, {}, {}), 1);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(ValidarIngresoPrueba, SeguridadLibDaLaMismaSesionATodos) {
    SeguridadLib a, b;
    EXPECT_FALSE(a.DatosConexión()->Abierta());
    Ventanilla ninguna{Cambio::NoSeAbre, ""};
    EXPECT_EQ(a.ValidarUsuario(b_->servidor, b_->base, "Admin", "admin123"), 1);
    EXPECT_EQ(b.CódigoUsuario(), "1");
    EXPECT_EQ(b.Catalogo(), b_->base);
    EXPECT_EQ(b.TipoUsuario(), 1);
    EXPECT_EQ(a.DatosConexión(), b.DatosConexión());
    EXPECT_TRUE(b.DatosConexión()->Abierta());
}

// The cluster of the tests asks every role but "postgres" for its password
// (scram). Two roles of this run: a superuser for "SA" and a plain one that can
// only read, as an application role.
class SAPostgreSQL : public ConBaseIngreso {
protected:
    void SetUp() override {
        ConBaseIngreso::SetUp();
        if (IsSkipped()) return;
        const QString n = QString::number(QCoreApplication::applicationPid());
        rolSA_ = QStringLiteral("sa_prueba_") + n;
        rolApp_ = QStringLiteral("app_prueba_") + n;
        c().EjecutarGuion(QStringLiteral(
            "DO $$ BEGIN "
            "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
            "CREATE ROLE %1 LOGIN SUPERUSER PASSWORD 'clave-sa'; END IF; "
            "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%2') THEN "
            "CREATE ROLE %2 LOGIN PASSWORD 'clave-app'; GRANT pg_read_all_data TO %2; END IF; END $$")
                              .arg(rolSA_, rolApp_));
    }
    QString rolSA_, rolApp_;
};
INSTANTIATE_TEST_SUITE_P(PostgreSQL, SAPostgreSQL, ::testing::Values(pruebas::MotorPrueba::PostgreSQL),
                         pruebas::NombreDePrueba);

TEST_P(SAPostgreSQL, SoloConSuRolDeSuperusuarioYLaClaveQueElServidorAcepta) {
    const QString postgres = pruebas::DatosPostgreSQL(QString()).usuario;
    struct Caso {
        const char* nombre;
        QString rolApp, claveApp, rolSA;  // the three settings
        QString usuario, clave;
        short esperado;
        QString rolConectado;  // the server's current_user after a login
    };
    const std::vector<Caso> casos = {
        {"SA con su clave entra como Admin", postgres, "", rolSA_, "SA", "clave-sa", 1, rolSA_},
        {"SA con clave errada", postgres, "", rolSA_, "sa", "clave-errada", 0, ""},
        {"SA sin clave", postgres, "", rolSA_, "SA", "", 0, ""},
        {"SA sin rol configurado", postgres, "", "", "SA", "clave-sa", 0, ""},
        {"SA con el rol de la aplicación", postgres, "", postgres, "SA", "cualquiera", 0, ""},
        {"SA con un rol que no es superusuario", postgres, "", rolApp_, "SA", "clave-app", 0, ""},
        {"rol de la aplicación con su clave", rolApp_, "clave-app", rolSA_, "Admin", "admin123", 1, rolApp_},
        {"rol de la aplicación con clave errada", rolApp_, "otra", rolSA_, "Admin", "admin123", 0, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Usuarios();
        // The read-only role could not hash a clear-text password left over.
        c().Ejecutar("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = 7", {pruebas_sesion::Hash("claro123")});
        diálogos_->Limpiar();
        GuardarVariable("UsuarioBaseDatos", caso.rolApp);
        GuardarVariable("ContraseñaBaseDatos", caso.claveApp);
        GuardarVariable("UsuarioSABaseDatos", caso.rolSA);
        Ventanilla ninguna{Cambio::NoSeAbre, ""};
        EXPECT_EQ(ValidarIngreso(caso.usuario, caso.clave, b_->servidor, b_->base, {}, {}), caso.esperado);
        if (caso.esperado == 1) {
            EXPECT_TRUE(diálogos_->mensajes.empty());
            EXPECT_EQ(comun::VariablesBaseria().IdUsuario, "1");
            EXPECT_EQ(comun::ConexiónCompartida()->Consultar("SELECT current_user").Campo(0).Texto(), caso.rolConectado);
        } else {
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, kUsuarioOClave);
            EXPECT_FALSE(comun::ConexiónCompartida()->Abierta());
        }
        // The superuser password is never remembered in the settings.
        for (const auto& [clave, valor] : plataforma::TodosLosAjustes(pruebas_sesion::kAplicación, "Variables"))
            EXPECT_NE(valor, "clave-sa") << clave.toStdString();
    }
}

TEST_P(SAPostgreSQL, ProbarDistingueLaClaveRechazada) {
    plataforma::DatosConexión d = pruebas::DatosPostgreSQL(b_->base);
    d.usuario = rolApp_;
    for (const auto& [clave, esperado] : std::vector<std::pair<QString, short>>{{"clave-app", 1}, {"errada", -2}, {"", -2}}) {
        SCOPED_TRACE(clave.toStdString());
        d.contraseña = clave;
        EXPECT_EQ(Probar(d), esperado);
    }
    d.usuario = QStringLiteral("rol_que_no_existe");
    d.contraseña = QStringLiteral("x");
    EXPECT_EQ(Probar(d), -2);
}


// The message of a refused connection, from the engine's own reason (a server
// with password authentication never says that a role is missing; one that
// trusts its clients does).
TEST(ValidarIngresoConexion, UnRolQueNoExisteSeNombra) {
    plataforma::DatosConexión d;
    d.servidor = QStringLiteral("db.local");
    d.puerto = 5433;
    d.usuario = QStringLiteral("caja");
    const QString faltante = MensajeConexiónFallida(-2, d, QStringLiteral("FATAL:  role \"caja\" does not exist"));
    EXPECT_TRUE(faltante.startsWith(QStringLiteral("El usuario de la base de datos \"caja\" no existe en el servidor \"db.local:5433\"")))
        << faltante.toStdString();
    EXPECT_TRUE(faltante.endsWith(QStringLiteral("does not exist")));
    EXPECT_EQ(MensajeConexiónFallida(-2, d, QStringLiteral("FATAL:  password authentication failed for user \"caja\"")),
              kUsuarioOClave);
    EXPECT_EQ(MensajeConexiónFallida(-1, d, QStringLiteral("timeout expired")),
              kSinConexión + QStringLiteral(" \"db.local:5433\"\ntimeout expired"));
}

// Failures of the connection itself, whatever the engine.
TEST(ValidarIngresoConexion, CadaFallaDaSuMensajeYNadaMas) {
    plataforma::DiálogosDePrueba diálogos;
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    comun::VariablesBaseria().NombreAplicación = pruebas_sesion::kAplicación;
    // The server's role password is set: what fails here is the connection.
    GuardarVariable("ContraseñaBaseDatos", "x");
    QDir().mkpath(plataforma::CarpetaDatos());
    QFile dañado(QDir(plataforma::CarpetaDatos()).filePath("dañada.db"));
    ASSERT_TRUE(dañado.open(QIODevice::WriteOnly));
    dañado.write(QByteArray(8192, '\x5A'));
    dañado.close();
    struct Falla {
        const char* nombre;
        QString servidor, base;
        const char* lugar;  // what the message names
    };
    for (const Falla& f : std::vector<Falla>{
             {"archivo que no existe", "", "no_existe.db", "(archivo \"no_existe.db\")"},
             {"archivo dañado", "", "dañada.db", "(archivo \"dañada.db\")"},
             {"ruta hacia afuera", "", "../fuera.db", "(archivo \"fuera.db\")"},
             {"ruta absoluta", "", "/tmp/otra.db", "(archivo \"otra.db\")"},
             {"base vacía", "", "", "(archivo"},
             {"servidor que no contesta", "127.0.0.1:1", "empresa", "\"127.0.0.1:1\""},
         }) {
        SCOPED_TRACE(f.nombre);
        diálogos->Limpiar();
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(ValidarIngreso("Admin", "x", f.servidor, f.base, {}, {}), 0);
        EXPECT_LT(reloj.elapsed(), 11000);
        ASSERT_EQ(diálogos->mensajes.size(), 1u);
        // What failed, where, and the engine's reason on its own line.
        const QString texto = diálogos->mensajes[0].texto;
        EXPECT_TRUE(texto.startsWith(kSinConexión + u' ' + QString::fromUtf8(f.lugar))) << texto.toStdString();
        EXPECT_GT(texto.section(u'\n', 1).trimmed().size(), 3) << texto.toStdString();
        EXPECT_EQ(diálogos->mensajes[0].estilo, plataforma::Crítico);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy cursor is gone
        EXPECT_FALSE(comun::ConexiónCompartida()->Abierta());
    }
    EXPECT_FALSE(QFile::exists(QDir(plataforma::CarpetaDatos()).filePath("no_existe.db")));
    comun::VariablesBaseria() = {};
    plataforma::FijarCarpetaConfiguración(QString());
}

}  // namespace

namespace {

// Opening a database whose upgrade finds a purchase number held twice: the
// connection opens and the user is told which rows to mend.
TEST(ProbarConexión, DiceLoQueLaActualizaciónNoPudoHacer) {
    plataforma::DiálogosDePrueba diálogos;
    QTemporaryDir carpeta;
    const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("repetidos.db"));
    basedatos::RegistrarProcedimientosYFunciones();
    {
        auto c = plataforma::AbrirSQLite(archivo, true);
        basedatos::CrearOActualizarEsquema(*c);
        c->Ejecutar(QStringLiteral("DROP INDEX ux_Compras_IdEmpresa_Numeración"));
        c->Ejecutar(QStringLiteral("UPDATE VersiónEsquema SET Huella = 'anterior'"));
        c->Ejecutar(QStringLiteral("INSERT INTO Compras (IdCompra, IdEmpresa, Numeración) VALUES "
                                   "(5, 1, 'OC0100000009'), (8, 1, 'OC0100000009')"));
    }
    plataforma::DatosConexión d;
    d.baseDatos = archivo;
    EXPECT_EQ(Probar(d), 1);
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_EQ(diálogos->mensajes[0].título, "Actualización de la base de datos");
    EXPECT_TRUE(diálogos->mensajes[0].texto.contains("La compra 8 de la empresa 1 tenía el número repetido OC0100000009"))
        << diálogos->mensajes[0].texto.toStdString();
    // Said once: the next login says nothing.
    EXPECT_EQ(Probar(d), 1);
    EXPECT_EQ(diálogos->mensajes.size(), 1u);
    comun::FijarConexiónCompartida(nullptr);
}

}  // namespace

#include "vendora/inicio.h"

#include "basedatos/basedatos.h"
#include "baseria/sesion/seguridad_lib.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/nucleo/configuracion_respaldo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMainWindow>

QString ArchivoBaseDemo() { return QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("demo.db")); }

bool PrepararBaseDemo() {
    try {
        plataforma::DatosConexión datos;
        datos.baseDatos = ArchivoBaseDemo();
        if (!QFile::exists(datos.baseDatos)) {
            // First run: create the empty file; the schema and the demo company follow.
            QDir().mkpath(plataforma::CarpetaDatos());
            plataforma::AbrirSQLite(datos.baseDatos, true);
        }
        // Opening brings the schema up to date; the demo company is loaded once.
        basedatos::CargarDatosDemo(*basedatos::AbrirBaseDatosEmpresa(datos));
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(QStringLiteral("No se pudo abrir la base de datos de la empresa:\n") + e.Mensaje(),
                           plataforma::Crítico);
        return false;
    }
}

void PrepararTemaInicial() {
    const QString sección = QStringLiteral("TemasPrograma");
    const QString clave = QStringLiteral("SWTemaInicial");
    if (plataforma::LeerAjuste(NombreAplicaciónVendora, sección, clave, QStringLiteral("0")) != QLatin1String("0"))
        return;
    telarin::ConfiguraciónRespaldo respaldo;
    respaldo.IniciarTemas();
    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, clave, QStringLiteral("1"));
}

bool CargarTraduccionesQt(QCoreApplication& app) {
    // One translator for the life of the program.
    static QTranslator traductor;
    static bool cargado = false;
    if (cargado) return true;
    cargado = traductor.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (cargado) app.installTranslator(&traductor);
    return cargado;
}

int IniciarPrograma(QApplication& app) {
    app.setApplicationName(NombreAplicaciónVendora);
    plataforma::FijarNombreAplicación(NombreAplicaciónVendora);
    CargarTraduccionesQt(app);
    if (!PrepararBaseDemo()) return 1;
    // The initial theme is written before the login opens, so that the login's
    // own windows show it too.
    PrepararTemaInicial();

    // The login opens the shared connection; a refused login ends the program.
    baseria::SeguridadLib seguridad;
    const QString imágenes = QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("Imagenes"));
    if (seguridad.AbrirInicioSesión(NombreAplicaciónVendora, QString(), imágenes) != 1) return 0;

    comun::VariablesSesión& v = comun::VariablesVendora();
    v.NombreAplicación = NombreAplicaciónVendora;
    v.IdUsuario = seguridad.CódigoUsuario();
    v.UsuarioNombre = seguridad.UsuarioNombre();
    v.Catalogo = seguridad.Catalogo();
    v.TipoUsuario = seguridad.TipoUsuario();
    comun::LlenarVariables(v);
    std::shared_ptr<plataforma::Conexión> conexión = seguridad.DatosConexión();

    QMainWindow ventana;
    ventana.setWindowTitle(NombreAplicaciónVendora);
    auto* texto = new QLabel(QStringLiteral("Base de datos de la empresa: %1\nUsuario: %2")
                                 .arg(conexión->NombreBaseDatos(), v.UsuarioNombre));
    texto->setObjectName(QStringLiteral("LblBaseDatos"));
    texto->setMargin(24);
    ventana.setCentralWidget(texto);
    ventana.resize(640, 200);
    ventana.show();
    return app.exec();
}

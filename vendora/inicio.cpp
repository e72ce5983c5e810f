#include "vendora/inicio.h"

#include "basedatos/basedatos.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

QString ArchivoBaseDemo() { return QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("demo.db")); }

int IniciarPrograma(QApplication& app) {
    app.setApplicationName(NombreAplicaciónVendora);
    plataforma::FijarNombreAplicación(NombreAplicaciónVendora);
    std::shared_ptr<plataforma::Conexión> conexión;
    try {
        plataforma::DatosConexión datos;
        datos.baseDatos = ArchivoBaseDemo();
        if (!QFile::exists(datos.baseDatos)) {
            // First run: create the empty file; the schema and the demo company follow.
            QDir().mkpath(plataforma::CarpetaDatos());
            plataforma::AbrirSQLite(datos.baseDatos, true);
        }
        conexión = basedatos::AbrirBaseDatosEmpresa(datos);
        basedatos::CargarDatosDemo(*conexión);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(QStringLiteral("No se pudo abrir la base de datos de la empresa:\n") + e.Mensaje(),
                           plataforma::Crítico);
        return 1;
    }
    QMainWindow ventana;
    ventana.setWindowTitle(NombreAplicaciónVendora);
    auto* texto = new QLabel(QStringLiteral("Base de datos de la empresa: %1").arg(conexión->NombreBaseDatos()));
    texto->setObjectName(QStringLiteral("LblBaseDatos"));
    texto->setMargin(24);
    ventana.setCentralWidget(texto);
    ventana.resize(640, 200);
    ventana.show();
    return app.exec();
}

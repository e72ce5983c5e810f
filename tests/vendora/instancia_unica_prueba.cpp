// One running program per database on a workstation: a second start on the
// same database is told and stops, another database opens, and a lock left by
// a program that ended is taken over.
#include "vendora/instancia_unica.h"

#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(InstanciaUnica, UnSegundoInicioEnLaMismaBaseAvisaYOtraBaseAbre) {
    QTemporaryDir carpeta;
    plataforma::FijarCarpetaConfiguración(carpeta.path());
    plataforma::DiálogosDePrueba diálogos;
    const QString demo = QStringLiteral("/datos/orbelia/demo.db");

    // Another program holds the database's lock.
    vendora::InstanciaÚnica otro(demo);
    ASSERT_TRUE(otro.Tomar());
    EXPECT_FALSE(vendora::TomarInstanciaÚnica(demo));
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("El programa ya está abierto en esta estación con la base de datos")));
    EXPECT_TRUE(diálogos->Mostró(demo));
    // The same database however it is spelt, and another database.
    EXPECT_FALSE(vendora::InstanciaÚnica(QStringLiteral(" /DATOS/orbelia/demo.db")).Tomar());
    diálogos->Limpiar();
    EXPECT_TRUE(vendora::TomarInstanciaÚnica(QStringLiteral("servidor:5432/empresa")));
    EXPECT_TRUE(diálogos->mensajes.empty());
    // This program's own start-up runs again on its database: no notice.
    EXPECT_TRUE(vendora::TomarInstanciaÚnica(QStringLiteral("servidor:5432/empresa")));
    EXPECT_TRUE(diálogos->mensajes.empty());
    vendora::SoltarInstanciaÚnica();
}

TEST(InstanciaUnica, ElCandadoDeUnProgramaQueTerminoSeToma) {
    QTemporaryDir carpeta;
    plataforma::FijarCarpetaConfiguración(carpeta.path());
    vendora::InstanciaÚnica i(QStringLiteral("servidor:5432/empresa"));
    // A program that ended without letting its lock go: its process is gone.
    QProcess terminado;
    terminado.start(QStringLiteral("true"), {});
    ASSERT_TRUE(terminado.waitForStarted());
    const qint64 pid = terminado.processId();
    ASSERT_TRUE(terminado.waitForFinished());
    {
        QFile f(i.Archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("%1\n%2\n%3\n")
                    .arg(pid)
                    .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                    .toUtf8());
    }
    EXPECT_TRUE(i.Tomar());
    vendora::InstanciaÚnica otra(QStringLiteral("servidor:5432/empresa"));
    EXPECT_FALSE(otra.Tomar());
}

}  // namespace

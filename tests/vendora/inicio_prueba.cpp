#include "vendora/inicio.h"

#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the data folder at a temporary one for the life of the object.
class CarpetaDatosTemporal {
public:
    CarpetaDatosTemporal() : anterior_(qgetenv("ORBELIA_DATA_DIR")) {
        qputenv("ORBELIA_DATA_DIR", carpeta_.path().toUtf8());
    }
    ~CarpetaDatosTemporal() { qputenv("ORBELIA_DATA_DIR", anterior_); }

private:
    QTemporaryDir carpeta_;
    QByteArray anterior_;
};

TEST(InicioVendora, LaPrimeraVezCreaLaBaseDemoYLuegoLaConserva) {
    CarpetaDatosTemporal datos;
    plataforma::DiálogosDePrueba diálogos;
    ASSERT_FALSE(QFile::exists(ArchivoBaseDemo()));
    ASSERT_TRUE(PrepararBaseDemo());
    ASSERT_TRUE(QFile::exists(ArchivoBaseDemo()));
    {
        auto c = plataforma::AbrirSQLite(ArchivoBaseDemo(), false);
        EXPECT_EQ(c->Consultar("SELECT count(*) FROM EmpresasContables").Campo(0).Entero(), 1);
        c->Ejecutar("UPDATE Usuarios SET Login = ? WHERE IdUsuario = 2", {QString("Cajera")});
    }
    // A second start keeps what the company changed and adds no second demo company.
    ASSERT_TRUE(PrepararBaseDemo());
    auto c = plataforma::AbrirSQLite(ArchivoBaseDemo(), false);
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM EmpresasContables").Campo(0).Entero(), 1);
    EXPECT_EQ(c->Consultar("SELECT Login FROM Usuarios WHERE IdUsuario = 2").Campo(0).Texto(), "Cajera");
    EXPECT_TRUE(diálogos->mensajes.empty());
}

TEST(InicioVendora, UnArchivoQueNoEsUnaBaseSeExplicaYNoSeToca) {
    CarpetaDatosTemporal datos;
    plataforma::DiálogosDePrueba diálogos;
    QDir().mkpath(QFileInfo(ArchivoBaseDemo()).absolutePath());
    QFile f(ArchivoBaseDemo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray basura(4096, 'z');
    f.write(basura);
    f.close();
    EXPECT_FALSE(PrepararBaseDemo());
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->Mostró("No se pudo abrir la base de datos de la empresa"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), basura);
}

}  // namespace

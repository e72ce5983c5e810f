#include "vendora/inicio.h"

#include "baseria/sesion/sub_lista_empresa.h"
#include "plataforma/conexion.h"
#include "plataforma/configuracion.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/temas/tema.h"
#include "plataforma/dialogos.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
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

namespace {

// Points the settings at a temporary folder for the life of the object.
class AjustesTemporales {
public:
    AjustesTemporales() { plataforma::FijarCarpetaConfiguración(carpeta_.path()); }
    ~AjustesTemporales() { plataforma::FijarCarpetaConfiguración(QString()); }

private:
    QTemporaryDir carpeta_;
};

// The theme is in place before the login: the login's own windows (here the
// company list) show the theme's title bar, with its title, and not the
// built-in green one.
TEST(InicioVendora, ElTemaInicialSeEscribeAntesDelIngresoYNoSeRepite) {
    AjustesTemporales ajustes;
    PrepararTemaInicial();
    EXPECT_EQ(telarin::LeerColorTema(QStringLiteral("TítulosSubFormularios"), 0), telarin::ColorRGB(192, 192, 192));
    {
        baseria::SubListaEmpresa lista;
        lista.show();
        const QImage imagen = lista.grab().toImage();
        ASSERT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("inicio_lista_empresas.png")));
        ASSERT_NE(lista.BarrT, nullptr);
        EXPECT_EQ(lista.BarrT->Título(), QStringLiteral("LISTA DE EMPRESAS"));
        const QRgb barra = imagen.pixel(lista.BarrT->width() / 2, 2);
        EXPECT_EQ(barra, qRgb(192, 192, 192));
        EXPECT_NE(barra, qRgb(55, 233, 35));
    }
    // A theme the user chose stays at the next start.
    telarin::GuardarAjusteTema(QStringLiteral("TítulosSubFormularios"), telarin::TextoColor(telarin::ColorRGB(1, 2, 3)));
    PrepararTemaInicial();
    EXPECT_EQ(telarin::LeerColorTema(QStringLiteral("TítulosSubFormularios"), 0), telarin::ColorRGB(1, 2, 3));
}

// Qt's own buttons read in Spanish.
TEST(InicioVendora, LosBotonesDeQtHablanEspañol) {
    ASSERT_TRUE(CargarTraduccionesQt(*QCoreApplication::instance()));
    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(botones.button(QDialogButtonBox::Ok)->text().remove(u'&'), QStringLiteral("Aceptar"));
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
}

}  // namespace

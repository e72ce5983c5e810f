// The point-of-sale settings screen: refused without an administrator, an empty
// store saved untouched stays empty, stored values go back as the rules read
// them, the images folder is never written by the screen, a refused write is
// reported, the further-settings panel toggles, and a picture of the screen.
#include "vendora/touch/sub_configurar_cuadricula.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "telarin/barras/barrt.h"
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/checkbox.h"
#include "telarin/textbox/textbox.h"
#include "vendora/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vendora::touch::SubConfigurarCuadricula;

namespace {

// The default lets a test tell a key that was never written from one stored as an empty string.
QString Leer(const char* clave, const QString& defecto = "<ausente>") {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, "Variables", QString::fromUtf8(clave), defecto);
}
void Guardar(const char* clave, const char* valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", QString::fromUtf8(clave), QString::fromUtf8(valor));
}

class TouchAjustes : public ::testing::Test {
protected:
    void SetUp() override {
        // Being static, the demo database is built at the first SetUp and shared by the later
        // tests. The settings live outside it and outlast each test, so they are erased both
        // before and after.
        static std::shared_ptr<plataforma::Conexión> base = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
        comun::FijarConexiónCompartida(base);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
    }
    void TearDown() override {
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
        comun::FijarConexiónCompartida(nullptr);
    }
    // gtest builds a new fixture for each test, so the recorded messages start empty; the
    // refused-write test relies on this when it expects exactly one.
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(TouchAjustes, SinAdministradorNoAbre) {
    Guardar("SwValidarAdmin", "0");  // the screen asks whatever the switch says
    bool mostrado = false;
    // The conductor's callback runs when a dialog opens modally, so mostrado still being false at
    // the end proves that the screen did not open for any of the answers.
    baseria::ConductorModal conductor([&](QDialog&) { mostrado = true; });
    for (const char* respuesta : {"0", "", "-1"}) {
        baseria::AbridorTemporal clave("SubValidarContraseña", [&](const QStringList&) { return QString(respuesta); });
        diálogos_->Limpiar();
        SubConfigurarCuadricula f;
        f.Modificar();
        EXPECT_TRUE(diálogos_->Mostró("No tiene autorización para ingresar a este formulario")) << respuesta;
    }
    EXPECT_FALSE(mostrado);
}

TEST_F(TouchAjustes, UnAlmacenVacioGuardadoSinTocarQuedaVacio) {
    baseria::AbridorTemporal clave("SubValidarContraseña", [](const QStringList&) { return QString("1"); });
    SubConfigurarCuadricula f;
    // This body runs while Modificar() below is waiting on the dialog: it plays the user, and
    // Operación(1) saves and lets Modificar() return.
    baseria::ConductorModal conductor([&](QDialog&) {
        EXPECT_EQ(f.Txt[0]->Text().Texto(), "5");   // fallbacks shown
        EXPECT_EQ(f.Txt[6]->Text().Texto(), "1600");
        EXPECT_EQ(f.Txt[8]->Text().Texto(), "0");
        EXPECT_EQ(f.Txt[19]->Text().Texto(), "800");
        f.Operación(1);
    });
    f.Modificar();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The fallbacks seen in the boxes are not written: a key that was absent and left untouched
    // stays absent after saving.
    EXPECT_TRUE(plataforma::TodosLosAjustes(NombreAplicaciónVendora, "Variables").empty());
    // Adding or removing a setting in the table means changing this count.
    EXPECT_EQ(vendora::touch::TablaAjustesPuntoVenta().size(), 53u);
}

TEST_F(TouchAjustes, LosValoresGuardadosVuelvenComoLasReglasLosLeen) {
    baseria::AbridorTemporal clave("SubValidarContraseña", [](const QStringList&) { return QString("1"); });
    // Saving also rewrites values nobody touched, as the rules read them: 0 columns becomes 5, a
    // spacing of abc becomes 50 and a colour of abc becomes 0, while 250 and the negative colour
    // come back unchanged.
    Guardar("N_Columnas", "0");
    Guardar("Espacio", "abc");
    Guardar("Alto_Fila", "250");
    Guardar("Color_Mesas", "-2147483633");
    Guardar("Color_Botones", "abc");
    Guardar("SwOrdenar", "2");
    Guardar("PagosDebito", "x'y");
    Guardar("CarpetaImagenes", "/datos/imagenes");
    // The colour chooser is a hook shared by the whole class. It is replaced so that no real
    // dialog waits for a user, and must be cleared afterwards or later tests would inherit the
    // answer 255.
    SubConfigurarCuadricula::ElegirColor() = [](lustrin::ColorOle) { return std::optional<lustrin::ColorOle>(255); };
    SubConfigurarCuadricula f;
    baseria::ConductorModal conductor([&](QDialog&) {
        EXPECT_EQ(f.Txt[20]->Text().Texto(), "/datos/imagenes");
        // The box accepts another folder, but the stored one must survive the save.
        f.Txt[20]->setText(plataforma::Valor(QString("/otra")));
        f.Chk[3]->setValue(1);  // SumarProductos, absent until now
        f.ClicColor(6);         // Color_Productos
        f.Operación(2);
        EXPECT_TRUE(f.FrmPresentacion->isVisibleTo(&f));
        f.Operación(2);
        EXPECT_FALSE(f.FrmPresentacion->isVisibleTo(&f));
        f.Operación(1);
    });
    f.Modificar();
    SubConfigurarCuadricula::ElegirColor() = nullptr;
    EXPECT_EQ(Leer("N_Columnas"), "5");
    EXPECT_EQ(Leer("Espacio"), "50");
    EXPECT_EQ(Leer("Alto_Fila"), "250");
    EXPECT_EQ(Leer("Color_Mesas"), "-2147483633");
    EXPECT_EQ(Leer("Color_Botones"), "0");
    EXPECT_EQ(Leer("SwOrdenar"), "2");
    EXPECT_EQ(Leer("PagosDebito"), "x'y");
    EXPECT_EQ(Leer("SumarProductos"), "1");
    EXPECT_EQ(Leer("Color_Productos"), "255");
    EXPECT_EQ(Leer("CarpetaImagenes"), "/datos/imagenes");
    EXPECT_EQ(Leer("CantidadCaracteres"), "<ausente>");  // untouched and absent
    EXPECT_EQ(Leer("Color_Departamentos"), "<ausente>");
}

TEST_F(TouchAjustes, UnaEscrituraRechazadaSeInforma) {
    baseria::AbridorTemporal clave("SubValidarContraseña", [](const QStringList&) { return QString("1"); });
    QTemporaryDir carpeta;
    // A plain file stands where the configuration path needs a folder, so creating archivo/config
    // fails whatever the user's permissions are.
    QFile archivo(carpeta.filePath("archivo"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    const QString antes = plataforma::CarpetaConfiguración();
    plataforma::FijarCarpetaConfiguración(carpeta.filePath("archivo/config"));  // a folder that cannot be made
    SubConfigurarCuadricula f;
    baseria::ConductorModal conductor([&](QDialog&) {
        // One setting has to change, because an untouched empty store writes nothing and there
        // would be no write to refuse.
        f.Chk[2]->setValue(1);
        f.Operación(1);
        EXPECT_EQ(f.result(), 0);  // still open
    });
    f.Modificar();
    // The folder is restored before the ASSERT, which returns from the test when it fails and
    // would leave TearDown and later tests on the unusable path.
    plataforma::FijarCarpetaConfiguración(antes);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith("No se pudo guardar la configuración: ActivarImpresiones"));
}

TEST_F(TouchAjustes, ImagenDeLaPantalla) {
    Guardar("Color_Productos", "16744448");
    Guardar("Color_Mesas", "14215660");
    Guardar("SalonInicial", "1");
    SubConfigurarCuadricula f;
    // The form is opened without Modificar(), so no password is asked and the opening steps are
    // done by hand.
    baseria::OrganizarSubFormulario(f);  // as the screen opens
    f.FrmPresentacion->raise();
    f.Cargar();
    f.show();
    EXPECT_GT(f.Marco->y(), f.BarrT->geometry().bottom());  // the frame below the title bar
    const QImage img = f.grab().toImage();
    EXPECT_TRUE(img.save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_configuracion.png")));
    // The swatch shows its colour.
    QLabel* m = f.LblColor[6];
    // The swatch's centre is converted to form coordinates to index the picture, which fits while
    // one widget unit is one image pixel.
    const QPoint p = m->mapTo(&f, m->rect().center());
    EXPECT_EQ(img.pixelColor(p), lustrin::ColorQt(16744448));
    f.Operación(2);
    EXPECT_TRUE(f.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_configuracion_otras.png")));
}

// The tip question is on the main page, under "Otras configuraciones", in
// sight as the screen opens (not behind "Más opciones"), clear of every other
// control; switched on and saved, the till asks for the tip.
TEST_F(TouchAjustes, LaPropinaEstaEnLaPaginaPrincipal) {
    SubConfigurarCuadricula f;
    baseria::OrganizarSubFormulario(f);
    f.FrmPresentacion->raise();
    f.Cargar();
    f.show();
    telarin::CheckBox* propina = f.Chk[6];
    ASSERT_EQ(propina->Caption(), QStringLiteral("Preguntar por la propina"));
    ASSERT_FALSE(f.FrmPresentacion->isVisibleTo(&f));
    EXPECT_TRUE(propina->isVisibleTo(&f));
    EXPECT_EQ(propina->parentWidget(), &f);
    const QRect lugar(propina->mapTo(&f, QPoint(0, 0)), propina->size());
    EXPECT_TRUE(f.rect().contains(lugar));
    // Direct children have their pos() in the form's coordinates, the same as lugar, so the
    // rectangles can be compared as they are. Controls nested deeper are covered by the rectangle
    // of their parent.
    for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == propina || w == f.FrmPresentacion || w == f.Marco || !w->isVisibleTo(&f)) continue;
        EXPECT_FALSE(QRect(w->pos(), w->size()).intersects(lugar)) << w->metaObject()->className();
    }
    EXPECT_TRUE(f.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_configuracion_propina.png")));
    propina->setValue(1);
    ASSERT_TRUE(f.Grabar());
    EXPECT_EQ(Leer("MostrarPropina"), QStringLiteral("1"));
}

}  // namespace

// The login window driven as a user would (QTest on the offscreen platform):
// what it shows from the settings, its fades, its three kinds of login, the
// count of refusals, what it remembers, and the whole road through SeguridadLib.
#include "soporte/distribucion_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ajustes_ingreso.h"
#include "baseria/sesion/iniciar_sesion.h"
#include "baseria/sesion/seguridad_lib.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "baseria/sesion/sub_lista_empresa.h"
#include "sesion_base_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/nucleo/sesion.h"

#include <QFileInfo>
#include <QTest>

using namespace baseria;

namespace {

// Each test drives IniciarSesión through its boxes, buttons and timer slots, then compares
// Resultado(), Cerrada(), the stored settings and the recorded dialogs. Most tests get their
// window from Abrir(), already past its fade-in and pointed at the test database. The two tests
// that go through SeguridadLib cannot, because it builds the window itself: they store the
// connection settings first and reach the window in a ConductorModal callback. The login leaves
// values in process-wide objects, so the fixture clears telarin::Sesión() on both sides of a test.
const QString kVar = QStringLiteral("Variables");

// The default "<falta>" tells a key that was never written from one stored empty, which the checks
// for untouched settings depend on. The second argument is needed because the images folder is
// kept under the application name joined to the database name.
QString Ajuste(const QString& clave, const QString& aplicación = pruebas_sesion::kAplicación) {
    return plataforma::LeerAjuste(aplicación, kVar, clave, QStringLiteral("<falta>"));
}

class PantallaIngreso : public pruebas_sesion::ConBaseIngreso {
protected:
    void SetUp() override {
        ConBaseIngreso::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this return the
        // rest would run for a test that is not going to happen.
        if (IsSkipped()) return;
        telarin::Sesión() = {};
        // Every test gets its own images root; the member keeps the directory on disk until the
        // fixture is destroyed, after the window has used it.
        imágenes_ = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        // A login fills this global with the user and the images path, and the next test must not
        // start with them.
        telarin::Sesión() = {};
        ConBaseIngreso::TearDown();
    }
    // The window after its fade-in, shown, with the test database as company.
    std::unique_ptr<IniciarSesión> Abrir() {
        auto w = std::make_unique<IniciarSesión>();
        w->Cargar(imágenes_->path());
        // Showing the window starts Timer1. The loop calls its slot by hand until the slot stops
        // the timer, so the fade takes no real time and the fields are visible before anyone
        // types.
        w->show();
        while (w->Timer1.isActive()) w->Timer1_Timer();
        // Set after Cargar, which fills these same boxes from the settings and would overwrite
        // them.
        w->Txt3->setEditText(b_->base);
        w->TxtCampo[2]->setText(b_->servidor);
        return w;
    }
    // Key events are sent one by one, as from a keyboard. The box is cleared first because the
    // keys would otherwise be added to what it holds, such as the "Admin" shown at the start.
    static void Escribir(QLineEdit* campo, const QString& texto) {
        campo->clear();
        QTest::keyClicks(campo, texto);
    }
    // Sends a real mouse click, so the button's own event handling and its connection to the
    // window are tested too; calling CmdOperación_Click(i) skips both.
    static void Pulsar(telarin::Boton2014* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }

    std::unique_ptr<QTemporaryDir> imágenes_;
};
INSTANTIATE_TEST_SUITE_P(SQLite, PantallaIngreso, ::testing::Values(pruebas::MotorPrueba::SQLite),
                         pruebas::NombreDePrueba);

TEST_P(PantallaIngreso, AlAbrirMuestraLosAjustes) {
    struct Caso {
        const char* nombre;
        // "<ninguno>" means the setting is not written at all, which differs from writing an empty
        // text.
        QString nombreUsuario, empresas;
        QString usuarioMostrado;
        QStringList lista;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"sin ajustes", "<ninguno>", "<ninguno>", "Admin", {}},
             {"sa se muestra como Admin", "sa", "uno.db|dos.db|", "Admin", {"uno.db", "dos.db"}},
             {"sin la última barra se pierde el último", "Cajero", "uno.db|dos.db", "Cajero", {"uno.db"}},
         }) {
        SCOPED_TRACE(caso.nombre);
        // Removes the whole group so that a case does not inherit the user or the companies of the
        // one before it.
        plataforma::BorrarAjuste(pruebas_sesion::kAplicación, kVar);
        if (caso.nombreUsuario != "<ninguno>") GuardarVariable("NombreUsuario", caso.nombreUsuario);
        if (caso.empresas != "<ninguno>") GuardarVariable("EmpresasConexion", caso.empresas);
        IniciarSesión w;
        w.Cargar(QString());
        EXPECT_EQ(w.TxtCampo[0]->text(), caso.usuarioMostrado);
        // A name counts only when a bar closes it: "uno.db|dos.db|" gives two entries, while
        // "uno.db|dos.db" gives just "uno.db".
        QStringList lista;
        for (int i = 0; i < w.Txt3->count(); ++i) lista << w.Txt3->itemText(i);
        EXPECT_EQ(lista, caso.lista);
    }
    // Defaults of the connection settings.
    plataforma::BorrarAjuste(pruebas_sesion::kAplicación, kVar);
    IniciarSesión w;
    w.Cargar(QString());
    EXPECT_EQ(w.Txt3->currentText(), "demo.db");
    EXPECT_EQ(w.TxtCampo[2]->text(), "");
    EXPECT_EQ(w.TxtCampo[5]->text(), "Capacitacion");
    // Box 1 is the user's password and box 7 the cloud password; both must hide what is typed.
    EXPECT_EQ(w.TxtCampo[1]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.TxtCampo[7]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.Chk->Value(), 0);
}

TEST_P(PantallaIngreso, FundidoDeEntradaYDeSalida) {
    IniciarSesión w;
    w.show();
    // During the fade only the cover, Fondo[1], is in sight; the fields wait until the timer
    // stops.
    EXPECT_TRUE(w.Fondo[1]->isVisible());
    EXPECT_FALSE(w.TxtCampo[0]->isVisible());
    int tics = 0;
    while (w.Timer1.isActive()) {
        w.Timer1_Timer();
        ++tics;
    }
    EXPECT_EQ(tics, 26);  // 10, 20, ... 260: the last opacity applied is 250
    // 250 of 255 is about 0.98, so the window stays very slightly transparent after the fade. The
    // tolerance absorbs the rounding of the stored opacity.
    EXPECT_NEAR(w.windowOpacity(), 250 / 255.0, 0.01);
    EXPECT_FALSE(w.Fondo[1]->isVisible());
    EXPECT_TRUE(w.TxtCampo[0]->isVisible());
    EXPECT_FALSE(w.Fondo[0]->isVisible());
    EXPECT_FALSE(w.TxtCampo[2]->isVisible());  // on the hidden panel
    EXPECT_EQ(w.height(), PxY(3930));

    w.CmdOperación_Click(1);  // cancel: the window fades out and closes with 0
    EXPECT_TRUE(w.Timer2.isActive());
    tics = 0;
    while (w.Timer2.isActive()) {
        w.Timer2_Timer();
        ++tics;
    }
    EXPECT_EQ(tics, 13);
    EXPECT_TRUE(w.Cerrada());
    // Resultado() is the window's own value and result() the dialog code from QDialog; callers may
    // read either, so a cancel has to leave 0 in both.
    EXPECT_EQ(w.Resultado(), 0);
    EXPECT_EQ(w.result(), 0);
}

TEST_P(PantallaIngreso, IngresoLocalRecuerdaLosAjustesYPreparaLasImagenes) {
    auto w = Abrir();
    const QString raízImágenes = imágenes_->path();
    // Typed in lower case here and as "Cajero" in other tests: both log in, and the setting keeps
    // the spelling that was typed.
    Escribir(w->TxtCampo[0], "cajero");
    Escribir(w->TxtCampo[1], "caja1234");
    Escribir(w->TxtCampo[4], "remoto.example");
    Escribir(w->TxtCampo[6], "usuario-nube");
    Escribir(w->TxtCampo[7], "clave-nube");
    Pulsar(w->CmdOperación[0]);
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // The result is set by the click itself, but the window closes only after its fade-out. The
    // wait below runs the event loop so the real Timer2 can finish, and result() is read after
    // that.
    EXPECT_EQ(w->Resultado(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Cerrada(); }, 3000));
    EXPECT_EQ(w->result(), 1);

    EXPECT_EQ(Ajuste("NombreUsuario"), "cajero");
    EXPECT_EQ(Ajuste("Bdatos"), b_->base);
    EXPECT_EQ(Ajuste("Servidor"), b_->servidor);
    EXPECT_EQ(Ajuste("ServidorRemoto"), "remoto.example");
    EXPECT_EQ(Ajuste("UserNube"), "usuario-nube");
    // The cloud password never reaches the settings file: it has a file of its own, private.
    EXPECT_EQ(Ajuste("PDWNube"), "<falta>");
    // The raw file is searched because Ajuste looks at a single key; this way the password would
    // be found under any key name.
    QFile ini(QDir(config_.path()).filePath(pruebas_sesion::kAplicación + ".ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("clave-nube"));
    EXPECT_EQ(LeerContraseñaNube(), "clave-nube");
    // Qt reports the owner's rights twice, as Owner and as User, when the current user owns the
    // file. Read and write for the owner alone therefore shows as these four flags.
    EXPECT_EQ(QFileInfo(ArchivoContraseñaNube()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // The company's images folder: created, remembered per database, handed to the controls.
    const QString carpeta = QDir(raízImágenes).filePath(b_->base + "_Imagenes") + "/";
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    // The group name is the application and the database joined with no separator, so two
    // databases of one application keep separate folders.
    EXPECT_EQ(Ajuste("CarpetaImagenes", pruebas_sesion::kAplicación + b_->base), carpeta);
    EXPECT_EQ(comun::VariablesBaseria().CarpetaImagenes, carpeta);
    EXPECT_EQ(telarin::Sesión().RutaImagenes, carpeta);
    EXPECT_EQ(telarin::Sesión().IdUsuarioSesión, "2");
    EXPECT_EQ(telarin::Sesión().NombreAplicación, pruebas_sesion::kAplicación);
    EXPECT_EQ(w->BaseElegida(), b_->base);
}

TEST_P(PantallaIngreso, RemotoYCapacitacionNoTocanLosAjustes) {
    {
        // The block destroys this window before the second login opens its own.
        auto w = Abrir();
        w->TxtCampo[4]->setText(b_->servidor);  // the "remote" server is the test one
        Escribir(w->TxtCampo[0], "Cajero");
        Escribir(w->TxtCampo[1], "caja1234");
        // Button 2 takes the server from box 4 but still the database from the company box, as
        // BaseElegida() shows.
        Pulsar(w->CmdOperación[2]);
        EXPECT_EQ(w->Resultado(), 1);
        EXPECT_EQ(w->BaseElegida(), b_->base);
        EXPECT_EQ(Ajuste("NombreUsuario"), "<falta>");
        EXPECT_EQ(Ajuste("Bdatos"), "<falta>");
    }
    {
        auto w = Abrir();
        w->TxtCampo[5]->setText(b_->base);  // the training database
        // Button 3 must take its database from box 5. A company that does not exist makes the
        // login fail if the company box were used instead.
        w->Txt3->setEditText("otra_que_no_existe.db");
        Escribir(w->TxtCampo[0], "Cajero");
        Escribir(w->TxtCampo[1], "caja1234");
        Pulsar(w->CmdOperación[3]);
        EXPECT_EQ(w->Resultado(), 1);
        EXPECT_EQ(w->BaseElegida(), b_->base);
        EXPECT_EQ(Ajuste("Servidor"), "<falta>");
        EXPECT_EQ(LeerContraseñaNube(), "");
    }
    // The recorder serves the whole test, so this covers both logins.
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(PantallaIngreso, CuatroRechazosYElQuintoCierraSinValidar) {
    auto w = Abrir();
    Escribir(w->TxtCampo[0], "Cajero");
    // The three kinds of login share the count.
    for (int índice : {0, 2, 3, 0}) {
        Escribir(w->TxtCampo[1], "errada");
        w->CmdOperación_Click(índice);
        // A refusal leaves the window open for another try: no result and no fade-out started.
        EXPECT_EQ(w->Resultado(), 0);
        EXPECT_FALSE(w->Timer2.isActive());
    }
    EXPECT_EQ(w->IntentosFallidos(), 4);
    // One message for each of the four refusals. The fifth press must add none, which shows that
    // it closes without attempting a login.
    const std::size_t mensajes = diálogos_->mensajes.size();
    EXPECT_EQ(mensajes, 4u);
    Escribir(w->TxtCampo[1], "caja1234");  // even the right password is not tried any more
    w->CmdOperación_Click(0);
    EXPECT_EQ(diálogos_->mensajes.size(), mensajes);
    EXPECT_EQ(w->Resultado(), 0);
    EXPECT_TRUE(w->Timer2.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Cerrada(); }, 3000));
    EXPECT_EQ(w->result(), 0);
}

TEST_P(PantallaIngreso, PanelDeConexionesNubeYListaDeEmpresas) {
    auto w = Abrir();
    Pulsar(w->CmdOperación[4]);
    EXPECT_TRUE(w->Fondo[0]->isVisible());
    EXPECT_TRUE(w->TxtCampo[2]->isVisible());
    // The cloud switch is saved at once.
    QTest::mouseClick(w->Chk, Qt::LeftButton, {}, QPoint(5, w->Chk->height() / 2));
    EXPECT_EQ(w->Chk->Value(), 1);
    EXPECT_EQ(Ajuste("Seguridad"), "1");
    // Counts the callbacks: if the list never opened, the checks inside the callback would not run
    // and nothing else would fail.
    int listas = 0;
    {
        ConductorModal conductor([&](QDialog& f) {
            ASSERT_NE(dynamic_cast<SubListaEmpresa*>(&f), nullptr);
            ++listas;
        });
        Pulsar(w->CmdOperación[6]);
    }
    EXPECT_EQ(listas, 1);
    Pulsar(w->CmdOperación[5]);
    EXPECT_FALSE(w->Fondo[0]->isVisible());
    // Button 5 puts away only the panel; the login window goes on.
    EXPECT_FALSE(w->Cerrada());
}

TEST_P(PantallaIngreso, EnterPasaAlSiguienteCampoYEntrarSeleccionaTodo) {
    auto w = Abrir();
    // A widget has keyboard focus only inside the active window, so without this hasFocus() below
    // would be false.
    QApplication::setActiveWindow(w.get());
    w->TxtCampo[0]->setFocus();
    QTest::keyClick(w->TxtCampo[0], Qt::Key_Return);
    EXPECT_EQ(w->TxtCampo[0]->text(), "Admin");
    EXPECT_TRUE(w->TxtCampo[1]->hasFocus());
    w->TxtCampo[1]->setText("algo");
    w->TxtCampo[0]->setFocus();
    // Lets pending events run before the selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->TxtCampo[0]->selectedText(), "Admin");
}

TEST_P(PantallaIngreso, AbrirInicioSesionDeComienzoAFin) {
    // Admin of a new database has no password: the first login sets one.
    c().Ejecutar("UPDATE Usuarios SET Clave = NULL, CambiarPróximo = 1 WHERE IdUsuario = 1");
    // SeguridadLib creates and loads the window itself, so the database and server have to reach
    // it through the settings.
    GuardarVariable("Bdatos", b_->base);
    GuardarVariable("Servidor", b_->servidor);
    int cambios = 0;
    ConductorModal conductor([&](QDialog& f) {
        // The conductor is called for every modal window. The login arrives first; pressing its
        // button opens the password change while that first callback is still running, hence the
        // test on the type.
        if (auto* cambio = dynamic_cast<SubCambiarContraseña*>(&f)) {
            ++cambios;
            cambio->TxtClave[1]->setText("primera-clave");
            cambio->TxtClave[2]->setText("primera-clave");
            cambio->Operación(1);
            return;
        }
        auto* w = dynamic_cast<IniciarSesión*>(&f);
        ASSERT_NE(w, nullptr);
        w->show();
        while (w->Timer1.isActive()) w->Timer1_Timer();
        EXPECT_EQ(w->TxtCampo[0]->text(), "Admin");
        // Nothing is typed in the password box, which matches the NULL password set above.
        Pulsar(w->CmdOperación[0]);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Cerrada(); }, 3000));
    });
    SeguridadLib seguridad;
    EXPECT_EQ(seguridad.AbrirInicioSesión(pruebas_sesion::kAplicación, QString(), imágenes_->path()), 1);
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(seguridad.CódigoUsuario(), "1");
    EXPECT_EQ(seguridad.Catalogo(), b_->base);
    EXPECT_TRUE(seguridad.DatosConexión()->Abierta());
    // The session values were loaded for the user (the fixture's Admin has no company row).
    EXPECT_EQ(comun::VariablesBaseria().ListaFormatos.count(u'|'), 5);
    // The mark is cleared once the new password is stored, so the next login does not ask for
    // another.
    EXPECT_EQ(Columna("CambiarPróximo", 1).Entero(), 0);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Enter in the password logs in when the company box is filled, as the
// button does; with the company empty it moves on to the company.
TEST_P(PantallaIngreso, EnterEnLaContraseñaIniciaSesión) {
    c().Ejecutar("UPDATE Usuarios SET Clave = NULL, CambiarPróximo = 1 WHERE IdUsuario = 1");
    // This setting fills the company box, and Enter in the password logs in only when that box has
    // text.
    GuardarVariable("Bdatos", b_->base);
    GuardarVariable("Servidor", b_->servidor);
    ConductorModal conductor([&](QDialog& f) {
        if (auto* cambio = dynamic_cast<SubCambiarContraseña*>(&f)) {
            cambio->TxtClave[1]->setText("primera-clave");
            cambio->TxtClave[2]->setText("primera-clave");
            cambio->Operación(1);
            return;
        }
        auto* w = dynamic_cast<IniciarSesión*>(&f);
        ASSERT_NE(w, nullptr);
        w->show();
        while (w->Timer1.isActive()) w->Timer1_Timer();
        ASSERT_FALSE(w->Txt3->currentText().isEmpty());
        QApplication::setActiveWindow(w);
        w->TxtCampo[1]->setFocus();
        QTest::keyClick(w->TxtCampo[1], Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Cerrada(); }, 3000));
    });
    SeguridadLib seguridad;
    EXPECT_EQ(seguridad.AbrirInicioSesión(pruebas_sesion::kAplicación, QString(), imágenes_->path()), 1);
    EXPECT_EQ(seguridad.CódigoUsuario(), "1");
}

TEST_P(PantallaIngreso, ImagenDeLaPantalla) {
    auto w = Abrir();
    w->TxtCampo[1]->setText("secreta");
    const QImage inicio = w->grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(inicio, QStringLiteral("sesion_inicio.png")));
    // The picture is measured in device pixels and the window in logical ones: at a ratio of 2, a
    // window 400 wide gives a picture 800 wide.
    EXPECT_EQ(inicio.size(), w->size() * inicio.devicePixelRatio());
    // The white title reads on the window, and no caption is cut.
    const QRect título = w->Título->geometry();
    EXPECT_GT(pruebas::ContarPíxeles(inicio, [](QRgb p) { return qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220; },
                                     título),
              20);
    EXPECT_TRUE(pruebas::TextosCortados(w.get()).isEmpty()) << pruebas::TextosCortados(w.get()).join(u'|').toStdString();
    w->CmdOperación_Click(4);
    const QImage conexiones = w->grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(conexiones, QStringLiteral("sesion_inicio_conexiones.png")));
    // The connection panel: every caption fits, in Spanish, and no control
    // stands on another.
    QWidget* panel = w->Fondo[0];
    // Stops here if the panel is hidden, since the measurements below would say nothing about what
    // the user sees.
    ASSERT_TRUE(panel->isVisible());
    EXPECT_LE(panel->geometry().bottom(), w->height());
    // The panel stands below the title band and clear of the window's lower
    // edge; its buttons clear of the panel's.
    EXPECT_GT(panel->y(), w->height() * 23 / 100);
    // The gap under the panel must be at least half its left margin: with the panel at x = 20, 10
    // pixels or more.
    EXPECT_GE(w->height() - panel->geometry().bottom(), panel->x() / 2);
    for (int i : {5, 6}) EXPECT_GE(panel->height() - w->CmdOperación[std::size_t(i)]->geometry().bottom(), 4) << i;
    EXPECT_TRUE(pruebas::TextosCortados(panel).isEmpty()) << pruebas::TextosCortados(panel).join(u'|').toStdString();
    EXPECT_TRUE(pruebas::ControlesSolapados(panel).isEmpty())
        << pruebas::ControlesSolapados(panel).join(u'|').toStdString();
    for (const QLabel* l : panel->findChildren<QLabel*>())
        EXPECT_TRUE(l->text() != QLatin1String("User") && l->text() != QLatin1String("Pwd")) << l->text().toStdString();
    // Neither loaded nor advanced by its timer, so the picture shows the cover seen at the start
    // of the fade.
    IniciarSesión presentación;
    presentación.show();
    EXPECT_TRUE(presentación.grab().toImage().save(pruebas::RutaImagen(QStringLiteral("sesion_inicio_presentacion.png"))));
}

}  // namespace

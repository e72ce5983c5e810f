// The password-change window: its rules for the current and the new password,
// what it writes, and when it closes.
#include "soporte/distribucion_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "comun/conexion_compartida.h"
#include "sesion_base_prueba.h"

#include <QSignalSpy>
#include <QTest>

using namespace baseria;

namespace {

// Drives the password-change window by filling its three boxes, which hold the current, the new
// and the repeated password, and then calling Operación or, in one test, pressing Enter. The
// outcome is read from the window's result and its finished signal, from the messages the
// fixture's dialogs captured, and from the user's Clave column. The fixture's tests run on both
// engines and publish its connection as the shared one, because the window is handed only a user
// id. The last test needs no database and looks at the drawing alone.
const QString kActualIncorrecta = QStringLiteral("La contraseña actual es incorrecta");
const QString kNuevaNoSirve = QStringLiteral("La nueva contraseña no coincide o no tiene más de 3 caracteres");

class CambiarContraseñaPrueba : public pruebas_sesion::ConBaseIngreso {
protected:
    void SetUp() override {
        ConBaseIngreso::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // next line would use b_ on an engine that is not available.
        if (IsSkipped()) return;
        comun::FijarConexiónCompartida(b_->c);
    }
    // Whether the stored password of the user is `clave`.
    bool Guardada(int id, const QString& clave) {
        // The stored value may be a hash, so it can't be compared with the typed text directly.
        // ClaveCorrecta also gets the null flag, because a user without a password has NULL in
        // Clave.
        const plataforma::Valor v = Columna("Clave", id);
        return ClaveCorrecta(v.Texto(), v.EsNulo(), clave);
    }
};
SESION_EN_AMBOS_MOTORES(CambiarContraseñaPrueba);

TEST_P(CambiarContraseñaPrueba, ReglasDeLaNuevaClave) {
    struct Caso {
        const char* nombre;
        QString actual, nueva, repetida;
        QString mensaje;  // empty: saved
    };
    // "abcd" has four characters and passes while "abc" has three and fails, which fixes the
    // limit. The rows that differ only in capitals show that both comparisons are case sensitive.
    for (const Caso& caso : std::vector<Caso>{
             {"cuatro caracteres bastan", "caja1234", "abcd", "abcd", ""},
             {"tres no bastan", "caja1234", "abc", "abc", kNuevaNoSirve},
             {"repetida distinta", "caja1234", "abcd", "abce", kNuevaNoSirve},
             {"repetida en otras mayúsculas", "caja1234", "ABCD", "abcd", kNuevaNoSirve},
             {"actual errada", "caja123", "abcd", "abcd", kActualIncorrecta},
             {"actual en otras mayúsculas", "CAJA1234", "abcd", "abcd", kActualIncorrecta},
             {"actual con comillas", "' OR '1'='1", "abcd", "abcd", kActualIncorrecta},
         }) {
        SCOPED_TRACE(caso.nombre);
        // Sets the users up again for each row: the first row saves "abcd" for user 2, and the
        // rows after it count on "caja1234" as the stored password.
        Usuarios();
        diálogos_->Limpiar();
        SubCambiarContraseña v;
        QSignalSpy cerrada(&v, &QDialog::finished);
        v.FijarUsuario("2");
        v.TxtClave[0]->setText(caso.actual);
        v.TxtClave[1]->setText(caso.nueva);
        v.TxtClave[2]->setText(caso.repetida);
        v.Operación(1);
        if (caso.mensaje.isEmpty()) {
            EXPECT_TRUE(diálogos_->mensajes.empty());
            EXPECT_EQ(v.Resultado(), 1);
            EXPECT_EQ(cerrada.count(), 1);
            EXPECT_TRUE(Guardada(2, caso.nueva));
            EXPECT_TRUE(EsClaveCifrada(Columna("Clave", 2).Texto()));
        } else {
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, caso.mensaje);
            EXPECT_EQ(diálogos_->mensajes[0].título, "Cambiar contraseña");
            EXPECT_EQ(diálogos_->mensajes[0].estilo,
                      caso.mensaje == kActualIncorrecta ? plataforma::Información : plataforma::Crítico);
            EXPECT_EQ(v.Resultado(), 0);
            EXPECT_EQ(cerrada.count(), 0) << "la ventana sigue abierta";
            EXPECT_TRUE(Guardada(2, "caja1234"));
        }
    }
}

TEST_P(CambiarContraseñaPrueba, SegundoClicVuelveAComprobarYSalirNoGraba) {
    SubCambiarContraseña v;
    QSignalSpy cerrada(&v, &QDialog::finished);
    v.FijarUsuario("2");
    v.TxtClave[0]->setText("mala");
    v.TxtClave[1]->setText("nueva-1");
    v.TxtClave[2]->setText("nueva-1");
    v.Operación(1);
    v.Operación(2);  // no such button: nothing happens
    EXPECT_EQ(cerrada.count(), 0);
    // Only the first box is corrected, so this save can succeed only if the refused attempt left
    // the two new-password boxes as they were.
    v.TxtClave[0]->setText("caja1234");
    v.Operación(1);
    EXPECT_EQ(v.Resultado(), 1);
    EXPECT_TRUE(Guardada(2, "nueva-1"));

    SubCambiarContraseña salir;
    QSignalSpy cerradaSalir(&salir, &QDialog::finished);
    salir.FijarUsuario("2");
    salir.TxtClave[0]->setText("nueva-1");
    salir.TxtClave[1]->setText("otra-2");
    salir.TxtClave[2]->setText("otra-2");
    // The boxes hold a change that button 1 would accept, so the unchanged password shows that
    // button 0 closes without saving.
    salir.Operación(0);
    EXPECT_EQ(cerradaSalir.count(), 1);
    EXPECT_EQ(salir.Resultado(), 0);
    EXPECT_TRUE(Guardada(2, "nueva-1"));
}

// Enter moves from one field to the next and saves from the last, as the
// point of sale's dialog does; a refused password keeps the window open.
TEST_P(CambiarContraseñaPrueba, EnterPasaDeCampoYGrabaDesdeElÚltimo) {
    SubCambiarContraseña v;
    QSignalSpy cerrada(&v, &QDialog::finished);
    v.FijarUsuario("2");
    v.show();
    v.activateWindow();
    // hasFocus is true only in the active window, so the focus checks below would fail if the keys
    // were sent before activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.TxtClave[0]->setFocus();
    QTest::keyClicks(v.TxtClave[0], QStringLiteral("caja1234"));
    QTest::keyClick(v.TxtClave[0], Qt::Key_Return);
    EXPECT_TRUE(v.TxtClave[1]->hasFocus());
    QTest::keyClicks(v.TxtClave[1], QStringLiteral("nueva-9"));
    // Key_Enter is the keypad's key and Key_Return the main one; both have to move on.
    QTest::keyClick(v.TxtClave[1], Qt::Key_Enter);
    EXPECT_TRUE(v.TxtClave[2]->hasFocus());
    QTest::keyClicks(v.TxtClave[2], QStringLiteral("nueva-8"));
    QTest::keyClick(v.TxtClave[2], Qt::Key_Return);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, kNuevaNoSirve);
    EXPECT_EQ(cerrada.count(), 0);
    EXPECT_TRUE(Guardada(2, "caja1234"));
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("cambiar_contrasena_enter.png")));
    // Typing adds to what the box holds, so without clearing it the text could become
    // "nueva-8nueva-9" and be refused again.
    v.TxtClave[2]->clear();
    QTest::keyClicks(v.TxtClave[2], QStringLiteral("nueva-9"));
    QTest::keyClick(v.TxtClave[2], Qt::Key_Return);
    EXPECT_EQ(cerrada.count(), 1);
    EXPECT_EQ(v.Resultado(), 1);
    EXPECT_TRUE(Guardada(2, "nueva-9"));
}

TEST_P(CambiarContraseñaPrueba, SinClaveLaActualEsVaciaYNANuncaCambia) {
    SubCambiarContraseña v;
    v.FijarUsuario("6");
    v.TxtClave[1]->setText("primera");
    v.TxtClave[2]->setText("primera");
    v.Operación(1);
    EXPECT_EQ(v.Resultado(), 1);
    EXPECT_TRUE(Guardada(6, "primera"));

    // Id 0 has a NULL Clave, as the check after the loop confirms, yet an empty current password
    // is refused for it, unlike for user 6. The id 99 and the non-numeric "x" get the same
    // message.
    for (const QString& id : {QStringLiteral("0"), QStringLiteral("99"), QStringLiteral("x")}) {
        SCOPED_TRACE(id.toStdString());
        diálogos_->Limpiar();
        SubCambiarContraseña na;
        na.FijarUsuario(id);
        na.TxtClave[1]->setText("primera");
        na.TxtClave[2]->setText("primera");
        na.Operación(1);
        EXPECT_EQ(na.Resultado(), 0);
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, kActualIncorrecta);
    }
    EXPECT_TRUE(Columna("Clave", 0).EsNulo());
}

TEST(CambiarContraseñaImagen, SeGuardaParaMirarla) {
    SubCambiarContraseña v;
    v.TxtClave[0]->setText("secreta");
    v.show();
    const QImage imagen = v.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("sesion_cambiar_contrasena.png")));
    // The grabbed image is measured in device pixels: a 400 by 300 window at a ratio of 2 gives
    // 800 by 600.
    EXPECT_EQ(imagen.size(), v.size() * imagen.devicePixelRatio());
    // Every caption reads whole, and the title bar carries its title.
    EXPECT_TRUE(pruebas::TextosCortados(&v).isEmpty()) << pruebas::TextosCortados(&v).join(u'|').toStdString();
    ASSERT_NE(v.BarrT, nullptr);
    EXPECT_EQ(v.BarrT->Título(), QStringLiteral("CAMBIAR CONTRASEÑA"));
    // The fields never show what was typed.
    for (QLineEdit* t : v.TxtClave) EXPECT_EQ(t->echoMode(), QLineEdit::Password);
}

}  // namespace

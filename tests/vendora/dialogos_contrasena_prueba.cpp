// The password prompts of the point of sale: the administrator prompt, the
// keypad prompt of a chosen user and the keypad change, over enabled,
// disabled, administrator and wrong passwords, passwords with quotes, and what
// each writes and answers.
#include "vendora/dialogos/dialogos_contrasena.h"
#include "vendora/dialogos/teclado_numerico.h"

#include "base_dialogos_prueba.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "soporte/imagenes_prueba.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace vendora;

// Drives the three password dialogs by filling their boxes and calling their methods, then checks
// the result, whether the dialog closed, the message shown and the stored password. SetUp writes
// users 101 to 105 anew, so a password changed in one test does not reach the next. Hash turns a
// clear password into the value stored, and Guardada checks a row against a clear password. The
// message boxes collect in diálogos_, so a case that follows another in the same test clears it
// before counting. The last test opens the dialogs by name, with a modal driver in the user's
// place.
const QString kIncorrecta = QStringLiteral("El nombre del usuario o la contraseña es incorrecta");
// Expected when the password is right but the account may not do this: a user who is no
// administrator, or a disabled one. A wrong password gives a different text, so the two refusals
// can be told apart.
const QString kNoPuede = QStringLiteral("El usuario no puede realizar esta operación");
// Holds both kinds of quote, which would end a literal if the text were pasted into an SQL
// statement. It is both stored and typed, and must match as a plain password.
const QString kClaveComillas = QStringLiteral("a'b\" OR '1'='1");

class Contraseñas : public pruebas_dialogos::ConBase {
protected:
    void SetUp() override {
        ConBase::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // statements below would still run.
        if (IsSkipped()) return;
        // Ids from 100 up belong to these tests. Clearing them first lets the inserts repeat for
        // each test without duplicate ids, and undoes password changes left by an earlier one.
        c_->Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario >= 100"));
        const QString sql = QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Login, Clave, Habilitada, SWAdministrador) VALUES (?, ?, ?, ?, ?)");
        // Habilitada is 0 for an account that may enter and 1 for a disabled one, as the expected
        // results below show with user 103.
        c_->Ejecutar(sql, {101, "JefeP", Hash("jefe1234"), 0, 1});
        c_->Ejecutar(sql, {102, "CajeroP", Hash("caja1234"), 0, 0});
        c_->Ejecutar(sql, {103, "InactivoP", Hash("inac1234"), 1, 1});
        c_->Ejecutar(sql, {104, "ComillaP", Hash(kClaveComillas), 0, 1});
        // A NULL password is not an empty one: the administrator prompt must refuse this user even
        // when nothing is typed.
        c_->Ejecutar(sql, {105, "SinClaveP", plataforma::Valor::Nulo(), 0, 1});
    }
    // Keeps each hash by its clear password, so SetUp computes it once per run and not once per
    // test. The returned reference stays valid because a std::map does not move its elements when
    // others are added.
    static const QString& Hash(const QString& clave) {
        static std::map<QString, QString> h;
        auto it = h.find(clave);
        if (it == h.end()) it = h.emplace(clave, baseria::CifrarClave(clave)).first;
        return it->second;
    }
    // Goes through ClaveCorrecta instead of comparing stored texts, and passes the NULL flag apart
    // from the text. A user without a row gives false.
    bool Guardada(int id, const QString& clave) {
        plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = ?"), {id});
        return !r.Fin() && baseria::ClaveCorrecta(r.Campo(0).Texto(), r.Campo(0).EsNulo(), clave);
    }
};
INSTANCIAR_EN_AMBOS_MOTORES(Dialogos, Contraseñas);

// Each refused case differs from a good one in one respect: "jefe123" lacks the last digit of
// "jefe1234", while the disabled administrator types the right password and so fails for the
// account alone. Login ignores case and the password does not. A refusal leaves the dialog open
// for another try.
TEST_P(Contraseñas, ElAdministradorSoloSeConfirmaHabilitadoYConSuClave) {
    struct Caso {
        const char* nombre;
        QString login, clave;
        unsigned char resultado;
        QString mensaje;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"administrador", "JefeP", "jefe1234", 1, ""},
             {"login sin distinguir mayúsculas", "jefep", "jefe1234", 1, ""},
             {"clave errada", "JefeP", "jefe123", 0, kIncorrecta},
             {"clave en otras mayúsculas", "JefeP", "JEFE1234", 0, kIncorrecta},
             {"no administrador", "CajeroP", "caja1234", 0, kNoPuede},
             {"administrador deshabilitado", "InactivoP", "inac1234", 0, kNoPuede},
             {"clave con comillas", "ComillaP", kClaveComillas, 1, ""},
             {"comillas en el login", "JefeP' OR '1'='1", "x", 0, kIncorrecta},
             {"sin clave guardada", "SinClaveP", "", 0, kIncorrecta},
             {"usuario cero", "NA", "", 0, kIncorrecta},
         }) {
        SCOPED_TRACE(caso.nombre);
        diálogos_->Limpiar();
        SubValidarContraseña d;
        EXPECT_EQ(d.Caja[1]->echoMode(), QLineEdit::Password);
        d.Caja[0]->setText(caso.login);
        d.Caja[1]->setText(caso.clave);
        d.Operación(1);
        EXPECT_EQ(d.Resultado(), caso.resultado);
        EXPECT_EQ(d.Cerrada(), caso.resultado == 1);
        if (caso.mensaje.isEmpty()) {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        } else {
            // ASSERT and not EXPECT, because the lines below read element 0 and must not run on an
            // empty list.
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, caso.mensaje);
            EXPECT_EQ(diálogos_->mensajes[0].título, "Verificar datos");
            EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::Información);
        }
    }
}

// The id travels as text, so "102' OR '1'='1" comes with the right password of 102: it must match
// no user, neither by being cut to 102 nor by changing the query. "jefe1234" is valid for 101 and
// must fail for 102. Unlike the administrator prompt, a refusal here uses the critical style and
// empties the box.
TEST_P(Contraseñas, ElTecladoValidaAlUsuarioElegidoYRechazaUnaCuentaDeshabilitada) {
    struct Caso {
        const char* nombre;
        QString id, clave;
        QString resultado;
        QString mensaje;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"clave correcta", "102", "caja1234", "1", ""},
             {"clave de otro usuario", "102", "jefe1234", "0", "La contraseña es incorrecta"},
             {"deshabilitado", "103", "inac1234", "0", kNoPuede},
             {"con comillas", "104", kClaveComillas, "1", ""},
             {"usuario cero", "0", "", "0", "La contraseña es incorrecta"},
             {"id con comillas", "102' OR '1'='1", "caja1234", "0", "La contraseña es incorrecta"},
         }) {
        SCOPED_TRACE(caso.nombre);
        diálogos_->Limpiar();
        SubContraseña d;
        d.Iniciar(caso.id, QStringLiteral("Mesero"));
        d.Caja->setText(caso.clave);
        d.ValidarClave();
        EXPECT_EQ(d.Resultado(), caso.resultado);
        EXPECT_EQ(d.Cerrada(), caso.resultado == "1");
        if (caso.mensaje.isEmpty()) {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        } else {
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, caso.mensaje);
            EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::Crítico);
            EXPECT_TRUE(d.Caja->text().isEmpty()) << "la caja se vacía";
        }
    }
}

TEST_P(Contraseñas, ElTecladoEscribeBorraYSeDejaConEscape) {
    // The number buttons write digits only, so the user needs a password that can be entered with
    // them.
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = 102"), {Hash("2580")});
    SubContraseña d;
    d.Iniciar(QStringLiteral("102"), QStringLiteral("Luis"));
    EXPECT_EQ(d.LblUsuario->text(), "Luis");
    // The box goes from "259" to "25" with the erase button, then to "258" and "2580".
    for (int n : {2, 5, 9}) d.Teclado->Botón(n)->click();
    d.Teclado->Botón(10)->click();  // Borrar
    d.Teclado->Botón(8)->click();
    d.Teclado->Botón(0)->click();
    EXPECT_EQ(d.Caja->text(), "2580");
    EXPECT_EQ(d.Caja->echoMode(), QLineEdit::Password);
    QImage img = d.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(img, QStringLiteral("dialogo_contrasena_teclado.png")));
    // Button 11 confirms, as ValidarClave does in the test above.
    d.Teclado->Botón(11)->click();
    EXPECT_EQ(d.Resultado(), "1");

    // The right password is in the box when Escape is pressed, so the "0" shows that leaving never
    // counts as a validation.
    SubContraseña otra;
    otra.Iniciar(QStringLiteral("102"), QStringLiteral("Luis"));
    otra.Caja->setText(QStringLiteral("2580"));
    EXPECT_TRUE(otra.Tecla(Qt::Key_Escape));
    EXPECT_TRUE(otra.Cerrada());
    EXPECT_EQ(otra.Resultado(), "0");
}

// The blocks share user 102 and their order matters: the first two expect "caja1234" still stored,
// the third replaces it with "472" and the fourth with "5813".
TEST_P(Contraseñas, ElCambioExigeDosClavesIgualesNoVaciasYGuardaSuHash) {
    const QString kTítulo = QStringLiteral("Validar contraseña");
    {
        SCOPED_TRACE("enter dos veces sin escribir");
        SubCambiarContraseña d;
        d.Iniciar(QStringLiteral("102"), QStringLiteral("Cajero"));
        // The first call only moves to the second box, even with nothing typed, and shows no
        // message. The second call judges both boxes, hence a single message at the end.
        d.ValidarClave();
        EXPECT_EQ(d.Activa(), 1);
        d.ValidarClave();
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].título, kTítulo);
        EXPECT_FALSE(d.Cerrada());
        EXPECT_TRUE(Guardada(102, "caja1234"));
    }
    {
        SCOPED_TRACE("distintas");
        diálogos_->Limpiar();
        SubCambiarContraseña d;
        d.Iniciar(QStringLiteral("102"), QStringLiteral("Cajero"));
        d.Escribir(1);
        d.Escribir(2);
        d.ValidarClave();
        d.Escribir(1);
        d.Escribir(3);
        d.ValidarClave();
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto,
                  "La contraseña es invalida, revise que se escriba la misma contraseña en ambas partes");
        // Both boxes keep their text after the refusal, so "12" and "13" are still there.
        EXPECT_EQ(d.Caja[0]->text(), "12");
        EXPECT_EQ(d.Caja[1]->text(), "13");
        EXPECT_TRUE(Guardada(102, "caja1234"));
    }
    {
        SCOPED_TRACE("iguales");
        diálogos_->Limpiar();
        SubCambiarContraseña d;
        d.Iniciar(QStringLiteral("102"), QStringLiteral("Cajero"));
        // Typing 4, 7, 1, erasing and typing 2 leaves "472", the same as the second entry.
        for (int n : {4, 7, 1}) d.Escribir(n);
        d.Borrar();
        d.Escribir(2);
        d.ValidarClave();
        for (int n : {4, 7, 2}) d.Escribir(n);
        QImage img = d.grab().toImage();
        EXPECT_TRUE(pruebas::GuardarImagen(img, QStringLiteral("dialogo_cambiar_contrasena_teclado.png")));
        d.ValidarClave();
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, "La contraseña se cambio correctamente");
        EXPECT_TRUE(d.Cerrada());
        EXPECT_TRUE(d.Cambiada());
        EXPECT_TRUE(Guardada(102, "472"));
        // Guardada proves that the password matches; this proves that the column holds a hash and
        // not the clear text.
        EXPECT_TRUE(baseria::EsClaveCifrada(
            c_->Consultar(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = 102")).Campo(0).Texto()));
    }
    {
        // At the keyboard: the password, Enter, the password again, Enter.
        SCOPED_TRACE("con el teclado");
        diálogos_->Limpiar();
        SubCambiarContraseña d;
        d.Iniciar(QStringLiteral("102"), QStringLiteral("Cajero"));
        d.show();
        // Keyboard focus needs an active window; without one focusWidget could be null and the
        // assertion in the loop would stop the test.
        QApplication::setActiveWindow(&d);
        d.Caja[0]->setFocus();
        for (int vez = 0; vez < 2; ++vez) {
            // Read again on each turn, because Enter moves the focus to the second box; a pointer
            // kept from the first turn would type everything into the first.
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            QTest::keyClicks(foco, QStringLiteral("5813"));
            QTest::keyClick(foco, Qt::Key_Return);
        }
        EXPECT_EQ(d.Caja[1]->text(), QStringLiteral("5813"));
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, "La contraseña se cambio correctamente");
        EXPECT_TRUE(d.Cerrada());
        EXPECT_TRUE(Guardada(102, "5813"));
    }
    {
        SCOPED_TRACE("usuario que no existe: no hay éxito");
        diálogos_->Limpiar();
        SubCambiarContraseña d;
        // No row has id 999, so there is nothing to update although both entries match. Success
        // must depend on the write, not on the comparison alone.
        d.Iniciar(QStringLiteral("999"), QStringLiteral("Nadie"));
        d.Escribir(5);
        d.ValidarClave();
        d.Escribir(5);
        d.ValidarClave();
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_NE(diálogos_->mensajes[0].texto, "La contraseña se cambio correctamente");
        EXPECT_FALSE(d.Cambiada());
    }
}

TEST_P(Contraseñas, SeAbrenPorNombreDesdeElRegistro) {
    RegistrarDiálogosContraseña();
    // Runs for each dialog opened modally and answers it, since AbrirPorNombre does not return
    // until the dialog is done. The label tells the two keypad openings apart: "Cajero" gets the
    // password of 102, any other name that of 103.
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* v = dynamic_cast<SubValidarContraseña*>(&d)) {
            v->Caja[0]->setText(QStringLiteral("JefeP"));
            v->Caja[1]->setText(QStringLiteral("jefe1234"));
            QImage img = v->grab().toImage();
            pruebas::GuardarImagen(img, QStringLiteral("dialogo_validar_contrasena.png"));
            v->Operación(1);
        } else if (auto* k = dynamic_cast<SubContraseña*>(&d)) {
            EXPECT_FALSE(k->LblUsuario->text().isEmpty());
            k->Caja->setText(k->LblUsuario->text() == "Cajero" ? QStringLiteral("caja1234") : QStringLiteral("inac1234"));
            k->ValidarClave();
        }
    });
    // The registry answers with text, so the numeric result 1 of this dialog arrives as "1".
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubValidarContraseña")), QStringLiteral("1"));
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubContraseña"), {"102", "Cajero"}), QStringLiteral("1"));
    // The password typed is the right one for 103; the "0" comes from the disabled account.
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubContraseña"), {"103", "Inactivo"}), QStringLiteral("0"));
}

}  // namespace

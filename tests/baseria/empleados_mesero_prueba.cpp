// The waiter editor on both engines: a new waiter's account, hashed and to be
// changed at the first login, listed by the waiter bar; the login proposal;
// what an account refuses; the administrator's password for creating,
// disabling and enabling; leaving.
#include "baseria/empleados/clave_administrador.h"
#include "baseria/empleados/sub_p_venta_mesero.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "sesion_base_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/textbox/textbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>

using namespace baseria;
using pruebas_sesion::ConBaseIngreso;

namespace {

// Drives the waiter editor and the administrator prompt as a user would, by filling their boxes
// and calling their handlers, then reads Contactos and Usuarios to see what was stored. A
// ConductorModal must be alive before a step that opens a modal window, because its callback fills
// and closes that window. Answers to yes/no questions are queued in diálogos_ before the step that
// asks. Entering a document already creates the contact, so an editor left without saving has to
// delete it again.
class Meseros : public ConBaseIngreso {
protected:
    void SetUp() override {
        ConBaseIngreso::SetUp();
        // Without a connection nothing below can be set up, so the rest is skipped.
        if (!b_->c) return;
        comun::FijarConexiónCompartida(b_->c);
        comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
        // AbrirPorNombre finds windows by name, so the editor is registered before a test opens it
        // that way.
        RegistrarSubP_Venta_Mesero();
    }
    // Gives the first column of the first row, and 0 when there is no row. A result of 0 therefore
    // does not tell a missing row from a stored zero.
    long long Contar(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c().Consultar(sql, v);
        return r.Fin() ? 0 : r.Campo(0).Entero();
    }
    // Fills the new waiter's card: document, names, passwords.
    void Llenar(SubP_Venta_Mesero& f, const QString& documento, const QString& clave = QStringLiteral("mesa2026")) {
        // The Yes is queued first, for the question that comes up while the document is being
        // entered.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.TxtCedula_CambioValor(documento);
        f.Txt[24]->setText(QStringLiteral("Ana María"));
        // The tests call the change handler themselves after setText, here and for the surname, so
        // that the editor reacts to the new value.
        f.Txt_CambioValor(24);
        f.Txt[3]->setText(QStringLiteral("Pérez Gómez"));
        f.Txt_CambioValor(3);
        f.TxtClave[0]->setText(clave);
        f.TxtClave[1]->setText(clave);
    }
    // The administrator prompt answered with a login and password (empty: left).
    std::function<void(QDialog&)> Administrador(const QString& login, const QString& clave, int* veces = nullptr) {
        // Copies the login and password but only the address of the counter, so veces must outlive
        // the returned function.
        return [=](QDialog& d) {
            auto* a = dynamic_cast<SubClaveAdministrador*>(&d);
            ASSERT_NE(a, nullptr);
            if (veces) ++*veces;
            if (login.isEmpty()) {
                a->Operación(0);
                return;
            }
            a->Caja[0]->setText(login);
            a->Caja[1]->setText(clave);
            a->Operación(1);
            // A refused prompt stays open. Without this exit the modal window would never close
            // and the test would hang.
            if (!a->Cerrada()) a->Operación(0);  // refused: the prompt is left
        };
    }
};
SESION_EN_AMBOS_MOTORES(Meseros);

TEST_P(Meseros, UnMeseroNuevoEntraTrasCambiarSuClaveYApareceEnLaBarra) {
    int preguntas = 0;
    QString id;
    {
        auto admin = Administrador(QStringLiteral("Admin"), QStringLiteral("admin123"), &preguntas);
        // One callback serves two windows: saving in the editor opens the administrator prompt
        // while the editor is still open, and any window that is not the editor goes to admin.
        ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubP_Venta_Mesero*>(&d);
            if (!f) return admin(d);
            EXPECT_TRUE(f->PanelValidaciónVisible());
            Llenar(*f, QStringLiteral("8890001"));
            // The contact exists by now, but its account is still to be created.
            EXPECT_TRUE(f->CuentaFalta());
            // The proposal joins the first word of the names and the first of the surnames: "Ana
            // María" and "Pérez Gómez" give AnaPérez.
            EXPECT_EQ(f->TxtUsuario->text(), "AnaPérez");
            f->Operación(1);
            EXPECT_TRUE(f->Cerrada());
        });
        // The window returns the id of the new contact as text; the same number identifies the
        // account in Usuarios.
        id = *AbrirPorNombre(QStringLiteral("SubP_Venta_Mesero"), {QStringLiteral("Nuevo")});
    }
    // Creating the account asks for the administrator once, not once per step.
    EXPECT_EQ(preguntas, 1);
    const long long n = id.toLongLong();
    ASSERT_GT(n, 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT SWEmpleado FROM Contactos WHERE IdContacto = ?"), {n}), 1);
    plataforma::Registros u = c().Consultar(
        QStringLiteral("SELECT Login, SWMesero, CambiarPróximo, Habilitada, Clave FROM Usuarios WHERE IdUsuario = ?"), {n});
    ASSERT_FALSE(u.Fin());
    EXPECT_EQ(u.Campo(0).Texto(), "AnaPérez");
    EXPECT_EQ(u.Campo(1).Entero(), 1);
    EXPECT_EQ(u.Campo(2).Entero(), 1);
    // Habilitada works the other way round from its name: 0 is an enabled account and 1 a disabled
    // one.
    EXPECT_EQ(u.Campo(3).Entero(), 0);
    EXPECT_TRUE(EsClaveCifrada(u.Campo(4).Texto())) << "nunca en claro";
    EXPECT_FALSE(u.Campo(4).Texto().contains(QStringLiteral("mesa2026")));

    // The waiter bar reads the enabled waiters.
    plataforma::Registros barra = c().Consultar(
        QStringLiteral("SELECT NombreUsuario FROM PuntoVentaUsuarios WHERE Habilitada = 0 AND IdUsuario = ?"), {n});
    ASSERT_FALSE(barra.Fin());
    EXPECT_TRUE(barra.Campo(0).Texto().contains(QStringLiteral("Ana María")));

    // The login: refused while the first change is declined, accepted once made.
    for (bool cambiar : {false, true}) {
        // The order matters. Declining first must leave the change pending, so the second pass is
        // asked again; once the password is changed, mesa2026 would no longer work.
        SCOPED_TRACE(cambiar);
        int ventanas = 0;
        ConductorModal conductor([&](QDialog& d) {
            auto* v = dynamic_cast<SubCambiarContraseña*>(&d);
            ASSERT_NE(v, nullptr);
            ++ventanas;
            if (!cambiar) return v->Operación(0);
            // The first box takes the current password and the other two the new one.
            v->TxtClave[0]->setText(QStringLiteral("mesa2026"));
            v->TxtClave[1]->setText(QStringLiteral("propia99"));
            v->TxtClave[2]->setText(QStringLiteral("propia99"));
            v->Operación(1);
        });
        EXPECT_EQ(ValidarIngreso(QStringLiteral("AnaPérez"), QStringLiteral("mesa2026"), b_->servidor, b_->base, {}, {}),
                  cambiar ? 1 : 0);
        EXPECT_EQ(ventanas, 1);
    }
    // No conductor is alive here, so this login must go through without a window: the change is no
    // longer pending. It also shows that the login ignores case.
    EXPECT_EQ(ValidarIngreso(QStringLiteral("anapérez"), QStringLiteral("propia99"), b_->servidor, b_->base, {}, {}), 1);
    // Sets the test's connection again after the logins, so the editors below work on the same
    // database that Contar reads.
    comun::FijarConexiónCompartida(b_->c);

    // Disabling needs the administrator; "No" or a refused prompt put the box back.
    struct Caso {
        const char* nombre;
        plataforma::Respuesta respuesta;
        QString login, clave;
        long long habilitada;
    };
    // The successful case has to stay last: each pass expects to find the account enabled, and
    // only this one disables it. The cashier gives the right password but is no administrator.
    for (const Caso& caso : {Caso{"no", plataforma::No, "Admin", "admin123", 0}, Caso{"cajero", plataforma::Sí, "Cajero", "caja1234", 0},
                             Caso{"clave errada", plataforma::Sí, "Admin", "admin12", 0},
                             Caso{"administrador", plataforma::Sí, "Admin", "admin123", 1}}) {
        SCOPED_TRACE(caso.nombre);
        ConductorModal conductor(Administrador(caso.login, caso.clave));
        SubP_Venta_Mesero f;
        f.IniciarModificar(id);
        EXPECT_EQ(f.TxtUsuario->text(), "AnaPérez");
        EXPECT_FALSE(f.TxtHabilitar->isChecked());
        diálogos_->respuestas.push_back(caso.respuesta);
        // A checked box means disabled. The box is changed first and the handler called
        // afterwards, so a refusal has something to put back.
        f.TxtHabilitar->setChecked(true);
        f.TxtHabilitar_Click(true);
        EXPECT_EQ(f.TxtHabilitar->isChecked(), caso.habilitada == 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT Habilitada FROM Usuarios WHERE IdUsuario = ?"), {n}), caso.habilitada);
        f.Operación(0);
    }
    EXPECT_TRUE(c().Consultar(QStringLiteral("SELECT 1 FROM PuntoVentaUsuarios WHERE Habilitada = 0 AND IdUsuario = ?"), {n}).Fin())
        << "una cuenta deshabilitada sale de la barra";
}

TEST_P(Meseros, LaPropuestaDeLoginEvitaLosQueExisten) {
    SubP_Venta_Mesero f;
    f.IniciarNuevo();
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.TxtCedula_CambioValor(QStringLiteral("8890002"));
    const QString sql = QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login) VALUES (?, ?)");
    struct Caso {
        const char* nombre;
        const char* apellido;
        const char* existe;  // a login added before the proposal
        const char* propuesta;
    };
    // Starts at 900 and goes up with each insert, so the added accounts do not share an id.
    int id = 900;
    // The cases build on each other. With "anapérez" stored, the proposal becomes AnaPérez1; once
    // that is stored too, AnaPérez2. The comparison ignores case, and the apostrophe of O'Hara is
    // dropped because a login may not contain it.
    for (const Caso& caso : {Caso{"Ana María", "Pérez Gómez", nullptr, "AnaPérez"}, Caso{"Ana María", "Pérez", "anapérez", "AnaPérez1"},
                             Caso{"Ana", "Pérez", "AnaPérez1", "AnaPérez2"}, Caso{"Tomás", "O'Hara", nullptr, "TomásOHara"}}) {
        SCOPED_TRACE(caso.propuesta);
        if (caso.existe) c().Ejecutar(sql, {id++, QString::fromUtf8(caso.existe)});
        f.Txt[24]->setText(QString::fromUtf8(caso.nombre));
        f.Txt[3]->setText(QString::fromUtf8(caso.apellido));
        f.Cmd_Click();
        EXPECT_EQ(f.TxtUsuario->text(), QString::fromUtf8(caso.propuesta));
        EXPECT_TRUE(LoginVálido(f.TxtUsuario->text()));
    }
    f.Operación(0);
    // Leaving without saving sets the id back to "0", and the contact created by entering the
    // document is gone from the table.
    EXPECT_EQ(f.IdContacto(), "0");
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE DocNúmero = '8890002'")), 0);
}

TEST_P(Meseros, UnaCuentaSeRechazaSinLoginValidoClaveOAdministrador) {
    struct Caso {
        const char* nombre;
        QString login;
        QString clave, repetida;
        QString administrador;  // empty: the prompt is left
        const char* mensaje;    // nullptr: saved
        bool cuenta;            // an account row after the save
    };
    // Each row breaks a single rule and leaves the rest valid, so the first message can only come
    // from that rule. "cAJERO" clashes with the existing Cajero despite its capitals.
    const std::vector<Caso> casos = {
        {"con espacio", "Ana Pérez", "mesa2026", "mesa2026", "Admin", "El nombre de usuario sólo puede tener letras, números, \".\" y \"_\"", false},
        {"con comilla", "ana'x", "mesa2026", "mesa2026", "Admin", "El nombre de usuario sólo puede tener letras, números, \".\" y \"_\"", false},
        {"con comillas dobles", "ana\"x", "mesa2026", "mesa2026", "Admin", "El nombre de usuario sólo puede tener letras, números, \".\" y \"_\"", false},
        {"repetido sin importar mayúsculas", "cAJERO", "mesa2026", "mesa2026", "Admin", "El nombre de usuario cAJERO ya existe", false},
        {"clave corta", "Mesero.Uno", "abc", "abc", "Admin", "La contraseña debe tener al menos 4 caracteres", false},
        {"claves distintas", "Mesero.Uno", "mesa2026", "mesa2027", "Admin", "Las contraseñas no coinciden", false},
        {"no administrador", "Mesero.Uno", "mesa2026", "mesa2026", "Cajero", "El usuario no es un administrador o la contraseña no es correcta", false},
        {"prompt abandonado", "Mesero.Uno", "mesa2026", "mesa2026", "", nullptr, false},
        {"sin login no hay cuenta", "", "", "", "", nullptr, false},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A different document for each case, 8891001 to 8891009, so the counts by DocNúmero below
        // cannot pick up the contact of another case.
        const QString documento = QStringLiteral("889100%1").arg(++n);
        // Cajero gets its own correct password, so the refusal is due to the missing administrator
        // role and not to a wrong password.
        ConductorModal conductor(Administrador(caso.administrador, caso.administrador == QLatin1String("Cajero")
                                                                     ? QStringLiteral("caja1234")
                                                                     : QStringLiteral("admin123")));
        SubP_Venta_Mesero f;
        f.IniciarNuevo();
        Llenar(f, documento, caso.clave);
        // Llenar puts the same password in both boxes and makes the editor propose a login, so the
        // case's own repeated password and login have to be set after it.
        f.TxtClave[1]->setText(caso.repetida);
        f.TxtUsuario->setText(caso.login);
        f.TxtUsuario_CambioValor();
        // Drops the messages from filling the card, so that front() below is the first one raised
        // by the save.
        diálogos_->Limpiar();
        f.Operación(1);
        // Read before leaving the editor, because leaving sets the id back to "0".
        const long long id = f.IdContacto().toLongLong();
        // Only the case without a login is saved: it closes the editor and keeps the contact, but
        // creates no account. An abandoned prompt leaves the editor open.
        const bool grabado = caso.login.isEmpty();
        EXPECT_EQ(f.Cerrada(), grabado);
        if (caso.mensaje) {
            // An ASSERT, because calling front() on an empty list would be undefined.
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_EQ(diálogos_->mensajes.front().texto, QString::fromUtf8(caso.mensaje));
        }
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUsuario = ?"), {id}), caso.cuenta ? 1 : 0);
        if (!f.Cerrada()) {
            f.Operación(0);
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE DocNúmero = ?"), {documento}), 0)
                << "salir borra el contacto creado";
        } else {
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE DocNúmero = ?"), {documento}), 1);
        }
    }
    EXPECT_FALSE(EsAdministrador(QStringLiteral("Cajero"), QStringLiteral("caja1234")));
    // The password alone is not enough: the account Inactivo is refused as well. The next check
    // shows that the administrator's login ignores case.
    EXPECT_FALSE(EsAdministrador(QStringLiteral("Inactivo"), QStringLiteral("inac1234")));
    EXPECT_TRUE(EsAdministrador(QStringLiteral("admin"), QStringLiteral("admin123")));
}

// A new waiter's empty birth date shows empty, and so does the age.
TEST_P(Meseros, FechaDeNacimientoVacíaSeVeVacía) {
    SubP_Venta_Mesero f;
    f.IniciarNuevo();
    Llenar(f, QStringLiteral("8892077"));
    // Box 7 is the birth date and 8 the age. Llenar fills neither, so a placeholder date or an age
    // worked out from one would show up here.
    for (int i : {7, 8}) EXPECT_EQ(f.Txt[std::size_t(i)]->DevolverValorImpreso().Texto(), QString()) << i;
    f.Operación(0);
}

TEST_P(Meseros, SeVe) {
    if (EsPostgreSQL()) GTEST_SKIP() << "las imágenes no dependen del motor";
    SubP_Venta_Mesero f;
    f.IniciarNuevo();
    f.resize(f.size());
    // Taken before Llenar, while the panel that asks for the document is still showing.
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("mesero_validar.png")));
    Llenar(f, QStringLiteral("8892001"));
    f.Txt[17]->setText(QStringLiteral("ana.perez@correo.co"));
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("mesero.png")));
    // Every caption shows whole.
    for (const QLabel* l : f.Fondo[1]->findChildren<QLabel*>()) {
        // Hidden labels are left out, and so are wrapping ones, whose text may be wider than the
        // label without being cut. isVisibleTo works although the editor itself has never been
        // shown.
        if (!l->isVisibleTo(&f) || l->wordWrap()) continue;
        // Allows one pixel of rounding between the measured text and the label's width.
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width() + 1) << l->text().toStdString();
    }
    // The login button does not cover the login box.
    EXPECT_GE(f.Cmd->x(), f.TxtUsuario->x() + f.TxtUsuario->width());
    f.Operación(0);
    SubClaveAdministrador a;
    EXPECT_TRUE(pruebas::GuardarImagen(a.grab().toImage(), QStringLiteral("mesero_clave_administrador.png")));
    // Closes the prompt the same way a user leaves it, with no login given.
    a.Operación(0);
}

}  // namespace

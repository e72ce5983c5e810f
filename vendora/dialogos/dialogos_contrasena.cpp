/*
 * Runs three password windows: one confirms an enabled administrator by login and password, one
 * confirms a given user, and one writes a new password for a given user. The first two read
 * Usuarios through helpers that return a Confirmado or nothing, and each dialog then decides what
 * the flags allow. In the other two windows that take a user, Iniciar sets that user before
 * showing, and the keypad and Enter both lead to ValidarClave. Exits handled by a dialog pass
 * through its Cerrar, which marks cerrada_ and ends the modal run.
 */
#include "vendora/dialogos/dialogos_contrasena.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "vendora/dialogos/teclado_numerico.h"

#include <QApplication>
#include <optional>

namespace vendora {

namespace {

const QString kVerificar = QStringLiteral("Verificar datos");
const QString kNoPuede = QStringLiteral("El usuario no puede realizar esta operación");

// A user whose typed password matched the stored hash.
struct Confirmado {
    long long id = 0;
    bool habilitada = false;
    bool administrador = false;
};

// Whether a row's password matches. A user with no password stored (NULL or
// empty: a first login still to come) is never confirmed by a prompt.
bool ClaveDeFila(const plataforma::Valor& clave, const QString& escrita) {
    if (clave.EsNulo() || clave.Texto().isEmpty()) return false;
    return baseria::ClaveCorrecta(clave.Texto(), false, escrita);
}

Confirmado DeFila(const plataforma::Registros& r) {
    // Relies on both queries selecting IdUsuario, Habilitada, SWAdministrador in that order.
    // Habilitada reads opposite to its name: 0 in the column makes habilitada true, and another
    // value makes it false.
    return {r.Campo(0).Entero(), r.Campo(1).Entero() == 0, r.Campo(2).Entero() != 0};
}

// The user of the login whose password matches; nothing when none does. A
// failed read shows the database's message and confirms nobody.
std::optional<Confirmado> PorLogin(const QString& login, const QString& clave) {
    try {
        // A login may match several rows; they are tried from the lowest id and the first whose
        // password fits wins. With ids 4 and 9 under one login and the password of 9 typed, row 4
        // is passed over and 9 is returned.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdUsuario, Habilitada, SWAdministrador, Clave FROM Usuarios WHERE Login = ? "
                           "AND IdUsuario > 0 ORDER BY IdUsuario"),
            {login});
        for (; !r.Fin(); r.MoverSiguiente())
            if (ClaveDeFila(r.Campo(3), clave)) return DeFila(r);
    } catch (const plataforma::ErrorBaseDatos& e) {
        // After this message the function falls through to nullopt, so the caller goes on to
        // report wrong data as well.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kVerificar);
    }
    return std::nullopt;
}

std::optional<Confirmado> ConfirmadoPorId(const QString& idUsuario, const QString& clave) {
    bool esNúmero = false;
    const long long id = idUsuario.trimmed().toLongLong(&esNúmero);
    // An id that is not a positive number is refused without a query: " 12 " becomes 12, while ""
    // and "0" confirm nobody.
    if (!esNúmero || id <= 0) return std::nullopt;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdUsuario, Habilitada, SWAdministrador, Clave FROM Usuarios WHERE IdUsuario = ?"),
            {id});
        // Whether the user is enabled is left to the caller, so a disabled user with the right
        // password still comes back.
        if (!r.Fin() && ClaveDeFila(r.Campo(3), clave)) return DeFila(r);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Orbelia"));
    }
    return std::nullopt;
}

QLabel* RótuloContraseña(QWidget* padre, const QString& texto, double x, double y, double ancho, bool negrita = true) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), 9);
    f.setBold(negrita);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    baseria::UbicarTwips(l, x, y, ancho, 280);
    return l;
}

QLineEdit* CajaClave(QWidget* padre, double x, double y, double ancho, bool oculta) {
    auto* e = new QLineEdit(padre);
    e->setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    if (oculta) e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit{background:white;color:black;border:1px solid #90A4AE;padding:2px}"));
    baseria::UbicarTwips(e, x, y, ancho, 420);
    return e;
}

// F10 leaves the two dialogs that use this test; in SubValidarContraseña, which has its own key
// handling, it confirms.
bool EsSalida(int tecla) { return tecla == Qt::Key_Escape || tecla == Qt::Key_F10; }

}  // namespace

// --- SubValidarContraseña ---

SubValidarContraseña::SubValidarContraseña(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("VALIDAR CONTRASEÑA"));
    FijarTamañoTwips(4800, 2300);
    FijarFondo(Qt::white);
    CrearMarco();
    CrearBarrT(QStringLiteral("VALIDAR CONTRASEÑA"), QStringLiteral("0|0;Salir sin grabar|Grabar contraseña;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    RótuloContraseña(this, QStringLiteral("Usuario"), 400, 620, 4000);
    Caja[0] = CajaClave(this, 400, 900, 4000, false);
    RótuloContraseña(this, QStringLiteral("Contraseña"), 400, 1400, 4000);
    Caja[1] = CajaClave(this, 400, 1680, 4000, true);
    Caja[0]->setFocus();
    baseria::OrganizarSubFormulario(*this);
    auto* filtro = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    filtro->Vigilar(this);
}

// True means the key was acted on here. The test for Enter in the login box has to come before the
// general Enter test; otherwise Enter there would check a password not yet typed.
bool SubValidarContraseña::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_F10) Operación(1);
    // Enter goes from the login to the password, and confirms from the password.
    else if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && focusWidget() == Caja[0]) Caja[1]->setFocus();
    else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) Operación(1);
    else return false;
    return true;
}

void SubValidarContraseña::Cerrar() {
    cerrada_ = true;
    done(resultado_);
}

void SubValidarContraseña::Operación(int índice) {
    if (índice == 0) {
        resultado_ = 0;
        Cerrar();
        return;
    }
    if (índice != 1) return;
    // A failed attempt leaves the window open with both texts in place, so they can be corrected.
    const std::optional<Confirmado> u = PorLogin(Caja[0]->text(), Caja[1]->text());
    if (!u) {
        plataforma::MsgBox(QStringLiteral("El nombre del usuario o la contraseña es incorrecta"), plataforma::Información,
                           kVerificar);
        return;
    }
    // The password was right at this point, but resultado_ becomes 1 only for a user who is also
    // enabled and an administrator.
    if (!u->habilitada || !u->administrador) {
        plataforma::MsgBox(kNoPuede, plataforma::Información, kVerificar);
        return;
    }
    resultado_ = 1;
    Cerrar();
}

unsigned char SubValidarContraseña::ValidarContaseña() {
    SubValidarContraseña d;
    baseria::MostrarModal(d);
    // A window closed by some route other than Cerrar counts as a refusal.
    return d.Cerrada() ? d.Resultado() : 0;
}

namespace {

// The window, title bar and centred user's name that the password dialogs
// share; the name's label.
QLabel* CabeceraClave(baseria::SubFormulario& f, const QString& título, double alto) {
    f.setWindowTitle(título);
    f.FijarTamañoTwips(4200, alto);
    f.FijarFondo(Qt::white);
    f.CrearMarco();
    f.CrearBarrT(título, QStringLiteral("0;Salir;"), {baseria::IconoBarra::Salir});
    // The user's name is not known while the constructor runs, so the label starts empty and
    // Iniciar fills it.
    QLabel* usuario = RótuloContraseña(&f, QString(), 300, 540, 3600);
    usuario->setAlignment(Qt::AlignCenter);
    usuario->setFont(QFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold));
    // Placed a second time because RótuloContraseña fixes a height of 280, and the 12-point name
    // is given 360.
    baseria::UbicarTwips(usuario, 300, 540, 3600, 360);
    return usuario;
}

}  // namespace

// --- SubContraseña ---

SubContraseña::SubContraseña(QWidget* padre) : SubFormulario(padre) {
    LblUsuario = CabeceraClave(*this, QStringLiteral("VALIDAR CONTRASEÑA"), 5200);
    RótuloContraseña(this, QStringLiteral("CONTRASEÑA"), 300, 980, 3600)->setAlignment(Qt::AlignCenter);
    Caja = CajaClave(this, 300, 1260, 3600, true);
    Caja->setAlignment(Qt::AlignCenter);
    Teclado = new TecladoNumerico(this);
    baseria::UbicarTwips(Teclado, 300, 1860, 3600, 3150);
    Teclado->Escribir = [this](int n) { Escribir(n); };
    Teclado->Borrar = [this] { Borrar(); };
    Teclado->Validar = [this] { ValidarClave(); };
    connect(Caja, &QLineEdit::returnPressed, this, [this] { ValidarClave(); });
    baseria::OrganizarSubFormulario(*this);
    auto* filtro = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    filtro->Vigilar(this);
    Caja->setFocus();
}

void SubContraseña::Iniciar(const QString& idUsuario, const QString& nombreUsuario) {
    idUsuario_ = idUsuario;
    LblUsuario->setText(nombreUsuario);
    // A dialog started again must not keep the "1" of the user before.
    resultado_ = QStringLiteral("0");
    cerrada_ = false;
}

// The digit goes to the end wherever the cursor is: "12" and 3 give "123".
void SubContraseña::Escribir(int número) { Caja->setText(Caja->text() + QString::number(número)); }

void SubContraseña::Borrar() {
    QString t = Caja->text();
    if (!t.isEmpty()) t.chop(1);
    Caja->setText(t);
}

void SubContraseña::ValidarClave() {
    // A database error also comes back as nothing, so the user sees its message and then this one.
    // Both refusals empty the box for a fresh attempt.
    const std::optional<Confirmado> u = ConfirmadoPorId(idUsuario_, Caja->text());
    if (!u) {
        plataforma::MsgBox(QStringLiteral("La contraseña es incorrecta"), plataforma::Crítico, QStringLiteral("Orbelia"));
        Caja->clear();
        return;
    }
    if (!u->habilitada) {
        plataforma::MsgBox(kNoPuede, plataforma::Crítico, QStringLiteral("Orbelia"));
        Caja->clear();
        return;
    }
    resultado_ = QStringLiteral("1");
    Cerrar();
}

void SubContraseña::Operación(int) {
    resultado_ = QStringLiteral("0");
    Cerrar();
}

bool SubContraseña::Tecla(int tecla) {
    // Enter is not taken here: it is left to the box, whose returnPressed runs ValidarClave.
    if (!EsSalida(tecla)) return false;
    Operación(0);
    return true;
}

void SubContraseña::Cerrar() {
    cerrada_ = true;
    done(0);
}

QString SubContraseña::Validar(const QString& idUsuario, const QString& nombreUsuario) {
    SubContraseña d;
    d.Iniciar(idUsuario, nombreUsuario);
    baseria::MostrarModal(d);
    return d.Cerrada() ? d.Resultado() : QStringLiteral("0");
}

// --- SubCambiarContraseña ---

SubCambiarContraseña::SubCambiarContraseña(QWidget* padre) : SubFormulario(padre) {
    LblUsuario = CabeceraClave(*this, QStringLiteral("CAMBIAR CONTRASEÑA"), 5900);
    RótuloContraseña(this, QStringLiteral("CONTRASEÑA"), 300, 960, 3600)->setAlignment(Qt::AlignCenter);
    Caja[0] = CajaClave(this, 300, 1220, 3600, true);
    RótuloContraseña(this, QStringLiteral("VALIDAR CONTRASEÑA"), 300, 1700, 3600)->setAlignment(Qt::AlignCenter);
    Caja[1] = CajaClave(this, 300, 1960, 3600, true);
    for (int i = 0; i < 2; ++i) {
        Caja[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        connect(Caja[std::size_t(i)], &QLineEdit::returnPressed, this, [this, i] {
            // The box that sent Enter is made active first, since ValidarClave decides by activa_
            // whether to step on or to save.
            activa_ = i;
            ValidarClave();
        });
    }
    Teclado = new TecladoNumerico(this);
    baseria::UbicarTwips(Teclado, 300, 2560, 3600, 3150);
    Teclado->Escribir = [this](int n) { Escribir(n); };
    Teclado->Borrar = [this] { Borrar(); };
    Teclado->Validar = [this] { ValidarClave(); };
    baseria::OrganizarSubFormulario(*this);
    auto* filtro = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    filtro->Vigilar(this);
    // A box that takes the focus becomes the active one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // Focus going to anything but the two boxes leaves activa_ as it was, so the keypad keeps
        // writing to the last box used. With the dialog as context, the connection ends when it is
        // destroyed.
        for (int i = 0; i < 2; ++i)
            if (ahora == Caja[std::size_t(i)]) activa_ = i;
    });
    Caja[0]->setFocus();
}

void SubCambiarContraseña::Iniciar(const QString& idUsuario, const QString& nombreUsuario) {
    idUsuario_ = idUsuario;
    LblUsuario->setText(nombreUsuario);
    activa_ = 0;
    cerrada_ = false;
    cambiada_ = false;
}

void SubCambiarContraseña::Escribir(int número) {
    QLineEdit* c = Caja[std::size_t(activa_)];
    c->setText(c->text() + QString::number(número));
}

void SubCambiarContraseña::Borrar() {
    QLineEdit* c = Caja[std::size_t(activa_)];
    QString t = c->text();
    if (!t.isEmpty()) t.chop(1);
    c->setText(t);
}

// Works in two steps driven by activa_. Typing 4, 7 and validating moves to the second box; typing
// 4, 7 and validating again compares "47" with "47" and goes on to save.
void SubCambiarContraseña::ValidarClave() {
    const QString título = QStringLiteral("Validar contraseña");
    if (activa_ == 0) {
        // On to the second box, where the keyboard types now too: Enter there
        // confirms.
        Caja[1]->clear();
        activa_ = 1;
        // Focus is moved only if it was in the first box; when it is elsewhere, activa_ alone
        // redirects the keypad.
        if (Caja[0]->hasFocus()) Caja[1]->setFocus();
        return;
    }
    const QString nueva = Caja[0]->text();
    // On a mismatch both texts remain and activa_ stays 1, so validating again just compares
    // again; to retype the first, the user goes back to that box.
    if (nueva != Caja[1]->text()) {
        plataforma::MsgBox(
            QStringLiteral("La contraseña es invalida, revise que se escriba la misma contraseña en ambas partes"),
            plataforma::Crítico, título);
        return;
    }
    // The texts are equal here, so testing one covers both.
    if (nueva.isEmpty()) {
        plataforma::MsgBox(QStringLiteral("La contraseña no puede estar vacía"), plataforma::Crítico, título);
        return;
    }
    bool esNúmero = false;
    const long long id = idUsuario_.trimmed().toLongLong(&esNúmero);
    // Stays 0 when the id is not a positive number: no statement runs, and the not-found message
    // below covers that case too.
    long long escritas = 0;
    try {
        if (esNúmero && id > 0)
            escritas = comun::ConexiónCompartida()->Ejecutar(
                QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = ?"), {baseria::CifrarClave(nueva), id});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, título);
        return;
    } catch (const std::exception& e) {
        // CifrarClave is called inside the try as well, so a std::exception from it is shown here
        // and nothing is written.
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, título);
        return;
    }
    // Success needs exactly one row written; otherwise the window stays open and cambiada_ stays
    // false.
    if (escritas != 1) {
        plataforma::MsgBox(QStringLiteral("No se encontró el usuario; la contraseña no se cambió"), plataforma::Crítico,
                           título);
        return;
    }
    cambiada_ = true;
    plataforma::MsgBox(QStringLiteral("La contraseña se cambio correctamente"), plataforma::Información,
                       QStringLiteral("Cambiar contraseña"));
    Cerrar();
}

void SubCambiarContraseña::Operación(int) { Cerrar(); }

bool SubCambiarContraseña::Tecla(int tecla) {
    if (!EsSalida(tecla)) return false;
    Cerrar();
    return true;
}

void SubCambiarContraseña::Cerrar() {
    cerrada_ = true;
    done(0);
}

QString SubCambiarContraseña::Validar(const QString& idUsuario, const QString& nombreUsuario) {
    SubCambiarContraseña d;
    d.Iniciar(idUsuario, nombreUsuario);
    baseria::MostrarModal(d);
    // The answer is "0" whether or not the password changed; the user learns of success from the
    // message in ValidarClave.
    return QStringLiteral("0");
}

void RegistrarDiálogosContraseña() {
    baseria::RegistrarAbridor(QStringLiteral("SubValidarContraseña"), [](const QStringList&) {
        return QString::number(SubValidarContraseña::ValidarContaseña());
    });
    baseria::RegistrarAbridor(QStringLiteral("SubContraseña"), [](const QStringList& a) {
        // value() gives an empty text for a missing argument; an empty id is then refused by
        // ConfirmadoPorId.
        return SubContraseña::Validar(a.value(0), a.value(1));
    });
    baseria::RegistrarAbridor(QStringLiteral("SubCambiarContraseña"), [](const QStringList& a) {
        return SubCambiarContraseña::Validar(a.value(0), a.value(1));
    });
}

}  // namespace vendora

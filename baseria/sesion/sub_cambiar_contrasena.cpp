/*
 * Lets a user replace their own password in a small modal window. CambiarContraseña creates the
 * window, sets the user and waits for it to close; the toolbar and the Enter key both lead to
 * Operación, which closes after a save only if Grabar succeeded. Grabar first proves the current
 * password against the database, then checks the new one, and writes its hash last, so a failure
 * at any step leaves the stored password as it was. The result stays 0 until that write has
 * succeeded.
 */
#include "baseria/sesion/sub_cambiar_contrasena.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"

#include <QPainter>

namespace baseria {

namespace {

const QString kTítulo = QStringLiteral("Cambiar contraseña");

// The small key drawn beside each field.
QPixmap ImagenLlave() {
    QPixmap img(20, 20);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0x8A, 0x1E), 2.2));
    p.drawEllipse(QPointF(6.5, 10), 3.6, 3.6);
    p.drawLine(QPointF(10, 10), QPointF(18, 10));
    p.drawLine(QPointF(15, 10), QPointF(15, 13.5));
    p.drawLine(QPointF(18, 10), QPointF(18, 13));
    return img;
}

}  // namespace

SubCambiarContraseña::SubCambiarContraseña(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("CAMBIAR CONTRASEÑA"));
    FijarTamañoTwips(5000, 2250);
    CrearMarco();
    CrearBarrT(QStringLiteral("CAMBIAR CONTRASEÑA"), QStringLiteral("0|0;Salir sin grabar|Grabar contraseña;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    // Field i of the window, with the caption of LblTítulos(j) as it is laid out.
    const std::array<int, 3> rótulo{2, 0, 1};
    // The fields are stored in reading order but the labels are not: the label of the current
    // password goes to LblTítulos[2], those of the new one and its repetition to 0 and 1.
    const std::array<QString, 3> texto{QStringLiteral("Contraseña actual"), QStringLiteral("Nueva contraseña"),
                                       QStringLiteral("Repetir contraseña")};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 680, 1160 and 1640 twips.
        const double y = 680 + i * 480;
        auto* imagen = new QLabel(this);
        imagen->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        imagen->setPixmap(ImagenLlave());
        UbicarTwips(imagen, 300, y, 300, 300);
        auto* lbl = new QLabel(texto[std::size_t(i)], this);
        lbl->setObjectName(QStringLiteral("LblTítulos%1").arg(rótulo[std::size_t(i)]));
        UbicarTwips(lbl, 720, y + 20, 1750, 300);
        LblTítulos[std::size_t(rótulo[std::size_t(i)])] = lbl;
        auto* txt = new QLineEdit(this);
        txt->setObjectName(QStringLiteral("Txt%1").arg(i));
        txt->setEchoMode(QLineEdit::Password);
        UbicarTwips(txt, 2500, y - 20, 2200, 330);
        TxtClave[std::size_t(i)] = txt;
    }
    // Enter goes from one field to the next and saves from the last, as the
    // point of sale's password dialog does.
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the loop variable is gone when the key is
        // pressed.
        connect(TxtClave[std::size_t(i)], &QLineEdit::returnPressed, this, [this, i] {
            if (i < 2) TxtClave[std::size_t(i + 1)]->setFocus();
            else Operación(1);
        });
    }
    TxtClave[0]->setFocus();
    OrganizarSubFormulario(*this);
}

void SubCambiarContraseña::FijarUsuario(const QString& idUsuario) {
    idUsuario_ = idUsuario;
    // Cleared so that a window used again for another user does not report the earlier save.
    resultado_ = 0;
}

unsigned char SubCambiarContraseña::CambiarContraseña(const QString& idUsuario) {
    try {
        SubCambiarContraseña ventana;
        ventana.FijarUsuario(idUsuario);
        MostrarModal(ventana);
        // Read while the local window still exists, after it has closed.
        return ventana.Resultado();
    } catch (...) {
        return 0;
    }
}

void SubCambiarContraseña::Operación(int índice) {
    if (índice == 0) {
        done(resultado_);
    } else if (índice == 1) {
        // After a refused save the window stays open with the typed texts, so the user can correct
        // them.
        if (Grabar()) done(resultado_);
    }
}

bool SubCambiarContraseña::Grabar() {
    // The current password is checked against the stored hash; the basic user
    // "NA" (id 0) never has one.
    bool actualCorrecta = false;
    try {
        bool esNúmero = false;
        // Text that is not a number clears esNúmero; such an id, or one of 0 or less, skips the
        // query and ends as a wrong current password.
        const long long id = idUsuario_.trimmed().toLongLong(&esNúmero);
        if (esNúmero && id > 0) {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = ?"), {id});
            // A user without a row keeps actualCorrecta false; a null password is passed on as
            // such, apart from its text.
            if (!r.Fin()) actualCorrecta = ClaveCorrecta(r.Campo(0).Texto(), r.Campo(0).EsNulo(), TxtClave[0]->text());
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        // A failed query counts as a wrong password, so nothing is changed without proof of the
        // current one.
        actualCorrecta = false;
    }
    if (!actualCorrecta) {
        plataforma::MsgBox(QStringLiteral("La contraseña actual es incorrecta"), plataforma::Información, kTítulo);
        return false;
    }
    const QString nueva = TxtClave[1]->text();
    // The shortest password accepted has four characters: "abc" is refused and "abcd" passes. The
    // comparison with the repetition is exact, including upper and lower case.
    if (nueva.size() > 3 && nueva == TxtClave[2]->text()) {
        QString hash;
        try {
            // Hashed before the update, so an error here leaves the database untouched.
            hash = CifrarClave(nueva);
        } catch (const std::exception& e) {
            plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, kTítulo);
            return false;
        }
        // Saved only when the database took it.
        if (comun::EjecutarSQL(QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = ?"),
                               {hash, idUsuario_.trimmed().toLongLong()}) != 0)
            return false;
        // The only place that sets 1.
        resultado_ = 1;
        return true;
    }
    plataforma::MsgBox(QStringLiteral("La nueva contraseña no coincide o no tiene más de 3 caracteres"),
                       plataforma::Crítico, kTítulo);
    return false;
}

}  // namespace baseria

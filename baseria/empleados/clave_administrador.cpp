/*
 * Asks for an administrator's login and password in a modal prompt and reports whether they were
 * confirmed. Title-bar buttons and keys both end up in Operación, which runs the database check
 * and either closes the prompt or keeps it open for another try. The answer travels in
 * confirmado_, not in the dialog's result code, which is 0 however the prompt closes.
 */
#include "baseria/empleados/clave_administrador.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"

#include <QLabel>

namespace baseria {

// Looks at every account with this login in IdUsuario order and stops at the first one that
// qualifies. The login is trimmed, the password is compared exactly as typed.
bool EsAdministrador(const QString& login, const QString& clave) {
    if (login.trimmed().isEmpty()) return false;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Clave, SWAdministrador, Habilitada FROM Usuarios WHERE Login = ? ORDER BY IdUsuario"),
            {login.trimmed()});
        for (; !r.Fin(); r.MoverSiguiente()) {
            // An account that is not an administrator, or whose Habilitada is not 0, is passed
            // over before its password is looked at; a later row with the same login can still
            // match.
            if (r.Campo(1).Entero() != 1 || r.Campo(2).Entero() != 0) continue;
            const plataforma::Valor& guardada = r.Campo(0);
            // The null flag goes along with the text, so ClaveCorrecta can tell a missing password
            // from an empty one.
            if (ClaveCorrecta(guardada.Texto(), guardada.EsNulo(), clave)) return true;
        }
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    // Reached when no row matched and also after a database error, so a failed lookup denies
    // access.
    return false;
}

SubClaveAdministrador::SubClaveAdministrador(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("ADMINISTRADOR"));
    FijarTamañoTwips(4600, 2500);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    CrearBarrT(QStringLiteral("ADMINISTRADOR"), QStringLiteral("0|0;Cancelar|Aceptar;|"), {IconoBarra::Salir, IconoBarra::Grabar});
    const char* rótulos[] = {"Usuario administrador", "Contraseña"};
    // BarrT exists only after CrearBarrT, so the first row's position is worked out here, below
    // the bar.
    const double arriba = TwY(BarrT->height()) + 160;
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rótulos[i]), this);
        QFont f(QStringLiteral("Liberation Sans"), 8);
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
        UbicarTwips(l, 240, arriba + i * 640, 4000, 240);
        Caja[std::size_t(i)] = new QLineEdit(this);
        Caja[std::size_t(i)]->setObjectName(i == 0 ? QStringLiteral("TxtLogin") : QStringLiteral("TxtClave"));
        // Rows are 640 twips apart. A box starts 250 below its label and is 330 high, ending at
        // 580, which leaves 60 before the next label.
        UbicarTwips(Caja[std::size_t(i)], 240, arriba + i * 640 + 250, 4100, 330);
    }
    Caja[1]->setEchoMode(QLineEdit::Password);
    OrganizarSubFormulario(*this);
    auto* teclas = new FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

bool SubClaveAdministrador::Confirmar() {
    // A new form for each call starts unconfirmed, so an earlier confirmation never carries over.
    SubClaveAdministrador f;
    MostrarModal(f);
    return f.Confirmado();
}

void SubClaveAdministrador::Operación(int índice) {
    if (índice == 0) {
        confirmado_ = false;
        Cerrar();
    } else if (índice == 1) {
        if (!EsAdministrador(Caja[0]->text(), Caja[1]->text())) {
            plataforma::MsgBox(QStringLiteral("El usuario no es un administrador o la contraseña no es correcta"),
                               plataforma::Exclamación, QStringLiteral("Administrador"));
            // The login stays as typed; only the password has to be entered again.
            Caja[1]->clear();
            Caja[1]->setFocus();
            return;
        }
        confirmado_ = true;
        Cerrar();
    }
}

// Returns true for the keys it handled, and false lets the filter treat the key as not consumed.
bool SubClaveAdministrador::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_F10) Operación(1);
    else return false;
    return true;
}

void SubClaveAdministrador::Cerrar() {
    // Empties the password box on both ways out, before done ends the dialog.
    Caja[1]->clear();
    cerrada_ = true;
    done(0);
}

}  // namespace baseria

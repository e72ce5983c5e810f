/*
 * Collects an employee, a password and a reason, and gives an answer only when the password
 * belongs to an administrator. Nuevo runs the whole exchange: Preparar clears the last answer and
 * loads the employees, Guardar checks the fields in turn and fills the answer, and Resultado is
 * read after closing. An empty answer means that nothing was authorised, so Operación clears it on
 * the way out.
 */
#include "vendora/pagos/sub_autorizacion_descuento.h"

#include "vendora/pagos/pagos_comun.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

SubAutorizacionDescuento::SubAutorizacionDescuento(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(10635, 5460);
    CrearMarco();
    CrearBarrT(QStringLiteral("AUTORIZACIÓN"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    const QString estilo = QStringLiteral("font: 16pt 'Liberation Sans';");
    auto* l0 = new QLabel(QStringLiteral("Persona que autoriza el descuento"), this);
    baseria::UbicarTwips(l0, 300, 600, 6000, 360);
    Empleado = new QComboBox(this);
    Empleado->setStyleSheet(estilo);
    baseria::UbicarTwips(Empleado, 300, 960, 6200, 520);
    auto* l1 = new QLabel(QStringLiteral("Contraseña"), this);
    baseria::UbicarTwips(l1, 6800, 600, 3400, 360);
    Clave = new QLineEdit(this);
    Clave->setEchoMode(QLineEdit::Password);
    Clave->setStyleSheet(estilo);
    baseria::UbicarTwips(Clave, 6800, 960, 3500, 520);
    auto* l2 = new QLabel(QStringLiteral("Observación"), this);
    baseria::UbicarTwips(l2, 300, 1650, 6000, 360);
    Observación = new QPlainTextEdit(this);
    Observación->setStyleSheet(estilo);
    baseria::UbicarTwips(Observación, 300, 2010, 10000, 2500);
    auto* cmd = new telarin::Boton2014(this);
    cmd->setCaption(QStringLiteral("Guardar"));
    cmd->setToolTip(QStringLiteral("Guardar (F10)"));
    cmd->setFontBold(true);
    baseria::UbicarTwips(cmd, 7800, 4650, 2500, 600);
    connect(cmd, &telarin::Boton2014::Click, this, [this] { Guardar(); });
}

void SubAutorizacionDescuento::Preparar() {
    resultado_.clear();
    Empleado->clear();
    // The blank first row makes no employee the starting choice; its empty data reads as 0, which
    // Guardar refuses.
    Empleado->addItem(QString(), QString());
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdEmpleado, NombreEmpleado FROM Empleados ORDER BY NombreEmpleado"));
        // Column 1 is shown and column 0, the id, travels as the item's data, so two employees of
        // the same name stay distinct.
        for (; !r.Fin(); r.MoverSiguiente())
            Empleado->addItem(r.Campo(1).Texto(), r.Campo(0).TextoInvariante());
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje());
    }
    Clave->clear();
    Observación->clear();
    baseria::OrganizarSubFormulario(*this);
}

QString SubAutorizacionDescuento::Nuevo() {
    SubAutorizacionDescuento f;
    f.Preparar();
    baseria::MostrarModal(f);
    return f.Resultado();
}

void SubAutorizacionDescuento::Guardar() {
    const long long empleado = Empleado->currentData().toString().toLongLong();
    if (empleado <= 0) {
        plataforma::MsgBox(QStringLiteral("No selecciono la persona que autoriza el descuento"), plataforma::Información);
        return;
    }
    if (Observación->toPlainText().isEmpty()) {
        plataforma::MsgBox(QStringLiteral("No ingreso la observación del descuento"), plataforma::Información);
        return;
    }
    bool válida = false;
    try {
        // The employee's id is looked up as a user id, so an employee without a matching
        // administrator user gives no row and fails like a wrong password.
        plataforma::Registros u = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = ? AND Habilitada = 0 AND SWAdministrador <> 0"),
            {empleado});
        // A user without a password yet cannot authorise anything.
        válida = !u.Fin() && !u.Campo(0).EsNulo() &&
                 baseria::ClaveCorrecta(u.Campo(0).Texto(), false, Clave->text());
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A failed query returns with the dialog open, so a database error cannot pass as an
        // authorisation.
        pagos::MostrarError(e.Mensaje());
        return;
    }
    if (!válida) {
        plataforma::MsgBox(QStringLiteral("Autorización no válida"), plataforma::Crítico);
        // Only the password is emptied; the employee and the reason stay for another try.
        Clave->clear();
        return;
    }
    // Employee 12 with the reason "cliente fijo" gives "12|cliente fijo"; the id holds digits
    // alone, so the first bar always ends it.
    resultado_ = QString::number(empleado) + u'|' + Observación->toPlainText();
    done(1);
}

void SubAutorizacionDescuento::Operación(int) {
    resultado_.clear();
    done(0);
}

void SubAutorizacionDescuento::keyPressEvent(QKeyEvent* e) {
    // The "+" counts only with the keypad modifier; on the main keys it goes on to the base class.
    if (e->key() == Qt::Key_F10 || (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier))) {
        Guardar();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Operación(0);
        return;
    }
    SubFormulario::keyPressEvent(e);
}

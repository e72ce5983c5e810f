// "Nuevo" of the back office's customer notes: the kinds of note the company
// makes, each opening its own editor on a new note.
#include "vendora/oficina/programa_oficina.h"

#include "basedatos/tesoreria/borradores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/notas/clases_nota_cliente.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/lbr_documentos.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <exception>

namespace vendora {

// Builds the menu of note kinds, creates the note row and opens it in its editor.
// MenúNotasClientes reads the company's kinds, NuevaNotaCliente opens a lone kind or shows the
// menu, and AbrirNuevaNotaCliente creates, marks and opens the note, then reloads the grid. The
// kind travels between them as an int, 1 for Electrónica and 0 for Plana.
QMenu* VentanaOficina::MenúNotasClientes() {
    if (!menúNotas_) menúNotas_ = new QMenu(this);
    menúNotas_->clear();
    try {
        for (const baseria::notas::OpciónNotaCliente& o :
             baseria::notas::ClasesNotaCliente(*comun::ConexiónCompartida(), comun::VariablesVendora().IdEmpresa)) {
            const int clase = o.clase == baseria::notas::ClaseNotaCliente::Electrónica ? 1 : 0;
            connect(menúNotas_->addAction(o.nombre), &QAction::triggered, this, [this, clase] { AbrirNuevaNotaCliente(clase); });
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Nueva nota"));
        // Leaves no actions behind, which NuevaNotaCliente takes as nothing to open.
        menúNotas_->clear();
    }
    return menúNotas_;
}

// One kind opens at once; several are offered under the "Nuevo" button.
QString VentanaOficina::NuevaNotaCliente() {
    QMenu* menú = MenúNotasClientes();
    const QList<QAction*> acciones = menú->actions();
    if (acciones.isEmpty()) return QString();
    if (acciones.size() == 1) return AbrirNuevaNotaCliente(0);
    // The mouse position serves when the toolbar has no button for "Nuevo"; otherwise the menu
    // drops from the button's lower left corner.
    QPoint dónde = QCursor::pos();
    if (auto* barra = findChild<QToolBar*>())
        if (QWidget* botón = barra->widgetForAction(nuevo_)) dónde = botón->mapToGlobal(QPoint(0, botón->height()));
    menú->exec(dónde);  // the chosen kind opens through its action
    return QString();
}

// The note is created, marked as a draft and given its kind before the editor opens, so the editor
// starts on a row that already carries both. An empty id or "0" means no note was made, and
// nothing is marked or opened.
QString VentanaOficina::AbrirNuevaNotaCliente(int clase) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    const QString cero = QStringLiteral("0");
    QString id;
    try {
        id = baseria::NuevaNotaDédito(QString::number(v.IdEmpresa), cero, cero, cero, QString());
        if (id.isEmpty() || id == cero) return QString();
        // A draft until its first save (basedatos/tesoreria/borradores.h).
        basedatos::MarcarBorrador(*comun::ConexiónCompartida(), QStringLiteral("NotasDebito"), QStringLiteral("IdNota"),
                                  id.toLongLong());
        // Any clase other than 1 is stored as Plana.
        baseria::notas::FijarClaseNotaCliente(*comun::ConexiónCompartida(), id.toLongLong(),
                                              clase == 1 ? baseria::notas::ClaseNotaCliente::Electrónica
                                                         : baseria::notas::ClaseNotaCliente::Plana);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Nueva nota"));
        return QString();
    }
    QString r;
    try {
        // 6 is the index of customer notes in ClasesOficina, the same value Abrir passes for that
        // kind.
        r = AbrirDocumentoBásico(6, id, 1, 1);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Abrir documento"));
    }
    // Runs after an editor error too, because the note's row exists by then.
    Recargar();
    return r;
}

}  // namespace vendora

/*
 * Edits the company names offered at login. The list widget is the working copy: Cargar fills it
 * from the settings, adding and removing touch only the widget, and button 0 writes it back whole.
 * Leaving the window another way therefore drops the changes.
 */
#include "baseria/sesion/sub_lista_empresa.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ajustes_ingreso.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"

#include <QLabel>

namespace baseria {

SubListaEmpresa::SubListaEmpresa(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("Lista de empresas"));
    FijarTamañoTwips(4200, 4800);
    CrearMarco();
    CrearBarrT(QStringLiteral("LISTA DE EMPRESAS"), QStringLiteral("0|0|0;|Agregar Empresa|Borrar Empresa de la lista;||"),
               {IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar});
    auto* lbl = new QLabel(QStringLiteral("Lista de empresas"), this);
    QFont negrita = lbl->font();
    negrita.setBold(true);
    lbl->setFont(negrita);
    UbicarTwips(lbl, 240, 560, 3600, 300);
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    UbicarTwips(Lst, 240, 900, 3720, 3660);
}

void SubListaEmpresa::VerLista() {
    SubListaEmpresa ventana;
    OrganizarSubFormulario(ventana);
    ventana.Cargar();
    MostrarModal(ventana);
}

void SubListaEmpresa::Cargar() {
    // Emptied first, so loading twice does not repeat the names.
    Lst->clear();
    Lst->addItems(LeerListaEmpresas());
}

void SubListaEmpresa::Operación(int índice) {
    switch (índice) {
    case 0: {
        QStringList empresas;
        // The names are saved in the order shown.
        for (int i = 0; i < Lst->count(); ++i) empresas << Lst->item(i)->text();
        GuardarListaEmpresas(empresas);
        done(0);
        break;
    }
    case 1: {
        const std::optional<QString> nombre =
            plataforma::InputBox(QStringLiteral("Ingrese la nueva empresa"), QStringLiteral("Crear empresa"));
        // A cancelled prompt and a name of fewer than three characters, such as "AB", both end
        // here without a message.
        if (!nombre || nombre->size() < 3) return;
        for (int i = 0; i < Lst->count(); ++i) {
            // Case is ignored: "NORTE" is refused when "Norte" is listed.
            if (Lst->item(i)->text().compare(*nombre, Qt::CaseInsensitive) == 0) {
                plataforma::MsgBox(QStringLiteral("El nombre ya existe en la lista"), plataforma::Información);
                return;
            }
        }
        Lst->addItem(*nombre);
        break;
    }
    case 2: {
        if (plataforma::MsgBox(QStringLiteral("Desea borrar el registro seleccionado?"), plataforma::SíNo,
                               QStringLiteral("Borrar Empresa")) != plataforma::Sí)
            return;
        // With nothing selected, a confirmed removal changes nothing.
        const QList<QListWidgetItem*> elegidos = Lst->selectedItems();
        // takeItem hands the item over to the caller, so it must be deleted here.
        if (!elegidos.isEmpty()) delete Lst->takeItem(Lst->row(elegidos.first()));
        break;
    }
    default: break;
    }
}

}  // namespace baseria

/*
 * Asks for one date in a modal window and answers it as text. CambiarFecha ties the steps
 * together: Preparar fills the box, the modal loop runs, and resultado_ is read once it ends.
 */
#include "baseria/herramientas/sub_pedir_fecha.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria {

SubPedirFecha::SubPedirFecha(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(3900, 1995);
    CrearMarco();
    CrearBarrT(QString(), QStringLiteral("0|0;Salir sin grabar|Grabar contraseña;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    auto* lbl = new QLabel(QStringLiteral("ingrese la fecha correspondiente"), this);
    UbicarTwips(lbl, 360, 640, 3200, 300);
    telarin::TextBox* t = CrearTxt(QString(), 360, 1040, 3100, 345);
    t->setFormatoTexto(26);
    t->setToolTip(QStringLiteral("Formato de fecha día/mes/año"));
}

void SubPedirFecha::Preparar(const QString& fecha) {
    // Seeded before the window opens, so any exit other than button 1 gives this text back.
    resultado_ = fecha;
    Txt[0]->LlenarDatos(plataforma::Valor(fecha), 0);
    OrganizarSubFormulario(*this);
}

QString SubPedirFecha::CambiarFecha(const QString& fecha) {
    Preparar(fecha);
    MostrarModal(*this);
    return resultado_;
}

void SubPedirFecha::Operación(int índice) {
    if (índice == 0) {
        done(0);
    } else if (índice == 1) {
        // Taken before done() ends the modal loop, because CambiarFecha reads resultado_ right
        // after it.
        resultado_ = Txt[0]->Text().Texto();
        done(1);
    }
}

}  // namespace baseria

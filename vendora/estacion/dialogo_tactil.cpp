#include "vendora/estacion/dialogo_tactil.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"

#include <QKeyEvent>

namespace vendora {

DiálogoTáctil::DiálogoTáctil(const QString& título, double anchoTwips, double altoTwips, const QString& ayudaBotón,
                             QWidget* padre)
    : baseria::SubFormulario(padre) {
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    FijarFondo(Qt::white);
    FijarTamañoTwips(anchoTwips, altoTwips);
    CrearMarco();
    CrearBarrT(título, QStringLiteral("0;") + ayudaBotón + QStringLiteral(";"), {baseria::IconoBarra::Salir});
}

QString DiálogoTáctil::Mostrar() {
    baseria::OrganizarSubFormulario(*this);
    cerrado_ = false;
    baseria::MostrarModal(*this);
    return resultado_;
}

void DiálogoTáctil::Cerrar() {
    cerrado_ = true;
    if (isVisible()) done(0);
}

void DiálogoTáctil::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: Tecla(27); return;
    case Qt::Key_F10: Tecla(121); return;
    default: Tecla(e->key()); break;
    }
    baseria::SubFormulario::keyPressEvent(e);
}

// Esc and F10 reach the form from whichever control holds the focus: the
// keypad's buttons, the grids and the lists keep keys for themselves.
void DiálogoTáctil::showEvent(QShowEvent* e) {
    baseria::SubFormulario::showEvent(e);
    if (vigilado_) return;
    vigilado_ = true;
    auto* teclas = new baseria::FiltroTeclas(this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Escape) Tecla(27);
        else if (tecla == Qt::Key_F10) Tecla(121);
        else return false;
        return true;
    });
    teclas->Vigilar(this);
}

// Closing by the window system counts as Esc.
void DiálogoTáctil::reject() { Tecla(27); }

}  // namespace vendora

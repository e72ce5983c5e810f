#include "baseria/formularios/modal.h"

#include <QGuiApplication>

namespace baseria {

namespace {
ConductorFormulario& Conductor() {
    static ConductorFormulario conductor;
    return conductor;
}
}  // namespace

void MostrarModal(QDialog& formulario) {
    if (ConductorFormulario c = Conductor()) {
        c(formulario);
        formulario.hide();
        return;
    }
    // Nobody could ever close a form shown offscreen: a test that forgot its
    // driver stops here, loudly, instead of going on as if the user had left.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("MostrarModal: el formulario %s se abrió sin conductor en la plataforma offscreen",
               formulario.metaObject()->className());
    formulario.exec();
}

ConductorModal::ConductorModal(ConductorFormulario conductor) : anterior_(std::move(Conductor())) {
    Conductor() = std::move(conductor);
}

ConductorModal::~ConductorModal() { Conductor() = std::move(anterior_); }

}  // namespace baseria

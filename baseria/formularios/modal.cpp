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
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    formulario.exec();
}

ConductorModal::ConductorModal(ConductorFormulario conductor) : anterior_(std::move(Conductor())) {
    Conductor() = std::move(conductor);
}

ConductorModal::~ConductorModal() { Conductor() = std::move(anterior_); }

}  // namespace baseria

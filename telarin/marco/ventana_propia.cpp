/*
 * Attaches a frame control to a top-level window and marks that window with a dynamic property,
 * which IsSubclassed reads without needing the façade. The mark must be cleared before the control
 * lets go of its window, since Ventana() is the only way back to it.
 */
#include "telarin/marco/ventana_propia.h"

#include <QWidget>

namespace telarin {

namespace {
// The window property naming the frame attached to a window.
constexpr char kPropiedadMarco[] = "telarin_marco_propio";
}

clsCustomWndow::clsCustomWndow() : marco_(std::make_unique<clsFrameControl>()) {}

clsCustomWndow::~clsCustomWndow() {
    if (QWidget* w = marco_->Ventana())
        w->setProperty(kPropiedadMarco, QVariant());
    marco_->Detach();
}

void clsCustomWndow::BeginCustomWindow(QObject* formulario, CustomWindowCalls* llamadas) {
    auto* w = qobject_cast<QWidget*>(formulario);
    if (!w || !w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        return;
    if (QWidget* antes = marco_->Ventana())
        antes->setProperty(kPropiedadMarco, QVariant());
    marco_->setCallbacks(llamadas);
    w->setProperty(kPropiedadMarco, true);
    marco_->Attach(w);
}

void clsCustomWndow::EndCustomWindow() {
    if (QWidget* w = marco_->Ventana())
        w->setProperty(kPropiedadMarco, QVariant());
    marco_->Detach();
    // A fresh control also drops the settings and callbacks of the old one, so pointers obtained
    // from Marco() end here.
    marco_ = std::make_unique<clsFrameControl>();
}

QVariant clsCustomWndow::IsSubclassed(const QWidget* ventana) {
    if (!ventana)
        return QVariant();
    return ventana->property(kPropiedadMarco).isValid();
}

}  // namespace telarin

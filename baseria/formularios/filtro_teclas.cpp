/*
 * Qt event filter that offers key presses to a callback first; a true answer consumes the press,
 * otherwise it continues to its widget.
 */
#include "baseria/formularios/filtro_teclas.h"

#include <QEvent>
#include <QKeyEvent>

namespace baseria {

FiltroTeclas::FiltroTeclas(QObject* padre, Manejador tecla) : QObject(padre), tecla_(std::move(tecla)) {}

void FiltroTeclas::Vigilar(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* hijo : w->findChildren<QWidget*>()) hijo->installEventFilter(this);
}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento) {
    // With an empty handler, key presses pass through untouched.
    if (evento->type() == QEvent::KeyPress && tecla_) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (tecla_(k->key(), k->modifiers())) return true;
    }
    return QObject::eventFilter(objeto, evento);
}

}  // namespace baseria

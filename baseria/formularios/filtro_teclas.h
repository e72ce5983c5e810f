#pragma once
// Lets a dialog see keys before its boxes: every key press of the widgets the
// filter watches goes first to the dialog's handler, and no further when the
// handler took it (Esc to leave, F10 to save, ...).
#include <QObject>
#include <QWidget>
#include <functional>

namespace baseria {

class FiltroTeclas : public QObject {
public:
    using Manejador = std::function<bool(int tecla, Qt::KeyboardModifiers modificadores)>;
    FiltroTeclas(QObject* padre, Manejador tecla);
    // Watches the widget and every widget inside it now.
    void Vigilar(QWidget* w);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Manejador tecla_;
};

}  // namespace baseria

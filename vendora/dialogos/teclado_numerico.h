#pragma once
// The numeric keypad of the point of sale's password prompts.
#include <QObject>
#include <QWidget>
#include <functional>

class QPushButton;

namespace vendora {

// The numeric keypad: digits 0 to 9, "Borrar" and the enter key "OK".
class TecladoNumerico : public QWidget {
public:
    explicit TecladoNumerico(QWidget* padre = nullptr);
    std::function<void(int número)> Escribir;
    std::function<void()> Borrar;
    std::function<void()> Validar;
    // Button of a digit (0 to 9), 10 "Borrar", 11 "OK".
    QPushButton* Botón(int i) const { return botones_[i]; }

private:
    QPushButton* botones_[12] = {};
};

}  // namespace vendora

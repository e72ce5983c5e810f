#pragma once
// The point of sale's authorisation of a discount, a price change, a deleted line
// or a changed payment form: who authorises and why. The authoriser must be an
// enabled administrator user whose id is the employee's, and type his password,
// checked against the login's hash; otherwise "Autorización no válida". The
// dialog writes nothing: it answers "IdEmpleado|observation", or an empty text
// when cancelled.
#include "baseria/formularios/sub_formulario.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class SubAutorizacionDescuento : public baseria::SubFormulario {
public:
    explicit SubAutorizacionDescuento(QWidget* padre = nullptr);
    static QString Nuevo();
    void Preparar();
    void Guardar();  // the button, F10 and the keypad's "+"
    void Operación(int índice) override;
    QString Resultado() const { return resultado_; }

    QComboBox* Empleado = nullptr;
    QLineEdit* Clave = nullptr;
    QPlainTextEdit* Observación = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString resultado_;
};

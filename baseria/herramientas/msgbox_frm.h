#pragma once
// The library's own message box: a title bar, the message, and either an
// "Aceptar" button (appearance 0), the button with an information picture
// (appearance 1), or nothing but the title bar (any other appearance). It only
// informs: its one button has index 0, so it always answers 0.
#include "baseria/formularios/sub_formulario.h"

#include <QLabel>
#include <array>

namespace telarin {
class Boton2014;
}

namespace baseria {

class MsgBoxFrm : public SubFormulario {
public:
    explicit MsgBoxFrm(QWidget* padre = nullptr);

    // Shows the box modally; an empty title shows the session's application name.
    short Mostrar(const QString& Título, const QString& Promt, short Apariencia);
    // Prepares title, message and appearance without showing the box.
    void Preparar(const QString& Título, const QString& Promt, short Apariencia);

    void Operación(int índice) override;
    void Cmd_Click(int índice);
    short Resultado() const { return resultado_; }

    QLabel* LblPromt = nullptr;
    std::array<telarin::Boton2014*, 1> Cmd{};
    std::array<QLabel*, 1> Img{};

private:
    void CambiarApariencia(short apariencia);
    short resultado_ = 0;
};

}  // namespace baseria

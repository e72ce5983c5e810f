#pragma once
// The base of the touch dialogs of the order lines: a borderless form centred
// on the screen with the library's title bar (one button) and a frame, that
// sees the keys before its controls, keeps a result text and closes itself.
// Tests build a dialog, call its handlers and read Resultado() without
// showing it; the opening methods show it through baseria::MostrarModal.
#include "baseria/formularios/sub_formulario.h"

#include <QString>

namespace vendora {

class DiálogoTáctil : public baseria::SubFormulario {
public:
    DiálogoTáctil(const QString& título, double anchoTwips, double altoTwips,
                  const QString& ayudaBotón = QStringLiteral("Salir"), QWidget* padre = nullptr);

    QString Resultado() const { return resultado_; }
    bool Cerrado() const { return cerrado_; }

    // A key seen by the form: Esc is 27, F10 121, as the key codes of the
    // original; other keys are Qt's. The base does nothing.
    virtual void Tecla(int código) { (void)código; }

protected:
    // Lays the frame out and shows the form modally; answers the result.
    QString Mostrar();
    void Cerrar();
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

    QString resultado_;
    bool cerrado_ = false;

private:
    bool vigilado_ = false;
};

}  // namespace vendora

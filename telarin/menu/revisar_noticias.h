#pragma once
// RevisarNoticiasAyudas: the notice that the answer to one of the user's
// support questions is ready. It shows the question's text and asks whether to
// see the answer; the menu opens the answer page itself when the user says so.
#include <QDialog>
#include <QString>

class QLabel;

namespace lustrin {
class XPLink;
}

namespace telarin {

class Boton2014;

class RevisarNoticiasAyudas : public QDialog {
    Q_OBJECT
public:
    explicit RevisarNoticiasAyudas(QWidget* padre = nullptr);

    // Shows the question of the support request `id` (its text up to the first
    // "|"; "0" when there is no such request) modally, and answers 1 when the
    // user follows "Ver respuesta", 0 when the notice is closed otherwise.
    int Mostrar(const QString& id);
    // The steps of Mostrar without the modal showing.
    void Preparar(const QString& id);
    void ClicVerRespuesta();
    void ClicCerrar();
    int Resultado() const { return resultado_; }

    QLabel* LblPregunta() const { return lblPregunta_; }
    lustrin::XPLink* Enlace() const { return enlace_; }
    Boton2014* Cmd() const { return cmd_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* lblPregunta_ = nullptr;
    lustrin::XPLink* enlace_ = nullptr;
    Boton2014* cmd_ = nullptr;
    int resultado_ = 0;
};

}  // namespace telarin

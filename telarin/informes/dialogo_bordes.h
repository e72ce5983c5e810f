#pragma once
// Paragraph borders in the template designer: the borders pop-up, the command that
// applies its answer to the selected paragraphs, and the editor that shows the
// borders on screen as the paginator draws them on paper.
#include <QDialog>
#include <QString>
#include <QTextEdit>

class QPushButton;

namespace telarin {

// A borderless pop-up of eight buttons that drops below the point where the command
// was given. It reads the paragraph's frame value (bordes_parrafo.h), changes it by
// the button clicked and answers "F|S": F the new frame value, with every side,
// the inner line and the double line stated as on (1, 2, 4, 8, 16, 64) or off
// (256, 512, 1024, 2048, 4096, 32), and S 1 when any side is on, else 0. Closed
// without a click (clicked outside, or the mouse left it after it had been over
// it) it answers "0".
class MnúBordes : public QDialog {
public:
    explicit MnúBordes(QWidget* padre = nullptr);
    // Opens at the position text "x|y" (pixels; further fields ignored).
    QString Lista(const QString& Posición, int estiloMarco);
    QPushButton* Botón(int índice) const { return botones_[índice]; }
    void Pulsar(int índice);
    // The answer that a click on button `índice` gives for the frame value `estilo`.
    static QString Resultado(int estilo, int índice);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Marcar();
    QPushButton* botones_[8] = {};
    int estilo_ = 0;
    bool armado_ = false;
    QString resultado_ = QStringLiteral("0");
};

// Command 65: asks the pop-up and, unless it answers "0", gives every paragraph
// of the editor's selection the frame F and a distance of 40 twips when S is 1
// (0 otherwise).
void ComandoBordes(QTextEdit& editor, const QString& posición, QWidget* padre);

// The designer's text editor: a QTextEdit that also draws paragraph borders.
class EditorDiseño : public QTextEdit {
public:
    explicit EditorDiseño(QWidget* padre = nullptr) : QTextEdit(padre) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace telarin

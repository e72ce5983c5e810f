#pragma once
// TextoAyudafrm: the small borderless window that shows a command's help text
// while the pointer rests on its button. Callers show it with MostrarAyuda when
// a button raises its help event and unload it (Descargar) when the pointer
// leaves the button. One window per process, created by the first showing.
#include <QString>
#include <QWidget>

class QLabel;

namespace telarin {

class TextoAyudafrm : public QWidget {
    Q_OBJECT
public:
    // The window, created when it does not exist.
    static TextoAyudafrm& Instancia();
    // Whether the window exists now.
    static bool Existe();
    // Unloads the window (a later showing creates it again).
    static void Descargar();

    // Places the window centred in the span from X to the screen's right edge,
    // its bottom 50 twips above Y (screen twips), shows the text and brings the
    // window to the front. Nothing keeps it on the screen.
    void MostrarAyuda(int X, int Y, const QString& TextoAyuda);
    // Does nothing.
    void Salir() {}

    QLabel* LblAyudas() const { return lblAyudas_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    explicit TextoAyudafrm(QWidget* padre = nullptr);

    QLabel* lblAyudas_ = nullptr;
};

}  // namespace telarin

#pragma once
// The zoom window: a picture at its own size in a window that fits it up to the
// screen (scrolled when larger). The left button drags out a selection (dashed
// outline); the context menu copies the selection to the clipboard ("Copiar"),
// crops the picture to it ("Cortar"), or takes the clipboard's picture
// ("Pegar"). Taking a new picture makes the result 1, which tells the picture
// item to paste the clipboard's picture into itself.
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

class QMenu;
class QScrollArea;

namespace telarin {

class LienzoZoom;

class FrmZoom : public QDialog {
    Q_OBJECT
public:
    explicit FrmZoom(QWidget* padre = nullptr);

    // Shows the picture modally and returns the result when the window closes.
    // `Locked` is the calling item's lock state; a locked item's window offers
    // no paste or cut.
    int MostrarImagen(const QImage& Foto, int Locked);
    // The opening steps without the modal loop (for hosts that show it themselves).
    void Preparar(const QImage& Foto, int Locked);

    // Replaces the shown picture with the clipboard's; result 1. Nothing when the
    // clipboard holds no picture.
    void PegarImagen();
    // Puts the selected part of the picture on the clipboard; nothing without a selection.
    void CopiarSelección();
    // Copies the selection and keeps only it as the picture (result 1).
    void CortarSelección();

    int Resultado() const { return resultado_; }
    // The selection in picture pixels (empty when there is none).
    QRect Selección() const;
    const QImage& Imagen() const;
    QMenu* Menú() const { return menú_; }
    QWidget* Lienzo() const;

private:
    LienzoZoom* lienzo_ = nullptr;
    QScrollArea* desplazamiento_ = nullptr;
    QMenu* menú_ = nullptr;
    int resultado_ = 0;
    int bloqueo_ = 0;
};

// The picture with the selection drawn over it.
class LienzoZoom : public QWidget {
    Q_OBJECT
public:
    explicit LienzoZoom(QWidget* padre = nullptr);
    void FijarImagen(const QImage& imagen);
    const QImage& Imagen() const { return imagen_; }
    QRect Selección() const;
    void Limpiar() { presión_ = actual_ = QPoint(); update(); }

signals:
    void MenuPedido(QPoint global);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint Recortar(QPoint p) const;
    QImage imagen_;
    QPoint presión_, actual_;
    bool arrastrando_ = false;
};

}  // namespace telarin

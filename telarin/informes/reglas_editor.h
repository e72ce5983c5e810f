#pragma once
// The designer's rulers. The horizontal ruler runs along the top of the text
// editor, in centimetres from the left margin: grey outside the page's margins,
// with the current paragraph's first-line indent (top triangle), left indent
// (bottom triangle), right indent (bottom triangle at the right) and tab stops
// (small corners). Dragging a marker sets that value on the selected paragraphs
// when the button is released (an undoable step of the editor). The vertical
// ruler runs down the left side, in centimetres from the top of the text, with
// a band where each page's body ends (while the body is edited).
#include "plataforma/documento_texto.h"

#include <QWidget>

class QTextEdit;

namespace telarin {

// The height of the band that the headers take above the body on every page and
// of one page's body, in layout units, as the printed pages lay them out.
double AltoEncabezados(plataforma::DocumentoTexto& documento);
double AltoCuerpoPágina(plataforma::DocumentoTexto& documento);

class ReglaEditor : public QWidget {
public:
    enum class Marca { Ninguna, PrimeraLínea, Izquierda, Derecha, Tabulación };

    ReglaEditor(Qt::Orientation orientación, QTextEdit* editor, plataforma::DocumentoTexto* documento,
                QWidget* padre = nullptr);

    // Position in ruler pixels of the text's left (top) edge, where the indents
    // and tab stops are measured from; the width of the text between the page's
    // margins (the height of one page's body). The text lies inside the page's
    // margins by the document's own inner margin, Interior().
    double Origen() const;
    double AnchoTexto() const;
    double Interior() const;
    // Pixel of a marker of the current paragraph (tab: its index in the stops).
    double PosiciónMarca(Marca marca, int tab = 0) const;
    // The marker under a ruler point; `tab` gets the tab stop's index.
    Marca MarcaEn(const QPointF& punto, int* tab = nullptr) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void PintarHorizontal(QPainter& p);
    void PintarVertical(QPainter& p);
    void Aplicar(double x);

    Qt::Orientation orientación_;
    QTextEdit* editor_;
    plataforma::DocumentoTexto* documento_;
    Marca arrastre_ = Marca::Ninguna;
    int tab_ = 0;
    double posArrastre_ = 0;
};

// The editor framed by its two rulers (and a blank corner), kept up to date with
// the caret, the scroll position and the document's formats.
class ReglasEditor : public QWidget {
public:
    ReglasEditor(QTextEdit* editor, plataforma::DocumentoTexto* documento, QWidget* padre = nullptr);
    ReglaEditor* Horizontal() const { return horizontal_; }
    ReglaEditor* Vertical() const { return vertical_; }
    // Shows or hides both rulers; the editor keeps its place beside them.
    void MostrarReglas(bool sí);
    void Actualizar();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    QTextEdit* editor_;
    plataforma::DocumentoTexto* documento_;
    ReglaEditor *horizontal_, *vertical_;
    QWidget* esquina_;
    // What the rulers were last drawn for: the part shown and the page's text area.
    const void* parteVista_ = nullptr;
    QRectF páginaVista_;
};

}  // namespace telarin

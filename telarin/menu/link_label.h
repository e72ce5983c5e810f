#pragma once
// LinkLabel: a one-line text label with five looks (EstiloLink): a hyperlink
// with a hover colour and the hand pointer, a field label, a title, a
// grid-column title and a custom look, coloured from the theme or the
// container. A click on the text raises Click with the screen position (pixels)
// of the label's lower-left corner, so that a host can open a pop-up under it.
#include "lustrin/propiedades.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>

class QLabel;

namespace telarin {

class LinkLabel : public QWidget {
    Q_OBJECT
public:
    // EstiloLink: Link, Label, Título, TítuloColumnas, Personalizado.
    enum EstiloLink : int { Link = 0, Label = 1, Titulo = 2, TituloColumnas = 3, Personalizado = 4 };

    explicit LinkLabel(QWidget* padre = nullptr);

    QString Caption() const;
    void setCaption(const QString& v);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int v);
    double FontSize() const;
    void setFontSize(double v);
    bool FontUnderline() const;
    void setFontUnderline(bool v);
    int Estilo() const { return estilo_; }
    void setEstilo(int v);

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // The normal text (0) and the hover text (1).
    QLabel* LblTxt(int i) const { return textos_.at(std::size_t(i)); }
    bool Sobrevolando() const { return temporizador_.isActive(); }
    // One tick of the hover timer: the hover look ends when the pointer is no
    // longer over the control.
    void TickHover();
    void AplicarEstilo();

signals:
    void Click(int X, int Y);
    void PropiedadCambiada(const QString& nombre);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void EmpezarHover();
    void ColorTexto(int i, const QColor& c);
    QColor FondoContenedor() const;

    std::array<QLabel*, 2> textos_{};
    QTimer temporizador_;
    int backStyle_ = 1;
    int estilo_ = Link;
};

}  // namespace telarin

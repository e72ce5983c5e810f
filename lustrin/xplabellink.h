#pragma once
// XPLabelLink: a text label that acts as one choice of a group of links on its
// form. The chosen one (Value true) is underlined in dark red; the pointer over
// a label underlines it in dark red and shows the arrow-with-question-mark
// pointer application-wide; a click makes it the chosen one and clears every
// other XPLabelLink of the same window. The pointer's leaving is noticed by
// polling its position every 50 ms.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace lustrin {

class XPLabelLink : public QWidget {
    Q_OBJECT
public:
    explicit XPLabelLink(QWidget* padre = nullptr);
    ~XPLabelLink() override;

    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool v);
    bool Value() const { return value_; }
    void setValue(bool v);
    QString Caption() const;
    void setCaption(const QString& v);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    int Alignment() const { return alignment_; }
    void setAlignment(int v);
    ColorOle BackColor() const { return backColor_; }
    void setBackColor(ColorOle v);
    ColorOle ForeColor() const { return foreColor_; }
    void setForeColor(ColorOle v);

    void IniciarPropiedades(const QString& nombre, const QFont& fuenteContenedor);
    void LeerPropiedades(const ConjuntoPropiedades& p, const QString& nombre, const QFont& fuenteContenedor);
    void EscribirPropiedades(ConjuntoPropiedades& p) const;

    // What the inner label shows now.
    QColor ColorTexto() const;
    bool Subrayado() const;
    bool Sondeando() const { return sondeo_.isActive(); }
    // One tick of the pointer poll.
    void Sondear();

    static const QColor RojoOscuro;
    static const QColor GrisDeshabilitado;

signals:
    void Click();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseOut();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void PropiedadCambiada(const QString& nombre);

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;

private:
    void Disponer();
    void Refrescar();
    void Aspecto(bool subrayado, const QColor& color);
    void ColorDelSetter();

    bool value_ = false;
    int alignment_ = 0;
    ColorOle backColor_ = SistemaCaraBotón;
    ColorOle foreColor_ = 0;
    QLabel* etiqueta_;
    QTimer sondeo_;
    bool pulsado_ = false;
};

}  // namespace lustrin

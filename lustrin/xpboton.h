#pragma once
// XPBoton: a push button drawn from a small skin, one 18 x 21 cell per visual
// state, each stretched to the button's size in nine pieces (3-pixel corners
// kept, edges and centre stretched), with the caption word-wrapped and centred
// on top. It follows hover, press, focus and the enabled state itself.
#include "lustrin/propiedades.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class QShortcut;

namespace lustrin {

enum xp_btnState : int { xp_Normal = 0, xp_Pressed = 1, xp_Disabled = 2, xp_Hovered = 3, xp_Focused = 4 };

class XPBoton : public QWidget {
    Q_OBJECT
public:
    explicit XPBoton(QWidget* padre = nullptr);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    int State() const { return estado_; }
    void setState(int v);
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);

    void IniciarPropiedades(const QString& nombre, const QFont& fuenteContenedor);
    void LeerPropiedades(const ConjuntoPropiedades& p, const QString& nombre, const QFont& fuenteContenedor);
    void EscribirPropiedades(ConjuntoPropiedades& p) const;

    // The skin: 90 x 21 pixels, five cells side by side in the order of xp_btnState.
    static const QImage& Piel();
    // The face as painted now.
    QImage Imagen() const;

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
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void Pintar(QPainter& p) const;
    void ActualizarTeclaAcceso();
    void Fuera();

    int estado_ = xp_Normal;
    QString caption_;
    bool enabled_ = true;
    bool tieneFoco_ = false;
    bool capturando_ = false;   // the pointer is followed (over the button, or pressed on it)
    bool pulsadoAquí_ = false;  // a press began on the button and has not left it
    QShortcut* atajo_ = nullptr;
};

}  // namespace lustrin

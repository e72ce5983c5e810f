#pragma once
// XPAyuda: a fixed-size help icon (a white question mark on a blue disc) that
// only hands the mouse to its host as events.
#include "lustrin/propiedades.h"

#include <QImage>
#include <QWidget>

namespace lustrin {

class XPAyuda : public QWidget {
    Q_OBJECT
public:
    explicit XPAyuda(QWidget* padre = nullptr);

    void LeerPropiedades(const ConjuntoPropiedades& p);

    // The icon, 32 x 32 pixels.
    static QImage Icono();
    // Where the icon sits in the control.
    QRect ZonaIcono() const;

signals:
    void Click();
    void DblClick();
    void MouseOut();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    class Imagen;
    friend class Imagen;
    Imagen* imagen_;
    bool pulsado_ = false;
};

}  // namespace lustrin

#pragma once
// XPLink: one line of text shown like a hyperlink. While the pointer is over it
// the text takes the hover colour and, by HoverUnderline, gains or loses its
// underline; the library's hand pointer shows that it can be clicked. A click,
// or Space or Enter while it has the focus, raises Click; unless the host sets
// Cancel or no address is set, the address is then opened with the desktop's
// default handler and AfterClick reports the outcome. The pointer's leaving is
// learnt through a cMouseTrack in its emulation method.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace lustrin {

class cMouseTrack;

class XPLink : public QWidget {
    Q_OBJECT
public:
    explicit XPLink(QWidget* padre = nullptr);
    ~XPLink() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    QString URL() const { return url_; }
    void setURL(const QString& v);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    ColorOle ForeColor() const { return foreColor_; }
    void setForeColor(ColorOle v);
    ColorOle BackColor() const { return backColor_; }
    void setBackColor(ColorOle v);
    ColorOle HoverColor() const { return hoverColor_; }
    void setHoverColor(ColorOle v);
    bool HoverUnderline() const { return hoverUnderline_; }
    void setHoverUnderline(bool v);
    bool FocusRectangle() const { return focusRectangle_; }
    void setFocusRectangle(bool v);
    // Designer mode: no hover, no tracker, no focus rectangle.
    bool ModoDiseño() const { return diseño_; }
    void setModoDiseño(bool v) { diseño_ = v; }
    // True while the last painting showed the hovered look.
    bool PintadoComoHover() const { return pintadoHover_; }

    // Shows the library's about box.
    void About();

    // Defaults of a control newly placed in a designer (Caption: its name).
    void IniciarPropiedades(const QString& nombre);
    void LeerPropiedades(const ConjuntoPropiedades& p);
    void EscribirPropiedades(ConjuntoPropiedades& p) const;

    // Result of a failed opening in AfterClick: the address has no handler.
    static constexpr int ErrorAbrir = 31;

signals:
    void AfterClick(int& Err);
    void Click(bool& Cancel);
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void Repintar(bool hovered = false);
    void SecuenciaClic();
    void AlSalir();

    QString caption_;
    QString url_;
    ColorOle foreColor_ = 0x00FF0000;
    ColorOle backColor_ = SistemaCaraBotón;
    ColorOle hoverColor_ = 0x00FF0000;
    bool hoverUnderline_ = true;
    bool focusRectangle_ = false;
    bool autoSize_ = false;
    bool enabled_ = true;
    bool tieneFoco_ = false;
    bool subrayadoGuardado_ = false;
    bool pintadoHover_ = false;
    bool diseño_ = false;
    bool pulsado_ = false;
    std::unique_ptr<cMouseTrack> rastreador_;
};

}  // namespace lustrin

#pragma once
// CheckBox: the library's owner-drawn check box. Its 13 x 13 box comes from a
// strip of ready-made cells, one per value (unchecked, checked, grayed) and
// visual state (normal, hot, pressed, disabled); the caption is written beside
// it. An optional third value, Grayed, is reached by clicking only when the host
// switches it on. All drawing goes into a persistent image; a redraw that would
// show the same state and caption again is dropped unless forced.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"
#include "telarin/mensajes/subclase.h"
#include "telarin/pintores/pcmemdc.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QShortcut;

namespace telarin {

using lustrin::ColorOle;

class CheckBox : public QWidget, public ClienteSubclase {
    Q_OBJECT
public:
    enum AlignOption : int { AlignLeft = 0, AlignRight = 1 };
    enum eCheckBoxValue : int { Unchecked = 0, Checked = 1, Grayed = 2 };

    explicit CheckBox(QWidget* padre = nullptr);
    ~CheckBox() override;

    int Align() const { return align_; }
    void setAlign(int v);
    bool ActivarEstadoGrayed() const { return activarGrayed_; }
    void setActivarEstadoGrayed(bool v) { activarGrayed_ = v; }
    ColorOle BackColor() const { return backColor_; }
    void setBackColor(ColorOle v);
    ColorOle ForeColor() const { return foreColor_; }
    void setForeColor(ColorOle v);
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    QFont Font() const { return font(); }
    void setFont(const QFont& f);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool v);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool v);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool v);
    short FontSize() const;
    void setFontSize(short v);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& v);
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool v);
    short MousePointer() const { return mousePointer_; }
    void setMousePointer(short v);
    QImage MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage& v);
    int Value() const { return value_; }
    // Stores any value (outside 0-2 shows the grayed cells); raises no event.
    void setValue(int v);

    void DisableRefresh() { refrescar_ = false; }
    void Refresh();
    // The host's ambient properties changed.
    void CambioAmbiente() { Redibujar(últimoEstado_, true); }

    void IniciarPropiedades(const QString& nombre);
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // The cell strip: 13 x 156 pixels, twelve 13 x 13 cells stacked, cell index
    // = value group x 4 + visual state (0 normal, 1 hot, 2 pressed, 3 disabled).
    static QImage Celdas();
    QRect RectCaja() const { return cajaRect_; }
    QRect RectCaption() const { return captionRect_; }
    QString AccessKey() const { return accessKey_; }
    const QImage& Imagen() const { return imagen_; }
    int ÚltimoEstado() const { return últimoEstado_; }
    bool Hovered() const { return hovered_; }
    // Redraws in visual state 0 normal, 1 hot or 2 pressed.
    void Redibujar(int estado, bool forzado = false);
    // The leave of the pointer, reported after the widget's own handling.
    void zSubclass_Proc(bool bBefore, bool& bHandled, long& lReturn, QWidget* lhWnd, int uMsg,
                        QEvent* evento) override;

signals:
    void Click();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void KeyPress(short& KeyAscii);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseEnter();
    void MouseLeave();
    void PropiedadCambiada(const QString& nombre);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Disponer();
    // Takes the font, lays the caption out again and redraws.
    void AplicarFuente(const QFont& f);
    void ActualizarTeclaAcceso();
    void ClicValor();
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    int align_ = AlignLeft;
    bool activarGrayed_ = false;
    QString caption_;
    bool enabled_ = true;
    bool showFocusRect_ = true;
    ColorOle backColor_ = 15790320;
    ColorOle foreColor_ = 0;
    short mousePointer_ = 0;
    QImage mouseIcon_;
    int value_ = Unchecked;

    QRect cajaRect_, captionRect_;
    int últimoEstado_ = 0;
    QString últimoCaption_;
    bool tieneFoco_ = false;
    bool hovered_ = false;
    bool salidaPedida_ = false;  // a leave report was asked for when the pointer entered
    bool refrescar_ = true;
    int últimoBotón_ = 0;
    int últimaTecla_ = 0;
    bool dobleClic_ = false;
    bool pulsadoAquí_ = false;
    pcMemDC celdas_;
    QImage imagen_;
    QString accessKey_;
    QShortcut* atajo_ = nullptr;
    SubclaseMensajes subclase_{this};
};

}  // namespace telarin

#pragma once
// Boton2014: the owner-drawn push button of the control library, the control
// that screens, touch panels, title bars, button strips and tool bars are made
// of. It paints its own face in one of fourteen styles from a colour set derived
// from its colour scheme, draws a word-wrapped caption with an access key and up
// to two pictures, shapes its window for some styles, shows a hover look, raises
// a help event after a hover delay, and can work as a toggle.
//
// All drawing goes into a persistent image of the face (FaceWidth x FaceHeight)
// that the widget shows; a repaint request that would paint the same state and
// caption again is dropped unless forced.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

class QShortcut;

namespace telarin {

using lustrin::ColorOle;

class Boton2014 : public QWidget {
    Q_OBJECT
public:
    // Drawing styles (value 10 has no name but paints the pictures only).
    enum ButtonTypes : int {
        Windows16bit = 1,
        Windows32bit = 2,
        WindowsXP = 3,
        Mac = 4,
        JavaMetal = 5,
        Netscape6 = 6,
        SimpleFlat = 7,
        FlatHighlight = 8,
        OfficeXP = 9,
        Transparent = 11,
        Hover3D = 12,
        OvalFlat = 13,
        KDE2 = 14,
        Personalizado = 15,
    };
    enum ColorTypes : int { UseWindows = 1, Custom = 2, ForceStandard = 3, UseContainer = 4 };
    enum PicPositions : int { cbLeft = 0, cbRight = 1, cbTop = 2, cbBottom = 3, cbBackground = 4 };
    enum fX : int { cbNone = 0, cbEmbossed = 1, cbEngraved = 2, cbShadowed = 3 };

    // A rectangle as left, top, right and bottom edges (right and bottom exclusive).
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        void Mover(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
        int Ancho() const { return right - left; }
        int Alto() const { return bottom - top; }
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    // The colours every painting step takes, all as 0x00BBGGRR.
    struct ColorSet {
        ColorOle FaceColor = 0, LightColor = 0, HighlightColor = 0, ShadowColor = 0, DarkShadowColor = 0,
                 TextColor = 0, HoverTextColor = 0, AccentColor = 0, AccentFillColor = 0, MaskRgb = 0,
                 GlossColor = 0;
    };

    explicit Boton2014(QWidget* padre = nullptr);
    ~Boton2014() override;

    // --- Properties ---
    ColorOle BackColor() const { return backColor_; }
    void setBackColor(ColorOle v);
    ColorOle BackOver() const { return backOver_; }
    void setBackOver(ColorOle v);
    ColorOle ForeColor() const { return foreColor_; }
    void setForeColor(ColorOle v);
    ColorOle ForeOver() const { return foreOver_; }
    void setForeOver(ColorOle v);
    ColorOle MaskColor() const { return maskColor_; }
    void setMaskColor(ColorOle v);
    int ButtonType() const { return buttonType_; }
    void setButtonType(int v);
    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    uchar AlineaciónTexto() const { return alineaciónTexto_; }
    void setAlineaciónTexto(uchar v);
    QString TextoAyuda() const { return textoAyuda_; }
    void setTextoAyuda(const QString& v);
    QString IdVendedor() const { return idVendedor_; }
    void setIdVendedor(const QString& v);
    QString IdRepartidor() const { return idRepartidor_; }
    void setIdRepartidor(const QString& v);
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
    // The size rounded to a whole number, halves to even (8.25 reads 8).
    short FontSize() const;
    void setFontSize(short v);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& v);
    int ColorScheme() const { return colorScheme_; }
    void setColorScheme(int v);
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool v);
    // 0 default, 1 arrow, ... 99 the picture in MouseIcon.
    short MousePointer() const { return mousePointer_; }
    void setMousePointer(short v);
    QImage MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage& v);
    bool HandPointer() const { return handPointer_; }
    void setHandPointer(bool v);
    bool SoftBevel() const { return softBevel_; }
    void setSoftBevel(bool v);
    QImage PictureNormal() const { return pictureNormal_; }
    void setPictureNormal(const QImage& v);
    QImage PictureOver() const { return pictureOver_; }
    void setPictureOver(const QImage& v);
    int PicturePosition() const { return picturePosition_; }
    void setPicturePosition(int v);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool v);
    bool UseGreyscale() const { return useGreyscale_; }
    void setUseGreyscale(bool v);
    int SpecialEffect() const { return specialEffect_; }
    void setSpecialEffect(int v);
    bool CheckBoxBehaviour() const { return checkBoxBehaviour_; }
    void setCheckBoxBehaviour(bool v);
    bool Value() const { return value_; }
    void setValue(bool v);
    short AyudasContador() const { return ayudasContador_; }
    void setAyudasContador(short v);
    QString Version() const { return QStringLiteral("2.0.6 B"); }

    // What the host tells the button: it is shown as the form's default button
    // (an ambient change: the button repaints), and whether a designer holds it.
    bool BotónPredeterminado() const { return predeterminado_; }
    void setBotónPredeterminado(bool v);
    bool ModoDiseño() const { return diseño_; }
    void setModoDiseño(bool v) { diseño_ = v; }

    // --- Methods ---
    // Sets PictureNormal, measures it, lays out and repaints, without a
    // property-changed notice.
    void DibujaImagen(const QImage& newPic);
    // Every repaint request is ignored until Refresh or the next showing.
    void DisableRefresh();
    void Refresh();
    // The host's ambient properties changed: rebuild the colours and repaint.
    void CambioAmbiente();

    // --- Persistence ---
    // Defaults of a newly placed button; Caption becomes the given name.
    void IniciarPropiedades(const QString& nombre);
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Colour arithmetic ---
    // Shifts every channel by the amount (blue in proportion when asked), halving
    // the amount for a soft bevel; clamps only in the direction of the shift.
    static ColorOle DesplazarColor(ColorOle color, int cantidad, bool azulProporcional, bool suave);
    ColorOle ShadeColor(ColorOle color, int cantidad, bool azulProporcional = false) const;
    // Each channel x becomes floor + ((255 - floor) * x) / 255.
    static ColorOle TintColor(ColorOle color, int piso);
    static ColorOle ResolveColor(ColorOle color) { return lustrin::TranslateOleColor(color); }
    void BuildColorSet();
    const ColorSet& Colores() const { return colores_; }

    // --- Measured state ---
    int FaceWidth() const { return faceWidth_; }
    int FaceHeight() const { return faceHeight_; }
    Rect FocusRect() const { return focusRect_; }
    Rect CaptionRect() const { return captionRect_; }
    Rect PressedCaptionRect() const { return pressedCaptionRect_; }
    int TextWidth() const { return textWidth_; }
    int TextHeight() const { return textHeight_; }
    int PictureLeft() const { return pictureLeft_; }
    int PictureTop() const { return pictureTop_; }
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    // The window shape of the present style and size.
    QRegion Forma() const { return forma_; }
    // The access key (one lower-case character) or empty.
    QString AccessKey() const { return accessKey_; }
    // The face as last painted.
    const QImage& Imagen() const { return imagen_; }
    int LastState() const { return lastState_; }
    bool PaintingEnabled() const { return paintingEnabled_; }
    bool IsHovered() const { return isHovered_; }
    bool HasFocus() const { return hasFocus_; }
    int HoverTicks() const { return hoverTicks_; }
    bool HelpShown() const { return helpShown_; }
    bool Temporizando() const { return overTimer_.isActive(); }

    // One tick of the hover timer.
    void OverTimer_Timer();
    // Whether the window under the pointer's screen position is this button.
    bool CursorOverButton() const;
    // Paints the face: state 0 up, 2 down; unforced requests for the state and
    // caption already shown are dropped.
    void PaintButton(int estado, bool forzado = false);

    // The hover timer's interval. The help delay is counted in its ticks, and
    // users know a tick as the system timer's 15.6 ms, so a tick is kept at that
    // length rather than at the nominal 3 ms.
    static constexpr int IntervaloHover = 16;

signals:
    void Click();
    void DblClick();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void KeyPress(short& KeyAscii);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseOver();
    void MouseOut();
    // TextoAyudas is the button's own TextoAyuda: a handler that assigns to it
    // changes TextoAyuda.
    void AbrirAyudas(QString& TextoAyudas);
    // A persisted property changed (the container marks its form changed).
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
    // Geometry and shape.
    void ReaccionTamaño();
    void BuildShape();
    void LayoutCaption();
    void MeasurePicture();
    void PlacePicture();
    void CaptureBackdrop();
    // Drawing primitives, all into the face image.
    void PaintBox(int x, int y, int w, int h, ColorOle color, bool contorno);
    void PaintSegment(int x1, int y1, int x2, int y2, ColorOle color);
    void PaintDot(int x, int y, ColorOle color);
    void PaintOval(int x, int y, int w, int h, ColorOle pluma, ColorOle relleno);
    void PaintBevel(ColorOle a, ColorOle b, ColorOle c, ColorOle d, int k, bool sóloExterior);
    void PaintFocusMark();
    void Esquinas(ColorOle c);
    void Degradado(ColorOle c, int n, bool proporcional, bool invertido);
    void DibujarTexto(const Rect& r, bool centrado, ColorOle color);
    // The caption's colour, or, when it would not stand out from the face
    // already painted under r, the nearest colour that does.
    ColorOle ColorLegible(const Rect& r, ColorOle color) const;
    // Caption and pictures.
    void PaintCaption(int estado);
    void PaintCaptionRelief(const Rect& r);
    void PaintPictures(int estado);
    void PaintPictureRelief(int desplazamiento, const QImage& imagen);
    void BlitMasked(int x, int y, int w, int h, const QImage& imagen, ColorOle máscara, qint64 brocha,
                    bool sóloOscuros, bool grises, bool mezcla);
    void UpdateAccessKey();
    // Face painting by look.
    void AspectoNormal(int h);
    void AspectoPulsado();
    void AspectoDeshabilitado();
    void CaptionNegritaEstilo14(int h);
    void MarcoEstilo4();
    void MarcoEstilo14();
    // Behaviour.
    void ReaccionMouseDown(short& Button, short& Shift, float& X, float& Y);
    void ReaccionClic();
    void AplicarPuntero();
    // Takes the font, lays the caption out again and repaints.
    void AplicarFuente(const QFont& f);
    void Notificar(const char* nombre);

    // Properties.
    ColorOle backColor_ = 0, backOver_ = 0, foreColor_ = 0, foreOver_ = 0, maskColor_ = 12632256;
    int buttonType_ = 2;
    QString caption_;
    uchar alineaciónTexto_ = 0;
    QString textoAyuda_, idVendedor_, idRepartidor_;
    bool enabled_ = true;
    int colorScheme_ = 1;
    bool showFocusRect_ = true;
    short mousePointer_ = 0;
    QImage mouseIcon_;
    bool handPointer_ = false;
    bool softBevel_ = false;
    QImage pictureNormal_, pictureOver_;
    int picturePosition_ = 0;
    bool useMaskColor_ = true, useGreyscale_ = false;
    int specialEffect_ = 0;
    bool checkBoxBehaviour_ = false, value_ = false;
    short ayudasContador_ = 0;
    bool predeterminado_ = false;
    bool diseño_ = false;

    // Colour set and measured state.
    ColorSet colores_;
    int faceWidth_ = 0, faceHeight_ = 0;
    Rect focusRect_, captionRect_, pressedCaptionRect_;
    int textWidth_ = 0, textHeight_ = 0;
    int pictureLeft_ = 0, pictureTop_ = 0, pictureWidth_ = 0, pictureHeight_ = 0;
    QRegion forma_;
    QImage backdrop_;
    bool busy_ = false;
    QImage imagen_;
    QString accessKey_;
    QShortcut* atajo_ = nullptr;

    // Painting and behaviour state.
    int lastCaptionState_ = 0;
    int lastState_ = 0;
    QString lastCaption_;
    bool paintingEnabled_ = true;
    bool isHovered_ = false;
    bool hasFocus_ = false;
    int lastButton_ = 0;
    int lastKey_ = 0;
    int hoverTicks_ = 0;
    bool helpShown_ = false;
    QTimer overTimer_;
    bool dobleClic_ = false;   // the press of a double click: its release is no click
    bool pulsadoAquí_ = false;  // a press began on the button
};

}  // namespace telarin

// Boton2014: public model, persistence and colour set.
#include "telarin/botones/boton2014.h"

#include "lustrin/cursores.h"
#include "lustrin/medidas.h"

#include <QShortcut>

namespace telarin {

using lustrin::ConjuntoPropiedades;

// Holds the button's properties and turns each change into derived state and a repaint. A typical
// setter stores the value, rebuilds what depends on it (colour set, picture measure, caption
// layout, access key), calls PaintButton and then reports through Notificar. BuildColorSet is the
// shared centre: it resolves the scheme and the stored colours into colores_, so it has to run
// before any paint that should show a new colour. LeerPropiedades and EscribirPropiedades move the
// same properties through a property set under matching keys.
Boton2014::Boton2014(QWidget* padre) : QWidget(padre) {
    // The widget promises to cover all of its pixels, so Qt does not erase the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button held start the hover look.
    setMouseTracking(true);
    overTimer_.setInterval(IntervaloHover);
    // The timer is only wired up here; a pointer move over the button starts it.
    connect(&overTimer_, &QTimer::timeout, this, &Boton2014::OverTimer_Timer);
    paintingEnabled_ = true;
    IniciarPropiedades(objectName());
}

// Painting is switched off first, so a late PaintButton request during teardown is ignored.
Boton2014::~Boton2014() {
    paintingEnabled_ = false;
    overTimer_.stop();
}

void Boton2014::Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

// ---------------------------------------------------------------- persistence

void Boton2014::IniciarPropiedades(const QString& nombre) {
    enabled_ = true;
    // The qualified call reaches Qt's own setter; the class's setEnabled would also repaint and
    // send a notice.
    QWidget::setEnabled(true);
    showFocusRect_ = true;
    useMaskColor_ = true;
    caption_ = nombre;
    if (parentWidget()) QWidget::setFont(parentWidget()->font());
    buttonType_ = 2;
    colorScheme_ = 1;
    BuildColorSet();
    backColor_ = backOver_ = colores_.FaceColor;
    foreColor_ = foreOver_ = colores_.TextColor;
    maskColor_ = 12632256;
    LayoutCaption();
    UpdateAccessKey();
}

// Every key has a default, so a set that lacks some of them still loads. The read order matters
// where one default is a value read just before it. Fields are assigned directly, mostly without
// notices, and the derived state is rebuilt once at the end; no paint is requested here.
void Boton2014::LeerPropiedades(const ConjuntoPropiedades& p) {
    // A missing key gives 60 ticks, while a new button that was never loaded keeps the field's
    // initial 0.
    ayudasContador_ = p.Leer(QStringLiteral("AyudasContador"), short(60));
    alineaciónTexto_ = p.Leer(QStringLiteral("AlineaciónTexto"), uchar(0));
    buttonType_ = p.Leer(QStringLiteral("BTYPE"), 2);
    caption_ = p.Leer(QStringLiteral("TX"), QString());
    enabled_ = p.Leer(QStringLiteral("ENAB"), true);
    QWidget::setFont(p.Leer(QStringLiteral("FONT"), font()));
    colorScheme_ = p.Leer(QStringLiteral("COLTYPE"), 1);
    showFocusRect_ = p.Leer(QStringLiteral("FOCUSR"), true);
    backColor_ = p.Leer(QStringLiteral("BCOL"), ResolveColor(lustrin::SistemaCaraBotón));
    // A set without its own hover colour takes the face colour read on the line above; foreOver_
    // follows foreColor_ in the same way.
    backOver_ = p.Leer(QStringLiteral("BCOLO"), backColor_);
    foreColor_ = p.Leer(QStringLiteral("FCOL"), ResolveColor(lustrin::SistemaTextoBotón));
    foreOver_ = p.Leer(QStringLiteral("FCOLO"), foreColor_);
    maskColor_ = p.Leer(QStringLiteral("MCOL"), ColorOle(12632256));
    mousePointer_ = p.Leer(QStringLiteral("MPTR"), short(0));
    AplicarPuntero();
    mouseIcon_ = p.Leer(QStringLiteral("MICON"), QImage());
    AplicarPuntero();
    pictureNormal_ = p.Leer(QStringLiteral("PICN"), QImage());
    pictureOver_ = p.Leer(QStringLiteral("PICH"), QImage());
    useMaskColor_ = p.Leer(QStringLiteral("UMCOL"), true);
    softBevel_ = p.Leer(QStringLiteral("SOFT"), false);
    picturePosition_ = p.Leer(QStringLiteral("PICPOS"), 0);
    useGreyscale_ = p.Leer(QStringLiteral("NGREY"), false);
    specialEffect_ = p.Leer(QStringLiteral("FX"), 0);
    setHandPointer(p.Leer(QStringLiteral("HAND"), false));
    checkBoxBehaviour_ = p.Leer(QStringLiteral("CHECK"), false);
    value_ = p.Leer(QStringLiteral("VALUE"), false);
    // Run-time texts are never kept.
    textoAyuda_.clear();
    // EscribirPropiedades does not store these texts either, so a reload always leaves them empty.
    idVendedor_.clear();
    idRepartidor_.clear();

    QWidget::setEnabled(enabled_);
    // The colour set follows the scheme just read (a copy of a bar's button
    // takes the bar's colour, not the default face).
    BuildColorSet();
    // The picture is measured before the caption is laid out, the order that setPictureNormal and
    // DibujaImagen also keep.
    MeasurePicture();
    LayoutCaption();
    UpdateAccessKey();
}

// The keys and value types must stay in step with LeerPropiedades: a key renamed on one side alone
// silently loads its default.
void Boton2014::EscribirPropiedades(ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("AyudasContador"), ayudasContador_);
    p.Escribir(QStringLiteral("AlineaciónTexto"), alineaciónTexto_);
    p.Escribir(QStringLiteral("BTYPE"), buttonType_);
    p.Escribir(QStringLiteral("TX"), caption_);
    p.Escribir(QStringLiteral("ENAB"), enabled_);
    p.Escribir(QStringLiteral("FONT"), font());
    p.Escribir(QStringLiteral("COLTYPE"), colorScheme_);
    p.Escribir(QStringLiteral("FOCUSR"), showFocusRect_);
    p.Escribir(QStringLiteral("BCOL"), backColor_);
    p.Escribir(QStringLiteral("BCOLO"), backOver_);
    p.Escribir(QStringLiteral("FCOL"), foreColor_);
    p.Escribir(QStringLiteral("FCOLO"), foreOver_);
    p.Escribir(QStringLiteral("MCOL"), maskColor_);
    p.Escribir(QStringLiteral("MPTR"), mousePointer_);
    // Null images are left out; on reading, the missing key yields a null image again, so nothing
    // is lost.
    if (!mouseIcon_.isNull()) p.Escribir(QStringLiteral("MICON"), mouseIcon_);
    if (!pictureNormal_.isNull()) p.Escribir(QStringLiteral("PICN"), pictureNormal_);
    if (!pictureOver_.isNull()) p.Escribir(QStringLiteral("PICH"), pictureOver_);
    p.Escribir(QStringLiteral("UMCOL"), useMaskColor_);
    p.Escribir(QStringLiteral("SOFT"), softBevel_);
    p.Escribir(QStringLiteral("PICPOS"), picturePosition_);
    p.Escribir(QStringLiteral("NGREY"), useGreyscale_);
    p.Escribir(QStringLiteral("FX"), specialEffect_);
    p.Escribir(QStringLiteral("HAND"), handPointer_);
    p.Escribir(QStringLiteral("CHECK"), checkBoxBehaviour_);
    p.Escribir(QStringLiteral("VALUE"), value_);
}

// ---------------------------------------------------------------- setters

void Boton2014::setBackColor(ColorOle v) {
    backColor_ = v;
    // In design mode the hover colour follows the face; at run time it keeps its own value.
    if (diseño_) backOver_ = v;
    BuildColorSet();
    // Forced, because neither state nor caption has changed and an ordinary request would be
    // dropped.
    PaintButton(lastState_, true);
    Notificar("BackColor");
}

void Boton2014::setForeColor(ColorOle v) {
    foreColor_ = v;
    if (diseño_) foreOver_ = v;
    BuildColorSet();
    PaintButton(lastState_, true);
    Notificar("ForeColor");
}

void Boton2014::setBackOver(ColorOle v) {
    backOver_ = v;
    BuildColorSet();
    PaintButton(lastState_, true);
    Notificar("BackOver");
}

void Boton2014::setForeOver(ColorOle v) {
    foreOver_ = v;
    BuildColorSet();
    PaintButton(lastState_, true);
    Notificar("ForeOver");
}

// Unlike the face and text colours, the mask colour enters the set under every scheme.
void Boton2014::setMaskColor(ColorOle v) {
    maskColor_ = v;
    BuildColorSet();
    PaintButton(lastState_, true);
    Notificar("MaskColor");
}

void Boton2014::setSoftBevel(bool v) {
    softBevel_ = v;
    // softBevel_ halves the shifts made by ShadeColor, so the derived shades must be computed
    // again.
    BuildColorSet();
    PaintButton(lastState_, true);
    Notificar("SoftBevel");
}

void Boton2014::setButtonType(int v) {
    buttonType_ = v;
    // Choosing style 5 in the designer turns the font bold. Leaving the style later does not undo
    // it.
    if (v == 5 && diseño_) {
        QFont f = font();
        f.setBold(true);
        QWidget::setFont(f);
    }
    // Style 11 needs its backdrop before the size reaction. While painting is off the capture is
    // skipped here; showEvent and Refresh make it later.
    if (v == 11 && paintingEnabled_) CaptureBackdrop();
    ReaccionTamaño();
    Notificar("ButtonType");
}

void Boton2014::setCaption(const QString& v) {
    caption_ = v;
    // The access key and the layout both depend on the new caption, so they are renewed before the
    // paint. State 0 draws the button up even if it was last shown pressed.
    UpdateAccessKey();
    LayoutCaption();
    PaintButton(0, true);
    Notificar("Caption");
}

void Boton2014::setAlineaciónTexto(uchar v) {
    alineaciónTexto_ = v;
    UpdateAccessKey();
    LayoutCaption();
    PaintButton(0, true);
    Notificar("AlineaciónTexto");
}

void Boton2014::setTextoAyuda(const QString& v) {
    textoAyuda_ = v;
    Notificar("TextoAyuda");
}

void Boton2014::setIdVendedor(const QString& v) {
    idVendedor_ = v;
    Notificar("IdVendedor");
}

void Boton2014::setIdRepartidor(const QString& v) {
    idRepartidor_ = v;
    Notificar("IdRepartidor");
}

void Boton2014::setEnabled(bool v) {
    // The flag is stored before painting, so the paint request already finds the new value.
    enabled_ = v;
    PaintButton(0, true);
    QWidget::setEnabled(v);
    Notificar("Enabled");
}

// Sends no notice itself: setFont adds one, while the setters for a single font trait call this
// alone.
void Boton2014::AplicarFuente(const QFont& f) {
    QWidget::setFont(f);
    LayoutCaption();
    PaintButton(0, true);
}

void Boton2014::setFont(const QFont& f) {
    AplicarFuente(f);
    Notificar("Font");
}

void Boton2014::setFontBold(bool v) {
    QFont f = font();
    f.setBold(v);
    AplicarFuente(f);
}

void Boton2014::setFontItalic(bool v) {
    QFont f = font();
    f.setItalic(v);
    AplicarFuente(f);
}

void Boton2014::setFontUnderline(bool v) {
    QFont f = font();
    f.setUnderline(v);
    AplicarFuente(f);
}

// Halves go to the even neighbour, so 8.5 reads 8 and 9.5 reads 10. A font sized in pixels has no
// point size and reads -1.
short Boton2014::FontSize() const { return static_cast<short>(lustrin::RedondearPar(font().pointSizeF())); }

void Boton2014::setFontSize(short v) {
    QFont f = font();
    // Qt rejects a size of zero or less with a warning and keeps the old one.
    f.setPointSize(v);
    AplicarFuente(f);
}

void Boton2014::setFontName(const QString& v) {
    QFont f = font();
    f.setFamily(v);
    AplicarFuente(f);
}

void Boton2014::setColorScheme(int v) {
    colorScheme_ = v;
    BuildColorSet();
    PaintButton(0, true);
    Notificar("ColorScheme");
}

void Boton2014::setShowFocusRect(bool v) {
    showFocusRect_ = v;
    PaintButton(lastState_, true);
    Notificar("ShowFocusRect");
}

void Boton2014::setSpecialEffect(int v) {
    specialEffect_ = v;
    PaintButton(lastState_, true);
    Notificar("SpecialEffect");
}

void Boton2014::setCheckBoxBehaviour(bool v) {
    checkBoxBehaviour_ = v;
    PaintButton(lastState_, true);
    Notificar("CheckBoxBehaviour");
}

void Boton2014::AplicarPuntero() { lustrin::AplicarPuntero(this, mousePointer_, mouseIcon_); }

void Boton2014::setMousePointer(short v) {
    mousePointer_ = v;
    AplicarPuntero();
    Notificar("MousePointer");
}

void Boton2014::setMouseIcon(const QImage& v) {
    mouseIcon_ = v;
    AplicarPuntero();
    Notificar("MouseIcon");
}

// Both branches overwrite the pointer number and the icon. Switching off does not bring back an
// earlier custom pointer: it sets 1 with no image.
void Boton2014::setHandPointer(bool v) {
    handPointer_ = v;
    if (v) {
        mouseIcon_ = lustrin::ImagenMano();
        // Number 99 selects the picture in mouseIcon_, so the hand image has to be stored with it.
        mousePointer_ = 99;
    } else {
        mouseIcon_ = QImage();
        mousePointer_ = 1;
    }
    AplicarPuntero();
    Notificar("HandPointer");
}

void Boton2014::setPictureNormal(const QImage& v) {
    pictureNormal_ = v;
    MeasurePicture();
    LayoutCaption();
    PaintButton(lastState_, true);
    Notificar("PictureNormal");
}

void Boton2014::setPictureOver(const QImage& v) {
    pictureOver_ = v;
    // The hover picture matters on screen only during hover. It is not measured and does not move
    // the caption; only the normal picture does that.
    if (isHovered_) PaintButton(lastState_, true);
    Notificar("PictureOver");
}

void Boton2014::setPicturePosition(int v) {
    picturePosition_ = v;
    LayoutCaption();
    PaintButton(lastState_, true);
    Notificar("PicturePosition");
}

void Boton2014::setUseMaskColor(bool v) {
    useMaskColor_ = v;
    // Without a normal picture the option is stored and no repaint is requested.
    if (!pictureNormal_.isNull()) PaintButton(lastState_, true);
    Notificar("UseMaskColor");
}

void Boton2014::setUseGreyscale(bool v) {
    useGreyscale_ = v;
    if (!pictureNormal_.isNull()) PaintButton(lastState_, true);
    Notificar("UseGreyscale");
}

void Boton2014::setValue(bool v) {
    value_ = v;
    // The value is kept in either mode but repainted only for a toggle. Setting it from code
    // raises no Click.
    if (checkBoxBehaviour_) PaintButton(0, true);
    Notificar("Value");
}

void Boton2014::setAyudasContador(short v) {
    ayudasContador_ = v;
    Notificar("AyudasContador");
}

void Boton2014::setBotónPredeterminado(bool v) {
    predeterminado_ = v;
    CambioAmbiente();
}

// ---------------------------------------------------------------- methods

void Boton2014::DibujaImagen(const QImage& newPic) {
    pictureNormal_ = newPic;
    MeasurePicture();
    LayoutCaption();
    PaintButton(lastState_, true);
}

void Boton2014::DisableRefresh() { paintingEnabled_ = false; }

void Boton2014::Refresh() {
    if (buttonType_ == 11) CaptureBackdrop();
    BuildColorSet();
    LayoutCaption();
    // Painting is enabled after the derived state is renewed and before the request, which would
    // otherwise be ignored.
    paintingEnabled_ = true;
    PaintButton(lastState_, true);
}

void Boton2014::CambioAmbiente() {
    BuildColorSet();
    PaintButton(lastState_, true);
}

// ---------------------------------------------------------------- colours

ColorOle Boton2014::DesplazarColor(ColorOle color, int cantidad, bool azulProporcional, bool suave) {
    if (suave) cantidad /= 2;  // C++ division truncates towards zero, as the rule asks
    int r = lustrin::Rojo(color), g = lustrin::Verde(color), b = lustrin::Azul(color);
    r += cantidad;
    g += cantidad;
    // Blue moves in proportion to its own value: at 200 a shift of 48 adds 200 * 48 / 192 = 50,
    // giving 250 where red and green give 248. A blue of 0 stays 0.
    if (azulProporcional) b += (b * cantidad) / 192;
    else b += cantidad;
    // Channels start within 0 to 255, so a positive shift can only pass the top and a negative one
    // only the bottom.
    if (cantidad > 0) {
        r = std::min(r, 255);
        g = std::min(g, 255);
        b = std::min(b, 255);
    } else if (cantidad < 0) {
        r = std::max(r, 0);
        g = std::max(g, 0);
        b = std::max(b, 0);
    }
    return lustrin::Rgb(r, g, b);
}

ColorOle Boton2014::ShadeColor(ColorOle color, int cantidad, bool azulProporcional) const {
    return DesplazarColor(color, cantidad, azulProporcional, softBevel_);
}

ColorOle Boton2014::TintColor(ColorOle color, int piso) {
    // Maps 0 to 255 onto piso to 255, which lightens dark channels most. With piso 176, 0 becomes
    // 176, 120 becomes 176 + 79 * 120 / 255 = 213, and 255 stays 255.
    auto canal = [piso](int x) { return std::min(255, piso + ((255 - piso) * x) / 255); };
    return lustrin::Rgb(canal(lustrin::Rojo(color)), canal(lustrin::Verde(color)), canal(lustrin::Azul(color)));
}

// Each branch must fill the same nine colours, because colores_ is reused and a skipped field
// would keep the previous scheme's value. Nothing is painted here; callers request that
// afterwards.
void Boton2014::BuildColorSet() {
    ColorSet& c = colores_;
    switch (colorScheme_) {
    case Custom:
        // The face comes first because the shades below derive from it. A grey face of 200 gives
        // shadow 136, light 231, highlight 247, dark shadow 8 and accent 72; with a soft bevel
        // these become 168, 215, 223, 104 and 136.
        c.FaceColor = ResolveColor(backColor_);
        c.TextColor = ResolveColor(foreColor_);
        c.HoverTextColor = ResolveColor(foreOver_);
        c.ShadowColor = ShadeColor(c.FaceColor, -64);
        c.LightColor = ShadeColor(c.FaceColor, 31);
        c.HighlightColor = ShadeColor(c.FaceColor, 47);
        c.DarkShadowColor = ShadeColor(c.FaceColor, -192);
        c.AccentColor = ShadeColor(c.FaceColor, -128);
        // No tint in this scheme: the accent fill is the face colour itself.
        c.AccentFillColor = c.FaceColor;
        break;
    // These nine colours are constants, so the system theme, the stored colours and the soft bevel
    // do not affect them.
    case ForceStandard:
        c.FaceColor = 12632256;
        c.ShadowColor = 8421504;
        c.LightColor = 14671839;
        c.DarkShadowColor = 0;
        c.HighlightColor = 16777215;
        c.TextColor = c.HoverTextColor = 0;
        c.AccentColor = 8388608;
        c.AccentFillColor = 13741485;
        break;
    case UseContainer: {
        // The container's own background and text colours.
        const QWidget* contenedor = parentWidget() ? parentWidget() : this;
        // A button without a parent reads its own palette, so the pointer is never null.
        c.FaceColor = lustrin::DesdeQColor(contenedor->palette().color(contenedor->backgroundRole()));
        c.TextColor = c.HoverTextColor =
            lustrin::DesdeQColor(contenedor->palette().color(contenedor->foregroundRole()));
        c.ShadowColor = 15132390;
        c.LightColor = ShadeColor(c.FaceColor, 31);
        c.HighlightColor = ShadeColor(c.FaceColor, 47);
        c.DarkShadowColor = ShadeColor(c.FaceColor, -192);
        c.AccentColor = ResolveColor(lustrin::SistemaResaltado);
        c.AccentFillColor = TintColor(c.AccentColor, 176);
        break;
    }
    // UseWindows lands here, and so does any value outside the enumeration, so an unknown scheme
    // still yields a full set.
    default:
        c.FaceColor = ResolveColor(lustrin::SistemaCaraBotón);
        c.ShadowColor = ResolveColor(lustrin::SistemaSombraBotón);
        c.LightColor = ResolveColor(lustrin::SistemaLuz3D);
        c.DarkShadowColor = ResolveColor(lustrin::SistemaSombraOscura3D);
        c.HighlightColor = ResolveColor(lustrin::SistemaLuzBotón);
        c.TextColor = c.HoverTextColor = ResolveColor(lustrin::SistemaTextoBotón);
        c.AccentColor = ResolveColor(lustrin::SistemaResaltado);
        c.AccentFillColor = TintColor(c.AccentColor, 176);
        break;
    }
    // Resolving turns a system colour code into a plain colour. This and the gloss apply to every
    // scheme, hence their place after the switch.
    c.MaskRgb = ResolveColor(maskColor_);
    // Style 3 shifts blue in proportion, so the gloss depends on buttonType_ as well as on the
    // face.
    c.GlossColor = ShadeColor(c.FaceColor, 48, buttonType_ == 3);
}

}  // namespace telarin

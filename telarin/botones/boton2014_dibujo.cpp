// Boton2014: geometry, window shape, drawing primitives, caption and pictures,
// and the face painting of every style.
#include "telarin/botones/boton2014.h"

#include "lustrin/entrada.h"
#include "lustrin/medidas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace telarin {

using lustrin::Azul;
using lustrin::Rgb;
using lustrin::Rojo;
using lustrin::Verde;

namespace {

// The alpha is forced to 255 by qRgb, so what is written to the face image is opaque.
QRgb AQRgb(ColorOle c) { return qRgb(Rojo(c), Verde(c), Azul(c)); }

// A caption as it is drawn: a carriage return, alone or before a line feed,
// starts a new line as a line feed does.
QString LíneasDelCaption(const QString& caption) {
    // A caption without a carriage return goes back as it came, with no copy rewritten.
    if (!caption.contains(QLatin1Char('\r'))) return caption;
    QString t = caption;
    // The pair goes first. Were single carriage returns replaced before it, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Centred text wraps at the width of its rectangle, left-aligned text breaks just at line feeds.
// In both, TextShowMnemonic turns "&x" into an underlined x, so the ampersand takes no room.
constexpr int BanderasCentrado = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
constexpr int BanderasIzquierda = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;

}  // namespace

// ---------------------------------------------------------------- geometry

void Boton2014::ReaccionTamaño() {
    // CaptureBackdrop raises busy_ while it renders the parent. A resize reaction in that span
    // would lay out and repaint the button in the middle of the capture.
    if (busy_) return;
    // The rectangle first holds the whole face, which gives the face size, and is then shrunk to
    // the place of the focus mark. Its right and bottom are exclusive.
    focusRect_ = {0, 0, width(), height()};
    faceWidth_ = focusRect_.right;
    faceHeight_ = focusRect_.bottom;
    int encoger = 4;
    if (buttonType_ >= 7 && buttonType_ <= 13) encoger = 3;
    else if (buttonType_ == 14) encoger = 5;
    // On a 100 x 30 face the inset of 4 gives {4, 4, 96, 26}. Style 14 shrinks by 5 to {5, 5, 95,
    // 25} and is then moved to {6, 6, 96, 26}.
    focusRect_ = {focusRect_.left + encoger, focusRect_.top + encoger, focusRect_.right - encoger,
                  focusRect_.bottom - encoger};
    if (buttonType_ == 14) focusRect_.Mover(1, 1);
    // The image is made anew just when the size changes. A face with a zero side yields a null
    // image, which the drawing code tests for before it writes.
    if (imagen_.size() != QSize(faceWidth_, faceHeight_)) {
        imagen_ = QImage(std::max(faceWidth_, 0), std::max(faceHeight_, 0), QImage::Format_RGB32);
        if (!imagen_.isNull()) imagen_.fill(palette().color(QPalette::Button));
    }
    // The order matters: the layout reads the face size set above, and the painting reads the
    // caption and picture places that the layout sets.
    LayoutCaption();
    BuildShape();
    setMask(forma_);
    // Painting is forced because state and caption may be the same as before while the image is
    // new, and PaintButton would otherwise return early.
    if (faceHeight_ != 0) PaintButton(0, true);
}

// Works out the window mask from the face size. The pixels taken away here must match the frames
// drawn later: a pixel outside the mask is not shown, whatever is painted there.
void Boton2014::BuildShape() {
    const int W = faceWidth_, H = faceHeight_;
    if (buttonType_ == 13) {
        forma_ = QRegion(0, 0, W, H, QRegion::Ellipse);
        return;
    }
    QRegion r(0, 0, W, H);
    // Takes a single pixel out of the region. On a very small face the pixel may lie outside it,
    // and the subtraction then changes nothing.
    auto quitar = [&r](int x, int y) { r -= QRegion(x, y, 1, 1); };
    switch (buttonType_) {
    case 1:
    case 14:
        quitar(0, H - 1);
        quitar(W - 1, 0);
        quitar(0, 0);
        quitar(W - 1, H - 1);
        break;
    case 5:
        // The frame of style 5 is two outlines, one shifted by a pixel down and right of the
        // other. These two corners are the ones that neither outline covers.
        quitar(0, H - 1);
        quitar(W - 1, 0);
        break;
    case 3:
    case 4:
        // Three pixels go at each corner, so the outline runs (2, 0), (1, 1), (0, 2). Esquinas
        // paints the middle pixel of that diagonal.
        quitar(0, 0), quitar(1, 0), quitar(0, 1);
        quitar(W - 2, 0), quitar(W - 1, 0), quitar(W - 1, 1);
        quitar(0, H - 1), quitar(1, H - 1), quitar(0, H - 2);
        quitar(W - 2, H - 1), quitar(W - 1, H - 1), quitar(W - 1, H - 2);
        break;
    default:
        break;
    }
    forma_ = r;
}

// The normal picture alone sets the size, and the hover picture is drawn with the same one.
// Without a normal picture both sizes are zero, so they drop out of the layout sums.
void Boton2014::MeasurePicture() {
    if (pictureNormal_.isNull()) {
        pictureWidth_ = pictureHeight_ = 0;
        return;
    }
    pictureWidth_ = pictureNormal_.width();
    pictureHeight_ = pictureNormal_.height();
}

// Places the caption in three steps: a rectangle that leaves room for the picture, its shrinking
// to the measured text, and a move that centres text and picture together. PlacePicture then sets
// the picture against the final caption rectangle, so it has to come last.
void Boton2014::LayoutCaption() {
    const int W = faceWidth_, H = faceHeight_;
    Rect r;
    switch (picturePosition_) {
    case cbLeft: r = {pictureWidth_ + 1, 1, W - 2, H - 2}; break;
    case cbRight: r = {1, 1, W - 2 - pictureWidth_, H - 2}; break;
    case cbTop: r = {1, pictureHeight_ + 1, W - 2, H - 2}; break;
    case cbBottom: r = {1, 1, W - 2, H - 2 - pictureHeight_}; break;
    case cbBackground: r = {1, 1, W - 2, H - 2}; break;
    // For another position value the start is the pressed rectangle of the previous layout, and no
    // centring follows below.
    default: r = pressedCaptionRect_; break;
    }
    // The extent of the caption wrapped at the rectangle's width.
    if (caption_.isEmpty()) {
        // An empty caption collapses to a point, so that the centring below works with a text of
        // zero size.
        r.right = r.left;
        r.bottom = r.top;
    } else {
        // The width is held to at least 1 for a face narrower than its picture. The height of
        // 100000 stands for no limit, so that just the width makes the text wrap.
        const QRect medida = QFontMetrics(font()).boundingRect(QRect(0, 0, std::max(r.Ancho(), 1), 100000),
                                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap |
                                                                  Qt::TextShowMnemonic,
                                                              LíneasDelCaption(caption_));
        r.right = r.left + medida.width();
        r.bottom = r.top + medida.height();
    }
    captionRect_ = r;
    // The size is kept apart from the rectangle because style 5 draws its focus box from it, even
    // after PaintCaption has changed the left edge.
    textWidth_ = r.right - r.left;
    textHeight_ = r.bottom - r.top;
    switch (picturePosition_) {
    // The rectangle still starts at its reserved place, so its right edge counts the margin too.
    // With W = 100, a picture 16 wide at the right and a text 40 wide, right is 41 and the move is
    // (100 - 41 - 16 - 4) / 2 = 19. The text then spans 20 to 60 and the picture starts at 64.
    case cbRight: captionRect_.Mover((W - captionRect_.right - pictureWidth_ - 4) / 2, (H - captionRect_.bottom) / 2); break;
    case cbBottom: captionRect_.Mover((W - captionRect_.right) / 2, (H - captionRect_.bottom - pictureHeight_ - 4) / 2); break;
    case cbLeft:
    case cbTop:
    // At the left, the picture is already counted in the right edge. With W = 100, a picture 16
    // wide and a text 40 wide, right is 57 and the move is 21, so the text spans 38 to 78 and the
    // picture starts at 38 - 16 - 4 = 18.
    case cbBackground: captionRect_.Mover((W - captionRect_.right) / 2, (H - captionRect_.bottom) / 2); break;
    default: break;
    }
    // The copy one pixel down and right serves twice: as the place of the caption when pressed,
    // and as the place of the lighter or darker copy under an embossed caption.
    pressedCaptionRect_ = captionRect_;
    pressedCaptionRect_.Mover(1, 1);
    PlacePicture();
}

void Boton2014::PlacePicture() {
    const int W = faceWidth_, H = faceHeight_;
    // With neither picture the old position stays as it is. It does no harm, since PaintPictures
    // returns at once without a normal picture.
    if (pictureNormal_.isNull() && pictureOver_.isNull()) return;
    // A caption made of blanks counts as none here, so the picture is centred on the face. A
    // background picture is centred too, with the caption over it.
    if (!caption_.trimmed().isEmpty() && picturePosition_ != cbBackground) {
        switch (picturePosition_) {
        case cbLeft:
            pictureLeft_ = captionRect_.left - pictureWidth_ - 4;
            pictureTop_ = (H - pictureHeight_) / 2;
            break;
        case cbRight:
            pictureLeft_ = captionRect_.right + 4;
            pictureTop_ = (H - pictureHeight_) / 2;
            break;
        case cbTop:
            pictureLeft_ = (W - pictureWidth_) / 2;
            pictureTop_ = captionRect_.top - pictureHeight_ - 2;
            break;
        case cbBottom:
            pictureLeft_ = (W - pictureWidth_) / 2;
            pictureTop_ = captionRect_.bottom + 2;
            break;
        default: break;
        }
        return;
    }
    pictureLeft_ = (W - pictureWidth_) / 2;
    pictureTop_ = (H - pictureHeight_) / 2;
}

// The parent's pixels behind the button: the parent is rendered on its own,
// without its children, so the button does not need to vanish for a moment.
void Boton2014::CaptureBackdrop() {
    if (backdrop_.isNull()) return;  // made at the first showing of a style-11 button
    QWidget* padre = parentWidget();
    if (!padre) return;
    // While this is raised, ReaccionTamaño returns at once. It must be lowered again on the way
    // out, or later resizes would be ignored.
    busy_ = true;
    // This colour remains wherever the button reaches beyond its parent and there are no parent
    // pixels to copy.
    backdrop_.fill(padre->palette().color(padre->backgroundRole()));
    QImage todo(padre->size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before the parent draws on it.
    todo.fill(padre->palette().color(padre->backgroundRole()));
    padre->render(&todo, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QPainter p(&backdrop_);
    // The position of the button is in the coordinates of its parent, so it serves directly as the
    // source corner in the rendered image.
    p.drawImage(QPoint(0, 0), todo, QRect(pos(), backdrop_.size()));
    busy_ = false;
}

// ---------------------------------------------------------------- primitives

void Boton2014::PaintBox(int x, int y, int w, int h, ColorOle color, bool contorno) {
    if (imagen_.isNull() || w <= 0 || h <= 0) return;
    const QRgb c = AQRgb(color);
    const QRect límites = imagen_.rect();
    auto pixel = [&](int px, int py) {
        if (límites.contains(px, py)) imagen_.setPixel(px, py, c);
    };
    if (!contorno) {
        const QRect r = QRect(x, y, w, h).intersected(límites);
        if (r.isEmpty()) return;
        // The quick path below treats a row as 32-bit pixels, so an image of another format goes
        // through setPixel.
        if (imagen_.format() != QImage::Format_RGB32) {
            for (int py = r.top(); py <= r.bottom(); ++py)
                for (int px = r.left(); px <= r.right(); ++px) imagen_.setPixel(px, py, c);
            return;
        }
        // A face is filled at every repaint: written row by row, as setPixel
        // would write each pixel of an opaque image (alpha forced to 255).
        const QRgb opaco = 0xff000000u | c;
        for (int py = r.top(); py <= r.bottom(); ++py) {
            QRgb* fila = reinterpret_cast<QRgb*>(imagen_.scanLine(py));
            // QRect::right() is the last column inside, hence the + 1 for the exclusive end that
            // std::fill expects.
            std::fill(fila + r.left(), fila + r.right() + 1, opaco);
        }
        return;
    }
    for (int px = x; px < x + w; ++px) {
        pixel(px, y);
        pixel(px, y + h - 1);
    }
    for (int py = y; py < y + h; ++py) {
        pixel(x, py);
        pixel(x + w - 1, py);
    }
}

// Bresenham's line: err weighs the steps in x against those in y, and one turn may step in both.
// From (1, 2) to (2, 0) it paints (1, 2) and (2, 1). A row from 2 to W - 2 ends at W - 3, and two
// equal points paint nothing. The frames count on this open end.
void Boton2014::PaintSegment(int x1, int y1, int x2, int y2, ColorOle color) {
    if (imagen_.isNull()) return;
    const QRgb c = AQRgb(color);
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    // The end point is not drawn.
    while (x != x2 || y != y2) {
        // Points outside the image are stepped over, not refused, so a segment may start or end
        // beyond the edge.
        if (imagen_.rect().contains(x, y)) imagen_.setPixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Boton2014::PaintDot(int x, int y, ColorOle color) {
    // The rectangle of a null image contains no point, so no separate test for one is needed.
    if (imagen_.rect().contains(x, y)) imagen_.setPixel(x, y, AQRgb(color));
}

void Boton2014::PaintOval(int x, int y, int w, int h, ColorOle pluma, ColorOle relleno) {
    if (imagen_.isNull()) return;
    QPainter p(&imagen_);
    p.setPen(QPen(lustrin::AQColor(pluma), 2));
    p.setBrush(lustrin::AQColor(relleno));
    // The pen is 2 wide and lies half outside its path. Drawing the ellipse one pixel in keeps the
    // whole stroke within the box.
    p.drawEllipse(QRectF(x + 1, y + 1, w - 2, h - 2));
}

// Draws a frame k pixels in from the edge: a is the outer left and top, b the outer right and
// bottom, c and d the same for the ring inside it. Swapping the light and dark arguments makes a
// raised frame look sunken.
void Boton2014::PaintBevel(ColorOle a, ColorOle b, ColorOle c, ColorOle d, int k, bool sóloExterior) {
    const int R = faceWidth_ - 1 - k, B = faceHeight_ - 1 - k;
    for (int y = k + 1; y <= B; ++y) PaintDot(k, y, a);
    for (int x = k; x <= R - 1; ++x) PaintDot(x, k, a);
    for (int y = k; y <= B - 1; ++y) PaintDot(R, y, b);
    // This row starts at k and so takes over the bottom-left pixel painted with a. The top row
    // stopped at R - 1, so b has the top-right corner as well. The inner ring shares its corners
    // the same way.
    for (int x = k; x <= R; ++x) PaintDot(x, B, b);
    if (sóloExterior) return;
    for (int y = k + 2; y <= B - 1; ++y) PaintDot(k + 1, y, c);
    for (int x = k + 1; x <= R - 2; ++x) PaintDot(x, k + 1, c);
    for (int y = k + 1; y <= B - 2; ++y) PaintDot(R - 1, y, d);
    for (int x = k + 1; x <= R - 1; ++x) PaintDot(x, B - 1, d);
}

// The dotted focus mark: every other pixel of the rectangle's outline inverted.
void Boton2014::PaintFocusMark() {
    // Since the mark inverts what is already there, it belongs after the fill and the caption it
    // lies on.
    if (!showFocusRect_ || !hasFocus_ || imagen_.isNull()) return;
    const Rect& r = focusRect_;
    if (r.right <= r.left || r.bottom <= r.top) return;
    auto invertir = [this](int x, int y) {
        if ((x + y) % 2 != 0 || !imagen_.rect().contains(x, y)) return;
        // The exclusive or flips the three colour channels and leaves alpha alone. Done twice on
        // one pixel it would restore the old colour, so the loops below must visit each pixel
        // once.
        imagen_.setPixel(x, y, imagen_.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = r.left; x < r.right; ++x) {
        invertir(x, r.top);
        // With a rectangle one pixel high, top and bottom are the same row, and a second pass
        // would undo the first.
        if (r.bottom - 1 != r.top) invertir(x, r.bottom - 1);
    }
    // The columns leave out the first and last rows, whose corners the loop above has already
    // handled.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invertir(r.left, y);
        if (r.right - 1 != r.left) invertir(r.right - 1, y);
    }
}

// Paints the pixel one step in from each corner. In styles 3 and 4 the mask has cut three pixels
// there, and this one joins the two sides of the outline.
void Boton2014::Esquinas(ColorOle c) {
    const int W = faceWidth_, H = faceHeight_;
    PaintDot(1, 1, c);
    PaintDot(1, H - 2, c);
    PaintDot(W - 2, 1, c);
    PaintDot(W - 2, H - 2, c);
}

// Rows r(i) = i (or H - i when inverted), i from 1 to H, each shaded by
// -(n / H) * i with the quotient in single precision, rounded halves to even.
void Boton2014::Degradado(ColorOle c, int n, bool proporcional, bool invertido) {
    const int W = faceWidth_, H = faceHeight_;
    // The height is the divisor below.
    if (H <= 0) return;
    const float cociente = static_cast<float>(n) / static_cast<float>(H);
    for (int i = 1; i <= H; ++i) {
        // With n = 25 and H = 50 the quotient is 0.5: row 10 gets -5, i = 5 gives -2.5 and rounds
        // to -2, and i = 7 gives -3.5 and rounds to -4.
        const float producto = -(cociente * static_cast<float>(i));
        const int s = lustrin::RedondearPar(producto);
        // Upright, row 0 is left alone and row H falls outside the image; the outlines of styles 3
        // and 14 cover row 0 later. Inverted, the rows run from H - 1 up to 0, with the strongest
        // shade at the top.
        const int fila = invertido ? H - i : i;
        PaintSegment(0, fila, W, fila, ShadeColor(c, s, proporcional));
    }
}

void Boton2014::DibujarTexto(const Rect& r, bool centrado, ColorOle color) {
    if (imagen_.isNull() || caption_.isEmpty()) return;
    QPainter p(&imagen_);
    const QRect q(r.left, r.top, r.Ancho(), r.Alto());
    // The clip keeps a long word or a line too many from spilling out of the caption rectangle.
    p.setClipRect(q);
    p.setFont(font());
    p.setPen(lustrin::AQColor(color));
    p.drawText(q, centrado ? BanderasCentrado : BanderasIzquierda, LíneasDelCaption(caption_));
}

// ---------------------------------------------------------------- caption

namespace {
// Relative luminance and contrast ratio as the web's accessibility rules
// measure them: 1 for equal colours, 21 for black on white.
double Luminancia(int r, int g, int b) {
    const auto canal = [](int v) {
        const double c = v / 255.0;
        // Dark channels take the straight part of the curve: 10 / 255 = 0.0392 is still below the
        // limit, while 11 / 255 = 0.0431 goes through the power.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(r) + 0.7152 * canal(g) + 0.0722 * canal(b);
}
// The order of the two luminances does not matter, and the 0.05 keeps the divisor above zero for
// black.
double Contraste(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }
}  // namespace

// Returns the colour itself if it reads on the face, otherwise a grey that does. It measures the
// pixels in the image, so it must run after the fill and before the caption is drawn in this
// colour; a relief already painted counts in the mean.
ColorOle Boton2014::ColorLegible(const Rect& r, ColorOle color) const {
    if (imagen_.isNull() || caption_.isEmpty()) return color;
    const QRect área = QRect(r.left, r.top, r.Ancho(), r.Alto()) & imagen_.rect();
    // Past this test at least one pixel is counted, so n cannot be zero in the divisions below.
    if (área.isEmpty()) return color;
    // The face's mean colour under the caption.
    long long sr = 0, sg = 0, sb = 0, n = 0;
    for (int y = área.top(); y <= área.bottom(); ++y)
        for (int x = área.left(); x <= área.right(); ++x) {
            const QRgb p = imagen_.pixel(x, y);
            sr += qRed(p), sg += qGreen(p), sb += qBlue(p), ++n;
        }
    const double cara = Luminancia(int(sr / n), int(sg / n), int(sb / n));
    constexpr double kMínimo = 3.0;
    const double propia = Luminancia(lustrin::Rojo(color), lustrin::Verde(color), lustrin::Azul(color));
    // On a white face a caption of (200, 200, 200) has a contrast of about 1.7 and is replaced. Of
    // the greys, 224 and 255 read too poorly, and 128, with about 3.9, is the nearest that passes.
    if (Contraste(propia, cara) >= kMínimo) return color;
    // Of the greys that read on the face, the one nearest the intended colour
    // (a disabled caption stays grey); black or white when none of them reads.
    ColorOle mejor = Contraste(0.0, cara) >= Contraste(1.0, cara) ? lustrin::Rgb(0, 0, 0) : lustrin::Rgb(255, 255, 255);
    // Luminances lie between 0 and 1, so 2 is beyond any distance and the first grey that reads is
    // accepted.
    double distancia = 2;
    for (int v : {0, 64, 96, 128, 224, 255}) {
        const double l = Luminancia(v, v, v);
        if (Contraste(l, cara) < kMínimo || std::abs(l - propia) >= distancia) continue;
        distancia = std::abs(l - propia);
        mejor = lustrin::Rgb(v, v, v);
    }
    return mejor;
}

// Picks place, colour and under-copy by state: 0 at rest, 1 hovered, 2 pressed, 3 to 7 for
// disabled looks and the pressed style 14. States 3, 6 and 7 first draw a copy one pixel down and
// right, and the text over it makes the embossing.
void Boton2014::PaintCaption(int estado) {
    const ColorSet& c = colores_;
    // Kept so that PaintPictures can draw the same caption again over a background picture.
    lastCaptionState_ = estado;
    ColorOle color = c.TextColor;
    switch (estado) {
    case 0:
        PaintCaptionRelief(captionRect_);
        color = c.TextColor;
        break;
    case 1:
        PaintCaptionRelief(captionRect_);
        color = c.HoverTextColor;
        break;
    case 2:
        PaintCaptionRelief(pressedCaptionRect_);
        color = buttonType_ == 4 ? c.LightColor : c.HoverTextColor;
        // The new left edge stays in the member until the next LayoutCaption. The right edge does
        // not move, so the rectangle changes its width.
        if (alineaciónTexto_ == 1) pressedCaptionRect_.left = 5;
        // The colour is tested against the pressed rectangle, the one the text is drawn in, since
        // the face may differ from place to place.
        color = ColorLegible(pressedCaptionRect_, color);
        if (alineaciónTexto_ == 1) {
            DibujarTexto(pressedCaptionRect_, false, color);
        } else {
            DibujarTexto(pressedCaptionRect_, true, color);
        }
        // The pressed caption is finished here. Going on would draw it a second time at the
        // unpressed place.
        return;
    case 3:
        DibujarTexto(pressedCaptionRect_, true, c.HighlightColor);
        color = c.ShadowColor;
        break;
    case 4: color = c.ShadowColor; break;
    case 5: color = ShadeColor(c.GlossColor, -104, true); break;
    case 6:
        DibujarTexto(pressedCaptionRect_, true, c.HighlightColor);
        color = c.FaceColor;
        break;
    case 7:
        DibujarTexto(pressedCaptionRect_, true, ShadeColor(c.ShadowColor, -50));
        color = c.HighlightColor;
        break;
    default: break;
    }
    // As with the pressed rectangle, this changes the member itself and lasts until the next
    // layout. A state that drew an under-copy has done so already.
    if (alineaciónTexto_ == 1) captionRect_.left = 5;
    color = ColorLegible(captionRect_, color);
    if (alineaciónTexto_ == 1) {
        DibujarTexto(captionRect_, false, color);
    } else {
        DibujarTexto(captionRect_, true, color);
    }
}

// Draws shifted copies of the caption, so it must run before the caption itself. Effect 1 puts a
// -40 shade below right and a +40 shade above left, effect 2 swaps them, and from 3 on there is
// just the first copy.
void Boton2014::PaintCaptionRelief(const Rect& rect) {
    if (specialEffect_ <= 0) return;
    Rect r = rect;
    r.Mover(1, 1);
    ColorOle base = colores_.FaceColor;
    // The shades start from the colour the caption lies on: the gloss colour for styles 3, 4 and
    // 14, the accent fill for a hovered style 9, the face colour otherwise.
    if (buttonType_ == 3 || buttonType_ == 4 || buttonType_ == 14) base = colores_.GlossColor;
    else if (lastState_ == 0 && isHovered_ && colorScheme_ != Custom && buttonType_ == 9) base = colores_.AccentFillColor;
    DibujarTexto(r, true, ShadeColor(base, specialEffect_ == 2 ? 40 : -40));
    if (specialEffect_ < 3) {
        // The rectangle already stands at +1, so moving it by -2 brings it to -1 from the original
        // place.
        r.Mover(-2, -2);
        DibujarTexto(r, true, ShadeColor(base, specialEffect_ == 2 ? -40 : 40));
    }
}

// ---------------------------------------------------------------- pictures

void Boton2014::PaintPictures(int estado) {
    if (pictureNormal_.isNull()) return;
    const QImage& P = pictureNormal_;
    const QImage& O = pictureOver_;
    const int x = pictureLeft_, y = pictureTop_, w = pictureWidth_, h = pictureHeight_;
    const ColorOle m = colores_.MaskRgb;
    const int t = buttonType_;
    // The plain copy: no brush, no grey, no mixing, just the mask colour left out. The hover
    // picture goes through it with the size of the normal one.
    auto dibujar = [&](int px, int py, const QImage& img) { BlitMasked(px, py, w, h, img, m, -1, false, false, false); };
    if (estado == 0) {
        if (!isHovered_) {
            PaintPictureRelief(0, P);
            // Grey wins over mixing in BlitMasked, so a style 9 button with useGreyscale_ set
            // shows a grey picture and not a faded one.
            BlitMasked(x, y, w, h, P, m, -1, false, useGreyscale_, t == 9);
        } else if (t == 9 || (!O.isNull() && checkBoxBehaviour_ && value_)) {
            // The lifted look: the picture moves one pixel up and left, over its own silhouette in
            // the shadow colour one pixel down and right. A hovered style 15 button that is
            // checked comes here from AspectoPulsado.
            PaintPictureRelief(-1, P);
            BlitMasked(x + 1, y + 1, w, h, P, m, colores_.ShadowColor, false, false, false);
            dibujar(x - 1, y - 1, P);
        } else if (O.isNull()) {
            PaintPictureRelief(0, P);
            dibujar(x, y, P);
        } else {
            PaintPictureRelief(0, O);
            dibujar(x, y, O);
        }
    } else if (estado == 1) {
        if (!O.isNull() && t != 9) {
            // The picture of style 5 stays put when pressed, as its caption does; other styles
            // move it by one pixel with the hover picture.
            const int d = t == 5 ? 0 : 1;
            dibujar(x + d, y + d, O);
        } else if (t == 5 || t == 9) {
            PaintPictureRelief(0, P);
            dibujar(x, y, P);
        } else {
            PaintPictureRelief(1, P);
            dibujar(x + 1, y + 1, P);
        }
    } else if (estado == 2) {
        if (t == 3 || t == 15) {
            BlitMasked(x + 1, y + 1, w, h, P, m, -1, false, true, false);
        } else if (t == 5 || t == 6 || t == 9) {
            const ColorOle c = t == 9 ? ShadeColor(colores_.ShadowColor, 13) : colores_.ShadowColor;
            // One flat silhouette of the dark pixels, without the light copy, to go with the flat
            // disabled caption of these styles.
            BlitMasked(x, y, w, h, P, m, c, true, false, false);
        } else {
            // The light silhouette goes first and the dark one covers it except at the lower right
            // rim, which makes the picture look engraved. Light pixels of the picture are left
            // out, so the face shows through there.
            BlitMasked(x + 1, y + 1, w, h, P, m, colores_.HighlightColor, true, false, false);
            BlitMasked(x, y, w, h, P, m, colores_.ShadowColor, true, false, false);
        }
    }
    // A background picture has just covered the caption, so it is drawn again in its last state.
    if (picturePosition_ == cbBackground) PaintCaption(lastCaptionState_);
}

// Draws the silhouettes around a picture that will stand at offset a: one at a + 1 and, for
// effects below 3, an opposite one at a - 1. The picture must follow, or it would not cover their
// middle. An offset of -1 also means a lifted picture on the accent fill.
void Boton2014::PaintPictureRelief(int a, const QImage& imagen) {
    if (specialEffect_ <= 0) return;
    ColorOle base = colores_.FaceColor;
    if (buttonType_ == 3) base = colores_.GlossColor;
    else if (a == -1 && colorScheme_ != Custom) base = colores_.AccentFillColor;
    const int x = pictureLeft_, y = pictureTop_, w = pictureWidth_, h = pictureHeight_;
    BlitMasked(x + a + 1, y + a + 1, w, h, imagen, colores_.MaskRgb, ShadeColor(base, specialEffect_ == 2 ? 40 : -40),
               false, false, false);
    if (specialEffect_ < 3)
        BlitMasked(x + a - 1, y + a - 1, w, h, imagen, colores_.MaskRgb,
                   ShadeColor(base, specialEffect_ == 2 ? -40 : 40), false, false, false);
}

// Copies a picture onto the face pixel by pixel, leaving out the mask colour. The ways of writing
// exclude each other in this order: brush, grey, mixture, plain copy. A brush of -1 means none;
// its type is wider than a colour so that every colour remains usable.
void Boton2014::BlitMasked(int x, int y, int w, int h, const QImage& imagen, ColorOle máscara, qint64 brocha,
                           bool sóloOscuros, bool grises, bool mezcla) {
    if (w == 0 || h == 0 || imagen.isNull() || imagen_.isNull()) return;
    // A picture with transparency (an icon) is first laid on the mask colour.
    QImage fuente;
    if (imagen.hasAlphaChannel()) {
        fuente = QImage(w, h, QImage::Format_RGB32);
        // Transparent pixels take the mask colour and half-transparent ones blend with it. With
        // useMaskColor_ off nothing is left out, and that colour shows on the face.
        fuente.fill(AQRgb(ResolveColor(maskColor_)));
        QPainter p(&fuente);
        // A picture with alpha is stretched to w x h. One without keeps its own size, which is why
        // the loops also test against the size of the source.
        p.drawImage(QRect(0, 0, w, h), imagen);
    } else {
        fuente = imagen.convertToFormat(QImage::Format_RGB32);
    }
    // No colour equals -1, so this value switches the mask off without another test in the loop.
    const qint64 clave = useMaskColor_ ? static_cast<qint64>(máscara & 0xFFFFFFu) : -1;
    for (int fila = 0; fila < h; ++fila) {
        const int dy = y + fila;
        if (dy < 0 || dy >= imagen_.height() || fila >= fuente.height()) continue;
        const QRgb* origen = reinterpret_cast<const QRgb*>(fuente.constScanLine(fila));
        QRgb* destino = reinterpret_cast<QRgb*>(imagen_.scanLine(dy));
        for (int col = 0; col < w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= imagen_.width() || col >= fuente.width()) continue;
            const QRgb s = origen[col];
            const int sr = qRed(s), sg = qGreen(s), sb = qBlue(s);
            if (static_cast<qint64>(Rgb(sr, sg, sb)) == clave) continue;
            if (brocha >= 0) {
                // A brush turns the picture into a silhouette. With sóloOscuros the limit of 384
                // on the channel sum, 128 per channel on average, leaves light pixels unpainted.
                if (!sóloOscuros || sr + sg + sb <= 384) destino[dx] = AQRgb(static_cast<ColorOle>(brocha));
            } else if (grises) {
                // Red is rounded on its own before the rest is added, which can change the result
                // by one. For (255, 128, 0) it gives 76, then 76 + 75.52 rounds to 152.
                int g = lustrin::RedondearPar(sr * 0.3);
                g = lustrin::RedondearPar(sg * 0.59 + g + sb * 0.11);
                g = std::min(g, 255);
                destino[dx] = qRgb(g, g, g);
            } else if (mezcla) {
                const QRgb d = destino[dx];
                // Two parts picture to one part face: 255 over 192 gives (510 + 192) / 3 = 234.
                destino[dx] = qRgb((2 * sr + qRed(d)) / 3, (2 * sg + qGreen(d)) / 3, (2 * sb + qBlue(d)) / 3);
            } else {
                destino[dx] = qRgb(sr, sg, sb);
            }
        }
    }
}

// The key acts as a click with button 1, which is set before ReaccionClic runs. The callback holds
// a bare pointer to this button, so it must not be called after the button is gone.
void Boton2014::UpdateAccessKey() {
    accessKey_ = lustrin::InstalarTeclaAcceso(this, caption_, atajo_, [this] {
        lastButton_ = 1;
        ReaccionClic();
    });
}

// ---------------------------------------------------------------- face painting

void Boton2014::PaintButton(int estado, bool forzado) {
    // A checked button is shown pressed whatever state is asked for. The state is changed before
    // the comparison below, so that lastState_ holds what was really painted.
    if (checkBoxBehaviour_ && value_) estado = 2;
    if (faceHeight_ == 0 || !paintingEnabled_ || imagen_.isNull()) return;
    // Just state and caption are compared. A change of hover, focus, colours or pictures with the
    // same state needs forzado to show.
    if (!forzado && estado == lastState_ && caption_ == lastCaption_) return;
    lastState_ = estado;
    lastCaption_ = caption_;
    // Each painting starts from a fresh fill. Without it the inverted focus mark and the mixed
    // pictures would build on the previous face.
    imagen_.fill(palette().color(QPalette::Button));

    // Under the Custom scheme, hovering swaps the back colour for the time of this painting, and
    // the colour set is built from it. Both are put back below, so a return added in between would
    // leave the hover colour in place.
    const bool intercambio = isHovered_ && colorScheme_ == Custom;
    const ColorOle recordado = backColor_;
    if (intercambio) {
        backColor_ = backOver_;
        BuildColorSet();
    }
    PaintBox(0, 0, faceWidth_, faceHeight_, colores_.FaceColor, false);
    // Being disabled outweighs the state. A state other than 0 or 2 on an enabled button leaves
    // the bare face.
    if (!enabled_) AspectoDeshabilitado();
    else if (estado == 0) AspectoNormal(isHovered_ ? 1 : 0);
    else if (estado == 2) AspectoPulsado();
    if (intercambio) {
        backColor_ = recordado;
        BuildColorSet();
    }
    // Just asks for a paint event; paintEvent then copies the finished image to the window.
    update();
}

// The raised frame of style 4, drawn over its face and caption when it is up
// or disabled: a dark outline with rounded corners, light top-left edges and
// shaded bottom-right ones.
void Boton2014::MarcoEstilo4() {
    const ColorSet& c = colores_;
    const int W = faceWidth_, H = faceHeight_;
    PaintBox(0, 0, W, H, c.DarkShadowColor, true);
    Esquinas(c.DarkShadowColor);
    // Paints (1, 2) and (2, 1), the diagonal just inside the corner pixel set by Esquinas.
    PaintSegment(1, 2, 2, 0, c.FaceColor);
    PaintSegment(3, 2, W - 3, 2, c.HighlightColor);
    PaintSegment(2, 2, 2, H - 3, c.HighlightColor);
    PaintDot(3, 3, c.HighlightColor);
    // Ends at H - 4, and the row below ends at W - 4. The pixel where they would meet, (W - 3, H -
    // 3), is left for the shadow dot at the end.
    PaintSegment(W - 3, 1, W - 3, H - 3, c.FaceColor);
    PaintSegment(1, H - 3, W - 3, H - 3, c.FaceColor);
    // Thickens the inner corner, as the light dot at (3, 3) does at the opposite one.
    PaintDot(W - 4, H - 4, c.FaceColor);
    PaintSegment(W - 2, 2, W - 2, H - 2, c.ShadowColor);
    PaintSegment(2, H - 2, W - 2, H - 2, c.ShadowColor);
    PaintDot(W - 3, H - 3, c.ShadowColor);
}

// The frame of style 14 when it is up or disabled: a dark outline, a shaded
// inner one and a light bar along the top and the left.
void Boton2014::MarcoEstilo14() {
    const ColorSet& c = colores_;
    const int W = faceWidth_, H = faceHeight_;
    PaintBox(0, 0, W, H, ShadeColor(c.ShadowColor, -50), true);
    PaintBox(1, 1, W - 2, H - 2, ShadeColor(c.FaceColor, -9), true);
    // Two rows thick, at 2 and 3. The left bar starts at row 4, right below it, and has H - 6 rows
    // so as to end at H - 3, inside both outlines.
    PaintBox(2, 2, W - 4, 2, c.HighlightColor, false);
    PaintBox(2, 4, 2, H - 6, c.HighlightColor, false);
}

void Boton2014::CaptionNegritaEstilo14(int h) {
    if (!predeterminado_) {
        PaintCaption(h);
        return;
    }
    // Changing the font may ask for a repaint. With painting off PaintButton returns at once, and
    // does not start a second face inside this one. The old weight is put back before painting is
    // allowed again.
    paintingEnabled_ = false;
    const bool negrita = FontBold();
    setFontBold(true);
    PaintCaption(h);
    setFontBold(negrita);
    paintingEnabled_ = true;
}

// Paints the face that is up; h is the caption state, 1 when hovered. In general the fill comes
// first, then the caption, the frame over text that touches the edge, the focus mark, and the
// pictures last.
void Boton2014::AspectoNormal(int h) {
    const ColorSet& c = colores_;
    const int W = faceWidth_, H = faceHeight_;
    const bool hov = isHovered_;
    switch (buttonType_) {
    case 1:
        PaintCaption(h);
        // The bevel lies one pixel in, leaving the edge for the dark outline drawn next.
        PaintBevel(c.HighlightColor, c.ShadowColor, c.HighlightColor, c.ShadowColor, 1, false);
        PaintBox(0, 0, W, H, c.DarkShadowColor, true);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 2:
        PaintCaption(h);
        // A default button has an outline at the edge and its bevel moved one pixel in to make
        // room; otherwise the bevel itself takes the edge.
        if (showFocusRect_ && predeterminado_) {
            PaintBevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 1, false);
            PaintFocusMark();
            PaintBox(0, 0, W, H, c.DarkShadowColor, true);
        } else {
            PaintBevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 0, false);
        }
        PaintPictures(0);
        break;
    case 3: {
        const ColorOle g = c.GlossColor;
        Degradado(g, 25, true, false);
        PaintCaption(h);
        PaintBox(0, 0, W, H, 7552000, true);
        Esquinas(8080656);
        // Hover outweighs focus. The edges of these two cases have fixed colours, while the
        // resting ones are shaded from the gloss colour and follow the scheme.
        if (hov) {
            // This outline covers rows 2 to H - 3. The rows 1 and H - 2 are added as segments from
            // 2 to W - 3, leaving the corner pixels of Esquinas untouched.
            PaintBox(1, 2, W - 2, H - 4, 3257087, true);
            PaintSegment(2, H - 2, W - 2, H - 2, 38631);
            PaintSegment(2, 1, W - 2, 1, 13562879);
            PaintSegment(1, 2, W - 1, 2, 9231359);
            PaintSegment(2, 3, 2, H - 3, 7064575);
            PaintSegment(W - 3, 3, W - 3, H - 3, 7064575);
        } else if (showFocusRect_ && (hasFocus_ || predeterminado_)) {
            PaintBox(1, 2, W - 2, H - 4, 15183500, true);
            PaintSegment(2, H - 2, W - 2, H - 2, 15696491);
            PaintSegment(2, 1, W - 2, 1, 16771022);
            PaintSegment(1, 2, W - 1, 2, 16242621);
            PaintSegment(2, 3, 2, H - 3, 15782325);
            PaintSegment(W - 3, 3, W - 3, H - 3, 15782325);
        } else {
            PaintSegment(2, H - 2, W - 2, H - 2, ShadeColor(g, -48, true));
            PaintSegment(1, H - 3, W - 2, H - 3, ShadeColor(g, -32, true));
            PaintSegment(W - 2, 2, W - 2, H - 2, ShadeColor(g, -36, true));
            PaintSegment(W - 3, 3, W - 3, H - 3, ShadeColor(g, -24, true));
            PaintSegment(2, 1, W - 2, 1, ShadeColor(g, 16, true));
            PaintSegment(1, 2, W - 2, 2, ShadeColor(g, 10, true));
            PaintSegment(1, 2, 1, H - 2, ShadeColor(g, -5, true));
            PaintSegment(2, 3, 2, H - 3, ShadeColor(g, -10, true));
        }
        PaintPictures(0);
        break;
    }
    case 4:
        PaintBox(1, 1, W - 2, H - 2, c.LightColor, false);
        PaintCaption(h);
        MarcoEstilo4();
        PaintPictures(0);
        break;
    case 5:
        PaintBox(1, 1, W - 1, H - 1, ShadeColor(c.FaceColor, 12), false);
        PaintCaption(h);
        // The light outline spans 1 to W - 1 and the dark one, drawn over it, 0 to W - 2. What
        // stays light is a line inside the top and left and another outside the bottom and right.
        PaintBox(1, 1, W - 1, H - 1, c.HighlightColor, true);
        PaintBox(0, 0, W - 1, H - 1, ShadeColor(c.ShadowColor, -26), true);
        PaintDot(1, H - 2, ShadeColor(c.ShadowColor, 26));
        PaintDot(W - 2, 1, ShadeColor(c.ShadowColor, 26));
        // Style 5 marks the focus with a solid box around the text, two pixels wider on either
        // side and one taller above and below, in place of the dotted mark.
        if (hasFocus_ && showFocusRect_)
            PaintBox(captionRect_.left - 2, captionRect_.top - 1, textWidth_ + 4, textHeight_ + 2, 13408665, true);
        PaintPictures(0);
        break;
    case 6:
        PaintCaption(h);
        PaintBevel(ShadeColor(c.LightColor, 8), c.ShadowColor, ShadeColor(c.LightColor, 8), c.ShadowColor, 0, false);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 7:
        PaintCaption(h);
        PaintBevel(c.HighlightColor, c.ShadowColor, 0, 0, 0, true);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 8:
        PaintCaption(h);
        // With the last argument true the inner ring is skipped, so the two zeros are not used as
        // colours.
        if (hov) PaintBevel(c.HighlightColor, c.ShadowColor, 0, 0, 0, true);
        else PaintBox(0, 0, W, H, c.ShadowColor, true);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 9:
        // The fill comes before the caption so that ColorLegible measures the accent colour. The
        // part that runs past the edge is clipped.
        if (hov) PaintBox(1, 1, W, H, c.AccentFillColor, false);
        PaintCaption(h);
        if (hov) PaintBox(0, 0, W, H, c.AccentColor, true);
        else PaintBox(0, 0, W, H, ShadeColor(c.ShadowColor, -50), true);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 11:
        // Covers the face with the pixels of the parent. The painter is a temporary and ends with
        // this statement, before the image is written to directly again.
        if (!backdrop_.isNull()) QPainter(&imagen_).drawImage(0, 0, backdrop_);
        PaintCaption(h);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 12:
        PaintCaption(h);
        if (hov) PaintBevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 0, false);
        else PaintBox(0, 0, W, H, c.ShadowColor, true);
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 13:
        // At rest the pen has the colour of the face, so the rim shows just when hovered.
        PaintOval(0, 0, W, H, hov ? c.ShadowColor : c.FaceColor, c.FaceColor);
        PaintCaption(h);
        PaintPictures(0);
        break;
    case 14:
        if (hov) PaintBox(0, 0, W, H, c.LightColor, false);
        else Degradado(c.HighlightColor, 58, false, false);
        CaptionNegritaEstilo14(h);
        MarcoEstilo14();
        PaintFocusMark();
        PaintPictures(0);
        break;
    case 15:
        if (hov) {
            PaintBox(1, 1, W, H, c.AccentFillColor, false);
            PaintCaption(1);
            PaintBox(0, 0, W, H, c.AccentColor, true);
            PaintFocusMark();
        } else {
            PaintBox(0, 0, W, H, ShadeColor(c.FaceColor, -9), true);
            PaintCaption(0);
            PaintFocusMark();
        }
        PaintPictures(0);
        break;
    default:
        // A style without a case, such as 10, has no frame. Its caption appears just when
        // PaintPictures draws it over a background picture.
        PaintPictures(0);
        break;
    }
}

void Boton2014::AspectoPulsado() {
    const ColorSet& c = colores_;
    const int W = faceWidth_, H = faceHeight_;
    // May be false here: a checked button is painted pressed even with the pointer elsewhere.
    const bool hov = isHovered_;
    // The hovered fill of styles 9 and 15.
    const ColorOle rellenoHover =
        colorScheme_ == Custom ? ShadeColor(c.AccentFillColor, -32) : TintColor(c.AccentColor, 128);
    switch (buttonType_) {
    case 1:
        PaintCaption(2);
        PaintBevel(c.ShadowColor, c.HighlightColor, c.ShadowColor, c.HighlightColor, 1, false);
        PaintBox(0, 0, W, H, c.DarkShadowColor, true);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 2:
        PaintCaption(2);
        if (showFocusRect_ && predeterminado_) {
            PaintBox(0, 0, W, H, c.DarkShadowColor, true);
            PaintBox(1, 1, W - 2, H - 2, c.ShadowColor, true);
            PaintFocusMark();
        } else {
            PaintBevel(c.DarkShadowColor, c.HighlightColor, c.ShadowColor, c.LightColor, 0, false);
        }
        PaintPictures(1);
        break;
    case 3: {
        const ColorOle P = ShadeColor(c.GlossColor, -32, true);
        // Inverted, so the strongest shade lies at the top, opposite to the face that is up.
        Degradado(P, 25, true, true);
        PaintCaption(2);
        PaintBox(0, 0, W, H, 7552000, true);
        Esquinas(8080656);
        PaintSegment(2, H - 2, W - 2, H - 2, ShadeColor(P, 16, true));
        PaintSegment(1, H - 3, W - 2, H - 3, ShadeColor(P, 10, true));
        PaintSegment(W - 2, 2, W - 2, H - 2, ShadeColor(P, 5, true));
        PaintSegment(W - 3, 3, W - 3, H - 3, c.GlossColor);
        PaintSegment(2, 1, W - 2, 1, ShadeColor(P, -32, true));
        PaintSegment(1, 2, W - 2, 2, ShadeColor(P, -24, true));
        PaintSegment(1, 2, 1, H - 2, ShadeColor(P, -32, true));
        PaintSegment(2, 2, 2, H - 2, ShadeColor(P, -22, true));
        PaintPictures(1);
        break;
    }
    case 4: {
        const ColorOle S = ShadeColor(c.ShadowColor, -16);
        PaintBox(1, 1, W - 2, H - 2, S, false);
        // The caption relief of style 4 takes its base from GlossColor, so for this call it holds
        // the pressed fill. Afterwards it is derived from FaceColor again, not put back from a
        // saved copy.
        colores_.GlossColor = S;
        PaintCaption(2);
        colores_.GlossColor = ShadeColor(c.FaceColor, 48);
        PaintBox(0, 0, W, H, c.DarkShadowColor, true);
        PaintBox(1, 1, W - 2, H - 2, ShadeColor(c.ShadowColor, -64), true);
        PaintBox(2, 2, W - 4, H - 4, ShadeColor(c.ShadowColor, -32), true);
        PaintDot(2, 2, ShadeColor(c.ShadowColor, -64));
        PaintDot(3, 3, ShadeColor(c.ShadowColor, -32));
        Esquinas(c.DarkShadowColor);
        PaintSegment(W - 3, 1, W - 3, H - 3, c.ShadowColor);
        PaintSegment(1, H - 3, W - 2, H - 3, c.ShadowColor);
        PaintDot(W - 4, H - 4, c.ShadowColor);
        PaintSegment(W - 2, 3, W - 2, H - 2, ShadeColor(c.ShadowColor, -16));
        PaintSegment(3, H - 2, W - 2, H - 2, ShadeColor(c.ShadowColor, -16));
        // Paints the diagonal (W - 2, H - 3), (W - 3, H - 2) across the lower right corner; the
        // end point is left out.
        PaintSegment(W - 2, H - 3, W - 4, H - 1, ShadeColor(c.ShadowColor, -32));
        PaintDot(2, H - 2, ShadeColor(c.ShadowColor, -32));
        PaintDot(W - 2, 2, ShadeColor(c.ShadowColor, -32));
        PaintPictures(1);
        break;
    }
    case 5:
        PaintBox(1, 1, W - 2, H - 2, ShadeColor(c.ShadowColor, 16), false);
        PaintBox(0, 0, W - 1, H - 1, ShadeColor(c.ShadowColor, -26), true);
        PaintSegment(W - 1, 1, W - 1, H, c.HighlightColor);
        PaintSegment(1, H - 1, W - 1, H - 1, c.HighlightColor);
        // Drawn directly at the unpressed place, so the caption of style 5 neither moves nor
        // passes through the relief or ColorLegible.
        DibujarTexto(captionRect_, true, c.HoverTextColor);
        if (hasFocus_ && showFocusRect_)
            PaintBox(captionRect_.left - 2, captionRect_.top - 1, textWidth_ + 4, textHeight_ + 2, 13408665, true);
        PaintPictures(1);
        break;
    case 6:
        PaintCaption(2);
        PaintBevel(c.ShadowColor, ShadeColor(c.LightColor, 8), c.ShadowColor, ShadeColor(c.LightColor, 8), 0, false);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 7:
    case 8:
        PaintCaption(2);
        PaintBevel(c.ShadowColor, c.HighlightColor, 0, 0, 0, true);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 9:
        // Without hover a checked button keeps the plain face colour and is told apart by its
        // accent outline.
        if (hov) PaintBox(0, 0, W, H, rellenoHover, false);
        PaintCaption(2);
        PaintBox(0, 0, W, H, c.AccentColor, true);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 11:
        if (!backdrop_.isNull()) QPainter(&imagen_).drawImage(0, 0, backdrop_);
        PaintCaption(2);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 12:
        PaintCaption(2);
        PaintBevel(c.DarkShadowColor, c.HighlightColor, c.ShadowColor, c.LightColor, 0, false);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 13:
        PaintOval(0, 0, W, H, c.DarkShadowColor, ShadeColor(c.FaceColor, -32));
        PaintCaption(2);
        PaintPictures(1);
        break;
    case 14:
        PaintBox(1, 1, W, H, ShadeColor(c.FaceColor, -9), false);
        PaintBox(0, 0, W, H, ShadeColor(c.ShadowColor, -48), true);
        PaintSegment(2, H - 2, W - 2, H - 2, c.HighlightColor);
        PaintSegment(W - 2, 2, W - 2, H - 1, c.HighlightColor);
        // State 7 draws the caption in the highlight colour over a dark copy one pixel down and
        // right.
        PaintCaption(7);
        PaintFocusMark();
        PaintPictures(1);
        break;
    case 15:
        if (hov) {
            PaintBox(0, 0, W, H, rellenoHover, false);
            PaintCaption(1);
            PaintBox(0, 0, W, H, c.AccentColor, true);
            if (checkBoxBehaviour_ && value_) {
                // Checked and hovered, the caption is drawn again in its resting colour over the
                // hover one, and the picture is painted as up, which lifts it if there is a hover
                // picture.
                PaintCaption(0);
                PaintPictures(0);
            } else {
                PaintPictures(1);
            }
        } else {
            PaintBox(0, 0, W, H, ShadeColor(c.FaceColor, -9), true);
            PaintCaption(0);
            PaintPictures(1);
        }
        break;
    default:
        PaintPictures(1);
        break;
    }
}

// Paints the face when disabled, without a focus mark in any style. The pictures are shared by all
// styles and come last, in their disabled state.
void Boton2014::AspectoDeshabilitado() {
    const ColorSet& c = colores_;
    const int W = faceWidth_, H = faceHeight_;
    switch (buttonType_) {
    case 1:
        PaintCaption(3);
        PaintBevel(c.HighlightColor, c.ShadowColor, c.HighlightColor, c.ShadowColor, 1, false);
        PaintBox(0, 0, W, H, c.DarkShadowColor, true);
        break;
    case 2:
        PaintCaption(3);
        PaintBevel(c.HighlightColor, c.DarkShadowColor, c.LightColor, c.ShadowColor, 0, false);
        break;
    case 3:
        PaintBox(0, 0, W, H, ShadeColor(c.GlossColor, -24, true), false);
        PaintCaption(5);
        PaintBox(0, 0, W, H, ShadeColor(c.GlossColor, -84, true), true);
        Esquinas(ShadeColor(c.GlossColor, -72, true));
        break;
    case 4:
        PaintBox(1, 1, W - 2, H - 2, c.LightColor, false);
        PaintCaption(3);
        MarcoEstilo4();
        break;
    case 5:
        PaintCaption(4);
        PaintBox(0, 0, W, H, c.ShadowColor, true);
        break;
    case 6:
        PaintCaption(4);
        PaintBevel(ShadeColor(c.LightColor, 8), c.ShadowColor, ShadeColor(c.LightColor, 8), c.ShadowColor, 0, false);
        break;
    case 7:
        PaintCaption(3);
        PaintBevel(c.HighlightColor, c.ShadowColor, 0, 0, 0, true);
        break;
    case 8:
    case 12:
    case 13:
        PaintCaption(3);
        break;
    case 9:
        PaintCaption(4);
        break;
    case 11:
        if (!backdrop_.isNull()) QPainter(&imagen_).drawImage(0, 0, backdrop_);
        PaintCaption(3);
        break;
    case 14:
        Degradado(c.HighlightColor, 58, false, false);
        // Here the frame comes before the caption, the reverse of the face that is up, so the
        // embossed text lies over the light bars.
        MarcoEstilo14();
        PaintCaption(6);
        break;
    case 15:
        PaintBox(0, 0, W, H, ShadeColor(c.FaceColor, -9), true);
        // The pressed caption place goes with the picture, which PaintPictures also moves by one
        // pixel for a disabled style 15.
        PaintCaption(2);
        break;
    default:
        break;
    }
    PaintPictures(2);
}

// Just copies the finished image, so an expose costs no repainting. A change to the look has to go
// through PaintButton to be seen.
void Boton2014::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (imagen_.isNull()) return;
    p.drawImage(0, 0, imagen_);
}

}  // namespace telarin

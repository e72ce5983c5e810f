/*
 * Paints a scrollbar's track, thumb and arrow buttons from twelve small pictures that are computed
 * pixel by pixel here. The constructor stores each picture in pieles_ under its slot number, and
 * the drawing methods then only read them. Each picture is a strip of equal cells, one per state,
 * and the argument s selects the cell by a plain offset without a range check: 0 to 1 for the
 * track, 0 to 3 for the thumb, 0 to 4 for the arrows. Borders keep their 3-pixel thickness while
 * the area between them stretches to the target size.
 */
#include "telarin/pintores/cscrollbardraw.h"

#include "lustrin/medidas.h"

#include <QPainter>

namespace telarin {

namespace {

// These values index pieles_ and the name table in NombrePiel, so a change of order must be made
// in both that table and this list.
enum Ranura {
    BackH, ThumbH, GripH, ArrowH, ArrowHL, ArrowHR, BackV, ThumbV, GripV, ArrowV, ArrowVT, ArrowVB
};

// Fills the background of grips and arrow glyphs, the pictures drawn with true as the last
// argument of Draw. A ridge or triangle in this same colour would merge with its background.
const QColor Clave(255, 0, 255);

// Mirrors across the diagonal instead of rotating: pixel (x, y) lands on (y, x). States stacked
// downwards therefore end up side by side, as when the 15 by 68 thumb strip becomes 68 by 15.
QImage Transponer(const QImage& img) {
    QImage t(img.height(), img.width(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) t.setPixel(y, x, img.pixel(x, y));
    return t;
}

// A rectangle with an optional one-pixel frame whose corners are rounded off.
void Cuadro(QImage& img, QRect r, const QColor& cara, const QColor& marco, bool conMarco, const QColor& fondo) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) img.setPixelColor(x, y, cara);
    if (!conMarco) return;
    for (int x = r.left(); x <= r.right(); ++x) {
        img.setPixelColor(x, r.top(), marco);
        img.setPixelColor(x, r.bottom(), marco);
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        img.setPixelColor(r.left(), y, marco);
        img.setPixelColor(r.right(), y, marco);
    }
    // The corners are repainted last because both frame loops have just covered them.
    img.setPixelColor(r.left(), r.top(), fondo);
    img.setPixelColor(r.right(), r.top(), fondo);
    img.setPixelColor(r.left(), r.bottom(), fondo);
    img.setPixelColor(r.right(), r.bottom(), fondo);
}

// The track: darker than a window's face and than white, so that the bar shows
// on either; the arrows at rest and the thumb's corners take the same colour.
const QColor Pista(222, 222, 222);

// Two states, each 2 pixels wide: columns 0-1 for s = 0 and the darker columns 2-3 for s = 1.
QImage PistaH() {
    QImage img(4, 17, QImage::Format_RGB32);
    Cuadro(img, QRect(0, 0, 2, 17), Pista, {}, false, {});
    Cuadro(img, QRect(2, 0, 2, 17), QColor(205, 205, 205), {}, false, {});
    return img;
}

QImage CursorH() {
    QImage img(15, 68, QImage::Format_RGB32);
    const QColor caras[4] = {QColor(205, 205, 205), QColor(190, 222, 246), QColor(140, 186, 229),
                             QColor(232, 232, 232)};
    const QColor marcos[4] = {QColor(160, 160, 160), QColor(86, 157, 229), QColor(44, 98, 139),
                              QColor(214, 214, 214)};
    for (int s = 0; s < 4; ++s) {
        Cuadro(img, QRect(0, 17 * s, 15, 17), Pista, {}, false, {});
        // The 15-pixel thumb leaves the first and last row of its 17-pixel cell in the track
        // colour. For s = 2 the cell is rows 34 to 50 and the thumb rows 35 to 49.
        Cuadro(img, QRect(0, 17 * s + 1, 15, 15), caras[s], marcos[s], true, Pista);
    }
    return img;
}

// The grip: three short ridges across the thumb, on the key colour.
QImage CeldaAgarreH(int s) {
    QImage img(10, 9, QImage::Format_RGB32);
    img.fill(Clave);
    const QColor oscuro = s == 3 ? QColor(214, 214, 214) : (s == 2 ? QColor(44, 98, 139) : QColor(110, 110, 110));
    const QColor claro = s == 3 ? QColor(246, 246, 246) : QColor(250, 250, 250);
    for (int i = 0; i < 3; ++i) {
        // Dark columns fall at 2, 5 and 8, each with a light one to its right; the last light
        // column, 9, is the cell's edge.
        const int x = 2 + 3 * i;
        for (int y = 1; y < 8; ++y) {
            img.setPixelColor(x, y, oscuro);
            img.setPixelColor(x + 1, y, claro);
        }
    }
    return img;
}

QImage AgarreH() {
    QImage img(10, 36, QImage::Format_RGB32);
    QPainter p(&img);
    for (int s = 0; s < 4; ++s) p.drawImage(0, 9 * s, CeldaAgarreH(s));
    return img;
}

// Transposes cell by cell and stacks the results, because DibujarCursor looks for state s at y =
// 10 * s. Transposing the whole of AgarreH would put the states side by side instead.
QImage AgarreV() {
    QImage img(9, 40, QImage::Format_RGB32);
    QPainter p(&img);
    for (int s = 0; s < 4; ++s) p.drawImage(0, 10 * s, Transponer(CeldaAgarreH(s)));
    return img;
}

QImage CarasFlechaH() {
    QImage img(90, 17, QImage::Format_RGB32);
    const QColor caras[5] = {Pista, QColor(240, 240, 240), QColor(218, 236, 252), QColor(180, 212, 240),
                             QColor(244, 244, 244)};
    const QColor marcos[5] = {Pista, QColor(170, 170, 170), QColor(86, 157, 229), QColor(44, 98, 139),
                              QColor(244, 244, 244)};
    for (int s = 0; s < 5; ++s) {
        Cuadro(img, QRect(18 * s, 0, 18, 17), Pista, {}, false, {});
        // Only states 1 to 3 get a frame. State 0 has the track's own colour, so the button at
        // rest shows as a bare glyph on the track.
        Cuadro(img, QRect(18 * s, 0, 18, 17), caras[s], marcos[s], s >= 1 && s <= 3, Pista);
    }
    return img;
}

// The arrow glyphs on the key colour: a small solid triangle per cell.
QImage GlifosH(bool izquierda) {
    QImage img(90, 17, QImage::Format_RGB32);
    img.fill(Clave);
    const QColor colores[5] = {QColor(96, 96, 96), QColor(64, 64, 64), QColor(0, 0, 0), QColor(255, 255, 255),
                               QColor(191, 191, 191)};
    for (int s = 0; s < 5; ++s) {
        // Columns 7 to 10, the point at 7 (left) or 10 (right), rows 8 +- k.
        for (int k = 0; k < 4; ++k) {
            // With s = 1 and a left arrow, k = 0 sets the single point (25, 8) and k = 3 draws the
            // base at x = 28, rows 5 to 11.
            const int x = 18 * s + (izquierda ? 7 + k : 10 - k);
            for (int y = 8 - k; y <= 8 + k; ++y) img.setPixelColor(x, y, colores[s]);
        }
    }
    return img;
}

}  // namespace

QImage cScrollbarDraw::Piel(int ranura) {
    switch (ranura) {
    case BackH: return PistaH();
    case ThumbH: return CursorH();
    case GripH: return AgarreH();
    case ArrowH: return CarasFlechaH();
    case ArrowHL: return GlifosH(true);
    case ArrowHR: return GlifosH(false);
    case BackV: return Transponer(PistaH());
    case ThumbV: return Transponer(CursorH());
    case GripV: return AgarreV();
    case ArrowV: return Transponer(CarasFlechaH());
    // Transposing moves the left arrow's tip from (7, 8) to (8, 7), which makes it point up; the
    // right arrow likewise points down.
    case ArrowVT: return Transponer(GlifosH(true));
    case ArrowVB: return Transponer(GlifosH(false));
    default: return {};
    }
}

QString cScrollbarDraw::NombrePiel(int ranura) {
    static const char* const nombres[12] = {"SCRBACKH",  "SCRTHUMBH", "SCRGRIPH",  "SCRARROWH",
                                            "SCRARROWHL", "SCRARROWHR", "SCRBACKV",  "SCRTHUMBV",
                                            "SCRGRIPV",  "SCRARROWV", "SCRARROWVT", "SCRARROWVB"};
    return ranura >= 0 && ranura < 12 ? QString::fromLatin1(nombres[ranura]) : QString();
}

cScrollbarDraw::cScrollbarDraw() {
    for (int i = 0; i < 12; ++i) pieles_[static_cast<size_t>(i)].CreateFromPicture(Piel(i));
}

// R and B are exclusive. The 17 source rows split into 3, 11 and 3, so a bar 17 thick is copied
// unscaled across; it must be over 6 thick for the middle band to have a positive height.
void cScrollbarDraw::DibujarPista(QPainter& hDC, short orientación, short s, int L, int T, int R, int B) const {
    const int W = R - L, H = B - T;
    if (orientación == oHorizontal) {
        const pcMemDC& m = pieles_[BackH];
        const int x0 = 2 * s;
        m.StretchDraw(hDC, L, T, W, 3, x0, 0, 2, 3);
        m.StretchDraw(hDC, L, B - 3, W, 3, x0, 14, 2, 3);
        m.StretchDraw(hDC, L, T + 3, W, H - 6, x0, 3, 2, 11);
    } else {
        const pcMemDC& m = pieles_[BackV];
        const int y0 = 2 * s;
        m.StretchDraw(hDC, L, T, 3, H, 0, y0, 3, 2);
        m.StretchDraw(hDC, R - 3, T, 3, H, 14, y0, 3, 2);
        m.StretchDraw(hDC, L + 3, T, W - 6, H, 3, y0, 11, 2);
    }
}

// Nine pieces: corners are copied as they are, edges stretch in one direction and the centre in
// both. A horizontal thumb 40 wide stretches its 9 middle source columns to 34. Both sides must
// exceed 6 pixels.
void cScrollbarDraw::DibujarCursor(QPainter& hDC, short orientación, short s, int L, int T, int R, int B) const {
    const int W = R - L, H = B - T;
    if (orientación == oHorizontal) {
        const pcMemDC& m = pieles_[ThumbH];
        const int y0 = 17 * s;
        // Draw takes the source rectangle before the target point, whereas StretchDraw takes the
        // target rectangle first.
        m.Draw(hDC, 0, y0, 3, 3, L, T, false);
        m.Draw(hDC, 0, y0 + 14, 3, 3, L, B - 3, false);
        m.StretchDraw(hDC, L, T + 3, 3, H - 6, 0, y0 + 3, 3, 11);
        m.StretchDraw(hDC, L + 3, T, W - 6, 3, 3, y0, 9, 3);
        m.StretchDraw(hDC, L + 3, B - 3, W - 6, 3, 3, y0 + 14, 9, 3);
        m.StretchDraw(hDC, L + 3, T + 3, W - 6, H - 6, 3, y0 + 3, 9, 11);
        m.Draw(hDC, 12, y0, 3, 3, R - 3, T, false);
        m.Draw(hDC, 12, y0 + 14, 3, 3, R - 3, B - 3, false);
        m.StretchDraw(hDC, R - 3, T + 3, 3, H - 6, 12, y0 + 3, 3, 11);
        // The grip goes across the bar from the surface's edge: the thumb always
        // spans the bar's thickness from 0.
        if (W >= 16)
            pieles_[GripH].Draw(hDC, 0, 9 * s, 10, 9, lustrin::RedondearPar((W - 10) / 2.0 + L),
                                lustrin::RedondearPar((H - 9) / 2.0), true);
    } else {
        const pcMemDC& m = pieles_[ThumbV];
        // In the transposed strip the state offset moves along x, and the middle piece measures 11
        // across by 9 along.
        const int x0 = 17 * s;
        m.Draw(hDC, x0, 0, 3, 3, L, T, false);
        m.Draw(hDC, x0 + 14, 0, 3, 3, R - 3, T, false);
        m.StretchDraw(hDC, L + 3, T, W - 6, 3, x0 + 3, 0, 11, 3);
        m.StretchDraw(hDC, L, T + 3, 3, H - 6, x0, 3, 3, 9);
        m.StretchDraw(hDC, R - 3, T + 3, 3, H - 6, x0 + 14, 3, 3, 9);
        m.StretchDraw(hDC, L + 3, T + 3, W - 6, H - 6, x0 + 3, 3, 11, 9);
        m.Draw(hDC, x0, 12, 3, 3, L, B - 3, false);
        m.Draw(hDC, x0 + 14, 12, 3, 3, R - 3, B - 3, false);
        m.StretchDraw(hDC, L + 3, B - 3, W - 6, 3, x0 + 3, 12, 11, 3);
        // From 16 pixels on, the 10-pixel grip fits between the two 3-pixel ends: H = 16 and T =
        // 50 put it on rows 53 to 62. As in the horizontal branch, the position across the bar
        // counts from 0, so L is left out.
        if (H >= 16)
            pieles_[GripV].Draw(hDC, 0, 10 * s, 9, 10, lustrin::RedondearPar((W - 9) / 2.0),
                                lustrin::RedondearPar((H - 10) / 2.0 + T), true);
    }
}

// The button face goes down first and the glyph over it. Length along the bar is fixed at 18
// pixels, so R has no effect on a horizontal bar, nor B on a vertical one.
void cScrollbarDraw::Flecha(QPainter& hDC, short orientación, short s, int L, int T, int R, int B, int glifoH,
                            int glifoV) const {
    const int W = R - L, H = B - T;
    if (orientación == oHorizontal) {
        const pcMemDC& m = pieles_[ArrowH];
        const int x0 = 18 * s;
        m.Draw(hDC, x0, 0, 18, 3, L, T, false);
        m.Draw(hDC, x0, 14, 18, 3, L, B - 3, false);
        m.StretchDraw(hDC, L, T + 3, 18, H - 6, x0, 3, 18, 11);
        // Centres the 17-pixel glyph across the bar: H = 21 gives row 2. T is not added, so this
        // expects a bar that starts at 0 across its thickness.
        pieles_[static_cast<size_t>(glifoH)].Draw(hDC, x0, 0, 18, 17, L, lustrin::RedondearPar((H - 17) / 2.0), true);
    } else {
        const pcMemDC& m = pieles_[ArrowV];
        const int y0 = 18 * s;
        m.Draw(hDC, 0, y0, 3, 18, L, T, false);
        m.Draw(hDC, 14, y0, 3, 18, R - 3, T, false);
        m.StretchDraw(hDC, L + 3, T, W - 6, 18, 3, y0, 11, 18);
        pieles_[static_cast<size_t>(glifoV)].Draw(hDC, 0, y0, 17, 18, lustrin::RedondearPar((W - 17) / 2.0), T, true);
    }
}

void cScrollbarDraw::DibujarFlechaInicio(QPainter& hDC, short orientación, short s, int L, int T, int R,
                                          int B) const {
    // Both glyph slots are passed, and Flecha uses the one that fits the orientation.
    Flecha(hDC, orientación, s, L, T, R, B, ArrowHL, ArrowVT);
}

void cScrollbarDraw::DibujarFlechaFin(QPainter& hDC, short orientación, short s, int L, int T, int R, int B) const {
    Flecha(hDC, orientación, s, L, T, R, B, ArrowHR, ArrowVB);
}

}  // namespace telarin

/*
 * Turns colour codes into Qt colours, packs signed 16-bit pairs into one value, and paints a
 * raised edge and a banded gradient. Both painting functions look their colours up through
 * ColorDeSistema on each call, so a palette change shows at the next repaint. They alter the
 * painter only between save and restore, which leaves the caller's pen, clip and transform as they
 * were.
 */
#include "telarin/marco/dibujo_marco.h"

#include <QApplication>
#include <QPalette>
#include <cmath>
#include <cstdlib>

namespace telarin::marco {

QColor ColorDeSistema(uint32_t color) {
    // The high bit alone marks a code, and after that only the low byte counts: 0x8000001B and
    // 0xFF01001B both give index 27.
    if (!(color & 0x80000000u))
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    const QPalette pal = QApplication::palette();
    switch (color & 0xFF) {
    case 2: return QColor(10, 36, 106);      // active caption
    case 3: return QColor(128, 128, 128);    // inactive caption
    case 7: return pal.color(QPalette::Active, QPalette::ButtonText);
    case 9: return QColor(255, 255, 255);    // caption text
    case 14: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Active, QPalette::Button);
    case 16: return pal.color(QPalette::Active, QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 19: return QColor(212, 208, 200);   // inactive caption text
    case 20: return pal.color(QPalette::Active, QPalette::Light);
    case 21: return pal.color(QPalette::Active, QPalette::Shadow);
    case 27: return QColor(166, 202, 240);   // gradient end, active caption
    case 28: return QColor(192, 192, 192);   // gradient end, inactive caption
    default: return QColor(0, 0, 0);
    }
}

int LoWordSigned(int32_t valor) { return int16_t(uint32_t(valor) & 0xFFFF); }
int HiWordSigned(int32_t valor) { return valor >> 16; }
// The low half passes through uint16_t so that a negative value does not spread its sign over the
// high half: MakeLong(-1, 2) gives 0x0002FFFF, which unpacks to -1 and 2 again.
int32_t MakeLong(int16_t bajo, int16_t alto) {
    return int32_t((uint32_t(uint16_t(alto)) << 16) | uint16_t(bajo));
}

void DibujarBordeRealzado(QPainter& p, const QRect& caja, const QRegion& excluida) {
    const QRect r(0, 0, caja.width(), caja.height());
    p.save();
    p.translate(caja.topLeft());
    p.setClipRegion(QRegion(r).subtracted(excluida));
    p.fillRect(r, ColorDeSistema(kSisCaraBoton));
    // The raised edge: light outside top/left, dark outside bottom/right, and
    // a second ring one pixel in.
    const QColor luz = ColorDeSistema(0x80000014u), sombra = ColorDeSistema(0x80000015u);
    const QColor clara = QApplication::palette().color(QPalette::Midlight), oscura = ColorDeSistema(kSisSombraBoton);
    // The second pair of lines is drawn last, so the top-right and bottom-left corners take the
    // colour of abajoDer.
    auto anillo = [&](const QRect& a, const QColor& arribaIzq, const QColor& abajoDer) {
        p.setPen(arribaIzq);
        p.drawLine(a.left(), a.bottom(), a.left(), a.top());
        p.drawLine(a.left(), a.top(), a.right(), a.top());
        p.setPen(abajoDer);
        p.drawLine(a.right(), a.top(), a.right(), a.bottom());
        p.drawLine(a.right(), a.bottom(), a.left(), a.bottom());
    };
    anillo(r, clara, sombra);
    anillo(r.adjusted(1, 1, -1, -1), luz, oscura);
    p.restore();
}

int DibujarDegradado(uint32_t inicio, uint32_t fin, QPainter& p, int x1, int y1, int x2, int y2, int paso) {
    const QColor c0 = ColorDeSistema(inicio), c1 = ColorDeSistema(fin);
    int banda = 2 * std::min(std::max(paso, 0), 4) + 1;
    bool horizontales;
    int desde, hasta, s;
    if (y2 < 0 && x2 < 0) { horizontales = true; desde = y1; hasta = std::abs(y2); s = banda; }
    else if (y2 < 0) { horizontales = true; desde = std::abs(y2); hasta = y1; s = -banda; }
    else if (x2 < 0) { horizontales = false; desde = std::abs(x2); hasta = x1; s = -banda; }
    else { horizontales = false; desde = x1; hasta = x2; s = banda; }
    const int n = std::abs(hasta - desde) + 1;
    // A span shorter than one band falls back to one-pixel lines, keeping the direction held in
    // the sign of s.
    if (n < banda) {
        s = s > 0 ? 1 : -1;
        banda = 1;
    } else if (std::abs(s) > 1) {
        // One extra step lets the bands reach the far edge: from 0 to 10 with bands of 3, the
        // lines fall at 0, 3, 6, 9 and 12. The last band may pass the edge.
        hasta += s;
    }
    const float dR = float(c1.red() - c0.red()) / n, dG = float(c1.green() - c0.green()) / n,
                dB = float(c1.blue() - c0.blue()) / n;
    p.save();
    // Lines are filled rectangles of the band's width centred on the line, as
    // a wide pen would draw them.
    QColor actual = c0;
    int o = 0, bandas = 0;
    const int ancho = std::abs(s);
    for (int q = desde; s > 0 ? q <= hasta : q >= hasta; q += s) {
        const int mitad = ancho / 2;
        if (horizontales)
            p.fillRect(QRect(QPoint(x1, q - mitad), QPoint(std::abs(x2) - 1, q - mitad + ancho - 1)), actual);
        else
            p.fillRect(QRect(QPoint(q - mitad, y1), QPoint(q - mitad + ancho - 1, std::abs(y2) - 1)), actual);
        ++bandas;
        // Computed before o advances, so the first two bands both use c0. This lag keeps each
        // painted offset below n despite the extra step: with n = 11 and bands of 3, the fifth
        // band uses offset 9.
        actual = QColor(int(std::nearbyint(c0.red() + dR * o)), int(std::nearbyint(c0.green() + dG * o)),
                        int(std::nearbyint(c0.blue() + dB * o)));
        o += banda;
    }
    p.restore();
    return bandas;
}

}  // namespace telarin::marco

// RenderRotated of c32bppDIB: a rotated draw goes to the imaging bridge first;
// without it the picture is turned here into a square as wide as the
// destination's diagonal, by inverse mapping, and that square is drawn centred
// on the destination rectangle.
#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"
#include "telarin/imagen/cgdiplus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace telarin {

// Position and size arrive normalised by Render, where a negative size still means a mirrored
// axis. Returns false if the destination or source is empty or the square cannot be created.
bool c32bppDIB::RenderRotated(QPainter* dc, float Angle, int dstX, int dstY, int dstW, int dstH, int SrcX, int SrcY,
                              int srcW, int srcH, int opacidad, c32bppDIB* destino, int gris, float luz) {
    // A bridge that fails does not end the draw; the routine below takes over.
    if (isGDIplusEnabled() && cGDIPlus().RenderGDIplus(*this, dc, Angle, opacidad, dstX, dstY, dstW, dstH, SrcX, SrcY,
                                                        srcW, srcH, altaCalidad_, gris, token_, luz))
        return true;
    // A negative size extends left or up from the position, so the corner is moved: dstX 100 with
    // dstW -100 starts at 0.
    if (dstW < 0) dstX += dstW;
    if (dstH < 0) dstY += dstH;
    ArregloTrabajo a;
    // MirrorCopy applies the lightness itself when it succeeds. If it made no copy, the adjustment
    // is done here from the picture; with neither needed, a stays empty.
    if (!MirrorCopy(SrcX, SrcY, srcW, srcH, dstW, dstH, a, nullptr, luz) && luz != 0.0f)
        AdjustLightness(this, luz, a);
    dstW = std::abs(dstW);
    dstH = std::abs(dstH);
    if (dstW == 0 || dstH == 0 || srcW <= 0 || srcH <= 0) return false;

    const double xs = double(dstW) / srcW, ys = double(dstH) / srcH;
    // The turn is made in whole degrees, so 359.6 rounds to 360 and ends as 0.
    const int grados = RedondearPar(Angle) % 360;
    const double theta = -(4.0 * std::atan(1.0)) * grados / 180.0;
    // Dividing by the scale joins resizing and turning in one step: at twice the width, one output
    // pixel advances half a source pixel.
    const double cX = std::cos(theta) / xs, sX = std::sin(theta) / xs;
    const double cY = std::cos(theta) / ys, sY = std::sin(theta) / ys;
    // The diagonal is the widest extent the rectangle can reach at any angle; 300 by 400 needs a
    // square of 500.
    const int D = RedondearPar(std::sqrt(double(dstW) * dstW + double(dstH) * dstH));

    c32bppDIB R;
    R.isGDIplusEnabled(isGDIplusEnabled());
    R.HighQualityInterpolation(altaCalidad_);
    if (!R.InitializeDIB(D, D)) return false;

    const Lectura lectura = LecturaDe(a);
    const uint8_t* src = lectura.datos;
    const int filas = lectura.filas, paso = lectura.paso, columnas = lectura.columnas;
    // The top-based SrcY becomes a bottom-based row, as in ScaleImage.
    const int b = filas - srcH - SrcY;
    const int xe = SrcX + srcW, ye = b + srcH;
    const int cx = srcW / 2 + SrcX, cy = srcH / 2 + b;
    // These margins centre the source rectangle in the square. They turn negative when the source
    // is larger than D: with D 50 and srcW 100, ox is -25, j runs from 25 to 74, and ox + j still
    // covers 0 to 49.
    const int ox = (D - srcW) / 2, oy = (D - srcH) / 2;
    auto pixel = [&](int x, int y) { return src + size_t(y) * size_t(paso) + size_t(x) * 4; };
    uint8_t* salida = R.BitsPointer();
    for (int i = -oy; i < D - oy; ++i) {
        // The rectangle's own position is kept, so its centre lands on the square's.
        const double u0 = -ox + SrcX, v = i + b;
        double x = cx + (u0 - cx) * cX + (v - cy) * sX;
        double y = cy + (v - cy) * cY - (u0 - cx) * sY;
        uint8_t* fila = salida + size_t(oy + i) * size_t(D) * 4;
        // Moving one output pixel to the right changes the source point by a constant amount, so x
        // and y are advanced by addition instead of being computed anew.
        for (int j = -ox; j < D - ox; ++j, x += cX, y -= sY) {
            // Points outside the source rectangle leave the output pixel as InitializeDIB set it;
            // these are the corners around the turned picture.
            if (!(y >= b && y < ye && x >= SrcX && x < xe)) continue;
            const int xI = std::clamp(int(std::floor(x)), 0, columnas - 1);
            const int yI = std::clamp(int(std::floor(y)), 0, filas - 1);
            uint8_t* d = fila + size_t(ox + j) * 4;
            if (!altaCalidad_) {
                std::memcpy(d, pixel(xI, yI), 4);
                continue;
            }
            int fs[2], nf = 0, cs[2], nc = 0;
            double pf[2], pc[2];
            if (yI == 0) {
                fs[0] = 0;
                pf[0] = 1.0;
                nf = 1;
            } else {
                // The same weighting as in ScaleImage, but yI is at least 1 here, so yI - k needs
                // no clamp.
                const double g = 1.0 - (y - yI);
                for (int k = 0; k < 2; ++k) {
                    const double dist = std::fabs(k - g);
                    if (dist == 1.0) continue;
                    fs[nf] = yI - k;
                    pf[nf++] = 1.0 - dist;
                }
            }
            // The last column of the rectangle has no right neighbour inside it and takes full
            // weight.
            if (xI >= xe - 1) {
                cs[0] = xI;
                pc[0] = 1.0;
                nc = 1;
            } else {
                const double f = x - xI;
                for (int m = 0; m < 2; ++m) {
                    const double dist = std::fabs(f - m);
                    if (dist == 1.0) continue;
                    cs[nc] = std::min(xI + m, columnas - 1);
                    pc[nc++] = 1.0 - dist;
                }
            }
            double suma[4] = {0, 0, 0, 0};
            for (int p = 0; p < nf; ++p)
                for (int q = 0; q < nc; ++q) {
                    const uint8_t* s = pixel(cs[q], fs[p]);
                    for (int k = 0; k < 4; ++k) suma[k] += s[k] * pf[p] * pc[q];
                }
            for (int k = 0; k < 4; ++k) d[k] = uint8_t(std::min(255.0, std::floor(suma[k])));
        }
    }
    a.vaciar();
    // Places the square's centre on the destination's centre: dstX 10, dstW 300 and D 500 give 150
    // + 10 - 250, that is -90.
    const int X = dstW / 2 + dstX - D / 2, Y = dstH / 2 + dstY - D / 2;
    R.gdiToken(token_);
    R.Alpha(true);
    // Angle and lightness go as zero because both are already in the pixels, which also prevents
    // another turn. Opacity and grey are still pending and are applied in this draw; zero sizes
    // take the whole square.
    return R.Render(destino ? nullptr : dc, X, Y, 0, 0, 0, 0, 0, 0, opacidad, true, destino == nullptr, destino, gris,
                    0.0f, 0.0f, false);
}

}  // namespace telarin

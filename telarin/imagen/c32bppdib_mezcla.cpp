// The engine's own pixel routines for drawing without the platform's blending:
// mirrored copies, lightness, nearest-neighbour and bilinear scaling, and
// source-over blending with opacity and grey scale onto a painter or into
// another image. Working copies are ArregloTrabajo blocks stored bottom-up.
#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace telarin {

// Builds in trabajo a copy of the source rectangle with the negative destination axes flipped,
// lightened if luz asks for it. False means that no copy was made, either because neither size is
// negative or because there was nothing to copy; Render and RenderRotated then carry on with an
// empty array.
bool c32bppDIB::MirrorCopy(int& SrcX, int& SrcY, int srcW, int srcH, int& dstW, int& dstH, ArregloTrabajo& trabajo,
                           c32bppDIB* destino, float& luz) const {
    if (dstW >= 0 && dstH >= 0) return false;
    if (!Handle() || srcW <= 0 || srcH <= 0) return false;
    if (!trabajo.reservar(int64_t(srcW) * 4, srcH)) return false;
    // Output row r from the top; the source rectangle is measured on the
    // mirrored picture.
    for (int r = 0; r < srcH; ++r) {
        // With alto_ 10 and SrcY 2, output row 0 reads picture row 2 when upright and row 7 when
        // dstH is negative. Both the picture and the block store their bottom row first, hence the
        // "- 1 - row" in the two pointers below.
        const int arriba = dstH >= 0 ? SrcY + r : alto_ - 1 - SrcY - r;
        if (arriba < 0 || arriba >= alto_) continue;
        const uint8_t* f = píxeles_.data() + size_t(alto_ - 1 - arriba) * size_t(ancho_) * 4;
        uint8_t* d = trabajo.datos.data() + size_t(srcH - 1 - r) * size_t(trabajo.anchoBytes);
        if (dstW >= 0) {
            // An unmirrored row is copied in one piece, and just when the whole span lies inside
            // the picture.
            if (SrcX >= 0 && SrcX + srcW <= ancho_) std::memcpy(d, f + size_t(SrcX) * 4, size_t(srcW) * 4);
        } else {
            for (int c = 0; c < srcW; ++c) {
                // Columns run backwards from the right edge: with ancho_ 10 and SrcX 2, output
                // columns 0, 1, 2 read 7, 6, 5. The test below drops columns that fall outside the
                // picture.
                const int x = ancho_ - 1 - SrcX - c;
                if (x >= 0 && x < ancho_) std::memcpy(d + size_t(c) * 4, f + size_t(x) * 4, 4);
            }
        }
    }
    // The block now holds exactly the wanted rectangle, already flipped. The caller's variables
    // are rewritten to match, so that the scaling and blending that follow neither offset nor
    // mirror a second time.
    SrcX = 0;
    SrcY = 0;
    dstW = std::abs(dstW);
    dstH = std::abs(dstH);
    // The lightness is applied in place and then cleared in the caller, which keeps later stages
    // from applying it again.
    if (luz != 0.0f) {
        AdjustLightness(nullptr, luz, trabajo);
        luz = 0.0f;
    }
    // Both sides are packed, bottom-up, four bytes a pixel, so equal sizes allow one plain copy.
    // After it the result is in destino and trabajo is empty.
    if (destino && destino->width() == srcW && destino->Height() == srcH) {
        std::memcpy(destino->BitsPointer(), trabajo.datos.data(), trabajo.datos.size());
        trabajo.vaciar();
    }
    return true;
}

// With imagen given, its pixels are read and the adjusted ones go to trabajo, leaving the picture
// untouched; with null, trabajo is adjusted in place. A failed reservation just returns, so
// BlendImage tests the array for emptiness afterwards.
void c32bppDIB::AdjustLightness(const c32bppDIB* imagen, float luz, ArregloTrabajo& trabajo) const {
    if (imagen && !imagen->Handle()) return;
    const uint8_t* fuente;
    size_t cuenta;
    if (imagen) {
        if (!trabajo.reservar(int64_t(imagen->ancho_) * 4, imagen->alto_)) return;
        fuente = imagen->píxeles_.data();
        cuenta = imagen->píxeles_.size() / 4;
    } else {
        fuente = trabajo.datos.data();
        cuenta = trabajo.datos.size() / 4;
    }
    uint8_t* destino = trabajo.datos.data();
    // The percentage becomes a shift in byte units: luz 20 gives 51, luz -100 gives -255.
    const float L = luz / 100.0f * 255.0f;
    for (size_t i = 0; i < cuenta; ++i) {
        const uint8_t* s = fuente + i * 4;
        uint8_t* d = destino + i * 4;
        const int a = s[3];
        if (a == 0) continue;
        // Colours are premultiplied, so the shift is scaled by the pixel's alpha. With L 51 and
        // alpha 128 the product is 6528, and the integer division by 255 gives 25.
        const int delta = RedondearPar(double(L * float(a))) / 255;
        for (int k = 0; k < 3; ++k) {
            const int v = s[k] + delta;
            // A premultiplied colour may not exceed its alpha, so lightening stops at a rather
            // than at 255: 110 + 25 under alpha 128 ends as 128. Darkening stops at 0.
            d[k] = uint8_t(L > 0 ? std::min(v, a) : std::max(v, 0));
        }
        d[3] = uint8_t(a);
    }
}

// Without destino the result goes to salida and may be cut at the left and top; with destino it
// fills that image's whole area and dstX and dstY play no part. On success dstW and dstH return
// the size really produced.
bool c32bppDIB::ScaleImage(ArregloTrabajo& salida, ArregloTrabajo& fuente, c32bppDIB* destino, int SrcX, int SrcY,
                           int srcW, int srcH, int dstX, int dstY, int& dstW, int& dstH, float& luz) const {
    if (srcW == 0) srcW = ancho_;
    if (srcH == 0) srcH = alto_;
    int W, H, salto = 0;
    double xr, yr;
    if (!destino) {
        W = std::abs(dstW);
        H = std::abs(dstH);
        if (W == 0 || H == 0) return false;
        // The ratios are taken from the full size, before the cuts below, so that clipping does
        // not change the scale.
        xr = double(srcW) / W;
        yr = double(srcH) / H;
        // The part left of the target is not computed. For srcW 100, dstW 200 and dstX -20, xr is
        // 0.5, W becomes 180 and salto 20, so the first output column reads source column 10.
        if (dstX < 0) {
            W += dstX;
            salto = -dstX;
        }
        // Rows need no skip like salto: output row 0 is the bottom one, so a smaller H drops rows
        // at the top, which is where a negative dstY overhangs.
        if (dstY < 0) H += dstY;
    } else {
        W = destino->width();
        H = destino->Height();
        if (W == 0 || H == 0) return false;
        xr = double(srcW) / W;
        yr = double(srcH) / H;
    }
    if (W <= 0 || H <= 0) return false;

    const Lectura lectura = LecturaDe(fuente);
    const uint8_t* src = lectura.datos;
    const int pasoFuente = lectura.paso, filasFuente = lectura.filas, columnasFuente = lectura.columnas;
    if (!src || columnasFuente <= 0 || filasFuente <= 0) return false;
    uint8_t* out;
    if (!destino) {
        if (!salida.reservar(int64_t(W) * 4, H)) return false;
        out = salida.datos.data();
    } else {
        out = destino->BitsPointer();
    }
    // SrcY counts from the top but rows are stored from the bottom. With 100 rows, srcH 30 and
    // SrcY 10, the rectangle's lowest row is stored row 60.
    const int b = filasFuente - srcH - SrcY;
    // Rounding or an oversized rectangle can point just past the edge; clamping repeats the border
    // pixel instead of reading outside the array.
    auto fila = [&](int y) { return std::clamp(y, 0, filasFuente - 1); };
    auto columna = [&](int x) { return std::clamp(x, 0, columnasFuente - 1); };

    if (!altaCalidad_) {
        // The column lookup is the same for each row, so it is worked out once.
        std::vector<int> columnas(static_cast<size_t>(W));
        for (int x = 0; x < W; ++x) columnas[size_t(x)] = columna(int(std::floor((salto + x) * xr + SrcX)));
        for (int y = H - 1; y >= 0; --y) {
            const uint8_t* f = src + size_t(fila(int(std::floor(y * yr)) + b)) * size_t(pasoFuente);
            uint8_t* d = out + size_t(y) * size_t(W) * 4;
            for (int x = 0; x < W; ++x) std::memcpy(d + size_t(x) * 4, f + size_t(columnas[size_t(x)]) * 4, 4);
        }
    } else {
        std::vector<double> px(static_cast<size_t>(W));
        for (int x = 0; x < W; ++x) px[size_t(x)] = SrcX + (salto + x) * xr;
        // From this column on, the right neighbour would lie outside the source rectangle, so the
        // pixel is used alone with full weight.
        const int últimaColumna = SrcX + srcW - 1;
        for (int y = H - 1; y >= 0; --y) {
            const double py = y * yr + b;
            const int yI = int(std::floor(py));
            int filasUsadas[2];
            double pesoFila[2];
            int nFilas = 0;
            // Stored row 0 has no row below it to mix with.
            if (yI == 0) {
                filasUsadas[0] = 0;
                pesoFila[0] = 1.0;
                nFilas = 1;
            } else {
                // The two rows share a total weight of 1. For py 5.25, g is 0.75, so row 5 weighs
                // 0.25 and row 4 weighs 0.75. A distance of exactly 1 means no weight, and that
                // row is left out.
                const double g = std::fabs(1.0 - (py - yI));
                for (int k = 0; k < 2; ++k) {
                    const double distancia = std::fabs(k - g);
                    if (distancia == 1.0) continue;
                    filasUsadas[nFilas] = fila(yI - k);
                    pesoFila[nFilas++] = 1.0 - distancia;
                }
            }
            uint8_t* d = out + size_t(y) * size_t(W) * 4;
            for (int x = 0; x < W; ++x) {
                const double p = px[size_t(x)];
                const int xI = int(std::floor(p));
                int columnasUsadas[2];
                double pesoColumna[2];
                int nColumnas = 0;
                if (xI >= últimaColumna) {
                    columnasUsadas[0] = columna(xI);
                    pesoColumna[0] = 1.0;
                    nColumnas = 1;
                } else {
                    // For p 7.25, column 7 weighs 0.75 and column 8 weighs 0.25.
                    const double f = p - xI;
                    for (int m = 0; m < 2; ++m) {
                        const double distancia = std::fabs(f - m);
                        if (distancia == 1.0) continue;
                        columnasUsadas[nColumnas] = columna(xI + m);
                        pesoColumna[nColumnas++] = 1.0 - distancia;
                    }
                }
                double suma[4] = {0, 0, 0, 0};
                for (int i = 0; i < nFilas; ++i) {
                    const uint8_t* f = src + size_t(filasUsadas[i]) * size_t(pasoFuente);
                    for (int j = 0; j < nColumnas; ++j) {
                        const double peso = pesoFila[i] * pesoColumna[j];
                        const uint8_t* s = f + size_t(columnasUsadas[j]) * 4;
                        // Alpha is averaged with the same weights as the colours. That is correct
                        // because the pixels are premultiplied, and it keeps each colour at or
                        // below its alpha.
                        for (int k = 0; k < 4; ++k) suma[k] += s[k] * peso;
                    }
                }
                for (int k = 0; k < 4; ++k) d[size_t(x) * 4 + size_t(k)] = uint8_t(std::min(255.0, std::floor(suma[k])));
            }
        }
    }
    dstW = W;
    dstH = H;
    // The source array is spent here; callers must go on with salida or destino.
    fuente.vaciar();
    // Lightness is handled here for the work array alone. With destino, luz is left as it came.
    if (luz != 0.0f && !destino) {
        AdjustLightness(nullptr, luz, salida);
        luz = 0.0f;
    }
    return true;
}

namespace {

// Blends one row of `n` premultiplied source pixels over the destination.
// `pasoDestino` 4 (the alpha byte is updated when `conAlfa`) or 3.
void MezclarFila(const uint8_t* s, uint8_t* d, int n, int pasoDestino, bool conAlfa, int O, bool gris, float wr,
                 float wg, float wb) {
    for (int c = 0; c < n; ++c, s += 4, d += pasoDestino) {
        const unsigned a = s[3];
        // A premultiplied pixel with alpha 0 adds nothing, so the destination keeps its bytes.
        if (a == 0) continue;
        if (!gris) {
            if (O == 255) {
                if (a == 255) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                    if (conAlfa) d[3] = 255;
                } else {
                    // Source-over on premultiplied data: the destination is dimmed by what the
                    // source leaves uncovered, and the source is added as it is. With alpha 128,
                    // source 100 and destination 200, 200 * 127 / 255 is 99, giving 199.
                    const unsigned k = 255 - a;
                    d[0] = uint8_t(d[0] * k / 255 + s[0]);
                    d[1] = uint8_t(d[1] * k / 255 + s[1]);
                    d[2] = uint8_t(d[2] * k / 255 + s[2]);
                    if (conAlfa) d[3] = uint8_t(d[3] * k / 255 + a);
                }
            } else {
                // Opacity reduces both the source and its coverage. With alpha 255 and O 127, k is
                // 128; source 100 over destination 200 gives (25600 + 12700) / 255, that is 150.
                const unsigned k = 255 - a * unsigned(O) / 255;
                d[0] = uint8_t((d[0] * k + s[0] * unsigned(O)) / 255);
                d[1] = uint8_t((d[1] * k + s[1] * unsigned(O)) / 255);
                d[2] = uint8_t((d[2] * k + s[2] * unsigned(O)) / 255);
                if (conAlfa) d[3] = uint8_t((d[3] * k + a * unsigned(O)) / 255);
            }
        } else {
            // Bytes lie in blue, green, red order, hence the weight order. The grey comes from
            // premultiplied colours, so it is premultiplied too and needs no further product with
            // alpha.
            const unsigned G = unsigned(RedondearPar(double(s[0] * wb + s[1] * wg + s[2] * wr))) & 0xFFu;
            if (O == 255) {
                if (a == 255) {
                    d[0] = d[1] = d[2] = uint8_t(G);
                    if (conAlfa) d[3] = 255;
                } else {
                    const unsigned k = 255 - a;
                    for (int i = 0; i < 3; ++i) d[i] = uint8_t(d[i] * k / 255 + G);
                    if (conAlfa) d[3] = uint8_t(d[3] * k / 255 + a);
                }
            } else {
                const unsigned k = 255 - a * unsigned(O) / 255;
                for (int i = 0; i < 3; ++i) d[i] = uint8_t((d[i] * k + G * unsigned(O)) / 255);
                if (conAlfa) d[3] = uint8_t((d[3] * k + a * unsigned(O)) / 255);
            }
        }
    }
}

// The QImage under a painter when its pixels can be blended in place: an
// RGB32 or premultiplied ARGB32 image, no clipping, a whole-pixel translation.
QImage* ImagenBajoPintor(QPainter* p, int& dx, int& dy) {
    // Writing straight into the image bypasses the painter, so whatever the painter would apply by
    // itself, here its clip and below its transform, opacity and mode, must be absent or plain.
    if (!p || !p->isActive() || p->hasClipping()) return nullptr;
    QPaintDevice* dispositivo = p->device();
    if (!dispositivo || dispositivo->devType() != QInternal::Image) return nullptr;
    auto* imagen = static_cast<QImage*>(dispositivo);
    if (imagen->format() != QImage::Format_RGB32 && imagen->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate) return nullptr;
    // A fractional offset would need resampling, which a row-by-row copy cannot do.
    if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return nullptr;
    if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver) return nullptr;
    dx = int(t.dx());
    dy = int(t.dy());
    return imagen;
}

}  // namespace

// Blends either fuente, when it holds a mirrored or scaled copy, or the picture's own pixels.
// destino takes precedence over dc. False means no target or an empty area after clipping to the
// source; an area wholly beyond the target's columns still counts as success.
bool c32bppDIB::BlendImage(QPainter* dc, ArregloTrabajo& fuente, int SrcX, int SrcY, int dstX, int dstY, int dstW,
                           int dstH, int alfaConstante, c32bppDIB* destino, int gris, float luz) const {
    const uint8_t* src;
    int pasoFuente, filasFuente, columnasFuente, S;
    ArregloTrabajo ajustada;
    if (!fuente.vacío()) {
        src = fuente.datos.data();
        pasoFuente = fuente.anchoBytes;
        filasFuente = fuente.filas;
        columnasFuente = fuente.anchoBytes / 4;
        if (dstX < 0) dstX = 0;
        if (dstY < 0) dstY = 0;
        SrcX = 0;
        S = dstH;
    } else {
        if (!Handle()) return false;
        if (luz != 0.0f) {
            AdjustLightness(this, luz, ajustada);
            if (ajustada.vacío()) return false;
            src = ajustada.datos.data();
        } else {
            src = píxeles_.data();
        }
        pasoFuente = ancho_ * 4;
        filasFuente = alto_;
        columnasFuente = ancho_;
        // Moving the start to 0 skips as many source pixels: dstX -20 turns SrcX 0 into 20 and
        // dstW 100 into 80.
        if (dstX < 0) {
            SrcX -= dstX;
            dstW += dstX;
            dstX = 0;
        }
        if (dstY < 0) {
            SrcY -= dstY;
            dstH += dstY;
            dstY = 0;
        }
        S = alto_ - SrcY;
    }
    if (destino) {
        dstW = std::min(dstW, destino->width());
        dstH = std::min(dstH, destino->Height());
    }
    // Every read stays inside the source.
    dstW = std::min(dstW, columnasFuente - SrcX);
    // Limiting the height to S keeps S - 1 - r from going below zero.
    dstH = std::min(dstH, std::min(S, filasFuente));
    if (dstW <= 0 || dstH <= 0 || SrcX < 0) return false;

    const int O = std::clamp(alfaConstante, 0, 255);
    const bool conGris = gris != -1;
    float wr = 1, wg = 1, wb = 1;
    if (conGris) GrayscaleWeights(gris, wr, wg, wb);
    auto filaFuente = [&](int r) { return src + size_t(S - 1 - r) * size_t(pasoFuente) + size_t(SrcX) * 4; };

    if (destino || !dc) {
        if (!destino) return false;
        const int W = destino->width(), H = destino->Height();
        // Visible columns only: a destino 100 wide with dstX 80 and dstW 50 gives the range 0 to
        // 20.
        const int c0 = std::max(0, -dstX), c1 = std::min(dstW, W - dstX);
        if (c1 <= c0) return true;
        for (int r = 0; r < dstH; ++r) {
            const int y = dstY + r;
            if (y < 0 || y >= H) continue;
            uint8_t* d = destino->BitsPointer() + (size_t(H - 1 - y) * size_t(W) + size_t(dstX + c0)) * 4;
            MezclarFila(filaFuente(r) + size_t(c0) * 4, d, c1 - c0, 4, true, O, conGris, wr, wg, wb);
        }
        return true;
    }
    int dx = 0, dy = 0;
    if (QImage* imagen = ImagenBajoPintor(dc, dx, dy)) {
        // The painter's translation is not applied to direct writes, so it is added by hand. It
        // can make x0 negative, and c0 then skips the hidden columns.
        const int x0 = dstX + dx, y0 = dstY + dy;
        const int c0 = std::max(0, -x0), c1 = std::min(dstW, imagen->width() - x0);
        // RGB32 carries no alpha, so its fourth byte is left alone.
        const bool conAlfa = imagen->format() == QImage::Format_ARGB32_Premultiplied;
        for (int r = 0; r < dstH && c1 > c0; ++r) {
            const int y = y0 + r;
            if (y < 0 || y >= imagen->height()) continue;
            uint8_t* d = imagen->scanLine(y) + size_t(x0 + c0) * 4;
            MezclarFila(filaFuente(r) + size_t(c0) * 4, d, c1 - c0, 4, conAlfa, O, conGris, wr, wg, wb);
        }
        return true;
    }
    // Any other painter: the blended layer is drawn source-over.
    QImage capa(dstW, dstH, QImage::Format_ARGB32_Premultiplied);
    if (capa.isNull()) return false;
    // A new QImage has undefined contents, and the blending both reads the destination and skips
    // transparent pixels, so the layer must start at zero.
    capa.fill(0);
    for (int r = 0; r < dstH; ++r)
        MezclarFila(filaFuente(r), capa.scanLine(r), dstW, 4, true, O, conGris, wr, wg, wb);
    // The opacity is already inside the layer, so the painter draws it at 1.0; save and restore
    // give the caller its own settings back.
    dc->save();
    dc->setOpacity(1.0);
    dc->setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc->drawImage(QPoint(dstX, dstY), capa);
    dc->restore();
    return true;
}

}  // namespace telarin

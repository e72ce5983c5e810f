// Image effects of c32bppDIB: checker board, inverse, transparent colour,
// mirror and drop shadow.
#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"

#include <algorithm>
#include <cstring>

namespace telarin {

// Overwrites the whole picture with opaque squares. With width 10 and size 4 the columns are 0-3,
// 4-7 and 8-9, the last one cut at the edge. Each band starts with the other colour than the band
// above, which is what makes the squares alternate downwards too.
bool c32bppDIB::CreateCheckerBoard(int CheckerSize, uint32_t FirstColor, uint32_t SecondColor) {
    if (!Handle() || CheckerSize < 1) return false;
    // Red, 0x000000FF, becomes 0xFFFF0000, which a little-endian machine stores as 00 00 FF FF;
    // the memcpy below relies on that byte order.
    auto pixel = [](uint32_t color) {
        // 0x00BBGGRR to stored bytes blue, green, red, alpha.
        return uint32_t(((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16) | 0xFF000000u);
    };
    const uint32_t colores[2] = {pixel(FirstColor), pixel(SecondColor)};
    for (int arriba = 0, filaCuadros = 0; arriba <= alto_ - 1; arriba += CheckerSize, ++filaCuadros) {
        int actual = filaCuadros % 2;
        for (int izq = 0; izq <= ancho_ - 1; izq += CheckerSize) {
            const int der = std::min(ancho_, izq + CheckerSize), abajo = std::min(alto_, arriba + CheckerSize);
            for (int y = arriba; y < abajo; ++y) {
                // y counts from the top but rows are stored from the bottom: in a picture 10 high,
                // y = 0 is stored row 9.
                uint8_t* f = píxeles_.data() + size_t(alto_ - 1 - y) * size_t(ancho_) * 4;
                for (int x = izq; x < der; ++x) std::memcpy(f + size_t(x) * 4, &colores[actual], 4);
            }
            actual ^= 1;
        }
    }
    alfa_ = false;
    tipoImagen_ = kTablero;
    return true;
}

// Subtracts from alpha and not from 255 because the colours are premultiplied: with alpha 128 a
// channel of 100 becomes 28. A channel must not exceed its alpha, or the byte would wrap.
bool c32bppDIB::MakeImageInverse() {
    if (!Handle()) return false;
    for (size_t i = 0; i < píxeles_.size(); i += 4) {
        uint8_t* p = &píxeles_[i];
        const uint8_t a = p[3];
        if (a == 0) continue;
        p[0] = uint8_t(a - p[0]);
        p[1] = uint8_t(a - p[1]);
        p[2] = uint8_t(a - p[2]);
    }
    return true;
}

// Clears the pixels that match the colour exactly and are fully opaque; near shades and
// translucent pixels stay. It returns true even when nothing matched. Revert paints every all-zero
// pixel with the colour, including those that were transparent before any call.
bool c32bppDIB::MakeTransparent(uint32_t TransparentColor, bool Revert) {
    if (!Handle()) return false;
    const uint8_t valor[4] = {uint8_t(TransparentColor >> 16), uint8_t(TransparentColor >> 8),
                              uint8_t(TransparentColor), 255};
    static const uint8_t cero[4] = {0, 0, 0, 0};
    if (!Revert) {
        bool cambió = false;
        for (size_t i = 0; i < píxeles_.size(); i += 4) {
            if (std::memcmp(&píxeles_[i], valor, 4) == 0) {
                std::memset(&píxeles_[i], 0, 4);
                cambió = true;
            }
        }
        if (cambió) {
            alfa_ = true;
            // A plain bitmap now has transparent pixels, so its type must change along with the
            // flag.
            if (tipoImagen_ == kMapaBits) tipoImagen_ = kAlfaPremultiplicado;
        }
        return true;
    }
    for (size_t i = 0; i < píxeles_.size(); i += 4)
        if (std::memcmp(&píxeles_[i], cero, 4) == 0) std::memcpy(&píxeles_[i], valor, 4);
    bool alfa = false;
    // Translucent pixels may remain after the fill, so the flag comes from a new scan instead of
    // being set to false.
    ScanPaletteAlpha(píxeles_.data(), píxeles_.size() / 4, false, alfa, 0);
    alfa_ = alfa;
    if (!alfa && (tipoImagen_ == kAlfaDirecto || tipoImagen_ == kAlfaPremultiplicado)) tipoImagen_ = kMapaBits;
    return true;
}

// Negative target sizes are how MirrorCopy is asked to flip an axis. It writes to a working copy,
// so the picture is intact if it fails, and the size test guards the memcpy back.
bool c32bppDIB::MirrorImage(bool MirrorAxisX, bool MirrorAxisY) {
    if (!Handle() || (!MirrorAxisX && !MirrorAxisY)) return false;
    int sx = 0, sy = 0, dw = MirrorAxisX ? -ancho_ : ancho_, dh = MirrorAxisY ? -alto_ : alto_;
    float luz = 0.0f;
    ArregloTrabajo trabajo;
    if (!MirrorCopy(sx, sy, ancho_, alto_, dw, dh, trabajo, nullptr, luz) || trabajo.datos.size() != píxeles_.size())
        return false;
    std::memcpy(píxeles_.data(), trabajo.datos.data(), píxeles_.size());
    return true;
}

// Blurs the picture's alpha and tints it. A depth of 2 gives N = 4, so a 100 x 50 picture has a
// 104 x 54 shadow and each pixel averages a 5 x 5 box. The box reaches left and up from the pixel,
// so a shadow drawn at the picture's own position falls blurDepth pixels to the right and down.
// Depth 0 copies the alpha unchanged.
std::unique_ptr<c32bppDIB> c32bppDIB::CreateDropShadow(int blurDepth, uint32_t Color) {
    if (!Handle()) return nullptr;
    blurDepth = std::clamp(blurDepth, 0, 10);
    const int N = 2 * blurDepth;
    auto sombra = std::make_unique<c32bppDIB>();
    sombra->gdiToken(token_);
    if (!sombra->InitializeDIB(ancho_ + N, alto_ + N)) return nullptr;
    const unsigned rojo = Color & 0xFF, verde = (Color >> 8) & 0xFF, azul = (Color >> 16) & 0xFF;
    const int SW = ancho_ + N, SH = alto_ + N;
    const unsigned divisor = unsigned((N + 1) * (N + 1));
    // Alpha of the picture from the top, 0 outside it.
    auto alfa = [&](int x, int y) -> unsigned {
        if (x < 0 || y < 0 || x >= ancho_ || y >= alto_) return 0;
        return píxeles_[(size_t(alto_ - 1 - y) * size_t(ancho_) + size_t(x)) * 4 + 3];
    };
    // Box blur of side N + 1: per shadow row, the vertical sums of the columns
    // in the window in a ring, and a running horizontal sum.
    std::vector<unsigned> anillo(size_t(N) + 1, 0);
    for (int y = 0; y < SH; ++y) {
        std::fill(anillo.begin(), anillo.end(), 0u);
        unsigned horizontal = 0;
        uint8_t* fila = sombra->BitsPointer() + size_t(SH - 1 - y) * size_t(SW) * 4;
        for (int x = 0; x < SW; ++x) {
            unsigned vertical = 0;
            for (int yy = y - N; yy <= y; ++yy) vertical += alfa(x, yy);
            // The slot for column x still holds column x - N - 1, the one leaving the window; for
            // the first columns it holds the zero of the fill.
            const size_t ranura = size_t(x) % anillo.size();
            horizontal += vertical;
            horizontal -= anillo[ranura];
            anillo[ranura] = vertical;
            // With depth 2, the shadow's corner over an opaque picture sums one pixel, 255 / 25 =
            // 10, and the inside gives 6375 / 25 = 255.
            const unsigned a = horizontal / divisor;
            uint8_t* p = fila + size_t(x) * 4;
            // Skipping is enough because the new image's memory starts at zero.
            if (a == 0) continue;
            p[3] = uint8_t(a);
            if (a == 255) {
                p[0] = uint8_t(azul);
                p[1] = uint8_t(verde);
                p[2] = uint8_t(rojo);
            } else {
                // Colours are stored premultiplied: 200 at alpha 10 becomes 7. Rounding down keeps
                // each channel within its alpha.
                p[0] = uint8_t(azul * a / 255);
                p[1] = uint8_t(verde * a / 255);
                p[2] = uint8_t(rojo * a / 255);
            }
        }
    }
    sombra->Alpha(true);
    sombra->ImageType(kAlfaPremultiplicado);
    return sombra;
}

// Builds the shadow anew on each call and discards it, so for repeated painting it is cheaper to
// keep the result of CreateDropShadow. X and Y place the shadow's corner, blur margin included.
bool c32bppDIB::RenderDropShadow_JIT(QPainter* hDC, int X, int Y, int blurDepth, uint32_t Color, int Opacity) {
    std::unique_ptr<c32bppDIB> sombra = CreateDropShadow(blurDepth, Color);
    if (!sombra) return false;
    return sombra->Render(hDC, X, Y, 0, 0, 0, 0, 0, 0, Opacity, true, true, nullptr, -1, 0.0f, 0.0f, false);
}

}  // namespace telarin

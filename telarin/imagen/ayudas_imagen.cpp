/*
 * Gives the image code its arithmetic and pixel rules: row sizes, byte order, grey weights, alpha,
 * regions, decoding and rounding. The functions share no state and report failure by their result,
 * not by an exception of their own. Pixels are four bytes, blue, green, red and alpha.
 * ScanPaletteAlpha brings them to premultiplied form, and CreateRegionFromAlpha reads the alpha of
 * a picture whose rows are stored from the bottom up.
 */
#include "telarin/imagen/ayudas_imagen.h"

#include "telarin/imagen/c32bppdib.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cmath>
#include <limits>

namespace telarin {

int64_t ScanWidth(int bits, int64_t ancho) {
    if (bits < 0 || ancho < 0) return -1;
    const int64_t producto = int64_t(bits) * ancho;
    // The 31 is kept free so that the rounded bit count also fits in 32 bits. Five pixels of 24
    // bits are 120 bits, and (120 + 31) / 32 = 4 words make 16 bytes.
    if (producto > std::numeric_limits<int32_t>::max() - 31) return -1;
    return ((producto + 31) / 32) * 4;
}

uint32_t SwapLong(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

void GrayscaleWeights(int fórmula, float& rojo, float& verde, float& azul) {
    switch (fórmula) {
    case -1: rojo = 1.0f; verde = 1.0f; azul = 1.0f; break;
    case 1: rojo = 0.213f; verde = 0.715f; azul = 0.072f; break;
    case 2: rojo = 0.333f; verde = 0.334f; azul = 0.333f; break;
    case 3: rojo = 0.8f; verde = 0.1f; azul = 0.1f; break;
    case 4: rojo = 0.1f; verde = 0.8f; azul = 0.1f; break;
    case 5: rojo = 0.1f; verde = 0.1f; azul = 0.8f; break;
    case 6: rojo = 0.45f; verde = 0.45f; azul = 0.1f; break;
    case 7: rojo = 0.1f; verde = 0.45f; azul = 0.45f; break;
    default: rojo = 0.299f; verde = 0.587f; azul = 0.114f; break;
    }
}

int ScanPaletteAlpha(uint8_t* p, size_t cuenta, bool corregir, bool& alfa, int tipo) {
    int resultado = kSinAlfa;
    // With tipo -1 or no pixels the result stays at no alpha; corregir then still makes the pixels
    // opaque.
    if (tipo != -1 && cuenta) {
        bool todos0 = true, todos255 = true, directo = false;
        for (size_t i = 0; i < cuenta; ++i) {
            const uint8_t* q = p + i * 4;
            const uint8_t a = q[3];
            if (a != 0) todos0 = false;
            if (a != 255) todos255 = false;
            if (!directo) {
                if (a == 0) {
                    if (q[0] | q[1] | q[2]) directo = true;
                } else if (a != 255) {
                    if (q[0] > a || q[1] > a || q[2] > a) directo = true;
                }
            }
        }
        // The uniform cases win over directo: coloured pixels whose alpha is 0 throughout count as
        // opaque, not as invisible.
        if (todos0 || todos255) resultado = kSinAlfa;
        else resultado = directo ? kAlfaDirecto : kAlfaPremultiplicado;
    }
    alfa = resultado != kSinAlfa;
    if (corregir) {
        if (resultado == kSinAlfa) {
            for (size_t i = 0; i < cuenta; ++i) p[i * 4 + 3] = 255;
        } else if (resultado == kAlfaDirecto) {
            for (size_t i = 0; i < cuenta; ++i) {
                uint8_t* q = p + i * 4;
                const unsigned a = q[3];
                if (a == 0) {
                    q[0] = q[1] = q[2] = 0;
                } else if (a != 255) {
                    // Scales the colour by its alpha and cuts the fraction: 200 with alpha 128
                    // becomes 100.
                    q[0] = uint8_t(q[0] * a / 255);
                    q[1] = uint8_t(q[1] * a / 255);
                    q[2] = uint8_t(q[2] * a / 255);
                }
            }
        }
    }
    return resultado;
}

QRegion CreateRegionFromAlpha(const c32bppDIB& imagen, int estilo) {
    if (!imagen.Handle() || estilo < 0 || estilo > 2) return QRegion();
    const int ancho = imagen.width(), alto = imagen.Height();
    if (!imagen.Alpha()) return QRegion(0, 0, ancho, alto);
    const uint8_t* bits = imagen.BitsPointer();
    std::vector<QRect> rectángulos;
    int izq = ancho, der = -1, arriba = alto, abajo = -1;
    for (int y = 0; y < alto; ++y) {
        // Row y counts from the top, but memory starts with the bottom row: with alto 3, y = 0 is
        // stored row 2.
        const uint8_t* fila = bits + size_t(alto - 1 - y) * size_t(ancho) * 4;
        int primero = -1, último = -1, inicioTramo = -1;
        for (int x = 0; x < ancho; ++x) {
            if (fila[x * 4 + 3] == 0) continue;
            if (primero < 0) primero = x;
            if (inicioTramo < 0) inicioTramo = x;
            último = x;
            // A run ends at the last column or before a transparent pixel. Alphas 0, 9, 9, 0, 9
            // give runs at 1 (width 2) and 4 (width 1) in style 2, and one of width 4 from 1 in
            // style 1.
            if (x + 1 == ancho || fila[(x + 1) * 4 + 3] == 0) {
                if (estilo == 2) rectángulos.emplace_back(inicioTramo, y, x - inicioTramo + 1, 1);
                inicioTramo = -1;
            }
        }
        if (primero < 0) continue;
        if (estilo == 1) rectángulos.emplace_back(primero, y, último - primero + 1, 1);
        izq = std::min(izq, primero);
        der = std::max(der, último);
        arriba = std::min(arriba, y);
        abajo = std::max(abajo, y);
    }
    if (estilo == 0) {
        if (der < 0) return QRegion();
        return QRegion(izq, arriba, der - izq + 1, abajo - arriba + 1);
    }
    QRegion región;
    // setRects needs rectangles sorted by row and then column without overlap, which the scan
    // order provides.
    if (!rectángulos.empty()) región.setRects(rectángulos.data(), int(rectángulos.size()));
    return región;
}

bool PictureFromBytes(const uint8_t* datos, size_t tamaño, QImage& imagen, TipoImagenSistema& tipo) {
    imagen = QImage();
    tipo = TipoImagenSistema::Ninguna;
    if (!datos || tamaño == 0 || tamaño > size_t(std::numeric_limits<int>::max())) return false;
    // The bytes are wrapped, not copied, so datos must stay valid until the decoding below ends.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), qsizetype(tamaño));
    QBuffer búfer(&bytes);
    if (!búfer.open(QIODevice::ReadOnly)) return false;
    QImageReader lector(&búfer);
    lector.setAutoTransform(true);  // a turned photo is read upright
    // The format is asked before reading, so other formats are refused without being decoded.
    const QByteArray formato = lector.format().toLower();
    const bool icono = formato == "ico" || formato == "cur";
    if (!(formato == "bmp" || formato == "dib" || formato == "jpeg" || formato == "jpg" || formato == "gif" || icono))
        return false;
    if (!lector.read(&imagen) || imagen.isNull()) {
        imagen = QImage();
        return false;
    }
    tipo = icono ? TipoImagenSistema::Icono : TipoImagenSistema::MapaBits;
    return true;
}

int RedondearPar(double valor) {
    const double r = std::nearbyint(valor);
    // The negated comparisons also catch NaN, which gives the minimum. Values beyond the range are
    // limited, as their conversion to int would be undefined.
    if (!(r > double(std::numeric_limits<int>::min())) || !(r < double(std::numeric_limits<int>::max())))
        return r > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return int(r);
}

}  // namespace telarin

/*
 * Carries pictures between c32bppDIB, whose rows lie bottom first with colours premultiplied by
 * alpha, and Qt's imaging classes, whose rows lie top first. Encoding and decoding turn the row
 * order on the way. Drawing checks and mirrors the source rectangle, then picks one of two
 * sources: the image's own pixels seen upside down, or a corrected upright copy when grey or
 * lightness is asked for. The painter's transform then evens out the difference.
 */
#include "telarin/imagen/cgdiplus.h"

#include "telarin/imagen/ayudas_imagen.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace telarin {

bool cGDIPlus::isGDIplusOk(uint32_t& gdiToken, bool KeepToken) {
    if (KeepToken) gdiToken = 1;
    return true;
}

// A file name takes precedence, and `outStream` is then left untouched. Without a name the stream
// is cleared before encoding, so a failed encode leaves it empty.
bool cGDIPlus::SaveToPNG(const QString& FileName, BytesImagen& outStream, c32bppDIB& cHost, uint32_t) {
    if (!cHost.Handle()) return false;
    const QImage copia = cHost.CopiaQImage();
    if (copia.isNull()) return false;
    if (!FileName.isEmpty()) {
        QImageWriter escritor(FileName, "png");
        return escritor.write(copia);
    }
    outStream.clear();
    QByteArray bytes;
    QBuffer búfer(&bytes);
    if (!búfer.open(QIODevice::WriteOnly)) return false;
    QImageWriter escritor(&búfer, "png");
    if (!escritor.write(copia)) return false;
    outStream.assign(bytes.begin(), bytes.end());
    return true;
}

namespace {

// The colour matrix of grey and lightness applied to straight colours.
QImage AplicarMatriz(const c32bppDIB& imagen, int x, int y, int ancho, int alto, int gris, float luz) {
    QImage salida(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    if (salida.isNull()) return salida;
    float wr = 1, wg = 1, wb = 1;
    if (gris != -1) GrayscaleWeights(gris, wr, wg, wb);
    // Lightness is a share of the full range: 20 percent adds 51 to each channel.
    const float desplazamiento = luz / 100.0f * 255.0f;
    const uint8_t* bits = imagen.BitsPointer();
    for (int k = 0; k < alto; ++k) {
        // Row k of the copy is counted from the top but stored from the bottom: with height 10, y
        // 0 and k 0, stored row 9 is read.
        const uint8_t* f = bits + (size_t(imagen.Height() - 1 - (y + k)) * size_t(imagen.width()) + size_t(x)) * 4;
        uint8_t* d = salida.scanLine(k);
        for (int i = 0; i < ancho; ++i, f += 4, d += 4) {
            // A fully transparent pixel has no colour to recover, and the division below would be
            // by zero.
            const unsigned a = f[3];
            if (a == 0) {
                std::memset(d, 0, 4);
                continue;
            }
            // Undoes the premultiplication: a stored 100 at alpha 128 becomes about 199.2.
            const float b = f[0] * 255.0f / a, g = f[1] * 255.0f / a, r = f[2] * 255.0f / a;
            float cr, cg, cb;
            if (gris != -1) {
                cr = cg = cb = r * wr + g * wg + b * wb;
            } else {
                cr = r;
                cg = g;
                cb = b;
            }
            // Clamping happens on the straight colour, before alpha is multiplied back in, so no
            // channel can exceed its alpha. 199.2 plus 51 rounds to 250, which at alpha 128 is
            // stored as 125.
            auto ajustar = [&](float c) {
                c = std::clamp(c + desplazamiento, 0.0f, 255.0f);
                return uint8_t((unsigned(std::lround(c)) * a + 127) / 255);
            };
            d[0] = ajustar(cb);
            d[1] = ajustar(cg);
            d[2] = ajustar(cr);
            d[3] = uint8_t(a);
        }
    }
    return salida;
}

}  // namespace

bool cGDIPlus::RenderGDIplus(const c32bppDIB& imagen, QPainter* destino, float ángulo, int opacidad, int dstX,
                             int dstY, int dstAncho, int dstAlto, int srcX, int srcY, int srcAncho, int srcAlto,
                             bool altaCalidad, int gris, uint32_t, float luz) {
    // Nothing would be visible, so this succeeds even with an empty image or no painter.
    if (opacidad == 0) return true;
    if (!imagen.Handle() || !destino || !destino->isActive()) return false;
    const int W = imagen.width(), H = imagen.Height();
    // Zero means the full width or height, not the rest after srcX: srcX 5 with srcAncho 0 reaches
    // past W and is refused.
    if (srcAncho == 0) srcAncho = W;
    if (srcAlto == 0) srcAlto = H;
    if (srcX < 0 || srcY < 0 || srcAncho <= 0 || srcAlto <= 0 || srcX + int64_t(srcAncho) > W ||
        srcY + int64_t(srcAlto) > H)
        return false;
    const bool espejoX = dstAncho < 0, espejoY = dstAlto < 0;
    const int ancho = std::abs(dstAncho), alto = std::abs(dstAlto);
    if (ancho == 0 || alto == 0) return true;
    // The source rectangle is measured on the mirrored picture.
    const int ax = espejoX ? W - srcX - srcAncho : srcX;
    // With H 100, srcY 10 and srcAlto 30, ay is 60: rows 60 to 89 land on 10 to 39 once mirrored.
    const int ay = espejoY ? H - srcY - srcAlto : srcY;

    QImage fuente;
    QRectF rectFuente;
    bool volteada;
    if (gris != -1 || luz != 0.0f) {
        fuente = AplicarMatriz(imagen, ax, ay, srcAncho, srcAlto, gris, luz);
        if (fuente.isNull()) return false;
        rectFuente = QRectF(0, 0, srcAncho, srcAlto);
        volteada = false;
    } else {
        fuente = imagen.VistaAlReves();
        // The view starts with the bottom row, so the top edge is counted from the other end: H
        // 100, ay 60 and srcAlto 30 give 10.
        rectFuente = QRectF(ax, H - ay - srcAlto, srcAncho, srcAlto);
        volteada = true;
    }

    double cx, cy;
    // Unturned, the picture extends right and down from dstX, dstY even when mirrored. Turned, a
    // negative size puts the centre on the other side: dstX 100 with dstAncho -41 gives 80, not
    // 120.5.
    if (ángulo == 0.0f) {
        cx = dstX + ancho / 2.0;
        cy = dstY + alto / 2.0;
    } else {
        cx = dstX + double((ancho / 2) * (espejoX ? -1 : 1));
        cy = dstY + double((alto / 2) * (espejoY ? -1 : 1));
    }
    destino->save();
    destino->setRenderHint(QPainter::SmoothPixmapTransform, altaCalidad);
    destino->setOpacity(std::clamp(opacidad, 0, 100) / 100.0);
    // The painter applies these to the picture in reverse order: mirror, turn, move. Mirroring
    // first keeps the turn clockwise.
    destino->translate(cx, cy);
    if (ángulo != 0.0f) destino->rotate(ángulo);
    // An upside-down source needs one vertical flip to stand upright; a wanted mirror cancels it.
    destino->scale(espejoX ? -1.0 : 1.0, (espejoY != volteada) ? -1.0 : 1.0);
    destino->drawImage(QRectF(-ancho / 2.0, -alto / 2.0, ancho, alto), fuente, rectFuente);
    destino->restore();
    return true;
}

bool cGDIPlus::LoadPictureGDIplus(const QString& FileName, const uint8_t* datos, size_t tamaño, c32bppDIB& imagen,
                                  uint32_t) {
    // A photo taken turned keeps its turn in its EXIF orientation: the picture
    // is read turned upright, as it was seen.
    QImage leída;
    if (!FileName.isEmpty()) {
        QImageReader lector(FileName);
        lector.setAutoTransform(true);
        if (!lector.read(&leída)) return false;
    } else {
        if (!datos || tamaño == 0 || tamaño > size_t(std::numeric_limits<int>::max())) return false;
        // The bytes are wrapped, not copied, so `datos` must stay valid until the read below is
        // done.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), qsizetype(tamaño));
        QBuffer búfer(&bytes);
        if (!búfer.open(QIODevice::ReadOnly)) return false;
        QImageReader lector(&búfer);
        lector.setAutoTransform(true);
        if (!lector.read(&leída)) return false;
    }
    if (leída.isNull()) return false;
    // Asked before the conversion, because the target format has an alpha channel whatever was
    // read.
    const bool alfa = leída.hasAlphaChannel();
    const QImage premultiplicada = leída.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // From here on a failure empties the image, while the earlier returns leave it alone.
    if (premultiplicada.isNull() || !imagen.InitializeDIB(premultiplicada.width(), premultiplicada.height())) {
        imagen.DestroyDIB();
        return false;
    }
    const int W = imagen.width(), H = imagen.Height();
    for (int y = 0; y < H; ++y)
        std::memcpy(imagen.BitsPointer() + size_t(H - 1 - y) * size_t(W) * 4, premultiplicada.constScanLine(y),
                    size_t(W) * 4);
    imagen.Alpha(alfa);
    imagen.ImageType(c32bppDIB::kPNG);
    return true;
}

}  // namespace telarin

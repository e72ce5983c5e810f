/*
 * Turns encoded image bytes, a QImage or a recorded QPicture into the 32-bit pixels of a
 * c32bppDIB. LoadStream copies uncompressed 32-bit bitmaps directly and sends other data through
 * PictureFromBytes to ConvertstdPicTo32bpp. Each conversion first sizes the host with
 * InitializeDIB, then fills its pixels, and finally sets its alpha flag and image type from what
 * was found. Rows are stored bottom-up in the host, so top-down sources are flipped on the way in.
 */
#include "telarin/imagen/cbmpparser.h"

#include <QPainter>

#include <cstring>
#include <limits>

namespace telarin {

bool cBMPparser::LoadStream(const uint8_t* d, size_t tamaño, c32bppDIB& cHost) {
    if (!d || tamaño == 0) return false;
    if (tamaño >= 2 && d[0] == 'B' && d[1] == 'M') {
        // The last header field read here is the four-byte compression value at offset 30, so 34
        // bytes must be present.
        if (tamaño >= 34) {
            const int bits = LeerLE16(d + 28);
            const int32_t ancho = int32_t(LeerLE32(d + 18));
            const int32_t alto = int32_t(LeerLE32(d + 22));
            const uint32_t desplazamiento = LeerLE32(d + 10);
            const uint32_t compresión = LeerLE32(d + 30);
            // A negative height is legal and marks rows stored from the top; a width below 1 or a
            // height of 0 ends the load without trying the general decoder.
            if (ancho < 1 || alto == 0) return false;
            // Widened before the sign change, because the lowest 32-bit value has no positive
            // counterpart.
            const int64_t altoAbs = alto < 0 ? -int64_t(alto) : int64_t(alto);
            const int64_t fila = ScanWidth(bits, ancho);
            // The sums are made in 64 bits, and the rows must lie wholly inside the stream: 10 by
            // 10 pixels at offset 54 need 54 + 40 * 10 = 454 bytes.
            const bool cabe = fila > 0 && altoAbs <= std::numeric_limits<int32_t>::max() &&
                              uint64_t(desplazamiento) + uint64_t(fila) * uint64_t(altoAbs) <= uint64_t(tamaño);
            if (cabe && bits == 32 && compresión == 0 && altoAbs * ancho <= kMáximoPíxeles &&
                cHost.InitializeDIB(ancho, int(altoAbs))) {
                uint8_t* destino = cHost.BitsPointer();
                const uint8_t* fuente = d + desplazamiento;
                const size_t bytesFila = size_t(fila);
                // A positive height means bottom-up rows, the host's own order, and 32-bit rows
                // have no padding, so one copy is enough.
                if (alto > 0) {
                    std::memcpy(destino, fuente, bytesFila * size_t(altoAbs));
                } else {
                    for (int64_t r = 0; r < altoAbs; ++r)
                        std::memcpy(destino + size_t(altoAbs - 1 - r) * bytesFila, fuente + size_t(r) * bytesFila,
                                    bytesFila);
                }
                bool alfa = false;
                // The scan reads the copied pixels, so it must come after the copy; it reports the
                // alpha flag through alfa and returns the image type.
                const int tipo = ScanPaletteAlpha(destino, size_t(ancho) * size_t(altoAbs), true, alfa, 0);
                cHost.Alpha(alfa);
                cHost.ImageType(tipo);
                return true;
            }
        }
    }
    if (cHost.Handle()) return true;
    QImage imagen;
    TipoImagenSistema tipo;
    if (!PictureFromBytes(d, tamaño, imagen, tipo)) return false;
    return ConvertstdPicTo32bpp(imagen, tipo, cHost);
}

// Images already in a 32-bit format keep their four bytes as they are, and the scan decides their
// type. Other formats pass through RGB32 and are typed kMapaBits.
bool cBMPparser::ConvertirMapaBits(const QImage& mapa, c32bppDIB& cHost) {
    if (mapa.isNull()) return false;
    const QImage::Format f = mapa.format();
    const bool de32 = f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied ||
                      f == QImage::Format_RGB32;
    const QImage fuente = de32 ? mapa : mapa.convertToFormat(QImage::Format_RGB32);
    if (fuente.isNull() || !cHost.InitializeDIB(fuente.width(), fuente.height())) return false;
    const int W = cHost.width(), H = cHost.Height();
    // QImage rows run from the top, so row y goes to stored row H - 1 - y.
    for (int y = 0; y < H; ++y)
        std::memcpy(cHost.BitsPointer() + size_t(H - 1 - y) * size_t(W) * 4, fuente.constScanLine(y), size_t(W) * 4);
    bool alfa = false;
    if (de32) {
        cHost.ImageType(ScanPaletteAlpha(cHost.BitsPointer(), size_t(W) * size_t(H), true, alfa, 0));
    } else {
        ScanPaletteAlpha(cHost.BitsPointer(), size_t(W) * size_t(H), true, alfa, -1);
        cHost.ImageType(c32bppDIB::kMapaBits);
    }
    cHost.Alpha(alfa);
    return true;
}

bool cBMPparser::ConvertstdPicTo32bpp(const QImage& imagen, TipoImagenSistema tipo, c32bppDIB& cHost) {
    if (imagen.isNull() || tipo == TipoImagenSistema::Ninguna) return false;
    // The pixel limit is checked before converting, which would allocate a full 32-bit copy; the
    // product is 64-bit to avoid overflow.
    if (int64_t(imagen.width()) * imagen.height() > kMáximoPíxeles) return false;
    const QImage fuente = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (fuente.isNull() || !cHost.InitializeDIB(fuente.width(), fuente.height())) return false;
    const int W = cHost.width(), H = cHost.Height();
    for (int y = 0; y < H; ++y)
        std::memcpy(cHost.BitsPointer() + size_t(H - 1 - y) * size_t(W) * 4, fuente.constScanLine(y), size_t(W) * 4);
    bool alfa = false;
    ScanPaletteAlpha(cHost.BitsPointer(), size_t(W) * size_t(H), true, alfa, -1);
    // The host is marked as having no alpha, whatever the scan left in alfa.
    cHost.Alpha(false);
    cHost.ImageType(int(tipo));
    return true;
}

bool cBMPparser::ConvertstdPicTo32bpp(const QPicture& dibujo, c32bppDIB& cHost) {
    const QRect marco = dibujo.boundingRect();
    if (dibujo.isNull() || marco.isEmpty()) return false;
    if (!cHost.InitializeDIB(marco.width(), marco.height())) return false;
    QPainter* pintor = cHost.LoadDIBinDC(true);
    if (pintor) {
        pintor->save();
        // The drawing's bounds may start away from the origin, so it is shifted to put its
        // top-left corner at 0, 0.
        pintor->translate(-marco.topLeft());
        pintor->drawPicture(0, 0, dibujo);
        pintor->restore();
    }
    cHost.LoadDIBinDC(false);
    const uint8_t* p = cHost.BitsPointer();
    bool transparente = false;
    // The search stops at the first pixel that is not fully opaque, as one is enough to set the
    // alpha flag.
    for (size_t i = 0, n = size_t(cHost.width()) * size_t(cHost.Height()); i < n && !transparente; ++i)
        transparente = p[i * 4 + 3] != 255;
    cHost.Alpha(transparente);
    cHost.ImageType(c32bppDIB::kMetarchivo);
    return true;
}

}  // namespace telarin

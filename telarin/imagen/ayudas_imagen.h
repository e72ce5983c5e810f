#pragma once
// Small helpers of the image engine: row sizes, byte order, grey weights, the
// alpha classification of 32-bit pixels, regions from the alpha channel and the
// platform's picture loader.
#include <QImage>
#include <QRegion>

#include <cstddef>
#include <cstdint>

namespace telarin {

class c32bppDIB;

// BytesImagen of one row of `bits` bits per pixel and `ancho` pixels, padded to a
// multiple of 4. -1 when the row does not fit in a signed 32-bit number.
int64_t ScanWidth(int bits, int64_t ancho);

// The value with its four bytes in reverse order.
uint32_t SwapLong(uint32_t valor);

// Big-endian 32-bit value at p (PNG integers).
inline uint32_t LeerBE32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t LeerLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t LeerLE32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Weights of red, green and blue for a grey formula: -1 colour (1, 1, 1),
// 1 to 7 the fixed mixes, 0 and anything else the usual 0.299, 0.587, 0.114.
void GrayscaleWeights(int fórmula, float& rojo, float& verde, float& azul);

// Kinds of alpha that ScanPaletteAlpha tells apart (the values of ImageType).
enum : int { kSinAlfa = 1, kAlfaDirecto = 6, kAlfaPremultiplicado = 7 };

// Classifies the alpha of `cuenta` 32-bit pixels (blue, green, red, alpha).
// `tipo` -1 makes no scan (no alpha). Otherwise all alpha 0 or all 255 is no
// alpha; any transparent pixel with colour, or a colour byte above its alpha,
// is straight alpha; else premultiplied. With `corregir`, no alpha sets every
// alpha byte to 255 and straight alpha is premultiplied in place.
// Returns the kind (1, 6 or 7); `alfa` is false for 1, true for 6 and 7.
int ScanPaletteAlpha(uint8_t* pixeles, size_t cuenta, bool corregir, bool& alfa, int tipo);

// Region of the non-transparent pixels of an image: style 0 one bounding
// rectangle, 1 one run per row, 2 every run. An image without Alpha gives its
// whole rectangle; no image or another style gives an empty region.
QRegion CreateRegionFromAlpha(const c32bppDIB& imagen, int estilo);

// Kinds of picture the platform's loader reports.
enum class TipoImagenSistema { Ninguna = 0, MapaBits = 1, Metarchivo = 2, Icono = 3, MetarchivoMejorado = 4 };

// The platform's picture loader for the formats a desktop picture loader reads
// (BMP, JPEG, GIF, ICO and CUR). False when the bytes are none of them or do
// not decode.
bool PictureFromBytes(const uint8_t* datos, size_t tamaño, QImage& imagen, TipoImagenSistema& tipo);

// Pixels above which the readers refuse a picture: the limit of the PNG
// header check (width x 32 x height must fit in a signed 32-bit number).
constexpr int64_t kMáximoPíxeles = 67108863;

// Rounds to the nearest integer, halves to even.
int RedondearPar(double valor);

}  // namespace telarin

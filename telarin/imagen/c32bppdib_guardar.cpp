// Saving of c32bppDIB: a bitmap file image (24 or 32 bits) and PNG.
#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"
#include "telarin/imagen/cgdiplus.h"
#include "telarin/imagen/cpngwriter.h"

#include <cstring>
#include <limits>
#include <new>

namespace telarin {

namespace {
// Writing byte by byte gives little-endian fields on any machine: 0x4D42 becomes 42 4D, the
// letters BM.
void Poner16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Poner32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

// Without an image outStream is left alone; the later failures empty it.
bool c32bppDIB::SaveToStream(BytesImagen& outStream) {
    if (!Handle()) return false;
    const int bits = alfa_ ? 32 : 24;
    const int64_t fila = ScanWidth(bits, ancho_);
    const int64_t tamaño = fila < 0 ? -1 : fila * alto_;
    // The sizes are computed in 64 bits and must fit a positive 32-bit integer with the 54 header
    // bytes.
    if (fila < 0 || tamaño + 54 > std::numeric_limits<int32_t>::max()) {
        outStream.clear();
        return false;
    }
    try {
        // The zero fill also sets the header fields not written below, among them compression,
        // where 0 means uncompressed.
        outStream.assign(size_t(tamaño) + 54, 0);
    } catch (const std::bad_alloc&) {
        outStream.clear();
        return false;
    }
    uint8_t* p = outStream.data();
    Poner16(p, 0x4D42);
    Poner32(p + 2, uint32_t(tamaño + 54));
    Poner32(p + 10, 54);
    Poner32(p + 14, 40);
    Poner32(p + 18, uint32_t(ancho_));
    // A positive height declares bottom-up rows, the order already in memory, so nothing is
    // flipped.
    Poner32(p + 22, uint32_t(alto_));
    Poner16(p + 26, 1);
    Poner16(p + 28, uint32_t(bits));
    Poner32(p + 34, uint32_t(tamaño));
    if (bits == 32) {
        // Rows of 4-byte pixels need no padding and are copied whole, with colours still
        // premultiplied.
        std::memcpy(p + 54, píxeles_.data(), píxeles_.size());
    } else {
        BytesImagen filas;
        // The size test keeps the memcpy within the space reserved from tamaño.
        if (!GetDIBbits(filas, true, false, true, true, 0, 0, 0, 0, true) || filas.size() != size_t(tamaño)) {
            outStream.clear();
            return false;
        }
        std::memcpy(p + 54, filas.data(), filas.size());
    }
    return true;
}

bool c32bppDIB::SaveToStream_PNG(BytesImagen& outStream) {
    if (!Handle()) return false;
    // The engine's own encoder first; without zlib the platform's encoder.
    if (cPNGwriter().WritePNG(*this, QString(), outStream)) return true;
    return cGDIPlus().SaveToPNG(QString(), outStream, *this, token_);
}

}  // namespace telarin

/*
 * Turns the first image of GIF data into 32-bit pixels, bottom row first. LoadStream holds the
 * caller's bytes in `d_` and `n_` just for the length of the call, and the other methods read them
 * there. ParseGif walks the blocks up to the image, settles the colour table and transparent
 * index, and passes their positions to RenderFirstFrame. That bounds the frame size, has the LZW
 * data unpacked into palette indices, and maps these to colours and rows.
 */
#include "telarin/imagen/cgifparser.h"

#include "telarin/imagen/ayudas_imagen.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace telarin {

bool cGIFparser::LoadStream(const uint8_t* datos, size_t tamaño, c32bppDIB& cHost) {
    d_ = datos;
    // Null data counts as length 0, so ParseGif refuses it before reading a byte.
    n_ = datos ? tamaño : 0;
    const Resultado r = ParseGif(cHost);
    d_ = nullptr;
    n_ = 0;
    // Damage found after the signature still counts as a GIF, with the host emptied. A NoEsGIF
    // result returns false before the host has been touched.
    if (r == Resultado::Error) {
        cHost.DestroyDIB();
        return true;
    }
    return r == Resultado::Aceptado;
}

// Expects `pos` on a length byte and leaves it just past the closing zero: the bytes 02 AA BB 00
// move it by 4. On false, `pos` has no useful value.
bool cGIFparser::SkipSubBlocks(size_t& pos) const {
    for (;;) {
        if (pos >= n_) return false;
        const size_t largo = d_[pos];
        ++pos;
        if (largo == 0) return true;
        // Comparing with what remains, instead of adding to `pos`, cannot overflow.
        if (largo > n_ - pos) return false;
        pos += largo;
    }
}

cGIFparser::Resultado cGIFparser::ParseGif(c32bppDIB& imagen) {
    if (n_ < 6) return Resultado::NoEsGIF;
    char firma[7] = {};
    for (int i = 0; i < 6; ++i) firma[i] = char(std::tolower(d_[i]));
    if (std::strcmp(firma, "gif89a") != 0 && std::strcmp(firma, "gif87a") != 0) return Resultado::NoEsGIF;
    // Six signature bytes and seven of screen description come before any table or block.
    if (n_ < 13) return Resultado::Error;
    size_t colores = 0, posiciónTabla = 0;
    size_t pos = 13;
    // The low three bits give the table size as a power of two: 7 means 256 colours, 768 bytes, so
    // the blocks start at 781.
    if (d_[10] & 0x80) {
        colores = size_t(1) << ((d_[10] & 7) + 1);
        posiciónTabla = 13;
        pos = 13 + 3 * colores;
    }
    int índiceTransparente = -1;
    for (;;) {
        if (pos >= n_) return Resultado::Error;
        const uint8_t b = d_[pos];
        // Stray zero bytes between blocks are tolerated.
        if (b == 0) {
            ++pos;
            continue;
        }
        if (b != 0x21) break;
        if (pos + 1 >= n_) return Resultado::Error;
        const uint8_t etiqueta = d_[pos + 1];
        // The byte after the label is the length of a first fixed block, with the sub-blocks
        // behind it. The sum may pass the end of the data; SkipSubBlocks catches that.
        if (etiqueta == 0xFF) {
            if (pos + 2 >= n_) return Resultado::Error;
            pos += 3 + size_t(d_[pos + 2]);
            if (!SkipSubBlocks(pos)) return Resultado::Error;
        } else if (etiqueta == 0xF9) {
            // Bit 0 of the flags says whether the index at pos + 6 counts. A later extension
            // replaces an earlier one, even back to -1 for no transparency. The block is 8 bytes
            // long, closing zero included.
            if (pos + 6 >= n_) return Resultado::Error;
            índiceTransparente = (d_[pos + 3] & 1) ? int(d_[pos + 6]) : -1;
            pos += 8;
        } else {
            pos += 2;
            if (!SkipSubBlocks(pos)) return Resultado::Error;
        }
    }
    if (d_[pos] != 0x2C) return Resultado::NoEsGIF;
    const size_t descriptor = pos;
    if (descriptor + 10 > n_) return Resultado::Error;
    const uint8_t empaquetado = d_[descriptor + 9];
    size_t datos = descriptor + 10;
    // A table of the image's own replaces the global one altogether, and pushes the image data
    // back by its length.
    if (empaquetado & 0x80) {
        colores = size_t(1) << ((empaquetado & 7) + 1);
        posiciónTabla = datos;
        datos += 3 * colores;
    }
    // The minimum code size, then the sub-blocks of the image data.
    size_t fin = datos + 1;
    if (datos >= n_ || !SkipSubBlocks(fin)) return Resultado::Error;
    if (fin - descriptor < 4 || colores == 0) return Resultado::NoEsGIF;
    if (posiciónTabla + 3 * colores > n_) return Resultado::Error;
    return RenderFirstFrame(índiceTransparente, posiciónTabla, colores, descriptor, datos, fin - datos - 1, imagen)
               ? Resultado::Aceptado
               : Resultado::Error;
}

namespace {

// LZW decoding of GIF image data into palette indices. Stops at the end code, at
// the end of the data or when every pixel is filled; a code that is not yet in
// the table ends the decode, leaving the rest of the pixels at index 0.
void DecodificarLZW(const uint8_t* d, size_t n, size_t pos, int tamañoMínimo, std::vector<uint8_t>& índices) {
    // The limit of 11 keeps the first code width, one bit more, within the 12 bits that the
    // 4096-entry tables allow.
    if (tamañoMínimo < 1 || tamañoMínimo > 11) return;
    const int limpiar = 1 << tamañoMínimo, finCódigos = limpiar + 1;
    // Each code stands for a string, kept as the code of its beginning plus its last index;
    // `primero` saves walking the chain to find its first index. The stack has one place more than
    // the longest string, for the index added when a code is used while being defined.
    uint16_t prefijo[4096];
    uint8_t sufijo[4096];
    uint8_t primero[4096];
    uint8_t pila[4097];
    for (int i = 0; i < limpiar; ++i) {
        prefijo[i] = 0xFFFF;
        sufijo[i] = uint8_t(i);
        primero[i] = uint8_t(i);
    }
    // For minimum size 2, code 4 clears, 5 ends, 6 is the first free one, and codes start 3 bits
    // wide.
    int tamañoCódigo = tamañoMínimo + 1, siguiente = limpiar + 2, anterior = -1;
    uint32_t búfer = 0;
    int bits = 0;
    size_t salida = 0;
    const size_t total = índices.size();
    size_t restanteBloque = 0;
    while (salida < total) {
        // Codes are packed low bits first and may straddle sub-blocks, so length bytes are taken
        // out here as they come up. At most 11 bits are left over before a byte is added, so 32
        // bits suffice.
        while (bits < tamañoCódigo) {
            if (restanteBloque == 0) {
                if (pos >= n) return;
                restanteBloque = d[pos++];
                if (restanteBloque == 0) return;
            }
            if (pos >= n) return;
            búfer |= uint32_t(d[pos++]) << bits;
            bits += 8;
            --restanteBloque;
        }
        const int código = int(búfer & ((1u << tamañoCódigo) - 1));
        búfer >>= tamañoCódigo;
        bits -= tamañoCódigo;
        if (código == limpiar) {
            tamañoCódigo = tamañoMínimo + 1;
            siguiente = limpiar + 2;
            anterior = -1;
            continue;
        }
        if (código == finCódigos) return;
        int actual = código;
        int alto = 0;
        // The first code after a clear must be a plain index; with no previous string there is
        // nothing to add to the table.
        if (anterior < 0) {
            if (código >= limpiar) return;
            índices[salida++] = uint8_t(código);
            anterior = código;
            continue;
        }
        if (código > siguiente || (código == siguiente && siguiente >= 4096)) return;
        // The code being defined right now means the previous string plus its own first index.
        // With minimum size 2, the codes 4, 1, 6 give index 1 and then 1, 1.
        if (código == siguiente) {
            pila[alto++] = primero[anterior];
            actual = anterior;
        }
        // The chain yields the string last index first, hence the stack. A prefix is always a
        // lower code than its entry, so the walk ends at a plain index.
        while (actual >= limpiar) {
            pila[alto++] = sufijo[actual];
            actual = prefijo[actual];
        }
        pila[alto++] = uint8_t(actual);
        const uint8_t primeroActual = uint8_t(actual);
        while (alto > 0 && salida < total) índices[salida++] = pila[--alto];
        if (siguiente < 4096) {
            prefijo[siguiente] = uint16_t(anterior);
            sufijo[siguiente] = primeroActual;
            primero[siguiente] = primero[anterior];
            ++siguiente;
            // Codes widen as soon as the next free one no longer fits: at 8, from 3 bits to 4. At
            // 12 bits the width stays, and a full table is used as it is until a clear.
            if (siguiente == (1 << tamañoCódigo) && tamañoCódigo < 12) ++tamañoCódigo;
        }
        anterior = código;
    }
}

}  // namespace

bool cGIFparser::RenderFirstFrame(int índiceTransparente, size_t posiciónTabla, size_t colores, size_t descriptor,
                                  size_t datosImagen, size_t bytesDatos, c32bppDIB& imagen) {
    const int ancho = LeerLE16(d_ + descriptor + 5), alto = LeerLE16(d_ + descriptor + 7);
    if (ancho == 0 || alto == 0 || int64_t(ancho) * alto > kMáximoPíxeles) return false;
    // Every LZW code gives at most 4096 pixels and takes at least minimum code
    // size + 1 bits: a frame larger than its data can fill is refused before
    // its memory is taken.
    const int mínimo = std::clamp(int(d_[datosImagen]), 1, 11);
    // 100 data bytes at minimum size 8 allow 89 codes, or 364544 pixels: a 600 x 600 frame passes,
    // 700 x 700 does not. Counting the length bytes as data only loosens the bound.
    const int64_t códigos = int64_t(bytesDatos) * 8 / (mínimo + 1) + 1;
    if (int64_t(ancho) * alto > códigos * 4096) return false;
    const bool entrelazado = d_[descriptor + 9] & 0x40;
    std::vector<uint8_t> índices;
    try {
        índices.assign(size_t(ancho) * size_t(alto), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    DecodificarLZW(d_, n_, datosImagen + 1, d_[datosImagen], índices);
    if (!imagen.InitializeDIB(ancho, alto)) return false;
    // Rows of an interlaced image come in four passes.
    std::vector<int> filaDe(size_t(alto), 0);
    if (entrelazado) {
        // With 10 rows the data order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. The passes
        // meet each row exactly once, so `k` stays within the vector.
        static const int inicio[4] = {0, 4, 2, 1}, paso[4] = {8, 8, 4, 2};
        int k = 0;
        for (int p = 0; p < 4; ++p)
            for (int y = inicio[p]; y < alto; y += paso[p]) filaDe[size_t(k++)] = y;
    } else {
        for (int y = 0; y < alto; ++y) filaDe[size_t(y)] = y;
    }
    const uint8_t* tabla = d_ + posiciónTabla;
    uint8_t* bits = imagen.BitsPointer();
    for (int k = 0; k < alto; ++k) {
        const uint8_t* fuente = índices.data() + size_t(k) * size_t(ancho);
        uint8_t* destino = bits + size_t(alto - 1 - filaDe[size_t(k)]) * size_t(ancho) * 4;
        for (int x = 0; x < ancho; ++x, destino += 4) {
            const int índice = fuente[x];
            // Transparent pixels keep what InitializeDIB left there.
            if (índice == índiceTransparente) continue;
            // An index past the table gets no colour but still becomes opaque. Table entries are
            // red, green, blue; pixels are stored the other way round.
            if (size_t(índice) < colores) {
                const uint8_t* c = tabla + size_t(índice) * 3;
                destino[0] = c[2];
                destino[1] = c[1];
                destino[2] = c[0];
            }
            destino[3] = 255;
        }
    }
    // A declared transparent index is enough to report alpha, even if no pixel uses it.
    imagen.Alpha(índiceTransparente >= 0);
    imagen.ImageType(c32bppDIB::kGIF);
    return true;
}

}  // namespace telarin

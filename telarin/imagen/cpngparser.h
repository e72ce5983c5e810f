#pragma once
// The engine's PNG reader: signature, chunks with CRC-32 (checked when the zlib
// library is loaded), zlib-compressed scanlines inflated by the own decoder a
// block of rows at a time, straight into unfiltering and conversion (no buffer
// of the whole image), the five filter types, Adam7 interlace, every colour type
// and bit depth the standard allows, tRNS transparency. Gamma, colour-profile,
// background and text chunks are skipped: no colour correction is applied.
//
// The result tells whether the data is PNG (it begins with the signature);
// whether a picture was decoded is told by the host, which holds an image only
// on success.
#include "telarin/imagen/c32bppdib.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace telarin {

struct BibliotecaZlib;
class FilasInfladas;

class cPNGparser {
public:
    bool LoadStream(const uint8_t* datos, size_t tamaño, c32bppDIB& dibClass);
    bool LoadStream(const BytesImagen& Stream, c32bppDIB& dibClass, size_t streamOffset = 0, size_t streamLength = 0);
    bool LoadFile(const QString& FileName, c32bppDIB& dibClass);

private:
    bool ReadPNG(const uint8_t* datos, size_t tamaño);
    bool ChunkCRCMatches(const uint8_t* tipo, size_t largo, uint32_t guardado) const;
    bool ReadHeaderChunk(const uint8_t* datos, size_t largo, uint32_t crc);
    bool ReadPaletteChunk(const uint8_t* datos, size_t largo, uint32_t crc);
    void ReadTransparencyChunk(const uint8_t* datos, size_t largo, uint32_t crc);
    uint64_t InflatedSize() const;
    bool DecodeImageData(const uint8_t* idat, size_t tamaño);
    void FillDefaultPalette();
    // The host pixel of every sample value of palette and grey images.
    void PrepararTabla();
    // Inflates, unfilters and converts the rows a few at a time, pass by pass;
    // false at any fault.
    bool DecodificarFilas(FilasInfladas& fuente);
    // Converts row `k` of a pass, its filter byte removed, into the host's pixels.
    bool ConvertirFila(const uint8_t* s, int pasada, size_t k);

    int BitsPorPíxel() const;
    int BytesPorPíxel() const;
    size_t RowByteCount(int64_t píxeles) const { return size_t((int64_t(BitsPorPíxel()) * píxeles + 7) / 8); }

    int ImageWidth = 0;
    int ImageHeight = 0;
    int BitDepth = 0;
    int ColorType = 0;
    int InterlaceMethod = 0;
    bool cabeceraLeída_ = false;
    BytesImagen PaletteBytes;
    BytesImagen TransBytes;
    int32_t TransKey = -1;
    uint32_t tabla_[256] = {};
    unsigned entradasTabla_ = 0;
    const BibliotecaZlib* zlib_ = nullptr;
    c32bppDIB* Host = nullptr;
};

}  // namespace telarin

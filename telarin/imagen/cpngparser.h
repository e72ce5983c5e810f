#pragma once
// The engine's PNG reader: signature, chunks with CRC-32 (checked when the zlib
// library is loaded), zlib-compressed scanlines inflated by the library or by the
// own decoder, the five filter types, Adam7 interlace, every colour type and bit
// depth the standard allows, tRNS transparency. Gamma, colour-profile,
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
    bool DecodeImageData(const BytesImagen& idat);
    void FillDefaultPalette();
    bool DecodeSequential(uint8_t* datos, size_t tamaño);
    bool DecodeAdam7(uint8_t* datos, size_t tamaño);
    // Undoes the filters of rows `desde` .. `hasta` - 1 of a pass whose rows of
    // `largo` bytes (filter byte included) start at `datos`, in place; false at an
    // unknown filter type when `estricto`.
    bool Desfiltrar(uint8_t* datos, size_t desde, size_t hasta, size_t largo, bool estricto) const;
    // Converts rows `desde` .. `hasta` - 1 of a pass into the host's pixels.
    bool ConvertirPasada(const uint8_t* datos, int pasada, size_t desde, size_t hasta, size_t largo);
    // Both, a block of rows at a time, so that rows are converted while in cache.
    bool DecodificarPasada(uint8_t* datos, int pasada, size_t filas, size_t largo, bool estricto);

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
    const BibliotecaZlib* zlib_ = nullptr;
    c32bppDIB* Host = nullptr;
};

}  // namespace telarin

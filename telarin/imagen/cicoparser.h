#pragma once
// Icon and cursor reader (ICO and CUR files): a directory of images, each a
// device-independent bitmap with an AND mask, or a whole PNG. From a file with
// several images it picks the one nearest to a wanted size and bit depth.
#include "telarin/imagen/c32bppdib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace telarin {

class cICOparser {
public:
    // Entries are numbered from 1.
    int Height(int entrada) const;
    int width(int entrada) const;
    bool IsIconPNG(int entrada) const;
    int bitDepth(int entrada) const;
    int IconCount() const { return int(directorio_.size()); }
    int ColorCount(int entrada) const;
    int64_t ColorByteOffset(int entrada) const;
    bool EsCursor() const { return tipo_ == 2; }

    // Reads the directory of the range and, with a host, the entry nearest to the
    // wanted size and depth (0 means 32). False refuses the data (not an icon or
    // cursor this reader can use); true with an empty host when the chosen entry
    // cannot be decoded.
    bool LoadStream(const uint8_t* datos, size_t tamaño, int desiredWidth, int desiredHeight, c32bppDIB* cHost,
                    int icoBitDepth);

    int BestIconEntry(int ancho, int alto, int bits) const;

private:
    struct Entrada {
        uint8_t ancho = 0, alto = 0;
        uint16_t planos = 0, bits = 0;
        uint32_t tamaño = 0, desplazamiento = 0;
        uint32_t cabecera = 0;  // the first 32-bit value of the image data (a bitmap header's size)
    };
    int64_t ColorBytesLength(int entrada) const;
    int64_t MaskBytesLength(int entrada) const;
    int64_t MaskOffset(int entrada) const;
    bool CheckPngEntry(int entrada);
    bool DecodificarMapaBits(int entrada, c32bppDIB& imagen) const;
    void ApplyAlphaMask(int entrada, c32bppDIB& imagen) const;
    const Entrada& E(int entrada) const { return directorio_[size_t(entrada - 1)]; }
    Entrada& E(int entrada) { return directorio_[size_t(entrada - 1)]; }
    bool Válida(int entrada) const { return entrada >= 1 && entrada <= IconCount(); }

    std::vector<Entrada> directorio_;
    int tipo_ = 0;
    const uint8_t* d_ = nullptr;
    size_t n_ = 0;
};

}  // namespace telarin

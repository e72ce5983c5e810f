#pragma once
// GIF reader: the first image of a GIF87a or GIF89a file, at its own size, with
// the transparent colour of the last graphic control extension before it.
// The LZW data is decoded here, interlaced rows put in their places.
#include "telarin/imagen/c32bppdib.h"

#include <cstddef>
#include <cstdint>

namespace telarin {

class cGIFparser {
public:
    // True when the data is a GIF this reader takes on: the image then holds its
    // first frame, or is empty after an error in the data. False when the data
    // is not a GIF it can use (no signature, no image, no colour table).
    bool LoadStream(const uint8_t* datos, size_t tamaño, c32bppDIB& cHost);

private:
    enum class Resultado { NoEsGIF, Aceptado, Error };
    Resultado ParseGif(c32bppDIB& imagen);
    bool SkipSubBlocks(size_t& pos) const;
    bool RenderFirstFrame(int índiceTransparente, size_t posiciónTabla, size_t colores, size_t descriptor,
                          size_t datosImagen, size_t bytesDatos, c32bppDIB& imagen);

    const uint8_t* d_ = nullptr;
    size_t n_ = 0;
};

}  // namespace telarin

#pragma once
// BMP reader: reads 32-bit uncompressed BMP data itself so that an alpha channel
// in the file survives, and hands everything else (BMP of other depths or with
// compression, JPEG, GIF, ICO) to the platform's picture loader. It also turns
// picture objects (a QImage bitmap or a QPicture drawing) into the image.
#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"

#include <QImage>
#include <QPicture>

#include <cstddef>
#include <cstdint>

namespace telarin {

class cBMPparser {
public:
    bool LoadStream(const uint8_t* datos, size_t tamaño, c32bppDIB& cHost);
    // A bitmap as a bitmap object: 32-bit pixels keep their alpha (classified),
    // any other depth becomes opaque with ImageType 1.
    bool ConvertirMapaBits(const QImage& mapa, c32bppDIB& cHost);
    // A picture from the picture loader: drawn onto the image, then made opaque;
    // ImageType is the picture's kind (1 bitmap, 3 icon).
    bool ConvertstdPicTo32bpp(const QImage& imagen, TipoImagenSistema tipo, c32bppDIB& cHost);
    // A recorded drawing: drawn onto a transparent image, the undrawn part stays
    // transparent; ImageType 2.
    bool ConvertstdPicTo32bpp(const QPicture& dibujo, c32bppDIB& cHost);
};

}  // namespace telarin

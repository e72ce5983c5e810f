#pragma once
// The engine's door to the platform's imaging (QImage, QImageReader,
// QImageWriter and QPainter): drawing an image with interpolation, mirroring,
// rotation, opacity, grey scale and lightness; decoding any picture format the
// platform reads; encoding PNG with the platform's encoder.
//
// The platform needs no session, so a token is only a marker that a caller
// holds one (0 none); every operation works with or without it.
#include "telarin/imagen/c32bppdib.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace telarin {

class cGDIPlus {
public:
    // True when the platform's imaging can be used; with `KeepToken` the token
    // receives a non-zero marker.
    bool isGDIplusOk(uint32_t& gdiToken, bool KeepToken);
    // Encodes the image as PNG into a file (a name) or into `outStream` (no name).
    bool SaveToPNG(const QString& FileName, BytesImagen& outStream, c32bppDIB& cHost, uint32_t GlobalToken);
    // Draws the source rectangle of `imagen` into the destination rectangle.
    // Negative destination sizes mirror (the source rectangle is then measured
    // on the mirrored picture); a non-zero angle turns the picture clockwise
    // about the centre of the destination rectangle; grey formula (-1 colour),
    // lightness (percent) and opacity (percent) act as one colour matrix.
    bool RenderGDIplus(const c32bppDIB& imagen, QPainter* destino, float ángulo, int opacidad, int dstX, int dstY,
                       int dstAncho, int dstAlto, int srcX, int srcY, int srcAncho, int srcAlto, bool altaCalidad,
                       int gris, uint32_t token, float luz);
    // Decodes a picture from a file (a name) or from bytes into `imagen`
    // (ImageType 10). False leaves the image as it was when nothing decoded.
    bool LoadPictureGDIplus(const QString& FileName, const uint8_t* datos, size_t tamaño, c32bppDIB& imagen,
                            uint32_t token);
};

}  // namespace telarin

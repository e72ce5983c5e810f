#pragma once
// Reads what the PDF writer needs of a JPEG file without decoding it: the
// size in pixels, the colour space and the density unit. The file itself
// becomes the image's stream.
#include <QByteArray>
#include <QString>

namespace telarin::pdf {

struct ImagenJpeg {
    int ancho = 0, alto = 0;      // pixels
    int componentes = 0;          // 1 grey, 3 RGB, 4 CMYK
    int bits = 8;
    bool progresiva = false;
    bool adobe = false;           // Adobe segment: CMYK stored inverted
    int unidadDensidad = -1;      // 0 dots, 1 per inch, 2 per cm; -1 without a JFIF segment
    QByteArray datos;             // the whole file

    QString EspacioColor() const;  // DeviceGray, DeviceRGB or DeviceCMYK
};

// Walks the marker segments up to the start of scan. False with a message in
// `error` for a file that is not a whole baseline or progressive JPEG of 8 bits
// per sample with 1, 3 or 4 components (truncated, another format, 12 bits,
// lossless or arithmetic coding, a size its coded data cannot hold).
bool LeerJpeg(const QByteArray& datos, ImagenJpeg& imagen, QString& error);

}  // namespace telarin::pdf

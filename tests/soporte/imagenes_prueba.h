#pragma once
// Pictures that tests write: into the folder of the test program (inside the
// build folder), so that two builds on one machine never write the same file,
// and small measures of what a picture shows.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <functional>

namespace pruebas {

// <test program's folder>/<nombre>.
inline QString RutaImagen(const QString& nombre) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(nombre);
}

// Writes the picture there; false when it could not be written.
inline bool GuardarImagen(const QImage& imagen, const QString& nombre) {
    return !imagen.isNull() && imagen.save(RutaImagen(nombre), "PNG");
}

// The largest difference of one channel between two colours.
inline int DistanciaColor(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How many pixels of the area (the whole picture when empty) pass the test.
inline int ContarPíxeles(const QImage& imagen, const std::function<bool(QRgb)>& prueba, QRect área = {}) {
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    if (área.isNull()) área = img.rect();
    área &= img.rect();
    int n = 0;
    for (int y = área.top(); y <= área.bottom(); ++y)
        for (int x = área.left(); x <= área.right(); ++x)
            if (prueba(img.pixel(x, y))) ++n;
    return n;
}

// Pixels of the area that differ from the colour by more than the margin.
inline int PíxelesDistintos(const QImage& imagen, QRgb color, int margen, QRect área = {}) {
    return ContarPíxeles(imagen, [&](QRgb p) { return DistanciaColor(p, color) > margen; }, área);
}

}  // namespace pruebas

#pragma once
// pcMemDC: an off-screen surface filled once from a picture (usually a skin of
// the library) from which owner-drawn controls copy rectangular pieces: plainly,
// stretched, or with magenta, RGB(255, 0, 255), as the transparent key.
// The surface only grows; growing re-creates it and loses its contents.
#include <QImage>

class QPainter;

namespace telarin {

class pcMemDC {
public:
    pcMemDC() = default;

    int width() const { return ancho_; }
    // Only grows: a larger value re-creates the surface with (value, Height).
    void setWidth(int valor);
    int Height() const { return alto_; }
    void setHeight(int valor);
    // The surface itself, for callers that draw into it or copy from it directly;
    // null while there is none.
    QImage* hDC() { return superficie_.isNull() ? nullptr : &superficie_; }
    const QImage& Superficie() const { return superficie_; }

    // Grows the surface to the picture's size (width first, then height) and
    // copies the whole picture to (0, 0).
    void CreateFromPicture(const QImage& picture);
    // Copies the piece (xSrc, ySrc, widthSrc, heightSrc) unscaled to (xDst, yDst);
    // widthSrc <= 0 and heightSrc <= 0 mean the stored width and height. With
    // useMask the destination stays wherever the source is exactly magenta.
    void Draw(QPainter& hDC, int xSrc, int ySrc, int widthSrc, int heightSrc, int xDst, int yDst,
              bool useMask) const;
    // Copies the piece stretched or shrunk to (xDst, yDst, widthDst, heightDst),
    // plainly, with the painter's own scaling mode.
    void StretchDraw(QPainter& hDC, int xDst, int yDst, int widthDst, int heightDst, int xSrc, int ySrc,
                     int widthSrc, int heightSrc) const;

private:
    void Crear(int w, int h);

    QImage superficie_;
    int ancho_ = 0;
    int alto_ = 0;
};

}  // namespace telarin

#include "telarin/pintores/pcmemdc.h"

#include <QPainter>

namespace telarin {

void pcMemDC::Crear(int w, int h) {
    superficie_ = QImage();
    ancho_ = alto_ = 0;
    if (w <= 0 || h <= 0) {
        // A surface needs both sides; keep the size asked so far for the other setter.
        ancho_ = std::max(w, 0);
        alto_ = std::max(h, 0);
        return;
    }
    QImage nueva(w, h, QImage::Format_RGB32);
    if (nueva.isNull()) return;  // could not be made: no surface, size 0
    nueva.fill(Qt::black);
    superficie_ = nueva;
    ancho_ = w;
    alto_ = h;
}

void pcMemDC::setWidth(int valor) {
    if (valor > ancho_) Crear(valor, alto_);
}

void pcMemDC::setHeight(int valor) {
    if (valor > alto_) Crear(ancho_, valor);
}

void pcMemDC::CreateFromPicture(const QImage& picture) {
    if (picture.isNull()) return;
    setWidth(picture.width());
    setHeight(picture.height());
    if (superficie_.isNull()) return;
    QPainter p(&superficie_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
}

void pcMemDC::Draw(QPainter& hDC, int xSrc, int ySrc, int widthSrc, int heightSrc, int xDst, int yDst,
                   bool useMask) const {
    if (superficie_.isNull()) return;
    if (widthSrc <= 0) widthSrc = ancho_;
    if (heightSrc <= 0) heightSrc = alto_;
    const QImage pieza = superficie_.copy(xSrc, ySrc, widthSrc, heightSrc);
    if (!useMask) {
        hDC.drawImage(xDst, yDst, pieza);
        return;
    }
    // The key colour becomes fully transparent, every other pixel fully opaque,
    // so the destination is kept exactly where the key was and nowhere else.
    QImage conClave = pieza.convertToFormat(QImage::Format_ARGB32);
    const QRgb clave = qRgb(255, 0, 255);
    for (int y = 0; y < conClave.height(); ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(conClave.scanLine(y));
        for (int x = 0; x < conClave.width(); ++x)
            if ((fila[x] | 0xFF000000u) == clave) fila[x] = 0;
    }
    hDC.drawImage(xDst, yDst, conClave);
}

void pcMemDC::StretchDraw(QPainter& hDC, int xDst, int yDst, int widthDst, int heightDst, int xSrc, int ySrc,
                          int widthSrc, int heightSrc) const {
    if (superficie_.isNull()) return;
    if (widthSrc <= 0) widthSrc = ancho_;
    if (heightSrc <= 0) heightSrc = alto_;
    if (widthDst <= 0 || heightDst <= 0) return;
    hDC.drawImage(QRect(xDst, yDst, widthDst, heightDst), superficie_, QRect(xSrc, ySrc, widthSrc, heightSrc));
}

}  // namespace telarin

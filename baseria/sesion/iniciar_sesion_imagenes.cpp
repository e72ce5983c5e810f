/*
 * Paints the pictures of the login window with QPainter calls, so no image file is loaded.
 * ImagenBotónInicio prepares a transparent canvas of 28 by 28 and hands its painter to the one
 * helper that matches the index. The helpers draw in fixed coordinates of that canvas around its
 * centre (14, 14), so a change of canvas size means new coordinates in them. The window background
 * is painted straight onto the caller's painter, while the splash is returned as a finished
 * pixmap; both use the same pair of blues.
 */
#include "baseria/sesion/iniciar_sesion_imagenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace baseria {

namespace {

const QColor kAzul(0x1F, 0x4E, 0x79);
const QColor kVerde(0x2E, 0x8B, 0x57);
const QColor kRojo(0xC0, 0x39, 0x2B);
const QColor kGris(0x55, 0x5F, 0x6B);
const QColor kÁmbar(0xD9, 0x8C, 0x1F);

// The round cap also shapes single points: drawPoint in Lista gives a round dot as wide as the
// pen.
QPen Trazo(const QColor& c, double ancho = 2.4) { return QPen(c, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Entrar(QPainter& p) {
    // A door with an arrow going in.
    p.setPen(Trazo(kAzul));
    p.drawPolyline(QPolygonF({QPointF(14, 5), QPointF(23, 5), QPointF(23, 23), QPointF(14, 23)}));
    p.setPen(Trazo(kVerde, 2.8));
    p.drawLine(QPointF(4, 14), QPointF(17, 14));
    p.drawPolyline(QPolygonF({QPointF(12, 9), QPointF(17, 14), QPointF(12, 19)}));
}

void Cancelar(QPainter& p) {
    p.setPen(Trazo(kRojo, 2.2));
    p.drawEllipse(QPointF(14, 14), 10, 10);
    p.setPen(Trazo(kRojo, 2.8));
    p.drawLine(QPointF(10, 10), QPointF(18, 18));
    p.drawLine(QPointF(18, 10), QPointF(10, 18));
}

void Nube(QPainter& p) {
    QPainterPath nube;
    nube.addEllipse(QPointF(10, 16), 5.5, 5.5);
    nube.addEllipse(QPointF(16, 12), 7, 7);
    nube.addEllipse(QPointF(21, 17), 4.5, 4.5);
    // Fills the gap under the circles: it ends at y 21.5, where both outer circles end too (16 +
    // 5.5 and 17 + 4.5), so the cloud has a flat base.
    nube.addRect(QRectF(10, 16, 11, 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5D, 0x9C, 0xEC));
    // simplified() merges the four overlapping shapes into one outline; under the path's default
    // odd-even fill, the overlaps would otherwise show as holes.
    p.drawPath(nube.simplified());
    p.setPen(Trazo(Qt::white, 2.2));
    p.drawLine(QPointF(15.5, 21), QPointF(15.5, 13));
    p.drawPolyline(QPolygonF({QPointF(12.5, 16), QPointF(15.5, 13), QPointF(18.5, 16)}));
}

void Capacitación(QPainter& p) {
    // An open book.
    p.setPen(Trazo(kÁmbar, 2.2));
    p.drawPolyline(QPolygonF({QPointF(14, 8), QPointF(8, 6), QPointF(4, 7), QPointF(4, 21), QPointF(8, 20),
                              QPointF(14, 22)}));
    p.drawPolyline(QPolygonF({QPointF(14, 8), QPointF(20, 6), QPointF(24, 7), QPointF(24, 21), QPointF(20, 20),
                              QPointF(14, 22)}));
    p.drawLine(QPointF(14, 8), QPointF(14, 22));
}

void Engranaje(QPainter& p) {
    p.setPen(Trazo(kGris, 3.2));
    // Eight teeth, 45 degrees apart. Save and restore undo each turn, so the angles do not add up.
    // A tooth starts at 7.5 from the centre and the ring's stroke reaches 6.5 + 1.3 = 7.8, so the
    // two join.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(14, 14);
        p.rotate(i * 45.0);
        p.drawLine(QPointF(0, 7.5), QPointF(0, 10.5));
        p.restore();
    }
    p.setPen(Trazo(kGris, 2.6));
    p.drawEllipse(QPointF(14, 14), 6.5, 6.5);
    p.drawEllipse(QPointF(14, 14), 2, 2);
}

void Regresar(QPainter& p) {
    p.setPen(Trazo(kAzul, 2.8));
    p.drawLine(QPointF(22, 14), QPointF(6, 14));
    p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(6, 14), QPointF(12, 20)}));
}

void Lista(QPainter& p) {
    p.setPen(Trazo(kGris, 2.2));
    for (int i = 0; i < 3; ++i) {
        // The rows fall at y 8, 14 and 20.
        const double y = 8 + i * 6;
        p.drawPoint(QPointF(5, y));
        p.drawLine(QPointF(9, y), QPointF(17, y));
    }
    p.setPen(Trazo(kVerde, 2.6));
    p.drawLine(QPointF(21, 16), QPointF(21, 25));
    p.drawLine(QPointF(16.5, 20.5), QPointF(25.5, 20.5));
}

}  // namespace

QImage ImagenBotónInicio(int índice) {
    QImage img(28, 28, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (índice) {
    case 0: Entrar(p); break;
    case 1: Cancelar(p); break;
    case 2: Nube(p); break;
    case 3: Capacitación(p); break;
    case 4: Engranaje(p); break;
    case 5: Regresar(p); break;
    case 6: Lista(p); break;
    // An unknown index gives a blank transparent picture, not a null one.
    default: break;
    }
    return img;
}

// The title band is painted over the body gradient and takes 23 percent of the height in whole
// pixels: an area 400 high gets a band of 92.
void PintarFondoInicio(QPainter& p, const QRect& área) {
    QLinearGradient fondo(área.topLeft(), área.bottomLeft());
    fondo.setColorAt(0, QColor(0xF7, 0xF9, 0xFB));
    fondo.setColorAt(1, QColor(0xE3, 0xEA, 0xF1));
    p.fillRect(área, fondo);
    // The band behind the title.
    const QRect banda(área.left(), área.top(), área.width(), área.height() * 23 / 100);
    QLinearGradient g(banda.topLeft(), banda.topRight());
    g.setColorAt(0, kAzul);
    g.setColorAt(1, QColor(0x2E, 0x75, 0xB6));
    p.fillRect(banda, g);
    p.setPen(QColor(0x9A, 0xA8, 0xB6));
    // A one-pixel outline extends one pixel past the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges inside the area.
    p.drawRect(área.adjusted(0, 0, -1, -1));
}

QPixmap ImagenPresentación(const QSize& tamaño) {
    QPixmap img(tamaño);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, tamaño.width(), tamaño.height());
    g.setColorAt(0, kAzul);
    g.setColorAt(1, QColor(0x2E, 0x75, 0xB6));
    p.fillRect(img.rect(), g);
    // A few rings as the mark of the program.
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    const QPointF centro(tamaño.width() * 0.78, tamaño.height() * 0.42);
    for (int i = 1; i <= 4; ++i) p.drawEllipse(centro, 14.0 * i, 14.0 * i);
    QFont letra(QStringLiteral("Liberation Sans"));
    // The letters take a seventh of the height but at least 12 pixels: 210 gives 30, and 70 gives
    // 12 instead of 10.
    letra.setPixelSize(std::max(12, tamaño.height() / 7));
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 0, tamaño.width() - 48, tamaño.height() * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Orbelia"));
    return img;
}

}  // namespace baseria

#include "telarin/barras/iconos_barras.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace telarin {

namespace {
constexpr int kLado = 16;

// A transparent canvas: the button lays it on its own mask colour and leaves
// that colour out, so the picture shows on any face and any mask colour.
QImage Lienzo() {
    QImage img(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}
}  // namespace

QImage IconoHerramienta(int índice, bool activo) {
    QImage img = Lienzo();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor tinta = activo ? QColor(0, 90, 200) : QColor(40, 40, 40);
    p.setPen(QPen(tinta, 1));
    switch (índice) {
    case 0:  // refresh: a circular arrow
        p.drawArc(3, 3, 10, 10, 30 * 16, 300 * 16);
        p.setBrush(tinta);
        p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(14, 5), QPointF(10, 6)}));
        break;
    case 1:  // sort: arrow down beside bars
        p.drawLine(4, 2, 4, 13);
        p.drawLine(2, 11, 4, 13);
        p.drawLine(6, 11, 4, 13);
        for (int i = 0; i < 3; ++i) p.drawLine(8, 3 + i * 4, 10 + i * 2, 3 + i * 4);
        break;
    case 2: {  // filter: a funnel
        p.setBrush(tinta);
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(9, 8), QPointF(9, 13), QPointF(7, 13),
                                 QPointF(7, 8)}));
        break;
    }
    case 3:  // reports: a page with lines
        p.drawRect(3, 1, 10, 13);
        for (int y = 4; y <= 11; y += 3) p.drawLine(5, y, 11, y);
        break;
    case 4:  // export: a page and an arrow out
        p.drawRect(2, 2, 8, 11);
        p.drawLine(7, 8, 14, 8);
        p.drawLine(12, 6, 14, 8);
        p.drawLine(12, 10, 14, 8);
        break;
    case 5:  // print: a printer
        p.drawRect(2, 6, 12, 6);
        p.drawRect(4, 2, 8, 4);
        p.fillRect(4, 10, 8, 4, Qt::white);
        p.drawRect(4, 10, 8, 4);
        break;
    case 6:  // selection mode: a grid with one row marked
        p.drawRect(2, 2, 12, 12);
        p.drawLine(2, 6, 14, 6);
        p.drawLine(2, 10, 14, 10);
        p.fillRect(3, 7, 11, 3, activo ? QColor(0, 120, 215) : QColor(150, 150, 150));
        break;
    case 7:  // remove filters: a funnel crossed out
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(12, 3), QPointF(8, 8), QPointF(8, 13), QPointF(6, 13),
                                 QPointF(6, 8)}));
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(10, 9, 14, 13);
        p.drawLine(14, 9, 10, 13);
        break;
    case 8:  // form properties: a window with a pencil
        p.drawRect(1, 2, 11, 10);
        p.drawLine(1, 4, 12, 4);
        p.setPen(QPen(QColor(160, 100, 0), 2));
        p.drawLine(8, 14, 14, 8);
        break;
    case 9:  // release request: an open padlock
        p.drawRect(3, 8, 10, 6);
        p.drawArc(5, 2, 6, 8, 0, 180 * 16);
        p.drawLine(11, 6, 11, 5);
        break;
    default: break;
    }
    return img;
}

QImage IconoMenúBarra() {
    QImage img = Lienzo();
    QPainter p(&img);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    for (int y = 4; y <= 12; y += 4) p.drawLine(3, y, 13, y);
    return img;
}

}  // namespace telarin

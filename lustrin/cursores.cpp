/*
 * Draws a hand pointer in code and gives widgets the Qt cursor that a pointer-shape number
 * selects. A picture carries its hot spot in its own image text, so the drawn hand and a caller's
 * custom picture become cursors through the same conversion. Shape numbers that select no cursor
 * clear the widget's own one, which lets its parent's show.
 */
#include "lustrin/cursores.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace lustrin {

QImage ImagenMano() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Without antialiasing the outline stays plain black on white, with no half-transparent edge
    // pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The hand: a raised index finger whose tip is at (13, 5), three folded
    // fingers and the palm, drawn white with a black outline.
    QPainterPath mano;
    mano.moveTo(12, 5);
    mano.lineTo(15, 5);
    mano.lineTo(15, 14);
    mano.lineTo(18, 13);
    mano.lineTo(21, 14);
    mano.lineTo(24, 15);
    mano.lineTo(26, 17);
    mano.lineTo(26, 24);
    mano.lineTo(23, 29);
    mano.lineTo(14, 29);
    mano.lineTo(8, 22);
    mano.lineTo(7, 19);
    mano.lineTo(9, 18);
    mano.lineTo(12, 21);
    mano.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(mano);
    p.drawLine(18, 14, 18, 19);
    p.drawLine(21, 15, 21, 19);
    p.drawLine(24, 16, 24, 20);
    p.end();
    // CursorDeImagen splits this text into column 13 and row 5; without it the cursor would point
    // from the picture's centre.
    img.setText(QStringLiteral("PuntoActivo"), QStringLiteral("13,5"));
    return img;
}

namespace {
// A pointer picture's hot spot, kept in its text "PuntoActivo" as "x,y"; the
// centre when it has none.
QCursor CursorDeImagen(const QImage& icono) {
    const QStringList xy = icono.text(QStringLiteral("PuntoActivo")).split(u',');
    // A part that is not a number reads as 0, since toInt gives 0 on failure.
    if (xy.size() == 2) return QCursor(QPixmap::fromImage(icono), xy[0].toInt(), xy[1].toInt());
    return QCursor(QPixmap::fromImage(icono));
}
}  // namespace

QCursor CursorMano() { return CursorDeImagen(ImagenMano()); }

void AplicarPuntero(QWidget* w, short forma, const QImage& icono) {
    if (!w) return;
    Qt::CursorShape c;
    switch (forma) {
    case 1: c = Qt::ArrowCursor; break;
    case 2: c = Qt::CrossCursor; break;
    case 3: c = Qt::IBeamCursor; break;
    case 4: c = Qt::ArrowCursor; break;
    case 5: c = Qt::SizeAllCursor; break;
    case 6: c = Qt::SizeBDiagCursor; break;
    case 7: c = Qt::SizeVerCursor; break;
    case 8: c = Qt::SizeFDiagCursor; break;
    case 9: c = Qt::SizeHorCursor; break;
    case 10: c = Qt::UpArrowCursor; break;
    case 11: c = Qt::WaitCursor; break;
    case 12: c = Qt::ForbiddenCursor; break;
    case 13: c = Qt::BusyCursor; break;
    case 14: c = Qt::WhatsThisCursor; break;
    case 15: c = Qt::SizeAllCursor; break;
    case 99:
        // A null picture falls back to the default pointer.
        if (icono.isNull()) w->unsetCursor();
        else w->setCursor(CursorDeImagen(icono));
        return;
    default: w->unsetCursor(); return;
    }
    w->setCursor(c);
}

}  // namespace lustrin

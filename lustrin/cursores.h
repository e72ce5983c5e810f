#pragma once
// Pointer pictures drawn by the library itself: the hand that the link controls
// show over a link (32 x 32 pixels, hot spot at the tip of the index finger,
// column 13, row 5), which the control library also uses as its hand pointer.
#include <QCursor>
#include <QImage>

class QWidget;

namespace lustrin {

QImage ImagenMano();
QCursor CursorMano();

// Gives a widget the pointer of a classic pointer-shape number: 0 the default
// (the widget's parent decides), 1 arrow, 2 cross, 3 I-beam, 4 icon, 5 size,
// 6 to 9 the four sizing arrows, 10 up arrow, 11 hourglass, 12 no drop,
// 13 arrow and hourglass, 14 arrow and question mark, 15 size all, 99 the
// custom picture (hot spot at its centre; the default when there is none).
void AplicarPuntero(QWidget* w, short forma, const QImage& icono);

}  // namespace lustrin

#pragma once
// The pictures of the login window, drawn in code: its background, the splash
// shown while it fades in, and the pictures of its seven buttons.
#include <QImage>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace baseria {

// The button pictures, by the button's index: 0 local login, 1 cancel,
// 2 remote login, 3 training login, 4 connection settings, 5 back, 6 company list.
QImage ImagenBotónInicio(int índice);

void PintarFondoInicio(QPainter& p, const QRect& área);
QPixmap ImagenPresentación(const QSize& tamaño);

}  // namespace baseria

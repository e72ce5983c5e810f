#pragma once
// cScrollbarDraw: paints the parts of the skinned scroll bar (a stretch of track,
// the thumb with its grip, the two arrow buttons) from twelve skins kept in
// memory bitmaps, in horizontal and vertical form and several visual states.
// It knows nothing of scroll values: the scroll bar computes each part's
// rectangle and state and asks for it to be drawn.
//
// States: track 0 normal, 1 held down (paging); thumb and grip 0 normal, 1 hot,
// 2 dragged, 3 disabled; arrow buttons 0 normal, 1 pointer over the bar,
// 2 pointer over this button, 3 held down, 4 disabled.
#include "telarin/pintores/pcmemdc.h"

#include <QImage>
#include <QString>
#include <array>

class QPainter;

namespace telarin {

enum sbOrientationCts : short { oVertical = 0, oHorizontal = 1 };

class cScrollbarDraw {
public:
    cScrollbarDraw();

    // Part rectangle: left L, top T, right R, bottom B in pixels.
    void DibujarPista(QPainter& hDC, short orientación, short estado, int L, int T, int R, int B) const;
    void DibujarCursor(QPainter& hDC, short orientación, short estado, int L, int T, int R, int B) const;
    void DibujarFlechaInicio(QPainter& hDC, short orientación, short estado, int L, int T, int R, int B) const;
    void DibujarFlechaFin(QPainter& hDC, short orientación, short estado, int L, int T, int R, int B) const;

    // The skins, in slot order: "SCRBACKH", "SCRTHUMBH", "SCRGRIPH", "SCRARROWH",
    // "SCRARROWHL", "SCRARROWHR", "SCRBACKV", "SCRTHUMBV", "SCRGRIPV",
    // "SCRARROWV", "SCRARROWVT", "SCRARROWVB".
    static QImage Piel(int ranura);
    static QString NombrePiel(int ranura);

private:
    void Flecha(QPainter& hDC, short orientación, short estado, int L, int T, int R, int B, int glifoH,
                int glifoV) const;

    std::array<pcMemDC, 12> pieles_;
};

}  // namespace telarin

#pragma once
// Positions and sizes that the controls' designs give in twips (1440 to the inch)
// become pixels at the screen's logical resolution.
#include <QtGlobal>

namespace lustrin {

// Twips per pixel of the primary screen (15 at 96 dots per inch).
double TwipsPorPíxel();
int TwipsAPíxeles(double twips);
double PíxelesATwips(int píxeles);

}  // namespace lustrin

namespace lustrin {

// To the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4),
// the rounding of the classic numeric conversions that the controls' rules use.
int RedondearPar(double valor);

}  // namespace lustrin

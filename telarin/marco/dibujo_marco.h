#pragma once
// Drawing helpers shared by the window frame and its menu bar: colours given
// either as RGB or as a system-colour code (high bit set, index in the low
// byte), word packing, a raised edge clipped to a ring and a two-colour
// gradient drawn as bands of lines.
#include <QColor>
#include <QPainter>
#include <QRegion>
#include <cstdint>

namespace telarin::marco {

// System-colour codes used by the frame.
constexpr uint32_t kSisTextoMenu = 0x80000007u;
constexpr uint32_t kSisTituloActivo = 0x80000002u;
constexpr uint32_t kSisTituloInactivo = 0x80000003u;
constexpr uint32_t kSisTextoTitulo = 0x80000009u;
constexpr uint32_t kSisTextoResaltado = 0x8000000Eu;
constexpr uint32_t kSisCaraBoton = 0x8000000Fu;
constexpr uint32_t kSisSombraBoton = 0x80000010u;
constexpr uint32_t kSisTextoGris = 0x80000011u;
constexpr uint32_t kSisTextoTituloInactivo = 0x80000013u;
constexpr uint32_t kSisDegradadoActivo = 0xFF01001Bu;    // gradient end, active caption (index 27)
constexpr uint32_t kSisDegradadoInactivo = 0xFF01001Cu;  // gradient end, inactive caption (index 28)

// An RGB value (red in the low byte) is returned as is; a system-colour code
// is looked up by its low byte; an unknown index gives black.
QColor ColorDeSistema(uint32_t color);

int LoWordSigned(int32_t valor);
int HiWordSigned(int32_t valor);
int32_t MakeLong(int16_t bajo, int16_t alto);

// A raised edge with a button-face middle over `caja`, painted only outside
// `excluida` (the excluded region in the box's own coordinates).
void DibujarBordeRealzado(QPainter& p, const QRect& caja, const QRegion& excluida);

// Fills (x1, y1)–(|x2|, |y2|) with a gradient from `inicio` to `fin` drawn as
// bands of lines of width 2·min(paso, 4) + 1. The signs of y2 and x2 choose
// the direction: y2 < 0 horizontal lines (top to bottom when x2 < 0 too,
// bottom to top otherwise), y2 ≥ 0 vertical lines (left to right, or right
// to left when x2 < 0). Returns the number of bands drawn.
int DibujarDegradado(uint32_t inicio, uint32_t fin, QPainter& p, int x1, int y1, int x2, int y2, int paso);

}  // namespace telarin::marco

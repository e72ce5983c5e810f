#pragma once
// Colour values as the controls keep and persist them: a 32-bit value that is
// either an RGB colour laid out as 0x00BBGGRR (red in the low byte), or, with
// the top bit set, a reference to a system colour (0x8000000F the button face,
// 0x80000011 grey text, ...). A system colour that the desktop's palette has a
// role for (window, text, highlight, button face and text, shadows and lights,
// tool tips) is read from the application's palette at the moment of
// translation, so a reference follows palette changes; every other index of the
// 31 (desktop, captions, borders, application workspace, ...) has its classic
// value. Both control libraries translate through TranslateOleColor.
#include <QColor>
#include <QtGlobal>

namespace lustrin {

using ColorOle = quint32;

// System colour references that the controls use.
inline constexpr ColorOle SistemaVentana = 0x80000005;
inline constexpr ColorOle SistemaTextoVentana = 0x80000008;
inline constexpr ColorOle SistemaResaltado = 0x8000000D;
inline constexpr ColorOle SistemaCaraBotón = 0x8000000F;
inline constexpr ColorOle SistemaSombraBotón = 0x80000010;
inline constexpr ColorOle SistemaTextoGris = 0x80000011;
inline constexpr ColorOle SistemaTextoBotón = 0x80000012;
inline constexpr ColorOle SistemaLuzBotón = 0x80000014;
inline constexpr ColorOle SistemaSombraOscura3D = 0x80000015;
inline constexpr ColorOle SistemaLuz3D = 0x80000016;

inline constexpr ColorOle Rgb(int rojo, int verde, int azul) {
    return static_cast<ColorOle>((rojo & 0xFF) | ((verde & 0xFF) << 8) | ((azul & 0xFF) << 16));
}
inline constexpr int Rojo(ColorOle c) { return static_cast<int>(c & 0xFF); }
inline constexpr int Verde(ColorOle c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int Azul(ColorOle c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr bool EsColorSistema(ColorOle c) { return (c & 0x80000000u) != 0; }

// A system-colour reference becomes that colour's present RGB value; a plain
// RGB value comes back unchanged (the unused top byte cleared). An index past the
// 31 system colours gives 0 (black).
ColorOle TranslateOleColor(ColorOle color);

// Between the 0x00BBGGRR layout and QColor.
inline QColor AQColor(ColorOle rgb) { return QColor(Rojo(rgb), Verde(rgb), Azul(rgb)); }
inline ColorOle DesdeQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
// An OLE colour, translated, as QColor.
inline QColor ColorQt(ColorOle color) { return AQColor(TranslateOleColor(color)); }

}  // namespace lustrin

#include "lustrin/colores.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace lustrin {

namespace {
// The classic values of the 31 system colours, by index: 0 scroll bar, 1 desktop,
// 2 and 3 active and inactive caption, 4 menu, 5 window, 6 window frame, 7 menu
// text, 8 window text, 9 caption text, 10 and 11 active and inactive border,
// 12 application workspace, 13 highlight, 14 highlighted text, 15 button face,
// 16 button shadow, 17 grey text, 18 button text, 19 inactive caption text,
// 20 button highlight, 21 3-D dark shadow, 22 3-D light, 23 info text, 24 info
// background, 25 unused, 26 hot-tracked item, 27 and 28 caption gradients,
// 29 menu highlight, 30 menu bar.
constexpr std::array<ColorOle, 31> kClásicos = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(0, 120, 215),
    Rgb(240, 240, 240)};
}  // namespace

ColorOle TranslateOleColor(ColorOle color) {
    if (!EsColorSistema(color)) return color & 0x00FFFFFFu;
    const ColorOle índice = color & 0x7FFFFFFFu;
    if (índice >= kClásicos.size()) return 0;
    // The colours the desktop's palette has a role for follow it; every other
    // index keeps its classic value.
    const QPalette p = QGuiApplication::palette();
    switch (índice) {
    case 5: return DesdeQColor(p.color(QPalette::Active, QPalette::Base));
    case 8: return DesdeQColor(p.color(QPalette::Active, QPalette::Text));
    case 13: return DesdeQColor(p.color(QPalette::Active, QPalette::Highlight));
    case 14: return DesdeQColor(p.color(QPalette::Active, QPalette::HighlightedText));
    case 15: return DesdeQColor(p.color(QPalette::Active, QPalette::Button));
    case 16: return DesdeQColor(p.color(QPalette::Active, QPalette::Mid));
    case 17: return DesdeQColor(p.color(QPalette::Disabled, QPalette::Text));
    case 18: return DesdeQColor(p.color(QPalette::Active, QPalette::ButtonText));
    case 20: return DesdeQColor(p.color(QPalette::Active, QPalette::Light));
    case 21: return DesdeQColor(p.color(QPalette::Active, QPalette::Shadow));
    case 22: return DesdeQColor(p.color(QPalette::Active, QPalette::Midlight));
    case 23: return DesdeQColor(p.color(QPalette::Active, QPalette::ToolTipText));
    case 24: return DesdeQColor(p.color(QPalette::Active, QPalette::ToolTipBase));
    default: return kClásicos[índice];
    }
}

}  // namespace lustrin

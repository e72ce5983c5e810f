#include "lustrin/colores.h"

#include <QGuiApplication>
#include <QPalette>

namespace lustrin {

ColorOle TranslateOleColor(ColorOle color) {
    if (!EsColorSistema(color)) return color & 0x00FFFFFFu;
    const QPalette p = QGuiApplication::palette();
    QColor c;
    switch (color & 0xFFu) {
    case 0x05: c = p.color(QPalette::Active, QPalette::Base); break;           // window
    case 0x08: c = p.color(QPalette::Active, QPalette::WindowText); break;     // window text
    case 0x0D: c = p.color(QPalette::Active, QPalette::Highlight); break;      // highlight
    case 0x0E: c = p.color(QPalette::Active, QPalette::HighlightedText); break;
    case 0x0F: c = p.color(QPalette::Active, QPalette::Button); break;         // button face
    case 0x10: c = p.color(QPalette::Active, QPalette::Mid); break;            // button shadow
    case 0x11: c = p.color(QPalette::Disabled, QPalette::Text); break;         // grey text
    case 0x12: c = p.color(QPalette::Active, QPalette::ButtonText); break;     // button text
    case 0x14: c = p.color(QPalette::Active, QPalette::Light); break;          // button highlight
    case 0x15: c = p.color(QPalette::Active, QPalette::Shadow); break;         // 3-D dark shadow
    case 0x16: c = p.color(QPalette::Active, QPalette::Midlight); break;       // 3-D light
    case 0x17: c = p.color(QPalette::Active, QPalette::ToolTipBase); break;    // info background
    case 0x18: c = p.color(QPalette::Active, QPalette::ToolTipText); break;    // info text
    case 0x01: c = p.color(QPalette::Active, QPalette::Window); break;         // desktop
    case 0x0C: c = p.color(QPalette::Active, QPalette::Window); break;         // application workspace
    default: return 0;
    }
    return DesdeQColor(c);
}

}  // namespace lustrin

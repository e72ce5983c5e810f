#pragma once
// The colour and font theme of the screens, kept per workstation in settings
// section "TemasPrograma" under the library's application name. Each control
// reads the keys it needs when it is created, with defaults of its own.
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace telarin {

// A colour as the settings keep it: red + 256 × green + 65536 × blue, or a system
// colour index with the highest bit set (written as a negative number).
using ColorTema = std::uint32_t;
constexpr ColorTema ColorRGB(int r, int g, int b) { return ColorTema(r) | (ColorTema(g) << 8) | (ColorTema(b) << 16); }
constexpr ColorTema ColorSistema(int índice) { return 0x80000000u | ColorTema(índice); }
constexpr bool EsColorSistema(ColorTema c) { return (c & 0x80000000u) != 0; }

// "-2147483633" for the button-face system colour, "16777215" for white.
QString TextoColor(ColorTema color);
// The colour a settings text holds; nothing when it is not a whole number.
std::optional<ColorTema> LeerTextoColor(const QString& texto);
// The colour to paint with: system colours as lustrin::TranslateOleColor
// gives them.
QColor ColorQt(ColorTema color);

QString SecciónTemas();  // "TemasPrograma"

// The 18 colour keys in the order of the editor's swatches.
constexpr int CantidadColoresTema = 18;
struct ClaveColor {
    const char16_t* clave;    // settings key
    const char16_t* título;   // the editor's caption
    ColorTema respaldo;       // the editor's colour when the key is absent
};
const std::array<ClaveColor, CantidadColoresTema>& ClavesColoresTema();

// The six ready-made themes, from left to right in the editor: "Clasico",
// "Ejecutivo", "Blanco" (the initial theme), "Primavera", "Rojo", "Naranja".
constexpr int CantidadTemasPredefinidos = 6;
constexpr int TemaInicial = 2;
QStringList NombresTemasPredefinidos();
const std::array<ColorTema, CantidadColoresTema>& ColoresTemaPredefinido(int tema);

// Font keys and the values the editor and the initial theme use.
constexpr int TamañoLetraInicial = 8;
QString TipoLetraInicial();  // "Arial"
constexpr int NegritaInicial = 1;

// Reading and writing the section under the library's application name.
QString LeerAjusteTema(const QString& clave, const QString& defecto = QString());
void GuardarAjusteTema(const QString& clave, const QString& valor);
// A colour key; the default when the key is absent or does not hold a number.
ColorTema LeerColorTema(const QString& clave, ColorTema defecto);

// A grid's own font value ("TamañoLetra" with its stamp "FechaLetra", or
// "SWNegrita" with "FechaNegrita") against the theme's. The grid keeps its own
// value in section "Configuraciones" under ajustesGrid. When the two differ, the
// newer stamp wins, the theme's on a tie, each stamp "01/01/2014" when absent;
// a value taken from the theme is written into the grid's settings. Answers the
// value the grid uses.
QString FuenteGridSegúnTema(const QString& ajustesGrid, const QString& clave, const QString& claveFecha,
                            const QString& defectoGrid, const QString& defectoTema);

}  // namespace telarin

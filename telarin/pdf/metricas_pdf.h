#pragma once
// Font metrics and text encoding of the PDF writer: the Windows-1252 encoder
// used for the text of the standard Latin fonts, and the glyph widths of the
// fourteen standard fonts read from AFM metric files.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace telarin::pdf {

// Text in Windows-1252 (the PDF's WinAnsiEncoding). A character outside it
// becomes "?" and is counted in `fuera`.
QByteArray CodificarCp1252(const QString& texto, int* fuera = nullptr);
// The Unicode character of a Windows-1252 byte (0 for the five unused codes).
char16_t UnicodeDeCp1252(unsigned char byte);

// The fourteen standard fonts, in the order that fixes their resource numbers
// (/F1 to /F14).
const QStringList& FuentesEstandar();
// The file name (without ".afm") of the metric-compatible font that Debian's
// fonts-urw-base35 ships for a standard font; empty for an unknown name.
QString ArchivoUrw(const QString& estándar);
// Folder of those metric files on a Debian system.
QString CarpetaMetricasPredeterminada();

// Widths of one font, in thousandths of the font size, by byte of the text
// as written (Windows-1252 for the Latin fonts, the font's own code for
// Symbol and ZapfDingbats).
struct MetricasFuente {
    QString nombre;                 // standard name
    std::array<int, 256> ancho{};  // 0 where the font has no glyph
    int posiciónSubrayado = -100;   // UnderlinePosition
    int grosorSubrayado = 50;       // UnderlineThickness
    int ascendente = 718, descendente = -207;
    bool codificaciónPropia = false;  // Symbol, ZapfDingbats
};

// Reads one AFM file for the standard font `estándar`. Glyphs are matched
// by name against WinAnsiEncoding (accented letters have no code of their own
// in the standard encoding the files use); for the symbol fonts by code. Null
// with `error` when the file cannot be read or holds no metrics.
std::shared_ptr<const MetricasFuente> LeerAfm(const QString& ruta, const QString& estándar, QString* error = nullptr);

// The metric file of `estándar` in `carpeta` (its standard name or the
// metric-compatible file name, extension in any case); empty when absent.
QString BuscarAfm(const QString& carpeta, const QString& estándar);

}  // namespace telarin::pdf

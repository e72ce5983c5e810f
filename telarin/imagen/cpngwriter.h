#pragma once
// The engine's PNG encoder. It looks at the pixels and picks the smallest of
// four colour types (palette, grey, RGB with a key colour, RGBA) by the number
// of distinct pixel values and their transparency, filters the rows, compresses
// them with the zlib library loaded at run time (level 9) and writes the chunks
// into a byte array or a file. Always 8 bits per sample, never interlaced.
//
// Without the zlib library it writes nothing and answers false.
#include "telarin/imagen/c32bppdib.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace telarin {

struct BibliotecaZlib;

class cPNGwriter {
public:
    // Bits of ChunkFlags: 1 .. 512 the standard keywords, 0x400 the custom texts,
    // 0x800 tIME, 0x1000 bKGD.
    enum : uint32_t { kTextosPropios = 0x400, kFechaHora = 0x800, kFondo = 0x1000 };

    cPNGwriter();

    int FilterMode = 0;     // 0 by colour type, 1 .. 5 one filter for all rows, 6 per row
    uint32_t BackColor = 0;  // 0x00BBGGRR
    // 0 .. 9 the texts of the standard keywords, 10 the date and time of tIME,
    // 11 onward custom entries ("keyword", a character 0, then the text).
    std::vector<QString> TextValues;
    uint32_t ChunkFlags = 0;

    // Adds a text under a keyword after cleaning both; false when either is refused.
    bool AgregarTexto(const QString& clave, const QString& texto);
    void FijarFechaHora(const QDateTime& momento);

    // With an empty FileName the PNG goes into outStream; otherwise into that file.
    bool WritePNG(c32bppDIB& cHost, const QString& FileName, BytesImagen& outStream);

    // The colour type the last WritePNG chose (0, 2, 3 or 6).
    int TipoColorElegido() const { return ColorType; }

private:
    bool AnalizarPaleta(const c32bppDIB& imagen);
    bool AnalizarColorVerdadero(const c32bppDIB& imagen);
    bool Filtrar(const c32bppDIB& imagen, BytesImagen& filtrado) const;
    bool Comprimir(const BytesImagen& fuente, BytesImagen& destino) const;
    void Trozo(BytesImagen& salida, const char* tipo, const BytesImagen& datos) const;
    bool TrozoTexto(BytesImagen& salida, const QString& entrada, bool comprimirLargo) const;

    const BibliotecaZlib* zlib_ = nullptr;
    BytesImagen PaletteBytes;   // 3 bytes per slot
    BytesImagen TransBytes;     // tRNS data
    BytesImagen PixelBytes;
    int filaPixelBytes_ = 0;
    int32_t TransColor = -1;
    int ColorType = 0;
};

// Keyword and text cleaning of the text chunks; an empty result means refused.
QString LimpiarClavePNG(const QString& clave);
bool LimpiarTextoPNG(const QString& texto, QString& limpio);

}  // namespace telarin

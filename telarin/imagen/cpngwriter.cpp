/*
 * Encodes a c32bppDIB as an 8-bit, non-interlaced PNG, written to a file or handed back as bytes.
 * WritePNG first lets AnalizarPaleta try grey or palette colour for up to 256 distinct pixel
 * values and falls back to AnalizarColorVerdadero; whichever succeeds leaves samples, row stride,
 * colour type and transparency in members that Filtrar, Comprimir and the chunk code then use.
 * Samples stay in the host's bottom-up row order until Filtrar turns them round. Texts and the
 * date are collected beforehand, by AgregarTexto and FijarFechaHora, in TextValues with matching
 * bits in ChunkFlags. Compression and CRCs need the zlib library.
 */
#include "telarin/imagen/cpngwriter.h"

#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace telarin {

namespace {

// The position is shared with TextValues and the low bits of ChunkFlags, and decides the place in
// the output: entries 0 and 1 go before the image data, 2 to 9 after it.
const char* const kClavesEstándar[10] = {"Title",    "Author",   "Description", "Copyright", "Creation Time",
                                         "Software", "Disclaimer", "Warning",   "Source",    "Comment"};

void Añadir32(BytesImagen& b, uint32_t v) {
    b.push_back(uint8_t(v >> 24));
    b.push_back(uint8_t(v >> 16));
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

BytesImagen Latin1(const QString& texto) {
    const QByteArray bytes = texto.toLatin1();
    return BytesImagen(bytes.begin(), bytes.end());
}

// Must choose exactly as the reader's predictor does, ties included, or rows filtered with type 4
// come back wrong.
inline uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    if (pb <= pc) return uint8_t(b);
    return uint8_t(c);
}

// Filters one row: `fila` the raw bytes, `arriba` the raw bytes of the row above
// (null for the first row). Writes n bytes into `destino`.
void FiltrarFila(int tipo, const uint8_t* fila, const uint8_t* arriba, size_t n, size_t bpp, uint8_t* destino) {
    for (size_t i = 0; i < n; ++i) {
        const int x = fila[i];
        // Neighbours are raw bytes, since the decoder predicts from bytes it has already restored;
        // those outside the image count as 0.
        const int a = i >= bpp ? fila[i - bpp] : 0;
        const int b = arriba ? arriba[i] : 0;
        const int c = (arriba && i >= bpp) ? arriba[i - bpp] : 0;
        int p = 0;
        switch (tipo) {
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) >> 1; break;
        case 4: p = Paeth(a, b, c); break;
        default: p = 0; break;
        }
        // The difference wraps: 10 less a prediction of 250 is stored as 16, and 16 + 250 gives 10
        // again modulo 256.
        destino[i] = uint8_t(x - p);
    }
}

// Cost of a filter on a row (the adaptive choice); stops early above `tope`.
int64_t CostoFiltro(int tipo, const uint8_t* fila, const uint8_t* arriba, size_t n, size_t bpp, int64_t tope) {
    int64_t costo = 0;
    for (size_t i = 0; i < n; ++i) {
        const int x = fila[i];
        const int a = i >= bpp ? fila[i - bpp] : 0;
        const int b = arriba ? arriba[i] : 0;
        const int c = (arriba && i >= bpp) ? arriba[i - bpp] : 0;
        switch (tipo) {
        case 0: costo += x; break;
        case 1: costo += i < bpp ? x : std::abs(x - a); break;
        case 2: costo += std::abs(x - b); break;
        case 3: costo += std::abs(x - ((a + b) >> 1)); break;
        default: costo += std::abs(x - Paeth(a, b, c)); break;
        }
        // A partial sum above the best so far cannot win, so Filtrar does not need its full value.
        if (costo > tope) return costo;
    }
    return costo;
}

}  // namespace

// An empty result means the key cannot be used, being blank or holding control characters or codes
// above 255. Cutting to 79 characters comes before trimming, so a cut that ends on a space leaves
// no trailing one.
QString LimpiarClavePNG(const QString& clave) {
    QString k = clave.left(79).trimmed();
    while (k.contains(QLatin1String("  "))) k.replace(QLatin1String("  "), QLatin1String(" "));
    k.replace(QChar(160), QChar(' '));
    for (const QChar c : k) {
        const unsigned u = c.unicode();
        if (u < 32 || (u >= 127 && u <= 159) || u > 255) return QString();
    }
    return k;
}

// Cuts the text to 32700 characters and refuses control characters below 32 other than tab and
// line feed. `limpio` is written on success alone.
bool LimpiarTextoPNG(const QString& texto, QString& limpio) {
    QString t = texto.left(32700);
    // Pairs must go first: replacing lone carriage returns earlier would turn one line end into
    // two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    for (const QChar c : t)
        if (c.unicode() < 32 && c.unicode() != 9 && c.unicode() != 10) return false;
    limpio = t;
    return true;
}

// Slots 0 to 9 hold the standard texts, 10 the date, and the caller's own keys are appended from
// 11 on.
cPNGwriter::cPNGwriter() : TextValues(11) {}

// A standard key, matched without regard to case, stores the text alone in its slot, and WritePNG
// adds the name. Other keys are stored as key, NUL, text and compared exactly. Repeating a key
// replaces its earlier text; a refused key or text changes nothing.
bool cPNGwriter::AgregarTexto(const QString& clave, const QString& texto) {
    const QString k = LimpiarClavePNG(clave);
    QString t;
    if (k.isEmpty() || !LimpiarTextoPNG(texto, t)) return false;
    for (int i = 0; i < 10; ++i) {
        if (k.compare(QLatin1String(kClavesEstándar[i]), Qt::CaseInsensitive) == 0) {
            TextValues[size_t(i)] = t;
            ChunkFlags |= 1u << i;
            return true;
        }
    }
    const QString entrada = k + QChar(0) + t;
    for (size_t i = 11; i < TextValues.size(); ++i) {
        if (TextValues[i].section(QChar(0), 0, 0) == k) {
            TextValues[i] = entrada;
            ChunkFlags |= kTextosPropios;
            return true;
        }
    }
    TextValues.push_back(entrada);
    ChunkFlags |= kTextosPropios;
    return true;
}

// Kept as ISO text, which WritePNG parses again for the tIME chunk.
void cPNGwriter::FijarFechaHora(const QDateTime& momento) {
    TextValues[10] = momento.toString(Qt::ISODate);
    ChunkFlags |= kFechaHora;
}

// Collects the distinct pixel values in sorted order and gives up at the 257th, before a member is
// changed, so that AnalizarColorVerdadero can take over. On success PixelBytes holds one byte per
// pixel, a grey level or a palette slot.
bool cPNGwriter::AnalizarPaleta(const c32bppDIB& imagen) {
    const int W = imagen.width(), H = imagen.Height();
    const uint8_t* bits = imagen.BitsPointer();
    const size_t total = size_t(W) * size_t(H);
    std::vector<uint32_t> valores;
    valores.reserve(257);
    uint32_t último = 0;
    bool hayÚltimo = false;
    for (size_t i = 0; i < total; ++i) {
        const uint32_t v = LeerLE32(bits + i * 4);
        if (hayÚltimo && v == último) continue;
        const auto it = std::lower_bound(valores.begin(), valores.end(), v);
        if (it == valores.end() || *it != v) {
            if (valores.size() == 256) return false;
            valores.insert(it, v);
        }
        último = v;
        hayÚltimo = true;
    }
    const size_t n = valores.size();
    std::vector<unsigned> alfas(n);
    size_t noOpacos = 0, posiciónTransparente = 0;
    for (size_t i = 0; i < n; ++i) {
        alfas[i] = imagen.Alpha() ? (valores[i] >> 24) : 255;
        if (alfas[i] != 255) {
            ++noOpacos;
            posiciónTransparente = i + 1;
        }
    }
    // Here -1 means fully opaque, 0 several non-opaque values, and a positive number the position,
    // counted from 1, of the single one. A grey image may replace it below with the level used as
    // key.
    TransColor = noOpacos == 0 ? -1 : (noOpacos == 1 ? int32_t(posiciónTransparente) : 0);
    ColorType = 3;
    // Grey is tried only when no pixel is translucent: a grey image keeps at most
    // one fully transparent level.
    const bool soloTransparenteTotal = TransColor == -1 || (TransColor > 0 && alfas[size_t(TransColor) - 1] == 0);
    if (soloTransparenteTotal) {
        bool gris = true;
        for (uint32_t v : valores) {
            const unsigned b = v & 0xFF, g = (v >> 8) & 0xFF, r = (v >> 16) & 0xFF;
            if (!(b == g && g == r)) {
                gris = false;
                break;
            }
        }
        if (gris) {
            ColorType = 0;
            if (imagen.Alpha()) {
                // Looks for a grey level that no visible pixel has, to serve as the transparent
                // key; transparent black does not mark level 0 as used. With transparent black and
                // opaque 0, 1 and 2, n is 4 and the search ends at level 3.
                bool usado[256] = {};
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t c24 = valores[i] & 0xFFFFFF;
                    if (c24 != 0) usado[c24 & 0xFF] = true;
                    else if (alfas[i] != 0) usado[0] = true;
                }
                if (!usado[0]) {
                    TransColor = 0;
                } else {
                    for (size_t nivel = 1; nivel + 1 <= n && nivel < 256; ++nivel) {
                        if (!usado[nivel]) {
                            TransColor = int32_t(nivel);
                            break;
                        }
                    }
                }
            }
        }
    }
    filaPixelBytes_ = W;
    PixelBytes.assign(total, 0);
    if (ColorType == 0) {
        for (size_t i = 0; i < total; ++i) {
            const uint8_t* p = bits + i * 4;
            // With no key the grey level is taken whatever the fourth byte holds, since a host
            // without alpha may leave it at 0.
            PixelBytes[i] = (p[3] != 0 || TransColor < 0) ? p[0] : uint8_t(TransColor);
        }
        TransBytes.clear();
        return true;
    }
    // Palette slots: the non-opaque colours first, the opaque ones from the last slot down.
    std::vector<uint8_t> ranura(n);
    // tRNS may stop short of the palette, entries past its end being opaque, so placing the
    // non-opaque colours first keeps it brief. Four sorted values with alpha 0, 128, 255 and 255
    // get slots 0, 1, 3 and 2, and TransBytes needs two bytes.
    if (TransColor == -1) {
        for (size_t i = 0; i < n; ++i) ranura[i] = uint8_t(i);
    } else {
        size_t siguiente = 0, desdeElFinal = n;
        for (size_t i = 0; i < n; ++i) {
            if (alfas[i] != 255) ranura[i] = uint8_t(siguiente++);
            else ranura[i] = uint8_t(--desdeElFinal);
        }
    }
    PaletteBytes.assign(n * 3, 0);
    std::vector<unsigned> alfaDeRanura(n, 255);
    for (size_t i = 0; i < n; ++i) {
        const unsigned a = alfas[i];
        const unsigned b = valores[i] & 0xFF, g = (valores[i] >> 8) & 0xFF, r = (valores[i] >> 16) & 0xFF;
        uint8_t* e = PaletteBytes.data() + size_t(ranura[i]) * 3;
        if (a == 255) {
            e[0] = uint8_t(r);
            e[1] = uint8_t(g);
            e[2] = uint8_t(b);
        } else if (a != 0) {
            // Undoes the host's premultiplication, as PNG colours are not scaled by alpha: 100 at
            // alpha 128 becomes 25500 / 128 = 199. The cap covers a colour byte larger than its
            // alpha.
            e[0] = uint8_t(std::min(255u, r * 255 / a));
            e[1] = uint8_t(std::min(255u, g * 255 / a));
            e[2] = uint8_t(std::min(255u, b * 255 / a));
        }
        alfaDeRanura[ranura[i]] = a;
    }
    for (size_t i = 0; i < total; ++i) {
        const uint32_t v = LeerLE32(bits + i * 4);
        const size_t pos = size_t(std::lower_bound(valores.begin(), valores.end(), v) - valores.begin());
        PixelBytes[i] = ranura[pos];
    }
    TransBytes.clear();
    if (TransColor != -1) {
        const size_t k = noOpacos ? noOpacos : n;
        for (size_t s = 0; s < k; ++s) TransBytes.push_back(uint8_t(alfaDeRanura[s]));
    }
    return true;
}

bool cPNGwriter::AnalizarColorVerdadero(const c32bppDIB& imagen) {
    const int W = imagen.width(), H = imagen.Height();
    const uint8_t* bits = imagen.BitsPointer();
    const size_t total = size_t(W) * size_t(H);
    TransColor = -1;
    if (!imagen.Alpha()) {
        ColorType = 2;
    } else {
        ColorType = 6;
        bool soloOpacosOTransparentes = true;
        for (size_t i = 0; i < total && soloOpacosOTransparentes; ++i) {
            const uint8_t* p = bits + i * 4;
            if (p[3] != 255 && LeerLE32(p) != 0) soloOpacosOTransparentes = false;
        }
        if (soloOpacosOTransparentes) {
            // A level missing from one channel of the opaque pixels is enough: if none of them has
            // blue 7, the grey 0x070707 cannot equal any and can mark the transparent ones. When
            // all three channels use all 256 levels the image stays RGBA.
            for (int canal = 0; canal < 3 && ColorType == 6; ++canal) {
                bool presente[256] = {};
                for (size_t i = 0; i < total; ++i)
                    if (bits[i * 4 + 3] == 255) presente[bits[i * 4 + size_t(canal)]] = true;
                for (int m = 0; m < 256; ++m) {
                    if (!presente[m]) {
                        TransColor = int32_t(m) * 0x10101;
                        ColorType = 2;
                        break;
                    }
                }
            }
        }
    }
    const int bpp = ColorType == 6 ? 4 : 3;
    // The RGB stride comes from ScanWidth and need not be W * 3, so it is kept in filaPixelBytes_;
    // Filtrar steps by it but reads just the pixel bytes.
    const int64_t fila = ColorType == 6 ? int64_t(W) * 4 : ScanWidth(24, W);
    if (fila <= 0) return false;
    filaPixelBytes_ = int(fila);
    try {
        PixelBytes.assign(size_t(fila) * size_t(H), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < H; ++y) {
        const uint8_t* s = bits + size_t(y) * size_t(W) * 4;
        uint8_t* d = PixelBytes.data() + size_t(y) * size_t(fila);
        for (int x = 0; x < W; ++x, s += 4, d += bpp) {
            const unsigned a = s[3];
            if (a == 255) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            } else if (a == 0) {
                // When a key was found, transparent pixels take its colour so that tRNS matches
                // them; in RGBA their colour is written as 0.
                const uint32_t clave = TransColor >= 0 ? uint32_t(TransColor) : 0;
                d[0] = uint8_t(clave);
                d[1] = uint8_t(clave >> 8);
                d[2] = uint8_t(clave >> 16);
                if (bpp == 4) d[0] = d[1] = d[2] = 0;
            } else {
                d[0] = uint8_t(std::min(255u, s[2] * 255u / a));
                d[1] = uint8_t(std::min(255u, s[1] * 255u / a));
                d[2] = uint8_t(std::min(255u, s[0] * 255u / a));
            }
            if (bpp == 4) d[3] = uint8_t(a);
        }
    }
    TransBytes.clear();
    return true;
}

bool cPNGwriter::Filtrar(const c32bppDIB& imagen, BytesImagen& filtrado) const {
    const int W = imagen.width(), H = imagen.Height();
    const size_t bpp = (ColorType == 0 || ColorType == 3) ? 1 : (ColorType == 2 ? 3 : 4);
    const size_t n = size_t(W) * bpp;
    try {
        filtrado.assign((n + 1) * size_t(H), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Modes 1 to 5 force filter types 0 to 4, and 6 picks one per row. 0, or a value out of range,
    // uses Paeth for RGB and RGBA and no filter for grey and palette.
    const int modo = (FilterMode < 0 || FilterMode > 6) ? 0 : FilterMode;
    for (int i = 0; i < H; ++i) {
        // PNG runs from the top row down, so output row i is memory row H - 1 - i, and the row
        // above it in the picture is the next one in memory. For H = 3, i = 1 reads row 1 and
        // predicts from row 2.
        const uint8_t* fila = PixelBytes.data() + size_t(H - 1 - i) * size_t(filaPixelBytes_);
        const uint8_t* arriba = i ? PixelBytes.data() + size_t(H - i) * size_t(filaPixelBytes_) : nullptr;
        int tipo;
        if (modo == 0) {
            tipo = (ColorType == 2 || ColorType == 6) ? 4 : 0;
        } else if (modo <= 5) {
            tipo = modo - 1;
        } else {
            int64_t mejor = int64_t(n) * 254;
            tipo = 0;
            // Nothing lies above the first row, so types 2 and 4 would merely repeat 0 and 1; type
            // 3 is not tried either.
            const int últimoFiltro = i ? 4 : 1;
            for (int f = 0; f <= últimoFiltro; ++f) {
                int64_t costo = CostoFiltro(f, fila, arriba, n, bpp, mejor);
                // Ties go to the later type. A cost of 0 is kept as 1, so for a row of zeros below
                // another such row the last one tried, type 4, is chosen.
                if (costo <= mejor) {
                    mejor = costo ? costo : 1;
                    tipo = f;
                }
            }
        }
        uint8_t* d = filtrado.data() + size_t(i) * (n + 1);
        d[0] = uint8_t(tipo);
        FiltrarFila(tipo, fila, arriba, n, bpp, d + 1);
    }
    return true;
}

bool cPNGwriter::Comprimir(const BytesImagen& fuente, BytesImagen& destino) const {
    if (!zlib_) return false;
    const double n = double(fuente.size());
    // Leaves room for data that does not shrink: the source plus 1 percent and 12 bytes, so 1000
    // bytes get 1022. zlib takes this capacity in `largo` and returns the real size there; a
    // result that does not fit is an error and fails the write.
    const int64_t capacidad = RedondearPar(n + n * 0.01 + 12);
    if (capacidad <= 0) return false;
    try {
        destino.assign(size_t(capacidad), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    unsigned long largo = static_cast<unsigned long>(capacidad);
    int estado;
    if (zlib_->compress2)
        estado = zlib_->compress2(destino.data(), &largo, fuente.data(), static_cast<unsigned long>(fuente.size()), 9);
    else
        estado = zlib_->compress(destino.data(), &largo, fuente.data(), static_cast<unsigned long>(fuente.size()));
    if (estado != 0) return false;
    destino.resize(largo);
    return true;
}

// The length counts the contents alone, while the CRC covers type and contents, hence `inicio`
// after the length field. Needs zlib_, which WritePNG sets and checks first.
void cPNGwriter::Trozo(BytesImagen& salida, const char* tipo, const BytesImagen& datos) const {
    Añadir32(salida, uint32_t(datos.size()));
    const size_t inicio = salida.size();
    salida.insert(salida.end(), tipo, tipo + 4);
    salida.insert(salida.end(), datos.begin(), datos.end());
    Añadir32(salida, zlib_->Crc(salida.data() + inicio, datos.size() + 4));
}

// Splits at the first NUL; an entry without one is all key. Texts above 1024 characters go out as
// zTXt if the caller allows it, and fall back to tEXt when compression fails.
bool cPNGwriter::TrozoTexto(BytesImagen& salida, const QString& entrada, bool comprimirLargo) const {
    const int cero = entrada.indexOf(QChar(0));
    const QString clave = cero < 0 ? entrada : entrada.left(cero);
    const QString texto = cero < 0 ? QString() : entrada.mid(cero + 1);
    BytesImagen datos = Latin1(clave);
    datos.push_back(0);
    if (comprimirLargo && texto.size() > 1024) {
        BytesImagen comprimido;
        if (Comprimir(Latin1(texto), comprimido)) {
            // The compression method byte, 0 for deflate.
            datos.push_back(0);
            datos.insert(datos.end(), comprimido.begin(), comprimido.end());
            Trozo(salida, "zTXt", datos);
            return true;
        }
    }
    const BytesImagen t = Latin1(texto);
    datos.insert(datos.end(), t.begin(), t.end());
    Trozo(salida, "tEXt", datos);
    return true;
}

// With an empty FileName the bytes go to outStream; with a name they go to the file and outStream
// is left alone. Once encoding has begun, a failure clears outStream or removes the file.
bool cPNGwriter::WritePNG(c32bppDIB& cHost, const QString& FileName, BytesImagen& outStream) {
    if (!cHost.Handle()) return false;
    zlib_ = FindZlibDll();
    if (!zlib_) return false;
    QFile archivo(FileName);
    if (!FileName.isEmpty() && !archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;

    bool bien = true;
    BytesImagen salida;
    try {
        TransColor = -1;
        if (!AnalizarPaleta(cHost)) bien = AnalizarColorVerdadero(cHost);
        BytesImagen filtrado, comprimido;
        if (bien) bien = Filtrar(cHost, filtrado);
        PixelBytes.clear();
        if (bien) bien = Comprimir(filtrado, comprimido);
        if (bien) {
            static const uint8_t firma[8] = {137, 80, 78, 71, 13, 10, 26, 10};
            salida.assign(firma, firma + 8);
            BytesImagen cabecera;
            Añadir32(cabecera, uint32_t(cHost.width()));
            Añadir32(cabecera, uint32_t(cHost.Height()));
            cabecera.insert(cabecera.end(), {8, uint8_t(ColorType), 0, 0, 0});
            Trozo(salida, "IHDR", cabecera);
            for (int i = 0; i < 2; ++i)
                if (ChunkFlags & (1u << i))
                    TrozoTexto(salida, QLatin1String(kClavesEstándar[i]) + QChar(0) + TextValues[size_t(i)], false);
            bool conFondo = (ChunkFlags & kFondo) != 0;
            uint32_t fondo = BackColor;
            if (ColorType == 3) {
                // bKGD names a palette index here, so the colour must exist in the palette. If
                // absent it is appended and its index is the old entry count, 20 in a palette of
                // 20; a full palette of 256 drops the background. This has to happen before PLTE
                // is written.
                if (conFondo) {
                    const uint8_t r = uint8_t(BackColor), g = uint8_t(BackColor >> 8), b = uint8_t(BackColor >> 16);
                    const size_t entradas = PaletteBytes.size() / 3;
                    size_t encontrada = entradas;
                    for (size_t e = 0; e < entradas; ++e) {
                        const uint8_t* p = PaletteBytes.data() + e * 3;
                        if (p[0] == r && p[1] == g && p[2] == b) {
                            encontrada = e;
                            break;
                        }
                    }
                    if (encontrada == entradas) {
                        if (entradas < 256) PaletteBytes.insert(PaletteBytes.end(), {r, g, b});
                        else conFondo = false;
                    }
                    fondo = uint32_t(encontrada);
                }
                Trozo(salida, "PLTE", PaletteBytes);
            }
            if (conFondo) {
                BytesImagen d;
                // Grey and RGB samples in bKGD and tRNS are 16 bits wide whatever the depth, hence
                // the zero high bytes. BackColor holds red in its lowest byte.
                if (ColorType == 0) d = {0, uint8_t(fondo)};
                else if (ColorType == 3) d = {uint8_t(fondo)};
                else d = {0, uint8_t(fondo), 0, uint8_t(fondo >> 8), 0, uint8_t(fondo >> 16)};
                Trozo(salida, "bKGD", d);
            }
            // tRNS must follow PLTE and precede IDAT. For palettes TransColor just says that
            // TransBytes is to be written.
            if (TransColor != -1) {
                BytesImagen d;
                if (ColorType == 0) d = {0, uint8_t(TransColor)};
                else if (ColorType == 2)
                    d = {0, uint8_t(TransColor), 0, uint8_t(TransColor >> 8), 0, uint8_t(TransColor >> 16)};
                else if (ColorType == 3) d = TransBytes;
                if (ColorType != 6) Trozo(salida, "tRNS", d);
            }
            Trozo(salida, "IDAT", comprimido);
            if (ChunkFlags & kFechaHora) {
                // Takes the ISO form that FijarFechaHora writes or a day/month/year form; text
                // that fits neither fails the whole write, image included.
                QDateTime momento = QDateTime::fromString(TextValues[10], Qt::ISODate);
                if (!momento.isValid())
                    momento = QDateTime::fromString(TextValues[10], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                if (!momento.isValid()) {
                    bien = false;
                } else {
                    const int año = momento.date().year();
                    // The year takes two bytes, high first: 2024 becomes 7 and 232, as 7 * 256 +
                    // 232 = 2024.
                    Trozo(salida, "tIME",
                          {uint8_t(año >> 8), uint8_t(año), uint8_t(momento.date().month()),
                           uint8_t(momento.date().day()), uint8_t(momento.time().hour()),
                           uint8_t(momento.time().minute()), uint8_t(momento.time().second())});
                }
            }
            for (int i = 2; bien && i < 10; ++i)
                if (ChunkFlags & (1u << i))
                    TrozoTexto(salida, QLatin1String(kClavesEstándar[i]) + QChar(0) + TextValues[size_t(i)], false);
            if (bien && (ChunkFlags & kTextosPropios))
                for (size_t i = 11; i < TextValues.size(); ++i) TrozoTexto(salida, TextValues[i], true);
            if (bien) Trozo(salida, "IEND", {});
        }
    } catch (const std::bad_alloc&) {
        bien = false;
    }
    if (bien && !FileName.isEmpty()) {
        bien = archivo.write(reinterpret_cast<const char*>(salida.data()), qint64(salida.size())) ==
               qint64(salida.size());
    }
    // Texts and flags are kept, so a second WritePNG repeats them, while the image members are
    // worked out anew.
    TransBytes.clear();
    PaletteBytes.clear();
    PixelBytes.clear();
    if (!FileName.isEmpty()) {
        archivo.close();
        if (!bien) archivo.remove();
    } else if (bien) {
        outStream = std::move(salida);
    } else {
        outStream.clear();
    }
    return bien;
}

}  // namespace telarin

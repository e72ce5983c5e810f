#include "telarin/imagen/cpngparser.h"

#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/inflate.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace telarin {

namespace {

constexpr uint8_t kFirma[8] = {137, 80, 78, 71, 13, 10, 26, 10};

bool EsTipo(const uint8_t* tipo, const char* nombre) { return std::memcmp(tipo, nombre, 4) == 0; }

// Deflate never produces more than 1032 bytes per compressed byte (a length-258
// match in two bits); an image needing more than that cannot be in its data.
constexpr uint64_t kRazónMáxima = 1032;

}  // namespace

bool cPNGparser::LoadStream(const uint8_t* datos, size_t tamaño, c32bppDIB& dibClass) {
    Host = &dibClass;
    const bool resultado = ReadPNG(datos, tamaño);
    Host = nullptr;
    return resultado;
}

bool cPNGparser::LoadStream(const BytesImagen& Stream, c32bppDIB& dibClass, size_t streamOffset, size_t streamLength) {
    if (streamOffset > Stream.size()) return false;
    if (streamLength == 0 || streamLength > Stream.size() - streamOffset) streamLength = Stream.size() - streamOffset;
    return LoadStream(Stream.data() + streamOffset, streamLength, dibClass);
}

bool cPNGparser::LoadFile(const QString& FileName, c32bppDIB& dibClass) {
    QFile archivo(FileName);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    if (archivo.size() > std::numeric_limits<int32_t>::max()) return false;
    const QByteArray bytes = archivo.readAll();
    return LoadStream(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), dibClass);
}

bool cPNGparser::ReadPNG(const uint8_t* datos, size_t tamaño) {
    TransKey = -1;
    if (!datos || tamaño < 8 || std::memcmp(datos, kFirma, 8) != 0) return false;
    zlib_ = FindZlibDll();
    BytesImagen idat;
    try {
        idat.reserve(tamaño / 2 + 1);
    } catch (const std::bad_alloc&) {
        return true;
    }
    bool error = false;
    size_t pos = 8;
    for (;;) {
        // Data ending before IEND, even exactly where a length would begin, is an error.
        if (tamaño - pos < 12) {
            error = true;
            break;
        }
        const uint32_t largo = LeerBE32(datos + pos);
        if (largo > 0x7FFFFFFFu || uint64_t(largo) + 12 > tamaño - pos) {
            error = true;
            break;
        }
        const uint8_t* tipo = datos + pos + 4;
        const uint8_t* contenido = datos + pos + 8;
        const uint32_t crc = zlib_ ? LeerBE32(contenido + largo) : 0;
        pos += size_t(largo) + 12;
        if (largo < 1) {
            if (EsTipo(tipo, "IEND")) break;
            continue;
        }
        if (EsTipo(tipo, "IHDR")) {
            if (!ReadHeaderChunk(contenido, largo, crc)) {
                error = true;
                break;
            }
        } else if (EsTipo(tipo, "PLTE")) {
            if (!ReadPaletteChunk(contenido, largo, crc)) {
                error = true;
                break;
            }
        } else if (EsTipo(tipo, "tRNS")) {
            ReadTransparencyChunk(contenido, largo, crc);
        } else if (EsTipo(tipo, "IDAT")) {
            if (crc != 0 && !ChunkCRCMatches(tipo, size_t(largo) + 4, crc)) {
                error = true;
                break;
            }
            try {
                idat.insert(idat.end(), contenido, contenido + largo);
            } catch (const std::bad_alloc&) {
                error = true;
                break;
            }
        } else if (EsTipo(tipo, "IEND")) {
            break;
        }
    }
    if (error || idat.empty()) return true;
    DecodeImageData(idat);
    return true;
}

bool cPNGparser::ChunkCRCMatches(const uint8_t* tipo, size_t largo, uint32_t guardado) const {
    if (!zlib_) return true;
    const uint32_t calculado = zlib_->Crc(tipo, largo);
    return calculado != 0 && calculado == guardado;
}

bool cPNGparser::ReadHeaderChunk(const uint8_t* d, size_t largo, uint32_t crc) {
    if (crc != 0 && !ChunkCRCMatches(d - 4, largo + 4, crc)) return false;
    if (largo < 13) return false;
    const uint32_t ancho = LeerBE32(d), alto = LeerBE32(d + 4);
    if (ancho < 1 || alto < 1 || ancho > 0x7FFFFFFFu || alto > 0x7FFFFFFFu) return false;
    if (d[10] != 0 || d[11] != 0) return false;
    const int profundidad = d[8], tipoColor = d[9], entrelazado = d[12];
    if (profundidad != 1 && profundidad != 2 && profundidad != 4 && profundidad != 8 && profundidad != 16) return false;
    if (tipoColor != 0 && tipoColor != 2 && tipoColor != 3 && tipoColor != 4 && tipoColor != 6) return false;
    if (entrelazado > 1) return false;
    // Combinations the standard does not allow are refused here rather than
    // decoded with pixels of no whole bytes.
    if ((tipoColor == 2 || tipoColor == 4 || tipoColor == 6) && profundidad < 8) return false;
    if (tipoColor == 3 && profundidad > 8) return false;
    if (uint64_t(ancho) * 32 * uint64_t(alto) > uint64_t(std::numeric_limits<int32_t>::max())) return false;
    // A header read again starts the picture's description over: palette and
    // transparency of an earlier header do not carry over to another colour type.
    PaletteBytes.clear();
    TransBytes.clear();
    TransKey = -1;
    ImageWidth = int(ancho);
    ImageHeight = int(alto);
    BitDepth = profundidad;
    ColorType = tipoColor;
    InterlaceMethod = entrelazado;
    cabeceraLeída_ = true;
    return true;
}

bool cPNGparser::ReadPaletteChunk(const uint8_t* d, size_t largo, uint32_t crc) {
    if (ColorType == 0 || ColorType == 4) return true;
    if (crc != 0 && !ChunkCRCMatches(d - 4, largo + 4, crc)) return false;
    if (largo % 3 != 0) return false;
    PaletteBytes.assign(d, d + largo);
    return true;
}

void cPNGparser::ReadTransparencyChunk(const uint8_t* d, size_t largo, uint32_t crc) {
    if (ColorType == 4 || ColorType == 6) return;
    if (crc != 0 && !ChunkCRCMatches(d - 4, largo + 4, crc)) return;
    TransBytes.assign(d, d + largo);
    TransKey = -1;
    if (ColorType == 0) {
        if (largo >= 2) TransKey = d[1];
    } else if (ColorType == 2) {
        if (largo >= 6) TransKey = (int32_t(d[1]) << 16) | (int32_t(d[3]) << 8) | int32_t(d[5]);
    } else if (ColorType == 3) {
        if (TransBytes.size() < 256) TransBytes.resize(256, 255);
        TransKey = 0;
    }
}

int cPNGparser::BitsPorPíxel() const {
    switch (ColorType) {
    case 6: return BitDepth * 4;
    case 4: return BitDepth * 2;
    case 2: return BitDepth * 3;
    default: return BitDepth;
    }
}

int cPNGparser::BytesPorPíxel() const {
    switch (ColorType) {
    case 6: return BitDepth / 8 * 4;
    case 4: return BitDepth / 8 * 2;
    case 2: return BitDepth / 8 * 3;
    case 0: return BitDepth < 8 ? 1 : BitDepth / 8;
    default: return 1;
    }
}

namespace {
// Adam7 passes 1 to 7 and, as pass 8, the whole image: start row, start
// column, row step, column step.
constexpr int kPasadas[9][4] = {{0, 0, 0, 0}, {0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1}};

int64_t CuentaPasada(int64_t total, int inicio, int paso) {
    return total > inicio ? (total - inicio + paso - 1) / paso : 0;
}
}  // namespace

uint64_t cPNGparser::InflatedSize() const {
    if (InterlaceMethod == 0) return uint64_t(ImageHeight) * (RowByteCount(ImageWidth) + 1);
    uint64_t suma = 0;
    for (int p = 1; p <= 7; ++p) {
        const int64_t filas = CuentaPasada(ImageHeight, kPasadas[p][0], kPasadas[p][2]);
        const int64_t columnas = CuentaPasada(ImageWidth, kPasadas[p][1], kPasadas[p][3]);
        suma += uint64_t(filas) * (RowByteCount(columnas) + 1);
    }
    return suma;
}

bool cPNGparser::DecodeImageData(const BytesImagen& idat) {
    if (!cabeceraLeída_ || !Host) return false;
    const uint64_t tamaño = InflatedSize();
    if (tamaño == 0 || tamaño > uint64_t(idat.size()) * kRazónMáxima + 4096) return false;
    // The output is all zeros where the data does not reach; zlib fills it,
    // so only its unwritten tail is cleared.
    const size_t n = size_t(tamaño);
    std::unique_ptr<uint8_t[]> datos(new (std::nothrow) uint8_t[n]);
    if (!datos) return false;
    bool bien = false;
    if (zlib_) {
        unsigned long largo = static_cast<unsigned long>(n);
        bien = zlib_->uncompress(datos.get(), &largo, idat.data(), static_cast<unsigned long>(idat.size())) == 0;
        if (bien && largo < n) std::memset(datos.get() + largo, 0, n - largo);
    }
    if (!bien) {
        std::memset(datos.get(), 0, n);
        bien = InflateData(datos.get(), n, idat.data(), idat.size(), false);
    }
    if (!bien) return false;
    FillDefaultPalette();
    if (!Host->InitializeDIB(ImageWidth, ImageHeight)) return false;
    const bool convertido = InterlaceMethod == 0 ? DecodeSequential(datos.get(), n) : DecodeAdam7(datos.get(), n);
    if (!convertido) {
        Host->DestroyDIB();
        return false;
    }
    Host->Alpha(ColorType == 4 || ColorType == 6 || TransKey != -1);
    Host->ImageType(c32bppDIB::kPNG);
    return true;
}

void cPNGparser::FillDefaultPalette() {
    if (ColorType != 0 && ColorType != 3) return;
    if (!PaletteBytes.empty()) return;
    PaletteBytes.assign(768, 0);
    if (ColorType == 0) {
        if (BitDepth > 8) return;
        const int máximo = (1 << BitDepth) - 1;
        const int paso = 255 / máximo;
        for (int i = 1; i <= máximo; ++i)
            PaletteBytes[size_t(i) * 3] = PaletteBytes[size_t(i) * 3 + 1] = PaletteBytes[size_t(i) * 3 + 2] =
                uint8_t(i * paso);
    } else if (BitDepth == 1) {
        PaletteBytes[3] = PaletteBytes[4] = PaletteBytes[5] = 255;
    }
}

namespace {

inline uint8_t PaethPredict(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    if (pb <= pc) return uint8_t(b);
    return uint8_t(c);
}

// Undoes one row's filter. `fila` and `anterior` point at the first sample;
// `anterior` is null for the first row of a pass.
inline void DeshacerFiltro(int tipo, uint8_t* fila, const uint8_t* anterior, size_t n, size_t bpp) {
    switch (tipo) {
    case 1:
        for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(fila[i] + fila[i - bpp]);
        break;
    case 2:
        if (anterior)
            for (size_t i = 0; i < n; ++i) fila[i] = uint8_t(fila[i] + anterior[i]);
        break;
    case 3:
        if (anterior) {
            for (size_t i = 0; i < bpp && i < n; ++i) fila[i] = uint8_t(fila[i] + (anterior[i] >> 1));
            for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(fila[i] + ((fila[i - bpp] + anterior[i]) >> 1));
        } else {
            for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(fila[i] + (fila[i - bpp] >> 1));
        }
        break;
    case 4:
        if (anterior) {
            for (size_t i = 0; i < bpp && i < n; ++i) fila[i] = uint8_t(fila[i] + anterior[i]);
            if (bpp == 4 || bpp == 3) {
                // Carry the left and upper-left pixels in registers.
                int a[4] = {}, c[4] = {};
                for (size_t k = 0; k < bpp && k < n; ++k) {
                    a[k] = fila[k];
                    c[k] = anterior[k];
                }
                for (size_t i = bpp; i + bpp <= n; i += bpp) {
                    for (size_t k = 0; k < bpp; ++k) {
                        const int b = anterior[i + k];
                        const int v = uint8_t(fila[i + k] + PaethPredict(a[k], b, c[k]));
                        fila[i + k] = uint8_t(v);
                        a[k] = v;
                        c[k] = b;
                    }
                }
            } else {
                for (size_t i = bpp; i < n; ++i)
                    fila[i] = uint8_t(fila[i] + PaethPredict(fila[i - bpp], anterior[i], anterior[i - bpp]));
            }
        } else {
            for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(fila[i] + fila[i - bpp]);
        }
        break;
    default: break;
    }
}

}  // namespace

bool cPNGparser::Desfiltrar(uint8_t* datos, size_t desde, size_t hasta, size_t largo, bool estricto) const {
    const size_t bpp = size_t(BytesPorPíxel());
    const size_t n = largo - 1;
    for (size_t r = desde; r < hasta; ++r) {
        uint8_t* fila = datos + r * largo;
        const int tipo = fila[0];
        if (tipo > 4) {
            if (estricto) return false;
            continue;
        }
        DeshacerFiltro(tipo, fila + 1, r ? fila + 1 - largo : nullptr, n, bpp);
    }
    return true;
}

bool cPNGparser::DecodificarPasada(uint8_t* datos, int pasada, size_t filas, size_t largo, bool estricto) {
    const size_t bloque = std::max<size_t>(1, (size_t(64) << 10) / largo);
    for (size_t desde = 0; desde < filas; desde += bloque) {
        const size_t hasta = std::min(filas, desde + bloque);
        if (!Desfiltrar(datos, desde, hasta, largo, estricto)) return false;
        if (!ConvertirPasada(datos, pasada, desde, hasta, largo)) return false;
    }
    return true;
}

bool cPNGparser::DecodeSequential(uint8_t* datos, size_t tamaño) {
    const size_t largo = RowByteCount(ImageWidth) + 1;
    if (uint64_t(largo) * uint64_t(ImageHeight) > tamaño) return false;
    return DecodificarPasada(datos, 8, size_t(ImageHeight), largo, false);
}

bool cPNGparser::DecodeAdam7(uint8_t* datos, size_t tamaño) {
    size_t desplazamiento = 0;
    for (int p = 1; p <= 7; ++p) {
        const int64_t filas = CuentaPasada(ImageHeight, kPasadas[p][0], kPasadas[p][2]);
        const int64_t columnas = CuentaPasada(ImageWidth, kPasadas[p][1], kPasadas[p][3]);
        if (filas == 0 || columnas == 0) continue;
        const size_t largo = RowByteCount(columnas) + 1;
        const uint64_t bytes = uint64_t(filas) * largo;
        if (desplazamiento + bytes > tamaño) return false;
        if (!DecodificarPasada(datos + desplazamiento, p, size_t(filas), largo, true)) return false;
        desplazamiento += size_t(bytes);
    }
    return true;
}

namespace {

inline void Escribir(uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    d[3] = uint8_t(a);
    if (a == 0) return;
    if (a == 255) {
        d[0] = uint8_t(b);
        d[1] = uint8_t(g);
        d[2] = uint8_t(r);
        return;
    }
    d[0] = uint8_t(b * a / 255);
    d[1] = uint8_t(g * a / 255);
    d[2] = uint8_t(r * a / 255);
}

}  // namespace

bool cPNGparser::ConvertirPasada(const uint8_t* datos, int pasada, size_t desde, size_t hasta, size_t largo) {
    const int filaInicio = kPasadas[pasada][0], columnaInicio = kPasadas[pasada][1];
    const int pasoFila = kPasadas[pasada][2], pasoColumna = kPasadas[pasada][3];
    const int64_t columnas = CuentaPasada(ImageWidth, columnaInicio, pasoColumna);
    uint8_t* bits = Host->BitsPointer();
    const size_t anchoBytes = size_t(ImageWidth) * 4;
    const size_t paso = size_t(pasoColumna) * 4;
    const size_t bpp = size_t(BytesPorPíxel());
    const uint8_t* paleta = PaletteBytes.data();
    const size_t entradasPaleta = PaletteBytes.size() / 3;
    const uint8_t* trns = TransBytes.data();
    for (size_t k = desde; k < hasta; ++k) {
        const size_t y = size_t(filaInicio) + k * size_t(pasoFila);
        if (y >= size_t(ImageHeight)) return false;
        const uint8_t* s = datos + k * largo + 1;
        uint8_t* d = bits + (size_t(ImageHeight) - 1 - y) * anchoBytes + size_t(columnaInicio) * 4;
        if (BitDepth == 16) {
            for (int64_t j = 0; j < columnas; ++j, s += bpp, d += paso) {
                switch (ColorType) {
                case 6: Escribir(d, s[0], s[2], s[4], s[6]); break;
                case 4: Escribir(d, s[0], s[0], s[0], s[2]); break;
                case 2: {
                    const bool clave = TransKey != -1 && s[0] == trns[0] && s[2] == trns[2] && s[4] == trns[4];
                    Escribir(d, s[0], s[2], s[4], clave ? 0 : 255);
                    break;
                }
                default: {
                    const bool clave = TransKey != -1 && s[0] == trns[0];
                    Escribir(d, s[0], s[0], s[0], clave ? 0 : 255);
                    break;
                }
                }
            }
        } else if (ColorType == 2 || ColorType == 4 || ColorType == 6) {
            if (ColorType == 6) {
                for (int64_t j = 0; j < columnas; ++j, s += 4, d += paso) Escribir(d, s[0], s[1], s[2], s[3]);
            } else if (ColorType == 4) {
                for (int64_t j = 0; j < columnas; ++j, s += 2, d += paso) Escribir(d, s[0], s[0], s[0], s[1]);
            } else if (TransKey == -1) {
                for (int64_t j = 0; j < columnas; ++j, s += 3, d += paso) {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                    d[3] = 255;
                }
            } else {
                for (int64_t j = 0; j < columnas; ++j, s += 3, d += paso) {
                    const int32_t color = (int32_t(s[0]) << 16) | (int32_t(s[1]) << 8) | int32_t(s[2]);
                    Escribir(d, s[0], s[1], s[2], color == TransKey ? 0 : 255);
                }
            }
        } else {
            // Packed samples of 1, 2, 4 or 8 bits, most significant first.
            const int bits1 = BitDepth;
            const unsigned máscara = (1u << bits1) - 1;
            int desplazamiento = 8 - bits1;
            for (int64_t j = 0; j < columnas; ++j, d += paso) {
                const unsigned valor = (unsigned(*s) >> desplazamiento) & máscara;
                if (desplazamiento == 0) {
                    desplazamiento = 8 - bits1;
                    ++s;
                } else {
                    desplazamiento -= bits1;
                }
                if (valor >= entradasPaleta) return false;
                const uint8_t* c = paleta + size_t(valor) * 3;
                unsigned a = 255;
                if (ColorType == 3) {
                    if (TransKey != -1) {
                        if (valor >= TransBytes.size()) return false;
                        a = trns[valor];
                    }
                    Escribir(d, c[0], c[1], c[2], a);
                } else {
                    if (TransKey != -1 && int32_t(valor) == TransKey) a = 0;
                    Escribir(d, c[0], c[0], c[0], a);
                }
            }
        }
    }
    return true;
}

}  // namespace telarin

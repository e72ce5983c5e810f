/*
 * Decodes a PNG held in memory or in a file into the pixels of a c32bppDIB. The public loaders end
 * in ReadPNG, which walks the chunks, leaves header, palette and transparency in members and
 * gathers the IDAT data; DecodeImageData then checks the size, prepares the host bitmap and pulls
 * rows through FilasInfladas, DeshacerFiltro and ConvertirFila. The chunk readers must run before
 * DecodeImageData, because row widths, filter distances and the pixel table derive from the
 * members they set. A fault found while rows are decoded destroys the host's bitmap, so no
 * half-drawn picture stays behind.
 */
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
#include <utility>
#include <vector>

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
    // A length of 0 means up to the end, and a longer one is cut to what is there. The check above
    // keeps the subtraction from wrapping; an offset equal to the size leaves 0 bytes, which
    // ReadPNG refuses.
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
    // The image data, in one or more IDAT chunks: one is inflated where it lies,
    // several are joined first.
    std::vector<std::pair<const uint8_t*, size_t>> trozosIdat;
    size_t totalIdat = 0;
    bool error = false;
    size_t pos = 8;
    for (;;) {
        // Data ending before IEND, even exactly where a length would begin, is an error.
        if (tamaño - pos < 12) {
            error = true;
            break;
        }
        const uint32_t largo = LeerBE32(datos + pos);
        // The 12 bytes are length, type and CRC around the contents. Comparing largo + 12 with
        // what remains, in 64 bits, keeps pos from passing tamaño, so the unsigned tamaño - pos
        // cannot wrap on the next turn.
        if (largo > 0x7FFFFFFFu || uint64_t(largo) + 12 > tamaño - pos) {
            error = true;
            break;
        }
        const uint8_t* tipo = datos + pos + 4;
        const uint8_t* contenido = datos + pos + 8;
        // A value of 0 tells the chunk readers to skip the CRC test, which is how data is read
        // when zlib is not loaded.
        const uint32_t crc = zlib_ ? LeerBE32(contenido + largo) : 0;
        pos += size_t(largo) + 12;
        // Empty chunks other than IEND are stepped over, so the readers get at least one byte and
        // an empty IDAT adds no piece.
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
            // The CRC covers the four type bytes and the contents but not the length, hence the
            // start at the type and the extra 4.
            if (crc != 0 && !ChunkCRCMatches(tipo, size_t(largo) + 4, crc)) {
                error = true;
                break;
            }
            try {
                trozosIdat.emplace_back(contenido, size_t(largo));
            } catch (const std::bad_alloc&) {
                error = true;
                break;
            }
            totalIdat += largo;
        } else if (EsTipo(tipo, "IEND")) {
            break;
        }
    }
    if (error || totalIdat == 0) return true;
    if (trozosIdat.size() == 1) {
        DecodeImageData(trozosIdat[0].first, totalIdat);
        return true;
    }
    // The deflate stream runs on across chunk borders, so the pieces must form one run of bytes,
    // in file order, before the decoder sees them.
    std::unique_ptr<uint8_t[]> idat(new (std::nothrow) uint8_t[totalIdat]);
    if (!idat) return true;
    size_t unidos = 0;
    for (const auto& [inicio, largo] : trozosIdat) {
        std::memcpy(idat.get() + unidos, inicio, largo);
        unidos += largo;
    }
    DecodeImageData(idat.get(), totalIdat);
    return true;
}

bool cPNGparser::ChunkCRCMatches(const uint8_t* tipo, size_t largo, uint32_t guardado) const {
    if (!zlib_) return true;
    const uint32_t calculado = zlib_->Crc(tipo, largo);
    return calculado != 0 && calculado == guardado;
}

// Reads width and height at offsets 0 and 4, then depth, colour type, compression, filter method
// and interlace, 13 bytes in all. No member changes until the last test has passed, so a refused
// header leaves them as they were. Reading from d - 4 is possible because the chunk type lies just
// before the contents.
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

// Grey images ignore the chunk, since FillDefaultPalette later writes their ramp into PaletteBytes
// and does so only while it is empty. A length that is not a multiple of 3 is refused, so
// PaletteBytes holds whole RGB entries.
bool cPNGparser::ReadPaletteChunk(const uint8_t* d, size_t largo, uint32_t crc) {
    if (ColorType == 0 || ColorType == 4) return true;
    if (crc != 0 && !ChunkCRCMatches(d - 4, largo + 4, crc)) return false;
    if (largo % 3 != 0) return false;
    PaletteBytes.assign(d, d + largo);
    return true;
}

// Leaves TransKey at -1 when there is no transparency to apply. For grey and RGB it takes the low
// bytes of the 16-bit key samples, so 0x00FF, 0x0080, 0x0010 become 0xFF8010; for palettes it is
// 0, a mere sign that TransBytes holds alphas. A chunk too short for its key leaves the picture
// opaque.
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
        // Entries past the end of a short tRNS are opaque: 3 alphas for a 16-colour palette leave
        // entries 3 to 15 at 255.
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

// Distance in bytes between a sample and its left neighbour in the filters. Depths under 8 bits
// use 1, so the filters there work on whole bytes, not pixels; 16-bit RGBA gives 8.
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

// Rounds up, so a partly filled step still counts: with start 4 and step 8, a total of 5 or 12
// gives 1, 13 gives 2, and 4 gives 0.
int64_t CuentaPasada(int64_t total, int inicio, int paso) {
    return total > inicio ? (total - inicio + paso - 1) / paso : 0;
}
}  // namespace

uint64_t cPNGparser::InflatedSize() const {
    // Each row carries one filter byte before its pixels: 10 pixels of 1-bit grey take 2 bytes, so
    // 3 per row in the stream.
    if (InterlaceMethod == 0) return uint64_t(ImageHeight) * (RowByteCount(ImageWidth) + 1);
    uint64_t suma = 0;
    for (int p = 1; p <= 7; ++p) {
        const int64_t filas = CuentaPasada(ImageHeight, kPasadas[p][0], kPasadas[p][2]);
        const int64_t columnas = CuentaPasada(ImageWidth, kPasadas[p][1], kPasadas[p][3]);
        suma += uint64_t(filas) * (RowByteCount(columnas) + 1);
    }
    return suma;
}

// The inflated image data, handed out a row at a time. Output is produced in
// blocks of many rows into one buffer that is slid back when full, keeping the
// last 64 KB that later data may refer to. A stream that ends early reads as
// zeros, as a short IDAT leaves the rest of the picture black.
//
// The own decoder inflates: measured on photos, palette, grey, 16-bit and icon
// pictures it is faster than the system zlib on every one (see the benchmark),
// and it accepts every stream zlib accepts, with the same bytes.
class FilasInfladas {
public:
    FilasInfladas(const uint8_t* datos, size_t tamaño, size_t filaMáxima)
        : inflador_(datos, tamaño), filaMáxima_(filaMáxima) {}

    // Must succeed before the other methods are used. The room past the history holds two full
    // rows at least, so after a slide a partly read row and the rest of it still fit, whether Fila
    // inflates that rest or pads it with zeros.
    bool Preparar() {
        capacidad_ = InfladorPorPartes::kHistoria + std::max(kBloque, 2 * filaMáxima_);
        búfer_.reset(new (std::nothrow) uint8_t[capacidad_]);
        if (!búfer_) return false;
        lectura_ = escrito_ = búfer_.get();
        return true;
    }

    // The next `largo` bytes, valid until the next call; null at a fault.
    const uint8_t* Fila(size_t largo) {
        while (size_t(escrito_ - lectura_) < largo) {
            const size_t faltan = largo - size_t(escrito_ - lectura_);
            uint8_t* const fin = búfer_.get() + capacidad_;
            if (size_t(fin - escrito_) < std::max(faltan, kBloque / 4)) Deslizar();
            if (terminado_) {
                std::memset(escrito_, 0, faltan);
                escrito_ += faltan;
                break;
            }
            const EstadoInflado estado = inflador_.Continuar(búfer_.get(), escrito_, fin);
            if (estado == EstadoInflado::Error) return nullptr;
            if (estado == EstadoInflado::Fin) terminado_ = true;
        }
        const uint8_t* fila = lectura_;
        lectura_ += largo;
        return fila;
    }

    // True when the stream ends with no data beyond the rows read.
    bool Terminar() {
        // Unread bytes mean more data than the picture has rows for. Otherwise the decoder runs
        // once more with no room to write, on a copy of the pointer: it can still reach the end of
        // the stream, and one with more output to give is a fault.
        if (escrito_ != lectura_) return false;
        if (terminado_) return true;
        uint8_t* hasta = escrito_;
        return inflador_.Continuar(búfer_.get(), hasta, escrito_) == EstadoInflado::Fin;
    }

private:
    static constexpr size_t kBloque = size_t(256) << 10;

    // Moves the unread bytes and the history before them to the buffer's start.
    void Deslizar() {
        uint8_t* const base = búfer_.get();
        // Matches are copied from output already produced, so up to kHistoria bytes before
        // escrito_ must survive along with the unread ones; the move starts at whichever lies
        // further back. lectura_ shifts by the same distance and keeps pointing at the same byte.
        const size_t historia = std::min(InfladorPorPartes::kHistoria, size_t(escrito_ - base));
        uint8_t* const desde = std::min(lectura_, escrito_ - historia);
        if (desde == base) return;
        const size_t n = size_t(escrito_ - desde);
        std::memmove(base, desde, n);
        lectura_ -= desde - base;
        escrito_ = base + n;
    }

    InfladorPorPartes inflador_;
    const size_t filaMáxima_;
    size_t capacidad_ = 0;
    std::unique_ptr<uint8_t[]> búfer_;
    uint8_t* lectura_ = nullptr;
    uint8_t* escrito_ = nullptr;
    bool terminado_ = false;
};

bool cPNGparser::DecodeImageData(const uint8_t* idat, size_t tamañoIdat) {
    if (!cabeceraLeída_ || !Host) return false;
    const uint64_t tamaño = InflatedSize();
    // Refuses, before the bitmap is allocated, a header that claims more than the data could
    // yield: 100 compressed bytes allow up to 100 * 1032 + 4096 = 107296 bytes of rows.
    if (tamaño == 0 || tamaño > uint64_t(tamañoIdat) * kRazónMáxima + 4096) return false;
    // This must come before PrepararTabla, which builds its entries from PaletteBytes.
    FillDefaultPalette();
    PrepararTabla();
    if (!Host->InitializeDIB(ImageWidth, ImageHeight)) return false;
    FilasInfladas fuente(idat, tamañoIdat, RowByteCount(ImageWidth) + 1);
    if (!fuente.Preparar() || !DecodificarFilas(fuente)) {
        Host->DestroyDIB();
        return false;
    }
    // Alpha is reported for the colour types that carry it or when tRNS set a key, even if no
    // pixel turns out transparent.
    Host->Alpha(ColorType == 4 || ColorType == 6 || TransKey != -1);
    Host->ImageType(c32bppDIB::kPNG);
    return true;
}

// Supplies 256 entries where no PLTE did. Grey gets an even ramp, at 2 bits a step of 255 / 3 = 85
// and so levels 0, 85, 170 and 255. A palette image without PLTE gets black, except that entry 1
// is white at 1 bit.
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

// A premultiplied host pixel (B, G, R, A in memory); transparent pixels are all
// zero.
inline uint32_t Píxel(unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 0) return 0;
    if (a != 255) {
        // The division truncates: 200 at alpha 128 becomes 25600 / 255 = 100.
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16) | (uint32_t(a) << 24);
}

inline void Escribir(uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    const uint32_t p = Píxel(r, g, b, a);
    std::memcpy(d, &p, 4);
}

}  // namespace

void cPNGparser::PrepararTabla() {
    entradasTabla_ = 0;
    if ((ColorType != 0 && ColorType != 3) || BitDepth > 8) return;
    const size_t entradas = std::min<size_t>(256, PaletteBytes.size() / 3);
    for (size_t v = 0; v < entradas; ++v) {
        const uint8_t* c = PaletteBytes.data() + v * 3;
        unsigned a = 255;
        if (ColorType == 3) {
            if (TransKey != -1) a = v < TransBytes.size() ? TransBytes[v] : 255;
            tabla_[v] = Píxel(c[0], c[1], c[2], a);
        } else {
            // The key is compared with the raw sample, not its scaled grey: at 2 bits a key of 2
            // clears entry 2, which would otherwise show as 170.
            if (TransKey != -1 && int32_t(v) == TransKey) a = 0;
            tabla_[v] = Píxel(c[0], c[0], c[0], a);
        }
    }
    entradasTabla_ = unsigned(entradas);
}

namespace {

// Picks the neighbour nearest to a + b - c, ties going to a, then b. The order is part of the
// format: with a = 11, b = 8, c = 10 the estimate is 9, b and c are both 1 away, and 8 must win.
inline uint8_t PaethPredict(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    if (pb <= pc) return uint8_t(b);
    return uint8_t(c);
}

// Undoes one row's filter from the inflated bytes `crudo` into `fila`; both point
// at the first sample. `anterior` is the unfiltered row before, null for the
// first row of a pass. An unknown filter type copies the bytes as they are.
inline void DeshacerFiltro(int tipo, const uint8_t* crudo, uint8_t* fila, const uint8_t* anterior, size_t n,
                           size_t bpp) {
    // The first pixel has no left neighbour, which counts as 0. Sums are cut to a byte, so they
    // wrap modulo 256 as the encoder's subtraction does.
    const size_t primeros = std::min(bpp, n);
    switch (tipo) {
    case 1:
        std::memcpy(fila, crudo, primeros);
        for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(crudo[i] + fila[i - bpp]);
        break;
    case 2:
        if (anterior)
            for (size_t i = 0; i < n; ++i) fila[i] = uint8_t(crudo[i] + anterior[i]);
        else
            std::memcpy(fila, crudo, n);
        break;
    case 3:
        if (anterior) {
            for (size_t i = 0; i < primeros; ++i) fila[i] = uint8_t(crudo[i] + (anterior[i] >> 1));
            // The sum is formed in int and keeps its ninth bit: 200 and 100 average to 150.
            for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(crudo[i] + ((fila[i - bpp] + anterior[i]) >> 1));
        } else {
            std::memcpy(fila, crudo, primeros);
            for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(crudo[i] + (fila[i - bpp] >> 1));
        }
        break;
    case 4:
        if (anterior) {
            // With left and upper-left at 0 the Paeth choice is the byte above, so plain addition
            // does.
            for (size_t i = 0; i < primeros; ++i) fila[i] = uint8_t(crudo[i] + anterior[i]);
            if (bpp == 4 || bpp == 3) {
                // Carry the left and upper-left pixels in registers.
                int a[4] = {}, c[4] = {};
                for (size_t k = 0; k < primeros; ++k) {
                    a[k] = fila[k];
                    c[k] = anterior[k];
                }
                // Rows with these pixel sizes are whole pixels long, so the step leaves no tail.
                // The carried left value must be the finished byte, already cut to 8 bits, since
                // the next pixel predicts from it.
                for (size_t i = bpp; i + bpp <= n; i += bpp) {
                    for (size_t k = 0; k < bpp; ++k) {
                        const int b = anterior[i + k];
                        const int v = uint8_t(crudo[i + k] + PaethPredict(a[k], b, c[k]));
                        fila[i + k] = uint8_t(v);
                        a[k] = v;
                        c[k] = b;
                    }
                }
            } else {
                for (size_t i = bpp; i < n; ++i)
                    fila[i] = uint8_t(crudo[i] + PaethPredict(fila[i - bpp], anterior[i], anterior[i - bpp]));
            }
        } else {
            std::memcpy(fila, crudo, primeros);
            // With no row above, the Paeth choice is the left byte, the same as type 1.
            for (size_t i = bpp; i < n; ++i) fila[i] = uint8_t(crudo[i] + fila[i - bpp]);
        }
        break;
    default: std::memcpy(fila, crudo, n); break;
    }
}

}  // namespace

bool cPNGparser::DecodificarFilas(FilasInfladas& fuente) {
    const bool entrelazado = InterlaceMethod != 0;
    const size_t bpp = size_t(BytesPorPíxel());
    const size_t filaMáxima = RowByteCount(ImageWidth);
    // Two unfiltered rows: the one being converted and the one above it.
    std::unique_ptr<uint8_t[]> filas(new (std::nothrow) uint8_t[2 * filaMáxima]);
    if (!filas) return false;
    // Interlaced pictures run passes 1 to 7 and leave at 8; others run pass 8 alone, whose start 0
    // and step 1 cover the whole image.
    for (int p = entrelazado ? 1 : 8; p <= 8; ++p) {
        if (entrelazado && p == 8) break;
        const int64_t cuentaFilas = CuentaPasada(ImageHeight, kPasadas[p][0], kPasadas[p][2]);
        const int64_t columnas = CuentaPasada(ImageWidth, kPasadas[p][1], kPasadas[p][3]);
        // A pass without rows or columns has nothing in the stream, not even filter bytes, so
        // reading a row here would shift the rest.
        if (cuentaFilas == 0 || columnas == 0) continue;
        const size_t n = RowByteCount(columnas);
        uint8_t* actual = filas.get();
        uint8_t* anterior = filas.get() + filaMáxima;
        for (size_t k = 0; k < size_t(cuentaFilas); ++k) {
            const uint8_t* crudo = fuente.Fila(n + 1);
            if (!crudo) return false;
            const int tipo = crudo[0];
            // An unknown filter type fails interlaced pictures only; elsewhere the
            // row's bytes stand as they are.
            if (tipo > 4 && entrelazado) return false;
            DeshacerFiltro(tipo, crudo + 1, actual, k ? anterior : nullptr, n, bpp);
            if (!ConvertirFila(actual, p, k)) return false;
            // The finished row becomes the one above for the next turn, and the older buffer is
            // reused.
            std::swap(actual, anterior);
        }
    }
    return fuente.Terminar();
}

bool cPNGparser::ConvertirFila(const uint8_t* s, int pasada, size_t k) {
    const int filaInicio = kPasadas[pasada][0], columnaInicio = kPasadas[pasada][1];
    const int pasoFila = kPasadas[pasada][2], pasoColumna = kPasadas[pasada][3];
    const size_t columnas = size_t(CuentaPasada(ImageWidth, columnaInicio, pasoColumna));
    const size_t y = size_t(filaInicio) + k * size_t(pasoFila);
    if (y >= size_t(ImageHeight)) return false;
    // The host stores the bottom row first. In pass 5, k = 1 gives y = 2 + 4 = 6, which in an
    // image 8 high is row 1 in memory.
    uint8_t* d = Host->BitsPointer() + (size_t(ImageHeight) - 1 - y) * size_t(ImageWidth) * 4 +
                 size_t(columnaInicio) * 4;
    const size_t paso = size_t(pasoColumna) * 4;
    const uint8_t* trns = TransBytes.data();
    // Samples are two bytes, high byte first, and the high one alone reaches the host: 0x80FF
    // becomes 0x80.
    if (BitDepth == 16) {
        const size_t bpp = size_t(BytesPorPíxel());
        for (size_t j = 0; j < columnas; ++j, s += bpp, d += paso) {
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
        return true;
    }
    switch (ColorType) {
    case 6:
        for (size_t j = 0; j < columnas; ++j, s += 4, d += paso) {
            if (s[3] == 255) {
                const uint32_t p = uint32_t(s[2]) | (uint32_t(s[1]) << 8) | (uint32_t(s[0]) << 16) | 0xFF000000u;
                std::memcpy(d, &p, 4);
            } else {
                Escribir(d, s[0], s[1], s[2], s[3]);
            }
        }
        return true;
    case 4:
        for (size_t j = 0; j < columnas; ++j, s += 2, d += paso) Escribir(d, s[0], s[0], s[0], s[1]);
        return true;
    case 2:
        if (TransKey == -1) {
            for (size_t j = 0; j < columnas; ++j, s += 3, d += paso) {
                const uint32_t p = uint32_t(s[2]) | (uint32_t(s[1]) << 8) | (uint32_t(s[0]) << 16) | 0xFF000000u;
                std::memcpy(d, &p, 4);
            }
        } else {
            for (size_t j = 0; j < columnas; ++j, s += 3, d += paso) {
                const int32_t color = (int32_t(s[0]) << 16) | (int32_t(s[1]) << 8) | int32_t(s[2]);
                Escribir(d, s[0], s[1], s[2], color == TransKey ? 0 : 255);
            }
        }
        return true;
    default: break;
    }
    // Palette and grey samples of 1, 2, 4 or 8 bits, most significant first,
    // through the table of their pixels.
    const uint32_t* tabla = tabla_;
    const unsigned entradas = entradasTabla_;
    if (BitDepth == 8) {
        // Checking the row first keeps the copy loop free of tests; a table of 256 entries covers
        // any byte value. An index beyond the palette fails the whole picture.
        if (entradas < 256) {
            for (size_t j = 0; j < columnas; ++j)
                if (s[j] >= entradas) return false;
        }
        for (size_t j = 0; j < columnas; ++j, d += paso) std::memcpy(d, &tabla[s[j]], 4);
        return true;
    }
    const int bits = BitDepth;
    const unsigned máscara = (1u << bits) - 1;
    int desplazamiento = 8 - bits;
    for (size_t j = 0; j < columnas; ++j, d += paso) {
        // With 2 bits the shifts run 6, 4, 2, 0, so the byte 0xE4 yields 3, 2, 1, 0 before s moves
        // on. Spare bits at the end of a row are not looked at.
        const unsigned valor = (unsigned(*s) >> desplazamiento) & máscara;
        if (desplazamiento == 0) {
            desplazamiento = 8 - bits;
            ++s;
        } else {
            desplazamiento -= bits;
        }
        if (valor >= entradas) return false;
        std::memcpy(d, &tabla[valor], 4);
    }
    return true;
}

}  // namespace telarin

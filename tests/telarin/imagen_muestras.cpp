// Builders of test pictures for the image engine (see datos_imagen/muestras_imagen.h).
#include "telarin/datos_imagen/muestras_imagen.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace muestras {

namespace {

// Resolves its zlib functions at run time, so the builders need neither the zlib header nor
// linking to it. The aliases must match the C signatures of the library, because reinterpret_cast
// checks nothing.
struct Zlib {
    using Compress2 = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long, int);
    using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
    using Crc32 = unsigned long (*)(unsigned long, const unsigned char*, unsigned int);
    Compress2 compress2 = nullptr;
    Uncompress uncompress = nullptr;
    Crc32 crc32 = nullptr;
    Zlib() {
        // The handle is not kept or closed, so the library stays loaded and the pointers stay
        // valid until the process ends.
        void* m = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!m) throw std::runtime_error("libz.so.1 is needed by the tests");
        compress2 = reinterpret_cast<Compress2>(dlsym(m, "compress2"));
        uncompress = reinterpret_cast<Uncompress>(dlsym(m, "uncompress"));
        crc32 = reinterpret_cast<Crc32>(dlsym(m, "crc32"));
    }
};
// The library is opened on the first call. If the constructor throws, the static stays
// uninitialised and the next call tries again.
const Zlib& Z() {
    static const Zlib z;
    return z;
}

// High byte first, the order PNG uses: 0x01020304 becomes 01 02 03 04.
void Añadir32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
// Low byte first, as GIF and ICO need; bits above the sixteenth are dropped.
void Añadir16LE(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Añadir32LE(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Picks whichever of a, b and c is closest to a + b - c. Ties go to a, then b, and a decoder must
// break them the same way. With a=10, b=20, c=15 the estimate is 15, the distances are 5, 5 and 0,
// and c wins.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

}  // namespace

// Returns a zlib stream, or an empty vector on failure.
Bytes Comprimir(const Bytes& datos, int nivel) {
    // Leaves room for data that does not shrink: 1000 bytes get a buffer of 1074. compress2 then
    // replaces largo with the real size, which trims the vector.
    unsigned long largo = datos.size() + datos.size() / 100 + 64;
    Bytes salida(largo);
    if (Z().compress2(salida.data(), &largo, datos.data(), datos.size(), nivel) != 0) return {};
    salida.resize(largo);
    return salida;
}

// máximo is a hard limit: a stream that inflates to more fails. On failure salida keeps its full
// máximo bytes, so callers must look at the result before using it.
bool Descomprimir(const Bytes& datos, Bytes& salida, size_t máximo) {
    salida.assign(máximo, 0);
    unsigned long largo = máximo;
    if (Z().uncompress(salida.data(), &largo, datos.data(), datos.size()) != 0) return false;
    salida.resize(largo);
    return true;
}

uint32_t Crc(const uint8_t* datos, size_t largo) { return uint32_t(Z().crc32(0, datos, unsigned(largo))); }

// Samples per pixel by PNG colour type. Grey (0) and palette (3) take the default, as does an
// unknown type.
int Canales(int tipoColor) {
    switch (tipoColor) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Depends on its arguments alone, so a test can ask again for the value the builder wrote at a
// pixel. At 8 bits (2, 3, 0) gives 74 + 177 + 42 = 293, modulo 256, which is 37.
unsigned MuestraPatrón(int x, int y, int c, int profundidad) {
    if (profundidad == 16) return unsigned((x * 4099 + y * 7919 + c * 20011 + x * y * 131) & 0xFFFF);
    const unsigned máximo = (1u << profundidad) - 1;
    return unsigned(x * 37 + y * 59 + c * 101 + x * y * 7) % (máximo + 1);
}

void AñadirTrozo(Bytes& salida, const char* tipo, const Bytes& datos) {
    Añadir32(salida, uint32_t(datos.size()));
    // Marks where the type begins: the CRC covers type and data but not the length, while the
    // length counts the data alone.
    const size_t inicio = salida.size();
    salida.insert(salida.end(), tipo, tipo + 4);
    salida.insert(salida.end(), datos.begin(), datos.end());
    Añadir32(salida, Crc(salida.data() + inicio, datos.size() + 4));
}

// Gives the offset of the length field of the first chunk of that type, or -1. The type is at +4
// and the data at +8 from there.
long BuscarTrozo(const Bytes& png, const char* tipo) {
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t largo = (uint32_t(png[pos]) << 24) | (uint32_t(png[pos + 1]) << 16) |
                               (uint32_t(png[pos + 2]) << 8) | png[pos + 3];
        if (std::memcmp(png.data() + pos + 4, tipo, 4) == 0) return long(pos);
        // Steps over the data plus 12 bytes of length, type and CRC.
        pos += size_t(largo) + 12;
    }
    return -1;
}

// Builds the raw rows, filters them, compresses them as one stream and wraps it in chunks. Values
// are not checked against the format, so a custom sample function must return numbers that fit the
// depth: below 8 bits, larger ones would spill into neighbouring pixels.
Bytes ConstruirPNG(const OpcionesPNG& o) {
    const int canales = Canales(o.tipoColor), d = o.profundidad;
    const size_t bitsPíxel = size_t(canales) * size_t(d);
    // Filters work on bytes, so the distance to the pixel on the left is at least 1. It is 1 for
    // 2-bit grey and 8 for 16-bit RGBA.
    const size_t bpp = std::max<size_t>(1, bitsPíxel / 8);
    auto muestra = [&](int x, int y, int c) { return o.muestra ? o.muestra(x, y, c) : MuestraPatrón(x, y, c, d); };
    auto filaCruda = [&](int y, const std::vector<int>& xs) {
        // Rounds up to whole bytes: 13 pixels of 2 bits are 26 bits, so 4 bytes. Bits left over
        // stay zero.
        Bytes fila((bitsPíxel * xs.size() + 7) / 8, 0);
        size_t bit = 0;
        for (int x : xs)
            for (int c = 0; c < canales; ++c) {
                const unsigned v = muestra(x, y, c);
                if (d == 16) {
                    fila[bit / 8] = uint8_t(v >> 8);
                    fila[bit / 8 + 1] = uint8_t(v);
                } else if (d == 8) {
                    fila[bit / 8] = uint8_t(v);
                } else {
                    // The leftmost sample takes the highest bits. At 2 bits the second sample
                    // starts at bit 2 and is shifted by 8 - 2 - 2 = 4.
                    fila[bit / 8] |= uint8_t(v << (8 - d - bit % 8));
                }
                bit += size_t(d);
            }
        return fila;
    };
    Bytes datos;
    // Counts stored rows across all passes, so a negative filter option cycles through the five
    // types without starting again at each pass.
    int índiceFila = 0;
    auto pasada = [&](int fila0, int col0, int pasoF, int pasoC) {
        std::vector<int> xs;
        for (int x = col0; x < o.ancho; x += pasoC) xs.push_back(x);
        // A pass without columns writes nothing, not even filter bytes; a reader expects none for
        // it.
        if (xs.empty()) return;
        // Starts empty in each pass, so its first row is predicted from zeros and not from the
        // last row of the pass before.
        Bytes anterior;
        for (int y = fila0; y < o.alto; y += pasoF) {
            const Bytes cruda = filaCruda(y, xs);
            const int tipo = o.filtro < 0 ? índiceFila % 5 : o.filtro;
            ++índiceFila;
            datos.push_back(uint8_t(tipo));
            for (size_t i = 0; i < cruda.size(); ++i) {
                // The neighbours are unfiltered bytes, the same ones a decoder has already rebuilt
                // when it reaches this position.
                const int a = i >= bpp ? cruda[i - bpp] : 0;
                const int b = anterior.empty() ? 0 : anterior[i];
                const int c = (!anterior.empty() && i >= bpp) ? anterior[i - bpp] : 0;
                int p = 0;
                if (tipo == 1) p = a;
                else if (tipo == 2) p = b;
                else if (tipo == 3) p = (a + b) / 2;
                else if (tipo == 4) p = Paeth(a, b, c);
                // The difference wraps modulo 256: a raw 5 predicted as 10 is stored as 251, and
                // adding 10 gives 5 again.
                datos.push_back(uint8_t(cruda[i] - p));
            }
            anterior = cruda;
        }
    };
    if (o.entrelazado) {
        // The Adam7 passes, each as first row, first column, row step and column step, in the
        // order they are stored.
        static const int p[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                    {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
        for (const auto& q : p) pasada(q[0], q[1], q[2], q[3]);
    } else {
        pasada(0, 0, 1, 1);
    }
    Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
    Bytes cabecera;
    Añadir32(cabecera, uint32_t(o.ancho));
    Añadir32(cabecera, uint32_t(o.alto));
    cabecera.insert(cabecera.end(), {uint8_t(d), uint8_t(o.tipoColor), 0, 0, uint8_t(o.entrelazado ? 1 : 0)});
    AñadirTrozo(png, "IHDR", cabecera);
    // Extra chunks go straight after IHDR, ahead of the palette. The order below matters too: PLTE
    // must come before tRNS, and both before IDAT.
    for (const auto& [tipo, contenido] : o.trozosAntes) AñadirTrozo(png, tipo.c_str(), contenido);
    if (!o.paleta.empty()) AñadirTrozo(png, "PLTE", o.paleta);
    if (o.conTrns) AñadirTrozo(png, "tRNS", o.trns);
    AñadirTrozo(png, "IDAT", Comprimir(datos));
    if (!o.sinIEND) AñadirTrozo(png, "IEND", {});
    return png;
}

// Encodes indices as GIF LZW, already cut into sub-blocks. Each index must be below 1 << m, since
// that value is the clear code and the next one the end code. An empty list gives just those two
// codes.
Bytes CodificarLZW(const std::vector<uint8_t>& índices, int m) {
    const int limpiar = 1 << m, fin = limpiar + 1;
    // Codes start one bit wider than m. With m = 2, clear is 4, end is 5, the first free code is 6
    // and codes take 3 bits.
    int tamaño = m + 1, siguiente = limpiar + 2;
    std::map<uint32_t, int> diccionario;
    Bytes códigos;
    uint32_t búfer = 0;
    int bits = 0;
    auto emitir = [&](int código) {
        // Codes are packed from the lowest bit up, and whole bytes leave at once. At most 7 bits
        // wait here, so a 12-bit code fits easily.
        búfer |= uint32_t(código) << bits;
        bits += tamaño;
        while (bits >= 8) {
            códigos.push_back(uint8_t(búfer));
            búfer >>= 8;
            bits -= 8;
        }
    };
    emitir(limpiar);
    if (!índices.empty()) {
        int prefijo = índices[0];
        for (size_t i = 1; i < índices.size(); ++i) {
            // The prefix stays below 4096 and the index takes 8 bits, so each pair has its own
            // key.
            const uint32_t clave = (uint32_t(prefijo) << 8) | índices[i];
            const auto it = diccionario.find(clave);
            if (it != diccionario.end()) {
                prefijo = it->second;
                continue;
            }
            emitir(prefijo);
            if (siguiente < 4096) {
                diccionario[clave] = siguiente++;
                // The width grows once the code just assigned no longer fits. At 3 bits, assigning
                // 7 leaves siguiente at 8 and changes nothing; assigning 8 makes it 9 and the
                // width 4.
                if (siguiente > (1 << tamaño) && tamaño < 12) ++tamaño;
            } else {
                // With all 4096 codes used, the clear code must go out at the old width, before
                // the reset. The current index is not lost, as it becomes the next prefix.
                emitir(limpiar);
                diccionario.clear();
                siguiente = limpiar + 2;
                tamaño = m + 1;
            }
            prefijo = índices[i];
        }
        emitir(prefijo);
        // The decoder adds one more entry before it reads the end code.
        if (siguiente < 4096) {
            ++siguiente;
            if (siguiente > (1 << tamaño) && tamaño < 12) ++tamaño;
        }
    }
    emitir(fin);
    // The last partial byte is padded with zero bits on top.
    if (bits > 0) códigos.push_back(uint8_t(búfer));
    Bytes salida;
    // Each sub-block has its length in front and a zero closes the list: 300 bytes become blocks
    // of 255 and 45, then 0.
    for (size_t i = 0; i < códigos.size(); i += 255) {
        const size_t n = std::min<size_t>(255, códigos.size() - i);
        salida.push_back(uint8_t(n));
        salida.insert(salida.end(), códigos.begin() + long(i), códigos.begin() + long(i + n));
    }
    salida.push_back(0);
    return salida;
}

Bytes ConstruirGIF(const OpcionesGIF& o) {
    Bytes g;
    const char* firma = o.firmaMayúsculas ? "GIF89A" : "GIF89a";
    g.insert(g.end(), firma, firma + 6);
    Añadir16LE(g, unsigned(o.pantallaAncho ? o.pantallaAncho : o.ancho));
    Añadir16LE(g, unsigned(o.pantallaAlto ? o.pantallaAlto : o.alto));
    const int entradas = 1 << o.bitsColor;
    // Global and local tables get the same colours from this formula, so the choice of table does
    // not change the picture. Values wrap at 256; entry 1 is 60, 108, 164.
    auto tabla = [&](Bytes& b) {
        for (int i = 0; i < entradas; ++i) {
            b.push_back(uint8_t(i * 53 + 7));
            b.push_back(uint8_t(i * 97 + 11));
            b.push_back(uint8_t(i * 151 + 13));
        }
    };
    const bool global = !o.tablaLocal && !o.sinTabla;
    // Flag for the table, then colour resolution and table size, both stored as bits minus one: 4
    // bits give 0xB3.
    g.push_back(global ? uint8_t(0x80 | ((o.bitsColor - 1) << 4) | (o.bitsColor - 1)) : 0);
    g.push_back(0);
    g.push_back(0);
    if (global) tabla(g);
    if (o.conExtensiones) {
        g.insert(g.end(), {0x21, 0xFE, 4, 'h', 'o', 'l', 'a', 0});
        g.push_back(0);  // a stray zero byte between blocks
        g.insert(g.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    }
    // Appends one frame. A negative transparente leaves out the graphic control block, and
    // desplazamiento shifts all the indices so that the second frame differs from the first.
    auto cuadro = [&](int transparente, int desplazamiento) {
        if (transparente >= 0) g.insert(g.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparente), 0});
        g.push_back(0x2C);
        Añadir16LE(g, unsigned(o.izquierda));
        Añadir16LE(g, unsigned(o.arriba));
        Añadir16LE(g, unsigned(o.ancho));
        Añadir16LE(g, unsigned(o.alto));
        g.push_back(uint8_t((o.tablaLocal ? 0x80 | (o.bitsColor - 1) : 0) | (o.entrelazado ? 0x40 : 0)));
        if (o.tablaLocal) tabla(g);
        std::vector<int> orden;
        if (o.entrelazado) {
            // Rows are stored in four passes; for a height of 8 the order is 0, 4, 2, 6, 1, 3, 5,
            // 7.
            static const int inicio[4] = {0, 4, 2, 1}, paso[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = inicio[p]; y < o.alto; y += paso[p]) orden.push_back(y);
        } else {
            for (int y = 0; y < o.alto; ++y) orden.push_back(y);
        }
        std::vector<uint8_t> índices;
        for (int y : orden)
            for (int x = 0; x < o.ancho; ++x)
                índices.push_back(uint8_t(((o.índice ? o.índice(x, y) : (x * 3 + y * 5) % entradas) + desplazamiento) %
                                          entradas));
        // GIF has no minimum code size below 2, so two-colour pictures use 2 as well.
        const int m = std::max(2, o.bitsColor);
        g.push_back(uint8_t(m));
        const Bytes lzw = CodificarLZW(índices, m);
        g.insert(g.end(), lzw.begin(), lzw.end());
    };
    cuadro(o.transparente, 0);
    if (o.segundoCuadro) cuadro(o.transparenteSegundo, 1);
    g.push_back(0x3B);
    return g;
}

// Encodes the pictures first, because the directory in front of them needs their sizes and
// offsets.
Bytes ConstruirICO(const std::vector<EntradaICO>& entradas, bool cursor) {
    std::vector<Bytes> datos;
    for (const EntradaICO& e : entradas) {
        const QImage img = e.imagen.convertToFormat(QImage::Format_ARGB32);
        const int W = img.width(), H = img.height();
        if (e.png) {
            datos.push_back(Guardar(img, "png"));
            continue;
        }
        Bytes b;
        const int bits = e.bits;
        Añadir32LE(b, 40);
        Añadir32LE(b, uint32_t(W));
        // The height field counts the colour rows and the mask rows together, hence twice the
        // picture.
        Añadir32LE(b, uint32_t(2 * H));
        Añadir16LE(b, 1);
        Añadir16LE(b, unsigned(e.bitsCabecera >= 0 ? e.bitsCabecera : bits));
        for (int i = 0; i < 6; ++i) Añadir32LE(b, 0);
        std::vector<QRgb> paleta;
        if (bits <= 8) {
            // Entry 0 is black and also stands for transparent pixels, which the mask then hides.
            paleta.push_back(0xFF000000u);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const QRgb c = img.pixel(x, y) | 0xFF000000u;
                    if (qAlpha(img.pixel(x, y)) && std::find(paleta.begin(), paleta.end(), c) == paleta.end())
                        paleta.push_back(c);
                }
            // Fills the table up to exactly 1 << bits entries, so the picture may have no more
            // opaque colours than that, counting black.
            paleta.resize(size_t(1) << bits, 0xFF000000u);
            for (QRgb c : paleta) {
                b.push_back(uint8_t(qBlue(c)));
                b.push_back(uint8_t(qGreen(c)));
                b.push_back(uint8_t(qRed(c)));
                b.push_back(0);
            }
        }
        // Rows are padded to 4 bytes: 5 pixels of 24 bits use 15 bytes and take 16.
        const int filaColor = ((bits * W + 31) / 32) * 4;
        // Rows are stored from the bottom up, here and in the mask.
        for (int y = H - 1; y >= 0; --y) {
            Bytes fila(size_t(filaColor), 0);
            for (int x = 0; x < W; ++x) {
                const QRgb c = img.pixel(x, y);
                const bool transparente = qAlpha(c) == 0;
                if (bits == 32) {
                    fila[size_t(x) * 4] = uint8_t(qBlue(c));
                    fila[size_t(x) * 4 + 1] = uint8_t(qGreen(c));
                    fila[size_t(x) * 4 + 2] = uint8_t(qRed(c));
                    fila[size_t(x) * 4 + 3] = uint8_t(qAlpha(c));
                } else if (bits == 24) {
                    if (transparente) continue;
                    fila[size_t(x) * 3] = uint8_t(qBlue(c));
                    fila[size_t(x) * 3 + 1] = uint8_t(qGreen(c));
                    fila[size_t(x) * 3 + 2] = uint8_t(qRed(c));
                } else {
                    const int índice =
                        transparente ? 0
                                     : int(std::find(paleta.begin(), paleta.end(), c | 0xFF000000u) - paleta.begin());
                    const int porByte = 8 / bits;
                    // The leftmost pixel takes the high bits: at 4 bits, x = 0 is shifted by 4 and
                    // x = 1 by 0.
                    fila[size_t(x / porByte)] |= uint8_t(índice << (8 - bits * (x % porByte + 1)));
                }
            }
            b.insert(b.end(), fila.begin(), fila.end());
        }
        const int filaMáscara = ((W + 31) / 32) * 4;
        for (int y = H - 1; y >= 0; --y) {
            Bytes fila(size_t(filaMáscara), 0);
            // A set mask bit means transparent. Only alpha 0 counts; translucent pixels are left
            // unmasked.
            for (int x = 0; x < W; ++x)
                if (qAlpha(img.pixel(x, y)) == 0) fila[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            b.insert(b.end(), fila.begin(), fila.end());
        }
        datos.push_back(b);
    }
    Bytes ico;
    Añadir16LE(ico, 0);
    Añadir16LE(ico, cursor ? 2 : 1);
    Añadir16LE(ico, unsigned(entradas.size()));
    // The first picture follows the 6-byte header and 16 bytes for each entry.
    size_t desplazamiento = 6 + 16 * entradas.size();
    for (size_t i = 0; i < entradas.size(); ++i) {
        const EntradaICO& e = entradas[i];
        const int W = e.imagen.width(), H = e.imagen.height();
        // One byte cannot hold 256, so that size is written as 0.
        ico.push_back(uint8_t(W >= 256 ? 0 : W));
        ico.push_back(uint8_t(H >= 256 ? 0 : H));
        // The colour count has the same limit: 4 bits give 16, while 8 bits give 256, stored as 0.
        ico.push_back(uint8_t(!e.png && e.bits <= 8 ? (1 << e.bits) & 0xFF : 0));
        ico.push_back(0);
        Añadir16LE(ico, cursor ? 0 : 1);
        Añadir16LE(ico, unsigned(e.bitsDirectorio >= 0 ? e.bitsDirectorio : (e.png ? 32 : e.bits)));
        Añadir32LE(ico, uint32_t(datos[i].size()));
        Añadir32LE(ico, uint32_t(desplazamiento));
        desplazamiento += datos[i].size();
    }
    for (const Bytes& d : datos) ico.insert(ico.end(), d.begin(), d.end());
    return ico;
}

// Largest difference in any byte, alpha included, between premultiplied pixels. Null pictures or
// different sizes give 1000, beyond the 255 that bytes can differ by, so any tolerance fails.
int DiferenciaConQt(const telarin::c32bppDIB& imagen, const QImage& qt) {
    const QImage propia = imagen.CopiaQImage();
    const QImage otra = qt.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (propia.isNull() || otra.isNull() || propia.size() != otra.size()) return 1000;
    int máximo = 0;
    for (int y = 0; y < propia.height(); ++y) {
        const uint8_t* a = propia.constScanLine(y);
        const uint8_t* b = otra.constScanLine(y);
        for (int i = 0; i < propia.width() * 4; ++i) máximo = std::max(máximo, std::abs(int(a[i]) - int(b[i])));
    }
    return máximo;
}

// A null formato leaves Qt to detect the type from the data. The result is a null image if Qt
// cannot read it.
QImage LeerConQt(const Bytes& datos, const char* formato, int índice) {
    QByteArray bytes = QBytes(datos);
    QBuffer búfer(&bytes);
    búfer.open(QIODevice::ReadOnly);
    QImageReader lector(&búfer, formato ? QByteArray(formato) : QByteArray());
    if (índice > 0) lector.jumpToImage(índice);
    return lector.read();
}

// Red grows with x and green with y, so a swapped axis or channel shows up. With alpha, the top
// left corner is fully transparent and the right half translucent, from 96 to 245.
QImage ImagenDePrueba(int ancho, int alto, bool conAlfa) {
    QImage img(ancho, alto, QImage::Format_ARGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            int a = 255;
            if (conAlfa) {
                if (x < ancho / 4 && y < alto / 4) a = 0;
                else if (x > ancho / 2) a = 96 + (x * 7 + y * 3) % 150;
            }
            // The max avoids dividing by zero when a side is one pixel long.
            img.setPixel(x, y,
                         qRgba(x * 255 / std::max(1, ancho - 1), y * 255 / std::max(1, alto - 1), (x * y * 5) % 256, a));
        }
    return img;
}

Bytes Bytes_(const QByteArray& b) { return Bytes(b.begin(), b.end()); }
QByteArray QBytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

Bytes Guardar(const QImage& imagen, const char* formato, int calidad) {
    QByteArray bytes;
    QBuffer búfer(&bytes);
    búfer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&búfer, formato);
    // A negative quality keeps the default of Qt's writer.
    if (calidad >= 0) escritor.setQuality(calidad);
    escritor.write(imagen);
    return Bytes_(bytes);
}

QString CarpetaFuentes() {
    // The build must define ORBELIA_FUENTES as a string literal, as QStringLiteral accepts nothing
    // else.
    return QStringLiteral(ORBELIA_FUENTES);
}

}  // namespace muestras

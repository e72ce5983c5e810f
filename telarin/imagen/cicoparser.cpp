/*
 * Reads icon and cursor data in two stages. LoadStream first checks the whole directory against
 * the data's length and settles each entry's real depth; then, given a host, it picks an entry and
 * decodes it, through cPNGparser for a PNG or DecodificarMapaBits and ApplyAlphaMask for a bitmap.
 * The directory outlives the call, so sizes and depths can be asked for later. The pointer to the
 * bytes does not, so the methods that read pixels work only during the load.
 */
#include "telarin/imagen/cicoparser.h"

#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/cpngparser.h"

#include <cstdlib>
#include <cstring>

namespace telarin {

// A side is one byte in the directory, where 0 stands for 256. An entry number out of range gives
// 0, since E() itself checks nothing.
int cICOparser::Height(int n) const { return Válida(n) ? (E(n).alto ? E(n).alto : 256) : 0; }
int cICOparser::width(int n) const { return Válida(n) ? (E(n).ancho ? E(n).ancho : 256) : 0; }
// After a load `planos` no longer holds the file's value: 255 marks a PNG, 1 a bitmap.
bool cICOparser::IsIconPNG(int n) const { return Válida(n) && E(n).planos == 255; }
int cICOparser::bitDepth(int n) const { return Válida(n) ? E(n).bits : 0; }

int64_t cICOparser::ColorBytesLength(int n) const {
    const int64_t fila = ScanWidth(E(n).bits, width(n));
    return fila < 0 ? -1 : fila * Height(n);
}

int64_t cICOparser::MaskBytesLength(int n) const { return ScanWidth(1, width(n)) * Height(n); }

// The mask is located from the end of the entry's data: offset 22, size 744 and 128 mask bytes put
// it at 638.
int64_t cICOparser::MaskOffset(int n) const {
    return int64_t(E(n).desplazamiento) + int64_t(E(n).tamaño) - MaskBytesLength(n);
}

// The palette size is worked out from what pixels, mask and header leave over, at 4 bytes a
// colour: 296 bytes less 128, 64 and 40 leave 64, so 16 colours. A 0 tells DecodificarMapaBits to
// assume a full palette.
int cICOparser::ColorCount(int n) const {
    if (!Válida(n) || E(n).bits > 8) return 0;
    const int64_t cabecera = E(n).cabecera & 0xFF;
    const int64_t resto = int64_t(E(n).tamaño) - ColorBytesLength(n) - MaskBytesLength(n) - cabecera;
    return resto > 0 ? int(resto / 4) : 0;
}

int64_t cICOparser::ColorByteOffset(int n) const {
    if (!Válida(n)) return -1;
    int64_t desplazamiento = int64_t(E(n).desplazamiento) + int64_t(E(n).cabecera);
    // Below 16 bits a full palette is counted in: offset 22, header 40 and 4 bits give 22 + 40 +
    // 64 = 126.
    if (E(n).bits < 16) desplazamiento += (int64_t(1) << E(n).bits) * 4;
    return desplazamiento;
}

// Replaces the directory's size with the one in the PNG header, where numbers are big-endian:
// width at 16, height at 20, depth at 24, colour type at 25. Hence the minimum of 26 bytes. The
// caller must already have checked that the entry lies within the data.
bool cICOparser::CheckPngEntry(int n) {
    Entrada& e = E(n);
    e.planos = 255;
    static const uint8_t firma[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const uint8_t* p = d_ + e.desplazamiento;
    if (e.tamaño < 26 || std::memcmp(p, firma, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        e.bits = 0;
        return false;
    }
    auto lado = [&](uint32_t v, uint8_t& campo) {
        if (v == 256) campo = 0;
        else if (v >= 1 && v <= 255) campo = uint8_t(v);
        else e.bits = 0;
    };
    lado(LeerBE32(p + 16), e.ancho);
    lado(LeerBE32(p + 20), e.alto);
    // Reached when the directory gave no depth or a side was out of range. Depth 8 becomes 32 bits
    // with colour type 4 or 6, 24 with type 2, and stays 8 otherwise; depth 16 counts as 32.
    if (e.bits == 0) {
        const int profundidad = p[24], tipoColor = p[25];
        if (profundidad == 16) e.bits = 32;
        else if (profundidad != 0)
            e.bits = uint16_t((tipoColor == 4 || tipoColor == 6) ? 32 : (tipoColor == 2 ? 24 : profundidad));
        // A size outside 1 .. 256 leaves the entry unusable whatever its depth.
        const uint32_t a = LeerBE32(p + 16), h = LeerBE32(p + 20);
        if (a < 1 || a > 256 || h < 1 || h > 256) e.bits = 0;
    }
    return e.bits > 0;
}

bool cICOparser::LoadStream(const uint8_t* datos, size_t tamaño, int desiredWidth, int desiredHeight,
                            c32bppDIB* cHost, int icoBitDepth) {
    directorio_.clear();
    if (!datos || tamaño <= 5) return false;
    d_ = datos;
    n_ = tamaño;
    // Drops the borrowed pointer on every way out, so none to the caller's bytes is left behind.
    struct Soltar {
        cICOparser* p;
        ~Soltar() {
            p->d_ = nullptr;
            p->n_ = 0;
        }
    } soltar{this};
    const int tipo = LeerLE16(datos + 2);
    // Read as signed: counts from 0x8000 up turn negative and are refused below.
    const int cuenta = int16_t(LeerLE16(datos + 4));
    if (LeerLE16(datos) != 0 || (tipo != 1 && tipo != 2) || cuenta <= 0) return false;
    if (uint64_t(6) + 16 * uint64_t(cuenta) > tamaño) return false;
    tipo_ = tipo;
    uint64_t suma = 0;
    // Filled in a local vector so that refused data leaves `directorio_` empty.
    std::vector<Entrada> directorio(static_cast<size_t>(cuenta));
    for (int i = 0; i < cuenta; ++i) {
        const uint8_t* p = datos + 6 + 16 * size_t(i);
        Entrada& e = directorio[size_t(i)];
        e.ancho = p[0];
        e.alto = p[1];
        e.planos = LeerLE16(p + 4);
        e.bits = LeerLE16(p + 6);
        e.tamaño = LeerLE32(p + 8);
        e.desplazamiento = LeerLE32(p + 12);
        suma += e.tamaño;
        // Every entry's data must lie within the range and hold its header.
        if (e.tamaño < 16 || uint64_t(e.desplazamiento) + e.tamaño > tamaño) return false;
        // The 16 bytes demanded above cover this read and the one at offset 14 below.
        e.cabecera = LeerLE32(datos + e.desplazamiento);
    }
    // The sizes must also fit together, so entries sharing data can fail though each fits alone:
    // two entries on the same 1000 bytes need 38 + 2000.
    if (uint64_t(6) + 16 * uint64_t(cuenta) + suma > tamaño) return false;
    directorio_ = std::move(directorio);
    for (int n = 1; n <= cuenta; ++n) {
        Entrada& e = E(n);
        e.planos = 1;
        // In a bitmap header this is the bit depth; in a PNG it is the "DR" of "IHDR", which reads
        // as 0x5244. A depth found here overrides the directory's, which serves only when this one
        // is 0.
        const int valor = LeerLE16(datos + e.desplazamiento + 14);
        if (valor == 0x5244) {
            if (!CheckPngEntry(n)) {
                directorio_.clear();
                return false;
            }
        } else if (valor > 0) {
            e.bits = uint16_t(valor);
        } else if (e.bits == 0) {
            directorio_.clear();
            return false;
        }
    }
    if (!cHost) return true;
    if (desiredWidth < 1) desiredWidth = 32;
    if (desiredHeight < 1) desiredHeight = 32;
    const int elegida = BestIconEntry(desiredWidth, desiredHeight, icoBitDepth);
    if (elegida == 0) return true;
    const Entrada& e = E(elegida);
    if (e.planos == 255) {
        const bool resultado = cPNGparser().LoadStream(datos + e.desplazamiento, e.tamaño, *cHost);
        if (cHost->Handle()) cHost->ImageType(c32bppDIB::kPNGEnIcono);
        return resultado;
    }
    if (!DecodificarMapaBits(elegida, *cHost)) cHost->DestroyDIB();
    return true;
}

// Lower scores are nearer. The first pass takes the smallest positive score, which favours entries
// larger than wanted; the second runs when there is none. Ties go to the earlier entry in the
// first pass and to the later one in the second.
int cICOparser::BestIconEntry(int w, int h, int b) const {
    const int cuenta = IconCount();
    if (cuenta < 1) return 0;
    if (cuenta < 2) return E(1).bits ? 1 : 0;
    std::vector<int> puntaje(size_t(cuenta) + 1, 0);
    int elegida = 0, mejor = 10000;
    for (int n = 1; n <= cuenta; ++n) {
        if (E(n).bits == 0) continue;
        int dw = width(n) - w, dh = Height(n) - h;
        // Being too small weighs double and stays negative. Wanting 32 x 32 at 32 bits, a 48 x 48
        // entry scores 32 and a 24 x 24 one -32.
        if (dw < 0) dw *= 2;
        if (dh < 0) dh *= 2;
        int s = dw + dh + std::abs(b - int(E(n).bits));
        // Keeps impossible depths out of both passes, as the second accepts only sums below 10000.
        if (E(n).bits > 32) s = -10000;
        puntaje[size_t(n)] = s;
        if (s == 0) return n;
        if (s > 0 && s < mejor) {
            mejor = s;
            elegida = n;
        }
    }
    if (elegida) return elegida;
    mejor = 10000;
    for (int n = cuenta; n >= 1; --n) {
        if (E(n).bits == 0) continue;
        // With only 24 x 24 and 16 x 16 entries at 32 bits, the sums are 32 and 64, so the 24 x 24
        // one wins.
        const int s = std::abs(puntaje[size_t(n)]) + std::abs(32 - int(E(n).bits));
        if (s < mejor) {
            mejor = s;
            elegida = n;
        }
    }
    return elegida ? elegida : 1;
}

bool cICOparser::DecodificarMapaBits(int n, c32bppDIB& imagen) const {
    const Entrada& e = E(n);
    const int bits = e.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const int W = width(n), H = Height(n);
    const uint64_t inicio = e.desplazamiento, fin = uint64_t(e.desplazamiento) + e.tamaño;
    const uint32_t cabecera = e.cabecera;
    if (cabecera < 12 || uint64_t(cabecera) > e.tamaño) return false;
    const int64_t filaColor = ScanWidth(bits, W);
    const int64_t colorPos = ColorByteOffset(n);
    // Colour rows and mask are both checked against the entry's end before the host is
    // initialised, so a refusal up to there leaves it unchanged.
    if (filaColor <= 0 || colorPos < 0 || uint64_t(colorPos) + uint64_t(filaColor) * uint64_t(H) > fin) return false;
    const uint8_t* paleta = nullptr;
    int entradasPaleta = 0;
    if (bits <= 8) {
        entradasPaleta = 1 << bits;
        const int usados = ColorCount(n);
        if (usados > 0 && usados < entradasPaleta) entradasPaleta = usados;
        paleta = d_ + inicio + cabecera;
    }
    const int64_t máscaraPos = MaskOffset(n);
    // 32-bit entries carry their own alpha, so no mask is required of them.
    const bool conMáscara = bits != 32;
    if (conMáscara && (máscaraPos < int64_t(inicio) || uint64_t(máscaraPos + MaskBytesLength(n)) > fin)) return false;
    if (!imagen.InitializeDIB(W, H)) return false;
    uint8_t* destino = imagen.BitsPointer();
    // File rows and image rows both run bottom to top, so they are copied without turning. The
    // alpha byte is left for ApplyAlphaMask.
    for (int y = 0; y < H; ++y) {
        const uint8_t* f = d_ + colorPos + y * filaColor;
        uint8_t* d = destino + size_t(y) * size_t(W) * 4;
        for (int x = 0; x < W; ++x, d += 4) {
            switch (bits) {
            case 32:
                d[0] = f[x * 4];
                d[1] = f[x * 4 + 1];
                d[2] = f[x * 4 + 2];
                break;
            case 24:
                d[0] = f[x * 3];
                d[1] = f[x * 3 + 1];
                d[2] = f[x * 3 + 2];
                break;
            case 16: {
                const unsigned v = LeerLE16(f + x * 2);
                // Five bits a channel, widened by repeating the top bits so that 31 becomes 255
                // and 16 becomes 132.
                const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                d[0] = uint8_t((b << 3) | (b >> 2));
                d[1] = uint8_t((g << 3) | (g >> 2));
                d[2] = uint8_t((r << 3) | (r >> 2));
                break;
            }
            default: {
                // The leftmost pixel sits in the highest bits: at 4 bits, x 3 is in byte 1 with
                // shift 0, its low half.
                const int porByte = 8 / bits;
                const unsigned byte = f[x / porByte];
                const int desplazamiento = 8 - bits * (x % porByte + 1);
                const int índice = int((byte >> desplazamiento) & ((1u << bits) - 1));
                if (índice < entradasPaleta) {
                    const uint8_t* c = paleta + size_t(índice) * 4;
                    d[0] = c[0];
                    d[1] = c[1];
                    d[2] = c[2];
                }
                break;
            }
            }
        }
    }
    ApplyAlphaMask(n, imagen);
    return true;
}

void cICOparser::ApplyAlphaMask(int n, c32bppDIB& imagen) const {
    const int W = imagen.width(), H = imagen.Height();
    uint8_t* p = imagen.BitsPointer();
    const bool icono = tipo_ == 1;
    // File colours are straight, so they are multiplied by alpha here: 200 at alpha 128 becomes
    // 100. The mask is not consulted.
    if (E(n).bits == 32) {
        const uint8_t* alfa = d_ + ColorByteOffset(n) + 3;
        for (size_t i = 0, total = size_t(W) * size_t(H); i < total; ++i, p += 4) {
            const unsigned a = alfa[i * 4];
            if (a == 0) {
                std::memset(p, 0, 4);
            } else if (a == 255) {
                p[3] = 255;
            } else {
                p[0] = uint8_t(p[0] * a / 255);
                p[1] = uint8_t(p[1] * a / 255);
                p[2] = uint8_t(p[2] * a / 255);
                p[3] = uint8_t(a);
            }
        }
        imagen.ImageType(icono ? c32bppDIB::kIconoAlfa : c32bppDIB::kCursorAlfa);
        imagen.Alpha(true);
        return;
    }
    const int64_t fila = ScanWidth(1, W);
    const uint8_t* máscara = d_ + MaskOffset(n);
    bool alguno = false;
    for (int y = 0; y < H; ++y) {
        const uint8_t* m = máscara + y * fila;
        uint8_t* d = p + size_t(y) * size_t(W) * 4;
        for (int x = 0; x < W; ++x, d += 4) {
            // A set bit means transparent, highest bit leftmost: x 10 is byte 1, shifted by 5. The
            // colour is cleared too, as premultiplied pixels require.
            if ((m[x >> 3] >> (7 - (x & 7))) & 1) {
                std::memset(d, 0, 4);
                alguno = true;
            } else {
                d[3] = 255;
            }
        }
    }
    imagen.ImageType(icono ? c32bppDIB::kIcono : c32bppDIB::kCursor);
    // Unlike the 32-bit case, alpha is reported only if the mask cleared at least one pixel.
    imagen.Alpha(alguno);
}

}  // namespace telarin

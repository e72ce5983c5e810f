/*
 * Decodes zlib-wrapped deflate data, and on request its Deflate64 variant, into a buffer supplied
 * by the caller, either in one call or in portions. Each block header selects a stored copy or a
 * pair of Huffman tables; ConstruirTabla builds those tables and Bloque walks them, turning bits
 * into literals and back-references. One bit buffer, an input pointer and a phase are shared by
 * all steps, so decoding can stop when the output is full and resume at the same point.
 * Back-references read from output already written, so earlier output must stay in place between
 * calls. The checksum behind the last block is not examined.
 */
#include "telarin/imagen/inflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace telarin {

namespace {

// A table entry: bits 0-4 the bits it consumes, 5-9 its extra bits (or the index
// bits of a subtable), 10-12 its kind, 16-31 its value.
enum ClaseInflate : uint32_t { kLiteral = 0, kLongitud = 1, kFin = 2, kSubtabla = 3, kInválido = 4, kDistancia = 5 };

// The fields do not overlap as long as bits and extra stay below 32 and the value below 65536. A
// 7-bit code for length 13 with one extra bit packs as 7 + (1 << 5) + (1 << 10) + (13 << 16).
constexpr uint32_t Entrada(uint32_t clase, uint32_t valor, uint32_t extra, uint32_t bits) {
    return bits | (extra << 5) | (clase << 10) | (valor << 16);
}
constexpr uint32_t Bits(uint32_t e) { return e & 31u; }
constexpr uint32_t Extra(uint32_t e) { return (e >> 5) & 31u; }
constexpr uint32_t ClaseDe(uint32_t e) { return (e >> 10) & 7u; }
constexpr uint32_t ValorEntrada(uint32_t e) { return e >> 16; }
constexpr uint32_t kEntradaInválida = Entrada(kInválido, 0, 0, 0);

// Indexed by symbol minus 257. Symbol 266 gives index 9: base 13 with one extra bit, so length 13
// or 14.
constexpr uint16_t kBaseLongitud[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kExtraLongitud[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Symbols 30 and 31 are the Deflate64 distances.
constexpr uint16_t kBaseDistancia[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,    33,
                                         49,   65,   97,   129,  193,  257,   385,   513,   769,   1025,  1537,
                                         2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
// Symbol 10 has base 33 and 4 extra bits, which covers 33 to 48; the next base, 49, continues from
// there. The last entry reaches 49153 + 16383 = 65536.
constexpr uint8_t kExtraDistancia[32] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,
                                         7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// A dynamic header sends the lengths of the code-length code in this order and may stop early.
// With the minimum of 4 lengths only symbols 16, 17, 18 and 0 get one; the others keep 0.
constexpr uint8_t kOrdenLongitudes[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

enum class Alfabeto { Longitudes, LiteralLongitud, Distancia };

// Codes up to this many bits are resolved with one lookup; longer ones need a second lookup in a
// subtable.
constexpr int kRaízLiteral = 11;
constexpr int kRaízDistancia = 8;
// Those lengths are sent in 3 bits, so no code exceeds 7 bits and this table needs no subtables.
// That is why its caller can reserve just 1 << 7 entries.
constexpr int kRaízLongitudes = 7;
// An upper bound: the root plus one full-width subtable for each symbol, as if no two long codes
// shared a prefix. Here that is 2048 + 288 * 16 = 6656 entries, and ConstruirTabla relies on it
// because it checks no capacity.
constexpr size_t kCapacidadLiteral = (size_t(1) << kRaízLiteral) + 288 * (size_t(1) << (15 - kRaízLiteral));
constexpr size_t kCapacidadDistancia = (size_t(1) << kRaízDistancia) + 32 * (size_t(1) << (15 - kRaízDistancia));

// The bits argument is what remains to be consumed at the level where the entry is stored, not
// necessarily the whole code length.
uint32_t EntradaDeSímbolo(Alfabeto alfabeto, unsigned símbolo, unsigned bits, bool ampliada) {
    switch (alfabeto) {
    case Alfabeto::Longitudes: return Entrada(kLiteral, símbolo, 0, bits);
    case Alfabeto::Distancia: return Entrada(kDistancia, kBaseDistancia[símbolo], kExtraDistancia[símbolo], bits);
    case Alfabeto::LiteralLongitud:
        if (símbolo < 256) return Entrada(kLiteral, símbolo, 0, bits);
        if (símbolo == 256) return Entrada(kFin, 0, 0, bits);
        if (símbolo <= 285) {
            // With the enlarged lengths, symbol 285 means 3 plus 16 extra bits, so 3 to 65538,
            // instead of a fixed 258.
            if (símbolo == 285 && ampliada) return Entrada(kLongitud, 3, 16, bits);
            return Entrada(kLongitud, kBaseLongitud[símbolo - 257], kExtraLongitud[símbolo - 257], bits);
        }
        // Symbols 286 and 287 take part in the fixed code, so they need entries, but meeting one
        // in the data is an error.
        return Entrada(kInválido, 0, 0, bits);
    }
    return kEntradaInválida;
}

// Huffman codes arrive with their highest bit first while the buffer is read from its lowest bit,
// so a code must be mirrored before it can serve as an index. The 3-bit code 110 becomes 011.
unsigned Invertir(unsigned código, unsigned bits) {
    unsigned r = 0;
    for (unsigned i = 0; i < bits; ++i) {
        r = (r << 1) | (código & 1u);
        código >>= 1;
    }
    return r;
}

// Builds a two-level decoding table from the code lengths of symbols
// 0 .. n - 1. Over-subscribed codes fail; incomplete codes fail too, except the
// lone one-bit code that RFC 1951 allows for a literal/length or distance code.
// A code without any symbol builds a table of invalid entries.
bool ConstruirTabla(const uint8_t* longitudes, unsigned n, Alfabeto alfabeto, int raíz, uint32_t* tabla,
                    bool ampliada) {
    unsigned cuenta[16] = {};
    for (unsigned s = 0; s < n; ++s) cuenta[longitudes[s]]++;
    cuenta[0] = 0;
    unsigned máximo = 0;
    for (unsigned l = 1; l <= 15; ++l)
        if (cuenta[l]) máximo = l;
    const size_t tamañoRaíz = size_t(1) << raíz;
    // Success is deliberate here: a block made of literals alone may carry no distance code.
    // Decoding fails only if such a table is actually consulted.
    if (máximo == 0) {
        for (size_t i = 0; i < tamañoRaíz; ++i) tabla[i] = kEntradaInválida;
        return true;
    }
    // Counts the codes still free at each length. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2 = 0,
    // a complete code; lengths 1, 1, 2 give 0, then -1, and are refused.
    int restante = 1;
    for (unsigned l = 1; l <= 15; ++l) {
        restante = restante * 2 - int(cuenta[l]);
        if (restante < 0) return false;
    }
    // With a longest length of 1 and codes left over, there can be just one symbol. Its unused
    // sibling keeps the invalid entry.
    if (restante > 0 && (alfabeto == Alfabeto::Longitudes || máximo != 1)) return false;

    // The start of each length's group in the sorted list. Symbols end up ordered by length and
    // then by number, the order in which canonical codes are handed out.
    unsigned desplazamiento[16] = {};
    for (unsigned l = 1; l < 15; ++l) desplazamiento[l + 1] = desplazamiento[l] + cuenta[l];
    uint16_t ordenados[288];
    for (unsigned s = 0; s < n; ++s)
        if (longitudes[s]) ordenados[desplazamiento[longitudes[s]]++] = uint16_t(s);

    for (size_t i = 0; i < tamañoRaíz; ++i) tabla[i] = kEntradaInválida;

    // First pass: the widest code under each root prefix sizes its subtable.
    uint8_t anchoSub[1u << kRaízLiteral] = {};
    {
        // Canonical numbering: the code rises by one within a length and doubles when moving to
        // the next. Lengths 2, 1, 2 for symbols 0, 1, 2 give 10, 0 and 11. The second pass repeats
        // this numbering exactly, otherwise the subtable sizes would not match.
        unsigned código = 0, índice = 0;
        for (unsigned l = 1; l <= máximo; ++l) {
            for (unsigned k = 0; k < cuenta[l]; ++k, ++índice, ++código) {
                if (int(l) <= raíz) continue;
                const unsigned prefijo = Invertir(código, l) & unsigned(tamañoRaíz - 1);
                if (l - unsigned(raíz) > anchoSub[prefijo]) anchoSub[prefijo] = uint8_t(l - unsigned(raíz));
            }
            código <<= 1;
        }
    }
    size_t libre = tamañoRaíz;
    uint32_t inicioSub[1u << kRaízLiteral] = {};
    for (size_t p = 0; p < tamañoRaíz; ++p) {
        if (!anchoSub[p]) continue;
        inicioSub[p] = uint32_t(libre);
        // A root entry that leads to a subtable consumes the root bits, stores the subtable's
        // offset as its value and its index width as the extra bits.
        tabla[p] = Entrada(kSubtabla, uint32_t(libre), anchoSub[p], unsigned(raíz));
        const size_t tamaño = size_t(1) << anchoSub[p];
        for (size_t i = 0; i < tamaño; ++i) tabla[libre + i] = kEntradaInválida;
        libre += tamaño;
    }
    // Second pass: every code fills the entries whose low bits it is.
    unsigned código = 0, índice = 0;
    for (unsigned l = 1; l <= máximo; ++l) {
        for (unsigned k = 0; k < cuenta[l]; ++k, ++índice, ++código) {
            const unsigned símbolo = ordenados[índice];
            const unsigned invertido = Invertir(código, l);
            if (int(l) <= raíz) {
                const uint32_t e = EntradaDeSímbolo(alfabeto, símbolo, l, ampliada);
                // The bits above the code belong to whatever follows, so each of their
                // combinations gets the same entry. A 3-bit code in an 11-bit root fills 256
                // entries, 8 apart.
                for (size_t i = invertido; i < tamañoRaíz; i += size_t(1) << l) tabla[i] = e;
            } else {
                const unsigned prefijo = invertido & unsigned(tamañoRaíz - 1);
                // The root bits are already consumed when the subtable is read, so the entry
                // counts just the remainder: 2 for a 13-bit code under an 11-bit root. In a
                // subtable 4 bits wide it fills every fourth entry.
                const unsigned resto = l - unsigned(raíz);
                const uint32_t e = EntradaDeSímbolo(alfabeto, símbolo, resto, ampliada);
                const size_t tamaño = size_t(1) << anchoSub[prefijo];
                for (size_t i = invertido >> raíz; i < tamaño; i += size_t(1) << resto) tabla[inicioSub[prefijo] + i] = e;
            }
        }
        código <<= 1;
    }
    return true;
}

// The tables of the fixed block type. All 288 and 32 symbols are included, even those that are
// invalid in data, because the codes are complete only with them; ConstruirTabla therefore accepts
// these lengths and its result needs no check.
struct TablasFijas {
    std::unique_ptr<uint32_t[]> literal{new uint32_t[kCapacidadLiteral]};
    std::unique_ptr<uint32_t[]> distancia{new uint32_t[kCapacidadDistancia]};
    explicit TablasFijas(bool ampliada) {
        uint8_t l[288];
        for (int i = 0; i < 144; ++i) l[i] = 8;
        for (int i = 144; i < 256; ++i) l[i] = 9;
        for (int i = 256; i < 280; ++i) l[i] = 7;
        for (int i = 280; i < 288; ++i) l[i] = 8;
        ConstruirTabla(l, 288, Alfabeto::LiteralLongitud, kRaízLiteral, literal.get(), ampliada);
        uint8_t d[32];
        for (auto& x : d) x = 5;
        ConstruirTabla(d, 32, Alfabeto::Distancia, kRaízDistancia, distancia.get(), ampliada);
    }
};

// Both sets are built on the first call and shared read-only by all decoders; the language makes
// the initialization of local statics thread-safe.
const TablasFijas& Fijas(bool ampliada) {
    static const TablasFijas normal(false);
    static const TablasFijas conDeflate64(true);
    return ampliada ? conDeflate64 : normal;
}

// The copy through memcpy permits any alignment. The caller must have 8 readable bytes at p.
inline uint64_t Cargar64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // little-endian platforms only (x86-64, ARM64)
}

}  // namespace

// Holds the complete decoding state between calls. It keeps a pointer to the input, not a copy, so
// the input must outlive it.
class InfladorPorPartes::Motor {
public:
    Motor(const uint8_t* entrada, size_t tamaño, bool ampliada)
        : entrada_(entrada), finEntrada_(entrada + tamaño), ampliada_(ampliada) {
        // The two header bytes are skipped without being examined.
        if (finEntrada_ - entrada_ < 2) {
            entrada_ = finEntrada_;
            // Each zero byte added later raises both sides of the DentroDeEntrada test by 8 bits,
            // so this excess of 16 bits never goes away.
            virtuales_ = 2;  // any read of a block header fails
        } else {
            entrada_ += 2;
        }
    }

    // Resumes at the stored phase and moves salida past what was written, even on an error.
    // Between inicio and salida the caller must keep the output that later references may reach; a
    // pending distance is not checked again on resumption.
    EstadoInflado Continuar(uint8_t* inicio, uint8_t*& salida, uint8_t* fin) {
        inicioSalida_ = inicio;
        salida_ = salida;
        finSalida_ = fin;
        const EstadoInflado estado = Avanzar();
        salida = salida_;
        // An error is final: later calls return it again without touching the input.
        if (estado == EstadoInflado::Error) fase_ = Fase::Fallo;
        return estado;
    }

private:
    enum class Fase { Cabecera, Almacenado, Huffman, Terminado, Fallo };

    EstadoInflado Avanzar() {
        for (;;) {
            switch (fase_) {
            case Fase::Fallo: return EstadoInflado::Error;
            case Fase::Terminado: return EstadoInflado::Fin;
            case Fase::Cabecera:
                // The flag was read with the block that has just ended, so the stream ends here,
                // before another header is attempted.
                if (último_) {
                    fase_ = Fase::Terminado;
                    return EstadoInflado::Fin;
                }
                if (!LeerCabeceraDeBloque()) return EstadoInflado::Error;
                continue;
            case Fase::Almacenado: {
                const size_t n = std::min(restanteAlmacenado_, size_t(finSalida_ - salida_));
                std::memcpy(salida_, entrada_, n);
                salida_ += n;
                entrada_ += n;
                restanteAlmacenado_ -= n;
                // The output is full but the block is not finished; the phase stays as it is, so
                // the next call goes on copying. A block that fits exactly goes on to the next
                // header instead.
                if (restanteAlmacenado_) return EstadoInflado::Lleno;
                fase_ = Fase::Cabecera;
                continue;
            }
            case Fase::Huffman: {
                const EstadoInflado e = Bloque();
                // Fin from Bloque means the end of this block, not of the stream. Other results
                // leave the phase at Huffman so that a full output can be resumed.
                if (e != EstadoInflado::Fin) return e;
                fase_ = Fase::Cabecera;
                continue;
            }
            }
        }
    }

    bool LeerCabeceraDeBloque() {
        uint32_t v;
        if (!LeerBits(1, v)) return false;
        último_ = v != 0;
        uint32_t tipo;
        if (!LeerBits(2, tipo)) return false;
        if (tipo == 0) {
            if (!CabeceraAlmacenada()) return false;
            fase_ = Fase::Almacenado;
            return true;
        }
        if (tipo == 3) return false;
        if (tipo == 1) {
            // The table pointers are members because a block may span several calls.
            literal_ = Fijas(ampliada_).literal.get();
            distancia_ = Fijas(ampliada_).distancia.get();
        } else {
            if (!LeerCódigosDinámicos()) return false;
            literal_ = tablaLiteral_.get();
            distancia_ = tablaDistancia_.get();
        }
        fase_ = Fase::Huffman;
        return true;
    }

    // Fills the bit buffer up to at least 56 bits; past the end of the input it
    // adds zero bytes and counts them.
    void Rellenar() {
        if (finEntrada_ - entrada_ >= 8) {
            búfer_ |= Cargar64(entrada_) << cuenta_;
            // Only whole bytes that fit are counted as taken. With 10 bits held, (63 - 10) >> 3 =
            // 6 bytes are taken and 10 | 56 = 58 bits are held. The load may also leave bits of
            // the next byte above the count; a later refill ORs the same bits there again, which
            // changes nothing.
            entrada_ += (63 - cuenta_) >> 3;
            cuenta_ |= 56;
            return;
        }
        while (cuenta_ <= 56) {
            if (entrada_ < finEntrada_) búfer_ |= uint64_t(*entrada_++) << cuenta_;
            else ++virtuales_;
            cuenta_ += 8;
        }
    }
    // True while no bit beyond the end of the input has been used.
    bool DentroDeEntrada() const { return virtuales_ * 8 <= cuenta_; }

    void Consumir(unsigned n) {
        búfer_ >>= n;
        cuenta_ -= n;
    }
    // Bits read for a header or as extra bits must lie within the input.
    bool LeerBits(unsigned n, uint32_t& valor) {
        if (n == 0) {
            valor = 0;
            return true;
        }
        if (cuenta_ < n) Rellenar();
        valor = uint32_t(búfer_ & ((uint64_t(1) << n) - 1));
        Consumir(n);
        return DentroDeEntrada();
    }
    // A symbol: bits beyond the input read as zeros here.
    uint32_t Decodificar(const uint32_t* tabla, int raíz) {
        // 15 bits is the longest code, root and subtable together, so one refill is enough for
        // both lookups.
        if (cuenta_ < 15) Rellenar();
        uint32_t e = tabla[búfer_ & ((uint64_t(1) << raíz) - 1)];
        if (ClaseDe(e) == kSubtabla) {
            Consumir(Bits(e));
            e = tabla[ValorEntrada(e) + (búfer_ & ((uint64_t(1) << Extra(e)) - 1))];
        }
        Consumir(Bits(e));
        return e;
    }

    // Reads a stored block's lengths; its bytes are copied as output room allows.
    bool CabeceraAlmacenada() {
        // Back to a byte boundary: the rest of the current byte is dropped and
        // whole bytes still in the buffer go back to the input.
        const unsigned resto = cuenta_ % 8;
        // Bytes enter the buffer whole, so the count modulo 8 is what is left of the current byte.
        // With 61 bits held, 5 are dropped and 7 bytes go back.
        Consumir(resto);
        const size_t bytesEnBúfer = cuenta_ / 8;
        if (virtuales_ > bytesEnBúfer) return false;
        // Added zero bytes never came from the input, so they are subtracted from the bytes given
        // back.
        entrada_ -= bytesEnBúfer - virtuales_;
        // The buffer must be emptied completely, stray bits above the count included, because
        // Rellenar ORs new bytes into it.
        búfer_ = 0;
        cuenta_ = 0;
        virtuales_ = 0;
        if (finEntrada_ - entrada_ < 4) return false;
        const unsigned largo = entrada_[0] | (entrada_[1] << 8);
        const unsigned complemento = entrada_[2] | (entrada_[3] << 8);
        entrada_ += 4;
        if (largo + complemento != 65535) return false;
        // The whole block must be present before any of it is copied, so the copying in Avanzar
        // needs no check of the input.
        if (size_t(finEntrada_ - entrada_) < largo) return false;
        restanteAlmacenado_ = largo;
        return true;
    }

    bool LeerCódigosDinámicos() {
        uint32_t hlit, hdist, hclen;
        if (!LeerBits(5, hlit) || !LeerBits(5, hdist) || !LeerBits(4, hclen)) return false;
        // The largest values are 288 and 32, which is what the array of lengths below holds.
        hlit += 257;
        hdist += 1;
        hclen += 4;
        uint8_t longitudesCódigo[19] = {};
        for (unsigned i = 0; i < hclen; ++i) {
            uint32_t v;
            if (!LeerBits(3, v)) return false;
            longitudesCódigo[kOrdenLongitudes[i]] = uint8_t(v);
        }
        uint32_t tablaCódigos[1u << kRaízLongitudes];
        if (!ConstruirTabla(longitudesCódigo, 19, Alfabeto::Longitudes, kRaízLongitudes, tablaCódigos, false))
            return false;
        uint8_t longitudes[288 + 32] = {};
        // Both sets of lengths form one sequence, so a repeat may run from the literal lengths
        // into the distance lengths. They are separated only when the tables are built.
        const unsigned total = hlit + hdist;
        unsigned i = 0;
        while (i < total) {
            const uint32_t e = Decodificar(tablaCódigos, kRaízLongitudes);
            if (ClaseDe(e) != kLiteral) return false;
            const unsigned s = ValorEntrada(e);
            if (s < 16) {
                longitudes[i++] = uint8_t(s);
                continue;
            }
            unsigned repetir;
            uint8_t valor = 0;
            uint32_t v;
            // 16 repeats the previous length 3 to 6 times and so needs one before it; 17 writes 3
            // to 10 zeros and 18 writes 11 to 138.
            if (s == 16) {
                if (i == 0) return false;
                valor = longitudes[i - 1];
                if (!LeerBits(2, v)) return false;
                repetir = 3 + v;
            } else if (s == 17) {
                if (!LeerBits(3, v)) return false;
                repetir = 3 + v;
            } else {
                if (!LeerBits(7, v)) return false;
                repetir = 11 + v;
            }
            if (i + repetir > total) return false;
            while (repetir--) longitudes[i++] = valor;
        }
        // Allocated at the first dynamic block and overwritten by later ones.
        if (!tablaLiteral_) tablaLiteral_.reset(new uint32_t[kCapacidadLiteral]);
        if (!tablaDistancia_) tablaDistancia_.reset(new uint32_t[kCapacidadDistancia]);
        return ConstruirTabla(longitudes, hlit, Alfabeto::LiteralLongitud, kRaízLiteral, tablaLiteral_.get(),
                              ampliada_) &&
               ConstruirTabla(longitudes + hlit, hdist, Alfabeto::Distancia, kRaízDistancia, tablaDistancia_.get(),
                              ampliada_);
    }

    // Copies `largo` bytes from `distancia` back; the regions may overlap.
    static inline uint8_t* Copiar(uint8_t* o, unsigned distancia, unsigned largo, bool holgura) {
        const uint8_t* f = o - distancia;
        uint8_t* fin = o + largo;
        // Copying in steps of 8 can write up to 7 bytes past the end, hence the need for slack.
        // The distance must be at least 8 so that each step reads bytes already written. Shorter
        // distances go byte by byte: distance 3 and length 7 after abc yields abcabca.
        if (holgura && distancia >= 8) {
            do {
                std::memcpy(o, f, 8);
                o += 8;
                f += 8;
            } while (o < fin);
            return fin;
        }
        if (distancia == 1) {
            std::memset(o, *f, largo);
            return fin;
        }
        while (o < fin) *o++ = *f++;
        return fin;
    }

    // Writes as much of a back-reference as the output holds; the rest is kept
    // for the next call.
    bool CopiarHastaElFin(unsigned dist, unsigned largo) {
        const size_t cabe = size_t(finSalida_ - salida_);
        if (largo <= cabe) {
            salida_ = Copiar(salida_, dist, largo, false);
            return true;
        }
        salida_ = Copiar(salida_, dist, unsigned(cabe), false);
        // The symbol's bits are already consumed, so the remainder has to be remembered here. The
        // distance stays valid because source and destination advance together.
        largoPendiente_ = largo - unsigned(cabe);
        distanciaPendiente_ = dist;
        return false;
    }

    EstadoInflado Bloque() {
        constexpr uint64_t máscaraL = (uint64_t(1) << kRaízLiteral) - 1;
        constexpr uint64_t máscaraD = (uint64_t(1) << kRaízDistancia) - 1;
        const uint32_t* const literal = literal_;
        const uint32_t* const distancia = distancia_;
        // What a full output left over from the last call.
        if (literalPendiente_ >= 0) {
            if (salida_ == finSalida_) return EstadoInflado::Lleno;
            *salida_++ = uint8_t(literalPendiente_);
            literalPendiente_ = -1;
        }
        // A literal and a copy are never pending together, since storing either one ends the call
        // at once.
        if (largoPendiente_) {
            const unsigned largo = largoPendiente_;
            largoPendiente_ = 0;
            if (!CopiarHastaElFin(distanciaPendiente_, largo)) return EstadoInflado::Lleno;
        }
        for (;;) {
            // Fast loop: far from both ends no bounds need checking per bit.
            while (finEntrada_ - entrada_ >= 16 && finSalida_ - salida_ >= 258 + 16 && virtuales_ == 0) {
                Rellenar();
                uint32_t e = literal[búfer_ & máscaraL];
                if (ClaseDe(e) == kSubtabla) {
                    Consumir(Bits(e));
                    e = literal[ValorEntrada(e) + (búfer_ & ((uint64_t(1) << Extra(e)) - 1))];
                }
                Consumir(Bits(e));
                if (ClaseDe(e) == kLiteral) {
                    *salida_++ = uint8_t(ValorEntrada(e));
                    // A second literal is tried without a refill: at least 41 bits remain after
                    // the first. An entry of another kind is dropped without consuming anything
                    // and is looked up again in the next round.
                    e = literal[búfer_ & máscaraL];
                    if (ClaseDe(e) == kLiteral) {
                        Consumir(Bits(e));
                        *salida_++ = uint8_t(ValorEntrada(e));
                    }
                    continue;
                }
                if (ClaseDe(e) == kFin) return EstadoInflado::Fin;
                if (ClaseDe(e) != kLongitud) return EstadoInflado::Error;
                unsigned largo = ValorEntrada(e);
                if (Extra(e)) {
                    // A refill leaves at least 56 bits, enough for a 15-bit code, 5 extra bits, a
                    // 15-bit distance code and 14 more, 49 in all. The 16 extra bits of the
                    // enlarged length would exceed that, so the buffer is filled again first.
                    if (Extra(e) > 5) Rellenar();
                    largo += unsigned(búfer_ & ((uint64_t(1) << Extra(e)) - 1));
                    Consumir(Extra(e));
                }
                uint32_t d = distancia[búfer_ & máscaraD];
                if (ClaseDe(d) == kSubtabla) {
                    Consumir(Bits(d));
                    d = distancia[ValorEntrada(d) + (búfer_ & ((uint64_t(1) << Extra(d)) - 1))];
                }
                Consumir(Bits(d));
                if (ClaseDe(d) != kDistancia) return EstadoInflado::Error;
                if (cuenta_ < 14) Rellenar();
                const unsigned dist = ValorEntrada(d) + unsigned(búfer_ & ((uint64_t(1) << Extra(d)) - 1));
                Consumir(Extra(d));
                // A reference may not reach back before the first byte of output.
                if (dist > size_t(salida_ - inicioSalida_)) return EstadoInflado::Error;
                // The loop condition reserves room for 258 bytes plus slack, so longer copies must
                // take the bounded route, which can stop halfway.
                if (largo > 258) {
                    if (!CopiarHastaElFin(dist, largo)) return EstadoInflado::Lleno;
                } else {
                    salida_ = Copiar(salida_, dist, largo, true);
                }
            }
            // One symbol with every check, near the ends of the input or the output.
            const uint32_t e = Decodificar(literal, kRaízLiteral);
            switch (ClaseDe(e)) {
            case kLiteral:
                // Room is tested after decoding, so an end symbol that follows an exactly full
                // output still finishes the block.
                if (salida_ == finSalida_) {
                    literalPendiente_ = int(ValorEntrada(e));
                    return EstadoInflado::Lleno;
                }
                *salida_++ = uint8_t(ValorEntrada(e));
                continue;
            case kFin: return EstadoInflado::Fin;
            case kLongitud: break;
            default: return EstadoInflado::Error;
            }
            uint32_t extra;
            if (!LeerBits(Extra(e), extra)) return EstadoInflado::Error;
            const unsigned largo = ValorEntrada(e) + extra;
            const uint32_t d = Decodificar(distancia, kRaízDistancia);
            if (ClaseDe(d) != kDistancia) return EstadoInflado::Error;
            if (!LeerBits(Extra(d), extra)) return EstadoInflado::Error;
            const unsigned dist = ValorEntrada(d) + extra;
            if (dist > size_t(salida_ - inicioSalida_)) return EstadoInflado::Error;
            if (!CopiarHastaElFin(dist, largo)) return EstadoInflado::Lleno;
        }
    }

    uint8_t* inicioSalida_ = nullptr;
    uint8_t* salida_ = nullptr;
    uint8_t* finSalida_ = nullptr;
    const uint8_t* entrada_;
    const uint8_t* const finEntrada_;
    const bool ampliada_;
    uint64_t búfer_ = 0;
    // The number of valid bits in búfer_, counted from the lowest.
    unsigned cuenta_ = 0;
    size_t virtuales_ = 0;
    Fase fase_ = Fase::Cabecera;
    bool último_ = false;
    size_t restanteAlmacenado_ = 0;
    const uint32_t* literal_ = nullptr;
    const uint32_t* distancia_ = nullptr;
    // Minus one means none, because 0 is a valid byte.
    int literalPendiente_ = -1;
    unsigned largoPendiente_ = 0;
    unsigned distanciaPendiente_ = 0;
    std::unique_ptr<uint32_t[]> tablaLiteral_;
    std::unique_ptr<uint32_t[]> tablaDistancia_;
};

// The substitute byte gives the pointer arithmetic a real object to work on when the input is
// null; it is not read, as the size is then 0.
InfladorPorPartes::InfladorPorPartes(const uint8_t* entrada, size_t tamaño, bool EnhancedLengths) {
    static const uint8_t nada = 0;
    if (!entrada && tamaño) tamaño = 0;  // nothing to read: the first header read fails
    motor_ = std::make_unique<Motor>(entrada ? entrada : &nada, tamaño, EnhancedLengths);
}

// Defined here because destroying the Motor requires its complete type.
InfladorPorPartes::~InfladorPorPartes() = default;

EstadoInflado InfladorPorPartes::Continuar(uint8_t* inicio, uint8_t*& salida, uint8_t* fin) {
    return motor_->Continuar(inicio, salida, fin);
}

// Succeeds only when the stream ends within the limit. Data of 5 bytes with a limit of 5 gives
// true; with a limit of 4 it gives false, and producidos reports the 4 bytes written.
bool InflateData(uint8_t* salida, size_t límite, const uint8_t* entrada, size_t tamaño, bool EnhancedLengths,
                 size_t* producidos) {
    if (producidos) *producidos = 0;
    if (!entrada && tamaño) return false;
    if (!salida && límite) return false;
    static uint8_t nada = 0;
    // A null output is accepted with a limit of 0, so a stream that decodes to nothing can still
    // succeed.
    uint8_t* const inicio = salida ? salida : &nada;
    uint8_t* fin = inicio;
    InfladorPorPartes inflador(entrada, tamaño, EnhancedLengths);
    const EstadoInflado estado = inflador.Continuar(inicio, fin, inicio + límite);
    if (producidos) *producidos = size_t(fin - inicio);
    return estado == EstadoInflado::Fin;
}

}  // namespace telarin

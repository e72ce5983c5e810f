// The own inflate decoder: hand-made streams of each block type, the failure
// rules, agreement with zlib on random and structured data, and the same output
// when it is produced a piece at a time.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/inflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace muestras;

namespace {

// Writes deflate bits: values least significant bit first, Huffman codes most
// significant bit first.
class Bits {
public:
    void Valor(unsigned v, int n) {
        for (int i = 0; i < n; ++i) Bit((v >> i) & 1);
    }
    void Código(unsigned c, int n) {
        for (int i = n - 1; i >= 0; --i) Bit((c >> i) & 1);
    }
    Bytes Cerrar(const Bytes& cabecera = {0x78, 0x01}) {
        Bytes r = cabecera;
        r.insert(r.end(), bytes_.begin(), bytes_.end());
        if (n_) r.push_back(actual_);
        return r;
    }

private:
    void Bit(unsigned b) {
        actual_ |= uint8_t(b << n_);
        if (++n_ == 8) {
            bytes_.push_back(actual_);
            actual_ = 0;
            n_ = 0;
        }
    }
    Bytes bytes_;
    uint8_t actual_ = 0;
    int n_ = 0;
};

void Adler(Bytes& flujo, const Bytes& datos) {
    uint32_t a = 1, b = 0;
    for (uint8_t x : datos) {
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t v = (b << 16) | a;
    for (int i = 3; i >= 0; --i) flujo.push_back(uint8_t(v >> (8 * i)));
}

bool Inflar(const Bytes& flujo, Bytes& salida, size_t límite, bool ampliada = false) {
    salida.assign(límite, 0);
    return telarin::InflateData(salida.data(), límite, flujo.data(), flujo.size(), ampliada);
}

// Fixed codes: literal/length symbol s and distance symbol d.
void FijoLiteral(Bits& b, unsigned s) {
    if (s < 144) b.Código(0x30 + s, 8);
    else if (s < 256) b.Código(0x190 + s - 144, 9);
    else if (s < 280) b.Código(s - 256, 7);
    else b.Código(0xC0 + s - 280, 8);
}

TEST(ImagenInflate, BloqueAlmacenado) {
    const Bytes bueno = {0x78, 0x01, 0x01, 3, 0, 0xFC, 0xFF, 'a', 'b', 'c'};
    Bytes salida;
    ASSERT_TRUE(Inflar(bueno, salida, 3));
    EXPECT_EQ(salida, (Bytes{'a', 'b', 'c'}));
    // Output shorter than the limit: the rest stays 0.
    ASSERT_TRUE(Inflar(bueno, salida, 6));
    EXPECT_EQ(salida, (Bytes{'a', 'b', 'c', 0, 0, 0}));

    Bytes malNlen = bueno;
    malNlen[5] = 0xFB;
    EXPECT_FALSE(Inflar(malNlen, salida, 3));
    EXPECT_FALSE(Inflar(bueno, salida, 2));  // more than the output holds
    EXPECT_FALSE(Inflar(Bytes(bueno.begin(), bueno.end() - 1), salida, 3));
}

TEST(ImagenInflate, BloqueFijoConReferenciaHaciaAtras) {
    Bits b;
    b.Valor(1, 1);
    b.Valor(1, 2);
    FijoLiteral(b, 97);
    FijoLiteral(b, 259);  // length 5
    b.Código(0, 5);       // distance 1
    FijoLiteral(b, 256);
    const Bytes flujo = b.Cerrar();  // no Adler-32 at all
    Bytes salida;
    ASSERT_TRUE(Inflar(flujo, salida, 6));
    EXPECT_EQ(salida, Bytes(6, 97));
    Bytes conAdlerMalo = flujo;
    conAdlerMalo.insert(conAdlerMalo.end(), {1, 2, 3, 4});
    EXPECT_TRUE(Inflar(conAdlerMalo, salida, 6));
    EXPECT_FALSE(Inflar(flujo, salida, 5));  // the back-reference passes the limit
}

TEST(ImagenInflate, LongitudesAmpliadas) {
    for (bool ampliada : {true, false}) {
        Bits b;
        b.Valor(1, 1);
        b.Valor(1, 2);
        FijoLiteral(b, 97);
        FijoLiteral(b, 285);
        if (ampliada) b.Valor(0x0010, 16);
        b.Código(0, 5);
        FijoLiteral(b, 256);
        Bytes salida;
        size_t producidos = 0;
        salida.assign(400, 0);
        const Bytes flujo = b.Cerrar();
        ASSERT_TRUE(telarin::InflateData(salida.data(), salida.size(), flujo.data(), flujo.size(), ampliada, &producidos));
        EXPECT_EQ(producidos, ampliada ? 20u : 259u);
    }
}

TEST(ImagenInflate, FallasDeBloque) {
    Bytes salida;
    EXPECT_FALSE(Inflar({0x78, 0x01, 0x07}, salida, 10));  // block type 3
    // A stored block that is not the last, and then nothing.
    EXPECT_FALSE(Inflar({0x78, 0x01, 0x00, 1, 0, 0xFE, 0xFF, 'x'}, salida, 10));
    EXPECT_FALSE(Inflar({}, salida, 10));
    // A distance before the start of the output.
    Bits b;
    b.Valor(1, 1);
    b.Valor(1, 2);
    FijoLiteral(b, 97);
    FijoLiteral(b, 257);
    b.Código(1, 5);  // distance 2
    FijoLiteral(b, 256);
    EXPECT_FALSE(Inflar(b.Cerrar(), salida, 10));
}

// A dynamic block whose distance code is one code of length 1: RFC 1951 allows
// it, and zlib decodes it; so does the own decoder.
TEST(ImagenInflate, CodigoDeDistanciaUnico) {
    Bits b;
    b.Valor(1, 1);
    b.Valor(2, 2);
    b.Valor(258 - 257, 5);  // HLIT: symbols 0 .. 257
    b.Valor(0, 5);          // HDIST: 1 code
    b.Valor(18 - 4, 4);     // HCLEN: 18 code-length codes
    // Code-length code: symbols 1, 2, 17, 18 with 2 bits each.
    const int orden[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int i = 0; i < 18; ++i) {
        const int s = orden[i];
        b.Valor((s == 1 || s == 2 || s == 17 || s == 18) ? 2 : 0, 3);
    }
    // Canonical codes: 1 -> 00, 2 -> 01, 17 -> 10, 18 -> 11.
    auto ceros = [&](int n) {
        while (n > 0) {
            if (n >= 11) {
                const int k = std::min(n, 138);
                b.Código(3, 2);
                b.Valor(unsigned(k - 11), 7);
                n -= k;
            } else {
                const int k = std::min(n, 10);
                b.Código(2, 2);
                b.Valor(unsigned(k - 3), 3);
                n -= k;
            }
        }
    };
    ceros(97);
    b.Código(0, 2);  // 97: length 1
    ceros(158);
    b.Código(1, 2);  // 256: length 2
    b.Código(1, 2);  // 257: length 2
    b.Código(0, 2);  // distance 0: length 1
    // Literal 'a' (code 0), length 3 (code 11), distance 1 (code 0), end (code 10).
    b.Código(0, 1);
    b.Código(3, 2);
    b.Código(0, 1);
    b.Código(2, 2);
    Bytes flujo = b.Cerrar();
    Adler(flujo, Bytes(4, 'a'));
    Bytes propio, deZlib;
    ASSERT_TRUE(Inflar(flujo, propio, 4));
    EXPECT_EQ(propio, Bytes(4, 'a'));
    ASSERT_TRUE(Descomprimir(flujo, deZlib, 4));
    EXPECT_EQ(deZlib, propio);
}

TEST(ImagenInflate, IgualQueZlibEnDatosAleatoriosYEstructurados) {
    std::mt19937 azar(1234);
    const size_t tamaños[] = {0, 1, 100, 70000, 300000};
    for (size_t tamaño : tamaños) {
        for (int clase = 0; clase < 3; ++clase) {
            Bytes datos(tamaño);
            for (size_t i = 0; i < tamaño; ++i) {
                if (clase == 0) datos[i] = uint8_t(azar());                          // incompressible
                else if (clase == 1) datos[i] = uint8_t("abcabcabd"[(i * 7 + i / 13) % 9]);  // repetitive
                else datos[i] = uint8_t((i % 251) * (azar() % 3 == 0 ? 2 : 1));      // mixed
            }
            for (int nivel : {0, 1, 6, 9}) {
                SCOPED_TRACE(testing::Message() << tamaño << " bytes, clase " << clase << ", nivel " << nivel);
                const Bytes flujo = Comprimir(datos, nivel);
                ASSERT_FALSE(flujo.empty());
                Bytes salida;
                ASSERT_TRUE(Inflar(flujo, salida, tamaño));
                EXPECT_EQ(salida, datos);
                if (tamaño) {
                    EXPECT_FALSE(Inflar(flujo, salida, tamaño - 1));
                }
            }
        }
    }
}

TEST(ImagenInflate, FlujosDanadosNuncaRompen) {
    std::mt19937 azar(99);
    Bytes datos(20000);
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = uint8_t((i * i) % 61 + (i % 7 == 0 ? azar() % 5 : 0));
    const Bytes flujo = Comprimir(datos, 9);
    Bytes salida;
    // Cut in the Adler-32 trailer: still good; cut in the middle of the data: fails.
    EXPECT_TRUE(Inflar(Bytes(flujo.begin(), flujo.end() - 4), salida, datos.size()));
    EXPECT_FALSE(Inflar(Bytes(flujo.begin(), flujo.begin() + long(flujo.size() * 3 / 4)), salida, datos.size()));
    for (int prueba = 0; prueba < 400; ++prueba) {
        Bytes dañado = flujo;
        const int cambios = 1 + int(azar() % 4);
        for (int k = 0; k < cambios; ++k) dañado[2 + azar() % (dañado.size() - 2)] ^= uint8_t(1 + azar() % 255);
        Inflar(dañado, salida, datos.size());
    }
    for (int prueba = 0; prueba < 200; ++prueba) {
        Bytes basura(2 + azar() % 600);
        for (auto& x : basura) x = uint8_t(azar());
        Inflar(basura, salida, 5000);
    }
}

// Drives the piecewise decoder as the PNG reader does: output of `bloque` bytes
// at a time after the history it must keep, which is slid back when full. Like
// the reader it stops at a total size (bits past the end of a cut stream read as
// zeros and may decode to output without end); beyond it, Lleno.
telarin::EstadoInflado InflarPorPartes(const Bytes& flujo, size_t bloque, Bytes& salida, bool ampliada = false,
                                       size_t límite = 1000000) {
    const size_t historia = telarin::InfladorPorPartes::kHistoria;
    telarin::InfladorPorPartes inflador(flujo.data(), flujo.size(), ampliada);
    Bytes búfer(historia + bloque);
    uint8_t* const base = búfer.data();
    uint8_t* escrito = base;
    salida.clear();
    for (;;) {
        uint8_t* const antes = escrito;
        const telarin::EstadoInflado estado = inflador.Continuar(base, escrito, base + búfer.size());
        salida.insert(salida.end(), antes, escrito);
        if (estado != telarin::EstadoInflado::Lleno || salida.size() > límite) return estado;
        EXPECT_EQ(escrito, base + búfer.size());
        const size_t guardar = std::min(historia, size_t(escrito - base));
        std::memmove(base, escrito - guardar, guardar);
        escrito = base + guardar;
    }
}

TEST(ImagenInflate, PorPartesIgualQueDeUnaVez) {
    std::mt19937 azar(77);
    // Data whose matches reach far back and run long, and stored blocks (level 0).
    Bytes datos(400000);
    for (size_t i = 0; i < datos.size(); ++i)
        datos[i] = i > 70000 && (i / 5000) % 3 == 0 ? datos[i - 65000 - (i % 7)] : uint8_t(azar() % ((i / 20000) % 2 ? 256 : 6));
    std::vector<std::pair<std::string, Bytes>> flujos;
    for (int nivel : {0, 1, 9}) flujos.push_back({"nivel " + std::to_string(nivel), Comprimir(datos, nivel)});
    flujos.push_back({"ceros", Comprimir(Bytes(300000, 0), 9)});
    const Bytes corto(datos.begin(), datos.begin() + 3000);
    flujos.push_back({"corto", Comprimir(corto, 9)});
    for (const auto& [nombre, flujo] : flujos) {
        const Bytes esperado = nombre == "ceros" ? Bytes(300000, 0) : nombre == "corto" ? corto : datos;
        // Tiny pieces only on the short stream: every piece moves the history.
        const std::vector<size_t> bloques =
            nombre == "corto" ? std::vector<size_t>{1, 7, 258} : std::vector<size_t>{258, 4099, 70001};
        for (size_t bloque : bloques) {
            SCOPED_TRACE(testing::Message() << nombre << ", bloques de " << bloque);
            Bytes salida;
            EXPECT_EQ(InflarPorPartes(flujo, bloque, salida), telarin::EstadoInflado::Fin);
            EXPECT_TRUE(salida == esperado);
        }
        // Cut in the middle: it never ends well.
        Bytes salida;
        EXPECT_NE(InflarPorPartes(Bytes(flujo.begin(), flujo.begin() + long(flujo.size() / 2)), 4099, salida),
                  telarin::EstadoInflado::Fin);
    }
    // A Deflate64 length of 4099 split across pieces.
    Bits b;
    b.Valor(1, 1);
    b.Valor(1, 2);
    FijoLiteral(b, 97);
    FijoLiteral(b, 98);
    FijoLiteral(b, 285);
    b.Valor(4096, 16);
    b.Código(1, 5);  // distance 2
    FijoLiteral(b, 256);
    Bytes ab;
    for (int i = 0; i < 4101; ++i) ab.push_back(uint8_t(i % 2 ? 98 : 97));
    for (size_t bloque : {size_t(1), size_t(1000), size_t(5000)}) {
        Bytes salida;
        EXPECT_EQ(InflarPorPartes(b.Cerrar(), bloque, salida, true), telarin::EstadoInflado::Fin);
        EXPECT_EQ(salida, ab) << bloque;
    }
}

}  // namespace

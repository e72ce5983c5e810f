// BMP reader and the bitmap file writer: 32-bit data read by the engine with
// its alpha classified, other depths through the platform's loader, and the
// file image written by SaveToStream.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/cbmpparser.h"

#include <gtest/gtest.h>

using telarin::c32bppDIB;
using telarin::cBMPparser;
using namespace muestras;

namespace {

// A 32-bit BMP of w x |h| pixels, all of the same four bytes (blue, green, red,
// alpha), with a distinct first stored row.
Bytes BMP32(int w, int h, std::array<uint8_t, 4> pixel, uint32_t compresión = 0, int faltan = 0) {
    const int filas = std::abs(h);
    const uint32_t tamaño = uint32_t(w * filas * 4);
    Bytes b(54 + tamaño, 0);
    auto p32 = [&](size_t o, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[o + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    p32(2, uint32_t(b.size()));
    p32(10, 54);
    p32(14, 40);
    p32(18, uint32_t(w));
    p32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 32;
    p32(30, compresión);
    p32(34, tamaño);
    for (size_t i = 54; i < b.size(); i += 4) std::copy(pixel.begin(), pixel.end(), b.begin() + long(i));
    // The first stored row: opaque blue.
    for (int x = 0; x < w; ++x) {
        const size_t i = 54 + size_t(x) * 4;
        b[i] = 255;
        b[i + 1] = b[i + 2] = 0;
        b[i + 3] = pixel[3] ? 255 : 0;
    }
    b.resize(b.size() - size_t(faltan));
    return b;
}

bool Leer(const Bytes& b, c32bppDIB& imagen) { return cBMPparser().LoadStream(b.data(), b.size(), imagen); }

TEST(ImagenBMP, TreintaYDosBitsConSuAlfaClasificado) {
    struct Caso {
        const char* nombre;
        std::array<uint8_t, 4> pixel;
        int tipo;
        bool alfa;
        uint8_t rojoLeído;
    };
    const Caso casos[] = {
        {"alfa todo cero", {0, 0, 200, 0}, c32bppDIB::kMapaBits, false, 200},
        {"alfa directo", {0, 0, 200, 100}, c32bppDIB::kAlfaDirecto, true, 78},
        {"alfa premultiplicado", {0, 0, 90, 100}, c32bppDIB::kAlfaPremultiplicado, true, 90},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(BMP32(4, 3, c.pixel), imagen));
        EXPECT_EQ(imagen.ImageType(), c.tipo);
        EXPECT_EQ(imagen.Alpha(), c.alfa);
        uint8_t alfa;
        EXPECT_EQ(imagen.GetPixel(1, 0, alfa, true) & 0xFF, c.rojoLeído);
    }
}

TEST(ImagenBMP, AltoNegativoEsDeArribaAbajo) {
    c32bppDIB abajoArriba, arribaAbajo;
    ASSERT_TRUE(Leer(BMP32(3, 4, {0, 0, 200, 255}), abajoArriba));
    ASSERT_TRUE(Leer(BMP32(3, -4, {0, 0, 200, 255}), arribaAbajo));
    uint8_t alfa;
    // The first stored row (blue) is the bottom of a bottom-up file and the top of a top-down one.
    EXPECT_EQ(abajoArriba.GetPixel(0, 3, alfa, true), 0xFF0000);
    EXPECT_EQ(arribaAbajo.GetPixel(0, 0, alfa, true), 0xFF0000);
}

TEST(ImagenBMP, LoQueNoEsDeTreintaYDosBitsVaAlCargadorDeLaPlataforma) {
    // One byte short, bit fields, and the depths Qt writes.
    c32bppDIB imagen;
    Leer(BMP32(4, 3, {0, 0, 200, 100}, 0, 1), imagen);
    EXPECT_NE(imagen.ImageType(), c32bppDIB::kAlfaDirecto);
    EXPECT_FALSE(imagen.Alpha());
    const QImage fuente = ImagenDePrueba(37, 21, false);
    const QImage variantes[] = {fuente.convertToFormat(QImage::Format_RGB32),
                                fuente.convertToFormat(QImage::Format_Indexed8),
                                fuente.convertToFormat(QImage::Format_Mono)};
    for (const QImage& v : variantes) {
        SCOPED_TRACE(int(v.format()));
        const Bytes bmp = Guardar(v, "bmp");
        c32bppDIB leída;
        ASSERT_TRUE(Leer(bmp, leída));
        EXPECT_EQ(leída.ImageType(), c32bppDIB::kMapaBits);
        EXPECT_FALSE(leída.Alpha());
        EXPECT_EQ(DiferenciaConQt(leída, LeerConQt(bmp, "bmp")), 0);
    }
    const Bytes jpeg = Guardar(fuente.convertToFormat(QImage::Format_RGB32), "jpeg", 90);
    c32bppDIB foto;
    ASSERT_TRUE(Leer(jpeg, foto));
    EXPECT_EQ(foto.ImageType(), c32bppDIB::kMapaBits);
    EXPECT_EQ(DiferenciaConQt(foto, LeerConQt(jpeg, "jpeg")), 0);
    c32bppDIB nada;
    EXPECT_FALSE(Leer(Bytes(100, 7), nada));
    EXPECT_FALSE(Leer(BMP32(0, 3, {0, 0, 0, 0}), nada));  // width below 1: refused at once
}

TEST(ImagenBMP, SaveToStreamEscribeUnArchivoDeMapaDeBits) {
    for (bool conAlfa : {false, true}) {
        c32bppDIB imagen;
        ASSERT_TRUE(imagen.InitializeDIB(5, 2));
        Bytes pixeles(5 * 2 * 4);
        for (size_t i = 0; i < pixeles.size(); i += 4) {
            pixeles[i] = uint8_t(i * 3);
            pixeles[i + 1] = 40;
            pixeles[i + 2] = 200;
            pixeles[i + 3] = conAlfa ? 255 - uint8_t(i) : 255;
        }
        ASSERT_TRUE(imagen.SetDIBbits(pixeles, true, true, false, false));
        ASSERT_EQ(imagen.Alpha(), conAlfa);
        Bytes archivo;
        ASSERT_TRUE(imagen.SaveToStream(archivo));
        EXPECT_EQ(archivo.size(), conAlfa ? 94u : 86u);
        EXPECT_EQ(uint32_t(archivo[2] | archivo[3] << 8 | archivo[4] << 16), archivo.size());
        c32bppDIB leída;
        ASSERT_TRUE(cBMPparser().LoadStream(archivo.data(), archivo.size(), leída));
        EXPECT_EQ(leída.CopiaQImage(), imagen.CopiaQImage());
    }
    c32bppDIB vacía;
    Bytes archivo;
    EXPECT_FALSE(vacía.SaveToStream(archivo));
}

}  // namespace

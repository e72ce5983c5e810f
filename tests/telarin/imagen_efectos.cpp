// Image effects: checker board, inverse, transparent colour, mirror, drop shadow.
#include "telarin/datos_imagen/muestras_imagen.h"

#include <gtest/gtest.h>

using telarin::c32bppDIB;
using namespace muestras;

namespace {

using Pixel = std::array<uint8_t, 4>;
void Poner(c32bppDIB& img, int x, int y, Pixel p) {
    std::copy(p.begin(), p.end(), img.BitsPointer() + (size_t(img.Height() - 1 - y) * size_t(img.width()) + size_t(x)) * 4);
}
// Reads from the address that Poner writes. The colours come as stored, still multiplied by alpha.
Pixel Leer(const c32bppDIB& img, int x, int y) {
    const uint8_t* q = img.BitsPointer() + (size_t(img.Height() - 1 - y) * size_t(img.width()) + size_t(x)) * 4;
    return {q[0], q[1], q[2], q[3]};
}

TEST(ImagenEfectos, TableroDeAjedrez) {
    c32bppDIB img;
    img.InitializeDIB(20, 20);
    ASSERT_TRUE(img.CreateCheckerBoard(8, 0xFFFFFF, 0x808080));
    const Pixel blanco{255, 255, 255, 255}, gris{128, 128, 128, 255};
    EXPECT_EQ(Leer(img, 0, 0), blanco);
    EXPECT_EQ(Leer(img, 7, 7), blanco);
    EXPECT_EQ(Leer(img, 8, 0), gris);
    EXPECT_EQ(Leer(img, 0, 8), gris);
    EXPECT_EQ(Leer(img, 8, 8), blanco);
    // A square's colour follows the parity of x / 8 + y / 8. Here 19 / 8 = 2 on both axes, so the
    // sum 4 is even and gives the first colour, although the edge cuts this square.
    EXPECT_EQ(Leer(img, 19, 19), blanco);
    EXPECT_EQ(Leer(img, 16, 0), blanco);
    EXPECT_FALSE(img.Alpha());
    EXPECT_EQ(img.ImageType(), c32bppDIB::kTablero);
    c32bppDIB vacía;
    EXPECT_FALSE(vacía.CreateCheckerBoard(8, 0, 0));
}

TEST(ImagenEfectos, InversoYTransparente) {
    c32bppDIB img;
    img.InitializeDIB(3, 1);
    Poner(img, 0, 0, {255, 255, 255, 255});
    Poner(img, 1, 0, {0, 0, 100, 100});
    ASSERT_TRUE(img.MakeImageInverse());
    EXPECT_EQ(Leer(img, 0, 0), (Pixel{0, 0, 0, 255}));
    // Inversion subtracts each stored colour from alpha, not from 255: 100 - 0 = 100 and 100 - 100
    // = 0. So no colour exceeds its alpha, and a transparent pixel stays 0.
    EXPECT_EQ(Leer(img, 1, 0), (Pixel{100, 100, 0, 100}));
    EXPECT_EQ(Leer(img, 2, 0), (Pixel{0, 0, 0, 0}));

    // A red pixel on an opaque bitmap.
    c32bppDIB mapa;
    mapa.InitializeDIB(2, 1);
    mapa.SetDIBbits(Bytes{0, 0, 255, 255, 0, 255, 0, 255}, true, true, false, false);
    ASSERT_EQ(mapa.ImageType(), c32bppDIB::kEnBlanco);
    QImage fuente(2, 1, QImage::Format_RGB32);
    fuente.setPixel(0, 0, qRgb(255, 0, 0));
    fuente.setPixel(1, 0, qRgb(0, 255, 0));
    // SetDIBbits left the type unchanged; loading a picture sets it to kMapaBits, where the checks
    // below start.
    ASSERT_TRUE(mapa.LoadPicture_StdPicture(fuente));
    ASSERT_EQ(mapa.ImageType(), c32bppDIB::kMapaBits);
    ASSERT_TRUE(mapa.MakeTransparent(0x0000FF, false));
    EXPECT_EQ(Leer(mapa, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(mapa.Alpha());
    EXPECT_EQ(mapa.ImageType(), c32bppDIB::kAlfaPremultiplicado);
    // With true the cleared pixel returns as opaque red; with no transparency left, the flag and
    // the type go back too.
    ASSERT_TRUE(mapa.MakeTransparent(0x0000FF, true));
    EXPECT_EQ(Leer(mapa, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_FALSE(mapa.Alpha());
    EXPECT_EQ(mapa.ImageType(), c32bppDIB::kMapaBits);
    // A colour that no pixel has changes nothing.
    ASSERT_TRUE(mapa.MakeTransparent(0x123456, false));
    EXPECT_FALSE(mapa.Alpha());
    EXPECT_EQ(mapa.ImageType(), c32bppDIB::kMapaBits);
}

TEST(ImagenEfectos, Espejo) {
    c32bppDIB img;
    img.InitializeDIB(3, 2);
    // Each pixel stores its own x and y, so after mirroring its bytes tell where it came from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) Poner(img, x, y, {uint8_t(x), uint8_t(y), 0, 255});
    EXPECT_FALSE(img.MirrorImage(false, false));
    ASSERT_TRUE(img.MirrorImage(true, true));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Leer(img, x, y), (Pixel{uint8_t(2 - x), uint8_t(1 - y), 0, 255}));
    // This undoes the earlier horizontal mirror, so only the vertical one remains and the top row
    // holds y = 1.
    ASSERT_TRUE(img.MirrorImage(true, false));
    EXPECT_EQ(Leer(img, 0, 0), (Pixel{0, 1, 0, 255}));
}

TEST(ImagenEfectos, SombraParalela) {
    c32bppDIB punto;
    punto.InitializeDIB(1, 1);
    Poner(punto, 0, 0, {9, 9, 9, 255});
    auto sombra = punto.CreateDropShadow(1, 0x0000FF);
    ASSERT_TRUE(sombra);
    ASSERT_EQ(sombra->width(), 3);
    ASSERT_EQ(sombra->Height(), 3);
    // The sides grow by twice the radius, to 3. The dot's alpha is spread over a 3 x 3 window, 255
    // / 9 = 28, and the premultiplied red is 28 too.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Leer(*sombra, x, y), (Pixel{0, 0, 28, 28}));
    EXPECT_EQ(sombra->ImageType(), c32bppDIB::kAlfaPremultiplicado);
    // 21 = 1 + 2 * 10, so a radius of 12 is held to 10.
    EXPECT_EQ(punto.CreateDropShadow(12, 0)->width(), 21);

    c32bppDIB img;
    img.InitializeDIB(4, 3);
    Poner(img, 1, 1, {50, 60, 70, 200});
    Poner(img, 3, 2, {1, 2, 3, 255});
    // Radius 0 keeps the size and the source alpha; only the colours are replaced by the shadow's
    // black.
    auto silueta = img.CreateDropShadow(0, 0);
    ASSERT_EQ(silueta->width(), 4);
    EXPECT_EQ(Leer(*silueta, 1, 1), (Pixel{0, 0, 0, 200}));
    EXPECT_EQ(Leer(*silueta, 3, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(Leer(*silueta, 0, 0), (Pixel{0, 0, 0, 0}));

    QImage lienzo(10, 10, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill the alpha check below would prove
    // nothing.
    lienzo.fill(0);
    QPainter p(&lienzo);
    EXPECT_TRUE(img.RenderDropShadow_JIT(&p, 2, 2, 1, 0, 100));
    p.end();
    EXPECT_GT(qAlpha(lienzo.pixel(4, 4)), 0);
}

}  // namespace

// The image record: creation, pixel access, the painter on the image, regions,
// and the helpers of the engine.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/ayudas_imagen.h"

#include <gtest/gtest.h>

using telarin::c32bppDIB;
using namespace muestras;

namespace {

// Sets pixel (x, y) from the top to the stored bytes blue, green, red, alpha.
void Poner(c32bppDIB& img, int x, int y, std::array<uint8_t, 4> bgra) {
    // Rows are stored bottom-up, so row y from the top is row Height() - 1 - y in memory: in a 3 x
    // 2 image, pixel (2, 1) starts at byte (0 * 3 + 2) * 4 = 8. The bytes go in raw, not
    // multiplied by alpha, and x and y must lie inside the image.
    std::copy(bgra.begin(), bgra.end(),
              img.BitsPointer() + (size_t(img.Height() - 1 - y) * size_t(img.width()) + size_t(x)) * 4);
}

TEST(ImagenDIB, CreacionYBorrado) {
    c32bppDIB img;
    // A negative height counts by its absolute value, so the image has 10 * 5 * 4 = 200 bytes, the
    // size used by the counts below.
    ASSERT_TRUE(img.InitializeDIB(10, -5));
    EXPECT_EQ(img.width(), 10);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.scanWidth(), 40);
    EXPECT_TRUE(img.Alpha());
    EXPECT_EQ(img.ImageType(), c32bppDIB::kEnBlanco);
    EXPECT_EQ(std::count(img.BitsPointer(), img.BitsPointer() + 200, 0), 200);
    // One pixel must differ from zero first, or the count after the erase would pass without any
    // erasing.
    Poner(img, 1, 1, {1, 2, 3, 4});
    img.EraseDIB();
    EXPECT_EQ(std::count(img.BitsPointer(), img.BitsPointer() + 200, 0), 200);
    EXPECT_EQ(img.width(), 10);
    // A negative width, a zero side and a size of about 19.6 thousand million bytes must all fail
    // and leave the object without type or handle.
    for (auto [w, h] : {std::pair{-1, 5}, {5, 0}, {0, 5}, {70000, 70000}}) {
        c32bppDIB otra;
        EXPECT_FALSE(otra.InitializeDIB(w, h)) << w << "x" << h;
        EXPECT_EQ(otra.ImageType(), c32bppDIB::kNinguna);
        EXPECT_FALSE(otra.Handle());
    }
}

TEST(ImagenDIB, GetPixel) {
    c32bppDIB img;
    img.InitializeDIB(3, 2);
    Poner(img, 2, 1, {0, 64, 128, 128});
    uint8_t alfa = 9;
    // With false the colours are divided by alpha: red 128 * 255 / 128 = 255, green 64 * 255 / 128
    // = 127. Red is the low byte of the result, hence 0x7FFF.
    EXPECT_EQ(img.GetPixel(2, 1, alfa, false), 0x7FFF);
    EXPECT_EQ(alfa, 128);
    EXPECT_EQ(img.GetPixel(2, 1, alfa, true), 0x4080);
    // Outside the image the answer is -1, which no 24-bit colour can equal, and alpha is set to 0
    // instead of keeping its old value.
    EXPECT_EQ(img.GetPixel(3, 0, alfa, true), -1);
    EXPECT_EQ(alfa, 0);
    EXPECT_EQ(img.GetPixel(0, -1, alfa, true), -1);
}

TEST(ImagenDIB, GetDIBbits) {
    c32bppDIB img;
    img.InitializeDIB(3, 2);
    Poner(img, 0, 0, {10, 20, 30, 255});
    Poner(img, 2, 1, {0, 50, 100, 100});
    Bytes b;
    ASSERT_TRUE(img.GetDIBbits(b, true, false, true, false));
    ASSERT_EQ(b.size(), 24u);  // rows of 12 bytes: 9 of pixels and 3 of padding
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 3), (Bytes{10, 20, 30}));
    EXPECT_EQ(Bytes(b.begin() + 9, b.begin() + 12), (Bytes{0, 0, 0}));
    // Red first, bottom-up, straight colours, 32 bits.
    ASSERT_TRUE(img.GetDIBbits(b, false, true, false, true, 0, 0, 0, 0, false));
    // Bottom-up output puts row 1 first, so pixel (2, 1) is at byte 8. Divided by alpha 100, red
    // is 100 * 255 / 100 = 255 and green 50 * 255 / 100 = 127.
    EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 12), (Bytes{255, 127, 0, 100}));
    EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 15), (Bytes{30, 20, 10}));
    // As stored: one block.
    ASSERT_TRUE(img.GetDIBbits(b, true, true, false, true));
    EXPECT_EQ(b, Bytes(img.BitsPointer(), img.BitsPointer() + 24));
    // An area cut at the edges; an area that starts outside is refused.
    ASSERT_TRUE(img.GetDIBbits(b, true, true, false, false, 2, 1, 5, 5));
    EXPECT_EQ(b, (Bytes{0, 50, 100, 100}));
    EXPECT_FALSE(img.GetDIBbits(b, true, true, false, false, 3, 0));
}

TEST(ImagenDIB, SetDIBbitsClasificaElAlfa) {
    c32bppDIB img;
    img.InitializeDIB(2, 2);
    // 24-bit input on a fresh image: opaque.
    ASSERT_TRUE(img.SetDIBbits(Bytes(12, 77), true, false, false, false));
    EXPECT_FALSE(img.Alpha());
    uint8_t alfa;
    EXPECT_EQ(img.GetPixel(1, 1, alfa, true), 0x4D4D4D);
    EXPECT_EQ(alfa, 255);
    // 32-bit straight input (red 200, alpha 100) is premultiplied.
    Bytes recto(16, 0);
    for (size_t i = 0; i < 16; i += 4) {
        recto[i + 2] = 200;
        recto[i + 3] = 100;
    }
    ASSERT_TRUE(img.SetDIBbits(recto, true, true, false, false));
    EXPECT_TRUE(img.Alpha());
    // 200 * 100 / 255 = 78.4, stored as 78; red is the low byte, so the whole value is 78.
    EXPECT_EQ(img.GetPixel(0, 0, alfa, true), 78);
    // Red-first input, bottom-up, into an area.
    ASSERT_TRUE(img.SetDIBbits(Bytes{1, 2, 3, 255, 4, 5, 6, 255}, false, true, false, true, 1, 0, 1, 2));
    // The first input pixel belongs to the bottom row, so 4, 5, 6 lands at the top.
    EXPECT_EQ(img.GetPixel(1, 0, alfa, true), 0x060504);
    EXPECT_EQ(img.GetPixel(1, 1, alfa, true), 0x030201);
    // Four pixels of 32 bits need 16 bytes; shorter input is refused, and so is a negative start.
    EXPECT_FALSE(img.SetDIBbits(Bytes(7, 0), true, true, false, false));
    EXPECT_FALSE(img.SetDIBbits(Bytes(16, 0), true, true, false, false, -1));
}

TEST(ImagenDIB, RegionesDesdeElAlfa) {
    c32bppDIB img;
    img.InitializeDIB(6, 3);
    Poner(img, 1, 0, {9, 9, 9, 255});
    Poner(img, 4, 0, {9, 9, 9, 255});
    Poner(img, 2, 2, {1, 1, 1, 10});
    // Mode 0 gives one rectangle round all pixels with nonzero alpha; alpha 10 counts as much as
    // 255.
    EXPECT_EQ(img.CreateRegion(0), QRegion(1, 0, 4, 3));
    // Mode 1 gives one span per row, from the first to the last visible pixel, so the gap between
    // columns 1 and 4 is filled. Mode 2 keeps that gap.
    EXPECT_EQ(img.CreateRegion(1), QRegion(1, 0, 4, 1) + QRegion(2, 2, 1, 1));
    EXPECT_EQ(img.CreateRegion(2), QRegion(1, 0, 1, 1) + QRegion(4, 0, 1, 1) + QRegion(2, 2, 1, 1));
    EXPECT_EQ(img.CreateRegion(2, 10, 20).boundingRect(), QRect(11, 20, 4, 3));
    EXPECT_TRUE(img.CreateRegion(3).isEmpty());
    c32bppDIB opaca;
    opaca.InitializeDIB(6, 3);
    opaca.SetDIBbits(Bytes(6 * 3 * 3, 1), true, false, false, false);
    EXPECT_EQ(opaca.CreateRegion(2), QRegion(0, 0, 6, 3));
}

TEST(ImagenDIB, PintorSobreLaImagen) {
    c32bppDIB img;
    img.ManageOwnDC(false);
    img.InitializeDIB(4, 4);
    QPainter* p = img.LoadDIBinDC(true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(img.LoadDIBinDC(true), p);  // while selected, the same painter
    p->fillRect(QRect(0, 0, 1, 1), QColor(255, 0, 0));
    // Passing false releases the painter and returns null; the pixels are read only after this.
    EXPECT_EQ(img.LoadDIBinDC(false), nullptr);
    uint8_t alfa;
    EXPECT_EQ(img.GetPixel(0, 0, alfa, true), 0x0000FF);  // top-left, as painters see it
    // The red would be here, at the bottom-left, if the painter saw the stored bottom-up rows
    // unflipped.
    EXPECT_EQ(img.GetPixel(0, 3, alfa, true), 0);
    c32bppDIB vacía;
    EXPECT_EQ(vacía.LoadDIBinDC(true), nullptr);
}

TEST(ImagenDIB, Capacidades) {
    c32bppDIB img;
    EXPECT_TRUE(img.isAlphaBlendFriendly());
    EXPECT_TRUE(img.isGDIplusEnabled());
    EXPECT_TRUE(img.HighQualityInterpolation());
    img.isAlphaBlendFriendly(false);
    EXPECT_FALSE(img.isAlphaBlendFriendly());
    img.isAlphaBlendFriendly(true);
    EXPECT_TRUE(img.isAlphaBlendFriendly());
    img.isGDIplusEnabled(false);
    EXPECT_FALSE(img.isGDIplusEnabled());
    EXPECT_TRUE(img.isZlibEnabled());
}

TEST(ImagenAyudas, AnchoDeFilaPesosYClasificacion) {
    // Rows are rounded up to 4 bytes: 3 * 24 bits are 9 bytes, so 12.
    EXPECT_EQ(telarin::ScanWidth(24, 3), 12);
    EXPECT_EQ(telarin::ScanWidth(1, 33), 8);
    // 2^30 pixels of 4 bytes are 2^32 bytes, too many for an int, so the answer is -1.
    EXPECT_EQ(telarin::ScanWidth(32, 1 << 30), -1);
    EXPECT_EQ(telarin::SwapLong(0x11223344u), 0x44332211u);
    float r, g, b;
    // Filter number and expected weights; the unknown number 42 falls back to the weights of
    // filter 0.
    const std::tuple<int, float, float, float> pesos[] = {{-1, 1, 1, 1},        {0, 0.299f, 0.587f, 0.114f},
                                                          {1, 0.213f, 0.715f, 0.072f}, {7, 0.1f, 0.45f, 0.45f},
                                                          {42, 0.299f, 0.587f, 0.114f}};
    for (const auto& [f, er, eg, eb] : pesos) {
        telarin::GrayscaleWeights(f, r, g, b);
        EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(er, eg, eb)) << f;
    }
    struct Caso {
        Bytes pixeles;
        int tipo;
        Bytes corregidos;
    };
    // Colours whose alpha is 0 throughout are taken as opaque and get 255. A colour above its
    // alpha means straight colours, type 6, which are then multiplied: 200 * 100 / 255 = 78.
    // Colours within their alpha count as premultiplied, type 7, and stay.
    const Caso casos[] = {
        {{5, 6, 7, 0, 8, 9, 1, 0}, 1, {5, 6, 7, 255, 8, 9, 1, 255}},
        {{5, 6, 7, 255, 8, 9, 1, 255}, 1, {5, 6, 7, 255, 8, 9, 1, 255}},
        {{100, 50, 200, 100, 0, 0, 0, 0}, 6, {39, 19, 78, 100, 0, 0, 0, 0}},
        {{1, 0, 0, 0, 9, 9, 9, 255}, 6, {0, 0, 0, 0, 9, 9, 9, 255}},
        {{50, 50, 50, 100, 0, 0, 0, 0}, 7, {50, 50, 50, 100, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        // The scan corrects pixels in place, so it needs a copy of the constant case.
        Bytes p = c.pixeles;
        bool alfa = false;
        EXPECT_EQ(telarin::ScanPaletteAlpha(p.data(), 2, true, alfa, 0), c.tipo);
        EXPECT_EQ(alfa, c.tipo != 1);
        EXPECT_EQ(p, c.corregidos);
    }
    Bytes p = {1, 2, 3, 4};
    bool alfa = true;
    // With -1 as the last argument the alpha byte 4 is not used but replaced by 255, although no
    // colour exceeds it.
    EXPECT_EQ(telarin::ScanPaletteAlpha(p.data(), 1, true, alfa, -1), 1);
    EXPECT_EQ(p, (Bytes{1, 2, 3, 255}));
}

}  // namespace

// Icon and cursor reader: bitmap entries of every depth and PNG entries against
// Qt's ICO reader, the choice of entry, and refused directories.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/cicoparser.h"

#include <gtest/gtest.h>

using telarin::c32bppDIB;
using telarin::cICOparser;
using namespace muestras;

namespace {

// A picture of few colours with a transparent corner, for palette entries.
QImage Icono(int ancho, int alto, int colores, bool translúcido = false) {
    QImage img(ancho, alto, QImage::Format_ARGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            // Blocks of 3 x 2 pixels step through the colours, so neighbouring blocks differ when
            // there is more than one colour.
            const int k = (x / 3 + y / 2) % colores;
            int a = (x < 3 && y < 3) ? 0 : 255;
            // Right of the middle, alpha runs from 60 to 150 by row, which gives partial
            // transparency that a one-bit mask cannot hold.
            if (translúcido && x > ancho / 2) a = 60 + 10 * (y % 10);
            // The remainders keep the channels within a byte: red 40 to 190, green 50 to 200. Blue
            // repeats only after 128 values of k, so smaller colour counts give no two equal
            // colours.
            img.setPixel(x, y, qRgba(40 + k * 50 % 200, 200 - k * 30 % 180, k * 90 % 256, a));
        }
    return img;
}

bool Leer(const Bytes& ico, c32bppDIB& imagen, int ancho = 0, int alto = 0, int bits = 0) {
    return cICOparser().LoadStream(ico.data(), ico.size(), ancho, alto, &imagen, bits);
}

TEST(ImagenICO, EntradasDeCadaProfundidadComoQt) {
    struct Caso {
        int bits;
        bool png, cursor;
        int tipoEsperado;
        bool alfaEsperado;
    };
    const Caso casos[] = {
        {1, false, false, c32bppDIB::kIcono, true},      {4, false, false, c32bppDIB::kIcono, true},
        {8, false, false, c32bppDIB::kIcono, true},      {24, false, false, c32bppDIB::kIcono, true},
        {32, false, false, c32bppDIB::kIconoAlfa, true}, {32, false, true, c32bppDIB::kCursorAlfa, true},
        {8, false, true, c32bppDIB::kCursor, true},      {0, true, false, c32bppDIB::kPNGEnIcono, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits" << (c.png ? " png" : "") << (c.cursor ? " cursor" : ""));
        EntradaICO e;
        // The colours must fit the palette: one for 1 bit, 12 of the 16 for 4 bits. The limit 40
        // is not reached at 20 x 18, where k ends at 19 / 3 + 17 / 2 = 14.
        e.imagen = Icono(20, 18, c.bits == 1 ? 1 : (c.bits == 4 ? 12 : 40), c.bits == 32 || c.png);
        e.bits = c.bits;
        e.png = c.png;
        const Bytes ico = ConstruirICO({e}, c.cursor);
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(ico, imagen));
        ASSERT_TRUE(imagen.Handle());
        EXPECT_EQ(imagen.ImageType(), c.tipoEsperado);
        EXPECT_EQ(imagen.Alpha(), c.alfaEsperado);
        EXPECT_EQ(imagen.width(), 20);
        EXPECT_EQ(imagen.Height(), 18);
        // Cursors are checked by type, alpha and size only, not against Qt's pixels.
        if (c.cursor) continue;
        QImage qt = LeerConQt(ico, "ico").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (c.bits == 24) {
            // Qt ignores the AND mask of 24-bit entries; the reader applies it.
            for (int y = 0; y < qt.height(); ++y)
                for (int x = 0; x < qt.width(); ++x)
                    if (qAlpha(e.imagen.pixel(x, y)) == 0) qt.setPixel(x, y, 0);
        }
        // A difference of one step per channel is accepted, since multiplying by alpha can round
        // differently on each side.
        EXPECT_LE(DiferenciaConQt(imagen, qt), 1);
    }
}

TEST(ImagenICO, EligeLaEntradaMasCercana) {
    std::vector<EntradaICO> entradas;
    for (int lado : {16, 32, 48}) {
        EntradaICO e;
        e.imagen = Icono(lado, lado, 5, true);
        entradas.push_back(e);
    }
    const Bytes ico = ConstruirICO(entradas);
    // Wanted width, height and bits, then the side expected. 24 lies midway between 16 and 32 and
    // gets the larger; 64 exceeds all entries and gets 48; with no wishes at all the choice is 32.
    const std::tuple<int, int, int, int> casos[] = {
        {32, 32, 32, 32}, {24, 24, 32, 32}, {64, 64, 32, 48}, {0, 0, 0, 32}, {16, 16, 32, 16}};
    for (const auto& [ancho, alto, bits, esperado] : casos) {
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(ico, imagen, ancho, alto, bits));
        EXPECT_EQ(imagen.width(), esperado) << ancho << "x" << alto;
    }
    cICOparser lector;
    // A null image makes the reader parse the directory only, so the entries can be queried. They
    // are numbered from 1.
    ASSERT_TRUE(lector.LoadStream(ico.data(), ico.size(), 32, 32, nullptr, 32));
    EXPECT_EQ(lector.IconCount(), 3);
    EXPECT_EQ(lector.ColorCount(1), 0);
}

TEST(ImagenICO, TamanosYProfundidadesDelDirectorio) {
    // 256 x 256 (bytes 0 in the directory), a non-square entry, a PNG entry with
    // no bit count, a bitmap header without bit count, and an 8-bit palette.
    EntradaICO grande, ancho, png, sinBits, ocho;
    grande.imagen = Icono(256, 256, 3);
    grande.png = true;
    ancho.imagen = Icono(48, 32, 6);
    png.imagen = Icono(24, 24, 4, true);
    png.png = true;
    png.bitsDirectorio = 0;
    sinBits.imagen = Icono(16, 16, 9);
    sinBits.bits = 4;
    // With 0 in the bitmap header, the depth of 4 has to come from the directory entry.
    sinBits.bitsCabecera = 0;
    ocho.imagen = Icono(16, 16, 30);
    ocho.bits = 8;
    const Bytes ico = ConstruirICO({grande, ancho, png, sinBits, ocho});
    cICOparser lector;
    ASSERT_TRUE(lector.LoadStream(ico.data(), ico.size(), 32, 32, nullptr, 32));
    // The directory has one byte per side, which cannot hold 256, so 0 there stands for 256.
    EXPECT_EQ(lector.width(1), 256);
    EXPECT_EQ(lector.Height(1), 256);
    EXPECT_TRUE(lector.IsIconPNG(3));
    // The directory gives this PNG entry a bit count of 0, and the reader reports 32.
    EXPECT_EQ(lector.bitDepth(3), 32);
    EXPECT_EQ(lector.bitDepth(4), 4);
    EXPECT_EQ(lector.ColorCount(5), 256);

    for (int n = 0; n < 4; ++n) {
        const std::vector<EntradaICO> una = {std::vector<EntradaICO>{ancho, png, sinBits, grande}[size_t(n)]};
        c32bppDIB imagen;
        // No entry matches 300 x 300, yet the only one in the file is delivered, at its own size
        // and not scaled.
        ASSERT_TRUE(Leer(ConstruirICO(una), imagen, 300, 300, 32));
        ASSERT_TRUE(imagen.Handle()) << n;
        EXPECT_EQ(imagen.width(), una[0].imagen.width());
        EXPECT_EQ(imagen.Height(), una[0].imagen.height());
        EXPECT_LE(DiferenciaConQt(imagen, LeerConQt(ConstruirICO(una), "ico")), 1) << n;
    }
}

TEST(ImagenICO, MascaraSinHuecosDaIconoOpaco) {
    EntradaICO e;
    // RGB32 has no alpha, so the transparent corner becomes opaque and the mask has no holes. The
    // image then reports no alpha, for icon and cursor alike.
    e.imagen = Icono(16, 16, 20).convertToFormat(QImage::Format_RGB32);
    e.bits = 8;
    for (bool cursor : {false, true}) {
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(ConstruirICO({e}, cursor), imagen));
        EXPECT_FALSE(imagen.Alpha());
        EXPECT_EQ(imagen.ImageType(), cursor ? c32bppDIB::kCursor : c32bppDIB::kIcono);
    }
}

TEST(ImagenICO, DirectoriosRechazados) {
    EntradaICO e;
    e.imagen = Icono(16, 16, 3);
    e.bits = 4;
    const Bytes bueno = ConstruirICO({e});
    std::vector<std::pair<const char*, Bytes>> casos;
    casos.push_back({"corto", Bytes(bueno.begin(), bueno.begin() + 5)});
    Bytes b = bueno;
    // The file header has three 16-bit fields: reserved at byte 0, which must be 0, type at 2,
    // with 1 for icons and 2 for cursors, and entry count at 4. The 16-byte entry follows at 6.
    // Each case below starts from the good file and spoils one thing.
    b[0] = 1;
    casos.push_back({"reservado", b});
    b = bueno;
    b[2] = 3;
    casos.push_back({"tipo", b});
    b = bueno;
    b[4] = 0;
    casos.push_back({"sin entradas", b});
    b = bueno;
    b[14] = 0xFF;  // the entry claims more data than the file holds
    casos.push_back({"datos de mas", b});
    b = bueno;
    b[18] = 0xFF;  // data offset beyond the file
    casos.push_back({"desplazamiento", b});
    b = bueno;
    // The bitmap header starts at 6 + 16 = 22 and has its bit count 14 bytes further, at 36. Byte
    // 12 is the bit count in the directory entry; it must be cleared too, or the reader could fall
    // back on it.
    b[6 + 16 + 14] = 0;  // neither header nor directory give a bit count
    b[6 + 16 + 15] = 0;
    b[12] = 0;
    casos.push_back({"sin bits", b});
    for (const auto& [nombre, datos] : casos) {
        c32bppDIB imagen;
        // A refused directory gives false and also leaves the image without a handle.
        EXPECT_FALSE(Leer(datos, imagen)) << nombre;
        EXPECT_FALSE(imagen.Handle()) << nombre;
    }
    // Cuts the good file at every length, starting with no bytes at all; the outcome is left open,
    // since the call only has to return.
    for (size_t n = 0; n < bueno.size(); ++n) {
        c32bppDIB imagen;
        Leer(Bytes(bueno.begin(), bueno.begin() + long(n)), imagen);
    }
}

}  // namespace

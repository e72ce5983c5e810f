// PNG writer: the colour type chosen for each kind of picture, the rows'
// filters, text and other chunks, and round trips through the engine's reader
// and Qt's.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/cpngparser.h"
#include "telarin/imagen/cpngwriter.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using telarin::c32bppDIB;
using telarin::cPNGwriter;
using namespace muestras;

namespace {

using Pixel = std::array<uint8_t, 4>;

// What Analizar finds in the PNG bytes without using either reader, so a test can tell how a
// picture was stored and not just how it looks. tipoColor stays at -1 when there is no IHDR, and
// filtros, one filter number per row from the top, stays empty when the pixel data does not
// inflate.
struct Análisis {
    int tipoColor = -1;
    bool conTrns = false;
    Bytes trns, plte;
    std::vector<int> filtros;
    std::vector<std::string> trozos;
};

// Walks the chunks in file order from byte 8, just past the signature. Besides its data a chunk
// takes 12 bytes: a big-endian length, the type and a checksum, which is not verified. The 13-byte
// IHDR therefore moves pos from 8 to 33.
Análisis Analizar(const Bytes& png) {
    Análisis a;
    Bytes idat;
    int ancho = 0, alto = 0;
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t largo = (uint32_t(png[pos]) << 24) | (uint32_t(png[pos + 1]) << 16) | (uint32_t(png[pos + 2]) << 8) | png[pos + 3];
        const std::string tipo(png.begin() + long(pos) + 4, png.begin() + long(pos) + 8);
        const Bytes datos(png.begin() + long(pos) + 8, png.begin() + long(pos + 8 + largo));
        a.trozos.push_back(tipo);
        if (tipo == "IHDR") {
            // Reads just the low 16 bits of the big-endian width and height, which is ample for
            // the small pictures drawn here.
            ancho = datos[3] | datos[2] << 8;
            alto = datos[7] | datos[6] << 8;
            a.tipoColor = datos[9];
        } else if (tipo == "tRNS") {
            a.conTrns = true;
            a.trns = datos;
        } else if (tipo == "PLTE") {
            a.plte = datos;
        } else if (tipo == "IDAT") {
            // The IDAT chunks together hold one zlib stream that may be cut at any byte, so the
            // pieces are joined before inflating.
            idat.insert(idat.end(), datos.begin(), datos.end());
        }
        pos += largo + 12;
    }
    // Bytes per pixel at eight bits a sample: four for RGBA, three for RGB, one for grey or
    // palette indices. A filter byte precedes each row, so a 20-pixel RGB row takes 61 bytes and
    // row y starts at 61 * y.
    const int bpp = a.tipoColor == 6 ? 4 : (a.tipoColor == 2 ? 3 : 1);
    Bytes crudo;
    if (Descomprimir(idat, crudo, size_t(alto) * size_t(ancho * bpp + 1)))
        for (int y = 0; y < alto; ++y) a.filtros.push_back(crudo[size_t(y) * size_t(ancho * bpp + 1)]);
    return a;
}

// An image filled by a function: left with Alpha true as InitializeDIB makes it,
// or, when `opaca`, loaded through SetDIBbits so that Alpha is false.
c32bppDIB& Llenar(c32bppDIB& img, int w, int h, const std::function<Pixel(int, int)>& f, bool opaca) {
    img.InitializeDIB(w, h);
    Bytes filas;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = f(x, y);
            filas.insert(filas.end(), p.begin(), p.end());
            // The bitmap holds its bottom row first while filas goes from the top down. In a 20 x
            // 20 image, picture row 0 starts at pixel 19 * 20 = 380, byte 1520.
            std::copy(p.begin(), p.end(), img.BitsPointer() + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4);
        }
    if (opaca) img.SetDIBbits(filas, true, true, false, false);
    return img;
}

// The empty file name sends the PNG to the buffer. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
Bytes Escribir(c32bppDIB& img, cPNGwriter& escritor) {
    Bytes png;
    EXPECT_TRUE(escritor.WritePNG(img, QString(), png));
    return png;
}

// Compares the engine's reading with the source, then with Qt's reading of the same bytes, so an
// error shared by writer and parser still shows. PNG stores straight colour and these pixels are
// premultiplied, so the conversion may round by one. A failed ASSERT leaves this function only,
// not the calling test.
void IdaYVuelta(c32bppDIB& img, const Bytes& png) {
    c32bppDIB leída;
    ASSERT_TRUE(telarin::cPNGparser().LoadStream(png.data(), png.size(), leída));
    ASSERT_TRUE(leída.Handle());
    const QImage original = img.CopiaQImage(), vuelta = leída.CopiaQImage();
    int máximo = 0;
    for (int y = 0; y < original.height(); ++y)
        for (int i = 0; i < original.width() * 4; ++i)
            máximo = std::max(máximo, std::abs(original.constScanLine(y)[i] - vuelta.constScanLine(y)[i]));
    EXPECT_LE(máximo, 1);
    EXPECT_LE(DiferenciaConQt(leída, LeerConQt(png, "png")), 1);
}

TEST(ImagenPNGWriter, TipoDeColorSegunLosPixeles) {
    struct Caso {
        const char* nombre;
        std::function<Pixel(int, int)> pixel;
        bool opaca;
        int tipo;
        bool trns;
        int filtro;
    };
    // Pixels are blue, green, red, alpha. 20 columns of one colour each fit a palette (type 3),
    // while 20 x 20 = 400 different colours exceed its 256 entries and need type 2, or 6 with
    // partial alpha. Greys take type 0, but its tRNS can mark just one level as fully transparent,
    // so a translucent grey moves the picture to a palette. Palette and grey rows go unfiltered
    // (0); the others use Paeth (4).
    const Caso casos[] = {
        {"pocos colores opacos", [](int x, int) { return Pixel{uint8_t(x * 20), 10, 200, 255}; }, true, 3, false, 0},
        {"muchos colores opacos", [](int x, int y) { return Pixel{uint8_t(x), uint8_t(y), 7, 255}; }, true, 2, false, 4},
        {"muchos colores translucidos",
         [](int x, int y) { return Pixel{uint8_t(x * 6), uint8_t(y * 6), 7, uint8_t(x == y ? 128 : 255)}; }, false, 6, false, 4},
        {"gris opaco", [](int x, int) { const uint8_t g = uint8_t(x * 9); return Pixel{g, g, g, 255}; }, true, 0, false, 0},
        {"gris opaco con Alpha", [](int x, int) { const uint8_t g = uint8_t(1 + x * 9); return Pixel{g, g, g, 255}; }, false, 0, true, 0},
        {"opacos o negro transparente sin azul 0",
         [](int x, int y) { return x == 0 ? Pixel{0, 0, 0, 0} : Pixel{uint8_t(1 + x % 200), uint8_t(y), uint8_t(x * y), 255}; }, false, 2, true, 4},
        {"dos colores translucidos",
         [](int x, int) { return x == 0 ? Pixel{10, 10, 10, 100} : (x == 1 ? Pixel{0, 40, 0, 50} : Pixel{0, 0, 250, 255}); }, false, 3, true, 0},
        {"gris con un gris translucido",
         [](int x, int) { return x == 0 ? Pixel{50, 50, 50, 100} : Pixel{uint8_t(x * 9), uint8_t(x * 9), uint8_t(x * 9), 255}; }, false, 3, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c32bppDIB img;
        Llenar(img, 20, 20, c.pixel, c.opaca);
        cPNGwriter escritor;
        const Bytes png = Escribir(img, escritor);
        const Análisis a = Analizar(png);
        EXPECT_EQ(a.tipoColor, c.tipo);
        EXPECT_EQ(a.conTrns, c.trns);
        // Stops here if the data did not inflate; the count below would otherwise fail without
        // showing why.
        ASSERT_EQ(a.filtros.size(), 20u);
        EXPECT_EQ(std::count(a.filtros.begin(), a.filtros.end(), c.filtro), 20);
        IdaYVuelta(img, png);
    }
}

TEST(ImagenPNGWriter, TransparenciaDeGrisesYDePaleta) {
    // Grey with Alpha and no black: level 0 names the transparent pixels.
    c32bppDIB gris;
    // The levels are 50 to 53, so 0 is free. The tRNS of a grey picture is a single 16-bit sample,
    // high byte first, hence two bytes.
    Llenar(gris, 4, 1, [](int x, int) { const uint8_t g = uint8_t(50 + x); return Pixel{g, g, g, 255}; }, false);
    cPNGwriter e1;
    EXPECT_EQ(Analizar(Escribir(gris, e1)).trns, (Bytes{0, 0}));
    // Visible black and transparent black: the lowest unused level.
    c32bppDIB negro;
    // Levels 0 and 2 are taken by visible pixels, which leaves 1 for the transparent one; naming 0
    // would make the visible black vanish.
    Llenar(negro, 3, 1, [](int x, int) { return x == 0 ? Pixel{0, 0, 0, 255} : (x == 1 ? Pixel{0, 0, 0, 0} : Pixel{2, 2, 2, 255}); }, false);
    cPNGwriter e2;
    const Bytes png = Escribir(negro, e2);
    EXPECT_EQ(Analizar(png).trns, (Bytes{0, 1}));
    IdaYVuelta(negro, png);
    // Two translucent colours take palette slots 0 and 1.
    c32bppDIB paleta;
    Llenar(paleta, 3, 1, [](int x, int) { return x == 0 ? Pixel{10, 10, 10, 100} : (x == 1 ? Pixel{0, 40, 0, 50} : Pixel{0, 0, 250, 255}); }, false);
    cPNGwriter e3;
    const Análisis a = Analizar(Escribir(paleta, e3));
    ASSERT_EQ(a.trns.size(), 2u);
    // PNG treats palette entries beyond the end of tRNS as opaque, so putting translucent colours
    // first keeps it to two bytes. Their order is left open, hence the set; the opaque red comes
    // last, stored red first.
    EXPECT_EQ(std::set<int>(a.trns.begin(), a.trns.end()), (std::set<int>{100, 50}));
    EXPECT_EQ(Bytes(a.plte.end() - 3, a.plte.end()), (Bytes{250, 0, 0}));
}

TEST(ImagenPNGWriter, FiltrosTextosYOtrosTrozos) {
    c32bppDIB img;
    // 31 x 17 gives 527 different colours, too many for a palette, so the rows are truecolour and
    // the filter setting can be seen in them.
    Llenar(img, 31, 17, [](int x, int y) { return Pixel{uint8_t(x * 8), uint8_t(y * 15), uint8_t(x * y), 255}; }, true);
    for (int modo = 1; modo <= 6; ++modo) {
        cPNGwriter escritor;
        escritor.FilterMode = modo;
        const Bytes png = Escribir(img, escritor);
        const Análisis a = Analizar(png);
        // Modes 1 to 5 fix PNG filters 0 to 4 for all 17 rows; mode 6 chooses row by row, so at
        // least two different filters must turn up.
        if (modo <= 5) EXPECT_EQ(std::count(a.filtros.begin(), a.filtros.end(), modo - 1), 17) << modo;
        else EXPECT_GT(std::set<int>(a.filtros.begin(), a.filtros.end()).size(), 1u);
        IdaYVuelta(img, png);
    }
    cPNGwriter escritor;
    // Keys are tidied before they are stored: the blanks around this one go and its first letter
    // is raised, so it is read back as Title. The line break becomes a single line feed.
    EXPECT_TRUE(escritor.AgregarTexto(QStringLiteral("  title "), QStringLiteral("Uno\r\ndos")));
    EXPECT_TRUE(escritor.AgregarTexto(QStringLiteral("Mi   clave"), QString(2000, QChar('x'))));
    EXPECT_TRUE(escritor.AgregarTexto(QStringLiteral("Corta"), QStringLiteral("texto")));
    // Control characters in the text or the key, and a key of nothing but blanks, are refused with
    // false.
    EXPECT_FALSE(escritor.AgregarTexto(QStringLiteral("Mala"), QStringLiteral("a\x01b")));
    EXPECT_FALSE(escritor.AgregarTexto(QStringLiteral("   "), QStringLiteral("nada")));
    EXPECT_FALSE(escritor.AgregarTexto(QStringLiteral("cla\x7Fve"), QStringLiteral("nada")));
    escritor.FijarFechaHora(QDateTime(QDate(2024, 3, 9), QTime(13, 5, 7)));
    escritor.ChunkFlags |= cPNGwriter::kFondo;
    escritor.BackColor = 0x00FF00;
    const Bytes png = Escribir(img, escritor);
    const Análisis a = Analizar(png);
    EXPECT_EQ(std::count(a.trozos.begin(), a.trozos.end(), "tIME"), 1);
    EXPECT_EQ(std::count(a.trozos.begin(), a.trozos.end(), "bKGD"), 1);
    // Of the three texts accepted, only the one of 2000 characters is stored compressed.
    EXPECT_EQ(std::count(a.trozos.begin(), a.trozos.end(), "zTXt"), 1);
    const QImage qt = LeerConQt(png, "png");
    EXPECT_EQ(qt.text(QStringLiteral("Title")), QStringLiteral("Uno\ndos"));
    EXPECT_EQ(qt.text(QStringLiteral("Mi clave")), QString(2000, QChar('x')));
    EXPECT_EQ(qt.text(QStringLiteral("Corta")), QStringLiteral("texto"));
    // 79 characters is the longest keyword PNG allows.
    EXPECT_EQ(telarin::LimpiarClavePNG(QString(100, QChar('k'))).size(), 79);
}

TEST(ImagenPNGWriter, SinZlibGuardaConLaPlataforma) {
    c32bppDIB img;
    Llenar(img, 9, 9, [](int x, int y) { return Pixel{uint8_t(x * 10), uint8_t(y * 10), 50, uint8_t(100 + x * 10)}; }, false);
    telarin::ForzarSinZlib(true);
    // The three bytes must not survive the save: left in front of the signature, they would make
    // the stream unreadable.
    Bytes png = {1, 2, 3};
    const bool propio = cPNGwriter().WritePNG(img, QString(), png);
    const bool guardado = img.SaveToStream_PNG(png);
    // The switch outlives the test, so both results are kept and it is turned off before any
    // ASSERT can return early.
    telarin::ForzarSinZlib(false);
    // The engine's writer gives up without zlib, while SaveToStream_PNG still produces a picture
    // from the same image.
    EXPECT_FALSE(propio);
    ASSERT_TRUE(guardado);
    c32bppDIB leída;
    ASSERT_TRUE(telarin::cPNGparser().LoadStream(png.data(), png.size(), leída));
    EXPECT_LE(DiferenciaConQt(leída, img.CopiaQImage()), 1);
    // And to a file.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("a.png"));
    Bytes nada;
    // With a file name the PNG goes to disk and the buffer stays empty.
    ASSERT_TRUE(cPNGwriter().WritePNG(img, archivo, nada));
    EXPECT_TRUE(nada.empty());
    c32bppDIB deArchivo;
    ASSERT_TRUE(telarin::cPNGparser().LoadFile(archivo, deArchivo));
    EXPECT_LE(DiferenciaConQt(deArchivo, img.CopiaQImage()), 1);
    c32bppDIB vacía;
    EXPECT_FALSE(vacía.SaveToStream_PNG(png));
}

}  // namespace

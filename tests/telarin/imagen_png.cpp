// PNG reader: every colour type, bit depth and interlace against Qt's reader,
// with zlib and with the own inflate decoder; transparency; malformed data.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/cpngparser.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <gtest/gtest.h>

#include <optional>

using telarin::c32bppDIB;
using telarin::cPNGparser;
using namespace muestras;

namespace {

// Runs the own decoder without the zlib library for the life of the object.
struct SinZlib {
    SinZlib() { telarin::ForzarSinZlib(true); }
    // Runs on an early return from a failed ASSERT too, so later tests get the library back. It
    // sets false instead of restoring the earlier state, so two of these objects must not overlap.
    ~SinZlib() { telarin::ForzarSinZlib(false); }
};

// Uses a new parser for each call. The tests below read the result as \"this is a PNG\" and look
// at Handle() to learn whether a picture came out.
bool Leer(const Bytes& png, c32bppDIB& imagen) { return cPNGparser().LoadStream(png.data(), png.size(), imagen); }

struct CasoPNG {
    int tipoColor, profundidad;
    bool entrelazado;
    const char* transparencia;  // "", "clave", "paleta"
};

// Test names must be unique and limited to letters, digits and underscores; an example is
// tipo0_2bits_adam7_clave.
std::string Nombre(const testing::TestParamInfo<CasoPNG>& info) {
    const CasoPNG& c = info.param;
    return "tipo" + std::to_string(c.tipoColor) + "_" + std::to_string(c.profundidad) + "bits" +
           (c.entrelazado ? "_adam7" : "") + (*c.transparencia ? std::string("_") + c.transparencia : "");
}

// Turns a case into builder options. Key colours are taken from the pixel at (2, 3), so at least
// one pixel matches the key.
OpcionesPNG Opciones(const CasoPNG& c) {
    OpcionesPNG o;
    o.tipoColor = c.tipoColor;
    o.profundidad = c.profundidad;
    o.entrelazado = c.entrelazado;
    // 13 x 11 is no multiple of 8, so packed rows can end inside a byte and the Adam7 passes have
    // uneven sizes.
    o.ancho = 13;
    o.alto = 11;
    const int entradas = 1 << std::min(c.profundidad, 8);
    if (c.tipoColor == 3) {
        // Fills every index the depth can express, so no sample falls outside the palette.
        for (int i = 0; i < entradas; ++i) o.paleta.insert(o.paleta.end(), {uint8_t(i * 41), uint8_t(255 - i), uint8_t(i * 7)});
        if (std::string(c.transparencia) == "paleta") {
            o.conTrns = true;
            o.trns = {0, 77};  // index 0 transparent, 1 translucent, the rest opaque
        }
    }
    if (std::string(c.transparencia) == "clave") {
        o.conTrns = true;
        if (c.profundidad == 16) {
            // Keys and samples whose low byte repeats the high byte compare alike
            // by either byte.
            o.muestra = [](int x, int y, int ch) { const unsigned h = MuestraPatrón(x, y, ch, 8) & 0xF0; return (h << 8) | h; };
            const unsigned k = MuestraPatrón(2, 3, 0, 8) & 0xF0;
            if (c.tipoColor == 0) {
                o.trns = {uint8_t(k), uint8_t(k)};
            } else {
                // With the pattern values 138 and 239 for green and blue, the key is 0x2020,
                // 0x8080, 0xE0E0.
                const unsigned g = MuestraPatrón(2, 3, 1, 8) & 0xF0, b = MuestraPatrón(2, 3, 2, 8) & 0xF0;
                o.trns = {uint8_t(k), uint8_t(k), uint8_t(g), uint8_t(g), uint8_t(b), uint8_t(b)};
            }
        } else if (c.tipoColor == 0) {
            // tRNS spends two bytes on each key sample at any depth, high byte first. At 2 bits
            // the key is 293 modulo 4, which is 1.
            o.trns = {0, uint8_t(MuestraPatrón(2, 3, 0, c.profundidad))};
        } else {
            o.trns = {0, uint8_t(MuestraPatrón(2, 3, 0, 8)), 0, uint8_t(MuestraPatrón(2, 3, 1, 8)), 0,
                      uint8_t(MuestraPatrón(2, 3, 2, 8))};
        }
    }
    return o;
}

class ImagenPNGContraQt : public testing::TestWithParam<CasoPNG> {};

// Compares the picture read with zlib to Qt's within a tolerance, then requires the own decoder to
// give exactly the same pixels as the first reading.
TEST_P(ImagenPNGContraQt, DecodificaComoQtConZlibYSinEl) {
    const CasoPNG c = GetParam();
    const OpcionesPNG opciones = Opciones(c);
    const Bytes png = ConstruirPNG(opciones);
    QImage qt = LeerConQt(png, "png");
    if (c.tipoColor == 2 && c.profundidad == 16 && opciones.conTrns) {
        // Qt 6.4 misreads 16-bit RGB with a key colour: the reference is the
        // picture without tRNS, with the pixels of the key colour cleared.
        OpcionesPNG sinClave = opciones;
        // The copy keeps the sample function, so only the transparency differs between the two
        // files.
        sinClave.conTrns = false;
        // In the premultiplied format a pixel value of 0 is fully transparent black, which is what
        // the loop below writes for the key colour.
        qt = LeerConQt(ConstruirPNG(sinClave), "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x)
                if (opciones.muestra(x, y, 0) == opciones.muestra(2, 3, 0) &&
                    opciones.muestra(x, y, 1) == opciones.muestra(2, 3, 1) &&
                    opciones.muestra(x, y, 2) == opciones.muestra(2, 3, 2))
                    qt.setPixel(x, y, 0);
    }
    ASSERT_FALSE(qt.isNull());

    c32bppDIB conZlib;
    ASSERT_TRUE(Leer(png, conZlib));
    ASSERT_TRUE(conZlib.Handle());
    EXPECT_EQ(conZlib.ImageType(), c32bppDIB::kPNG);
    // Alpha is expected from the colour type or from a tRNS chunk, whatever values the pixels
    // have.
    const bool alfa = c.tipoColor == 4 || c.tipoColor == 6 || *c.transparencia;
    EXPECT_EQ(conZlib.Alpha(), alfa);
    // Qt rounds 16-bit samples and premultiplies with rounding; the engine takes
    // the high byte and truncates.
    EXPECT_LE(DiferenciaConQt(conZlib, qt), c.profundidad == 16 ? 2 : (alfa ? 1 : 0));

    // Must come after the first reading: from here to the end of the test the library is off.
    SinZlib sinZlib;
    c32bppDIB propio;
    ASSERT_TRUE(Leer(png, propio));
    ASSERT_TRUE(propio.Handle());
    EXPECT_EQ(propio.CopiaQImage(), conZlib.CopiaQImage());
}

// Lists the 15 pairs of colour type and depth that PNG allows, plain and interlaced, then 10 cases
// with transparency: 40 in all.
std::vector<CasoPNG> Casos() {
    std::vector<CasoPNG> casos;
    const std::pair<int, std::vector<int>> combinaciones[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (bool entrelazado : {false, true})
        for (const auto& [tipo, profundidades] : combinaciones)
            for (int p : profundidades) casos.push_back({tipo, p, entrelazado, ""});
    for (bool entrelazado : {false, true}) {
        casos.push_back({0, 8, entrelazado, "clave"});
        casos.push_back({0, 2, entrelazado, "clave"});
        casos.push_back({2, 8, entrelazado, "clave"});
        casos.push_back({3, 4, entrelazado, "paleta"});
    }
    // The 16-bit keys run without interlace only.
    casos.push_back({0, 16, false, "clave"});
    casos.push_back({2, 16, false, "clave"});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Imagen, ImagenPNGContraQt, testing::ValuesIn(Casos()), Nombre);

// Real files written by Qt's own encoder (libpng and its zlib).
TEST(ImagenPNG, ArchivosDeQtSeLeenIgual) {
    // The source formats differ so that the files cover colour with and without alpha, grey,
    // palette and 16-bit samples.
    const QImage fuentes[] = {ImagenDePrueba(64, 48, true), ImagenDePrueba(50, 31, false),
                              ImagenDePrueba(40, 40, false).convertToFormat(QImage::Format_Grayscale8),
                              ImagenDePrueba(33, 17, false).convertToFormat(QImage::Format_Indexed8),
                              ImagenDePrueba(20, 20, true).convertToFormat(QImage::Format_RGBA64)};
    for (const QImage& fuente : fuentes) {
        SCOPED_TRACE(int(fuente.format()));
        const Bytes png = Guardar(fuente, "png");
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(png, imagen));
        EXPECT_LE(DiferenciaConQt(imagen, LeerConQt(png, "png")), 2);
        // Lives inside the loop body, so the next picture is again read with the library first.
        SinZlib sinZlib;
        c32bppDIB propio;
        ASSERT_TRUE(Leer(png, propio));
        EXPECT_EQ(propio.CopiaQImage(), imagen.CopiaQImage());
    }
}

// Small interlaced pictures skip the passes that have no columns or no rows.
TEST(ImagenPNG, EntrelazadoDeTamanosPequenos) {
    // A 1 x 9 picture, for example, has only column 0: the passes that start at column 4, 2 or 1
    // are empty, and the other four hold rows 0 and 8, then 4, then 2 and 6, then the odd ones.
    for (auto [ancho, alto] : {std::pair{1, 1}, {1, 9}, {3, 3}, {9, 1}, {2, 5}}) {
        for (int tipo : {0, 6}) {
            OpcionesPNG o;
            o.ancho = ancho;
            o.alto = alto;
            o.tipoColor = tipo;
            // 2-bit grey tries passes whose rows fill only part of a byte; RGBA uses whole bytes.
            o.profundidad = tipo == 0 ? 2 : 8;
            o.entrelazado = true;
            const Bytes png = ConstruirPNG(o);
            c32bppDIB imagen;
            ASSERT_TRUE(Leer(png, imagen));
            EXPECT_LE(DiferenciaConQt(imagen, LeerConQt(png, "png")), 1) << ancho << "x" << alto << " tipo " << tipo;
        }
    }
}

TEST(ImagenPNG, PixelesConvertidosComoDiceElFormato) {
    OpcionesPNG o;
    o.ancho = o.alto = 1;
    o.tipoColor = 6;
    o.muestra = [](int, int, int c) { return unsigned(std::array<int, 4>{200, 100, 50, 128}[size_t(c)]); };
    c32bppDIB imagen;
    ASSERT_TRUE(Leer(ConstruirPNG(o), imagen));
    const uint8_t* p = imagen.BitsPointer();
    // Stored as blue, green, red, alpha, with the colours multiplied by 128 / 255 and truncated:
    // 50 gives 25, 100 gives 50 and 200 gives 100.
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{25, 50, 100, 128}));

    // A 16-bit grey sample 0x12AB becomes the grey 0x12.
    o.tipoColor = 0;
    o.profundidad = 16;
    o.muestra = [](int, int, int) { return 0x12ABu; };
    ASSERT_TRUE(Leer(ConstruirPNG(o), imagen));
    EXPECT_EQ(imagen.BitsPointer()[0], 0x12);
    EXPECT_FALSE(imagen.Alpha());

    // A palette image without PLTE at 1 bit: 0 black, 1 white.
    o.tipoColor = 3;
    // The options carry over from the steps above and the palette is still empty, so the builder
    // writes no PLTE.
    o.profundidad = 1;
    o.ancho = 2;
    o.muestra = [](int x, int, int) { return unsigned(x); };
    ASSERT_TRUE(Leer(ConstruirPNG(o), imagen));
    uint8_t alfa;
    EXPECT_EQ(imagen.GetPixel(0, 0, alfa, true), 0);
    EXPECT_EQ(imagen.GetPixel(1, 0, alfa, true), 0xFFFFFF);
}

// The key is 200 in every channel while all pixels are 10. The chunk alone makes the picture
// report alpha, and the pixels stay opaque.
TEST(ImagenPNG, ClaveDeTransparenciaSinUsoDaAlfaIgual) {
    OpcionesPNG o;
    o.tipoColor = 2;
    o.muestra = [](int, int, int) { return 10u; };
    o.conTrns = true;
    o.trns = {0, 200, 0, 200, 0, 200};
    c32bppDIB imagen;
    ASSERT_TRUE(Leer(ConstruirPNG(o), imagen));
    EXPECT_TRUE(imagen.Alpha());
    uint8_t alfa;
    imagen.GetPixel(3, 3, alfa, true);
    EXPECT_EQ(alfa, 255);
}

TEST(ImagenPNG, IndiceFueraDeLaPaletaDejaLaImagenVacia) {
    OpcionesPNG o;
    o.tipoColor = 3;
    // Four entries, so indices 0 to 3 are valid; column 4 uses index 5. The reader must still
    // recognise the file but give no picture.
    o.paleta = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    o.muestra = [](int x, int, int) { return x == 4 ? 5u : 1u; };
    c32bppDIB imagen;
    EXPECT_TRUE(Leer(ConstruirPNG(o), imagen));
    EXPECT_FALSE(imagen.Handle());
}

// Changes one filter byte and expects the plain picture to be kept and the interlaced one to be
// dropped.
TEST(ImagenPNG, FiltroDesconocidoSoloFallaEntrelazado) {
    for (bool entrelazado : {false, true}) {
        OpcionesPNG o;
        o.tipoColor = 2;
        o.entrelazado = entrelazado;
        o.filtro = 0;
        Bytes png = ConstruirPNG(o);
        // Rewrite the IDAT with filter type 7 on the first stored row.
        const long idat = BuscarTrozo(png, "IDAT");
        const uint32_t largo = (uint32_t(png[size_t(idat)]) << 24) | (uint32_t(png[size_t(idat) + 1]) << 16) |
                               (uint32_t(png[size_t(idat) + 2]) << 8) | png[size_t(idat) + 3];
        Bytes crudo;
        // Skips the length and the type, 8 bytes, to reach the zlib stream. The limit has to
        // exceed the raw size of the picture, or inflating fails.
        ASSERT_TRUE(Descomprimir(Bytes(png.begin() + idat + 8, png.begin() + idat + 8 + largo), crudo, 100000));
        // Each stored row begins with its filter type, so byte 0 belongs to the first row, or to
        // the first row of the first pass.
        crudo[0] = 7;
        Bytes nuevo(png.begin(), png.begin() + idat);
        // Writing the chunk again gives it a correct CRC, which leaves the filter type as the only
        // thing wrong.
        AñadirTrozo(nuevo, "IDAT", Comprimir(crudo));
        AñadirTrozo(nuevo, "IEND", {});
        c32bppDIB imagen;
        EXPECT_TRUE(Leer(nuevo, imagen));
        EXPECT_EQ(imagen.Handle() != 0, !entrelazado);
    }
}

TEST(ImagenPNG, CrcDanadoSoloCuentaConZlib) {
    OpcionesPNG o;
    o.tipoColor = 2;
    o.conTrns = true;
    // The key is the colour of pixel (0, 0), so the file does have transparency to lose when the
    // chunk is ignored.
    o.trns = {0, uint8_t(MuestraPatrón(0, 0, 0, 8)), 0, uint8_t(MuestraPatrón(0, 0, 1, 8)), 0,
              uint8_t(MuestraPatrón(0, 0, 2, 8))};
    const Bytes png = ConstruirPNG(o);
    Bytes idatDañado = png, trnsDañado = png;
    idatDañado[size_t(BuscarTrozo(png, "IDAT")) + 9] ^= 0xFF;  // a data byte: the CRC no longer matches
    {
        const long p = BuscarTrozo(png, "tRNS");
        // Past the 8 bytes of length and type and the 6 of data comes the first CRC byte; the key
        // itself stays intact.
        trnsDañado[size_t(p) + 8 + 6] ^= 0x55;  // the CRC itself
    }
    c32bppDIB imagen;
    // With the library, a bad CRC in IDAT costs the whole picture, while one in tRNS costs only
    // the transparency.
    EXPECT_TRUE(Leer(idatDañado, imagen));
    EXPECT_FALSE(imagen.Handle());
    ASSERT_TRUE(Leer(trnsDañado, imagen));
    ASSERT_TRUE(imagen.Handle());
    EXPECT_FALSE(imagen.Alpha());

    SinZlib sinZlib;
    // Without the library the CRC is not held against the chunk, so the same file now has alpha.
    ASSERT_TRUE(Leer(trnsDañado, imagen));
    EXPECT_TRUE(imagen.Alpha());
    // Without the library the damaged IDAT is inflated as it is: the corrupted
    // byte may break the stream, but nothing crashes.
    Leer(idatDañado, imagen);
}

TEST(ImagenPNG, TrozosRarosYDatosDespuesDeIEND) {
    OpcionesPNG o;
    o.tipoColor = 6;
    const c32bppDIB* nada = nullptr;
    (void)nada;
    // The same picture without the extra chunks, to compare pixel by pixel.
    c32bppDIB referencia;
    ASSERT_TRUE(Leer(ConstruirPNG(o), referencia));

    // Unknown critical and ancillary chunks, and an empty IDAT, are skipped.
    o.trozosAntes = {{"ZZZZ", {1, 2, 3}}, {"gAMA", {0, 0, 177, 143}}, {"IDAT", {}}};
    Bytes png = ConstruirPNG(o);
    png.insert(png.end(), {0xDE, 0xAD, 0xBE, 0xEF});  // after IEND: never read
    c32bppDIB imagen;
    ASSERT_TRUE(Leer(png, imagen));
    EXPECT_EQ(imagen.CopiaQImage(), referencia.CopiaQImage());
}

// Each case spoils one thing. esPNG is the expected result of Leer: only the file with a broken
// signature gives false, and none gives a picture.
TEST(ImagenPNG, DatosMalFormadosDejanLaImagenVacia) {
    OpcionesPNG o;
    o.tipoColor = 2;
    const Bytes bueno = ConstruirPNG(o);
    struct Caso {
        const char* nombre;
        Bytes png;
        bool esPNG;
    };
    std::vector<Caso> casos;
    // Dropping the first byte breaks the signature.
    casos.push_back({"no es PNG", Bytes(bueno.begin() + 1, bueno.end()), false});
    casos.push_back({"solo la firma", Bytes(bueno.begin(), bueno.begin() + 8), true});
    {
        // The options are shared, so the flag is set back after building this case.
        o.sinIEND = true;
        casos.push_back({"sin IEND", ConstruirPNG(o), true});
        o.sinIEND = false;
    }
    {
        Bytes p(bueno.begin(), bueno.begin() + 8);
        AñadirTrozo(p, "IHDR", {0, 0, 32, 0, 0, 0, 32, 0, 8, 2, 0, 0, 0});  // 8192 x 8192
        AñadirTrozo(p, "IDAT", Comprimir(Bytes(100, 0)));
        AñadirTrozo(p, "IEND", {});
        casos.push_back({"demasiados pixeles", p, true});
    }
    {
        Bytes p(bueno.begin(), bueno.begin() + 8);
        AñadirTrozo(p, "IHDR", {0, 0, 15, 160, 0, 0, 11, 184, 8, 6, 0, 0, 0});  // 4000 x 3000
        // A row here takes 4000 x 4 + 1 = 16001 bytes, so 2000 bytes do not complete even the
        // first one.
        AñadirTrozo(p, "IDAT", Comprimir(Bytes(2000, 0)));
        AñadirTrozo(p, "IEND", {});
        casos.push_back({"datos que no llenan la imagen", p, true});
    }
    {
        Bytes p(bueno.begin(), bueno.begin() + 8);
        AñadirTrozo(p, "IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 4, 2, 0, 0, 0});  // RGB at 4 bits
        AñadirTrozo(p, "IDAT", Comprimir(Bytes(40, 0)));
        AñadirTrozo(p, "IEND", {});
        casos.push_back({"combinacion no permitida", p, true});
    }
    {
        Bytes p = bueno;
        const long plte = BuscarTrozo(p, "IDAT");
        // Read as a signed 32-bit number, such a length is negative.
        p[size_t(plte)] = 0x80;  // a length with the top bit set
        casos.push_back({"largo negativo", p, true});
    }
    {
        Bytes p(bueno.begin(), bueno.begin() + 8);
        AñadirTrozo(p, "IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 3, 0, 0, 0});
        AñadirTrozo(p, "PLTE", {1, 2, 3, 4});
        AñadirTrozo(p, "IDAT", Comprimir(Bytes(20, 0)));
        AñadirTrozo(p, "IEND", {});
        casos.push_back({"PLTE que no es de tripletas", p, true});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c32bppDIB imagen;
        EXPECT_EQ(Leer(c.png, imagen), c.esPNG);
        EXPECT_FALSE(imagen.Handle());
    }
    // Every truncation of a good file: never a crash, never a picture without IEND.
    for (size_t n = 0; n < bueno.size(); ++n) {
        c32bppDIB imagen;
        Leer(Bytes(bueno.begin(), bueno.begin() + long(n)), imagen);
        EXPECT_FALSE(imagen.Handle()) << n;
    }
}

// Pictures far larger than the block of rows the reader inflates at a time, so
// that the data is produced, slid back and referred back to across blocks.
TEST(ImagenPNG, ImagenesMayoresQueUnBloqueDeFilas) {
    struct Caso {
        const char* nombre;
        Bytes png;
        int tolerancia;
    };
    auto entrelazada = [](int tipo, int profundidad) {
        OpcionesPNG o;
        o.ancho = 640;
        o.alto = 480;
        o.tipoColor = tipo;
        o.profundidad = profundidad;
        o.entrelazado = true;
        return ConstruirPNG(o);
    };
    // The tolerance is 0 for opaque pictures, 1 for 8-bit alpha and 2 for 16-bit samples, as
    // rounding differs from Qt's in the last two.
    const Caso casos[] = {
        {"RGBA", Guardar(ImagenDePrueba(700, 450, true), "png"), 1},
        {"gris", Guardar(ImagenDePrueba(1200, 700, false).convertToFormat(QImage::Format_Grayscale8), "png"), 0},
        {"paleta", Guardar(ImagenDePrueba(900, 500, false).convertToFormat(QImage::Format_Indexed8), "png"), 0},
        {"RGBA 16 bits", Guardar(ImagenDePrueba(400, 300, true).convertToFormat(QImage::Format_RGBA64), "png"), 2},
        {"RGBA entrelazada", entrelazada(6, 8), 1},
        {"gris de 2 bits entrelazada", entrelazada(0, 2), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c32bppDIB conZlib;
        ASSERT_TRUE(Leer(c.png, conZlib));
        ASSERT_TRUE(conZlib.Handle());
        EXPECT_LE(DiferenciaConQt(conZlib, LeerConQt(c.png, "png")), c.tolerancia);
        SinZlib sinZlib;
        c32bppDIB propio;
        ASSERT_TRUE(Leer(c.png, propio));
        EXPECT_EQ(propio.CopiaQImage(), conZlib.CopiaQImage());
    }
}

// Image data that ends early leaves the rest black; data beyond the last row is
// refused; a wrong Adler-32 is not checked (zlib refuses it, the own decoder
// reads the picture). With the library and without, over several IDAT chunks.
TEST(ImagenPNG, DatosCortosLargosOConSumaMala) {
    OpcionesPNG o;
    o.ancho = 600;
    o.alto = 400;
    o.tipoColor = 2;
    // Without filtering, the rows built by hand below can stand in for the builder's own; only the
    // signature and header of base are reused.
    o.filtro = 0;
    const Bytes base = ConstruirPNG(o);
    Bytes crudo;
    for (int y = 0; y < o.alto; ++y) {
        // Filter type 0 in front of each row, as a reader expects.
        crudo.push_back(0);
        for (int x = 0; x < o.ancho; ++x)
            for (int c = 0; c < 3; ++c) crudo.push_back(uint8_t(MuestraPatrón(x, y, c, 8)));
    }
    auto conDatos = [&](const Bytes& idat) {
        Bytes png(base.begin(), base.begin() + BuscarTrozo(base, "IDAT"));
        // Cuts one zlib stream into chunks of up to 10000 bytes, so the reader has to join them:
        // 25000 bytes would give 10000, 10000 and 5000.
        for (size_t i = 0; i < idat.size(); i += 10000)
            AñadirTrozo(png, "IDAT", Bytes(idat.begin() + long(i), idat.begin() + long(std::min(idat.size(), i + 10000))));
        AñadirTrozo(png, "IEND", {});
        return png;
    };
    // 600 pixels of 3 bytes plus the filter type: 1801 bytes.
    const size_t largoFila = size_t(o.ancho) * 3 + 1;
    Bytes largo = crudo;
    // 3000 bytes more than the 400 rows need, in a stream that is valid in itself.
    largo.resize(crudo.size() + 3000, 7);
    Bytes sumaMala = Comprimir(crudo);
    // A zlib stream ends with its Adler-32, so this spoils the sum and leaves the compressed data
    // alone.
    sumaMala.back() ^= 0x5A;
    // A complete stream with a correct sum that holds only rows 0 to 149.
    const Bytes corto = conDatos(Comprimir(Bytes(crudo.begin(), crudo.begin() + long(150 * largoFila))));
    c32bppDIB referencia;
    ASSERT_TRUE(Leer(conDatos(Comprimir(crudo)), referencia));
    for (bool conZlib : {true, false}) {
        SCOPED_TRACE(conZlib ? "con zlib" : "sin zlib");
        // The optional lets the object exist in the second round alone and ends it with that
        // round.
        std::optional<SinZlib> sinZlib;
        if (!conZlib) sinZlib.emplace();
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(corto, imagen));
        ASSERT_TRUE(imagen.Handle());
        uint8_t alfa = 0;
        // Row 149 is the last one supplied and must match the full picture; row 150 is the first
        // missing one and must be black and opaque.
        EXPECT_EQ(imagen.GetPixel(5, 149, alfa, true), referencia.GetPixel(5, 149, alfa, true));
        EXPECT_EQ(imagen.GetPixel(5, 150, alfa, true), 0);
        EXPECT_EQ(alfa, 255);
        EXPECT_TRUE(Leer(conDatos(Comprimir(largo)), imagen));
        // Too much data leaves no picture, unlike too little, though the file still counts as a
        // PNG.
        EXPECT_FALSE(imagen.Handle());
        ASSERT_TRUE(Leer(conDatos(sumaMala), imagen));
        // The bad sum must make no difference to the pixels in either round.
        EXPECT_EQ(imagen.CopiaQImage(), referencia.CopiaQImage());
    }
}

}  // namespace

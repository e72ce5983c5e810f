// GIF reader: first frame, transparency, interlace, tables and extensions,
// against Qt's GIF reader; malformed data.
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/cgifparser.h"

#include <gtest/gtest.h>

#include <random>

using telarin::c32bppDIB;
using telarin::cGIFparser;
using namespace muestras;

namespace {

// Each call uses a new parser, so nothing carries over from one stream to the next.
bool Leer(const Bytes& gif, c32bppDIB& imagen) { return cGIFparser().LoadStream(gif.data(), gif.size(), imagen); }

TEST(ImagenGIF, DecodificaComoQt) {
    struct Caso {
        const char* nombre;
        OpcionesGIF o;
    };
    std::vector<Caso> casos;
    casos.push_back({"basico", {}});
    {
        OpcionesGIF o;
        o.entrelazado = true;
        // GIF interlacing sends rows in four passes, with steps of 8, 8, 4 and 2. For 19 rows the
        // passes hold 3, 2, 5 and 9 rows.
        o.alto = 19;
        casos.push_back({"entrelazado", o});
    }
    {
        OpcionesGIF o;
        o.transparente = 2;
        casos.push_back({"transparente", o});
    }
    {
        OpcionesGIF o;
        o.tablaLocal = true;
        o.entrelazado = true;
        o.transparente = 0;
        casos.push_back({"tabla local", o});
    }
    {
        OpcionesGIF o;
        o.firmaMayúsculas = true;
        o.conExtensiones = true;
        casos.push_back({"firma y extensiones", o});
    }
    {
        OpcionesGIF o;
        o.bitsColor = 1;
        casos.push_back({"dos colores", o});
    }
    {
        // Enough pixels of noise to fill the LZW table and clear it again.
        OpcionesGIF o;
        // A GIF LZW table ends at 4096 codes; 120 * 90 = 10800 pixels of 256 random colours repeat
        // too little to stay below that.
        o.bitsColor = 8;
        o.ancho = 120;
        o.alto = 90;
        auto azar = std::make_shared<std::mt19937>(5);
        std::vector<int> índices(size_t(o.ancho * o.alto));
        for (auto& i : índices) i = int((*azar)() % 256);
        // The lambda keeps its own copy of the pixel list, because it is called after this block
        // has ended.
        o.índice = [índices, w = o.ancho](int x, int y) { return índices[size_t(y * w + x)]; };
        casos.push_back({"tabla LZW llena", o});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Bytes gif = ConstruirGIF(c.o);
        c32bppDIB imagen;
        ASSERT_TRUE(Leer(gif, imagen));
        ASSERT_TRUE(imagen.Handle());
        EXPECT_EQ(imagen.ImageType(), c32bppDIB::kGIF);
        EXPECT_EQ(imagen.Alpha(), c.o.transparente >= 0);
        // Qt knows only the lower-case signature and no stray zero between blocks.
        Bytes paraQt = gif;
        paraQt[5] = 'a';
        // The stray byte comes after 13 bytes of signature and screen descriptor, the colour table
        // at 3 bytes per colour, and 8 more bytes.
        if (c.o.conExtensiones) paraQt.erase(paraQt.begin() + 13 + 3 * (1 << c.o.bitsColor) + 8);
        EXPECT_EQ(DiferenciaConQt(imagen, LeerConQt(paraQt, "gif")), 0);
    }
}

TEST(ImagenGIF, PrimerCuadroASuPropioTamano) {
    OpcionesGIF o;
    o.pantallaAncho = 30;
    o.pantallaAlto = 20;
    o.izquierda = 5;
    o.arriba = 4;
    o.segundoCuadro = true;
    o.transparenteSegundo = 1;  // a control extension after the first image changes nothing
    const Bytes gif = ConstruirGIF(o);
    c32bppDIB imagen;
    ASSERT_TRUE(Leer(gif, imagen));
    EXPECT_EQ(imagen.width(), o.ancho);
    EXPECT_EQ(imagen.Height(), o.alto);
    EXPECT_FALSE(imagen.Alpha());
    // Qt places the frame on the 30 x 20 screen, while the reader returns the frame alone, so Qt's
    // picture is cut to the frame's rectangle.
    const QImage qt = LeerConQt(gif, "gif").copy(o.izquierda, o.arriba, o.ancho, o.alto);
    EXPECT_EQ(DiferenciaConQt(imagen, qt), 0);
}

TEST(ImagenGIF, TransparenciaSinUsoYSinTabla) {
    OpcionesGIF o;
    // The pixels use only indexes 0 to 2, so 7 never occurs. Alpha() is still true, as the
    // declared index decides it, while the pixel read below is opaque.
    o.transparente = 7;
    o.índice = [](int x, int) { return x % 3; };
    c32bppDIB imagen;
    ASSERT_TRUE(Leer(ConstruirGIF(o), imagen));
    EXPECT_TRUE(imagen.Alpha());
    uint8_t alfa;
    imagen.GetPixel(0, 0, alfa, true);
    EXPECT_EQ(alfa, 255);

    o.sinTabla = true;
    c32bppDIB vacía;
    EXPECT_FALSE(Leer(ConstruirGIF(o), vacía));
    EXPECT_FALSE(Leer(Bytes{'G', 'I', 'F', '8', '8', 'a', 0, 0}, vacía));
}

TEST(ImagenGIF, DatosDanadosNuncaRompen) {
    OpcionesGIF o;
    o.bitsColor = 4;
    o.ancho = 31;
    o.alto = 23;
    o.transparente = 3;
    const Bytes gif = ConstruirGIF(o);
    // Cuts at every length from the 6-byte signature on. The result is not checked; the call only
    // has to return.
    for (size_t n = 6; n < gif.size(); ++n) {
        c32bppDIB imagen;
        Leer(Bytes(gif.begin(), gif.begin() + long(n)), imagen);
    }
    std::mt19937 azar(3);
    for (int k = 0; k < 300; ++k) {
        Bytes dañado = gif;
        // The first 13 bytes stay intact, so the damage falls behind the screen descriptor.
        dañado[13 + azar() % (dañado.size() - 13)] = uint8_t(azar());
        c32bppDIB imagen;
        Leer(dañado, imagen);
    }
    // A frame of 65535 x 65535 pixels is refused without allocating it.
    Bytes enorme = gif;
    // 13 bytes of header, 16 colours of 3 bytes and an 8-byte control extension put the image
    // descriptor at byte 69.
    const size_t descriptor = 13 + 3 * 16 + 8;
    ASSERT_EQ(enorme[descriptor], 0x2C);
    enorme[descriptor + 5] = enorme[descriptor + 6] = enorme[descriptor + 7] = enorme[descriptor + 8] = 0xFF;
    c32bppDIB imagen;
    // LoadStream returns true although no image was made, so a caller must also look at Handle().
    EXPECT_TRUE(Leer(enorme, imagen));
    EXPECT_FALSE(imagen.Handle());
}

}  // namespace

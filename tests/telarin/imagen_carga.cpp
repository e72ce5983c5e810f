// Picture loading: files, byte ranges, resources, picture objects, the
// detection order, the kept source bytes and icon reloads.
#include "telarin/datos_imagen/muestras_imagen.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using telarin::c32bppDIB;
using namespace muestras;

namespace {

// The local QFile is flushed and closed by its destructor on return, so the path can be read at
// once. The file lives only as long as the caller's QTemporaryDir.
QString Escribir(const QTemporaryDir& carpeta, const char* nombre, const Bytes& datos) {
    const QString ruta = carpeta.filePath(QString::fromLatin1(nombre));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(QBytes(datos));
    return ruta;
}

// Several tests rely on this picture being 6 pixels wide and longer than the 56 bytes that the
// loader refuses outright.
Bytes PNGPequeño() {
    OpcionesPNG o;
    o.ancho = 6;
    o.alto = 5;
    return ConstruirPNG(o);
}

TEST(ImagenCarga, ArchivosCortosYDeteccion) {
    QTemporaryDir carpeta;
    c32bppDIB img;
    // One img serves the whole first half on purpose: the picture loaded here is what shows
    // whether a later failed load touched the object.
    ASSERT_TRUE(img.LoadPicture_File(Escribir(carpeta, "a.png", PNGPequeño())));
    EXPECT_EQ(img.ImageType(), c32bppDIB::kPNG);
    // 56 bytes are refused before anything is touched; 57 are offered to the readers.
    EXPECT_FALSE(img.LoadPicture_File(Escribir(carpeta, "b.bin", Bytes(56, 1))));
    // The handle still belongs to a.png, because the length check comes before the old picture is
    // dropped.
    EXPECT_TRUE(img.Handle());
    EXPECT_FALSE(img.LoadPicture_File(Escribir(carpeta, "c.bin", Bytes(57, 1))));
    // With 57 bytes the readers do run, and the old picture is gone even though none of them
    // accepts the data.
    EXPECT_FALSE(img.Handle());
    EXPECT_FALSE(img.LoadPicture_File(carpeta.filePath(QStringLiteral("no-existe.png"))));

    struct Caso {
        const char* nombre;
        Bytes datos;
        int tipo;
    };
    // The GIF options and the icon entry must be complete before the table below, whose
    // initialisers build the file bytes at once.
    OpcionesGIF gif;
    gif.ancho = 20;
    EntradaICO icono;
    icono.imagen = ImagenDePrueba(16, 16, true);
    const Caso casos[] = {
        {"png", PNGPequeño(), c32bppDIB::kPNG},
        {"gif", ConstruirGIF(gif), c32bppDIB::kGIF},
        {"ico", ConstruirICO({icono}), c32bppDIB::kIconoAlfa},
        {"bmp", Guardar(ImagenDePrueba(9, 9, false).convertToFormat(QImage::Format_RGB32), "bmp"), c32bppDIB::kMapaBits},
        {"jpeg", Guardar(ImagenDePrueba(9, 9, false).convertToFormat(QImage::Format_RGB32), "jpeg"), c32bppDIB::kMapaBits},
        {"ppm (solo el puente)", Guardar(ImagenDePrueba(9, 9, false).convertToFormat(QImage::Format_RGB32), "ppm"), c32bppDIB::kPNG},
    };
    // Only bytes are passed, with no name or format hint, so the type comes from detection alone.
    // JPEG reports the same type as BMP, while PPM reports PNG.
    for (const Caso& c : casos) {
        // A new object for each case keeps the type of the previous one from hiding a failure.
        c32bppDIB leída;
        ASSERT_TRUE(leída.LoadPicture_Stream(c.datos)) << c.nombre;
        EXPECT_EQ(leída.ImageType(), c.tipo) << c.nombre;
    }
}

TEST(ImagenCarga, RangosDeUnArreglo) {
    const Bytes png = PNGPequeño();
    // Layout: 10 bytes of 0xAA, the PNG, then 5 bytes of 0xBB. Neither filler can pass for a PNG
    // signature, so a wrong start offset makes the load fail.
    Bytes arreglo(10 + png.size() + 5, 0xBB);
    std::fill(arreglo.begin(), arreglo.begin() + 10, 0xAA);
    std::copy(png.begin(), png.end(), arreglo.begin() + 10);
    c32bppDIB img;
    // The last two arguments are the start and the length of the range inside the array.
    EXPECT_TRUE(img.LoadPicture_Stream(arreglo, 0, 0, 10, int64_t(png.size())));
    EXPECT_EQ(img.width(), 6);
    EXPECT_TRUE(img.LoadPicture_Stream(arreglo, 0, 0, 10, 0));  // the rest of the array
    // This uses the bare PNG because a start raised to 0 in the padded array would land on the
    // 0xAA filler.
    EXPECT_TRUE(img.LoadPicture_Stream(png, 0, 0, -5, 0));  // a start below 0 is raised to 0
    // The minimum applies to the range and not to the array: 56 bytes are too few although the
    // array is longer.
    EXPECT_FALSE(img.LoadPicture_Stream(arreglo, 0, 0, 10, 56));
    // The start is one past the last index, so the "rest of the array" is empty.
    EXPECT_FALSE(img.LoadPicture_Stream(arreglo, 0, 0, int64_t(arreglo.size()), 0));
    // Counted from 10, this length runs 10 bytes past the end. It is refused and not shortened,
    // unlike a negative start, which is corrected.
    EXPECT_FALSE(img.LoadPicture_Stream(arreglo, 0, 0, 10, int64_t(arreglo.size())));
    EXPECT_FALSE(img.LoadPicture_Stream(Bytes()));
}

TEST(ImagenCarga, BytesConservados) {
    QTemporaryDir carpeta;
    const Bytes png = PNGPequeño();
    c32bppDIB img;
    ASSERT_TRUE(img.LoadPicture_File(Escribir(carpeta, "a.png", png), 0, 0, true));
    Bytes guardados;
    EXPECT_TRUE(img.GetOrginalFormat(guardados));
    EXPECT_EQ(guardados, png);
    const Bytes jpeg = Guardar(ImagenDePrueba(9, 9, false).convertToFormat(QImage::Format_RGB32), "jpeg");
    // Loading into the same object must replace the kept PNG bytes with the JPEG ones.
    ASSERT_TRUE(img.LoadPicture_Stream(jpeg, 0, 0, 0, 0, true));
    img.GetOrginalFormat(guardados);
    EXPECT_EQ(guardados, jpeg);
    // A format that only the platform reads keeps a PNG of the picture.
    const Bytes ppm = Guardar(ImagenDePrueba(9, 9, false).convertToFormat(QImage::Format_RGB32), "ppm");
    ASSERT_TRUE(img.LoadPicture_Stream(ppm, 0, 0, 0, 0, true));
    img.GetOrginalFormat(guardados);
    // The size is asserted first because the next line indexes the array. Byte 1 tells the formats
    // apart: a PNG has 'P' there, while a PPM has 'P' at byte 0 and a digit at byte 1.
    ASSERT_GT(guardados.size(), 8u);
    EXPECT_EQ(guardados[1], 'P');
    c32bppDIB deNuevo;
    ASSERT_TRUE(deNuevo.LoadPicture_Stream(guardados));
    EXPECT_EQ(deNuevo.CopiaQImage(), img.CopiaQImage());
    // Without SaveFormat nothing is kept; and nothing kept: no reload.
    ASSERT_TRUE(img.LoadPicture_Stream(png));
    // The bytes kept by the PPM load above must be gone, not left over beside the new picture.
    EXPECT_FALSE(img.GetOrginalFormat(guardados));
    // A reload that cannot start leaves the current picture in place, which the handle check below
    // confirms.
    EXPECT_FALSE(img.LoadPicture_FromOrignalFormat(48, 48, 32));
    EXPECT_TRUE(img.Handle());
    std::vector<std::array<int32_t, 4>> tamaños;
    EXPECT_EQ(img.SourceIconSizes(tamaños), 0);  // a PNG is no icon
}

TEST(ImagenCarga, IconosRecargadosDeSuFuente) {
    std::vector<EntradaICO> entradas;
    for (int lado : {16, 32, 48}) {
        EntradaICO e;
        e.imagen = ImagenDePrueba(lado, lado, true);
        e.bits = lado == 32 ? 8 : 32;
        // The round trip through Indexed8 leaves at most 256 different colours, which is what an
        // 8-bit entry can hold.
        if (lado == 32) e.imagen = e.imagen.convertToFormat(QImage::Format_Indexed8).convertToFormat(QImage::Format_ARGB32);
        entradas.push_back(e);
    }
    const Bytes ico = ConstruirICO(entradas);
    c32bppDIB img;
    // The 16 x 16 entry is chosen, but the whole icon file is kept. That is why the 48 x 48 entry
    // can be reached afterwards without passing the bytes again.
    ASSERT_TRUE(img.LoadPicture_Stream(ico, 16, 16, 0, 0, true));
    EXPECT_EQ(img.width(), 16);
    ASSERT_TRUE(img.LoadPicture_FromOrignalFormat(48, 48, 32));
    EXPECT_EQ(img.width(), 48);
    std::vector<std::array<int32_t, 4>> tamaños;
    ASSERT_EQ(img.SourceIconSizes(tamaños), 3);
    // Each row is width, height, bits and number of colours: 8 bits give 256, and 32 bits give -1.
    EXPECT_EQ(tamaños[0], (std::array<int32_t, 4>{16, 16, 32, -1}));
    EXPECT_EQ(tamaños[1], (std::array<int32_t, 4>{32, 32, 8, 256}));
    // An icon without kept bytes describes itself.
    c32bppDIB solo;
    ASSERT_TRUE(solo.LoadPicture_Stream(ico, 32, 32));
    ASSERT_EQ(solo.SourceIconSizes(tamaños), 1);
    // The entry listed above with 8 bits and 256 colours now reports 32 and -1, since the
    // description comes from the loaded picture and not from the file.
    EXPECT_EQ(tamaños[0], (std::array<int32_t, 4>{32, 32, 32, -1}));
}

TEST(ImagenCarga, RecursosYObjetosDeImagen) {
    c32bppDIB img;
    EXPECT_TRUE(img.LoadPicture_Resource(QStringLiteral("MARQUEE"), QStringLiteral("PNG")));
    EXPECT_EQ(img.width(), 198);
    EXPECT_TRUE(img.LoadPicture_Resource(QStringLiteral("PROGBACK"), 0));
    EXPECT_EQ(img.ImageType(), c32bppDIB::kMapaBits);
    EXPECT_FALSE(img.LoadPicture_Resource(QStringLiteral("NOEXISTE"), QStringLiteral("PNG")));
    EXPECT_FALSE(img.Handle());
    // The same name that loads with 0 is refused with 7, so the second argument takes part in the
    // lookup.
    EXPECT_FALSE(img.LoadPicture_Resource(QStringLiteral("PROGBACK"), 7));

    // Bitmaps: 32-bit pixels keep their alpha, other depths become opaque.
    QImage recta(2, 1, QImage::Format_ARGB32);
    // Red 200 is greater than alpha 100, which premultiplied data cannot have, so the picture must
    // be classified as direct alpha.
    recta.setPixel(0, 0, qRgba(200, 0, 0, 100));
    recta.setPixel(1, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(img.LoadPicture_StdPicture(recta));
    EXPECT_EQ(img.ImageType(), c32bppDIB::kAlfaDirecto);
    uint8_t alfa;
    // Red is stored premultiplied: 200 * 100 / 255 = 78. Comparing the whole value also checks
    // that green and blue are 0.
    EXPECT_EQ(img.GetPixel(0, 0, alfa, true), 78);
    ASSERT_TRUE(img.LoadPicture_StdPicture(recta.convertToFormat(QImage::Format_Indexed8)));
    EXPECT_EQ(img.ImageType(), c32bppDIB::kMapaBits);
    EXPECT_FALSE(img.Alpha());
    EXPECT_FALSE(img.LoadPicture_StdPicture(QImage()));

    // A recorded drawing: what it does not paint stays transparent.
    QPicture dibujo;
    {
        // The inner scope ends the painter, and with it the recording, before the picture is
        // loaded.
        QPainter p(&dibujo);
        p.fillRect(QRect(0, 0, 10, 10), Qt::red);
        p.fillRect(QRect(20, 0, 10, 10), Qt::blue);
    }
    ASSERT_TRUE(img.LoadPicture_StdPicture(dibujo));
    EXPECT_EQ(img.ImageType(), c32bppDIB::kMetarchivo);
    EXPECT_TRUE(img.Alpha());
    // The second rectangle starts at 20 and is 10 wide, which gives 30. Columns 10 to 19 are never
    // painted, and x = 15 below falls among them.
    EXPECT_EQ(img.width(), 30);
    img.GetPixel(15, 5, alfa, true);
    EXPECT_EQ(alfa, 0);
    // Red sits in the low byte of the returned colour.
    EXPECT_EQ(img.GetPixel(5, 5, alfa, true), 0x0000FF);
}

TEST(ImagenCarga, NombresDeArchivosSoltados) {
    QMimeData datos;
    QStringList nombres;
    // This must run before setUrls, while the object still carries no file names.
    EXPECT_FALSE(c32bppDIB::GetDroppedFileNames(&datos, nombres));
    EXPECT_FALSE(c32bppDIB::GetDroppedFileNames(nullptr, nombres));
    // The space and the ñ check that names come back as plain paths and not percent-encoded.
    datos.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/uno.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/dos ñ.gif"))});
    ASSERT_TRUE(c32bppDIB::GetDroppedFileNames(&datos, nombres));
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("/tmp/uno.png"), QStringLiteral("/tmp/dos ñ.gif")}));
}

}  // namespace

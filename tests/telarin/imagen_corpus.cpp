// The starting corpus of the fuzz targets (fuzz/corpus/<reader>) as a regression
// test: every file goes to every reader, with a fixed set of byte changes and
// truncations; files named "-valido" must give a picture. The disabled test
// writes the corpus files again:
//   pruebas_telarin --gtest_also_run_disabled_tests --gtest_filter='ImagenCorpus.DISABLED_*'
#include "telarin/datos_imagen/muestras_imagen.h"
#include "telarin/imagen/cbmpparser.h"
#include "telarin/imagen/cgifparser.h"
#include "telarin/imagen/cicoparser.h"
#include "telarin/imagen/cpngparser.h"
#include "telarin/imagen/inflate.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using telarin::c32bppDIB;
using namespace muestras;

namespace {

// The corpus lives in the source tree, so the disabled generator overwrites the same files that
// the regression test reads.
QString CarpetaCorpus() { return CarpetaFuentes() + QStringLiteral("/fuzz/corpus"); }

// Runs the reader of a corpus folder; true when it produced a picture.
bool Leer(const QString& lector, const Bytes& d) {
    // For the picture readers the return value is ignored. The object starts empty, so a handle at
    // the end can only come from this call.
    c32bppDIB imagen;
    if (lector == QLatin1String("png")) {
        telarin::cPNGparser().LoadStream(d.data(), d.size(), imagen);
    } else if (lector == QLatin1String("gif")) {
        telarin::cGIFparser().LoadStream(d.data(), d.size(), imagen);
    } else if (lector == QLatin1String("ico")) {
        telarin::cICOparser().LoadStream(d.data(), d.size(), 32, 32, &imagen, 32);
    } else if (lector == QLatin1String("bmp")) {
        telarin::cBMPparser().LoadStream(d.data(), d.size(), imagen);
    } else if (lector == QLatin1String("inflate")) {
        // As the fuzz target: two bytes of output size (the top bit asks for
        // Deflate64 lengths), then the stream.
        if (d.size() < 2) return false;
        // The size is 1 plus a 15-bit number, so it ranges from 1 to 32768 and the buffer is never
        // empty. Bytes 2 and 0 give 3.
        Bytes salida(size_t(d[0] | ((d[1] & 0x7F) << 8)) + 1);
        // Inflate makes no picture, so its own result is returned here and the handle check below
        // is skipped.
        return telarin::InflateData(salida.data(), salida.size(), d.data() + 2, d.size() - 2, (d[1] & 0x80) != 0);
    }
    return imagen.Handle() != 0;
}

// These are both the folder names and the keys that Leer compares. A new reader needs its folder,
// its entry here and its branch there.
const char* const kLectores[] = {"png", "gif", "ico", "bmp", "inflate"};

TEST(ImagenCorpus, CadaArchivoEnCadaLector) {
    const QDir raíz(CarpetaCorpus());
    ASSERT_TRUE(raíz.exists()) << CarpetaCorpus().toStdString();
    int archivos = 0;
    for (const char* carpeta : kLectores) {
        const QString lector = QString::fromLatin1(carpeta);
        for (const QFileInfo& info : QDir(raíz.filePath(lector)).entryInfoList(QDir::Files)) {
            SCOPED_TRACE(info.filePath().toStdString());
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const Bytes datos = Bytes_(f.readAll());
            ++archivos;
            // The switch is tried both ways, and a "-valido" file has to succeed with each.
            for (bool sinZlib : {false, true}) {
                telarin::ForzarSinZlib(sinZlib);
                const bool imagen = Leer(lector, datos);
                if (info.fileName().contains(QLatin1String("-valido"))) {
                    EXPECT_TRUE(imagen);
                }
            }
            // The switch outlives the loop, so it is put back before the other readers and later
            // tests run.
            telarin::ForzarSinZlib(false);
            // Results are ignored: a foreign file may be refused or not, and the reader only has
            // to return normally.
            for (const char* otro : kLectores) Leer(QString::fromLatin1(otro), datos);
            c32bppDIB detectada;
            detectada.LoadPicture_Stream(datos);
            // Fixed changes of single bytes, and truncations.
            for (size_t i = 0; i < 48 && !datos.empty(); ++i) {
                // Each round starts from a new copy, so changes do not pile up and one failure
                // points to one byte.
                Bytes cambiado = datos;
                // Position and mask depend only on i and the file size, which makes a failure
                // repeatable. In a 100-byte file, i = 1 changes byte 7919 % 100 = 19 with the mask
                // 32.
                cambiado[(i * 7919) % cambiado.size()] ^= uint8_t(i * 31 + 1);
                Leer(lector, cambiado);
            }
            // The cuts keep 1/8 to 7/8 of the file: 10, 20 and so on up to 70 bytes of 80. A file
            // under 8 bytes also gives an empty input, as 5 * 1 / 8 is 0.
            for (size_t k = 1; k < 8; ++k) Leer(lector, Bytes(datos.begin(), datos.begin() + long(datos.size() * k / 8)));
        }
    }
    // Empty or missing subfolders would make the loops pass without testing anything. The
    // generator below writes 26 files.
    EXPECT_GE(archivos, 20);
}

// ---- Corpus files ----------------------------------------------------------------

void Escribir(const char* lector, const char* nombre, const Bytes& datos) {
    const QString carpeta = CarpetaCorpus() + QLatin1Char('/') + QString::fromLatin1(lector);
    QDir().mkpath(carpeta);
    QFile f(carpeta + QLatin1Char('/') + QString::fromLatin1(nombre));
    // ASSERT_TRUE needs a function that returns void and leaves only this one, so after a failure
    // the generator still goes on to its next file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QBytes(datos));
}

// A negative h marks rows stored from top to bottom. It goes into the header as it is, and only
// the size takes its absolute value. Rows need no padding at 4 bytes per pixel.
Bytes BMP32(int w, int h) {
    Bytes b(54 + size_t(w * std::abs(h) * 4), 0);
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
    for (size_t i = 54; i < b.size(); i += 4) {
        b[i] = uint8_t(i);
        b[i + 1] = 80;
        b[i + 2] = 200;
        // Offsets 54, 58, 62 and 66 leave remainders 0, 1, 2 and 0, so one pixel in three is
        // opaque and the others have alpha 100. Red 200 above that alpha rules out premultiplied
        // data.
        b[i + 3] = uint8_t(i % 3 ? 100 : 255);
    }
    return b;
}

// Writes the size prefix that Leer decodes, for limits from 1 to 32768. For 600 it stores 599 as
// 0x57 and 0x02. The mask 0x7F keeps the top bit clear, so Deflate64 is not requested.
Bytes ConLímite(size_t límite, const Bytes& flujo) {
    Bytes b(flujo.size() + 2);
    b[0] = uint8_t((límite - 1) & 0xFF);
    b[1] = uint8_t(((límite - 1) >> 8) & 0x7F);
    std::copy(flujo.begin(), flujo.end(), b.begin() + 2);
    return b;
}

// The DISABLED_ prefix keeps this out of normal runs, since it rewrites files in the source tree.
TEST(ImagenCorpus, DISABLED_GenerarCorpus) {
    auto png = [](int tipo, int profundidad, bool adam7, bool trns) {
        OpcionesPNG o;
        o.ancho = 9;
        o.alto = 7;
        o.tipoColor = tipo;
        o.profundidad = profundidad;
        o.entrelazado = adam7;
        // A palette picture gets one colour for each possible index, such as 16 at depth 4, so no
        // pixel can point outside the palette.
        if (tipo == 3)
            for (int i = 0; i < (1 << profundidad); ++i) o.paleta.insert(o.paleta.end(), {uint8_t(i * 20), uint8_t(i * 3), 99});
        if (trns) {
            o.conTrns = true;
            // The tRNS layout depends on the colour type: one alpha byte per palette entry, one
            // 16-bit grey, or three 16-bit values for RGB. Types 4 and 6 do not allow the chunk,
            // and the calls below pass false for them.
            o.trns = tipo == 3 ? Bytes{0, 128} : (tipo == 0 ? Bytes{0, 1} : Bytes{0, 1, 0, 2, 0, 3});
        }
        return ConstruirPNG(o);
    };
    Escribir("png", "rgba8-valido.png", png(6, 8, false, false));
    Escribir("png", "gris2-adam7-valido.png", png(0, 2, true, true));
    Escribir("png", "paleta4-trns-valido.png", png(3, 4, false, true));
    Escribir("png", "rgb16-adam7-valido.png", png(2, 16, true, false));
    Escribir("png", "grisalfa16-valido.png", png(4, 16, false, false));
    {
        OpcionesPNG o;
        // The file name lacks "-valido", so the regression test demands no particular result from
        // it.
        o.sinIEND = true;
        Escribir("png", "sin-iend.png", ConstruirPNG(o));
        const Bytes bueno = png(2, 8, false, true);
        // The IEND chunk takes 12 bytes, so removing 20 also cuts 8 bytes from the chunk before
        // it.
        Escribir("png", "truncado.png", Bytes(bueno.begin(), bueno.begin() + long(bueno.size() - 20)));
    }
    OpcionesGIF g;
    Escribir("gif", "basico-valido.gif", ConstruirGIF(g));
    // The options accumulate in g: the third GIF is still interlaced, transparent and 11 high,
    // besides its local table, extensions and second frame.
    g.entrelazado = true;
    g.transparente = 1;
    g.alto = 11;
    Escribir("gif", "entrelazado-transparente-valido.gif", ConstruirGIF(g));
    g.tablaLocal = true;
    g.conExtensiones = true;
    g.segundoCuadro = true;
    Escribir("gif", "tabla-local-extensiones-valido.gif", ConstruirGIF(g));
    {
        // Default options are used again here because g has been changed by now.
        const Bytes bueno = ConstruirGIF(OpcionesGIF{});
        Escribir("gif", "truncado.gif", Bytes(bueno.begin(), bueno.end() - 6));
    }
    auto entrada = [](int bits, bool png8) {
        EntradaICO e;
        e.imagen = ImagenDePrueba(8, 8, true);
        // Low depths are first reduced to at most 256 colours. The PNG entry passes bits = 0, so
        // it takes this path too.
        if (bits <= 8) e.imagen = e.imagen.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).convertToFormat(QImage::Format_ARGB32);
        e.bits = bits;
        e.png = png8;
        return e;
    };
    Escribir("ico", "bmp4-valido.ico", ConstruirICO({entrada(4, false)}));
    Escribir("ico", "bmp32-y-png-valido.ico", ConstruirICO({entrada(32, false), entrada(0, true)}));
    Escribir("ico", "bmp1-bmp24-valido.ico", ConstruirICO({entrada(1, false), entrada(24, false)}));
    Escribir("ico", "cursor8-valido.cur", ConstruirICO({entrada(8, false)}, true));
    {
        Bytes largo = ConstruirICO({entrada(4, false)});
        // Byte 14 is 6 bytes of header plus 8 into the first entry: the low byte of its data size.
        // The directory's claim changes while the image data stays the same.
        largo[14] = 0xFF;
        Escribir("ico", "directorio-largo.ico", largo);
    }
    Escribir("bmp", "bgra32-valido.bmp", BMP32(5, 3));
    Escribir("bmp", "bgra32-arriba-abajo-valido.bmp", BMP32(4, -2));
    Escribir("bmp", "rgb24-valido.bmp", Guardar(ImagenDePrueba(6, 5, false).convertToFormat(QImage::Format_RGB32), "bmp"));
    Escribir("bmp", "indexado8-valido.bmp", Guardar(ImagenDePrueba(6, 5, false).convertToFormat(QImage::Format_Indexed8), "bmp"));
    {
        Bytes corto = BMP32(5, 3);
        // The header still declares the full size, so the last pixel lacks its alpha byte.
        corto.resize(corto.size() - 1);
        Escribir("bmp", "bgra32-corto.bmp", corto);
    }
    Bytes texto;
    // The text has 21 characters, so the remainder never reaches the terminating zero. Its
    // repetition gives the compressor earlier text to refer back to.
    for (int i = 0; i < 600; ++i) texto.push_back(uint8_t("el perro come carne; "[i % 21]));
    // After the two-byte zlib header, 0x01 marks a final stored block. Its length 3 is followed by
    // the complement 0xFFFC, low byte first, and then the text. The stream carries no checksum,
    // yet it must be accepted.
    Escribir("inflate", "almacenado-valido", ConLímite(3, {0x78, 0x01, 0x01, 3, 0, 0xFC, 0xFF, 'a', 'b', 'c'}));
    // The limit is exactly the text length, so the output has to fill the buffer to its last byte.
    Escribir("inflate", "nivel1-valido", ConLímite(texto.size(), Comprimir(texto, 1)));
    Escribir("inflate", "dinamico-valido", ConLímite(texto.size(), Comprimir(texto, 9)));
    // The low three bits of 0x07 are a final block of type 3, which Deflate reserves.
    Escribir("inflate", "tipo3", ConLímite(10, {0x78, 0x01, 0x07}));
    Escribir("inflate", "distancia-lejana", ConLímite(10, {0x78, 0x01, 0x63, 0x04, 0x02, 0x00}));
}

}  // namespace

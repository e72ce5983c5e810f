// Image engine benchmarks:
//  - the own inflate decoder against zlib on a 10 MB stream (target: within 1.5x);
//  - PNG decode by the engine against Qt's reader (QImageReader) on five kinds of
//    picture, both timed in turn in the same run (target: every ratio at most
//    1.2x). The counter "razon" is the engine's median time over Qt's; the
//    pictures are checked against Qt's pixels before timing;
//  - the own inflate against zlib, a block at a time, on the image data of the
//    same five pictures (counter "razon": own over zlib).
// The pictures are drawn here and written with Qt's PNG writer.
#include "banco.h"
#include "telarin/imagen/c32bppdib.h"
#include "telarin/imagen/cpngparser.h"
#include "telarin/imagen/inflate.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Reloj = std::chrono::steady_clock;

// A photo-like picture: smooth light and colour fields with sensor noise.
QImage Foto(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    std::vector<double> columnas(static_cast<size_t>(ancho)), filas(static_cast<size_t>(alto));
    // The waves are worked out once per column and once per row, so the pixel loop only adds two
    // numbers. Their sum stays between 0.5 - 0.18 - 0.32 = 0 and 0.5 + 0.18 + 0.32 = 1, and the
    // clamp below catches what the noise pushes past either end.
    for (int x = 0; x < ancho; ++x) columnas[size_t(x)] = 0.22 * std::sin(6.0 * x / ancho) + 0.1 * std::sin(31.0 * x / ancho);
    for (int y = 0; y < alto; ++y) filas[size_t(y)] = 0.5 + 0.18 * std::cos(4.0 * y / alto);
    // State of the xorshift generator below. It must not be 0, since shifts and xors of 0 give 0
    // again and the noise would freeze at -4. The fixed seed repeats the same noise on each run.
    uint32_t semilla = 7;
    for (int y = 0; y < alto; ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            const double luz = filas[size_t(y)] + columnas[size_t(x)];
            auto canal = [&](double base) {
                // One xorshift step per channel on the shared seed, so red, green and blue get
                // different noise. The remainder by 9 less 4 gives -4 to 4.
                semilla ^= semilla << 13;
                semilla ^= semilla >> 17;
                semilla ^= semilla << 5;
                const int ruido = int(semilla % 9) - 4;
                return std::clamp(int(255.0 * luz * base) + ruido, 0, 255);
            };
            fila[x] = qRgb(canal(0.95), canal(0.8 + 0.1 * y / alto), canal(0.6 + 0.3 * x / ancho));
        }
    }
    return img;
}

// An 8-bit palette illustration: bands of 256 colours with dithered edges.
QImage Paleta(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_Indexed8);
    QList<QRgb> colores;
    // Multiplying by 37 and 91 throws neighbouring indices to distant colours: index 0 is (0, 40,
    // 255) and index 1 is (37, 131, 254). The index, not the colour, is what varies smoothly.
    for (int i = 0; i < 256; ++i) colores.push_back(qRgb((i * 37) % 256, (i * 91 + 40) % 256, 255 - i));
    img.setColorTable(colores);
    std::mt19937 azar(3);
    for (int y = 0; y < alto; ++y) {
        uchar* fila = img.scanLine(y);
        for (int x = 0; x < ancho; ++x) {
            // The two waves keep v within 8 to 248, and the dither adds 0 to 2, so the mask below
            // never wraps an index.
            const double v = 128 + 60 * std::sin(x / 97.0) + 60 * std::cos(y / 53.0 + x / 301.0);
            fila[x] = uchar((int(v) + int(azar() % 3)) & 255);
        }
    }
    return img;
}

// A scanned A4 page at 300 dpi: grey paper with noise and lines of dark words.
QImage PáginaGris(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_Grayscale8);
    std::mt19937 azar(5);
    for (int y = 0; y < alto; ++y) {
        uchar* fila = img.scanLine(y);
        for (int x = 0; x < ancho; ++x) fila[x] = uchar(238 + azar() % 5);
    }
    // Text lines sit 60 rows apart inside margins of 250 rows. A word starts before ancho - 400
    // and is at most 279 wide, so its last stroke, 3 pixels thick, still ends inside the row.
    for (int renglón = 250; renglón + 40 < alto - 250; renglón += 60) {
        int x = 200;
        while (x < ancho - 400) {
            const int palabra = 60 + int(azar() % 220);
            // Strokes 3 pixels wide start 4 to 8 pixels apart, which leaves at least one pixel of
            // paper between them. Each column of dots starts 0 to 7 rows below the top of the
            // line, for a ragged edge like that of letters.
            for (int px = x; px < x + palabra; px += 4 + int(azar() % 5))
                for (int y = renglón + int(azar() % 8); y < renglón + 30; ++y)
                    for (int k = 0; k < 3; ++k) img.scanLine(y)[px + k] = uchar(30 + azar() % 40);
            x += palabra + 25;
        }
    }
    return img;
}

// 16 bits a channel, colour and alpha in smooth ramps with low-order noise.
QImage Rgba16(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGBA64);
    std::mt19937 azar(11);
    for (int y = 0; y < alto; ++y) {
        QRgba64* fila = reinterpret_cast<QRgba64*>(img.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            // The value is clamped before the cast, and the noise flips just the lowest 4 bits, so
            // the result cannot leave the 16-bit range.
            const auto c = [&](double f) { return quint16(std::clamp(f * 65535.0, 0.0, 65535.0)) ^ quint16(azar() & 15); };
            // Alpha falls along the diagonal, from 65535 in the top left corner to 47 in the
            // bottom right one at 1600 by 1200.
            const quint16 a = quint16(65535 - (65535LL * (x + y)) / (ancho + alto));
            const quint16 r = c(0.5 + 0.5 * std::sin(x / 211.0)), g = c(double(y) / alto), b = c(double(x) / ancho);
            fila[x] = QRgba64::fromRgba64(r, g, b, a).premultiplied();
        }
    }
    return img;
}

// An application icon: a shaded disc with a ring and a soft edge on transparency.
QImage Icono(int lado) {
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting; what lies outside the
    // disc stays transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient degradado(lado * 0.4, lado * 0.35, lado * 0.6);
    degradado.setColorAt(0, QColor(250, 200, 90));
    degradado.setColorAt(1, QColor(180, 60, 20));
    p.setBrush(degradado);
    // Half of the pen's width falls outside the ellipse: it starts at 0.08 of the side and the
    // ring reaches 0.055, still inside the picture.
    p.setPen(QPen(QColor(60, 30, 10, 200), lado / 20.0));
    p.drawEllipse(QRectF(lado * 0.08, lado * 0.08, lado * 0.84, lado * 0.84));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QRectF(lado * 0.25, lado * 0.2, lado * 0.3, lado * 0.18));
    // The painter is finished before the image is handed to the caller.
    p.end();
    return img;
}

// A negative quality leaves the writer's default setting; the photo is the one picture that passes
// its own.
QByteArray Escribir(const QImage& imagen, int calidad = -1) {
    QByteArray png;
    QBuffer búfer(&png);
    búfer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&búfer, "png");
    if (calidad >= 0) escritor.setQuality(calidad);
    escritor.write(imagen);
    return png;
}

QImage LeerConQt(const QByteArray& png) {
    // QBuffer takes a non-const pointer, but it is opened for reading, so the caller's bytes are
    // not changed. The buffer refers to them without a copy, which is enough because read()
    // finishes before the return.
    QBuffer búfer(const_cast<QByteArray*>(&png));
    búfer.open(QIODevice::ReadOnly);
    QImageReader lector(&búfer, "png");
    return lector.read();
}

// Success is judged by the handle after the load. The callers pass a newly made picture, so a
// handle there comes from this load.
bool LeerConMotor(const QByteArray& png, telarin::c32bppDIB& imagen) {
    telarin::cPNGparser().LoadStream(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()), imagen);
    return imagen.Handle() != 0;
}

// The joined IDAT chunks: the zlib stream of the image data.
Bytes DatosDeImagen(const QByteArray& png) {
    Bytes idat;
    const auto* d = reinterpret_cast<const uint8_t*>(png.constData());
    // The first 8 bytes are the PNG signature. After it each chunk has 4 bytes of big-endian
    // length, 4 of type, the data and 4 of checksum: a length of 00 00 20 00 is 8192, and the next
    // chunk starts 8204 bytes on.
    size_t pos = 8;
    while (pos + 12 <= size_t(png.size())) {
        const size_t largo = (size_t(d[pos]) << 24) | (size_t(d[pos + 1]) << 16) | (size_t(d[pos + 2]) << 8) | d[pos + 3];
        if (std::memcmp(d + pos + 4, "IDAT", 4) == 0) idat.insert(idat.end(), d + pos + 8, d + pos + 8 + largo);
        pos += largo + 12;
    }
    return idat;
}

struct Caso {
    const char* nombre;
    QByteArray png;
    int tolerancia;  // Qt rounds 16-bit samples and premultiplication; the engine truncates
};

const std::vector<Caso>& Casos() {
    // Built on the first call and then shared by the benchmarks, so drawing and compressing the
    // pictures happens once and outside the timed loops.
    static const std::vector<Caso> casos = [] {
        std::vector<Caso> c;
        // CI's short run draws the large pictures at a quarter of their side.
        const int k = banco::Tamaño(1, 4);
        // The positions matter: the registration at the end of the file passes an index into this
        // list, so its names must keep this order.
        c.push_back({"foto_4000x3000", Escribir(Foto(4000 / k, 3000 / k), 50), 0});
        c.push_back({"paleta_2400x1600", Escribir(Paleta(2400 / k, 1600 / k)), 0});
        c.push_back({"pagina_gris_2480x3508", Escribir(PáginaGris(2480 / k, 3508 / k)), 0});
        c.push_back({"rgba16_1600x1200", Escribir(Rgba16(1600 / k, 1200 / k)), 2});
        c.push_back({"icono_256x256", Escribir(Icono(256)), 1});
        return c;
    }();
    return casos;
}

// The largest difference of a channel between the engine's picture and Qt's,
// both premultiplied; -1 when the sizes differ.
int Diferencia(const telarin::c32bppDIB& motor, const QImage& qt) {
    // Palette, grey and 16-bit pictures are all brought to the same 32-bit layout, so that the
    // same byte offset is the same channel in both.
    const QImage a = motor.CopiaQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = qt.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (a.size() != b.size()) return -1;
    int máximo = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* fa = a.constScanLine(y);
        const uchar* fb = b.constScanLine(y);
        for (int i = 0; i < a.width() * 4; ++i) máximo = std::max(máximo, std::abs(int(fa[i]) - int(fb[i])));
    }
    return máximo;
}

// Same pixels as Qt (within the rounding) and the same with and without zlib.
std::string Comprobar(const Caso& caso) {
    // An empty text means that the picture passed. The engine's result with its usual inflate is
    // compared with Qt's first, and then serves as the reference for the second decode.
    telarin::c32bppDIB conZlib, propio;
    if (!LeerConMotor(caso.png, conZlib)) return "the engine gave no picture";
    const int diferencia = Diferencia(conZlib, LeerConQt(caso.png));
    if (diferencia < 0 || diferencia > caso.tolerancia)
        return "pixels differ from Qt's by " + std::to_string(diferencia);
    // The switch is turned back before the result is looked at, so a failed check cannot return
    // with zlib still disabled for the runs that follow.
    telarin::ForzarSinZlib(true);
    const bool bien = LeerConMotor(caso.png, propio);
    telarin::ForzarSinZlib(false);
    // No tolerance here: both pictures come from the same engine and differ only in the inflate
    // used, so they must match exactly.
    if (!bien || propio.CopiaQImage() != conZlib.CopiaQImage()) return "the own inflate gives other pixels";
    return {};
}

// Works on its own copy, because sorting would reorder the caller's samples. The list must not be
// empty; with an even count the upper of the two middle values is taken, so 1, 2, 3, 4 gives 3.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// Engine and Qt decode in turn within one iteration, so a change in the machine's load touches
// both. The time given to the library is the engine's alone; Qt's shows up just in the counters.
void BM_PNG(benchmark::State& estado, size_t índice) {
    const Caso& caso = Casos()[índice];
    if (const std::string fallo = Comprobar(caso); !fallo.empty()) {
        estado.SkipWithError(fallo.c_str());
        return;
    }
    std::vector<double> motor, qt;
    for (auto _ : estado) {
        const auto t0 = Reloj::now();
        {
            telarin::c32bppDIB imagen;
            LeerConMotor(caso.png, imagen);
            benchmark::DoNotOptimize(imagen.BitsPointer());
        }
        // Read after the inner block closes, so freeing the picture counts too, as it does for Qt
        // below.
        const double tMotor = Segundos(t0);
        const auto t1 = Reloj::now();
        {
            const QImage imagen = LeerConQt(caso.png);
            benchmark::DoNotOptimize(imagen.constBits());
        }
        qt.push_back(Segundos(t1));
        motor.push_back(tMotor);
        estado.SetIterationTime(tMotor);
    }
    // The ratio is taken between two medians, so one slow iteration hardly moves it: 24 ms against
    // 20 ms gives 1.2, right at the target.
    const double m = Mediana(motor), q = Mediana(qt);
    estado.counters["motor_ms"] = m * 1e3;
    estado.counters["qt_ms"] = q * 1e3;
    estado.counters["razon"] = m / q;
}

// The own decoder and zlib, each filling a 256 KB buffer again and again, as the
// PNG reader drives them.
void BM_InflarImagen(benchmark::State& estado, size_t índice) {
    const Bytes idat = DatosDeImagen(Casos()[índice].png);
    const telarin::BibliotecaZlib* z = telarin::FindZlibDll();
    if (!z || !z->InflaPorPartes()) {
        estado.SkipWithError("no zlib");
        return;
    }
    constexpr size_t kBloque = size_t(256) << 10;
    // Deflate matches copy from earlier output, so the own decoder needs its recent history in
    // front of each new block. The first round starts at the base and can fill the whole buffer;
    // later ones add kBloque bytes behind the history.
    std::vector<uint8_t> búfer(telarin::InfladorPorPartes::kHistoria + kBloque);
    std::vector<double> propio, zlib;
    for (auto _ : estado) {
        auto t0 = Reloj::now();
        {
            telarin::InfladorPorPartes inflador(idat.data(), idat.size());
            uint8_t* const base = búfer.data();
            uint8_t* escrito = base;
            for (;;) {
                const auto e = inflador.Continuar(base, escrito, base + búfer.size());
                // Lleno is the one state that asks for another round.
                if (e != telarin::EstadoInflado::Lleno) break;
                const size_t historia = telarin::InfladorPorPartes::kHistoria;
                // Continuar has moved escrito to the end of its output. The last kHistoria bytes
                // go to the front, where the next matches will look for them; memmove allows the
                // two ranges to overlap.
                std::memmove(base, escrito - historia, historia);
                escrito = base + historia;
            }
        }
        const double tPropio = Segundos(t0);
        t0 = Reloj::now();
        {
            telarin::BibliotecaZlib::Flujo flujo;
            flujo.next_in = idat.data();
            flujo.avail_in = unsigned(idat.size());
            // zlib compares the version and the structure size with its own and refuses a
            // mismatch, so Flujo must have the same layout as zlib's stream structure.
            z->inflateInit_(&flujo, z->zlibVersion(), int(sizeof(flujo)));
            int r;
            do {
                // zlib keeps its own window, so the output can restart at the front of the buffer
                // with no history moved. A result of 0 means there is more to do; the end of the
                // stream gives 1 and errors are negative, and both leave the loop.
                flujo.next_out = búfer.data();
                flujo.avail_out = unsigned(kBloque);
                r = z->inflate(&flujo, 0);
            } while (r == 0);
            z->inflateEnd(&flujo);
        }
        zlib.push_back(Segundos(t0));
        propio.push_back(tPropio);
        estado.SetIterationTime(tPropio);
    }
    const double p = Mediana(propio), q = Mediana(zlib);
    estado.counters["propio_ms"] = p * 1e3;
    estado.counters["zlib_ms"] = q * 1e3;
    estado.counters["razon"] = p / q;
}

struct Datos {
    Bytes crudo;       // 10 MB
    Bytes comprimido;  // its zlib stream
};

const Datos& Preparar() {
    // Made once, on the first call, and shared by the two benchmarks below, which therefore decode
    // identical bytes.
    static const Datos datos = [] {
        Datos d;
        const telarin::BibliotecaZlib* z = telarin::FindZlibDll();
        // The filtered rows of a photo, as PNG data looks before compression.
        const QImage foto = Foto(1600, 2184);
        for (int y = 0; y < foto.height(); ++y) {
            const uint8_t* fila = foto.constScanLine(y);
            // Each row starts with its filter type; 1 is Sub, which stores the difference from the
            // pixel to the left. The previous values restart at 0 with each row, as the filter
            // requires.
            d.crudo.push_back(1);
            int ant[3] = {0, 0, 0};
            for (int x = 0; x < foto.width(); ++x)
                for (int c = 0; c < 3; ++c) {
                    // A 32-bit pixel lies in memory as blue, green, red, so 2 - c picks red first,
                    // the order PNG uses.
                    const int v = fila[x * 4 + 2 - c];
                    // The difference wraps modulo 256: 10 after 12 is stored as 254.
                    d.crudo.push_back(uint8_t(v - ant[c]));
                    ant[c] = v;
                }
        }
        // 2184 rows of 1 + 1600 * 3 bytes make 10,485,384, so this cuts the data down to exactly
        // 10 MB.
        d.crudo.resize(10 * 1000 * 1000);
        // Room for data that does not shrink, 10,100,064 bytes. compress2 reads this as the space
        // available and overwrites it with the size written, which then trims the vector.
        unsigned long largo = static_cast<unsigned long>(d.crudo.size() + d.crudo.size() / 100 + 64);
        d.comprimido.resize(largo);
        z->compress2(d.comprimido.data(), &largo, d.crudo.data(), static_cast<unsigned long>(d.crudo.size()), 6);
        d.comprimido.resize(largo);
        return d;
    }();
    return datos;
}

void BM_InflatePropio(benchmark::State& estado) {
    const Datos& d = Preparar();
    Bytes salida(d.crudo.size());
    for (auto _ : estado) {
        const bool bien =
            telarin::InflateData(salida.data(), salida.size(), d.comprimido.data(), d.comprimido.size(), false);
        benchmark::DoNotOptimize(bien);
    }
    // The rate counts decompressed bytes, here and in the zlib benchmark, so the two can be
    // compared directly.
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(d.crudo.size()));
}

void BM_InflateZlib(benchmark::State& estado) {
    const Datos& d = Preparar();
    const telarin::BibliotecaZlib* z = telarin::FindZlibDll();
    Bytes salida(d.crudo.size());
    for (auto _ : estado) {
        // Set again on each pass, because uncompress takes the buffer's size from it and leaves
        // the written size in it.
        unsigned long largo = static_cast<unsigned long>(salida.size());
        const int r = z->uncompress(salida.data(), &largo, d.comprimido.data(),
                                    static_cast<unsigned long>(d.comprimido.size()));
        benchmark::DoNotOptimize(r);
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(d.crudo.size()));
}

// Runs before main, so the benchmarks are already registered when the library starts. The names
// are repeated here rather than taken from Casos(), which would draw all the pictures at start-up
// even when a filter leaves them out.
const bool registrados = [] {
    const char* nombres[] = {"foto_4000x3000", "paleta_2400x1600", "pagina_gris_2480x3508", "rgba16_1600x1200",
                             "icono_256x256"};
    for (size_t i = 0; i < std::size(nombres); ++i) {
        const std::string nombre = nombres[i];
        // UseManualTime makes the library use the engine's time set in the loop; otherwise Qt's
        // share of the iteration would count as well.
        auto* b = benchmark::RegisterBenchmark(("BM_PNG/" + nombre).c_str(), BM_PNG, i)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        banco::TiempoMínimo(b, i == 4 ? 0.3 : 1.0);
    }
    for (size_t i = 0; i < std::size(nombres); ++i) {
        const std::string nombre = nombres[i];
        banco::TiempoMínimo(benchmark::RegisterBenchmark(("BM_InflarImagen/" + nombre).c_str(), BM_InflarImagen, i)
                                ->UseManualTime()
                                ->Unit(benchmark::kMillisecond),
                            0.5);
    }
    return true;
}();

}  // namespace

// Initialized after the list above, so these two are registered last. They use the library's own
// clock, since their loops hold nothing but the decoding.
const bool registradosInflate = [] {
    banco::TiempoMínimo(benchmark::RegisterBenchmark("BM_InflatePropio", BM_InflatePropio)->Unit(benchmark::kMillisecond), 0.3);
    banco::TiempoMínimo(benchmark::RegisterBenchmark("BM_InflateZlib", BM_InflateZlib)->Unit(benchmark::kMillisecond), 0.3);
    return true;
}();

BENCHMARK_MAIN();

// Image engine benchmarks:
//  - the own inflate decoder against zlib on a 10 MB stream (target: within 1.5x);
//  - a full PNG decode by the engine (with zlib) against Qt's PNG reader on a
//    4000 x 3000 photo-like picture (target: within 1.2x).
#include "telarin/imagen/c32bppdib.h"
#include "telarin/imagen/cpngparser.h"
#include "telarin/imagen/inflate.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A photo-like picture: smooth light and colour fields with sensor noise.
QImage Foto(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    std::vector<double> columnas(static_cast<size_t>(ancho)), filas(static_cast<size_t>(alto));
    for (int x = 0; x < ancho; ++x) columnas[size_t(x)] = 0.22 * std::sin(6.0 * x / ancho) + 0.1 * std::sin(31.0 * x / ancho);
    for (int y = 0; y < alto; ++y) filas[size_t(y)] = 0.5 + 0.18 * std::cos(4.0 * y / alto);
    uint32_t semilla = 7;
    for (int y = 0; y < alto; ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            const double luz = filas[size_t(y)] + columnas[size_t(x)];
            auto canal = [&](double base) {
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

struct Datos {
    Bytes crudo;       // 10 MB
    Bytes comprimido;  // its zlib stream
    QByteArray png;    // 4000 x 3000
};

const Datos& Preparar() {
    static const Datos datos = [] {
        Datos d;
        const telarin::BibliotecaZlib* z = telarin::FindZlibDll();
        // The filtered rows of a photo, as PNG data looks before compression.
        const QImage foto = Foto(1600, 2184);
        for (int y = 0; y < foto.height(); ++y) {
            const uint8_t* fila = foto.constScanLine(y);
            d.crudo.push_back(1);
            int ant[3] = {0, 0, 0};
            for (int x = 0; x < foto.width(); ++x)
                for (int c = 0; c < 3; ++c) {
                    const int v = fila[x * 4 + 2 - c];
                    d.crudo.push_back(uint8_t(v - ant[c]));
                    ant[c] = v;
                }
        }
        d.crudo.resize(10 * 1000 * 1000);
        unsigned long largo = static_cast<unsigned long>(d.crudo.size() + d.crudo.size() / 100 + 64);
        d.comprimido.resize(largo);
        z->compress2(d.comprimido.data(), &largo, d.crudo.data(), static_cast<unsigned long>(d.crudo.size()), 6);
        d.comprimido.resize(largo);
        QBuffer búfer(&d.png);
        búfer.open(QIODevice::WriteOnly);
        QImageWriter escritor(&búfer, "png");
        escritor.setQuality(50);
        escritor.write(Foto(4000, 3000));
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
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(d.crudo.size()));
}

void BM_InflateZlib(benchmark::State& estado) {
    const Datos& d = Preparar();
    const telarin::BibliotecaZlib* z = telarin::FindZlibDll();
    Bytes salida(d.crudo.size());
    for (auto _ : estado) {
        unsigned long largo = static_cast<unsigned long>(salida.size());
        const int r = z->uncompress(salida.data(), &largo, d.comprimido.data(),
                                    static_cast<unsigned long>(d.comprimido.size()));
        benchmark::DoNotOptimize(r);
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(d.crudo.size()));
}

void BM_PNGMotor(benchmark::State& estado) {
    const Datos& d = Preparar();
    for (auto _ : estado) {
        telarin::c32bppDIB imagen;
        telarin::cPNGparser().LoadStream(reinterpret_cast<const uint8_t*>(d.png.constData()), size_t(d.png.size()),
                                         imagen);
        benchmark::DoNotOptimize(imagen.BitsPointer());
    }
}

void BM_PNGQt(benchmark::State& estado) {
    const Datos& d = Preparar();
    for (auto _ : estado) {
        QImage imagen;
        imagen.loadFromData(d.png, "PNG");
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

}  // namespace

BENCHMARK(BM_InflatePropio)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_PNGMotor)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PNGQt)->Unit(benchmark::kMillisecond)->MinTime(0.5);

BENCHMARK_MAIN();

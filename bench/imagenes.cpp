// Pictures from the document store, on SQLite (and PostgreSQL where the
// environment names a server): showing a stored 1 MB picture whose copy in the
// images folder is current (target under 5 ms), the first show of it, read from
// the database and copied (under 30 ms), and a series of 50 pictures loaded and
// laid out (under 100 ms).
#include "banco.h"
#include "basedatos/basedatos.h"
#include "basedatos/imagenes/tablas_imagenes.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/imagenes_bd/item_imagen.h"
#include "telarin/nucleo/sesion.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString kBasePg = QStringLiteral("orbelia_bench_imagenes");

// A PNG of about `bytes` bytes: noise does not compress.
QByteArray PngDe(int bytes) {
    const int lado = int(std::sqrt(bytes / 3.0));
    QImage i(lado, lado, QImage::Format_RGB888);
    QRandomGenerator g(7);
    for (int y = 0; y < lado; ++y) {
        uchar* fila = i.scanLine(y);
        for (int x = 0; x < lado * 3; ++x) fila[x] = uchar(g.bounded(256));
    }
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

struct Entorno {
    QTemporaryDir carpeta;
    std::shared_ptr<plataforma::Conexión> c;
    QString id, fc, hora, versión;
};

// A company schema with a 1 MB picture (record 1) and a series of `n` small ones (record 2).
std::unique_ptr<Entorno> Preparar(bool postgresql, int n) {
    auto e = std::make_unique<Entorno>();
    basedatos::RegistrarProcedimientosYFunciones();
    e->c = postgresql ? banco::BasePostgreSQLNueva(kBasePg)
                      : plataforma::AbrirSQLite(e->carpeta.filePath(QStringLiteral("empresa.sqlite")));
    basedatos::CrearOActualizarEsquema(*e->c);
    comun::FijarConexiónCompartida(e->c);
    telarin::Sesión().RutaImagenes = e->carpeta.filePath(QStringLiteral("imagenes"));
    telarin::Sesión().IdUsuarioSesión = QStringLiteral("1");
    basedatos::GrabarImagenAlmacén(*e->c, QStringLiteral("1"), QStringLiteral("Productos"), QStringLiteral("Foto"), 0,
                                   PngDe(1024 * 1024));
    QImage pequeña(160, 120, QImage::Format_RGB32);
    for (int k = 0; k < n; ++k) {
        pequeña.fill(QColor::fromHsv(k * 7 % 360, 200, 220));
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        pequeña.save(&buf, "PNG");
        basedatos::GrabarImagenAlmacén(*e->c, QStringLiteral("2"), QStringLiteral("Productos"), QStringLiteral("Serie"), k, b);
    }
    plataforma::Registros r = e->c->Consultar(
        QStringLiteral("SELECT Id, FC, Hora, Versión FROM %1 WHERE IdFiltro = '1'").arg(telarin::TablaImagenes()));
    e->id = r.Campo(0).TextoInvariante();
    e->fc = r.Campo(1).Texto();
    e->hora = r.Campo(2).Texto();
    e->versión = r.Campo(3).TextoInvariante();
    return e;
}

// Closes the benchmark's connections and drops its PostgreSQL database; a
// database left behind fails the benchmark.
void Terminar(benchmark::State& estado, Entorno& e, bool postgresql) {
    comun::FijarConexiónCompartida(nullptr);
    e.c.reset();
    if (postgresql && !banco::BorrarBasePostgreSQL(kBasePg)) estado.SkipWithError("no se pudo borrar la base de prueba");
}

// The copy is current: the picture is read from the images folder.
void MostrarConCopiaVigente(benchmark::State& estado, bool postgresql) {
    auto e = Preparar(postgresql, 0);
    telarin::ItemImagen item;
    item.MostrarImagen(e->id, QStringLiteral("1"), QStringLiteral("Productos"), QStringLiteral("Foto"), e->fc, e->hora,
                       e->versión);  // makes the copy
    for (auto _ : estado) {
        item.MostrarImagen(e->id, QStringLiteral("1"), QStringLiteral("Productos"), QStringLiteral("Foto"), e->fc, e->hora,
                           e->versión);
        if (item.Imagen().isNull()) estado.SkipWithError("no se mostró");
    }
    Terminar(estado, *e, postgresql);
}

// No copy yet: the picture is read from the store, copied, stamped and shown.
void PrimeraMuestra(benchmark::State& estado, bool postgresql) {
    auto e = Preparar(postgresql, 0);
    const QString copia = telarin::RutaCopia(QStringLiteral("Foto"), e->id, QStringLiteral(".bmp"));
    telarin::ItemImagen item;
    for (auto _ : estado) {
        estado.PauseTiming();
        QFile::remove(copia);
        QFile::remove(copia + QStringLiteral(".sello"));
        estado.ResumeTiming();
        item.MostrarImagen(e->id, QStringLiteral("1"), QStringLiteral("Productos"), QStringLiteral("Foto"), e->fc, e->hora,
                           e->versión);
        if (item.Imagen().isNull()) estado.SkipWithError("no se mostró");
    }
    Terminar(estado, *e, postgresql);
}

// A series of 50 pictures (copies current) loaded and laid out in its strip.
void Serie50(benchmark::State& estado, bool postgresql) {
    const int n = banco::Tamaño(50, 5);
    auto e = Preparar(postgresql, n);
    telarin::ImagenesArreglo serie;
    serie.Configurar(QStringLiteral("Serie"), QStringLiteral("Productos"), 1, QStringLiteral("Imagenes del producto"));
    serie.resize(640, 200);
    serie.CargarDatos(QStringLiteral("2"));  // makes the copies
    for (auto _ : estado) {
        serie.CargarDatos(QStringLiteral("2"));
        if (serie.CantidadItems() != n) estado.SkipWithError("serie incompleta");
    }
    Terminar(estado, *e, postgresql);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<const char*, bool>> motores{{"sqlite", false}};
    if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST"))
        motores.push_back({"postgresql", true});
    else
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    for (const auto& [nombre, pg] : motores) {
        const std::string n(nombre);
        benchmark::RegisterBenchmark(("MostrarConCopiaVigente_1MB/" + n).c_str(), MostrarConCopiaVigente, pg)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PrimeraMuestra_1MB/" + n).c_str(), PrimeraMuestra, pg)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Serie50/" + n).c_str(), Serie50, pg)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

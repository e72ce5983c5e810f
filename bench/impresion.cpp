// Printing through the templates on SQLite: invoice 23 with 20 lines loaded,
// filled and written as PDF (target under 15 ms), and pre-bill 53 printed on a
// recording printer (target under 10 ms).
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The database file lives in the caller's folder, so the folder must outlive the connection.
std::shared_ptr<plataforma::Conexión> BaseDemo(const QTemporaryDir& carpeta) {
    // The program's functions are given to connections opened after they are registered.
    basedatos::RegistrarProcedimientosYFunciones();
    auto c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("demo.db")));
    basedatos::CrearOActualizarEsquema(*c);
    basedatos::CargarDatosDemo(*c);
    // Invoice 1 gets 20 lines.
    c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = 1"));
    // Products 1 to 9 are used in turn, so the last line, i = 19, gets product 2. Each line has
    // its own price.
    for (int i = 0; i < 20; ++i)
        c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) "
                                   "VALUES (1, ?, 1, ?)"),
                    {1 + i % 9, plataforma::Decimal::DesdeUnidades(90000000LL + i)});
    return c;
}

void FacturaPDF(benchmark::State& estado) {
    // Declared first, so it is removed last; the shared connection is dropped at the end of the
    // function, before the folder and its database file go.
    QTemporaryDir carpeta;
    comun::FijarConexiónCompartida(BaseDemo(carpeta));
    const QString ruta = carpeta.filePath(QStringLiteral("factura.pdf"));
    telarin::ImpresiónDiseño v;
    for (auto _ : estado) {
        // The PDF is written only when the preview succeeded, and each pass writes to the same
        // path.
        if (!v.VistaPrevia(23, QStringLiteral("1")) || v.CrearPDFAutomatico(ruta).isEmpty())
            estado.SkipWithError("no se imprimió");
    }
    comun::FijarConexiónCompartida(nullptr);
}
BENCHMARK(FacturaPDF)->Unit(benchmark::kMillisecond);

void PrecuentaImpresora(benchmark::State& estado) {
    QTemporaryDir carpeta;
    comun::FijarConexiónCompartida(BaseDemo(carpeta));
    // Made before the printing object, so that the recording printers are in place when it prints.
    telarin::ImpresorasDePrueba impresoras;
    telarin::ImpresiónDiseño v;
    for (auto _ : estado) {
        if (!v.VistaPrevia(53, QStringLiteral("3")) || !v.ImprimirxDispositivo(QStringLiteral("Caja")))
            estado.SkipWithError("no se imprimió");
        // Recorded jobs are dropped after each pass, or they would pile up over the iterations.
        impresoras->trabajos.clear();
    }
    comun::FijarConexiónCompartida(nullptr);
}
BENCHMARK(PrecuentaImpresora)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed; a value already
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

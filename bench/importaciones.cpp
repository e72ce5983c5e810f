// The contact import: 10,000 customers read from a workbook and written one
// transaction a row, with the progress told each row (the window repaints
// from it). Targets: under 10 s on SQLite, under 20 s on PostgreSQL (when
// ORBELIA_PG_HOST names a server); the longest gap between two progress calls
// is reported as a counter and must stay under 100 ms.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "baseria/importaciones/importaciones.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;

const int kFilas = banco::Tamaño(10000, 50);

baseria::HojaLibro Hoja() {
    baseria::HojaLibro h;
    h.nombre = QStringLiteral("Clientes");
    for (int i = 0; i < kFilas; ++i) {
        const int fila = i + 2;
        h.Fijar(fila, 1, QString::number(80000000 + i));
        h.Fijar(fila, 3, QStringLiteral("C"));
        h.Fijar(fila, 4, QStringLiteral("Cliente %1").arg(i));
        h.Fijar(fila, 5, QStringLiteral("María José"));
        h.Fijar(fila, 6, QStringLiteral("O'Connor"));
        h.Fijar(fila, 8, QStringLiteral("Calle %1 # 10-20").arg(i % 100));
        h.Fijar(fila, 10, QStringLiteral("Bogotá"));
        h.Fijar(fila, 12, QStringLiteral("(601) 555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
    }
    return h;
}

void Importar(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    const baseria::HojaLibro hoja = Hoja();
    qint64 mayorPausa = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        c->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente IN (SELECT IdContacto FROM Contactos WHERE DocNúmero LIKE '8000%')"));
        c->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE DocNúmero LIKE '8000%'"));
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        qint64 anterior = 0;
        const baseria::importaciones::InformeImportación informe =
            baseria::importaciones::ImportarContactos(*c, hoja, baseria::importaciones::kClientes, [&](int, int) {
                const qint64 ahora = reloj.elapsed();
                mayorPausa = std::max(mayorPausa, ahora - anterior);
                anterior = ahora;
                return true;
            });
        if (informe.creadas != kFilas) estado.SkipWithError("rows were not written");
    }
    estado.counters["mayor_pausa_ms"] = double(mayorPausa);
    // The pause is a speed goal, judged in a run by hand: CI's short run, made
    // beside the tests on a busy machine, only shows that the import runs.
    if (mayorPausa >= 100 && !banco::Corto()) estado.SkipWithError("the progress paused 100 ms or more");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    basedatos::RegistrarProcedimientosYFunciones();
    comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
    const QString nombrePg = QStringLiteral("orbelia_bench_importaciones");
    std::shared_ptr<Conexión> sqlite, pg;
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
            pg = banco::BasePostgreSQLNueva(nombrePg);
            basedatos::CrearOActualizarEsquema(*pg);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("ImportarContactos/sqlite", Importar, sqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (pg) benchmark::RegisterBenchmark("ImportarContactos/postgresql", Importar, pg)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    const bool conPostgreSQL = pg != nullptr;
    pg.reset();
    if (conPostgreSQL && !banco::BorrarBasePostgreSQL(nombrePg)) return 1;
    return 0;
}

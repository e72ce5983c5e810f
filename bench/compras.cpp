// The purchase editor's bar-code box: one code scanned into a purchase of 100
// lines (look-up, line incremented, totals and withholdings recomputed, both
// grids read again and repainted). Targets: 15 ms on SQLite, 25 ms on PostgreSQL
// (when ORBELIA_PG_HOST names a server).
#include "banco.h"
#include "basedatos/basedatos.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;
using plataforma::Valor;

// Serves both as the number of products with a CB code and as the number of lines in the purchase,
// one for each product.
const int kLíneas = 100;

QString Preparar(Conexión& c) {
    QString id;
    plataforma::EnTransacción(c, [&] {
        for (int i = 0; i < kLíneas; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioCosto, IvaPorcentaje, "
                                      "ListaCompras, Activo, IdEmpaque) VALUES (?, ?, 1500, 0.19, 1, 0, 70)"),
                       {QStringLiteral("CB%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("INSUMO DE BANCO %1").arg(i)});
        // Clears both ids first, so the insertion below cannot collide with rows already loaded.
        c.Ejecutar(QStringLiteral("DELETE FROM Retenciones_FE WHERE IdRetencion IN (3, 9)"));
        c.Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                  "VALUES (3, 'Retención en la fuente', 0.025, 1000, 1), (9, 'Retención de IVA', 0.15, 500, 5)"));
        // The header row goes first because the lines and the withholdings below need its id.
        id = c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, IdUsuario, "
                                                    "FacturarIVA) VALUES ('OC0199999999', '9999', 1, 1, 1)"),
                                     {}, QStringLiteral("IdCompra"))
                 .TextoInvariante();
        // Copies every product whose code starts with CB into a line of quantity 1. Escaneo later
        // requires exactly kLíneas lines, so no other product may use that prefix.
        c.Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                  "IvaPorcentaje, IdEmpaque, UnidadesxEmpaque) SELECT ?, 1, IdProducto, 1, PrecioCosto, "
                                  "IvaPorcentaje, 70, 1 FROM Productos WHERE CódigoProducto LIKE 'CB%'"),
                   {id.toLongLong()});
        // Repeats the bases and percentages given to concepts 3 and 9 above, so the purchase has
        // two withholdings to recompute at each scan.
        c.Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) VALUES "
                                  "(?, 3, 1000, 0.025), (?, 9, 500, 0.15)"),
                   {id.toLongLong(), id.toLongLong()});
    });
    return id;
}

void Escaneo(benchmark::State& estado, std::shared_ptr<Conexión> c, QString id) {
    comun::FijarConexiónCompartida(c);
    baseria::compras::SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    // A fixed size keeps the amount of painting equal between runs.
    f.resize(1280, 800);
    f.show();
    // Checked before timing, since a purchase that opened with fewer lines would give a better
    // figure for less work.
    if (f.MS->CantidadRegistros() != kLíneas) {
        estado.SkipWithError("the purchase does not show its lines");
        return;
    }
    int i = 0;
    for (auto _ : estado) {
        // The codes go from CB000 to CB099 and start again, so scan 100 is CB000 once more. Each
        // one is already in the purchase, and its line is incremented instead of a new one being
        // added.
        f.LlenarRegistroCódigo(QStringLiteral("CB%1").arg(i++ % kLíneas, 3, 10, QLatin1Char('0')));
        // repaint() paints at once, whereas update() would leave the painting for an event loop
        // that does not run here, outside the measured time.
        f.repaint();
    }
    // Quantities keep growing from one run to the next on the same purchase, but the number of
    // lines must not.
    if (f.MS->CantidadRegistros() != kLíneas) estado.SkipWithError("a scan added a line");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    // Qt chooses its platform plugin when the application object is built, so this goes before it.
    // A value already set by the user is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    // Rejects a modal dialog that opens during the run, which would otherwise wait for a user who
    // is not there.
    baseria::ConductorModal conductor([](QDialog& d) { d.reject(); });
    basedatos::RegistrarProcedimientosYFunciones();
    // The same user id that Preparar writes in the purchase and its lines.
    comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
    comun::VariablesBaseria().AplicarRetenciónCompras = QStringLiteral("1");
    const QString nombrePg = QStringLiteral("orbelia_bench_compras");
    std::shared_ptr<Conexión> sqlite, pg;
    QString idSqlite, idPg;
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        basedatos::CargarDatosDemo(*sqlite);
        idSqlite = Preparar(*sqlite);
        if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
            pg = banco::BasePostgreSQLNueva(nombrePg);
            basedatos::CrearOActualizarEsquema(*pg);
            basedatos::CargarDatosDemo(*pg);
            idPg = Preparar(*pg);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("EscaneoCompra100/sqlite", Escaneo, sqlite, idSqlite)->Unit(benchmark::kMillisecond);
    if (pg) benchmark::RegisterBenchmark("EscaneoCompra100/postgresql", Escaneo, pg, idPg)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Escaneo leaves its connection shared, so it is released here, before the database is
    // dropped.
    comun::FijarConexiónCompartida(nullptr);
    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    pg.reset();
    // pg is already null at this point, so the purchase id tells whether the PostgreSQL database
    // was prepared.
    if (!idPg.isEmpty() && !banco::BorrarBasePostgreSQL(nombrePg)) return 1;
    return 0;
}

// The sales invoice editor on a 200-line invoice: opening it to its first
// painted page and a cell edit that recomputes the line and the totals must
// each stay under 30 ms on SQLite, saving and posting it under 50 ms. The
// same runs on PostgreSQL when the test cluster is named (ORBELIA_PG_HOST,
// ORBELIA_PG_PORT, ORBELIA_PG_USER).
#include "banco.h"
#include "basedatos/basedatos.h"
#include "basedatos/documentos/asientos.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using plataforma::Decimal;
using plataforma::Motor;
using plataforma::Valor;

const int kLíneas = banco::Tamaño(200, 20);

QString NombrePostgreSQL() { return QStringLiteral("bench_editores_%1").arg(QCoreApplication::applicationPid()); }

// An invoice of kLíneas lines: VAT and 8 % lines, some with a discount.
QString NuevaFactura(plataforma::Conexión& c) {
    static int número = 0;
    ++número;
    QString id;
    plataforma::EnTransacción(c, [&] {
        id = c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                    "AplicarIva, IdUsuario) VALUES (?, ?, 1, ?, 1, 1)"),
                                     {QStringLiteral("FA01%1").arg(número, 8, 10, QLatin1Char('0')),
                                      QStringLiteral("%1").arg(número, 6, 10, QLatin1Char('0')), QDate::currentDate()},
                                     QStringLiteral("IdFactura"))
                 .TextoInvariante();
        for (int i = 0; i < kLíneas; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                      "IvaPorcentaje, Descuento) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                       {id.toLongLong(), 1 + i % 5, 1 + i % 4, Decimal(1000 + 37 * i),
                        *Decimal::Leer(i % 3 == 0 ? QStringLiteral("0.08") : QStringLiteral("0.19")),
                        *Decimal::Leer(i % 5 == 0 ? QStringLiteral("0.1") : QStringLiteral("0"))});
    });
    return id;
}

// Each engine's database, made on first use and kept until the end of the run.
std::map<Motor, std::shared_ptr<plataforma::Conexión>>& Bases() {
    static std::map<Motor, std::shared_ptr<plataforma::Conexión>> bases;
    return bases;
}

std::shared_ptr<plataforma::Conexión> Base(Motor motor) {
    auto& bases = Bases();
    if (auto it = bases.find(motor); it != bases.end()) return it->second;
    basedatos::RegistrarProcedimientosYFunciones();
    std::shared_ptr<plataforma::Conexión> c;
    if (motor == Motor::SQLite) {
        static QTemporaryDir carpeta;
        c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("editores.db")));
    } else {
        c = banco::BasePostgreSQLNueva(NombrePostgreSQL());
    }
    basedatos::CrearOActualizarEsquema(*c);
    c->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                               "VALUES (1, 'Empresa', 1, 6)"));
    basedatos::CargarCuentasPredeterminadas(*c, 1);
    return bases[motor] = c;
}

void Preparar(Motor motor) {
    comun::FijarConexiónCompartida(Base(motor));
    comun::VariablesSesión& s = comun::VariablesBaseria();
    s.IdUsuario = QStringLiteral("1");
    s.IdEmpresa = 1;
    s.CifrasDocumentos = QStringLiteral("6");
}

// Open to the first painted page.
void AbrirFactura(benchmark::State& state, Motor motor) {
    Preparar(motor);
    const QString id = NuevaFactura(*Base(motor));
    for (auto _ : state) {
        baseria::ventas::SubFactura f;
        f.Abrir(id, 0, 0);
        f.show();
        const QImage página = f.grab().toImage();
        benchmark::DoNotOptimize(página.width());
        if (f.MS->CantidadRegistros() != kLíneas) state.SkipWithError("lines missing");
        f.hide();
    }
}

// A price typed into a line, written, the line and the totals recomputed.
void EditarCelda(benchmark::State& state, Motor motor) {
    Preparar(motor);
    const QString id = NuevaFactura(*Base(motor));
    baseria::ventas::SubFactura f;
    f.Abrir(id, 0, 0);
    int i = 0;
    for (auto _ : state) {
        const int fila = (i * 7) % kLíneas;
        f.MS->MS()->FijarCelda(fila, 2);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(Decimal(2000 + i)));
        emit f.MS->CambioColumna(fila, 2, QString::number(2000 + i));
        benchmark::DoNotOptimize(f.Totales()[baseria::ventas::SubFactura::Neto]);
        ++i;
    }
    f.MS->GrabarRegistros();
}

// The header written and the invoice posted, in one transaction.
void GrabarYPublicar(benchmark::State& state, Motor motor) {
    Preparar(motor);
    const QString id = NuevaFactura(*Base(motor));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<baseria::ventas::SubFactura>();
        f->Abrir(id, 0, 0);
        f->Txt[baseria::ventas::kObservaciones]->setText(Valor(QStringLiteral("Grabación %1").arg(++i)));
        state.ResumeTiming();
        f->Operación(1);
        if (!f->Cerrada()) state.SkipWithError("not saved");
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(AbrirFactura, sqlite, Motor::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditarCelda, sqlite, Motor::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GrabarYPublicar, sqlite, Motor::SQLite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;  // a refused save must not open a window
    const bool postgresql = !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST");
    if (postgresql) {
        benchmark::RegisterBenchmark("AbrirFactura/postgresql", AbrirFactura, Motor::PostgreSQL)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EditarCelda/postgresql", EditarCelda, Motor::PostgreSQL)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GrabarYPublicar/postgresql", GrabarYPublicar, Motor::PostgreSQL)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Every connection closes before the database is dropped.
    comun::FijarConexiónCompartida(nullptr);
    Bases().clear();
    if (postgresql && !banco::BorrarBasePostgreSQL(NombrePostgreSQL())) return 1;
    return 0;
}

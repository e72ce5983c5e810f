// A grouped grid report of 100,000 sales with two group levels (waiter and
// product) and three summed columns, filled into the browse grid's cells as the
// browse grid shows a report, up to its first painted page (target under 0.3 s).
#include "plataforma/decimal.h"
#include "plataforma/registros.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/informes/actualizar_informes.h"
#include "telarin/informes/grid_informe.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

plataforma::Registros Ventas(int n) {
    std::vector<plataforma::Valores> filas;
    filas.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        filas.push_back({plataforma::Valor(QStringLiteral("Mesero %1").arg(i % 12)),
                         plataforma::Valor(QStringLiteral("Producto %1").arg(i % 150)), plataforma::Valor(1 + i % 5),
                         plataforma::Valor(plataforma::Decimal::DesdeUnidades(45000000 + (i % 97) * 2500)),
                         plataforma::Valor(plataforma::Decimal::DesdeUnidades(8550000 + (i % 13) * 100))});
    return plataforma::Registros({"Mesero", "Producto", "Cantidad", "Total", "Impuesto"}, std::move(filas));
}

const QString kDefinición = QString::fromUtf8(
    "Mesero|Mesero|1700|0|0|1|0|0|NA|;Producto|Producto|2100|0|0|1|0|0|NA|;Cantidad|Cant.|800|1|0|1|0|1|NA|;"
    "Total|Total|1500|1|3|1|0|1|NA|;Impuesto|Impuesto|1500|1|3|1|0|1|NA|;");

void BM_InformeAgrupado(benchmark::State& estado) {
    // Shared, as the browse grid holds its rows: the report's detail rows refer to them.
    const auto ventas = std::make_shared<const plataforma::Registros>(Ventas(100000));
    telarin::CeldasGrid celdas;
    celdas.resize(1000, 500);
    celdas.show();
    telarin::EstiloInforme estilo;
    estilo.detalle = Qt::white;
    estilo.total = QColor(255, 232, 204);
    estilo.negrita = celdas.font();
    estilo.negrita.setBold(true);
    for (auto _ : estado) {
        telarin::GridMemoria memoria;
        const telarin::ResultadoInforme r = telarin::ActualizarInformes::LlenarInforme(memoria, ventas, kDefinición, 1);
        telarin::MostrarInforme(std::make_shared<const telarin::GridMemoria>(std::move(memoria)), celdas, estilo);
        const QImage página = celdas.viewport()->grab().toImage();
        if (!r.correcto || celdas.Filas() < 100000 || página.isNull() ||
            !celdas.Texto(celdas.Filas() - 1, 0).startsWith(QStringLiteral("Total General"))) {
            estado.SkipWithError("el informe no llenó el grid");
            break;
        }
    }
}
BENCHMARK(BM_InformeAgrupado)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

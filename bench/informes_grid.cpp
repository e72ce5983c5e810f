// A grouped grid report of 100,000 sales with two group levels (waiter and
// product) and three summed columns, filled into the browse grid's cells
// (target under 0.3 s).
#include "plataforma/decimal.h"
#include "plataforma/registros.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/informes/actualizar_informes.h"
#include "telarin/informes/grid_informe.h"

#include <QApplication>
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
    const plataforma::Registros ventas = Ventas(100000);
    telarin::CeldasGrid celdas;
    for (auto _ : estado) {
        telarin::GridMemoria memoria;
        telarin::ActualizarInformes::LlenarInforme(memoria, ventas, kDefinición, 1);
        telarin::GridCeldas destino(celdas);
        telarin::CopiarGrid(memoria, destino);
        benchmark::DoNotOptimize(celdas.Filas());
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

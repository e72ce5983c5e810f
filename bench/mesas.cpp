// The floor's periodic refresh on 200 tiles: colour, caption, tool tip and size
// written to every tile, half of them with the values they already show. The
// floor's whole 200-table refresh has 2 ms; the tiles' share must stay under 1 ms.
#include "lustrin/medidas.h"
#include "telarin/mesas/mesas.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

void Refresco(benchmark::State& estado, bool pintar) {
    QWidget ventana;
    ventana.resize(1800, 1000);
    std::vector<telarin::Mesas*> mesas;
    const int lado = lustrin::TwipsAPíxeles(1200);
    for (int i = 0; i < 200; ++i) {
        auto* m = new telarin::Mesas(&ventana);
        m->setGeometry((i % 20) * (lado + 4), (i / 20) * (lado + 4), lado, lado);
        m->Apariencia(1, static_cast<short>(i % 2));
        mesas.push_back(m);
    }
    ventana.show();
    QCoreApplication::processEvents();
    int vuelta = 0;
    for (auto _ : estado) {
        ++vuelta;
        for (int i = 0; i < 200; ++i) {
            telarin::Mesas* m = mesas[static_cast<size_t>(i)];
            // Even tiles keep their values; odd ones change each refresh.
            const int v = i % 2 == 0 ? 0 : vuelta;
            m->setBackColor(v % 3 == 0 ? 16777215u : (v % 3 == 1 ? 0x0078C878u : 0x005ADCFAu));
            m->setForeColor(0);
            m->setFontSize(9);
            m->setCaption(v == 0 ? QStringLiteral("Mesa %1").arg(i)
                                 : QStringLiteral("$ %1\rMesa %2").arg(1000 * v).arg(i));
            m->setToolTipText(v == 0 ? QString() : QStringLiteral("Mesero %1").arg(v % 7));
            m->resize(lado, lado);
        }
        // The tiles' faces are painted once per refresh, when the event loop runs.
        if (pintar) QCoreApplication::processEvents();
    }
}

// The writes alone: the target.
void RefrescoDelPiso(benchmark::State& estado) { Refresco(estado, false); }
// With the event loop's painting of the 100 changed faces, for reference.
void RefrescoDelPisoYPintura(benchmark::State& estado) { Refresco(estado, true); }
BENCHMARK(RefrescoDelPiso)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefrescoDelPisoYPintura)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// FormatearValor over a grid's worth of cells: numbers, money, percentages and
// dates in several stored forms, and amounts in words.
#include "plataforma/valor.h"
#include "telarin/formato/formatear.h"
#include "telarin/nucleo/sesion.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The constructor lets emplace_back take a value and a format code directly, with texts and
// decimals converted to Valor on the way.
struct Celda {
    Celda(const plataforma::Valor& v, int c) : valor(v), código(c) {}
    plataforma::Valor valor;
    int código;
};

// Cells are built from the values' texts, as a grid receives them from a row set
// of a text column, and from typed values, as it receives them from typed columns.
plataforma::Valor Número(long long unidades) { return plataforma::Decimal::DesdeUnidades(unidades); }
plataforma::Valor Fecha(const QDateTime& f) { return f; }

// Each of the 1,000 rounds adds four number cells, six date cells or both, giving 4,000, 6,000 or
// 10,000 cells.
std::vector<Celda> Celdas(bool números, bool fechas) {
    std::vector<Celda> celdas;
    celdas.reserve(9000);
    for (int i = 0; i < 1000; ++i) {
        if (números) {
            // The product is taken first, then the remainder: i = 80 gives 9,999,999,909 and i =
            // 81 wraps to 123,456,699. The codes run from 1 to 14.
            celdas.emplace_back(Número(123456789LL * (i + 1) % 9999999999LL), 1 + i % 14);
            celdas.emplace_back(Número(12345670000LL * i), 3);
            // Texts with either decimal mark: for i = 3 this one is "51,5" and the next "4.11".
            celdas.emplace_back(QString::number(i * 17) + QStringLiteral(",5"), 2);
            celdas.emplace_back(QString::number(i * 1.37, 'f', 2), 8);
        }
        if (fechas) {
            const QDate f = QDate(2000, 1, 1).addDays(i * 7);
            const QString iso = f.toString(QStringLiteral("yyyy-MM-dd"));
            celdas.emplace_back(iso, 26);
            // The minute is padded to two digits, so i = 65 gives 10:05:07. The last cell of the
            // round uses the same code 32 on a typed date, which sets the text form against the
            // typed one.
            celdas.emplace_back(iso + QStringLiteral(" 10:%1:07").arg(i % 60, 2, 10, QLatin1Char('0')), 32);
            celdas.emplace_back(f.toString(QStringLiteral("dd/MM/yyyy")), 40);
            celdas.emplace_back(iso + QStringLiteral(" 08:30:00"), 35);
            celdas.emplace_back(iso, 23);
            celdas.emplace_back(Fecha(QDateTime(f, QTime(i % 24, 15))), 32);
        }
    }
    return celdas;
}

void Formatear(benchmark::State& estado, bool números, bool fechas) {
    // The separators belong to the session, not to the call, so they are set before any cell is
    // formatted.
    telarin::Sesión().SeparadorDecimal = QStringLiteral(",");
    telarin::Sesión().SeparadorMiles = QStringLiteral(".");
    const std::vector<Celda> celdas = Celdas(números, fechas);
    for (auto _ : estado)
        for (const Celda& c : celdas) benchmark::DoNotOptimize(telarin::FormatearValor(c.valor, c.código));
    // One iteration is a pass over all the cells; the item count turns it into a rate per cell,
    // comparable between the three mixes.
    estado.SetItemsProcessed(estado.iterations() * static_cast<long long>(celdas.size()));
}

void BM_FormatearNúmeros(benchmark::State& s) { Formatear(s, true, false); }
void BM_FormatearFechas(benchmark::State& s) { Formatear(s, false, true); }
void BM_FormatearMezcla(benchmark::State& s) { Formatear(s, true, true); }

void BM_ValorEnLetras(benchmark::State& estado) {
    std::vector<plataforma::Valor> montos;
    // Amounts from zero up to about 9.9 x 10^15 units, well within a long long.
    for (int i = 0; i < 1000; ++i) montos.push_back(Número(9876543210000LL * i));
    for (auto _ : estado)
        for (const auto& m : montos) benchmark::DoNotOptimize(telarin::FormatearValor(m, 16));
    estado.SetItemsProcessed(estado.iterations() * static_cast<long long>(montos.size()));
}

BENCHMARK(BM_FormatearNúmeros);
BENCHMARK(BM_FormatearFechas);
BENCHMARK(BM_FormatearMezcla);
BENCHMARK(BM_ValorEnLetras);

}  // namespace

// The registrations above run during static initialization, so the main supplied here finds them
// already listed.
BENCHMARK_MAIN();

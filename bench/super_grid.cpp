// The browse grid on SQLite with 100,000 rows of 10 columns: from CargarRegistros
// to the first painted page (target under 0.2 s), a title-cell filter, a
// two-key sort and a find (each under 0.1 s, each up to the page painted again:
// the cells are formatted when painted), and the export of all rows to a new
// .xlsx workbook.
#include "banco.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/exportar_datos.h"
#include "telarin/grid/super_grid.h"
#include "telarin/titulos/filtro_columna.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both the fill in Base and the count check after a load use this number, so they cannot drift
// apart. Buscar subtracts up to 999 from it, so it has to stay above 999 for the ids it looks for
// to exist.
const int kFilas = banco::Tamaño(100000, 5000);

// The order of the entries matters: ExportarXlsx picks its numeric cells by position, 3 for Total
// and 4 for Cantidad, counting from 0.
const QString kColumnas = QStringLiteral(
    "Id|Id|700|1|0|1|0|0|1;Cliente|Cliente|1800|0|0|1|0|0|1;Fecha|Fecha|1200|2|26|1|0|0|1;Total|Total|1400|1|8|1|0|0|1;"
    "Cantidad|Cant.|900|1|2|1|0|0|1;Ciudad|Ciudad|1400|0|0|1|0|0|1;Estado|Estado|900|0|0|1|0|0|1;"
    "Vendedor|Vendedor|1400|0|0|1|0|0|1;Nota|Nota|1800|0|0|1|0|0|1;Codigo|Código|1000|0|0|1|0|0|1;");

// The database file lives in carpeta, so the folder has to outlive the connection returned.
std::shared_ptr<plataforma::Conexión> Base(const QTemporaryDir& carpeta) {
    auto c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("super.db")));
    c->Ejecutar(QStringLiteral("CREATE TABLE Ventas (Id INTEGER PRIMARY KEY, Cliente TEXT COLLATE NOCASE, Fecha DATE, "
                               "Total NUMERIC(19,4), Cantidad NUMERIC(19,4), Ciudad TEXT, Estado TEXT, Vendedor TEXT, "
                               "Nota TEXT, Codigo TEXT)"));
    // One transaction around the whole fill; otherwise SQLite would commit each insert on its own
    // and the preparation would take far longer.
    plataforma::EnTransacción(*c, [&] {
        // Every value derives from i, so each run gets the same rows. Row 15 has Cliente 15,
        // 2024-01-16, 185175 units of Total, Cantidad 7, Ciudad 15, Estado A, Vendedor 15, a note
        // and code 0000015. The LL keeps the Total product in 64 bits: an int would overflow from
        // i = 173956.
        for (int i = 1; i <= kFilas; ++i)
            c->Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {i, QStringLiteral("Cliente %1").arg(i % 997), QDate(2024, 1, 1).addDays(i % 366),
                         plataforma::Decimal::DesdeUnidades(i * 12345LL % 100000000), plataforma::Decimal(i % 9 + 1),
                         QStringLiteral("Ciudad %1").arg(i % 31), i % 3 == 0 ? QStringLiteral("A") : QStringLiteral("P"),
                         QStringLiteral("Vendedor %1").arg(i % 17), i % 5 == 0 ? plataforma::Valor(QStringLiteral("nota")) : plataforma::Valor::Nulo(),
                         QStringLiteral("%1").arg(i, 7, 10, QChar(u'0'))});
    });
    return c;
}

QString Descriptor() { return QStringLiteral("Ventas|Id|7|SELECT * FROM Ventas|BenchSuperGridG1"); }

// Paints the rows the grid shows, as the screen would after a change.
bool Pintar(telarin::SuperGrid& grid) { return !grid.MS()->viewport()->grab().toImage().isNull(); }

// The grid comes back empty, so the caller loads it. The fixed size makes the benchmarks paint the
// same area.
std::unique_ptr<telarin::SuperGrid> Grid() {
    auto g = std::make_unique<telarin::SuperGrid>();
    g->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    g->resize(1000, 500);
    g->show();
    return g;
}

void CargarHastaPrimeraPágina(benchmark::State& estado) {
    auto grid = Grid();
    for (auto _ : estado) {
        grid->CargarRegistros(Descriptor());
        if (!Pintar(*grid) || grid->CantidadRegistros() != kFilas) {
            estado.SkipWithError("la carga no mostró las filas");
            // SkipWithError only marks the run as failed; the break is what leaves the timed loop.
            break;
        }
    }
}

// The load stays outside the timing. The odd passes ask for >5000 and the even ones for >4000, so
// no pass repeats the filter already in force.
void FiltroDeTitulo(benchmark::State& estado) {
    auto grid = Grid();
    grid->CargarRegistros(Descriptor());
    int n = 0;
    for (auto _ : estado) {
        const bool ok = grid->AplicarFiltros(
            {telarin::FiltroColumna::Comparar(QStringLiteral("Total"), (++n % 2) ? QStringLiteral(">5000") : QStringLiteral(">4000"))});
        if (!ok || !Pintar(*grid) || grid->CantidadRegistros() == 0) {
            estado.SkipWithError("el filtro fue rechazado");
            break;
        }
    }
}

// Two orders alternate, so each pass has to sort anew. Ciudad has 31 values and Vendedor 17, which
// leaves many ties for the second key: with 100,000 rows, some 3,200 share a city.
void OrdenDeDosClaves(benchmark::State& estado) {
    auto grid = Grid();
    grid->CargarRegistros(Descriptor());
    int n = 0;
    for (auto _ : estado)
        if (!grid->AplicarOrden((++n % 2) ? QStringLiteral("Ciudad Asc,Total Desc") : QStringLiteral("Vendedor Desc,Fecha Asc")) ||
            !Pintar(*grid)) {
            estado.SkipWithError("el orden fue rechazado");
            break;
        }
}

// The text sought changes on each pass: with 100,000 rows it is 99999, then 99998, down to 99001,
// then 100000, and round again.
void Buscar(benchmark::State& estado) {
    auto grid = Grid();
    grid->CargarRegistros(Descriptor());
    int n = 0;
    for (auto _ : estado) {
        grid->BuscarRegistros(QString::number(kFilas - (++n % 1000)));
        if (!Pintar(*grid)) {
            estado.SkipWithError("no se pintó la página");
            break;
        }
    }
}

void ExportarXlsx(benchmark::State& estado) {
    auto grid = Grid();
    grid->CargarRegistros(Descriptor());
    QTemporaryDir carpeta;
    telarin::TablaExportada tabla;
    for (int c = 0; c < 10; ++c) tabla.títulos << QStringLiteral("C%1").arg(c);
    // The cell texts are copied out of the grid before the loop, so the time measured is that of
    // writing the workbook alone.
    for (int r = 0; r < grid->MS()->Filas(); ++r) {
        std::vector<telarin::CeldaExportada> fila;
        for (int c = 0; c < 10; ++c)
            fila.push_back(telarin::CeldaPorClase(grid->MS()->Texto(r, c), c == 3 || c == 4 ? telarin::ClaseExportación::Número
                                                                                            : telarin::ClaseExportación::Texto));
        tabla.filas.push_back(std::move(fila));
    }
    for (auto _ : estado)
        if (!telarin::ExportarDatosExcel(tabla, carpeta.filePath(QStringLiteral("ventas.xlsx"))).correcto) {
            estado.SkipWithError("no se escribió el libro");
            break;
        }
}

}  // namespace

BENCHMARK(CargarHastaPrimeraPágina)->Unit(benchmark::kMillisecond);
BENCHMARK(FiltroDeTitulo)->Unit(benchmark::kMillisecond);
BENCHMARK(OrdenDeDosClaves)->Unit(benchmark::kMillisecond);
BENCHMARK(Buscar)->Unit(benchmark::kMillisecond);
// A single pass, so the workbook is written to a path that does not exist yet; a second pass would
// find the first one's file there.
BENCHMARK(ExportarXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is built, so this has to come first. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    QTemporaryDir carpeta;
    comun::FijarConexiónCompartida(Base(carpeta));
    benchmark::RunSpecifiedBenchmarks();
    // The shared connection is let go while carpeta still exists, since its destructor deletes the
    // folder with the database file.
    comun::FijarConexiónCompartida(nullptr);
    benchmark::Shutdown();
    return 0;
}

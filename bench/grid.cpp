// The editable grid on SQLite: a fill of 5,000 invoice lines with two lookup
// columns (target under 50 ms), and one cell committed through the cell editor
// with its write to the database (target under 1 ms).
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLíneas = 5000;

const QString kColumnas = QStringLiteral(
    "IdProducto|Producto|3000|0|0|2|VistaProductos|IdProducto,NombreProducto||0|0|0||;"
    "IdBodega|Bodega|1500|0|0|2|Bodegas|IdBodega,NombreBodega||0|0|0||;"
    "Cantidad|Cant.|900|1|2|0||||0|0|0||;"
    "Precio|Precio|1300|1|2|0|||Nota|0|0|0||;"
    "Marcar|Marcar|700|2|18|1||||0|0|0||;");
const QString kConsulta = QStringLiteral("SELECT * FROM Lineas ORDER BY Id");

std::shared_ptr<plataforma::Conexión> Base(const QTemporaryDir& carpeta) {
    auto c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("grid.db")));
    c->Ejecutar(QStringLiteral("CREATE TABLE Productos (IdProducto INTEGER PRIMARY KEY, NombreProducto VARCHAR(60))"));
    c->Ejecutar(QStringLiteral("CREATE VIEW VistaProductos AS SELECT IdProducto, NombreProducto FROM Productos"));
    c->Ejecutar(QStringLiteral("CREATE TABLE Bodegas (IdBodega INTEGER PRIMARY KEY, NombreBodega VARCHAR(40))"));
    c->Ejecutar(QStringLiteral("CREATE TABLE Lineas (Id INTEGER PRIMARY KEY, IdProducto INTEGER, IdBodega INTEGER, "
                               "Cantidad NUMERIC(19,4), Precio NUMERIC(19,4), Marcar INTEGER, Nota VARCHAR(40))"));
    plataforma::EnTransacción(*c, [&] {
        for (int i = 1; i <= 800; ++i)
            c->Ejecutar(QStringLiteral("INSERT INTO Productos VALUES (?, ?)"), {i, QStringLiteral("Producto %1").arg(i)});
        for (int i = 1; i <= 12; ++i)
            c->Ejecutar(QStringLiteral("INSERT INTO Bodegas VALUES (?, ?)"), {i, QStringLiteral("Bodega %1").arg(i)});
        for (int i = 1; i <= kLíneas; ++i)
            c->Ejecutar(QStringLiteral("INSERT INTO Lineas VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {i, 1 + i % 800, 1 + i % 12, plataforma::Decimal(i % 7 + 1),
                         plataforma::Decimal::DesdeUnidades(i * 12345LL), i % 2,
                         i % 5 == 0 ? plataforma::Valor(QStringLiteral("nota")) : plataforma::Valor::Nulo()});
    });
    return c;
}

void LlenarCincoMilLíneas(benchmark::State& estado) {
    telarin::GridEditable grid;
    grid.GuardarPropiedades(kColumnas);
    grid.resize(800, 400);
    for (auto _ : estado) {
        grid.LlenarGrid(kConsulta);
        if (grid.CantidadRegistros() != kLíneas || grid.MS()->Texto(kLíneas - 1, 1).isEmpty()) {
            estado.SkipWithError("el llenado no mostró las 5000 líneas con sus búsquedas");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kLíneas);
}

// The commit alone: the editor is put over a cell of the last row untimed; the
// timed part is the finishing key (Down past the last row, which stores the cell
// without moving) and the write of the row.
void GrabarCelda(benchmark::State& estado) {
    telarin::GridEditable grid;
    grid.GuardarPropiedades(kColumnas);
    grid.resize(800, 400);
    grid.show();
    grid.LlenarGrid(kConsulta);
    long long n = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        grid.MS()->FijarCelda(kLíneas - 1, int(n % 2) + 2);
        grid.ClicCelda();
        grid.Txt()->setText(plataforma::Valor(QString::number(++n % 90 + 1)));
        estado.ResumeTiming();
        grid.TeclaMovimiento(QStringLiteral("40"));
        if (!grid.GrabarRegistros() || grid.Registros()->HayCambios()) {
            estado.SkipWithError("la escritura fue rechazada");
            break;
        }
    }
}

}  // namespace

BENCHMARK(LlenarCincoMilLíneas)->Unit(benchmark::kMillisecond);
BENCHMARK(GrabarCelda)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toUtf8());  // the grid's theme reads leave the user's settings alone
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;  // a refused write must not open a window
    QTemporaryDir carpeta;
    comun::FijarConexiónCompartida(Base(carpeta));
    benchmark::RunSpecifiedBenchmarks();
    comun::FijarConexiónCompartida(nullptr);
    benchmark::Shutdown();
    return 0;
}

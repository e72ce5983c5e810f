// The document editors on documents of 200 and 2,000 lines: the sales
// invoice and the basic purchase opened to their first painted page and a
// unit price typed into a line (written at once, the line and the totals
// recomputed), the invoice saved and posted, and one line written by a
// statement (the header's totals kept by the triggers) in an invoice of 10
// and of 2,000 lines. Goals on SQLite: a 200-line document opened under
// 30 ms, a line edited under 2 ms, an edit at 2,000 lines within 1.5 times
// one at 200, a line written costing the same at 10 and at 2,000 lines, and
// a save with its posting under 50 ms. The same runs on PostgreSQL when the
// test cluster is named (ORBELIA_PG_HOST, ORBELIA_PG_PORT, ORBELIA_PG_USER);
// there `viajes` is the round trips of one iteration. Goals on PostgreSQL: a
// 200-line document opened under 30 ms and a line edited under 2 ms.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "basedatos/documentos/asientos.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/viajes_servidor.h"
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

// The documents' sizes: in CI's short run, 20 and 40 lines.
int Líneas(int normal) { return banco::Corto() ? (normal >= 2000 ? 40 : 20) : normal; }

QString NombrePostgreSQL() { return QStringLiteral("bench_editores_%1").arg(QCoreApplication::applicationPid()); }

// An invoice of `líneas` lines: VAT and 8 % lines, some with a discount.
QString NuevaFactura(plataforma::Conexión& c, int líneas) {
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
        for (int i = 0; i < líneas; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                      "IvaPorcentaje, Descuento) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                       {id.toLongLong(), 1 + i % 5, 1 + i % 4, Decimal(1000 + 37 * i),
                        *Decimal::Leer(i % 3 == 0 ? QStringLiteral("0.08") : QStringLiteral("0.19")),
                        *Decimal::Leer(i % 5 == 0 ? QStringLiteral("0.1") : QStringLiteral("0"))});
    });
    return id;
}

// A purchase of `líneas` lines with a source and a VAT withholding row.
QString NuevaCompra(plataforma::Conexión& c, int líneas) {
    static int número = 0;
    ++número;
    QString id;
    plataforma::EnTransacción(c, [&] {
        id = c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, IdUsuario, "
                                                    "FacturarIVA, FechaCompra) VALUES (?, ?, 1, 1, 1, ?)"),
                                     {QStringLiteral("OC01%1").arg(número, 8, 10, QLatin1Char('0')),
                                      QStringLiteral("%1").arg(número, 6, 10, QLatin1Char('0')), QDate::currentDate()},
                                     QStringLiteral("IdCompra"))
                 .TextoInvariante();
        for (int i = 0; i < líneas; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                      "IvaPorcentaje, Descuento, UnidadesxEmpaque) VALUES (?, 1, ?, ?, ?, ?, ?, 1)"),
                       {id.toLongLong(), 1 + i % 5, 1 + i % 4, Decimal(1500 + 41 * i),
                        *Decimal::Leer(i % 3 == 0 ? QStringLiteral("0.05") : QStringLiteral("0.19")),
                        *Decimal::Leer(i % 5 == 0 ? QStringLiteral("0.1") : QStringLiteral("0"))});
        c.Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) VALUES "
                                  "(?, 3, 1000, 0.025), (?, 9, 500, 0.15)"),
                   {id.toLongLong(), id.toLongLong()});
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
    c->Ejecutar(QStringLiteral("DELETE FROM Retenciones_FE WHERE IdRetencion IN (3, 9)"));
    c->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                               "VALUES (3, 'Retención en la fuente', 0.025, 1000, 1), (9, 'Retención de IVA', 0.15, 500, 5)"));
    return bases[motor] = c;
}

void Preparar(Motor motor) {
    comun::FijarConexiónCompartida(Base(motor));
    comun::VariablesSesión& s = comun::VariablesBaseria();
    s.IdUsuario = QStringLiteral("1");
    s.IdEmpresa = 1;
    s.CifrasDocumentos = QStringLiteral("6");
    s.AplicarRetenciónCompras = QStringLiteral("1");
}

// The two editors measured: the document each opens, and the grid column and
// line field of its unit price.
enum class Editor { Factura, Compra };

std::unique_ptr<baseria::editores::MarcoDocumento> NuevoEditor(Editor e) {
    if (e == Editor::Factura) return std::make_unique<baseria::ventas::SubFactura>();
    return std::make_unique<baseria::compras::SubCompra_Basica>();
}

QString NuevoDocumento(Editor e, Motor motor, int líneas) {
    return e == Editor::Factura ? NuevaFactura(*Base(motor), líneas) : NuevaCompra(*Base(motor), líneas);
}

void AbrirEditor(baseria::editores::MarcoDocumento& f, Editor e, const QString& id) {
    // The purchase editor opens its withholdings first (its own Abrir).
    if (e == Editor::Compra) static_cast<baseria::compras::SubCompra_Basica&>(f).Abrir(id, 0, 0);
    else static_cast<baseria::ventas::SubFactura&>(f).Abrir(id, 0, 0);
}

int ColumnaPrecio(const baseria::editores::MarcoDocumento& f) {
    const QStringList columnas = f.Descripción().columnas.split(u';');
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].section(u'|', 0, 0) == QLatin1String("PrecioUnidad")) return i;
    return -1;
}

// The round trips the shared connection made since `antes`.
long long Viajes(Motor motor, long long antes = 0) { return plataforma::ViajesAlServidor(*Base(motor)) - antes; }

void ContarViajes(benchmark::State& state, long long viajes) {
    state.counters["viajes"] = benchmark::Counter(double(viajes), benchmark::Counter::kAvgIterations);
}

// Open to the first painted page.
void Abrir(benchmark::State& state, Editor e, Motor motor) {
    Preparar(motor);
    const int líneas = Líneas(int(state.range(0)));
    const QString id = NuevoDocumento(e, motor, líneas);
    long long viajes = 0;
    for (auto _ : state) {
        const long long antes = Viajes(motor);
        auto f = NuevoEditor(e);
        AbrirEditor(*f, e, id);
        f->show();
        const QImage página = f->grab().toImage();
        benchmark::DoNotOptimize(página.width());
        if (f->MS->CantidadRegistros() != líneas) state.SkipWithError("lines missing");
        f->hide();
        state.PauseTiming();
        viajes += Viajes(motor, antes);
        f.reset();  // leaving gives the mark back
        state.ResumeTiming();
    }
    ContarViajes(state, viajes);
}

// A unit price typed into a line and written at once, the line and the totals
// recomputed.
void Editar(benchmark::State& state, Editor e, Motor motor) {
    Preparar(motor);
    const int líneas = Líneas(int(state.range(0)));
    const QString id = NuevoDocumento(e, motor, líneas);
    auto f = NuevoEditor(e);
    AbrirEditor(*f, e, id);
    const int columna = ColumnaPrecio(*f);
    if (columna < 0) {
        state.SkipWithError("no price column");
        return;
    }
    int i = 0;
    const long long antes = Viajes(motor);
    for (auto _ : state) {
        const int fila = (i * 7) % líneas;
        f->MS->MS()->FijarCelda(fila, columna);
        f->MS->ClicCelda();
        f->MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(Decimal(2000 + i)));
        emit f->MS->CambioColumna(fila, columna, QString::number(2000 + i));
        if (!f->MS->GrabarRegistros()) state.SkipWithError("not written");
        benchmark::DoNotOptimize(f->Totales().back());
        ++i;
    }
    ContarViajes(state, Viajes(motor, antes));
}

// One line's price written by a statement: the header's totals follow it.
void EscribirLínea(benchmark::State& state, Motor motor) {
    Preparar(motor);
    const int líneas = int(state.range(0)) >= 2000 ? Líneas(2000) : int(state.range(0));
    plataforma::Conexión& c = *Base(motor);
    const QString id = NuevaFactura(c, líneas);
    std::vector<long long> números;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura = ?"),
                                               {id.toLongLong()});
         !r.Fin(); r.MoverSiguiente())
        números.push_back(r.Campo(0).Entero());
    int i = 0;
    for (auto _ : state) {
        c.Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET PrecioUnidad = ? WHERE Número = ?"),
                   {Decimal(3000 + i), números[std::size_t(i) % números.size()]});
        ++i;
    }
}

// The header written and the invoice posted, in one transaction.
void GrabarYPublicar(benchmark::State& state, Motor motor) {
    Preparar(motor);
    const QString id = NuevaFactura(*Base(motor), Líneas(200));
    int i = 0;
    long long viajes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<baseria::ventas::SubFactura>();
        f->Abrir(id, 0, 0);
        f->Txt[baseria::ventas::kObservaciones]->setText(Valor(QStringLiteral("Grabación %1").arg(++i)));
        const long long antes = Viajes(motor);
        state.ResumeTiming();
        f->Operación(1);
        state.PauseTiming();
        viajes += Viajes(motor, antes);
        if (!f->Cerrada()) state.SkipWithError("not saved");
        f.reset();
        state.ResumeTiming();
    }
    ContarViajes(state, viajes);
}

void Registrar(Motor motor, const char* nombre) {
    const std::string m = nombre;
    auto ms = [](benchmark::internal::Benchmark* b) { return b->Unit(benchmark::kMillisecond); };
    ms(benchmark::RegisterBenchmark(("AbrirFactura/" + m).c_str(), Abrir, Editor::Factura, motor))->Arg(200)->Arg(2000);
    ms(benchmark::RegisterBenchmark(("EditarFactura/" + m).c_str(), Editar, Editor::Factura, motor))->Arg(200)->Arg(2000);
    ms(benchmark::RegisterBenchmark(("AbrirCompra/" + m).c_str(), Abrir, Editor::Compra, motor))->Arg(200)->Arg(2000);
    ms(benchmark::RegisterBenchmark(("EditarCompra/" + m).c_str(), Editar, Editor::Compra, motor))->Arg(200)->Arg(2000);
    ms(benchmark::RegisterBenchmark(("EscribirLínea/" + m).c_str(), EscribirLínea, motor))->Arg(10)->Arg(2000);
    ms(benchmark::RegisterBenchmark(("GrabarYPublicar/" + m).c_str(), GrabarYPublicar, motor));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;  // a refused save must not open a window
    Registrar(Motor::SQLite, "sqlite");
    const bool postgresql = !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST");
    if (postgresql) Registrar(Motor::PostgreSQL, "postgresql");
    else std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchmark::ClearRegisteredBenchmarks();
    // Every connection closes before the database is dropped.
    comun::FijarConexiónCompartida(nullptr);
    Bases().clear();
    if (postgresql && !banco::BorrarBasePostgreSQL(NombrePostgreSQL())) return 1;
    return 0;
}

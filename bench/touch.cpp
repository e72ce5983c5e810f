// The touch ticket on SQLite: reloading a ticket of 50 lines (target 5 ms); a
// pad press added to a table's account through the database procedure and shown
// on its ticket of 20 lines (target 10 ms); the add-one of a dish with three
// recipe components, its exits rescaled and the ticket reloaded (target 2 ms).
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;
using plataforma::Valor;

// The result of Leer is dereferenced unchecked, so t must be a well-formed number such as "0.25".
Valor Dec(const char* t) { return Valor(*plataforma::Decimal::Leer(QString::fromLatin1(t))); }

// Runs once, after the demo data is loaded, and writes the fixed ids the three benchmarks rely on:
// user 1, cash closing 50 and invoices 0 and 900.
void Preparar(Conexión& c) {
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (50, 1, 0)"));
        // An UPDATE, not an INSERT: the row of invoice 0 has to exist already, or this changes
        // nothing.
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET AplicarIva = 1 WHERE IdFactura = 0"));
        // The pending order of user 1: 50 lines.
        for (int i = 0; i < 50; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, "
                                      "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, Descuento) VALUES (0, 1, ?, ?, ?, ?, ?, 0)"),
                       {1 + i % 9, 1 + i % 3, Dec("12500"), Dec(i % 2 ? "0.19" : "0"), Dec(i % 2 ? "0" : "0.08")});
        // A dish of three components on invoice 900, one line with its exits.
        c.Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, AplicarIva, IdCliente) VALUES (900, 1, 3)"));
        // One unit of dish 3 takes 0.25 of product 1, 2 of product 2 and 1.5 of product 9.
        c.Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES "
                                  "(3, 1, ?), (3, 2, 2), (3, 9, ?)"),
                   {Dec("0.25"), Dec("1.5")});
        // The generated Número is kept because the exits point to their sale line through
        // NúmeroVenta.
        const long long n = c.InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, "
                                                "PrecioUnidad) VALUES (900, 1, 3, 1, ?)"),
                                 {Dec("32000")}, QStringLiteral("Número"))
                                 .Entero();
        // The same three products as in the recipe; each exit starts at quantity 1, not at the
        // recipe's figure.
        for (int k : {1, 2, 9})
            c.Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (NúmeroVenta, IdProducto, Cantidad) VALUES (?, ?, 1)"),
                       {n, k});
    });
}

// Sets process-wide state: the ticket and the procedure are given no connection or user, so each
// benchmark calls this before creating its widgets. User 1 is the one Preparar writes its rows
// for.
void Sesion(std::shared_ptr<Conexión> c) {
    comun::FijarConexiónCompartida(c);
    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
}

void RecargarTicket50(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    Sesion(c);
    vendora::touch::FacturaPunto f;
    f.resize(460, 640);
    f.LLenarFactura(QStringLiteral("0"));
    // Without this check a ticket that failed to load would still give a time, and a misleadingly
    // short one.
    if (f.CantidadRegistros() != 50) {
        estado.SkipWithError("the ticket does not hold 50 lines");
        return;
    }
    for (auto _ : estado) f.LlenarDetalle();
}

// The library may call this function several times while it settles the number of iterations, so
// the setup first removes what an earlier call left on table 5.
void PulsacionAlTicket20(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    Sesion(c);
    // Table 5's account with 20 lines, through the procedure (each run starts afresh).
    const QString deLaMesa = QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura IN "
                                            "(SELECT IdFactura FROM Facturas WHERE IdMesa = 5)");
    // The exits go first: they are found through the sale lines, which the next statement deletes.
    c->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta IN (") + deLaMesa + QStringLiteral(")"));
    c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número IN (") + deLaMesa + QStringLiteral(")"));
    QString cuenta;
    // Products cycle through 1 to 9: i = 0 gives 1, i = 8 gives 9, i = 9 gives 1 again and i = 19
    // gives 2. The account id returned by the last call is kept for the cleanup below.
    for (int i = 0; i < 20; ++i) cuenta = AgregarProductoPuntoVenta(short(1 + i % 9), 5, QString(), 50, QString());
    vendora::touch::ProductosTouchscreen pad;
    pad.resize(600, 500);
    pad.CrearDepartamento(0, QStringLiteral("2"), QStringLiteral("PLATOS FUERTES"));
    vendora::touch::FacturaPunto f;
    f.resize(460, 640);
    // With no context object the lambda runs directly in the emitting call, so adding the dish and
    // reloading the ticket both count in the time of the press.
    QObject::connect(&pad, &vendora::touch::ProductosTouchscreen::AgregarRegistro,
                     [&](const QString&, const QString& id, unsigned char) {
                         const QString nueva = AgregarProductoPuntoVenta(short(id.toInt()), 5, QString(), 50, QString());
                         f.LLenarFactura(nueva);
                     });
    for (auto _ : estado) {
        pad.ActualizarBorrado();
        pad.Pagina(0)->Presionar(0);
        estado.PauseTiming();
        // 20 lines from the setup plus the one just pressed; another count means the press was
        // lost or an earlier one was not undone.
        if (f.CantidadRegistros() != 21) {
            estado.SkipWithError(qPrintable(QStringLiteral("the press did not reach the ticket: %1 lines, account %2").arg(f.CantidadRegistros()).arg(cuenta)));
            break;
        }
        // Undoes the press outside the measured time, so that each iteration starts from 20 lines.
        // The exits must go before the line: once it is deleted, MAX(Número) would name the line
        // before it.
        c->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta = "
                                   "(SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?)"),
                    {cuenta.toInt()});
        c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = "
                                   "(SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?)"),
                    {cuenta.toInt()});
        estado.ResumeTiming();
    }
}

// Nothing sets the quantity back, so it keeps growing from one iteration, and one call, to the
// next.
void SumarCantidadTresComponentes(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    Sesion(c);
    vendora::touch::FacturaPunto f;
    f.resize(460, 640);
    f.LLenarFactura(QStringLiteral("900"));
    for (auto _ : estado) f.SumarCantidad();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the library's own flags out of argc and argv.
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();
    std::shared_ptr<Conexión> sqlite;
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        basedatos::CargarDatosDemo(*sqlite);
        Preparar(*sqlite);
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    // The extra argument is stored with the benchmark and passed on to the function, so all three
    // share one connection and one database.
    benchmark::RegisterBenchmark("RecargarTicket50/sqlite", RecargarTicket50, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PulsacionAlTicket20/sqlite", PulsacionAlTicket20, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SumarCantidadTresComponentes/sqlite", SumarCantidadTresComponentes, sqlite)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comun::FijarConexiónCompartida(nullptr);
    // Only the first collected message is printed, as a hint that a benchmark hit a failure; the
    // exit status stays 0.
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

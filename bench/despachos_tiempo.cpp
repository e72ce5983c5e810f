// The dispatch and timed-service screens on SQLite: reloading 200 open service
// orders with their time column, and the list of those about to end (target
// 5 ms); a product added on the dispatch screen to an invoice of 20 lines, with
// its line, the totals and the parked accounts repainted (target 10 ms).
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/controles/factura_base.h"
#include "vendora/despachos/p_ventas_despachos.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/tiempo/p_venta_control_tiempo.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;

// Must run before a screen is built, since it sets the shared connection, the user and the
// company. User 1 and company 0 are also what the invoices inserted below carry.
void Sesión(std::shared_ptr<Conexión> c) {
    comun::FijarConexiónCompartida(c);
    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
    comun::VariablesVendora().IdEmpresa = 0;
}

// An open cash day for today, so that the screens open without asking.
void AbrirDía(Conexión& c) {
    // Closing every earlier row first leaves today's as the only one with IdEstado 0, even when a
    // benchmark function is entered again.
    c.Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1"));
    c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 1, 1, 0)"),
               {QDate::currentDate()});
}

constexpr int kOrdenes = 200;
// One order in ten of kOrdenes, by the `i % 10 == 0` case below; the two constants and that test
// change together.
constexpr int kPorTerminar = 20;  // exits from 10 minutes ago to 3 from now

// The library may call this function several times while it settles the iteration count, so the
// setup deletes the old orders and each call starts from exactly 200.
void RecargarOrdenes200(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    Sesión(c);
    AbrirDía(*c);
    plataforma::EnTransacción(*c, [&] {
        c->Ejecutar(QStringLiteral("DELETE FROM ServiciosDetalles"));
        c->Ejecutar(QStringLiteral("DELETE FROM Servicios"));
        const QDateTime ahora = QDateTime::currentDateTime();
        for (int i = 0; i < kOrdenes; ++i) {
            // Every tenth order ends within 3 minutes (or has ended); the
            // others have one to three hours left.
            const int falta = i % 10 == 0 ? (i / 10) % 13 - 10 : 60 + i % 120;
            // i = 0 gives an exit 9.5 minutes ago, i = 120 (12 % 13 - 10 = 2) one 2.5 minutes
            // ahead. HH:mm drops the seconds: at 10:00:10 the second is 10:02:40, stored as 10:02.
            // The date comes from the same shifted moment, so it stays right past midnight.
            const QDateTime entrada = ahora.addSecs(-3600), salida = ahora.addSecs(qint64(falta) * 60 + 30);
            c->Ejecutar(QStringLiteral("INSERT INTO Servicios (IdFactura, CódigoFactura, IdCliente, FechaEntrada, HoraEntrada, "
                                       "FechaSalida, HoraSalida, OrdenIngreso, IdEstado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                        {QStringLiteral("SE%1").arg(i + 1, 6, 10, QLatin1Char('0')), QString::number(i + 1), 3 + i % 9,
                         entrada.date(), entrada.time().toString(QStringLiteral("HH:mm")), salida.date(),
                         salida.time().toString(QStringLiteral("HH:mm")), i + 1});
        }
    });
    vendora::P_Venta_ControlTiempo w;
    w.resize(1600, 900);
    w.AbrirPunto(false);
    // Stopped so that no tick of the screen's timer can add work to the figures.
    w.Timer1()->stop();
    for (auto _ : estado) {
        w.RecargarOrdenes();
        w.RecargarSalir();
        estado.PauseTiming();
        // Checked with the clock paused: a list that came back short would be fast and mean
        // nothing.
        if (w.MsServicios()->CantidadRegistros() != kOrdenes || w.MsSalir()->CantidadRegistros() != kPorTerminar) {
            estado.SkipWithError(qPrintable(QStringLiteral("lists of %1 and %2 rows")
                                                .arg(w.MsServicios()->CantidadRegistros())
                                                .arg(w.MsSalir()->CantidadRegistros())));
            break;
        }
        estado.ResumeTiming();
    }
    c->Ejecutar(QStringLiteral("DELETE FROM Servicios"));
}

void ProductoAFactura20(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    Sesión(c);
    AbrirDía(*c);
    // The demo's open table accounts are closed; six parked accounts with
    // their orders give the account buttons totals to show.
    c->Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE SwRegistrar = 0 AND IdFactura > 0"));
    QString cuentas;
    // This loop writes six parked accounts and nine entries of 0; five more follow it, 20 in all,
    // each closed by a bar.
    for (int n = 1; n <= 15; ++n) {
        if (n > 6) {
            cuentas += QStringLiteral("0|");
            continue;
        }
        const long long id = c->InsertarDevolviendoId(
                                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdMesa, IdCliente, "
                                                 "IdVendedor, IdUsuario, IdEmpresa, SwRegistrar, IdEstado, SwPuntoVenta, "
                                                 "Observaciones, IdDespachado, AplicarIva) "
                                                 "VALUES ('*', '*', ?, 3, 1, 1, 0, 0, 0, 1, ?, 11, 0)"),
                                  {n, QStringLiteral("PLA%1").arg(n)}, QStringLiteral("IdFactura"))
                                  .Entero();
        c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                                   "VALUES (?, 2, 1, 12000, 1)"),
                    {id});
        ::AjustarTotales(QString::number(id), 1);
        // The entry repeats the 11 and the PLA text stored in the invoice as IdDespachado and
        // Observaciones, so both places must keep the same values.
        cuentas += QStringLiteral("11;PLA%1;LUIS|").arg(n);
    }
    cuentas += QStringLiteral("0|").repeated(5);
    // Saved under the user id that Sesión sets, and before the window is built, so that the
    // accounts are in place when it opens.
    plataforma::GuardarAjuste(vendora::AplicaciónCuentas(QStringLiteral("1")), QStringLiteral("Variables"),
                              QStringLiteral("InfCuentas"), cuentas);
    vendora::P_Ventas_despachos w;
    w.resize(1600, 900);
    w.AbrirPunto(false);
    const char* const códigos[] = {"001", "002", "101", "103", "201", "202", "203", "301"};
    // Twenty additions over eight codes: the first four go in three times, the others twice. The
    // check below wants 20 lines, so a repeated code has to make its own line.
    for (int i = 0; i < 20; ++i) w.AgregarProductoDespacho(QString::fromLatin1(códigos[i % 8]), QStringLiteral("0"));
    const QString factura = w.Factura()->IdFactura();
    const int líneas = w.Factura()->Ms()->CantidadRegistros();
    // toLongLong gives 0 for text that is not a number, so an invoice without a real id also stops
    // here.
    if (factura.toLongLong() <= 0 || líneas != 20) {
        estado.SkipWithError(qPrintable(QStringLiteral("the invoice was not made: %1, %2 lines").arg(factura).arg(líneas)));
        return;
    }
    for (auto _ : estado) {
        w.AgregarProductoDespacho(QStringLiteral("101"), QStringLiteral("0"));
        estado.PauseTiming();
        if (w.Factura()->Ms()->CantidadRegistros() != líneas + 1) {
            estado.SkipWithError("the product did not reach the invoice");
            break;
        }
        // Undoes the addition, untimed, so that the next iteration starts from 20 lines again.
        // This delete goes first because it finds the added line as the invoice's highest Número;
        // once that line is gone, MAX would point to an older one.
        c->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta = "
                                   "(SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?)"),
                    {factura.toLongLong()});
        c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = "
                                   "(SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?)"),
                    {factura.toLongLong()});
        ::AjustarTotales(factura, 1);
        // The deletes went straight to the database, so the grid is reloaded or its count would
        // stay at 21.
        w.Factura()->LlenarDetalle();
        estado.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    // Set before QApplication is constructed, which is when Qt reads it; a platform already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    // Nobody answers dialogs during a run, so one handed to this driver is rejected.
    baseria::ConductorModal conductor([](QDialog& d) { d.reject(); });
    baseria::AbridorTemporal base(QStringLiteral("BaseCaja"), [](const QStringList&) { return QStringLiteral("0"); });
    basedatos::RegistrarProcedimientosYFunciones();
    std::shared_ptr<Conexión> sqlite;
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        basedatos::CargarDatosDemo(*sqlite);
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("RecargarOrdenes200/sqlite", RecargarOrdenes200, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProductoAFactura20/sqlite", ProductoAFactura20, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comun::FijarConexiónCompartida(nullptr);
    // Only the first message caught during the run is printed, and the exit code stays 0.
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

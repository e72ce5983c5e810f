// The restaurant screen: a dish pressed on the pad of an open table (10 dishes),
// added through the database procedure, shown on the ticket panel and the
// table's tile repainted with the floor's states (target 10 ms); and the ticket
// panel's reload alone (its grid reads the lines and the table's columns from
// the catalogue, kept per connection). On SQLite, and on PostgreSQL when
// ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER) name a server; its
// benchmark database is created and dropped here.
#include "banco.h"
#include "baseria/formularios/modal.h"
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/restobar/p_venta_restobar.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

using plataforma::Conexión;

// The screen open on table 5 with an account of 10 dishes; nullptr (and the
// benchmark skipped with the reason) when it did not open.
std::unique_ptr<vendora::P_Venta_Restobar> PantallaConCuenta(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    comun::FijarConexiónCompartida(c);
    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
    c->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1"));
    c->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 1, 1, 0)"),
                {QDate::currentDate()});
    baseria::ConductorModal conductor([](QDialog&) {});  // the open-day reminder
    auto pantalla = std::make_unique<vendora::P_Venta_Restobar>();
    vendora::P_Venta_Restobar& p = *pantalla;
    p.resize(1600, 900);
    if (!p.AbrirPunto(false)) {
        estado.SkipWithError("the screen did not open");
        return nullptr;
    }
    emit p.Salones(0)->Cmd(4)->Click();  // MESA 5
    for (int i = 0; i < 10; ++i) emit p.LstProductos()->AgregarRegistro(QString(), QString::number(1 + i % 9), 0);
    const long long cuenta = p.IdFactura().toLongLong();
    if (cuenta <= 0 || p.Factura()->CantidadRegistros() < 10) {
        estado.SkipWithError(qPrintable(QStringLiteral("the table's account was not made: %1, %2 lines, table %3")
                                            .arg(cuenta)
                                            .arg(p.Factura()->CantidadRegistros())
                                            .arg(p.MesaActual())));
        return nullptr;
    }
    return pantalla;
}

void PlatoAMesaAbierta(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    auto pantalla = PantallaConCuenta(estado, c);
    if (!pantalla) return;
    vendora::P_Venta_Restobar& p = *pantalla;
    vendora::PuntoVentaSalones* salón = p.Salones(0);
    const long long cuenta = p.IdFactura().toLongLong();
    const int líneas = p.Factura()->CantidadRegistros();
    for (auto _ : estado) {
        emit p.LstProductos()->AgregarRegistro(QString(), QStringLiteral("3"), 0);
        salón->ActualizarMesas();
        estado.PauseTiming();
        if (p.Factura()->CantidadRegistros() != líneas + 1) {
            estado.SkipWithError("the dish did not reach the ticket");
            break;
        }
        c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = "
                                   "(SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?)"),
                    {cuenta});
        p.Factura()->LlenarDetalle();
        estado.ResumeTiming();
    }
    // The account goes, so that the next benchmark opens the table anew.
    c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ?"), {cuenta});
    c->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {cuenta});
}

// The ticket panel read again, as after every dish added (10 lines).
void RecargarTicket(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    auto pantalla = PantallaConCuenta(estado, c);
    if (!pantalla) return;
    const long long cuenta = pantalla->IdFactura().toLongLong();
    for (auto _ : estado) {
        pantalla->Factura()->LlenarDetalle();
        if (pantalla->Factura()->CantidadRegistros() != 10) {
            estado.SkipWithError("the ticket does not show the account's 10 lines");
            break;
        }
    }
    c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ?"), {cuenta});
    c->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {cuenta});
}

QString NombreBasePostgreSQL() { return QStringLiteral("banco_restobar_%1").arg(QCoreApplication::applicationPid()); }

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();
    std::shared_ptr<Conexión> sqlite, postgresql;
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        basedatos::CargarDatosDemo(*sqlite);
        if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
            postgresql = banco::BasePostgreSQLNueva(NombreBasePostgreSQL());
            basedatos::CrearOActualizarEsquema(*postgresql);
            basedatos::CargarDatosDemo(*postgresql);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    for (const auto& [nombre, c] : {std::pair{"sqlite", sqlite}, std::pair{"postgresql", postgresql}}) {
        if (!c) {
            std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
            continue;
        }
        benchmark::RegisterBenchmark((std::string("PlatoAMesaAbierta/") + nombre).c_str(), PlatoAMesaAbierta, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("RecargarTicket_10lineas/") + nombre).c_str(), RecargarTicket, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comun::FijarConexiónCompartida(nullptr);
    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    sqlite.reset();
    if (postgresql) {
        postgresql.reset();
        if (!banco::BorrarBasePostgreSQL(NombreBasePostgreSQL())) return 1;
    }
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

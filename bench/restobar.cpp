// The restaurant screen on SQLite: a dish pressed on the pad of an open table
// (10 dishes), added through the database procedure, shown on the ticket panel
// and the table's tile repainted with the floor's states (target 10 ms).
#include "baseria/formularios/modal.h"
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "telarin/mesas/mesas.h"
#include "vendora/punto_venta_salones.h"
#include "vendora/restobar/p_venta_restobar.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;

void PlatoAMesaAbierta(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    comun::FijarConexiónCompartida(c);
    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
    c->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1"));
    c->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 1, 1, 0)"),
                {QDate::currentDate()});
    baseria::ConductorModal conductor([](QDialog&) {});  // the open-day reminder
    vendora::P_Venta_Restobar p;
    p.resize(1600, 900);
    if (!p.AbrirPunto(false)) {
        estado.SkipWithError("the screen did not open");
        return;
    }
    vendora::PuntoVentaSalones* salón = p.Salones(0);
    emit salón->Cmd(4)->Click();  // MESA 5
    for (int i = 0; i < 10; ++i) emit p.LstProductos()->AgregarRegistro(QString(), QString::number(1 + i % 9), 0);
    const long long cuenta = p.IdFactura().toLongLong();
    const int líneas = p.Factura()->CantidadRegistros();
    if (cuenta <= 0 || líneas < 10) {
        estado.SkipWithError(qPrintable(QStringLiteral("the table's account was not made: %1, %2 lines, table %3")
                                            .arg(cuenta)
                                            .arg(p.Factura()->CantidadRegistros())
                                            .arg(p.MesaActual())));
        return;
    }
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
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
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
    benchmark::RegisterBenchmark("PlatoAMesaAbierta/sqlite", PlatoAMesaAbierta, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comun::FijarConexiónCompartida(nullptr);
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

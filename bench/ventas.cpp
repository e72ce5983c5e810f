// The keyboard sale screen on SQLite: a product added by its code to a sale of
// 30 lines, with the lines recomputed and totalled (target 5 ms); one keystroke
// of the search by name over 20,000 products (target 20 ms).
#include "basedatos/basedatos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/pagos/registro_pagos.h"
#include "vendora/ventas/ventas_directas.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using plataforma::Conexión;
using plataforma::Valor;

// Adds codes B0 to B19999 inside one transaction, since SQLite would otherwise commit each of the
// 20,000 inserts separately. The schema must exist before this runs.
void Preparar(Conexión& c) {
    plataforma::EnTransacción(c, [&] {
        for (int i = 0; i < 20000; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioVenta, ListaVentas, "
                                      "Activo, IdEmpaque) VALUES (?, ?, ?, 1, 0, 70)"),
                       {QStringLiteral("B%1").arg(i), QStringLiteral("PRODUCTO DE BANCO %1").arg(i),
                        Valor(*plataforma::Decimal::Leer(QStringLiteral("1500")))});
        // The search reads the schema's own product view (ProductosConsulta).
    });
}

// Fills one sale to 30 lines off the clock, checks it, then times one more product per iteration.
// Codes 001 and 002 are not among those Preparar writes, so they must already be in the database.
void AgregarProductoVenta30(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    // Each run starts a sale of its own (the screen takes up an unregistered one).
    c->Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdUsuario = 1 AND SwRegistrar = 0"));
    vendora::ventas::P_VentasDirectas p;
    p.resize(1280, 800);
    p.AbrirPunto(false);
    // The same code is added thirty times and each addition has to make its own line, or the count
    // check below stops the run.
    for (int i = 0; i < 30; ++i) p.AgregarProductoVenta(QStringLiteral("001"));
    const long long id = p.IdDocumento().toLongLong();
    // The stored count is read only on a mismatch, so the message can tell lines missing from the
    // grid from lines never written.
    if (p.MS()->CantidadRegistros() != 30) {
        const long long enBase =
            c->Consultar(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?"), {id}).Campo(0).Entero();
        estado.SkipWithError(qPrintable(QStringLiteral("the sale does not hold 30 lines: %1 shown, %2 stored, sale %3")
                                            .arg(p.MS()->CantidadRegistros())
                                            .arg(enBase)
                                            .arg(id)));
        // SkipWithError does not leave the function, so the return keeps the timed loop from
        // starting on a wrong sale.
        return;
    }
    for (auto _ : estado) {
        p.AgregarProductoVenta(QStringLiteral("002*3"));
        // The stored line with the highest Número is deleted off the clock, so additions do not
        // pile up in the table from one iteration to the next.
        estado.PauseTiming();
        c->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = "
                                   "(SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?)"),
                    {id});
        estado.ResumeTiming();
    }
}

void BusquedaPorNombre20000(benchmark::State& estado, std::shared_ptr<Conexión>) {
    vendora::ventas::P_VentasDirectas p;
    p.resize(1280, 800);
    p.AbrirPunto(false);
    p.Tecla(113);  // by name
    int i = 0;
    for (auto _ : estado) {
        // The text changes at every pass and repeats after 100: i = 0 gives "BANCO 10" and i = 42
        // gives "BANCO 142", which occurs in "PRODUCTO DE BANCO 142" and "PRODUCTO DE BANCO 1420".
        const QString texto = QStringLiteral("BANCO 1%1").arg(i++ % 100);
        p.TxtComandos()->setText(texto);
        p.CambioComandos(texto);
    }
    // Checked after the loop, so it judges the last text searched and adds nothing to the measured
    // time.
    if (p.MsBuscar()->CantidadRegistros() == 0) estado.SkipWithError("the search found nothing");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    // Qt chooses its platform plugin while QApplication is constructed, so this must come first; a
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    // Rejects the dialog it is handed, so that no run waits for a user.
    baseria::ConductorModal conductor([](QDialog& d) { d.reject(); });
    basedatos::RegistrarProcedimientosYFunciones();
    RegistrarPantallasPagos();
    baseria::AbridorTemporal base(QStringLiteral("BaseCaja"), [](const QStringList&) { return QStringLiteral("0"); });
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
    // The benchmarks receive this same connection, so their own SQL and the helpers on the shared
    // connection work on one database.
    comun::FijarConexiónCompartida(sqlite);
    // Must agree with the IdUsuario = 1 in the UPDATE that closes the previous sale.
    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
    benchmark::RegisterBenchmark("AgregarProductoVenta30/sqlite", AgregarProductoVenta30, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BusquedaPorNombre20000/sqlite", BusquedaPorNombre20000, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comun::FijarConexiónCompartida(nullptr);
    return 0;
}

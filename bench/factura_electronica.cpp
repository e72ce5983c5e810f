// Building and checking the ten record blocks of an invoice of 50 lines on
// SQLite (a file database with the schema): the reads of the views and the
// builders, then the layer's block checker.
#include "basedatos/basedatos.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/factura_electronica.h"
#include "vendora/electronica/dfactura.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills a new database with one invoice whose fixed ids, invoice 1 and client 40, are the ones the
// benchmark asks for. The contact and the client share the id 40.
std::shared_ptr<plataforma::Conexión> Base(QTemporaryDir& dir) {
    basedatos::RegistrarProcedimientosYFunciones();
    auto c = plataforma::AbrirSQLite(dir.filePath(QStringLiteral("bench.db")));
    basedatos::CrearOActualizarEsquema(*c);
    c->Ejecutar("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, CorreoElectronico, SwReportar) VALUES "
                "(40, 'Hotel Andes SAS', '900555111', 'compras@andes.co', 1)");
    c->Ejecutar("INSERT INTO Clientes (IdCliente) VALUES (40)");
    c->Ejecutar("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdCliente, FechaFactura, "
                "FechaVencimiento, AplicarIva) VALUES (1, 'FA0000000001', '1', 0, 40, ?, ?, 1)",
                {QDate(2026, 3, 1), QDate(2026, 3, 31)});
    for (int i = 1; i <= 50; ++i) {
        // The product is inserted before the line that refers to it. Each line is 2 x 1500.5 =
        // 3001 before tax and 570.19 of VAT at 0.19, so the 50 lines come to 150,050 and
        // 28,509.50.
        c->Ejecutar("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto) VALUES (?, ?, ?)",
                    {i, QString::number(100 + i), QStringLiteral("PRODUCTO %1").arg(i)});
        c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
                    "VALUES (1, ?, 2, ?, 0.19)",
                    {i, *plataforma::Decimal::Leer(QStringLiteral("1500.5"))});
    }
    return c;
}

void BM_BloquesFactura50Lineas(benchmark::State& estado) {
    // A new directory for each call, so the fixed ids never meet rows of an earlier one. It is
    // declared before the connection and therefore destroyed after it, once the local pointer has
    // let go of the file.
    QTemporaryDir dir;
    plataforma::FijarCarpetaConfiguración(dir.filePath("config"));
    auto c = Base(dir);
    comun::FijarConexiónCompartida(c);
    for (auto _ : estado) {
        const QStringList b = vendora::electronica::BloquesFactura("1", "40");
        // The check is inside the timed part on purpose: the figure covers building and checking.
        // An empty result means that the blocks were accepted.
        if (!plataforma::RevisarBloquesFactura(b).isEmpty()) estado.SkipWithError("bloques rechazados");
        benchmark::DoNotOptimize(b);
    }
    // Drops the shared reference, so that the connection does not outlive this function's
    // directory through it.
    comun::FijarConexiónCompartida(nullptr);
}
BENCHMARK(BM_BloquesFactura50Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

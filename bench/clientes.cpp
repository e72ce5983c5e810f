// The customer chooser over 20,000 customers on SQLite: the lookup by name that
// its list runs when the typing reaches the list's threshold (then the list
// refilters in memory) must stay under 20 ms, and validating a document number
// (look-up, customer row, load of the contact) under 5 ms.
#include "basedatos/basedatos.h"
#include "baseria/contactos/clientes_contactos.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kClientes = 20000;

std::shared_ptr<plataforma::Conexión> Base() {
    static QTemporaryDir carpeta;
    static std::shared_ptr<plataforma::Conexión> c;
    if (c) return c;
    basedatos::RegistrarProcedimientosYFunciones();
    c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("clientes.db")));
    basedatos::CrearOActualizarEsquema(*c);
    const char* nombres[] = {"ANA", "LUIS", "MARTA", "PEDRO", "CAMILA", "JORGE", "SOFIA", "ANDRES"};
    const char* apellidos[] = {"GOMEZ", "DIAZ", "ROJAS", "MORA", "PEÑA", "RUIZ", "LOPEZ", "CASTRO", "VARGAS"};
    plataforma::EnTransacción(*c, [&] {
        for (int i = 1; i <= kClientes; ++i) {
            c->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, IdUsuario, DocNúmero, Empresa, PrimerApellido, "
                                       "Dirección) VALUES (?, 1, ?, ?, ?, 'Calle 1')"),
                        {i + 100, QString::number(10000000 + i), QString::fromUtf8(nombres[i % 8]) + QString::number(i),
                         QString::fromUtf8(apellidos[i % 9])});
            c->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario, DíasFactura) VALUES (?, 1, 30)"), {i + 100});
        }
    });
    return c;
}

void BuscarPorNombre(benchmark::State& state) {
    comun::FijarConexiónCompartida(Base());
    const QString sql = QStringLiteral(
        "SELECT DISTINCT IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención FROM "
        "ClientesConsulta WHERE UPPER(CAST(Empresa AS VARCHAR(4000))) LIKE UPPER(?) ESCAPE '\\' ORDER BY Empresa");
    for (auto _ : state) {
        plataforma::Registros r = comun::LLenarRegistros(sql, {QStringLiteral("%MAR%")});
        benchmark::DoNotOptimize(r.Filas().size());
    }
}
BENCHMARK(BuscarPorNombre)->Unit(benchmark::kMillisecond);

void ValidarDocumento(benchmark::State& state) {
    comun::FijarConexiónCompartida(Base());
    comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
    plataforma::DiálogosDePrueba diálogos;
    int i = 0;
    for (auto _ : state) {
        const QString número = QString::number(10000000 + 1 + (i++ % kClientes));
        auto c = baseria::ValidarDocumentoContacto(número, QStringLiteral("existe"));
        baseria::ValidarCliente(c->id);
        plataforma::Registros r = comun::LLenarRegistros(QStringLiteral("SELECT * FROM Contactos WHERE IdContacto = ?"),
                                                         {c->id.toLongLong()});
        benchmark::DoNotOptimize(r.Fin());
        diálogos->Limpiar();
    }
}
BENCHMARK(ValidarDocumento)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

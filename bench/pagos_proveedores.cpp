// The supplier side's money readers over a year of a busy back office (200
// suppliers, 20,000 purchases, 20,000 vouchers, 2,000 supplier notes, one
// voucher and one note reopened in an editor, their last save kept apart):
// the voucher's pending list of one supplier, that supplier's notes and the
// cash day's money out, on SQLite and on PostgreSQL (when ORBELIA_PG_HOST
// names a server). Target: as fast as the same readers were when they read
// the stored lines of every voucher (each split in two statements served by
// the lines' indexes, so that a voucher under edit costs no scan).
#include "banco.h"
#include "basedatos/basedatos.h"
#include "basedatos/documentos/valor_grabado.h"
#include "plataforma/conexion.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

using plataforma::Motor;

// The short run makes 10 × 10 = 100 purchases with as many vouchers, and 10 × 10 = 100 notes.
const int kProveedores = banco::Tamaño(200, 10);
const int kComprasPorProveedor = banco::Tamaño(100, 10);
const int kNotasPorProveedor = 10;

// Builds the schema and loads the whole year in one transaction, which spares a commit for each of
// the tens of thousands of inserts. Ids are given by the code, not by the engine, so that rows can
// refer to each other without being read back.
void Llenar(plataforma::Conexión& c) {
    basedatos::CrearOActualizarEsquema(c);
    const QDate hoy = QDate::currentDate();
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo) VALUES "
                                  "(901, 'CAJA BANCO', '110505', 1)"));
        // Cash closing 901 is dated today on account 901, the account of every voucher below;
        // SalidasDelDía reads this same closing.
        c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado, SaldoInicial) "
                                  "VALUES (901, ?, 1, 901, 0, 100000)"),
                   {hoy});
        // The counters run on across suppliers, so that ids, and the numbers built from them, stay
        // unique in each table.
        long long compra = 0, pago = 0, nota = 0;
        for (int p = 1; p <= kProveedores; ++p) {
            // Suppliers run from 50001 up. Leer asks for 50001, the first, so the two places must
            // keep the same base.
            const long long proveedor = 50000 + p;
            // Contact and supplier are one party under one id, the contact being written first.
            c.Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, IdUsuario, DocNúmero, Empresa) VALUES (?, 1, ?, ?)"),
                       {proveedor, QString::number(800000000 + p), QStringLiteral("PROVEEDOR %1").arg(p)});
            c.Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (?)"), {proveedor});
            for (int i = 0; i < kComprasPorProveedor; ++i) {
                ++compra;
                // Purchase 0 of each supplier is dated today and purchase 99 falls 99 days back.
                const QDate fecha = hoy.addDays(-(i % 300));
                // The net of 119000 is that of the single line below: 2 × 50000 = 100000 plus 19 %
                // IVA.
                c.Ejecutar(QStringLiteral("INSERT INTO Compras (IdCompra, Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, "
                                          "IdProveedor, FacturarIVA, IdUsuario, FechaCompra, NetoPagar) "
                                          "VALUES (?, ?, ?, ?, 1, ?, 1, 1, ?, ?)"),
                           {compra, QStringLiteral("OC%1").arg(compra), QString::number(compra),
                            QStringLiteral("FP-%1").arg(compra), proveedor, fecha, plataforma::Decimal(119000)});
                c.Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, Cantidad, PrecioUnidad, "
                                          "IvaPorcentaje) VALUES (?, 1, 2, 50000, 0.19)"),
                           {compra});
                // Every purchase is paid in part by a voucher of its own, most of
                // them on earlier days, the last ones today.
                ++pago;
                // Voucher and purchase counters advance together, so voucher n pays purchase n.
                // With 100 purchases per supplier, i = 0 and i = 50 are paid today: 2 × 200 = 400
                // vouchers on the day of the closing.
                c.Ejecutar(QStringLiteral("INSERT INTO Egresos (IdPago, CódigoPago, IdEmpresa, IdProveedor, IdCuenta, "
                                          "FechaPago, IdUsuario) VALUES (?, ?, 1, ?, 901, ?, 1)"),
                           {pago, QStringLiteral("CE%1").arg(pago), proveedor, i % 50 == 0 ? hoy : fecha});
                // Paying 60000, with 1500 withheld and 500 discounted, against 119000 leaves every
                // purchase partly owed, so the pending list has rows to show.
                c.Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, IdFactura, Debe, Valor, Retención, Descuento, "
                                          "IdProveedor) VALUES (?, ?, 119000, 60000, 1500, 500, ?)"),
                           {pago, compra, proveedor});
            }
            for (int i = 0; i < kNotasPorProveedor; ++i) {
                ++nota;
                c.Ejecutar(QStringLiteral("INSERT INTO NotasCrédito (IdNota, Numeración, CódigoNota, IdEmpresa, IdProveedor, "
                                          "FacturarIva, IdUsuario, Fecha) VALUES (?, ?, ?, 1, ?, 1, 1, ?)"),
                           {nota, QStringLiteral("NC%1").arg(nota), QString::number(nota), proveedor, hoy});
                // One line carries only IVA and the other only ICO, so each note has both taxes.
                // The id is passed twice, once for each row.
                c.Ejecutar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, "
                                          "IvaPorcentaje, ICO_Porcentaje) VALUES (?, 1, 1, 9000, 0.19, 0), (?, 1, 2, 3000, 0, 0.08)"),
                           {nota, nota});
            }
        }
        // A voucher and a note of the first supplier reopened in an editor.
        basedatos::TomarValorGrabado(c, QStringLiteral("Egresos"), 1);
        // The counters start with the first supplier, so voucher 1 and note 1 both belong to
        // 50001, the supplier whose lists are timed. That puts the case under edit inside the
        // measurements.
        basedatos::TomarValorGrabado(c, QStringLiteral("NotasCrédito"), 1);
    });
    // Gives the planner statistics on the rows just committed, before anything is timed.
    if (c.motor() == Motor::PostgreSQL) c.Ejecutar(QStringLiteral("ANALYZE"));
}

// The map is created on first use and shared by the benchmarks and main, which must empty it
// before dropping the PostgreSQL database.
std::map<Motor, std::shared_ptr<plataforma::Conexión>>& Bases() {
    static std::map<Motor, std::shared_ptr<plataforma::Conexión>> bases;
    return bases;
}

QString NombrePostgreSQL() { return QStringLiteral("bench_pagos_%1").arg(QCoreApplication::applicationPid()); }

// Opens and fills an engine's database the first time a benchmark asks for it, so a filtered run
// does not build what it will not read. Later calls get the same connection. A missing server is
// remembered as a null entry, which Leer reports as an error.
std::shared_ptr<plataforma::Conexión> Base(Motor motor) {
    auto& bases = Bases();
    if (auto it = bases.find(motor); it != bases.end()) return it->second;
    basedatos::RegistrarProcedimientosYFunciones();
    std::shared_ptr<plataforma::Conexión> c;
    if (motor == Motor::SQLite) {
        // Static so that the folder outlives this call; a local one would delete the database file
        // on return.
        static QTemporaryDir carpeta;
        c = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("pagos.db")));
    } else if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) {
        c = banco::BasePostgreSQLNueva(NombrePostgreSQL());
    }
    // Filled before it is stored: if loading throws, no half-filled database stays in the map.
    if (c) Llenar(*c);
    return bases[motor] = c;
}

enum class Lectura { Pendientes, Notas, SalidasDelDía };

// The connection and the query are settled before the loop, so loading the data never counts as
// reading time.
void Leer(benchmark::State& state, Motor motor, Lectura lectura) {
    auto c = Base(motor);
    if (!c) {
        state.SkipWithError("sin base");
        return;
    }
    QString sql;
    plataforma::Valores valores;
    switch (lectura) {
    case Lectura::Pendientes:
        // The voucher editor's list for the supplier whose voucher is under edit.
        sql = QStringLiteral("SELECT * FROM CuentasXPagar WHERE DebeBruto > 0 AND IdProveedor = ? AND IdEmpresa = 1 "
                             "ORDER BY FechaCompra, IdCompra");
        valores = {50001};
        break;
    case Lectura::Notas:
        sql = QStringLiteral("SELECT * FROM NotasCréditoConsulta WHERE IdProveedor = ? AND Saldo > 0");
        valores = {50001};
        break;
    // A sum returns a single row, so the row counter shows 1 here and the time is that of the
    // aggregate. The query has no placeholder and the value list stays empty.
    case Lectura::SalidasDelDía:
        sql = QStringLiteral("SELECT SUM(Valor) FROM CierreCajaOficinaPendiente WHERE IdCierre = 901 AND Clase = 1");
        break;
    }
    std::size_t filas = 0;
    for (auto _ : state) {
        // Starting again from zero makes the counter report the rows of one reading, not of all
        // iterations.
        filas = 0;
        // Walking to the end puts the fetching of every row into the time, not just the start of
        // the query.
        for (plataforma::Registros r = c->Consultar(sql, valores); !r.Fin(); r.MoverSiguiente()) ++filas;
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = double(filas);
}

void Registrar(Motor motor, const char* motorNombre) {
    const std::pair<const char*, Lectura> lecturas[] = {
        {"Pendientes", Lectura::Pendientes}, {"Notas", Lectura::Notas}, {"SalidasDelDía", Lectura::SalidasDelDía}};
    for (const auto& [nombre, lectura] : lecturas)
        benchmark::RegisterBenchmark(
            QStringLiteral("%1/%2").arg(QString::fromUtf8(nombre), QString::fromUtf8(motorNombre)).toStdString().c_str(),
            Leer, motor, lectura)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Registrar(Motor::SQLite, "sqlite");
    if (!qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST")) Registrar(Motor::PostgreSQL, "postgresql");
    else std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchmark::ClearRegisteredBenchmarks();
    // Asked before the map is emptied. The count comes first because operator[] would add an entry
    // for an engine that was never opened.
    const bool conPostgreSQL = Bases().count(Motor::PostgreSQL) > 0 && Bases()[Motor::PostgreSQL];
    // Lets go of the connections; a session still open would keep the database from being dropped.
    Bases().clear();
    if (conPostgreSQL && !banco::BorrarBasePostgreSQL(NombrePostgreSQL())) return 1;
    return 0;
}

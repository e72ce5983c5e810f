// The point of sale's two busiest procedures on both engines: adding a dish
// (with a two-component recipe) to a table whose account holds 10 lines, and
// paying such an account with its numbering and cash receipt. Targets: 5 ms on
// SQLite, 10 ms on a local PostgreSQL socket. The payment with 4,000 and with
// 400,000 invoices stored: its p50 under 5 ms on SQLite, and the same at both
// sizes (within 1.2x). Reading what one account owes in
// an evening's database: under 1 ms on both. Eight workstations paying flat out
// on PostgreSQL, each on its own connection: the payment's p99 under 10 ms and
// within 2.5x the floor's (the same rows written in plain SQL through the same
// connection, with numbers of its own), one and eight workstations side by
// side; `viajes` is the round trips of one payment. Beside them the floor of
// the company's turn (PisoTurno): the least a gap-free numbering does while
// it holds the turn, and the same writing the numbers on the two documents
// (PisoTurnoCodigos), so that a statement log (bench/seccion_turno.py) sets
// the payment's held section beside them. PostgreSQL runs when
// ORBELIA_PG_HOST (and ORBELIA_PG_PORT, ORBELIA_PG_USER) name a server; its
// benchmark database is created and dropped here.
#include "banco.h"
#include "basedatos/basedatos.h"
#include "basedatos/documentos/asientos.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "plataforma/viajes_servidor.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

constexpr int kLíneas = 10;

void Preparar(Conexión& c) {
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                              "VALUES (1, 'Banco', 1, 4)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (7, 'cajero', 1)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, IvaPorcentaje, "
                              "SWFormulaSalida, IdEmpaque) VALUES (10, '101', 32000, 14000, 0.08, 1, 70), "
                              "(20, '901', 0, 20000, 0, 0, 70), (21, '902', 0, 500, 0, 0, 70)"));
    c.Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (10, 20, 0.25), "
                              "(10, 21, 2)"));
    c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (1, 7, 0)"));
    c.Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, CodigoInicio) "
                              "VALUES (1, 1, 1, 1)"));
    // The accounts a new company gets, and the cash account the payments go
    // into, on its own ledger account: the payment posts its invoice and receipt.
    basedatos::CargarCuentasPredeterminadas(c, 1);
    c.Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo, SWFormaPago, "
                              "IdEmpresa) VALUES (1, 'CAJA', '110505', 1, 0, 1)"));
}

// A set-up connection's commits do not wait for the disk: what it writes is
// not measured, and a server that flushes every commit would take minutes to
// create the schema.
void SinEsperarAlDisco(Conexión& c) { c.Ejecutar(QStringLiteral("SET synchronous_commit = off")); }

// A workstation's connection; ORBELIA_BANCO_SINCRONO (on or off) sets how its
// commits wait for the disk (synchronous_commit), so that one run measures
// commits flushed, as on a production server, and another commits not waited for.
std::shared_ptr<Conexión> AbrirPuesto(const QString& base) {
    auto c = plataforma::AbrirPostgreSQL(banco::DatosPostgreSQL(base));
    const QString síncrono = qEnvironmentVariable("ORBELIA_BANCO_SINCRONO");
    if (síncrono == QLatin1String("on") || síncrono == QLatin1String("off"))
        c->Ejecutar(QStringLiteral("SET synchronous_commit = ") + síncrono);
    return c;
}

long long Agregar(Conexión& c, long long mesa) {
    return c
        .LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                             {{"@IdProducto", Valor(10)}, {"@IdCliente", Valor(2)}, {"@CantCliente", Valor(1)},
                              {"@IdMesa", Valor(mesa)}, {"@IdUsuario", Valor(7)}, {"@Observacion", Valor(QString())},
                              {"@IdCierre", Valor(QStringLiteral("1"))}, {"@ProductosDetalles", Valor(QString())},
                              {"@IdProductoOpc", Valor(0)}})
        .Salida(QStringLiteral("IdFactura"))
        .Entero();
}

// A table with an account of 10 lines.
long long CuentaDeDiez(Conexión& c, long long mesa) {
    long long id = 0;
    for (int i = 0; i < kLíneas; ++i) id = Agregar(c, mesa);
    return id;
}

void AgregarPlato(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    CuentaDeDiez(*c, 1);
    for (auto _ : estado) {
        const long long cuenta = Agregar(*c, 1);
        estado.PauseTiming();
        // Back to 10 lines: the newest one goes.
        const long long línea =
            c->Consultar(QStringLiteral("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?"), {cuenta})
                .Campo(0)
                .Entero();
        c->LlamarProcedimiento(QStringLiteral("BorrarProducto"), {{"@Numero", Valor(línea)}});
        estado.ResumeTiming();
    }
}

void PagarCuenta(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    long long mesa = 100, viajes = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        const long long cuenta = CuentaDeDiez(*c, ++mesa);
        const long long antes = plataforma::ViajesAlServidor(*c);
        estado.ResumeTiming();
        const Valor recibo = c->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                                    {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)},
                                                     {"@ValorPago", Valor(QStringLiteral("345600"))},
                                                     {"@ValorPagado", Valor(QStringLiteral("350000"))},
                                                     {"@IdCuenta", Valor(1)}, {"@IdUsuario", Valor(7)},
                                                     {"@IdCierre", Valor(1)}, {"@IdResolucion", Valor(0)}})
                                  .Salida(QStringLiteral("IdRecibo"));
        viajes += plataforma::ViajesAlServidor(*c) - antes;
        if (recibo.Entero() <= 0) {
            estado.SkipWithError("el pago no devolvió el recibo");
            break;
        }
    }
    estado.counters["viajes"] = benchmark::Counter(double(viajes), benchmark::Counter::kAvgIterations);
}

// Numbered invoices stored under the active resolution, each with its
// issued number, as months of evenings leave them.
void GuardarFacturas(Conexión& c, int facturas) {
    const bool pg = c.motor() == plataforma::Motor::PostgreSQL;
    const QString serie = pg ? QStringLiteral("SELECT i FROM generate_series(1, ?) AS i")
                             : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                              "SELECT i FROM n");
    const QString numeración = pg ? QStringLiteral("'FA01' || lpad(i::text, 8, '0')")
                                  : QStringLiteral("'FA01' || printf('%08d', i)");
    const QString código = pg ? QStringLiteral("i::text") : QStringLiteral("CAST(i AS TEXT)");
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion, IdMesa, "
                                  "SwRegistrar, IdEstado) SELECT %1, %2, 1, 1, 0, 1, 0 FROM (%3) AS s")
                       .arg(numeración, código, serie),
                   {facturas});
        c.Ejecutar(QStringLiteral("INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
                                  "SELECT 'Facturas', 1, 1, %1, i FROM (%2) AS s")
                       .arg(numeración, serie),
                   {facturas});
    });
    if (pg) c.Ejecutar(QStringLiteral("ANALYZE"));
}

// A database holding `facturas` invoices, made when its benchmark first runs
// (so that a run that filters it out does not pay for it).
struct BaseConFacturas {
    bool postgresql = false;
    int facturas = 0;
    QString archivo;  // SQLite's file, PostgreSQL's database name
    std::shared_ptr<Conexión> c;
};

// The payment as in PagarCuenta, its p50 and p99 given as counters; the first
// payment (which starts the counter from the invoices stored) is not counted.
void PagarConFacturas(benchmark::State& estado, std::shared_ptr<BaseConFacturas> b) {
    if (!b->c) {
        try {
            auto c = b->postgresql ? banco::BasePostgreSQLNueva(b->archivo) : plataforma::AbrirSQLite(b->archivo);
            if (b->postgresql) SinEsperarAlDisco(*c);
            basedatos::CrearOActualizarEsquema(*c);
            Preparar(*c);
            GuardarFacturas(*c, b->facturas);
            b->c = c;
        } catch (const plataforma::ErrorBaseDatos& e) {
            estado.SkipWithError(e.what());
            return;
        }
    }
    std::shared_ptr<Conexión> c = b->c;
    long long mesa = 100;
    auto pagar = [&](long long cuenta) {
        return c
            ->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                  {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)},
                                   {"@ValorPago", Valor(QStringLiteral("345600"))},
                                   {"@ValorPagado", Valor(QStringLiteral("350000"))}, {"@IdCuenta", Valor(1)},
                                   {"@IdUsuario", Valor(7)}, {"@IdCierre", Valor(1)}, {"@IdResolucion", Valor(0)}})
            .Salida(QStringLiteral("IdRecibo"))
            .Entero();
    };
    pagar(CuentaDeDiez(*c, ++mesa));
    std::vector<double> ms;
    for (auto _ : estado) {
        estado.PauseTiming();
        const long long cuenta = CuentaDeDiez(*c, ++mesa);
        estado.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const long long recibo = pagar(cuenta);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (recibo <= 0) {
            estado.SkipWithError("el pago no devolvió el recibo");
            break;
        }
    }
    std::sort(ms.begin(), ms.end());
    auto percentil = [&](double p) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))]; };
    estado.counters["p50_ms"] = percentil(0.50);
    estado.counters["p99_ms"] = percentil(0.99);
}

// What one account owes, read as the payment screen reads it, in a database
// that holds an evening's 4,000 accounts of 10 lines (40,000 lines): the cost
// must not grow with the lines of the other accounts.
void LeerDebe(benchmark::State& estado, std::shared_ptr<Conexión> c) {
    constexpr long long kPrimera = 1000000;
    const long long kCuentas = banco::Tamaño(4000, 100);
    if (c->Consultar(QStringLiteral("SELECT 1 FROM Facturas WHERE IdFactura = ?"), {kPrimera}).Fin()) {
        plataforma::EnTransacción(*c, [&] {
            for (long long i = 0; i < kCuentas; ++i) {
                c->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, "
                                          "AplicarIva, SwRegistrar, DescuentoGlobal) VALUES (?, '*', '*', 1, 1, 1, 500)"),
                            {kPrimera + i});
                for (int l = 0; l < kLíneas; ++l)
                    c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, "
                                              "PrecioUnidad, ICO_Porcentaje, Descuento) VALUES (?, 10, 1, 32000, 0.08, 0.1)"),
                                {kPrimera + i});
            }
        });
    }
    long long i = 0;
    for (auto _ : estado) {
        const Decimal debe = c->Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"),
                                          {kPrimera + (i++ * 7919) % kCuentas})
                                 .Campo(0)
                                 .Decimal();
        benchmark::DoNotOptimize(debe);
    }
}

// Workstations paying at once, each on its own connection and its own cash
// day, accounts of 10 lines (VAT and consumption tax) prepared beforehand:
// through the payment procedure, or (`piso`) the same rows written in plain
// SQL, one statement a table, with invoice and receipt numbers of its own and
// no counters. The p50 and p99 of one payment, payments a second and the round
// trips of one payment are its counters.
struct Puesto {
    std::shared_ptr<Conexión> c;
    long long usuario = 0, cierre = 0;
    std::vector<std::pair<long long, Decimal>> cuentas;  // account, what it owes
};

QString NombreBasePuestos() { return QStringLiteral("banco_puntoventa_%1_puestos").arg(QCoreApplication::applicationPid()); }

Puesto NuevoPuesto(int n, int cuentas) {
    Puesto p;
    p.c = AbrirPuesto(NombreBasePuestos());
    p.usuario = 100 + n;
    p.cierre = 100 + n;
    Conexión& c = *p.c;
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (?, ?, 1)"),
                   {p.usuario, QStringLiteral("puesto%1").arg(n)});
        c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (?, ?, 0)"),
                   {p.cierre, p.usuario});
        for (int i = 0; i < cuentas; ++i) {
            const long long id =
                c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, AplicarIva, "
                                                       "IdUsuario, IdCierre, SwPuntoVenta, SwRegistrar, IdEstado, IdMesa, "
                                                       "ValorPropina) VALUES ('*', '*', 1, 1, ?, ?, 1, 0, 0, 0, 3000)"),
                                        {p.usuario, p.cierre}, QStringLiteral("IdFactura"))
                    .Entero();
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                      "IdEmpaque, UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, Descuento) "
                                      "SELECT ?, ?, 1, 10, 1, 70, 1, 32000, CASE WHEN i % 3 = 0 THEN 0.19 ELSE 0 END, "
                                      "CASE WHEN i % 3 = 0 THEN 0 ELSE 0.08 END, CASE WHEN i = 1 THEN 0.1 ELSE 0 END "
                                      "FROM generate_series(1, ?) AS i"),
                       {id, p.usuario, kLíneas});
            p.cuentas.push_back({id, Decimal()});
        }
    });
    for (auto& [id, debe] : p.cuentas)
        debe = c.Consultar(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {id}).Campo(0).Decimal();
    return p;
}

// The floor of one payment: the invoice numbered and paid, its receipt and
// line, both numbers written down, and the two entries with their lines.
long long PagarPiso(Conexión& c, const Puesto& p, long long cuenta, const Decimal& debe, long long número) {
    return plataforma::EnTransacción(c, [&] {
        const QString código = QString::number(número);
        const QString numeración = QStringLiteral("FA01%1").arg(número, 8, 10, QLatin1Char('0'));
        const QString códigoPago = QStringLiteral("RC01%1").arg(número, 8, 10, QLatin1Char('0'));
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET Numeración = ?, CódigoFactura = ?, IdResolucion = 9, "
                                  "FechaFactura = ?, FechaVencimiento = ?, SwRegistrar = 1 WHERE IdFactura = ?"),
                   {numeración, código, QDate::currentDate(), QDate::currentDate(), cuenta});
        const long long recibo =
            c.InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdRecibe, IdCliente, "
                                                   "IdCuenta, IdMovimiento, IdEmpresa, IdUsuario, FechaPago, IdCierre, "
                                                   "IdResolucion) VALUES (?, ?, ?, 0, 1, ?, 1, ?, ?, ?, 0)"),
                                    {códigoPago, código, p.usuario, número, p.usuario, QDate::currentDate(), p.cierre},
                                    QStringLiteral("IdPago"))
                .Entero();
        c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, Concepto, PUC) "
                                  "VALUES (?, ?, ?, ?, ?, '130505')"),
                   {recibo, cuenta, debe, debe, QStringLiteral("PAGO FACTURA # ") + código});
        c.Ejecutar(QStringLiteral("INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
                                  "VALUES ('Facturas', 1, 9, ?, ?), ('RecibosCaja', 1, 0, ?, ?)"),
                   {numeración, cuenta, códigoPago, recibo});
        // The two entries and their lines (sales, VAT, consumption tax, tip and
        // customer; cash and customer), one statement a table.
        Registros asientos = c.Consultar(
            QStringLiteral("INSERT INTO AsientosContables (IdUsuario, IdEmpresa, TipoDocumento, CódigoDocumento, "
                           "SwContabilidad, IdCliente, FechaAsiento, Fecha, Observación, IdRegistro) VALUES "
                           "(?, 1, 1, ?, 1, 0, ?, ?, ?, ?), (?, 1, 3, ?, 1, 0, ?, ?, ?, ?) RETURNING Id"),
            {p.usuario, código, QDate::currentDate(), QDate::currentDate(), QStringLiteral("Factura de venta ") + código,
             cuenta, p.usuario, código, QDate::currentDate(), QDate::currentDate(),
             QStringLiteral("Recibo de caja ") + código, recibo});
        const long long asientoFactura = asientos.Campo(0).Entero();
        asientos.MoverSiguiente();
        const long long asientoRecibo = asientos.Campo(0).Entero();
        c.Ejecutar(QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, Débito, "
                                  "Crédito) VALUES (?, '413595', 0, '', 0, ?), (?, '240805', 0, '', 0, 0), "
                                  "(?, '249505', 0, '', 0, 0), (?, '281505', 0, '', 0, 0), (?, '130505', 0, '', ?, 0), "
                                  "(?, '110505', 0, '', ?, 0), (?, '130505', 0, '', 0, ?)"),
                   {asientoFactura, debe, asientoFactura, asientoFactura, asientoFactura, asientoFactura, debe,
                    asientoRecibo, debe, asientoRecibo, debe});
        return recibo;
    });
}

// The floor of the company's turn: the least a gap-free numbering must do
// while it holds the turn, sent as the payment sends its own: in one trip,
// the wait for the turn, the invoice's and the receipt's counters moved, both
// numbers written down, and the COMMIT (not waiting for the disk, and a
// statement of its own transaction after it that does, as the payment's).
// Its numbers are written under codes of their own, apart from the payment's.
long long PagarTurnoPiso(Conexión& c, long long resolución) {
    return plataforma::EnTransacción(c, [&] {
        const QString sql = QStringLiteral(
            "/* piso del turno */ WITH nf AS (UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo + 1 WHERE Tabla = 'Facturas' "
            "AND IdEmpresa = 1 AND IdResolucion = ? AND Periodo = '' AND Ultimo > 0 RETURNING Ultimo), "
            "nr AS (UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo + 1 WHERE Tabla = 'RecibosCaja' AND IdEmpresa = 1 "
            "AND IdResolucion = 0 AND Periodo = '' AND Ultimo > 0 RETURNING Ultimo), "
            "n AS (INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
            "SELECT 'Facturas', 1, ?, 'PISO-F' || Ultimo, 0 FROM nf UNION ALL "
            "SELECT 'RecibosCaja', 1, 0, 'PISO-R' || Ultimo, 0 FROM nr) "
            "SELECT (SELECT Ultimo FROM nr), set_config('synchronous_commit', 'off', true)");
        std::optional<Registros> r =
            c.ConsultarYConfirmar(sql, {resolución, resolución}, true,
                                  QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('ConsecutivosDocumentos'), "
                                                 "CAST(? AS integer))"),
                                  {1}, {}, QStringLiteral("SELECT txid_current()"));
        return r ? r->Campo(0).Entero() : 0;
    });
}

// The same floor when the turn also writes the two numbers on their
// documents, as a payment must: the account's invoice codes and the codes of
// a receipt written before the turn, in its transaction (both headers are
// updated through every index they carry, inside the turn). Its codes are
// of its own, apart from the payment's.
long long PagarTurnoCódigosPiso(Conexión& c, const Puesto& p, long long cuenta, long long resolución) {
    return plataforma::EnTransacción(c, [&] {
        const long long recibo =
            c.InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdEmpresa, IdUsuario, "
                                                   "IdCierre, IdResolucion) VALUES ('', '', 1, ?, ?, 0)"),
                                    {p.usuario, p.cierre}, QStringLiteral("IdPago"))
                .Entero();
        const QString sql = QStringLiteral(
            "/* piso del turno con códigos */ WITH nf AS (UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo + 1 WHERE "
            "Tabla = 'Facturas' AND IdEmpresa = 1 AND IdResolucion = ? AND Periodo = '' AND Ultimo > 0 RETURNING Ultimo), "
            "nr AS (UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo + 1 WHERE Tabla = 'RecibosCaja' AND IdEmpresa = 1 "
            "AND IdResolucion = 0 AND Periodo = '' AND Ultimo > 0 RETURNING Ultimo), "
            "f AS (UPDATE Facturas SET Numeración = 'PISO-F' || nf.Ultimo, CódigoFactura = 'PISO-F' || nf.Ultimo FROM nf "
            "WHERE IdFactura = ? RETURNING IdFactura, Numeración), "
            "r AS (UPDATE RecibosCaja SET CódigoPago = 'PISO-R' || nr.Ultimo, CódigoRecibo = 'PISO-R' || nr.Ultimo FROM nr "
            "WHERE IdPago = ? RETURNING IdPago, CódigoPago), "
            "n AS (INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
            "SELECT 'Facturas', 1, ?, Numeración, IdFactura FROM f UNION ALL "
            "SELECT 'RecibosCaja', 1, 0, CódigoPago, IdPago FROM r) "
            "SELECT (SELECT IdPago FROM r), set_config('synchronous_commit', 'off', true)");
        std::optional<Registros> r =
            c.ConsultarYConfirmar(sql, {resolución, cuenta, recibo, resolución}, true,
                                  QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('ConsecutivosDocumentos'), "
                                                 "CAST(? AS integer))"),
                                  {1}, {}, QStringLiteral("SELECT txid_current()"));
        return r ? r->Campo(0).Entero() : 0;
    });
}

long long PagarProcedimiento(Conexión& c, const Puesto& p, long long cuenta, const Decimal& debe) {
    return c
        .LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                             {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)}, {"@ValorPago", Valor(debe)},
                              {"@ValorPagado", Valor(debe)}, {"@IdCuenta", Valor(1)}, {"@IdUsuario", Valor(p.usuario)},
                              {"@IdCierre", Valor(p.cierre)}, {"@IdResolucion", Valor(0)}})
        .Salida(QStringLiteral("IdRecibo"))
        .Entero();
}

// What each workstation pays: the payment, its floor in plain SQL, or the
// floor of the company's turn alone, without and with the documents' codes.
enum class Pago { Procedimiento, Piso, PisoTurno, PisoTurnoCódigos };

void PagarPuestos(benchmark::State& estado, int puestos, Pago pago) {
    static int vez = 0;
    const int cuentas = banco::Tamaño(250, 5);
    std::vector<Puesto> ps;
    for (int n = 0; n < puestos; ++n) ps.push_back(NuevoPuesto(++vez, cuentas));
    // The server's statistics as a live database has them (autovacuum keeps
    // them): the plans are then those of an evening, not of empty tables.
    ps.front().c->Ejecutar(QStringLiteral("ANALYZE"));
    const long long resolución =
        ps.front().c->Consultar(QStringLiteral("SELECT MIN(Id) FROM FacturasResoluciones WHERE IdEmpresa = 1")).Campo(0).Entero();
    std::vector<double> ms;
    long long viajes = 0;
    std::mutex m;
    bool fallo = false;
    double segundos = 0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        std::vector<std::thread> hilos;
        for (int n = 0; n < puestos; ++n)
            hilos.emplace_back([&, n] {
                Puesto& p = ps[std::size_t(n)];
                std::vector<double> propios;
                long long suyos = 0;
                bool mal = false;
                const long long antes = plataforma::ViajesAlServidor(*p.c);
                for (std::size_t i = 0; i < p.cuentas.size(); ++i) {
                    const auto [cuenta, debe] = p.cuentas[i];
                    const auto t = std::chrono::steady_clock::now();
                    try {
                        const long long recibo = pago == Pago::Piso ? PagarPiso(*p.c, p, cuenta, debe, 1000000LL * (vez + n) + i)
                                                 : pago == Pago::PisoTurno ? PagarTurnoPiso(*p.c, resolución)
                                                 : pago == Pago::PisoTurnoCódigos ? PagarTurnoCódigosPiso(*p.c, p, cuenta, resolución)
                                                                           : PagarProcedimiento(*p.c, p, cuenta, debe);
                        mal = mal || recibo <= 0;
                    } catch (const plataforma::ErrorBaseDatos& e) {
                        std::fprintf(stderr, "Puesto %d: %s\n", n + 1, e.what());
                        mal = true;
                    }
                    propios.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
                }
                suyos = plataforma::ViajesAlServidor(*p.c) - antes;
                std::lock_guard<std::mutex> l(m);
                ms.insert(ms.end(), propios.begin(), propios.end());
                viajes += suyos;
                fallo = fallo || mal;
            });
        for (auto& h : hilos) h.join();
        segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    if (fallo) estado.SkipWithError("un pago falló o no devolvió su recibo");
    std::sort(ms.begin(), ms.end());
    auto percentil = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    estado.counters["p50_ms"] = percentil(0.50);
    estado.counters["p99_ms"] = percentil(0.99);
    estado.counters["pagos_s"] = segundos > 0 ? double(ms.size()) / segundos : 0;
    estado.counters["viajes"] = ms.empty() ? 0 : double(viajes) / double(ms.size());
    for (Puesto& p : ps) p.c.reset();
}

QString NombreBasePostgreSQL(int facturas = 0) {
    return facturas == 0 ? QStringLiteral("banco_puntoventa_%1").arg(QCoreApplication::applicationPid())
                         : QStringLiteral("banco_puntoventa_%1_f%2").arg(QCoreApplication::applicationPid()).arg(facturas);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();

    QTemporaryDir carpeta;
    std::shared_ptr<Conexión> sqlite, postgresql;
    // The payment over a small and a large store of invoices, on each engine.
    std::vector<std::pair<std::string, std::shared_ptr<BaseConFacturas>>> conFacturas;
    const bool hayPostgreSQL = !qEnvironmentVariableIsEmpty("ORBELIA_PG_HOST");
    const int tamaños[] = {banco::Tamaño(4000, 40), banco::Tamaño(400000, 400)};
    try {
        sqlite = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("banco.db")));
        basedatos::CrearOActualizarEsquema(*sqlite);
        Preparar(*sqlite);
        if (hayPostgreSQL) {
            postgresql = banco::BasePostgreSQLNueva(NombreBasePostgreSQL());
            SinEsperarAlDisco(*postgresql);
            basedatos::CrearOActualizarEsquema(*postgresql);
            Preparar(*postgresql);
        }
        for (int n : tamaños)
            conFacturas.push_back({"PagarCuenta10_facturas" + std::to_string(n) + "/sqlite",
                                   std::make_shared<BaseConFacturas>(BaseConFacturas{
                                       false, n, carpeta.filePath(QStringLiteral("facturas%1.db").arg(n)), nullptr})});
        for (int n : tamaños) {
            if (!hayPostgreSQL) break;
            conFacturas.push_back({"PagarCuenta10_facturas" + std::to_string(n) + "/postgresql",
                                   std::make_shared<BaseConFacturas>(BaseConFacturas{true, n, NombreBasePostgreSQL(n), nullptr})});
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de prueba: %s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("AgregarPlato_cuenta10/sqlite", AgregarPlato, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PagarCuenta10/sqlite", PagarCuenta, sqlite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LeerDebe_40000lineas/sqlite", LeerDebe, sqlite)->Unit(benchmark::kMillisecond);
    if (postgresql) {
        benchmark::RegisterBenchmark("AgregarPlato_cuenta10/postgresql", AgregarPlato, postgresql)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PagarCuenta10/postgresql", PagarCuenta, postgresql)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LeerDebe_40000lineas/postgresql", LeerDebe, postgresql)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar): sólo SQLite.\n");
    }
    for (const auto& [nombre, c] : conFacturas)
        benchmark::RegisterBenchmark(nombre.c_str(), PagarConFacturas, c)->Unit(benchmark::kMillisecond);
    std::shared_ptr<Conexión> puestos;
    if (hayPostgreSQL) {
        try {
            puestos = banco::BasePostgreSQLNueva(NombreBasePuestos());
            SinEsperarAlDisco(*puestos);
            basedatos::CrearOActualizarEsquema(*puestos);
            Preparar(*puestos);
            GuardarFacturas(*puestos, banco::Tamaño(4000, 40));
        } catch (const plataforma::ErrorBaseDatos& e) {
            std::fprintf(stderr, "No se pudo preparar la base de los puestos: %s\n", e.what());
            return 1;
        }
        // The turn's floor runs after the payments, which made the counters.
        for (int n : {1, 8})
            for (Pago pago : {Pago::Piso, Pago::Procedimiento, Pago::PisoTurno, Pago::PisoTurnoCódigos})
                benchmark::RegisterBenchmark(
                    (std::string(pago == Pago::Piso                 ? "PagarPiso_puestos"
                                 : pago == Pago::PisoTurno          ? "PisoTurno_puestos"
                                 : pago == Pago::PisoTurnoCódigos   ? "PisoTurnoCodigos_puestos"
                                                                    : "PagarCuenta10_puestos") +
                     std::to_string(n) + "/postgresql")
                        .c_str(),
                    [n, pago](benchmark::State& e) { PagarPuestos(e, n, pago); })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    benchmark::ClearRegisteredBenchmarks();  // they hold the connections
    for (auto& [nombre, b] : conFacturas) b->c.reset();
    conFacturas.clear();
    if (postgresql) {
        postgresql.reset();
        puestos.reset();
        bool borradas = banco::BorrarBasePostgreSQL(NombreBasePostgreSQL()) && banco::BorrarBasePostgreSQL(NombreBasePuestos());
        for (int n : tamaños) borradas = banco::BorrarBasePostgreSQL(NombreBasePostgreSQL(n)) && borradas;
        if (!borradas) return 1;
    }
    if (!diálogos->mensajes.empty())
        std::fprintf(stderr, "Mensaje mostrado: %s\n", qPrintable(diálogos->mensajes.front().texto));
    return 0;
}

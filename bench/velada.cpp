// A whole evening of a restaurant, run by hand: N workstation processes on one
// database (an SQLite file, or a PostgreSQL server), each serving accounts on
// the same tables as a waiter does on the restaurant screen: it refreshes the
// floor, takes a free table, adds the account's dishes through the screen's
// procedure with the ticket panel read again after each one, and pays the
// account as the payment screen does (the balance read when the screen opens,
// paid in the screen's own transaction under the account's lock; a refusal
// because another workstation changed the account is read again and paid).
// It prints p50, p95 and p99 of each step, the throughput, and a
// reconciliation: every account paid once and owing nothing, every dish on a
// paid account, invoice numbers distinct and without gaps. Exit status 0 only
// when the reconciliation holds. Targets with eight workstations flat out on
// PostgreSQL: a dish added (the procedure and the ticket read again) with its
// p99 under 10 ms and within 3x the floor's (--llano); at a waiter's pace, the
// dish's and the payment's p99 under 10 ms.
//
//   bench_velada [--puestos 8] [--cuentas 500] [--lineas 10] [--mesas N]
//                [--motor sqlite|postgresql] [--base FILE-or-NAME]
//                [--servidor HOST] [--puerto PORT] [--usuario ROLE] [--pausa MS]
//                [--llano] [--dias N]
//
// --dias shares each workstation's accounts among N cash days, one after the
// other: each day opens as the till opens it (its base recorded), and the
// payment's times are also given for each day. On a new PostgreSQL database
// the first day runs on the statistics of empty tables; the opening of the
// next ones brings them up to date.
//
// --llano adds each dish as its floor instead: the same rows in plain SQL
// through the same connection, one statement for the line (under the
// account's lock, with its own COMMIT) and one for the ticket's lines and
// totals. The evening is otherwise the same (the floor, the payment, the
// reconciliation), so that the two runs' dish times can be set side by side.
//
// --pausa gives each workstation a waiter's pace: about MS milliseconds (half
// to one and a half) before each dish and before each payment. Without it the
// workstations press flat out, and the steps' times are then mostly the queue
// of the others' work.
//
// PostgreSQL is the engine when --motor postgresql is given, or when
// ORBELIA_PG_HOST is set and --motor is not; the server comes from --servidor,
// --puerto, --usuario or ORBELIA_PG_HOST, ORBELIA_PG_PORT, ORBELIA_PG_USER (a
// password from PGPASSWORD or ~/.pgpass, never from the command line). The
// evening's database is created new (a temporary file, or the database
// "velada_<pid>", dropped at the end) unless --base names one; a named
// database must not exist yet. Without a server, --motor postgresql answers 77
// (skipped).
#include "basedatos/basedatos.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/puntoventa/tablas_puntoventa.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/touch/factura_punto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <chrono>
#include <vector>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;

constexpr int kSinServidor = 77;  // ctest's "skipped"

struct Opciones {
    int puestos = 8, cuentas = 500, líneas = 10, mesas = 0;
    int pausa = 0;  // ms a waiter takes between two presses (0: flat out)
    int días = 1;   // cash days the evening's accounts are shared among
    bool llano = false;  // dishes written as their floor, in plain SQL
    bool postgresql = false;
    QString base, servidor, usuario;
    int puerto = 0;
    int puesto = -1;     // >= 0: this process is that workstation
    QString resultados;  // the workstation's results file
};

bool LeerOpciones(const QStringList& args, Opciones& o) {
    bool motorDado = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        auto entero = [&](int& destino) {
            bool ok = false;
            destino = v.toInt(&ok);
            ++i;
            return ok && destino >= 0;
        };
        bool ok = true;
        if (a == QLatin1String("--puestos")) ok = entero(o.puestos) && o.puestos > 0;
        else if (a == QLatin1String("--cuentas")) ok = entero(o.cuentas) && o.cuentas > 0;
        else if (a == QLatin1String("--lineas")) ok = entero(o.líneas) && o.líneas > 0;
        else if (a == QLatin1String("--mesas")) ok = entero(o.mesas) && o.mesas > 0;
        else if (a == QLatin1String("--puerto")) ok = entero(o.puerto);
        else if (a == QLatin1String("--pausa")) ok = entero(o.pausa);
        else if (a == QLatin1String("--dias")) ok = entero(o.días) && o.días >= 1;
        else if (a == QLatin1String("--puesto")) ok = entero(o.puesto);
        else if (a == QLatin1String("--llano")) o.llano = true;
        else if (a == QLatin1String("--motor")) {
            motorDado = true;
            o.postgresql = v == QLatin1String("postgresql");
            ok = o.postgresql || v == QLatin1String("sqlite");
            ++i;
        } else if (a == QLatin1String("--base")) o.base = v, ++i;
        else if (a == QLatin1String("--servidor")) o.servidor = v, ++i;
        else if (a == QLatin1String("--usuario")) o.usuario = v, ++i;
        else if (a == QLatin1String("--resultados")) o.resultados = v, ++i;
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "Argumento no válido: %s\n", qPrintable(a));
            return false;
        }
    }
    if (o.servidor.isEmpty()) o.servidor = qEnvironmentVariable("ORBELIA_PG_HOST");
    if (o.puerto == 0) o.puerto = qEnvironmentVariableIntValue("ORBELIA_PG_PORT");
    if (o.usuario.isEmpty()) o.usuario = qEnvironmentVariable("ORBELIA_PG_USER", QStringLiteral("postgres"));
    if (!motorDado) o.postgresql = !o.servidor.isEmpty();
    // Four tables a workstation: two workstations meet on a table now and then.
    if (o.mesas == 0) o.mesas = 4 * o.puestos;
    return true;
}

plataforma::DatosConexión DatosPostgreSQL(const Opciones& o, const QString& base) {
    plataforma::DatosConexión d;
    d.servidor = o.servidor;
    d.puerto = o.puerto;
    d.usuario = o.usuario;
    d.baseDatos = base;
    return d;
}

std::shared_ptr<Conexión> Abrir(const Opciones& o) {
    return o.postgresql ? plataforma::AbrirPostgreSQL(DatosPostgreSQL(o, o.base)) : plataforma::AbrirSQLite(o.base, false);
}

long long Usuario(int puesto) { return 100 + puesto; }
long long Cierre(int puesto, int día = 0) { return 1 + puesto + 1000LL * día; }

// The evening's two products: a dish with the 8 % consumption tax and a drink
// with 19 % VAT.
struct Producto {
    long long id;
    const char *código, *precio, *costo, *iva, *ico;
};
constexpr Producto kPlato{10, "101", "32000", "14000", "0", "0.08"};
constexpr Producto kBebida{30, "202", "4500", "2200", "0.19", "0"};

Valor Cifra(const char* texto) { return Valor(*Decimal::Leer(QString::fromLatin1(texto))); }

// The company charging taxes, one cashier and open cash day per workstation, a
// dish with the 8 % consumption tax and a drink with 19 % VAT, one salon with
// the evening's tables, an active invoice resolution.
void Preparar(Conexión& c, const Opciones& o) {
    basedatos::CrearOActualizarEsquema(c);
    plataforma::EnTransacción(c, [&] {
        c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                  "VALUES (1, 'Velada', 1, 4)"));
        for (int p = 0; p < o.puestos; ++p) {
            c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (?, ?, 1)"),
                       {Usuario(p), QStringLiteral("mesero%1").arg(p + 1)});
            c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (?, ?, 0)"),
                       {Cierre(p), Usuario(p)});
        }
        // The accounts a new company gets; the payments go into cash account 1,
        // on its own ledger account, and are posted.
        basedatos::CargarCuentasPredeterminadas(c, 1);
        c.Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo, SWFormaPago, "
                                  "IdEmpresa) VALUES (1, 'CAJA', '110505', 1, 0, 1)"));
        const QString producto = QStringLiteral(
            "INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, IvaPorcentaje, ICO, IdEmpaque) "
            "VALUES (?, ?, ?, ?, ?, ?, 70)");
        for (const Producto& p : {kPlato, kBebida})
            c.Ejecutar(producto, {p.id, p.código, Cifra(p.precio), Cifra(p.costo), Cifra(p.iva), Cifra(p.ico)});
        c.Ejecutar(QStringLiteral("INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwTipoSalon) VALUES (1, 'SALON', 1)"));
        for (int m = 1; m <= o.mesas; ++m)
            c.Ejecutar(QStringLiteral("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico, PosX, PosY) "
                                      "VALUES (?, 1, ?, ?, ?)"),
                       {m, QStringLiteral("MESA %1").arg(m), (m % 10) * 1700, (m / 10) * 400});
        c.Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, CodigoInicio) "
                                  "VALUES (1, 1, 1, 1)"));
    });
    if (o.postgresql) c.Ejecutar(QStringLiteral("ANALYZE"));
}

// ---------------------------------------------------------------------------
// One workstation.

struct Muestras {
    std::map<QString, std::vector<qint64>> pasos;  // step -> microseconds
    void Anotar(const QString& paso, const QElapsedTimer& t) { pasos[paso].push_back(t.nsecsElapsed() / 1000); }
};

// A payment refused because another workstation changed the account since its
// balance was read: the screen reads it again.
bool CambióEnOtraEstación(const QString& m) { return m.contains(QStringLiteral("cambió en otra estación")); }

// A payment refused because the workstation sharing the table paid the account.
bool PagadaEnOtraEstación(const QString& m) {
    return m.contains(QStringLiteral("ya está pagada")) || m.contains(QStringLiteral("ya fue pagada"));
}

// A waiter's time between two presses: the given pause, give or take half, so
// that the workstations do not press in step.
void Pensar(const Opciones& o, std::mt19937& azar) {
    if (o.pausa <= 0) return;
    const int ms = o.pausa / 2 + int(azar() % unsigned(o.pausa + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The floor of a dish: the line the screen's procedure writes, with the
// product's figures known, on the table's open account taken under its lock in
// the same statement, which commits on its own. A table with no open account
// gets one first, as the procedure opens it. The account's id, or 0.
long long PlatoPiso(Conexión& c, const Opciones& o, const Producto& p, long long mesa, long long cierre) {
    const QString abierta = QStringLiteral("IdMesa = ? AND ") + basedatos::kCuentaAbierta;
    const plataforma::Valores línea{Usuario(o.puesto), p.id, Cifra(p.precio), Cifra(p.iva), Cifra(p.ico), Cifra(p.costo), mesa};
    for (int intento = 0; intento < 10; ++intento) {
        Registros r = c.Consultar(
            QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, IdEmpaque, "
                           "UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, PrecioCompra) "
                           "SELECT IdFactura, ?, 1, ?, 1, 70, 1, ?, ?, ?, ? FROM (SELECT IdFactura FROM Facturas WHERE ") +
                abierta + QStringLiteral(" ORDER BY IdFactura LIMIT 1") +
                (o.postgresql ? QStringLiteral(" FOR UPDATE") : QString()) + QStringLiteral(") AS f RETURNING IdFactura"),
            línea);
        if (!r.Fin()) return r.Campo(0).Entero();
        const QDateTime ahora = QDateTime::currentDateTime();
        c.Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdCliente, NPersonas, IdMesa, IdUsuario, "
                                  "IdElaborado, IdVendedor, IdEmpresa, AplicarIva, IdCierre, FechaFactura, FechaCierre, "
                                  "SwPuntoVenta, SwRegistrar, IdEstado) VALUES ('*', '*', 2, 1, ?, ?, ?, ?, 1, 1, ?, ?, ?, "
                                  "1, 0, 0) ON CONFLICT (IdMesa) WHERE ") +
                       basedatos::kCuentaAbierta + QStringLiteral(" DO NOTHING"),
                   {mesa, Usuario(o.puesto), Usuario(o.puesto), Usuario(o.puesto), cierre, ahora.date(), ahora});
    }
    return 0;
}

// The floor of the ticket read again: the account's lines with their dishes'
// names and the header's figures the ticket shows, in one statement. How many
// lines it shows.
int TicketPiso(Conexión& c, long long cuenta) {
    int líneas = 0;
    for (Registros r = c.Consultar(
             QStringLiteral("SELECT d.Número, d.Cantidad, d.PrecioUnidad, d.Descuento, d.IvaPorcentaje, d.ICO_Porcentaje, "
                            "p.NombreProducto, d.Nota, f.AplicarIva, f.DescuentoGlobal, f.TotalFactura + f.ValorPropina "
                            "FROM Facturas f JOIN FacturasDetalles d ON d.IdFactura = f.IdFactura LEFT JOIN Productos p "
                            "ON p.IdProducto = d.IdProducto WHERE f.IdFactura = ? ORDER BY d.Número DESC"),
             {cuenta});
         !r.Fin(); r.MoverSiguiente())
        ++líneas;
    return líneas;
}

int Puesto(const Opciones& o) {
    plataforma::DiálogosDePrueba diálogos;  // a failure must not open a window
    std::shared_ptr<Conexión> c;
    try {
        c = Abrir(o);
    } catch (const ErrorBaseDatos& e) {
        std::fprintf(stderr, "Puesto %d: %s\n", o.puesto + 1, e.what());
        return 1;
    }
    comun::FijarConexiónCompartida(c);
    comun::VariablesVendora().IdUsuario = QString::number(Usuario(o.puesto));
    QString cierre;
    int día = -1;

    vendora::touch::FacturaPunto ticket;  // the restaurant screen's ticket panel
    ticket.resize(460, 640);

    Muestras m;
    std::mt19937 azar(unsigned(o.puesto + 1) * 7919u);
    int platos = 0, pagos = 0, rechazos = 0, errores = 0;
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    auto error = [&](const QString& qué) {
        ++errores;
        std::fprintf(stderr, "Puesto %d: %s\n", o.puesto + 1, qPrintable(qué));
    };

    for (int n = 0; n < o.cuentas; ++n) {
        // A cash day opens: the cashier records its base (the screen's own
        // call), which on a server brings the statistics of the tables that
        // grew on the days before up to date.
        if (const int hoy = int((long long)n * o.días / o.cuentas); hoy != día) {
            día = hoy;
            cierre = QString::number(Cierre(o.puesto, día));
            try {
                if (día > 0)
                    c->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (?, ?, 0)"),
                                {Cierre(o.puesto, día), Usuario(o.puesto)});
                GrabarBaseCaja(cierre, std::nullopt, Decimal(100000));
            } catch (const ErrorBaseDatos& e) {
                error(e.Mensaje());
            }
        }
        const QString díaPago = o.días > 1 ? QStringLiteral("pago, día %1").arg(día + 1) : QString();
        // The floor: a free table, if there is one.
        QElapsedTimer t;
        t.start();
        std::vector<long long> libres;
        try {
            for (Registros r = c->Consultar(QStringLiteral("SELECT * FROM PuntoVentaEstadoMesaActual WHERE IdSalon = ?"), {1});
                 !r.Fin(); r.MoverSiguiente())
                if (r.Campo(QStringLiteral("IdFactura")).Entero() == 0) libres.push_back(r.Campo(QStringLiteral("Id")).Entero());
        } catch (const ErrorBaseDatos& e) {
            error(e.Mensaje());
            continue;
        }
        m.Anotar(QStringLiteral("piso"), t);
        const long long mesa =
            libres.empty() ? 1 + static_cast<long long>(azar() % unsigned(o.mesas)) : libres[azar() % libres.size()];

        // The account's dishes, each as a press on the pad: the procedure, then
        // the ticket read again.
        QString cuenta;
        for (int l = 0; l < o.líneas; ++l) {
            Pensar(o, azar);
            t.start();
            const Producto& producto = l % 3 == 2 ? kBebida : kPlato;
            QString id;
            if (!o.llano) {
                id = AgregarProductoPuntoVenta(producto.id, mesa, QString(), cierre.toLong(), QStringLiteral("2"));
            } else {
                try {
                    id = QString::number(PlatoPiso(*c, o, producto, mesa, cierre.toLongLong()));
                } catch (const ErrorBaseDatos& e) {
                    error(e.Mensaje());
                    continue;
                }
            }
            QElapsedTimer recarga;
            recarga.start();
            if (id.toLongLong() > 0) {
                if (o.llano) {
                    try {
                        if (TicketPiso(*c, id.toLongLong()) == 0) error(QStringLiteral("el ticket no muestra el plato"));
                    } catch (const ErrorBaseDatos& e) {
                        error(e.Mensaje());
                    }
                } else
                    ticket.LLenarFactura(id);
                m.Anotar(QStringLiteral("recarga del ticket"), recarga);
                m.Anotar(QStringLiteral("plato agregado"), t);
                ++platos;
                cuenta = id;
            } else {
                error(diálogos->mensajes.empty() ? QStringLiteral("el plato no llegó a la cuenta")
                                                  : diálogos->mensajes.back().texto);
            }
            diálogos->Limpiar();
        }
        if (cuenta.isEmpty()) continue;

        // The payment screen: it reads what the account owes when it opens, and
        // pays that in its own transaction; a change made meanwhile by another
        // workstation (a dish on the same table) is refused, read again and paid.
        Pensar(o, azar);
        for (int intento = 0; intento < 100; ++intento) {
            t.start();
            Decimal debe;
            try {
                Registros r = c->Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"),
                                           {cuenta.toLongLong()});
                if (r.Fin()) {
                    error(QStringLiteral("la cuenta %1 no está").arg(cuenta));
                    break;
                }
                debe = r.Campo(0).Decimal().Redondear(2);
            } catch (const ErrorBaseDatos& e) {
                error(e.Mensaje());
                break;
            }
            m.Anotar(QStringLiteral("saldo leído"), t);
            PagoCuenta p;
            p.idFactura = cuenta;
            p.idEmpresa = 1;
            p.valorPago = debe;
            p.valorPagado = debe;
            p.idCuenta = 1;
            p.idCierre = cierre;
            t.start();
            try {
                RegistrarPagoCuenta(p);
                m.Anotar(QStringLiteral("pago"), t);
                if (!díaPago.isEmpty()) m.Anotar(díaPago, t);
                ++pagos;
                break;
            } catch (const ErrorBaseDatos& e) {
                if (PagadaEnOtraEstación(e.Mensaje())) break;
                if (!CambióEnOtraEstación(e.Mensaje())) {
                    error(e.Mensaje());
                    break;
                }
                ++rechazos;
            }
        }
    }
    const qint64 fin = QDateTime::currentMSecsSinceEpoch();
    comun::FijarConexiónCompartida(nullptr);

    QFile f(o.resultados);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return 1;
    QTextStream s(&f);
    s << "resumen " << platos << ' ' << pagos << ' ' << rechazos << ' ' << errores << ' ' << inicio << ' ' << fin << '\n';
    for (const auto& [paso, v] : m.pasos) {
        s << "paso " << QString(paso).replace(u' ', u'_');
        for (qint64 us : v) s << ' ' << us;
        s << '\n';
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The evening: its database, its workstations, what they measured, and the
// reconciliation.

double Percentil(std::vector<qint64>& v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::size_t(std::max(1.0, std::ceil(q * double(v.size())))) - 1;
    return double(v[std::min(i, v.size() - 1)]) / 1000.0;
}

// Counts what breaks the evening's books; prints each kind once.
int Conciliar(Conexión& c, long long platosAgregados) {
    int fallas = 0;
    auto revisar = [&](bool bien, const QString& qué) {
        std::printf("  %s %s\n", qPrintable(qué.leftJustified(62)), bien ? "bien" : "FALLA");
        if (!bien) ++fallas;
    };
    auto uno = [&](const QString& sql) { return c.Consultar(sql).Campo(0).Entero(); };
    const long long cuentas = uno(QStringLiteral("SELECT count(*) FROM Facturas WHERE IdMesa > 0"));
    std::printf("Conciliación (%lld cuentas):\n", cuentas);
    revisar(uno(QStringLiteral("SELECT count(*) FROM Facturas WHERE IdMesa > 0 AND SwRegistrar = 0")) == 0,
            QStringLiteral("toda cuenta pagada"));
    revisar(uno(QStringLiteral("SELECT count(*) FROM FacturasConsulta q JOIN Facturas f ON f.IdFactura = q.IdFactura "
                               "WHERE f.IdMesa > 0 AND (q.Debe <> 0 OR f.SaldoFactura <> 0)")) == 0,
            QStringLiteral("ninguna cuenta debe nada (vista y totales guardados)"));
    revisar(uno(QStringLiteral("SELECT count(*) FROM Facturas f WHERE f.IdMesa > 0 AND (SELECT count(*) FROM "
                               "Reciboscajadetalle d WHERE d.IdFactura = f.IdFactura) <> 1")) == 0,
            QStringLiteral("cada cuenta pagada una sola vez (un recibo)"));
    revisar(uno(QStringLiteral("SELECT count(*) FROM FacturasConsulta q JOIN Facturas f ON f.IdFactura = q.IdFactura "
                               "WHERE f.IdMesa > 0 AND q.NetoFactura <> (SELECT COALESCE(SUM(d.Valor), 0) FROM "
                               "Reciboscajadetalle d WHERE d.IdFactura = f.IdFactura)")) == 0,
            QStringLiteral("cada recibo por lo que vale su cuenta"));
    const long long líneas = uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles d JOIN Facturas f "
                                                "ON f.IdFactura = d.IdFactura WHERE f.IdMesa > 0"));
    revisar(líneas == platosAgregados &&
                uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura NOT IN "
                                   "(SELECT IdFactura FROM Facturas)")) == 0,
            QStringLiteral("las %1 líneas agregadas, cada una en su cuenta").arg(platosAgregados));
    revisar(uno(QStringLiteral("SELECT count(*) FROM Facturas f WHERE f.IdMesa > 0 AND NOT EXISTS "
                               "(SELECT 1 FROM FacturasDetalles d WHERE d.IdFactura = f.IdFactura)")) == 0,
            QStringLiteral("ninguna cuenta vacía"));
    QSet<long long> números;
    long long códigos = 0;
    for (Registros r = c.Consultar(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdMesa > 0")); !r.Fin();
         r.MoverSiguiente(), ++códigos)
        números.insert(r.Campo(0).TextoInvariante().toLongLong());
    bool seguidos = números.size() == códigos;
    for (long long n = 1; seguidos && n <= códigos; ++n) seguidos = números.contains(n);
    revisar(seguidos, QStringLiteral("números de factura distintos y sin huecos (1 a %1)").arg(códigos));
    return fallas;
}

int Velada(Opciones o) {
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
    const bool baseNueva = o.base.isEmpty();
    std::shared_ptr<Conexión> c;
    std::shared_ptr<Conexión> admin;
    try {
        if (o.postgresql) {
            if (o.servidor.isEmpty()) {
                std::fprintf(stderr, "PostgreSQL no disponible (sin --servidor ni ORBELIA_PG_HOST).\n");
                return kSinServidor;
            }
            if (baseNueva) o.base = QStringLiteral("velada_%1").arg(QCoreApplication::applicationPid());
            admin = plataforma::AbrirPostgreSQL(DatosPostgreSQL(o, QStringLiteral("postgres")));
            admin->Ejecutar(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'")
                                .arg(QString(o.base).remove(u'"')));
            c = plataforma::AbrirPostgreSQL(DatosPostgreSQL(o, o.base));
        } else {
            if (baseNueva) o.base = carpeta.filePath(QStringLiteral("velada.db"));
            if (QFileInfo::exists(o.base)) {
                std::fprintf(stderr, "La base %s ya existe: la velada empieza en una base nueva.\n", qPrintable(o.base));
                return 2;
            }
            c = plataforma::AbrirSQLite(o.base);
        }
        Preparar(*c, o);
    } catch (const ErrorBaseDatos& e) {
        std::fprintf(stderr, "No se pudo preparar la base de la velada: %s\n", e.what());
        return 2;
    }
    std::printf("Velada: %d puestos x %d cuentas x %d líneas, %d mesas compartidas, en %s (%s)", o.puestos, o.cuentas,
                o.líneas, o.mesas, o.postgresql ? "PostgreSQL" : "SQLite", qPrintable(o.base));
    if (o.pausa > 0) std::printf(", %d ms entre pulsaciones", o.pausa);
    if (o.llano) std::printf(", platos en SQL llano");
    std::printf("\n");
    std::fflush(stdout);

    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int p = 0; p < o.puestos; ++p) {
        auto proceso = std::make_unique<QProcess>();
        proceso->setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList args{QStringLiteral("--puesto"), QString::number(p),
                         QStringLiteral("--puestos"), QString::number(o.puestos),
                         QStringLiteral("--cuentas"), QString::number(o.cuentas),
                         QStringLiteral("--lineas"), QString::number(o.líneas),
                         QStringLiteral("--mesas"), QString::number(o.mesas),
                         QStringLiteral("--pausa"), QString::number(o.pausa),
                         QStringLiteral("--dias"), QString::number(o.días),
                         QStringLiteral("--motor"), o.postgresql ? QStringLiteral("postgresql") : QStringLiteral("sqlite"),
                         QStringLiteral("--base"), o.base,
                         QStringLiteral("--resultados"), carpeta.filePath(QStringLiteral("puesto%1.txt").arg(p))};
        if (o.llano) args << QStringLiteral("--llano");
        if (o.postgresql)
            args << QStringLiteral("--servidor") << o.servidor << QStringLiteral("--puerto") << QString::number(o.puerto)
                 << QStringLiteral("--usuario") << o.usuario;
        proceso->start(QCoreApplication::applicationFilePath(), args);
        procesos.push_back(std::move(proceso));
    }
    int caídos = 0;
    for (auto& p : procesos) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) ++caídos;
    }

    std::map<QString, std::vector<qint64>> pasos;
    long long platos = 0, pagos = 0, rechazos = 0, errores = 0;
    qint64 inicio = std::numeric_limits<qint64>::max(), fin = 0;
    for (int p = 0; p < o.puestos; ++p) {
        QFile f(carpeta.filePath(QStringLiteral("puesto%1.txt").arg(p)));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        for (const QByteArray& línea : f.readAll().split('\n')) {
            const QList<QByteArray> partes = línea.split(' ');
            if (partes.size() >= 7 && partes[0] == "resumen") {
                platos += partes[1].toLongLong();
                pagos += partes[2].toLongLong();
                rechazos += partes[3].toLongLong();
                errores += partes[4].toLongLong();
                inicio = std::min(inicio, partes[5].toLongLong());
                fin = std::max(fin, partes[6].toLongLong());
            } else if (partes.size() >= 2 && partes[0] == "paso") {
                auto& v = pasos[QString::fromUtf8(partes[1]).replace(u'_', u' ')];
                for (int i = 2; i < partes.size(); ++i) v.push_back(partes[i].toLongLong());
            }
        }
    }
    const double segundos = fin > inicio ? double(fin - inicio) / 1000.0 : 0;
    std::printf("\n%-22s %9s %9s %9s %9s %9s\n", "paso (ms)", "veces", "p50", "p95", "p99", "max");
    for (auto& [paso, v] : pasos)
        std::printf("%s %9zu %9.2f %9.2f %9.2f %9.2f\n", qPrintable(paso.leftJustified(22)), v.size(), Percentil(v, 0.50),
                    Percentil(v, 0.95), Percentil(v, 0.99), Percentil(v, 1.0));
    std::printf("\nDuración %.1f s: %.0f platos/s, %.1f pagos/s; %lld platos, %lld pagos, %lld pagos rechazados por un "
                "cambio de otra estación (leídos otra vez), %lld errores, %d puestos caídos\n\n",
                segundos, segundos > 0 ? double(platos) / segundos : 0, segundos > 0 ? double(pagos) / segundos : 0,
                platos, pagos, rechazos, errores, caídos);

    int fallas = 0;
    try {
        fallas = Conciliar(*c, platos);
    } catch (const ErrorBaseDatos& e) {
        std::fprintf(stderr, "La conciliación no se pudo leer: %s\n", e.what());
        fallas = 1;
    }
    c.reset();
    // The evening's database goes with the run; one left behind fails it.
    bool borrada = true;
    if (o.postgresql && baseNueva) {
        try {
            admin->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(o.base));
        } catch (const ErrorBaseDatos& e) {
            std::fprintf(stderr, "No se pudo borrar la base de la velada: %s\n", e.what());
            borrada = false;
        }
    }
    const bool bien = borrada && fallas == 0 && errores == 0 && caídos == 0 &&
                      platos == qint64(o.puestos) * o.cuentas * o.líneas;
    std::printf("\n%s\n", bien ? "Velada conciliada." : "LA VELADA NO CONCILIA.");
    return bien ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Opciones o;
    {
        QStringList args;
        for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
        if (!LeerOpciones(args, o)) return 2;
    }
    basedatos::RegistrarProcedimientosYFunciones();
    if (o.puesto >= 0) {
        // A workstation draws its ticket panel off screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return Puesto(o);
    }
    QCoreApplication app(argc, argv);
    return Velada(o);
}

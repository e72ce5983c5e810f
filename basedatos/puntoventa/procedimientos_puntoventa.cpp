#include "basedatos/puntoventa/procedimientos_puntoventa.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/numeracion.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/esquema.h"
#include "basedatos/precios.h"
#include "basedatos/puntoventa/tablas_puntoventa.h"
#include "basedatos/tesoreria/grabados_proveedores.h"
#include "comun/variables.h"
#include "plataforma/procedimientos.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <optional>

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Motor;
using plataforma::Parámetros;
using plataforma::Registros;
using plataforma::ResultadoProcedimiento;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// A refused call: the message reaches the cashier, the transaction is undone.
[[noreturn]] void RechazarPuntoVenta(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::Otro, mensaje); }

long long EPuntoVenta(const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }
plataforma::Decimal DPuntoVenta(const Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }
QString TPuntoVenta(const Valor& v) { return v.TextoInvariante().trimmed(); }

Valor Parámetro(const Parámetros& p, const char* nombre) { return plataforma::ValorParámetro(p, QString::fromUtf8(nombre)); }

// A whole-number parameter. Empty or missing is 0; a text must be a whole number
// ("12abc" and "3*1" are refused, never read as 12 or 3).
long long EnteroPuntoVenta(const Parámetros& p, const char* nombre) {
    const Valor v = Parámetro(p, nombre);
    if (v.EsNulo() || v.EsVacío()) return 0;
    if (v.tipo() == Valor::Tipo::Entero) return v.Entero();
    if (v.EsNúmero()) {
        const plataforma::Decimal d = v.Decimal();
        if (d.Redondear(0) == d) return d.Unidades() / plataforma::Decimal::Factor;
    } else if (v.tipo() == Valor::Tipo::Texto) {
        const QString t = v.Texto().trimmed();
        if (t.isEmpty()) return 0;
        bool ok = false;
        const long long n = t.toLongLong(&ok);
        if (ok) return n;
    }
    RechazarPuntoVenta(QStringLiteral("El valor '%1' de @%2 no es un número entero.").arg(TPuntoVenta(v), QString::fromUtf8(nombre)));
}

// An amount: a number, or a text with either decimal mark ("1500,5", "1500.5").
plataforma::Decimal Importe(const Parámetros& p, const char* nombre) {
    const Valor v = Parámetro(p, nombre);
    if (v.EsNulo() || v.EsVacío()) return plataforma::Decimal();
    if (v.EsNúmero()) return v.Decimal();
    const QString t = v.TextoInvariante().trimmed();
    if (t.isEmpty()) return plataforma::Decimal();
    if (const auto d = plataforma::Decimal::Leer(t)) return *d;
    RechazarPuntoVenta(QStringLiteral("El valor '%1' de @%2 no es un importe.").arg(t, QString::fromUtf8(nombre)));
}

QString Bloqueo(const Conexión& c) { return c.motor() == Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString(); }

Registros Fila(Conexión& c, const QString& sql, const Valores& valores) { return c.Consultar(sql, valores); }

// The columns of a table as the schema defines them, less some, joined by ", ".
QString ColumnasSalvo(const QString& tabla, const QStringList& salvo) {
    QStringList r;
    const Tabla* t = EsquemaEmpresa().BuscarTabla(tabla);
    for (const Columna& col : t->columnas)
        if (!salvo.contains(col.nombre, Qt::CaseInsensitive)) r << col.nombre;
    return r.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------
// Accounts and their lines.

struct Cuenta {
    long long id = 0;
    long long idEmpresa = 0;
    long long idResolución = 0;
    long long idCliente = 0;
    long long aplicarIva = 0;
    QString código;
    QString puc;
    bool pagada = false;
    bool anulada = false;
    bool Numerada() const { return código != QLatin1String("*"); }
};

const QString kColumnasCuenta = QStringLiteral("IdFactura, IdEmpresa, IdResolucion, IdCliente, AplicarIva, CódigoFactura, "
                                               "PUC_Debito, SwRegistrar, IdEstado");

// An invoice header from the first columns of a row read with kColumnasCuenta.
Cuenta CuentaDeFila(const Registros& r) {
    Cuenta k;
    k.id = EPuntoVenta(r.Campo(0));
    k.idEmpresa = EPuntoVenta(r.Campo(1));
    k.idResolución = EPuntoVenta(r.Campo(2));
    k.idCliente = EPuntoVenta(r.Campo(3));
    k.aplicarIva = EPuntoVenta(r.Campo(4));
    k.código = TPuntoVenta(r.Campo(5));
    if (k.código.isEmpty()) k.código = QStringLiteral("*");
    k.puc = TPuntoVenta(r.Campo(6));
    k.pagada = EPuntoVenta(r.Campo(7)) == 1;
    k.anulada = EPuntoVenta(r.Campo(8)) == 2;
    return k;
}

// Reads an invoice header and keeps it locked until the transaction ends.
std::optional<Cuenta> LeerCuenta(Conexión& c, long long id) {
    Registros r = Fila(c, QStringLiteral("SELECT ") + kColumnasCuenta + QStringLiteral(" FROM Facturas WHERE IdFactura = ?") + Bloqueo(c),
                       {id});
    if (r.Fin()) return std::nullopt;
    return CuentaDeFila(r);
}

Cuenta CuentaExistente(Conexión& c, long long id) {
    auto k = LeerCuenta(c, id);
    if (!k) RechazarPuntoVenta(QStringLiteral("No existe la factura %1.").arg(id));
    return *k;
}

void ComprobarAbierta(const Cuenta& k) {
    if (k.anulada) RechazarPuntoVenta(QStringLiteral("La factura %1 está anulada.").arg(k.id));
    if (k.pagada) RechazarPuntoVenta(QStringLiteral("La factura %1 ya está pagada.").arg(k.id));
}

// The open account of a table (locked), or 0; `numerada` tells whether it
// already has its number (a pre-bill was asked for).
long long CuentaAbiertaDeMesa(Conexión& c, long long idMesa, bool* numerada = nullptr) {
    Registros r = Fila(c,
                       QStringLiteral("SELECT IdFactura, CódigoFactura FROM Facturas WHERE IdMesa = ? AND ") + kCuentaAbierta +
                           QStringLiteral(" ORDER BY IdFactura LIMIT 1") + Bloqueo(c),
                       {idMesa});
    if (numerada) {
        const QString código = r.Fin() ? QString() : TPuntoVenta(r.Campo(1));
        *numerada = !código.isEmpty() && código != QLatin1String("*");
    }
    return r.Fin() ? 0 : EPuntoVenta(r.Campo(0));
}

// A cash day given to an operation must exist and be open; 0 is no day (the
// order station works without one).
void ComprobarDía(Conexión& c, long long idCierre) {
    if (idCierre <= 0) return;
    Registros r = Fila(c, QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?"), {idCierre});
    if (r.Fin()) RechazarPuntoVenta(QStringLiteral("No existe el día de caja %1.").arg(idCierre));
    if (EPuntoVenta(r.Campo(0)) != 0) RechazarPuntoVenta(QStringLiteral("El día de caja %1 está cerrado.").arg(idCierre));
}

// A stock exit tied to a sale line, at the component's cost price.
void DescargarComponente(Conexión& c, long long idEmpresa, long long idFactura, long long línea, long long idProducto,
                         plataforma::Decimal cantidad, long long idUsuario, long long idCierre, const QString& descripción) {
    const long long escritas =
        c.Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdEmpresa, NúmeroDocumento, NúmeroVenta, IdProducto, "
                                  "Cantidad, PrecioUnidad, PrecioCompra, IdUsuario, IdCierre, Fecha, Descripción) "
                                  "SELECT ?, ?, ?, IdProducto, ?, PrecioCosto, PrecioCosto, ?, ?, ?, ? FROM Productos "
                                  "WHERE IdProducto = ?"),
                   {idEmpresa, QString::number(idFactura), línea, cantidad, idUsuario, idCierre, QDate::currentDate(),
                    descripción, idProducto});
    if (escritas == 0) RechazarPuntoVenta(QStringLiteral("No existe el producto %1.").arg(idProducto));
}

// The add-ons of a dish: product ids separated by "|" or ",", each optionally
// followed by "*" and its quantity ("12", "12*2|15").
std::vector<std::pair<long long, plataforma::Decimal>> LeerAdiciones(const QString& texto) {
    std::vector<std::pair<long long, plataforma::Decimal>> r;
    QString t = texto;
    t.replace(u',', u'|');
    for (const QString& pieza : t.split(u'|', Qt::SkipEmptyParts)) {
        const QStringList partes = pieza.trimmed().split(u'*');
        bool ok = partes.size() <= 2;
        const long long id = ok ? partes[0].trimmed().toLongLong(&ok) : 0;
        std::optional<plataforma::Decimal> cantidad = plataforma::Decimal(1);
        if (ok && partes.size() == 2) cantidad = plataforma::Decimal::Leer(partes[1].trimmed());
        if (!ok || id <= 0 || !cantidad || *cantidad <= plataforma::Decimal())
            RechazarPuntoVenta(QStringLiteral("La adición '%1' no es válida.").arg(pieza.trimmed()));
        r.emplace_back(id, *cantidad);
    }
    return r;
}

// Deletes a line with its stock exits, serials and kitchen-queue row.
void BorrarLínea(Conexión& c, long long número) {
    c.Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?"), {número});
    c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdFacturaDetalle = ?"), {número});
    c.Ejecutar(QStringLiteral("DELETE FROM PuntoVentaListaCocina WHERE Número = ?"), {número});
    c.Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE Número = ?"), {número});
}

// What an account is worth, from its header: the totals the triggers keep equal
// to FacturasConsulta (taxes, line and global discounts, tip, what was paid).
struct Totales {
    plataforma::Decimal impuesto;  // VAT and consumption tax
    plataforma::Decimal total;     // the net with the tip (NetoFactura)
    plataforma::Decimal debe;      // what it still owes
};
Totales TotalesCuenta(Conexión& c, long long idFactura) {
    Registros r = Fila(c,
                       QStringLiteral("SELECT ValorImpuesto, TotalFactura + ValorPropina, SaldoFactura FROM Facturas "
                                      "WHERE IdFactura = ?"),
                       {idFactura});
    if (r.Fin()) return {};
    return {DPuntoVenta(r.Campo(0)), DPuntoVenta(r.Campo(1)), DPuntoVenta(r.Campo(2))};
}

// ---------------------------------------------------------------------------
// Posting. Every document the till writes that moves a debt or money is posted
// in the transaction that writes it, by the back office's own rules: an
// invoice once it has a number (what it is worth again whenever that changes
// while it is open, its entry removed when it is voided), a receipt when it is
// written. A posting refused (a missing account) refuses the call whole.

// How a refused posting of a document begins, for the cashier.
QString NoSeContabilizó(int tipo, long long id) {
    return QStringLiteral("No se pudo contabilizar %1 %2")
        .arg(tipo == 1 ? QStringLiteral("la factura") : QStringLiteral("el recibo de caja"))
        .arg(id);
}

// Posts a document; the cashier reads why a posting was refused. Answers the
// entry's Id (0: none).
long long Contabilizar(Conexión& c, int tipo, long long id, const QDate& fecha = QDate()) {
    try {
        return ContabilizarPuntoVenta(c, tipo, id, fecha);
    } catch (const ErrorBaseDatos& e) {
        RechazarPuntoVenta(NoSeContabilizó(tipo, id) + QStringLiteral(": ") + e.Mensaje());
    }
}

// The posting of a document the caller read with LecturaPuntoVenta: the
// statement that writes its entry, kept in `sentencias` for the caller to
// send with its own (headed, when it fails, as Contabilizar heads a refusal),
// or written here when it takes several. Answers whether the document has an
// entry (it is not void and worth something).
bool ContabilizarLeído(Conexión& c, int tipo, long long id, Registros leída, const QDate& fecha,
                       std::vector<plataforma::Sentencia>& sentencias) {
    try {
        const Asiento a = AsientoPuntoVenta(c, tipo, id, std::move(leída), fecha);
        if (std::optional<plataforma::Sentencia> s = SentenciaAsiento(c.motor(), a)) {
            s->nombre = NoSeContabilizó(tipo, id);
            sentencias.push_back(std::move(*s));
        } else {
            EscribirAsiento(c, a);
        }
        return !a.anulado;
    } catch (const ErrorBaseDatos& e) {
        RechazarPuntoVenta(NoSeContabilizó(tipo, id) + QStringLiteral(": ") + e.Mensaje());
    }
}

// ---------------------------------------------------------------------------
// Numbering.

struct Resolución {
    long long id = 0;
    long long inicio = 1;
    long long final = 0;
    QString prefijo;
    bool conPrefijo = false;
};

const QString kColumnasResolución =
    QStringLiteral("Id, CodigoInicio, CodigoFinal, Prefijo, SwPrefijo, FechaVencimiento FROM FacturasResoluciones");

Resolución LeerResolución(const Registros& r) {
    Resolución res;
    res.id = EPuntoVenta(r.Campo(0));
    res.inicio = std::max(EPuntoVenta(r.Campo(1)), 1LL);
    res.final = EPuntoVenta(r.Campo(2));
    res.prefijo = TPuntoVenta(r.Campo(3));
    res.conPrefijo = EPuntoVenta(r.Campo(4)) == 1;
    const QDate vence = r.Campo(5).EsNulo() || r.Campo(5).EsVacío() ? QDate() : r.Campo(5).Fecha();
    if (vence.isValid() && vence < QDate::currentDate())
        RechazarPuntoVenta(QStringLiteral("La resolución de numeración %1 venció el %2.")
                     .arg(res.id)
                     .arg(vence.toString(QStringLiteral("dd/MM/yyyy"))));
    return res;
}

// The resolution an invoice is numbered under: the one asked for, else the
// invoice's own, else the user's active personal invoice resolution of the
// company, else the company's; with none, resolution 0 from number 1. A
// resolution named by id must be the invoice's company's, for invoices and
// active, as for document headers.
Resolución ResoluciónDeFactura(Conexión& c, long long pedida, const Cuenta& k, long long idUsuario) {
    const long long porId = pedida > 0 ? pedida : k.idResolución;
    if (porId > 0) {
        Registros r = Fila(c,
                           QStringLiteral("SELECT Id, CodigoInicio, CodigoFinal, Prefijo, SwPrefijo, FechaVencimiento, "
                                          "IdEmpresa, SwFactura, SwActiva FROM FacturasResoluciones WHERE Id = ?"),
                           {porId});
        if (r.Fin()) RechazarPuntoVenta(QStringLiteral("No existe la resolución de numeración %1.").arg(porId));
        if (EPuntoVenta(r.Campo(6)) != k.idEmpresa)
            RechazarPuntoVenta(QStringLiteral("La resolución de numeración %1 no es de la empresa %2.").arg(porId).arg(k.idEmpresa));
        if (EPuntoVenta(r.Campo(7)) != 1)
            RechazarPuntoVenta(QStringLiteral("La resolución de numeración %1 no es para facturas.").arg(porId));
        if (EPuntoVenta(r.Campo(8)) != 1) RechazarPuntoVenta(QStringLiteral("La resolución de numeración %1 no está activa.").arg(porId));
        return LeerResolución(r);
    }
    // One statement: the user's own first, then the company's, each by its Id.
    Registros r = Fila(c,
                       QStringLiteral("SELECT ") + kColumnasResolución +
                           QStringLiteral(" WHERE SwActiva = 1 AND SwFactura = 1 AND IdEmpresa = ? AND "
                                          "((SwPersonal = 1 AND IdContacto = ?) OR SwPersonal = 0) "
                                          "ORDER BY SwPersonal DESC, Id LIMIT 1"),
                       {k.idEmpresa, idUsuario});
    return r.Fin() ? Resolución() : LeerResolución(r);
}

QString CódigoEmpresa(const QString& prefijo, long long número, long long idEmpresa) {
    return prefijo + comun::DevolverCódigoCifras(0, QString::number(número), 0, int(idEmpresa % 100));
}

PedidoNúmero PedidoFactura(const Cuenta& k, const Resolución& res) {
    PedidoNúmero pedido;
    pedido.tabla = QStringLiteral("Facturas");
    pedido.columna = QStringLiteral("Numeración");
    pedido.idEmpresa = k.idEmpresa;
    pedido.idResolución = res.id;
    pedido.inicio = res.inicio;
    pedido.final = res.final;
    pedido.fecha = QDate::currentDate();
    return pedido;
}

// The receipt's number request, with the codes a number gives it (its stored
// code and its own code, of `cifras` digits), so that numbers whose codes are
// in use (retyped by hand) are passed over, as the back office passes them.
PedidoNúmero PedidoRecibo(long long idEmpresa, int cifras) {
    PedidoNúmero pedido;
    pedido.tabla = QStringLiteral("RecibosCaja");
    pedido.columna = QStringLiteral("CódigoPago");
    pedido.idEmpresa = idEmpresa;
    pedido.fecha = QDate::currentDate();
    pedido.códigos = {{pedido.columna,
                       [idEmpresa](long long n) { return CódigoEmpresa(QStringLiteral("RC"), n, idEmpresa); }},
                      {QStringLiteral("CódigoRecibo"), [cifras](long long n) {
                           return comun::DevolverCódigoCifras(cifras, QString::number(n), 1, 0);
                       }}};
    return pedido;
}

// An invoice number's stored code (Numeración) and code (CódigoFactura).
struct CódigosFactura {
    QString numeración, código;
};
CódigosFactura CódigosDeNúmero(const Resolución& res, long long número, long long idEmpresa) {
    return {NumeraciónFactura(número, idEmpresa),
            res.conPrefijo ? (res.prefijo + QString::number(número)).trimmed() : QString::number(número)};
}

// Gives an unnumbered ("*") invoice its number under the resolution, with the
// counter locked. Answers the invoice's own code.
QString NumerarCuentaCon(Conexión& c, Cuenta& k, const Resolución& res) {
    const PedidoNúmero pedido = PedidoFactura(k, res);
    // A number whose code or stored code is already in use under the resolution
    // (typed by hand, or issued before the counter existed) is passed over: an
    // invoice code is issued once, as the unique index of codes holds. The
    // query repeats that partial index's conditions (a number's code is never
    // "*" nor empty): neither engine can prove them of a bound parameter, and
    // without them the check scans the invoices (SQLite always, PostgreSQL in
    // the generic plan it takes after a few runs).
    CódigosFactura n;
    for (;;) {
        n = CódigosDeNúmero(res, TomarNúmero(c, pedido), k.idEmpresa);
        const bool usado =
            !Fila(c,
                  QStringLiteral("SELECT 1 FROM Facturas WHERE IdEmpresa = ? AND IdResolucion = ? AND CódigoFactura = ? "
                                 "AND CódigoFactura <> '*' AND CódigoFactura <> '' UNION ALL SELECT 1 FROM NumeraciónDocumentos WHERE Tabla = 'Facturas' AND "
                                 "IdEmpresa = ? AND IdResolucion = ? AND Numeración = ?"),
                  {k.idEmpresa, res.id, n.código, k.idEmpresa, res.id, n.numeración})
                 .Fin();
        if (!usado) break;
    }
    // The invoice's legal date is the day it takes its number (paid, or its code
    // asked for a pre-bill), not the day its account was opened; FechaCierre
    // keeps the moment the account was opened.
    const QDate hoy = QDate::currentDate();
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET Numeración = ?, CódigoFactura = ?, IdResolucion = ?, "
                              "FechaFactura = ?, FechaVencimiento = ? WHERE IdFactura = ?"),
               {n.numeración, n.código, res.id, hoy, hoy, k.id});
    AnotarNúmero(c, QStringLiteral("Facturas"), k.idEmpresa, res.id, n.numeración, k.id);
    k.código = n.código;
    k.idResolución = res.id;
    return n.código;
}

QString NumerarCuenta(Conexión& c, Cuenta& k, long long idResoluciónPedida, long long idUsuario) {
    if (k.Numerada()) return k.código;
    return NumerarCuentaCon(c, k, ResoluciónDeFactura(c, idResoluciónPedida, k, idUsuario));
}

// ---------------------------------------------------------------------------
// The payment of an account.

// An account about to be paid, read in one statement under its lock: its
// header, what it owes, its cash day and the digits of its company's codes.
struct CuentaPorPagar {
    Cuenta k;
    plataforma::Decimal debe;
    std::optional<long long> estadoDía, dueñoDía;  // nothing: no such day
    int cifras = 4;                                // of the receipt's code
    bool díaPropioCerrado = false;                 // the account's own cash day is closed
    bool marcada = false;                          // an edit mark names it (tablas_edicion.h)
};

// On a server the payment holds its cash day's row in share mode until it
// commits: the close takes that row for update, so it waits for a payment in
// flight and counts it, and a payment that comes while a close is in flight
// waits for it and then reads the day closed. (SQLite's transaction holds the
// whole database already.)
QString CompartirDía(const Conexión& c) { return c.motor() == Motor::PostgreSQL ? QStringLiteral(" FOR SHARE") : QString(); }

CuentaPorPagar LeerCuentaPorPagar(Conexión& c, long long idFactura, long long idCierre) {
    Registros r = Fila(c,
                       QStringLiteral("SELECT ") + kColumnasCuenta +
                           QStringLiteral(", SaldoFactura, "
                                          "(SELECT COALESCE(IdEstado, 0) FROM CierreDiarioCaja WHERE IdCierre = ?") +
                           CompartirDía(c) +
                           QStringLiteral("), "
                                          "(SELECT COALESCE(IdUsuario, 0) FROM CierreDiarioCaja WHERE IdCierre = ?), "
                                          "(SELECT COALESCE(e.CifrasDocumentos, 0) FROM EmpresasContables e "
                                          "WHERE e.IdEmpresa = f.IdEmpresa), "
                                          "(SELECT COALESCE(z.IdEstado, 0) FROM CierreDiarioCaja z WHERE z.IdCierre = f.IdCierre), ") +
                           MarcaEdiciónSql(QStringLiteral("f.IdFactura")) + QStringLiteral(" FROM Facturas f WHERE IdFactura = ?") +
                           Bloqueo(c),
                       {idCierre, idCierre, QStringLiteral("Facturas"), idFactura});
    if (r.Fin()) RechazarPuntoVenta(QStringLiteral("No existe la factura %1.").arg(idFactura));
    CuentaPorPagar a;
    a.k = CuentaDeFila(r);
    a.debe = DPuntoVenta(r.Campo(9));
    if (!r.Campo(10).EsNulo()) a.estadoDía = r.Campo(10).Entero();
    if (!r.Campo(11).EsNulo()) a.dueñoDía = r.Campo(11).Entero();
    if (!r.Campo(12).EsNulo()) a.cifras = int(r.Campo(12).Entero());
    a.díaPropioCerrado = !r.Campo(13).EsNulo() && r.Campo(13).Entero() != 0;
    a.marcada = r.Campo(14).Entero() > 0;
    return a;
}

// What the payment writes once the account is checked and its customer set.
struct EscrituraPago {
    Cuenta& k;
    std::optional<Resolución> resolución;  // the account still unnumbered: its numbering
    plataforma::Decimal debe, aplicado;    // a receipt when something is applied
    int cifras = 4;
};

constexpr long long kMayorNúmero = 99999999;  // a code's eight digits

QString CódigoPago(long long número, long long idEmpresa) { return CódigoEmpresa(QStringLiteral("RC"), número, idEmpresa); }

QString ConceptoPago(const QString& código) { return QStringLiteral("PAGO FACTURA # ") + código; }

QString PucPago(const Cuenta& k) { return k.puc.isEmpty() ? QStringLiteral("130505") : k.puc; }

// A till receipt's movement, as the till's own cash receipt takes it: the
// latest movement of the cash accounts' balances, read, never counted (the
// movement counter, one row for every company, would be one more row every
// payment waits for).
const QString kMovimientoRecibo =
    QStringLiteral("(SELECT COALESCE(MAX(IdMovimiento), 0) FROM MovimientoCuentasSaldos)");

// What the other means of a payment settle together.
plataforma::Decimal SumaOtrasFormas(const PagoPuntoVenta& p) {
    plataforma::Decimal suma;
    for (const PagoPuntoVenta::Parte& o : p.otrasFormas) suma += o.valor;
    return suma;
}

// The lines of the other means, after the line of the receipt's own account:
// each on its account, owing what the lines before it left.
void EscribirOtrasFormas(Conexión& c, long long idRecibo, long long idFactura, const EscrituraPago& e,
                         const PagoPuntoVenta& p, const QString& concepto) {
    plataforma::Decimal debe = e.debe - (e.aplicado - SumaOtrasFormas(p));
    for (const PagoPuntoVenta::Parte& o : p.otrasFormas) {
        c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, Concepto, PUC, IdCuenta) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {idRecibo, idFactura, debe, o.valor, concepto, PucPago(e.k), o.idCuenta});
        debe -= o.valor;
    }
}

// One statement at a time, numbering first (SQLite, whose transaction holds the
// whole database from its start).
long long EscribirPagoPorPartes(Conexión& c, EscrituraPago& e, const PagoPuntoVenta& p) {
    Cuenta& k = e.k;
    const QString código = e.resolución ? NumerarCuentaCon(c, k, *e.resolución) : k.código;
    long long idRecibo = 0;
    if (e.aplicado > plataforma::Decimal()) {
        const long long número = TomarNúmero(c, PedidoRecibo(k.idEmpresa, e.cifras));
        const QString códigoPago = CódigoPago(número, k.idEmpresa);
        idRecibo = c.InsertarDevolviendoId(
                        QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdRecibe, IdCliente, IdCuenta, "
                                       "IdMovimiento, IdEmpresa, IdUsuario, FechaPago, IdCierre, IdResolucion) "
                                       "VALUES (?, ?, ?, ?, ?, ") +
                            kMovimientoRecibo + QStringLiteral(", ?, ?, ?, ?, 0)"),
                        {códigoPago, comun::DevolverCódigoCifras(e.cifras, QString::number(número), 1, 0), p.idUsuario,
                         k.idCliente, p.idCuenta, k.idEmpresa, p.idUsuario, QDate::currentDate(), p.idCierre},
                        QStringLiteral("IdPago"))
                       .Entero();
        AnotarNúmero(c, QStringLiteral("RecibosCaja"), k.idEmpresa, 0, códigoPago, idRecibo);
        c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, Concepto, PUC) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {idRecibo, k.id, e.debe, e.aplicado - SumaOtrasFormas(p), ConceptoPago(código), PucPago(k)});
        EscribirOtrasFormas(c, idRecibo, k.id, e, p, ConceptoPago(código));
    }
    // Both numbered by now: posted as the back office posts them.
    Contabilizar(c, 1, k.id);
    if (idRecibo > 0) Contabilizar(c, 3, idRecibo);
    if (p.trasRecibo) p.trasRecibo();
    // ValorPagado is the sum of the invoice's receipts, kept with its totals.
    if (p.idFormaPago >= 0)
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1, IdFormaPago = ? WHERE IdFactura = ?"),
                   {p.idFormaPago, k.id});
    else
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"), {k.id});
    return idRecibo;
}

// On a server the counters are the rows every workstation waits for, from the
// moment one is taken until the transaction ends. So the payment first writes
// what needs no number (the receipt with its code still blank and its
// movement, and its line, whose trigger re-totals the invoice: the costliest
// part; the account's state, date and payment form; the entries of the invoice
// and the receipt, their codes still blank), and then takes the counters in
// one last statement that writes only the numbers (the invoice's number, both
// numbers written down, the receipt's codes, the entries' codes and, for an
// invoice numbered now, its line's concept), so that only that short statement
// and the COMMIT hold them. The codes are made there as
// CódigosDeNúmero and CódigoPago make them. The statement writes nothing when
// the invoice code turns out to be in use (the next number is then tried), when
// a number is out of range (refused), or when a counter holds no number yet:
// that one is then taken first as TomarNúmero takes it, and the statement given
// it. A refusal rolls the receipt back with the rest of the payment.
// The statement's first try ends the caller's transaction when that is the
// outermost one: it goes with the COMMIT in one trip, so the counters are held
// only while the server runs the two. A try that writes nothing fails there (a
// division by zero), the COMMIT is not run, and the statement is sent again on
// its own to learn why. Before it, in the same trip, the payment waits for its
// turn at the company's counters: a lock the server grants in the order it was
// asked for. Waiting on the counter rows alone, a payment that has just come
// may take a row before the ones woken when it was freed, and a few of them
// wait for many others; in the queue each waits only for those ahead of it,
// and finds the counters free when its turn comes.
long long EscribirPagoJunto(Conexión& c, EscrituraPago& e, const PagoPuntoVenta& p) {
    Cuenta& k = e.k;
    const bool recibo = e.aplicado > plataforma::Decimal();
    const QDate hoy = QDate::currentDate();
    const QString forma = p.idFormaPago >= 0 ? QStringLiteral(", IdFormaPago = ?") : QString();
    const QString ceros = QStringLiteral("'000000000000'");
    std::optional<PedidoNúmero> pedidoFactura;
    if (e.resolución) pedidoFactura = PedidoFactura(k, *e.resolución);
    const PedidoNúmero pedidoRecibo = PedidoRecibo(k.idEmpresa, e.cifras);
    long long idRecibo = 0, líneaRecibo = 0;
    // The account's state, payment form and (numbered now) date and
    // resolution: written here, outside the turn, which writes only numbers.
    QString pagada = QStringLiteral("UPDATE Facturas SET SwRegistrar = 1") + forma;
    Valores valoresPagada;
    if (p.idFormaPago >= 0) valoresPagada.push_back(p.idFormaPago);
    if (e.resolución) {
        pagada += QStringLiteral(", IdResolucion = ?, FechaFactura = ?, FechaVencimiento = ?");
        valoresPagada.insert(valoresPagada.end(), {e.resolución->id, hoy, hoy});
    }
    pagada += QStringLiteral(" WHERE IdFactura = ?");
    valoresPagada.push_back(k.id);
    // The receipt (or the account alone) and both postings' reads go in one
    // trip, the reads after the writes, which they see; the receipt's read
    // finds it by its id's sequence. With other means the receipt's lines go
    // first, one by one.
    std::vector<plataforma::Sentencia> lote;
    if (recibo) {
        const QString concepto = ConceptoPago(e.resolución ? QString() : k.código);
        Valores v{p.idUsuario, k.idCliente, p.idCuenta, k.idEmpresa, p.idUsuario, hoy, p.idCierre, k.id, e.debe,
                  e.aplicado - SumaOtrasFormas(p), concepto, PucPago(k)};
        v.insert(v.end(), valoresPagada.begin(), valoresPagada.end());
        const QString escribir =
            QStringLiteral("WITH r AS (INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdRecibe, IdCliente, "
                           "IdCuenta, IdMovimiento, IdEmpresa, IdUsuario, FechaPago, IdCierre, IdResolucion) "
                           "VALUES ('', '', ?, ?, ?, ") +
            kMovimientoRecibo +
            QStringLiteral(", ?, ?, ?, ?, 0) RETURNING IdPago), "
                           "d AS (INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, Concepto, PUC) "
                           "SELECT IdPago, ?, ?, ?, ?, ? FROM r RETURNING Número), p AS (") +
            pagada + QStringLiteral(") SELECT (SELECT IdPago FROM r), (SELECT Número FROM d)");
        if (p.otrasFormas.empty()) {
            lote.push_back({escribir, v, {}});
        } else {
            Registros escrito = c.Consultar(escribir, v);
            idRecibo = EPuntoVenta(escrito.Campo(0));
            líneaRecibo = EPuntoVenta(escrito.Campo(1));
            EscribirOtrasFormas(c, idRecibo, k.id, e, p, concepto);
        }
    } else {
        lote.push_back({pagada, valoresPagada, {}});
    }
    const std::size_t escrituras = lote.size();
    lote.push_back(LecturaPuntoVenta(1, k.id));
    if (recibo) lote.push_back(LecturaPuntoVenta(3, idRecibo > 0 ? std::optional<long long>(idRecibo) : std::nullopt));
    std::vector<Registros> leído = c.ConsultarEnUnViaje(lote);
    if (recibo && escrituras > 0) {
        idRecibo = EPuntoVenta(leído[0].Campo(0));
        líneaRecibo = EPuntoVenta(leído[0].Campo(1));
    }
    // Posted here, before the company's turn is taken: an invoice numbered now
    // is posted without its code, which the turn's statement writes into both
    // entries with the numbers. The entries' statements go in the turn's own
    // trip, before it is taken; a refusal there rolls the payment back whole.
    std::vector<plataforma::Sentencia> asientos;
    const bool asientoFactura =
        ContabilizarLeído(c, 1, k.id, std::move(leído[escrituras]), e.resolución ? hoy : QDate(), asientos);
    const bool asientoRecibo = recibo && ContabilizarLeído(c, 3, idRecibo, std::move(leído[escrituras + 1]), QDate(), asientos);
    if (p.trasRecibo) p.trasRecibo();
    std::optional<long long> dadoFactura, dadoRecibo;  // taken before the statement
    for (bool primera = true;; primera = false) {
        QStringList ctes, listo;
        Valores v, valoresListo;
        auto añadir = [&v](const Valores& más) { v.insert(v.end(), más.begin(), más.end()); };
        // A counter's next number, moved in the statement (only once what
        // `además` asks holds), or the one given.
        auto contador = [&](const char* nombre, const PedidoNúmero& pedido, const std::optional<long long>& dado,
                            const QString& además) {
            if (dado) {
                ctes << QString::fromUtf8(nombre) + QStringLiteral(" AS (SELECT CAST(? AS bigint) AS Ultimo)");
                añadir({*dado});
                return;
            }
            ctes << QString::fromUtf8(nombre) +
                        QStringLiteral(" AS (UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo + 1 WHERE Tabla = ? AND "
                                       "IdEmpresa = ? AND IdResolucion = ? AND Periodo = ? AND Ultimo > 0") +
                        además + QStringLiteral(" RETURNING Ultimo)");
            añadir({pedido.tabla, pedido.idEmpresa, pedido.idResolución, QString()});
        };
        if (e.resolución) {
            const Resolución& res = *e.resolución;
            contador("nf", *pedidoFactura, dadoFactura, QString());
            // The codes are of the columns' own case-blind type, so that the
            // check below compares them through the unique indexes.
            ctes << QStringLiteral("cf AS (SELECT Ultimo AS n, CAST(concat(CAST(? AS text), Ultimo) AS citext) AS código, "
                                   "CAST(CAST(? AS text) || right(%1 || Ultimo, 8) AS citext) AS numeración FROM nf)")
                        .arg(ceros);
            añadir({res.conPrefijo ? res.prefijo : QString(), NumeraciónFactura(0, k.idEmpresa).chopped(8)});
            // The new number's row is read through a subquery, never joined: a
            // join with it may be planned as a scan of the table it meets.
            // The first try does not look: the unique indexes the statement
            // writes through (the invoice's code in the company and
            // resolution, the number written down) refuse a code in use, and
            // the statement, refused (or not sent with the COMMIT), is sent
            // again on its own, looking.
            if (primera) {
                ctes << QStringLiteral("usado AS (SELECT false AS u)");
            } else {
                ctes << QStringLiteral(
                    "usado AS (SELECT EXISTS (SELECT 1 FROM Facturas WHERE IdEmpresa = ? AND IdResolucion = ? AND "
                    "CódigoFactura = (SELECT código FROM cf) AND CódigoFactura <> '*' AND CódigoFactura <> '') OR "
                    "EXISTS (SELECT 1 FROM NumeraciónDocumentos WHERE Tabla = 'Facturas' AND IdEmpresa = ? AND "
                    "IdResolucion = ? AND Numeración = (SELECT numeración FROM cf)) AS u)");
                añadir({k.idEmpresa, res.id, k.idEmpresa, res.id});
            }
            listo << QStringLiteral("EXISTS (SELECT 1 FROM cf)") << QStringLiteral("NOT (SELECT u FROM usado)");
        }
        const int ancho = std::max(e.cifras, 4);
        if (recibo) {
            contador("nr", pedidoRecibo, dadoRecibo,
                     e.resolución ? QStringLiteral(" AND EXISTS (SELECT 1 FROM cf) AND NOT (SELECT u FROM usado)") : QString());
            // The receipt's stored code and own code, of the columns' type, and
            // whether either is in use in the company (retyped by hand) or the
            // stored one was written down as issued, as PedidoRecibo passes
            // them over: then nothing is written and the next number is tried.
            // Each code is looked up by the index it leads; its company is
            // compared as an expression, so that no index led by the company
            // can be taken for it by a plan made on a nearly empty table: the
            // resolution is not known, and such an index is read through all
            // the company's receipts, inside the turn.
            ctes << QStringLiteral("cr AS (SELECT CAST(CAST(? AS text) || right(%1 || Ultimo, 8) AS citext) AS pago, "
                                   "CAST(CASE WHEN length(CAST(Ultimo AS text)) > ? THEN CAST(Ultimo AS text) "
                                   "ELSE right(%1 || Ultimo, ?) END AS citext) AS código FROM nr)")
                        .arg(ceros);
            añadir({CódigoPago(0, k.idEmpresa).chopped(8), ancho, ancho});
            ctes << QStringLiteral(
                "rusado AS (SELECT EXISTS (SELECT 1 FROM RecibosCaja WHERE CódigoPago = (SELECT pago FROM cr) AND "
                "IdEmpresa + 0 = ?) OR EXISTS (SELECT 1 FROM NumeraciónDocumentos WHERE Tabla = 'RecibosCaja' AND IdEmpresa = ? AND IdResolucion = 0 AND Numeración = (SELECT pago FROM cr)) OR "
                "EXISTS (SELECT 1 FROM RecibosCaja WHERE CódigoRecibo = (SELECT código FROM cr) AND "
                "CódigoRecibo <> '*' AND CódigoRecibo <> '' AND IdEmpresa + 0 = ?) AS u)");
            añadir({k.idEmpresa, k.idEmpresa, k.idEmpresa});
            listo << QStringLiteral("EXISTS (SELECT 1 FROM nr)") << QStringLiteral("NOT (SELECT u FROM rusado)");
        }
        // Every number in range: the highest a resolution allows, and eight digits.
        if (e.resolución) {
            const long long final = pedidoFactura->final;
            listo << QStringLiteral("(SELECT n FROM cf) <= ?");
            valoresListo.push_back(final > 0 ? std::min(final, kMayorNúmero) : kMayorNúmero);
        }
        if (recibo) {
            listo << QStringLiteral("(SELECT Ultimo FROM nr) <= ?");
            valoresListo.push_back(kMayorNúmero);
        }
        ctes << QStringLiteral("listo AS (SELECT %1 AS ok)")
                    .arg(listo.isEmpty() ? QStringLiteral("TRUE") : listo.join(QStringLiteral(" AND ")));
        añadir(valoresListo);
        if (e.resolución) {
            ctes << QStringLiteral("f AS (UPDATE Facturas SET Numeración = (SELECT numeración FROM cf), "
                                   "CódigoFactura = (SELECT código FROM cf) WHERE IdFactura = ? AND (SELECT ok FROM listo) "
                                   "RETURNING IdFactura, CódigoFactura AS código, Numeración AS numeración)");
            añadir({k.id});
            ctes << QStringLiteral("nfd AS (INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, "
                                   "IdRegistro) SELECT 'Facturas', ?, ?, numeración, IdFactura FROM f)");
            añadir({k.idEmpresa, e.resolución->id});
            // The entries by their document, through its index.
            if (asientoFactura) {
                ctes << QStringLiteral("af AS (UPDATE AsientosContables SET CódigoDocumento = CAST((SELECT código FROM f) "
                                       "AS text), Observación = CAST(? AS text) || CAST((SELECT código FROM f) AS text) "
                                       "WHERE TipoDocumento = 1 AND IdRegistro = ? AND EXISTS (SELECT 1 FROM f))");
                añadir({TítuloAsiento(1), k.id});
            }
        } else {
            ctes << QStringLiteral("f AS (SELECT CAST(? AS bigint) AS IdFactura, CAST(? AS text) AS código "
                                   "WHERE (SELECT ok FROM listo))");
            añadir({k.id, k.código});
        }
        if (recibo) {
            ctes << QStringLiteral("r AS (UPDATE RecibosCaja SET CódigoPago = cr.pago, CódigoRecibo = cr.código FROM cr "
                                   "WHERE IdPago = ? AND EXISTS (SELECT 1 FROM f) RETURNING IdPago, CódigoPago, CódigoRecibo)");
            añadir({idRecibo});
            ctes << QStringLiteral("nrd AS (INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, "
                                   "IdRegistro) SELECT 'RecibosCaja', ?, 0, CódigoPago, IdPago FROM r)");
            añadir({k.idEmpresa});
            if (asientoRecibo) {
                ctes << QStringLiteral("ar AS (UPDATE AsientosContables SET CódigoDocumento = (SELECT CódigoRecibo FROM r), "
                                       "Observación = CAST(? AS text) || (SELECT CódigoRecibo FROM r) WHERE TipoDocumento = 3 "
                                       "AND IdRegistro = ? AND EXISTS (SELECT 1 FROM r))");
                añadir({TítuloAsiento(3), idRecibo});
            }
            if (e.resolución) {
                // With other means the receipt has a line for each: all of
                // them name the invoice.
                if (p.otrasFormas.empty()) {
                    ctes << QStringLiteral("d AS (UPDATE Reciboscajadetalle SET Concepto = ? || (SELECT código FROM f) "
                                           "WHERE Número = ? AND EXISTS (SELECT 1 FROM r))");
                    añadir({ConceptoPago(QString()), líneaRecibo});
                } else {
                    ctes << QStringLiteral("d AS (UPDATE Reciboscajadetalle SET Concepto = ? || (SELECT código FROM f) "
                                           "WHERE IdPago = ? AND EXISTS (SELECT 1 FROM r))");
                    añadir({ConceptoPago(QString()), idRecibo});
                }
            }
        }
        const QString sql =
            QStringLiteral("WITH ") + ctes.join(QStringLiteral(", ")) + QStringLiteral(" SELECT ") +
            (e.resolución ? QStringLiteral("(SELECT n FROM cf), (SELECT CASE WHEN u THEN 1 ELSE 0 END FROM usado)")
                          : QStringLiteral("NULL, 0")) +
            (recibo ? QStringLiteral(", (SELECT Ultimo FROM nr)") : QStringLiteral(", NULL")) +
            QStringLiteral(", (SELECT count(*) FROM f), ") +
            (recibo ? QStringLiteral("(SELECT IdPago FROM r)") : QStringLiteral("0")) +
            QStringLiteral(", (SELECT código FROM f), ") +
            (recibo ? QStringLiteral("(SELECT CASE WHEN u THEN 1 ELSE 0 END FROM rusado)") : QStringLiteral("0"));
        // The statement reaches every row it reads or writes through an
        // index, by its key or code. Its plan is made once and kept by the
        // connection; on a new database that happens while the till's tables
        // are nearly empty, and a plan that scans them then grows with every
        // payment of the evening, all of it inside the turn. So it is planned
        // with sequential scans off: the setting lasts until the transaction
        // ends. Its plan is a generic one, the same for every payment, made
        // the first time it runs on the connection in the same trip, before
        // the turn is taken (planning it takes longer than running it): no
        // payment plans it inside the turn but after the server drops it.
        // The turn is let go when the COMMIT ends; a server that writes every
        // commit to disk before it answers would hold the turn through that
        // write, the longest part of the COMMIT. So the statement that goes
        // with the COMMIT sets it not to wait for the disk (synchronous_commit
        // off, for this transaction, and only once the statement has written:
        // a try that fails gives the setting back with the rest), and a
        // statement of its own transaction follows the COMMIT in the same
        // trip, after the turn is let go: that one's commit waits for the
        // disk, as the server is set up to, and the disk takes the server's
        // log in order, so its answer comes once the payment is on disk too
        // (and on a synchronous standby, when there is one). The payment is
        // reported done only then, as before. The next payment may take the
        // following numbers before this one is on disk: its own commit lies
        // later in the log, so a server that fails in between keeps neither,
        // and the numbers stay without gaps.
        std::optional<Registros> junto;
        if (primera)
            junto = c.ConsultarYConfirmar(sql + QStringLiteral(", 1 / (SELECT count(*) FROM f), "
                                                               "set_config('synchronous_commit', 'off', true)"),
                                          v, true,
                                          QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('ConsecutivosDocumentos'), "
                                                         "CAST(? AS integer))"),
                                          {k.idEmpresa},
                                          QStringLiteral("SELECT set_config('enable_seqscan', 'off', true), "
                                                         "set_config('plan_cache_mode', 'force_generic_plan', true)"),
                                          QStringLiteral("SELECT txid_current()"), asientos);
        // Refused or not sent: the statement goes again, looking.
        if (primera && !junto) continue;
        Registros r = junto ? std::move(*junto) : c.Consultar(sql, v);
        if (EPuntoVenta(r.Campo(3)) > 0) {
            if (e.resolución) {
                k.código = TPuntoVenta(r.Campo(5));
                k.idResolución = e.resolución->id;
            }
            return recibo ? EPuntoVenta(r.Campo(4)) : 0;
        }

        // Nothing was written. A number moved here and out of range goes back
        // before the refusal, as TomarNúmero gives it back.
        const std::optional<long long> factura =
            e.resolución && !r.Campo(0).EsNulo() ? std::optional<long long>(r.Campo(0).Entero()) : std::nullopt;
        const std::optional<long long> númeroRecibo =
            recibo && !r.Campo(2).EsNulo() ? std::optional<long long>(r.Campo(2).Entero()) : std::nullopt;
        auto devolver = [&] {
            if (factura && !dadoFactura) DevolverNúmero(c, *pedidoFactura);
            if (númeroRecibo && !dadoRecibo) DevolverNúmero(c, pedidoRecibo);
        };
        if (factura)
            if (const auto error = NúmeroFueraDeRango(*pedidoFactura, *factura)) {
                devolver();
                RechazarPuntoVenta(*error);
            }
        if (númeroRecibo)
            if (const auto error = NúmeroFueraDeRango(pedidoRecibo, *númeroRecibo)) {
                devolver();
                RechazarPuntoVenta(*error);
            }
        if (e.resolución && !factura) {
            dadoFactura = TomarNúmero(c, *pedidoFactura);  // its counter held no number yet
            continue;
        }
        if (e.resolución && EPuntoVenta(r.Campo(1)) == 1) {
            dadoFactura.reset();  // the code is in use: the counter moves on
            continue;
        }
        if (recibo && númeroRecibo && EPuntoVenta(r.Campo(6)) == 1) {
            if (factura) dadoFactura = factura;  // taken already: it stays this invoice's
            dadoRecibo.reset();                  // the receipt's code is in use: the counter moves on
            continue;
        }
        if (recibo && !númeroRecibo) {
            if (factura) dadoFactura = factura;  // taken already: it stays this invoice's
            dadoRecibo = TomarNúmero(c, pedidoRecibo);
            continue;
        }
        RechazarPuntoVenta(QStringLiteral("No existe la factura %1.").arg(k.id));
    }
}

void FijarClienteCuenta(Conexión& c, Cuenta& k, long long cliente) {
    Registros r = Fila(c, QStringLiteral("SELECT Dirección, Teléfono1 FROM Contactos WHERE IdContacto = ?"), {cliente});
    if (r.Fin()) RechazarPuntoVenta(QStringLiteral("No existe el cliente %1.").arg(cliente));
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ?, DirecciónCliente = ?, TeléfonoCliente = ? "
                              "WHERE IdFactura = ?"),
               {cliente, r.Campo(0).Texto(), r.Campo(1).Texto(), k.id});
    k.idCliente = cliente;
}

// A receipt's entry credits the customer its invoice names: once an account
// changes hands, the receipts that already paid part of it (its deposits) are
// posted again, under the new customer.
void RecontabilizarRecibosCuenta(Conexión& c, long long idFactura) {
    std::vector<long long> recibos;
    for (Registros r = Fila(c,
                            QStringLiteral("SELECT DISTINCT d.IdPago FROM Reciboscajadetalle d JOIN RecibosCaja r ON "
                                           "r.IdPago = d.IdPago WHERE d.IdFactura = ? AND d.SWNotaDébito = 0 AND "
                                           "COALESCE(r.SwAnulado, 0) <> 1 ORDER BY d.IdPago"),
                            {idFactura});
         !r.Fin(); r.MoverSiguiente())
        recibos.push_back(EPuntoVenta(r.Campo(0)));
    for (long long recibo : recibos) Contabilizar(c, 3, recibo);
}

}  // namespace

QString CuentaDeDíaCerrado(Conexión& c, long long idFactura) {
    // An account of no cash day (0, the order station's) has no close to keep.
    Registros r = Fila(c,
                       QStringLiteral("SELECT f.CódigoFactura, f.IdCierre, COALESCE(z.IdEstado, 0) FROM Facturas f JOIN "
                                      "CierreDiarioCaja z ON z.IdCierre = f.IdCierre WHERE f.IdFactura = ?") +
                           (c.motor() == Motor::PostgreSQL ? QStringLiteral(" FOR SHARE OF z") : QString()),
                       {idFactura});
    if (r.Fin()) return {};
    const QString código = TPuntoVenta(r.Campo(0));
    if (código.isEmpty() || código == QLatin1String("*") || EPuntoVenta(r.Campo(2)) == 0) return {};
    return QStringLiteral("La cuenta %1 está en el cierre del día de caja %2, ya cerrado, por lo que valía entonces: no "
                          "se le agregan ni quitan productos, no se une con otra y su valor no cambia. Cóbrela; lo nuevo "
                          "va en una cuenta nueva de hoy.")
        .arg(código)
        .arg(EPuntoVenta(r.Campo(1)));
}

void ComprobarCuentaDeDíaAbierto(Conexión& c, long long idFactura) {
    const QString motivo = CuentaDeDíaCerrado(c, idFactura);
    if (!motivo.isEmpty()) RechazarPuntoVenta(motivo);
}

namespace {

// ---------------------------------------------------------------------------
// The procedures.

ResultadoProcedimiento AgregarProductoRestaurante(Conexión& c, const Parámetros& p) {
    const long long idProducto = EnteroPuntoVenta(p, "IdProducto");
    const long long idCliente = EnteroPuntoVenta(p, "IdCliente");
    const long long personas = EnteroPuntoVenta(p, "CantCliente");
    const long long idMesa = EnteroPuntoVenta(p, "IdMesa");
    const long long idUsuario = EnteroPuntoVenta(p, "IdUsuario");
    const QString nota = TPuntoVenta(Parámetro(p, "Observacion"));
    const long long idCierre = EnteroPuntoVenta(p, "IdCierre");
    const auto adiciones = LeerAdiciones(TPuntoVenta(Parámetro(p, "ProductosDetalles")));
    if (idMesa <= 0) RechazarPuntoVenta(QStringLiteral("Elija una mesa para agregar el producto."));

    Registros producto = Fila(c,
                              QStringLiteral("SELECT IvaPorcentaje, ICO, PorcentajeComisión, PrecioCosto, IdTipoImpuesto, "
                                             "IdEmpaque, SWFormulaSalida FROM Productos WHERE IdProducto = ?"),
                              {idProducto});
    if (producto.Fin()) RechazarPuntoVenta(QStringLiteral("No existe el producto %1.").arg(idProducto));
    ComprobarDía(c, idCierre);

    Registros usuario = Fila(c,
                             QStringLiteral("SELECT u.IdEmpresa, e.FacturarIVA FROM Usuarios u LEFT JOIN EmpresasContables e "
                                            "ON e.IdEmpresa = u.IdEmpresa WHERE u.IdUsuario = ?"),
                             {idUsuario});
    const long long idEmpresa = usuario.Fin() ? 0 : EPuntoVenta(usuario.Campo(0));
    const long long aplicarIva = usuario.Fin() ? 0 : EPuntoVenta(usuario.Campo(1));

    // A second workstation creating the table's account at the same moment
    // meets the unique index: its insert does nothing and it takes the account
    // the first one made. When that account is paid by a third one before it
    // can be taken, the table is free again and the dish opens a new account.
    bool numerada = false;
    long long idFactura = CuentaAbiertaDeMesa(c, idMesa, &numerada);
    for (int intento = 0; idFactura == 0 && intento < 10; ++intento) {
        const QDateTime ahora = QDateTime::currentDateTime();
        // The account carries its customer's address and phone from the start:
        // a delivery's rider reads them on its invoice.
        Registros nueva = c.Consultar(
            QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdCliente, DirecciónCliente, TeléfonoCliente, "
                           "NPersonas, IdMesa, IdUsuario, IdElaborado, IdVendedor, IdEmpresa, AplicarIva, IdCierre, "
                           "FechaFactura, FechaCierre, SwPuntoVenta, SwRegistrar, IdEstado) VALUES ('*', '*', ?, "
                           "(SELECT Dirección FROM Contactos WHERE IdContacto = ?), "
                           "(SELECT Teléfono1 FROM Contactos WHERE IdContacto = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0) "
                           "ON CONFLICT (IdMesa) WHERE ") +
                kCuentaAbierta + QStringLiteral(" DO NOTHING RETURNING IdFactura"),
            {idCliente, idCliente, idCliente, personas, idMesa, idUsuario, idUsuario, idUsuario, idEmpresa, aplicarIva,
             idCierre, ahora.date(), ahora});
        idFactura = nueva.Fin() ? CuentaAbiertaDeMesa(c, idMesa, &numerada) : EPuntoVenta(nueva.Campo(0));
    }
    if (idFactura == 0) RechazarPuntoVenta(QStringLiteral("No se pudo abrir la cuenta de la mesa %1.").arg(idMesa));
    if (numerada) ComprobarCuentaDeDíaAbierto(c, idFactura);

    const Valor precio = PrecioVenta(c, {idProducto, 0, 0, 0});
    const long long empaque = EPuntoVenta(producto.Campo(5)) > 0 ? EPuntoVenta(producto.Campo(5)) : 70;
    const QString sqlLínea =
        QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, IdEmpaque, "
                       "UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, PorcentajeComisión, "
                       "PrecioCompra, IdTipoImpuesto, Nota) VALUES (?, ?, ?, ?, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?) "
                       "RETURNING Número");
    const Valores valoresLínea{idFactura, idUsuario, idEmpresa, idProducto, empaque, DPuntoVenta(precio),
                               DPuntoVenta(producto.Campo(0)), DPuntoVenta(producto.Campo(1)),
                               DPuntoVenta(producto.Campo(2)), DPuntoVenta(producto.Campo(3)),
                               EPuntoVenta(producto.Campo(4)), nota};
    const bool conReceta = EPuntoVenta(producto.Campo(6)) == 1;
    // A dish with nothing else to take out of stock ends the caller's
    // transaction with its line when that is the outermost one: on a server
    // the line goes with the COMMIT, so that the product's balance row and the
    // account's header, which other workstations wait for, are held only while
    // the server writes them.
    std::optional<Registros> junto;
    if (!conReceta && adiciones.empty() && !numerada) junto = c.ConsultarYConfirmar(sqlLínea, valoresLínea, false);
    const long long línea = EPuntoVenta((junto ? *junto : c.Consultar(sqlLínea, valoresLínea)).Campo(0));

    if (conReceta) {
        Registros receta = Fila(c,
                                QStringLiteral("SELECT IdProducto, Cantidad FROM ProductoDetalle WHERE IdProductoDetalle = ? "
                                               "ORDER BY Id"),
                                {idProducto});
        for (; !receta.Fin(); receta.MoverSiguiente())
            DescargarComponente(c, idEmpresa, idFactura, línea, EPuntoVenta(receta.Campo(0)), DPuntoVenta(receta.Campo(1)), idUsuario,
                                idCierre, QStringLiteral("Receta"));
    }
    for (const auto& [componente, cantidad] : adiciones)
        DescargarComponente(c, idEmpresa, idFactura, línea, componente, cantidad, idUsuario, idCierre,
                            QStringLiteral("Adición"));
    // A dish added after the pre-bill numbered the account changes what it is worth.
    if (numerada) Contabilizar(c, 1, idFactura);

    ResultadoProcedimiento r;
    r.afectadas = 1;
    r.salidas.push_back({QStringLiteral("IdFactura"), Valor(idFactura)});
    r.salidas.push_back({QStringLiteral("Numero"), Valor(línea)});
    return r;
}

ResultadoProcedimiento BorrarPedidoActual(Conexión& c, const Parámetros& p) {
    const long long idMesa = EnteroPuntoVenta(p, "IdMesa");
    ResultadoProcedimiento r;
    const long long idFactura = idMesa > 0 ? CuentaAbiertaDeMesa(c, idMesa) : 0;
    if (idFactura == 0) return r;
    const Cuenta k = CuentaExistente(c, idFactura);

    // With @Lineas only those of the listed lines that are still unsent go: a
    // workstation cancels what it added, never a dish another one put on the table.
    const Valor lista = Parámetro(p, "Lineas");
    std::optional<QSet<long long>> sólo;
    if (!lista.EsNulo()) {
        sólo.emplace();
        for (const QString& t : TPuntoVenta(lista).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const long long n = t.trimmed().toLongLong(&ok);
            if (!ok) RechazarPuntoVenta(QStringLiteral("El valor '%1' de @Lineas no es un número de línea.").arg(t.trimmed()));
            sólo->insert(n);
        }
    }
    Registros líneas = Fila(c,
                            QStringLiteral("SELECT d.Número FROM FacturasDetalles d WHERE d.IdFactura = ? AND NOT EXISTS "
                                           "(SELECT 1 FROM PuntoVentaListaCocina k WHERE k.Número = d.Número)"),
                            {idFactura});
    for (; !líneas.Fin(); líneas.MoverSiguiente()) {
        const long long número = EPuntoVenta(líneas.Campo(0));
        if (sólo && !sólo->contains(número)) continue;
        if (r.afectadas == 0 && k.Numerada()) ComprobarCuentaDeDíaAbierto(c, idFactura);
        BorrarLínea(c, número);
        ++r.afectadas;
    }
    const long long quedan =
        EPuntoVenta(Fila(c, QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?"), {idFactura}).Campo(0));
    if (quedan == 0) {
        // An unnumbered account leaves no trace; a numbered one keeps its number, void.
        if (k.Numerada())
            c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {idFactura});
        else
            c.Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {idFactura});
    }
    // A numbered account is posted again for what is left, or its entry goes
    // with it when it is voided.
    if (k.Numerada() && r.afectadas > 0) Contabilizar(c, 1, idFactura);
    return r;
}

ResultadoProcedimiento PuntoVenta_Pago(Conexión& c, const Parámetros& p) {
    PagoPuntoVenta pago;
    pago.idFactura = EnteroPuntoVenta(p, "IdFactura");
    pago.aPagar = Importe(p, "ValorPago");
    pago.pagado = Importe(p, "ValorPagado");
    pago.idCuenta = EnteroPuntoVenta(p, "IdCuenta");
    pago.idUsuario = EnteroPuntoVenta(p, "IdUsuario");
    pago.idCierre = EnteroPuntoVenta(p, "IdCierre");
    pago.idResolución = EnteroPuntoVenta(p, "IdResolucion");
    EnteroPuntoVenta(p, "IdEmpresa");  // read for its form only: the invoice's own company numbers it
    ResultadoProcedimiento r;
    r.afectadas = 1;
    r.salidas.push_back({QStringLiteral("IdRecibo"), Valor(PagarCuentaPuntoVenta(c, pago))});
    return r;
}

ResultadoProcedimiento FacturaGenerarCodigo(Conexión& c, const Parámetros& p) {
    EnteroPuntoVenta(p, "IdEmpresa");
    const long long idFactura = EnteroPuntoVenta(p, "IdFactura");
    const long long idResolución = EnteroPuntoVenta(p, "IdResolucion");
    Cuenta k = CuentaExistente(c, idFactura);
    if (!k.Numerada() && k.anulada) RechazarPuntoVenta(QStringLiteral("La factura %1 está anulada.").arg(idFactura));
    Registros usuario = Fila(c, QStringLiteral("SELECT IdUsuario FROM Facturas WHERE IdFactura = ?"), {idFactura});
    const bool yaNumerada = k.Numerada();
    const QString código = NumerarCuenta(c, k, idResolución, EPuntoVenta(usuario.Campo(0)));
    // Numbered, the account is owed by its customer: it is posted now, and again
    // whenever what it is worth changes until it is paid.
    if (!yaNumerada) Contabilizar(c, 1, idFactura);
    ResultadoProcedimiento r;
    r.salidas.push_back({QStringLiteral("Codigo"), Valor(código)});
    return r;
}

ResultadoProcedimiento BorrarProducto(Conexión& c, const Parámetros& p) {
    const long long número = EnteroPuntoVenta(p, "Numero");
    Registros línea = Fila(c, QStringLiteral("SELECT IdFactura FROM FacturasDetalles WHERE Número = ?"), {número});
    if (línea.Fin()) RechazarPuntoVenta(QStringLiteral("No existe la línea %1 del pedido.").arg(número));
    const long long idFactura = EPuntoVenta(línea.Campo(0));
    bool numerada = false;
    if (idFactura != 0) {
        // The lines of a paid or void invoice are what was sold: they stay.
        if (auto k = LeerCuenta(c, idFactura)) {
            ComprobarAbierta(*k);
            numerada = k->Numerada();
        }
        if (numerada) ComprobarCuentaDeDíaAbierto(c, idFactura);
    }
    BorrarLínea(c, número);
    if (numerada) Contabilizar(c, 1, idFactura);
    ResultadoProcedimiento r;
    r.afectadas = 1;
    return r;
}

ResultadoProcedimiento PuntoVenta_DividirFactura(Conexión& c, const Parámetros& p) {
    EnteroPuntoVenta(p, "IdEmpresa");
    const long long idFactura = EnteroPuntoVenta(p, "IdFactura");
    EnteroPuntoVenta(p, "IdCuenta");
    const long long idCierre = EnteroPuntoVenta(p, "IdCierre");
    const Cuenta k = CuentaExistente(c, idFactura);
    ComprobarAbierta(k);
    ComprobarDía(c, idCierre);
    if (k.Numerada()) ComprobarCuentaDeDíaAbierto(c, idFactura);

    Registros líneas = Fila(c,
                            QStringLiteral("SELECT Número, Cantidad, CantAjuste FROM FacturasDetalles WHERE IdFactura = ? "
                                           "AND CantAjuste <> 0 ORDER BY Número"),
                            {idFactura});
    if (líneas.Fin()) RechazarPuntoVenta(QStringLiteral("Indique las cantidades que pasan a la cuenta nueva."));

    // The new account: the same customer, company and seller, no table, unnumbered.
    const long long nueva =
        c.InsertarDevolviendoId(
             QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdCliente, IdEmpresa, AplicarIva, IdUsuario, "
                            "IdElaborado, IdVendedor, IdMesa, IdCierre, FechaFactura, FechaCierre, SwPuntoVenta, "
                            "SwRegistrar, IdEstado, PUC_Debito) "
                            "SELECT '*', '*', IdCliente, IdEmpresa, AplicarIva, IdUsuario, IdElaborado, IdVendedor, 0, ?, "
                            "?, ?, 1, 0, 0, PUC_Debito FROM Facturas WHERE IdFactura = ?"),
             {idCierre, QDate::currentDate(), QDateTime::currentDateTime(), idFactura}, QStringLiteral("IdFactura"))
            .Entero();

    const QString columnasLínea = ColumnasSalvo(QStringLiteral("FacturasDetalles"),
                                                {QStringLiteral("Número"), QStringLiteral("IdFactura"),
                                                 QStringLiteral("Cantidad"), QStringLiteral("CantAjuste")});
    const QString columnasSalida = ColumnasSalvo(QStringLiteral("ProductosOtrasSalidas"),
                                                 {QStringLiteral("IdSalida"), QStringLiteral("NúmeroDocumento"),
                                                  QStringLiteral("NúmeroVenta"), QStringLiteral("Cantidad")});
    for (; !líneas.Fin(); líneas.MoverSiguiente()) {
        const long long número = EPuntoVenta(líneas.Campo(0));
        const plataforma::Decimal cantidad = DPuntoVenta(líneas.Campo(1)), mover = DPuntoVenta(líneas.Campo(2));
        if (mover < plataforma::Decimal() || mover > cantidad)
            RechazarPuntoVenta(QStringLiteral("La línea %1 tiene %2 y no se le pueden pasar %3 a la cuenta nueva.")
                         .arg(número)
                         .arg(cantidad.Texto(), mover.Texto()));
        if (mover == cantidad) {
            c.Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ?, CantAjuste = 0 WHERE Número = ?"),
                       {nueva, número});
            c.Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET NúmeroDocumento = ? WHERE NúmeroVenta = ?"),
                       {QString::number(nueva), número});
            continue;
        }
        // Part of the line moves: a copy with the moved quantity, and its share
        // of the line's stock exits.
        const long long copia =
            c.InsertarDevolviendoId(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, Cantidad, CantAjuste, %1) "
                                                   "SELECT ?, ?, 0, %1 FROM FacturasDetalles WHERE Número = ?")
                                        .arg(columnasLínea),
                                    {nueva, mover, número}, QStringLiteral("Número"))
                .Entero();
        c.Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = ?, CantAjuste = 0 WHERE Número = ?"),
                   {cantidad - mover, número});
        Registros salidas =
            Fila(c, QStringLiteral("SELECT IdSalida, Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?"), {número});
        for (; !salidas.Fin(); salidas.MoverSiguiente()) {
            const plataforma::Decimal total = DPuntoVenta(salidas.Campo(1));
            const plataforma::Decimal parte = (total * mover / cantidad).Redondear(4);
            c.Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (NúmeroDocumento, NúmeroVenta, Cantidad, %1) "
                                      "SELECT ?, ?, ?, %1 FROM ProductosOtrasSalidas WHERE IdSalida = ?")
                           .arg(columnasSalida),
                       {QString::number(nueva), copia, parte, EPuntoVenta(salidas.Campo(0))});
            c.Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET Cantidad = ? WHERE IdSalida = ?"),
                       {total - parte, EPuntoVenta(salidas.Campo(0))});
        }
    }

    // The new account is unnumbered: it is posted when it is numbered. A
    // numbered one that gave part of itself is posted again for what it keeps.
    if (k.Numerada()) Contabilizar(c, 1, idFactura);
    const Totales t = TotalesCuenta(c, nueva);
    ResultadoProcedimiento r;
    r.afectadas = 1;
    r.salidas.push_back({QStringLiteral("IdFacturaN"), Valor(nueva)});
    r.salidas.push_back({QStringLiteral("Impuesto"), Valor(t.impuesto)});
    r.salidas.push_back({QStringLiteral("NTotal"), Valor(t.total)});
    return r;
}

// The cash day, locked; refused when it does not exist or is closed.
Registros DíaAbierto(Conexión& c, long long idCierre) {
    Registros r = Fila(c,
                       QStringLiteral("SELECT IdEstado, SaldoInicial FROM CierreDiarioCaja WHERE IdCierre = ?") + Bloqueo(c),
                       {idCierre});
    if (r.Fin()) RechazarPuntoVenta(QStringLiteral("No existe el día de caja %1.").arg(idCierre));
    if (EPuntoVenta(r.Campo(0)) != 0) RechazarPuntoVenta(QStringLiteral("El día de caja %1 ya está cerrado.").arg(idCierre));
    return r;
}

// The tables the till writes all evening. On a server their statistics are
// brought up to date when a cash day opens, for each one that has grown by a
// tenth (and 500 rows) since it was last analysed, or that was never analysed
// (a new database's first day, which has no statistics at all until
// autovacuum comes round to its tables): the plans of the evening are made
// from them. ANALYZE reads a sample of each table, blocking no reader or
// writer.
void AnalizarTablasPuntoVenta(Conexión& c) {
    if (c.motor() != Motor::PostgreSQL) return;
    static const char* const kTablas[] = {"facturas", "facturasdetalles", "reciboscaja", "reciboscajadetalle",
                                          "asientoscontables", "asientoscontablesdetalles", "consecutivosdocumentos",
                                          "numeracióndocumentos", "productosotrassalidas", "puntoventalistacocina"};
    QStringList nombres;
    for (const char* t : kTablas) nombres << QStringLiteral("'%1'").arg(QString::fromUtf8(t));
    Registros r = Fila(c,
                       QStringLiteral("SELECT quote_ident(s.relname) FROM pg_stat_user_tables s JOIN pg_class k ON k.oid = s.relid "
                                      "WHERE s.schemaname = current_schema() AND s.relname IN (%1) AND "
                                      "(s.n_mod_since_analyze > 500 + 0.1 * GREATEST(k.reltuples, 0) OR "
                                      "COALESCE(s.last_analyze, s.last_autoanalyze) IS NULL)")
                           .arg(nombres.join(u',')),
                       {});
    QStringList crecidas;
    for (; !r.Fin(); r.MoverSiguiente()) crecidas << TPuntoVenta(r.Campo(0));
    if (crecidas.isEmpty()) return;
    // One workstation at a time analyses; one that opens its day meanwhile
    // does not wait for it.
    if (EPuntoVenta(Fila(c,
                         QStringLiteral("SELECT CASE WHEN pg_try_advisory_xact_lock(hashtext('AnalizarPuntoVenta')) "
                                        "THEN 1 ELSE 0 END"),
                         {})
                        .Campo(0)) != 1)
        return;
    c.Ejecutar(QStringLiteral("ANALYZE ") + crecidas.join(QStringLiteral(", ")), {});
}

ResultadoProcedimiento AjusteCajaInicioDia(Conexión& c, const Parámetros& p) {
    const long long idCierre = EnteroPuntoVenta(p, "IdCierre");
    Registros día = DíaAbierto(c, idCierre);
    AnalizarTablasPuntoVenta(c);
    const plataforma::Decimal base = DPuntoVenta(día.Campo(1));
    if (base < plataforma::Decimal()) RechazarPuntoVenta(QStringLiteral("La base de caja no puede ser negativa."));
    // Recorded, not added: saving the base again replaces it.
    ResultadoProcedimiento r;
    r.afectadas = c.Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET BaseRegistrada = ?, FechaHoraBase = ?, "
                                            "TotalEfectivo = ? + VentasEfectivo WHERE IdCierre = ?"),
                             {base, QDateTime::currentDateTime(), base, idCierre});
    return r;
}

ResultadoProcedimiento AjusteCajaInicioFin(Conexión& c, const Parámetros& p) {
    BarrerEdicionesMuertas(c);  // a dead opening's typing is counted by no close
    const long long idCierre = EnteroPuntoVenta(p, "IdCierre");
    // The day's row is held until the close commits: a payment takes it in
    // share mode first (LeerCuentaPorPagar), so a payment in flight is
    // counted whole and one that comes later finds the day closed.
    DíaAbierto(c, idCierre);

    // The day's drawer and sales as its summary screen shows them
    // (CierreDiarioPuntoVenta): cash and other means received on the day's
    // invoices, the money of other days' invoices collected, cash paid out,
    // the back office's money in and out of the day's account (caja_oficina.h)
    // and the drawer; the day's posted invoices, what those still open and
    // those sold on credit owe, their taxes, tips and discounts, and the day's
    // returns.
    Registros z = Fila(c,
                       QStringLiteral("SELECT VentasEfectivo, OtrosMediosPago, FacturasPendientes, TotalSalidas, "
                                      "IngresosOtrosDias, TotalEfectivo, IngresosOficina, EgresosOficina, "
                                      "OtrosMediosOtrosDias, VentasDía, CuentasAbiertas, VentasCrédito, ValorIva, "
                                      "ValorICO, Propinas, Descuentos, Devoluciones, VentasNetas "
                                      "FROM CierreDiarioPuntoVenta WHERE IdCierre = ?"),
                       {idCierre});
    std::vector<plataforma::Decimal> v;
    for (int i = 0; i < 18; ++i) v.push_back(DPuntoVenta(z.Campo(i)));
    const plataforma::Decimal &efectivo = v[0], &otrosMedios = v[1], &vales = v[2], &salidas = v[3], &otrosDías = v[4],
                              &totalEfectivo = v[5], &ingresosOficina = v[6], &egresosOficina = v[7],
                              &otrosMediosOtrosDías = v[8];
    // The closed day keeps the back-office documents it counted, so that no
    // other day counts them again and it reads them as it closed; and the
    // tables still open, with what each owes now.
    c.Ejecutar(QStringLiteral("INSERT INTO CierreCajaOficina (IdCierre, Clase, IdPago, IdCuenta, Valor) "
                              "SELECT IdCierre, Clase, IdPago, IdCuenta, Valor FROM CierreCajaOficinaPendiente "
                              "WHERE IdCierre = ?"),
               {idCierre});
    c.Ejecutar(QStringLiteral("INSERT INTO CierreCajaMesas (IdCierre, IdFactura, IdMesa, Mesa, Debe) "
                              "SELECT IdCierre, IdFactura, IdMesa, Mesa, Debe FROM CierreCajaMesasPendientes "
                              "WHERE IdCierre = ?"),
               {idCierre});
    const plataforma::Decimal gastosOtros = DPuntoVenta(
        Fila(c,
             QStringLiteral("SELECT %1")
                 .arg(SumaLíneasEgreso(QStringLiteral("e.Valor - e.Retención - e.Descuento"),
                                       QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago LEFT JOIN TablaCuentas k ON "
                                                      "k.IdCuenta = g.IdCuenta WHERE g.IdCierre = ? AND g.SwAnulado = 0 AND "
                                                      "COALESCE(g.SwBorrador, 0) = 0 AND COALESCE(k.Efectivo, 1) <> 1"))),
             {idCierre, idCierre})
            .Campo(0));
    // The meal vouchers taken that day (accounts of the vouchers' form,
    // SWFormaPago 2): a receivable of the company that issued them. PagoVales
    // is the card slips and transfers of the day, as the older summary reads
    // it ("Ingreso por otros medios"): the other means without them.
    const plataforma::Decimal valesTomados = DPuntoVenta(
        Fila(c,
             QStringLiteral("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
                            "JOIN TablaCuentas k ON k.IdCuenta = COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) WHERE "
                            "r.IdCierre = ? AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 AND "
                            "COALESCE(k.Efectivo, 0) <> 1 AND k.SWFormaPago = 2"),
             {idCierre})
            .Campo(0));
    // The accounts closed that day and those still open.
    Registros cuentas = Fila(c,
                             QStringLiteral("SELECT SUM(CASE WHEN SwRegistrar = 1 THEN 1 ELSE 0 END), "
                                            "SUM(CASE WHEN SwRegistrar = 1 THEN 0 ELSE 1 END) FROM Facturas "
                                            "WHERE IdCierre = ? AND IdEstado <> 2"),
                             {idCierre});
    const long long pagadas = EPuntoVenta(cuentas.Campo(0)), pendientes = EPuntoVenta(cuentas.Campo(1));
    ResultadoProcedimiento r;
    r.afectadas = c.Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET VentasEfectivo = ?, VentasOtrosMedios = ?, "
                                            "VentasTotales = ?, CuentasAbiertas = ?, VentasCrédito = ?, ValorIva = ?, "
                                            "ValorICO = ?, Propinas = ?, Descuentos = ?, Devoluciones = ?, VentasNetas = ?, "
                                            "FacturasPagadas = ?, "
                                            "FacturasPendientes = ?, TotalEfectivo = ?, ValesDía = ?, IngresosEfectivo = ?, "
                                            "IngresosOtrosDias = ?, OtrosMediosOtrosDias = ?, "
                                            "PagoVales = ?, GastosDíaEfectivo = ?, GastosDíaOtrosMedios = ?, "
                                            "IngresosOficina = ?, EgresosOficina = ?, IdEstado = 1, "
                                            "FechaHoraCierre = ? WHERE IdCierre = ?"),
                             {efectivo, otrosMedios, v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17],
                              pagadas, pendientes, totalEfectivo, vales, efectivo + otrosDías, otrosDías,
                              otrosMediosOtrosDías, otrosMedios + otrosMediosOtrosDías - valesTomados, salidas, gastosOtros,
                              ingresosOficina, egresosOficina, QDateTime::currentDateTime(), idCierre});
    return r;
}

QStringList Nombres(std::initializer_list<const char*> n) {
    QStringList r;
    for (const char* x : n) r << QString::fromUtf8(x);
    return r;
}

}  // namespace

long long PagarCuentaPuntoVenta(Conexión& c, const PagoPuntoVenta& p) {
    if (p.aPagar < plataforma::Decimal() || p.pagado < plataforma::Decimal())
        RechazarPuntoVenta(QStringLiteral("Los valores del pago no pueden ser negativos."));
    CuentaPorPagar a = LeerCuentaPorPagar(c, p.idFactura, p.idCierre);
    Cuenta& k = a.k;
    ComprobarAbierta(k);
    // An account a back-office opening edits may hold typing nobody saved:
    // it is not settled until that opening saves or leaves.
    if (a.marcada)
        if (const QString línea = DocumentoEnEdición(c, QStringLiteral("Facturas"), k.id); !línea.isEmpty())
            RechazarPuntoVenta(línea);
    if (p.idCierre > 0) {
        if (!a.estadoDía) RechazarPuntoVenta(QStringLiteral("No existe el día de caja %1.").arg(p.idCierre));
        if (*a.estadoDía != 0) RechazarPuntoVenta(QStringLiteral("El día de caja ya se cerró."));
        if (p.díaDelUsuario && a.dueñoDía.value_or(0) != p.idUsuario)
            RechazarPuntoVenta(QStringLiteral("El día de caja %1 es de otro usuario.").arg(p.idCierre));
    }

    // The payment settles what the account owes now, read under its lock: a dish
    // added, a line changed or a deposit taken on another workstation after the
    // payment screen read the account makes the amount it charges wrong, and the
    // call is refused so that the screen reads the account again. Nothing to pay
    // and nothing paid is a sale on credit of whatever the account owes.
    const plataforma::Decimal saldo = a.debe;
    if (!(p.aPagar == plataforma::Decimal() && p.pagado == plataforma::Decimal()) && !(p.aPagar == saldo))
        RechazarPuntoVenta(QStringLiteral("La cuenta cambió en otra estación: debe %1 y el pago era por %2. Vuelva a abrir el pago.")
                               .arg(saldo.Texto(), p.aPagar.Texto()));
    if (p.idCliente) {
        const long long antes = k.idCliente;
        FijarClienteCuenta(c, k, *p.idCliente);
        // Before the company's turn is taken, as every posting of the payment.
        if (k.idCliente != antes) RecontabilizarRecibosCuenta(c, k.id);
    }
    if (p.trasCliente) p.trasCliente();
    // An account never posted whose own cash day closed meanwhile is posted on
    // the paying day, whose close counts its sale: the closed day counted
    // none of it.
    if (!k.Numerada() && a.díaPropioCerrado && p.idCierre > 0)
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdCierre = ? WHERE IdFactura = ?"), {p.idCierre, k.id});

    // What the payment settles: the amount paid up to what is owed (the rest is
    // change); nothing paid is a sale on credit, with no receipt.
    EscrituraPago e{k, std::nullopt, saldo, std::min(saldo, p.pagado), a.cifras};
    // Other means pay part of what is settled; the receipt's own account keeps
    // a line of its own.
    for (const PagoPuntoVenta::Parte& o : p.otrasFormas)
        if (!(o.valor > plataforma::Decimal()) || o.idCuenta <= 0)
            RechazarPuntoVenta(QStringLiteral("Cada forma de pago debe tener una cuenta y un valor mayor que cero."));
    if (!p.otrasFormas.empty() && !(SumaOtrasFormas(p) < e.aplicado))
        RechazarPuntoVenta(QStringLiteral("Las otras formas de pago (%1) cubren todo lo que se paga (%2).")
                               .arg(SumaOtrasFormas(p).Texto(), e.aplicado.Texto()));
    if (!k.Numerada()) e.resolución = ResoluciónDeFactura(c, p.idResolución, k, p.idUsuario);
    return c.motor() == Motor::PostgreSQL ? EscribirPagoJunto(c, e, p) : EscribirPagoPorPartes(c, e, p);
}

void RegistrarProcedimientosPuntoVenta() {
    using plataforma::RegistrarProcedimiento;
    RegistrarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                           Nombres({"@IdProducto", "@IdCliente", "@CantCliente", "@IdMesa", "@IdUsuario", "@Observacion",
                                    "@IdCierre", "@ProductosDetalles", "@IdProductoOpc"}),
                           &AgregarProductoRestaurante);
    RegistrarProcedimiento(QStringLiteral("BorrarPedidoActual"), Nombres({"@IdMesa"}), &BorrarPedidoActual);
    RegistrarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                           Nombres({"@IdEmpresa", "@IdFactura", "@ValorPago", "@ValorPagado", "@IdCuenta", "@IdUsuario",
                                    "@IdCierre", "@IdResolucion"}),
                           &PuntoVenta_Pago);
    RegistrarProcedimiento(QStringLiteral("FacturaGenerarCodigo"), Nombres({"@IdEmpresa", "@IdFactura", "@IdResolucion"}),
                           &FacturaGenerarCodigo);
    RegistrarProcedimiento(QStringLiteral("BorrarProducto"), Nombres({"@Numero"}), &BorrarProducto);
    RegistrarProcedimiento(QStringLiteral("PuntoVenta_DividirFactura"),
                           Nombres({"@IdEmpresa", "@IdFactura", "@IdCuenta", "@IdCierre"}), &PuntoVenta_DividirFactura);
    RegistrarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioDia"), Nombres({"@IdCierre"}), &AjusteCajaInicioDia);
    RegistrarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), Nombres({"@IdCierre"}), &AjusteCajaInicioFin);
}

}  // namespace basedatos

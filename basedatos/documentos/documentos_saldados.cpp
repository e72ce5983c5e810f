#include "basedatos/documentos/documentos_saldados.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace basedatos {

namespace {

using plataforma::Conexión;

// Where a kind of document keeps what the rule reads, and how it is named.
struct ClaseSaldada {
    const char* tabla;
    const char* clave;
    const char* fecha;
    bool díaCaja;  // counted in the till's cash day (IdCierre)
    const char* nombre;
    bool femenino;
};

const ClaseSaldada& DatosClaseSaldada(ClaseDocumento clase) {
    static const ClaseSaldada kFactura{"Facturas", "IdFactura", "FechaFactura", true, "Factura", true};
    static const ClaseSaldada kCompra{"Compras", "IdCompra", "FechaCompra", false, "Compra", true};
    static const ClaseSaldada kNotaCliente{"NotasDebito", "IdNota", "Fecha", false, "Nota", true};
    static const ClaseSaldada kNotaProveedor{"NotasCrédito", "IdNota", "Fecha", false, "Nota", true};
    static const ClaseSaldada kRecibo{"RecibosCaja", "IdPago", "FechaPago", true, "Recibo", false};
    static const ClaseSaldada kEgreso{"Egresos", "IdPago", "FechaPago", true, "Egreso", false};
    switch (clase) {
    case ClaseDocumento::FacturaVenta: return kFactura;
    case ClaseDocumento::Compra: return kCompra;
    case ClaseDocumento::NotaCliente: return kNotaCliente;
    case ClaseDocumento::NotaProveedor: return kNotaProveedor;
    case ClaseDocumento::ReciboCaja: return kRecibo;
    case ClaseDocumento::Egreso: return kEgreso;
    }
    return kFactura;
}

// The codes of the documents a query lists (code, id; in order), each once; a
// document without a code is named by its id.
QStringList CódigosSaldadores(plataforma::Registros r) {
    QStringList códigos;
    for (; !r.Fin(); r.MoverSiguiente()) {
        QString código = r.Campo(0).EsNulo() ? QString() : r.Campo(0).Texto().trimmed();
        if (código.isEmpty()) código = r.Campo(1).TextoInvariante();
        if (!códigos.contains(código)) códigos << código;
    }
    return códigos;
}

// "a", "a y b", "a, b y c"; past five, "a, b, c, d, e y 3 más".
QString EnumerarSaldadores(QStringList partes) {
    constexpr int kMostrados = 5;
    if (partes.size() > kMostrados) {
        const int resto = int(partes.size()) - kMostrados;
        partes = partes.mid(0, kMostrados);
        partes << QStringLiteral("%1 más").arg(resto);
    }
    if (partes.size() <= 1) return partes.value(0);
    const QString último = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + último;
}

// How one kind of settling document is named: "el recibo 0003", "los recibos
// 0003 y 0004"; and without the codes, "el recibo", "los recibos".
struct NombreSaldador {
    const char* singular;  // "el recibo"
    const char* plural;    // "los recibos"
    QString Con(const QStringList& códigos) const {
        return QString::fromUtf8(códigos.size() == 1 ? singular : plural) + u' ' + EnumerarSaldadores(códigos);
    }
    QString Sin(const QStringList& códigos) const { return QString::fromUtf8(códigos.size() == 1 ? singular : plural); }
};
const NombreSaldador kNombreRecibos{"el recibo", "los recibos"};
const NombreSaldador kNombreEgresos{"el egreso", "los egresos"};
const NombreSaldador kNombreNotas{"la nota", "las notas"};

// The receipts (not void) whose lines settle an invoice, take a customer note
// or take a supplier note: their stored lines and, of a receipt an opening
// edits, those of its last save too (valor_grabado.h), so that what either
// holds stays held until that opening ends.
#define LINEAS_RECIBOS                                                                                              \
    "(SELECT IdPago, IdFactura, SWNotaDébito, SwNotaProveedor FROM Reciboscajadetalle UNION ALL SELECT IdPago, " \
    "IdFactura, SWNotaDébito, SwNotaProveedor FROM RecibosDetalleGrabado)"
const char* const kSqlRecibosFactura =
    "SELECT r.CódigoRecibo, r.IdPago FROM " LINEAS_RECIBOS " d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
    "WHERE d.IdFactura = ? AND COALESCE(d.SWNotaDébito, 0) = 0 AND COALESCE(r.SwAnulado, 0) = 0 ORDER BY r.IdPago";
const char* const kSqlRecibosNotaCliente =
    "SELECT r.CódigoRecibo, r.IdPago FROM " LINEAS_RECIBOS " d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
    "WHERE d.IdFactura = ? AND COALESCE(d.SWNotaDébito, 0) = 1 AND COALESCE(d.SwNotaProveedor, 0) = 0 AND "
    "COALESCE(r.SwAnulado, 0) = 0 ORDER BY r.IdPago";
const char* const kSqlRecibosNotaProveedor =
    "SELECT r.CódigoRecibo, r.IdPago FROM " LINEAS_RECIBOS " d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
    "WHERE d.IdFactura = ? AND COALESCE(d.SWNotaDébito, 0) = 1 AND COALESCE(d.SwNotaProveedor, 0) = 1 AND "
    "COALESCE(r.SwAnulado, 0) = 0 ORDER BY r.IdPago";
#undef LINEAS_RECIBOS
// The vouchers (not void) whose lines pay a purchase, take a supplier note or
// take a customer note: their stored lines and, of a voucher an opening
// edits, those of its last save too (grabados_proveedores.h), so that what
// either holds stays held until that opening ends.
#define LINEAS_EGRESOS                                                                                              \
    "(SELECT IdPago, IdFactura, SWNotaDébito, SwNotaCredito, SWTipoPago, IdPagoNómina FROM EgresosDetalles "     \
    "UNION ALL SELECT IdPago, IdFactura, SWNotaDébito, SwNotaCredito, SWTipoPago, IdPagoNómina FROM "           \
    "EgresosDetallesGrabados)"
const char* const kSqlEgresosCompra =
    "SELECT g.CódigoEgreso, g.IdPago FROM " LINEAS_EGRESOS " e JOIN Egresos g ON g.IdPago = e.IdPago "
    "WHERE e.IdFactura = ? AND COALESCE(e.SWNotaDébito, 0) = 0 AND COALESCE(e.SwNotaCredito, 0) = 0 AND "
    "COALESCE(e.SWTipoPago, 0) = 0 AND COALESCE(e.IdPagoNómina, 0) = 0 AND COALESCE(g.SwAnulado, 0) = 0 "
    "ORDER BY g.IdPago";
const char* const kSqlEgresosNotaProveedor =
    "SELECT g.CódigoEgreso, g.IdPago FROM " LINEAS_EGRESOS " e JOIN Egresos g ON g.IdPago = e.IdPago "
    "WHERE e.IdFactura = ? AND COALESCE(e.SWNotaDébito, 0) = 1 AND COALESCE(g.SwAnulado, 0) = 0 ORDER BY g.IdPago";
const char* const kSqlEgresosNotaCliente =
    "SELECT g.CódigoEgreso, g.IdPago FROM " LINEAS_EGRESOS " e JOIN Egresos g ON g.IdPago = e.IdPago "
    "WHERE e.IdFactura = ? AND COALESCE(e.SwNotaCredito, 0) = 1 AND COALESCE(g.SwAnulado, 0) = 0 ORDER BY g.IdPago";
#undef LINEAS_EGRESOS
// The notes (not void) tied to an invoice or to a purchase (an editor writes a
// note's header, and so the invoice it names, only when it saves).
const char* const kSqlNotasFactura =
    "SELECT CódigoNota, IdNota FROM NotasDebito WHERE IdFactura = ? AND COALESCE(SwAnulado, 0) = 0 ORDER BY IdNota";
const char* const kSqlNotasCompra =
    "SELECT CódigoNota, IdNota FROM NotasCrédito WHERE IdFactura = ? AND COALESCE(SwAnulado, 0) = 0 ORDER BY IdNota";

// A document settled by payments and notes: "Factura con el recibo 0003 y la
// nota 1: para cambiarla anule primero el recibo o haga una nota".
QString LíneaConPagosYNotas(const ClaseSaldada& k, const NombreSaldador& pago, const QStringList& pagos,
                            const QStringList& notas) {
    if (pagos.isEmpty() && notas.isEmpty()) return QString();
    QStringList partes;
    if (!pagos.isEmpty()) partes << pago.Con(pagos);
    if (!notas.isEmpty()) partes << kNombreNotas.Con(notas);
    const QString anular = !pagos.isEmpty() ? pago.Sin(pagos) : kNombreNotas.Sin(notas);
    return QStringLiteral("%1 con %2: para %3 anule primero %4 o haga una nota")
        .arg(QString::fromUtf8(k.nombre), partes.join(QStringLiteral(" y ")),
             k.femenino ? QStringLiteral("cambiarla") : QStringLiteral("cambiarlo"), anular);
}

// A note taken by receipts and vouchers: "Nota tomada por el recibo 0003: para
// cambiarla anule primero el recibo".
QString LíneaNotaTomada(const ClaseSaldada& k, const QStringList& recibos, const QStringList& egresos) {
    if (recibos.isEmpty() && egresos.isEmpty()) return QString();
    QStringList partes, anular;
    if (!recibos.isEmpty()) {
        partes << kNombreRecibos.Con(recibos);
        anular << kNombreRecibos.Sin(recibos);
    }
    if (!egresos.isEmpty()) {
        partes << kNombreEgresos.Con(egresos);
        anular << kNombreEgresos.Sin(egresos);
    }
    return QStringLiteral("%1 tomada por %2: para cambiarla anule primero %3")
        .arg(QString::fromUtf8(k.nombre), partes.join(QStringLiteral(" y ")), anular.join(QStringLiteral(" y ")));
}

}  // namespace

std::optional<ClaseDocumento> ClaseDeEncabezado(const QString& encabezado) {
    static const std::pair<const char*, ClaseDocumento> kClases[] = {
        {"Facturas", ClaseDocumento::FacturaVenta},  {"Compras", ClaseDocumento::Compra},
        {"NotasDebito", ClaseDocumento::NotaCliente}, {"NotasCrédito", ClaseDocumento::NotaProveedor},
        {"RecibosCaja", ClaseDocumento::ReciboCaja},  {"Egresos", ClaseDocumento::Egreso},
    };
    for (const auto& [tabla, clase] : kClases)
        if (encabezado.trimmed().compare(QString::fromUtf8(tabla), Qt::CaseInsensitive) == 0) return clase;
    return std::nullopt;
}

namespace {

// The two lists of settling documents a kind of document reads (none for
// receipts and vouchers).
std::vector<plataforma::Sentencia> SentenciasSaldadores(ClaseDocumento clase, long long id) {
    const auto dos = [&](const char* a, const char* b) {
        return std::vector<plataforma::Sentencia>{{QString::fromUtf8(a), {id}}, {QString::fromUtf8(b), {id}}};
    };
    switch (clase) {
    case ClaseDocumento::FacturaVenta: return dos(kSqlRecibosFactura, kSqlNotasFactura);
    case ClaseDocumento::Compra: return dos(kSqlEgresosCompra, kSqlNotasCompra);
    case ClaseDocumento::NotaCliente: return dos(kSqlRecibosNotaCliente, kSqlEgresosNotaCliente);
    case ClaseDocumento::NotaProveedor: return dos(kSqlRecibosNotaProveedor, kSqlEgresosNotaProveedor);
    case ClaseDocumento::ReciboCaja:
    case ClaseDocumento::Egreso: break;
    }
    return {};
}

// The line of a document those lists settle; `listas` their rows, in order.
QString LíneaSaldado(ClaseDocumento clase, const std::vector<plataforma::Registros>& listas) {
    if (listas.size() < 2) return QString();
    const ClaseSaldada& k = DatosClaseSaldada(clase);
    const QStringList a = CódigosSaldadores(listas[0]), b = CódigosSaldadores(listas[1]);
    switch (clase) {
    case ClaseDocumento::FacturaVenta: return LíneaConPagosYNotas(k, kNombreRecibos, a, b);
    case ClaseDocumento::Compra: return LíneaConPagosYNotas(k, kNombreEgresos, a, b);
    case ClaseDocumento::NotaCliente:
    case ClaseDocumento::NotaProveedor: return LíneaNotaTomada(k, a, b);
    case ClaseDocumento::ReciboCaja:
    case ClaseDocumento::Egreso: break;
    }
    return QString();
}

}  // namespace

QString DocumentoSaldado(Conexión& c, ClaseDocumento clase, long long id) {
    const std::vector<plataforma::Sentencia> sentencias = SentenciasSaldadores(clase, id);
    if (sentencias.empty()) return QString();
    return LíneaSaldado(clase, c.LeerEnUnViaje(sentencias));
}

namespace {

// "<name> del mes cerrado octubre de 2026: no se puede cambiar" when the date is
// on or before the company's last closed month; empty otherwise.
// `cierre`: the company's last closed month.
QString LíneaMesCerrado(const QString& nombre, const QDate& fecha, const QDate& cierre) {
    if (!fecha.isValid() || !cierre.isValid() || fecha > cierre) return QString();
    return QStringLiteral("%1 del mes cerrado %2 de %3: no se puede cambiar")
        .arg(nombre, QLocale(QLocale::Spanish).standaloneMonthName(fecha.month()).toLower())
        .arg(fecha.year());
}

QString MesCerrado(Conexión& c, const QString& nombre, long long empresa, const QDate& fecha) {
    if (!fecha.isValid()) return QString();
    plataforma::Registros m = c.Consultar(QStringLiteral("SELECT MAX(Fecha) FROM Cont_CierreMes WHERE IdEmpresa = ?"), {empresa});
    return LíneaMesCerrado(nombre, fecha, m.Fin() || m.Campo(0).EsNulo() ? QDate() : m.Campo(0).Fecha());
}

}  // namespace

QString AsientoRetenido(Conexión& c, long long idAsiento) {
    plataforma::Registros h = c.Consultar(
        QStringLiteral("SELECT COALESCE(IdEmpresa, 0), COALESCE(Fecha, FechaAsiento) FROM AsientosContables WHERE Id = ?"),
        {idAsiento});
    if (h.Fin()) return QString();
    return MesCerrado(c, QStringLiteral("Asiento"), h.Campo(0).Entero(), h.Campo(1).EsNulo() ? QDate() : h.Campo(1).Fecha());
}

QString DocumentoRetenido(Conexión& c, ClaseDocumento clase, long long id) {
    const ClaseSaldada& k = DatosClaseSaldada(clase);
    const QString nombre = QString::fromUtf8(k.nombre);
    // The document's company, date and cash day with the company's last
    // closed month and the cash day's state, and the lists of what settles
    // it: one trip to a server.
    std::vector<plataforma::Sentencia> sentencias{
        {QStringLiteral("SELECT COALESCE(t.IdEmpresa, 0), t.%1, %2, "
                        "(SELECT MAX(m.Fecha) FROM Cont_CierreMes m WHERE m.IdEmpresa = COALESCE(t.IdEmpresa, 0)), %3 "
                        "FROM %4 t WHERE t.%5 = ?")
             .arg(QString::fromUtf8(k.fecha),
                  k.díaCaja ? QStringLiteral("COALESCE(t.IdCierre, 0)") : QStringLiteral("0"),
                  k.díaCaja ? QStringLiteral("(SELECT COALESCE(d.IdEstado, 0) FROM CierreDiarioCaja d WHERE d.IdCierre = t.IdCierre)")
                            : QStringLiteral("0"),
                  QString::fromUtf8(k.tabla), QString::fromUtf8(k.clave)),
         {id}}};
    for (plataforma::Sentencia& s : SentenciasSaldadores(clase, id)) sentencias.push_back(std::move(s));
    std::vector<plataforma::Registros> leídas = c.LeerEnUnViaje(sentencias);
    const plataforma::Registros& h = leídas[0];
    if (h.Fin()) return QString();
    const QDate fecha = h.Campo(1).EsNulo() ? QDate() : h.Campo(1).Fecha();
    const long long díaCaja = h.Campo(2).Entero();

    const QString mes = LíneaMesCerrado(nombre, fecha, h.Campo(3).EsNulo() ? QDate() : h.Campo(3).Fecha());
    if (!mes.isEmpty()) return mes;
    // Counted in a cash day that was closed.
    if (díaCaja > 0 && !h.Campo(4).EsNulo() && h.Campo(4).Entero() != 0)
        return QStringLiteral("%1 del día de caja No. %2, ya cerrado: no se puede cambiar").arg(nombre).arg(díaCaja);
    // A back-office receipt or voucher whose money a closed cash day counted
    // in its drawer (basedatos/puntoventa/caja_oficina.h).
    if (clase == ClaseDocumento::ReciboCaja || clase == ClaseDocumento::Egreso) {
        plataforma::Registros d = c.Consultar(
            QStringLiteral("SELECT MIN(IdCierre) FROM CierreCajaOficina WHERE Clase = ? AND IdPago = ?"),
            {clase == ClaseDocumento::ReciboCaja ? 0 : 1, id});
        if (!d.Fin() && !d.Campo(0).EsNulo())
            return QStringLiteral("%1 del día de caja No. %2, ya cerrado: no se puede cambiar").arg(nombre).arg(d.Campo(0).Entero());
    }
    leídas.erase(leídas.begin());
    return LíneaSaldado(clase, leídas);
}

}  // namespace basedatos

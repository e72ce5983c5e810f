#include "vendora/pagos/pagos_transacciones.h"

#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/sesion.h"

#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/editores/edicion_ajena.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

#include <QDateTime>
#include <algorithm>

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;

namespace {

GanchoInterrupción& Gancho() {
    static GanchoInterrupción g;
    return g;
}
void Punto(const char* punto) {
    if (Gancho()) Gancho()(punto);
}

[[noreturn]] void Rechazar(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::Otro, mensaje); }

long long Número(const QString& texto, const QString& qué) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    if (!ok) Rechazar(QStringLiteral("%1 '%2' no es válido.").arg(qué, texto.trimmed()));
    return n;
}

QString Bloqueo(const Conexión& c) {
    return c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

Conexión& C() { return *comun::ConexiónCompartida(); }

long long UsuarioSesión() { return comun::VariablesVendora().IdUsuario.trimmed().toLongLong(); }

// The cash day an operation writes into must exist, be open and belong to the
// session user; day 0 is no day (the order station works without one). On a
// server the day's row is held in share mode until the transaction ends: the
// close takes it for update, so it never closes under money being written
// into the day, and money that comes while it closes finds the day closed.
void DíaPropio(Conexión& c, long long idCierre) {
    if (idCierre <= 0) return;  // no day, as on the order station: the payment procedure allows it
    Registros r = c.Consultar(QStringLiteral("SELECT IdEstado, IdUsuario FROM CierreDiarioCaja WHERE IdCierre = ?") +
                                  (c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR SHARE") : QString()),
                              {idCierre});
    if (r.Fin()) Rechazar(QStringLiteral("No existe el día de caja %1.").arg(idCierre));
    if (r.Campo(0).Entero() != 0) Rechazar(QStringLiteral("El día de caja ya se cerró."));
    if (r.Campo(1).Entero() != UsuarioSesión())
        Rechazar(QStringLiteral("El día de caja %1 es de otro usuario.").arg(idCierre));
}

struct Factura {
    long long id = 0;
    long long idEmpresa = 0;
    long long idCliente = 0;
    bool pagada = false;
    bool anulada = false;
    QString código;
};

// The invoice, locked until the transaction ends. One a back-office opening
// edits may hold typing nobody saved: it is not settled until that opening
// saves or leaves (whether a mark names it is read in the same statement).
Factura LeerFactura(Conexión& c, long long id) {
    Registros r = c.Consultar(QStringLiteral("SELECT IdEmpresa, IdCliente, SwRegistrar, IdEstado, CódigoFactura, ") +
                                  basedatos::MarcaEdiciónSql(QStringLiteral("Facturas.IdFactura")) +
                                  QStringLiteral(" FROM Facturas WHERE IdFactura = ?") + Bloqueo(c),
                              {QStringLiteral("Facturas"), id});
    if (r.Fin() || id <= 0) Rechazar(QStringLiteral("No existe la factura %1.").arg(id));
    if (r.Campo(5).Entero() > 0)
        if (const QString línea = basedatos::DocumentoEnEdición(c, QStringLiteral("Facturas"), id); !línea.isEmpty())
            Rechazar(línea);
    Factura f;
    f.id = id;
    f.idEmpresa = r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    f.idCliente = r.Campo(1).EsNulo() ? 0 : r.Campo(1).Entero();
    f.pagada = !r.Campo(2).EsNulo() && r.Campo(2).Entero() == 1;
    f.anulada = !r.Campo(3).EsNulo() && r.Campo(3).Entero() == 2;
    f.código = r.Campo(4).Texto().trimmed();
    return f;
}

void ComprobarAbierta(const Factura& f) {
    if (f.anulada) Rechazar(QStringLiteral("La factura %1 está anulada.").arg(f.id));
    if (f.pagada) Rechazar(QStringLiteral("La factura %1 ya está pagada.").arg(f.id));
}

// What the invoice still owes (FacturasConsulta.Debe), exactly, read inside the
// transaction.
Decimal SaldoExacto(Conexión& c, long long id) {
    Registros r = c.Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id});
    return r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
}

// Numbers a "*" invoice with the locked numbering of the procedure; its code.
QString Numerar(Conexión& c, long long id, long long idResolución) {
    const auto r = c.LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                         {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(id)},
                                          {"@IdResolucion", Valor(idResolución)}});
    return r.Salida(QStringLiteral("Codigo")).Texto();
}

void FijarCliente(Conexión& c, long long idFactura, const QString& idCliente) {
    const long long cliente = Número(idCliente, QStringLiteral("El cliente"));
    Registros r = c.Consultar(QStringLiteral("SELECT Dirección, Teléfono1 FROM Contactos WHERE IdContacto = ?"), {cliente});
    if (r.Fin()) Rechazar(QStringLiteral("No existe el cliente %1.").arg(cliente));
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ?, DirecciónCliente = ?, TeléfonoCliente = ? "
                              "WHERE IdFactura = ?"),
               {cliente, r.Campo(0).Texto(), r.Campo(1).Texto(), idFactura});
}

// A receipt header through the numbering of the business library; refused when
// it could not be written (the library has shown why).
long long NuevoRecibo(const QString& cliente, long long cuenta, const QString& empresa, const QString& cierre) {
    baseria::Estación e{C(), comun::VariablesVendora()};
    const QString id = baseria::NuevoReciboEncabezado(e, cliente, QString::number(cuenta), empresa, cierre,
                                                      QStringLiteral("0"));
    const long long n = id.trimmed().toLongLong();
    if (n <= 0) Rechazar(QStringLiteral("No se pudo crear el recibo de caja."));
    return n;
}

void InsertarLínea(Conexión& c, long long idPago, const LíneaRecibo& l, const QString& puc = QStringLiteral("130505")) {
    c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, Retención, IdFactura, "
                              "SWNotaDébito, PUC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {idPago, l.debe, l.valor, l.concepto, l.retención, Número(l.idFactura, QStringLiteral("La factura")),
                l.swNotaDébito, puc});
}

template <class Fn>
auto Transacción(Fn&& fn) -> decltype(fn()) {
    return plataforma::EnTransacción(C(), std::forward<Fn>(fn));
}

}  // namespace

void FijarGanchoInterrupción(GanchoInterrupción gancho) { Gancho() = std::move(gancho); }


// The account and its cash day are read once, under the account's lock, by the
// payment itself, which runs in this transaction as the procedure does; its
// last statement ends the transaction.
QString RegistrarPagoCuenta(const PagoCuenta& p) {
    return Transacción([&] {
        basedatos::PagoPuntoVenta pago;
        pago.idFactura = Número(p.idFactura, QStringLiteral("La factura"));
        if (pago.idFactura <= 0) Rechazar(QStringLiteral("No existe la factura %1.").arg(pago.idFactura));
        pago.aPagar = p.valorPago;
        pago.pagado = p.valorPagado;
        pago.idCuenta = p.idCuenta;
        pago.idUsuario = UsuarioSesión();
        pago.idCierre = p.idCierre.trimmed().toLongLong();
        pago.idResolución = p.idResolución;
        pago.díaDelUsuario = true;
        if (!p.idCliente.trimmed().isEmpty()) pago.idCliente = Número(p.idCliente, QStringLiteral("El cliente"));
        pago.idFormaPago = p.idFormaPago;
        for (const OtraFormaPago& o : p.otrasFormas) pago.otrasFormas.push_back({o.idCuenta, o.valor});
        pago.trasCliente = [] { Punto("pago.cliente"); };
        pago.trasRecibo = [] { Punto("pago.recibo"); };
        return QString::number(basedatos::PagarCuentaPuntoVenta(C(), pago));
    });
}

QString RegistrarAbonoCuenta(const AbonoCuenta& a) {
    return Transacción([&] {
        Conexión& c = C();
        const long long id = Número(a.idFactura, QStringLiteral("La factura"));
        Factura f = LeerFactura(c, id);
        ComprobarAbierta(f);
        DíaPropio(c, a.idCierre.trimmed().toLongLong());
        if (a.valor <= Decimal()) Rechazar(QStringLiteral("No selecciono ningún valode de pago"));
        const Decimal exacto = SaldoExacto(c, id), saldo = exacto.Redondear(2);
        if (a.valor > saldo)
            Rechazar(QStringLiteral("El abono (%1) es mayor que el saldo de la cuenta (%2).").arg(a.valor.Texto(), saldo.Texto()));
        // A deposit of the whole balance as shown (to the cent) settles exactly
        // what is owed, sub-cent remainder included.
        const Decimal valor = a.valor >= saldo ? exacto : a.valor;
        if (!a.idCliente.trimmed().isEmpty()) FijarCliente(c, id, a.idCliente);
        Punto("abono.cliente");
        const long long día = a.idCierre.trimmed().toLongLong();
        LlevarAlDíaQueNumera(c, id, día);
        const QString código = Numerar(c, id, a.idResolución);
        Punto("abono.numero");
        const QString cliente = a.idClienteRecibo.trimmed().isEmpty()
                                    ? QString::number(LeerFactura(c, id).idCliente)
                                    : a.idClienteRecibo.trimmed();
        const long long idPago = NuevoRecibo(cliente, a.idCuenta, QString::number(f.idEmpresa), a.idCierre);
        Punto("abono.recibo");
        InsertarLínea(c, idPago, {valor, valor, Decimal(), QStringLiteral("Abono cuenta # ") + código,
                                  QString::number(id), 0},
                      QStringLiteral("000000"));
        Punto("abono.linea");
        // An account posted on a day already closed stays that day's sale: the
        // deposit that settles it is money of an earlier day here.
        if (valor >= exacto)
            c.Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1, IdEstado = 1, IdCierre = CASE WHEN EXISTS "
                                      "(SELECT 1 FROM CierreDiarioCaja z WHERE z.IdCierre = Facturas.IdCierre AND "
                                      "z.IdEstado = 1) THEN IdCierre ELSE ? END, FechaCierre = ? WHERE IdFactura = ?"),
                       {día, QDateTime::currentDateTime(), id});
        // The numbered invoice is now a debt of the customer, and the deposit
        // money in the drawer: both reach the ledger with the payment. Deposits
        // taken before follow the invoice's customer, who may have changed.
        RecontabilizarFacturaYAbonosPuntoVenta(c, id);
        Punto("abono.fin");
        return QString::number(idPago);
    });
}

QString RegistrarPagoCrédito(const PagoCrédito& p) {
    return Transacción([&] {
        Conexión& c = C();
        const long long id = Número(p.idFactura, QStringLiteral("La factura"));
        const Factura f = LeerFactura(c, id);
        if (f.anulada) Rechazar(QStringLiteral("La factura %1 está anulada.").arg(id));
        const bool editar = p.idReciboExistente > 0;
        if (!editar && f.pagada) Rechazar(QStringLiteral("La factura %1 ya está pagada.").arg(id));
        DíaPropio(c, p.idCierre.trimmed().toLongLong());
        const QString código = Numerar(c, id, 0);
        if (editar) {
            // Only the replaced receipt's own lines go: its lines for this invoice,
            // and its credit-note lines when the payment writes them again. A
            // note line keeps the note's id in IdFactura, so a note of another
            // customer numbered like this invoice is never touched.
            c.Ejecutar(QStringLiteral("DELETE FROM Reciboscajadetalle WHERE IdPago = ? AND IdFactura = ? AND "
                                      "SWNotaDébito = 0"),
                       {p.idReciboExistente, id});
            for (const LíneaRecibo& l : p.nota)
                c.Ejecutar(QStringLiteral("DELETE FROM Reciboscajadetalle WHERE IdPago = ? AND IdFactura = ? AND "
                                          "SWNotaDébito = 1"),
                           {p.idReciboExistente, Número(l.idFactura, QStringLiteral("La nota"))});
        }
        Punto("credito.borrado");
        auto concepto = [&](LíneaRecibo l) {
            if (l.swNotaDébito == 0) l.concepto = QStringLiteral("PAGO FACTURA # ") + código;
            return l;
        };
        long long último = 0;
        std::vector<long long> recibos;
        const QString empresa = p.idEmpresa.trimmed().isEmpty() ? QString::number(f.idEmpresa) : p.idEmpresa;
        if (!p.banco.empty()) {
            último = editar ? p.idReciboExistente : NuevoRecibo(p.idCliente, p.cuentaBanco, empresa, p.idCierre);
            for (const LíneaRecibo& l : p.banco) InsertarLínea(c, último, concepto(l));
            recibos.push_back(último);
            Punto("credito.banco");
        }
        if (!p.efectivo.empty()) {
            último = editar ? p.idReciboExistente : NuevoRecibo(p.idCliente, p.cuentaEfectivo, empresa, p.idCierre);
            for (const LíneaRecibo& l : p.efectivo) InsertarLínea(c, último, concepto(l));
            recibos.push_back(último);
            Punto("credito.efectivo");
        }
        if (!p.nota.empty()) {
            if (último == 0) Rechazar(QStringLiteral("No hay un recibo al que aplicar la nota crédito."));
            for (const LíneaRecibo& l : p.nota) InsertarLínea(c, último, l);
        }
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"), {id});
        // The invoice on credit is the customer's debt; each receipt written
        // (or rewritten) the money it took and the notes it applied.
        if (editar && recibos.empty()) recibos.push_back(p.idReciboExistente);
        ContabilizarDocumentoPuntoVenta(c, 1, id);
        std::sort(recibos.begin(), recibos.end());
        recibos.erase(std::unique(recibos.begin(), recibos.end()), recibos.end());
        for (long long r : recibos) ContabilizarDocumentoPuntoVenta(c, 3, r);
        Punto("credito.fin");
        return QString::number(último);
    });
}

namespace {

struct Deuda {
    long long id;
    long long idEmpresa;
    QString código;
    Decimal debe, retención;
};

Deuda LeerDeuda(Conexión& c, long long id) {
    LeerFactura(c, id);  // locks it
    Registros r = c.Consultar(QStringLiteral("SELECT IdEmpresa, CódigoFactura, CódigoRemisión, Debe, SaldoRetención, "
                                             "IdEstado FROM FacturasConsulta WHERE IdFactura = ?"),
                              {id});
    Deuda d{id, r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero(), r.Campo(1).Texto().trimmed(),
            r.Campo(3).EsNulo() ? Decimal() : r.Campo(3).Decimal().Redondear(2),
            r.Campo(4).EsNulo() ? Decimal() : r.Campo(4).Decimal().Redondear(2)};
    if (r.Campo(5).Entero() == 2) Rechazar(QStringLiteral("La factura %1 está anulada.").arg(id));
    if (d.debe <= Decimal())
        Rechazar(QStringLiteral("La factura %1 ya no tiene saldo: otro equipo registró su pago.").arg(id));
    return d;
}

}  // namespace

QString PagarFacturasCliente(const QString& idCliente, const QString& idCierre, const QStringList& idFacturas) {
    return Transacción([&] {
        Conexión& c = C();
        DíaPropio(c, idCierre.trimmed().toLongLong());
        if (idFacturas.isEmpty()) Rechazar(QStringLiteral("No tiene ninguna factura seleccionada para pagar"));
        std::vector<Deuda> deudas;
        for (const QString& t : idFacturas) deudas.push_back(LeerDeuda(c, Número(t, QStringLiteral("La factura"))));
        for (const Deuda& d : deudas)
            if (d.idEmpresa != deudas.front().idEmpresa)
                Rechazar(QStringLiteral("No se pueden cancelar facturas y remisiones en el mismo pago"));
        Registros día = c.Consultar(QStringLiteral("SELECT IdCuenta FROM CierreDiarioCaja WHERE IdCierre = ?"),
                                    {idCierre.trimmed().toLongLong()});
        const long long cuenta = día.Fin() || día.Campo(0).EsNulo() ? 0 : día.Campo(0).Entero();
        const long long idPago = NuevoRecibo(idCliente, cuenta, QString::number(deudas.front().idEmpresa), idCierre);
        // A collection of what sales were left owing, never a sale's own
        // money, whichever cash day sold them.
        c.Ejecutar(QStringLiteral("UPDATE RecibosCaja SET SwCobro = 1 WHERE IdPago = ?"), {idPago});
        Punto("deudas.recibo");
        for (const Deuda& d : deudas) {
            // The retention still owed is withheld: the line settles Debe with it.
            InsertarLínea(c, idPago, {d.debe, d.debe - d.retención, d.retención, QStringLiteral("Pago Factura No: ") + d.código,
                                      QString::number(d.id), 0});
            Punto("deudas.linea");
        }
        ContabilizarDocumentoPuntoVenta(c, 3, idPago);
        Punto("deudas.fin");
        return QString::number(idPago);
    });
}

QString PagarPedidosDelivery(const QString& idDelivery, const QString& idCierre, const QStringList& idFacturas) {
    return Transacción([&] {
        Conexión& c = C();
        DíaPropio(c, idCierre.trimmed().toLongLong());
        if (idFacturas.isEmpty()) Rechazar(QStringLiteral("No tiene ninguna factura seleccionada para pagar"));
        // The delivery hands in the money of its orders: each company keeps its
        // own books, so a run of several companies is settled by one receipt
        // per company, in the cash day's account, each posted in its company.
        std::vector<Deuda> deudas;
        for (const QString& t : idFacturas) deudas.push_back(LeerDeuda(c, Número(t, QStringLiteral("La factura"))));
        std::stable_sort(deudas.begin(), deudas.end(),
                         [](const Deuda& a, const Deuda& b) { return a.idEmpresa < b.idEmpresa; });
        Registros día = c.Consultar(QStringLiteral("SELECT IdCuenta FROM CierreDiarioCaja WHERE IdCierre = ?"),
                                    {idCierre.trimmed().toLongLong()});
        const long long cuenta = día.Fin() || día.Campo(0).EsNulo() ? 0 : día.Campo(0).Entero();
        QStringList recibos;
        long long idPago = 0;
        for (std::size_t i = 0; i < deudas.size(); ++i) {
            const Deuda& d = deudas[i];
            if (i == 0 || d.idEmpresa != deudas[i - 1].idEmpresa) {
                if (idPago > 0) ContabilizarDocumentoPuntoVenta(c, 3, idPago);
                idPago = NuevoRecibo(idDelivery, cuenta, QString::number(d.idEmpresa), idCierre);
                recibos << QString::number(idPago);
                Punto("delivery.recibo");
            }
            const long long id = d.id;
            LlevarAlDíaQueNumera(c, id, idCierre.trimmed().toLongLong());
            Numerar(c, id, 0);
            Registros r = c.Consultar(QStringLiteral("SELECT CódigoRemisión FROM Facturas WHERE IdFactura = ?"), {id});
            const QString pedido = r.Campo(0).Texto().trimmed().isEmpty() ? QString::number(id) : r.Campo(0).Texto().trimmed();
            InsertarLínea(c, idPago, {d.debe, d.debe, Decimal(), QStringLiteral("Pago Factura No: ") + pedido,
                                      QString::number(id), 0});
            c.Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"), {id});
            ContabilizarDocumentoPuntoVenta(c, 1, id);
            Punto("delivery.linea");
        }
        ContabilizarDocumentoPuntoVenta(c, 3, idPago);
        Punto("delivery.fin");
        return recibos.join(u'|');
    });
}

void GrabarBaseCaja(const QString& idCierre, std::optional<QDate> fecha, std::optional<Decimal> base) {
    Transacción([&] {
        Conexión& c = C();
        const long long id = Número(idCierre, QStringLiteral("El día de caja"));
        if (fecha) {
            if (!fecha->isValid()) Rechazar(QStringLiteral("La fecha de trabajo no es válida."));
            c.Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET Fecha = ? WHERE IdCierre = ?"), {*fecha, id});
        }
        if (base) c.Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET SaldoInicial = ? WHERE IdCierre = ?"), {*base, id});
        Punto("base.valores");
        c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioDia"), {{"@IdCierre", Valor(id)}});
    });
}

// The receipts and vouchers the close counts (the day's own, and the back
// office's of the day's account that no close counted yet), and the day's
// invoices, that an opening is editing: the close would count (or print, in
// its lists by product and department) what is typed in them and not yet saved
// (or, for one never saved, leave out money that its save brings to this day),
// so it waits for them. Each is named with who edits it.
static QStringList DocumentosEnEdiciónDelDía(long long idCierre) {
    const auto c = comun::ConexiónCompartida();
    // The marks' rows name the candidates; a row a dead holder left is no hold.
    Registros r = c->Consultar(
        QStringLiteral("SELECT m.Documento, m.IdDocumento FROM MarcasEdicion m JOIN CierreDiarioCaja a ON a.IdCierre = ? "
                       "WHERE (LOWER(m.Documento) = LOWER(?) AND EXISTS (SELECT 1 FROM RecibosCaja r WHERE r.IdPago = "
                       "m.IdDocumento AND COALESCE(r.SwAnulado, 0) = 0 AND (r.IdCierre = a.IdCierre OR "
                       "(COALESCE(r.IdCierre, 0) = 0 AND (r.IdCuenta = a.IdCuenta OR EXISTS (SELECT 1 FROM "
                       "Reciboscajadetalle d WHERE d.IdPago = r.IdPago AND d.IdCuenta = a.IdCuenta))))))"
                       " OR (LOWER(m.Documento) = LOWER(?) AND EXISTS (SELECT 1 FROM Egresos g WHERE g.IdPago = "
                       "m.IdDocumento AND COALESCE(g.SwAnulado, 0) = 0 AND (g.IdCierre = a.IdCierre OR "
                       "(COALESCE(g.IdCierre, 0) = 0 AND g.IdCuenta = a.IdCuenta))))"
                       " OR (LOWER(m.Documento) = LOWER(?) AND EXISTS (SELECT 1 FROM Facturas f WHERE f.IdFactura = "
                       "m.IdDocumento AND f.IdCierre = a.IdCierre)) ORDER BY m.Documento, m.IdDocumento"),
        {idCierre, QStringLiteral("RecibosCaja"), QStringLiteral("Egresos"), QStringLiteral("Facturas")});
    std::vector<std::pair<QString, long long>> candidatos;
    for (; !r.Fin(); r.MoverSiguiente()) candidatos.emplace_back(r.Campo(0).Texto(), r.Campo(1).Entero());
    QStringList líneas;
    for (const auto& [tabla, id] : candidatos) {
        const QString línea =
            baseria::editores::EdiciónAjena(c, tabla, id, baseria::editores::NombreDocumentoEnEdición(tabla));
        if (!línea.isEmpty()) líneas << línea;
    }
    return líneas;
}

void CerrarDíaCaja(const QString& idCierre) {
    {
        const long long id = Número(idCierre, QStringLiteral("El día de caja"));
        const QStringList enEdición = id > 0 ? DocumentosEnEdiciónDelDía(id) : QStringList();
        if (!enEdición.isEmpty())
            Rechazar(QStringLiteral("No se puede cerrar el día mientras se editan facturas del día o recibos o egresos de su cuenta: el cierre "
                                    "cuenta sólo lo grabado. Grábelos o salga de ellos y cierre de nuevo.\n%1")
                         .arg(enEdición.join(u'\n')));
    }
    Transacción([&] {
        Conexión& c = C();
        const long long id = Número(idCierre, QStringLiteral("El día de caja"));
        if (id <= 0) Rechazar(QStringLiteral("No hay un día de caja abierto."));
        c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(id)}});
        Punto("cierre.fin");
    });
}

QString AsignarNumeraciónFactura(const QString& idFactura, const QString& resoluciónElectrónica) {
    QString código;
    try {
        código = Transacción([&]() -> QString {
            Conexión& c = C();
            const long long id = Número(idFactura, QStringLiteral("La factura"));
            Registros r = c.Consultar(QStringLiteral("SELECT IdResolucion, CódigoFactura, IdCliente FROM Facturas WHERE "
                                                     "IdFactura = ?") +
                                          Bloqueo(c),
                                      {id});
            if (r.Fin()) Rechazar(QStringLiteral("No existe la factura %1.").arg(id));
            long long resolución = r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
            const QString actual = r.Campo(1).Texto().trimmed();
            Registros k = c.Consultar(QStringLiteral("SELECT SwReportar FROM Contactos WHERE IdContacto = ?"),
                                      {r.Campo(2).EsNulo() ? 0LL : r.Campo(2).Entero()});
            if (!k.Fin() && !k.Campo(0).EsNulo() && k.Campo(0).Entero() == 1)
                resolución = Número(resoluciónElectrónica.trimmed().isEmpty() ? QStringLiteral("0") : resoluciónElectrónica,
                                    QStringLiteral("La resolución"));
            if (actual != QLatin1String("*") && !actual.isEmpty()) return QString();
            if (resolución > 0 &&
                c.Consultar(QStringLiteral("SELECT 1 FROM FacturasResoluciones WHERE Id = ?"), {resolución}).Fin())
                Rechazar(QStringLiteral("No existe la resolución de numeración %1: la factura no se numeró.").arg(resolución));
            const long long día = Globales().idCierre.trimmed().toLongLong();
            ComprobarDíaQueNumera(c, día);
            LlevarAlDíaQueNumera(c, id, día);
            return Numerar(c, id, resolución);
        });
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return {};
    }
    if (!código.isEmpty()) AjustarTotales(idFactura, 1);
    return código;
}

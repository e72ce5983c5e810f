/*
 * Keeps the accounting entries (AsientosContables and their detail lines) in step with the till's
 * invoices, receipts and vouchers. ContabilizarDocumentoPuntoVenta does the posting itself; the
 * invoice routines reach it through PublicarFacturaPuntoVenta, which decides whether the invoice
 * is due a posting at all. RecontabilizarFacturaPuntoVenta adds the closed-day comparison on top,
 * and both the grid observer and EjecutarEnFacturaPuntoVenta go through it. The posting reads the
 * stored rows, so a change must be written before its document is posted. Routines that are handed
 * a connection leave the commit to their caller and report refusals by throwing.
 */
#include "vendora/documentos/contabilizar_puntoventa.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"

#include <memory>

namespace {

// Wording for the error text alone. The default matters because ContabilizarDocumentoPuntoVenta
// builds its message before it rejects an unknown type.
QString NombreDocumento(int tipo) {
    switch (tipo) {
    case 1: return QStringLiteral("la factura");
    case 3: return QStringLiteral("el recibo de caja");
    case 4: return QStringLiteral("el comprobante de egreso");
    default: return QStringLiteral("el documento");
    }
}

// Whether the document moves no value at all: an invoice worth 0, a receipt
// or voucher whose lines take and settle nothing. The posting has nothing to
// write for it (and refuses an empty entry).
bool SinValor(plataforma::Conexión& c, int tipo, long long id) {
    QString sql;
    switch (tipo) {
    case 1: sql = QStringLiteral("SELECT ABS(COALESCE(NetoFactura, 0)) FROM FacturasConsulta WHERE IdFactura = ?"); break;
    case 3:
        // The absolute values are summed so that lines of opposite sign don't cancel out: a
        // receipt with lines of 100 and -100 adds up to 200 and is still posted.
        sql = QStringLiteral("SELECT SUM(ABS(COALESCE(Valor, 0)) + ABS(COALESCE(Retención, 0)) + ABS(COALESCE(Descuento, 0))) "
                             "FROM Reciboscajadetalle WHERE IdPago = ?");
        break;
    case 4:
        sql = QStringLiteral("SELECT SUM(ABS(COALESCE(Valor, 0)) + ABS(COALESCE(Retención, 0)) + ABS(COALESCE(Descuento, 0))) "
                             "FROM EgresosDetalles WHERE IdPago = ?");
        break;
    // An unknown type counts as having value, so it can't lead to the deletion of entries.
    default: return false;
    }
    plataforma::Registros r = c.Consultar(sql, {id});
    // SUM over no lines gives NULL, so a receipt without lines counts as worthless, as does an
    // invoice that isn't found. Rounding to two decimals makes a residue of 0.004 count as zero,
    // while 0.01 is posted.
    return r.Fin() || r.Campo(0).EsNulo() || r.Campo(0).EsVacío() || r.Campo(0).Decimal().Redondear(2) == plataforma::Decimal();
}

}  // namespace

void ContabilizarDocumentoPuntoVenta(plataforma::Conexión& c, int tipoDocumento, long long idDocumento) {
    const QString procedimiento = basedatos::ProcedimientoDeTipo(tipoDocumento);
    const QString qué = QStringLiteral("No se pudo contabilizar %1 %2").arg(NombreDocumento(tipoDocumento)).arg(idDocumento);
    // Checked before anything is read or deleted, so a bad type or id leaves the existing entries
    // as they are.
    if (procedimiento.isEmpty() || idDocumento <= 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, qué + QLatin1Char('.'));
    // The detail lines must go before the entry's header, because the subquery finds them through
    // it: with the header deleted first it would match nothing and the lines would be left behind.
    if (SinValor(c, tipoDocumento, idDocumento)) {
        // Nothing moves: no entry, and one it had before goes.
        c.Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles WHERE Id IN (SELECT Id FROM AsientosContables "
                                  "WHERE TipoDocumento = ? AND IdRegistro = ?)"),
                   {tipoDocumento, idDocumento});
        c.Ejecutar(QStringLiteral("DELETE FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
                   {tipoDocumento, idDocumento});
        return;
    }
    try {
        c.LlamarProcedimiento(procedimiento, {{QStringLiteral("Id"), plataforma::Valor(idDocumento)}});
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A lost server stays what it is: the callers tell it apart.
        if (e.Categoría() == plataforma::CategoríaError::ServidorInaccesible) throw;
        // The category is kept and the message gains the document in front, for example "No se
        // pudo contabilizar la factura 15: " followed by the database's reason.
        throw plataforma::ErrorBaseDatos(e.Categoría(), qué + QStringLiteral(": ") + e.Mensaje());
    }
}

void LlevarAlDíaQueNumera(plataforma::Conexión& c, long long idFactura, long long día) {
    if (día <= 0) return;
    // Moves the account only if it is still unnumbered (code null, empty or "*") and its present
    // day has state 1. An account on a day in another state, or on a day without a row, keeps its
    // day; updating no row is a normal outcome and isn't reported.
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdCierre = ? WHERE IdFactura = ? AND COALESCE(CódigoFactura, '*') IN "
                              "('*', '') AND EXISTS (SELECT 1 FROM CierreDiarioCaja z WHERE z.IdCierre = Facturas.IdCierre "
                              "AND z.IdEstado = 1)"),
               {día, idFactura});
}

namespace {

// Posts the invoice again as it stands, whatever its day.
void PublicarFacturaPuntoVenta(plataforma::Conexión& c, long long idFactura) {
    // A null numbering reads as "*", the mark of an open account, which is left unposted. State 2
    // (void) goes to the posting whatever its numbering, so that an entry it had is removed.
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT COALESCE(Numeración, '*'), COALESCE(IdEstado, 0) FROM Facturas WHERE IdFactura = ?"),
        {idFactura});
    // An invoice that no longer exists has nothing to post and isn't an error here.
    if (r.Fin()) return;
    const QString numeración = r.Campo(0).Texto().trimmed();
    const bool anulada = r.Campo(1).Entero() == 2;
    if (anulada || (!numeración.isEmpty() && numeración != QLatin1String("*")))
        ContabilizarDocumentoPuntoVenta(c, 1, idFactura);
}

}  // namespace

void ComprobarDíaQueNumera(plataforma::Conexión& c, long long día) {
    if (día <= 0) return;
    // The share lock lets several tills number on the same day at once, while a change to the
    // day's row has to wait for their transactions. The clause is added on PostgreSQL alone, since
    // SQLite has no such syntax.
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT COALESCE(IdEstado, 0) FROM CierreDiarioCaja WHERE IdCierre = ?") +
            (c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR SHARE") : QString()),
        {día});
    if (r.Fin())
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("No existe el día de caja %1.").arg(día));
    // State 0 is the one that accepts numbering, and a null state counts as 0; any other value is
    // refused as closed.
    if (r.Campo(0).Entero() != 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("El día de caja ya se cerró."));
}

namespace {

// The lines of the invoice's entry (account, party, debit, credit), in one order.
QStringList LíneasAsiento(plataforma::Conexión& c, long long idFactura) {
    // Sorted by every column it compares, so two postings with the same lines give equal lists
    // whatever order they were written in. Repeated lines stay in the list, so a change in how
    // many there are also shows.
    QStringList líneas;
    for (plataforma::Registros r = c.Consultar(
             QStringLiteral("SELECT d.IdPuc, d.IdContacto, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN "
                            "AsientosContables a ON a.Id = d.Id WHERE a.TipoDocumento = 1 AND a.IdRegistro = ? ORDER BY "
                            "d.IdPuc, d.IdContacto, d.Débito, d.Crédito"),
             {idFactura});
         !r.Fin(); r.MoverSiguiente())
        líneas << QStringList{r.Campo(0).TextoInvariante().trimmed(), r.Campo(1).TextoInvariante(),
                              r.Campo(2).Decimal().Texto(), r.Campo(3).Decimal().Texto()}
                      .join(u'|');
    return líneas;
}

}  // namespace

void RecontabilizarFacturaPuntoVenta(plataforma::Conexión& c, long long idFactura) {
    // Empty when the account isn't held by a closed day; otherwise the text is kept to serve as
    // the message of the refusal below.
    const QString cerrado = basedatos::CuentaDeDíaCerrado(c, idFactura);
    if (cerrado.isEmpty()) {
        PublicarFacturaPuntoVenta(c, idFactura);
        return;
    }
    // Written again as it was (a tip or a discount confirmed at the same
    // value), its entry stays what the close counted; any other change is
    // refused, and the caller's transaction undoes it.
    const QStringList antes = LíneasAsiento(c, idFactura);
    PublicarFacturaPuntoVenta(c, idFactura);
    // The new entry is already written at this point, so the refusal depends on the caller's
    // transaction to take it back. For example, a debit that goes from 100 to 120 makes the lists
    // differ and throws.
    if (LíneasAsiento(c, idFactura) != antes) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, cerrado);
}

namespace {

// Posts again the receipts that pay the invoice (its deposits).
void RecontabilizarAbonos(plataforma::Conexión& c, long long idFactura) {
    // The ids are collected first so that no posting runs while the result is still being read.
    // DISTINCT posts a receipt once even if several of its lines pay this invoice; void receipts
    // and debit-note lines are left out.
    std::vector<long long> recibos;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT DISTINCT d.IdPago FROM Reciboscajadetalle d JOIN "
                                                              "RecibosCaja r ON r.IdPago = d.IdPago WHERE d.IdFactura = ? "
                                                              "AND d.SWNotaDébito = 0 AND COALESCE(r.SwAnulado, 0) <> 1 "
                                                              "ORDER BY d.IdPago"),
                                               {idFactura});
         !r.Fin(); r.MoverSiguiente())
        recibos.push_back(r.Campo(0).Entero());
    for (long long recibo : recibos) ContabilizarDocumentoPuntoVenta(c, 3, recibo);
}

}  // namespace

void RecontabilizarFacturaYAbonosPuntoVenta(plataforma::Conexión& c, long long idFactura) {
    // Publishes directly, without the closed-day comparison: the compared lines include the party,
    // so a change of customer on a closed day would be refused there.
    PublicarFacturaPuntoVenta(c, idFactura);
    RecontabilizarAbonos(c, idFactura);
}

short EjecutarEnFacturaPuntoVenta(const QString& sentencia, const plataforma::Valores& valores, long long idFactura,
                                  short silencioso) {
    QString mensaje;
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            // A statement that changes no row skips the posting and still answers 0. If a posting
            // throws, the statement is undone with it, as both run in this transaction.
            if (c.Ejecutar(sentencia, valores) > 0) {
                RecontabilizarFacturaPuntoVenta(c, idFactura);
                RecontabilizarAbonos(c, idFactura);
            }
        });
        return 0;
    } catch (const plataforma::ErrorBaseDatos& e) {
        mensaje = e.Mensaje();
    } catch (const std::exception& e) {
        mensaje = QString::fromUtf8(e.what());
    }
    // Shown after the transaction block has been left, so its locks aren't held by this call while
    // the user reads the message.
    if (silencioso == 0) plataforma::MsgBox(mensaje, plataforma::SóloAceptar);
    return 1;
}

// The returned function is called twice for each write, before it and after it, and carries the
// old account from one call to the other. The shared pointer keeps that value common to all copies
// of the function and lets the lambda change it.
telarin::ObservadorEscrituras ObservadorLíneasFactura() {
    // The account a line belonged to before its write (a deleted line has
    // none after it).
    auto antes = std::make_shared<long long>(0);
    return [antes](plataforma::Conexión& c, const telarin::EscrituraFila& e, bool hecha) {
        if (e.tabla.compare(QLatin1String("FacturasDetalles"), Qt::CaseInsensitive) != 0) return;
        int k = -1;
        // Finds where the line number sits among the key columns; the second bound guards against
        // a key with fewer values than columns. Without that column the line can't be identified
        // and the write is ignored.
        for (int i = 0; i < e.columnasClave.size() && i < int(e.clave.size()); ++i)
            if (e.columnasClave[i].compare(QStringLiteral("Número"), Qt::CaseInsensitive) == 0) k = i;
        if (k < 0) return;
        const auto cuenta = [&]() -> long long {
            plataforma::Registros r =
                c.Consultar(QStringLiteral("SELECT IdFactura FROM FacturasDetalles WHERE Número = ?"), {e.clave[std::size_t(k)]});
            return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
        };
        if (!hecha) {
            *antes = cuenta();
            return;
        }
        const long long ahora = e.borrado ? 0 : cuenta();
        // A line moved from account 7 to 9 posts both; one edited within 7 posts 7 once; one
        // deleted from 7 posts just 7. Account 0, a pending order, is skipped.
        if (*antes > 0) RecontabilizarFacturaPuntoVenta(c, *antes);
        if (ahora > 0 && ahora != *antes) RecontabilizarFacturaPuntoVenta(c, ahora);
        *antes = 0;
    };
}

void AnularFacturaYRecibos(plataforma::Conexión& c, long long idFactura) {
    // Checked before anything is voided. If receipt 5 pays invoices 10 and 11, voiding 10 finds
    // the line for 11 and is refused, since voiding the receipt would also undo the payment of 11.
    plataforma::Registros otras = c.Consultar(
        QStringLiteral("SELECT count(*) FROM Reciboscajadetalle d WHERE d.IdFactura <> ? AND d.IdPago IN (SELECT "
                       "IdPago FROM Reciboscajadetalle WHERE IdFactura = ? AND SWNotaDébito = 0)"),
        {idFactura, idFactura});
    if (otras.Campo(0).Entero() > 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("El pago de la factura incluye otras facturas."));
    std::vector<long long> recibos;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT DISTINCT IdPago FROM Reciboscajadetalle WHERE "
                                                              "IdFactura = ? AND SWNotaDébito = 0"),
                                               {idFactura});
         !r.Fin(); r.MoverSiguiente())
        recibos.push_back(r.Campo(0).Entero());
    // The receipts are voided first and the invoice last; a failure at any step throws, and the
    // caller's transaction must undo the ones already done.
    for (long long r : recibos) basedatos::AnularDocumentoContable(c, 3, r);
    basedatos::AnularDocumentoContable(c, 1, idFactura);
}

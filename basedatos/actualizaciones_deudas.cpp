#include "basedatos/actualizaciones_deudas.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "basedatos/esquema.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/puntoventa/tablas_pagos.h"
#include "basedatos/tesoreria/borradores.h"
#include "basedatos/tesoreria/grabados_proveedores.h"
#include "basedatos/tesoreria/valor_notas.h"

#include <QHash>
#include <QSet>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace basedatos {

namespace {

using plataforma::Conexión;
using plataforma::Registros;
using plataforma::Valor;

plataforma::Decimal DDesfase(const Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }
QString TDesfase(const Valor& v) { return v.EsNulo() ? QString() : v.TextoInvariante().trimmed(); }

// How each kind of document is read: its worth by its one definition, its own
// party account, and the company concept its posting falls back to.
//
// Each query answers the kind's documents that are saved and not void and
// either have an entry or should have one (they are no draft): id, company,
// code, date, worth, own account, whether it has an entry (1/0), for the
// receipts and vouchers whether a line carries an amount (1/0), and for the
// other kinds the party its entry is posted under. A receipt's or
// voucher's worth is the money it moved, and its account the ledger account of
// the payment account it names: an entry that put the money elsewhere (as
// postings did before each payment account posted to its own) is out of step.
//
// A draft is a document its posting refuses as unnumbered (a till account
// still open, a back-office invoice or purchase not numbered yet: "*" or
// empty), or one the back office made with "Nuevo" and has not saved yet
// (SwBorrador 1, borradores.h): it is listed only when it has an entry, for its
// posting is the save's, and posting it before would keep in the books what
// its editor may still discard.
struct ClaseDesfase {
    int tipo;
    const char* clase;
    QString consulta;
    const char* concepto;  // nullptr: the account is the payment account's ledger account
    int signo;             // +1: the account is debited by the document's worth
    bool pago;             // a receipt or voucher: its own account column is its IdCuenta
};

std::vector<ClaseDesfase> ClasesDesfase() {
    const QString conAsiento = QStringLiteral(
        "EXISTS (SELECT 1 FROM AsientosContables a WHERE a.TipoDocumento = %1 AND a.IdRegistro = %2)");
    // Has an entry (1/0), and is listed when it has one or is numbered.
    const auto asiento = [&](const char* tipo, const char* id, const char* numeración) {
        const QString existe = conAsiento.arg(QString::fromLatin1(tipo), QString::fromLatin1(id));
        const QString alias = QString::fromLatin1(id).section(u'.', 0, 0);
        return std::pair{QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END, NULL").arg(existe),
                         QStringLiteral("(%1 OR (COALESCE(TRIM(%2), '') NOT IN ('', '*') AND %3))")
                             .arg(existe, QString::fromUtf8(numeración), NoBorrador(alias))};
    };
    const auto [fCampos, fDonde] = asiento("1", "f.IdFactura", "f.Numeración");
    const auto [cCampos, cDonde] = asiento("2", "c.IdCompra", "c.Numeración");
    const auto [pCampos, pDonde] = asiento("7", "n.IdNota", "n.Numeración");
    const auto [dCampos, dDonde] = asiento("8", "n.IdNota", "n.Numeración");
    // A receipt or voucher: the money it moved, its payment account, and whether
    // a line of it carries an amount (else its posting has nothing to write).
    const auto pago = [&](const char* tipo, const char* tabla, const char* detalles, const char* código,
                          const char* valor) {
        const QString existe = conAsiento.arg(QString::fromLatin1(tipo), QStringLiteral("r.IdPago"));
        return QStringLiteral("SELECT r.IdPago, r.IdEmpresa, COALESCE(NULLIF(TRIM(r.%4), ''), r.CódigoPago), r.FechaPago, "
                              "COALESCE((SELECT SUM(%5) FROM %3 d WHERE d.IdPago = r.IdPago), 0), r.IdCuenta, "
                              "CASE WHEN %1 THEN 1 ELSE 0 END, "
                              "CASE WHEN EXISTS (SELECT 1 FROM %3 d WHERE d.IdPago = r.IdPago AND (COALESCE(d.Valor, 0) <> 0 "
                              "OR COALESCE(d.Retención, 0) <> 0 OR COALESCE(d.Descuento, 0) <> 0)) THEN 1 ELSE 0 END, NULL "
                              "FROM %2 r WHERE COALESCE(r.SwAnulado, 0) <> 1 AND (%1 OR (COALESCE(TRIM(r.CódigoPago), '') "
                              "NOT IN ('', '*') AND COALESCE(r.SwBorrador, 0) = 0))")
            .arg(existe, QString::fromUtf8(tabla), QString::fromUtf8(detalles), QString::fromUtf8(código),
                 QString::fromUtf8(valor));
    };
    return {
        // The invoice's kept totals (the triggers write FacturasConsulta's net and
        // withholdings into the header, and the upgrade writes them for every row).
        {1, "Factura de venta",
         QStringLiteral("SELECT f.IdFactura, f.IdEmpresa, f.CódigoFactura, f.FechaFactura, COALESCE(f.TotalFactura, 0) + "
                        "ROUND(COALESCE(f.ValorPropina, 0), 2) - COALESCE(f.TotalRetenciones, 0), f.PUC_Debito, %1, "
                        "f.IdCliente FROM Facturas f WHERE f.IdFactura > 0 AND f.IdEstado <> 2 AND %2")
             .arg(fCampos, fDonde),
         "Clientes", 1, false},
        {2, "Compra",
         QStringLiteral("SELECT c.IdCompra, c.IdEmpresa, c.CódigoCompra, c.FechaCompra, c.NetoPagar, c.Puc_Credito, %1, "
                        "c.IdProveedor FROM Compras c WHERE c.SwAnulado = 0 AND %2")
             .arg(cCampos, cDonde),
         "Proveedores", -1, false},
        {7, "Nota de proveedor",
         // A note under edit is worth its last save (grabados_proveedores.h).
         QStringLiteral("SELECT n.IdNota, n.IdEmpresa, n.CódigoNota, n.Fecha, %1, n.PUC_Debito, %2, n.IdProveedor FROM NotasCrédito n "
                        "WHERE n.SwAnulado = 0 AND %3")
             .arg(NotaProveedorGrabada(QStringLiteral("n"), QStringLiteral("Neto"),
                                       NetoNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  pCampos, pDonde),
         "Proveedores", 1, false},
        {8, "Nota de cliente",
         // A note under edit is worth its last save (valor_grabado.h).
         QStringLiteral("SELECT n.IdNota, n.IdEmpresa, n.CódigoNota, n.Fecha, CASE WHEN ng.IdNota IS NULL THEN %1 ELSE "
                        "ng.Neto END, n.PUC_credito, %2, n.IdCliente FROM NotasDebito n LEFT JOIN NotasDebitoGrabadas ng ON "
                        "ng.IdNota = n.IdNota WHERE n.SwAnulado = 0 AND %3")
             .arg(NetoNotaSql(ClaseNota::Cliente, QStringLiteral("n")), dCampos, dDonde),
         "Clientes", -1, false},
        // The money received into its payment account's ledger account, and the
        // money paid out of it.
        // A receipt's line that names an account of its own (part of a payment
        // made by another means) moves that account, not the header's.
        {3, "Recibo de caja",
         // A receipt under edit moved the money of its last save (valor_grabado.h).
         pago("3", "RecibosCaja",
              "(SELECT x.IdPago, x.IdCuenta, x.Valor, x.Retención, x.Descuento FROM Reciboscajadetalle x WHERE NOT EXISTS "
              "(SELECT 1 FROM EdicionesGrabadas eg WHERE eg.Documento = 'RecibosCaja' AND eg.IdDocumento = x.IdPago) "
              "UNION ALL SELECT IdPago, IdCuenta, Valor, Retención, Descuento FROM RecibosDetalleGrabado)",
              "CódigoRecibo",
              "CASE WHEN COALESCE(d.IdCuenta, 0) <= 0 OR d.IdCuenta = r.IdCuenta THEN d.Valor ELSE 0 END"),
         nullptr, 1, true},
        {4, "Comprobante de egreso",
         // A voucher under edit paid out the money of its last save (grabados_proveedores.h).
         pago("4", "Egresos", LíneasEgresoVigentes().toUtf8().constData(), "CódigoEgreso",
              "COALESCE(d.Valor, 0) - COALESCE(d.Retención, 0) - COALESCE(d.Descuento, 0)"),
         nullptr, -1, true},
    };
}

// The accounts of each company, read once; nullopt when the company has none
// for the concept (its documents cannot have been posted by the rules of today).
class CuentasDesfase {
public:
    explicit CuentasDesfase(Conexión& c) : c_(c) {}
    std::optional<QString> Cuenta(long long empresa, const char* concepto) {
        try {
            return De(empresa).Cuenta(QString::fromUtf8(concepto));
        } catch (const plataforma::ErrorBaseDatos&) {
            return std::nullopt;
        }
    }
    // The ledger account of a payment account, as the receipts' and vouchers'
    // posting takes it.
    std::optional<QString> CuentaCaja(long long empresa, long long idCuenta) {
        try {
            return De(empresa).CuentaCaja(idCuenta);
        } catch (const plataforma::ErrorBaseDatos&) {
            return std::nullopt;
        }
    }

private:
    CuentasEmpresa& De(long long empresa) {
        auto it = empresas_.find(empresa);
        if (it == empresas_.end()) it = empresas_.emplace(empresa, std::make_unique<CuentasEmpresa>(c_, empresa)).first;
        return *it->second;
    }

    Conexión& c_;
    std::map<long long, std::unique_ptr<CuentasEmpresa>> empresas_;
};

}  // namespace

namespace {

// The accounts each receipt (3) or voucher (4) entry carries.
QHash<long long, QSet<QString>> CuentasDeAsientos(Conexión& c, int tipo) {
    QHash<long long, QSet<QString>> cuentas;
    for (Registros r = c.Consultar(QStringLiteral("SELECT DISTINCT a.IdRegistro, d.IdPuc FROM AsientosContables a JOIN "
                                                  "AsientosContablesDetalles d ON d.Id = a.Id WHERE a.TipoDocumento = ?"),
                                   {tipo});
         !r.Fin(); r.MoverSiguiente())
        cuentas[r.Campo(0).Entero()].insert(TDesfase(r.Campo(1)));
    return cuentas;
}

// The first account a line of the receipt or voucher names that its entry does
// not carry, for each document of the kind with an entry; lines of no amount
// post nothing and are left out.
QHash<long long, QString> CuentasFaltantes(Conexión& c, int tipo) {
    const QHash<long long, QSet<QString>> asientos = CuentasDeAsientos(c, tipo);
    QHash<long long, QString> faltantes;
    for (Registros r = c.Consultar(QStringLiteral("SELECT d.IdPago, d.PUC FROM %1 d WHERE d.PUC IS NOT NULL AND "
                                                  "(COALESCE(d.Valor, 0) <> 0 OR COALESCE(d.Retención, 0) <> 0 OR "
                                                  "COALESCE(d.Descuento, 0) <> 0) ORDER BY d.IdPago, d.Número")
                                       .arg(tipo == 3 ? QStringLiteral("Reciboscajadetalle") : LíneasEgresoVigentes()));
         !r.Fin(); r.MoverSiguiente()) {
        const long long id = r.Campo(0).Entero();
        const auto it = asientos.find(id);
        if (it == asientos.end() || faltantes.contains(id)) continue;
        const QString cuenta = CuentaVálida(TDesfase(r.Campo(1)));
        if (!cuenta.isEmpty() && !it->contains(cuenta)) faltantes.insert(id, cuenta);
    }
    return faltantes;
}

}  // namespace

std::vector<DocumentoDesfasado> DocumentosDesfasados(Conexión& c) {
    BarrerEdicionesMuertas(c);  // a dead opening's typing is no document's
    std::map<long long, QDate> cierres;
    for (Registros r = c.Consultar(QStringLiteral("SELECT IdEmpresa, MAX(Fecha) FROM Cont_CierreMes GROUP BY IdEmpresa"));
         !r.Fin(); r.MoverSiguiente())
        if (!r.Campo(1).EsNulo()) cierres[r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero()] = r.Campo(1).Fecha();
    // The documents awaiting a decision are no re-post's business.
    QSet<QPair<int, long long>> porDecidir;
    for (const DocumentoPorDecidir& d : DocumentosPorDecidir(c)) porDecidir.insert({d.tipoDocumento, d.idRegistro});

    CuentasDesfase cuentas(c);
    std::vector<DocumentoDesfasado> desfasados;
    for (const ClaseDesfase& k : ClasesDesfase()) {
        // The posted documents with their worth and their party's account as the
        // posting chooses it: the document's own, else the company's (a purchase
        // marked "Falso" credits 220501); a receipt's or voucher's money account.
        // An invoice's, purchase's or note's entry counts only under the
        // document's own party: one posted under another party (a note whose
        // party the upgrade set to its document's) moves nothing of this one.
        struct Leído {
            DocumentoDesfasado d;
            QString cuenta;
            long long parte = 0;
        };
        std::vector<Leído> documentos;
        QSet<QString> cuentasTercero;
        const auto cierre = [&](const DocumentoDesfasado& d) {
            const auto it = cierres.find(d.idEmpresa);
            return it != cierres.end() && d.fecha.isValid() && d.fecha <= it->second;
        };
        for (Registros r = c.Consultar(k.consulta); !r.Fin(); r.MoverSiguiente()) {
            DocumentoDesfasado d;
            d.tipoDocumento = k.tipo;
            d.idRegistro = r.Campo(0).Entero();
            if (porDecidir.contains({k.tipo, d.idRegistro})) continue;
            d.idEmpresa = r.Campo(1).EsNulo() ? 0 : r.Campo(1).Entero();
            d.clase = QString::fromUtf8(k.clase);
            d.número = TDesfase(r.Campo(2));
            d.fecha = r.Campo(3).EsNulo() ? QDate() : r.Campo(3).Fecha();
            d.valor = DDesfase(r.Campo(4)).Redondear(2);
            if (r.Campo(6).Entero() == 0) {
                // No entry: listed when its posting has something to write (a
                // receipt or voucher with an amount on a line; any other document
                // worth something to its party, whose account the entry moves).
                // A document of nothing, a zero invoice, is in step without one.
                const bool conValores = k.pago ? r.Campo(7).Entero() == 1 : d.valor != plataforma::Decimal();
                if (!conValores) continue;
                d.sinAsiento = true;
                d.mesCerrado = cierre(d);
                desfasados.push_back(std::move(d));
                continue;
            }
            if (k.pago) {
                const std::optional<QString> caja =
                    cuentas.CuentaCaja(d.idEmpresa, r.Campo(5).EsNulo() || r.Campo(5).EsVacío() ? 0 : r.Campo(5).Entero());
                if (!caja) continue;
                cuentasTercero.insert(*caja);
                documentos.push_back({std::move(d), *caja, 0});
                continue;
            }
            const QString propia = TDesfase(r.Campo(5));
            QString cuenta = CuentaVálida(propia);
            if (k.tipo == 2 && propia.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) cuenta = QStringLiteral("220501");
            if (cuenta.isEmpty()) {
                const std::optional<QString> empresa = cuentas.Cuenta(d.idEmpresa, k.concepto);
                if (!empresa) continue;
                cuenta = *empresa;
            }
            cuentasTercero.insert(cuenta);
            const long long parte = r.Campo(8).EsNulo() || r.Campo(8).EsVacío() ? 0 : r.Campo(8).Entero();
            documentos.push_back({std::move(d), std::move(cuenta), parte});
        }
        if (documentos.empty()) continue;

        // What each entry moves on those accounts: debits less credits, in all
        // and under each party.
        QStringList marcas;
        plataforma::Valores valores{k.tipo};
        for (const QString& cuenta : cuentasTercero) {
            marcas << QStringLiteral("?");
            valores.push_back(cuenta);
        }
        QHash<QPair<long long, QString>, plataforma::Decimal> movido;
        std::map<std::tuple<long long, QString, long long>, plataforma::Decimal> movidoParte;
        for (Registros r = c.Consultar(QStringLiteral("SELECT a.IdRegistro, d.IdPuc, COALESCE(d.IdContacto, 0), "
                                                      "COALESCE(SUM(d.Débito), 0), COALESCE(SUM(d.Crédito), 0) FROM "
                                                      "AsientosContables a JOIN AsientosContablesDetalles d ON d.Id = a.Id "
                                                      "WHERE a.TipoDocumento = ? AND d.IdPuc IN (%1) "
                                                      "GROUP BY a.IdRegistro, d.IdPuc, COALESCE(d.IdContacto, 0)")
                                           .arg(marcas.join(QStringLiteral(", "))),
                                       valores);
             !r.Fin(); r.MoverSiguiente()) {
            const plataforma::Decimal neto = DDesfase(r.Campo(3)) - DDesfase(r.Campo(4));
            movido[{r.Campo(0).Entero(), TDesfase(r.Campo(1))}] += neto;
            movidoParte[{r.Campo(0).Entero(), TDesfase(r.Campo(1)), r.Campo(2).Entero()}] += neto;
        }
        const QHash<long long, QString> faltantes = k.pago ? CuentasFaltantes(c, k.tipo) : QHash<long long, QString>();

        for (Leído& l : documentos) {
            DocumentoDesfasado& d = l.d;
            plataforma::Decimal neto;
            if (k.pago) {
                neto = movido.value({d.idRegistro, l.cuenta});
            } else {
                const auto it = movidoParte.find({d.idRegistro, l.cuenta, l.parte});
                if (it != movidoParte.end()) neto = it->second;
            }
            d.asiento = (k.signo > 0 ? neto : plataforma::Decimal() - neto).Redondear(2);
            d.cuentaFaltante = faltantes.value(d.idRegistro);
            if (d.asiento == d.valor && d.cuentaFaltante.isEmpty()) continue;
            d.mesCerrado = cierre(d);
            desfasados.push_back(std::move(d));
        }
    }
    return desfasados;
}

namespace {

// The four-digit groups of the chart where a company's accounts of these
// concepts are (customers 1305, suppliers 2205 when none is configured).
QSet<QString> GruposDeParte(Conexión& c, long long empresa, const QStringList& conceptos, const QString& predeterminado) {
    QSet<QString> grupos{predeterminado};
    for (const QString& concepto : conceptos)
        for (Registros r = c.Consultar(QStringLiteral("SELECT IdPuc FROM ConfCuentasContables WHERE IdEmpresa = ? AND "
                                                      "Concepto = ? AND COALESCE(IdCuenta, 0) = 0"),
                                       {empresa, concepto});
             !r.Fin(); r.MoverSiguiente()) {
            const QString cuenta = CuentaVálida(TDesfase(r.Campo(0)));
            if (cuenta.size() >= 4) grupos.insert(cuenta.left(4));
        }
    return grupos;
}

// The lines of receipts (3) or vouchers (4), not void and with an amount, that
// name no document: payment, company, code, date, line, concept, account,
// amount settled, party.
Registros LíneasSinDocumento(Conexión& c, int tipo) {
    if (tipo == 3)
        return c.Consultar(QStringLiteral(
            "SELECT r.IdPago, COALESCE(r.IdEmpresa, 0), COALESCE(NULLIF(TRIM(r.CódigoRecibo), ''), r.CódigoPago), r.FechaPago, "
            "d.Número, d.Concepto, d.PUC, COALESCE(d.Valor, 0) + COALESCE(d.Retención, 0) + COALESCE(d.Descuento, 0), "
            "CASE WHEN COALESCE(d.IdTercero, 0) > 0 THEN d.IdTercero ELSE COALESCE(r.IdCliente, 0) END "
            "FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago WHERE COALESCE(r.SwAnulado, 0) <> 1 "
            "AND COALESCE(d.IdFactura, 0) <= 0 AND (COALESCE(d.Valor, 0) <> 0 OR COALESCE(d.Retención, 0) <> 0 OR "
            "COALESCE(d.Descuento, 0) <> 0) ORDER BY r.IdPago, d.Número"));
    // A voucher under edit, by the lines of its last save.
    return c.Consultar(QStringLiteral(
        "SELECT r.IdPago, COALESCE(r.IdEmpresa, 0), COALESCE(NULLIF(TRIM(r.CódigoEgreso), ''), r.CódigoPago), r.FechaPago, "
        "d.Número, d.Concepto, d.PUC, COALESCE(d.Valor, 0), "
        "CASE WHEN COALESCE(d.IdProveedor, 0) > 0 THEN d.IdProveedor ELSE COALESCE(r.IdProveedor, 0) END "
        "FROM %1 d JOIN Egresos r ON r.IdPago = d.IdPago WHERE COALESCE(r.SwAnulado, 0) <> 1 "
        "AND COALESCE(d.IdFactura, 0) <= 0 AND COALESCE(d.IdPagoNómina, 0) = 0 AND (COALESCE(d.Valor, 0) <> 0 OR "
        "COALESCE(d.Retención, 0) <> 0 OR COALESCE(d.Descuento, 0) <> 0) ORDER BY r.IdPago, d.Número")
                           .arg(LíneasEgresoVigentes()));
}

// The notes whose party is not their document's: note, company, code, date,
// its party, the document's party, the document's code, its worth.
Registros NotasDeOtraParte(Conexión& c, bool deCliente) {
    if (deCliente)
        return c.Consultar(QStringLiteral("SELECT n.IdNota, COALESCE(n.IdEmpresa, 0), n.CódigoNota, n.Fecha, "
                                          "COALESCE(n.IdCliente, 0), COALESCE(f.IdCliente, 0), f.CódigoFactura, %1 "
                                          "FROM NotasDebito n JOIN Facturas f ON f.IdFactura = n.IdFactura "
                                          "WHERE COALESCE(n.SwAnulado, 0) <> 1 AND n.IdFactura > 0 AND "
                                          "COALESCE(n.IdCliente, 0) <> COALESCE(f.IdCliente, 0) ORDER BY n.IdNota")
                                  .arg(NetoNotaSql(ClaseNota::Cliente, QStringLiteral("n"))));
    return c.Consultar(QStringLiteral("SELECT n.IdNota, COALESCE(n.IdEmpresa, 0), n.CódigoNota, n.Fecha, "
                                      "COALESCE(n.IdProveedor, 0), COALESCE(k.IdProveedor, 0), k.CódigoCompra, %1 "
                                      "FROM NotasCrédito n JOIN Compras k ON k.IdCompra = n.IdFactura "
                                      "WHERE COALESCE(n.SwAnulado, 0) <> 1 AND n.IdFactura > 0 AND "
                                      "COALESCE(n.IdProveedor, 0) <> COALESCE(k.IdProveedor, 0) ORDER BY n.IdNota")
                              .arg(NetoNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))));
}

}  // namespace

std::vector<DocumentoPorDecidir> DocumentosPorDecidir(Conexión& c) {
    std::vector<DocumentoPorDecidir> documentos;
    std::map<std::pair<int, long long>, std::size_t> índice;
    const auto documento = [&](int tipo, const Registros& r) -> DocumentoPorDecidir& {
        const long long id = r.Campo(0).Entero();
        const auto it = índice.find({tipo, id});
        if (it != índice.end()) return documentos[it->second];
        DocumentoPorDecidir d;
        d.tipoDocumento = tipo;
        d.idRegistro = id;
        d.idEmpresa = r.Campo(1).Entero();
        d.clase = tipo == 3   ? QStringLiteral("Recibo de caja")
                  : tipo == 4 ? QStringLiteral("Comprobante de egreso")
                  : tipo == 8 ? QStringLiteral("Nota de cliente")
                              : QStringLiteral("Nota de proveedor");
        d.número = TDesfase(r.Campo(2));
        d.fecha = r.Campo(3).EsNulo() ? QDate() : r.Campo(3).Fecha();
        índice[{tipo, id}] = documentos.size();
        documentos.push_back(std::move(d));
        return documentos.back();
    };
    std::map<std::pair<long long, bool>, QSet<QString>> grupos;
    const auto gruposDe = [&](long long empresa, bool clientes) -> const QSet<QString>& {
        auto it = grupos.find({empresa, clientes});
        if (it == grupos.end())
            it = grupos
                     .emplace(std::pair{empresa, clientes},
                              clientes ? GruposDeParte(c, empresa, {QStringLiteral("Clientes")}, QStringLiteral("1305"))
                                       : GruposDeParte(c, empresa,
                                                       {QStringLiteral("Proveedores"), QStringLiteral("ProveedoresExterior")},
                                                       QStringLiteral("2205")))
                     .first;
        return it->second;
    };
    for (int tipo : {3, 4}) {
        const bool recibo = tipo == 3;
        for (Registros r = LíneasSinDocumento(c, tipo); !r.Fin(); r.MoverSiguiente()) {
            const QString propia = CuentaVálida(TDesfase(r.Campo(6)));
            // A line of another account (an advance, a freight, an expense) posts
            // where it says; one on the party's own account with no debt behind it
            // moves what the party owes by nothing it owes.
            if (!propia.isEmpty() && !gruposDe(r.Campo(1).Entero(), recibo).contains(propia.left(4))) continue;
            const QString cuenta = propia.isEmpty() ? (recibo ? QStringLiteral("la de clientes") : QStringLiteral("la de proveedores"))
                                                    : propia;
            documento(tipo, r).líneas
                << QStringLiteral("%1 %2 %3 al tercero %4 (línea \"%5\", sin %6 ni nota que la respalde)")
                       .arg(cuenta, recibo ? QStringLiteral("crédito") : QStringLiteral("débito"),
                            DDesfase(r.Campo(7)).Fijo(2))
                       .arg(r.Campo(8).Entero())
                       .arg(TDesfase(r.Campo(5)), recibo ? QStringLiteral("factura") : QStringLiteral("compra"));
        }
    }
    // A note whose party is not its document's is mended by the upgrade; one
    // that a closed period or a payment holds waits for a decision.
    for (const bool deCliente : {true, false}) {
        const ClaseDocumento clase = deCliente ? ClaseDocumento::NotaCliente : ClaseDocumento::NotaProveedor;
        for (Registros r = NotasDeOtraParte(c, deCliente); !r.Fin(); r.MoverSiguiente()) {
            if (DocumentoRetenido(c, clase, r.Campo(0).Entero()).isEmpty()) continue;
            documento(deCliente ? 8 : 7, r).líneas
                << QStringLiteral("%1 %2 al tercero %3, que no es el de su %4 %5 (tercero %6)")
                       .arg(deCliente ? QStringLiteral("crédito") : QStringLiteral("débito"), DDesfase(r.Campo(7)).Fijo(2))
                       .arg(r.Campo(4).Entero())
                       .arg(deCliente ? QStringLiteral("factura") : QStringLiteral("compra"), TDesfase(r.Campo(6)))
                       .arg(r.Campo(5).Entero());
        }
    }
    return documentos;
}

QString DescribirPorDecidir(const DocumentoPorDecidir& d) {
    return QStringLiteral("%1 %2 del %3: se contabilizaría %4")
        .arg(d.clase, d.número.isEmpty() ? QString::number(d.idRegistro) : d.número,
             d.fecha.toString(QStringLiteral("dd/MM/yyyy")), d.líneas.join(QStringLiteral("; ")));
}

QStringList EnmendarDocumentosAnteriores(Conexión& c) {
    QStringList enmendados;
    // A receipt line that names no invoice, note or account is an advance: the
    // company's advances received account, as a new receipt of an advance names it.
    std::map<long long, std::vector<std::pair<long long, QString>>> anticipos;  // receipt -> (line, code)
    std::map<long long, long long> empresaRecibo;
    for (Registros r = LíneasSinDocumento(c, 3); !r.Fin(); r.MoverSiguiente()) {
        if (!CuentaVálida(TDesfase(r.Campo(6))).isEmpty()) continue;
        anticipos[r.Campo(0).Entero()].push_back({r.Campo(4).Entero(), TDesfase(r.Campo(2))});
        empresaRecibo[r.Campo(0).Entero()] = r.Campo(1).Entero();
    }
    for (const auto& [recibo, líneas] : anticipos) {
        if (!DocumentoRetenido(c, ClaseDocumento::ReciboCaja, recibo).isEmpty()) continue;
        QString cuenta;
        try {
            cuenta = CuentasEmpresa(c, empresaRecibo[recibo]).Cuenta(QStringLiteral("AnticiposRecibidos"));
        } catch (const plataforma::ErrorBaseDatos&) {
            continue;  // a company whose chart names no such account: it waits for a decision
        }
        for (const auto& [número, código] : líneas)
            c.Ejecutar(QStringLiteral("UPDATE Reciboscajadetalle SET PUC = ? WHERE Número = ?"), {cuenta, número});
        enmendados << QStringLiteral("Recibo de caja %1: anticipo a la cuenta %2").arg(líneas.front().second, cuenta);
    }
    // A note goes under its document's party.
    for (const bool deCliente : {true, false}) {
        const ClaseDocumento clase = deCliente ? ClaseDocumento::NotaCliente : ClaseDocumento::NotaProveedor;
        std::vector<std::tuple<long long, long long, QString>> notas;
        for (Registros r = NotasDeOtraParte(c, deCliente); !r.Fin(); r.MoverSiguiente())
            notas.emplace_back(r.Campo(0).Entero(), r.Campo(5).Entero(), TDesfase(r.Campo(2)));
        for (const auto& [nota, parte, código] : notas) {
            if (!DocumentoRetenido(c, clase, nota).isEmpty()) continue;
            c.Ejecutar(deCliente ? QStringLiteral("UPDATE NotasDebito SET IdCliente = ? WHERE IdNota = ?")
                                 : QStringLiteral("UPDATE NotasCrédito SET IdProveedor = ? WHERE IdNota = ?"),
                       {parte, nota});
            enmendados << QStringLiteral("%1 %2: al tercero %3 de su %4")
                              .arg(deCliente ? QStringLiteral("Nota de cliente") : QStringLiteral("Nota de proveedor"), código)
                              .arg(parte)
                              .arg(deCliente ? QStringLiteral("factura") : QStringLiteral("compra"));
        }
    }
    return enmendados;
}

QString DescribirDesfasado(const DocumentoDesfasado& d) {
    return QStringLiteral("%1 %2 del %3: %4, valor %5%6")
        .arg(d.clase, d.número.isEmpty() ? QString::number(d.idRegistro) : d.número,
             d.fecha.toString(QStringLiteral("dd/MM/yyyy")),
             d.sinAsiento ? QStringLiteral("sin asiento") : QStringLiteral("asiento ") + d.asiento.Fijo(2), d.valor.Fijo(2),
             (d.cuentaFaltante.isEmpty() ? QString()
                                         : QStringLiteral(", sin la cuenta %1 que nombra una línea").arg(d.cuentaFaltante)) +
                 (d.mesCerrado ? QStringLiteral(" (mes cerrado)") : QString()));
}

QString EncabezadoDesfasados(const std::vector<DocumentoDesfasado>& documentos) {
    bool sinAsiento = false, desfasado = false;
    for (const DocumentoDesfasado& d : documentos) (d.sinAsiento ? sinAsiento : desfasado) = true;
    const QString valen = QStringLiteral("lo que valen (lo que el cliente o el proveedor debe por ellos; en un recibo o "
                                         "un egreso, el dinero que movió en su cuenta)");
    if (sinAsiento && desfasado)
        return QStringLiteral("Estos documentos no tienen asiento contable o tienen uno que ya no coincide con %1:").arg(valen);
    if (sinAsiento) return QStringLiteral("Estos documentos no tienen asiento contable:");
    return QStringLiteral("Estos documentos tienen un asiento contable que ya no coincide con %1:").arg(valen);
}

namespace {

QStringList ActualizarDeudasYPlantillasEn(Conexión& c) {
    QStringList avisos;
    // Purchases saved before NetoPagar existed: their totals, as a save writes them
    // (the single withholding by the rule of the editors without line discounts).
    std::vector<long long> compras;
    for (Registros r = c.Consultar(QStringLiteral("SELECT IdCompra FROM Compras WHERE NetoPagar IS NULL ORDER BY IdCompra"));
         !r.Fin(); r.MoverSiguiente())
        compras.push_back(r.Campo(0).Entero());
    for (long long id : compras) GrabarTotalesCompra(c, id, RetenciónÚnicaGuardada(c, id, false));

    // Every company gets the concepts a new company starts with and lacks (the
    // banks' account among them), and every payment account a ledger account of
    // its own, as a new company's have: the receipts and vouchers post their
    // money to it.
    std::vector<long long> empresas;
    for (Registros r = c.Consultar(QStringLiteral("SELECT IdEmpresa FROM EmpresasContables ORDER BY IdEmpresa")); !r.Fin();
         r.MoverSiguiente())
        if (!r.Campo(0).EsNulo()) empresas.push_back(r.Campo(0).Entero());
    for (long long empresa : empresas) CargarCuentasPredeterminadas(c, empresa);
    QStringList cuentasPago = AsignarCuentasLibroPagos(c);
    cuentasPago << LlevarValesACuentaPropia(c);
    if (!cuentasPago.isEmpty())
        avisos << QStringLiteral("Estas cuentas de pago no tenían una cuenta contable propia (o tenían la de los clientes o "
                                 "los proveedores, o la de los bancos en los vales) y desde ahora sus recibos y egresos "
                                 "contabilizan el dinero en:\n%1")
                      .arg(cuentasPago.join(u'\n'));

    const QStringList enmendados = EnmendarDocumentosAnteriores(c);
    if (!enmendados.isEmpty())
        avisos << QStringLiteral("Estos documentos se corrigieron como los escribe el programa de ahora y se "
                                 "recontabilizan con los demás:\n%1")
                      .arg(enmendados.join(u'\n'));
    const std::vector<DocumentoPorDecidir> porDecidir = DocumentosPorDecidir(c);
    if (!porDecidir.empty()) {
        QStringList líneas;
        for (const DocumentoPorDecidir& d : porDecidir) líneas << DescribirPorDecidir(d);
        avisos << QStringLiteral("Estos documentos no se pueden contabilizar como están: moverían la cuenta de un tercero "
                                 "por algo que no debe. No se recontabilizan hasta que un administrador los corrija en "
                                 "su editor:\n%1")
                      .arg(líneas.join(u'\n'));
    }

    const std::vector<DocumentoDesfasado> desfasados = DocumentosDesfasados(c);
    if (!desfasados.empty()) {
        constexpr std::size_t kMostrados = 40;
        QStringList líneas;
        bool hayCerrados = false;
        for (std::size_t i = 0; i < desfasados.size(); ++i) {
            hayCerrados = hayCerrados || desfasados[i].mesCerrado;
            if (i < kMostrados) líneas << DescribirDesfasado(desfasados[i]);
        }
        if (desfasados.size() > kMostrados) líneas << QStringLiteral("... y %1 más.").arg(desfasados.size() - kMostrados);
        QString aviso = QStringLiteral("%1\n%2\n\nUn administrador puede recontabilizarlos de una vez en la oficina con "
                                       "\"Recontabilizar documentos\".")
                            .arg(EncabezadoDesfasados(desfasados), líneas.join(u'\n'));
        if (hayCerrados) aviso += QStringLiteral(" Los de meses cerrados no se recontabilizan.");
        avisos << aviso;
    }

    const ActualizaciónPlantillas plantillas = ActualizarPlantillasIncluidas(c);
    if (!plantillas.conservadas.isEmpty())
        avisos << QStringLiteral("Estas plantillas de impresión fueron modificadas en la empresa y se conservan como están; "
                                 "la versión que trae el programa no se aplicó:\n%1")
                      .arg(plantillas.conservadas.join(u'\n'));
    return avisos;
}

}  // namespace

QStringList ActualizarDeudasYPlantillas(Conexión& c, const Esquema& e) {
    for (const char* t : {"Compras", "Facturas", "NotasCrédito", "NotasDebito", "AsientosContables",
                          "AsientosContablesDetalles", "Cont_CierreMes", "ConfCuentasContables", "Impresión",
                          "RetencionesDocumentos", "RecibosCaja", "Reciboscajadetalle", "Egresos", "EgresosDetalles",
                          "TablaCuentas", "EmpresasContables", "PUC", "PUC_Clasificación"})
        if (!e.BuscarTabla(QString::fromUtf8(t))) return {};
    QStringList avisos = ActualizarDeudasYPlantillasEn(c);
    // The cash days an older program closed: the figures of the close it did
    // not store (money of earlier days' invoices, what the posted accounts
    // still open owed, taxes, tips, discounts, returns and net sales), as the
    // day's summary gives them; what it stored stays as it was.
    if (e.BuscarVista(QStringLiteral("CierreDiarioPuntoVenta")))
        c.Ejecutar(QStringLiteral(
            "UPDATE CierreDiarioCaja SET (IngresosOtrosDias, OtrosMediosOtrosDias, CuentasAbiertas, ValorIva, ValorICO, "
            "Propinas, Descuentos, Devoluciones, VentasNetas) = (SELECT z.IngresosOtrosDias, z.OtrosMediosOtrosDias, "
            "z.CuentasAbiertas, z.ValorIva, z.ValorICO, z.Propinas, z.Descuentos, z.Devoluciones, "
            "COALESCE(CierreDiarioCaja.VentasTotales, 0) - z.Devoluciones FROM CierreDiarioPuntoVenta z "
            "WHERE z.IdCierre = CierreDiarioCaja.IdCierre) WHERE IdEstado = 1 AND VentasNetas IS NULL"));
    // The till's collections of what closed sales owed ("Pago de clientes")
    // written by an older program: a receipt of a cash day whose every line
    // pays an invoice as that screen words it, to a party who is no delivery
    // rider (the delivery's hand-in words its lines the same and is the
    // sales' own money).
    if (e.BuscarTabla(QStringLiteral("Contactos")))
        c.Ejecutar(QStringLiteral(
        "UPDATE RecibosCaja SET SwCobro = 1 WHERE SwCobro IS NULL AND COALESCE(IdCierre, 0) > 0 AND EXISTS (SELECT 1 FROM "
        "Reciboscajadetalle d WHERE d.IdPago = RecibosCaja.IdPago) AND NOT EXISTS (SELECT 1 FROM Reciboscajadetalle d "
        "WHERE d.IdPago = RecibosCaja.IdPago AND COALESCE(d.Concepto, '') NOT LIKE 'Pago Factura No: %') AND NOT EXISTS "
        "(SELECT 1 FROM Contactos k WHERE k.IdContacto = RecibosCaja.IdCliente AND COALESCE(k.SwDelivery, 0) = 1)"));
    return avisos;
}

ResultadoRecontabilización RecontabilizarDesfasados(Conexión& c, const EnEdiciónDocumento& enEdición) {
    ResultadoRecontabilización r;
    plataforma::EnTransacción(c, [&] {
        r = {};
        r.porDecidir = DocumentosPorDecidir(c);
        for (const DocumentoDesfasado& d : DocumentosDesfasados(c)) {
            if (d.mesCerrado) {
                r.cerrados.push_back(d);
                continue;
            }
            if (enEdición) {
                QString línea;
                for (const ProcedimientoContable& k : ProcedimientosContables())
                    if (k.tipoDocumento == d.tipoDocumento) línea = enEdición(QString::fromUtf8(k.tabla), d.idRegistro);
                if (!línea.isEmpty()) {
                    r.enEdición << QStringLiteral("%1: %2").arg(DescribirDesfasado(d), línea);
                    continue;
                }
            }
            try {
                plataforma::EnTransacción(c, [&] {
                    c.Ejecutar(ProcedimientoDeTipo(d.tipoDocumento) + QStringLiteral(" ?"), {QString::number(d.idRegistro)});
                });
                r.recontabilizados.push_back(d);
            } catch (const plataforma::ErrorBaseDatos& e) {
                r.fallidos << QStringLiteral("%1: %2").arg(DescribirDesfasado(d), e.Mensaje());
            }
        }
    });
    return r;
}

QString DescribirRecontabilización(const ResultadoRecontabilización& r) {
    QStringList partes;
    if (r.recontabilizados.empty() && r.cerrados.empty() && r.fallidos.isEmpty() && r.enEdición.isEmpty() &&
        r.porDecidir.empty())
        return QStringLiteral("Todos los asientos coinciden con lo que valen sus documentos: no hay nada que recontabilizar.");
    if (!r.recontabilizados.empty()) {
        QStringList l;
        for (const DocumentoDesfasado& d : r.recontabilizados) l << DescribirDesfasado(d);
        partes << QStringLiteral("Se recontabilizaron %1 documentos:\n%2").arg(r.recontabilizados.size()).arg(l.join(u'\n'));
    }
    if (!r.cerrados.empty()) {
        QStringList l;
        for (const DocumentoDesfasado& d : r.cerrados) l << DescribirDesfasado(d);
        partes << QStringLiteral("No se recontabilizaron, por ser de meses cerrados:\n%1").arg(l.join(u'\n'));
    }
    if (!r.enEdición.isEmpty())
        partes << QStringLiteral("No se recontabilizaron, por estar en edición en otra estación (se recontabilizan al "
                                 "grabarlos o en la próxima recontabilización):\n%1")
                      .arg(r.enEdición.join(u'\n'));
    if (!r.fallidos.isEmpty())
        partes << QStringLiteral("No se pudieron recontabilizar:\n%1").arg(r.fallidos.join(u'\n'));
    if (!r.porDecidir.empty()) {
        QStringList l;
        for (const DocumentoPorDecidir& d : r.porDecidir) l << DescribirPorDecidir(d);
        partes << QStringLiteral("Esperan la decisión de un administrador (corríjalos en su editor):\n%1").arg(l.join(u'\n'));
    }
    return partes.join(QStringLiteral("\n\n"));
}

}  // namespace basedatos

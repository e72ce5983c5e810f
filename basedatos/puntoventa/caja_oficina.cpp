#include "basedatos/puntoventa/caja_oficina.h"

#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/puntoventa/tablas_puntoventa.h"
#include "basedatos/tesoreria/grabados_proveedores.h"

namespace basedatos {

namespace {

// The cash day `a` is the one that counts its date's and account's back-office
// money: it is open and no open day of the same date and account came before it.
const QString kDíaQueCuentaOficina = QStringLiteral(
    "COALESCE(a.IdEstado, 0) = 0 AND COALESCE(a.IdCuenta, 0) > 0 AND NOT EXISTS (SELECT 1 FROM CierreDiarioCaja b "
    "WHERE COALESCE(b.IdEstado, 0) = 0 AND b.IdCuenta = a.IdCuenta AND b.Fecha = a.Fecha AND b.IdCierre < a.IdCierre)");

// The same date on both engines, whatever a writer bound (a date or a date and time).
QString FechaOficina(const QString& columna) { return QStringLiteral("SUBSTR(CAST(%1 AS TEXT), 1, 10)").arg(columna); }

}  // namespace

std::vector<Vista> VistasCajaOficina() {
    const QStringList columnas{QStringLiteral("IdCierre"), QStringLiteral("Clase"), QStringLiteral("IdPago"),
                               QStringLiteral("IdCuenta"), QStringLiteral("Valor")};
    // A receipt's lines as its last save left them: a receipt under edit
    // (valor_grabado.h) counts its saved lines, never what is typed.
    const QString recibos =
        QStringLiteral(
            "SELECT a.IdCierre, r.IdPago, a.IdCuenta, d.Valor FROM CierreDiarioCaja a "
            "JOIN RecibosCaja r ON %1 = %2 AND COALESCE(r.IdCierre, 0) = 0 AND COALESCE(r.SwAnulado, 0) = 0 AND COALESCE(r.SwBorrador, 0) = 0 "
            "JOIN %4 d ON d.IdPago = r.IdPago AND COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) = a.IdCuenta "
            "WHERE %3 AND NOT EXISTS (SELECT 1 FROM CierreCajaOficina k WHERE k.Clase = 0 AND k.IdPago = r.IdPago AND "
            "k.IdCuenta = a.IdCuenta)")
            .arg(FechaOficina(QStringLiteral("r.FechaPago")), FechaOficina(QStringLiteral("a.Fecha")), kDíaQueCuentaOficina);
    const QString pendiente =
        QStringLiteral(
            "SELECT x.IdCierre, 0 AS Clase, x.IdPago, x.IdCuenta, SUM(x.Valor) AS Valor FROM (%1 AND %2 UNION ALL %3) x "
            "GROUP BY x.IdCierre, x.IdPago, x.IdCuenta HAVING SUM(x.Valor) <> 0 "
            "UNION ALL "
            "%4")
            .arg(QString(recibos).arg(QStringLiteral("Reciboscajadetalle")),
                 SinValorGrabado(QStringLiteral("RecibosCaja"), QStringLiteral("r.IdPago")),
                 QString(recibos).arg(QStringLiteral("RecibosDetalleGrabado")),
                 // Each voucher's money out; one an opening edits, as its last save left it.
                 PorLíneasEgreso(
                     QStringLiteral(
                         "SELECT a.IdCierre, 1, g.IdPago, a.IdCuenta, SUM(e.Valor - COALESCE(e.Retención, 0) - "
                         "COALESCE(e.Descuento, 0)) FROM CierreDiarioCaja a "
                         "JOIN Egresos g ON %1 = %2 AND COALESCE(g.IdCierre, 0) = 0 AND COALESCE(g.SwAnulado, 0) = 0 AND "
                         "COALESCE(g.SwBorrador, 0) = 0 AND g.IdCuenta = a.IdCuenta "
                         "JOIN {líneas} e ON e.IdPago = g.IdPago {vigentes} "
                         "WHERE %3 AND NOT EXISTS (SELECT 1 FROM CierreCajaOficina k WHERE k.Clase = 1 AND k.IdPago = "
                         "g.IdPago AND k.IdCuenta = a.IdCuenta) "
                         "GROUP BY a.IdCierre, g.IdPago, a.IdCuenta "
                         "HAVING SUM(e.Valor - COALESCE(e.Retención, 0) - COALESCE(e.Descuento, 0)) <> 0")
                         .arg(FechaOficina(QStringLiteral("g.FechaPago")), FechaOficina(QStringLiteral("a.Fecha")),
                              kDíaQueCuentaOficina)));
    // An open table is a table's account neither paid nor void (kCuentaAbierta);
    // it is named as the floor names it, or "Mesa <number>".
    const QString mesasAbiertas =
        QStringLiteral(
            "SELECT f.IdCierre, f.IdFactura, f.IdMesa, COALESCE(NULLIF(TRIM(m.NombreGenerico), ''), 'Mesa ' || "
            "CAST(f.IdMesa AS TEXT)) AS Mesa, COALESCE(f.SaldoFactura, 0) AS Debe FROM Facturas f "
            "JOIN CierreDiarioCaja a ON a.IdCierre = f.IdCierre AND COALESCE(a.IdEstado, 0) = 0 "
            "LEFT JOIN puntoVenta_Mesa m ON m.Id = f.IdMesa WHERE f.") +
        QString(kCuentaAbierta).replace(QStringLiteral(" AND "), QStringLiteral(" AND f."));
    return {
        {QStringLiteral("CierreCajaOficinaPendiente"), pendiente, columnas},
        {QStringLiteral("CierreCajaOficinaConsulta"),
         QStringLiteral("SELECT IdCierre, Clase, IdPago, IdCuenta, Valor FROM CierreCajaOficina UNION ALL ") + pendiente,
         columnas},
        {QStringLiteral("CierreCajaMesasPendientes"), mesasAbiertas,
         {QStringLiteral("IdCierre"), QStringLiteral("IdFactura"), QStringLiteral("IdMesa"), QStringLiteral("Mesa"),
          QStringLiteral("Debe")}},
        {QStringLiteral("CierreCajaMesasConsulta"),
         QStringLiteral("SELECT IdCierre, IdFactura, IdMesa, Mesa, Debe FROM CierreCajaMesas UNION ALL ") + mesasAbiertas,
         {QStringLiteral("IdCierre"), QStringLiteral("IdFactura"), QStringLiteral("IdMesa"), QStringLiteral("Mesa"),
          QStringLiteral("Debe")}},
    };
}

}  // namespace basedatos

#include "basedatos/puntoventa/tablas_restobar.h"

#include "basedatos/documentos/valor_grabado.h"

namespace basedatos {

std::vector<Vista> VistasRestobar() {
    // A receipt's lines (table %1) with their receipt, account and invoice.
    const QString líneas = QStringLiteral(
        "SELECT d.Número, d.IdPago, d.IdFactura, r.IdCierre, COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) AS IdCuenta, "
        "r.SWFormaPago, "
        "CASE WHEN k.IdCuenta IS NULL OR k.Efectivo = 1 THEN 'EFECTIVO' WHEN k.SWFormaPago = 2 THEN 'BONOS' "
        "ELSE 'OTROS MEDIOS' END AS FormaPago, COALESCE(k.NombreCuenta, '') AS NombreCuenta, "
        "COALESCE(f.CódigoFactura, '') AS CódigoFactura, d.Concepto, r.CódigoRecibo AS NúmeroPago, "
        "d.Valor, r.Observación "
        "FROM %1 d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
        "LEFT JOIN TablaCuentas k ON k.IdCuenta = COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) "
        "LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura WHERE r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0");
    return {
        // Every line of every receipt with its means of payment, its account's
        // name and the invoice it settles: the payments of a cash day
        // (filtered on IdCierre), listed in the restaurant screen. A receipt
        // an opening edits (valor_grabado.h) shows the lines of its last save.
        {QStringLiteral("RecibosdetallesCalculados"),
         QString(líneas).arg(QStringLiteral("Reciboscajadetalle")) + QStringLiteral(" AND ") +
             SinValorGrabado(QStringLiteral("RecibosCaja"), QStringLiteral("d.IdPago")) + QStringLiteral(" UNION ALL ") +
             QString(líneas).arg(QStringLiteral("RecibosDetalleGrabado")),
         {"Número", "IdPago", "IdFactura", "IdCierre", "IdCuenta", "SWFormaPago", "FormaPago", "NombreCuenta",
          "CódigoFactura", "Concepto", "NúmeroPago", "Valor", "Observación"}},
    };
}

}  // namespace basedatos

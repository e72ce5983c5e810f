#include "basedatos/tesoreria/tablas_tesoreria.h"

#include "basedatos/tesoreria/grabados_proveedores.h"
#include "basedatos/tesoreria/valor_notas.h"

namespace basedatos {

namespace {

using namespace tipos;

// The voucher lines that pay a purchase: not a note, not a payroll, not an
// amount charged to an account, of a voucher that is not void; a voucher an
// opening edits, as its last save left them.
QString PagosCompra(const QString& expresión) {
    return SumaLíneasEgreso(
        expresión,
        QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago WHERE e.IdFactura = c.IdCompra AND g.SwAnulado = 0 AND "
                       "COALESCE(g.SwBorrador, 0) = 0 AND e.SWNotaDébito = 0 AND e.SwNotaCredito = 0 AND "
                       "COALESCE(e.SWTipoPago, 0) = 0 AND COALESCE(e.IdPagoNómina, 0) = 0"));
}

// What the supplier is owed on a purchase: NetoPagar, written by every save of
// the purchase from its one definition (TotalesCompra), its withholdings taken
// by its own entry. A purchase no editor has saved since NetoPagar exists counts
// as it always did: its lines' base and VAT, with its header's withholdings
// still to be taken by the voucher that pays it.
const QString kNetoCompra = QStringLiteral(
    "COALESCE(c.NetoPagar, (SELECT COALESCE(SUM(d.PrecioUnidad * d.Cantidad * (1 - d.Descuento) * (1 + CASE WHEN "
    "c.FacturarIVA = 1 THEN d.IvaPorcentaje ELSE 0 END)), 0) FROM ComprasDetalles d WHERE d.IdCompra = c.IdCompra))");

// The notes that name a purchase lower what is owed on it; a note an opening
// edits, by what its last save left.
QString NotasDeCompra() {
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM NotasCrédito m WHERE m.IdFactura = c.IdCompra AND "
                          "m.SwAnulado = 0 AND COALESCE(m.SwBorrador, 0) = 0)")
        .arg(NotaProveedorGrabada(QStringLiteral("m"), QStringLiteral("Neto"),
                                  NetoNotaSql(ClaseNota::Proveedor, QStringLiteral("m"))));
}
// What was taken of a supplier note: vouchers lower their payment by it (their
// lines carry the amount negative, SWNotaDébito 1) and receipts collect it from
// the supplier (positive, SwNotaProveedor 1); a voucher or receipt an opening
// edits, by its last save (its saved lines: RecibosDetalleGrabado for a
// receipt, valor_grabado.h).
QString PagosNota() {
    const QString recibos = QStringLiteral(
        "COALESCE((SELECT SUM(d.Valor) FROM %1 d JOIN RecibosCaja r ON r.IdPago = d.IdPago WHERE d.IdFactura = n.IdNota AND "
        "d.SwNotaProveedor = 1 AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0%2), 0)");
    return QStringLiteral("(%1 + %2 - %3)")
        .arg(recibos.arg(QStringLiteral("Reciboscajadetalle"),
                         QStringLiteral(" AND ") + SinValorGrabado(QStringLiteral("RecibosCaja"), QStringLiteral("d.IdPago"))),
             recibos.arg(QStringLiteral("RecibosDetalleGrabado"), QString()),
             SumaLíneasEgreso(QStringLiteral("e.Valor"),
                              QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago WHERE e.IdFactura = n.IdNota AND "
                                             "e.SWNotaDébito = 1 AND g.SwAnulado = 0 AND COALESCE(g.SwBorrador, 0) = 0")));
}

}  // namespace

// Days counted from a March-based year, so that February's length only
// matters at the end of the count: 365 a year, the leap days, and the days
// before the month by (153 m + 2) / 5.
QString DíasDesdeSql(const QString& columna) {
    const QString texto = QStringLiteral("CAST(%1 AS TEXT)").arg(columna);
    const QString y = QStringLiteral("CAST(SUBSTR(%1, 1, 4) AS INTEGER)").arg(texto);
    const QString m = QStringLiteral("CAST(SUBSTR(%1, 6, 2) AS INTEGER)").arg(texto);
    const QString d = QStringLiteral("CAST(SUBSTR(%1, 9, 2) AS INTEGER)").arg(texto);
    const QString a = QStringLiteral("(%1 - CASE WHEN %2 <= 2 THEN 1 ELSE 0 END)").arg(y, m);
    const QString mes = QStringLiteral("(CASE WHEN %1 > 2 THEN %1 - 3 ELSE %1 + 9 END)").arg(m);
    return QStringLiteral("(365 * %1 + %1 / 4 - %1 / 100 + %1 / 400 + (153 * %2 + 2) / 5 + %3)").arg(a, mes, d);
}

long long NúmeroDía(const QDate& f) {
    const long long m = f.month();
    const long long a = f.year() - (m <= 2 ? 1 : 0);
    const long long mes = m > 2 ? m - 3 : m + 9;
    return 365 * a + a / 4 - a / 100 + a / 400 + (153 * mes + 2) / 5 + f.day();
}

std::vector<Tabla> TablasTesorería() {
    std::vector<Tabla> tablas{
        // How a payment or a receipt is classified (cash, bank, operations, ...).
        {QStringLiteral("Conf_ClasificacionMovimientos"), {{"Id", Id}, {"Clasificacion", Texto}}},
        // A driver's settlement of his trips (manifests): what he was advanced,
        // spent and gave back, and the balance in his favour (negative: he owes).
        // ValidarEstado above 0 while it waits to be paid.
        {QStringLiteral("FlotaLiquidacionConductor"),
         {{"IdGasto", Id},
          {"IdConductor", Entero},
          {"IdProveedor", Entero},
          {"IdEmpresa", Entero},
          {"Manifiestos", Texto},
          {"FechaLiquidacion", Fecha},
          {"Adelantos", Dinero, "0"},
          {"TotalGasto", Dinero, "0"},
          {"Reintegros", Dinero, "0"},
          {"Saldo", Dinero, "0"},
          {"ValidarEstado", Entero, "1"},
          {"SwAnulado", Sw, "0"}},
         {{{"IdConductor"}}}},
    };
    // What vouchers and supplier notes under edit were worth at their last save.
    for (Tabla& t : TablasGrabadasProveedores()) tablas.push_back(std::move(t));
    return tablas;
}

std::vector<Vista> VistasTesorería() {
    const QString netoCompra = kNetoCompra;
    const QString pagado = PagosCompra(QStringLiteral("e.Valor"));
    const QString retenido = PagosCompra(QStringLiteral("e.Retención"));
    const QString debeBruto = QStringLiteral("(%1 - %2 - %3)").arg(netoCompra, NotasDeCompra(), pagado);
    // A supplier note's amount as its last save left it.
    const auto grabada = [](const QString& columna, const QString& expresión) {
        return NotaProveedorGrabada(QStringLiteral("n"), columna, expresión);
    };
    const QString debeRetención =
        QStringLiteral("(CASE WHEN c.NetoPagar IS NULL AND c.TotalRetenciones - %1 > 0 THEN c.TotalRetenciones - %1 ELSE 0 END)")
            .arg(retenido);
    return {
        // Purchases with what is still owed on each: CompraNeta what the supplier
        // is owed on it, NotasCompra the supplier notes that name it, Pagado
        // what vouchers settled, DebeBruto the value not yet paid, DebeRetención
        // the withholding a voucher has still to take (none once the purchase's
        // own entry took them), Debe what is left to pay out. Void purchases
        // owe nothing and are not listed, nor are drafts (borradores.h): a
        // purchase never saved is not posted and cannot be paid. A voucher or
        // note an opening edits counts as its last save left it
        // (grabados_proveedores.h).
        {QStringLiteral("CuentasXPagar"),
         QStringLiteral("SELECT c.IdCompra, c.IdProveedor, c.IdEmpresa, c.CódigoCompra, c.NúmeroFactura, c.FechaCompra, "
                        "c.FechaVencimiento, %1 AS CompraNeta, %2 AS NotasCompra, %3 AS Pagado, %4 AS DebeBruto, "
                        "%5 AS DebeRetención, 0 AS DebeDescuento, %4 - %5 AS Debe, COALESCE(c.Puc_Credito, '') AS "
                        "Puc_Credito, c.IdEstado FROM Compras c WHERE c.SwAnulado = 0 AND COALESCE(c.SwBorrador, 0) = 0")
             .arg(netoCompra, NotasDeCompra(), pagado, debeBruto, debeRetención),
         {"IdCompra", "IdProveedor", "IdEmpresa", "CódigoCompra", "NúmeroFactura", "FechaCompra", "FechaVencimiento",
          "CompraNeta", "NotasCompra", "Pagado", "DebeBruto", "DebeRetención", "DebeDescuento", "Debe", "Puc_Credito",
          "IdEstado"}},

        // Invoices with what is still owed on each, as the till and the invoice
        // list see it (FacturasConsulta): Debe is the invoice's net (after its
        // discount after taxes, DescuentoFinal) less its withholdings
        // (Retenciones) and the notes that correct it (Notas), less what
        // receipts settled. A receipt has no withholding or discount of the
        // invoice left to take (SaldoRetención, SaldoDescuento 0). A table
        // still open at the till (unnumbered, "*", and not registered to the
        // customer) has not been billed: it owes nothing until it is; nor does a
        // back-office draft (borradores.h) until its first save.
        {QStringLiteral("CuentasXCobrar"),
         QStringLiteral("SELECT q.IdFactura, q.IdCliente, q.IdEmpresa, q.CódigoFactura, q.FechaFactura, "
                        "f.FechaVencimiento, q.NetoFactura, q.Pagado, q.Debe, q.SaldoRetención, 0 AS SaldoDescuento, "
                        "COALESCE(f.PUC_Debito, '') AS Puc_Debito, q.DescuentoFinal, q.Retenciones, q.Notas "
                        "FROM FacturasConsulta q JOIN Facturas f ON f.IdFactura = q.IdFactura WHERE q.IdEstado <> 2 AND "
                        "NOT (COALESCE(f.Numeración, '') = '*' AND COALESCE(f.SwRegistrar, 0) = 0) AND "
                        "COALESCE(f.SwBorrador, 0) = 0"),
         {"IdFactura", "IdCliente", "IdEmpresa", "CódigoFactura", "FechaFactura", "FechaVencimiento", "NetoFactura",
          "Pagado", "Debe", "SaldoRetención", "SaldoDescuento", "Puc_Debito", "DescuentoFinal", "Retenciones", "Notas"}},

        // What a customer's receipt is offered to take: its invoices with what
        // they owe (CuentasXCobrar, IdNota 0) and, as credits the receipt can
        // apply, its notes that name no invoice with what is left of them
        // (NotasDebitoConsulta.Saldo), negative in the amount columns; a note's
        // code and date stand in the invoice's columns (it falls due on no
        // date), its IdFactura is 0.
        {QStringLiteral("PendientesRecibo"),
         QStringLiteral("SELECT q.IdFactura, 0 AS IdNota, q.IdCliente, q.IdEmpresa, q.CódigoFactura, q.FechaFactura, "
                        "q.FechaVencimiento, q.NetoFactura, q.Pagado, q.Debe, q.SaldoRetención, q.SaldoDescuento, "
                        "q.Puc_Debito FROM CuentasXCobrar q UNION ALL "
                        "SELECT 0, n.IdNota, n.IdCliente, n.IdEmpresa, 'NOTA ' || COALESCE(n.CódigoNota, ''), n.Fecha, "
                        "CAST(NULL AS DATE), -n.Neto, -n.Pagos, -n.Saldo, 0, 0, n.PUC_credito FROM NotasDebitoConsulta n "
                        "WHERE n.Saldo > 0"),
         {"IdFactura", "IdNota", "IdCliente", "IdEmpresa", "CódigoFactura", "FechaFactura", "FechaVencimiento", "NetoFactura",
          "Pagado", "Debe", "SaldoRetención", "SaldoDescuento", "Puc_Debito"}},

        // Supplier credit notes with what vouchers and receipts have not yet taken
        // of them. Neto is what the note's posting debits the supplier, by the one
        // definition of a note's worth (valor_notas.h): its lines' bases, VAT,
        // consumption tax and healthy-food tax (SubTotal, ValorIva, ValorICO,
        // ValorImpSaludable, Total) less its discount after taxes
        // (DescuentoFinal) and its withholdings (ValorRetención). A note that
        // names a purchase is taken by that purchase (it lowers what the purchase
        // owes): nothing of it is left to take; nor of a draft (borradores.h),
        // listed as the back office's document list shows it. A note or
        // voucher an opening edits counts as its last save left it
        // (grabados_proveedores.h).
        {QStringLiteral("NotasCréditoConsulta"),
         QStringLiteral("SELECT n.IdNota, n.IdProveedor, n.IdEmpresa, COALESCE(n.DocumentoProveedor, n.CódigoNota) AS "
                        "DocumentoProveedor, n.Fecha, %1 AS SubTotal, %2 AS ValorIva, %7 AS ValorICO, "
                        "%1 + %2 + %7 + %8 AS Total, %4 AS ValorRetención, %5 AS Neto, %3 AS Pagos, "
                        "CASE WHEN COALESCE(n.SwBorrador, 0) = 1 OR EXISTS (SELECT 1 FROM Compras k WHERE k.IdCompra = "
                        "n.IdFactura AND k.SwAnulado = 0) "
                        "THEN 0 ELSE %5 - %3 END AS Saldo, COALESCE(n.PUC_Debito, '') AS PUC_Debito, "
                        "%6 AS DescuentoFinal, %8 AS ValorImpSaludable FROM NotasCrédito n WHERE n.SwAnulado = 0")
             .arg(grabada(QStringLiteral("SubTotal"), BaseNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  grabada(QStringLiteral("ValorIva"), IvaNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))), PagosNota(),
                  grabada(QStringLiteral("ValorRetención"), RetencionesNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  grabada(QStringLiteral("Neto"), NetoNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  grabada(QStringLiteral("DescuentoFinal"), DescuentoNotaSql(QStringLiteral("n"))),
                  grabada(QStringLiteral("ValorICO"), IcoNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  grabada(QStringLiteral("ValorImpSaludable"), SaludableNotaSql(ClaseNota::Proveedor, QStringLiteral("n")))),
         {"IdNota", "IdProveedor", "IdEmpresa", "DocumentoProveedor", "Fecha", "SubTotal", "ValorIva", "ValorICO", "Total",
          "ValorRetención", "Neto", "Pagos", "Saldo", "PUC_Debito", "DescuentoFinal", "ValorImpSaludable"}},

        // Payrolls with the employee's name; SWPagada 1 once marked paid or taken
        // into a voucher that is not void.
        {QStringLiteral("NóminaConsulta"),
         QStringLiteral("SELECT p.IdNómina, p.IdEmpresa, p.IdEmpleado, COALESCE(k.NombreCompleto, '') AS NombreEmpleado, "
                        "p.FechaPago, p.Sueldo AS SalarioBaseMensual, 0 AS DíasTrabajados, p.Sueldo AS SalarioQuincena, "
                        "p.HorasExtras + p.AuxilioTransporte + p.OtrosDevengados AS TotalNovedades, p.SalarioNeto, "
                        "CASE WHEN p.SWPagada = 1 OR %1 THEN 1 ELSE 0 END "
                        "AS SWPagada FROM NóminaPagos p LEFT JOIN Contactos k ON k.IdContacto = p.IdEmpleado "
                        "WHERE p.SwAnulado = 0")
             .arg(HayLíneaEgreso(QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago WHERE e.IdPagoNómina = p.IdNómina "
                                                "AND g.SwAnulado = 0 AND COALESCE(g.SwBorrador, 0) = 0"))),
         {"IdNómina", "IdEmpresa", "IdEmpleado", "NombreEmpleado", "FechaPago", "SalarioBaseMensual", "DíasTrabajados",
          "SalarioQuincena", "TotalNovedades", "SalarioNeto", "SWPagada"}},

        // Driver settlements with what vouchers have not yet paid of them
        // (their lines carry SWTipoPago 3 and the settlement's IdGasto).
        {QStringLiteral("FlotaLiquidacionConductorPendientes"),
         QStringLiteral("SELECT l.IdGasto, l.IdConductor, l.IdProveedor, l.IdEmpresa, l.Manifiestos, l.FechaLiquidacion, "
                        "l.Adelantos, l.TotalGasto, l.Reintegros, l.Saldo AS SaldoLiquidación, l.Saldo - %1 AS Saldo, "
                        "l.ValidarEstado FROM FlotaLiquidacionConductor l WHERE l.SwAnulado = 0")
             .arg(SumaLíneasEgreso(QStringLiteral("e.Valor"),
                                   QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago WHERE e.IdGasto = l.IdGasto AND "
                                                  "e.SWTipoPago = 3 AND g.SwAnulado = 0 AND COALESCE(g.SwBorrador, 0) = 0"))),
         {"IdGasto", "IdConductor", "IdProveedor", "IdEmpresa", "Manifiestos", "FechaLiquidacion", "Adelantos",
          "TotalGasto", "Reintegros", "SaldoLiquidación", "Saldo", "ValidarEstado"}},

        // The lookups of the editors.
        {QStringLiteral("EgresosListaCompras"), QStringLiteral("SELECT IdCompra, CódigoCompra FROM Compras"),
         {"IdCompra", "CódigoCompra"}},
        {QStringLiteral("RecibosListaFacturas"), QStringLiteral("SELECT IdFactura, CódigoFactura FROM Facturas"),
         {"IdFactura", "CódigoFactura"}},
        {QStringLiteral("ListaCuentasBancos"), QStringLiteral("SELECT IdCuenta, NombreCuenta AS Cuenta FROM TablaCuentas"),
         {"IdCuenta", "Cuenta"}},
    };
}

}  // namespace basedatos

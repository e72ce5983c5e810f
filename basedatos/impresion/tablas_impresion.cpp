#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/grabados_proveedores.h"
#include "basedatos/tesoreria/valor_notas.h"

#include "basedatos/documentos/numeracion.h"

#include "plataforma/contenedor_documento.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMultiHash>
#include <QFile>
#include <QXmlStreamReader>

// The shipped templates are a resource of this static library: it is brought in
// by name before it is read.
static void IniciarRecursoPlantillas() { Q_INIT_RESOURCE(plantillas); }

namespace basedatos {

using plataforma::Conexión;
using plataforma::Registros;
using plataforma::Valor;
using Dec = plataforma::Decimal;

std::vector<Tabla> TablasImpresión() {
    using namespace tipos;
    return {
        // Print templates. DocumentoTexto holds the template document as a
        // container (plataforma/contenedor_documento.h); NULL until its first load.
        {QStringLiteral("Impresión"),
         {
             {"IdImpresión", Id},
             {"NombreImpresión", Texto},
             {"SWTipoDocumento", Sw},  // 0 print, 1 electronic document, 2 PDF document
             {"IdTipoDocumento", Entero},
             {"DocumentoTexto", Binario},
             {"SwDobleCara", Sw},
         }},
        // The program forms whose print menu offers a template, under a menu number.
        {QStringLiteral("ImpresionesFormularios"),
         {
             {"Id", Id},
             {"IdImpresión", Entero},
             {"IdFormulario", Entero},
             {"CampoFormulario", Texto},
             {"Menú", Entero},
         }},
    };
}

namespace {

// A contact's printed name (k is Contactos): the name the contact row keeps,
// joined in one place (the contacts' trigger), as every list shows it.
const QString kNombreContacto = QStringLiteral("COALESCE(k.NombreCompleto, '')");

// The company's columns every printed document heads with (e is EmpresasContables).
const QString kEmpresa = QStringLiteral(
    "e.Nombre AS NombreEmpresa, e.NitCedula AS NitEmpresa, e.Dirección AS DirecciónEmpresa, "
    "e.Ciudad AS CiudadEmpresa, e.Telefonos AS TeléfonosEmpresa");

QStringList ColumnasEmpresa() {
    return {QStringLiteral("NombreEmpresa"), QStringLiteral("NitEmpresa"), QStringLiteral("DirecciónEmpresa"),
            QStringLiteral("CiudadEmpresa"), QStringLiteral("TeléfonosEmpresa")};
}

// The sum of `expresión` over a receipt's lines (r is RecibosCaja), of one an
// opening edits its last save's.
QString LíneasRecibo(const QString& expresión) {
    return SumaLíneasImpresas(QStringLiteral("Reciboscajadetalle"), expresión, QStringLiteral("d.IdPago = r.IdPago"));
}

// The same over a voucher's lines (g is Egresos).
QString LíneasEgreso(const QString& expresión) {
    return SumaLíneasImpresas(QStringLiteral("EgresosDetalles"), expresión, QStringLiteral("d.IdPago = g.IdPago"));
}

// A note's amount (n is its header) as its print reads it: `columna` of its
// saved figures (NotasDebitoGrabadas, NotasCréditoGrabadas) while another
// connection's opening edits it, else `expresión`, from its stored rows.
QString NotaImpresa(const QString& encabezado, const QString& columna, const QString& expresión) {
    return QStringLiteral("CASE WHEN %1 THEN (SELECT ng.%2 FROM %3 ng WHERE ng.IdNota = n.IdNota) ELSE %4 END")
        .arg(GrabadoAjeno(encabezado, QStringLiteral("n.IdNota")), columna, encabezado + QStringLiteral("Grabadas"), expresión);
}

// A stock document is the rows of ProductosOtrasSalidas that share kind and number;
// it is printed by the id of its first row.
// The id is cast so that SQLite compares it with a key given as text.
const QString kDocumentoEntrada = QStringLiteral(
    "CAST((SELECT MIN(o.IdEntrada) FROM ProductosOtrasEntradas o WHERE COALESCE(o.TipoMovimiento, 0) = "
    "COALESCE(s.TipoMovimiento, 0) AND COALESCE(o.NúmeroDocumento, '') = COALESCE(s.NúmeroDocumento, '')) AS INTEGER)");
const QString kDocumentoInventario = QStringLiteral(
    "CAST((SELECT MIN(o.IdSalida) FROM ProductosOtrasSalidas o WHERE COALESCE(o.TipoMovimiento, 0) = "
    "COALESCE(s.TipoMovimiento, 0) AND COALESCE(o.NúmeroDocumento, '') = COALESCE(s.NúmeroDocumento, '')) AS INTEGER)");

}  // namespace

std::vector<Vista> VistasImpresión() {
    return {
        // The templates a form's print menu offers, by form and menu number.
        {QStringLiteral("ImpresionesFormulariosConsulta"),
         QStringLiteral("SELECT f.Id, f.IdFormulario, f.Menú, f.CampoFormulario, f.IdImpresión, i.NombreImpresión, "
                        "i.SWTipoDocumento FROM ImpresionesFormularios f JOIN Impresión i ON i.IdImpresión = f.IdImpresión")},
        // An invoice or pre-bill as its templates print it, with the company's and the customer's data.
        {QStringLiteral("ImpresiónFacturas"),
         QStringLiteral(
             "SELECT f.IdFactura, f.IdEmpresa, f.Numeración, f.CódigoFactura, f.FechaFactura, f.FechaCierre, f.IdMesa, f.NPersonas, "
             "f.IdCierre, f.IdEstado, f.SubTotalBruto, f.Des_Antes_Impuestos, f.SubTotalBaseImpuestos, "
             "f.ValorImpuesto, f.Des_Antes_Impuestos + f.DescuentoGlobal + COALESCE(f.Descuento, 0) AS Descuento, "
             "f.DescuentoGlobal, f.ValorPropina, "
             "f.ValorPagado, "
             "f.TotalFactura, f.TotalFactura + ROUND(COALESCE(f.ValorPropina, 0), 2) - COALESCE(f.TotalRetenciones, 0) AS TotalPagar, "
             "f.SaldoFactura, COALESCE(f.Descuento, 0) AS DescuentoFinal, COALESCE(f.TotalRetenciones, 0) AS Retenciones, "
             "f.Observaciones, f.DirecciónCliente, f.TeléfonoCliente, u.Login AS Cajero, "
             "%1 AS NombreCliente, k.DocNúmero AS NitCliente, "
             // The customer's lines of a roll invoice, label and all, empty for
             // a sale to no one in particular (the cash customer 0).
             "CASE WHEN f.IdCliente > 0 AND %1 <> '' THEN 'Cliente: ' || %1 ELSE '' END AS LíneaCliente, "
             "CASE WHEN f.IdCliente > 0 AND COALESCE(k.DocNúmero, '') <> '' THEN 'NIT / C.C.: ' || k.DocNúmero ELSE '' END "
             "AS LíneaNitCliente, "
             // The table, label and all, only for an account of a table (a
             // back-office invoice has none).
             "CASE WHEN COALESCE(f.IdMesa, 0) > 0 THEN 'Mesa: ' ELSE '' END AS EtiquetaMesa, "
             "CASE WHEN COALESCE(f.IdMesa, 0) > 0 THEN CAST(f.IdMesa AS VARCHAR(20)) ELSE '' END AS MesaFactura, "
             "%2, e.ResoluciónPuntoVenta, e.ResoluciónFactura "
             "FROM Facturas f LEFT JOIN EmpresasContables e ON e.IdEmpresa = f.IdEmpresa "
             "LEFT JOIN Usuarios u ON u.IdUsuario = f.IdUsuario LEFT JOIN Contactos k ON k.IdContacto = f.IdCliente")
             .arg(kNombreContacto, kEmpresa),
         QStringList{QStringLiteral("TotalFactura"), QStringLiteral("TotalPagar"), QStringLiteral("DescuentoFinal"),
                     QStringLiteral("Retenciones"), QStringLiteral("Cajero"),
                     QStringLiteral("NombreCliente"), QStringLiteral("NitCliente"), QStringLiteral("LíneaCliente"),
                     QStringLiteral("LíneaNitCliente"), QStringLiteral("EtiquetaMesa"), QStringLiteral("MesaFactura")} +
             ColumnasEmpresa()},
        // The lines of an invoice; of one an opening edits, its last save's
        // (its header's totals are the last save's until the edit ends).
        {QStringLiteral("ImpresiónFacturasDetalles"),
         QStringLiteral("SELECT d.Número, d.IdFactura, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea, d.IvaPorcentaje, d.ICO_Porcentaje, d.Nota "
                        "FROM %1 d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto")
             .arg(LíneasImpresasVigentes(QStringLiteral("FacturasDetalles"))),
         {QStringLiteral("ValorLínea")}},
        // The tables still open when a cash day closed, each with what it owed
        // (of a day not yet closed, those open now), by name.
        {QStringLiteral("ImpresiónCierresCajaMesas"),
         QStringLiteral("SELECT IdCierre, IdFactura, Mesa, Debe FROM CierreCajaMesasConsulta"),
         {QStringLiteral("Mesa"), QStringLiteral("Debe")}},
        // A cash day: its opening and the invoices posted on it, paid or not,
        // voided ones left out, with what came in by cash and by the other means.
        // A day without sales prints with zero totals. Sales are the invoices'
        // totals as their headers keep them; the cash in the drawer is the
        // opening base, the cash received and the cash paid out, never card or
        // transfer payments. The figures the close stores (CierreDiarioPuntoVenta:
        // the taxes, the returns and net sales, what the posted accounts still
        // open owe, what was sold on credit, the money collected for what
        // sales were left owing) are
        // a closed day's as its close stored them, an open day's (and one
        // closed without them) as they stand.
        {QStringLiteral("ImpresiónCierresCaja"),
         QStringLiteral(
             "SELECT c.IdCierre, c.Fecha, c.FechaHoraBase, c.FechaHoraCierre AS FechaCierre, c.SaldoInicial, c.IdEstado, "
             "u.Login AS Cajero, COALESCE(f.CantidadFacturas, 0) AS CantidadFacturas, f.PrimeraFactura, f.ÚltimaFactura, "
             "COALESCE(f.SubTotal, 0) AS SubTotal, COALESCE(f.Impuestos, 0) AS Impuestos, "
             "COALESCE(f.Descuentos, 0) AS Descuentos, COALESCE(f.Propinas, 0) AS Propinas, "
             "COALESCE(f.TotalVentas, 0) AS TotalVentas, "
             "COALESCE(m.Efectivo, 0) AS Efectivo, COALESCE(m.OtrosMedios, 0) AS OtrosMedios, COALESCE(m.Vales, 0) AS Vales, "
             "COALESCE(g.Salidas, 0) AS Salidas, COALESCE(o.RecibosOficina, 0) AS RecibosOficina, "
             "COALESCE(o.EgresosOficina, 0) AS EgresosOficina, "
             "c.SaldoInicial + COALESCE(m.Efectivo, 0) - COALESCE(g.Salidas, 0) + COALESCE(o.RecibosOficina, 0) - "
             "COALESCE(o.EgresosOficina, 0) AS TotalCaja, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.ValorIva ELSE z.ValorIva END, 0) AS ValorIva, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.ValorICO ELSE z.ValorICO END, 0) AS ValorICO, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.Devoluciones ELSE z.Devoluciones END, 0) AS Devoluciones, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.VentasNetas ELSE z.VentasNetas END, 0) AS VentasNetas, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.CuentasAbiertas ELSE z.CuentasAbiertas END, 0) AS CuentasAbiertas, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.VentasCrédito ELSE z.VentasCrédito END, 0) AS VentasCrédito, "
             "COALESCE(CASE WHEN c.IdEstado = 1 AND c.VentasNetas IS NOT NULL THEN c.IngresosOtrosDias + c.OtrosMediosOtrosDias "
             "ELSE z.IngresosOtrosDias + z.OtrosMediosOtrosDias END, 0) AS CobrosOtrosDías, "
             // The heading of the open tables' list, empty when there are none.
             "CASE WHEN EXISTS (SELECT 1 FROM CierreCajaMesasConsulta t WHERE t.IdCierre = c.IdCierre) "
             "THEN 'MESAS ABIERTAS AL CERRAR' ELSE '' END AS TítuloMesas, "
             "CASE WHEN EXISTS (SELECT 1 FROM CierreCajaMesasConsulta t WHERE t.IdCierre = c.IdCierre) "
             "THEN 'Debe' ELSE '' END AS TítuloDebe, %1 "
             "FROM CierreDiarioCaja c LEFT JOIN Usuarios u ON u.IdUsuario = c.IdUsuario "
             "LEFT JOIN EmpresasContables e ON e.IdEmpresa = COALESCE(u.IdEmpresa, 0) "
             "LEFT JOIN (SELECT IdCierre, COUNT(*) AS CantidadFacturas, MIN(CódigoFactura) AS PrimeraFactura, "
             "MAX(CódigoFactura) AS ÚltimaFactura, SUM(SubTotalBruto) AS SubTotal, SUM(ValorImpuesto) AS Impuestos, "
             "SUM(Des_Antes_Impuestos + DescuentoGlobal + COALESCE(Descuento, 0)) AS Descuentos, "
             "SUM(ValorPropina) AS Propinas, SUM(TotalFactura) AS TotalVentas "
             "FROM Facturas WHERE IdEstado <> 2 AND COALESCE(Numeración, '*') NOT IN ('*', '') AND IdCierre > 0 "
             "GROUP BY IdCierre) f ON f.IdCierre = c.IdCierre "
             "LEFT JOIN CierreDiarioPuntoVenta z ON z.IdCierre = c.IdCierre "
             // What came into the drawer (cash accounts; an account not in
             // TablaCuentas counts as cash), into cards, transfers and the
             // other means, and in meal vouchers (the vouchers' form,
             // SWFormaPago 2) that day, every receipt line (a note collected or
             // applied too), and the cash paid out by payment vouchers.
             "LEFT JOIN (SELECT r.IdCierre, SUM(CASE WHEN COALESCE(k.Efectivo, 1) = 1 THEN d.Valor ELSE 0 END) AS Efectivo, "
             "SUM(CASE WHEN COALESCE(k.Efectivo, 1) = 1 OR k.SWFormaPago = 2 THEN 0 ELSE d.Valor END) AS OtrosMedios, "
             "SUM(CASE WHEN COALESCE(k.Efectivo, 1) <> 1 AND k.SWFormaPago = 2 THEN d.Valor ELSE 0 END) AS Vales "
             "FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago LEFT JOIN TablaCuentas k ON "
             "k.IdCuenta = COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) WHERE r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 GROUP BY r.IdCierre) m "
             "ON m.IdCierre = c.IdCierre "
             "LEFT JOIN (SELECT g.IdCierre, SUM(d.Valor - d.Retención - d.Descuento) AS Salidas FROM %2 d "
             "JOIN Egresos g ON g.IdPago = d.IdPago LEFT JOIN TablaCuentas k ON k.IdCuenta = g.IdCuenta "
             "WHERE g.SwAnulado = 0 AND COALESCE(g.SwBorrador, 0) = 0 AND COALESCE(k.Efectivo, 1) = 1 GROUP BY g.IdCierre) g ON g.IdCierre = c.IdCierre "
             // The back office's receipts into the day's cash account and its
             // vouchers out of it, apart (basedatos/puntoventa/caja_oficina.h).
             "LEFT JOIN (SELECT IdCierre, SUM(CASE WHEN Clase = 0 THEN Valor ELSE 0 END) AS RecibosOficina, "
             "SUM(CASE WHEN Clase = 1 THEN Valor ELSE 0 END) AS EgresosOficina FROM CierreCajaOficinaConsulta "
             "GROUP BY IdCierre) o ON o.IdCierre = c.IdCierre")
             .arg(kEmpresa, LíneasEgresoVigentes()),
         QStringList{QStringLiteral("FechaCierre"), QStringLiteral("Cajero"), QStringLiteral("CantidadFacturas"),
                     QStringLiteral("PrimeraFactura"), QStringLiteral("ÚltimaFactura"), QStringLiteral("SubTotal"),
                     QStringLiteral("Impuestos"), QStringLiteral("Descuentos"), QStringLiteral("Propinas"),
                     QStringLiteral("TotalVentas"), QStringLiteral("VentasCrédito"), QStringLiteral("Efectivo"),
                     QStringLiteral("OtrosMedios"), QStringLiteral("Vales"), QStringLiteral("Salidas"), QStringLiteral("RecibosOficina"),
                     QStringLiteral("EgresosOficina"), QStringLiteral("TotalCaja"), QStringLiteral("ValorIva"),
                     QStringLiteral("ValorICO"), QStringLiteral("Devoluciones"), QStringLiteral("VentasNetas"),
                     QStringLiteral("CuentasAbiertas"), QStringLiteral("CobrosOtrosDías"), QStringLiteral("TítuloMesas"),
                     QStringLiteral("TítuloDebe")} +
             ColumnasEmpresa()},
        // What a cash day sold, product by product: the lines of its posted
        // invoices, paid or not, as its close counts them (an account not yet
        // numbered is no sale yet).
        {QStringLiteral("ImpresiónCierresCajaDetalles"),
         QStringLiteral("SELECT f.IdCierre, p.CódigoProducto, p.NombreProducto, SUM(d.Cantidad) AS Cantidad, "
                        "SUM(d.Cantidad * d.PrecioUnidad) AS Valor "
                        "FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                        "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                        "WHERE f.IdEstado <> 2 AND COALESCE(f.Numeración, '*') NOT IN ('*', '') AND f.IdCierre > 0 "
                        "GROUP BY f.IdCierre, p.CódigoProducto, p.NombreProducto"),
         {QStringLiteral("Valor")}},
        // What a cash day sold, department by department.
        {QStringLiteral("ImpresiónCierresCajaDepartamentos"),
         QStringLiteral("SELECT f.IdCierre, COALESCE(s.SubCategoría, 'SIN DEPARTAMENTO') AS Departamento, "
                        "SUM(d.Cantidad) AS Cantidad, SUM(d.Cantidad * d.PrecioUnidad) AS Valor "
                        "FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                        "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                        "LEFT JOIN ConfproductosSubCategorías s ON s.IdSubCategoría = p.IdSubCategoría "
                        "WHERE f.IdEstado <> 2 AND f.IdCierre > 0 "
                        "GROUP BY f.IdCierre, COALESCE(s.SubCategoría, 'SIN DEPARTAMENTO')"),
         {QStringLiteral("Departamento"), QStringLiteral("Valor")}},
        // Cash receipts (customer payments and delivery settlements) with their
        // totals; a receipt an opening edits with its last save's lines.
        {QStringLiteral("ImpresiónRecibosCaja"),
         QStringLiteral(
             "SELECT r.IdPago, r.CódigoPago, r.CódigoRecibo, r.FechaPago, r.IdCierre, r.NúmeroPago, r.Observación, "
             "r.IdCliente, %1 AS NombreCliente, k.DocNúmero AS NitCliente, k.Dirección AS DirecciónCliente, "
             "k.Teléfono1 AS TeléfonoCliente, u.Login AS Cajero, "
             "%3 AS TotalRecibo, %4 AS TotalDescuentos, %5 AS TotalRetenciones, "
             // Taken off what the lines settle, so that the printed lines add up to the total received.
             "-%4 AS MenosDescuentos, -%5 AS MenosRetenciones, %2 "
             "FROM RecibosCaja r LEFT JOIN Contactos k ON k.IdContacto = r.IdCliente "
             "LEFT JOIN Usuarios u ON u.IdUsuario = r.IdUsuario LEFT JOIN EmpresasContables e ON e.IdEmpresa = r.IdEmpresa")
             .arg(kNombreContacto, kEmpresa, LíneasRecibo(QStringLiteral("d.Valor")), LíneasRecibo(QStringLiteral("d.Descuento")),
                  LíneasRecibo(QStringLiteral("d.Retención"))),
         QStringList{QStringLiteral("NombreCliente"), QStringLiteral("NitCliente"), QStringLiteral("DirecciónCliente"),
                     QStringLiteral("TeléfonoCliente"), QStringLiteral("Cajero"), QStringLiteral("TotalRecibo"),
                     QStringLiteral("TotalDescuentos"), QStringLiteral("TotalRetenciones"), QStringLiteral("MenosDescuentos"),
                     QStringLiteral("MenosRetenciones")} +
             ColumnasEmpresa()},
        // A receipt's lines; ValorLiquidado is what a line settles (the money
        // received with the line's discount and withholding).
        {QStringLiteral("ImpresiónRecibosCajaDetalles"),
         QStringLiteral("SELECT d.Número, d.IdPago, d.IdFactura, f.CódigoFactura, f.FechaFactura, f.DirecciónCliente, "
                        "d.Concepto, d.Valor, d.Descuento, d.Retención, d.Valor + COALESCE(d.Descuento, 0) + "
                        "COALESCE(d.Retención, 0) AS ValorLiquidado "
                        "FROM %1 d LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura")
             .arg(LíneasImpresasVigentes(QStringLiteral("Reciboscajadetalle")))},
        // Payment vouchers; one an opening edits with its last save's lines.
        {QStringLiteral("ImpresiónEgresos"),
         QStringLiteral(
             "SELECT g.IdPago, g.CódigoPago, g.CódigoEgreso, g.FechaPago, g.IdCierre, g.NúmeroPago, g.Recibio, "
             "g.Observación, g.IdProveedor, %1 AS NombreProveedor, k.DocNúmero AS NitProveedor, u.Login AS Cajero, "
             "%3 AS TotalEgreso, %4 AS TotalRetenciones, %5 AS TotalNeto, %2 "
             "FROM Egresos g LEFT JOIN Contactos k ON k.IdContacto = g.IdProveedor "
             "LEFT JOIN Usuarios u ON u.IdUsuario = g.IdUsuario LEFT JOIN EmpresasContables e ON e.IdEmpresa = g.IdEmpresa")
             .arg(kNombreContacto, kEmpresa, LíneasEgreso(QStringLiteral("d.Valor")), LíneasEgreso(QStringLiteral("d.Retención")),
                  LíneasEgreso(QStringLiteral("d.Valor - d.Retención - d.Descuento"))),
         QStringList{QStringLiteral("NombreProveedor"), QStringLiteral("NitProveedor"), QStringLiteral("Cajero"),
                     QStringLiteral("TotalEgreso"), QStringLiteral("TotalRetenciones"), QStringLiteral("TotalNeto")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónEgresosDetalles"),
         QStringLiteral("SELECT d.Número, d.IdPago, d.Concepto, d.PUC, d.Valor, d.Retención, d.Descuento, "
                        "d.Valor - d.Retención - d.Descuento AS ValorNeto FROM %1 d")
             .arg(LíneasImpresasVigentes(QStringLiteral("EgresosDetalles"))),
         {QStringLiteral("ValorNeto")}},
        // Customer notes (returns credited to a customer). Their taxes
        // (ValorImpuesto) are the VAT the note's header keeps and the lines'
        // consumption tax (ValorICO), by the note's one worth. A note an
        // opening edits prints its last save: the header's amounts are written
        // only by its save, its consumption tax and lines are the last save's.
        {QStringLiteral("ImpresiónNotasCliente"),
         QStringLiteral(
             "SELECT n.IdNota, n.Numeración, n.CódigoNota, n.Fecha, n.IdFactura, f.CódigoFactura, n.Observación, "
             "n.SubTotalBruto, COALESCE(n.ValorImpuesto, 0) + %3 AS ValorImpuesto, %3 AS ValorICO, "
             "n.SubTotalBruto + COALESCE(n.ValorImpuesto, 0) + %3 AS TotalNota, "
             "%1 AS NombreCliente, k.DocNúmero AS NitCliente, u.Login AS Cajero, %2 "
             "FROM NotasDebito n LEFT JOIN Facturas f ON f.IdFactura = n.IdFactura "
             "LEFT JOIN Contactos k ON k.IdContacto = n.IdCliente LEFT JOIN Usuarios u ON u.IdUsuario = n.IdUsuario "
             "LEFT JOIN EmpresasContables e ON e.IdEmpresa = n.IdEmpresa")
             .arg(kNombreContacto, kEmpresa,
                  NotaImpresa(QStringLiteral("NotasDebito"), QStringLiteral("ValorICO"),
                              IcoNotaSql(ClaseNota::Cliente, QStringLiteral("n")))),
         QStringList{QStringLiteral("ValorImpuesto"), QStringLiteral("ValorICO"), QStringLiteral("TotalNota"), QStringLiteral("NombreCliente"),
                     QStringLiteral("NitCliente"), QStringLiteral("Cajero")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónNotasClienteDetalles"),
         QStringLiteral("SELECT d.Número, d.IdNota, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea, d.Nota, COALESCE(d.ICO_Porcentaje, 0) AS ICO_Porcentaje "
                        "FROM %1 d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto")
             .arg(LíneasImpresasVigentes(QStringLiteral("NotasDebitoDetalles"))),
         {QStringLiteral("ValorLínea"), QStringLiteral("ICO_Porcentaje")}},
        // Quotes.
        {QStringLiteral("ImpresiónCotizaciones"),
         QStringLiteral(
             "SELECT q.IdCotización, q.Numeración, q.Código, q.Fecha, q.IdCliente, %1 AS NombreCliente, "
             "k.DocNúmero AS NitCliente, k.Dirección AS DirecciónCliente, k.Teléfono1 AS TeléfonoCliente, "
             "%3 AS NombreVendedor, "
             "(SELECT COALESCE(SUM(d.Cantidad * d.PrecioUnidad), 0) FROM CotizacionesDetalles d "
             "WHERE d.IdCotización = q.IdCotización) AS TotalCotización, %2 "
             "FROM Cotizaciones q LEFT JOIN Contactos k ON k.IdContacto = q.IdCliente "
             "LEFT JOIN Contactos v ON v.IdContacto = q.IdVendedor LEFT JOIN EmpresasContables e ON e.IdEmpresa = q.IdEmpresa")
             .arg(kNombreContacto, kEmpresa, QString(kNombreContacto).replace(QStringLiteral("k."), QStringLiteral("v."))),
         QStringList{QStringLiteral("NombreCliente"), QStringLiteral("NitCliente"), QStringLiteral("DirecciónCliente"),
                     QStringLiteral("TeléfonoCliente"), QStringLiteral("NombreVendedor"),
                     QStringLiteral("TotalCotización")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónCotizacionesDetalles"),
         QStringLiteral("SELECT d.Número, d.IdCotización, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea "
                        "FROM CotizacionesDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto"),
         {QStringLiteral("ValorLínea")}},
        // Stock entries and exits, one row per document (kind and number).
        {QStringLiteral("ImpresiónMovimientosInventario"),
         QStringLiteral(
             "SELECT CAST(MIN(s.IdSalida) AS INTEGER) AS IdDocumento, COALESCE(s.TipoMovimiento, 0) AS TipoMovimiento, "
             "COALESCE(s.NúmeroDocumento, '') AS NúmeroDocumento, MIN(s.Fecha) AS Fecha, "
             "MAX(s.Descripción) AS Descripción, COUNT(*) AS CantidadLíneas, SUM(s.Cantidad) AS TotalCantidad, "
             "SUM(s.Cantidad * s.PrecioCompra) AS CostoTotal, MAX(u.Login) AS Usuario, "
             "MAX(e.Nombre) AS NombreEmpresa, MAX(e.NitCedula) AS NitEmpresa "
             "FROM ProductosOtrasSalidas s LEFT JOIN Usuarios u ON u.IdUsuario = s.IdUsuario "
             "LEFT JOIN EmpresasContables e ON e.IdEmpresa = COALESCE(s.IdEmpresa, 0) "
             "GROUP BY COALESCE(s.TipoMovimiento, 0), COALESCE(s.NúmeroDocumento, '')"),
         {QStringLiteral("IdDocumento"), QStringLiteral("CantidadLíneas"), QStringLiteral("TotalCantidad"),
          QStringLiteral("CostoTotal"), QStringLiteral("Usuario"), QStringLiteral("NombreEmpresa"),
          QStringLiteral("NitEmpresa")}},
        {QStringLiteral("ImpresiónMovimientosInventarioDetalles"),
         QStringLiteral("SELECT %1 AS IdDocumento, s.IdSalida, p.CódigoProducto, p.NombreProducto, s.Cantidad, "
                        "s.PrecioCompra, s.Cantidad * s.PrecioCompra AS CostoLínea, s.Lote "
                        "FROM ProductosOtrasSalidas s LEFT JOIN Productos p ON p.IdProducto = s.IdProducto")
             .arg(kDocumentoInventario),
         {QStringLiteral("IdDocumento"), QStringLiteral("CostoLínea")}},
        // Stock entries (ProductosOtrasEntradas), printed as the exits are.
        {QStringLiteral("ImpresiónEntradasInventario"),
         QStringLiteral(
             "SELECT CAST(MIN(s.IdEntrada) AS INTEGER) AS IdDocumento, COALESCE(s.TipoMovimiento, 0) AS TipoMovimiento, "
             "COALESCE(s.NúmeroDocumento, '') AS NúmeroDocumento, MIN(s.Fecha) AS Fecha, "
             "MAX(s.Descripción) AS Descripción, COUNT(*) AS CantidadLíneas, SUM(s.Cantidad) AS TotalCantidad, "
             "SUM(s.Cantidad * s.PrecioCompra) AS CostoTotal, MAX(u.Login) AS Usuario, "
             "MAX(e.Nombre) AS NombreEmpresa, MAX(e.NitCedula) AS NitEmpresa "
             "FROM ProductosOtrasEntradas s LEFT JOIN Usuarios u ON u.IdUsuario = s.IdUsuario "
             "LEFT JOIN EmpresasContables e ON e.IdEmpresa = COALESCE(s.IdEmpresa, 0) "
             "GROUP BY COALESCE(s.TipoMovimiento, 0), COALESCE(s.NúmeroDocumento, '')"),
         {QStringLiteral("IdDocumento"), QStringLiteral("CantidadLíneas"), QStringLiteral("TotalCantidad"),
          QStringLiteral("CostoTotal"), QStringLiteral("Usuario"), QStringLiteral("NombreEmpresa"),
          QStringLiteral("NitEmpresa")}},
        {QStringLiteral("ImpresiónEntradasInventarioDetalles"),
         QStringLiteral("SELECT %1 AS IdDocumento, s.IdEntrada, p.CódigoProducto, p.NombreProducto, s.Cantidad, "
                        "s.PrecioCompra, s.Cantidad * s.PrecioCompra AS CostoLínea, s.Lote "
                        "FROM ProductosOtrasEntradas s LEFT JOIN Productos p ON p.IdProducto = s.IdProducto")
             .arg(kDocumentoEntrada),
         {QStringLiteral("IdDocumento"), QStringLiteral("CostoLínea")}},
    };
}

std::vector<Vista> VistasImpresiónOficina() {
    return {
        // The back office's documents: purchases with what is owed for them,
        // purchase orders, supplier notes, dispatches and deals, each with the
        // supplier's or the customer's data and the company's. A purchase or
        // supplier note an opening edits prints its last save: a purchase's
        // header amounts are written only by its save, its lines and a note's
        // amounts and lines are the last save's (valor_grabado.h).
        {QStringLiteral("ImpresiónCompras"),
         QStringLiteral(
             "SELECT c.IdCompra, c.Numeración, c.CódigoCompra, c.FechaCompra, c.NúmeroFactura, "
             "%1 AS NombreProveedor, k.DocNúmero AS NitProveedor, u.Login AS Elaboró, "
             "COALESCE(c.SubTotalBaseImpuestos, 0) AS BaseCompra, COALESCE(c.ValorImpuesto, 0) AS ImpuestosCompra, "
             "COALESCE(x.CompraNeta, 0) AS NetoCompra, %2 "
             "FROM Compras c LEFT JOIN CuentasXPagar x ON x.IdCompra = c.IdCompra "
             "LEFT JOIN Contactos k ON k.IdContacto = c.IdProveedor LEFT JOIN Usuarios u ON u.IdUsuario = c.IdUsuario "
             "LEFT JOIN EmpresasContables e ON e.IdEmpresa = c.IdEmpresa")
             .arg(kNombreContacto, kEmpresa),
         QStringList{QStringLiteral("NombreProveedor"), QStringLiteral("NitProveedor"), QStringLiteral("Elaboró"),
                     QStringLiteral("BaseCompra"), QStringLiteral("ImpuestosCompra"), QStringLiteral("NetoCompra")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónComprasDetalles"),
         QStringLiteral("SELECT d.Número, d.IdCompra, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea "
                        "FROM %1 d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto")
             .arg(LíneasImpresasVigentes(QStringLiteral("ComprasDetalles"))),
         {QStringLiteral("ValorLínea")}},
        {QStringLiteral("ImpresiónPedidos"),
         QStringLiteral(
             "SELECT o.IdPedido, o.Numeración, o.CódigoPedido, o.FechaPedido, o.NúmeroFactura, "
             "%1 AS NombreProveedor, k.DocNúmero AS NitProveedor, u.Login AS Elaboró, "
             "(SELECT COALESCE(SUM(d.Cantidad * d.PrecioUnidad), 0) FROM PedidosDetalles d WHERE d.IdPedido = o.IdPedido) "
             "AS TotalPedido, %2 "
             "FROM Pedidos o LEFT JOIN Contactos k ON k.IdContacto = o.IdProveedor "
             "LEFT JOIN Usuarios u ON u.IdUsuario = o.IdUsuario LEFT JOIN EmpresasContables e ON e.IdEmpresa = o.IdEmpresa")
             .arg(kNombreContacto, kEmpresa),
         QStringList{QStringLiteral("NombreProveedor"), QStringLiteral("NitProveedor"), QStringLiteral("Elaboró"),
                     QStringLiteral("TotalPedido")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónPedidosDetalles"),
         QStringLiteral("SELECT d.Número, d.IdPedido, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea "
                        "FROM PedidosDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto"),
         {QStringLiteral("ValorLínea")}},
        // Supplier notes, by the note's one worth: the lines' bases (SubTotal),
        // VAT, consumption tax and healthy-food tax, and their sum (TotalNota,
        // which the shipped template prints as the note's total).
        {QStringLiteral("ImpresiónNotasProveedor"),
         QStringLiteral(
             "SELECT n.IdNota, n.Numeración, n.CódigoNota, n.DocumentoProveedor, n.Fecha, "
             "%1 AS NombreProveedor, k.DocNúmero AS NitProveedor, u.Login AS Elaboró, "
             "%4 + %5 + %3 + %6 AS TotalNota, %3 AS ValorICO, %4 AS SubTotal, %5 AS ValorIva, %6 AS ValorImpSaludable, %2 "
             "FROM NotasCrédito n LEFT JOIN Contactos k ON k.IdContacto = n.IdProveedor "
             "LEFT JOIN Usuarios u ON u.IdUsuario = n.IdUsuario LEFT JOIN EmpresasContables e ON e.IdEmpresa = n.IdEmpresa")
             .arg(kNombreContacto, kEmpresa,
                  NotaImpresa(QStringLiteral("NotasCrédito"), QStringLiteral("ValorICO"),
                                       IcoNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  NotaImpresa(QStringLiteral("NotasCrédito"), QStringLiteral("SubTotal"),
                                       BaseNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  NotaImpresa(QStringLiteral("NotasCrédito"), QStringLiteral("ValorIva"),
                                       IvaNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))),
                  NotaImpresa(QStringLiteral("NotasCrédito"), QStringLiteral("ValorImpSaludable"),
                                       SaludableNotaSql(ClaseNota::Proveedor, QStringLiteral("n")))),
         QStringList{QStringLiteral("NombreProveedor"), QStringLiteral("NitProveedor"), QStringLiteral("Elaboró"),
                     QStringLiteral("TotalNota"), QStringLiteral("ValorICO"), QStringLiteral("SubTotal"),
                     QStringLiteral("ValorIva"), QStringLiteral("ValorImpSaludable")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónNotasProveedorDetalles"),
         QStringLiteral("SELECT d.Número, d.IdNota, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea, COALESCE(d.ICO_Porcentaje, 0) AS ICO_Porcentaje, "
                        "COALESCE(d.PorcentajeImpuestoVariable, 0) AS PorcentajeImpuestoVariable "
                        "FROM %1 d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto")
             .arg(LíneasImpresasVigentes(QStringLiteral("NotasCréditoDetalles"))),
         {QStringLiteral("ValorLínea"), QStringLiteral("ICO_Porcentaje"), QStringLiteral("PorcentajeImpuestoVariable")}},
        {QStringLiteral("ImpresiónDespachos"),
         QStringLiteral(
             "SELECT d.IdDespacho, d.Numeración, d.CódigoDespacho, d.FechaFactura, d.DirecciónCliente, d.Observaciones, "
             "%1 AS NombreCliente, k.DocNúmero AS NitCliente, u.Login AS Elaboró, %2 "
             "FROM Despachos d LEFT JOIN Contactos k ON k.IdContacto = d.IdCliente "
             "LEFT JOIN Usuarios u ON u.IdUsuario = d.IdUsuario LEFT JOIN EmpresasContables e ON e.IdEmpresa = d.IdEmpresa")
             .arg(kNombreContacto, kEmpresa),
         QStringList{QStringLiteral("NombreCliente"), QStringLiteral("NitCliente"), QStringLiteral("Elaboró")} +
             ColumnasEmpresa()},
        {QStringLiteral("ImpresiónDespachosDetalles"),
         QStringLiteral("SELECT d.Número, d.IdDespacho, p.CódigoProducto, p.NombreProducto, d.Cantidad "
                        "FROM DespachosDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto")},
        {QStringLiteral("ImpresiónNegocios"),
         QStringLiteral(
             "SELECT n.IdNegocio, n.Código, n.NombreNegocio, n.Fecha, n.FechaEntrega, n.Observación, "
             "%1 AS NombreCliente, k.DocNúmero AS NitCliente, p.NombreProducto, COALESCE(n.Precio, 0) AS PrecioNegocio, "
             "%2 "
             "FROM Negocios n LEFT JOIN Contactos k ON k.IdContacto = n.IdCliente "
             "LEFT JOIN Productos p ON p.IdProducto = n.IdProducto LEFT JOIN EmpresasContables e ON e.IdEmpresa = n.IdEmpresa")
             .arg(kNombreContacto, kEmpresa),
         QStringList{QStringLiteral("NombreCliente"), QStringLiteral("NitCliente"), QStringLiteral("PrecioNegocio")} +
             ColumnasEmpresa()},
        // A stock entry of the back office's list: one product, with what it cost.
        {QStringLiteral("ImpresiónEntradaInventarioOficina"),
         QStringLiteral(
             "SELECT m.IdEntrada, m.Fecha, m.NúmeroDocumento, m.Descripción, p.CódigoProducto, p.NombreProducto, "
             "m.Cantidad, COALESCE(m.PrecioUnidad, 0) AS PrecioEntrada, "
             "COALESCE(m.Cantidad, 0) * COALESCE(m.PrecioUnidad, 0) AS ValorEntrada, u.Login AS Elaboró, %1 "
             "FROM ProductosOtrasEntradas m LEFT JOIN Productos p ON p.IdProducto = m.IdProducto "
             "LEFT JOIN Usuarios u ON u.IdUsuario = m.IdUsuario "
             "LEFT JOIN EmpresasContables e ON e.IdEmpresa = COALESCE(m.IdEmpresa, u.IdEmpresa, 0)")
             .arg(kEmpresa),
         QStringList{QStringLiteral("PrecioEntrada"), QStringLiteral("ValorEntrada"), QStringLiteral("Elaboró")} +
             ColumnasEmpresa()},
    };
}

std::vector<PlantillaIncluida> PlantillasIncluidas() {
    static const bool iniciado = (IniciarRecursoPlantillas(), true);
    (void)iniciado;
    std::vector<PlantillaIncluida> r;
    QDirIterator it(QStringLiteral(":/plantillas_impresion"), {QStringLiteral("*.xml")});
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        PlantillaIncluida p;
        p.xml = QString::fromUtf8(f.readAll());
        QXmlStreamReader x(p.xml);
        if (x.readNextStartElement()) {
            p.id = x.attributes().value(QStringLiteral("plantilla")).toInt();
            p.nombre = x.attributes().value(QStringLiteral("nombre")).toString();
            p.dobleCara = x.attributes().value(QStringLiteral("doblecara")).toInt();
        }
        if (p.id > 0) r.push_back(std::move(p));
    }
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return r;
}

void CargarPlantillasIncluidas(Conexión& c) {
    for (const PlantillaIncluida& p : PlantillasIncluidas()) {
        if (c.Consultar(QStringLiteral("SELECT 1 FROM Impresión WHERE IdImpresión = ?"), {p.id}).CantidadRegistros() > 0)
            continue;
        plataforma::DocumentoTexto d;
        QString error;
        if (!plataforma::XmlADocumento(p.xml, d, &error))
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                             QStringLiteral("Plantilla %1 dañada: %2").arg(p.id).arg(error));
        c.Ejecutar(QStringLiteral("INSERT INTO Impresión (IdImpresión, NombreImpresión, SWTipoDocumento, IdTipoDocumento, "
                                  "DocumentoTexto, SwDobleCara) VALUES (?, ?, 0, 0, ?, ?)"),
                   {p.id, p.nombre, plataforma::GuardarContenedor(d), p.dobleCara});
    }
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('impresión', 'idimpresión'), "
                                   "COALESCE(MAX(IdImpresión), 0) + 1, false) FROM Impresión"));
}

namespace {

// A template's fingerprint: the SHA-256 of its document written as XML, so that
// a stored template and a shipped file compare whatever container wrote them.
QString HuellaPlantilla(plataforma::DocumentoTexto& d) {
    return QString::fromLatin1(
        QCryptographicHash::hash(plataforma::DocumentoAXml(d).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The fingerprints of the versions shipped before the current one, by template
// id: a stored template that matches one of them was never edited.
const QMultiHash<int, QString>& HuellasPlantillasAnteriores() {
    static const QMultiHash<int, QString> huellas = [] {
        static const std::pair<int, const char*> kHuellas[] = {
            {1, "7f64e19a19c325cffd936322d79b54249a81d8b2ed308124fb6436fc40c73f9b"},  // 01_174ad3e.xml
            {1, "6ddea6e3d09d0f014c6e4ad9754e86e9aed4d8f69fa494e20e4016acf4487e7f"},  // 01_4d6d7d3.xml
            {1, "906eef57dfb0231f1a82d97fdff4c71d6caaf04c1b791580ace180dc2df85577"},  // 01_93281b9.xml
            {1, "c0fcf53be38d355ecc048954b172a743925520cbd5df22938426a89020621210"},  // 01_95d20bf.xml
            {1, "49531d1a59ede33de777bfceb7d666cd3ac4ff1a5c16a49292c089be3924bfcb"},  // 01_6b676f3.xml
            {1, "8c1b612e7b89d4af75096a8e92bd8918fd579debed9a0a26d08f2a85c6a88de8"},  // 01_cd3f845.xml
            {2, "969b0610898bf217fe69f0eb03e3bbff1ef6e560e18630db877d70dec2fde9ca"},  // 02_4d6d7d3.xml
            {2, "fea8e62233fb824b7c5f2d7d49d4bfa10efd7e5cb67cdc083fe379bda4a1e17c"},  // 02_75fa50b.xml
            {4, "1c381801c0fa7def24f8de7cac34d5faa802948c6376b22afc9aeae78e097780"},  // 04_4d6d7d3.xml
            {6, "30c4d81a5b88971a561d18a1b31f77b580f3e56d081507fdf5041719b8caf2a5"},  // 06_174ad3e.xml
            {6, "312e4901baf75d0be5a3681e6a1976976cae209cd882c2cbe0a0794e70b02094"},  // 06_4d6d7d3.xml
            {10, "4bc8b211522f7f5e8e1599ab7d1a5b0455f2c1c274627c06b5b225ab28f2c106"},  // 10_174ad3e.xml
            {10, "d564ffb2cf3e9a649564e442f48cec185c3d54a0b9a9ccfcc6e90cc77a1826ff"},  // 10_4d6d7d3.xml
            {23, "2b8f43a60e7baf53515b0060d51aadd6a5aa560c5f6204bdc8d57f6d02f27e1a"},  // 23_360d662.xml
            {23, "05fe871632c8af61a11535024fc3475cb44abc5d8eb8d08e69ba4097742deefc"},  // 23_93281b9.xml
            {23, "48080cdee99aa65bbc1142294ffbf1c3109154c72e6c112360a968b8de1e94a9"},  // 23_95d20bf.xml
            {23, "0329641515caf3535116d758da7406ea605986c6376d488bccb2cbe529d3e909"},  // 23_a2fc368.xml
            {23, "e440572a6af65f8dd0fe1bca70d7252cff548535ea2c28f8c2b2ee96def8e0e8"},  // 23_d3bea5d.xml
            {23, "607d2f90b034bfdfd8a4d2aaab99596258b0a3647a1a068317c2930165641c61"},  // 23_5655e14.xml
            {23, "09db3909a0015f9555455f5d1456301b53fa65fe30675db94728ddcb7dd19bf3"},  // 23_cd3f845.xml
            {32, "4ffcaaa36075d6174d4babb7f8dd87e9d18597919941c68544ea24683306290d"},  // 32_174ad3e.xml
            {32, "55ae25c750447618a5b8ec0de3f0fc2014bb0ba49541069ea2e2d5848014e8f3"},  // 32_4d6d7d3.xml
            {45, "7ec678a061ec8a73831b0535eb39580265f114e7cdd8d4990b23c78bd4a3434c"},  // 45_360d662.xml
            {45, "eefbde706b1602ffdc5dff4e333eddf98b0d501fe51e68556750a6f7b1c9fc02"},  // 45_4d6d7d3.xml
            {45, "2cea87962509ad5475f4657b2b2b198bb7c2946f56758e0e56dd1cfa760302fe"},  // 45_93281b9.xml
            {45, "9e2542b7d5b4f1402d79033730b4982c69b2071a83e5d60c82a9a62240a24c8b"},  // 45_95d20bf.xml
            {45, "8bef96a598e8358af62fda590e53519d982117c168563f97470811709ef9096d"},  // 45_a2fc368.xml
            {45, "4770a32f91b6d62b29b94d991320d96ed2c1166c8358ed9e9d67ad61d287cdde"},  // 45_3149c8f.xml
            {45, "34d01c879be46df7db9e3993823bd01a02fa26ac08e3a250fe38929c6fdc87b2"},  // 45_624d353.xml
            {45, "ca2a7404e31035b49d9202d60bc5868f007ed360e2c7ac9a199c5fc6d657bd05"},  // 45_0c16ff4.xml
            {49, "cc91cb3d30a1df2dcc2d4ea407bfa3c48324ea7fd21750092ad37baed6fdd9c2"},  // 49_4d6d7d3.xml
            {49, "827b1ff7d299c1251e344ea8541cb2efb1c452db5f1f58ddce41dc0280b0627c"},  // 49_93281b9.xml
            {53, "5dc8c805c6cc409efda6cd30dce60e38157e2b1bfd3a760d882b212a824b4b7a"},  // 53_360d662.xml
            {53, "f8c1083158056fc1301b2f44bcb0efbe05075caa1ab6be83e01b38fdbfc356df"},  // 53_48851f2.xml
            {53, "1db955e27b05b4bda06e660a2295278882f50c806193cf393ba048ede774f912"},  // 53_93281b9.xml
            {53, "583b493abac7f94581a89767a86de0e443589d54580a87fd37a919a2a879342d"},  // 53_a2fc368.xml
            {53, "146081ec64222eb6564c6db0351e684b19f78c03ae4858330270a07d7276653b"},  // 53_d3bea5d.xml
            {63, "fc3dd817226762c23ad207d8817cc8b372f443b0ef9e8ea0e1d8d912f554d4b2"},  // 63_4d6d7d3.xml
            {64, "e44c8c69bb823fd2061561e15b0edce4b9854b9fbf2c00e7cad776b0d068c660"},  // 64_4d6d7d3.xml
            {67, "e724c9bcbb4571c2ac15827441030f3fa542bd3ecac951ea126709f9cbf133b3"},  // 67_4d6d7d3.xml
            {67, "ddebbf12eb346da696fea571eda671b0c79d7154461c4dc296396f9645ac2586"},  // 67_93281b9.xml
            {75, "bac9e93f1dcf230bb6b450659aa188ca2d8bfadea467a5f571fb68f3f2923724"},  // 75_4d6d7d3.xml
        };
        QMultiHash<int, QString> h;
        for (const auto& [id, huella] : kHuellas) h.insert(id, QString::fromLatin1(huella));
        return h;
    }();
    return huellas;
}

}  // namespace

ActualizaciónPlantillas ActualizarPlantillasIncluidas(Conexión& c) {
    ActualizaciónPlantillas r;
    // A database whose company never loaded its templates gets all of them
    // when the company is set up; the upgrade has nothing to bring it.
    if (c.Consultar(QStringLiteral("SELECT COUNT(*) FROM Impresión")).Campo(0).Entero() == 0) return r;
    for (const PlantillaIncluida& p : PlantillasIncluidas()) {
        Registros fila = c.Consultar(
            QStringLiteral("SELECT DocumentoTexto, NombreImpresión FROM Impresión WHERE IdImpresión = ?"), {p.id});
        plataforma::DocumentoTexto enviada;
        QString error;
        if (!plataforma::XmlADocumento(p.xml, enviada, &error))
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                             QStringLiteral("Plantilla %1 dañada: %2").arg(p.id).arg(error));
        if (fila.Fin()) {
            // A template no earlier version shipped is new to the company: it is
            // added. One an earlier version shipped was removed by the company
            // and stays removed.
            if (!HuellasPlantillasAnteriores().contains(p.id))
                c.Ejecutar(QStringLiteral("INSERT INTO Impresión (IdImpresión, NombreImpresión, SWTipoDocumento, "
                                          "IdTipoDocumento, DocumentoTexto, SwDobleCara) VALUES (?, ?, 0, 0, ?, ?)"),
                           {p.id, p.nombre, plataforma::GuardarContenedor(enviada), p.dobleCara});
            continue;
        }
        const QString nombre = fila.Campo(1).EsNulo() ? p.nombre : fila.Campo(1).TextoInvariante();
        bool reemplazar = fila.Campo(0).EsNulo();
        if (!reemplazar) {
            plataforma::DocumentoTexto guardada;
            if (!plataforma::CargarContenedor(fila.Campo(0).Binario(), guardada)) {
                r.conservadas << QStringLiteral("%1 %2").arg(p.id).arg(nombre);
                continue;
            }
            const QString huella = HuellaPlantilla(guardada);
            if (huella == HuellaPlantilla(enviada)) continue;
            if (!HuellasPlantillasAnteriores().contains(p.id, huella)) {
                r.conservadas << QStringLiteral("%1 %2").arg(p.id).arg(nombre);
                continue;
            }
        }
        c.Ejecutar(QStringLiteral("UPDATE Impresión SET DocumentoTexto = ?, SwDobleCara = ? WHERE IdImpresión = ?"),
                   {plataforma::GuardarContenedor(enviada), p.dobleCara, p.id});
        r.reemplazadas << QStringLiteral("%1 %2").arg(p.id).arg(nombre);
    }
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('impresión', 'idimpresión'), "
                                   "COALESCE(MAX(IdImpresión), 0) + 1, false) FROM Impresión"));
    return r;
}

void CargarFacturasDemo(Conexión& c) {
    if (c.Consultar(QStringLiteral("SELECT count(*) FROM Facturas")).Campo(0).Entero() > 0) return;
    struct Línea {
        int producto;
        const char* cantidad;
        const char* precio;
    };
    struct FacturaDemo {
        int id;
        const char* código;
        int mesa, cierre, estado;
        std::vector<Línea> líneas;
    };
    const Dec ico = *Dec::Leer(QStringLiteral("1.08"));
    const std::vector<FacturaDemo> facturas = {
        {1, "1001", 3, 1, 1, {{3, "2", "32000"}, {6, "2", "7000"}, {9, "1", "9500"}}},
        {2, "1002", 5, 1, 1, {{4, "1", "42000"}, {8, "3", "6000"}}},
        {3, "", 7, 0, 0, {{1, "1", "9000"}, {5, "2", "28000"}, {7, "2", "4500"}}},  // open table: the pre-bill
    };
    // Prices are before the consumption tax, which the invoices charge on top;
    // the headers' totals are kept by the database from the lines.
    const Dec tasaICO = *Dec::Leer(QStringLiteral("0.08"));
    for (const FacturaDemo& f : facturas) {
        Dec conImpuesto;
        for (const Línea& l : f.líneas) {
            const Dec cantidad = *Dec::Leer(QString::fromLatin1(l.cantidad));
            const Dec precio = *Dec::Leer(QString::fromLatin1(l.precio));
            const Dec bruto = cantidad * precio;
            conImpuesto += bruto * ico;
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                      "IdEmpaque, PrecioUnidad, ICO_Porcentaje, SubTotalBruto, TotalImpuestos, SubTotalNeto) "
                                      "VALUES (?, 2, 0, ?, ?, 70, ?, ?, ?, ?, ?)"),
                       {f.id, l.producto, cantidad, precio, tasaICO, bruto, bruto * tasaICO, bruto * ico});
        }
        const Dec propina = f.estado ? (conImpuesto * *Dec::Leer(QStringLiteral("0.1"))).Redondear(0) : Dec();
        c.Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdUsuario, IdMesa, "
                                  "NPersonas, IdCierre, FechaFactura, FechaCierre, IdEstado, SwRegistrar, SwPuntoVenta, Porcentaje, "
                                  "ValorPropina, AplicarIva, IdCliente) "
                                  "VALUES (?, ?, ?, 0, 2, ?, 2, ?, ?, ?, ?, ?, 1, ?, ?, 1, 0)"),
                   // A paid invoice is registered and numbered as a payment numbers
                   // it (resolution 0), so the counter goes on after it; the open
                   // account is not numbered yet ("*"), as every account until it is paid.
                   {f.id, f.estado ? NumeraciónFactura(QString::fromLatin1(f.código).toLongLong(), 0) : QStringLiteral("*"),
                    f.estado ? QString::fromLatin1(f.código) : QStringLiteral("*"), f.mesa, f.cierre, QDate(2026, 3, 14),
                    f.cierre ? Valor(QDateTime(QDate(2026, 3, 14), QTime(23, 30))) : Valor::Nulo(), f.estado, f.estado,
                    *Dec::Leer(QStringLiteral("0.1")), propina});
        if (f.estado)
            AnotarNúmero(c, QStringLiteral("Facturas"), 0, 0,
                         NumeraciónFactura(QString::fromLatin1(f.código).toLongLong(), 0), f.id);
    }
    if (c.motor() == plataforma::Motor::PostgreSQL) {
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('facturas', 'idfactura'), "
                                   "COALESCE(MAX(IdFactura), 0) + 1, false) FROM Facturas"));
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('facturasdetalles', 'número'), "
                                   "COALESCE(MAX(Número), 0) + 1, false) FROM FacturasDetalles"));
    }
}

namespace {

void AjustarSecuencia(Conexión& c, const QString& tabla, const QString& columna) {
    if (c.motor() != plataforma::Motor::PostgreSQL) return;
    c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                    .arg(columna, tabla),
                {PlegarNombre(tabla), PlegarNombre(columna)});
}

bool Existe(Conexión& c, const QString& tabla, const QString& columna, int id) {
    return !c.Consultar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabla, columna), {id}).Fin();
}

Dec D(const char* t) { return *Dec::Leer(QString::fromLatin1(t)); }

}  // namespace

void CargarDocumentosDemoImpresión(Conexión& c) {
    const QDate día(2026, 3, 14);
    // The cash day of the demo invoices: opened with a base, closed at night.
    if (!Existe(c, QStringLiteral("CierreDiarioCaja"), QStringLiteral("IdCierre"), 1)) {
        c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado, SaldoInicial, "
                                  "BaseRegistrada, FechaHoraBase, FechaHoraCierre) VALUES (1, ?, 2, 1, 1, ?, ?, ?, ?)"),
                   {día, D("200000"), D("200000"), QDateTime(día, QTime(8, 0)), QDateTime(día, QTime(23, 30))});
        AjustarSecuencia(c, QStringLiteral("CierreDiarioCaja"), QStringLiteral("IdCierre"));
    }
    // A customer note: two beers returned from invoice 1002, to its customer (as
    // a note of an invoice is made).
    if (!Existe(c, QStringLiteral("NotasDebito"), QStringLiteral("IdNota"), 1)) {
        c.Ejecutar(QStringLiteral("INSERT INTO NotasDebito (IdNota, Numeración, CódigoNota, IdEmpresa, IdCliente, IdFactura, "
                                  "IdUsuario, IdCierre, Fecha, Observación, SubTotalBruto, ValorImpuesto, SwAnulado) "
                                  "VALUES (1, 'NC', '0001', 0, (SELECT IdCliente FROM Facturas WHERE IdFactura = 2), 2, "
                                  "2, 1, ?, ?, ?, ?, 0)"),
                   {día, "Devolución de dos cervezas", D("11111.11"), D("888.89")});
        c.Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                  "PrecioUnidad, Nota) VALUES (1, 2, 0, 8, 2, ?, ?)"),
                   {D("6000"), "Producto vencido"});
        AjustarSecuencia(c, QStringLiteral("NotasDebito"), QStringLiteral("IdNota"));
        AjustarSecuencia(c, QStringLiteral("NotasDebitoDetalles"), QStringLiteral("Número"));
    }
    // A customer's advance for an event (receipt 1, kept as the advances
    // received account until the event is billed) and a delivery settlement
    // (receipt 2).
    if (!Existe(c, QStringLiteral("RecibosCaja"), QStringLiteral("IdPago"), 1)) {
        const QString recibo = QStringLiteral(
            "INSERT INTO RecibosCaja (IdPago, CódigoPago, CódigoRecibo, IdEmpresa, IdCliente, IdCuenta, IdUsuario, IdCierre, "
            "FechaPago, SWFormaPago, NúmeroPago, Observación, SwAnulado) VALUES (?, ?, ?, 0, ?, 1, 2, 1, ?, 0, '', ?, 0)");
        c.Ejecutar(recibo, {1, "RC0000000001", "0001", 2, día, "Anticipo del almuerzo de empresa del 20 de marzo"});
        c.Ejecutar(recibo, {2, "RC0000000002", "0002", 11, día, "Liquidación de domicilios del turno de la noche"});
        const QString línea = QStringLiteral(
            "INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Concepto, Debe, Valor, Retención, Descuento, PUC) "
            "VALUES (?, ?, ?, ?, ?, 0, 0, ?)");
        c.Ejecutar(línea, {1, 0, "Anticipo evento 20 personas", D("0"), D("150000"), "280505"});
        c.Ejecutar(línea, {1, 0, "Abono decoración", D("0"), D("30000"), "280505"});
        // The settlement collects what each invoice owes: invoice 1002 less
        // the beers its customer returned.
        for (int f : {1, 2}) {
            const Registros t = c.Consultar(QStringLiteral("SELECT q.Debe, i.CódigoFactura FROM FacturasConsulta q JOIN "
                                                           "ImpresiónFacturas i ON i.IdFactura = q.IdFactura "
                                                           "WHERE q.IdFactura = ?"),
                                            {f});
            if (t.Fin()) continue;
            c.Ejecutar(línea, {2, f, QStringLiteral("Domicilio factura ") + t.Campo(1).Texto(), t.Campo(0).Decimal(),
                               t.Campo(0).Decimal(), Valor::Nulo()});
        }
        AjustarSecuencia(c, QStringLiteral("RecibosCaja"), QStringLiteral("IdPago"));
        AjustarSecuencia(c, QStringLiteral("Reciboscajadetalle"), QStringLiteral("Número"));
    }
    // A payment voucher to the meat supplier: its invoice 4512, bought and paid
    // at once (the meat to the stock), with the withholding, and the freight.
    if (!Existe(c, QStringLiteral("Egresos"), QStringLiteral("IdPago"), 1)) {
        c.Ejecutar(QStringLiteral("INSERT INTO Egresos (IdPago, CódigoPago, CódigoEgreso, IdEmpresa, IdProveedor, IdCuenta, "
                                  "IdUsuario, IdCierre, FechaPago, SWFormaPago, NúmeroPago, Recibio, Observación, SwAnulado) "
                                  "VALUES (1, 'EG0000000001', '0001', 0, 10, 1, 2, 1, ?, 0, '', 'Carlos Pérez', ?, 0)"),
                   {día, "Pago de la factura 4512 de carnes"});
        const QString línea = QStringLiteral(
            "INSERT INTO EgresosDetalles (IdPago, Concepto, IdFactura, Debe, Valor, Retención, Descuento, PUC, IdProveedor) "
            "VALUES (1, ?, 0, ?, ?, ?, 0, ?, 10)");
        c.Ejecutar(línea, {"Factura 4512 carnes y embutidos", D("350000"), D("350000"), D("8750"), "143505"});
        c.Ejecutar(línea, {"Transporte de la mercancía", D("25000"), D("25000"), D("0"), "513550"});
        AjustarSecuencia(c, QStringLiteral("Egresos"), QStringLiteral("IdPago"));
        AjustarSecuencia(c, QStringLiteral("EgresosDetalles"), QStringLiteral("Número"));
    }
    // A quote for a company lunch of twenty.
    if (!Existe(c, QStringLiteral("Cotizaciones"), QStringLiteral("IdCotización"), 1)) {
        c.Ejecutar(QStringLiteral("INSERT INTO Cotizaciones (IdCotización, Numeración, Código, IdEmpresa, IdCliente, IdUsuario, "
                                  "IdVendedor, AplicarIva, Fecha) VALUES (1, 'CT0000000001', '1', 0, 2, 2, 12, 0, ?)"),
                   {día});
        const QString línea = QStringLiteral(
            "INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, Cantidad, PrecioUnidad) "
            "VALUES (1, 2, ?, 20, ?)");
        c.Ejecutar(línea, {3, D("32000")});
        c.Ejecutar(línea, {6, D("7000")});
        c.Ejecutar(línea, {9, D("9500")});
        AjustarSecuencia(c, QStringLiteral("Cotizaciones"), QStringLiteral("IdCotización"));
        AjustarSecuencia(c, QStringLiteral("CotizacionesDetalles"), QStringLiteral("Número"));
    }
    // A stock entry of bottled drinks (document 1, two rows), in the morning,
    // and an exit of broken bottles out of it.
    if (c.Consultar(QStringLiteral("SELECT count(*) FROM ProductosOtrasEntradas")).Campo(0).Entero() == 0) {
        const QString entrada = QStringLiteral(
            "INSERT INTO ProductosOtrasEntradas (IdEntrada, IdEmpresa, NúmeroDocumento, TipoMovimiento, IdProducto, "
            "Cantidad, PrecioUnidad, PrecioCompra, IdUsuario, Fecha, Descripción) VALUES (?, 0, '1', 3, ?, ?, ?, ?, 2, ?, ?)");
        const QDateTime mañana(día, QTime(9, 0));
        c.Ejecutar(entrada, {1, 7, D("24"), D("2200"), D("2200"), mañana, "Compra de bebidas para la semana"});
        c.Ejecutar(entrada, {2, 8, D("48"), D("3000"), D("3000"), mañana, "Compra de bebidas para la semana"});
        AjustarSecuencia(c, QStringLiteral("ProductosOtrasEntradas"), QStringLiteral("IdEntrada"));
    }
    if (c.Consultar(QStringLiteral("SELECT count(*) FROM ProductosOtrasSalidas")).Campo(0).Entero() == 0) {
        c.Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdSalida, IdEmpresa, NúmeroDocumento, NúmeroVenta, "
                                  "TipoMovimiento, IdProducto, Cantidad, PrecioUnidad, PrecioCompra, IdUsuario, IdCierre, "
                                  "Fecha, Descripción, SWPerdidas, SwAnulado) VALUES (1, 0, '1', 0, 4, 8, ?, ?, ?, 2, 1, ?, "
                                  "'Botellas rotas en la bodega', 1, 0)"),
                   {D("3"), D("3000"), D("3000"), día});
        AjustarSecuencia(c, QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("IdSalida"));
    }
}

}  // namespace basedatos

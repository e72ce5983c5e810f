// The views of the counter's searches and the per-connection scratch table of
// the progressive product search.
#include "basedatos/puntoventa/vistas_busquedas.h"

namespace basedatos {

namespace {

using namespace tipos;

const QString kNombreCliente = QStringLiteral(
    "TRIM(REPLACE(REPLACE(COALESCE(c.Empresa, '') || ' ' || COALESCE(c.Nombres, '') || ' ' || "
    "COALESCE(c.PrimerApellido, '') || ' ' || COALESCE(c.SegundoApellido, ''), '   ', ' '), '  ', ' '))");

// A line's value: quantity × price × (1 + VAT rate × the invoice's VAT switch −
// discount), as the invoice editor computes it.
const QString kTotalLínea = QStringLiteral(
    "d.Cantidad * d.PrecioUnidad * (1 + d.IvaPorcentaje * COALESCE(f.AplicarIva, 0) - d.Descuento)");

}  // namespace

std::vector<Vista> VistasBúsquedas() {
    return {
        // Every product once in its own package (IdPresentacion 0) and once per
        // priced presentation of ProductosListaPrecio (IdPresentacion = its Id).
        // Stock balances are not kept yet: Saldos and SaldoEmpaque are 0.
        {QStringLiteral("ProductosEmpaqueBuscar"),
         QStringLiteral("SELECT p.IdProducto, p.NombreProducto, p.CódigoProducto, p.PrecioVenta, 0 AS Saldos, "
                        "0 AS SaldoEmpaque, p.NombreGenérico, p.SwPreparacion, 0 AS IdPresentacion, "
                        "COALESCE(e.NombreEmpaque, 'Unidad') AS NombreEmpaque, "
                        "COALESCE(e.UnidadesxEmpaque, 1) AS UnidadesxEmpaque, p.ListaVentas "
                        "FROM Productos p LEFT JOIN ProductosEmpaques e ON e.Id = p.IdEmpaque "
                        "UNION ALL "
                        "SELECT p.IdProducto, p.NombreProducto, p.CódigoProducto, l.PrecioVenta, 0, 0, "
                        "p.NombreGenérico, p.SwPreparacion, l.Id, COALESCE(e.NombreEmpaque, ''), "
                        "COALESCE(e.UnidadesxEmpaque, l.UnidadesxEmpaque), p.ListaVentas "
                        "FROM ProductosListaPrecio l JOIN Productos p ON p.IdProducto = l.IdProducto "
                        "LEFT JOIN ProductosEmpaques e ON e.Id = l.IdEmpaque WHERE l.PrecioVenta > 0"),
         {"IdProducto", "NombreProducto", "CódigoProducto", "PrecioVenta", "Saldos", "SaldoEmpaque", "NombreGenérico",
          "SwPreparacion", "IdPresentacion", "NombreEmpaque", "UnidadesxEmpaque", "ListaVentas"}},
        // Invoices with the customer's name and their amounts (placeholder 0 left
        // out). NetoFactura is the sum of the lines' values, Pagado what was paid.
        {QStringLiteral("FacturasConsulta"),
         QStringLiteral("SELECT f.IdFactura, f.CódigoFactura, f.Numeración, f.FechaFactura, f.IdCliente, ") +
             kNombreCliente +
             QStringLiteral(" AS NombreCliente, f.IdEmpresa, f.IdUsuario, f.IdMesa, f.IdCierre, f.IdEstado, "
                            "f.SwRegistrar, f.Observaciones, f.IdDespachado, "
                            "COALESCE((SELECT SUM(%1) FROM FacturasDetalles d WHERE d.IdFactura = f.IdFactura), 0) "
                            "AS NetoFactura, f.ValorPagado AS Pagado, "
                            "COALESCE((SELECT SUM(%1) FROM FacturasDetalles d WHERE d.IdFactura = f.IdFactura), 0) "
                            "- f.ValorPagado AS Debe "
                            "FROM Facturas f LEFT JOIN Contactos c ON c.IdContacto = f.IdCliente "
                            "WHERE f.IdFactura > 0")
                 .arg(kTotalLínea),
         {"IdFactura", "CódigoFactura", "Numeración", "FechaFactura", "IdCliente", "NombreCliente", "IdEmpresa",
          "IdUsuario", "IdMesa", "IdCierre", "IdEstado", "SwRegistrar", "Observaciones", "IdDespachado", "NetoFactura",
          "Pagado", "Debe"}},
        // Invoice lines with the product's name and their computed amounts.
        {QStringLiteral("FacturasDetallesCalculadas"),
         QStringLiteral("SELECT d.Número, d.IdFactura, d.IdUsuario, d.IdProducto, p.NombreProducto AS ProductoNombre, "
                        "d.Cantidad, d.PrecioUnidad, d.Descuento, d.IvaPorcentaje, "
                        "d.Cantidad * d.PrecioUnidad AS SubTotal, "
                        "d.Cantidad * d.PrecioUnidad * d.IvaPorcentaje * COALESCE(f.AplicarIva, 0) AS IVA, %1 AS Total "
                        "FROM FacturasDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                        "LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura")
             .arg(kTotalLínea),
         {"Número", "IdFactura", "IdUsuario", "IdProducto", "ProductoNombre", "Cantidad", "PrecioUnidad", "Descuento",
          "IvaPorcentaje", "SubTotal", "IVA", "Total"}},
        // The customers' price lists: list 0 for every customer and each list
        // that has prices of its own.
        {QStringLiteral("ClientesListaPrecio"),
         QStringLiteral("SELECT 0 AS Id, 'General' AS NombreLista UNION "
                        "SELECT DISTINCT IdListaCliente, 'Lista ' || IdListaCliente FROM ProductosListaPrecio "
                        "WHERE IdListaCliente > 0"),
         {"Id", "NombreLista"}},
    };
}

Tabla TablaProductosBúsquedaAvanzada() {
    return {QStringLiteral("ProductosBusquedaAvanzada"),
            {
                {"IdProducto", Entero},
                {"NombreProducto", Texto},
                {"CódigoProducto", Texto},
                {"PrecioVenta", Dinero},
                {"Saldos", Decimal},
                {"NombreGenérico", Texto},
                {"SwPreparacion", Sw},
                {"IdPresentacion", Entero},
                {"NombreEmpaque", Texto},
                {"UnidadesxEmpaque", Decimal},
                {"SaldoEmpaque", Decimal},  // the stock in packages, which the results list shows
            }};
}

QString SqlCrearProductosBúsquedaAvanzada(plataforma::Motor motor) {
    QString sql = SqlCrearTabla(TablaProductosBúsquedaAvanzada(), motor);
    sql.replace(0, int(QStringLiteral("CREATE TABLE").size()), QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS"));
    return sql;
}

}  // namespace basedatos

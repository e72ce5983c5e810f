// The views of the counter's searches and the per-connection scratch table of
// the progressive product search.
#include "basedatos/puntoventa/vistas_busquedas.h"

namespace basedatos {

namespace {

using namespace tipos;

// The units of a package as a divisor: 1 where none or not above 0.
QString UnidadesPositivas(const QString& unidades) {
    return QStringLiteral("(CASE WHEN COALESCE(%1, 0) > 0 THEN %1 ELSE 1 END)").arg(unidades);
}

}  // namespace

std::vector<Vista> VistasBúsquedas() {
    return {
        // Every product once in its own package (IdPresentacion 0) and once per
        // priced presentation of ProductosListaPrecio (IdPresentacion = its Id).
        // Saldos is the product's stock in units (ProductosKardex), SaldoEmpaque
        // the same in the presentation's packages.
        {QStringLiteral("ProductosEmpaqueBuscar"),
         QStringLiteral("SELECT p.IdProducto, p.NombreProducto, p.CódigoProducto, p.PrecioVenta, COALESCE(s.Saldo, 0) AS Saldos, "
                        "COALESCE(s.Saldo, 0) * 1.0 / %1 AS SaldoEmpaque, p.NombreGenérico, p.SwPreparacion, 0 AS IdPresentacion, "
                        "COALESCE(e.NombreEmpaque, 'Unidad') AS NombreEmpaque, "
                        "COALESCE(e.UnidadesxEmpaque, 1) AS UnidadesxEmpaque, p.ListaVentas "
                        "FROM Productos p LEFT JOIN ProductosKardex s ON s.IdProducto = p.IdProducto "
                        "LEFT JOIN ProductosEmpaques e ON e.Id = p.IdEmpaque "
                        "UNION ALL "
                        "SELECT p.IdProducto, p.NombreProducto, p.CódigoProducto, l.PrecioVenta, COALESCE(s.Saldo, 0), "
                        "COALESCE(s.Saldo, 0) * 1.0 / %2, p.NombreGenérico, p.SwPreparacion, l.Id, COALESCE(e.NombreEmpaque, ''), "
                        "COALESCE(e.UnidadesxEmpaque, l.UnidadesxEmpaque), p.ListaVentas "
                        "FROM ProductosListaPrecio l JOIN Productos p ON p.IdProducto = l.IdProducto "
                        "LEFT JOIN ProductosKardex s ON s.IdProducto = p.IdProducto "
                        "LEFT JOIN ProductosEmpaques e ON e.Id = l.IdEmpaque WHERE l.PrecioVenta > 0")
             .arg(UnidadesPositivas(QStringLiteral("e.UnidadesxEmpaque")),
                  UnidadesPositivas(QStringLiteral("COALESCE(e.UnidadesxEmpaque, l.UnidadesxEmpaque)"))),
         {"IdProducto", "NombreProducto", "CódigoProducto", "PrecioVenta", "Saldos", "SaldoEmpaque", "NombreGenérico",
          "SwPreparacion", "IdPresentacion", "NombreEmpaque", "UnidadesxEmpaque", "ListaVentas"}},
        // Every product with its package and department names, as the product
        // searches, pickers and purchase lists read it, with its stock in units
        // (Saldo), in its packages (SaldoEmpaque) and its number of stock
        // movements (ContadorKardex), from ProductosKardex; the balances by
        // warehouse SaldoB1 and SaldoB2 are 0. Sale prices already carry their tax, so PrecioPublicoIVA and
        // PrecioDistribuidorIVA are the product's sale price; SWComprar is its
        // purchase-list switch and CantidadporEmpaque the units of its package.
        {QStringLiteral("ProductosConsulta"),
         QStringLiteral("SELECT p.IdProducto, p.CódigoProducto, p.NombreProducto, p.NombreGenérico, p.Descripción, "
                        "p.Marca, p.IdCategoría, p.IdSubCategoría, COALESCE(s.SubCategoría, '') AS SubCategoría, "
                        "p.PrecioCosto, p.IvaPorcentaje, p.PrecioVenta, p.PrecioVenta AS PrecioPublicoIVA, "
                        "p.PrecioVentaEmpaque, p.PrecioVenta AS PrecioDistribuidorIVA, p.IdEmpaque, "
                        "COALESCE(e.NombreEmpaque, 'Unidad') AS NombreEmpaque, "
                        "COALESCE(e.UnidadesxEmpaque, 1) AS CantidadporEmpaque, p.ListaVentas, p.ListaInsumos, "
                        "p.ListaCompras, p.ListaCompras AS SWComprar, p.ListaServicios, p.LlevarSaldo, p.Activo, "
                        "p.SwExigirSerial, p.SwPreparacion, p.Mínimo, p.Máximo, COALESCE(k.Saldo, 0) AS Saldo, "
                        "COALESCE(k.Saldo, 0) * 1.0 / %1 AS SaldoEmpaque, 0 AS SaldoB1, 0 AS SaldoB2, "
                        "COALESCE(k.Movimientos, 0) AS ContadorKardex "
                        "FROM Productos p LEFT JOIN ProductosKardex k ON k.IdProducto = p.IdProducto "
                        "LEFT JOIN ProductosEmpaques e ON e.Id = p.IdEmpaque "
                        "LEFT JOIN ConfproductosSubCategorías s ON s.IdSubCategoría = p.IdSubCategoría")
             .arg(UnidadesPositivas(QStringLiteral("e.UnidadesxEmpaque"))),
         {"IdProducto", "CódigoProducto", "NombreProducto", "NombreGenérico", "Descripción", "Marca", "IdCategoría",
          "IdSubCategoría", "SubCategoría", "PrecioCosto", "IvaPorcentaje", "PrecioVenta", "PrecioPublicoIVA",
          "PrecioVentaEmpaque", "PrecioDistribuidorIVA", "IdEmpaque", "NombreEmpaque", "CantidadporEmpaque",
          "ListaVentas", "ListaInsumos", "ListaCompras", "SWComprar", "ListaServicios", "LlevarSaldo", "Activo",
          "SwExigirSerial", "SwPreparacion", "Mínimo", "Máximo", "Saldo", "SaldoEmpaque", "SaldoB1", "SaldoB2",
          "ContadorKardex"}},
        // The invoice views the searches read (FacturasConsulta,
        // FacturasDetallesCalculadas) are the payment views, defined once with them.
        // The customers' price lists are the lookup table ClientesListaPrecio of the contact cards.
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

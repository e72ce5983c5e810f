#include "basedatos/compras/tablas_compras.h"

#include "plataforma/conexion.h"

namespace basedatos {


namespace {

plataforma::Decimal DCompras(const plataforma::Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }

}  // namespace

std::vector<Tabla> TablasCompras() { return {}; }

std::vector<Vista> VistasCompras() {
    return {
        // The products a purchase line can take, with what the line copies.
        {QStringLiteral("ProductosLista"),
         QStringLiteral("SELECT IdProducto, CódigoProducto, NombreProducto, PrecioCosto, IvaPorcentaje, SwExigirSerial, "
                        "IdEmpaque, IdTipoImpuesto, IdTarifaImpuesto, ImpSaludable, ICO, Activo, LlevarSaldo "
                        "FROM Productos"),
         {"IdProducto", "CódigoProducto", "NombreProducto", "PrecioCosto", "IvaPorcentaje", "SwExigirSerial", "IdEmpaque",
          "IdTipoImpuesto", "IdTarifaImpuesto", "ImpSaludable", "ICO", "Activo", "LlevarSaldo"}},
        // Purchases that count (not void).
        {QStringLiteral("ComprasConsulta"),
         QStringLiteral("SELECT IdCompra, CódigoCompra, Numeración, NúmeroFactura, IdProveedor, IdEmpresa, FechaCompra, "
                        "SubTotalBruto, Des_Antes_Impuestos, SubTotalBaseImpuestos, ValorImpuesto, ValorImpSaludable, "
                        "TotalRetenciones, DescuentoGlobal FROM Compras WHERE COALESCE(SwAnulado, 0) = 0"),
         {"IdCompra", "CódigoCompra", "Numeración", "NúmeroFactura", "IdProveedor", "IdEmpresa", "FechaCompra",
          "SubTotalBruto", "Des_Antes_Impuestos", "SubTotalBaseImpuestos", "ValorImpuesto", "ValorImpSaludable",
          "TotalRetenciones", "DescuentoGlobal"}},
        // The stock each purchase line brings in, in units of the product (the
        // quantity times the units of its package), with the cost of one unit
        // as the last save of the purchase stored it. Lines of void purchases
        // and lines without a product bring nothing.
        {QStringLiteral("ComprasEntradasInventario"),
         QStringLiteral("SELECT d.Número, d.IdCompra, d.IdProducto, c.IdEmpresa, d.IdBodega, c.FechaCompra, "
                        "d.Cantidad * (CASE WHEN COALESCE(d.UnidadesxEmpaque, 0) > 0 THEN d.UnidadesxEmpaque ELSE 1 END) "
                        "AS Unidades, d.CostoUnidad FROM ComprasDetalles d JOIN Compras c ON c.IdCompra = d.IdCompra "
                        "WHERE COALESCE(c.SwAnulado, 0) = 0 AND COALESCE(d.IdProducto, 0) > 0"),
         {"Número", "IdCompra", "IdProducto", "IdEmpresa", "IdBodega", "FechaCompra", "Unidades", "CostoUnidad"}},
    };
}

ImportesCompra& ImportesCompra::operator+=(const ImportesCompra& o) {
    bruto += o.bruto;
    descuento += o.descuento;
    base += o.base;
    iva += o.iva;
    saludable += o.saludable;
    consumo += o.consumo;
    neto += o.neto;
    return *this;
}

ImportesCompra LíneaCompra(const ValoresLíneaCompra& v, bool conIva) {
    ImportesCompra l;
    l.bruto = (v.precio * v.cantidad).Redondear(2);
    l.descuento = (l.bruto * v.descuento).Redondear(2) + v.valorDescuento.Redondear(2);
    l.base = l.bruto - l.descuento;
    l.iva = conIva ? (l.base * v.iva).Redondear(2) : plataforma::Decimal();
    l.saludable = (l.base * v.saludable).Redondear(2);
    l.consumo = (l.base * v.consumo).Redondear(2);
    l.neto = l.base + l.iva + l.saludable + l.consumo;
    return l;
}

ImportesCompra LíneasCompra(plataforma::Conexión& c, long long idCompra, bool conIva,
                            std::vector<LíneaCompraGuardada>* porLínea) {
    ImportesCompra total;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT Número, IdProducto, Cantidad, PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, "
                       "PorcentajeImpuestoVariable, ICO, UnidadesxEmpaque, IdPuc FROM ComprasDetalles WHERE IdCompra = ? "
                       "ORDER BY Número"),
        {idCompra});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const ImportesCompra l = LíneaCompra({DCompras(r.Campo(2)), DCompras(r.Campo(3)), DCompras(r.Campo(4)), DCompras(r.Campo(5)), DCompras(r.Campo(6)),
                                              DCompras(r.Campo(7)), DCompras(r.Campo(8))},
                                             conIva);
        total += l;
        if (porLínea) {
            LíneaCompraGuardada g;
            g.número = r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
            g.producto = r.Campo(1).EsNulo() || r.Campo(1).EsVacío() ? 0 : r.Campo(1).Entero();
            g.cantidad = DCompras(r.Campo(2));
            g.unidades = DCompras(r.Campo(9));
            g.cuenta = r.Campo(10).EsNulo() ? QString() : r.Campo(10).TextoInvariante().trimmed();
            g.importes = l;
            porLínea->push_back(g);
        }
    }
    return total;
}

}  // namespace basedatos

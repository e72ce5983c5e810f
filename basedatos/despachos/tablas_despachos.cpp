#include "basedatos/despachos/tablas_despachos.h"

namespace basedatos {

namespace {

using namespace basedatos::tipos;

}  // namespace

std::vector<Tabla> TablasDespachos() {
    return {
        // A dispatch. Numeración is "DM", the company as two digits and the
        // number as eight; CódigoDespacho the number as the user sees it.
        // Descuento is an amount taken off after VAT in the default layout and
        // the customer's price-list rate in the layouts by size and by package.
        {QStringLiteral("Despachos"),
         {
             {"IdDespacho", Id},
             {"IdUsuario", Entero},
             {"IdEmpresa", Entero},
             {"Numeración", Texto},
             {"CódigoDespacho", Texto},
             {"FechaFactura", Fecha, Ahora},
             {"FechaVencimiento", Fecha, Ahora},
             {"IdCliente", Entero},
             {"DirecciónCliente", Texto},
             {"TeléfonoCliente", Texto},
             {"IdVendedor", Entero},
             {"IdDespachado", Entero},
             {"IdElaborado", Entero},
             {"IdRuta", Entero},
             {"IdCierre", Entero},
             {"AplicarIva", Sw},
             {"SwDescEnProducto", Sw},  // prices include VAT
             {"AplicarRetención", Sw},
             {"TipoRetención", Entero},
             {"Retención", DecimalFino},  // a fraction: 0.025, 0.00966
             {"BaseRetención", Dinero},  // withheld only strictly above it
             {"IvaRetención", Dinero},
             {"Descuento", Decimal},
             {"SWListaPrecioCliente", Entero},
             {"IdMoneda", Entero},
             {"ValorTRM", Decimal},
             {"EmpresaEnvio", Texto},
             {"Observaciones", Texto},
             {"SwAnulado", Sw},
             {"FC", FechaHora, Ahora},
         },
         {{{"IdEmpresa", "Numeración"}, true}, {{"IdCliente"}}}},
        // Its lines. The quantities default to 0: a line is inserted empty and
        // filled in place. Descuento is a fraction of the line's gross value,
        // except in the layout by package, where it is an authorised amount.
        {QStringLiteral("DespachosDetalles"),
         {
             {"Número", Id},
             {"IdDespacho", Entero},
             {"IdUsuario", Entero},
             {"IdProducto", Entero},
             {"IdEmpaque", Entero},
             {"UnidadesxEmpaque", Decimal, "1"},
             {"Referencia", Texto},
             {"Talla", Texto},
             {"Cargue", Decimal},             // loaded
             {"Despacho", Decimal},           // dispatched besides the load
             {"Cantidad", Decimal},           // carried, and valued
             {"Devolución", Decimal},         // returned whole
             {"DevoluciónAverias", Decimal},  // returned damaged
             {"PrecioUnidad", Dinero},
             {"IvaPorcentaje", Decimal},  // a fraction: 0.19
             {"IdTipoImpuesto", Entero},
             {"Descuento", Decimal},
             {"PorcentajeComisión", Decimal},
             {"PrecioCompra", Dinero},
             {"PesoNeto", Decimal},
             {"Nota", Texto},
             {"FC", FechaHora, Ahora},
         },
         {{{"IdDespacho"}}}},
        // The colour a reference's third character stands for.
        {QStringLiteral("MatrixColores"), {{"Id", Id}, {"IdColor", Texto}, {"Color", Texto}}, {{{"IdColor"}, true}}},
        {QStringLiteral("Ventas_Rutas"), {{"Id", Clave}, {"Nombre", Texto}}},
    };
}

std::vector<Vista> VistasDespachos() {
    return {
        // The withholding rates, the products of a line and the tax types are
        // the sales invoice's (RetencionesConsulta, Productos_FE, Conf_ImpuestoDetalles).
    };
}

}  // namespace basedatos

#include "basedatos/compras/tablas_pedidos.h"

namespace basedatos {

namespace {
using namespace tipos;
}  // namespace

std::vector<Tabla> TablasPedidos() {
    return {
        {QStringLiteral("Pedidos"),
         {
             {"IdPedido", Id},
             {"Numeración", Texto},    // "PD", the company as two digits, the number as eight
             {"CódigoPedido", Texto},  // the number, zero-padded to the company's digits
             {"IdEmpresa", Entero},
             {"IdUsuario", Entero},
             {"IdNegocio", Entero},
             {"FechaPedido", Fecha, Ahora},
             {"FechaFactura", Fecha, Ahora},
             {"FechaVencimiento", Fecha},
             {"NúmeroFactura", Texto},
             {"IdProveedor", Entero},
             {"DirecciónProveedor", Texto},
             {"TeléfonoProveedor", Texto},
             {"Contacto", Texto},
             {"TiempoPago", Entero},
             {"FacturarIVA", Sw},
             {"SWIvaIncluido", Sw},
             {"AplicaRetención", Sw},
             {"TipoRetención", Entero},  // a concept of RetencionesConsulta
             {"Retención", DecimalFino},        // its rate, a fraction
             {"BaseRetención", Dinero},  // the gross above which it applies
             {"ReteIva", Dinero},
             {"Descuento", Decimal},     // the order's discount rate, a fraction
             {"FacturarIvaDescuento", Sw},  // 1: that rate also lowers the VAT
             {"ValorDescuento", Dinero},
             {"IdAutorizo", Entero},
             {"IdEstado", Entero},  // 1: received into a purchase
             {"IdCompra", Entero},  // the purchase it was received into; 0: none yet
             {"SwAnulado", Sw},
         },
         {{{"IdEmpresa", "Numeración"}}, {{"IdProveedor"}}, {{"IdEmpresa", "Numeración"}, true, "Numeración <> '*' AND Numeración <> ''"}}},
        {QStringLiteral("PedidosDetalles"),
         {
             {"Número", Id},
             {"IdPedido", Entero},
             {"IdUsuario", Entero},
             {"IdEmpresa", Entero},
             {"IdProducto", Entero},
             {"Cantidad", Decimal},
             {"CantidadRecibida", Decimal},
             {"IdEmpaque", Entero},
             {"UnidadesxEmpaque", Decimal},
             {"ValorConversión", Decimal},  // units of a typed quantity, from the product
             {"PrecioUnidad", Dinero},
             {"IvaPorcentaje", Decimal},
             {"Descuento", Decimal},  // a fraction of the line's gross value
             {"IdKardex", Entero},
             {"Existencia", Decimal},
             {"Nota", Texto},
         },
         {{{"IdPedido"}}}},
    };
}

// The lists the order editors read (suppliers, withholding concepts, products,
// packages, companies, employees) are the purchases' and contacts' own.
std::vector<Vista> VistasPedidos() { return {}; }

void AgregarPedidos(Esquema& e) {
    for (Tabla& t : TablasPedidos()) e.tablas.push_back(std::move(t));
    for (Vista& v : VistasPedidos()) e.vistas.push_back(std::move(v));
}

}  // namespace basedatos

#include "basedatos/ventas/tablas_cotizaciones.h"

namespace basedatos {

namespace {

using namespace tipos;

// Items quoted besides the products (appliances), and gifts: a gift is a row
// whose product is the system's special product and whose note is its name.
Tabla CotizacionesDetallesOtros() {
    return {QStringLiteral("CotizacionesDetallesOtros"),
            {
                {"Número", Id},
                {"IdCotización", Entero},
                {"IdUsuario", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal, "1"},
                {"PrecioUnidad", DecimalFino},  // eight places: a price with its tax taken out keeps them
                {"IvaPorcentaje", Decimal},  // a fraction
                {"Nota", Texto},
            },
            {{{"IdCotización"}}}};
}

// The description lines of a product module, in the order of Posicion (0 to 98
// within the module's block of a quote).
Tabla CotizacionDescripcion() {
    return {QStringLiteral("CotizacionDescripcion"),
            {
                {"Id", Id},
                {"IdProductoDetalle", Entero},  // the module
                {"Descripcion", Texto},
                {"Posicion", Entero},
            },
            {{{"IdProductoDetalle"}}}};
}

}  // namespace

std::vector<Tabla> TablasCotizaciones() { return {CotizacionesDetallesOtros(), CotizacionDescripcion()}; }

std::vector<Vista> VistasCotizaciones() {
    return {
        // Products sold as a set of modules: listed in sales, with a module list.
        {QStringLiteral("CotizaciónConfProductosConsulta"),
         QStringLiteral("SELECT p.IdProducto, p.NombreProducto, p.PrecioVenta FROM Productos p WHERE p.ListaVentas = 1 "
                        "AND EXISTS (SELECT 1 FROM ProductoDetalle d WHERE d.IdProductoDetalle = p.IdProducto)"),
         {QStringLiteral("IdProducto"), QStringLiteral("NombreProducto"), QStringLiteral("PrecioVenta")}},
        // The departments of the point of sale (product sub-categories of category 3).
        {QStringLiteral("PuntoVentaListaDepartamentos"),
         QStringLiteral("SELECT IdSubCategoría AS Id, SubCategoría AS Departamento, Observacion "
                        "FROM ConfproductosSubCategorías WHERE IdCategoria = 3"),
         {QStringLiteral("Id"), QStringLiteral("Departamento"), QStringLiteral("Observacion")}},
    };
}

}  // namespace basedatos

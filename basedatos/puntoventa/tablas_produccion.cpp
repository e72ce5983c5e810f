#include "basedatos/puntoventa/tablas_produccion.h"

namespace basedatos {

using namespace tipos;

std::vector<Tabla> TablasProducción() {
    return {
        // One production run: the warehouse, the template number (NombreGeneral),
        // the quantity asked, the lot, the people responsible and the final
        // quality check (Cumple* 0/1, SwLiberar 1 = product released).
        {QStringLiteral("ConvertirMateriaPrima"),
         {
             {"Id", Id},
             {"Fecha", Fecha, Ahora},
             {"IdUsuario", Entero},
             {"IdAsesor", Entero},
             {"IdBodega", Entero},
             {"NombreGeneral", Texto},
             {"Cantidad", Decimal},
             {"Lote", Texto},
             {"Observación", Texto},
             {"Color", Texto},
             {"Olor", Texto},
             {"Sabor", Texto},
             {"Textura", Texto},
             {"CumpleColor", Sw},
             {"CumpreOlor", Sw},
             {"CumpleSabor", Sw},
             {"CumpleTextura", Sw},
             {"SwLiberar", Sw},
             {"AccionCorrectiva", Texto},
             {"IdResponsablePesaje", Entero},
             {"IdResponsableEmpaque", Entero},
             {"IdResponsableLiberado", Entero},
             {"IdResponsableRevisado", Entero},
         }},
        // Stock entries other than purchases; quantities positive.
        {QStringLiteral("ProductosOtrasEntradas"),
         {
             {"IdEntrada", Id},
             {"Fecha", FechaHora, Ahora},
             {"IdUsuario", Entero},
             {"IdEmpleado", Entero},
             {"IdProducto", Entero},
             {"Lote", Texto},
             {"FechaVencimiento", Fecha, SinDefecto},
             {"Cantidad", Decimal},
             {"PrecioUnidad", Dinero},
             {"PrecioCompra", Dinero},
             {"IdBodega", Entero},
             {"IdCentroCostos", Texto},
             {"IdMovimientoSalida", Entero},
             // An entry of the stock entry editor: its kind, the party, the
             // document, the stock card number and the stock at the time.
             {"TipoMovimiento", Entero},
             {"IdEmpresa", Entero},
             {"IdClienteProveedor", Entero},
             {"NúmeroDocumento", Texto},
             {"Referencia", Texto},
             {"Talla", Texto},
             {"Descripción", Texto},
             {"IdKardex", Entero},
             {"Existencia", Decimal},
         },
         {{{"IdCentroCostos"}}, {{"IdMovimientoSalida"}}, {{"IdProducto"}}, {{"IdUsuario"}}}},
        // Stock exits other than sales are the one definition of ProductosOtrasSalidas
        // with the documents' tables; a run's exits carry the run in IdCentroCostos.
        // A production template: what one batch weighs and how many units it makes.
        {QStringLiteral("ProduccionPlantillas"),
         {
             {"Id", Id},
             {"Nombre", Texto},
             {"PesoTotal", Decimal},
             {"PesoUnidad", Decimal},
             {"Unidades_Producidos", Decimal},
         }},
        // Its lines: materials (swIngreso 0, PorcentajeUnidad per unit made) and
        // the products made (swIngreso 1).
        {QStringLiteral("ProduccionPlantillaDetalle"),
         {
             {"Id", Id},
             {"IdEncabezado", Entero},
             {"IdProducto", Entero},
             {"PorcentajeUnidad", Decimal},
             {"swIngreso", Sw},
         },
         {{{"IdEncabezado"}}}},
    };
}

std::vector<Vista> VistasProducción() {
    return {
        {QStringLiteral("ProduccionPlantillasConsulta"),
         QStringLiteral("SELECT Id, Nombre, PesoTotal, PesoUnidad, Unidades_Producidos FROM ProduccionPlantillas"),
         {"Id", "Nombre", "PesoTotal", "PesoUnidad", "Unidades_Producidos"}},
        // The material lines of each template with each material's cost price.
        {QStringLiteral("PlantillaProduccionDetalleConsulta"),
         QStringLiteral("SELECT d.Id, d.IdEncabezado, d.IdProducto, p.NombreProducto, d.PorcentajeUnidad, "
                        "COALESCE(p.PrecioCosto, 0) AS PrecioCosto "
                        "FROM ProduccionPlantillaDetalle d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                        "WHERE d.swIngreso = 0"),
         {"Id", "IdEncabezado", "IdProducto", "NombreProducto", "PorcentajeUnidad", "PrecioCosto"}},
    };
}

}  // namespace basedatos

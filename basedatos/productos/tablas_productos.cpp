#include "basedatos/productos/tablas_productos.h"

namespace basedatos {

namespace {

using namespace tipos;

// The preparation modes of a dish ("sin cebolla", "término medio"), offered by
// the order station when the product asks for its preparation.
Tabla PuntoVentaPreparaciónAlimentos() {
    return {QStringLiteral("PuntoVentaPreparaciónAlimentos"),
            {
                {"Id", Id},
                {"IdProducto", Entero},
                {"Descripción", Texto},
            },
            {{{"IdProducto"}}}};
}

// Kinds of yield of a product (kilometres, hours, days), for products that
// wear out and are changed on a schedule.
Tabla ConTiposVencimientos() {
    return {QStringLiteral("ConTiposVencimientos"),
            {
                {"IdTipoVencimiento", Id},
                {"TipoVencimiento", Texto},
            }};
}

// Tariffs of each kind of tax (IdClasificacion: the kind).
Tabla Conf_ImpuestoTarifas() {
    return {QStringLiteral("Conf_ImpuestoTarifas"),
            {
                {"Id", Id},
                {"IdClasificacion", Entero},
                {"Tarifa", Texto},
                {"Porcentaje", Decimal},
            },
            {{{"IdClasificacion"}}}};
}

}  // namespace

std::vector<Tabla> TablasProductos() {
    return {PuntoVentaPreparaciónAlimentos(), ConTiposVencimientos(), Conf_ImpuestoTarifas()};
}

std::vector<Vista> VistasProductos() {
    return {
        {QStringLiteral("Conf_ImpuestoTarifasConsulta"),
         QStringLiteral("SELECT Id, Tarifa, Porcentaje, IdClasificacion FROM Conf_ImpuestoTarifas"),
         {QStringLiteral("Id"), QStringLiteral("Tarifa"), QStringLiteral("Porcentaje"), QStringLiteral("IdClasificacion")}},
        // Classifications: the two-digit classes of the chart of accounts.
        {QStringLiteral("ProductosClasificación"),
         QStringLiteral("SELECT IdClasificación, Clasificación FROM ConfProductosClasificación"),
         {QStringLiteral("IdClasificación"), QStringLiteral("Clasificación")}},
        // Categories (four digits) with their classification's two digits.
        {QStringLiteral("ProductosCategorías"),
         QStringLiteral("SELECT Idcategoría, Categoría, SUBSTR(CAST(Idcategoría AS TEXT), 1, 2) AS grupo1 "
                        "FROM ConfProductosCategorías"),
         {QStringLiteral("Idcategoría"), QStringLiteral("Categoría"), QStringLiteral("grupo1")}},
        // Auxiliary accounts (eight digits of the chart) with the groups of their
        // class, category and sub-category.
        {QStringLiteral("ProductosCuentasAuxiliares"),
         QStringLiteral("SELECT Id, NombreCuenta AS CuentaAux, SUBSTR(Id, 1, 2) AS grupo01, SUBSTR(Id, 3, 2) AS grupo02, "
                        "SUBSTR(Id, 5, 2) AS grupo03 FROM PUC WHERE LENGTH(Id) = 8"),
         {QStringLiteral("Id"), QStringLiteral("CuentaAux"), QStringLiteral("grupo01"), QStringLiteral("grupo02"),
          QStringLiteral("grupo03")}},
    };
}

}  // namespace basedatos

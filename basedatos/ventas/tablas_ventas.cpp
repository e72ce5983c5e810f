#include "basedatos/ventas/tablas_ventas.h"

namespace basedatos {

std::vector<Vista> VistasVentas() {
    const QString empaques = QStringLiteral("SELECT Id, NombreEmpaque, UnidadesxEmpaque FROM ProductosEmpaques");
    const QStringList columnasEmpaques{QStringLiteral("Id"), QStringLiteral("NombreEmpaque"), QStringLiteral("UnidadesxEmpaque")};
    return {
        {QStringLiteral("ProductosEmpaqueConsulta"), empaques, columnasEmpaques},
        {QStringLiteral("ProductosEmpaquesConsulta"), empaques, columnasEmpaques},
        {QStringLiteral("RetencionesConsulta"),
         QStringLiteral("SELECT IdRetención, NombreRetención AS Retención, PorcentajeRetención AS Porcentaje, "
                        "BaseRetención AS Base FROM ConfTablaRetenciones"),
         {QStringLiteral("IdRetención"), QStringLiteral("Retención"), QStringLiteral("Porcentaje"), QStringLiteral("Base")}},
        // Every contact can own a vehicle of a line.
        {QStringLiteral("PropietariosEncabezado"),
         QStringLiteral("SELECT IdContacto AS Id, Nombre AS NombrePropietario, DocNúmero FROM ContactosConsulta"),
         {QStringLiteral("Id"), QStringLiteral("NombrePropietario")}},
    };
}

}  // namespace basedatos

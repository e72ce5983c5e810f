#include "basedatos/ventas/tablas_ventas.h"

namespace basedatos {

std::vector<Vista> VistasVentas() {
    // The package and withholding look-ups live with the electronic invoice views.
    return {
        // Every contact can own a vehicle of a line.
        {QStringLiteral("PropietariosEncabezado"),
         QStringLiteral("SELECT IdContacto AS Id, Nombre AS NombrePropietario, DocNúmero FROM ContactosConsulta"),
         {QStringLiteral("Id"), QStringLiteral("NombrePropietario")}},
    };
}

}  // namespace basedatos

#include "basedatos/notas/tablas_notas.h"

namespace basedatos {

namespace {
using namespace tipos;

// The concepts of a customer note: 0 a return (each line goes to the product's
// returns account), 1 an adjustment of the sale (the product's sales account);
// any other concept leaves the line's account to the user.
Tabla ConfNotasClientes() {
    return {QStringLiteral("Conf_NotasClientes"),
            {
                {"Id", Clave},
                {"Concepto", Texto},
            }};
}

QStringList PrimerasFilas() {
    return {QStringLiteral("INSERT INTO Conf_NotasClientes (Id, Concepto) SELECT 0, 'Devolución en ventas' "
                           "WHERE NOT EXISTS (SELECT 1 FROM Conf_NotasClientes WHERE Id = 0)"),
            QStringLiteral("INSERT INTO Conf_NotasClientes (Id, Concepto) SELECT 1, 'Ajuste a la venta' "
                           "WHERE NOT EXISTS (SELECT 1 FROM Conf_NotasClientes WHERE Id = 1)")};
}

// What each customer owes on its invoices that are not void.
Vista ClientesTotalDeudas() {
    return {QStringLiteral("ClientesTotalDeudas"),
            QStringLiteral("SELECT IdCliente, SUM(Debe) AS Debe FROM FacturasConsulta WHERE COALESCE(IdEstado, 0) <> 2 "
                           "GROUP BY IdCliente"),
            {QStringLiteral("IdCliente"), QStringLiteral("Debe")}};
}
}  // namespace

void AgregarEsquemaNotas(Esquema& e) {
    if (!e.BuscarTabla(QStringLiteral("Conf_NotasClientes"))) e.tablas.push_back(ConfNotasClientes());
    if (!e.BuscarVista(QStringLiteral("ClientesTotalDeudas"))) e.vistas.push_back(ClientesTotalDeudas());
    for (const QString& g : PrimerasFilas()) {
        e.guionesSQLite.push_back(g);
        e.guionesPostgreSQL.push_back(g);
    }
}

}  // namespace basedatos

#include "basedatos/puntoventa/tablas_cocina.h"

namespace basedatos {

namespace {

// A waiter's name: the employee's name when the user is also an employee
// (Empleados.IdEmpleado = Usuarios.IdUsuario), else the login.
const QString kNombreMesero =
    QStringLiteral("COALESCE(NULLIF(TRIM(COALESCE(e.NombreEmpleado, '')), ''), u.Login)");

}  // namespace

std::vector<Vista> VistasCocina() {
    return {
        // The lines still to be sent: products prepared in a kitchen or bar, on a
        // real account that is not void, not queued yet.
        {QStringLiteral("PuntoVenta_EnviarCocina"),
         QStringLiteral("SELECT d.Número AS Numero, d.IdFactura, p.IdLugarPreparación, d.IdProducto "
                        "FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                        "JOIN Productos p ON p.IdProducto = d.IdProducto "
                        "WHERE d.IdFactura > 0 AND f.IdEstado <> 2 AND p.SwPreparacion = 1 "
                        "AND NOT EXISTS (SELECT 1 FROM PuntoVentaListaCocina k WHERE k.Número = d.Número)"),
         {"Numero", "IdFactura", "IdLugarPreparación", "IdProducto"}},
        // The queue rows with their lines.
        {QStringLiteral("PuntoVentaListaCocinaConsulta"),
         QStringLiteral("SELECT k.Id, k.Número, d.IdFactura, k.IdCocina, p.NombreProducto, d.Cantidad, d.Nota, "
                        "k.IdUsuario, k.SwImprimir, k.SWDespachada, k.SwEntregada, k.FechaHora "
                        "FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número "
                        "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto"),
         {"Id", "Número", "IdFactura", "IdCocina", "NombreProducto", "Cantidad", "Nota", "IdUsuario", "SwImprimir",
          "SWDespachada", "SwEntregada", "FechaHora"}},
        // One row per account and preparation place. SwEntregada is '0' while a
        // row of the group is undelivered; SWDespachada is '1' once the kitchen
        // marked every undelivered row ready. The account's waiter, table, first
        // sending time, delivery minutes and persons go with it.
        {QStringLiteral("PuntoVentaConcinaEncabezado"),
         QStringLiteral("SELECT d.IdFactura, k.IdCocina, f.IdVendedor AS IdMesero, "
                        "CASE WHEN MIN(k.SwEntregada) = 0 THEN '0' ELSE '1' END AS SwEntregada, "
                        "CASE WHEN MIN(CASE WHEN k.SwEntregada = 0 THEN k.SWDespachada ELSE 1 END) = 1 THEN '1' "
                        "ELSE '0' END AS SWDespachada, ") +
             kNombreMesero +
             QStringLiteral(" AS Mesero, m.NombreGenerico AS Mesa, MIN(k.FechaHora) AS HoraIngreso, f.TiempoEntrega, "
                            "f.NPersonas FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número "
                            "JOIN Facturas f ON f.IdFactura = d.IdFactura "
                            "LEFT JOIN puntoVenta_Mesa m ON m.Id = f.IdMesa "
                            "LEFT JOIN Usuarios u ON u.IdUsuario = f.IdVendedor "
                            "LEFT JOIN Empleados e ON e.IdEmpleado = f.IdVendedor "
                            "GROUP BY d.IdFactura, k.IdCocina, f.IdVendedor, e.NombreEmpleado, u.Login, "
                            "m.NombreGenerico, f.TiempoEntrega, f.NPersonas"),
         {"IdFactura", "IdCocina", "IdMesero", "SwEntregada", "SWDespachada", "Mesero", "Mesa", "HoraIngreso",
          "TiempoEntrega", "NPersonas"}},
        // The waiters of the order station: users marked as waiters.
        {QStringLiteral("PuntoVentaUsuarios"),
         QStringLiteral("SELECT u.IdUsuario, ") + kNombreMesero +
             QStringLiteral(" AS NombreUsuario, u.Login, u.Habilitada FROM Usuarios u "
                            "LEFT JOIN Empleados e ON e.IdEmpleado = u.IdUsuario WHERE u.SWMesero = 1"),
         {"IdUsuario", "NombreUsuario", "Login", "Habilitada"}},
        // The components of each dish, with their names.
        {QStringLiteral("ProductosDetalleConsulta"),
         QStringLiteral("SELECT pd.Id, pd.IdProductoDetalle, pd.IdProducto, p.NombreProducto, pd.Cantidad, pd.Precio, "
                        "pd.Tipo, pd.SwOcultar, pd.SwOpcional, pd.SwLista, pd.SwMarcarxDefecto "
                        "FROM ProductoDetalle pd LEFT JOIN Productos p ON p.IdProducto = pd.IdProducto"),
         {"Id", "IdProductoDetalle", "IdProducto", "NombreProducto", "Cantidad", "Precio", "Tipo", "SwOcultar",
          "SwOpcional", "SwLista", "SwMarcarxDefecto"}},
    };
}

std::vector<QString> GuionesCocina() {
    return {
        QStringLiteral("DELETE FROM PuntoVentaListaCocina WHERE Id NOT IN "
                       "(SELECT MIN(Id) FROM PuntoVentaListaCocina GROUP BY Número)"),
        QStringLiteral("DROP INDEX IF EXISTS ix_PuntoVentaListaCocina_Número"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_PuntoVentaListaCocina_Número ON PuntoVentaListaCocina (Número)"),
    };
}

void CargarDemoCocina(plataforma::Conexión& c) {
    c.Ejecutar(QStringLiteral("UPDATE Usuarios SET SWMesero = 1 WHERE Login = 'Cajero'"));
    // The churrasco's sides: patacones kept by default, a choice of lemonade or soda.
    const QString receta = QStringLiteral(
        "INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo, SwOcultar, SwOpcional, SwLista, "
        "SwMarcarxDefecto) SELECT 4, ?, 1, 0, 0, ?, 0, ? WHERE EXISTS (SELECT 1 FROM Productos WHERE IdProducto = ?)");
    c.Ejecutar(receta, {2, 0, 1, 2});
    c.Ejecutar(receta, {6, 1, 0, 6});
    c.Ejecutar(receta, {7, 1, 0, 7});
}

}  // namespace basedatos

// The views of the company database, in SQL that both engines accept.
#include "basedatos/esquema.h"

namespace basedatos {

std::vector<Vista> VistasEmpresa() {
    return {
        // A user's rights as the session reads them after login. The user's name is
        // the login until users are tied to their contacts.
        {QStringLiteral("UsuariosConsulta"),
         QStringLiteral("SELECT IdUsuario, Login, Login AS NombreUsuario, IdCuenta, IdEmpresa, SWTodasEmpresa, "
                        "SWBúsquedaRápida, SWCambiarCuenta, SWAdministrador, SWEditarDocumentos, Habilitada, "
                        "SWMesero FROM Usuarios"),
         {QStringLiteral("NombreUsuario")}},
        // The stock of serial-numbered units: one row per serial, product and
        // warehouse, the sum of the units its recorded serials moved in (+1) and
        // out (-1) there. Existencia is 1 while the unit is in that warehouse.
        // Imei is the one its entries recorded (an exit copies the stock row's).
        {QStringLiteral("ProductosSerialesBodegas"),
         QStringLiteral("SELECT Serial, IdProducto, MAX(Email_1) AS Imei, IdBodega, "
                        "CASE WHEN SUM(COALESCE(SwInventario, 0)) > 0 THEN 1 ELSE 0 END AS Existencia "
                        "FROM ProductosSeriales WHERE COALESCE(Serial, '') <> '' GROUP BY Serial, IdProducto, IdBodega"),
         {QStringLiteral("Imei"), QStringLiteral("Existencia")}},
        // The kinds of journal entries, by the type number the posting procedures write.
        {QStringLiteral("ConfDocumentosContablesConsulta"),
         QStringLiteral("SELECT 1 AS Id, 'Factura de venta' AS Documento UNION ALL SELECT 2, 'Compra' "
                        "UNION ALL SELECT 3, 'Recibo de caja' UNION ALL SELECT 4, 'Comprobante de egreso' "
                        "UNION ALL SELECT 5, 'Movimiento entre cuentas' UNION ALL SELECT 6, 'Pago de nómina' "
                        "UNION ALL SELECT 7, 'Nota de proveedor' UNION ALL SELECT 8, 'Nota de cliente' "
                        "UNION ALL SELECT 9, 'Seguridad social' UNION ALL SELECT 10, 'Provisiones de nómina' "
                        "UNION ALL SELECT 11, 'Liquidación de contratos' UNION ALL SELECT 13, 'Gastos varios' "
                        "UNION ALL SELECT 14, 'Ajuste de cuentas' UNION ALL SELECT 15, 'Ajuste de cuentas (tipo 15)' "
                        "UNION ALL SELECT 18, 'Importaciones' UNION ALL SELECT 19, 'Salida de inventarios'"),
         {QStringLiteral("Documento")}},
        // The accounting companies as the journal lists them.
        {QStringLiteral("EmpresaContableConsulta"),
         QStringLiteral("SELECT IdEmpresa, Nombre AS CódigoEmpresa, Nombre, NitCedula FROM EmpresasContables"),
         {QStringLiteral("CódigoEmpresa")}},
    };
}

}  // namespace basedatos

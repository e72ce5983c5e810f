// The restaurant screen with product and table ids beyond 16 bits, on both
// engines: the dish is ordered as itself on the table chosen, and cancelling
// the order touches that table only.
#include "restobar_soporte.h"

#include <QDate>

using namespace pruebas_restobar;

namespace {

class RestobarIds : public BaseRestobar {};

TEST_P(RestobarIds, ElPlatoYLaMesaSonLosElegidos) {
    c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                 {QDate::currentDate()});
    // 65539 and 65546 read as 16 bits are the demo's product 3 and table 10.
    c_->Ejecutar("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, ICO, "
                 "Activo) VALUES (65539, 'G1', 'CAZUELA DE MARISCOS', 42000, 0, 0.08, 0)");
    c_->Ejecutar("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico, PosX, PosY, IdCliente, SwExterior, "
                 "Capacidad) VALUES (65546, 2, 'TERRAZA GRANDE', 600, 2700, 0, 1, 8)");
    // Table 10 has an order of its own not yet sent to the kitchen.
    const long long otra = c_->InsertarDevolviendoId(
                                 "INSERT INTO Facturas (Numeración, CódigoFactura, IdMesa, IdCliente, IdVendedor, "
                                 "IdUsuario, IdEmpresa, SwRegistrar, IdEstado, SwPuntoVenta) "
                                 "VALUES ('*', '*', 10, 2, 2, 2, 0, 0, 0, 1)",
                                 {}, "IdFactura")
                               .Entero();
    c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                 "VALUES (?, 5, 1, 28000, 2)",
                 {otra});

    baseria::ConductorModal conductor([](QDialog&) {});
    vendora::P_Venta_Restobar p;
    p.resize(1600, 900);
    p.show();
    ASSERT_TRUE(p.AbrirPunto(false));
    p.SeleccionarMesa("65546", "0", "", "TERRAZA GRANDE", "2");
    p.AgregarRegistro(QString(), "65539", 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    ASSERT_NE(cuenta, otra);
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {cuenta}), 65546);
    EXPECT_EQ(Número("SELECT IdProducto FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 65539);
    EXPECT_EQ(Valor("SELECT ICO_Porcentaje FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}),
              D("0.08"));
    Foto(p, "restobar_ids_grandes.png");

    p.Funciones(16);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 0);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {otra}), 1);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, RestobarIds);

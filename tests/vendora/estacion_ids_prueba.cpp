// The order station with product and table ids beyond 16 bits, on both
// engines: the dish ordered is the one chosen, it lands on the table chosen,
// and cancelling the order touches that table only.
#include "estacion_soporte.h"

#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/estacion/teclado.h"
#include "vendora/touch/factura_punto.h"

using namespace pruebas_estacion;

namespace {

class EstacionIds : public BaseEstacion {
protected:
    void SetUp() override {
        BaseEstacion::SetUp();
        if (!c_) return;
        // 65539 and 65546 read as 16 bits are the demo's product 3 and table 10.
        c_->Ejecutar("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, ICO, "
                     "Activo) VALUES (65539, 'G1', 'CAZUELA DE MARISCOS', ?, 0, ?, 0)",
                     {D("42000"), D("0.08")});
        c_->Ejecutar("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico, PosX, PosY, IdCliente, SwExterior, "
                     "Capacidad) VALUES (65546, 2, 'TERRAZA GRANDE', 600, 2700, 0, 1, 8)");
    }
    void TearDown() override {
        if (c_) c_->Ejecutar("DELETE FROM puntoVenta_Mesa WHERE Id = 65546");
        comun::VariablesVendora().IdUsuario = QStringLiteral("2");
        BaseEstacion::TearDown();
    }
};

TEST_P(EstacionIds, ElPlatoYLaMesaSonLosElegidos) {
    // Table 10 has an order of its own not yet sent to the kitchen.
    const long long otra = Cuenta(10);
    const long long otraLínea = Línea(otra, 5, "1", "28000");

    comun::VariablesVendora().IdUsuario = "2";
    vendora::P_Venta_EstacionPedidos p;
    p.AbrirPunto(false);
    p.resize(1280, 800);
    p.show();
    p.FrmUsuarios()->hide();
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* n = dynamic_cast<vendora::SubNPersonas*>(&d)) {
            n->Escribir(QStringLiteral("4"));
            n->Validar();
        }
    });
    p.SeleccionarMesa("65546", "0", "", "TERRAZA GRANDE", "2");
    p.AgregarRegistro("1", "65539", 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    ASSERT_NE(cuenta, otra);
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {cuenta}), 65546);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 1);
    EXPECT_EQ(Número("SELECT IdProducto FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 65539);
    // The line carries the dish's own consumption tax and price.
    EXPECT_EQ(Valor("SELECT ICO_Porcentaje FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), D("0.08"));
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {otra}), 1);
    EXPECT_EQ(p.Factura()->CantidadRegistros(), 1);
    EXPECT_TRUE(pruebas::GuardarImagen(p.grab().toImage(), QStringLiteral("estacion_ids_grandes.png")));

    // Leaving with Yes cancels what did not reach the kitchen, on this table only.
    diálogos_->respuestas.push_back(plataforma::Sí);
    p.Operación(6);
    EXPECT_EQ(p.MesaActual(), "0");
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 0);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE Número = ?", {otraLínea}), 1);
    EXPECT_TRUE(p.close());
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EstacionIds);

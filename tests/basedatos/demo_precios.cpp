// The demo restaurant's settings, its menu and what its accounts charge agree:
// a menu said to include the tax charges its prices as they are; a menu before
// tax charges each dish's tax on top. The floor tile and the account show the
// same amount.
#include "basedatos/basedatos.h"
#include "plataforma/procedimientos.h"
#include "soporte/bases_prueba.h"

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

class DemoPrecios : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

TEST_P(DemoPrecios, LoQueDiceElMenuEsLoQueSeCobra) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    const bool incluido =
        c->Consultar(QStringLiteral("SELECT SWIvaIncluido FROM OpcionesIniciales WHERE Id = 0")).Campo(0).Entero() == 1;
    const long long mesa = 2;  // a free table of the main salon
    ASSERT_EQ(c->Consultar(QStringLiteral("SELECT IdFactura FROM PuntoVentaEstadoMesaActual WHERE Id = ?"), {mesa})
                  .Campo(0)
                  .Entero(),
              0);
    // One of every dish and drink of the menu, as the waiter adds them.
    Registros menú = c->Consultar(QStringLiteral("SELECT IdProducto, PrecioVenta, IvaPorcentaje, ICO FROM Productos "
                                                 "WHERE ListaVentas = 1 ORDER BY IdProducto"));
    ASSERT_GT(menú.CantidadRegistros(), 0);
    Decimal precios, conImpuesto;
    long long cuenta = 0;
    for (; !menú.Fin(); menú.MoverSiguiente()) {
        const Decimal precio = menú.Campo(1).Decimal();
        const Decimal tasa = menú.Campo(3).Decimal() > Decimal() ? menú.Campo(3).Decimal() : menú.Campo(2).Decimal();
        precios = precios + precio;
        conImpuesto = conImpuesto + precio + precio * tasa;
        cuenta = c->LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                                        {{"@IdProducto", menú.Campo(0)},
                                         {"@IdMesa", Valor(mesa)},
                                         {"@IdUsuario", Valor(2)},
                                         {"@IdCierre", Valor(0)}})
                     .Salida(QStringLiteral("IdFactura"))
                     .Entero();
    }
    ASSERT_GT(cuenta, 0);
    Registros f = c->Consultar(
        QStringLiteral("SELECT f.TotalFactura, f.SaldoFactura, m.Debe, v.NetoFactura FROM Facturas f "
                       "JOIN PuntoVentaEstadoMesaActual m ON m.IdFactura = f.IdFactura "
                       "JOIN FacturasConsulta v ON v.IdFactura = f.IdFactura WHERE f.IdFactura = ?"),
        {cuenta});
    ASSERT_FALSE(f.Fin());
    // What is charged is what the settings say the menu's prices mean.
    EXPECT_EQ(f.Campo(0).Decimal(), incluido ? precios : conImpuesto)
        << "SWIvaIncluido " << incluido << ": menu " << precios.Texto().toStdString() << ", with tax "
        << conImpuesto.Texto().toStdString();
    // The tile, what the account owes and the ticket show one amount.
    EXPECT_EQ(f.Campo(1).Decimal(), f.Campo(0).Decimal());
    EXPECT_EQ(f.Campo(2).Decimal(), f.Campo(0).Decimal());
    EXPECT_EQ(f.Campo(3).Decimal(), f.Campo(0).Decimal());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, DemoPrecios);

}  // namespace

// The restaurant screen with a second workstation on the same database, on
// both engines: a pending order placed on a table whose account the other
// station paid meanwhile stays pending, says why, and goes to the table's new
// account at the next touch.
#include "restobar_soporte.h"
#include "piso_prueba.h"

#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/touch/factura_punto.h"

#include <QDate>

using namespace pruebas_restobar;

namespace {

class RestobarEstaciones : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        día_ = c_->InsertarDevolviendoId("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) "
                                         "VALUES (?, 2, 1, 0)",
                                         {QDate::currentDate()}, "IdCierre")
                   .Entero();
        otra_ = c_->motor() == plataforma::Motor::SQLite
                    ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                    : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    }
    void TearDown() override {
        otra_.reset();
        BaseRestobar::TearDown();
    }
    Decimal Debe(long long id) { return Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id}); }

    long long día_ = 0;
    std::shared_ptr<plataforma::Conexión> otra_;
    // Other forms shown modally (the reminder of the open day) close at once.
    baseria::ConductorModal conductor_{[](QDialog&) {}};
};

TEST_P(RestobarEstaciones, ElPedidoPendienteNoCaeEnLaCuentaQueOtraEstaciónPagó) {
    using V = plataforma::Valor;
    Ajuste(QStringLiteral("Alto_Mesas"), QString::fromLatin1(pruebas_piso::kAltoMesas));  // as a first run writes it
    auto p = std::make_unique<vendora::P_Venta_Restobar>();
    p->resize(1600, 900);
    p->show();
    ASSERT_TRUE(p->AbrirPunto(false));
    // The other station's table: a consumption-tax dish and a VAT-free drink.
    const int mesa = 3;
    long long cuenta = 0;
    for (int producto : {3, 6})
        cuenta = otra_->LlamarProcedimiento(
                          QStringLiteral("AgregarProductoRestaurante"),
                          {{"@IdProducto", V(producto)}, {"@IdCliente", V(2)}, {"@CantCliente", V(2)},
                           {"@IdMesa", V(mesa)}, {"@IdUsuario", V(2)}, {"@Observacion", V(QString())},
                           {"@IdCierre", V(día_)}, {"@ProductosDetalles", V(QString())},
                           {"@IdProductoOpc", V(0)}})
                     .Salida(QStringLiteral("IdFactura"))
                     .Entero();
    // This station's pending order.
    for (int producto : {1, 2})
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje, "
                     "ICO_Porcentaje, IdUsuario) SELECT 0, IdProducto, 1, PrecioVenta, IvaPorcentaje, ICO, 2 "
                     "FROM Productos WHERE IdProducto = ?",
                     {producto});
    p->Factura()->LLenarFactura(QStringLiteral("0"));
    ASSERT_EQ(p->Factura()->IdEstado_Factura(), 1);
    const long long líneas = Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});

    // The floor showed the account; the other station pays it; this one places the order there.
    const Decimal debe = Debe(cuenta);
    otra_->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                               {{"@IdEmpresa", V(0)}, {"@IdFactura", V(cuenta)}, {"@ValorPago", V(debe)},
                                {"@ValorPagado", V(debe)}, {"@IdCuenta", V(1)}, {"@IdUsuario", V(2)},
                                {"@IdCierre", V(día_)}, {"@IdResolucion", V(0)}});
    p->SeleccionarMesa(QString::number(mesa), QString::number(cuenta), QStringLiteral("2"), QStringLiteral("MESA 3"),
                       QStringLiteral("2"));
    EXPECT_TRUE(diálogos_->Mostró(vendora::kCuentaPagadaEnOtraEstación));
    EXPECT_EQ(Debe(cuenta), Decimal());
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), líneas);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = 2"), 2);
    EXPECT_EQ(p->Factura()->IdEstado_Factura(), 1);
    Foto(*p, "restobar_pedido_en_cuenta_pagada.png");

    // The floor read again shows the table free: the order opens its new account.
    p->SeleccionarMesa(QString::number(mesa), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("MESA 3"),
                       QStringLiteral("2"));
    const long long nueva =
        Número("SELECT MAX(IdFactura) FROM Facturas WHERE IdMesa = ? AND SwRegistrar = 0 AND IdEstado <> 2", {mesa});
    ASSERT_GT(nueva, cuenta);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {nueva}), 2);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = 2"), 0);
    EXPECT_GT(Debe(nueva), Decimal());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, RestobarEstaciones);

}  // namespace

// The point of sale's calls of the procedures: values pass as the caller gives
// them, and a refused call shows the database's message and answers empty.
#include "vendora/documentos/bdatos_funciones.h"

#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

namespace {

class LlamadasPuntoVenta : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
        comun::FijarConexiónCompartida(c_);
        comun::VariablesVendora().IdUsuario = QStringLiteral("2");
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario) VALUES (4, 2)"));
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(LlamadasPuntoVenta, UnaCuentaSeAbrePagaYDivideALoLargoDeLasLlamadas) {
    const QString cuenta = AgregarProductoPuntoVenta(3, 9, QStringLiteral("sin hielo"), 4, QString());
    ASSERT_FALSE(cuenta.isEmpty());
    EXPECT_EQ(AgregarProductoPuntoVenta(6, 9, QString(), 4, QStringLiteral("0")), cuenta);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT IdCliente FROM Facturas WHERE IdFactura = ?"), {cuenta}).Campo(0).Entero(),
              2);
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 1 WHERE IdProducto = 6 AND IdFactura = ?"), {cuenta});
    const QStringList división = Dividir_Factura(0, cuenta, 1, 4).split(u'|');
    ASSERT_EQ(división.size(), 3);
    // The lemonade moved: the tax and total given back are the new account's own,
    // consumption tax included.
    plataforma::Registros nueva = c_->Consultar(
        QStringLiteral("SELECT ValorICO + Impuesto, NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {división[0]});
    EXPECT_GT(nueva.Campo(0).Decimal(), plataforma::Decimal());
    EXPECT_EQ(plataforma::Decimal::Leer(división[1]), nueva.Campo(0).Decimal());
    EXPECT_EQ(plataforma::Decimal::Leer(división[2]), nueva.Campo(1).Decimal());
    // The demo's paid invoices are 1001 and 1002: the counter follows them.
    EXPECT_EQ(Factura_Consecutivo(0, división[0], QStringLiteral("0")), "1003");
    // The answer is the new cash receipt's id (the demo already has receipts).
    const QString recibo =
        c_->Consultar(QStringLiteral("SELECT COALESCE(MAX(IdPago), 0) + 1 FROM RecibosCaja")).Campo(0).Texto();
    // Paid at what it owes, with a note that leaves change; the amount with
    // either decimal mark.
    const plataforma::Decimal debe =
        c_->Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {cuenta}).Campo(0).Decimal();
    EXPECT_EQ(PuntoVenta_Pago(0, cuenta, debe.Texto().replace(u'.', u','),
                              (debe + *plataforma::Decimal::Leer(QStringLiteral("5000.5"))).Texto(), 1, 4,
                              QStringLiteral("0")),
              recibo);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {cuenta})
                  .Campo(0)
                  .Decimal(),
              plataforma::Decimal());
    EXPECT_TRUE(diálogos_->mensajes.empty());

    EXPECT_EQ(PuntoVenta_Pago(0, cuenta, QStringLiteral("32000"), QStringLiteral("32000"), 1, 4, QStringLiteral("0")), "");
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("ya está pagada")));
    EXPECT_EQ(AgregarProductoPuntoVenta(99, 9, QString(), 4, QString()), "");
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No existe el producto 99")));
    Ajuste_Caja(QStringLiteral("4"), 1);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 4")).Campo(0).Entero(), 1);
    Ajuste_Caja(QStringLiteral("4"), 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El día de caja 4 ya está cerrado")));
}

}  // namespace

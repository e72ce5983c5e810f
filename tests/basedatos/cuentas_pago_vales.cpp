// Meal vouchers are owed by the voucher company until it pays: the vouchers
// account posts to a receivable of its own in the demo, in a new company and in
// a database the previous program made (whose vouchers posted to the banks).
// And the invoice list names how an invoice was paid, both forms of a split
// payment. On both engines.
#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/basedatos.h"
#include "basedatos/empresa_vacia.h"
#include "basedatos/esquema.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

namespace {

using plataforma::Conexión;
using pruebas::MotorPrueba;

class CuentasVales : public ::testing::TestWithParam<MotorPrueba> {
protected:
    static QString Texto(Conexión& c, const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c.Consultar(sql, v);
        return r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).Texto();
    }
    static QString CuentaVales(Conexión& c) {
        return Texto(c, QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE SWFormaPago = 2"));
    }
};

TEST_P(CuentasVales, LosValesVanASuCuentaPorCobrar) {
    auto demo = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(demo);
    auto nueva = pruebas::BaseConEsquema(GetParam());
    ASSERT_TRUE(nueva);
    basedatos::CargarEmpresaVacía(*nueva, QStringLiteral("Empresa nueva"));
    for (Conexión* c : {demo.get(), nueva.get()}) {
        EXPECT_EQ(CuentaVales(*c), QStringLiteral("138095"));
        EXPECT_FALSE(Texto(*c, QStringLiteral("SELECT NombreCuenta FROM PUC WHERE Id = '138095'")).isEmpty());
        // Still no one's cash: the bank's account is not theirs.
        EXPECT_NE(CuentaVales(*c), Texto(*c, QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = 2")));
    }

    // As the previous program left it: the vouchers on the banks' account. The
    // upgrade moves them, says so once, and a second opening says nothing.
    demo->Ejecutar(QStringLiteral("UPDATE TablaCuentas SET CuentaCaja = '111005' WHERE SWFormaPago = 2"));
    const QStringList avisos = basedatos::ActualizarDeudasYPlantillas(*demo, basedatos::EsquemaEmpresa());
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("VALES: 138095"))) << avisos[0].toStdString();
    EXPECT_EQ(CuentaVales(*demo), QStringLiteral("138095"));
    for (const QString& a : basedatos::ActualizarDeudasYPlantillas(*demo, basedatos::EsquemaEmpresa()))
        EXPECT_FALSE(a.contains(QStringLiteral("VALES"))) << a.toStdString();
    // The banks keep theirs.
    EXPECT_EQ(Texto(*demo, QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = 2")), QStringLiteral("111005"));
}

// A paid invoice names the account of its receipts; one paid in two forms
// names both; one still owing reads "CRÉDITO".
TEST_P(CuentasVales, LaFormaDePagoNombraCadaFormaUsada) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    const QString pagada = QStringLiteral("2");
    plataforma::Registros l = c->Consultar(QStringLiteral(
        "SELECT d.Número, d.IdPago, d.Valor, k.NombreCuenta FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
        "JOIN TablaCuentas k ON k.IdCuenta = r.IdCuenta WHERE d.IdFactura = 2 AND d.SWNotaDébito = 0 ORDER BY d.Número"));
    ASSERT_FALSE(l.Fin());
    const QString primera = l.Campo(3).Texto();
    auto forma = [&] {
        return Texto(*c, QStringLiteral("SELECT FormaPago FROM FacturasConsulta WHERE IdFactura = ?"), {pagada.toLongLong()});
    };
    EXPECT_EQ(forma(), primera);
    // Part of it by card, on a line of the same receipt.
    const plataforma::Decimal tarjeta(5000);
    ASSERT_GT(l.Campo(2).Decimal(), tarjeta);
    c->Ejecutar(QStringLiteral("UPDATE Reciboscajadetalle SET Valor = ? WHERE Número = ?"),
                {l.Campo(2).Decimal() - tarjeta, l.Campo(0).Entero()});
    c->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, IdCuenta, SWNotaDébito) "
                               "VALUES (?, 2, 0, ?, 8, 0)"),
                {l.Campo(1).Entero(), tarjeta});
    QStringList nombres{primera, Texto(*c, QStringLiteral("SELECT NombreCuenta FROM TablaCuentas WHERE IdCuenta = 8"))};
    nombres.sort();
    EXPECT_EQ(forma(), nombres.join(QStringLiteral(" + ")));
    // The card's part taken back: it owes it, a credit sale.
    c->Ejecutar(QStringLiteral("DELETE FROM Reciboscajadetalle WHERE IdFactura = 2 AND IdCuenta = 8"));
    EXPECT_EQ(forma(), QStringLiteral("CRÉDITO"));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CuentasVales);

}  // namespace

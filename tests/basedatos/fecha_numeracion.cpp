// An invoice's legal date is the day it is numbered: an account opened on an
// earlier day and paid (or given its code for a pre-bill) today carries today's
// date where the printed invoice reads it, and keeps the moment it was opened.
#include "basedatos/basedatos.h"
#include "plataforma/procedimientos.h"
#include "soporte/bases_prueba.h"

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

class FechaNumeración : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

Valor Uno(Conexión& c, const QString& sql, const Valores& v = {}) {
    Registros r = c.Consultar(sql, v);
    return r.Fin() ? Valor() : r.Campo(0);
}

TEST_P(FechaNumeración, LaFacturaLlevaLaFechaEnQueSeNumera) {
    struct Caso {
        const char* nombre;
        bool pagar;  // else the code is asked for, as a pre-bill does
    };
    for (const Caso caso : {Caso{"pago", true}, Caso{"código de precuenta", false}}) {
        SCOPED_TRACE(caso.nombre);
        auto c = pruebas::BaseDemo(GetParam());
        SALTAR_SIN_MOTOR(c);
        const long long cuenta = 3;  // the demo's open table, with its dishes
        const long long usuario =
            Uno(*c, QStringLiteral("SELECT IdUsuario FROM Facturas WHERE IdFactura = ?"), {cuenta}).Entero();
        ASSERT_EQ(Uno(*c, QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {cuenta}).Texto(), "*");
        // Opened three days ago, in the evening.
        const QDate hoy = QDate::currentDate();
        const QDateTime abierta(hoy.addDays(-3), QTime(21, 30));
        c->Ejecutar(QStringLiteral("UPDATE Facturas SET FechaFactura = ?, FechaCierre = ? WHERE IdFactura = ?"),
                    {abierta.date(), abierta, cuenta});
        if (caso.pagar) {
            const Decimal debe =
                Uno(*c, QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {cuenta}).Decimal();
            ASSERT_GT(debe, Decimal());
            c->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(0)},
                                                                      {"@IdFactura", Valor(cuenta)},
                                                                      {"@ValorPago", Valor(debe)},
                                                                      {"@ValorPagado", Valor(debe)},
                                                                      {"@IdCuenta", Valor(1)},
                                                                      {"@IdUsuario", Valor(usuario)},
                                                                      {"@IdCierre", Valor(0)},
                                                                      {"@IdResolucion", Valor(0)}});
        } else {
            c->LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                   {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)}, {"@IdResolucion", Valor(0)}});
        }
        Registros f = c->Consultar(QStringLiteral("SELECT CódigoFactura, FechaFactura, FechaCierre FROM "
                                                  "ImpresiónFacturas WHERE IdFactura = ?"),
                                   {cuenta});
        ASSERT_FALSE(f.Fin());
        EXPECT_NE(f.Campo(0).Texto(), "*");
        EXPECT_EQ(f.Campo(1).Fecha(), hoy);
        EXPECT_EQ(f.Campo(2).FechaHora(), abierta);

        // Asking again for the code of a numbered invoice changes neither code nor date.
        c->Ejecutar(QStringLiteral("UPDATE Facturas SET FechaFactura = ? WHERE IdFactura = ?"), {hoy.addDays(-1), cuenta});
        c->LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                               {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuenta)}, {"@IdResolucion", Valor(0)}});
        EXPECT_EQ(Uno(*c, QStringLiteral("SELECT FechaFactura FROM Facturas WHERE IdFactura = ?"), {cuenta}).Fecha(),
                  hoy.addDays(-1));
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FechaNumeración);

}  // namespace

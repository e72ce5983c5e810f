// Each payment path killed midway in a child process (SIGKILL at a point inside
// its transaction), on both engines: afterwards the account is whole or untouched
// and the numbers taken by the killed payment are given again.
#include "pagos_base.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace pruebas_pagos;

// Forks the test process so that a payment can die for real: the child runs it on its own
// connection with a hook that kills it at a named point, while the parent waits and then reads the
// database through c_. The test walks a table of points, resetting the fixture for each, comparing
// the account before and after the kill, and finally running the same payment whole in the parent
// to see which numbers it takes.
class Interrupciones : public Pagos {
protected:
    // Runs `pago` in a child on its own connection to the same database, killed at
    // `punto`; answers whether the child was killed there.
    bool MatarEn(const std::string& punto, const std::function<void()>& pago) {
        // Read before the fork, so the child needs nothing from the inherited connection; one
        // database connection must not be used from two processes.
        const QString base = c_->NombreBaseDatos();
        const bool sqlite = c_->motor() == plataforma::Motor::SQLite;
        // Text still buffered would be copied into the child and could be written twice.
        std::fflush(nullptr);
        const pid_t hijo = fork();
        if (hijo == 0) {
            try {
                auto propia = sqlite ? plataforma::AbrirSQLite(base, false)
                                     : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(base));
                comun::FijarConexiónCompartida(propia);
                // SIGKILL cannot be caught, so no destructor or rollback runs in the child. The
                // hook is set in the child's memory only; the parent's later payment runs without
                // it.
                FijarGanchoInterrupción([punto](const char* p) {
                    if (punto == p) ::kill(::getpid(), SIGKILL);
                });
                pago();
            } catch (...) {
                // _exit skips the exit handlers and static destructors copied from the parent.
                // Codes 3 (exception) and 0 (point never reached) both make MatarEn answer false.
                _exit(3);
            }
            _exit(0);
        }
        int estado = 0;
        waitpid(hijo, &estado, 0);
        return WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
    }
};

TEST_P(Interrupciones, CadaCaminoDePagoMatadoQuedaEnteroOIntacto) {
    SALTAR_SIN_MOTOR(c_);
    const auto efectivo = [] {
        PagoCuenta p;
        p.idFactura = QStringLiteral("100");
        p.valorPago = Dec("8000");
        p.valorPagado = Dec("10000");
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    };
    const auto abono = [] {
        AbonoCuenta a;
        a.idFactura = QStringLiteral("100");
        a.idCuenta = 1;
        a.valor = Dec("3000");
        a.idCierre = QStringLiteral("1");
        RegistrarAbonoCuenta(a);
    };
    // Split payment: 5000 by bank leaves 3000 of the 8000 for cash, and 5000 + 3000 is
    // valorPagado.
    const auto crédito = [] {
        PagoCrédito p;
        p.idFactura = QStringLiteral("100");
        p.idCliente = QStringLiteral("20");
        p.idCierre = QStringLiteral("1");
        p.cuentaBanco = 3;
        p.cuentaEfectivo = 1;
        p.banco.push_back({Dec("8000"), Dec("5000"), Decimal(), QString(), QStringLiteral("100"), 0});
        p.efectivo.push_back({Dec("3000"), Dec("3000"), Decimal(), QString(), QStringLiteral("100"), 0});
        p.valorPagado = Dec("8000");
        RegistrarPagoCrédito(p);
    };
    const auto deudas = [] { PagarFacturasCliente(QStringLiteral("20"), QStringLiteral("1"), {QStringLiteral("100")}); };
    const auto delivery = [] { PagarPedidosDelivery(QStringLiteral("30"), QStringLiteral("1"), {QStringLiteral("100")}); };
    struct Caso {
        const char* punto;
        std::function<void()> pago;
        bool registrada;  // the account starts registered (a debt)
    } casos[] = {
        {"pago.cliente", efectivo, false},    {"pago.recibo", efectivo, false},
        {"abono.numero", abono, false},       {"abono.recibo", abono, false},          {"abono.linea", abono, false},
        {"abono.fin", abono, false},          {"credito.borrado", crédito, false},     {"credito.banco", crédito, false},
        {"credito.efectivo", crédito, false}, {"credito.fin", crédito, false},         {"deudas.recibo", deudas, true},
        {"deudas.linea", deudas, true},       {"deudas.fin", deudas, true},            {"delivery.recibo", delivery, false},
        {"delivery.linea", delivery, false},  {"delivery.fin", delivery, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.punto);
        // Run again for each row: the zero counts and the first number 1 below need data no
        // earlier row has touched.
        SetUp();
        // Client 20 and dispatcher 30 are the ones deudas and delivery pay for.
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = 20, IdDespachado = 30, SwRegistrar = ? WHERE "
                                    "IdFactura = 100"),
                     {caso.registrada ? 1 : 0});
        const QString antes = Estado(100);
        // Stops here if the child was not killed, since its payment may then be complete.
        ASSERT_TRUE(MatarEn(caso.punto, caso.pago));
        EXPECT_EQ(Estado(100), antes);
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
        EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle")), 0);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
        // The same payment whole: the first numbers.
        caso.pago();
        EXPECT_EQ(Texto(QStringLiteral("SELECT min(CódigoRecibo) FROM RecibosCaja")).toInt(), 1);
        // A row that starts registered ends with "*", not a number; the others take invoice number
        // 1.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = 100")),
                  caso.registrada ? QStringLiteral("*") : QStringLiteral("1"));
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Interrupciones);

}  // namespace

// The touch payment screen on both engines: amounts and counters, cash, other
// forms, credit and deposits with the procedure's arguments as written, the
// electronic limit, the split, interrupted payments, and invoice numbering.
#include "pagos_base.h"

#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/estacion/propina.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/registro_pagos.h"
#include "vendora/pagos/sub_abonos_factura.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <stdexcept>

namespace {

using namespace pruebas_pagos;

// Answers the payment-form dialog with a button (index of Cmd), or leaves it by its
// title bar (-1), and the customer dialog with a fixed customer.
struct Guion {
    int botón = 0;
    QString cliente = QStringLiteral("0");
    int formas = 0;
};

// Fixture for the payment screen's tests. A test scripts the dialogs with Conducir, opens the
// screen with Abrir, types cash, clicks a command, and then reads back what reached the database
// through Estado and Recibo. Tests that loop over cases call SetUp again by hand, so a case does
// not start from what the one before it wrote.
class Cobro : public Pagos {
protected:
    // Both lambdas keep g by reference, so the Guion has to be declared before the returned driver
    // and stay alive while dialogs can open. The caller holds the driver in a local for the length
    // of the payment; the customer opener stays in cliente_.
    std::unique_ptr<baseria::ConductorModal> Conducir(Guion& g) {
        // The old opener is dropped before the new one is built. With a plain assignment the new
        // object would be constructed first and the old one destroyed after it, under the same
        // screen name.
        cliente_.reset();
        cliente_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("SubClienteDocumento"),
                                                              [&g](const QStringList&) { return g.cliente; });
        return std::make_unique<baseria::ConductorModal>([&g](QDialog& d) {
            // Dialogs of another type are left alone here: the customer dialog is answered by the
            // opener above.
            if (auto* f = dynamic_cast<SubAbonosFactura*>(&d)) {
                ++g.formas;
                // Operación(0) is the way out without choosing; BotonesDeLaFormaDePago shows that
                // it gives "-2".
                if (g.botón < 0) f->Operación(0);
                else f->ClickCmd(g.botón);
            }
        });
    }
    // Opens the screen on an account, by default number 100, which owes 8000. The check inside is
    // an EXPECT because the ASSERT macros need a function that returns void; a failed Preparar is
    // therefore reported and the screen is still returned.
    std::unique_ptr<CerrarCuenta4> Abrir(int id = 100, const char* propina = "0") {
        auto f = std::make_unique<CerrarCuenta4>();
        EXPECT_TRUE(f->Preparar(QString::number(id), QStringLiteral("14/12/2026"), QStringLiteral("1"),
                                QStringLiteral("0"), QString::fromLatin1(propina)));
        return f;
    }
    // The highest detail number comes first, so after two deposits this gives the later one. The
    // fields are, in order, account, Debe, Valor and Concepto, as in 1, 8000, 8000, "PAGO FACTURA
    // # 1"; with no receipt the list is empty, and callers test for that.
    QStringList Recibo() {
        return Fila(QStringLiteral("SELECT r.IdCuenta, d.Debe, d.Valor, d.Concepto FROM RecibosCaja r JOIN "
                                   "Reciboscajadetalle d ON d.IdPago = r.IdPago ORDER BY d.Número DESC"));
    }
    // A member and not a local of Conducir, because the opener has to outlive that call: the
    // customer dialog opens later, during ClickOperación.
    std::unique_ptr<baseria::AbridorTemporal> cliente_;
};

// One screen goes through a series of touches that build on each other, so the steps cannot be
// reordered or run alone.
TEST_P(Cobro, ImportesYContadoresDelEfectivo) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = 500, ValorPropina = 1000 WHERE IdFactura = 100"));
    auto f = Abrir(100);
    // Total = the account's tip + net before tip (8000 - 500).
    EXPECT_EQ(f->Total(), Dec("8500"));
    // Labels are addressed by index: 0 is the total, 8 the discounts and 6 the tip. PantallaTactil
    // checks the remaining amounts with the same numbering.
    EXPECT_EQ(f->TextoEtiqueta(0), pagos::Pesos(Dec("8500")));
    EXPECT_EQ(f->TextoEtiqueta(8), pagos::Pesos(Dec("500")));
    EXPECT_EQ(f->TextoEtiqueta(6), pagos::Pesos(Dec("1000")));
    EXPECT_EQ(f->IdCliente(), QStringLiteral("2"));  // customer 0 pays as the generic customer
    // The change is the cash less 8500, and is negative while money is missing: 2000 gives -6500.
    // The fifth step tells typed cash from counted cash: after typing 20000, touching the 50 coin
    // gives 50050, the counted 50000 plus 50, and not 20050.
    struct Paso {
        const char* qué;
        std::function<void()> hacer;
        const char* efectivo;
        const char* cambio;
    } pasos[] = {
        {"un contador en 0 no cambia", [&] { f->ClickContador(0); }, "0", "-8500"},
        {"billete de 1000 y moneda de 1000", [&] { f->ClickImagen(6); f->ClickImagen(8); }, "2000", "-6500"},
        {"50000 en billetes", [&] { f->ClickContador(6); f->ClickContador(8); f->ClickImagen(1); }, "50000", "41500"},
        {"lo tecleado reemplaza", [&] { f->EfectivoTecleado(QStringLiteral("20000")); }, "20000", "11500"},
        {"un toque vuelve a los contadores", [&] { f->ClickImagen(11); }, "50050", "41550"},
        {"restar un contador", [&] { f->ClickContador(11); }, "50000", "41500"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.qué);
        p.hacer();
        EXPECT_EQ(f->EfectivoActual(), Dec(p.efectivo));
        EXPECT_EQ(f->Cambio(), Dec(p.cambio));
        EXPECT_EQ(f->TextoEtiqueta(2), pagos::Pesos(Dec(p.cambio)));
    }
    // One 50000 note is still counted: typing an amount replaced the cash shown but did not clear
    // the counters. The 1000 note went back to 0 when it was subtracted.
    EXPECT_EQ(f->Contador(1), 1);
    EXPECT_EQ(f->Contador(6), 0);
    // "DESCUENTOS" never changes anything; Esc closes with "0".
    f->ClickOperación(3);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Descuento deshabilitado")));
    // sendEvent delivers the key before it returns, so the checks that follow can run without an
    // event loop. The screen object belongs to f and can still be read once it is closed.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &esc);
    EXPECT_TRUE(f->Cerrada());
    EXPECT_EQ(f->Resultado(), QStringLiteral("0"));
    // The four parts are the registered flag, the invoice code, the customer and the amount paid.
    // "*" is the code of an account that has no number yet.
    EXPECT_EQ(Estado(100), QStringLiteral("0|*|0|0"));
}

// Runs the same account of 8000 through cash and the other forms, and compares the returned text,
// the account, the receipt, the message and the printing for each case.
TEST_P(Cobro, PagosPorFormaConSusArgumentosYResultado) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        // False clicks command 0, plain cash; true clicks command 1, which opens the form dialog.
        // The button index matters only in the second case.
        bool otros;
        int botón;
        const char* efectivo;
        // Customer 2 is the generic customer that stands in for customer 0, so credit with that
        // answer is refused, while 20 is accepted as a real one.
        const char* cliente;  // answer of the customer dialog
        // Cash puts the change before the bar: 10000 - 8000 gives 2000. Card, transfer and
        // courtesy put the amount charged there, so a transfer of 9000 gives 8000 first and the
        // 1000 left over after DEV. Credit gives "|0", and a refused or cancelled payment a plain
        // "0".
        QString resultado;
        const char* estado;        // SwRegistrar|code|customer|ValorPagado
        // The first part is the account the money goes to: 1 for cash, 3 for the transfer, 8 for
        // the card and 7 for courtesy. The value is what was charged, so the surplus of a larger
        // payment does not show here. Credit's down payment goes to account 1, and credit without
        // one writes no receipt.
        const char* recibo;        // IdCuenta|Debe|Valor, empty: none
        const char* mensaje;
    } casos[] = {
        {"efectivo exacto", false, 0, "8000", "0", QStringLiteral("0|DEV  ") + pagos::PesosDecimal(Dec("0")),
         "1|1|0|8000", "1|8000|8000", nullptr},
        {"efectivo con cambio", false, 0, "10000", "0", QStringLiteral("2000|DEV  ") + pagos::PesosDecimal(Dec("2000")),
         "1|1|0|8000", "1|8000|8000", nullptr},
        {"efectivo corto", false, 0, "5000", "0", "0", "0|*|0|0", "", "El valor pagado no cubre el total de la deuda"},
        {"sin efectivo", false, 0, "0", "0", "0", "0|*|0|0", "", "El valor pagado no cubre el total de la deuda"},
        {"tarjeta", true, 2, "8000", "0", QStringLiteral("8000|DEV  ") + pagos::PesosDecimal(Dec("0")), "1|1|0|8000",
         "8|8000|8000", nullptr},
        {"transferencia con sobrante", true, 1, "9000", "0",
         QStringLiteral("8000|DEV  ") + pagos::PesosDecimal(Dec("1000")), "1|1|0|8000", "3|8000|8000", nullptr},
        {"efectivo por otros pagos", true, 0, "8000", "0", QStringLiteral("0|DEV  ") + pagos::PesosDecimal(Dec("0")),
         "1|1|0|8000", "1|8000|8000", nullptr},
        {"cortesía pide cliente", true, 3, "8000", "20", QStringLiteral("8000|DEV  ") + pagos::PesosDecimal(Dec("0")),
         "1|1|20|8000", "7|8000|8000", nullptr},
        {"crédito a un cliente con abono", true, 4, "2000", "20", "|0", "1|1|20|2000", "1|2000|2000", nullptr},
        {"crédito sin cliente", true, 4, "1", "2", "0", "0|*|0|0", "",
         "No se puede crear una pago a crédito sin información del cliente"},
        // A registered customer may take the whole account on credit.
        {"crédito sin abono", true, 4, "0", "20", "|0", "1|1|20|0", "", nullptr},
        {"cancelado", true, -1, "8000", "0", "0", "0|*|0|0", "", "Se canceló el pago"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The test framework has already run SetUp once before the body. Running it again puts
        // account 100 back to unpaid and empties the list of printouts, which the last check of
        // the loop compares as a whole.
        SetUp();
        Guion g{caso.botón, QString::fromLatin1(caso.cliente)};
        auto conductor = Conducir(g);
        auto f = Abrir();
        f->EfectivoTecleado(QString::fromLatin1(caso.efectivo));
        f->ClickOperación(caso.otros ? 1 : 0);
        EXPECT_EQ(f->Resultado(), caso.resultado);
        EXPECT_EQ(Estado(100), QString::fromLatin1(caso.estado));
        const QStringList r = Recibo();
        // An empty list joins into an empty string, so the cases without a receipt match ""
        // without a branch of their own.
        EXPECT_EQ(r.mid(0, 3).join(u'|'), QString::fromLatin1(caso.recibo));
        if (!r.isEmpty()) {
            // A credit sale's money is a deposit of the account.
            EXPECT_EQ(r.value(3), caso.otros && caso.botón == 4 ? QStringLiteral("Abono cuenta # 1")
                                                                : QStringLiteral("PAGO FACTURA # 1"));
        }
        if (caso.mensaje) {
            // The messages carry accents and are read as UTF-8; fromLatin1 would spoil a text such
            // as "Se canceló el pago". The values in the other columns are plain ASCII.
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(caso.mensaje)));
        }
        // A refused or cancelled command keeps the screen open and prints nothing.
        const bool pagado = QString::fromLatin1(caso.estado).startsWith(u'1');
        // The registered flag decides what to expect. A credit sale counts as paid here even with
        // 0 received, since it registers the account and closes the screen.
        EXPECT_EQ(f->Cerrada(), pagado);
        // Comparing the whole list also catches an invoice printed twice.
        EXPECT_EQ(impresiones_, pagado ? QStringList{QStringLiteral("23:100:Imprimir factura")} : QStringList{});
    }
}

// Deposits go through command 2. Unlike cash, a deposit may be smaller than the balance, and what
// exceeds the balance is not recorded.
TEST_P(Cobro, AbonosDe3000Y10000SobreUnSaldoDe8000) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* efectivo;
        const char* valor;
        // A deposit of 3000 already gives the account its code 1 but leaves it unregistered; 10000
        // is cut to the 8000 owed, which settles and registers it.
        const char* estado;
        const char* debe;
    } casos[] = {{"3000", "3000", "0|1|0|3000", "5000"}, {"10000", "8000", "1|1|0|8000", "0"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.efectivo);
        SetUp();
        Guion g{0};
        auto conductor = Conducir(g);
        auto f = Abrir();
        f->EfectivoTecleado(QString::fromLatin1(caso.efectivo));
        f->ClickOperación(2);
        // The result is "0" for a deposit that was taken, the same text a refused payment gives,
        // so success has to be read from the closed screen and the database.
        EXPECT_EQ(f->Resultado(), QStringLiteral("0"));
        EXPECT_TRUE(f->Cerrada());
        EXPECT_EQ(Estado(100), QString::fromLatin1(caso.estado));
        // The single argument fills both %1 marks: Debe and Valor of a deposit are the same
        // amount.
        EXPECT_EQ(Recibo().join(u'|'),
                  QStringLiteral("1|%1|%1|Abono cuenta # 1").arg(QString::fromLatin1(caso.valor)));
        EXPECT_EQ(Dec(caso.debe), Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 100")).Decimal());
    }
    // A second deposit reads what was paid and cannot go over the balance.
    SetUp();
    // No SetUp separates the two deposits that follow, because the second needs the first one's
    // 3000 in the database.
    Guion g{0};
    auto conductor = Conducir(g);
    auto f = Abrir();
    f->EfectivoTecleado(QStringLiteral("3000"));
    f->ClickOperación(2);
    auto f2 = Abrir();
    EXPECT_EQ(f2->Pagado(), Dec("3000"));
    f2->EfectivoTecleado(QStringLiteral("5000"));
    f2->ClickOperación(2);
    // 3000 + 5000 reaches 8000, so the second deposit registers the account. The code is still 1:
    // the number given by the first deposit is kept.
    EXPECT_EQ(Estado(100), QStringLiteral("1|1|0|8000"));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 2);
    // Leaving the form dialog is no payment form.
    SetUp();
    Guion sale{-1};
    auto c2 = Conducir(sale);
    auto f3 = Abrir();
    f3->EfectivoTecleado(QStringLiteral("3000"));
    f3->ClickOperación(2);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Se canceló el pago de cuenta")));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
}

// The order matters from start to end: the second account expects FE501 because the first one took
// FE500, so there is no SetUp in between.
TEST_P(Cobro, LimiteElectronicoYClienteQueReporta) {
    SALTAR_SIN_MOTOR(c_);
    // Resolution 40 starts at 500 with its prefix switched on, which is where FE500 comes from.
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (Id, IdEmpresa, SwPersonal, SwActiva, SwFactura, "
                                "CodigoInicio, Prefijo, SwPrefijo) VALUES (40, 7, 0, 1, 1, 500, 'FE', 1)"));
    // The resolution and the limit are set before the screen opens. The limit of 5000 is below the
    // 8000 of account 100, so paying it brings up the question.
    Ajuste("IdResolucionElectronica", QStringLiteral("40"));
    Ajuste("ValorFacturaElectronica", QStringLiteral("5000"));
    Guion g{0, QStringLiteral("20")};
    auto conductor = Conducir(g);
    // No: nothing is written.
    diálogos_->respuestas = {plataforma::No};
    auto f = Abrir();
    f->EfectivoTecleado(QStringLiteral("8000"));
    f->ClickOperación(0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El valor de la factura excede el limite para factura pos, se debe de "
                                                 "crear una factura electronica, ¿Desea continuar?")));
    EXPECT_EQ(Estado(100), QStringLiteral("0|*|0|0"));
    EXPECT_FALSE(f->Cerrada());
    // Yes: the customer chosen and the electronic resolution.
    diálogos_->respuestas = {plataforma::Sí};
    // The click is repeated on the same screen without typing again: answering No kept the 8000
    // entered.
    f->ClickOperación(0);
    EXPECT_EQ(Estado(100), QStringLiteral("1|FE500|20|8000"));
    // A customer who reports switches the resolution at opening; the limit 0 is off.
    Ajuste("ValorFacturaElectronica", QStringLiteral("0"));
    // A line of the account is product, quantity and price. The last argument is the customer, 21,
    // who has to be on the account before Abrir because the resolution is chosen at opening.
    Cuenta(101, {{1, "1", "8000"}}, 21);
    auto f2 = Abrir(101);
    EXPECT_EQ(f2->Resolución(), 40);
    f2->EfectivoTecleado(QStringLiteral("8000"));
    f2->ClickOperación(0);
    // The customer is still 21 although the scripted dialog would answer 20, so the account's own
    // customer was used.
    EXPECT_EQ(Estado(101), QStringLiteral("1|FE501|21|8000"));
}

// The situation changes while the screen is already open, so the payment itself has to notice it;
// what was read at opening is out of date by then.
TEST_P(Cobro, DiaCerradoAjenoOPagoDeOtroEquipoNoSeRegistran) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        const char* mensaje;
        bool cierra = false;  // nothing is left to pay: the screen closes
    } casos[] = {
        {"día cerrado", [] { Globales().idCierre = QStringLiteral("3"); }, "El día de caja ya se cerró."},
        {"día de otro usuario", [] { Globales().idCierre = QStringLiteral("2"); }, "El día de caja 2 es de otro usuario."},
        // Another workstation pays it through the payment procedure (it numbers,
        // registers and posts the account).
        {"pagada en otro equipo",
         [&] {
             c_->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                     {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(100)},
                                      {"@ValorPago", Valor(Dec("8000"))}, {"@ValorPagado", Valor(Dec("8000"))},
                                      {"@IdCuenta", Valor(1)}, {"@IdUsuario", Valor(5)}, {"@IdCierre", Valor(0)},
                                      {"@IdResolucion", Valor(0)}});
         },
         "La factura 100 ya está pagada.", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        auto f = Abrir();
        // Runs after Abrir on purpose. Done earlier, the screen would open on the new situation
        // and the check at payment time would not be exercised.
        caso.preparar();
        f->EfectivoTecleado(QStringLiteral("8000"));
        f->ClickOperación(0);
        EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(caso.mensaje)));
        EXPECT_EQ(f->Cerrada(), caso.cierra);
        // Only the other workstation's payment is written.
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), caso.cierra ? 1 : 0);
        // The code is compared only for the refused cases: the other workstation's payment gives
        // the account a number of its own.
        if (!caso.cierra) {
            EXPECT_EQ(Texto(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = 100")), QStringLiteral("*"));
        }
        // Holds for the account paid elsewhere too: this screen did not charge it and so prints no
        // invoice.
        EXPECT_TRUE(impresiones_.isEmpty());
    }
}

TEST_P(Cobro, DividirEscribeLasCantidadesYRecargaLaCuentaNueva) {
    SALTAR_SIN_MOTOR(c_);
    // One dish at 8000 and three drinks at 4000 make the 20000 expected below.
    Cuenta(101, {{1, "1", "8000"}, {2, "3", "4000"}}, 20);
    auto f = Abrir(101);
    EXPECT_EQ(f->Total(), Dec("20000"));
    // Nothing marked: refused, nothing changes.
    f->ClickOperación(4);
    // The split is made by row, so the test stops here if the two lines were not loaded.
    ASSERT_EQ(f->MS->CantidadRegistros(), 2);
    f->Dividir();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No tienen información para ajustar")));
    EXPECT_EQ(f->IdFactura(), QStringLiteral("101"));
    // Two of the three lemonades, and more than there are of the dish (cut back).
    f->MS->MS()->FijarCelda(1, 2);
    // Two drinks at 4000 will make a new account of 8000 and leave 20000 - 8000 = 12000 on the old
    // one.
    f->MS->Save_Fields(QStringLiteral("CantAjuste"), Valor(Dec("2")));
    // The quantity has to be saved to the account's detail rows, where the next query looks for
    // it, before Dividir is called.
    ASSERT_TRUE(f->MS->GrabarRegistros());
    EXPECT_EQ(Uno(QStringLiteral("SELECT CantAjuste FROM FacturasDetalles WHERE IdFactura = 101 AND IdProducto = 2"))
                  .Decimal(),
              Dec("2"));
    f->Dividir();
    // Dividir moves the screen on to the new account, so the total, the cash and the payment below
    // belong to that one and no longer to 101.
    const QString nueva = f->IdFactura();
    EXPECT_NE(nueva, QStringLiteral("101"));
    EXPECT_EQ(f->Total(), Dec("8000"));  // the new invoice's own amount
    EXPECT_TRUE(f->FrmFondo->isHidden());
    f->EfectivoTecleado(QStringLiteral("8000"));
    f->ClickOperación(0);
    // The new account inherits customer 20 and takes number 1; account 101 stays open, without a
    // number.
    EXPECT_EQ(Estado(nueva.toInt()), QStringLiteral("1|1|20|8000"));
    EXPECT_EQ(Estado(101), QStringLiteral("0|*|20|0"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 101")).Decimal(), Dec("12000"));
}

// Interrupted anywhere, a payment leaves the account as it was and its number
// unused: the next payment takes number 1.
TEST_P(Cobro, UnPagoInterrumpidoNoDejaNadaNiGastaElNumero) {
    SALTAR_SIN_MOTOR(c_);
    // A type of its own makes EXPECT_THROW fail if something other than the planned interruption
    // is thrown.
    struct Interrupción : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct Caso {
        const char* punto;
        int comando;  // 0 cash, 2 deposit
    } casos[] = {{"pago.cliente", 0},  {"pago.recibo", 0}, {"abono.cliente", 2}, {"abono.numero", 2},
                 {"abono.recibo", 2}, {"abono.linea", 2}, {"abono.fin", 2}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.punto);
        SetUp();
        Guion g{0};
        auto conductor = Conducir(g);
        // Copied into a std::string so that the hook compares text. Two const char pointers would
        // be compared by address.
        const std::string punto = caso.punto;
        FijarGanchoInterrupción([punto](const char* p) {
            if (punto == p) throw Interrupción(p);
        });
        auto f = Abrir();
        f->EfectivoTecleado(QStringLiteral("3000"));
        // Cash must cover the 8000 or it is refused with a message before it is interrupted; a
        // deposit can stay at 3000. The second amount replaces the first.
        if (caso.comando == 0) f->EfectivoTecleado(QStringLiteral("8000"));
        EXPECT_THROW(f->ClickOperación(caso.comando), Interrupción);
        EXPECT_EQ(Estado(100), QStringLiteral("0|*|0|0"));
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
        EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle")), 0);
        // The hook has to be removed before the retry, which would otherwise be interrupted at the
        // same point.
        FijarGanchoInterrupción({});
        auto f2 = Abrir();
        f2->EfectivoTecleado(QStringLiteral("8000"));
        f2->ClickOperación(0);
        EXPECT_EQ(Estado(100), QStringLiteral("1|1|0|8000"));
        // The receipt's number is checked as well as the invoice's: the interrupted attempt must
        // not have used up either of them.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CódigoRecibo FROM RecibosCaja")).toInt(), 1);
    }
}

// The dialog is driven directly, without the payment screen. Its results are what the screen works
// from: 3, 8 and 7 are the accounts seen in the receipts of
// PagosPorFormaConSusArgumentosYResultado, and -1 is credit.
TEST_P(Cobro, BotonesDeLaFormaDePago) {
    SALTAR_SIN_MOTOR(c_);
    const char* esperados[6] = {"0", "3", "8", "7", "-1", "11"};
    for (int i = 0; i < 6; ++i) {
        SubAbonosFactura f;
        f.Preparar(QStringLiteral("Pagos"));
        f.ClickCmd(i);
        EXPECT_EQ(f.Resultado(), QString::fromLatin1(esperados[i])) << i;
    }
    SubAbonosFactura barra;
    barra.Preparar(QStringLiteral("Abonos"));
    barra.Operación(0);
    // Leaving gives -2 and not -1, because -1 already means credit. Mixing them up would turn a
    // cancelled dialog into a credit sale.
    EXPECT_EQ(barra.Resultado(), QStringLiteral("-2"));
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_F10}) {
        SubAbonosFactura f;
        f.Preparar(QStringLiteral("Pagos"));
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &e);
        EXPECT_EQ(f.Resultado(), QStringLiteral("-2"));
    }
}

TEST_P(Cobro, NumeracionDesdeLaResolucion) {
    SALTAR_SIN_MOTOR(c_);
    // The placeholders are, in order, Id, IdContacto, SwPersonal, CodigoInicio, Prefijo and
    // SwPrefijo; the company is fixed at 7.
    const QString resolución = QStringLiteral(
        "INSERT INTO FacturasResoluciones (Id, IdEmpresa, IdContacto, SwPersonal, SwActiva, SwFactura, CodigoInicio, "
        "Prefijo, SwPrefijo) VALUES (?, 7, ?, ?, 1, 1, ?, ?, ?)");
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        int cliente;
        const char* electrónica;
        // The code returned is the prefix, if switched on, and the next number: after PV124 comes
        // PV125, not the resolution's start of 1. It is empty when no number is given, either
        // because the account has one or because its resolution does not exist.
        const char* código;
        // FA07 followed by the number in eight digits, so 1000 gives FA0700001000. The
        // resolution's prefix does not enter here. An empty string means the column is not
        // checked.
        const char* numeración;
    } casos[] = {
        {"ya numerada",
         [&] { c_->Ejecutar(QStringLiteral("UPDATE Facturas SET CódigoFactura = '77' WHERE IdFactura = 100")); }, 0, "0",
         "", ""},
        {"primera de la resolución", [&] { c_->Ejecutar(resolución, {4, 0, 0, 1000, "", 0}); }, 0, "0", "1000",
         "FA0700001000"},
        {"prefijo después de la 124",
         [&] {
             c_->Ejecutar(resolución, {3, 5, 1, 1, "PV", 1});
             c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion, "
                                         "SwRegistrar) VALUES ('FA0700000124', 'PV124', 7, 3, 1)"));
         },
         0, "0", "PV125", "FA0700000125"},
        {"cliente que reporta", [&] { c_->Ejecutar(resolución, {9, 0, 0, 50, "FE", 1}); }, 21, "9", "FE50",
         "FA0700000050"},
        {"resolución inexistente", [&] { c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdResolucion = 66 WHERE "
                                                                     "IdFactura = 100")); },
         0, "0", "", "*"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ? WHERE IdFactura = 100"), {caso.cliente});
        caso.preparar();
        EXPECT_EQ(AsignarNumeraciónFactura(QStringLiteral("100"), QString::fromLatin1(caso.electrónica)),
                  QString::fromLatin1(caso.código));
        // Looks at the first character, so the case of the already numbered account skips the
        // query.
        if (*caso.numeración) {
            EXPECT_EQ(Texto(QStringLiteral("SELECT Numeración FROM Facturas WHERE IdFactura = 100")),
                      QString::fromLatin1(caso.numeración));
        }
    }
    // This message belongs to the missing resolution, the last case of the table, and is looked
    // for once the loop has ended.
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No existe la resolución de numeración 66: la factura no se numeró.")));
}

TEST_P(Cobro, PantallaTactil) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(101);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET Porcentaje = 0.1, ValorPropina = 2963 WHERE IdFactura = 101"));
    auto f = Abrir(101);
    f->ClickImagen(1);
    f->ClickImagen(7);
    // The amounts shown are the account's and add up to its total.
    const QStringList a = Fila(QStringLiteral("SELECT TotalBruto, DescuentoAntesIVA + DescuentoGlobal, ValorICO, Impuesto, "
                                              "ValorPropina, NetoFactura FROM FacturasConsulta WHERE IdFactura = 101"));
    // Stops the test before a is indexed, since a missing row would give a shorter list.
    ASSERT_EQ(a.size(), 6);
    // Pairs the columns of the query with their labels by position: gross with 4, discounts with
    // 8, ICO with 3, tax with 5, tip with 6 and net with 0. Changing the order of the query means
    // changing this list.
    const int etiquetas[6] = {4, 8, 3, 5, 6, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f->TextoEtiqueta(etiquetas[i]), pagos::Pesos(Dec(a[i].toLatin1()))) << i;
    // Gross less discounts, plus ICO, tax and tip, has to give the net amount exactly.
    EXPECT_EQ(Dec(a[0].toLatin1()) - Dec(a[1].toLatin1()) + Dec(a[2].toLatin1()) + Dec(a[3].toLatin1()) +
                  Dec(a[4].toLatin1()),
              Dec(a[5].toLatin1()));
    const QImage img = f->grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(img, QStringLiteral("pagos_cerrar_cuenta4.png")));
    // The value of the 100000 note is drawn whole: its first characters ("$ 1")
    // stand in the left third of the note, in white.
    auto* nota = f->findChild<QLabel*>(QStringLiteral("Img0"));
    ASSERT_NE(nota, nullptr);
    const QImage dibujo = nota->pixmap().toImage();
    const int blancos = pruebas::ContarPíxeles(
        dibujo, [](QRgb p) { return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235; },
        QRect(0, 0, dibujo.width() / 3, dibujo.height()));
    EXPECT_GT(blancos, 20);
}

namespace {
// The row of the split grid that holds a product.
int FilaProducto(telarin::GridEditable* g, int producto) {
    const telarin::FilasEditables* r = g->Registros();
    const int campo = r->ÍndiceCampo(QStringLiteral("IdProducto"));
    for (int i = 0; i < r->CantidadRegistros(); ++i)
        if (r->ValorEn(i, campo).Entero() == producto) return i;
    // Callers must rule out -1 before using the result as a row of the grid.
    return -1;
}
}  // namespace

// The touch payment's cash box clicked into (at its left edge, before the 0 it
// shows) takes the amount typed as the money received: 50000, not 500000; the
// account paid with it keeps its worth and gives the change.
TEST_P(Cobro, ElEfectivoTecleadoTrasUnClicReemplazaElCero) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(101);
    auto f = Abrir(101);
    f->show();
    f->activateWindow();
    // Without an active window the box cannot take the focus, and the keys typed below would not
    // be a fair test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    telarin::TextBox* efectivo = f->Txt[1];
    ASSERT_EQ(efectivo->Text().Decimal(), Decimal());
    // The click goes to the viewport, the child that receives mouse events inside the text field,
    // while the focus and the keys belong to the field itself.
    QWidget* área = efectivo->CampoTexto()->viewport();
    QTest::mouseClick(área, Qt::LeftButton, {}, QPoint(2, área->height() / 2));
    ASSERT_TRUE(efectivo->CampoTexto()->hasFocus());
    QTest::keyClicks(efectivo->CampoTexto(), QStringLiteral("50000"));
    efectivo->CampoTexto()->clearFocus();  // leaving the box takes its value
    EXPECT_EQ(f->EfectivoActual(), Dec("50000"));
    EXPECT_EQ(f->Cambio(), Dec("50000") - f->Total());
    f->ClickOperación(0);
    // The receipts add up to the account's total and not to the 50000 handed over; the difference
    // was given back as change.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdFactura = 101")).Decimal(), f->Total());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 101")).Decimal(), Decimal());
}

// The split panel follows what the waiter types: each line's quantity left and
// what moves to the new account and stays on this one, in the amounts the
// account views give once the split is made (taxes, line discount, the global
// discount and the tip staying behind).
TEST_P(Cobro, LaDivisionRecalculaAlTeclearUnaCantidad) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(101, 20);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET Porcentaje = 0.1, ValorPropina = 2963 WHERE IdFactura = 101"));
    // Read before anything is split: it is the fixed sum that the two halves must keep adding up
    // to.
    const Decimal debe = Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 101")).Decimal();
    auto f = Abrir(101);
    f->resize(f->size());
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->ClickOperación(4);
    ASSERT_EQ(f->MS->CantidadRegistros(), 2);
    auto* mueve = f->findChild<QLabel*>(QStringLiteral("LblDivision0"));
    auto* queda = f->findChild<QLabel*>(QStringLiteral("LblDivision1"));
    ASSERT_TRUE(mueve && queda);
    // With no quantity marked, nothing moves and the whole debt stays on this account.
    EXPECT_EQ(f->ValorDivisión(), Decimal());
    EXPECT_EQ(queda->text(), pagos::Pesos(debe));
    // The rows are found by product, so the test does not depend on the order in which the grid
    // lists the lines.
    const int plato = FilaProducto(f->MS, 1), bebida = FilaProducto(f->MS, 2);
    ASSERT_GE(plato, 0);
    ASSERT_GE(bebida, 0);
    // One dish typed on the keys; more drinks than there are, set in the cell
    // (cut back to the three there are).
    struct Paso {
        const char* qué;
        int fila;
        const char* teclas;
        bool teclado;
        // There are two dishes, so moving one leaves 1. Asking for five of the three drinks moves
        // three and leaves 0, not -2.
        const char* saldoLínea;  // the line's quantity that stays
    } pasos[] = {
        {"un plato con el teclado", plato, "1", true, "1"},
        {"cinco bebidas en la celda", bebida, "5", false, "0"},
    };
    // Starts at zero and follows the amount after each step, so a step that does not raise what
    // moves to the new account fails.
    Decimal anterior;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.qué);
        f->MS->MS()->FijarCelda(p.fila, 2);
        if (p.teclado) {
            // The keys go to whichever widget took the focus when the cell was selected, as they
            // would for a person typing.
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            // Selects what the cell holds, so the digit replaces the quantity instead of being
            // added to it.
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, QString::fromLatin1(p.teclas));
            QTest::keyClick(foco, Qt::Key_Return);
        } else {
            // The other route in: the editor's text is set directly and the grid is told to move
            // on, with no key events involved.
            f->MS->Txt()->setText(Valor(QString::fromLatin1(p.teclas)));
            f->MS->TeclaMovimiento(QStringLiteral("13"));
        }
        EXPECT_EQ(pagos::Importe(f->MS->CeldaValor(p.fila, 3)), Dec(p.saldoLínea));
        EXPECT_GT(f->ValorDivisión(), anterior);
        // The two halves must give the original debt to the last decimal, so rounding cannot
        // create or lose money between them.
        EXPECT_EQ(f->ValorDivisión() + f->SaldoDivisión(), debe);
        EXPECT_EQ(mueve->text(), pagos::Pesos(f->ValorDivisión()));
        EXPECT_EQ(queda->text(), pagos::Pesos(f->SaldoDivisión()));
        anterior = f->ValorDivisión();
    }
    ASSERT_TRUE(pruebas::GuardarImagen(f->grab().toImage(), QStringLiteral("pagos_cerrar_cuenta4_dividir.png")));
    // Kept before Dividir, which moves the screen to the new account; the stored amounts are then
    // compared with what the panel had promised.
    const Decimal mostrado = f->ValorDivisión(), saldo = f->SaldoDivisión();
    f->Dividir();
    const QString nueva = f->IdFactura();
    ASSERT_NE(nueva, QStringLiteral("101"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {nueva.toLongLong()})
                  .Decimal(),
              mostrado);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 101")).Decimal(), saldo);
    EXPECT_EQ(f->Total(), mostrado);
    f->hide();
}

// Calls RegistrarAbonoCuenta directly, because the screen cuts a deposit to the balance and would
// not let 9000 through against 8000.
TEST_P(Cobro, UnAbonoMayorQueElSaldoSeRechaza) {
    SALTAR_SIN_MOTOR(c_);
    AbonoCuenta a;
    a.idFactura = QStringLiteral("100");
    a.idCuenta = 1;
    a.valor = Dec("9000");
    a.idCierre = QStringLiteral("1");
    // Written out instead of using EXPECT_THROW because the message has to be read too. Its
    // beginning is enough, so what follows the sentence may differ.
    try {
        RegistrarAbonoCuenta(a);
        ADD_FAILURE() << "el abono pasó";
    } catch (const plataforma::ErrorBaseDatos& e) {
        EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("El abono (9000) es mayor que el saldo de la cuenta (8000)")));
    }
    // The account has no code either: the refused deposit did not leave a number behind.
    EXPECT_EQ(Estado(100), QStringLiteral("0|*|0|0"));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
}

// Paid through the payment road, an account owes nothing whatever the option
// and the tip dialog: the tip asked, or written at the pre-bill, is charged
// with the rest; option 1 asks none.
TEST_P(Cobro, UnaCuentaPagadaNoQuedaDebiendoLaPropina) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        const char* opción;
        const char* preguntar;   // the workstation's "MostrarPropina"
        const char* precuenta;   // the tip the pre-bill wrote; nullptr: none
        bool sí;                 // the answer in the tip dialog
        int preguntas;           // how many times the tip dialog opened
        // Answering NO gives 0 even when the pre-bill had written 2963, so a refusal removes that
        // tip. Without a question the pre-bill's tip stays and is charged.
        const char* propina;     // the tip left on the account; "*": some tip
    } casos[] = {
        {"opción 1 con el diálogo encendido no pregunta", "1", "1", nullptr, true, 0, "0"},
        {"opción 1 cobra la propina de la precuenta", "1", "1", "2963", true, 0, "2963"},
        {"opción 2 pregunta y cobra", "2", "1", nullptr, true, 1, "*"},
        {"opción 4 responde NO", "4", "1", "2963", false, 1, "0"},
        {"opción 2 sin diálogo cobra la de la precuenta", "2", "", "2963", true, 0, "2963"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        CuentaConImpuestos(101);
        if (caso.precuenta)
            c_->Ejecutar(QStringLiteral("UPDATE Facturas SET Porcentaje = 0.1, ValorPropina = ? WHERE IdFactura = 101"),
                         {Dec(caso.precuenta)});
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QString::fromLatin1(caso.opción);
        Ajuste("MostrarPropina", QString::fromLatin1(caso.preguntar));
        // The real tip and payment screens are put under their names, so CobrarFactura opens them
        // itself and the driver below answers them.
        baseria::AbridorTemporal propina(QStringLiteral("SubPropina"), [](const QStringList& a) {
            return vendora::SubPropina::Abrir(a.value(0), a.value(1));
        });
        baseria::AbridorTemporal pago(QStringLiteral("CerrarCuenta4"), [](const QStringList& a) {
            return CerrarCuenta4::Nuevo(a.value(0), a.value(1), a.value(2), a.value(3), a.value(4), a.value(5));
        });
        int preguntas = 0;
        // Declared after preguntas, which it holds by reference, so it is destroyed before the
        // counter is.
        baseria::ConductorModal conductor([&](QDialog& d) {
            if (auto* p = dynamic_cast<vendora::SubPropina*>(&d)) {
                ++preguntas;
                p->Cmd(caso.sí ? 1 : 0);
            } else if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
                // The total is read when the payment screen appears, after the tip has been
                // settled, so the cash covers the tip as well.
                f->EfectivoTecleado(f->Total().Texto());
                f->ClickOperación(0);
            }
        });
        // This amount is taken before the tip dialog and may be lower than what is finally
        // charged; the checks below therefore read the account again.
        const QString neto = Texto(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = 101"));
        EXPECT_FALSE(CobrarFactura(QStringLiteral("101"), QStringLiteral("14/12/2026"), neto, QStringLiteral("0"),
                                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7"))
                         .isEmpty());
        EXPECT_EQ(preguntas, caso.preguntas);
        const QStringList cuenta = Fila(QStringLiteral("SELECT Debe, NetoFactura, ValorPropina, SWRegistrar FROM "
                                                       "FacturasConsulta WHERE IdFactura = 101"));
        ASSERT_EQ(cuenta.size(), 4);
        EXPECT_EQ(Dec(cuenta[0].toLatin1()), Decimal());
        EXPECT_EQ(cuenta[3], QStringLiteral("1"));
        // What was charged is the whole account, its tip included.
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdFactura = 101")).Decimal(),
                  Dec(cuenta[1].toLatin1()));
        if (QLatin1String(caso.propina) == "*") EXPECT_GT(Dec(cuenta[2].toLatin1()), Decimal());
        else EXPECT_EQ(Dec(cuenta[2].toLatin1()), Dec(caso.propina));
    }
    // Clears the setting so that the last case's value is not left behind.
    Ajuste("MostrarPropina", QString());
}

// The screens registered by name answer the payment road and the cash day.
TEST_P(Cobro, LasPantallasRegistradasAtiendenElCobroYElDia) {
    SALTAR_SIN_MOTOR(c_);
    RegistrarPantallasPagos();
    // Removes the registered names when the test ends, also if a check stops it early. A name that
    // RegistrarPantallasPagos adds has to be listed here too, or it would outlive this test.
    struct Quitar {
        ~Quitar() {
            for (const char* n : {"CerrarCuenta0", "CerrarCuenta3", "CerrarCuenta4", "CerrarCuenta2", "SubCambiarCuenta",
                                  "SubAbonosFactura", "BaseCaja", "ResumenCaja", "SubInformesCierre", "AnularFactura",
                                  "SubAutorizacionDescuento", "EjecutarFunciónMenú", "ConsultaBúsqueda",
                                  "AsignarNumeraciónFactura", "DeudasClientesFrm", "LiquidacióndeliveryPagosFrm",
                                  "ResumenCaja_old", "ResumenCaja_Departamentos", "LiquidarDelivery"})
                baseria::QuitarAbridor(QString::fromUtf8(n));
        }
    } quitar;
    comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("1");
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
            f->EfectivoTecleado(QStringLiteral("10000"));
            f->ClickOperación(0);
        }
    });
    EXPECT_EQ(CobrarFactura(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("0"),
                            QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("7")),
              QStringLiteral("2000|DEV  ") + pagos::PesosDecimal(Dec("2000")));
    EXPECT_EQ(Estado(100), QStringLiteral("1|1|0|8000"));
    // Account 100 was numbered by the payment above, so the answer is an empty text.
    // AbrirPorNombre returns an optional, and one without a value would not equal QString(), so
    // this also shows that the name was found.
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("AsignarNumeraciónFactura"), {QStringLiteral("100"), QString()}),
              QString());
    const QStringList búsqueda =
        baseria::AbrirPorNombre(QStringLiteral("ConsultaBúsqueda"), {QStringLiteral("4"), QStringLiteral("1")})
            .value_or(QString())
            .split(QStringLiteral("¦"));
    // value(1) gives an empty string if the answer has fewer parts, so a screen that did not
    // respond fails the comparison instead of reading past the list.
    EXPECT_EQ(búsqueda.value(1), QStringLiteral("%1%"));
}

// Supplies the parameter for the TEST_P cases, which have nothing to run with until the suite is
// instantiated.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Cobro);

}  // namespace

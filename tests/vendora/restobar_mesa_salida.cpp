// The restaurant screen on the demo company, on both engines, with the real
// payment screen and a second workstation on the same database: every way out
// of the payment screen without paying gives back a table that can pay and
// leave; "Salir" on a table asks before cancelling dishes not yet sent and
// takes only this workstation's; the ticket follows the table when the other
// workstation paid its account; the add-ons window closed adds nothing; the
// line dialog's "Cambiar mesa" opens the move, which Escape leaves.
#include "restobar_soporte.h"
#include "piso_prueba.h"

#include "plataforma/importe_tecleado.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/mesas/mesas.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/barras_piso.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/estacion/precio.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <functional>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

// These numbers serve twice: CmdOperación takes them to find the button on the bar, and Operación
// takes them to run its command. CaraDeMesa and the tests that press the buttons depend on both
// uses agreeing.
constexpr int kPagarCuenta = 12, kSalirMesa = 7;

// Each test drives one screen while otra_ plays the second workstation through stored procedures
// on its own connection. Checks read the database as well as the screen, so a ticket that looks
// right over wrong rows still fails.
class MesaSalida : public BaseRestobar {
protected:
    // One test calls this again before each of its cases, on top of the framework's own call.
    // Everything here is therefore assigned afresh, never accumulated, and the day must exist
    // before Pantalla opens the screen. When the base leaves c_ null the rest is skipped, because
    // both the day and the second connection are derived from it.
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        día_ = c_->InsertarDevolviendoId("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) "
                                         "VALUES (?, 2, 1, 0)",
                                         {QDate::currentDate()}, "IdCierre")
                   .Entero();
        // Opened by database name instead of sharing c_, so the second workstation has a
        // connection of its own to the same data on either engine.
        otra_ = c_->motor() == plataforma::Motor::SQLite
                    ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                    : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
        Ajuste(QStringLiteral("Alto_Mesas"), QString::fromLatin1(pruebas_piso::kAltoMesas));
    }
    void TearDown() override {
        // Released first, so that the base's own cleanup runs with no second connection of this
        // fixture still held on the database.
        otra_.reset();
        BaseRestobar::TearDown();
    }
    // Returns the screen already shown and opened, owned by the caller; a loop that keeps it in a
    // local gets a new one each round. The check is EXPECT because a gtest ASSERT cannot be used
    // in a function that returns a value, so a failed opening is recorded and the test goes on.
    std::unique_ptr<P_Venta_Restobar> Pantalla() {
        auto p = std::make_unique<P_Venta_Restobar>();
        p->resize(1600, 900);
        p->show();
        EXPECT_TRUE(p->AbrirPunto(false));
        return p;
    }
    // The other workstation adds a dish to a table; the account's id.
    long long OtraAgrega(int mesa, int producto) {
        using V = plataforma::Valor;
        // The procedure decides which account takes the dish, and its IdFactura output tells which
        // one it was: a second call on a table with an open account joins that account, while a
        // call after the account was paid starts another. The user is 2, as in the cash day, so
        // the two workstations are not told apart by user.
        return otra_
            ->LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                                  {{"@IdProducto", V(producto)}, {"@IdCliente", V(2)}, {"@CantCliente", V(2)},
                                   {"@IdMesa", V(mesa)}, {"@IdUsuario", V(2)}, {"@Observacion", V(QString())},
                                   {"@IdCierre", V(día_)}, {"@ProductosDetalles", V(QString())},
                                   {"@IdProductoOpc", V(0)}})
            .Salida(QStringLiteral("IdFactura"))
            .Entero();
    }
    void OtraPaga(long long cuenta) {
        using V = plataforma::Valor;
        // The debt is read just before paying and passed both as the amount to pay and as the
        // amount received, so the account is settled exactly and Debe gives zero afterwards.
        const Decimal debe = Debe(cuenta);
        otra_->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                   {{"@IdEmpresa", V(0)}, {"@IdFactura", V(cuenta)}, {"@ValorPago", V(debe)},
                                    {"@ValorPagado", V(debe)}, {"@IdCuenta", V(1)}, {"@IdUsuario", V(2)},
                                    {"@IdCierre", V(día_)}, {"@IdResolucion", V(0)}});
    }
    Decimal Debe(long long id) { return Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id}); }
    long long Líneas(long long cuenta) {
        return Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});
    }
    // Tells the table view from the floor by two buttons of the bar. Qt reports a child as visible
    // only when its ancestors are too, so this needs a shown screen and is also false once the
    // screen has closed.
    static bool CaraDeMesa(P_Venta_Restobar& p) {
        return p.BarrT()->CmdOperación(kPagarCuenta)->isVisible() && p.BarrT()->CmdOperación(kSalirMesa)->isVisible();
    }

    // Id of the cash day inserted by SetUp. Both procedures of the other workstation receive it as
    // @IdCierre, so its orders and payments belong to that same day.
    long long día_ = 0;
    std::shared_ptr<plataforma::Conexión> otra_;
    // Other forms shown modally (the reminder of the open day) close at once.
    baseria::ConductorModal conductor_{[](QDialog&) {}};
};

// The cases share the database and table 6. Each one leaves the payment screen without paying,
// checks the table, and then really pays; that last payment frees the table, so the next case
// starts with a new account.
TEST_P(MesaSalida, CadaSalidaDelPagoSinPagarVuelveAUnaMesaQuePuedePagarYSalir) {
    struct Caso {
        const char* nombre;
        std::function<void(CerrarCuenta4&)> salir;
        bool otraAgrega;  // the other workstation adds a dish while the screen is open
    } casos[] = {
        {"botón de cierre", [](CerrarCuenta4& f) { f.Operación(0); }, false},
        {"Escape", [](CerrarCuenta4& f) {
             // Qt has a focus widget only in the active window, so the window is activated first.
             // The key goes to the control that holds the focus, as a real press would, and to the
             // dialog itself when none does.
             QApplication::setActiveWindow(&f);
             QWidget* w = QApplication::focusWidget();
             QTest::keyClick(w ? w : &f, Qt::Key_Escape);
         }, false},
        {"Escape en la división", [](CerrarCuenta4& f) {
             f.ClickOperación(4);
             QApplication::setActiveWindow(&f);
             // The focused widget is looked up again for each press, because the first Escape can
             // change which control has the focus.
             for (int i = 0; i < 2; ++i) {
                 QWidget* w = QApplication::focusWidget();
                 QTest::keyClick(w ? w : &f, Qt::Key_Escape);
             }
         }, false},
        {"rechazo por otra estación", [](CerrarCuenta4& f) {
             // By now the other workstation has added its dish, but Total still gives the amount
             // the screen was opened with. Paying that amount is refused and the screen stays
             // open, so Operación(0) is needed to close it.
             f.EfectivoTecleado(plataforma::TextoTecleable(f.Total()));
             f.ClickOperación(0);
             f.Operación(0);
         }, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        auto p = Pantalla();
        // Tiles count from zero: Cmd(5) is table 6, as Cmd(1) is table 2. A free table has no
        // account until its first dish, which is why the id is read only after the dishes are
        // added.
        emit p->Salones(p->SalónActual())->Cmd(5)->Click();  // MESA 6, free
        ASSERT_EQ(p->MesaActual(), QStringLiteral("6"));
        for (int producto : {3, 6}) emit p->LstProductos()->AgregarRegistro(QString(), QString::number(producto), 0);
        const long long cuenta = p->IdFactura().toLongLong();
        ASSERT_GT(cuenta, 0);
        ASSERT_TRUE(CaraDeMesa(*p));
        int pantallas = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<CerrarCuenta4*>(&d);
            // Other modal forms can reach this handler too; only the payment screen is counted and
            // acted on.
            if (!f) return;
            ++pantallas;
            // Added while the payment screen is already open, so the account in the database
            // outgrows the total on the screen. Added earlier, the dish would simply be part of
            // the total and nothing would be refused.
            if (k.otraAgrega) OtraAgrega(6, 6);
            k.salir(*f);
        });
        p->Operación(kPagarCuenta);
        EXPECT_EQ(pantallas, 1);
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 0);
        // Back on the table, with its account read again.
        EXPECT_EQ(p->MesaActual(), QStringLiteral("6"));
        EXPECT_EQ(p->IdFactura().toLongLong(), cuenta);
        EXPECT_TRUE(CaraDeMesa(*p));
        // Compares the ticket with the database, not with a fixed number: 2 lines in the plain
        // cases, and 3 when the other workstation added one, which shows that the account was read
        // again and not just redisplayed.
        EXPECT_EQ(p->Factura()->CantidadRegistros(), Líneas(cuenta));
        // No way out, the one through the split included, may leave an adjusted quantity behind on
        // the lines.
        EXPECT_EQ(Número("SELECT COALESCE(SUM(CantAjuste), 0) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 0);
        if (k.otraAgrega) {
            EXPECT_EQ(Líneas(cuenta), 3);
            const QString dice = QStringLiteral("La cuenta cambió en otra estación: ahora debe %1 y el pago era por ")
                                     .arg(pagos::Pesos(Debe(cuenta)));
            bool dicho = false;
            // Only the start of the message is compared, up to the amount now owed; the amount of
            // the refused payment follows it and is not checked.
            for (const auto& m : diálogos_->mensajes) dicho = dicho || m.texto.startsWith(dice);
            EXPECT_TRUE(dicho) << dice.toStdString();
        }
        // The QByteArray makes this a comparison of text, not of pointers, and it matches the
        // plain "Escape" case only.
        if (QByteArray(k.nombre) == "Escape") {
            const QImage barra = p->BarrT()->grab().toImage();
            Foto(*p, "restobar_pago_cerrado_vuelve_a_la_mesa.png");
            // The "Pagar cuenta" button is drawn on the bar, not the floor's buttons.
            const QRect b = p->BarrT()->CmdOperación(kPagarCuenta)->geometry();
            ASSERT_TRUE(barra.rect().contains(b));
            // Compares the button's centre with a point 3 pixels to its left at the same height,
            // which lies outside the button. Equal colours would mean that the button counts as
            // visible but was not painted.
            EXPECT_NE(barra.pixelColor(b.center()), barra.pixelColor(QPoint(b.left() - 3, b.center().y())));
        }
        // It pays again and leaves, and the screen then closes.
        baseria::ConductorModal paga([&](QDialog& d) {
            if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
                // The screen was opened anew, so Total now includes a dish added by the other
                // workstation, and the payment that was refused before goes through.
                f->EfectivoTecleado(plataforma::TextoTecleable(f->Total()));
                f->ClickOperación(0);
            }
        });
        p->Operación(kPagarCuenta);
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 1);
        EXPECT_EQ(Debe(cuenta), Decimal());
        EXPECT_EQ(p->MesaActual(), QStringLiteral("0"));
        EXPECT_FALSE(CaraDeMesa(*p));
        // "Salir" on the floor asks, No by default: No stays, Yes leaves.
        for (plataforma::Respuesta r : {plataforma::No, plataforma::Sí}) {
            // The messages are cleared each round so that exactly one question is counted. No has
            // to be tried before Yes, because Yes closes the screen and leaves nothing to ask
            // again.
            diálogos_->Limpiar();
            diálogos_->respuestas = {r};
            p->Operación(0);
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("¿Desea salir del programa?"));
            EXPECT_NE(diálogos_->mensajes[0].estilo & plataforma::SegundoBotón, 0);
            EXPECT_EQ(p->isVisible(), r == plataforma::No);
        }
    }
}

// The other workstation opens the account with product 3, then this one adds its own dishes. With
// {6, 1} the account has 3 lines but the question counts 2; Yes leaves 1 line, No leaves all 3,
// and dishes already sent leave all 3 without a question.
TEST_P(MesaSalida, SalirPreguntaYCancelaSoloLoQueEstaEstacionNoEnvio) {
    // A consumption-tax dish of the other workstation, and this one's two.
    struct Caso {
        const char* nombre;
        plataforma::Respuesta respuesta;
        bool enviado;  // this workstation's dishes went to the kitchen first
        std::vector<int> productos;
        const char* pregunta;
    } casos[] = {
        {"no", plataforma::No, false, {6, 1}, "Hay 2 productos sin enviar a cocina. ¿Cancelar el pedido?"},
        {"sí", plataforma::Sí, false, {6, 1}, "Hay 2 productos sin enviar a cocina. ¿Cancelar el pedido?"},
        {"uno", plataforma::Sí, false, {6}, "Hay 1 producto sin enviar a cocina. ¿Cancelar el pedido?"},
        {"enviados", plataforma::Sí, true, {6, 1}, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Prepares the fixture again for each case, since the cases leave different orders behind
        // on table 4. The screen of the previous round is already destroyed at this point.
        SetUp();
        diálogos_->Limpiar();
        const long long cuenta = OtraAgrega(4, 3);
        auto p = Pantalla();
        // The table already has an account, so its id is passed in and the dishes that follow join
        // it instead of opening another.
        p->SeleccionarMesa(QStringLiteral("4"), QString::number(cuenta), QStringLiteral("2"), QStringLiteral("MESA 4"),
                           QStringLiteral("2"));
        for (int producto : k.productos) emit p->LstProductos()->AgregarRegistro(QString(), QString::number(producto), 0);
        ASSERT_EQ(p->IdFactura().toLongLong(), cuenta);
        const int líneas = 1 + int(k.productos.size());
        ASSERT_EQ(Líneas(cuenta), líneas);
        if (k.enviado) {
            p->Operación(10);  // "Confirmar pedido": everything goes to the kitchen
            // Confirming the order returns the screen to the floor, so the table has to be chosen
            // again before there is anything to leave.
            p->SeleccionarMesa(QStringLiteral("4"), QString::number(cuenta), QStringLiteral("2"),
                               QStringLiteral("MESA 4"), QStringLiteral("2"));
        }
        // Kept from before leaving, to show that cancelling this workstation's lines does not
        // alter the price of the line that stays.
        const Decimal precioOtra = Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 3",
                                         {cuenta});
        diálogos_->respuestas = {k.respuesta};
        p->Operación(kSalirMesa);
        const QString pregunta = QString::fromUtf8(k.pregunta);
        EXPECT_EQ(diálogos_->Mostró(pregunta), !k.enviado);
        if (!k.enviado) {
            // No is the default answer: an Enter keeps the order.
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_NE(diálogos_->mensajes.back().estilo & plataforma::SegundoBotón, 0);
        }
        if (k.respuesta == plataforma::No) {
            EXPECT_EQ(p->MesaActual(), QStringLiteral("4"));
            EXPECT_TRUE(CaraDeMesa(*p));
            EXPECT_EQ(Líneas(cuenta), líneas);
            continue;
        }
        EXPECT_EQ(p->MesaActual(), QStringLiteral("0"));
        // The other workstation's dish stays, with its amount; this one's unsent dishes go.
        EXPECT_EQ(Líneas(cuenta), k.enviado ? líneas : 1);
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 3", {cuenta}), 1);
        EXPECT_EQ(Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 3", {cuenta}),
                  precioOtra);
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 0);
    }
}

// Two ways of finding out that the account was paid elsewhere: first the timer's tick, then adding
// a dish before any tick has come. In both the waiter stays on table 3.
TEST_P(MesaSalida, LaTicketSigueALaMesaCuandoOtraEstacionPagoLaCuenta) {
    const long long cuenta = OtraAgrega(3, 3);
    OtraAgrega(3, 6);
    auto p = Pantalla();
    p->SeleccionarMesa(QStringLiteral("3"), QString::number(cuenta), QStringLiteral("2"), QStringLiteral("MESA 3"),
                       QStringLiteral("2"));
    ASSERT_EQ(p->Factura()->CantidadRegistros(), 2);
    OtraPaga(cuenta);
    // The screen's tick finds the account paid: the ticket no longer shows it.
    p->TmrMesasListas_Timer();
    EXPECT_EQ(p->IdFactura(), QStringLiteral("0"));
    EXPECT_EQ(p->Factura()->CantidadRegistros(), 0);
    EXPECT_EQ(p->MesaActual(), QStringLiteral("3"));
    EXPECT_TRUE(CaraDeMesa(*p));

    // Shown again (the tick not come yet) and paid elsewhere once more: a dish
    // added opens the table's new account, and the ticket shows that one.
    const long long segunda = OtraAgrega(3, 1);
    p->SeleccionarMesa(QStringLiteral("3"), QString::number(segunda), QStringLiteral("2"), QStringLiteral("MESA 3"),
                       QStringLiteral("2"));
    // No tick is run after this payment, so the screen still holds the paid account's id when the
    // dish is added.
    OtraPaga(segunda);
    emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("6"), 0);
    const long long nueva = p->IdFactura().toLongLong();
    // A greater id proves that the dish did not go to the paid account. One ticket row and one
    // database line then show that nothing of the old account was carried over.
    EXPECT_GT(nueva, segunda);
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {nueva}), 3);
    EXPECT_EQ(p->Factura()->CantidadRegistros(), 1);
    EXPECT_EQ(Líneas(nueva), 1);
    EXPECT_EQ(p->BarrT()->CuentaActual().toLongLong(), nueva);
    // A dish wrongly added to the paid account would make it owe money again.
    EXPECT_EQ(Debe(segunda), Decimal());
    Foto(*p, "restobar_ticket_cuenta_nueva.png");
}

TEST_P(MesaSalida, LasAdicionesCerradasNoAgreganNadaYEnterEnLaNotaGraba) {
    struct Caso {
        const char* nombre;
        std::function<void(vendora::SubAdiciones&)> hacer;
        int agregadas;
    } casos[] = {
        {"botón de cierre", [](vendora::SubAdiciones& a) { a.Operación(0); }, 0},
        {"Escape", [](vendora::SubAdiciones& a) {
             QApplication::setActiveWindow(&a);
             QWidget* w = QApplication::focusWidget();
             QTest::keyClick(w ? w : &a, Qt::Key_Escape);
         }, 0},
        {"Enter en la nota", [](vendora::SubAdiciones& a) {
             a.Preparación(1);
             QApplication::setActiveWindow(&a);
             QLineEdit* nota = a.findChild<QLineEdit*>(QStringLiteral("Txt"));
             // Inside a lambda a failed ASSERT leaves only the lambda, not the test; the checks on
             // the number of lines still run afterwards.
             ASSERT_NE(nota, nullptr);
             nota->setFocus();
             QTest::keyClicks(nota, QStringLiteral("sin sal"));
             QTest::keyClick(nota, Qt::Key_Return);
         }, 1},
    };
    auto p = Pantalla();
    emit p->Salones(p->SalónActual())->Cmd(1)->Click();  // MESA 2
    // Opens the account with an ordinary dish, so that a closed add-ons window is measured against
    // an account that already exists.
    emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("6"), 0);
    const long long cuenta = p->IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        int ventanas = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            if (auto* a = dynamic_cast<vendora::SubAdiciones*>(&d)) {
                ++ventanas;
                k.hacer(*a);
            }
        });
        // Counted again in each case because all of them add to the same account and the last one
        // does add a line.
        const long long antes = Líneas(cuenta);
        // The last argument, 1, sends the dish through the add-ons window; the dishes added with 0
        // go straight to the account.
        emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("4"), 1);  // the steak, with its doneness
        EXPECT_EQ(ventanas, 1);
        EXPECT_EQ(Líneas(cuenta), antes + k.agregadas);
        EXPECT_EQ(p->Factura()->CantidadRegistros(), Líneas(cuenta));
        if (k.agregadas) {
            // One line must hold both the chosen preparation and the typed text, in that order.
            EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 4 AND "
                             "Nota LIKE 'TERMINO MEDIO%sin sal'",
                             {cuenta}),
                      1);
        }
    }
}

TEST_P(MesaSalida, CambiarMesaDelDialogoDeLineaAbreElCambioYEscapeLoDeja) {
    auto p = Pantalla();
    emit p->Salones(p->SalónActual())->Cmd(2)->Click();  // MESA 3
    emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("6"), 0);
    const long long cuenta = p->IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    int líneas = 0, cambios = 0;
    // One handler serves both windows, told apart by their type: the line dialog asks for the
    // move, and the move dialog is left with Escape. The two counters show that each appeared
    // exactly once.
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* l = dynamic_cast<vendora::SubCambiarPrecio2*>(&d)) {
            ++líneas;
            l->CambiarMesa();
        } else if (auto* m = dynamic_cast<vendora::SubCambiarMesa*>(&d)) {
            ++cambios;
            Foto(*m, "restobar_cambiar_mesa_desde_linea.png");
            QApplication::setActiveWindow(m);
            QWidget* w = QApplication::focusWidget();
            QTest::keyClick(w ? w : m, Qt::Key_Escape);
            EXPECT_TRUE(m->Cerrado());
        }
    });
    p->Factura()->DobleClicLinea();
    EXPECT_EQ(líneas, 1);
    EXPECT_EQ(cambios, 1);
    // Nothing moved: the account is still on its table, and so is the waiter.
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {cuenta}), 3);
    EXPECT_EQ(p->MesaActual(), QStringLiteral("3"));
    EXPECT_TRUE(CaraDeMesa(*p));
    EXPECT_EQ(p->IdFactura().toLongLong(), cuenta);
    EXPECT_EQ(p->Factura()->CantidadRegistros(), 1);
}

// Escape leaves the line dialog with the focus on any of its controls: a box,
// a key of the keypad, a button.
TEST_P(MesaSalida, EscapeDejaElDialogoDeLineaDesdeCualquierControl) {
    auto p = Pantalla();
    emit p->Salones(p->SalónActual())->Cmd(2)->Click();  // MESA 3
    emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("6"), 0);
    ASSERT_GT(p->IdFactura().toLongLong(), 0);
    int probados = 0, abiertos = 0;
    // The dialog is opened once per control, because each Escape closes it. With 8 controls,
    // rounds 0 to 7 try one each and round 8 finds none left and ends the loop, giving 9 openings
    // for 8 trials. If the dialog never opens, hay stays false and the loop ends as well.
    for (int control = 0;; ++control) {
        bool hay = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* l = dynamic_cast<vendora::SubCambiarPrecio2*>(&d);
            if (!l) return;
            ++abiertos;
            l->show();  // as on the screen
            std::vector<QWidget*> controles;
            for (QWidget* w : l->findChildren<QWidget*>())
                if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && w->isEnabled()) controles.push_back(w);
            // Past the last control: the dialog is closed with key code 27, Escape, so that the
            // modal call returns, and hay stays false.
            if (control >= int(controles.size())) {
                l->Tecla(27);
                return;
            }
            hay = true;
            QApplication::setActiveWindow(l);
            controles[std::size_t(control)]->setFocus();
            // Read back instead of assumed, since Qt can hand the focus to another widget, such as
            // a focus proxy.
            QWidget* foco = QApplication::focusWidget();
            SCOPED_TRACE(foco ? foco->metaObject()->className() : "nada");
            QTest::keyClick(foco ? foco : l, Qt::Key_Escape);
            EXPECT_TRUE(l->Cerrado());
            // When Escape fails on a control, the failure is already recorded; closing the dialog
            // here lets the remaining controls be tried.
            if (!l->Cerrado()) l->Tecla(27);
            EXPECT_EQ(l->Resultado(), QStringLiteral("0"));
            ++probados;
        });
        p->Factura()->DobleClicLinea();
        if (!hay) break;
    }
    // Guards against passing with hardly any controls found, for instance if the filter on visible
    // and focusable widgets matched almost nothing.
    EXPECT_GT(probados, 5);
    EXPECT_EQ(abiertos, probados + 1);
}

// Runs every TEST_P of the fixture on each engine; without an instantiation gtest has no
// parameters to run them with.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, MesaSalida);

}  // namespace

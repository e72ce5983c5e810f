// The touch payment screen as a cashier meets it, on both engines: Escape in
// the split grid takes back the cell and then leaves the split (never the whole
// screen), the split quantities typed never stay in the database, a quantity
// above the line's own is cut back with a word; a credit sale records the money
// handed over as a deposit of the account; a form of payment with nothing
// typed pays what is owed and the panel names it; a payment refused because
// another workstation changed the account shows what it owes now; cash typed
// short of the account and another form chosen pays the rest by that form in
// the same receipt, posted and closed as two means.
#include "pagos_base.h"

#include "plataforma/importe_tecleado.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/sub_abonos_factura.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace pruebas_pagos;

class CobroDivisionFormas : public Pagos {
protected:
    std::unique_ptr<CerrarCuenta4> Abrir(int id) {
        auto f = std::make_unique<CerrarCuenta4>();
        EXPECT_TRUE(f->Preparar(QString::number(id), QStringLiteral("14/12/2026"), QStringLiteral("1"),
                                QStringLiteral("0"), QStringLiteral("0")));
        return f;
    }
    Decimal Debe(int id) {
        return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal();
    }
    Decimal Ajustes(int id) {
        return Uno(QStringLiteral("SELECT COALESCE(SUM(CantAjuste), 0) FROM FacturasDetalles WHERE IdFactura = ?"), {id})
            .Decimal();
    }
    // The answer of the payment-form dialog (index of its buttons).
    std::unique_ptr<baseria::ConductorModal> Forma(int botón) {
        return std::make_unique<baseria::ConductorModal>([botón](QDialog& d) {
            if (auto* f = dynamic_cast<SubAbonosFactura*>(&d)) f->ClickCmd(botón);
        });
    }
};

// The key a cashier presses now, sent to the widget that has the focus.
void Tecla(QWidget& ventana, Qt::Key tecla) {
    QApplication::setActiveWindow(&ventana);
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : &ventana, tecla);
}

TEST_P(CobroDivisionFormas, EscapeEnLaDivisionDeshaceLaCeldaYLuegoSaleDeLaDivision) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(110, 20);
    // A quantity typed by an earlier split that was left half done.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 1 WHERE IdFactura = 110 AND IdProducto = 2"));
    auto f = Abrir(110);
    f->show();
    f->ClickOperación(4);
    ASSERT_FALSE(f->FrmFondo->isHidden());
    EXPECT_EQ(Ajustes(110), Decimal()) << "the split starts from nothing typed";
    EXPECT_EQ(f->ValorDivisión(), Decimal());

    // Two lemonades in the second line's cell, then Escape there.
    f->MS->MS()->FijarCelda(1, 2);
    f->MS->ClicCelda();
    telarin::TextBox* celda = f->MS->Txt();
    ASSERT_TRUE(celda->isVisible());
    celda->setText(Valor(QStringLiteral("2")));
    ASSERT_EQ(celda->CambioValorInicial(), 1);
    Tecla(*f, Qt::Key_Escape);
    EXPECT_FALSE(f->Cerrada());
    EXPECT_FALSE(f->FrmFondo->isHidden()) << "Escape in a cell leaves the split open";
    EXPECT_EQ(celda->CambioValorInicial(), 0);
    EXPECT_EQ(Decimal::Leer(celda->Text().TextoInvariante()).value_or(Decimal(-1)), Decimal());
    EXPECT_TRUE(pruebas::GuardarImagen(f->grab().toImage(), QStringLiteral("cobro_division_escape_celda.png")));

    // A quantity kept in a cell, then Escape outside a cell: the split closes,
    // nothing typed stays for the next time, and the screen is still open.
    f->MS->Save_Fields(QStringLiteral("CantAjuste"), Valor(Dec("2")));
    ASSERT_TRUE(f->MS->GrabarRegistros());
    ASSERT_EQ(Ajustes(110), Dec("2"));
    f->MS->Txt()->hide();
    f->setFocus();
    Tecla(*f, Qt::Key_Escape);
    EXPECT_TRUE(f->FrmFondo->isHidden());
    EXPECT_FALSE(f->Cerrada());
    EXPECT_EQ(Ajustes(110), Decimal());

    // Escape on the screen itself closes it without paying.
    Tecla(*f, Qt::Key_Escape);
    EXPECT_TRUE(f->Cerrada());
    EXPECT_EQ(f->Resultado(), QStringLiteral("0"));
    EXPECT_EQ(Estado(110), QStringLiteral("0|*|20|0"));
}

TEST_P(CobroDivisionFormas, UnaCantidadMayorQueLaDeLaLineaSeRecortaConAviso) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(110, 20);
    auto f = Abrir(110);
    f->ClickOperación(4);
    struct Caso {
        int fila;
        const char* pedida;
        const char* queda;  // the quantity kept in the cell
        bool aviso;
    } casos[] = {{1, "5", "3", true}, {1, "2", "2", false}, {0, "2", "2", false}, {0, "2.5", "2", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.pedida);
        diálogos_->Limpiar();
        f->MS->MS()->FijarCelda(k.fila, 2);
        f->MS->Save_Fields(QStringLiteral("CantAjuste"), Valor(Dec(k.pedida)));
        emit f->MS->CambioColumna(k.fila, 2, QString::fromLatin1(k.pedida));
        EXPECT_EQ(pagos::Importe(f->MS->Fields(QStringLiteral("CantAjuste"))), Dec(k.queda));
        EXPECT_EQ(diálogos_->mensajes.size(), k.aviso ? 1u : 0u);
        if (k.aviso) {
            EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("se dividen %1").arg(QString::fromLatin1(k.queda))))
                << diálogos_->mensajes[0].texto.toStdString();
        }
    }
}

TEST_P(CobroDivisionFormas, ElCreditoRegistraElAbonoComoReciboDeLaCuenta) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(110, 20);
    const Decimal debe = Debe(110);
    ASSERT_GT(debe, Dec("2000"));
    auto forma = Forma(4);  // "Crédito"
    auto f = Abrir(110);
    f->EfectivoTecleado(QStringLiteral("2000"));
    f->ClickOperación(1);
    EXPECT_TRUE(f->Cerrada());
    EXPECT_EQ(f->Resultado(), QStringLiteral("|0"));
    // The deposit is a receipt of the account on the cashier's cash account;
    // the customer owes the rest.
    EXPECT_EQ(Fila(QStringLiteral("SELECT SwRegistrar, IdCliente FROM Facturas WHERE IdFactura = 110")),
              (QStringList{QStringLiteral("1"), QStringLiteral("20")}));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 1);
    EXPECT_EQ(Fila(QStringLiteral("SELECT r.IdCuenta, r.IdCierre, d.Valor FROM RecibosCaja r JOIN Reciboscajadetalle d ON "
                                  "d.IdPago = r.IdPago WHERE d.IdFactura = 110")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), Dec("2000").Texto()}));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Pagado FROM FacturasConsulta WHERE IdFactura = 110")).Decimal(), Dec("2000"));
    EXPECT_EQ(Debe(110), debe - Dec("2000"));

    // A deposit that covers the whole account is no credit sale.
    SetUp();
    CuentaConImpuestos(111, 20);
    auto forma2 = Forma(4);
    auto g = Abrir(111);
    g->EfectivoTecleado(plataforma::TextoTecleable(Debe(111)));
    g->ClickOperación(1);
    EXPECT_FALSE(g->Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El abono cubre toda la cuenta: no queda saldo a crédito")));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
    EXPECT_EQ(Estado(111), QStringLiteral("0|*|20|0"));
}

TEST_P(CobroDivisionFormas, OtraFormaSinValorPagaLoQueSeDebeYElPanelLaNombra) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        int botón;
        long long cuenta;
        const char* rótulo;
    } casos[] = {{2, 8, "TARJETA"}, {1, 3, "TRANSFERENCIA"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.rótulo);
        SetUp();
        CuentaConImpuestos(110, 20);
        // A tip on the account: what is owed includes it.
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3000 WHERE IdFactura = 110"));
        const Decimal debe = Debe(110);
        QImage foto;
        QString rótuloAlImprimir;
        auto f = Abrir(110);
        f->show();
        baseria::AbridorTemporal impresión(QStringLiteral("ImpresiónExpress"), [&](const QStringList& a) {
            impresiones_ << a.value(0);
            rótuloAlImprimir = f->TextoRótulo(1);
            foto = f->grab().toImage();
            return QString();
        });
        auto forma = Forma(k.botón);
        EXPECT_EQ(f->TextoRótulo(1), QStringLiteral("EFECTIVO"));
        f->ClickOperación(1);
        EXPECT_TRUE(f->Cerrada());
        EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("El valor pagado no cubre el total de la deuda")));
        EXPECT_EQ(Debe(110), Decimal());
        EXPECT_EQ(Fila(QStringLiteral("SELECT r.IdCuenta, d.Valor FROM RecibosCaja r JOIN Reciboscajadetalle d ON "
                                      "d.IdPago = r.IdPago WHERE d.IdFactura = 110")),
                  (QStringList{QString::number(k.cuenta), debe.Texto()}));
        EXPECT_EQ(rótuloAlImprimir, QString::fromUtf8(k.rótulo));
        EXPECT_EQ(f->TextoEtiqueta(1), pagos::Pesos(debe));
        if (k.cuenta == 8) {
            ASSERT_FALSE(foto.isNull());
            EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("cobro_tarjeta_sin_valor.png")));
        }
    }
}

TEST_P(CobroDivisionFormas, UnPagoRechazadoPorOtraEstacionMuestraLoQueSeDebeAhora) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(110, 20);
    auto f = Abrir(110);
    const Decimal antes = f->Total();
    // Another workstation adds two lemonades while the screen is open.
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, "
                                "IvaPorcentaje, ICO_Porcentaje, Descuento, IdEmpresa) VALUES (110, 2, 2, 15000, 0.19, 0, 0, 7)"));
    const Decimal ahora = Debe(110);
    ASSERT_GT(ahora, Dec("10000"));
    ASSERT_NE(ahora, antes);
    f->EfectivoTecleado(plataforma::TextoTecleable(antes));
    f->ClickOperación(0);
    EXPECT_FALSE(f->Cerrada());
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
    // The screen read the account again, and says so with the amounts as money.
    EXPECT_EQ(f->Total(), ahora);
    EXPECT_EQ(f->TextoEtiqueta(0), pagos::Pesos(ahora));
    EXPECT_TRUE(diálogos_->Mostró(
        QStringLiteral("La cuenta cambió en otra estación: ahora debe %1 y el pago era por %2. El pago muestra lo que debe ahora.")
            .arg(pagos::Pesos(ahora), pagos::Pesos(antes))));
    EXPECT_TRUE(pagos::Pesos(ahora).contains(u'.')) << pagos::Pesos(ahora).toStdString();
    // Paid at the new amount.
    f->EfectivoTecleado(plataforma::TextoTecleable(ahora));
    f->ClickOperación(0);
    EXPECT_TRUE(f->Cerrada());
    EXPECT_EQ(Debe(110), Decimal());
}

// Cash typed, then "OTROS PAGOS" and a form: the form pays the rest in the
// same payment. One receipt with a line for each means, no change, the entry
// with the cash on the drawer's ledger account and the rest on the form's, and
// the day's close counting each means once.
TEST_P(CobroDivisionFormas, EfectivoTecleadoYOtraFormaPaganJuntosLaCuenta) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        int botón;
        long long cuenta;
        const char* rótulo;
        const char* abono;  // a cash deposit taken earlier on the account, "0" none
    } casos[] = {{"tarjeta", 2, 8, "EFECTIVO + TARJETA", "0"},
                 {"transferencia tras un abono", 1, 3, "EFECTIVO + TRANSFERENCIA", "5000"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        SetUp();
        c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET SaldoInicial = 50000 WHERE IdCierre = 1"));
        CuentaConImpuestos(110, 20);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3000 WHERE IdFactura = 110"));
        long long reciboAbono = 0;
        if (Dec(k.abono) > Decimal()) {
            AbonoCuenta a;
            a.idFactura = QStringLiteral("110");
            a.idCuenta = 1;
            a.valor = Dec(k.abono);
            a.idCierre = QStringLiteral("1");
            reciboAbono = RegistrarAbonoCuenta(a).toLongLong();
        }
        // Another workstation's day takes a card payment of its own account:
        // this day's close never counts it.
        Cuenta(101, {{2, "1", "4000"}}, 0, 7, 2);
        comun::VariablesVendora().IdUsuario = QStringLiteral("6");
        {
            PagoCuenta otra;
            otra.idFactura = QStringLiteral("101");
            otra.valorPago = Debe(101);
            otra.valorPagado = otra.valorPago;
            otra.idCuenta = 8;
            otra.idCierre = QStringLiteral("2");
            RegistrarPagoCuenta(otra);
        }
        comun::VariablesVendora().IdUsuario = QStringLiteral("5");

        const Decimal debe = Debe(110);
        const Decimal efectivo = Dec("20000");
        ASSERT_GT(debe, efectivo);
        auto f = Abrir(110);
        f->show();
        QImage foto;
        QString rótuloAlImprimir;
        baseria::AbridorTemporal impresión(QStringLiteral("ImpresiónExpress"), [&](const QStringList& a) {
            impresiones_ << a.value(0);
            rótuloAlImprimir = f->TextoRótulo(1);
            foto = f->grab().toImage();
            return QString();
        });
        auto forma = Forma(k.botón);
        f->EfectivoTecleado(plataforma::TextoTecleable(efectivo));
        f->ClickOperación(1);
        EXPECT_TRUE(f->Cerrada());
        EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("El valor pagado no cubre el total de la deuda")));
        EXPECT_EQ(f->Cambio(), Decimal());
        EXPECT_EQ(f->OtraForma(), debe - efectivo);
        EXPECT_EQ(f->TextoEtiqueta(1), pagos::Pesos(debe));
        EXPECT_EQ(f->TextoEtiqueta(2), pagos::Pesos(Decimal()));
        EXPECT_EQ(rótuloAlImprimir, QString::fromUtf8(k.rótulo));
        EXPECT_EQ(Debe(110), Decimal());
        EXPECT_EQ(Texto(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = 110")), QStringLiteral("1"));

        // One receipt for the payment, a line for each means.
        const long long recibo =
            Uno(QStringLiteral("SELECT MAX(r.IdPago) FROM RecibosCaja r JOIN Reciboscajadetalle d ON d.IdPago = r.IdPago "
                               "WHERE d.IdFactura = 110 AND r.IdPago <> ?"),
                {reciboAbono})
                .Entero();
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(DISTINCT r.IdPago) FROM RecibosCaja r JOIN Reciboscajadetalle d ON "
                                     "d.IdPago = r.IdPago WHERE d.IdFactura = 110 AND r.IdPago <> ?"),
                      {reciboAbono})
                      .Entero(),
                  1);
        EXPECT_EQ(Texto(QStringLiteral("SELECT IdCuenta FROM RecibosCaja WHERE IdPago = ?"), {recibo}), QStringLiteral("1"));
        struct LíneaEsperada {
            long long cuenta;
            Decimal valor;
        };
        const std::vector<LíneaEsperada> líneas{{1, efectivo}, {k.cuenta, debe - efectivo}};
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta), d.Valor, d.Concepto FROM Reciboscajadetalle d JOIN "
                           "RecibosCaja r ON r.IdPago = d.IdPago WHERE d.IdPago = ? ORDER BY d.Número"),
            {recibo});
        const QString código = Texto(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = 110"));
        for (const LíneaEsperada& l : líneas) {
            ASSERT_FALSE(r.Fin());
            EXPECT_EQ(r.Campo(0).Entero(), l.cuenta);
            EXPECT_EQ(r.Campo(1).Decimal(), l.valor);
            EXPECT_TRUE(r.Campo(2).Texto().endsWith(código)) << r.Campo(2).Texto().toStdString();
            r.MoverSiguiente();
        }
        EXPECT_TRUE(r.Fin());

        // The receipt's entry: each means on its own ledger account, the
        // customer's debt settled by both.
        auto mayor = [&](long long cuenta) {
            return Texto(QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = ?"), {cuenta});
        };
        auto movido = [&](const QString& puc) {
            const auto m = Fila(QStringLiteral("SELECT COALESCE(SUM(d.Débito), 0), COALESCE(SUM(d.Crédito), 0) FROM "
                                               "AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id WHERE "
                                               "a.TipoDocumento = 3 AND a.IdRegistro = ? AND d.IdPuc = ?"),
                                {recibo, puc});
            return std::pair{*Decimal::Leer(m.value(0)), *Decimal::Leer(m.value(1))};
        };
        ASSERT_NE(mayor(1), mayor(k.cuenta));
        EXPECT_EQ(movido(mayor(1)), std::pair(efectivo, Decimal()));
        EXPECT_EQ(movido(mayor(k.cuenta)), std::pair(debe - efectivo, Decimal()));
        EXPECT_EQ(movido(QStringLiteral("130505")), std::pair(Decimal(), debe));
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

        // The close: each means once, the cash in the drawer.
        ResumenCaja z;
        ASSERT_TRUE(z.Preparar(QStringLiteral("1")));
        const Decimal enCaja = efectivo + Dec(k.abono);
        EXPECT_EQ(z.Valor(0), pagos::PesosDecimal(enCaja));
        EXPECT_EQ(z.Valor(1), pagos::PesosDecimal(debe - efectivo));
        EXPECT_EQ(z.Valor(9), pagos::PesosDecimal(Dec("50000") + enCaja));
        EXPECT_EQ(z.Ms->CantidadRegistros(), 2);
        diálogos_->respuestas = {plataforma::Sí};
        baseria::ConductorModal informes([](QDialog& d) {
            if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
        });
        z.CerrarDía();
        EXPECT_EQ(Fila(QStringLiteral("SELECT IdEstado, VentasEfectivo, VentasOtrosMedios, TotalEfectivo FROM "
                                      "CierreDiarioCaja WHERE IdCierre = 1")),
                  (QStringList{QStringLiteral("1"), enCaja.Texto(), (debe - efectivo).Texto(),
                               (Dec("50000") + enCaja).Texto()}));
        if (k.cuenta == 8) {
            ASSERT_FALSE(foto.isNull());
            EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("cobro_efectivo_y_tarjeta.png")));
        }
    }
}

// The payment refuses other forms that leave nothing to its own account.
TEST_P(CobroDivisionFormas, OtrasFormasQueCubrenTodoSeRechazan) {
    SALTAR_SIN_MOTOR(c_);
    const Decimal debe = Debe(100);
    struct Caso {
        const char* nombre;
        Decimal otra;
        long long cuenta;
    } casos[] = {{"todo", debe, 8}, {"más", debe + Dec("1"), 8}, {"cero", Decimal(), 8}, {"sin cuenta", Dec("1000"), 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        PagoCuenta p;
        p.idFactura = QStringLiteral("100");
        p.valorPago = debe;
        p.valorPagado = debe;
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        p.otrasFormas = {{k.cuenta, k.otra}};
        EXPECT_THROW(RegistrarPagoCuenta(p), plataforma::ErrorBaseDatos);
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
        EXPECT_EQ(Debe(100), debe);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CobroDivisionFormas);

}  // namespace

// The cash screens, the credit screen, the cash day, customer debts, the delivery
// settlement, the authorisation and the operations menu, on both engines.
#include "fotos_prueba.h"
#include "pagos_base.h"

#include "telarin/grid/super_grid.h"
#include "telarin/informes/impresion_diseno.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "vendora/pagos/anular_factura.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/cerrar_cuenta0.h"
#include "vendora/pagos/cerrar_cuenta2.h"
#include "vendora/pagos/cuentas_sin_dia.h"
#include "vendora/pagos/deudas.h"
#include "vendora/pagos/funciones_menu.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/resumenes_antiguos.h"
#include "vendora/pagos/sub_abonos_factura.h"
#include "vendora/pagos/sub_autorizacion_descuento.h"

#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/ventas/sub_factura.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/sesion/claves.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "telarin/textbox/textbox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <array>

namespace {

using namespace pruebas_pagos;

class Caja : public Pagos {
protected:
    // A paid invoice: cash 8000 on account 1, or on another account.
    void Pagar(int id, const char* valor, long long cuenta = 1) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.valorPago = Dec(valor);
        p.valorPagado = Dec(valor);
        p.idCuenta = cuenta;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    }
    // A summary's amounts read at a glance: dark bold figures of 10 points on
    // white, and dark pixels where each figure is drawn.
    static void ImportesLegibles(QWidget& resumen, const std::vector<telarin::TextBox*>& cajas) {
        resumen.show();
        const QImage imagen = resumen.grab().toImage();
        for (telarin::TextBox* t : cajas) {
            if (!t || !t->isVisibleTo(&resumen) || t->DevolverValorImpreso().Texto().isEmpty()) continue;
            const QRect r = QRect(t->CampoTexto()->mapTo(&resumen, QPoint(0, 0)), t->CampoTexto()->size()).adjusted(2, 2, -2, -2);
            if (!resumen.rect().contains(r)) continue;  // a data box kept out of sight
            SCOPED_TRACE(t->DevolverValorImpreso().Texto().toStdString());
            const QPalette p = t->CampoTexto()->palette();
            EXPECT_EQ(p.color(QPalette::Base), QColor(Qt::white));
            EXPECT_LT(p.color(QPalette::Text).lightness(), 60);
            EXPECT_GE(t->CampoTexto()->font().pointSizeF(), 10.0);
            EXPECT_TRUE(t->CampoTexto()->font().bold());
            int oscuro = 255;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (imagen.rect().contains(x, y)) oscuro = std::min(oscuro, qGray(imagen.pixel(x, y)));
            EXPECT_LT(oscuro, 80);
        }
    }
};

TEST_P(Caja, CerrarCuenta0ConCambioValeYRechazos) {
    SALTAR_SIN_MOTOR(c_);
    baseria::AbridorTemporal cliente(QStringLiteral("SubClienteDocumento"), [](const QStringList&) { return QStringLiteral("20"); });
    struct Caso {
        const char* nombre;
        const char* efectivo;
        std::vector<plataforma::Respuesta> respuestas;
        QString resultado;
        const char* estado;
        long long recibos;
    } casos[] = {
        {"exacto", "8000", {}, QStringLiteral("8000|DEV  ") + pagos::PesosDecimal(Dec("0")), "1|1|0|8000", 1},
        {"con cambio", "10000", {}, QStringLiteral("8000|DEV  ") + pagos::PesosDecimal(Dec("2000")), "1|1|0|8000", 1},
        {"vale sin efectivo", "0", {plataforma::Sí}, "0|PENDIENTE X PAGAR", "1|1|20|0", 0},
        {"vale con abono", "3000", {plataforma::Sí}, "3000|PENDIENTE X PAGAR", "1|1|20|3000", 1},
        {"vale rechazado", "3000", {plataforma::No}, "0", "0|*|0|0", 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        diálogos_->respuestas.assign(caso.respuestas.begin(), caso.respuestas.end());
        CerrarCuenta0 f;
        f.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("1"));
        f.EfectivoTecleado(QString::fromLatin1(caso.efectivo));
        f.CerrarCuenta();
        EXPECT_EQ(f.Resultado(), caso.resultado);
        EXPECT_EQ(Estado(100), QString::fromLatin1(caso.estado));
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), caso.recibos);
        EXPECT_EQ(f.PanelImpresiónVisible(), QString::fromLatin1(caso.estado).startsWith(u'1'));
        f.ElegirImpresión(QStringLiteral("2"));
        EXPECT_EQ(impresiones_, QString::fromLatin1(caso.estado).startsWith(u'1')
                                    ? QStringList{QStringLiteral("1:100:Imprimir factura")}
                                    : QStringList{});
    }
    // A voucher to an unregistered customer is refused.
    SetUp();
    baseria::AbridorTemporal genérico(QStringLiteral("SubClienteDocumento"), [](const QStringList&) { return QStringLiteral("2"); });
    diálogos_->respuestas = {plataforma::Sí};
    CerrarCuenta0 f;
    f.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("1"));
    f.CerrarCuenta();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede crear un vale a un usuario no registrado")));
    EXPECT_EQ(Estado(100), QStringLiteral("0|*|0|0"));
    // The twin pays by debit on account 3 and stores the form.
    CerrarCuenta0 tres(true);
    tres.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("0"),
                  QStringLiteral("640"));
    tres.FormaPago(4);
    tres.EfectivoTecleado(QStringLiteral("8000"));
    tres.CerrarCuenta();
    EXPECT_EQ(Fila(QStringLiteral("SELECT r.IdCuenta, f.IdFormaPago FROM RecibosCaja r, Facturas f WHERE f.IdFactura = 100"))
                  .join(u'|'),
              QStringLiteral("3|4"));
}

TEST_P(Caja, CerrarCuenta2ConBancoEfectivoNotaYEdicion) {
    SALTAR_SIN_MOTOR(c_);
    baseria::AbridorTemporal ninguno(QStringLiteral("Nada"), [](const QStringList&) { return QString(); });
    baseria::ConductorModal banco([](QDialog& d) {
        if (auto* s = dynamic_cast<SubCambiarCuenta*>(&d)) s->Aceptar();
    });
    struct Caso {
        const char* nombre;
        const char* retención;
        const char* efectivo;
        const char* bancos;
        bool nota;
        const char* resultado;
        const char* líneas;  // IdCuenta:Debe:Valor:Retención per line
    } casos[] = {
        {"solo banco", "0", "0", "8000", false, "0", "3:8000:8000:0"},
        {"banco con retención", "300", "0", "7700", false, "0", "3:8000:7700:300"},
        {"banco y efectivo", "300", "1000", "6700", false, "0", "3:8000:6700:0;1:1300:1000:300"},
        {"efectivo con cambio", "0", "10000", "0", false, "2000", "1:8000:8000:0"},
        {"nota mayor que el neto", "0", "0", "0", true, "0", "1:8000:8000:0;1:0:-8000:0"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = 20 WHERE IdFactura = 100"));
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebito (IdNota, CódigoNota, IdCliente, IdEmpresa, FacturarIva) VALUES "
                                    "(50, 'ND7', 20, 7, 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, Cantidad, PrecioUnidad) VALUES (50, 1, 9000)"));
        diálogos_->Limpiar();
        CerrarCuenta2 f;
        ASSERT_TRUE(f.Preparar(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("1"),
                               QStringLiteral("0")));
        // The screen is a customer's.
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Tiene notas crédito pendientes para descontar de este cliente")));
        f.CambioValor(1, QString::fromLatin1(caso.retención));
        if (caso.nota) {
            f.ElegirNota(0);
            EXPECT_EQ(f.Valor(3), Dec("8000"));
            EXPECT_EQ(f.Valor(4), Dec("0"));
        }
        f.CambioValor(4, QString::fromLatin1(caso.efectivo));
        f.CambioValor(5, QString::fromLatin1(caso.bancos));
        f.CrearPago();
        EXPECT_EQ(f.Resultado(), QString::fromLatin1(caso.resultado));
        QStringList líneas;
        plataforma::Registros r = c_->Consultar(QStringLiteral(
            "SELECT r.IdCuenta, d.Debe, d.Valor, d.Retención FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = "
            "d.IdPago ORDER BY d.Número"));
        for (; !r.Fin(); r.MoverSiguiente())
            líneas << QStringLiteral("%1:%2:%3:%4").arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(),
                                                        r.Campo(2).Decimal().Texto(), r.Campo(3).Decimal().Texto());
        EXPECT_EQ(líneas.join(u';'), QString::fromLatin1(caso.líneas));
        EXPECT_EQ(Texto(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = 100")), QStringLiteral("1"));
    }
    // Short of the net amount: refused; Esc and the bar leave with "-1".
    SetUp();
    CerrarCuenta2 f;
    ASSERT_TRUE(f.Preparar(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("1"),
                           QStringLiteral("0")));
    f.CambioValor(4, QStringLiteral("5000"));
    EXPECT_EQ(f.TextoDevolución(), QStringLiteral("DEBE ") + pagos::PesosDecimal(Dec("-3000")));
    f.CrearPago();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El valor de pagado no cubre el total de la deuda.")));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &esc);
    EXPECT_EQ(f.Resultado(), QStringLiteral("-1"));
    // Edit mode: the old lines are replaced inside the new payment, in the old receipt.
    Pagar(100, "8000");
    const long long recibo = Uno(QStringLiteral("SELECT IdPago FROM RecibosCaja")).Entero();
    CerrarCuenta2 e;
    ASSERT_TRUE(e.Preparar(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("1"),
                           QStringLiteral("1")));
    EXPECT_EQ(e.ReciboExistente(), recibo);
    EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle")), 1);  // nothing deleted at opening
    e.CambioValor(4, QStringLiteral("8000"));
    e.CrearPago();
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM Reciboscajadetalle WHERE IdPago = ?"), {recibo}), QStringLiteral("1"));
}

// The cashier clicks into the till's amount boxes (at their left edge, before
// the amount shown) and types: the amount typed replaces the one shown, in the
// cash base of "ABRIR CAJA" (stored so) and in the cash box of the payment
// screen (read so: the change follows it).
TEST_P(Caja, ImportesDeCajaSeReemplazanAlHacerClicYTeclear) {
    SALTAR_SIN_MOTOR(c_);
    const auto clicYTeclear = [](QWidget& ventana, telarin::TextBox* caja, const char* teclas) {
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        QWidget* área = caja->CampoTexto()->viewport();
        QTest::mouseClick(área, Qt::LeftButton, {}, QPoint(2, área->height() / 2));
        ASSERT_TRUE(caja->CampoTexto()->hasFocus());
        QTest::keyClicks(caja->CampoTexto(), QString::fromLatin1(teclas));
    };
    BaseCaja base;
    ASSERT_TRUE(base.Preparar(QStringLiteral("1")));
    EXPECT_EQ(base.Txt[1]->Text().Decimal(), Decimal());  // the box shows its 0
    clicYTeclear(base, base.Txt[1], "100000");
    ASSERT_TRUE(pruebas::GuardarImagen(base.grab().toImage(), QStringLiteral("pagos_base_caja_tecleada.png")));
    QTest::keyClick(base.Txt[1]->CampoTexto(), Qt::Key_Return);  // Enter saves
    EXPECT_EQ(base.Resultado(), QStringLiteral("1"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoInicial FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), Dec("100000"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT BaseRegistrada FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), Dec("100000"));

    CerrarCuenta0 pago;
    pago.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("0"));
    const Decimal total = pago.Txt[0]->Text().Decimal();
    ASSERT_GT(total, Decimal());
    clicYTeclear(pago, pago.Txt[1], "50000");
    pago.Txt[1]->CampoTexto()->clearFocus();  // leaving the box takes its value
    QCoreApplication::processEvents();
    EXPECT_EQ(pago.Txt[1]->Text().Decimal(), Dec("50000"));
    EXPECT_EQ(pago.Devolución(), Dec("50000") - total);
}

// The credit payment offers every note of its customer with something left to
// apply, a note of a few pesos too, and no other customer's.
TEST_P(Caja, CerrarCuenta2OfreceCadaNotaConSaldoDelCliente) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = 20 WHERE IdFactura = 100"));
    const struct {
        int nota, cliente;
        const char* precio;
    } notas[] = {{50, 20, "9000"}, {51, 20, "3"}, {52, 21, "9000"}};
    for (const auto& n : notas) {
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebito (IdNota, CódigoNota, IdCliente, IdEmpresa, FacturarIva) VALUES "
                                    "(?, ?, ?, 7, 0)"),
                     {n.nota, QStringLiteral("ND%1").arg(n.nota), n.cliente});
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, Cantidad, PrecioUnidad) VALUES (?, 1, ?)"),
                     {n.nota, Dec(n.precio)});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(8) + QStringLiteral(" ?"), {QString::number(n.nota)});  // posted as saved
    }
    CerrarCuenta2 f;
    ASSERT_TRUE(f.Preparar(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("1"),
                           QStringLiteral("0")));
    QStringList ofrecidas;
    const int columna = f.MsNotasDebito->Registros()->ÍndiceCampo(QStringLiteral("IdNota"));
    ASSERT_GE(columna, 0);
    for (int i = 0; i < f.MsNotasDebito->CantidadRegistros(); ++i)
        ofrecidas << f.MsNotasDebito->Registros()->ValorEn(i, columna).TextoInvariante();
    EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("50"), QStringLiteral("51")}));
}

TEST_P(Caja, BaseResumenYCierreDelDiaContraLasVistas) {
    SALTAR_SIN_MOTOR(c_);
    // The base of the day.
    BaseCaja b;
    ASSERT_TRUE(b.Preparar(QStringLiteral("1")));
    b.Txt[1]->setText(Valor(Dec("50000")));
    b.Operación(1);
    EXPECT_EQ(b.Resultado(), QStringLiteral("1"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT BaseRegistrada FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), Dec("50000"));
    BaseCaja sale;
    ASSERT_TRUE(sale.Preparar(QStringLiteral("1")));
    sale.Operación(0);
    EXPECT_EQ(sale.Resultado(), QStringLiteral("0"));
    // A day: cash 8000, card 4000, one account left open of 6000 and one of 1.
    Cuenta(101, {{2, "1", "4000"}});
    Cuenta(102, {{2, "1", "6000"}});
    Pagar(100, "8000");
    Pagar(101, "4000", 8);
    ResumenCaja r;
    ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
    EXPECT_FALSE(r.SinPendientes());
    const struct {
        int caja;
        const char* valor;
    } esperados[] = {{0, "8000"}, {1, "4000"}, {2, "6000"}, {8, "18000"}, {3, "50000"}, {9, "58000"},
                     // Invoiced and posted: the two paid accounts; the open one, never posted, is not.
                     {13, "12000"}, {19, "12000"}, {20, "0"}, {21, "0"}};
    for (const auto& e : esperados)
        EXPECT_EQ(r.Valor(e.caja), pagos::PesosDecimal(Dec(e.valor))) << e.caja;
    EXPECT_EQ(r.Ms->CantidadRegistros(), 2);
    ImportesLegibles(r, r.Txt);
    ASSERT_TRUE(pruebas::GuardarImagen(r.grab().toImage(), QStringLiteral("pagos_resumen_caja.png")));
    // No to the question: the day stays open.
    diálogos_->respuestas = {plataforma::No};
    r.CerrarDía();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Quedaron alguna facturas pendientes por cancelar, Desea continuar?")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("0"));
    // Yes: the day-end adjustment closes it; the reports print in the order 49, 67, 45.
    diálogos_->respuestas = {plataforma::Sí};
    baseria::ConductorModal informes([](QDialog& d) {
        if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) {
            EXPECT_FALSE(s->ImprimirHabilitado());
            for (auto* c : s->Chk) c->setValue(1);
            s->ClickChk();
            s->Imprimir();
        }
    });
    r.CerrarDía();
    EXPECT_EQ(r.Resultado(), QStringLiteral("1"));
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdEstado, VentasEfectivo, TotalEfectivo FROM CierreDiarioCaja WHERE IdCierre = 1"))
                  .join(u'|'),
              QStringLiteral("1|8000|58000"));
    EXPECT_FALSE(Uno(QStringLiteral("SELECT FechaHoraCierre FROM CierreDiarioCaja WHERE IdCierre = 1")).EsNulo());
    EXPECT_EQ(impresiones_, (QStringList{QStringLiteral("49:1:Totales x Productos"), QStringLiteral("67:1:Totales x Departamento"),
                                         QStringLiteral("45:1:Cierre de caja")}));
    // A closed day is not closed again, on either path.
    ResumenCaja otra;
    ASSERT_TRUE(otra.Preparar(QStringLiteral("1")));
    // It shows what its close stored.
    EXPECT_EQ(otra.Valor(13), pagos::PesosDecimal(Dec("12000")));
    EXPECT_EQ(otra.Valor(19), pagos::PesosDecimal(Dec("12000")));
    ASSERT_TRUE(pruebas::GuardarImagen(otra.grab().toImage(), QStringLiteral("pagos_resumen_caja_cerrado.png")));
    otra.CerrarDía();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Ya esta registrado el día de cierre")));
    EXPECT_EQ(ResumenCaja::CerrarInf(QStringLiteral("1")), QStringLiteral("0"));
    // A day without anything pending closes after the plain question, silently too.
    EXPECT_EQ(ResumenCaja::CerrarInf(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 2")), QStringLiteral("1"));
}

// A day as a restaurant's: an account with taxes, a discount and a tip paid in
// cash with change, one paid by card, one sold on credit with a cash deposit,
// a cash receipt for an invoice of another day, and cash and card vouchers.
// Closed from the summary screen, the day stores what the screen showed, what
// the printed close says and what the older summary read while it was open.
TEST_P(Caja, ElCierreGuardadoEsElDeLaPantallaYElPapel) {
    SALTAR_SIN_MOTOR(c_);
    basedatos::CargarPlantillasIncluidas(*c_);
    c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET SaldoInicial = 50000 WHERE IdCierre = 1"));
    auto debe = [&](int id) { return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal(); };
    Pagar(100, "8000");
    CuentaConImpuestos(110, 20);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3000 WHERE IdFactura = 110"));
    {
        PagoCuenta p;
        p.idFactura = QStringLiteral("110");
        p.valorPago = debe(110);
        p.valorPagado = p.valorPago + Dec("5000");  // the change goes back
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    }
    Cuenta(101, {{2, "1", "4000"}});
    Pagar(101, "4000", 8);
    CuentaConImpuestos(111, 20);
    {
        AbonoCuenta a;
        a.idFactura = QStringLiteral("111");
        a.idCliente = QStringLiteral("20");
        a.idCuenta = 1;
        a.valor = Dec("7000");
        a.idCierre = QStringLiteral("1");
        RegistrarAbonoCuenta(a);
        PagoCuenta p;
        p.idFactura = QStringLiteral("111");
        p.idCliente = QStringLiteral("20");
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);  // the rest on credit
    }
    ASSERT_GT(debe(111), Decimal());
    // An invoice of another day paid in this one's drawer, and the day's vouchers.
    Cuenta(120, {{1, "1", "8000"}}, 20, 7, 3, 1);
    c_->Ejecutar(QStringLiteral("INSERT INTO RecibosCaja (IdPago, IdEmpresa, IdCliente, IdCuenta, IdCierre, SwAnulado) "
                                "VALUES (900, 7, 20, 1, 1, 0)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Valor, SWNotaDébito) VALUES (900, 120, 6000, 0)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Egresos (IdPago, IdEmpresa, IdCuenta, IdCierre, SwAnulado) VALUES "
                                "(901, 7, 1, 1, 0), (902, 7, 8, 1, 0), (903, 7, 1, 1, 1)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Valor, Retención, Descuento, PUC) VALUES "
                                "(901, 21000, 500, 0, '519530'), (901, 3000, 0, 0, '519530'), (902, 9000, 0, 0, '519530'), "
                                "(903, 40000, 0, 0, '519530')"));
    // Each posted as its editor saves it.
    for (const auto& [procedimiento, id] : {std::pair{"ActualizarReciboCaja", 900}, std::pair{"ActualizarEgreso", 901},
                                            std::pair{"ActualizarEgreso", 902}, std::pair{"ActualizarEgreso", 903}})
        c_->LlamarProcedimiento(QString::fromLatin1(procedimiento), {{QStringLiteral("Id"), Valor(id)}});

    // What the screens show while the day is open.
    ResumenCaja r;
    ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
    ASSERT_TRUE(r.SinPendientes());
    ResumenCaja_old antigua;
    ASSERT_TRUE(antigua.Preparar(QStringLiteral("1")));
    std::array<Decimal, 10> antes{};
    for (int i : {0, 1, 2, 4, 5, 6, 8}) antes[std::size_t(i)] = antigua.Valor(i);
    ASSERT_GT(antes[8], Decimal());  // the card voucher is really there

    diálogos_->respuestas = {plataforma::Sí};
    baseria::ConductorModal informes([](QDialog& d) {
        if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
    });
    r.CerrarDía();
    ASSERT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));

    // The printed close.
    telarin::ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(45, QStringLiteral("1"))) << v.ÚltimoError().toStdString();
    const QString papel = v.Txt().TextoPlano();
    auto impreso = [&](const QString& rótulo) {
        const QRegularExpression e(QRegularExpression::escape(rótulo) + QStringLiteral("\\s*\\$\\s*(-?[0-9.]+)"));
        const QRegularExpressionMatch m = e.match(papel);
        EXPECT_TRUE(m.hasMatch()) << rótulo.toStdString() << "\n" << papel.toStdString();
        return m.captured(1).remove(u'.').toLongLong();
    };
    auto pesos = [](const Decimal& d) { return d.Redondear(0).Unidades() / Decimal::Factor; };
    auto guardado = [&](const char* columna) {
        return Uno(QStringLiteral("SELECT %1 FROM CierreDiarioCaja WHERE IdCierre = 1").arg(QString::fromUtf8(columna)))
            .Decimal();
    };
    auto pantalla = [&](int caja) { return r.Valor(caja); };
    struct EnPapel {
        const char* columna;
        std::vector<const char*> rótulos;  // the printed lines that add up to it
        int caja;                          // the summary screen's box, -1 none
    } enPapel[] = {
        {"TotalEfectivo", {"TOTAL EN CAJA"}, 9},
        {"IngresosEfectivo", {"Pagos en efectivo"}, -1},
        {"PagoVales", {"Tarjetas y otros medios"}, -1},
        {"VentasCrédito", {"Ventas a crédito"}, 21},
        {"CuentasAbiertas", {"Por cobrar: cuentas abiertas"}, 20},
        {"VentasNetas", {"VENTAS NETAS"}, 19},
        {"ValorIva", {"IVA neto (menos devoluciones)"}, 14},
        {"ValorICO", {"Impuesto al consumo neto"}, 15},
        {"GastosDíaEfectivo", {"Salidas de caja"}, 5},
        {"SaldoInicial", {"Base inicial"}, 3},
        {"VentasTotales", {"TOTAL VENTAS", "Propinas"}, 8},
    };
    for (const EnPapel& k : enPapel) {
        SCOPED_TRACE(k.columna);
        long long suma = 0;
        for (const char* rótulo : k.rótulos) suma += impreso(QString::fromUtf8(rótulo));
        EXPECT_EQ(pesos(guardado(k.columna)), suma);
        if (k.caja >= 0) {
            EXPECT_EQ(pagos::PesosDecimal(guardado(k.columna)), pantalla(k.caja));
        }
    }
    EXPECT_TRUE(papel.contains(QStringLiteral("Facturas: %1 ").arg(Texto(QStringLiteral(
        "SELECT FacturasPagadas FROM CierreDiarioCaja WHERE IdCierre = 1"))))) << papel.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT FacturasPendientes FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("0"));
    // What only the screens show.
    const struct {
        const char* columna;
        int caja;
    } enPantalla[] = {{"VentasEfectivo", 0}, {"VentasOtrosMedios", 1}, {"ValesDía", 2}};
    for (const auto& k : enPantalla)
        EXPECT_EQ(pagos::PesosDecimal(guardado(k.columna)), pantalla(k.caja)) << k.columna;
    // The older summary reads the stored columns of the closed day: what it
    // showed while the day was open.
    ResumenCaja_old cerrada;
    ASSERT_TRUE(cerrada.Preparar(QStringLiteral("1")));
    for (int i : {0, 1, 2, 4, 5, 6, 8}) EXPECT_EQ(cerrada.Valor(i), antes[std::size_t(i)]) << i;
    // The paper adds up: the day's sales are its cash, its other means and its credit.
    EXPECT_EQ(pesos(guardado("VentasTotales")), pesos(guardado("VentasEfectivo") + guardado("VentasOtrosMedios") +
                                                      guardado("VentasCrédito")));
}

// Credit sales collected the same day. A day with a cash sale (taxes, a
// discount, a tip), a card sale and a meal-voucher sale; customer 20 buys three
// accounts on credit: one after a cash deposit, which the back office collects
// that day into the day's cash account; one the till collects that day ("Pago
// de clientes"); one left owing. The screen, the stored close and the printed
// close each count the three as the day's credit sales and the two
// collections as money collected, not as sales; the meal vouchers are a line
// of their own, apart from the card slips (PagoVales); the invoice list says
// which were collected.
TEST_P(Caja, LaVentaACreditoCobradaElMismoDiaSigueSiendoACredito) {
    SALTAR_SIN_MOTOR(c_);
    basedatos::CargarPlantillasIncluidas(*c_);
    GrabarBaseCaja(QStringLiteral("1"), std::nullopt, Dec("50000"));
    auto debe = [&](int id) { return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal(); };
    auto pagar = [&](int id, Decimal pagado, long long cuenta, const QString& cliente = QString()) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.idCliente = cliente;
        p.valorPago = pagado > Decimal() ? debe(id) : Decimal();
        p.valorPagado = pagado;
        p.idCuenta = cuenta;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    };
    CuentaConImpuestos(110);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3000 WHERE IdFactura = 110"));
    pagar(110, debe(110) + Dec("5000"), 1);
    Cuenta(101, {{2, "1", "4000"}});
    const Decimal tarjeta = debe(101);
    pagar(101, tarjeta, 8);
    Cuenta(102, {{1, "1", "8000"}});
    const Decimal vales = debe(102);
    pagar(102, vales, 11);
    // On credit after a cash deposit; on credit; on credit, left owing.
    CuentaConImpuestos(111, 20);
    {
        AbonoCuenta a;
        a.idFactura = QStringLiteral("111");
        a.idCuenta = 1;
        a.valor = Dec("7000");
        a.idCierre = QStringLiteral("1");
        RegistrarAbonoCuenta(a);
    }
    pagar(111, Decimal(), 1, QStringLiteral("20"));
    CuentaConImpuestos(112, 20);
    pagar(112, Decimal(), 1, QStringLiteral("20"));
    Cuenta(113, {{1, "2", "8000"}}, 20);
    pagar(113, Decimal(), 1, QStringLiteral("20"));
    const Decimal crédito111 = debe(111), crédito112 = debe(112), crédito113 = debe(113);
    ASSERT_GT(crédito111, Decimal());
    ASSERT_GT(crédito112, Decimal());
    // The back office collects 111 into the day's cash account, its customer
    // withholding part; the till collects 112.
    const Decimal retenido = Dec("1200"), enOficina = crédito111 - retenido;
    {
        const long long id = baseria::NuevoReciboEncabezado(QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("7"),
                                                            QStringLiteral("0"), QStringLiteral("0"))
                                 .toLongLong();
        ASSERT_GT(id, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, IdTercero, Concepto, Valor, "
                                    "Retención, Descuento, SWNotaDébito) VALUES (?, 111, 20, 'Abono', ?, ?, 0, 0)"),
                     {id, enOficina, retenido});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{QStringLiteral("Id"), Valor(id)}});
    }
    PagarFacturasCliente(QStringLiteral("20"), QStringLiteral("1"), {QStringLiteral("112")});
    ASSERT_EQ(debe(111), Decimal());
    ASSERT_EQ(debe(112), Decimal());

    // The invoice list says how each was sold.
    const struct {
        int factura;
        const char* forma;
    } formas[] = {{110, "CAJA GENERAL"}, {101, "TARJETA"}, {102, "VALES"}, {111, "CRÉDITO (cobrada)"},
                  {112, "CRÉDITO (cobrada)"}, {113, "CRÉDITO"}};
    for (const auto& k : formas)
        EXPECT_EQ(Texto(QStringLiteral("SELECT FormaPago FROM FacturasConsulta WHERE IdFactura = ?"), {k.factura}),
                  QString::fromUtf8(k.forma))
            << k.factura;

    const Decimal aCrédito = crédito111 + crédito112 + crédito113;
    auto cifra = [&](const char* columna, const char* fuente) {
        return Uno(QStringLiteral("SELECT %1 FROM %2 WHERE IdCierre = 1").arg(QString::fromUtf8(columna), QString::fromUtf8(fuente)))
            .Decimal();
    };
    // The screen while the day is open: the day's sales are its cash, its
    // other means and what its accounts were left owing.
    ResumenCaja r;
    ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
    EXPECT_EQ(r.Valor(21), pagos::PesosDecimal(aCrédito));
    // The fixture's account 100 is still open.
    const Decimal pendientes = aCrédito + debe(100);
    EXPECT_EQ(r.Valor(2), pagos::PesosDecimal(pendientes));
    EXPECT_EQ(r.Valor(10), pagos::PesosDecimal(crédito112));
    EXPECT_EQ(r.Valor(11), pagos::PesosDecimal(enOficina));
    EXPECT_EQ(cifra("VentasEfectivo + OtrosMediosPago + FacturasPendientes", "CierreDiarioPuntoVenta"),
              cifra("VentasTotales", "CierreDiarioPuntoVenta"));
    r.show();
    ASSERT_TRUE(pruebas::GuardarImagen(r.grab().toImage(), QStringLiteral("pagos_resumen_caja_credito_cobrado.png")));

    diálogos_->respuestas = {plataforma::Sí};
    baseria::ConductorModal informes([](QDialog& d) {
        if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
    });
    r.CerrarDía();
    ASSERT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));
    EXPECT_EQ(cifra("VentasCrédito", "CierreDiarioCaja"), aCrédito);
    EXPECT_EQ(cifra("ValesDía", "CierreDiarioCaja"), pendientes);
    EXPECT_EQ(cifra("PagoVales", "CierreDiarioCaja"), tarjeta);
    EXPECT_EQ(cifra("IngresosOtrosDias", "CierreDiarioCaja"), crédito112);
    EXPECT_EQ(cifra("VentasTotales", "CierreDiarioCaja"),
              cifra("VentasEfectivo + VentasOtrosMedios + VentasCrédito", "CierreDiarioCaja"));

    // The printed close: each line what it names.
    telarin::ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(45, QStringLiteral("1"))) << v.ÚltimoError().toStdString();
    const QString papel = v.Txt().TextoPlano();
    auto impreso = [&](const char* rótulo) {
        const QRegularExpression e(QRegularExpression::escape(QString::fromUtf8(rótulo)) +
                                   QStringLiteral("\\s*\\$\\s*(-?[0-9.]+)"));
        const QRegularExpressionMatch m = e.match(papel);
        EXPECT_TRUE(m.hasMatch()) << rótulo << "\n" << papel.toStdString();
        return m.captured(1).remove(u'.').toLongLong();
    };
    auto pesos = [](const Decimal& d) { return d.Redondear(0).Unidades() / Decimal::Factor; };
    const struct {
        const char* rótulo;
        Decimal valor;
    } líneas[] = {{"Ventas a crédito", aCrédito},
                  {"Vales por cobrar", vales},
                  {"Tarjetas y otros medios", tarjeta},
                  {"Recibos de oficina", enOficina},
                  {"Cobros de cartera", crédito112},
                  {"TOTAL EN CAJA", cifra("TotalEfectivo", "CierreDiarioCaja")}};
    for (const auto& k : líneas) EXPECT_EQ(impreso(k.rótulo), pesos(k.valor)) << k.rótulo;
}

// The back office's cash in the day's close. A till day with a cash base, an
// account with taxes, a discount and a tip paid in cash with change and one
// paid by card; in the back office, on the day's cash account (CAJA GENERAL):
// a receipt of 56,560 for a credit invoice of another day (its customer
// withheld part), a receipt paid part in cash and part by card (only its cash
// line is the drawer's), a voucher less its withholding; and what the day does
// not count: a receipt into the bank, one dated the day before, a void one.
// Another cash day of the same date on the same account counts none of it
// while the first is open, and counts what is written after the first closed;
// a cash day of the same date on the bank's account counts the bank's. The
// summary screen, the stored close and the printed close each list the back
// office's money apart and add it to the drawer; the postings are the
// documents' own (the debts equal the ledger), and a document the closed day
// counted can no longer be changed.
TEST_P(Caja, ElCierreCuentaLaCajaDeLaOficina) {
    SALTAR_SIN_MOTOR(c_);
    basedatos::CargarPlantillasIncluidas(*c_);
    GrabarBaseCaja(QStringLiteral("1"), std::nullopt, Dec("50000"));
    c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado) "
                                "VALUES (4, ?, 7, 2, 0)"),
                 {QDate::currentDate()});
    auto debe = [&](int id) { return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal(); };

    // The till: cash with change (and a tip), and a card.
    CuentaConImpuestos(110);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3000 WHERE IdFactura = 110"));
    const Decimal efectivoCaja = debe(100) + debe(110);
    Pagar(100, "8000");
    {
        PagoCuenta p;
        p.idFactura = QStringLiteral("110");
        p.valorPago = debe(110);
        p.valorPagado = p.valorPago + Dec("5000");
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    }
    Cuenta(101, {{2, "1", "4000"}});
    Pagar(101, "4000", 8);

    // Credit invoices of another day that the back office collects.
    Cuenta(120, {{1, "8", "7400"}}, 20, 7, 3, 1);
    Cuenta(121, {{2, "10", "4000"}}, 20, 7, 3, 1);
    struct LíneaOficina {
        long long factura;
        Decimal valor, retención;
        long long cuenta;  // the line's own account, 0 the receipt's
    };
    // A receipt as the back office writes it (no cash day), dated `fecha`, posted.
    auto recibo = [&](long long cuenta, std::vector<LíneaOficina> líneas, QDate fecha) {
        const long long id = baseria::NuevoReciboEncabezado(QStringLiteral("20"), QString::number(cuenta), QStringLiteral("7"),
                                                            QStringLiteral("0"), QStringLiteral("0"))
                                 .toLongLong();
        EXPECT_GT(id, 0);
        c_->Ejecutar(QStringLiteral("UPDATE RecibosCaja SET FechaPago = ? WHERE IdPago = ?"), {fecha, id});
        for (const LíneaOficina& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, IdTercero, Concepto, Valor, "
                                        "Retención, Descuento, SWNotaDébito, IdCuenta) VALUES (?, ?, 20, 'Abono', ?, ?, 0, 0, ?)"),
                         {id, l.factura, l.valor, l.retención, l.cuenta});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{QStringLiteral("Id"), Valor(id)}});
        return id;
    };
    // A voucher of the back office for an expense, less a withholding, posted.
    auto egreso = [&](long long cuenta, const Decimal& valor, const Decimal& retención) {
        const long long id = baseria::NuevoEgresoEncabezado(QStringLiteral("31"), QString::number(cuenta), QStringLiteral("7"),
                                                            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"))
                                 .toLongLong();
        EXPECT_GT(id, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Concepto, Valor, Retención, Descuento, PUC) "
                                    "VALUES (?, 'Mantenimiento', ?, ?, 0, '519530')"),
                     {id, valor, retención});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarEgreso"), {{QStringLiteral("Id"), Valor(id)}});
        return id;
    };
    const QDate hoy = QDate::currentDate();
    const Decimal cobrado = Dec("56560"), retenido = debe(120) - cobrado;
    ASSERT_GT(retenido, Decimal());
    const long long r1 = recibo(1, {{120, cobrado, retenido, 0}}, hoy);
    const Decimal enEfectivo = Dec("10000"), conTarjeta = Dec("5000");
    const long long r2 = recibo(1, {{121, enEfectivo, Decimal(), 0}, {121, conTarjeta, Decimal(), 8}}, hoy);
    const Decimal gasto = Dec("21000"), retenciónGasto = Dec("500");
    const long long e1 = egreso(1, gasto, retenciónGasto);
    const Decimal alBanco = Dec("3000");
    const long long r3 = recibo(2, {{121, alBanco, Decimal(), 0}}, hoy);
    const Decimal gastoBanco = Dec("7000");
    const long long e2 = egreso(2, gastoBanco, Decimal());
    const long long r4 = recibo(1, {{121, Dec("1000"), Decimal(), 0}}, hoy.addDays(-1));
    const long long r5 = recibo(1, {{121, Dec("2000"), Decimal(), 0}}, hoy);
    c_->Ejecutar(QStringLiteral("UPDATE RecibosCaja SET SwAnulado = 1 WHERE IdPago = ?"), {r5});
    c_->LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{QStringLiteral("Id"), Valor(r5)}});

    const Decimal recibos = cobrado + enEfectivo, egresos = gasto - retenciónGasto;
    const Decimal enCaja = Dec("50000") + efectivoCaja + recibos - egresos;
    auto cifra = [&](const char* columna, const char* fuente, long long día) {
        return Uno(QStringLiteral("SELECT %1 FROM %2 WHERE IdCierre = ?").arg(QString::fromUtf8(columna), QString::fromUtf8(fuente)),
                   {día})
            .Decimal();
    };
    // Who counts what: the first open day of the date on CAJA GENERAL, the bank's day the bank's.
    const struct {
        long long día;
        Decimal recibos, egresos;
    } contados[] = {{1, recibos, egresos}, {2, Decimal(), Decimal()}, {3, Decimal(), Decimal()}, {4, alBanco, gastoBanco}};
    for (const auto& k : contados) {
        SCOPED_TRACE(k.día);
        EXPECT_EQ(cifra("IngresosOficina", "CierreDiarioPuntoVenta", k.día), k.recibos);
        EXPECT_EQ(cifra("EgresosOficina", "CierreDiarioPuntoVenta", k.día), k.egresos);
    }
    for (long long id : {r4, r5})
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM CierreCajaOficinaConsulta WHERE Clase = 0 AND IdPago = ?"), {id}).Entero(),
                  0)
            << id;

    // The summary screen.
    ResumenCaja r;
    ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
    EXPECT_EQ(r.Valor(11), pagos::PesosDecimal(recibos));
    EXPECT_EQ(r.Valor(12), pagos::PesosDecimal(egresos));
    EXPECT_EQ(r.Valor(9), pagos::PesosDecimal(enCaja));
    ImportesLegibles(r, r.Txt);
    ASSERT_TRUE(pruebas::GuardarImagen(r.grab().toImage(), QStringLiteral("pagos_resumen_caja_oficina.png")));

    // Closed from the screen: the stored close.
    diálogos_->respuestas = {plataforma::Sí};
    baseria::ConductorModal informes([](QDialog& d) {
        if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
    });
    r.CerrarDía();
    ASSERT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));
    EXPECT_EQ(cifra("IngresosOficina", "CierreDiarioCaja", 1), recibos);
    EXPECT_EQ(cifra("EgresosOficina", "CierreDiarioCaja", 1), egresos);
    EXPECT_EQ(cifra("TotalEfectivo", "CierreDiarioCaja", 1), enCaja);

    // The printed close.
    telarin::ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(45, QStringLiteral("1"))) << v.ÚltimoError().toStdString();
    const QString papel = v.Txt().TextoPlano();
    auto impreso = [&](const char* rótulo) {
        const QRegularExpression e(QRegularExpression::escape(QString::fromUtf8(rótulo)) + QStringLiteral("\\s*\\$\\s*(-?[0-9.]+)"));
        const QRegularExpressionMatch m = e.match(papel);
        EXPECT_TRUE(m.hasMatch()) << rótulo << "\n" << papel.toStdString();
        return Decimal(m.captured(1).remove(u'.').toLongLong());
    };
    EXPECT_EQ(impreso("Recibos de oficina"), recibos);
    EXPECT_EQ(impreso("Egresos de oficina"), egresos);
    EXPECT_EQ(impreso("TOTAL EN CAJA"), enCaja.Redondear(0));
    EXPECT_FALSE(papel.contains(QStringLiteral("MESAS ABIERTAS"))) << papel.toStdString();

    // Written after the close: the next open day of the date on CAJA GENERAL
    // counts it; the closed day reads what it kept.
    const Decimal después = Dec("4000");
    const long long r6 = recibo(1, {{121, después, Decimal(), 0}}, hoy);
    EXPECT_EQ(cifra("IngresosOficina", "CierreDiarioPuntoVenta", 2), después);
    EXPECT_EQ(cifra("IngresosOficina", "CierreDiarioPuntoVenta", 1), recibos);
    EXPECT_EQ(cifra("TotalEfectivo", "CierreDiarioPuntoVenta", 1), enCaja);

    // What the closed day counted is no longer changed; what it did not count is.
    for (const auto& [clase, id, guardado] :
         {std::tuple{basedatos::ClaseDocumento::ReciboCaja, r1, true}, std::tuple{basedatos::ClaseDocumento::ReciboCaja, r2, true},
          std::tuple{basedatos::ClaseDocumento::Egreso, e1, true}, std::tuple{basedatos::ClaseDocumento::ReciboCaja, r3, false},
          std::tuple{basedatos::ClaseDocumento::Egreso, e2, false}, std::tuple{basedatos::ClaseDocumento::ReciboCaja, r6, false}}) {
        const QString motivo = basedatos::DocumentoRetenido(*c_, clase, id);
        EXPECT_EQ(motivo.contains(QStringLiteral("día de caja No. 1, ya cerrado")), guardado) << id << motivo.toStdString();
    }
}

// The close waits while another opening edits a receipt or voucher it counts
// (a back-office receipt of the day's account, a voucher of the day itself;
// one of another account does not hold it) or an invoice of the day: refused with the line naming who
// edits each, the day left open; once the receipt is saved the close counts it.
TEST_P(Caja, ElCierreEsperaLosPagosDeSuCuentaEnEdicion) {
    SALTAR_SIN_MOTOR(c_);
    GrabarBaseCaja(QStringLiteral("1"), std::nullopt, Dec("50000"));
    Cuenta(120, {{1, "8", "7400"}}, 20, 7, 3, 1);
    const Decimal debe = Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 120")).Decimal();
    ASSERT_GT(debe, Decimal());
    // As "Nuevo" makes them: drafts until saved.
    const long long recibo = baseria::NuevoReciboEncabezado(QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("7"),
                                                            QStringLiteral("0"), QStringLiteral("0"))
                                 .toLongLong();
    const long long egreso = baseria::NuevoEgresoEncabezado(QStringLiteral("31"), QStringLiteral("2"), QStringLiteral("7"),
                                                            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"))
                                 .toLongLong();
    const long long delDía = baseria::NuevoEgresoEncabezado(QStringLiteral("31"), QStringLiteral("1"), QStringLiteral("7"),
                                                            QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"))
                                 .toLongLong();
    basedatos::MarcarBorrador(*c_, QStringLiteral("RecibosCaja"), QStringLiteral("IdPago"), recibo);
    basedatos::MarcarBorrador(*c_, QStringLiteral("Egresos"), QStringLiteral("IdPago"), egreso);
    basedatos::MarcarBorrador(*c_, QStringLiteral("Egresos"), QStringLiteral("IdPago"), delDía);
    c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Concepto, Valor, Retención, Descuento, PUC) "
                                "VALUES (?, 'Hielo', 6000, 0, 0, '519530')"),
                 {delDía});
    c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, IdTercero, Concepto, Debe, Valor, Retención, "
                                "Descuento, SWNotaDébito) VALUES (?, 120, 20, 'Abono', ?, ?, 0, 0, 0)"),
                 {recibo, debe, debe});
    auto cifra = [&](const char* columna, const char* fuente) {
        return Uno(QStringLiteral("SELECT %1 FROM %2 WHERE IdCierre = 1").arg(QString::fromUtf8(columna), QString::fromUtf8(fuente)))
            .Decimal();
    };
    EXPECT_EQ(cifra("IngresosOficina", "CierreDiarioPuntoVenta"), Decimal()) << "a draft brings no money";
    EXPECT_EQ(cifra("TotalSalidas", "CierreDiarioPuntoVenta"), Decimal()) << "nor takes any";
    {
        // Their editors hold them, as on another workstation.
        baseria::editores::MarcaEdición r(c_, QStringLiteral("RecibosCaja"), recibo, QStringLiteral("LUISA"));
        baseria::editores::MarcaEdición e(c_, QStringLiteral("Egresos"), egreso, QStringLiteral("LUISA"));
        baseria::editores::MarcaEdición d(c_, QStringLiteral("Egresos"), delDía, QStringLiteral("PEDRO"));
        // And a credit sale of the day, in the back-office invoice editor.
        Cuenta(125, {{1, "2", "7400"}}, 20, 7, 1, 1);
        baseria::editores::MarcaEdición f(c_, QStringLiteral("Facturas"), 125, QStringLiteral("MARTA"));
        ASSERT_TRUE(r.Tomada() && e.Tomada() && d.Tomada() && f.Tomada());
        try {
            CerrarDíaCaja(QStringLiteral("1"));
            ADD_FAILURE() << "closed over payments under edit";
        } catch (const plataforma::ErrorBaseDatos& x) {
            EXPECT_TRUE(x.Mensaje().contains(QStringLiteral("El recibo está en edición por LUISA"))) << x.Mensaje().toStdString();
            EXPECT_TRUE(x.Mensaje().contains(QStringLiteral("El comprobante de egreso está en edición por PEDRO")))
                << x.Mensaje().toStdString();
            EXPECT_EQ(x.Mensaje().count(QStringLiteral("El comprobante de egreso")), 1) << "one of another account";
            EXPECT_TRUE(x.Mensaje().contains(QStringLiteral("La factura está en edición por MARTA"))) << x.Mensaje().toStdString();
        }
        EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("0"));
    }
    // The day's voucher left unsaved: voided, as its editor's leave does.
    c_->Ejecutar(QStringLiteral("UPDATE Egresos SET SwAnulado = 1 WHERE IdPago = ?"), {delDía});
    // Saved (posted, as the save does) and left: the close counts it.
    c_->LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{QStringLiteral("Id"), Valor(recibo)}});
    diálogos_->Limpiar();
    CerrarDíaCaja(QStringLiteral("1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));
    EXPECT_EQ(cifra("IngresosOficina", "CierreDiarioCaja"), debe);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 120")).Decimal(), Decimal());
}

// A till account another workstation's back-office invoice editor holds is
// not settled at the till while it edits it (its typing is written at once
// and nobody saved it): the payment, a deposit and "Pago de clientes" are
// refused with the line naming who edits it, nothing is written and the
// account stays as it was; once the editor leaves, the payment goes through
// for what the account owes and is posted.
TEST_P(Caja, LaCuentaEnEdiciónEnLaOficinaNoSeCobraEnLaCaja) {
    SALTAR_SIN_MOTOR(c_);
    auto oficina = c_->motor() == plataforma::Motor::SQLite
                       ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                       : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    ASSERT_TRUE(oficina);
    struct Volver {
        std::shared_ptr<Conexión> c;
        ~Volver() {
            comun::FijarConexiónCompartida(c);
            baseria::editores::FijarNombreEstación(QString());
            comun::VariablesBaseria() = {};
        }
    } volver{c_};
    comun::VariablesBaseria().IdUsuario = QStringLiteral("5");
    comun::VariablesBaseria().IdEmpresa = 7;
    comun::VariablesBaseria().UsuarioNombre = QStringLiteral("ANA");
    enum class Cobro { Pago, Abono, PagoDeClientes };
    const struct {
        const char* nombre;
        Cobro cobro;
        int cuenta;
    } casos[] = {{"pago de la cuenta", Cobro::Pago, 140}, {"abono", Cobro::Abono, 141},
                 {"pago de clientes", Cobro::PagoDeClientes, 142}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The account carries consumption tax, VAT, a line discount, a global
        // discount and a tip; "Pago de clientes" collects one sold on credit.
        CuentaConImpuestos(k.cuenta, 20);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 2000 WHERE IdFactura = ?"), {k.cuenta});
        if (k.cobro == Cobro::PagoDeClientes) {
            c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?"), {k.cuenta});
            Facturar(k.cuenta);
        }
        auto debe = [&] {
            return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {k.cuenta}).Decimal();
        };
        auto estado = [&] {
            return Texto(QStringLiteral("SELECT COALESCE(Numeración, '') || '|' || COALESCE(SwRegistrar, 0) || '|' || "
                                        "COALESCE(IdEstado, 0) FROM Facturas WHERE IdFactura = ?"),
                         {k.cuenta});
        };
        auto cuántos = [&](const char* tabla) { return Uno(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).Entero(); };
        const Decimal antes = debe();
        ASSERT_GT(antes, Decimal());
        const QString estadoAntes = estado();
        auto cobrar = [&] {
            switch (k.cobro) {
            case Cobro::Pago: {
                PagoCuenta p;
                p.idFactura = QString::number(k.cuenta);
                p.valorPago = debe();
                p.valorPagado = debe();
                p.idCuenta = 1;
                p.idCierre = QStringLiteral("1");
                return RegistrarPagoCuenta(p);
            }
            case Cobro::Abono: {
                AbonoCuenta a;
                a.idFactura = QString::number(k.cuenta);
                a.idCuenta = 1;
                a.valor = debe();
                a.idCierre = QStringLiteral("1");
                return RegistrarAbonoCuenta(a);
            }
            case Cobro::PagoDeClientes:
                return PagarFacturasCliente(QStringLiteral("20"), QStringLiteral("1"), {QString::number(k.cuenta)});
            }
            return QString();
        };

        // The back office, on its own workstation, opens the account and types.
        comun::FijarConexiónCompartida(oficina);
        baseria::editores::FijarNombreEstación(QStringLiteral("OFICINA-2"));
        auto editor = std::make_unique<baseria::ventas::SubFactura>();
        editor->Abrir(QString::number(k.cuenta), 0, 0);
        ASSERT_FALSE(editor->SoloLectura()) << editor->EnEdiciónAjena().toStdString();
        editor->MS->MS()->FijarCelda(0, 0);
        editor->MS->ClicCelda();
        editor->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Dec("5")));
        ASSERT_TRUE(editor->MS->GrabarRegistros());
        ASSERT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número LIMIT 1"),
                      {k.cuenta})
                      .Decimal(),
                  Dec("5"))
            << "the typing is written at once";

        // The till tries to settle it: refused, nothing written.
        comun::FijarConexiónCompartida(c_);
        const long long recibos = cuántos("RecibosCaja"), asientos = cuántos("AsientosContables");
        try {
            cobrar();
            ADD_FAILURE() << "settled an account under edit";
        } catch (const plataforma::ErrorBaseDatos& e) {
            EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("La factura está en edición por ANA en la estación OFICINA-2 desde las ")))
                << e.Mensaje().toStdString();
        }
        EXPECT_EQ(cuántos("RecibosCaja"), recibos);
        EXPECT_EQ(cuántos("AsientosContables"), asientos);
        EXPECT_EQ(estado(), estadoAntes);
        EXPECT_EQ(debe(), antes) << "worth its last save";

        // The back office leaves without saving: the typing goes back, and the till collects.
        comun::FijarConexiónCompartida(oficina);
        diálogos_->respuestas = {plataforma::No, plataforma::Sí};
        editor->Operación(0);
        ASSERT_TRUE(editor->Cerrada());
        editor.reset();
        comun::FijarConexiónCompartida(c_);
        EXPECT_EQ(debe(), antes);
        const QString recibo = cobrar();
        EXPECT_EQ(debe(), Decimal());
        const long long idRecibo = recibo.section(u'|', 0, 0).toLongLong();
        ASSERT_GT(idRecibo, 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Valor + COALESCE(Retención, 0)) FROM Reciboscajadetalle WHERE IdPago = ?"),
                      {idRecibo})
                      .Decimal(),
                  antes);
        EXPECT_TRUE(Uno(QStringLiteral("SELECT COUNT(*) FROM AsientosContables WHERE TipoDocumento = 3 AND IdRegistro = ?"),
                        {idRecibo})
                        .Entero() == 1);
        EXPECT_EQ(cuántos("MarcasEdicion"), 0);
        EXPECT_EQ(cuántos("DiarioEdicion"), 0);
        EXPECT_EQ(cuántos("EdicionesGrabadas"), 0);
    }
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A voucher made from the till's menu opens in its editor as a draft: the day
// counts nothing typed in it until its save.
TEST_P(Caja, ElEgresoNuevoDelMenuEsBorrador) {
    SALTAR_SIN_MOTOR(c_);
    QString abierto;
    // The documents' editor, standing in for the back office's: it records the
    // voucher it is given, new, and leaves it.
    baseria::AbridorTemporal editor(QStringLiteral("DocumentoBásico"), [&](const QStringList& a) {
        if (a.value(0) == QLatin1String("3")) abierto = a.value(1);
        return QStringLiteral("0");
    });
    EjecutarFunciónMenú(2, nullptr, QStringLiteral("1"));
    ASSERT_GT(abierto.toLongLong(), 0) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwBorrador FROM Egresos WHERE IdPago = ?"), {abierto.toLongLong()}).Entero(), 1);
}

// A Friday at the till, closed: tables with a consumption-tax dish, a VAT
// drink, a line and a global discount, paid in cash with change and a tip, by
// card, part by card and part in cash, on credit after a cash deposit; one paid
// and voided; and cash paid out on a voucher. The ledger then says what the
// stored close says, to the peso: the cash account moved what the drawer took
// in less what it paid out, the card account what the other means took in, the
// customers what the day's invoices still owe, and the sales, each tax and the
// tips what the day's invoices hold (the close's total sales together).
TEST_P(Caja, ElLibroDelDiaEsSuCierre) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1 WHERE IdUsuario = 5"));
    GrabarBaseCaja(QStringLiteral("1"), std::nullopt, Dec("50000"));
    auto debe = [&](int id) { return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal(); };
    auto pagar = [&](int id, Decimal pagado, long long cuenta, const QString& cliente = QString()) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.idCliente = cliente;
        p.valorPago = debe(id);
        p.valorPagado = pagado;
        p.idCuenta = cuenta;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    };
    auto abonar = [&](int id, const char* valor, long long cuenta) {
        AbonoCuenta a;
        a.idFactura = QString::number(id);
        a.idCuenta = cuenta;
        a.valor = Dec(valor);
        a.idCierre = QStringLiteral("1");
        RegistrarAbonoCuenta(a);
    };
    // Cash with change and a tip.
    CuentaConImpuestos(110);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3000 WHERE IdFactura = 110"));
    pagar(110, debe(110) + Dec("5000"), 1);
    // By card (account 8), with a tip.
    CuentaConImpuestos(111);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 2500 WHERE IdFactura = 111"));
    pagar(111, debe(111), 8);
    // Part by card, the rest in cash.
    CuentaConImpuestos(112);
    abonar(112, "10000", 8);
    pagar(112, debe(112), 1);
    // On credit to customer 20 after a cash deposit.
    CuentaConImpuestos(113, 20);
    abonar(113, "7000", 1);
    pagar(113, Decimal(), 1, QStringLiteral("20"));
    ASSERT_GT(debe(113), Decimal());
    // Paid in cash and voided.
    CuentaConImpuestos(114);
    pagar(114, debe(114), 1);
    plataforma::EnTransacción(*c_, [&] { pagos::AnularFacturaPagada(*c_, 114, QStringLiteral("Mesa equivocada")); });
    // Cash paid out to employee 31 for the market, on the day's cash account.
    {
        baseria::Estación e{*c_, comun::VariablesVendora()};
        const long long egreso = baseria::NuevoEgresoEncabezado(e, QStringLiteral("31"), QStringLiteral("1"),
                                                                QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("1"),
                                                                QStringLiteral("0"))
                                     .toLongLong();
        ASSERT_GT(egreso, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Retención, Descuento, Concepto, PUC) "
                                    "VALUES (?, 12000, 12000, 0, 0, 'MERCADO', '519530')"),
                     {egreso});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarEgreso"), {{QStringLiteral("Id"), Valor(egreso)}});
    }
    CerrarDíaCaja(QStringLiteral("1"));
    ASSERT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));

    auto cierre = [&](const char* columna) {
        return Uno(QStringLiteral("SELECT %1 FROM CierreDiarioCaja WHERE IdCierre = 1").arg(QString::fromUtf8(columna)))
            .Decimal();
    };
    // Debits less credits of the ledger on the accounts whose code starts so.
    auto libro = [&](const QString& cuenta) {
        const Valor v = Uno(QStringLiteral("SELECT SUM(Débito - Crédito) FROM AsientosContablesDetalles WHERE IdPuc LIKE ?"),
                            {cuenta + u'%'});
        return v.EsNulo() ? Decimal() : v.Decimal();
    };
    auto cuentaDePago = [&](const char* id) {
        return Texto(QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = ") + QString::fromLatin1(id));
    };
    auto deFacturas = [&](const char* columna) {
        return Uno(QStringLiteral("SELECT SUM(q.%1) FROM FacturasConsulta q JOIN Facturas f ON f.IdFactura = q.IdFactura "
                                  "WHERE f.IdCierre = 1 AND f.SwRegistrar = 1 AND f.IdEstado <> 2")
                       .arg(QString::fromUtf8(columna)))
            .Decimal();
    };
    const basedatos::CuentasEmpresa cuentas(*c_, 7);
    const QString efectivo = cuentaDePago("1"), tarjeta = cuentaDePago("8");
    ASSERT_NE(efectivo, tarjeta);
    auto pesos = [](Decimal d) { return d.Redondear(0).Texto().toStdString(); };
    ASSERT_GT(cierre("PagoVales"), Decimal());
    ASSERT_GT(cierre("GastosDíaEfectivo"), Decimal());
    EXPECT_EQ(pesos(libro(efectivo)), pesos(cierre("IngresosEfectivo") - cierre("GastosDíaEfectivo")));
    EXPECT_EQ(pesos(libro(efectivo)), pesos(cierre("TotalEfectivo") - cierre("BaseRegistrada")));
    EXPECT_EQ(pesos(libro(tarjeta)), pesos(cierre("PagoVales") - cierre("GastosDíaOtrosMedios")));
    EXPECT_EQ(pesos(libro(QStringLiteral("1305"))), pesos(cierre("VentasCrédito")));
    // What the day sold, credited: sales, VAT, consumption tax and tips.
    const Decimal ventas = -libro(cuentas.Cuenta(QStringLiteral("Ingresos")).left(4)),
                  iva = -libro(cuentas.Cuenta(QStringLiteral("IvaGenerado"))),
                  consumo = -libro(cuentas.Cuenta(QStringLiteral("ImpuestoConsumo"))),
                  propinas = -libro(cuentas.Cuenta(QStringLiteral("Propinas")));
    ASSERT_GT(iva, Decimal());
    ASSERT_GT(consumo, Decimal());
    ASSERT_GT(propinas, Decimal());
    EXPECT_EQ(pesos(iva), pesos(deFacturas("Impuesto")));
    EXPECT_EQ(pesos(consumo), pesos(deFacturas("ValorICO")));
    EXPECT_EQ(pesos(propinas), pesos(deFacturas("ValorPropina")));
    EXPECT_EQ(pesos(ventas + iva + consumo + propinas), pesos(cierre("VentasTotales")));
    // The voided table left nothing in the books.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM AsientosContables WHERE (TipoDocumento = 1 AND IdRegistro = 114) OR "
                                 "(TipoDocumento = 3 AND IdRegistro IN (SELECT IdPago FROM Reciboscajadetalle WHERE "
                                 "IdFactura = 114))"))
                  .Entero(),
              0);
}

TEST_P(Caja, DeudasDeClienteYLiquidacionDelivery) {
    SALTAR_SIN_MOTOR(c_);
    // Customer 20: two invoices on credit of company 7 and one of company 12.
    Cuenta(101, {{1, "1", "8000"}}, 20, 7, 1, 1);
    Cuenta(102, {{2, "1", "4000"}}, 20, 7, 1, 1);
    Cuenta(103, {{2, "1", "2"}}, 20, 7, 1, 1);  // owes 2: not listed
    Cuenta(104, {{2, "1", "5000"}}, 20, 12, 1, 1);
    VentanaLiquidación d(VentanaLiquidación::Tipo::Cliente);
    ASSERT_TRUE(d.Preparar(QStringLiteral("20"), QStringLiteral("1"), 3));
    ASSERT_EQ(d.MS->CantidadRegistros(), 3);
    EXPECT_EQ(d.Total(0), Dec("17000"));
    d.Pagar();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No tiene ninguna factura seleccionada para pagar")));
    for (int i = 0; i < 3; ++i) d.Marcar(i);
    EXPECT_EQ(d.Total(1), Dec("17000"));
    d.Pagar();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se pueden cancelar facturas y remisiones en el mismo pago")));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
    // Unmark the company-12 invoice (sorted by company name: "Doce" first).
    d.Marcar(0);
    EXPECT_EQ(d.Total(2), Dec("5000"));
    // Meanwhile another workstation pays invoice 102: the payment is refused whole.
    c_->Ejecutar(QStringLiteral("INSERT INTO RecibosCaja (IdPago, IdCuenta, IdEmpresa, IdCierre) VALUES (900, 1, 7, 1)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor) VALUES (900, 102, 4000, 4000)"));
    d.Pagar();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La factura 102 ya no tiene saldo: otro equipo registró su pago.")));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 1);
    c_->Ejecutar(QStringLiteral("DELETE FROM Reciboscajadetalle"));
    c_->Ejecutar(QStringLiteral("DELETE FROM RecibosCaja"));
    d.Pagar();
    EXPECT_GT(d.IdPago().toLongLong(), 0);
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdCuenta, IdCliente, IdEmpresa FROM RecibosCaja")).join(u'|'), QStringLiteral("1|20|7"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Debe) FROM FacturasConsulta WHERE IdFactura IN (101, 102)")).Decimal(), Dec("0"));
    EXPECT_GT(Contar(QStringLiteral("AsientosContables")), 0);
    ASSERT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("pagos_deudas_clientes.png")));
    // Escape leaves the list with the focus in its grid.
    {
        VentanaLiquidación e(VentanaLiquidación::Tipo::Cliente);
        ASSERT_TRUE(e.Preparar(QStringLiteral("20"), QStringLiteral("1"), 3));
        e.show();
        QApplication::setActiveWindow(&e);
        e.MS->setFocus();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && e.MS->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "nada");
        QSignalSpy cerrada(&e, &QDialog::finished);
        QTest::keyClick(foco, Qt::Key_Escape);
        EXPECT_EQ(cerrada.count(), 1);
    }

    // Delivery employee 30: two orders, one with a deposit; paid at their balance.
    SetUp();
    Cuenta(110, {{1, "1", "8000"}}, 20, 7, 1, 0, 30);
    Cuenta(111, {{2, "1", "4000"}}, 20, 7, 1, 0, 30);
    Cuenta(112, {{2, "1", "4000"}}, 20, 7, 1, 0, 31);
    AbonoCuenta a;
    a.idFactura = QStringLiteral("110");
    a.idCuenta = 1;
    a.valor = Dec("3000");
    a.idCierre = QStringLiteral("1");
    RegistrarAbonoCuenta(a);
    VentanaLiquidación l(VentanaLiquidación::Tipo::Delivery);
    ASSERT_TRUE(l.Preparar(QStringLiteral("30"), QStringLiteral("1"), 1));
    ASSERT_EQ(l.MS->CantidadRegistros(), 2);
    l.Operación(2);  // "Pagar todas"
    EXPECT_EQ(l.Total(1), Dec("9000"));
    l.Operación(1);
    EXPECT_GT(l.IdPago().toLongLong(), 0);
    EXPECT_EQ(Estado(110), QStringLiteral("1|1|20|8000"));
    EXPECT_EQ(Estado(111), QStringLiteral("1|2|20|4000"));
    EXPECT_EQ(Estado(112), QStringLiteral("0|*|20|0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = ?"), {l.IdPago().toLongLong()}),
              Dec("9000").Texto());
}

// "Pago de clientes" as the mouse uses it: one click on a row's "Marcar"
// cell marks it, and the payment takes it; a double click marks a row once,
// on its "Marcar" cell as anywhere else.
TEST_P(Caja, DeudasDeClienteSeMarcanConUnClic) {
    SALTAR_SIN_MOTOR(c_);
    Cuenta(101, {{1, "1", "8000"}}, 20, 7, 1, 1);
    Cuenta(102, {{2, "1", "4000"}}, 20, 7, 1, 1);
    const int marca = 7;  // the "Marcar" column of a customer's list
    const struct {
        const char* nombre;
        int columna;  // -1: the "Marcar" column
        bool doble;
    } casos[] = {{"un clic en Marcar", -1, false}, {"doble clic en Marcar", -1, true}, {"doble clic en el código", 0, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        VentanaLiquidación d(VentanaLiquidación::Tipo::Cliente);
        ASSERT_TRUE(d.Preparar(QStringLiteral("20"), QStringLiteral("1"), 3));
        ASSERT_EQ(d.MS->CantidadRegistros(), 2);
        d.show();
        QApplication::setActiveWindow(&d);
        telarin::CeldasGrid* g = d.MS->MS();
        const QRect celda = g->visualRect(g->model()->index(1, k.columna < 0 ? marca : k.columna));
        ASSERT_TRUE(celda.isValid());
        if (k.doble) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        else QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        EXPECT_EQ(d.MS->CeldaValor(1, marca).trimmed(), QStringLiteral("1"));
        EXPECT_EQ(d.MS->CeldaValor(0, marca).trimmed(), QStringLiteral("0"));
        EXPECT_EQ(d.Total(1), Uno(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"),
                                  {d.MS->CeldaValor(1, 9).trimmed().toLongLong()})
                                  .Decimal());
    }
    VentanaLiquidación d(VentanaLiquidación::Tipo::Cliente);
    ASSERT_TRUE(d.Preparar(QStringLiteral("20"), QStringLiteral("1"), 3));
    d.show();
    telarin::CeldasGrid* g = d.MS->MS();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, marca)).center());
    d.Operación(1);
    EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("No tiene ninguna factura seleccionada para pagar")));
    EXPECT_GT(d.IdPago().toLongLong(), 0);
}

// The till's customer debts are the back office's (CuentasXCobrar): an invoice
// the back office made, never registered at the till, is listed beside the
// till's credit sale at what it owes, taxes included; a void one is not, nor a
// table of the customer still open (not billed yet); and paying both at the
// till leaves nothing owed in the back office.
TEST_P(Caja, DeudasDeClienteSonLasDeLaOficina) {
    SALTAR_SIN_MOTOR(c_);
    Cuenta(121, {{1, "1", "8000"}}, 20, 7, 1, 1);
    Cuenta(122, {{2, "1", "12000"}}, 20, 7, 0, 0);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET AplicarIva = 1, CódigoFactura = 'FV-122', Numeración = 'FA0700000122' "
                                "WHERE IdFactura = 122"));
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IvaPorcentaje = 0.19 WHERE IdFactura = 122"));
    c_->LlamarProcedimiento(QStringLiteral("ActualizarFactura"), {{QStringLiteral("Id"), Valor(122)}});  // saved in the office
    Cuenta(123, {{2, "1", "3000"}}, 20, 7, 0, 0);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = 123"));
    Cuenta(124, {{1, "2", "8000"}}, 20, 7, 1, 0);
    const plataforma::Decimal oficina = Uno(QStringLiteral("SELECT SUM(Debe) FROM CuentasXCobrar WHERE IdCliente = 20")).Decimal();
    ASSERT_EQ(oficina, Dec("22280"));  // 8,000 and 12,000 + 19 %
    VentanaLiquidación d(VentanaLiquidación::Tipo::Cliente);
    ASSERT_TRUE(d.Preparar(QStringLiteral("20"), QStringLiteral("1"), 3));
    QStringList ids;
    for (int i = 0; i < d.MS->CantidadRegistros(); ++i) ids << d.MS->CeldaValor(i, 9).trimmed();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("121"), QStringLiteral("122")}));
    EXPECT_EQ(d.Total(0), oficina);
    ASSERT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("pagos_deudas_clientes_oficina.png")));
    for (int i = 0; i < d.MS->CantidadRegistros(); ++i) d.Marcar(i);
    d.Pagar();
    ASSERT_GT(d.IdPago().toLongLong(), 0) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Debe) FROM CuentasXCobrar WHERE IdCliente = 20")).Decimal(), Dec("0"));
}

TEST_P(Caja, AutorizacionConClaveDeAdministrador) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, Habilitada, SWAdministrador, Clave) VALUES "
                                "(30, 'luis', 0, 1, ?), (31, 'marta', 0, 0, ?)"),
                 {baseria::CifrarClave(QStringLiteral("1234")), baseria::CifrarClave(QStringLiteral("1234"))});
    struct Caso {
        const char* nombre;
        int empleado;
        const char* clave;
        const char* observación;
        QString resultado;
        const char* mensaje;
    } casos[] = {
        {"sin empleado", 0, "1234", "x", QString(), "No selecciono la persona que autoriza el descuento"},
        {"sin observación", 30, "1234", "", QString(), "No ingreso la observación del descuento"},
        {"clave errada", 30, "9999", "cortesía", QString(), "Autorización no válida"},
        {"no es administrador", 31, "1234", "cortesía", QString(), "Autorización no válida"},
        {"válida", 30, "1234", "cliente|frecuente", QStringLiteral("30|cliente|frecuente"), nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        diálogos_->Limpiar();
        SubAutorizacionDescuento f;
        f.Preparar();
        f.Empleado->setCurrentIndex(std::max(0, f.Empleado->findData(QString::number(caso.empleado))));
        f.Clave->setText(QString::fromLatin1(caso.clave));
        f.Observación->setPlainText(QString::fromUtf8(caso.observación));
        QKeyEvent mas(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        QCoreApplication::sendEvent(&f, &mas);
        EXPECT_EQ(f.Resultado(), caso.resultado);
        if (caso.mensaje) {
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(caso.mensaje)));
        }
    }
}

TEST_P(Caja, MenuDeOperacionesYBusquedas) {
    SALTAR_SIN_MOTOR(c_);
    for (int n : {11, 15, 16, 19}) EjecutarFunciónMenú(n, nullptr, QStringLiteral("1"));
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // Without the editor no purchase header is written.
    EjecutarFunciónMenú(1, nullptr, QStringLiteral("1"));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible")));
    EXPECT_EQ(Contar(QStringLiteral("Compras")), 0);
    // The order station's day 0 neither closes nor takes a base.
    Globales().idCierre = QStringLiteral("0");
    diálogos_->Limpiar();
    EjecutarFunciónMenú(8, nullptr, QStringLiteral("0"));
    EjecutarFunciónMenú(6, nullptr, QStringLiteral("0"));
    EXPECT_EQ(diálogos_->mensajes.size(), 2u);
    // Function 10 refused when the report is hidden; 8 then closes silently and
    // ends the program, as the close with its reports does.
    Globales().idCierre = QStringLiteral("1");
    Ajuste("OcultarInfCierre", QStringLiteral("1"));
    EjecutarFunciónMenú(10, nullptr, QStringLiteral("1"));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No esta autorizado para imprimir este informe")));
    bool terminado = false;
    FijarTerminarPrograma([&] { terminado = true; });
    EjecutarFunciónMenú(8, nullptr, QStringLiteral("1"));
    EXPECT_TRUE(terminado);
    FijarTerminarPrograma([] {});
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));
    // The delivery settlement without an employee.
    baseria::AbridorTemporal nadie(QStringLiteral("SeleccionarDelivery"), [](const QStringList&) { return QStringLiteral("0"); });
    LiquidarDelivery();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No seleccionó ningún domiciliario")));

    // Searches: bound, with the typed "%" and "_" taken as they are.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET CódigoFactura = 'A_1' WHERE IdFactura = 100"));
    Cuenta(101, {{1, "1", "1"}});
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET CódigoFactura = 'AB1' WHERE IdFactura = 101"));
    struct Caso {
        const char* texto;
        int filas;
    } casos[] = {{"A_1", 1}, {"", 2}, {"%", 0}, {"x' OR '1'='1", 0}};
    for (const Caso& caso : casos) {
        const ConsultaConValor q = ConsultaBúsqueda(QStringLiteral("4"), QString::fromLatin1(caso.texto));
        plataforma::Registros r = c_->Consultar(q.sql, {q.valor});
        EXPECT_EQ(r.CantidadRegistros(), caso.filas) << caso.texto;
    }
    EXPECT_TRUE(ConsultaBúsqueda(QStringLiteral("3"), QStringLiteral("x")).sql.contains(QStringLiteral("NombreProducto")));
    EXPECT_TRUE(ConsultaBúsqueda(QStringLiteral("9"), QStringLiteral("x")).valor.isEmpty());
}

TEST_P(Caja, BuscadorDeFacturasYAnulacion) {
    SALTAR_SIN_MOTOR(c_);
    Cuenta(101, {{2, "1", "4000"}});
    Pagar(100, "8000");
    AnularFactura f;
    f.Preparar();
    EXPECT_EQ(f.MS->CantidadRegistros(), 1);  // today's numbered invoices; the open account is not listed
    f.TxtComando->setText(QStringLiteral("1"));
    EXPECT_EQ(f.MS->CantidadRegistros(), 1);
    f.AlternarFiltro(2);
    EXPECT_EQ(f.FiltroValor(2), QStringLiteral("*"));
    EXPECT_EQ(f.MS->CantidadRegistros(), 1);
    EXPECT_EQ(f.MsDetalle->CantidadRegistros(), 1);
    f.ClickOperación(0);
    EXPECT_EQ(impresiones_, QStringList{QStringLiteral("23:100:Impresión factura")});
    // Voiding needs an administrator.
    diálogos_->entradas = {QStringLiteral("error")};
    f.AnularActual();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Solo un administrador puede anular facturas.")));
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1 WHERE IdUsuario = 5"));
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SwEnviado = 1 WHERE IdFactura = 100"));
    diálogos_->entradas = {QStringLiteral("error")};
    f.AnularActual();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La factura ya se envió como factura electrónica: no se puede anular.")));
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SwEnviado = 0 WHERE IdFactura = 100"));
    diálogos_->entradas = {QStringLiteral("error de digitación")};
    EXPECT_TRUE(f.AnularActual());
    EXPECT_EQ(Fila(QStringLiteral("SELECT f.IdEstado, r.SwAnulado FROM Facturas f, RecibosCaja r WHERE f.IdFactura = 100"))
                  .join(u'|'),
              QStringLiteral("2|1"));
    EXPECT_TRUE(Texto(QStringLiteral("SELECT Observaciones FROM Facturas WHERE IdFactura = 100"))
                    .startsWith(QStringLiteral("Anulada por: error de digitación, Valor factura: ")));
}

// A void takes a reason, and the browse then shows the invoice as void, not
// as a sale on credit; a paid one keeps its form of payment.
TEST_P(Caja, LaFacturaAnuladaSeVeAnuladaYSinMotivoNoSeAnula) {
    SALTAR_SIN_MOTOR(c_);
    Cuenta(101, {{2, "2", "4000"}});
    Pagar(100, "8000");
    Pagar(101, "8000", 8);
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1 WHERE IdUsuario = 5"));
    AnularFactura f;
    f.Preparar();
    ASSERT_EQ(f.MS->CantidadRegistros(), 2);
    f.MS->BuscarRegistros(QStringLiteral("100"));
    ASSERT_EQ(f.IdActual(), QStringLiteral("100"));
    const QString estado = Texto(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = 100"));
    ASSERT_NE(estado, QStringLiteral("2"));
    for (const char* motivo : {"", "   "}) {
        SCOPED_TRACE(motivo);
        diálogos_->Limpiar();
        diálogos_->entradas = {QString::fromLatin1(motivo)};
        EXPECT_FALSE(f.AnularActual());
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Debe escribir el motivo de la anulación.")));
        EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = 100")), estado);
        EXPECT_EQ(Texto(QStringLiteral("SELECT SwAnulado FROM RecibosCaja WHERE IdCuenta = 1")), QStringLiteral("0"));
    }
    diálogos_->entradas = {QStringLiteral("plato devuelto")};
    ASSERT_TRUE(f.AnularActual());
    AnularFactura lista;
    lista.Preparar();
    ASSERT_EQ(lista.MS->CantidadRegistros(), 2);
    struct Caso {
        int id;
        const char* forma;
    } casos[] = {{100, "ANULADA"}, {101, "TARJETA"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.id);
        lista.MS->BuscarRegistros(QString::number(k.id));
        ASSERT_EQ(lista.IdActual(), QString::number(k.id));
        EXPECT_EQ(lista.MS->InformacionRegistroActual(QStringLiteral("FormaPagoLista")).Texto(),
                  QString::fromLatin1(k.forma));
        // What the row shows on screen.
        QStringList celdas;
        for (short c = 0; c < 8; ++c) celdas << lista.MS->TextoActual(lista.MS->FilaActual(), c);
        EXPECT_TRUE(celdas.contains(QString::fromLatin1(k.forma))) << celdas.join(u'|').toStdString();
    }
    lista.show();
    const QImage foto = lista.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("pagos_buscar_factura_anulada.png")));
}

TEST_P(Caja, PantallasDeCreditoYDeudas) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = 20 WHERE IdFactura = 100"));
    CerrarCuenta2 f;
    ASSERT_TRUE(f.Preparar(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("1"),
                           QStringLiteral("0")));
    f.CambioValor(4, QStringLiteral("5000"));
    const QImage img = f.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(img, QStringLiteral("pagos_cerrar_cuenta2.png")));
    // "DEBE" on red while short.
    const int rojos = pruebas::ContarPíxeles(img, [](QRgb p) { return qRed(p) > 170 && qGreen(p) < 60 && qBlue(p) < 60; });
    EXPECT_GT(rojos, 500);
    CerrarCuenta0 c0;
    c0.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("1"));
    // The cash as the box shows it once typed, and what typing it tells the form.
    c0.Txt[1]->setText(plataforma::Valor(QStringLiteral("10000")));
    c0.EfectivoTecleado(QStringLiteral("10000"));
    ASSERT_TRUE(pruebas::GuardarImagen(c0.grab().toImage(), QStringLiteral("pagos_cerrar_cuenta0.png")));
}

TEST_P(Caja, ResumenesAntiguosDelDia) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET SaldoInicial = 50000 WHERE IdCierre = 1"));
    {
        // An unpaid invoice: the older close refuses.
        ResumenCaja_old r;
        ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
        r.Operación(1);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral(" No puede grabar el cierre diario por que tiene deudas pendientes ")));
    }
    Cuenta(101, {{2, "1", "4000"}});
    Pagar(100, "8000");
    Pagar(101, "4000", 8);
    ResumenCaja_old r;
    ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
    EXPECT_EQ(r.Valor(0), Dec("8000"));
    EXPECT_EQ(r.Valor(1), Dec("4000"));
    EXPECT_EQ(r.Valor(2), Dec("0"));
    EXPECT_EQ(r.Valor(4), Dec("8000"));
    EXPECT_EQ(r.Valor(5), Dec("4000"));
    EXPECT_EQ(r.TotalVentas(), Dec("12000"));
    EXPECT_EQ(r.TotalEfectivo(), Dec("62000"));
    diálogos_->respuestas = {plataforma::Sí};
    baseria::ConductorModal informes([](QDialog& d) {
        if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
    });
    r.Operación(1);
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdEstado, VentasEfectivo, VentasOtrosMedios FROM CierreDiarioCaja WHERE "
                                  "IdCierre = 1"))
                  .join(u'|'),
              QStringLiteral("1|8000|4000"));
    ResumenCaja_old cerrado;
    ASSERT_TRUE(cerrado.Preparar(QStringLiteral("1")));
    cerrado.Operación(1);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Ya esta registrado el día de cierre")));

    ResumenCaja_Departamentos d;
    ASSERT_TRUE(d.Preparar(QStringLiteral("1")));
    EXPECT_EQ(d.Ms->CantidadRegistros(), 1);
    EXPECT_EQ(d.Total(1), Dec("12000"));
    // The day's date and cashier from its row, the totals under the grid.
    EXPECT_EQ(d.Txt[0]->Text().Fecha(), QDate::currentDate());
    EXPECT_EQ(d.Txt[1]->Text().Entero(), 5);
    EXPECT_EQ(d.Txt[1]->DevolverValorImpreso().Texto(),
              Texto(QStringLiteral("SELECT NombreUsuario FROM UsuariosConsulta WHERE IdUsuario = 5")));
    EXPECT_EQ(d.TxtTotales[1]->Text().Decimal(), Dec("12000"));
    // "Salir" closes.
    QSignalSpy salir(&d, &QDialog::finished);
    emit d.Cmd->Click();
    EXPECT_EQ(salir.count(), 1);
    ResumenCaja_Departamentos vacío;
    ASSERT_TRUE(vacío.Preparar(QStringLiteral("2")));
    EXPECT_EQ(vacío.Ms->CantidadRegistros(), 0);
    EXPECT_EQ(vacío.Total(1), Dec("0"));
}

// Every other dialog of the payments, drawn once.
TEST_P(Caja, PantallasRestantes) {
    SALTAR_SIN_MOTOR(c_);
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "las imágenes se dibujan una vez";
    Cuenta(110, {{1, "1", "8000"}}, 20, 7, 1, 0, 30);
    Pagar(100, "8000");
    const auto guardar = [](QWidget& w, const char* nombre) {
        EXPECT_TRUE(pruebas::GuardarImagen(w.grab().toImage(), QString::fromLatin1(nombre)));
    };
    SubAbonosFactura formas;
    formas.Preparar(QStringLiteral("Pagos"));
    guardar(formas, "pagos_sub_abonos_factura.png");
    CerrarCuenta0 tres(true);
    tres.Preparar(QStringLiteral("110"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("1"),
                  QStringLiteral("640"));
    guardar(tres, "pagos_cerrar_cuenta3.png");
    SubCambiarCuenta banco;
    banco.Preparar(3);
    guardar(banco, "pagos_sub_cambiar_cuenta.png");
    BaseCaja base;
    ASSERT_TRUE(base.Preparar(QStringLiteral("1")));
    guardar(base, "pagos_base_caja.png");
    SubInformesCierre informes;
    informes.Preparar(QStringLiteral("1"));
    guardar(informes, "pagos_sub_informes_cierre.png");
    AnularFactura anular;
    anular.Preparar();
    guardar(anular, "pagos_anular_factura.png");
    EXPECT_EQ(pruebas_vendora::TítulosGridCortados(anular.MS->Titulos()), QStringList());
    SubAutorizacionDescuento autoriza;
    autoriza.Preparar();
    guardar(autoriza, "pagos_sub_autorizacion_descuento.png");
    VentanaLiquidación delivery(VentanaLiquidación::Tipo::Delivery);
    ASSERT_TRUE(delivery.Preparar(QStringLiteral("30"), QStringLiteral("1"), 1));
    delivery.MarcarTodas();
    guardar(delivery, "pagos_liquidacion_delivery.png");
    ResumenCaja_old viejo;
    ASSERT_TRUE(viejo.Preparar(QStringLiteral("1")));
    ImportesLegibles(viejo, viejo.Txt);
    guardar(viejo, "pagos_resumen_caja_old.png");
    ResumenCaja_Departamentos departamentos;
    ASSERT_TRUE(departamentos.Preparar(QStringLiteral("1")));
    ImportesLegibles(departamentos, departamentos.Txt);
    guardar(departamentos, "pagos_resumen_departamentos.png");
    // Every box and the "Salir" button lie inside the window, none over the grid.
    for (QWidget* w : {static_cast<QWidget*>(departamentos.Txt[0]), static_cast<QWidget*>(departamentos.Txt[1]),
                       static_cast<QWidget*>(departamentos.TxtTotales[2]), static_cast<QWidget*>(departamentos.Cmd)}) {
        EXPECT_TRUE(departamentos.rect().contains(w->geometry()));
        EXPECT_FALSE(w->geometry().intersects(departamentos.Ms->geometry()));
    }
}

// A table still open when the day closes: the close asks first, naming each
// open table of the day with what it owes (a deposit taken is off it), on the
// summary screen and on the silent close; No leaves the day open, Yes closes
// it, and the printed close lists the tables left open with what each owed.
// Another day's table and a counter account are not named.
TEST_P(Caja, ElCierreConMesasAbiertasPreguntaNombrandolas) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        bool silencioso;
        plataforma::Respuesta respuesta;
        const char* estado;  // the day's IdEstado after it
    } casos[] = {{"pantalla, no", false, plataforma::No, "0"},
                 {"pantalla, sí", false, plataforma::Sí, "1"},
                 {"silencioso, no", true, plataforma::No, "0"},
                 {"silencioso, sí", true, plataforma::Sí, "1"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        SetUp();
        c_->Ejecutar(QStringLiteral("DELETE FROM puntoVenta_Mesa WHERE Id IN (7, 9, 12)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico) VALUES (7, 1, 'Mesa 7'), "
                                    "(9, 1, 'Terraza 9'), (12, 1, 'Mesa 12')"));
        CuentaConImpuestos(110);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = 7, ValorPropina = 3000 WHERE IdFactura = 110"));
        Cuenta(111, {{2, "2", "4000"}});
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = 9 WHERE IdFactura = 111"));
        Cuenta(112, {{1, "1", "8000"}}, 0, 7, 2);  // another workstation's day
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = 12 WHERE IdFactura = 112"));
        Pagar(100, "8000");  // the counter account is paid; one more stays open
        Cuenta(113, {{2, "1", "4000"}});
        AbonoCuenta abono;
        abono.idFactura = QStringLiteral("110");
        abono.idCuenta = 1;
        abono.valor = Dec("20000");
        abono.idCierre = QStringLiteral("1");
        ASSERT_NE(RegistrarAbonoCuenta(abono), QStringLiteral("0"));
        const Decimal debe110 = Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 110")).Decimal();
        ASSERT_EQ(debe110, Uno(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = 110")).Decimal() -
                               Dec("20000"));
        auto debe = [&](int id) {
            return pagos::Pesos(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal());
        };
        const QString pregunta = QStringLiteral("Quedan mesas abiertas:\nMesa 7: %1\nTerraza 9: %2\n¿Desea cerrar el día de "
                                                "todos modos?")
                                     .arg(debe(110), debe(111));
        EXPECT_EQ(ResumenCaja::MesasAbiertas(QStringLiteral("1")),
                  (QStringList{QStringLiteral("Mesa 7: ") + debe(110), QStringLiteral("Terraza 9: ") + debe(111)}));
        diálogos_->respuestas = {k.respuesta};
        baseria::ConductorModal informes([](QDialog& d) {
            if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
        });
        if (k.silencioso) {
            ResumenCaja::CerrarInf(QStringLiteral("1"));
        } else {
            ResumenCaja r;
            ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
            r.CerrarDía();
        }
        EXPECT_TRUE(diálogos_->Mostró(pregunta));
        EXPECT_EQ(diálogos_->mensajes.size(), 1u) << "one question, naming the tables";
        EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QString::fromLatin1(k.estado));
        if (k.respuesta != plataforma::Sí) continue;
        // The printed close lists the tables left open, each with what it owed.
        basedatos::CargarPlantillasIncluidas(*c_);
        telarin::ImpresiónDiseño v;
        ASSERT_TRUE(v.VistaPrevia(45, QStringLiteral("1"))) << v.ÚltimoError().toStdString();
        const QString papel = v.Txt().TextoPlano();
        EXPECT_TRUE(papel.contains(QStringLiteral("MESAS ABIERTAS AL CERRAR"))) << papel.toStdString();
        for (const auto& [mesa, id] : {std::pair{"Mesa 7", 110}, std::pair{"Terraza 9", 111}}) {
            const QRegularExpressionMatch m =
                QRegularExpression(QString::fromUtf8(mesa) + QStringLiteral("\\s*\\$\\s*([0-9.]+)")).match(papel);
            ASSERT_TRUE(m.hasMatch()) << mesa << "\n" << papel.toStdString();
            EXPECT_EQ(m.captured(1).remove(u'.'), debe(id).remove(QRegularExpression(QStringLiteral("[^0-9]")))) << mesa;
        }
        EXPECT_FALSE(papel.contains(QStringLiteral("Mesa 12"))) << papel.toStdString();
    }
}

// Accounts of no open cash day at the close. Table 7's account never had a
// day (as the demo's), table 8's was left open when its day (3) closed; table
// 12's belongs to another workstation's open day and table 5's to the day
// being closed: only the first two are named. Closing day 1, the cashier
// takes table 7's to the day (its close lists it then as an open table) and
// voids table 8's: refused to a cashier who is no administrator, done by one,
// with the reason. (A close with no such accounts shows no such window: the
// other closes of these tests drive none and close.)
TEST_P(Caja, ElCierreNombraLasCuentasSinDiaAbierto) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("DELETE FROM puntoVenta_Mesa WHERE Id IN (5, 7, 8, 12)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico) VALUES (5, 1, 'Mesa 5'), "
                                "(7, 1, 'Mesa 7'), (8, 1, 'Terraza 8'), (12, 1, 'Mesa 12')"));
    const struct {
        int factura, mesa, día;
    } mesas[] = {{130, 7, 0}, {131, 8, 3}, {132, 12, 2}, {133, 5, 1}};
    for (const auto& k : mesas) {
        CuentaConImpuestos(k.factura);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = ?, IdCierre = ?, ValorPropina = 2000 WHERE IdFactura = ?"),
                     {k.mesa, k.día, k.factura});
    }
    Pagar(100, "8000");
    auto nombradas = [] {
        QStringList r;
        for (const CuentasSinDía::Cuenta& k : CuentasSinDía::Listar()) r << QStringLiteral("%1:%2").arg(k.nombre).arg(k.idFactura);
        return r;
    };
    ASSERT_EQ(nombradas(), (QStringList{QStringLiteral("Mesa 7:130"), QStringLiteral("Terraza 8:131")}));
    const Decimal debe130 = Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 130")).Decimal();

    int vistas = 0;
    QString motivo;
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* s = dynamic_cast<SubInformesCierre*>(&d)) s->Operación(0);
        auto* f = dynamic_cast<CuentasSinDía*>(&d);
        if (!f) return;
        ++vistas;
        ASSERT_EQ(f->Lista->count(), 2);
        EXPECT_TRUE(f->Lista->item(0)->text().contains(pagos::Pesos(debe130))) << f->Lista->item(0)->text().toStdString();
        f->show();
        ASSERT_TRUE(pruebas::GuardarImagen(f->grab().toImage(), QStringLiteral("pagos_cuentas_sin_dia.png")));
        f->Lista->setCurrentRow(0);
        QTest::mouseClick(f->CmdTraer, Qt::LeftButton);
        ASSERT_EQ(f->Lista->count(), 1);
        // Voiding takes an administrator.
        diálogos_->respuestas = {plataforma::Sí};
        diálogos_->entradas = {QStringLiteral("Cuenta olvidada")};
        f->Lista->setCurrentRow(0);
        f->Anular();
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Solo un administrador puede anular facturas.")));
        EXPECT_EQ(f->Lista->count(), 1);
        c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1 WHERE IdUsuario = 5"));
        diálogos_->respuestas = {plataforma::Sí};
        diálogos_->entradas = {QStringLiteral("Cuenta olvidada")};
        f->Anular();
        EXPECT_EQ(f->Lista->count(), 0);
        // The open tables' question that follows is answered yes.
        diálogos_->respuestas = {plataforma::Sí};
        QTest::mouseClick(f->CmdCerrar, Qt::LeftButton);
    });
    ResumenCaja r;
    ASSERT_TRUE(r.Preparar(QStringLiteral("1")));
    r.CerrarDía();
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")), QStringLiteral("1"));
    // Table 7 closed as the day's open table, with what it owes; table 8 void
    // with its reason; table 12 still another day's.
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdFactura, Mesa FROM CierreCajaMesas WHERE IdCierre = 1 ORDER BY IdFactura")).join(u'|'),
              QStringLiteral("130|Mesa 7"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM CierreCajaMesas WHERE IdFactura = 130")).Decimal(), debe130);
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = 131")), QStringLiteral("2"));
    EXPECT_TRUE(Texto(QStringLiteral("SELECT Observaciones FROM Facturas WHERE IdFactura = 131")).contains(QStringLiteral("Cuenta olvidada")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdCierre FROM Facturas WHERE IdFactura = 132")), QStringLiteral("2"));
    // Table 5's account, left open by this close, is named at the next one
    // with table 7's.
    EXPECT_EQ(nombradas(), (QStringList{QStringLiteral("Mesa 7:130"), QStringLiteral("Mesa 5:133")}));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Caja);

}  // namespace

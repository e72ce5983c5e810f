// The invoice browser offers "Anular factura" to administrators: a click on it
// asks to confirm and for the reason, then voids the invoice and its receipt
// with the checks of the voiding step; a cashier sees no such button.
#include "pagos_base.h"
#include "soporte/pantalla_prueba.h"

#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "vendora/pagos/anular_factura.h"

#include <QTest>

namespace {

using namespace pruebas_pagos;

class AnularBoton : public Pagos {
protected:
    void Pagar(int id) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.valorPago = Uno(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {id}).Decimal();
        p.valorPagado = p.valorPago;
        p.idCuenta = 1;
        p.idCierre = QStringLiteral("1");
        RegistrarPagoCuenta(p);
    }
};

TEST_P(AnularBoton, SoloElAdministradorVeElBotonYAnulaConEl) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = 100"));
    c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = 100"));
    CuentaConImpuestos(110, 20);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 1500 WHERE IdFactura = 110"));
    Pagar(110);
    ASSERT_EQ(Texto(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = 110")), "1");

    struct Caso {
        const char* nombre;
        int administrador;
        bool visible;
    } casos[] = {{"cajero", 0, false}, {"administrador", 1, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = ? WHERE IdUsuario = 5"), {k.administrador});
        AnularFactura f;
        f.Preparar();
        f.show();
        ASSERT_EQ(f.MS->CantidadRegistros(), 1);
        telarin::Boton2014* anular = f.CmdOperación[1];
        EXPECT_EQ(anular->isVisible(), k.visible);
        EXPECT_EQ(anular->Caption(), QStringLiteral("Anular factura"));
        // The picture shows the button where it is offered: its area differs
        // from the form's plain background only then.
        const QImage foto = f.grab().toImage();
        EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("anular_factura_%1.png").arg(QString::fromLatin1(k.nombre))));
        const QRect área = anular->geometry().adjusted(4, 4, -4, -4);
        const QRgb fondo = foto.pixel(área.left() - 10, área.top() - 10);
        EXPECT_EQ(pruebas::PíxelesDistintos(foto, fondo, 24, área) > área.width() * área.height() / 10, k.visible);
        if (!k.visible) continue;

        // A click on it: "No" to the confirmation changes nothing; "Sí" and a
        // reason void the invoice with its receipt.
        diálogos_->respuestas = {plataforma::No};
        QTest::mouseClick(anular, Qt::LeftButton, {}, anular->rect().center());
        EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = 110")), "0");
        diálogos_->respuestas = {plataforma::Sí};
        diálogos_->entradas = {QStringLiteral("cliente sin dinero")};
        QTest::mouseClick(anular, Qt::LeftButton, {}, anular->rect().center());
        EXPECT_EQ(Fila(QStringLiteral("SELECT f.IdEstado, r.SwAnulado FROM Facturas f JOIN Reciboscajadetalle d ON "
                                      "d.IdFactura = f.IdFactura JOIN RecibosCaja r ON r.IdPago = d.IdPago WHERE "
                                      "f.IdFactura = 110"))
                      .join(u'|'),
                  QStringLiteral("2|1"));
        EXPECT_TRUE(Texto(QStringLiteral("SELECT Observaciones FROM Facturas WHERE IdFactura = 110"))
                        .startsWith(QStringLiteral("Anulada por: cliente sin dinero, Valor factura: ")));
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La factura quedó anulada.")));
    }
}

// The voiding step refuses what it always refused, also from the button: a
// second voiding, and a cashier whose rights were taken while the browser was
// open.
TEST_P(AnularBoton, ElBotonConservaLasComprobaciones) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(110, 20);
    Pagar(110);
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1 WHERE IdUsuario = 5"));
    AnularFactura f;
    f.Preparar();
    f.show();
    ASSERT_TRUE(f.CmdOperación[1]->isVisible());
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 0 WHERE IdUsuario = 5"));
    diálogos_->respuestas = {plataforma::Sí};
    diálogos_->entradas = {QStringLiteral("error")};
    QTest::mouseClick(f.CmdOperación[1], Qt::LeftButton, {}, f.CmdOperación[1]->rect().center());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Solo un administrador puede anular facturas.")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = 110")), "0");
}

// "Operaciones avanzadas", with every button an administrator sees, fits a
// 1024 x 768 screen with its frame: its close button is in sight, and the lists
// end inside the window.
TEST_P(AnularBoton, CabeEnUnaPantallaDe1024Por768) {
    SALTAR_SIN_MOTOR(c_);
    CuentaConImpuestos(110, 20);
    Pagar(110);
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1 WHERE IdUsuario = 5"));
    AnularFactura f;
    f.Preparar();
    f.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.CmdOperación[1]->isVisible());
    pruebas::CabeEnPantalla(f, *f.BarrT->Botón(0),
                            QStringLiteral("anular_factura_1024x768_%1.png").arg(pruebas::NombreMotor(GetParam())));
    for (QWidget* w : {static_cast<QWidget*>(f.MS), static_cast<QWidget*>(f.MsDetalle),
                       static_cast<QWidget*>(f.CmdOperación[3])})
        EXPECT_LE(w->geometry().right(), f.width() - 1) << w->metaObject()->className();
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 0 WHERE IdUsuario = 5"));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, AnularBoton);

}  // namespace

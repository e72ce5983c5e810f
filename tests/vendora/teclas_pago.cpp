// Keys as a cashier presses them in the real window, sent to the widget that
// has the focus: the print choice after a cash payment takes Enter and Tab,
// Escape leaves every payment screen without paying, and Enter in the
// administrator's password box confirms it.
#include "pagos_base.h"

#include "baseria/sesion/claves.h"
#include "telarin/textbox/textbox.h"
#include "vendora/dialogos/dialogos_contrasena.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/cerrar_cuenta0.h"
#include "vendora/pagos/cerrar_cuenta2.h"
#include "vendora/pagos/cerrar_cuenta4.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace pruebas_pagos;

// The widget that would receive a key typed now in the window.
QWidget* Enfocado(QWidget& ventana) {
    // The answer comes from the window's own record: focusWidget() names the child that takes the
    // focus once the window is active, so it does not depend on the window system having really
    // activated it. With no such child the window itself receives the key, and the result is never
    // null.
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);
    QWidget* w = ventana.focusWidget();
    return w ? w : &ventana;
}

class TeclasPago : public Pagos {};

TEST_P(TeclasPago, LaEleccionDeImpresionTomaEnterYTab) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        const char* opción;
        Qt::Key tecla;
        const char* impresa;  // the template printed, empty: none
    } casos[] = {
        {"punto de venta con Enter", "1", Qt::Key_Return, "23"},
        {"formato factura con Enter del teclado numérico", "2", Qt::Key_Enter, "1"},
        {"sin impresión con Tab", "3", Qt::Key_Tab, ""},
        {"punto de venta con Tab", "1", Qt::Key_Tab, "23"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // SetUp is called again by hand because gtest runs it once per test, not per row. Each row
        // pays invoice 100 afresh and expects one entry or none in impresiones_, so leftovers of
        // the previous row would spoil it.
        SetUp();
        CerrarCuenta0 f;
        f.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("1"));
        f.EfectivoTecleado(QStringLiteral("10000"));
        f.CerrarCuenta();
        ASSERT_TRUE(f.PanelImpresiónVisible());
        QWidget* campo = Enfocado(f);
        // Closing the account must have moved the focus to a text box; otherwise the option digit
        // would land in another control and the key would prove nothing.
        ASSERT_NE(qobject_cast<telarin::CampoTextoBox*>(campo), nullptr) << campo->metaObject()->className();
        QTest::keyClicks(campo, QString::fromLatin1(k.opción));
        // The picture is taken between the digit and the key, because the key closes the form. The
        // Tab row with the same option is skipped, so the file is written once.
        if (QByteArray(k.opción) == "1" && k.tecla == Qt::Key_Return) {
            EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("teclas_eleccion_impresion.png")));
        }
        QTest::keyClick(campo, k.tecla);
        EXPECT_TRUE(f.Cerrada());
        // An entry reads template:invoice:title, so the first row expects 23:100:Imprimir factura.
        // An empty template expects an empty list, yet the invoice must still end with 8000, the
        // amount owed and not the 10000 typed.
        EXPECT_EQ(impresiones_, *k.impresa ? QStringList{QString::fromLatin1(k.impresa) +
                                                         QStringLiteral(":100:Imprimir factura")}
                                           : QStringList{});
        EXPECT_EQ(Estado(100), QStringLiteral("1|1|0|8000"));
    }
}

// The cash-open dialog: Enter saves the base typed, Escape leaves it as it was.
TEST_P(TeclasPago, EnterGrabaLaBaseDeCajaYEscapeNo) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        const char* nombre;
        Qt::Key tecla;
        const char* resultado;
        const char* base;
    } casos[] = {{"Enter", Qt::Key_Return, "1", "150000"}, {"Enter numérico", Qt::Key_Enter, "1", "150000"},
                 {"Escape", Qt::Key_Escape, "0", "0"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The Enter rows leave 150000 in closing 1, so the Escape row needs a fresh start to find
        // its 0.
        SetUp();
        BaseCaja f;
        ASSERT_TRUE(f.Preparar(QStringLiteral("1")));
        f.show();
        // The base box is focused before Enfocado asks for the focused widget, so the digits do
        // not depend on where the dialog starts.
        f.Txt[1]->setFocus();
        QWidget* w = Enfocado(f);
        QTest::keyClicks(w, QStringLiteral("150000"));
        QTest::keyClick(w, k.tecla);
        EXPECT_EQ(f.Resultado(), QString::fromLatin1(k.resultado));
        EXPECT_FALSE(f.isVisible());
        // COALESCE lets the Escape row pass whether the base is still NULL or 0.
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SaldoInicial, 0) FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(),
                  Dec(k.base));
    }
}

TEST_P(TeclasPago, EscapeCierraLasPantallasDePagoSinPagar) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = 20 WHERE IdFactura = 100"));
    {
        SCOPED_TRACE("CerrarCuenta0");
        CerrarCuenta0 f;
        f.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("8000"), QStringLiteral("1"));
        QWidget* w = Enfocado(f);
        // 5000 is less than the 8000 owed, so Escape is tried with a partial amount already typed.
        QTest::keyClicks(w, QStringLiteral("5000"));
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), QStringLiteral("0"));
    }
    {
        SCOPED_TRACE("CerrarCuenta4");
        CerrarCuenta4 f;
        ASSERT_TRUE(f.Preparar(QStringLiteral("100"), QStringLiteral("14/12/2026"), QStringLiteral("1"),
                               QStringLiteral("0"), QStringLiteral("0")));
        QWidget* w = Enfocado(f);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), QStringLiteral("0"));
    }
    {
        SCOPED_TRACE("CerrarCuenta2");
        CerrarCuenta2 f;
        ASSERT_TRUE(f.Preparar(QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("1"),
                               QStringLiteral("0")));
        QWidget* w = Enfocado(f);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    // Nothing resets the data between the three screens, so this one check covers them all: a
    // payment written by any of them would change the state of invoice 100 or add a row to
    // RecibosCaja.
    EXPECT_EQ(Estado(100), QStringLiteral("0|*|20|0"));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
}

TEST_P(TeclasPago, EnterConfirmaLaContrasenaDelAdministrador) {
    SALTAR_SIN_MOTOR(c_);
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SWAdministrador = 1, Clave = ? WHERE IdUsuario = 5"),
                 {baseria::CifrarClave(QStringLiteral("1234"))});
    struct Caso {
        const char* nombre;
        const char* clave;
        bool confirmado;
    } casos[] = {{"clave correcta", "1234", true}, {"clave errada", "9999", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Messages are cleared per row, so a refusal shown for one password cannot be counted for
        // the next.
        diálogos_->Limpiar();
        vendora::SubValidarContraseña d;
        QWidget* usuario = Enfocado(d);
        ASSERT_EQ(usuario, d.Caja[0]);
        QTest::keyClicks(usuario, QStringLiteral("caja"));
        QTest::keyClick(usuario, Qt::Key_Return);  // on to the password
        ASSERT_EQ(d.focusWidget(), d.Caja[1]);
        QTest::keyClicks(d.Caja[1], QString::fromLatin1(k.clave));
        QTest::keyClick(d.Caja[1], Qt::Key_Return);
        // A wrong password leaves the dialog open with result 0 and shows the message; the right
        // one closes it with 1 and shows none.
        EXPECT_EQ(d.Cerrada(), k.confirmado);
        EXPECT_EQ(d.Resultado(), k.confirmado ? 1 : 0);
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("El nombre del usuario o la contraseña es incorrecta")), !k.confirmado);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, TeclasPago);

}  // namespace

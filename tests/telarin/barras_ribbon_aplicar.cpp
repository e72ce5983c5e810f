// The ribbon's property page hands its working copy to the ribbon with its own
// "Aplicar" button, which is on only while there is a change to hand.
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/ribbon.h"
#include "telarin/barras/ribbon_propiedades.h"
#include "telarin/botones/boton2014.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using telarin::Ribbon;

TEST(RibbonPropiedades, ElBotonAplicarEntregaLaCopia) {
    Ribbon r;
    r.setPropiedadesBotones(QStringLiteral("Uno|1500|600|0|0|1|1|2|0;Dos|1200|300|1600|0|0|0|0|0;"));
    telarin::RibbonPropiedades pagina;
    ASSERT_NE(pagina.CmdAplicar(), nullptr);
    EXPECT_FALSE(pagina.CmdAplicar()->isEnabled());  // nothing selected
    pagina.CambioSeleccion(&r);
    EXPECT_FALSE(pagina.CmdAplicar()->isEnabled());  // nothing changed yet
    pagina.show();
    // A caption typed and not yet left is applied with the click.
    pagina.TxtCampo(0)->setFocus();
    pagina.TxtCampo(0)->selectAll();
    QTest::keyClicks(pagina.TxtCampo(0), QStringLiteral("Cobrar"));
    EXPECT_TRUE(pagina.CmdAplicar()->isEnabled());
    EXPECT_TRUE(pruebas::GuardarImagen(pagina.grab().toImage(), "ribbon_propiedades_aplicar.png"));
    pagina.CmdAplicar()->click();
    EXPECT_EQ(r.Cmd(0)->Caption(), QStringLiteral("Cobrar"));
    EXPECT_EQ(r.PropiedadesBotones(), pagina.Copia());
    EXPECT_FALSE(pagina.CmdAplicar()->isEnabled());
    // A new count is a change too.
    pagina.TxtCantidadBotones()->setText(QStringLiteral("1"));
    pagina.CambiarCantidad();
    EXPECT_TRUE(pagina.CmdAplicar()->isEnabled());
    pagina.CmdAplicar()->click();
    EXPECT_EQ(r.CantidadBotones(), 1);
}

// The start-up options set the point of sale's payment screen: the list offers
// the payment screens on both engines, shows the one stored, and the chosen one
// is written.
#include "baseria/herramientas/sub_opciones_inicio.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/textbox/textbox.h"

#include <gtest/gtest.h>

using namespace baseria;

namespace {

class FormatoPago : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

TEST_P(FormatoPago, LasOpcionesDeInicioEligenLaPantallaDePago) {
    auto c = pruebas::BaseDemo(GetParam());
    SALTAR_SIN_MOTOR(c);
    comun::FijarConexiónCompartida(c);
    plataforma::DiálogosDePrueba diálogos;
    SubOpcionesInicio v;
    telarin::TextBox* pago = nullptr;
    for (telarin::TextBox* t : v.Txt)
        if (t->DataField() == QLatin1String("SwFormato_CobroPuntoVenta")) pago = t;
    ASSERT_NE(pago, nullptr);

    // The list's rows, as the list asks for them.
    plataforma::Registros filas = c->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY IdFormato")
                                                   .arg(pago->ListField(), pago->RowSource(), pago->FiltroCombo()));
    QStringList ofrecidas;
    for (; !filas.Fin(); filas.MoverSiguiente())
        ofrecidas << filas.Campo(0).TextoInvariante() + u'=' + filas.Campo(1).Texto();
    EXPECT_EQ(ofrecidas, QStringList({QStringLiteral("0=Solo efectivo"), QStringLiteral("1=Táctil sin propina"),
                                      QStringLiteral("2=Táctil con propina"), QStringLiteral("3=Abonos y notas crédito")}));

    // The demo's touch screen shows by its name.
    v.Cargar();
    EXPECT_EQ(pago->ValorTexto().Entero(), 2);
    EXPECT_EQ(pago->CampoTexto()->Texto(), QStringLiteral("Táctil con propina"));
    v.show();
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("opciones_formato_pago.png")));

    // Choosing the simple cash screen writes it.
    pago->setText(plataforma::Valor(0));
    v.Operación(1);
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT SwFormato_CobroPuntoVenta FROM OpcionesIniciales WHERE Id = 0"))
                  .Campo(0)
                  .Entero(),
              0);
    EXPECT_TRUE(diálogos->mensajes.empty());
    comun::FijarConexiónCompartida(nullptr);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FormatoPago);

}  // namespace

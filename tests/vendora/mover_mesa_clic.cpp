// Moving a table: one click on the destination in the list of tables chooses
// it, and "Pasar toda la mesa" then moves the account there.
#include "estacion_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "telarin/botones/boton2014.h"
#include "vendora/estacion/cambiar_mesa.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"

#include <QTest>

using namespace pruebas_estacion;

namespace {

class MoverMesa : public BaseEstacion {};

TEST_P(MoverMesa, UnClicEligeLaMesaDeDestino) {
    const long long origen = Cuenta(1);
    Línea(origen, 3, "2", "32000");
    Línea(origen, 6, "1", "7000");
    vendora::SubCambiarMesa d;
    d.Preparar(QString::number(origen));
    d.show();
    telarin::GridEditable* mesas = d.MsMesas();
    const int fila = d.FilaMesa(4);  // MESA 4, free
    ASSERT_GE(fila, 0);
    const QRect celda = mesas->MS()->RectánguloCelda(fila, 0);
    ASSERT_TRUE(celda.isValid());
    QTest::mouseClick(mesas->MS()->viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_FALSE(mesas->isVisible());  // the list gives way to the destination's lines
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("mover_mesa_un_clic.png")));

    for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
    auto* pasar = d.findChild<telarin::Boton2014*>(QStringLiteral("Cmd"));
    ASSERT_NE(pasar, nullptr);
    QTest::mouseClick(pasar, Qt::LeftButton, {}, pasar->rect().center());
    EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("No tiene seleccionada ninguna mesa.")));
    // The whole account went to MESA 4, with its lines.
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {origen}), 4);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                     "WHERE f.IdMesa = 4 AND f.SwRegistrar = 0"),
              2);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, MoverMesa);

}  // namespace

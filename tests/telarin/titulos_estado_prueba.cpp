// The state filter pop-up of the title cell.
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/titulos/filtro_estado_columnas.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using telarin::FiltroEstadoColumnas;

// Every call hands back the one shared pop-up, prepared again with new data, so references from
// two calls name the same object. The wait comes last: a test that goes on to send input finds the
// window active, and a failed wait is recorded without stopping the test.
FiltroEstadoColumnas& Abrir(const QString& datos) {
    FiltroEstadoColumnas& f = FiltroEstadoColumnas::Instancia();
    f.Preparar(60, 80, datos);
    f.show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    return f;
}

TEST(FiltroEstadoColumnas, CadaBotónDevuelveSuEstado) {
    const char* esperados[] = {"0", "1", "2", "3", "*"};
    for (int i = 0; i < 5; ++i) {
        FiltroEstadoColumnas& f = Abrir(QStringLiteral("1500|1"));
        QTest::mouseClick(f.Botón(i), Qt::LeftButton);
        EXPECT_FALSE(f.Abierta());
        EXPECT_EQ(f.ResultadoFiltro(), QString::fromLatin1(esperados[i]));
    }
    EXPECT_EQ(FiltroEstadoColumnas::Instancia().Botón(2)->toolTip(), QStringLiteral("Registros Anulados"));
}

TEST(FiltroEstadoColumnas, TanAnchoComoLaCeldaConLosBotonesCentrados) {
    FiltroEstadoColumnas& f = Abrir(QStringLiteral("1500|*"));
    EXPECT_EQ(f.pos(), QPoint(60, 80));
    EXPECT_EQ(f.width(), lustrin::TwipsAPíxeles(1500));
    // (1500 - 300) / 2 + 10 = 610 twips from the left edge; the sum is done in twips and converted
    // once.
    EXPECT_EQ(f.Botón(0)->x(), lustrin::TwipsAPíxeles((1500 - 300) / 2 + 10));
    f.hide();
}

TEST(FiltroEstadoColumnas, EscapeVacíaYElDesvanecimientoDejaElValor) {
    FiltroEstadoColumnas& f = Abrir(QStringLiteral("1500|1"));
    QTest::keyClick(f.Botón(1), Qt::Key_Escape);  // keys reach the pop-up before its buttons
    EXPECT_FALSE(f.Abierta());
    EXPECT_EQ(f.ResultadoFiltro(), QString());

    QPoint cursor(-40, -40);
    telarin::FijarFuenteCursor([&] { return cursor; });
    FiltroEstadoColumnas& g = Abrir(QStringLiteral("1500|1"));
    EXPECT_FALSE(g.VigilanciaActiva());  // only after the pointer moved over it
    QTest::mouseMove(&g, QPoint(2, 2));
    EXPECT_TRUE(g.VigilanciaActiva());
    // Eight ticks bring the opacity to 15, three more leave the pop-up open and the twelfth closes
    // it. The result is then the "1" it was opened with, not the empty one Escape gives.
    for (int i = 0; i < 8; ++i) g.TickVigilancia();
    EXPECT_EQ(g.Opacidad(), 15);
    for (int i = 0; i < 3; ++i) g.TickVigilancia();
    EXPECT_TRUE(g.Abierta());
    g.TickVigilancia();
    EXPECT_FALSE(g.Abierta());
    EXPECT_EQ(g.ResultadoFiltro(), QStringLiteral("1"));
    // The source captures the local cursor by reference, so it is taken out before that variable
    // goes away.
    telarin::FijarFuenteCursor({});
}

}  // namespace

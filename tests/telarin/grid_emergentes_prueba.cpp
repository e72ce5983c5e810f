// The check-all and column format pop-ups of a browse grid's title cell: what
// each choice sends, the fading close, and their pictures.
#include "nucleo_sesion_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/grid/emergentes_columna.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

using telarin::SubFormatoColumnas;
using telarin::SubMarcarDesmarcar;
using telarin::TítulosColumnas;

namespace {

class EmergentesColumnaPrueba : public testing::Test {
protected:
    void SetUp() override {
        título_.setCampo(QStringLiteral("SwPendiente"));
        título_.setCaption(QStringLiteral("Pendiente"));
        título_.setFormatoColumna(8);
        título_.setAppearance(TítulosColumnas::CheckBox);
    }
    void TearDown() override { telarin::FijarFuenteCursor({}); }
    static void Guardar(QWidget& w, const char* nombre) {
        const QString archivo = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(nombre));
        ASSERT_TRUE(w.grab().save(archivo));
    }
    pruebas::SesiónLimpia sesión_;
    TítulosColumnas título_;
};

TEST_F(EmergentesColumnaPrueba, MarcarDesmarcar) {
    SubMarcarDesmarcar p;
    QSignalSpy marcar(&título_, &TítulosColumnas::MarcarDesmarcar);
    for (int i : {0, 1}) {
        p.MostrarPropiedades(&título_, 100, 100, 1200);
        EXPECT_TRUE(p.isVisible());
        // Both boxes centred under a 1200-twip title: left (1200 - 255) / 2 + 10 twips.
        EXPECT_EQ(p.Opción(0)->x(), (telarin::TwipsAPíxelesX(1200) - p.Opción(0)->width()) / 2 + telarin::TwipsAPíxelesX(10));
        EXPECT_EQ(p.Opción(1)->x(), p.Opción(0)->x());
        EXPECT_EQ(p.Opción(0)->Value(), 0);
        EXPECT_EQ(p.Opción(1)->Value(), 1);
        if (i == 1) {
            Guardar(p, "grid_marcar_desmarcar.png");
            // The grey frame round the pop-up is drawn.
            EXPECT_EQ(p.grab().toImage().pixelColor(0, p.height() / 2), QColor(0xC0, 0xC0, 0xC0));
        }
        p.Elegir(i);
        EXPECT_FALSE(p.isVisible());
        ASSERT_EQ(marcar.count(), i + 1);
        EXPECT_EQ(marcar.last().at(0).toString(), QString::number(i));
    }
    // The pointer kept outside: 25 ticks fade it (opacity 255 - 5 per tick) and close it, sending nothing.
    p.MostrarPropiedades(&título_, 100, 100, 1200);
    telarin::FijarFuenteCursor([] { return QPoint(-500, -500); });
    for (int t = 1; t < 25; ++t) p.Tick();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.Opacidad(), 255 - 5 * 24);
    p.Tick();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(marcar.count(), 2);
    // The pointer coming back makes it opaque again.
    p.MostrarPropiedades(&título_, 100, 100, 1200);
    p.Tick();
    telarin::FijarFuenteCursor([&p] { return p.geometry().center(); });
    p.Tick();
    EXPECT_EQ(p.TicksFuera(), 0);
    EXPECT_EQ(p.Opacidad(), 255);
    p.close();
}

TEST_F(EmergentesColumnaPrueba, FormatoDeColumna) {
    SubFormatoColumnas p;
    QSignalSpy cambios(&título_, &TítulosColumnas::CambiosPropiedad);
    p.MostrarPropiedades(&título_, 120, 120);
    EXPECT_EQ(p.CmbCampo()->count(), 66);
    EXPECT_EQ(p.CmbCampo()->currentIndex(), 8);
    EXPECT_EQ(p.TxtTítulo()->text(), QStringLiteral("Pendiente"));
    Guardar(p, "grid_formato_columna.png");
    // The opening format again sends nothing; another one sends 4; back to the opening one nothing.
    p.ElegirFormato(8);
    EXPECT_EQ(cambios.count(), 0);
    p.ElegirFormato(3);
    ASSERT_EQ(cambios.count(), 1);
    EXPECT_EQ(cambios.last().at(0).toInt(), 4);
    EXPECT_EQ(cambios.last().at(1).toString(), QStringLiteral("3"));
    p.ElegirFormato(8);
    EXPECT_EQ(cambios.count(), 1);
    // Alignment buttons left to right send 0, 2, 1.
    for (int i : {0, 2, 1}) {
        p.Alinear(i);
        EXPECT_EQ(cambios.last().at(0).toInt(), 3);
        EXPECT_EQ(cambios.last().at(1).toString(), QString::number(i));
    }
    EXPECT_LT(p.CmdOperación(0)->x(), p.CmdOperación(2)->x());
    EXPECT_LT(p.CmdOperación(2)->x(), p.CmdOperación(1)->x());
    // A new title is sent once.
    p.TxtTítulo()->setText(QStringLiteral("Por cobrar"));
    p.CambioTítulo();
    p.CambioTítulo();
    EXPECT_EQ(cambios.count(), 5);
    EXPECT_EQ(cambios.last().at(0).toInt(), 1);
    EXPECT_EQ(cambios.last().at(1).toString(), QStringLiteral("Por cobrar"));
    // While the format list is open it neither fades nor closes.
    telarin::FijarFuenteCursor([] { return QPoint(-500, -500); });
    p.CmbCampo()->showPopup();
    for (int t = 0; t < 30; ++t) p.Tick();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.TicksFuera(), 0);
    p.CmbCampo()->hidePopup();
    p.close();
}

}  // namespace

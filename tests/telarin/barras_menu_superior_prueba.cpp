// The button strip in its three layouts: buttons from the list string, the
// current button and Click, the column's MostraOcultarBoton, and the border drag.
#include "barras_ayudas_prueba.h"
#include "nucleo_sesion_prueba.h"
#include "telarin/barras/menu_superior.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/temas/tema.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace telarin;
using namespace pruebas_barras;

namespace {

// Each test gets a fresh strip of 300 by 400 pixels inside a larger host window. The strip is made
// before the host is shown, so Qt shows both together, and isVisible() on a button then tells
// whether the strip itself hides it. The host owns the strip as its child. sesión_ is declared
// first, so it is destroyed last, after the host and every button in it. A test loads the strip
// through Cargar and may load it again to change list or layout.
class Franja : public ::testing::Test {
protected:
    void SetUp() override {
        anfitrión_.resize(600, 600);
        franja_ = new MenuSuperior(&anfitrión_);
        franja_->resize(300, 400);
        anfitrión_.show();
    }
    // Height and gap are in twips. Every call loads the same strip again, so what an earlier call
    // built is still there when the next list is read.
    void Cargar(int estilo, const QString& lista, double alto = 400, double espacio = 100) {
        franja_->LeerPropiedades(Propiedades({{"Estilo", estilo},
                                              {"PropiedadesBotones", lista},
                                              {"HeightBotónMenú", alto},
                                              {"EspacioVertical", espacio}}));
    }
    // Qt gives whole pixels while the expected values are in twips. The value is turned into twips
    // here, and the tests compare it with CercaTwips because pixel rounding makes exact equality
    // unreliable.
    double Arriba(int i) const { return Tw(franja_->Botón(i)->y()); }
    double Ancho(int i) const { return Tw(franja_->Botón(i)->width()); }

    pruebas::SesiónLimpia sesión_;
    QWidget anfitrión_;
    MenuSuperior* franja_ = nullptr;
};

// The second width, 50, is too small to be kept and becomes 1200. The column starts at 200 twips,
// and each button adds its height and the gap, which puts the second one at 200 + 400 + 100 = 700.
TEST_F(Franja, ColumnaDelAsistente) {
    Cargar(Wizar, QStringLiteral("Datos|1000;Diseño|50;"));
    ASSERT_EQ(franja_->CantidadBotonesCreados(), 2);
    EXPECT_TRUE(CercaTwips(Ancho(0), 1000));
    EXPECT_TRUE(CercaTwips(Ancho(1), 1200));
    EXPECT_TRUE(CercaTwips(Arriba(0), 200));
    EXPECT_TRUE(CercaTwips(Arriba(1), 200 + 400 + 100));
    EXPECT_EQ(franja_->Botón(1)->Caption(), QStringLiteral("Diseño"));
    EXPECT_EQ(franja_->Bandera(1), QStringLiteral("1"));
}

TEST_F(Franja, CantidadDeBotonesPorLaLista) {
    // Only a record closed by ";" makes a button, so the first list names two but gives one. The
    // longest list comes last, so the second layout begins with three buttons already built.
    const std::pair<const char*, int> casos[] = {{"Datos|1000;Diseño|50", 1}, {"", 0}, {"A|900;B|900;C|900;", 3}};
    for (int estilo : {EstiloMenuSuperior, Wizar}) {
        for (const auto& [lista, n] : casos) {
            Cargar(estilo, QString::fromUtf8(lista));
            int visibles = 0;
            // Counts the buttons that show, not the ones created, since a button left from a
            // longer list may still exist while hidden.
            for (int i = 0; i < franja_->CantidadBotonesCreados(); ++i) visibles += franja_->Botón(i)->isVisible();
            EXPECT_EQ(visibles, n) << lista << " estilo " << estilo;
        }
    }
    // Switched to the panel layout, the strip keeps the buttons built before...
    Cargar(FondoConMarco, QStringLiteral("A|900;B|900;"));
    // The new list has two records, so a visible third button can only be one left by the last
    // case of the loop.
    EXPECT_TRUE(franja_->Botón(2)->isVisible());
    // ...and one loaded in it builds none, whatever the list holds.
    MenuSuperior panel(&anfitrión_);
    panel.LeerPropiedades(Propiedades({{"Estilo", int(FondoConMarco)}, {"PropiedadesBotones", QStringLiteral("A|900;")}}));
    // The host is already on screen, and Qt leaves a child added later hidden until it is shown.
    // Without this call the next check would pass whatever the strip had built.
    panel.show();
    EXPECT_FALSE(panel.Botón(0)->isVisible());
}

TEST_F(Franja, ElClicHaceActualAlBotónUnaVez) {
    Cargar(Wizar, QStringLiteral("Uno|1000;Dos|1000;Tres|1000;"));
    QSignalSpy clic(franja_, &MenuSuperior::Click);
    // Activating the first button right after loading emits no Click, so the single signal counted
    // below comes from the mouse.
    franja_->ActivarMenu(0);
    EXPECT_EQ(clic.count(), 0);
    Clic(franja_->Botón(2));
    ASSERT_EQ(clic.count(), 1);
    EXPECT_EQ(clic[0][0].toInt(), 2);
    EXPECT_EQ(clic[0][1].toInt(), 0);
    EXPECT_EQ(clic[0][2].toString(), QStringLiteral("Tres"));
    // A second click on the button that is already current emits nothing: the count stays at 1.
    Clic(franja_->Botón(2));
    EXPECT_EQ(clic.count(), 1);
    EXPECT_EQ(franja_->TítuloActual(), QStringLiteral("Tres"));
    // The colour scheme is the mark of the current button: Custom on it, UseContainer on the
    // others.
    EXPECT_EQ(franja_->Botón(2)->ColorScheme(), Boton2014::Custom);
    EXPECT_EQ(franja_->Botón(0)->ColorScheme(), Boton2014::UseContainer);
    // The list gives indexes 0 to 2. An index past them throws instead of being ignored.
    EXPECT_THROW(franja_->ActivarMenu(5), std::out_of_range);
}

TEST_F(Franja, TrasReconstruirSóloElBotónActualQuedaActivo) {
    Cargar(Wizar, QStringLiteral("Uno|1000;Dos|1000;Tres|1000;"));
    // The size must differ from the 300 by 400 of SetUp, as Qt sends no resize event for an
    // unchanged size and the column would not be rebuilt.
    franja_->resize(320, 420);  // every resize rebuilds the column
    EXPECT_EQ(franja_->Botón(0)->ColorScheme(), Boton2014::Custom);
    EXPECT_EQ(franja_->Botón(1)->ColorScheme(), Boton2014::UseContainer);
    EXPECT_EQ(franja_->Botón(2)->ColorScheme(), Boton2014::UseContainer);
}

// The face of a button: a pixel inside it, right of its caption.
QRgb Cara(const QImage& botón) { return botón.pixel(botón.width() - 5, botón.height() / 2); }

// Built as a document's wizard builds it (layout and list, no theme file): the
// current step stands out from the others in both layouts, its caption reads on
// it, and the mark follows a click.
TEST_F(Franja, ElPasoActualSeVeConLosColoresPorDefecto) {
    for (int estilo : {Wizar, EstiloMenuSuperior}) {
        SCOPED_TRACE(estilo);
        MenuSuperior franja(&anfitrión_);
        franja.resize(300, 400);
        franja.setEstilo(estilo);
        franja.setPropiedadesBotones(QStringLiteral("Inicio|1200;Cliente|1200;Imprimir|1200;"));
        franja.show();
        // Button 1 is never made current, so it serves as the unmarked button to compare with in
        // both rounds.
        for (int actual : {0, 2}) {
            franja.ActivarMenu(actual);
            const QImage marcado = franja.Botón(actual)->grab().toImage();
            const QImage otro = franja.Botón(1)->grab().toImage();
            EXPECT_GT(pruebas::DistanciaColor(Cara(marcado), Cara(otro)), 60) << actual;
            // Looks for the caption: more than 15 pixels must stand apart from the face colour.
            // Three pixels are cut from each side so that the button's border is not counted as
            // text.
            EXPECT_GT(pruebas::PíxelesDistintos(marcado, Cara(marcado), 60, marcado.rect().adjusted(3, 3, -3, -3)), 15);
            EXPECT_GT(pruebas::PíxelesDistintos(otro, Cara(otro), 60, otro.rect().adjusted(3, 3, -3, -3)), 15);
        }
        // The file name does not carry the layout, so only one of the two layouts is saved.
        if (estilo == Wizar) { ASSERT_TRUE(pruebas::GuardarImagen(franja.grab().toImage(), QStringLiteral("franja_pasos_sin_tema.png"))); }
    }
}

// A theme that gives the active colours keeps them: the current step is drawn
// in the theme's colours, not the selection's.
TEST_F(Franja, ConTemaElPasoActualLlevaLosColoresDelTema) {
    for (int tema = 0; tema < CantidadTemasPredefinidos; ++tema) {
        SCOPED_TRACE(tema);
        // The theme's colours are stored as settings before Cargar runs, because the strip has to
        // find them when it builds its buttons. The same strip goes through all the themes, so
        // colours kept from the previous round would fail the checks.
        for (int i = 0; i < CantidadColoresTema; ++i)
            GuardarAjusteTema(QString::fromUtf16(ClavesColoresTema()[std::size_t(i)].clave),
                              TextoColor(ColoresTemaPredefinido(tema)[std::size_t(i)]));
        Cargar(Wizar, QStringLiteral("Uno|1000;Dos|1000;"));
        EXPECT_EQ(franja_->Botón(0)->BackColor(), LeerColorTema(QStringLiteral("FondoTitulosGrid"), 0));
        EXPECT_EQ(franja_->Botón(0)->ForeColor(), LeerColorTema(QStringLiteral("ColorLetraMenúActivo"), 0));
    }
}

TEST_F(Franja, MostrarYOcultarPasosDeLaColumna) {
    Cargar(Wizar, QStringLiteral("A|1000;B|1000;C|1000;D|1000;E|1000;"));
    const double arribaE = Arriba(4);
    // Hiding a button closes its gap. The fifth button starts at 200 + 4 * 500 = 2200 twips and
    // moves up to 1700; showing the fourth again puts it back.
    franja_->MostraOcultarBoton(3, 0);
    EXPECT_FALSE(franja_->Botón(3)->isVisible());
    EXPECT_TRUE(CercaTwips(Arriba(4), arribaE - (400 + 100)));
    franja_->MostraOcultarBoton(3, 1);
    EXPECT_TRUE(franja_->Botón(3)->isVisible());
    EXPECT_TRUE(CercaTwips(Arriba(4), arribaE));
    EXPECT_THROW(franja_->MostraOcultarBoton(9, 1), std::out_of_range);
}

TEST_F(Franja, BloquearHabilitaODeshabilitaTodos) {
    Cargar(Wizar, QStringLiteral("A|1000;B|1000;"));
    // The argument is the enabled state, not the lock: 0 disables every button and 1 enables them.
    franja_->Bloquear(0);
    EXPECT_FALSE(franja_->Botón(0)->Enabled());
    EXPECT_FALSE(franja_->Botón(1)->Enabled());
    franja_->Bloquear(1);
    EXPECT_TRUE(franja_->Botón(1)->Enabled());
}

TEST_F(Franja, AltosYAnchosDeLasDisposiciones) {
    Cargar(EstiloMenuSuperior, QStringLiteral("A|1000;"), 400, 200);
    // In this layout the strip sets its own height and gives up the 400 pixels of SetUp. The check
    // is in pixels, with a tolerance of 2 for rounding.
    EXPECT_NEAR(franja_->height(), TwipsAPíxelesY(720), 2);
    franja_->LeerPropiedades(Propiedades({{"Estilo", int(FondoConMarco)}, {"MargenRight", 0.0}}));
    // With no right margin the frame is still 30 twips narrower than the strip.
    EXPECT_TRUE(CercaTwips(franja_->Marco().width(), Tw(franja_->width()) - 30));
    EXPECT_FALSE(franja_->LblBorde()->isVisible());
}

TEST_F(Franja, ArrastrarElBordeEnsanchaLaFranja) {
    franja_->LeerPropiedades(Propiedades({{"Estilo", int(FondoConMarco)}, {"ActivarSeparador", 1}}));
    ASSERT_TRUE(franja_->LblBorde()->isVisible());
    QSignalSpy resize(franja_, &MenuSuperior::Resize);
    const int ancho = franja_->width();
    QLabel* borde = franja_->LblBorde();
    Ratón(borde, QEvent::MouseButtonPress, {1, 5}, Qt::LeftButton, Qt::LeftButton);
    // Each move adds the pointer's x within the border label, not the distance from the press. The
    // press was at 1 and the move to 10 gives 10 more pixels, not 9; the next move, at -4, takes 4
    // off and leaves 6.
    Ratón(borde, QEvent::MouseMove, {10, 5}, Qt::LeftButton);
    EXPECT_EQ(franja_->width(), ancho + 10);
    Ratón(borde, QEvent::MouseMove, {-4, 5}, Qt::LeftButton);
    EXPECT_EQ(franja_->width(), ancho + 6);
    ASSERT_EQ(resize.count(), 2);
    // Resize is emitted once for each move, and it carries the width of the frame, not that of the
    // strip.
    EXPECT_DOUBLE_EQ(resize[1][0].toDouble(), franja_->Marco().width());
    Ratón(borde, QEvent::MouseButtonRelease, {-4, 5}, Qt::NoButton, Qt::LeftButton);
    // After the release a move over the border changes nothing, even at x = 30.
    Ratón(borde, QEvent::MouseMove, {30, 5}, Qt::NoButton);
    EXPECT_EQ(franja_->width(), ancho + 6);
}

TEST_F(Franja, LasPropiedadesVanYVuelven) {
    Cargar(Wizar, QStringLiteral("A|1000;B|1000;"), 400, 150);
    lustrin::ConjuntoPropiedades p;
    franja_->EscribirPropiedades(p);
    EXPECT_TRUE(p.Contiene(QStringLiteral("Estilo")));
    // MargenLeft was never set, and a property left like that is not written.
    EXPECT_FALSE(p.Contiene(QStringLiteral("MargenLeft")));
    MenuSuperior otra;
    otra.LeerPropiedades(p);
    EXPECT_EQ(otra.Estilo(), Wizar);
    EXPECT_EQ(otra.PropiedadesBotones(), QStringLiteral("A|1000;B|1000;"));
    EXPECT_DOUBLE_EQ(otra.EspacioVertical(), 150);
    EXPECT_DOUBLE_EQ(otra.HeightBotónMenú(), 400);
}

}  // namespace

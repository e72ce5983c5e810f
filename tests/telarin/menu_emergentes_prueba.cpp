// The pop-ups of the tool bar and the menu: the sub-menu list and its answers,
// the tool bar's pop-up menu, and the help text window.
#include "barras_ayudas_prueba.h"
#include "nucleo_sesion_prueba.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"
#include "telarin/menu/link_label.h"
#include "telarin/menu/menu_frm.h"
#include "telarin/menu/submenu_lista.h"
#include "telarin/menu/texto_ayuda.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace telarin;
using namespace pruebas_barras;

namespace {

// A definition holds one record per button, split by "¦", and each record opens with the button's
// index and a "|". Button 3 gets "Uno|1;Dos|2" with the trailing ";" removed. Button 4 gets an
// empty list, although a 4 stands in the text as the value of Doce, because only the index at the
// head of a record counts.
TEST(SubMenuListaRespuestas, ListaDeCadaBotón) {
    const QString definición = QString::fromUtf8("3|Uno|1;Dos|2;¦5|Tres|13¦12|Doce|4");
    const std::pair<int, const char*> casos[] = {{3, "Uno|1;Dos|2"}, {5, "Tres|13"}, {12, "Doce|4"}, {4, ""}};
    for (const auto& [botón, lista] : casos) EXPECT_EQ(SubListaDeBotón(definición, botón), QString::fromUtf8(lista)) << botón;
    EXPECT_EQ(SubListaDeBotón(QString(), 3), QString());
    // A record with its index alone holds no list.
    EXPECT_EQ(SubListaDeBotón(QString::fromUtf8("3|Uno|1¦4"), 4), QString());
}

// An answer becomes an operation only from 0 to 255. The edges 0 and 255 pass, 256 and "-1" give
// nothing, "2.5" loses its fraction, and text that is no number gives nothing. "-1" is also what
// the list answers when it closes without a choice.
TEST(SubMenuListaRespuestas, RespuestaComoOperación) {
    const std::pair<const char*, std::optional<int>> casos[] = {
        {"2", 2}, {"0", 0}, {"255", 255}, {"2.5", 2}, {"-1", std::nullopt}, {"256", std::nullopt}, {"x", std::nullopt}};
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(OperaciónDeRespuesta(QString::fromUtf8(texto)), esperado) << texto;
}

class ListaEnlaces : public ::testing::Test {
protected:
    // Declared before the list, so it is built first and destroyed last, after the list that runs
    // within it.
    pruebas::SesiónLimpia sesión_;
    SubMenuLista lista_;
};

TEST_F(ListaEnlaces, ElEnlaceElegidoDevuelveSuValor) {
    const std::pair<int, const char*> casos[] = {{0, "1"}, {1, "2"}, {2, "0"}, {3, "0"}};
    for (const auto& [enlace, valor] : casos) {
        // Prepared again on each pass, because the previous click left its value as the result and
        // Preparar must put it back to "-1". The last two items have no usable number ("abc" and
        // no value at all). They still count as links and answer "0".
        lista_.Preparar(100, 1000, QStringLiteral("Uno|1;Dos|2;Sin número|abc;Sin valor"));
        EXPECT_EQ(lista_.CantidadEnlaces(), 4);
        EXPECT_EQ(lista_.Enlace(1)->Caption(), QStringLiteral("Dos"));
        EXPECT_EQ(lista_.Resultado(), QStringLiteral("-1"));
        lista_.ClicEnlace(enlace);
        EXPECT_EQ(lista_.Resultado(), QString::fromUtf8(valor)) << enlace;
    }
}

// Three links leave the list at the requested top of 6000 twips. Seven links raise it by 500 twips
// to 5500.
TEST_F(ListaEnlaces, UnaListaLargaAbreMásArriba) {
    lista_.Preparar(0, 6000, QStringLiteral("a|1;b|2;c|3"));
    EXPECT_DOUBLE_EQ(lista_.ArribaTwips(), 6000);
    lista_.Preparar(0, 6000, QStringLiteral("a|1;b|2;c|3;d|4;e|5;f|6;g|7"));
    EXPECT_DOUBLE_EQ(lista_.ArribaTwips(), 5500);
    // No item limit of its own.
    QStringList muchos;
    for (int i = 0; i < 80; ++i) muchos << QStringLiteral("i%1|%1").arg(i);
    lista_.Preparar(0, 60000, muchos.join(u';'));
    EXPECT_EQ(lista_.CantidadEnlaces(), 80);
}

TEST_F(ListaEnlaces, ModalDevuelveElValorOMenosUno) {
    // MostrarMenú does not return until the list closes, so the click is queued first and runs
    // while the call is waiting.
    QTimer::singleShot(0, &lista_, [this] { lista_.ClicEnlace(1); });
    EXPECT_EQ(lista_.MostrarMenú(0, 0, QStringLiteral("Uno|11;Dos|12")), QStringLiteral("12"));
    // The pointer moves over it and then away: it closes without a choice.
    FijarFuenteCursor([] { return QPoint(-500, -500); });
    // The move at (2, 2) tells the list that the pointer is over it, while the fixed source above
    // reports (-500, -500), outside it. The list has to notice this and close by itself, since
    // nothing else here ends the modal call.
    QTimer::singleShot(0, &lista_, [this] {
        Ratón(&lista_, QEvent::MouseMove, {2, 2}, Qt::NoButton);
    });
    EXPECT_EQ(lista_.MostrarMenú(0, 0, QStringLiteral("Uno|11;Dos|12")), QStringLiteral("-1"));
    // Clears the fixed pointer position, which would otherwise stay in place for the tests that
    // follow.
    FijarFuenteCursor({});
}

// A tool bar for the pop-up menu: three buttons, the middle one hidden.
class BarraFalsa : public QObject, public FuenteMenuFrm {
public:
    // Each pair is the button index and the operation, in the order they were run.
    std::vector<std::pair<int, int>> ejecutados;
    int NBotones() const override { return 3; }
    QImage BotonIconPicture(int) const override { return {}; }
    // The number t picks the property: 0 is visibility, which is false only for button 1, 1 is the
    // caption and 2 the help text. Any other number gives an empty value.
    QVariant PropiedadesBotones(int i, int t) const override {
        if (t == 0) return i != 1;
        if (t == 1) return QStringLiteral("B%1").arg(i);
        if (t == 2) return QStringLiteral("Ayuda %1").arg(i);
        return {};
    }
    void EjecutarMenú(int i, int op) override { ejecutados.emplace_back(i, op); }
};

class MenúEmergente : public ::testing::Test {
protected:
    // The replacement list is set through a free function and is not part of the fixture, so it
    // would outlive the test if it were not cleared here.
    void TearDown() override { FijarMostradorSubMenú({}); }
    pruebas::SesiónLimpia sesión_;
    BarraFalsa barra_;
    MenuFrm menú_;
};

TEST_F(MenúEmergente, ApilaLosBotonesVisiblesHaciaArriba) {
    menú_.Mostrar(&barra_, 1000, 9000, 6000, QString());
    ASSERT_EQ(menú_.CantidadBotones(), 3);
    // The requested height of 6000 twips loses 780, which leaves 5220. The first button then
    // stands 2000 above that, at 3220.
    const double alto = barras::Alto(&menú_);
    EXPECT_TRUE(CercaTwips(alto, 6000 - 780));
    EXPECT_TRUE(CercaTwips(barras::Arriba(menú_.Cmd(0)), alto - 2000));
    // The hidden button takes no room, so buttons 1 and 2 share the same position.
    EXPECT_EQ(menú_.Cmd(1)->y(), menú_.Cmd(2)->y());
    // isVisibleTo asks whether the button itself is hidden within the menu, whatever the state of
    // the menu's own window.
    EXPECT_TRUE(menú_.Cmd(0)->isVisibleTo(&menú_));
    EXPECT_FALSE(menú_.Cmd(1)->isVisibleTo(&menú_));
    EXPECT_TRUE(menú_.Cmd(2)->isVisibleTo(&menú_));
    EXPECT_EQ(menú_.Cmd(2)->Caption(), QStringLiteral("B2"));
    EXPECT_EQ(menú_.Cmd(2)->TextoAyuda(), QStringLiteral("Ayuda 2"));
    EXPECT_EQ(menú_.x(), barras::PxX(1000 + 22));
    // The second number given to Mostrar is where the menu's bottom edge goes, so the menu grows
    // upwards from 9000. One pixel is allowed for rounding.
    EXPECT_NEAR(menú_.y() + menú_.height(), barras::PxY(9000), 1);
}

TEST_F(MenúEmergente, UnClicEjecutaLaOperaciónElegida) {
    // Answers in place of the modal list, so the test never waits for a person. It also checks
    // that the menu passes on the list of button 2 alone, without the index and the last ";".
    FijarMostradorSubMenú([](int, int, const QString& lista) {
        EXPECT_EQ(lista, QStringLiteral("Uno|1;Dos|2"));
        return QStringLiteral("2");
    });
    // One trailing ";" of the record is dropped.
    menú_.Mostrar(&barra_, 1000, 9000, 6000, QStringLiteral("2|Uno|1;Dos|2;"));
    menú_.ClicBotón(2);
    ASSERT_EQ(barra_.ejecutados.size(), 1u);
    // The first number is the button clicked and the second is the operation made from the answer
    // "2".
    EXPECT_EQ(barra_.ejecutados[0], std::make_pair(2, 2));
    EXPECT_FALSE(menú_.Mostrado());
    // No list for the button: operation 0 at once.
    menú_.Mostrar(&barra_, 1000, 9000, 6000, QStringLiteral("2|Uno|1;Dos|2;"));
    // The replacement list is still set. If the menu asked it for button 0, its check of the text
    // would fail, so this also proves that no list is opened.
    menú_.ClicBotón(0);
    EXPECT_EQ(barra_.ejecutados.back(), std::make_pair(0, 0));
    // The list closed without a choice: the menu closes and nothing runs.
    FijarMostradorSubMenú([](int, int, const QString&) { return QStringLiteral("-1"); });
    menú_.Mostrar(&barra_, 1000, 9000, 6000, QStringLiteral("2|Uno|1;Dos|2;"));
    menú_.ClicBotón(2);
    // Still the two runs from before: "-1" is outside 0 to 255 and makes no operation.
    EXPECT_EQ(barra_.ejecutados.size(), 2u);
    EXPECT_FALSE(menú_.isVisible());
}

TEST_F(MenúEmergente, SalirCierraSóloSiElPunteroNoEntró) {
    menú_.Mostrar(&barra_, 1000, 9000, 6000, QString());
    menú_.Salir();
    EXPECT_FALSE(menú_.isVisible());
    menú_.Mostrar(&barra_, 1000, 9000, 6000, QString());
    // A mouse move inside the menu is what sets Entrado. From then on Salir leaves the menu open.
    Ratón(&menú_, QEvent::MouseMove, {1, 1}, Qt::NoButton);
    EXPECT_TRUE(menú_.Entrado());
    menú_.Salir();
    EXPECT_TRUE(menú_.isVisible());
    // A second showing only takes the new definition.
    menú_.Mostrar(&barra_, 50, 50, 3000, QStringLiteral("1|A|1"));
    EXPECT_EQ(menú_.Lista(), QStringLiteral("1|A|1"));
    // The menu is still on screen, so the new height of 3000 is ignored. It stays at 5220 twips
    // instead of going to 2220.
    EXPECT_TRUE(CercaTwips(barras::Alto(&menú_), 6000 - 780));
}

TEST(VentanaAyuda, SeCentraDesdeXYQuedaSobreY) {
    pruebas::SesiónLimpia sesión;
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double ancho = Tw(pantalla->geometry().width());
    TextoAyudafrm& ayuda = TextoAyudafrm::Instancia();
    ayuda.MostrarAyuda(0, 9000, QStringLiteral("Imprime el documento"));
    EXPECT_TRUE(ayuda.isVisible());
    EXPECT_EQ(ayuda.LblAyudas()->text(), QStringLiteral("Imprime el documento"));
    // The window is placed as 5130 twips wide, with half of the remaining screen width on its
    // left.
    EXPECT_NEAR(ayuda.x(), barras::PxX((ancho - 5130) / 2), 1);
    // The bottom edge stays 50 twips above the given y, here at 8950.
    EXPECT_NEAR(ayuda.y() + ayuda.height(), barras::PxY(9000 - 50), 1);
    // Near the top it is not kept on the screen.
    ayuda.MostrarAyuda(0, 100, QStringLiteral("x"));
    // With y at 100 the bottom edge falls at 50 twips, so the rest of the window lies above the
    // top of the screen.
    EXPECT_LT(ayuda.y(), 0);
    // The help window is one shared instance, so it is removed here to keep it out of later tests.
    // The reference ayuda must not be used after this line.
    TextoAyudafrm::Descargar();
    EXPECT_FALSE(TextoAyudafrm::Existe());
}

}  // namespace

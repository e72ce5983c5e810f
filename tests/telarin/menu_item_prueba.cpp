// A menu group and the link label: entries placed below the title, the group's
// expanded height, its events, its theme font; the label's click and styles.
#include "barras_ayudas_prueba.h"
#include "nucleo_sesion_prueba.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"
#include "telarin/menu/link_label.h"
#include "telarin/menu/menu_item.h"
#include "telarin/temas/tema.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace telarin;
using namespace pruebas_barras;

namespace {

class GrupoMenú : public ::testing::Test {
protected:
    pruebas::SesiónLimpia sesión_;
};

// Each entry starts 20 twips below the one before it, and the first starts 20 below the title. The
// expanded height ends 20 below the last entry. Positions are read in pixels and turned into
// twips, so they are compared with a tolerance.
TEST_F(GrupoMenú, LasEntradasSeApilanBajoElTítulo) {
    MenuItem g;
    g.AgregarMenú(QStringLiteral("Clientes"), 0, 10);
    g.AgregarMenú(QStringLiteral("Facturas"), 1, 11);
    const double arriba0 = Tw(g.SubMenú(0)->y());
    EXPECT_TRUE(CercaTwips(arriba0, Tw(g.Cmd()->y() + g.Cmd()->height()) + 20));
    EXPECT_TRUE(CercaTwips(Tw(g.SubMenú(1)->y()), Tw(g.SubMenú(0)->y() + g.SubMenú(0)->height()) + 20));
    EXPECT_TRUE(CercaTwips(g.AltoExpandido(), Tw(g.SubMenú(1)->y() + g.SubMenú(1)->height()) + 20));
    // Index 1 is already taken by Facturas. A repeated index is refused with an exception and does
    // not replace the entry.
    EXPECT_THROW(g.AgregarMenú(QStringLiteral("Otra"), 1, 12), std::logic_error);
    // Collapsed it shows the title only; expanded (any value but 0), everything.
    EXPECT_EQ(g.height(), g.Cmd()->height());
    g.setApariencia(2);
    EXPECT_NEAR(g.height(), barras::PxY(g.AltoExpandido()), 1);
    g.setApariencia(0);
    EXPECT_EQ(g.height(), g.Cmd()->height());
}

TEST_F(GrupoMenú, EventosDelTítuloYLasEntradas) {
    MenuItem g;
    g.AgregarMenú(QStringLiteral("Clientes"), 0, 10);
    // The group is expanded first, because collapsed it is only as high as its title and the entry
    // would lie outside it.
    g.setApariencia(1);
    g.show();
    QSignalSpy desplegar(&g, &MenuItem::DeplegarContraer);
    QSignalSpy clic(&g, &MenuItem::Click);
    QSignalSpy soltar(&g, &MenuItem::MouseUp);
    Clic(g.Cmd());
    Clic(g.Cmd());
    EXPECT_EQ(desplegar.count(), 2);
    EXPECT_EQ(desplegar[0][0].toInt(), 1);
    Clic(g.SubMenú(0));
    ASSERT_EQ(clic.count(), 1);
    // Click carries the number given as the last argument of AgregarMenú, 10, and not the entry's
    // index, 0.
    EXPECT_EQ(clic[0][0].toInt(), 10);
    EXPECT_EQ(soltar.count(), 0);
    Clic(g.SubMenú(0), Qt::RightButton);
    Clic(g.Cmd(), Qt::RightButton);
    // Only the two right clicks are counted, one on the entry and one on the title. The three left
    // clicks before them raised no MouseUp.
    EXPECT_EQ(soltar.count(), 2);
}

TEST_F(GrupoMenú, LetraDelTítuloSegúnElTema) {
    // The case with no stored size must come first, since a setting saved in one pass is still
    // there in the next. A stored "0" gives the same 9 as no setting, and "10" gives 11, one more
    // than stored.
    const std::pair<const char*, int> casos[] = {{nullptr, 9}, {"0", 9}, {"10", 11}};
    for (const auto& [tamaño, esperado] : casos) {
        if (tamaño) GuardarAjusteTema(QStringLiteral("TamañoLetra"), QString::fromUtf8(tamaño));
        // Built after the setting is saved, because the size checked is the one the title has
        // straight after construction.
        MenuItem g;
        EXPECT_EQ(g.Cmd()->FontSize(), esperado) << (tamaño ? tamaño : "sin valor");
    }
}

TEST(EtiquetaEnlace, ElClicDaLaEsquinaInferiorIzquierda) {
    pruebas::SesiónLimpia sesión;
    QWidget anfitrión;
    anfitrión.resize(300, 200);
    LinkLabel l(&anfitrión);
    l.move(20, 30);
    l.setCaption(QStringLiteral("Ver más"));
    anfitrión.show();
    QSignalSpy clic(&l, &LinkLabel::Click);
    Clic(l.LblTxt(0));
    ASSERT_EQ(clic.count(), 1);
    // The signal gives screen coordinates, so the label's place inside its parent is mapped first.
    // The y is then the bottom edge: the origin plus the label's height.
    const QPoint origen = l.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(clic[0][0].toInt(), origen.x());
    EXPECT_EQ(clic[0][1].toInt(), origen.y() + l.height());
    // The bare background raises nothing.
    Clic(&l);
    EXPECT_EQ(clic.count(), 1);
}

TEST(EtiquetaEnlace, EstilosYPropiedades) {
    pruebas::SesiónLimpia sesión;
    LinkLabel l;
    l.setEstilo(LinkLabel::Label);
    EXPECT_FALSE(l.LblTxt(0)->font().underline());
    EXPECT_FALSE(l.LblTxt(1)->font().underline());
    l.setEstilo(LinkLabel::Link);
    EXPECT_TRUE(l.LblTxt(0)->font().underline());
    // A stored size goes to the normal text only.
    LinkLabel cargada;
    cargada.LeerPropiedades(Propiedades({{"FontSize", 12.0}, {"Caption", QStringLiteral("Abrir")}}));
    EXPECT_DOUBLE_EQ(cargada.LblTxt(0)->font().pointSizeF(), 12);
    // The second text keeps its 8.25 points although 12 was loaded, while the caption goes to both
    // texts.
    EXPECT_DOUBLE_EQ(cargada.LblTxt(1)->font().pointSizeF(), 8.25);
    EXPECT_EQ(cargada.LblTxt(1)->text(), QStringLiteral("Abrir"));
    lustrin::ConjuntoPropiedades p;
    cargada.EscribirPropiedades(p);
    EXPECT_TRUE(p.Contiene(QStringLiteral("FontSize")));
    // Estilo was never changed on this label, so it is left out of the stored set, unlike the
    // loaded FontSize.
    EXPECT_FALSE(p.Contiene(QStringLiteral("Estilo")));
}

}  // namespace

// The skinned button, the label link group and the help icon.
#include "lustrin/colores.h"
#include "lustrin/medidas.h"
#include "lustrin/xpayuda.h"
#include "lustrin/xpboton.h"
#include "lustrin/xplabellink.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using lustrin::XPBoton;
using lustrin::XPLabelLink;

namespace {

// ventana must be declared before the buttons, because their initialisers take its address as
// parent. It owns and deletes them, so the plain pointers need no cleanup.
struct FormaBotones {
    QWidget ventana;
    XPBoton* uno = new XPBoton(&ventana);
    XPBoton* dos = new XPBoton(&ventana);
    XPBoton* tres = new XPBoton(&ventana);
    FormaBotones() {
        ventana.resize(300, 120);
        uno->setGeometry(10, 10, 80, 24);
        dos->setGeometry(100, 10, 80, 24);
        tres->setGeometry(190, 10, 80, 24);
        ventana.show();
        ventana.activateWindow();
        // Focus checks depend on the window being active, so the constructor waits for that. It
        // uses EXPECT because the ASSERT macros contain a return, which a constructor does not
        // accept.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
};

}  // namespace

TEST(XPBoton, EstadosPorRatónFocoYHabilitado) {
    FormaBotones f;
    int clics = 0, salidas = 0, soltados = 0;
    QObject::connect(f.dos, &XPBoton::Click, [&] { ++clics; });
    QObject::connect(f.dos, &XPBoton::MouseOut, [&] { ++salidas; });
    QObject::connect(f.dos, &XPBoton::MouseUp, [&](short&, short&, float&, float&) { ++soltados; });

    QTest::mouseMove(f.dos, QPoint(10, 10));
    EXPECT_EQ(f.dos->State(), lustrin::xp_Hovered);
    QTest::mousePress(f.dos, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.dos->State(), lustrin::xp_Pressed);
    EXPECT_TRUE(f.dos->hasFocus());
    QTest::mouseRelease(f.dos, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer is still over the button after the release, yet the state is focused and not
    // hovered: focus gained by the press takes precedence here.
    EXPECT_EQ(f.dos->State(), lustrin::xp_Focused);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(soltados, 1);

    // Pressed, dragged off and released there: MouseOut, no MouseUp, no Click.
    QTest::mousePress(f.dos, Qt::LeftButton, {}, QPoint(10, 10));
    // The point is relative to dos, which measures 80 by 24, so it lies outside. In the window it
    // is (250, 90), below the row of buttons, so no neighbour reacts.
    QTest::mouseMove(f.dos, QPoint(150, 80));
    EXPECT_EQ(salidas, 1);
    EXPECT_EQ(f.dos->State(), lustrin::xp_Focused);
    QTest::mouseRelease(f.dos, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(soltados, 1);

    f.dos->setEnabled(false);
    EXPECT_EQ(f.dos->State(), lustrin::xp_Disabled);
    f.dos->setEnabled(true);
    // Disabling a widget can take its focus away, so the expected state follows whatever focus it
    // has once enabled again.
    EXPECT_EQ(f.dos->State(), f.dos->hasFocus() ? lustrin::xp_Focused : lustrin::xp_Normal);
    f.uno->setFocus();
    EXPECT_EQ(f.dos->State(), lustrin::xp_Normal);
    EXPECT_EQ(f.uno->State(), lustrin::xp_Focused);
}

TEST(XPBoton, TeclasMuevenElFocoSalvoQueElAnfitriónLasAnule) {
    FormaBotones f;
    f.dos->setFocus();
    QTest::keyClick(f.dos, Qt::Key_Down);
    EXPECT_TRUE(f.tres->hasFocus());
    QTest::keyClick(f.tres, Qt::Key_Up);
    EXPECT_TRUE(f.dos->hasFocus());
    int clics = 0;
    QObject::connect(f.dos, &XPBoton::Click, [&] { ++clics; });
    QTest::keyClick(f.dos, Qt::Key_Space);
    EXPECT_EQ(clics, 0) << "Space does not click";
    // The signal passes KeyCode by reference and the connection is direct, so the host's 0 is in
    // place when the button goes on to act on the key. Return then leaves the focus on dos.
    QObject::connect(f.dos, &XPBoton::KeyDown, [](short& KeyCode, short&) { KeyCode = 0; });
    QTest::keyClick(f.dos, Qt::Key_Return);
    EXPECT_TRUE(f.dos->hasFocus());
}

TEST(XPBoton, PielEnNuevePiezas) {
    XPBoton b;
    // 18 by 21 is the size of one skin cell, so nothing is stretched and pixels can be compared
    // one to one. The cells lie side by side, and the one for a state starts at x = 18 * state.
    b.resize(18, 21);
    for (int estado : {lustrin::xp_Normal, lustrin::xp_Hovered, lustrin::xp_Disabled}) {
        b.setState(estado);
        const QImage img = b.Imagen();
        const QImage& piel = XPBoton::Piel();
        // Unstretched: every pixel is the cell's, but the four corners get the button face.
        for (QPoint p : {QPoint(5, 0), QPoint(1, 1), QPoint(9, 10), QPoint(17, 5), QPoint(16, 19)})
            EXPECT_EQ(img.pixel(p), piel.pixel(18 * estado + p.x(), p.y())) << estado << " " << p.x() << "," << p.y();
        // The skin marks its corners with the key colour, and the drawn button must show the
        // system face colour there instead. The mask drops the alpha byte from the comparison.
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, lustrin::ColorQt(lustrin::SistemaCaraBotón).rgb() & 0xFFFFFF);
        EXPECT_EQ(piel.pixel(18 * estado, 0) & 0xFFFFFF, 0xFF00FFu) << "the key colour in the skin's corner";
    }
    // Wide: the corners keep their 3 pixels, the edges stretch.
    b.resize(120, 40);
    b.setState(lustrin::xp_Hovered);
    const QImage img = b.Imagen();
    const QImage& piel = XPBoton::Piel();
    EXPECT_EQ(img.pixel(1, 1), piel.pixel(18 * 3 + 1, 1));
    // The corners are anchored to their own edges: 118 is 2 pixels from the right of 120, as 16 is
    // in a cell of 18, and 38 is 2 from the bottom of 40, as 19 is in one of 21.
    EXPECT_EQ(img.pixel(118, 38), piel.pixel(18 * 3 + 16, 19));
    EXPECT_EQ(img.pixel(60, 1), piel.pixel(18 * 3 + 8, 1));
}

// A stored State does not survive loading: 3, the hovered cell used above, ends as normal, or as
// disabled when Enabled is false. With no caption stored, the name passed in becomes the caption.
TEST(XPBoton, CargaTerminaEnNormalODeshabilitado) {
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("State"), 3);
    XPBoton b;
    b.LeerPropiedades(p, QStringLiteral("XPBoton1"), QFont());
    EXPECT_EQ(b.State(), lustrin::xp_Normal);
    EXPECT_EQ(b.Caption(), QStringLiteral("XPBoton1"));
    p.Escribir(QStringLiteral("Enabled"), false);
    b.LeerPropiedades(p, QStringLiteral("XPBoton1"), QFont());
    EXPECT_EQ(b.State(), lustrin::xp_Disabled);
}

TEST(XPLabelLink, ElegirUnoLimpiaLosDemásDeLaForma) {
    QWidget ventana;
    ventana.resize(300, 200);
    XPLabelLink* l[3];
    for (int i = 0; i < 3; ++i) {
        l[i] = new XPLabelLink(&ventana);
        l[i]->setGeometry(10, 10 + 40 * i, 120, 30);
        l[i]->setCaption(QStringLiteral("Opción %1").arg(i + 1));
    }
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // One label is chosen from code first, so that the click on the second has an earlier choice
    // to clear. The labels are linked just by sharing the window; the test does not group them.
    l[0]->setValue(true);
    int clics = 0;
    QObject::connect(l[1], &XPLabelLink::Click, [&] { ++clics; });
    QTest::mouseClick(l[1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clics, 1);
    EXPECT_FALSE(l[0]->Value());
    EXPECT_TRUE(l[1]->Value());
    EXPECT_FALSE(l[2]->Value());
    EXPECT_EQ(l[1]->ColorTexto(), XPLabelLink::RojoOscuro);
    EXPECT_TRUE(l[1]->Subrayado());
    EXPECT_EQ(l[0]->ColorTexto(), QColor(0, 0, 0));
    EXPECT_FALSE(l[0]->Subrayado());
}

TEST(XPLabelLink, HoverYSalidaPorSondeo) {
    QWidget ventana;
    ventana.resize(300, 200);
    auto* l = new XPLabelLink(&ventana);
    l->setGeometry(10, 10, 120, 30);
    // Blue makes ForeColor distinguishable from the black that the label shows after the pointer
    // leaves.
    l->setForeColor(lustrin::Rgb(0, 0, 255));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    int salidas = 0;
    QObject::connect(l, &XPLabelLink::MouseOut, [&] { ++salidas; });

    QTest::mouseMove(l, QPoint(20, 10));
    EXPECT_TRUE(l->Sondeando());
    EXPECT_TRUE(l->Subrayado());
    EXPECT_EQ(l->ColorTexto(), XPLabelLink::RojoOscuro);
    // The override cursor is a stack shared by the whole application, which is why the case
    // empties it at the end, so that later cases do not inherit a pointer shape.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    l->Sondear();
    EXPECT_EQ(salidas, 0) << "the pointer is still inside";

    // Leaving a label that is not the chosen one: plain look, default pointer.
    QTest::mouseMove(&ventana, QPoint(250, 150));
    // Leaving is noticed by polling, not by the move itself. Calling Sondear directly spares the
    // test from waiting for a timer; the label covers x 10 to 130 and y 10 to 40, so (250, 150) is
    // outside.
    l->Sondear();
    EXPECT_EQ(salidas, 1);
    EXPECT_FALSE(l->Sondeando());
    EXPECT_FALSE(l->Subrayado());
    EXPECT_EQ(l->ColorTexto(), QColor(0, 0, 0)) << "the plain look is black whatever ForeColor is";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The chosen label keeps its look when left.
    l->setValue(true);
    QTest::mouseMove(l, QPoint(20, 10));
    QTest::mouseMove(&ventana, QPoint(250, 150));
    l->Sondear();
    EXPECT_TRUE(l->Subrayado());
    EXPECT_EQ(l->ColorTexto(), XPLabelLink::RojoOscuro);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();

    l->setEnabled(false);
    EXPECT_EQ(l->ColorTexto(), XPLabelLink::GrisDeshabilitado);
    // Enabling goes through a setter and shows the blue ForeColor, while leaving with the pointer
    // gave black, so the colour of an idle label depends on what happened to it last.
    l->setEnabled(true);
    EXPECT_EQ(l->ColorTexto(), QColor(0, 0, 255)) << "the setters show ForeColor";
}

TEST(XPAyuda, TamañoFijoYEventosDeLaImagen) {
    QWidget ventana;
    auto* a = new lustrin::XPAyuda(&ventana);
    const int lado = lustrin::TwipsAPíxeles(730);
    // The requested 200 by 10 is overridden: both sides become the pixel equivalent of 730 twips,
    // whatever size is asked for here.
    a->resize(200, 10);
    EXPECT_EQ(a->size(), QSize(lado, lado));
    ventana.resize(200, 200);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    int clics = 0, bajadas = 0;
    QObject::connect(a, &lustrin::XPAyuda::Click, [&] { ++clics; });
    QObject::connect(a, &lustrin::XPAyuda::MouseDown, [&](short&, short&, float&, float&) { ++bajadas; });
    // Around the icon a click is a Click; on the icon only MouseDown comes through.
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clics, 1);
    // QTest sends the click to the widget it is given, not to whatever lies at that point, so the
    // child that covers the icon has to be found first.
    QWidget* icono = a->childAt(a->ZonaIcono().center());
    ASSERT_NE(icono, nullptr);
    QTest::mouseClick(icono, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 1);
    // The click beside the icon gave one MouseDown and one Click; the click on the icon added a
    // second MouseDown and left the Click count at 1.
    EXPECT_EQ(bajadas, 2);
}

// The check box: value cycles by mouse, keyboard and access key, the cells it
// shows in each state, entering and leaving, layout and saved properties.
#include "telarin/botones/checkbox.h"

#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

using telarin::CheckBox;

namespace {

// Holds two check boxes on a shown, active window, with counters fed by the signals of c. The
// boxes cover x 20 to 139, at y 20 to 43 and 60 to 83, and the constructor parks the pointer at
// (250, 100), clear of both, so a test starts unhovered. The window is the parent of both boxes
// and deletes them.
struct Forma {
    QWidget ventana;
    CheckBox* c = new CheckBox(&ventana);
    CheckBox* otro = new CheckBox(&ventana);
    int clics = 0, entradas = 0, salidas = 0;
    // One entry per MouseDown as "button,x,y", with the coordinates cut to whole numbers.
    std::vector<std::string> bajadas;
    Forma() {
        ventana.resize(300, 120);
        c->setGeometry(20, 20, 120, 24);
        c->setCaption(QStringLiteral("&Activo"));
        otro->setGeometry(20, 60, 120, 24);
        QObject::connect(c, &CheckBox::Click, [this] { ++clics; });
        QObject::connect(c, &CheckBox::MouseEnter, [this] { ++entradas; });
        QObject::connect(c, &CheckBox::MouseLeave, [this] { ++salidas; });
        QObject::connect(c, &CheckBox::MouseDown, [this](short& B, short&, float& X, float& Y) {
            bajadas.push_back(std::to_string(B) + "," + std::to_string(int(X)) + "," + std::to_string(int(Y)));
        });
        ventana.show();
        ventana.activateWindow();
        // A key or focus test needs the active window. EXPECT is used because a fatal ASSERT
        // cannot return from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        QTest::mouseMove(&ventana, QPoint(250, 100));
    }
    // The cell shown in the box, as its index in the strip.
    int CeldaMostrada() const {
        // The strip stacks its 12 cells of 13 x 13 pixels vertically, so cell 4 starts at row 52.
        // The scan returns the first cell whose pixels all match, ignoring alpha, and -1 when none
        // does. Two cells that look alike therefore report the lower index.
        const QImage tira = CheckBox::Celdas();
        const QRect caja = c->RectCaja();
        for (int i = 0; i < 12; ++i) {
            bool igual = true;
            for (int y = 0; y < 13 && igual; ++y)
                for (int x = 0; x < 13 && igual; ++x)
                    igual = (c->Imagen().pixel(caja.left() + x, caja.top() + y) & 0xFFFFFF) ==
                            (tira.pixel(x, 13 * i + y) & 0xFFFFFF);
            if (igual) return i;
        }
        return -1;
    }
};

}  // namespace

TEST(CheckBox, ValoresPorClicConYSinGrayed) {
    Forma f;
    // Without the grayed state a click flips between 0 and 1, so from 0 three clicks give 1, 0, 1.
    for (int esperado : {1, 0, 1}) {
        QTest::mouseClick(f.c, Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_EQ(f.c->Value(), esperado);
    }
    EXPECT_EQ(f.clics, 3);
    // The loop above ends on 1. Starting again from 0 makes the three-state cycle read 1, 2, 0.
    f.c->setValue(0);
    f.c->setActivarEstadoGrayed(true);
    for (int esperado : {1, 2, 0}) {
        QTest::mouseClick(f.c, Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_EQ(f.c->Value(), esperado);
    }
    // A value outside 0-2 shows the grayed cells and a click makes it 1.
    f.c->setValue(7);
    EXPECT_EQ(f.CeldaMostrada(), 8) << "grayed, normal";
    QTest::mouseClick(f.c, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(f.c->Value(), 1);
    // Three clicks in each loop and one after the value 7 make 7; the two setValue calls add none.
    EXPECT_EQ(f.clics, 7) << "setting Value from code raises no Click";

    // A right click changes nothing.
    QTest::mouseClick(f.c, Qt::RightButton, {}, QPoint(5, 10));
    EXPECT_EQ(f.c->Value(), 1);
    EXPECT_EQ(f.clics, 7);
}

TEST(CheckBox, DobleClicCambiaUnaVezYRepiteMouseDown) {
    Forma f;
    QTest::mousePress(f.c, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseRelease(f.c, Qt::LeftButton, {}, QPoint(5, 10));
    // Sending the events by hand fixes the exact sequence: press, release, double click, release.
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, 10), f.c->mapToGlobal(QPointF(5, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.c, &doble);
    // The first click has already checked the box, so its pressed cell is 4 + 2 = 6, but
    // CeldaMostrada meets the identical cell 2 first.
    EXPECT_EQ(f.CeldaMostrada(), 2) << "pressed (a checked box's pressed cell, 6, looks the same)";
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(5, 10), f.c->mapToGlobal(QPointF(5, 10)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.c, &suelta);
    EXPECT_EQ(f.c->Value(), 1);
    EXPECT_EQ(f.clics, 1);
    // The second entry comes from the double click, which reports 0,0 although the event was at
    // (5, 10).
    EXPECT_EQ(f.bajadas, (std::vector<std::string>{"1,5,10", "1,0,0"}));
}

TEST(CheckBox, EspacioYTeclaDeAcceso) {
    Forma f;
    f.c->setActivarEstadoGrayed(true);
    // Starting at 2 with the grayed state on shows where the keyboard differs from the mouse: a
    // click would go from 2 to 0, while Space goes to 1.
    f.c->setValue(2);
    f.c->setFocus();
    QTest::keyPress(f.c, Qt::Key_Space);
    // The press changes the look alone; the value moves on the release.
    EXPECT_EQ(f.c->ÚltimoEstado(), 2);
    QTest::keyRelease(f.c, Qt::Key_Space);
    EXPECT_EQ(f.c->Value(), 1) << "the keyboard never makes it grayed; grayed becomes checked";
    QTest::keyClick(f.c, Qt::Key_Space);
    EXPECT_EQ(f.c->Value(), 0);
    EXPECT_EQ(f.clics, 2);
    QTest::keyClick(f.c, Qt::Key_Down);
    EXPECT_TRUE(f.otro->hasFocus());
    // The key goes to the window while otro has the focus, so the box must answer its access key
    // without being focused.
    QTest::keyClick(&f.ventana, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(f.c->Value(), 1);
    EXPECT_EQ(f.clics, 3);
}

TEST(CheckBox, CeldasPorEstadoEntradaYSalida) {
    Forma f;
    EXPECT_EQ(f.CeldaMostrada(), 0);
    QTest::mouseMove(f.c, QPoint(5, 10));
    EXPECT_EQ(f.entradas, 1);
    EXPECT_EQ(f.CeldaMostrada(), 1) << "hot";
    QTest::mouseMove(&f.ventana, QPoint(250, 100));
    EXPECT_EQ(f.salidas, 1);
    EXPECT_EQ(f.CeldaMostrada(), 0);
    QTest::mouseMove(f.c, QPoint(5, 10));
    EXPECT_EQ(f.entradas, 2);
    QTest::mousePress(f.c, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(f.CeldaMostrada(), 2) << "pressed";
    // Dragged off with the button held: the normal cell; back over it: pressed.
    QCursor::setPos(f.c->mapToGlobal(QPoint(7, 11)));
    QTest::mouseMove(f.c, QPoint(7, 11));
    EXPECT_FALSE(f.c->Hovered()) << "a move with the button held clears the hovered flag";
    // (200, 60) is relative to the box and lies outside its 120 x 24 pixels.
    QCursor::setPos(f.c->mapToGlobal(QPoint(200, 60)));
    QTest::mouseMove(f.c, QPoint(200, 60));
    EXPECT_EQ(f.CeldaMostrada(), 0);
    QCursor::setPos(f.c->mapToGlobal(QPoint(6, 10)));
    QTest::mouseMove(f.c, QPoint(6, 10));
    EXPECT_EQ(f.CeldaMostrada(), 2);
    // Released back over the box, the press still counts as a click and takes the value from 0 to
    // 1.
    QTest::mouseRelease(f.c, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(f.c->Value(), 1);
    EXPECT_EQ(f.CeldaMostrada(), 4) << "checked, normal: the press cleared the hovered flag";
    f.c->setEnabled(false);
    // Cells run in groups of four per value, in the order normal, hot, pressed, disabled: value 1
    // disabled is 4 + 3 = 7.
    EXPECT_EQ(f.CeldaMostrada(), 7) << "checked, disabled";
    // The centre of the 13-pixel box is 6 pixels in from its left and top, which in the strip is
    // row 13 * 7 + 6 = 97.
    EXPECT_EQ(f.c->Imagen().pixel(f.c->RectCaja().center()) & 0xFFFFFF,
              CheckBox::Celdas().pixel(6, 13 * 7 + 6) & 0xFFFFFF);
}

TEST(CheckBox, AlturaCeroYRefrescoSuspendido) {
    Forma f;
    f.c->DisableRefresh();
    // A deep copy, so that a later repaint cannot alter the image being compared against.
    const QImage antes = f.c->Imagen().copy();
    f.c->setValue(1);
    EXPECT_EQ(f.c->Imagen(), antes);
    // The value set while refreshing was off was kept, and the explicit Refresh draws it.
    f.c->Refresh();
    EXPECT_EQ(f.CeldaMostrada(), 4);

    CheckBox vacío;
    // With no height there is nothing to paint on, and the value change must leave the image null.
    vacío.resize(100, 0);
    vacío.setValue(1);
    EXPECT_TRUE(vacío.Imagen().isNull());
}

TEST(CheckBox, DisposiciónYTeclaDeAcceso) {
    CheckBox c;
    c.resize(120, 30);
    c.setCaption(QStringLiteral("Hola"));
    // The box is centred by integer division: (30 - 13) / 2 = 8. The caption starts at 16, three
    // pixels after the box.
    EXPECT_EQ(c.RectCaja(), QRect(0, 8, 13, 13));
    EXPECT_EQ(c.RectCaption().left(), 16);
    c.setAlign(CheckBox::AlignRight);
    // On the right the rectangle is 14 wide and ends at the control's edge: 106 + 14 = 120.
    EXPECT_EQ(c.RectCaja(), QRect(106, 8, 14, 13));
    EXPECT_EQ(c.RectCaption().left(), 1);

    // A doubled ampersand is a literal one and marks nothing, a final one has no letter to mark,
    // and the key is reported in lower case.
    const std::pair<const char*, const char*> casos[] = {
        {"&Activo", "a"}, {"A&&B", ""}, {"A&&B y &Cerrar", "c"}, {"Fin&", ""}, {"&", ""},
    };
    for (const auto& [caption, tecla] : casos) {
        c.setCaption(QString::fromUtf8(caption));
        EXPECT_EQ(c.AccessKey(), QString::fromUtf8(tecla)) << caption;
    }
}

TEST(CheckBox, PropiedadesGuardadasConSusDefectos) {
    CheckBox c;
    // Reading an empty set must give the defaults. 15790320 is 240 in each of the three colour
    // channels.
    c.LeerPropiedades(lustrin::ConjuntoPropiedades());
    EXPECT_EQ(c.BackColor(), 15790320u);
    EXPECT_EQ(c.ForeColor(), 0u);
    EXPECT_EQ(c.FontSize(), 9);
    EXPECT_TRUE(c.ShowFocusRect());
    EXPECT_TRUE(c.Enabled());
    c.setValue(2);
    c.setActivarEstadoGrayed(true);
    lustrin::ConjuntoPropiedades p;
    c.EscribirPropiedades(p);
    // The comparison covers order as well as names, and properties still at their defaults are
    // written too.
    EXPECT_EQ(p.Nombres(), (QStringList{"Align", "ActivarEstadoGrayed", "Caption", "Enabled", "Font", "ShowFocusRect",
                                        "BackColor", "ForeColor", "MousePointer", "MouseIcon", "Value"}));
    const auto texto = lustrin::ConjuntoPropiedades::DesdeTexto(p.ATexto());
    // Fatal, because the optional is dereferenced below.
    ASSERT_TRUE(texto.has_value());
    CheckBox otro;
    otro.LeerPropiedades(*texto);
    EXPECT_EQ(otro.Value(), 2);
    EXPECT_TRUE(otro.ActivarEstadoGrayed());
}

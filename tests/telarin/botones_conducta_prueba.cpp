// The push button's behaviour: clicks and the host's say in MouseDown, the
// keyboard, toggling, the access key, hover and the help delay.
#include "telarin/botones/boton2014.h"
#include "plataforma/dialogos.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

using telarin::Boton2014;

namespace {

// Three buttons in a row on an active form; the pointer starts away from them.
struct Forma {
    QWidget ventana;
    // The buttons are 80 wide and start at x 20, 120 and 220. The signals of the middle one are
    // recorded, and it has a neighbour on each side for the arrow keys.
    Boton2014* b[3];
    int clics = 0;
    // A single log for all the signals, so that tests can check their order and not just their
    // number.
    std::vector<std::string> eventos;
    Forma() {
        ventana.resize(400, 200);
        for (int i = 0; i < 3; ++i) {
            b[i] = new Boton2014(&ventana);
            b[i]->setGeometry(20 + 100 * i, 20, 80, 24);
            b[i]->setButtonType(15);
        }
        QObject::connect(b[1], &Boton2014::Click, [this] {
            ++clics;
            // Value is read inside the handler, so the entry shows whether a toggle had already
            // flipped when Click was raised.
            eventos.push_back(b[1]->Value() ? "Click(1)" : "Click(0)");
        });
        QObject::connect(b[1], &Boton2014::MouseDown, [this](short& B, short&, float& X, float& Y) {
            eventos.push_back("MouseDown(" + std::to_string(B) + "," + std::to_string(int(X)) + "," +
                              std::to_string(int(Y)) + ")");
        });
        QObject::connect(b[1], &Boton2014::MouseUp, [this](short& B, short&, float&, float&) {
            eventos.push_back("MouseUp(" + std::to_string(B) + ")");
        });
        QObject::connect(b[1], &Boton2014::DblClick, [this] { eventos.push_back("DblClick"); });
        QObject::connect(b[1], &Boton2014::MouseOver, [this] { eventos.push_back("MouseOver"); });
        QObject::connect(b[1], &Boton2014::MouseOut, [this] { eventos.push_back("MouseOut"); });
        ventana.show();
        ventana.activateWindow();
        // Keyboard input and focus need an active window. The check does not stop the constructor
        // if activation fails.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        // The last button ends at x 299, so (350, 150) lies off all three and no hover is running
        // at the start.
        QTest::mouseMove(&ventana, QPoint(350, 150));
    }
    Boton2014* medio() { return b[1]; }
};

// A move with a button held: the test driver leaves the pointer position behind
// then, so it is put where the move goes.
void Arrastrar(QWidget* w, QPoint p) {
    QCursor::setPos(w->mapToGlobal(p));
    QTest::mouseMove(w, p);
}

}  // namespace

TEST(Boton2014Conducta, ClicIzquierdoDerechoYElAnfitriónEnMouseDown) {
    Forma f;
    QTest::mouseClick(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.clics, 1);
    // Click comes after MouseUp, and the value stays 0 because this button is not in check mode.
    EXPECT_EQ(f.eventos, (std::vector<std::string>{"MouseDown(1,10,10)", "MouseUp(1)", "Click(0)"}));

    // A right press neither paints pressed nor clicks.
    f.eventos.clear();
    // Sets LastState to a known 0, so that a press which painted the pressed look would show up as
    // 2.
    f.medio()->PaintButton(0, true);
    QTest::mousePress(f.medio(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.medio()->LastState(), 0);
    QTest::mouseRelease(f.medio(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.clics, 1);
    EXPECT_EQ(f.eventos, (std::vector<std::string>{"MouseDown(2,10,10)", "MouseUp(2)"}));

    // A MouseDown handler that turns the button into 2 stops the pressed look and the click.
    auto c = QObject::connect(f.medio(), &Boton2014::MouseDown, [](short& B, short&, float&, float&) { B = 2; });
    QTest::mousePress(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.medio()->LastState(), 0);
    QTest::mouseRelease(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.clics, 1);
    // If this handler stayed connected it would stop the click by itself, and the disabled check
    // below would prove nothing.
    QObject::disconnect(c);

    // A disabled button takes no input.
    f.medio()->setEnabled(false);
    QTest::mouseClick(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.clics, 1);
}

TEST(Boton2014Conducta, DobleClicPulsaDeNuevoSinSegundoClic) {
    Forma f;
    QTest::mousePress(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    // The event is built by hand so that no extra press reaches the button. It lies at (12, 8),
    // yet the log shows MouseDown with 0,0.
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(12, 8), f.medio()->mapToGlobal(QPointF(12, 8)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.medio(), &doble);
    EXPECT_EQ(f.medio()->LastState(), 2) << "pressed until the release";
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(12, 8), f.medio()->mapToGlobal(QPointF(12, 8)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.medio(), &suelta);
    // The second MouseUp is not followed by a Click: a double click gives two presses, two
    // releases and one click.
    EXPECT_EQ(f.eventos, (std::vector<std::string>{"MouseDown(1,10,10)", "MouseUp(1)", "Click(0)",
                                                   "MouseDown(1,0,0)", "DblClick", "MouseUp(1)"}));
    EXPECT_EQ(f.clics, 1);
}

TEST(Boton2014Conducta, EspacioAlternaYFlechasMuevenElFoco) {
    Forma f;
    // In check mode each completed click flips Value, and the change is made before Click is
    // raised.
    f.medio()->setCheckBoxBehaviour(true);
    f.medio()->setFocus();
    ASSERT_TRUE(f.medio()->hasFocus());
    QTest::keyPress(f.medio(), Qt::Key_Space);
    EXPECT_EQ(f.medio()->LastState(), 2) << "pressed while Space is down";
    // Space only presses on the way down; the click belongs to the release.
    EXPECT_EQ(f.clics, 0);
    QTest::keyRelease(f.medio(), Qt::Key_Space);
    EXPECT_EQ(f.clics, 1);
    EXPECT_TRUE(f.medio()->Value());
    EXPECT_EQ(f.eventos.back(), "Click(1)") << "the handler reads the new value";
    EXPECT_EQ(f.medio()->LastState(), 2) << "a toggle that is on stays pressed";

    // A mouse click flips it back before Click.
    QTest::mouseClick(f.medio(), Qt::LeftButton, {}, QPoint(10, 10));
    // The value was true after Space, so this click turns it off.
    EXPECT_FALSE(f.medio()->Value());
    EXPECT_EQ(f.eventos.back(), "Click(0)");

    // Left and Up go to the previous button, Right and Down to the next. The four keys walk from
    // the middle to the first, back, to the third and back.
    QTest::keyClick(f.medio(), Qt::Key_Left);
    EXPECT_TRUE(f.b[0]->hasFocus());
    QTest::keyClick(f.b[0], Qt::Key_Down);
    EXPECT_TRUE(f.medio()->hasFocus());
    QTest::keyClick(f.medio(), Qt::Key_Right);
    EXPECT_TRUE(f.b[2]->hasFocus());
    QTest::keyClick(f.b[2], Qt::Key_Up);
    EXPECT_TRUE(f.medio()->hasFocus());

    // A KeyDown handler that zeroes the code keeps Space from pressing and clicking.
    QObject::connect(f.medio(), &Boton2014::KeyDown, [](short& KeyCode, short&) { KeyCode = 0; });
    // The toggle is off at this point, so asking for state 0 gives 0; with it on the button would
    // stay pressed.
    f.medio()->PaintButton(0, true);
    QTest::keyPress(f.medio(), Qt::Key_Space);
    EXPECT_EQ(f.medio()->LastState(), 0);
    QTest::keyRelease(f.medio(), Qt::Key_Space);
    // Still the one click by Space and the one by mouse from before.
    EXPECT_EQ(f.clics, 2);
}

TEST(Boton2014Conducta, CódigoDeTeclaFueraDeUnByteMuestraError9) {
    // Declared before the form, so it is in place when the key is handled and is destroyed after
    // the form.
    plataforma::DiálogosDePrueba diálogos;
    Forma f;
    // 300 is above 255, the largest value a byte holds. The handler's change is what causes the
    // error, since the key itself is a plain Space.
    QObject::connect(f.medio(), &Boton2014::KeyDown, [](short& KeyCode, short&) { KeyCode = 300; });
    f.medio()->setFocus();
    QTest::keyClick(f.medio(), Qt::Key_Space);
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("Error9")));
    // The key that raised the error must not end in a click.
    EXPECT_EQ(f.clics, 0);
}

TEST(Boton2014Conducta, TeclaDeAccesoHaceClic) {
    Forma f;
    f.medio()->setCaption(QStringLiteral("&Pagar"));
    // The focus sits on another button, so the click can come only from the access key P and not
    // from a focused button taking the key.
    f.b[0]->setFocus();
    QTest::keyClick(&f.ventana, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(f.clics, 1);
}

TEST(Boton2014Conducta, HoverYRetrasoDeLaAyuda) {
    Forma f;
    Boton2014* b = f.medio();
    int ayudas = 0;
    // The text arrives by reference, so an assignment here changes the button's own property, as
    // checked below.
    QObject::connect(b, &Boton2014::AbrirAyudas, [&](QString& texto) {
        ++ayudas;
        texto = QStringLiteral("cambiada");
    });
    b->setTextoAyuda(QStringLiteral("Cobra la cuenta"));
    // The help is due when the tick count goes above 5. The test calls OverTimer_Timer itself, so
    // it need not wait for real time.
    b->setAyudasContador(5);

    QTest::mouseMove(b, QPoint(10, 10));
    EXPECT_TRUE(b->IsHovered());
    EXPECT_TRUE(b->Temporizando());
    EXPECT_EQ(f.eventos, std::vector<std::string>{"MouseOver"});
    while (b->HoverTicks() < 5) b->OverTimer_Timer();
    EXPECT_EQ(ayudas, 0) << "not before more than AyudasContador ticks";
    // This call takes the count from 5 to 6, the first value above the limit.
    b->OverTimer_Timer();
    EXPECT_EQ(ayudas, 1);
    EXPECT_EQ(b->TextoAyuda(), QStringLiteral("cambiada")) << "the handler's argument is TextoAyuda itself";
    b->OverTimer_Timer();
    b->OverTimer_Timer();
    EXPECT_EQ(ayudas, 1) << "once per hover";

    // A disabled button still ends its hover when the pointer leaves.
    b->setEnabled(false);
    // A disabled widget gets no mouse moves, so it is the next timer tick that finds the pointer
    // gone. That tick also stops the timer and clears the count and the help flag.
    QTest::mouseMove(&f.ventana, QPoint(350, 150));
    b->OverTimer_Timer();
    EXPECT_FALSE(b->IsHovered());
    EXPECT_FALSE(b->Temporizando());
    EXPECT_EQ(b->HoverTicks(), 0);
    EXPECT_FALSE(b->HelpShown());
    EXPECT_EQ(f.eventos.back(), "MouseOut");
    b->setEnabled(true);

    // With no help text there is no event, and none later in the same hover.
    b->setTextoAyuda(QString());
    // With a limit of 0 the first tick is already due (1 > 0). It finds no text and uses up this
    // hover's one chance, so the text set afterwards raises nothing.
    b->setAyudasContador(0);
    QTest::mouseMove(b, QPoint(10, 10));
    b->OverTimer_Timer();
    b->setTextoAyuda(QStringLiteral("tarde"));
    b->OverTimer_Timer();
    EXPECT_EQ(ayudas, 1);
    // The next hover can raise it again, at its first tick.
    QTest::mouseMove(&f.ventana, QPoint(350, 150));
    // The tick is needed to close the old hover before the pointer returns; the new one starts
    // counting from 0.
    b->OverTimer_Timer();
    QTest::mouseMove(b, QPoint(10, 10));
    b->OverTimer_Timer();
    EXPECT_EQ(ayudas, 2);
}

TEST(Boton2014Conducta, ElTemporizadorRealTerminaElHover) {
    Forma f;
    Boton2014* b = f.medio();
    QTest::mouseMove(b, QPoint(10, 10));
    ASSERT_TRUE(b->IsHovered());
    QTest::mouseMove(&f.ventana, QPoint(350, 150));
    // No tick is called by hand here: the wait runs the event loop so that the button's own timer
    // can notice the pointer has left, within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([b] { return !b->IsHovered(); }, 2000));
    EXPECT_EQ(f.eventos.back(), "MouseOut");
}

TEST(Boton2014Conducta, ArrastrarFueraYVolverConElBotónPulsado) {
    Forma f;
    Boton2014* b = f.medio();
    QTest::mouseMove(b, QPoint(10, 10));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(b->LastState(), 2);
    // (200, 100) is relative to the button, well outside its 80 x 24 pixels.
    Arrastrar(b, QPoint(200, 100));
    EXPECT_EQ(b->LastState(), 0) << "off the button the normal look shows";
    Arrastrar(b, QPoint(12, 12));
    EXPECT_EQ(b->LastState(), 2) << "back over it, pressed again";
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
    // Leaving and coming back does not cancel the press; what counts is that the release happens
    // over the button.
    EXPECT_EQ(f.clics, 1);
    // After the release the next move starts a new hover.
    QTest::mouseMove(b, QPoint(14, 12));
    // One from the move before the press and one from the move after the release, which leaves
    // none for the two drags.
    EXPECT_EQ(std::count(f.eventos.begin(), f.eventos.end(), "MouseOver"), 2);
}

// The skinned scroll bar: setters and their clamps, geometry and thumb
// arithmetic, arrow and page repeat with injected ticks, dragging with its
// tolerance, double clicks through the message hook, and the painted states.
#include "telarin/desplazamiento/scrollbar.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using telarin::Scrollbar;
using R = Scrollbar::Rect;

namespace {

// Counts the Change and Scroll signals of the bar it holds. The lambdas keep this, so a Barra must
// stay where it was built. At the default 200 by 17 each arrow takes 18 pixels and the track runs
// from 18 to 182, which the coordinates in the tests below rely on.
struct Barra {
    Scrollbar s;
    int cambios = 0, desplazamientos = 0;
    explicit Barra(int alto = 200, int ancho = 17) {
        s.resize(ancho, alto);
        s.show();  // a hidden widget gets its resize only when shown
        QObject::connect(&s, &Scrollbar::Change, [this] { ++cambios; });
        QObject::connect(&s, &Scrollbar::Scroll, [this] { ++desplazamientos; });
    }
    // A point in the middle of a part, across the bar.
    QPoint En(Scrollbar::Parte p) const {
        const R r = s.RectParte(p);
        return {(r.L + r.R) / 2, (r.T + r.B) / 2};
    }
};

void Enviar(QWidget& w, QEvent::Type tipo, QPoint p) {
    // The last button argument is the set still held after the event: none on a release, the left
    // one on a press or a double click.
    QMouseEvent e(tipo, p, w.mapToGlobal(p), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(Scrollbar, LosSettersRecortanYSoloUnValorNuevoAvisa) {
    Barra b;
    struct Caso {
        const char* nombre;
        std::function<void(Scrollbar&)> hacer;
        std::function<int(const Scrollbar&)> leer;
        int esperado;
        int cambios;
    };
    // The cases share one bar and run in order, each from the state the last one left. With Value
    // at 100, Min 10 and then Max 3 give Max 10 and pull Value down to 10; the empty step after it
    // only reads that back. Later Max 50 and Min 80 give Min 50 and push Value up to 50.
    const std::vector<Caso> casos = {
        {"Value bajo Min", [](Scrollbar& s) { s.setValue(-5); }, &Scrollbar::Value, 0, 0},
        {"Value sobre Max", [](Scrollbar& s) { s.setValue(500); }, &Scrollbar::Value, 100, 1},
        {"Value igual tras recorte", [](Scrollbar& s) { s.setValue(900); }, &Scrollbar::Value, 100, 0},
        {"Max bajo Min", [](Scrollbar& s) { s.setMin(10); s.setMax(3); }, &Scrollbar::Max, 10, 0},
        {"el valor baja a Max sin aviso", [](Scrollbar&) {}, &Scrollbar::Value, 10, 0},
        {"Min sobre Max", [](Scrollbar& s) { s.setMax(50); s.setMin(80); }, &Scrollbar::Min, 50, 0},
        {"el valor sube a Min sin aviso", [](Scrollbar&) {}, &Scrollbar::Value, 50, 0},
        {"SmallChange 0", [](Scrollbar& s) { s.setSmallChange(0); }, &Scrollbar::SmallChange, 1, 0},
        {"LargeChange negativo", [](Scrollbar& s) { s.setLargeChange(-3); }, &Scrollbar::LargeChange, 1, 0},
        {"ChangeFrequency 10", [](Scrollbar& s) { s.setChangeFrequency(10); }, &Scrollbar::ChangeFrequency, 25, 0},
        {"ChangeDelay -5", [](Scrollbar& s) { s.setChangeDelay(-5); }, &Scrollbar::ChangeDelay, 0, 0},
        {"Orientation 7", [](Scrollbar& s) { s.setOrientation(7); }, &Scrollbar::Orientation, 1, 0},
        {"Orientation -2", [](Scrollbar& s) { s.setOrientation(-2); }, &Scrollbar::Orientation, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared before the step, so the two range cases also prove that the forced move of Value
        // raises no Change.
        b.cambios = 0;
        c.hacer(b.s);
        EXPECT_EQ(c.leer(b.s), c.esperado);
        EXPECT_EQ(b.cambios, c.cambios);
    }
}

// Stored properties skip the clamps of the setters: Min 40 stays above Max 10 and Value 70 stays
// above both, so the geometry has to cope with a negative range.
TEST(Scrollbar, PropiedadesGuardadasSeLeenComoEstan) {
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Min"), 40);
    p.Escribir(QStringLiteral("Max"), 10);
    p.Escribir(QStringLiteral("Value"), 70);
    p.Escribir(QStringLiteral("LargeChange"), 15);
    Barra b;
    b.s.LeerPropiedades(p);
    EXPECT_EQ(b.s.Min(), 40);
    EXPECT_EQ(b.s.Max(), 10);
    EXPECT_EQ(b.s.Value(), 70);
    // A range below zero still gives a thumb inside the track.
    EXPECT_GE(b.s.PosiciónCursor(), 18);
    EXPECT_LE(b.s.PosiciónCursor() + b.s.LargoCursor(), 182);
    lustrin::ConjuntoPropiedades escrito;
    b.s.EscribirPropiedades(escrito);
    EXPECT_EQ(escrito.Tamaño(), 10);
    // ChangeDelay was not among the stored properties, so 500 is what a missing one leaves.
    EXPECT_EQ(escrito.Leer(QStringLiteral("ChangeDelay")).toInt(), 500);
}

TEST(Scrollbar, GeometriaDeFlechasYPista) {
    struct Caso {
        int largo;
        bool botones;
        int orientación;
        R inicio, fin;
        bool cursor;
        int S, E;  // track of the visible thumb
    };
    // An arrow is 18 long, or half the bar when two do not fit: 35 / 2 = 17, with the odd pixel
    // left between them. The thumb needs a track of 8: length 43 leaves 43 - 36 = 7 and hides it,
    // 44 leaves 8 and shows it.
    const std::vector<Caso> casos = {
        {43, true, 0, {0, 0, 17, 18}, {0, 25, 17, 43}, false, 0, 0},
        {44, true, 0, {0, 0, 17, 18}, {0, 26, 17, 44}, true, 18, 26},
        {35, true, 0, {0, 0, 17, 17}, {0, 18, 17, 35}, false, 0, 0},
        {36, true, 0, {0, 0, 17, 18}, {0, 18, 17, 36}, false, 0, 0},
        {8, false, 0, {0, 0, 17, 0}, {0, 8, 17, 8}, true, 0, 8},
        {7, false, 0, {0, 0, 17, 0}, {0, 7, 17, 7}, false, 0, 0},
        {44, true, 1, {0, 0, 18, 17}, {26, 0, 44, 17}, true, 18, 26},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.largo << (c.botones ? " con" : " sin") << " botones, orientación "
                                        << c.orientación);
        Scrollbar s;
        s.setOrientation(c.orientación);
        s.setShowButtons(c.botones);
        if (c.orientación == 0) s.resize(17, c.largo);
        else s.resize(c.largo, 17);
        s.show();
        EXPECT_EQ(s.RectParte(Scrollbar::FlechaInicio), c.inicio);
        EXPECT_EQ(s.RectParte(Scrollbar::FlechaFin), c.fin);
        EXPECT_EQ(s.CursorVisible(), c.cursor);
        if (c.cursor) {
            const int a = c.orientación == 0 ? 1 : 0;
            const R antes = s.RectParte(Scrollbar::PistaAntes), después = s.RectParte(Scrollbar::PistaDespues);
            // The start of the piece before the thumb and the end of the piece after it bound the
            // whole track, wherever the thumb lies.
            EXPECT_EQ(a ? antes.T : antes.L, c.S);
            EXPECT_EQ(a ? después.B : después.R, c.E);
        } else {
            EXPECT_TRUE(s.RectParte(Scrollbar::Cursor).Vacío());
            EXPECT_TRUE(s.RectParte(Scrollbar::PistaAntes).Vacío());
        }
    }
}

TEST(Scrollbar, LargoYPosicionDelCursor) {
    struct Caso {
        int min, max, largeChange, valor;
        int largo, posición;
        int vuelta;  // the value the thumb position reads back as
    };
    // The length is the track of 164 over (range / page + 1) in whole numbers. For 0..100000 with
    // page 1 that is 0, raised to 8, which leaves 156 free: 18 + 1000 x 156 / 100000 rounds to 20,
    // and back, 2 x 100000 / 156 gives 1282. One pixel there covers about 641 values, so the way
    // back is not exact.
    const std::vector<Caso> casos = {
        {0, 100, 10, 50, 14, 93, 50},   // 164 / 11 = 14; 18 + 50 x 150 / 100
        {0, 100, 10, 0, 14, 18, 0},
        {0, 100, 10, 100, 14, 168, 100},
        {0, 5, 15, 3, 164, 18, 0},      // a range below a page: the thumb fills the track, no free track
        {7, 7, 10, 7, 164, 18, 7},      // no range: the thumb at the track start
        {0, 100000, 1, 1000, 8, 20, 1282},  // never below 8
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.largeChange << " value " << c.valor);
        Scrollbar s;
        s.resize(17, 200);
        s.show();
        s.setMax(c.max);
        s.setMin(c.min);
        s.setLargeChange(c.largeChange);
        // Set last, since the value is clamped to the range in force: 1000 set while Max is still
        // 100 would end as 100.
        s.setValue(c.valor);
        EXPECT_EQ(s.LargoCursor(), c.largo);
        EXPECT_EQ(s.PosiciónCursor(), c.posición);
        EXPECT_EQ(s.PosiciónAValor(s.PosiciónCursor()), c.vuelta);
    }
}

// The tick handler is called by hand, so no time has to pass. Timer 1 is the delay after the press
// and timer 2 the repeat. The tick of timer 1 only swaps them; the next step, from 49 to 48, comes
// with the first tick of timer 2.
TEST(Scrollbar, FlechaSostenidaRepiteTrasLaDemoraYSePausaFuera) {
    Barra b;
    b.s.setValue(50);
    b.cambios = 0;
    const QPoint flecha = b.En(Scrollbar::FlechaInicio);
    b.s.Presionar(flecha.x(), flecha.y());
    EXPECT_EQ(b.s.Value(), 49);
    EXPECT_EQ(b.cambios, 1);
    EXPECT_TRUE(b.s.Temporizador(1)->isActive());
    EXPECT_EQ(b.s.Temporizador(1)->interval(), 500);
    EXPECT_EQ(b.s.EstadosPintura()[0], 3);

    b.s.AlTemporizador(1);
    EXPECT_FALSE(b.s.Temporizador(1)->isActive());
    EXPECT_TRUE(b.s.Temporizador(2)->isActive());
    EXPECT_EQ(b.s.Temporizador(2)->interval(), 50);
    b.s.AlTemporizador(2);
    EXPECT_EQ(b.s.Value(), 48);

    // Off the arrow: shown unpressed and paused; back on it: resumed.
    b.s.Mover(flecha.x(), 100, true);
    EXPECT_EQ(b.s.EstadosPintura()[0], 0);
    // A tick that arrives while the pointer is off the pressed arrow makes no step.
    b.s.AlTemporizador(2);
    EXPECT_EQ(b.s.Value(), 48);
    b.s.Mover(flecha.x(), flecha.y(), true);
    b.s.AlTemporizador(2);
    EXPECT_EQ(b.s.Value(), 47);

    b.s.Soltar();
    EXPECT_FALSE(b.s.Temporizador(2)->isActive());
    EXPECT_EQ(b.s.PartePulsada(), Scrollbar::Ninguna);

    // At Min: the press shows the pressed look, changes nothing, and the first
    // repeat that changes nothing stops the repeating.
    b.s.setValue(0);
    b.cambios = 0;
    b.s.Presionar(flecha.x(), flecha.y());
    EXPECT_EQ(b.cambios, 0);
    EXPECT_EQ(b.s.EstadosPintura()[0], 3);
    b.s.AlTemporizador(1);
    b.s.AlTemporizador(2);
    EXPECT_FALSE(b.s.Temporizador(2)->isActive());
    b.s.Soltar();
}

// The press at 160 lands after a thumb at 18..32 and pages by 10. At 80 the thumb ends at 18 + 120
// + 14 = 152, short of 160; at 90 it spans 153..167, so the eighth tick is the last that moves it
// and the other four leave 90.
TEST(Scrollbar, LaPistaPaginaHastaElPunteroSinTerminarLaPulsacion) {
    Barra b;
    const int y = 160;
    b.s.Presionar(8, y);
    EXPECT_EQ(b.s.PartePulsada(), Scrollbar::PistaDespues);
    EXPECT_EQ(b.s.Value(), 10);
    b.s.AlTemporizador(1);
    std::vector<int> valores;
    for (int i = 0; i < 12; ++i) {
        b.s.AlTemporizador(2);
        valores.push_back(b.s.Value());
    }
    // The thumb end passes the pointer at 160: paging stops, the press goes on.
    EXPECT_EQ(valores.front(), 20);
    EXPECT_EQ(valores.back(), valores[valores.size() - 2]);
    EXPECT_GE(b.s.PosiciónCursor() + b.s.LargoCursor(), y);
    EXPECT_EQ(b.s.PartePulsada(), Scrollbar::PistaDespues);
    // The pointer is over the thumb by now, so the pressed piece of track is painted at rest.
    EXPECT_EQ(b.s.EstadosPintura()[3], 0);
    // Unlike an arrow at Min, a tick without a change does not stop the repeat here.
    EXPECT_TRUE(b.s.Temporizador(2)->isActive());
}

// Value 20 puts the thumb at 48..62 with its middle at 55. A pixel of the free track is worth 100
// / 150, so 30 pixels down reads 40 and 60 pixels down reads 60. Scroll follows each of these
// moves; Change waits for the release.
TEST(Scrollbar, ArrastreConToleranciaYUnSoloChangeAlSoltar) {
    Barra b;
    b.s.setValue(20);
    b.cambios = 0;
    const QPoint c = b.En(Scrollbar::Cursor);
    b.s.Presionar(c.x(), c.y());
    EXPECT_EQ(b.s.EstadosPintura()[4], 2);
    b.s.Mover(c.x(), c.y() + 30, true);
    b.s.Mover(c.x(), c.y() + 60, true);
    EXPECT_EQ(b.desplazamientos, 2);
    const int arrastrado = b.s.Value();
    EXPECT_GT(arrastrado, 50);
    EXPECT_EQ(b.cambios, 0);
    // Far sideways: back to the start; back within the tolerance: the drag resumes.
    b.s.Mover(c.x() + 251 + 17, c.y() + 60, true);
    EXPECT_EQ(b.s.Value(), 20);
    b.s.Mover(c.x() + 240, c.y() + 60, true);
    EXPECT_EQ(b.s.Value(), arrastrado);
    // Past the end: clamped to the last position.
    b.s.Mover(c.x(), 199 + 20, true);
    // The pointer at 219 would put the thumb at 212; it stops at 168, the last position, which
    // reads as 100.
    EXPECT_EQ(b.s.Value(), 100);
    b.s.Soltar();
    EXPECT_EQ(b.cambios, 1);

    // A drag that ends on its starting value raises no Change.
    const QPoint c2 = b.En(Scrollbar::Cursor);
    b.s.Presionar(c2.x(), c2.y());
    b.s.Mover(c2.x(), c2.y() - 40, true);
    b.s.Mover(c2.x(), c2.y(), true);
    b.s.Soltar();
    EXPECT_EQ(b.cambios, 1);
}

// Qt sends the second press of a quick pair as a double click event instead of a press. The bar
// has to treat it as one, or the value would end at 51.
TEST(Scrollbar, DobleClicEnUnaFlechaDaDosPasosPorElGancho) {
    Barra b;
    b.s.setValue(50);
    const QPoint f = b.En(Scrollbar::FlechaFin);
    Enviar(b.s, QEvent::MouseButtonPress, f);
    Enviar(b.s, QEvent::MouseButtonRelease, f);
    Enviar(b.s, QEvent::MouseButtonDblClick, f);
    Enviar(b.s, QEvent::MouseButtonRelease, f);
    EXPECT_EQ(b.s.Value(), 52);
    EXPECT_FALSE(b.s.Temporizador(1)->isActive());
    // Losing the mouse grab ends a press like a release.
    Enviar(b.s, QEvent::MouseButtonPress, f);
    QEvent perdida(QEvent::UngrabMouse);
    QCoreApplication::sendEvent(&b.s, &perdida);
    EXPECT_EQ(b.s.PartePulsada(), Scrollbar::Ninguna);
    EXPECT_FALSE(b.s.Temporizador(1)->isActive());
}

// The array holds the start arrow, the end arrow, the track before and after the thumb, and the
// thumb. Arrows go 0 at rest, 1 with the pointer elsewhere on the bar, 2 under it, 3 pressed, 4
// disabled; the thumb goes 0 at rest, 1 under the pointer, 2 pressed, 3 disabled.
TEST(Scrollbar, EstadosPintadosPorParte) {
    Barra b;
    b.s.setValue(50);
    const QPoint f = b.En(Scrollbar::FlechaInicio);
    EXPECT_EQ(b.s.EstadosPintura(), (std::array<int, 5>{0, 0, 0, 0, 0}));
    b.s.Mover(f.x(), f.y(), false);  // enters over the start arrow
    EXPECT_EQ(b.s.EstadosPintura(), (std::array<int, 5>{2, 1, 0, 0, 0}));
    const QPoint c = b.En(Scrollbar::Cursor);
    b.s.Mover(c.x(), c.y(), false);
    EXPECT_EQ(b.s.EstadosPintura(), (std::array<int, 5>{1, 1, 0, 0, 1}));
    b.s.setEnabled(false);
    EXPECT_EQ(b.s.EstadosPintura(), (std::array<int, 5>{4, 4, 0, 0, 3}));
    // Painting goes through the hook and hands the painter these states.
    b.s.grab();
    EXPECT_EQ(b.s.EstadosPintados(), (std::array<int, 5>{4, 4, 0, 0, 3}));
}

// The small units: the memory bitmap, the scroll-bar skin painter, the mouse
// wheel for grids and the system cursor picture.
#include "telarin/botones/clsmw.h"
#include "telarin/pintores/clscursor.h"
#include "telarin/pintores/cscrollbardraw.h"
#include "telarin/pintores/pcmemdc.h"

#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QLineEdit>
#include <gtest/gtest.h>

using telarin::cScrollbarDraw;
using telarin::pcMemDC;

namespace {

QImage Lienzo(int w, int h, QRgb color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

}  // namespace

TEST(pcMemDC, SóloCreceYCopiaPlanaOTransparente) {
    pcMemDC m;
    EXPECT_EQ(m.hDC(), nullptr);
    QImage dibujo = Lienzo(4, 3, qRgb(10, 20, 30));
    // The one pixel in the key colour: the plain copy brings it over and the transparent one skips
    // it.
    dibujo.setPixel(1, 1, qRgb(255, 0, 255));
    m.CreateFromPicture(dibujo);
    EXPECT_EQ(m.width(), 4);
    EXPECT_EQ(m.Height(), 3);
    m.setWidth(2);
    EXPECT_EQ(m.width(), 4) << "never shrinks";

    // Drawn at (2, 2), the 4 by 3 picture covers x 2 to 5 and y 2 to 4. The checks read its last
    // pixel (5, 4), the marked pixel (1, 1), which lands on (3, 3), and (6, 2) just outside.
    QImage destino = Lienzo(10, 10, qRgb(0, 200, 0));
    {
        QPainter p(&destino);
        m.Draw(p, 0, 0, 0, 0, 2, 2, false);  // 0 sizes: the whole bitmap
    }
    EXPECT_EQ(destino.pixel(5, 4), qRgb(10, 20, 30));
    EXPECT_EQ(destino.pixel(3, 3), qRgb(255, 0, 255));
    EXPECT_EQ(destino.pixel(6, 2), qRgb(0, 200, 0));

    destino = Lienzo(10, 10, qRgb(0, 200, 0));
    {
        QPainter p(&destino);
        m.Draw(p, 0, 0, 0, 0, 2, 2, true);
    }
    EXPECT_EQ(destino.pixel(3, 3), qRgb(0, 200, 0)) << "the key colour lets the destination through";
    EXPECT_EQ(destino.pixel(2, 2), qRgb(10, 20, 30));

    // A smaller picture keeps the larger surface and overwrites only its corner.
    m.setWidth(8);
    m.CreateFromPicture(Lienzo(2, 2, qRgb(1, 2, 3)));
    EXPECT_EQ(m.width(), 8);
    EXPECT_EQ(m.Height(), 3);
    EXPECT_EQ(m.Superficie().pixel(1, 1), qRgb(1, 2, 3));

    destino = Lienzo(20, 20, qRgb(0, 0, 0));
    {
        QPainter p(&destino);
        // Destination first, then source: the 2 by 2 corner is enlarged to 8 by 8, so (7, 7) shows
        // the corner's colour and not the older content beside it.
        m.StretchDraw(p, 0, 0, 8, 8, 0, 0, 2, 2);
    }
    EXPECT_EQ(destino.pixel(7, 7), qRgb(1, 2, 3));
}

TEST(cScrollbarDraw, AgarreDelCursorSegúnLongitud) {
    cScrollbarDraw pintor;
    const QRgb fondo = qRgb(1, 2, 3);
    // Draws a thumb from L to L + W on a fresh canvas and scans its middle row from the left.
    // Returns the x of the first ridge, or -1 when there is no grip.
    auto primerOscuro = [&](int L, int W) {
        QImage lienzo = Lienzo(80, 17, fondo);
        {
            QPainter p(&lienzo);
            pintor.DibujarCursor(p, telarin::oHorizontal, 0, L, 0, L + W, 17);
        }
        // The grip's ridges are its only pixels of this dark grey.
        for (int x = 0; x < 80; ++x)
            if (lienzo.pixel(x, 8) == qRgb(110, 110, 110)) return x;
        return -1;
    };
    EXPECT_EQ(primerOscuro(20, 15), -1) << "15 pixels: no grip";
    EXPECT_NE(primerOscuro(20, 16), -1);
    // The grip's first ridge is its column 2: (25 - 10) / 2 + 20 = 27.5 and 28.5 both round to 28.
    EXPECT_EQ(primerOscuro(20, 25), 28 + 2);
    // 28.5 goes to the even 28; rounding halves up would give 29 and put the ridge at 31.
    EXPECT_EQ(primerOscuro(21, 25), 28 + 2);
}

TEST(cScrollbarDraw, BotónSóloDieciochoPíxelesYPistaEstirada) {
    cScrollbarDraw pintor;
    const QRgb fondo = qRgb(1, 2, 3);
    QImage lienzo = Lienzo(60, 17, fondo);
    {
        QPainter p(&lienzo);
        // The rectangle is 40 pixels wide so that x = 30 lies inside it but beyond the painted
        // part.
        pintor.DibujarFlechaInicio(p, telarin::oHorizontal, 2, 0, 0, 40, 17);
    }
    EXPECT_NE(lienzo.pixel(10, 8), fondo);
    EXPECT_EQ(lienzo.pixel(30, 8), fondo) << "past 18 pixels nothing is painted";

    QImage vertical = Lienzo(17, 60, fondo);
    {
        QPainter p(&vertical);
        // The track starts at y = 10, so y = 5 must keep the canvas colour. The pixel at y = 30 is
        // compared with the skin itself, not with a fixed colour.
        pintor.DibujarPista(p, telarin::oVertical, 1, 0, 10, 17, 50);
    }
    EXPECT_EQ(vertical.pixel(8, 5), fondo);
    EXPECT_EQ(vertical.pixel(8, 30), cScrollbarDraw::Piel(6).pixel(8, 2)) << "the held-down track cell";
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(cScrollbarDraw::Piel(i).isNull()) << i;
    EXPECT_EQ(cScrollbarDraw::Piel(9).size(), QSize(17, 90));
    EXPECT_EQ(cScrollbarDraw::Piel(8).size(), QSize(9, 40));
}

TEST(clsMW, UnaLíneaPorMensajeDeRueda) {
    QStandardItemModel modelo(200, 3);
    QTableView vista;
    vista.setModel(&modelo);
    vista.resize(300, 200);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QScrollBar* barra = vista.verticalScrollBar();
    auto girar = [&](int delta) {
        const QPointF p(50, 50);
        // The turn travels in angleDelta, where 120 is one notch of a common wheel, and pixelDelta
        // stays empty.
        QWheelEvent e(p, vista.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vista.viewport(), &e);
    };
    // Held by pointer so that the test can end the subclassing midway while the view lives on.
    auto rueda = std::make_unique<telarin::clsMW>();
    rueda->InitMouseWheel(&vista);
    // Starts away from the top, so the step back up is not cut off by the end of the bar.
    barra->setValue(10);
    girar(-120);
    EXPECT_EQ(barra->value(), 10 + barra->singleStep()) << "toward the user: one line down";
    girar(-360);
    EXPECT_EQ(barra->value(), 10 + 2 * barra->singleStep()) << "a fast turn is still one line";
    girar(120);
    EXPECT_EQ(barra->value(), 10 + barra->singleStep());

    // Released: the view scrolls by its own rules again.
    rueda.reset();
    // The bar stands at 10 plus one step; with the subclassing still active this turn would land
    // exactly on 10 plus two steps.
    girar(-120);
    EXPECT_NE(barra->value(), 10 + 2 * barra->singleStep());
}

TEST(clsMW, OtrosControlesYErroresAlRegistro) {
    QLineEdit texto;
    telarin::clsMW rueda;
    rueda.InitMouseWheel(&texto);
    EXPECT_EQ(rueda.Cantidad(), 1);

    // Static because the message handler is a plain function pointer, so its lambda cannot
    // capture. Cleared because a static keeps its content if the test is repeated in the same run.
    static QStringList registro;
    registro.clear();
    auto anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { registro << m; });
    rueda.InitMouseWheel(nullptr);
    rueda.InitMouseWheel(&texto);
    // Put back before the checks, so that later messages reach the usual handler.
    qInstallMessageHandler(anterior);
    EXPECT_EQ(registro, (QStringList{QStringLiteral("clsMW.ssc_Subclass: Invalid window handle"),
                                     QStringLiteral("clsMW.ssc_Subclass: Window handle is already subclassed")}));
    EXPECT_EQ(rueda.Cantidad(), 1);
}

TEST(clsCursor, PunterosDelSistema) {
    telarin::clsCursor c;
    EXPECT_EQ(c.Identificadores().size(), 27);
    // Has to run before any successful call: a number without a pointer returns the last picture,
    // and here there is none yet.
    EXPECT_FALSE(c.ShowCursor(5).has_value()) << "no pointer with that identifier: still none";
    const auto mano = c.ShowCursor(12);
    ASSERT_TRUE(mano.has_value());
    EXPECT_EQ(mano->shape(), Qt::PointingHandCursor);
    const auto otro = c.ShowCursor(20);
    ASSERT_TRUE(otro.has_value());
    EXPECT_EQ(otro->shape(), Qt::PointingHandCursor) << "the previous picture stays";
    EXPECT_EQ(c.ShowCursor(1)->shape(), Qt::IBeamCursor);
    EXPECT_EQ(mano->shape(), Qt::PointingHandCursor) << "an earlier picture stays valid";
    // 5 and 20 are accepted although they have no pointer, while 27 and -1 are out of range and
    // throw.
    EXPECT_THROW(c.ShowCursor(27), std::out_of_range);
    EXPECT_THROW(c.ShowCursor(-1), std::out_of_range);
}

// The push button's face: every style in the normal, hot, pressed, disabled and
// focused looks (a few probe pixels each, under the fixed colours of scheme 3),
// the window shapes, the caption and picture layout, and the picture blits.
#include "telarin/botones/boton2014.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using lustrin::ColorOle;
using lustrin::Rgb;
using telarin::Boton2014;

namespace {

ColorOle Gris(int v) { return Rgb(v, v, v); }

// Repacks the pixel with the same Rgb function that builds the expected colours and drops the
// alpha, so the two can be compared directly.
ColorOle Pixel(const QImage& img, QPoint p) {
    const QRgb c = img.pixel(p);
    return Rgb(qRed(c), qGreen(c), qBlue(c));
}

// A form with one button of 80 x 24 pixels at (20, 20), the pointer away from it.
struct Forma {
    QWidget ventana;
    Boton2014* b = new Boton2014(&ventana);
    // Exposure is enough here, since the tests paint or send events straight to the button and do
    // not need an active window. Fuera comes last so that each test starts without a hover.
    explicit Forma(int estilo, int esquema = Boton2014::ForceStandard, QSize tamaño = QSize(80, 24)) {
        ventana.resize(300, 200);
        b->setGeometry(20, 20, tamaño.width(), tamaño.height());
        b->setColorScheme(esquema);
        b->setButtonType(estilo);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        b->clearFocus();  // the only control of the form may have taken the focus
        Fuera();
    }
    // A hover ends on a timer tick, not on the move itself. The pointer must be moved away first,
    // because the tick checks where it is.
    void Fuera() {
        QTest::mouseMove(&ventana, QPoint(250, 150));
        if (b->IsHovered()) b->OverTimer_Timer();
    }
    void Encima() { QTest::mouseMove(b, QPoint(b->width() / 2, b->height() / 2)); }
    // Returns a deep copy, as the other look helpers do, so that later paints leave it unchanged.
    QImage Normal() {
        b->PaintButton(0, true);
        return b->Imagen().copy();
    }
    // The image is copied before Fuera, which ends the hover and brings back the normal look for
    // the next helper.
    QImage Hover() {
        Encima();
        EXPECT_TRUE(b->IsHovered());
        QImage img = b->Imagen().copy();
        Fuera();
        return img;
    }
    // Paints state 2 directly, with no mouse event and the pointer away. A look that depends on
    // pressing and hovering together needs a real press instead.
    QImage Pulsado() {
        b->PaintButton(2, true);
        QImage img = b->Imagen().copy();
        b->PaintButton(0, true);
        return img;
    }
    QImage Deshabilitado() {
        b->setEnabled(false);
        QImage img = b->Imagen().copy();
        b->setEnabled(true);
        return img;
    }
    // The focus events are sent straight to the button, so the focused look does not depend on the
    // window being active. The FocusOut restores the unfocused look.
    QImage ConFoco() {
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(b, &entra);
        QImage img = b->Imagen().copy();
        QFocusEvent sale(QEvent::FocusOut);
        QCoreApplication::sendEvent(b, &sale);
        return img;
    }
};

// One pixel and the colour it must have in each of the four looks.
struct Sonda {
    QPoint p;
    ColorOle normal, hover, pulsado, deshabilitado;
};

struct CasoEstilo {
    int estilo;
    std::vector<Sonda> sondas;
    std::optional<QPoint> foco;  // a pixel of the dotted focus mark, when the style draws it
};

}  // namespace

TEST(Boton2014Estilos, CadaEstiloEnCadaAspecto) {
    const ColorOle acento = Rgb(0, 0, 128), rellenoAcento = Rgb(173, 173, 209);
    // Each row gives the style, its probes (pixel, then normal, hover, pressed and disabled
    // colours) and the focus pixel, if there is one. In style 8, for example, the top edge at (5,
    // 0) is 255 only under the pointer, while the right edge at (79, 5) is 255 only when pressed.
    const std::vector<CasoEstilo> casos = {
        {1, {{{1, 1}, Gris(255), Gris(255), Gris(128), Gris(255)}}, QPoint(4, 4)},
        {2, {{{0, 0}, Gris(255), Gris(255), Gris(0), Gris(255)}}, std::nullopt},
        {3, {{{2, 1}, Gris(255), Rgb(255, 243, 206), Rgb(176, 176, 167), Rgb(216, 216, 210)}}, std::nullopt},
        {4, {{{10, 2}, Gris(255), Gris(255), Gris(96), Gris(255)}}, std::nullopt},
        {5, {{{10, 1}, Gris(255), Gris(255), Gris(144), Gris(192)}}, std::nullopt},
        {6, {{{5, 0}, Gris(231), Gris(231), Gris(128), Gris(231)}}, QPoint(4, 4)},
        {7, {{{5, 0}, Gris(255), Gris(255), Gris(128), Gris(255)}}, QPoint(3, 3)},
        {8, {{{5, 0}, Gris(128), Gris(255), Gris(128), Gris(192)}, {{79, 5}, Gris(128), Gris(128), Gris(255), Gris(192)}},
         QPoint(3, 3)},
        {9, {{{5, 0}, Gris(78), acento, acento, Gris(192)}, {{5, 5}, Gris(192), rellenoAcento, Gris(192), Gris(192)}},
         QPoint(3, 3)},
        {10, {{{5, 5}, Gris(192), Gris(192), Gris(192), Gris(192)}}, std::nullopt},
        {12, {{{5, 0}, Gris(128), Gris(255), Gris(0), Gris(192)}}, QPoint(3, 3)},
        {13, {{{40, 12}, Gris(192), Gris(192), Gris(160), Gris(192)}, {{40, 0}, Gris(192), Gris(128), Gris(0), Gris(192)}},
         std::nullopt},
        {14, {{{40, 10}, Gris(231), Gris(223), Gris(183), Gris(231)}}, QPoint(6, 6)},
        {15, {{{5, 5}, Gris(192), rellenoAcento, Gris(192), Gris(192)}, {{5, 0}, Gris(183), acento, Gris(183), Gris(183)}},
         QPoint(4, 4)},
    };
    for (const CasoEstilo& caso : casos) {
        SCOPED_TRACE(caso.estilo);
        Forma f(caso.estilo);
        // The helpers run in this order on one button. Each puts the button back before returning,
        // so no look leaks into the next.
        const QImage normal = f.Normal(), hover = f.Hover(), pulsado = f.Pulsado(), deshabilitado = f.Deshabilitado(),
                     foco = f.ConFoco();
        for (const Sonda& s : caso.sondas) {
            SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(s.p.x()).arg(s.p.y()).toStdString());
            EXPECT_EQ(Pixel(normal, s.p), s.normal);
            EXPECT_EQ(Pixel(hover, s.p), s.hover);
            EXPECT_EQ(Pixel(pulsado, s.p), s.pulsado);
            EXPECT_EQ(Pixel(deshabilitado, s.p), s.deshabilitado);
        }
        if (caso.foco) {
            // The focus mark inverts the pixels it covers, so the expected colour comes from the
            // normal look: grey 192 would become 63.
            EXPECT_EQ(Pixel(foco, *caso.foco), Pixel(normal, *caso.foco) ^ 0xFFFFFFu);
        } else if (caso.estilo != 3 && caso.estilo != 5) {
            EXPECT_EQ(foco, normal) << "no focus mark in this style";
        }
    }
    // Style 3 shows the focus by its edge colours.
    Forma f(3);
    EXPECT_EQ(Pixel(f.ConFoco(), {2, 1}), Rgb(206, 231, 255));
}

TEST(Boton2014Estilos, TransparenteCopiaElFondoDelPadre) {
    QWidget ventana;
    QPalette p = ventana.palette();
    // The parent gets a colour unlike any button face, so a green pixel can come only from the
    // copied background.
    p.setColor(QPalette::Window, QColor(0, 128, 0));
    ventana.setPalette(p);
    ventana.resize(200, 100);
    auto* b = new Boton2014(&ventana);
    b->setGeometry(10, 10, 60, 20);
    b->setButtonType(11);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    EXPECT_EQ(Pixel(b->Imagen(), {5, 5}), Rgb(0, 128, 0));
    EXPECT_EQ(b->height(), 20) << "the capture leaves the button's size as it was";
}

TEST(Boton2014Estilos, FormaDeLaVentana) {
    // Pixels that the window region must leave out and pixels it must keep.
    struct Caso {
        int estilo;
        std::vector<QPoint> fuera, dentro;
    };
    // The listed pixels show how far each corner is cut. Style 3 loses (0, 0), (1, 0) and (0, 1)
    // at the top left but keeps (2, 0) and (0, 2); style 5 loses just the top right and bottom
    // left corners.
    const Caso casos[] = {
        {1, {{0, 0}, {79, 0}, {0, 23}, {79, 23}}, {{1, 0}, {40, 12}}},
        {14, {{0, 0}, {79, 0}, {0, 23}, {79, 23}}, {{1, 0}}},
        {5, {{0, 23}, {79, 0}}, {{0, 0}, {79, 23}}},
        {3, {{0, 0}, {1, 0}, {0, 1}, {78, 0}, {79, 1}, {1, 23}, {0, 22}, {78, 23}, {79, 22}}, {{2, 0}, {0, 2}}},
        {13, {{0, 0}, {79, 23}, {2, 2}}, {{40, 12}, {40, 1}}},
        {2, {}, {{0, 0}, {79, 23}}},
    };
    for (const Caso& c : casos) {
        Boton2014 b;
        b.setButtonType(c.estilo);
        b.resize(80, 24);
        // Qt holds back the resize event of a hidden widget until it is shown, so the test
        // delivers it by hand to have the region worked out.
        QResizeEvent ev(QSize(80, 24), QSize());
        QCoreApplication::sendEvent(&b, &ev);
        for (QPoint p : c.fuera) EXPECT_FALSE(b.Forma().contains(p)) << c.estilo << " " << p.x() << "," << p.y();
        for (QPoint p : c.dentro) EXPECT_TRUE(b.Forma().contains(p)) << c.estilo << " " << p.x() << "," << p.y();
        // The computed region must also be the one set on the widget, or clicks and painting would
        // follow another shape.
        EXPECT_EQ(b.mask(), b.Forma());
    }
}

TEST(Boton2014Estilos, AlturaCeroMideYNoPinta) {
    Forma f(2, Boton2014::ForceStandard, QSize(80, 0));
    // The size is still measured with no height; it is the image that stays null.
    EXPECT_EQ(f.b->FaceWidth(), 80);
    EXPECT_EQ(f.b->FaceHeight(), 0);
    EXPECT_TRUE(f.b->Imagen().isNull());
    f.b->setCaption(QStringLiteral("nada"));  // asks for a forced repaint
    EXPECT_TRUE(f.b->Imagen().isNull());
}

TEST(Boton2014Estilos, BiselConMargenYDegradado) {
    // On a 10 x 10 button the outer frame takes rows and columns 0 and 9, and the bevel 1 and 8,
    // so the corners are easy to probe.
    Forma f(1, Boton2014::ForceStandard, QSize(10, 10));
    const QImage img = f.Normal();
    for (QPoint p : {QPoint(1, 1), QPoint(1, 2), QPoint(1, 7), QPoint(7, 1)}) EXPECT_EQ(Pixel(img, p), Gris(255));
    // Column 1 is light down to row 7. At row 8 it meets the dark bottom line, which is drawn
    // later and wins the corner.
    EXPECT_EQ(Pixel(img, {1, 8}), Gris(128)) << "colour b's row is drawn after colour a's column";
    EXPECT_EQ(Pixel(img, {8, 1}), Gris(128));
    EXPECT_EQ(Pixel(img, {8, 8}), Gris(128));
    EXPECT_EQ(Pixel(img, {1, 9}), Gris(0)) << "the outer frame";

    // 23 rows of gradient on a style-3 button 23 pixels high: shifts -1 to -25.
    Forma g(3, Boton2014::ForceStandard, QSize(80, 23));
    const QImage d = g.Normal();
    // Two rows fix the slope of the gradient: from row 5 to row 15 red and green fall by 11 and
    // blue by 14.
    EXPECT_EQ(Pixel(d, {40, 5}), Rgb(235, 235, 234));
    EXPECT_EQ(Pixel(d, {40, 15}), Rgb(224, 224, 220));
    EXPECT_EQ(Pixel(d, {40, 0}), Rgb(0, 60, 115)) << "the fixed frame of style 3";
}

TEST(Boton2014Estilos, ToggleConValorPintaPulsadoSiempre) {
    Forma f(1);
    f.b->setCheckBoxBehaviour(true);
    f.b->setValue(true);
    f.b->PaintButton(0, true);
    // State 0 was asked for, but in check mode a true Value replaces it with 2 on each paint.
    EXPECT_EQ(f.b->LastState(), 2);
    EXPECT_EQ(Pixel(f.b->Imagen(), {1, 1}), Gris(128));
    f.b->setCheckBoxBehaviour(false);
    f.b->setValue(false);
    f.b->setCheckBoxBehaviour(false);
    f.b->PaintButton(0, true);
    // Value set while not in check mode changes no look.
    const QImage antes = f.b->Imagen().copy();
    // The look follows Value in check mode alone, so the image must match the copy pixel by pixel.
    f.b->setValue(true);
    EXPECT_EQ(f.b->Imagen(), antes);
}

TEST(Boton2014Estilos, EstiloFueraDeRangoSóloCaraEImágenes) {
    Forma f(20);
    QImage rojo(4, 4, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    f.b->setPictureNormal(rojo);
    const QImage img = f.Normal();
    // Style 20 has no drawing of its own: even the corner is plain face colour, with no frame.
    EXPECT_EQ(Pixel(img, {0, 0}), Gris(192));
    EXPECT_EQ(Pixel(img, {f.b->PictureLeft(), f.b->PictureTop()}), Rgb(255, 0, 0));
}

TEST(Boton2014Estilos, Estilo15EsquemaDelSistema) {
    Forma f(15, Boton2014::UseWindows);
    // This scheme takes its colours from the system, so the expected values are worked out from
    // the button's colours and the system accent instead of being written as numbers.
    const auto c = f.b->Colores();
    const ColorOle acento = lustrin::TranslateOleColor(lustrin::SistemaResaltado);
    QImage rojo(4, 4, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    f.b->setCaption(QStringLiteral("Mesa"));
    f.b->setPicturePosition(Boton2014::cbTop);
    f.b->setPictureNormal(rojo);
    // Read after the caption, the position and the picture are set, since all three decide where
    // the picture goes.
    const int x = f.b->PictureLeft(), y = f.b->PictureTop();

    const QImage normal = f.Normal();
    EXPECT_EQ(Pixel(normal, {0, 5}), f.b->ShadeColor(c.FaceColor, -9));
    EXPECT_EQ(Pixel(normal, {3, 3}), c.FaceColor) << "idle: no fill";
    const QImage hover = f.Hover();
    // The hover fill uses tint 176 and the pressed one 128, so the two looks can be told apart
    // whatever the accent is.
    EXPECT_EQ(Pixel(hover, {3, 3}), Boton2014::TintColor(acento, 176));
    EXPECT_EQ(Pixel(hover, {0, 5}), acento);

    // Pressed with the pointer over it: tint 128, picture one pixel down-right.
    f.Encima();
    // A real press is used because Pulsado paints with the pointer away, and in this style that
    // look has no accent fill.
    QTest::mousePress(f.b, Qt::LeftButton, {}, QPoint(40, 12));
    const QImage pulsado = f.b->Imagen().copy();
    EXPECT_EQ(Pixel(pulsado, {3, 3}), Boton2014::TintColor(acento, 128));
    // The 4 x 4 picture has moved from (x, y) to (x + 1, y + 1). Its old corner shows the fill,
    // and (x + 4, y + 4) is now its last pixel.
    EXPECT_EQ(Pixel(pulsado, {x, y}), Boton2014::TintColor(acento, 128));
    EXPECT_EQ(Pixel(pulsado, {x + 4, y + 4}), Rgb(255, 0, 0));
    QTest::mouseRelease(f.b, Qt::LeftButton, {}, QPoint(40, 12));
    // The pointer is still over the button after the release; ending the hover here keeps it out
    // of the disabled image.
    f.Fuera();

    // Disabled: the picture in grey, one pixel down-right.
    const QImage deshabilitado = f.Deshabilitado();
    // Pure red becomes grey 76, the same value the greyscale option gives.
    EXPECT_EQ(Pixel(deshabilitado, {x + 1, y + 1}), Gris(76));
    EXPECT_EQ(Pixel(deshabilitado, {x, y}), c.FaceColor);
}

TEST(Boton2014Estilos, Estilo14PredeterminadoEnNegritaSinCambiarLaPropiedad) {
    Forma f(14);
    f.b->setCaption(QStringLiteral("Aceptar"));
    const QImage normal = f.Normal();
    f.b->setBotónPredeterminado(true);
    // Being the default button thickens the drawn caption only, so the stored font setting must
    // not report bold.
    EXPECT_FALSE(f.b->FontBold());
    EXPECT_NE(f.b->Imagen(), normal) << "the caption is drawn in bold";
}

TEST(Boton2014Imagen, DisposiciónDeLaImagen) {
    QImage icono(16, 16, QImage::Format_RGB32);
    icono.fill(Qt::blue);
    struct Caso {
        QString caption;
        int posición;
        bool centrada;
    };
    // The picture is centred when there is no visible caption, blanks included, or when it serves
    // as background. Otherwise it shares the width with the caption.
    const Caso casos[] = {
        {QString(), Boton2014::cbLeft, true},
        {QStringLiteral("   "), Boton2014::cbLeft, true},
        {QStringLiteral("Cobrar"), Boton2014::cbBackground, true},
        {QStringLiteral("Cobrar"), Boton2014::cbLeft, false},
    };
    for (const Caso& c : casos) {
        Boton2014 b;
        b.resize(120, 40);
        QResizeEvent ev(QSize(120, 40), QSize());
        QCoreApplication::sendEvent(&b, &ev);
        b.setCaption(c.caption);
        b.setPicturePosition(c.posición);
        b.setPictureNormal(icono);
        if (c.centrada) {
            // For the 16-pixel icon on a 120 x 40 button the centre gives left 52 and top 12.
            EXPECT_EQ(b.PictureLeft(), (120 - 16) / 2) << c.caption.toStdString();
            EXPECT_EQ(b.PictureTop(), (40 - 16) / 2);
        } else {
            // With cbLeft the caption starts 4 pixels after the picture's right edge.
            EXPECT_EQ(b.PictureLeft() + 16 + 4, b.CaptionRect().left);
            EXPECT_EQ(b.PictureTop(), 12);
            EXPECT_EQ(b.CaptionRect().Alto(), b.TextHeight());
            // Pressed, a centred caption moves one pixel to the right.
            EXPECT_EQ(b.PressedCaptionRect().left, b.CaptionRect().left + 1);
        }
    }
}

TEST(Boton2014Imagen, MáscaraGrisesMezclaYSilueta) {
    // A picture whose corner pixel has the mask colour and whose others are primary colours.
    QImage dibujo(5, 2, QImage::Format_RGB32);  // 5 wide: rows not a multiple of 4 bytes in 24 bits
    dibujo.fill(Qt::white);
    // Grey 192 is the mask colour in this test. The pixels not set one by one stay white, such as
    // (0, 1), which is used below.
    dibujo.setPixel(0, 0, qRgb(192, 192, 192));
    dibujo.setPixel(1, 0, qRgb(255, 0, 0));
    dibujo.setPixel(2, 0, qRgb(0, 255, 0));
    dibujo.setPixel(3, 0, qRgb(0, 0, 255));
    dibujo.setPixel(4, 1, qRgb(0, 0, 0));

    Forma f(7, Boton2014::Custom);
    // A black background tells a transparent pixel (0) from a drawn mask pixel (192).
    f.b->setBackColor(Rgb(0, 0, 0));
    f.b->setPictureNormal(dibujo);
    const int x = f.b->PictureLeft(), y = f.b->PictureTop();
    QImage img = f.Normal();
    EXPECT_EQ(Pixel(img, {x, y}), Rgb(0, 0, 0)) << "the mask colour is transparent";
    EXPECT_EQ(Pixel(img, {x + 1, y}), Rgb(255, 0, 0));
    f.b->setUseMaskColor(false);
    EXPECT_EQ(Pixel(f.b->Imagen(), {x, y}), Gris(192)) << "without the mask the whole rectangle is drawn";
    f.b->setUseMaskColor(true);

    f.b->setUseGreyscale(true);
    img = f.b->Imagen().copy();
    // The primaries differ in weight: red gives 76, green 150 and blue 28, so a plain average,
    // equal for all three, would fail.
    EXPECT_EQ(Pixel(img, {x + 1, y}), Gris(76));
    EXPECT_EQ(Pixel(img, {x + 2, y}), Gris(150));
    EXPECT_EQ(Pixel(img, {x + 3, y}), Gris(28));
    EXPECT_EQ(Pixel(img, {x + 4, y + 1}), Gris(0));
    // Switched off again so that the blend below works on the original colours.
    f.b->setUseGreyscale(false);

    // Style 9 blends with the face: white over black gives 170.
    f.b->setButtonType(9);
    img = f.Normal();
    // The probe is the white pixel (0, 1). 170 is two thirds of 255, so the picture counts for two
    // parts and the black face for one.
    EXPECT_EQ(Pixel(img, {f.b->PictureLeft(), f.b->PictureTop() + 1}), Gris(170));

    // Disabled style 1: dark pixels as highlight one down-right, then shadow on top;
    // light pixels vanish.
    Forma g(1);
    g.b->setPictureNormal(dibujo);
    const int gx = g.b->PictureLeft(), gy = g.b->PictureTop();
    img = g.Deshabilitado();
    // The black pixel (4, 1) is drawn twice, as highlight at (5, 2) and as shadow in its own
    // place. The highlight goes first, so the shadow wins wherever the two overlap.
    EXPECT_EQ(Pixel(img, {gx + 4, gy + 1}), Gris(128)) << "shadow on top";
    EXPECT_EQ(Pixel(img, {gx + 5, gy + 2}), Gris(255)) << "highlight one pixel down-right";
    // What shows at a light pixel is the button's face, grey 192.
    EXPECT_EQ(Pixel(img, {gx, gy + 1}), Gris(192)) << "white vanished";
    EXPECT_EQ(Pixel(img, {gx + 1, gy}), Gris(128)) << "red (255) is dark";
}

TEST(Boton2014Texto, TeclaDeAcceso) {
    // Ampersands are read in pairs from the left. In "A&&&B" the first two make a literal one and
    // the third marks B, which gives "b".
    const std::pair<const char*, const char*> casos[] = {
        {"&Guardar", "g"}, {"Ver &más", "m"}, {"A&&B", ""}, {"A&&B &Cerrar", "c"}, {"Fin&", ""},
        {"&", ""},         {"Sin tecla", ""}, {"A&&&B", "b"},
    };
    for (const auto& [caption, tecla] : casos) {
        Boton2014 b;
        b.setCaption(QString::fromUtf8(caption));
        EXPECT_EQ(b.AccessKey(), QString::fromUtf8(tecla)) << caption;
    }
}

TEST(Boton2014Texto, AlineaciónIzquierdaEmpiezaEnCinco) {
    Forma f(2);
    f.b->setCaption(QStringLiteral("Hola"));
    f.b->setAlineaciónTexto(1);
    // Called for the painting, not for the image: the rectangle is read after the button has been
    // drawn in that state.
    f.Normal();
    EXPECT_EQ(f.b->CaptionRect().left, 5);
    f.Pulsado();
    // Left-aligned text keeps its left edge at 5 when pressed and moves down one pixel, unlike a
    // centred caption, which also moves right.
    EXPECT_EQ(f.b->PressedCaptionRect().left, 5);
    EXPECT_EQ(f.b->PressedCaptionRect().top, f.b->CaptionRect().top + 1);
}

// Writes panel_botones.png beside the test program: the push button in every
// style and look, a few colour schemes and effects, the check box in its states
// and the skinned controls, so that a person can look at them.
#include "lustrin/xpboton.h"
#include "lustrin/xplink.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/pintores/cscrollbardraw.h"
#include "soporte/imagenes_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <cmath>
#include <QTest>
#include <gtest/gtest.h>

using telarin::Boton2014;

namespace {

// The picture's grid derives from these pixels. Column c starts at 150 + c * (110 + 12), so column
// 2 starts at x = 394. Row f starts at 12 + 24 + f * (36 + 12), so row 1 starts at y = 84; the 24
// is the strip of column headings.
constexpr int Ancho = 110, Alto = 36, Margen = 12, ColumnaTítulo = 150;

// A small picture on the mask colour: a green disc with a white tick.
QImage Icono() {
    // RGB32 carries no alpha, so the area outside the disc can be told from the drawing by its
    // grey alone.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 60));
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 5);
    return img;
}

struct Variante {
    QString título;
    int estilo;
    int esquema;
    // May be empty: the tests check it before the call, because calling an empty std::function
    // throws. It runs after the common settings, so it can override them, as cbLeft replaces cbTop
    // in the last variant.
    std::function<void(Boton2014*)> ajustar;
};

// The button's face as shown on screen: the image inside its window shape.
void Pegar(QPainter& p, QPoint en, const Boton2014* b) {
    p.save();
    // Forma() is in the button's own coordinates and has to move with the image. The save and
    // restore around it keep this clip off the titles and buttons drawn later with the same
    // painter.
    p.setClipRegion(b->Forma().translated(en));
    p.drawImage(en, b->Imagen());
    p.restore();
}

// Builds the rows that both tests walk: the 15 styles under UseWindows, then 8 combinations of a
// style with a scheme, colours, an effect, the default-button mark or a picture position. A new
// entry adds a row to the picture and six looks to the contrast check, unless its style is 10.
std::vector<Variante> Variantes() {
    std::vector<Variante> variantes;
    // Entry 0 is a placeholder so that the index equals the style number; the loop below reads
    // entries 1 to 15.
    const char* nombres[] = {"", "1 Windows 16-bit", "2 Windows 32-bit", "3 Windows XP", "4 Mac", "5 Java metal",
                             "6 Netscape 6", "7 Simple Flat", "8 Flat Highlight", "9 Office XP", "10 (sólo imagen)",
                             "11 Transparent", "12 3D Hover", "13 Oval Flat", "14 KDE 2", "15 Personalizado"};
    for (int e = 1; e <= 15; ++e) variantes.push_back({QString::fromUtf8(nombres[e]), e, Boton2014::UseWindows, {}});
    variantes.push_back({QStringLiteral("15 esquema 2"), 15, Boton2014::Custom, [](Boton2014* b) {
                             b->setBackColor(lustrin::Rgb(40, 90, 160));
                             b->setBackOver(lustrin::Rgb(70, 130, 210));
                             b->setForeColor(lustrin::Rgb(255, 255, 255));
                             b->setForeOver(lustrin::Rgb(255, 240, 150));
                         }});
    variantes.push_back({QStringLiteral("3 esquema 3"), 3, Boton2014::ForceStandard, {}});
    variantes.push_back({QStringLiteral("2 esquema 4"), 2, Boton2014::UseContainer, {}});
    variantes.push_back({QStringLiteral("9 en relieve"), 9, Boton2014::UseWindows,
                         [](Boton2014* b) { b->setSpecialEffect(Boton2014::cbEmbossed); }});
    variantes.push_back({QStringLiteral("1 grabado, gris"), 1, Boton2014::ForceStandard, [](Boton2014* b) {
                             b->setSpecialEffect(Boton2014::cbEngraved);
                             b->setUseGreyscale(true);
                         }});
    variantes.push_back({QStringLiteral("2 predeterminado"), 2, Boton2014::UseWindows,
                         [](Boton2014* b) { b->setBotónPredeterminado(true); }});
    variantes.push_back({QStringLiteral("14 predeterminado"), 14, Boton2014::UseWindows,
                         [](Boton2014* b) { b->setBotónPredeterminado(true); }});
    variantes.push_back({QStringLiteral("15 imagen izquierda"), 15, Boton2014::UseWindows,
                         [](Boton2014* b) { b->setPicturePosition(Boton2014::cbLeft); }});
    return variantes;
}

// Puts the button in the look of column c: 0 normal, 1 under the pointer,
// 2 pressed, 3 disabled, 4 with the focus, 5 held down.
void PonerAspecto(Boton2014* b, int c, QWidget& ventana) {
    // Looks 0 and 2 are painted directly, while the others go through the button's events and
    // properties. A c outside 0 to 5 leaves the button as it was.
    switch (c) {
    case 0: b->PaintButton(0, true); break;
    case 1: QTest::mouseMove(b, QPoint(Ancho / 2, Alto / 2)); break;
    case 2: b->PaintButton(2, true); break;
    case 3: b->setEnabled(false); break;
    case 4: {
        // Sent straight to the button, so the look does not depend on the window system giving the
        // window the focus. sendEvent returns after delivery, so an event on the stack is enough.
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(b, &entra);
        break;
    }
    case 5:
        b->setCheckBoxBehaviour(true);
        b->setValue(true);
        break;
    }
    (void)ventana;
}

// Relative luminance and contrast ratio (1 equal colours, 21 black on white).
double Luminancia(QRgb p) {
    // Undoes the sRGB curve for one channel. With the limit at 0.03928, values up to 10 take the
    // straight part (10 / 255 = 0.0392) and values from 11 the power; 192 gives about 0.527.
    const auto canal = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(p)) + 0.7152 * canal(qGreen(p)) + 0.0722 * canal(qBlue(p));
}
double Contraste(QRgb a, QRgb b) {
    const double la = Luminancia(a), lb = Luminancia(b);
    // Dividing the larger by the smaller makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero for black. Grey 192 on white gives 1.05 / 0.577, about 1.8,
    // which would not reach the 3.0 asked for below.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// One painter stays open on the panel while the rows are added, and fila carries the next free row
// from block to block.
TEST(PanelBotones, GuardaUnaImagenConCadaEstiloYAspecto) {
    const std::vector<Variante> variantes = Variantes();
    const QStringList aspectos = {QStringLiteral("Normal"), QStringLiteral("Encima"), QStringLiteral("Pulsado"),
                                  QStringLiteral("Deshabilitado"), QStringLiteral("Con foco"),
                                  QStringLiteral("Activado")};

    // Five rows beyond the 23 variants: one for the check boxes, one for XPBoton and the link, two
    // for the vertical scroll bar and one spare. That makes 28 rows and a picture of 894 by 1380
    // pixels. A new block needs its rows counted here, or it may fall off the bottom edge.
    const int filas = static_cast<int>(variantes.size()) + 5;
    QImage panel(ColumnaTítulo + aspectos.size() * (Ancho + Margen) + Margen, Margen + 24 + filas * (Alto + Margen),
                 QImage::Format_RGB32);
    const QColor fondo = QApplication::palette().color(QPalette::Window);
    panel.fill(fondo);
    QPainter p(&panel);
    p.setPen(Qt::black);
    for (int c = 0; c < aspectos.size(); ++c)
        p.drawText(QRect(ColumnaTítulo + c * (Ancho + Margen), Margen, Ancho, 20), Qt::AlignCenter, aspectos[c]);

    int fila = 0;
    for (const Variante& v : variantes) {
        // The window owns its six buttons and deletes them at the end of the turn; the vector
        // holds plain pointers for use within it.
        QWidget ventana;
        ventana.resize(aspectos.size() * (Ancho + Margen) + 40, Alto + 40);
        std::vector<Boton2014*> botones;
        for (int c = 0; c < aspectos.size(); ++c) {
            auto* b = new Boton2014(&ventana);
            b->setGeometry(10 + c * (Ancho + Margen), 10, Ancho, Alto);
            b->setColorScheme(v.esquema);
            b->setButtonType(v.estilo);
            b->setCaption(QStringLiteral("&Cobrar"));
            b->setPicturePosition(Boton2014::cbTop);
            b->setPictureNormal(Icono());
            if (v.ajustar) v.ajustar(b);
            botones.push_back(b);
        }
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // Showing the window may give a button the focus, which would mark a column other than
        // "Con foco".
        for (auto* b : botones) b->clearFocus();
        // Parks the pointer at (5, 66), left of and below the buttons, which span y 10 to 45, so
        // that none starts out hovered.
        QTest::mouseMove(&ventana, QPoint(5, Alto + 30));
        const int y = Margen + 24 + fila * (Alto + Margen);
        p.drawText(QRect(Margen, y, ColumnaTítulo - Margen, Alto), Qt::AlignVCenter | Qt::AlignLeft, v.título);
        for (int c = 0; c < aspectos.size(); ++c) {
            Boton2014* b = botones[static_cast<size_t>(c)];
            PonerAspecto(b, c, ventana);
            // Copied before the pointer moves on, or column 1 could lose its hover look; the move
            // afterwards keeps the pointer off the buttons still to come.
            Pegar(p, QPoint(ColumnaTítulo + c * (Ancho + Margen), y), b);
            if (c == 1) QTest::mouseMove(&ventana, QPoint(5, Alto + 30));
        }
        ++fila;
    }

    // The check box: unchecked, checked and grayed, normal and disabled.
    {
        QWidget ventana;
        ventana.resize(800, 60);
        const int y = Margen + 24 + fila * (Alto + Margen);
        p.drawText(QRect(Margen, y, ColumnaTítulo - Margen, Alto), Qt::AlignVCenter, QStringLiteral("CheckBox"));
        // i % 3 gives the value 0, 1 or 2 and i >= 3 the disabled half, so i = 4 is the disabled
        // box with value 1.
        for (int i = 0; i < 6; ++i) {
            auto* c = new telarin::CheckBox(&ventana);
            c->setGeometry(10 + i * (Ancho + Margen), 10, Ancho, 24);
            c->setBackColor(lustrin::DesdeQColor(fondo));
            c->setCaption(i < 3 ? QStringLiteral("&Activo") : QStringLiteral("Inactivo"));
            c->setValue(i % 3);
            if (i >= 3) c->setEnabled(false);
            // This window is never shown, so the picture is refreshed by hand before Imagen() is
            // read.
            c->Refresh();
            p.drawImage(ColumnaTítulo + i * (Ancho + Margen), y + 6, c->Imagen());
        }
        ++fila;
    }
    // The skinned button in its five cells, and a link label.
    {
        const int y = Margen + 24 + fila * (Alto + Margen);
        p.drawText(QRect(Margen, y, ColumnaTítulo - Margen, Alto), Qt::AlignVCenter, QStringLiteral("XPBoton"));
        for (int s = 0; s < 5; ++s) {
            lustrin::XPBoton b;
            b.resize(Ancho, 28);
            b.setCaption(QStringLiteral("Aceptar"));
            b.setState(s);
            p.drawImage(ColumnaTítulo + s * (Ancho + Margen), y + 4, b.Imagen());
        }
        lustrin::XPLink enlace;
        enlace.setCaption(QStringLiteral("Ver detalle"));
        enlace.resize(Ancho, 20);
        p.drawImage(ColumnaTítulo + 5 * (Ancho + Margen), y + 8, enlace.grab().toImage());
        ++fila;
    }
    // The scroll-bar painter: horizontal and vertical parts in several states.
    {
        const int y = Margen + 24 + fila * (Alto + Margen);
        p.drawText(QRect(Margen, y, ColumnaTítulo - Margen, Alto), Qt::AlignVCenter, QStringLiteral("Barra"));
        telarin::cScrollbarDraw pintor;
        QImage barra(300, 17, QImage::Format_RGB32);
        QPainter pb(&barra);
        // The parts take two corners, not a size: 282 to 300 is an 18-pixel arrow. The track spans
        // all 300 pixels, so it comes first; drawn later it would cover the arrows and the thumb.
        pintor.DibujarPista(pb, telarin::oHorizontal, 0, 0, 0, 300, 17);
        pintor.DibujarFlechaInicio(pb, telarin::oHorizontal, 0, 0, 0, 18, 17);
        pintor.DibujarFlechaFin(pb, telarin::oHorizontal, 0, 282, 0, 300, 17);
        pintor.DibujarCursor(pb, telarin::oHorizontal, 1, 60, 0, 140, 17);
        pb.end();
        p.drawImage(ColumnaTítulo, y + 4, barra);
        // 84 pixels high, so it reaches past its own row into the next; its offset of 320 keeps it
        // clear of the 300-pixel horizontal bar.
        QImage vertical(17, Alto * 2 + Margen, QImage::Format_RGB32);
        QPainter pv(&vertical);
        pintor.DibujarPista(pv, telarin::oVertical, 1, 0, 0, 17, vertical.height());
        pintor.DibujarFlechaInicio(pv, telarin::oVertical, 3, 0, 0, 17, 18);
        pintor.DibujarFlechaFin(pv, telarin::oVertical, 3, 0, vertical.height() - 18, 17, vertical.height());
        pintor.DibujarCursor(pv, telarin::oVertical, 2, 0, 22, 17, 58);
        pv.end();
        p.drawImage(ColumnaTítulo + 320, y, vertical);
    }
    p.end();

    const QString archivo = pruebas::RutaImagen(QStringLiteral("panel_botones.png"));
    ASSERT_TRUE(panel.save(archivo)) << archivo.toStdString();
    // Reads the file back: an unreadable picture would have an empty size and fail here.
    EXPECT_TRUE(QImage(archivo).size() == panel.size());
}

// Every caption reads on its face, in every style, scheme and look: where the
// caption is drawn, its strongest pixel stands out from the same button drawn
// without it.
TEST(PanelBotones, CadaRótuloSeLeeEnCadaAspecto) {
    // Builds each look twice in a fresh window, first without and then with the caption, so no
    // widget state carries over. No picture is set, which leaves the text as the intended
    // difference between the two images.
    for (const Variante& v : Variantes()) {
        if (v.estilo == 10) continue;  // a picture without a caption
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(v.título.toStdString() + " aspecto " + std::to_string(c));
            QImage imágenes[2];
            for (int conTexto = 0; conTexto < 2; ++conTexto) {
                QWidget ventana;
                ventana.resize(Ancho + 40, Alto + 40);
                auto* b = new Boton2014(&ventana);
                b->setGeometry(10, 10, Ancho, Alto);
                b->setColorScheme(v.esquema);
                b->setButtonType(v.estilo);
                b->setCaption(conTexto ? QStringLiteral("Cobrar") : QString());
                if (v.ajustar) v.ajustar(b);
                ventana.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
                b->clearFocus();
                QTest::mouseMove(&ventana, QPoint(5, Alto + 30));
                PonerAspecto(b, c, ventana);
                imágenes[conTexto] = b->Imagen().convertToFormat(QImage::Format_RGB32);
            }
            // pixel() needs coordinates inside the image, so the loops below may read both images
            // only when their sizes agree.
            ASSERT_EQ(imágenes[0].size(), imágenes[1].size());
            // 1 is the lowest ratio possible, so a caption that leaves no mark stays at 1 and
            // fails. The largest ratio counts, since the smoothed edges of letters blend into the
            // face and would drag down an average.
            double mayor = 1;
            for (int y = 0; y < imágenes[0].height(); ++y)
                for (int x = 0; x < imágenes[0].width(); ++x)
                    mayor = std::max(mayor, Contraste(imágenes[0].pixel(x, y), imágenes[1].pixel(x, y)));
            EXPECT_GE(mayor, 3.0);
        }
    }
}

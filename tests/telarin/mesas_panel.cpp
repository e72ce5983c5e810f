// Writes panel_mesas.png beside the test program: tiles in every look and in
// the floor's free, open and pre-bill colours, the scroll bar in its states, a
// check-box array and a ribbon, so that a person can look at them.
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/ribbon.h"
#include "telarin/botones/arreglo_chk.h"
#include "telarin/botones/boton2014.h"
#include "telarin/desplazamiento/scrollbar.h"
#include "telarin/mesas/mesas.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace telarin;

// The picture is meant for the eye, but the checks after it catch the worst failures: an image
// that cannot be saved, a message box, or a tile or thumb left unpainted.
TEST(PanelMesas, GuardaUnaImagenConMesasBarraListaYRibbon) {
    plataforma::DiálogosDePrueba diálogos;
    QWidget ventana;
    ventana.resize(900, 620);
    // A known grey fills the window, so the checks at the end can tell a painted thumb from bare
    // background.
    QPalette pal = ventana.palette();
    pal.setColor(QPalette::Window, QColor(235, 235, 235));
    ventana.setPalette(pal);
    ventana.setAutoFillBackground(true);
    const int lado = lustrin::TwipsAPíxeles(1500);
    struct Caso {
        // Both numbers go to Apariencia. The second is also written as MesaExterior, which style 4
        // uses for its picture.
        short estilo, ext;
        ColorOle fondo;
        const char* caption;
    };
    // Free white, open green, pre-bill yellow, as the floor colours them.
    const std::vector<Caso> casos = {
        {0, 0, 16777215, "Mesa 1"},
        {1, 1, 16777215, "Libre"},
        {1, 0, lustrin::Rgb(120, 200, 120), "$ 45.000\rMesa 3"},
        {1, 0, lustrin::Rgb(250, 220, 90), "$ 82.500\rMesa 4"},
        {2, 0, lustrin::Rgb(120, 200, 120), "$ 30.000\rAna"},
        {3, 0, 16777215, "Hab 101"},
        {4, 0, lustrin::Rgb(250, 220, 90), "Barra"},
        {7, 0, 16777215, "oculta"},
    };
    std::vector<Mesas*> mesas;
    for (size_t i = 0; i < casos.size(); ++i) {
        auto* m = new Mesas(&ventana);
        // The tiles stand in one row, 8 pixels apart. At 15 twips per pixel a side is 100 pixels,
        // so the eighth runs from 766 to 866 and still fits in the 900 of the window.
        m->setGeometry(10 + static_cast<int>(i) * (lado + 8), 10, lado, lado);
        m->setNombreMesa(QString::fromUtf8(casos[i].caption));
        m->setMesaExterior(casos[i].ext);
        m->Apariencia(casos[i].estilo, casos[i].ext);
        m->setBackColor(casos[i].fondo);
        m->setForeColor(0);
        m->setFontSize(9);
        m->setCaption(QString::fromUtf8(casos[i].caption));
        mesas.push_back(m);
    }
    // Scroll bars: normal, hot thumb, pressed arrow, dragged, disabled, horizontal.
    std::vector<Scrollbar*> barras;
    for (int i = 0; i < 6; ++i) {
        auto* s = new Scrollbar(&ventana);
        // The last bar is the horizontal one and lies below the others, which stand side by side
        // 30 pixels apart.
        if (i == 5) {
            s->setOrientation(1);
            s->setGeometry(10, 420, 240, 17);
        } else {
            s->setGeometry(10 + i * 30, 140, 17, 260);
        }
        s->setValue(30);
        barras.push_back(s);
    }
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    {
        // The pointer is moved to the middle of the thumb with no button down, which gives the hot
        // look. Both timers are then stopped so that they cannot change that look before the
        // picture is taken.
        Scrollbar* s = barras[1];
        const auto c = s->RectParte(Scrollbar::Cursor);
        s->Mover((c.L + c.R) / 2, (c.T + c.B) / 2, false);
        s->Temporizador(3)->stop();
        s->Temporizador(4)->stop();
        // A press at y 5 falls on the upper arrow. Its timer is stopped so that the held press
        // does not go on acting before the picture is taken.
        barras[2]->Presionar(8, 5);
        barras[2]->Temporizador(1)->stop();
        const auto c3 = barras[3]->RectParte(Scrollbar::Cursor);
        // The drag needs both steps in this order: a press on the middle of the thumb, then a move
        // 40 pixels down with the button held.
        barras[3]->Presionar(8, (c3.T + c3.B) / 2);
        barras[3]->Mover(8, (c3.T + c3.B) / 2 + 40, true);
        barras[4]->setEnabled(false);
    }
    auto* lista = new ArregloChk(&ventana);
    lista->setGeometry(220, 140, 260, 200);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("BackColor"), 16777215u);
    p.Escribir(QStringLiteral("DistanciaVertical"), 250.0);
    p.Escribir(QStringLiteral("ColorBanda"), 15790320u);
    lista->LeerPropiedades(p);
    // The third column is the mark of each row. It is 1 for rows 3, 6, 9 and 12, 2 for row 4 and 0
    // for the rest, so all three values are in the picture.
    std::vector<plataforma::Valores> filas;
    for (int i = 1; i <= 12; ++i)
        filas.push_back({plataforma::Valor(i), plataforma::Valor(QStringLiteral("Empresa de prueba %1").arg(i)),
                         plataforma::Valor(i % 3 == 0 ? 1 : (i == 4 ? 2 : 0))});
    lista->LlenarLista(plataforma::Registros({"Id", "Nombre", "SwMarcar"}, filas));
    lista->show();

    auto* ribbon = new Ribbon(&ventana);
    ribbon->setGeometry(500, 140, 390, lustrin::TwipsAPíxeles(900));
    // One record per button, each closed by ";" with its fields split by "|". The four records
    // must match the icon loop below, which runs over the indexes 0 to 3.
    ribbon->setPropiedadesBotones(QStringLiteral("Nuevo|1500|700|0|0|1|1|2|;Guardar|1500|700|1560|0|1|1|2|;"
                                                 "Imprimir|1500|700|3120|0|1|1|0|;Salir|1000|700|4680|0|1|1|2|;"));
    QImage icono(16, 16, QImage::Format_RGB32);
    icono.fill(Qt::white);
    {
        QPainter ip(&icono);
        ip.setBrush(QColor(40, 120, 200));
        ip.setPen(Qt::NoPen);
        ip.drawEllipse(2, 2, 12, 12);
    }
    for (short i = 0; i < 4; ++i) {
        // The index selects the button that the next call acts on, so it has to be set before each
        // icon.
        ribbon->setBotonIndex(i);
        ribbon->setBotonIcon(icono);
    }
    ribbon->CambiarEstadoBoton(3, QStringLiteral("0"));
    ribbon->show();
    // Lets the pending paint and layout events run before the window is grabbed.
    QCoreApplication::processEvents();

    const QImage panel = ventana.grab().toImage();
    const QString archivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("panel_mesas.png"));
    ASSERT_TRUE(panel.save(archivo)) << archivo.toStdString();
    // Tiles report a missing picture through a message, so an empty list also shows that their
    // images were found.
    EXPECT_TRUE(diálogos->mensajes.empty());
    // The list's bar is shown above its panel: its thumb is painted, not the rows.
    ASSERT_TRUE(lista->Scroll()->isVisible());
    {
        const auto c = lista->Scroll()->RectParte(Scrollbar::Cursor);
        // The grab covers the whole window, so the middle of the thumb is mapped from the bar to
        // window coordinates.
        const QColor q = panel.pixelColor(lista->Scroll()->mapTo(&ventana, QPoint(3, (c.T + c.B) / 2)));
        EXPECT_NE(q, QColor(255, 255, 255));
    }

    // The open and pre-bill tiles show their colour on the button face.
    auto colorEn = [&](const Mesas* m) {
        // Samples a point 6 pixels in from the lower left corner of the button face.
        return panel.pixelColor(m->mapTo(&ventana, m->Cmd(0)->geometry().topLeft() + QPoint(6, m->Cmd(0)->height() - 6)));
    };
    // One component is enough to tell the colours from a white face, where it would be 255. Green
    // is 200 in the open colour and red is 250 in the pre-bill one.
    EXPECT_EQ(colorEn(mesas[2]).green(), 200);
    EXPECT_EQ(colorEn(mesas[3]).red(), 250);
    // Every bar painted its thumb (not the window's background) at its position.
    for (int i = 0; i < 5; ++i) {
        // The thumb is located again here, because the fourth bar was dragged after it was
        // created. The horizontal bar is left out, as the sample point is chosen for upright ones.
        const auto c = barras[static_cast<size_t>(i)]->RectParte(Scrollbar::Cursor);
        const QColor q = panel.pixelColor(barras[static_cast<size_t>(i)]->mapTo(&ventana, QPoint(8, (c.T + c.B) / 2)));
        EXPECT_NE(q, QColor(235, 235, 235)) << i;
        EXPECT_NE(q, QColor(255, 255, 255)) << i;
    }
}

// The calendar pop-up and the address entry.
#include "nucleo_sesion_prueba.h"
#include "telarin/botones/boton2014.h"
#include "lustrin/medidas.h"
#include "telarin/emergentes/direccion.h"
#include "telarin/emergentes/fecha_frm.h"
#include "telarin/emergentes/sub_direccion.h"
#include "telarin/textbox/textbox.h"
#include "soporte/distribucion_prueba.h"
#include "soporte/imagenes_prueba.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QScreen>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using telarin::PartesDirección;

// Keyboard focus takes effect only in the active window, so this waits for it before a test clicks
// or types.
void Activar(QWidget& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

// An empty text, a text that is no date and a well formed but impossible date all open on today.
// Closing answers the day selected in the calendar, not the text it was opened with, as the move
// from the 5th to the 9th shows.
TEST(FechaFrm, DevuelveLaFechaDelCalendarioDíaMesAño) {
    telarin::FechaFrm& f = telarin::FechaFrm::Instancia();
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const char* inicial : {"", "no es fecha", "31/02/2024"}) {
        f.Preparar(50, 50, QString::fromLatin1(inicial));
        EXPECT_EQ(f.Calendario()->selectedDate(), QDate::currentDate()) << inicial;
        Activar(f);
        QTest::mouseClick(f.BotónCerrar(), Qt::LeftButton);
        EXPECT_FALSE(f.Abierta());
        EXPECT_EQ(f.TextoFecha(), hoy);
    }
    f.Preparar(50, 50, QStringLiteral("05/03/2024"));
    EXPECT_EQ(f.Calendario()->selectedDate(), QDate(2024, 3, 5));
    Activar(f);
    QTest::keyClick(&f, Qt::Key_Escape);  // Esc does not close it
    EXPECT_TRUE(f.Abierta());
    f.Calendario()->setSelectedDate(QDate(2024, 3, 9));
    QTest::mouseClick(f.BotónCerrar(), Qt::LeftButton);
    EXPECT_EQ(f.TextoFecha(), QStringLiteral("09/03/2024"));
    // Only the dates a date box accepts can be picked.
    EXPECT_EQ(f.Calendario()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(f.Calendario()->maximumDate(), QDate(2100, 12, 31));
}

// Preparar places the window without showing it. Given y 100 it opens below that line; 20 pixels
// from the bottom of the screen there is no room, so its bottom edge must end above the line.
TEST(FechaFrm, CercaDelBordeInferiorAbreEncima) {
    telarin::FechaFrm& f = telarin::FechaFrm::Instancia();
    const int alto = QApplication::primaryScreen()->geometry().height();
    f.Preparar(40, 100, QString());
    EXPECT_GT(f.y(), 100);
    f.Preparar(40, alto - 20, QString());
    EXPECT_LT(f.y() + f.height(), alto - 20);
}

// The nine parts are the first word, a number with its letter and word, a second number with its
// letter and word, a third number, and the rest as typed. A zero or negative number is dropped: 0B
// keeps only the B, which lands in the word slot, and -1 leaves its slot empty.
TEST(SubDireccion, DividirYUnirDirecciones) {
    struct {
        const char* dirección;
        PartesDirección partes;
        const char* unida;
    } casos[] = {
        {"CL 45A SUR 23B 10 APTO 201",
         {"CL", "45", "A", "SUR", "23", "B", "", "10", "APTO 201"},
         "CL 45A SUR 23B 10 APTO 201"},
        {"CALLE 10 20 30", {"CALLE", "10", "", "", "20", "", "", "30", ""}, "CALLE 10 20 30 "},
        {"KR 7 0B 12", {"KR", "7", "", "B", "12", "", "", "", ""}, "KR 7 B 12 "},
        {"CL 80 12 ESTE 4 CASA", {"CL", "80", "", "", "12", "", "ESTE", "4", "CASA"}, "CL 80 12 ESTE 4 CASA"},
        {" 45 12", {"", "45", "", "", "12", "", "", "", ""}, "45 12 "},
        {"CL -1 5", {"CL", "", "", "", "5", "", "", "", ""}, "CL 5 "},
        {"", {"", "", "", "", "", "", "", "", ""}, " "},
        {"CL 1'; DROP", {"CL", "1", "';", "DROP", "", "", "", "", ""}, "CL 1'; DROP "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dirección);
        const PartesDirección partes = telarin::DividirDirección(QString::fromLatin1(c.dirección));
        for (std::size_t i = 0; i < partes.size(); ++i) EXPECT_EQ(partes[i], c.partes[i]) << i;
        // Joining skips empty parts but keeps the space before the last one, so an address without
        // a rest ends in a space and an empty one gives a single space. A leading space in the
        // text is not restored.
        EXPECT_EQ(telarin::UnirDirección(partes), QString::fromLatin1(c.unida));
    }
    // The bar splits the digits from what follows and is there even when one side is empty; only
    // an empty text gives no bar.
    EXPECT_EQ(telarin::NúmeroYLetra(QStringLiteral("45A")), QStringLiteral("45|A"));
    EXPECT_EQ(telarin::NúmeroYLetra(QStringLiteral("12")), QStringLiteral("12|"));
    EXPECT_EQ(telarin::NúmeroYLetra(QStringLiteral("SUR")), QStringLiteral("|SUR"));
    EXPECT_EQ(telarin::NúmeroYLetra(QString()), QString());
}

// Box i shows part i of the split. Button 0 cancels and answers the text given to Preparar even
// though box 7 was changed; button 1 accepts and joins the boxes, so the typed 11 takes the place
// of the 10.
TEST(SubDireccion, AceptarUneLasCajasYCancelarDevuelveLaOriginal) {
    pruebas::SesiónLimpia sesión;
    telarin::SubDireccion& d = telarin::SubDireccion::Instancia();
    const QString original = QStringLiteral("CL 45A SUR 23B 10 APTO 201");
    d.Preparar(30, 30, original);
    EXPECT_EQ(d.Caja(3)->DevolverValorImpreso().Texto(), QStringLiteral("SUR"));
    EXPECT_EQ(d.Caja(8)->Text().Texto(), QStringLiteral("APTO 201"));
    Activar(d);
    d.Caja(7)->setFocus();
    QCoreApplication::processEvents();
    // Selected first so that the keys replace the 10 instead of adding to it.
    d.Caja(7)->CampoTexto()->SeleccionarTodo();
    QTest::keyClicks(d.Caja(7)->CampoTexto(), QStringLiteral("11"));
    QTest::mouseClick(d.Botón(0), Qt::LeftButton);
    EXPECT_FALSE(d.Abierta());
    EXPECT_EQ(d.Resultado(), original);

    d.Preparar(30, 30, original);
    Activar(d);
    d.Caja(7)->setFocus();
    QCoreApplication::processEvents();
    d.Caja(7)->CampoTexto()->SeleccionarTodo();
    QTest::keyClicks(d.Caja(7)->CampoTexto(), QStringLiteral("11"));
    QTest::mouseClick(d.Botón(1), Qt::LeftButton);
    EXPECT_FALSE(d.Abierta());
    EXPECT_EQ(d.Resultado(), QStringLiteral("CL 45A SUR 23B 11 APTO 201"));
}

// A size below the minimum is raised to 190 by 250 twips. A height of 300 twips is above it and
// stays, and the third box fills it from top to bottom.
TEST(Direccion, IniciarYTamañoMínimo) {
    pruebas::SesiónLimpia sesión;
    telarin::Direccion d;
    d.show();
    d.Iniciar(QStringLiteral("CL"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Caja(i)->Text().Texto(), QStringLiteral("CL"));
    d.resize(lustrin::TwipsAPíxeles(100), lustrin::TwipsAPíxeles(100));
    EXPECT_EQ(d.size(), QSize(lustrin::TwipsAPíxeles(190), lustrin::TwipsAPíxeles(250)));
    d.resize(300, lustrin::TwipsAPíxeles(300));
    EXPECT_EQ(d.height(), lustrin::TwipsAPíxeles(300));
    EXPECT_EQ(d.Caja(2)->height(), d.height());
    EXPECT_EQ(d.Caja(2)->y(), 0);
}

}  // namespace

namespace {

TEST(EmergentesImagen, CalendarioYDirecciónSeVenEnteros) {
    pruebas::SesiónLimpia sesión;
    telarin::FechaFrm& f = telarin::FechaFrm::Instancia();
    f.Preparar(50, 50, QStringLiteral("05/03/2024"));
    f.show();
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("emergentes_fecha.png")));
    EXPECT_TRUE(pruebas::TextosCortados(&f).isEmpty()) << pruebas::TextosCortados(&f).join(u'|').toStdString();
    // Every day's short name fits the part of its column that shows, none is elided.
    const auto* días = f.Calendario()->findChild<QTableView*>();
    // Stops the test on null, as the loop below uses the table.
    ASSERT_NE(días, nullptr);
    for (int c = 0; c < días->model()->columnCount(); ++c) {
        // A hidden or zero width column shows no name, so there is nothing to measure.
        if (días->isColumnHidden(c) || días->columnWidth(c) == 0) continue;
        const QString nombre = días->model()->data(días->model()->index(0, c)).toString();
        // A column can run past the right edge of the view, so only the part inside counts: one 40
        // wide that starts at 250 in a view of 280 shows 30.
        const int visible =
            std::min(días->columnWidth(c), días->viewport()->width() - días->columnViewportPosition(c));
        // The item's text keeps a margin on each side.
        const int margen = días->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, días) + 1;
        EXPECT_LE(QFontMetrics(días->font()).horizontalAdvance(nombre) + 2 * margen, visible) << nombre.toStdString();
    }
    // The window is a shared instance, so it is closed here instead of staying open for a later
    // test.
    QTest::mouseClick(f.BotónCerrar(), Qt::LeftButton);
    telarin::SubDireccion& d = telarin::SubDireccion::Instancia();
    d.Preparar(30, 30, QStringLiteral("CL 45A SUR 23B 10 APTO 201"));
    d.show();
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("emergentes_direccion.png")));
    EXPECT_TRUE(pruebas::TextosCortados(&d).isEmpty()) << pruebas::TextosCortados(&d).join(u'|').toStdString();
    QTest::mouseClick(d.Botón(0), Qt::LeftButton);
}

}  // namespace

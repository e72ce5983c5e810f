// The theme editor and the colour list.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/fechas.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/temas/configuracion_temas.h"
#include "telarin/temas/mnu_color.h"
#include "soporte/distribucion_prueba.h"
#include "soporte/imagenes_prueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <map>

using namespace telarin;

namespace {

// Drives the theme editor, the back-up configuration that opens it or seeds its settings, and the
// pop-up colour list through their own widgets, then reads back what reached the settings.
// Sección() copies the stored theme section of the application "Caja" into a map, so the tests
// compare saved texts rather than what the dialog shows. Loading fills the colour samples and font
// boxes, edits stay in the dialog, and saving writes them. Calls that wait for the user are
// answered by a zero-delay timer queued beforehand.
std::map<QString, QString> Sección() {
    std::map<QString, QString> r;
    for (const auto& [k, v] : plataforma::TodosLosAjustes(QStringLiteral("Caja"), QStringLiteral("TemasPrograma")))
        r[k] = v;
    return r;
}

// Member order matters: the clean session is built before the editor and destroyed after it, so
// the editor lives wholly inside it.
class EditorTemas : public testing::Test {
protected:
    // This body runs after both members are built, so the editor is constructed before the name
    // "Caja" is set. Tests that use the editor therefore call CargarTema() themselves, once the
    // name leads to the section that Sección() reads.
    EditorTemas() { Sesión().NombreAplicación = QStringLiteral("Caja"); }
    pruebas::SesiónLimpia sesión_;
    ConfiguraciónTemas editor_;
};

TEST_F(EditorTemas, SinSecciónMuestraLosRespaldosYGrabaLos21Valores) {
    editor_.CargarTema();
    for (int i = 0; i < CantidadColoresTema; ++i) EXPECT_EQ(editor_.ColorMuestra(i), ClavesColoresTema()[i].respaldo) << i;
    EXPECT_EQ(editor_.CajaTamaño()->text(), QStringLiteral("8"));
    EXPECT_EQ(editor_.CajaTipoLetra()->currentText(), QStringLiteral("Arial"));
    EXPECT_TRUE(editor_.CajaNegrita()->isChecked());

    editor_.BotónGrabar()->click();
    auto s = Sección();
    // The size is checked before any lookup by key, because operator[] on the map adds an empty
    // entry for a missing key and would raise the count.
    EXPECT_EQ(s.size(), 21u);  // no stamps: no font box was changed
    // A system colour is stored as a signed 32-bit number: 0x8000000F is -2147483648 + 15 =
    // -2147483633, index 15.
    EXPECT_EQ(s[QStringLiteral("Fondo")], QStringLiteral("-2147483633"));
    // 15132390 is 230 + 230 * 256 + 230 * 65536, a grey with three equal parts.
    EXPECT_EQ(s[QStringLiteral("ColorGrid")], QStringLiteral("15132390"));
    EXPECT_EQ(s[QStringLiteral("TamañoLetra")], QStringLiteral("8"));
    EXPECT_EQ(s[QStringLiteral("TipoLetra")], QStringLiteral("Arial"));
    EXPECT_EQ(s[QStringLiteral("SWNegrita")], QStringLiteral("1"));
}

TEST_F(EditorTemas, SelloSóloParaLasCajasCambiadas) {
    GuardarAjusteTema(QStringLiteral("Fondo"), QStringLiteral("255"));
    GuardarAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("9"));
    editor_.CargarTema();
    // Red is the low byte of a stored colour, so "255" loads as pure red and not as blue.
    EXPECT_EQ(editor_.ColorMuestra(0), ColorRGB(255, 0, 0));
    EXPECT_EQ(editor_.CajaTamaño()->text(), QStringLiteral("9"));
    editor_.CajaTamaño()->setText(QStringLiteral("11"));
    editor_.CajaNegrita()->setChecked(false);
    // Passing the moment in makes the stamps exact. The 6th of May is written as 06/05, day first.
    const QDateTime ahora(QDate(2024, 5, 6), QTime(7, 8, 9));
    editor_.GrabarTema(ahora);
    auto s = Sección();
    EXPECT_EQ(s[QStringLiteral("TamañoLetra")], QStringLiteral("11"));
    EXPECT_EQ(s[QStringLiteral("SWNegrita")], QStringLiteral("0"));
    EXPECT_EQ(s[QStringLiteral("FechaLetra")], QStringLiteral("06/05/2024 07:08:09"));
    EXPECT_EQ(s[QStringLiteral("FechaNegrita")], QStringLiteral("06/05/2024 07:08:09"));
    // The typeface box was left alone, so it gets no stamp. count() asks without adding the key,
    // which operator[] would do.
    EXPECT_EQ(s.count(QStringLiteral("FechaTipoLetra")), 0u);
    EXPECT_TRUE(LeerFecha(s[QStringLiteral("FechaLetra")]).has_value());
}

TEST_F(EditorTemas, TemaPredefinidoYSalirNoGrabaNada) {
    editor_.CargarTema();
    // A ready-made theme only fills the samples in the dialog; leaving with the exit button must
    // then store nothing, not even the colours already shown.
    editor_.BotónTemaPredefinido(5)->click();
    EXPECT_EQ(editor_.ColorMuestra(5), ColorRGB(255, 128, 0));
    EXPECT_EQ(editor_.CajaTamaño()->text(), QStringLiteral("8"));  // the font boxes stay
    editor_.BotónSalir()->click();
    EXPECT_TRUE(Sección().empty());
}

TEST_F(EditorTemas, ClicEnMuestraElColorElegido) {
    editor_.CargarTema();
    // Replacing this callable answers the colour choice without opening a dialog. An optional
    // without a value means the user cancelled, and the sample then keeps its colour.
    editor_.ElegirColor = [](ColorTema) { return std::optional<ColorTema>(ColorRGB(1, 2, 3)); };
    editor_.ClicMuestra(3);
    EXPECT_EQ(editor_.ColorMuestra(3), ColorRGB(1, 2, 3));
    editor_.ElegirColor = [](ColorTema) { return std::optional<ColorTema>(); };  // cancelled
    editor_.ClicMuestra(3);
    EXPECT_EQ(editor_.ColorMuestra(3), ColorRGB(1, 2, 3));
}

TEST_F(EditorTemas, SeCierraAlSéptimoTicFuera) {
    editor_.CargarTema();
    editor_.show();
    const QPoint dentro = editor_.frameGeometry().center();
    const QPoint fuera = editor_.frameGeometry().bottomRight() + QPoint(50, 50);
    // Each tick with the pointer outside adds 4, so six ticks give 24 and the editor is still
    // open; the seventh in a row closes it.
    for (int i = 0; i < 6; ++i) editor_.TicFuera(fuera);
    EXPECT_TRUE(editor_.isVisible());
    EXPECT_EQ(editor_.ContadorFuera(), 24);
    editor_.TicFuera(dentro);  // back inside: the count starts again
    EXPECT_EQ(editor_.ContadorFuera(), 0);
    // The border itself counts as inside.
    editor_.TicFuera(editor_.frameGeometry().topLeft() + QPoint(editor_.frameGeometry().width(), 0));
    // The point just tested has x = left + width, one pixel beyond QRect::right(), so the edge is
    // inclusive by that pixel.
    EXPECT_EQ(editor_.ContadorFuera(), 0);
    // While the font list is open nothing is counted.
    emit editor_.CajaTipoLetra()->MostrarLista();
    // Twenty ticks are far more than the seven that close the window, so staying open shows that
    // the open list suspends the count. The list's signals are emitted by hand, without a real
    // pop-up.
    for (int i = 0; i < 20; ++i) editor_.TicFuera(fuera);
    EXPECT_TRUE(editor_.isVisible());
    emit editor_.CajaTipoLetra()->ListaCerrada();
    // Six more ticks leave the editor open and the next one closes it: the twenty made while the
    // list was open were not saved up.
    for (int i = 0; i < 6; ++i) editor_.TicFuera(fuera);
    EXPECT_TRUE(editor_.isVisible());
    editor_.TicFuera(fuera);
    EXPECT_FALSE(editor_.isVisible());
    EXPECT_EQ(editor_.result(), QDialog::Rejected);
    EXPECT_TRUE(Sección().empty());
}

TEST_F(EditorTemas, MostrarModalCargaElTemaYSeCierraConSalir) {
    GuardarAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Courier"));
    ConfiguraciónTemas& compartido = ConfiguraciónTemas::Instancia();
    EXPECT_EQ(&compartido, &ConfiguraciónTemas::Instancia());
    // ConfigurarTemas() returns only after the dialog closes, so the checks and the closing click
    // are queued first and run inside its event loop. Without the click the call would go on
    // waiting.
    QTimer::singleShot(0, &compartido, [&] {
        EXPECT_TRUE(compartido.isVisible());
        EXPECT_EQ(compartido.CajaTipoLetra()->currentText(), QStringLiteral("Courier"));
        compartido.BotónSalir()->click();
    });
    ConfiguraciónRespaldo respaldo;
    respaldo.ConfigurarTemas(1500, 1500);
    EXPECT_FALSE(compartido.isVisible());
    EXPECT_TRUE(Sección().count(QStringLiteral("Fondo")) == 0);
}

// Every caption and every ready-made theme's name reads whole at the default font.
TEST_F(EditorTemas, CadaTextoSeLeeEntero) {
    editor_.CargarTema();
    editor_.show();
    const QImage imagen = editor_.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("editor_temas.png")));
    EXPECT_GE(imagen.width(), editor_.minimumSizeHint().width());
    EXPECT_GE(imagen.height(), editor_.minimumSizeHint().height());
    EXPECT_TRUE(pruebas::TextosCortados(&editor_).isEmpty()) << pruebas::TextosCortados(&editor_).join(u'|').toStdString();
    for (int k = 0; k < CantidadTemasPredefinidos; ++k) {
        const QPushButton* b = editor_.BotónTemaPredefinido(k);
        // The 8 extra pixels leave room around the caption, so a button exactly as wide as its
        // text fails.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << b->text().toStdString();
        EXPECT_TRUE(editor_.rect().contains(b->geometry())) << b->text().toStdString();
    }
    for (const QPushButton* b : {editor_.BotónGrabar(), editor_.BotónSalir()})
        EXPECT_TRUE(editor_.rect().contains(b->geometry())) << b->text().toStdString();
    // The preview's sample grid shows both columns and their texts whole.
    const auto* tabla = editor_.findChild<QTableWidget*>();
    ASSERT_NE(tabla, nullptr);
    // The second column's right edge is its position plus its width; beyond the viewport it would
    // be cut or need scrolling.
    EXPECT_LE(tabla->columnViewportPosition(1) + tabla->columnWidth(1), tabla->viewport()->width());
    for (int f = 0; f < tabla->rowCount(); ++f)
        for (int c = 0; c < tabla->columnCount(); ++c)
            EXPECT_LE(tabla->fontMetrics().horizontalAdvance(tabla->item(f, c)->text()), tabla->columnWidth(c))
                << tabla->item(f, c)->text().toStdString();
}

TEST_F(EditorTemas, IniciarTemasEscribeElTemaBlancoConTresSellosIguales) {
    ConfiguraciónRespaldo respaldo;
    respaldo.IniciarTemas();
    auto s = Sección();
    // These are the 21 values a plain save writes plus three font stamps, present here although no
    // box was edited.
    EXPECT_EQ(s.size(), 24u);
    for (int i = 0; i < CantidadColoresTema; ++i)
        EXPECT_EQ(s[QString::fromUtf16(ClavesColoresTema()[i].clave)], TextoColor(ColoresTemaPredefinido(TemaInicial)[i]));
    EXPECT_EQ(s[QStringLiteral("TamañoLetra")], QStringLiteral("8"));
    EXPECT_EQ(s[QStringLiteral("TipoLetra")], QStringLiteral("Arial"));
    EXPECT_EQ(s[QStringLiteral("SWNegrita")], QStringLiteral("1"));
    // The three stamps must be the same text, so one is checked for being readable and the others
    // are compared with it.
    const QString sello = s[QStringLiteral("FechaLetra")];
    EXPECT_TRUE(LeerFecha(sello).has_value()) << sello.toStdString();
    EXPECT_EQ(s[QStringLiteral("FechaNegrita")], sello);
    EXPECT_EQ(s[QStringLiteral("FechaTipoLetra")], sello);
}

TEST(ListaColores, NegroSeDistingueDeNoElegir) {
    MnúColor lista;
    EXPECT_EQ(MnúColor::Colores()[40], ColorRGB(0, 0, 0));
    // ListaColores() waits for an answer, so the click is queued before the call. Black comes back
    // as "0", which must stay apart from the "-1" of choosing nothing.
    QTimer::singleShot(0, &lista, [&] { lista.Botón(40)->click(); });
    EXPECT_EQ(lista.ListaColores(QStringLiteral("100|200")), QStringLiteral("0"));

    // One tick outside is enough to close this list, unlike the editor, which waits for seven.
    QTimer::singleShot(0, &lista, [&] { lista.TicFuera(lista.frameGeometry().bottomRight() + QPoint(40, 40)); });
    EXPECT_EQ(lista.ListaColores(QStringLiteral("100|200")), QStringLiteral("-1"));

    QTimer::singleShot(0, &lista, [&] {
        lista.TicFuera(lista.frameGeometry().center());  // inside: stays open
        lista.ElegirBotón(1);
    });
    // Button 1 is red 255, green 192, blue 192: 255 + 49152 + 12582912 = 12632319.
    EXPECT_EQ(lista.ListaColores(QStringLiteral("100|200")), QString::number(255 + 192 * 256 + 192 * 65536));
}

TEST(ListaColores, PosiciónBajoElPunto) {
    MnúColor lista;
    lista.Colocar(QStringLiteral("300|400"));
    // The text is "x|y" in pixels, while the offsets are in twips: 60 to the left and 820 down,
    // converted per axis.
    EXPECT_EQ(lista.pos(), QPoint(300 - TwipsAPíxelesX(60), 400 + TwipsAPíxelesY(820)));
    EXPECT_EQ(lista.Respuesta(), QStringLiteral("-1"));
    // Cells are 320 twips apart after a margin of 30. Button 47 is in column 7 of row 5, counted
    // from zero, which fits rows of eight: 5 * 8 + 7 = 47.
    EXPECT_EQ(lista.Botón(47)->pos(), QPoint(TwipsAPíxelesX(30 + 320 * 7), TwipsAPíxelesY(30 + 320 * 5)));
}

}  // namespace

// The ribbon bar: the button string and its layout, enabling buttons, the
// click report, the persisted pictures, and the property page's records.
#include "telarin/barras/ribbon.h"
#include "telarin/barras/ribbon_propiedades.h"

#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"

#include <QTest>
#include <gtest/gtest.h>

using telarin::Boton2014;
using telarin::Ribbon;

namespace {
// Turns the expected twips into pixels. The test converts left, top, width and height one by one,
// since converting a sum could round to a different pixel.
int Px(int tw) { return lustrin::TwipsAPíxeles(tw); }
}  // namespace

// The fields checked here are caption, width, height, left and top, with the picture position in
// the eighth. The ribbon adds 80 twips to the top, so 15 becomes 95. A width that is missing, not
// a number or not above 100 becomes 1200: 100 is replaced and 101 stays. A missing height stays 0,
// and a negative left becomes 0. Text after the last ";" makes no button, yet a lone ";" is one
// record with an empty caption.
TEST(Ribbon, CadenaDeBotones) {
    struct Caso {
        const char* cadena;
        int botones;
        QString caption;  // of the first button
        QRect lugar;      // of the first button, in twips
        int imagen;
    };
    const std::vector<Caso> casos = {
        {"", 0, {}, {}, 0},
        {"Uno|1500|600|0|0|1|1|2|x;Dos|1500|600|1600|0|1|1|0|y;", 2, "Uno", {0, 80, 1500, 600}, 2},
        {"Uno|1500|600|0|0|1|1|2|x;Sin cierre|2000", 1, "Uno", {0, 80, 1500, 600}, 2},
        {"A|100|600|300|15;", 1, "A", {300, 95, 1200, 600}, 0},
        {"A|101|0|0|0;", 1, "A", {0, 80, 101, 0}, 0},
        {"A||||;", 1, "A", {0, 80, 1200, 0}, 0},
        {"A|abc|300|-5|20;", 1, "A", {0, 100, 1200, 300}, 0},
        {"A|-5|300|0|0;", 1, "A", {0, 80, 1200, 300}, 0},
        {"sin punto y coma", 0, {}, {}, 0},
        {";", 1, "", {0, 80, 1200, 0}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cadena);
        Ribbon r;
        r.setPropiedadesBotones(QString::fromUtf8(c.cadena));
        EXPECT_EQ(r.CantidadBotones(), c.botones);
        if (c.botones == 0) {
            // The first button exists even with no records, only hidden, while the others do not
            // exist at all. The ribbon is never shown here, so isHidden() is asked, which does not
            // depend on the parent being on screen.
            EXPECT_TRUE(r.Cmd(0)->isHidden());
            EXPECT_EQ(r.Cmd(1), nullptr);
            continue;
        }
        EXPECT_FALSE(r.Cmd(0)->isHidden());
        EXPECT_EQ(r.Cmd(0)->Caption(), c.caption);
        EXPECT_EQ(r.Cmd(0)->geometry(), QRect(Px(c.lugar.x()), Px(c.lugar.y()), Px(c.lugar.width()), Px(c.lugar.height())));
        EXPECT_EQ(r.Cmd(0)->PicturePosition(), c.imagen);
        EXPECT_EQ(r.BotonIndex(), 0);
    }
    // An empty string after a layout with buttons hides the first and unloads the others.
    Ribbon r;
    r.setPropiedadesBotones(QStringLiteral("a|1500;b|1500;c|1500;"));
    EXPECT_NE(r.Cmd(2), nullptr);
    r.setPropiedadesBotones(QString());
    EXPECT_TRUE(r.Cmd(0)->isHidden());
    EXPECT_EQ(r.Cmd(1), nullptr);
}

// Only the exact texts "0" and "Falso" disable the button. Everything else enables it, including
// another letter case, "00" and the empty text.
TEST(Ribbon, CambiarEstadoBoton) {
    Ribbon r;
    r.setPropiedadesBotones(QStringLiteral("a|1500;b|1500;"));
    const std::vector<std::pair<QString, bool>> casos = {
        {"0", false}, {"Falso", false}, {"falso", true}, {"FALSO", true}, {"1", true},
        {"2", true},  {"", true},       {"Verdadero", true}, {"00", true},
    };
    // The rows share one ribbon, so "falso" has to enable again a button the two rows before it
    // left disabled. The other button must not change in any row.
    for (const auto& [texto, habilitado] : casos) {
        r.CambiarEstadoBoton(1, texto);
        EXPECT_EQ(r.Cmd(1)->Enabled(), habilitado) << texto.toStdString();
        EXPECT_TRUE(r.Cmd(0)->Enabled());
    }
    r.CambiarEstadoBoton(7, QStringLiteral("0"));  // no such button: nothing
}

TEST(Ribbon, ClickInformaBotonYEsquinaInferiorIzquierdaEnPantalla) {
    QWidget ventana;
    auto* r = new Ribbon(&ventana);
    r->move(10, 20);
    r->setPropiedadesBotones(QStringLiteral("a|1500|600|0|0;b|1500|600|1600|0;"));
    ventana.show();
    // The click and the screen coordinates need a window that is really on screen, so the test
    // waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    std::vector<std::tuple<int, int, QString>> clics;
    QObject::connect(r, &Ribbon::Click, [&](uchar i, uchar op, const QString& xy) { clics.emplace_back(i, op, xy); });
    QTest::mouseClick(r->Cmd(1), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clics.size(), 1u);
    // The reported point belongs to the button, not to the mouse: the click is at 5, 5 inside it,
    // but the text holds the left edge and the y just below the last row, as "x|y".
    const QPoint esquina = r->Cmd(1)->mapToGlobal(QPoint(0, r->Cmd(1)->height()));
    EXPECT_EQ(clics[0], std::make_tuple(1, 0, QString("%1|%2").arg(esquina.x()).arg(esquina.y())));
}

TEST(Ribbon, ImagenesPersistidasPorBoton) {
    Ribbon r;
    r.setPropiedadesBotones(QStringLiteral("a|1500;b|1500;"));
    QImage roja(8, 8, QImage::Format_RGB32);
    roja.fill(Qt::red);
    r.setBotonIndex(5);  // not a button: ignored
    EXPECT_EQ(r.BotonIndex(), 0);
    r.setBotonIndex(1);
    // The picture goes to the button chosen with setBotonIndex, here the second one.
    r.setBotonIcon(roja);
    lustrin::ConjuntoPropiedades p;
    r.EscribirPropiedades(p);
    // One picture entry is written for each button, even for the first, which has none. The chosen
    // index is not stored, so the ribbon read back starts at 0.
    EXPECT_EQ(p.Nombres(), (QStringList{"PropiedadesBotones", "BotonIcon0", "BotonIcon1"}));
    Ribbon otra;
    otra.LeerPropiedades(p);
    EXPECT_EQ(otra.CantidadBotones(), 2);
    EXPECT_EQ(otra.Cmd(1)->PictureNormal(), roja);
    EXPECT_TRUE(otra.Cmd(0)->PictureNormal().isNull());
    EXPECT_EQ(otra.BotonIndex(), 0);
}

TEST(RibbonPropiedades, EditaCantidadYCamposDeLaCopia) {
    Ribbon r;
    r.setPropiedadesBotones(QStringLiteral("Uno|1500|600|0|0|1|1|2|x;Dos|50|0|1600|0;"));
    telarin::RibbonPropiedades pagina;
    pagina.CambioSeleccion(&r);
    EXPECT_EQ(pagina.TxtCantidadBotones()->text(), "2");
    // The copy is rewritten with the page's minimum sizes.
    EXPECT_EQ(pagina.Copia(), "Uno|1500|600|0|0|1|1|2|0;Dos|1200|300|1600|0|0|0|0|0;");
    EXPECT_EQ(pagina.TxtCampo(0)->text(), "Uno");
    // Choosing the second record fills the fields from it; field 3 is its left position.
    pagina.ClicOperacion(1);
    EXPECT_EQ(pagina.TxtCampo(3)->text(), "1600");

    pagina.TxtCantidadBotones()->setText(QStringLiteral("4"));
    pagina.CambiarCantidad();
    // Raising the count keeps the records there were and adds empty ones with the minimum sizes.
    EXPECT_EQ(pagina.Copia(), "Uno|1500|600|0|0|1|1|2|0;Dos|1200|300|1600|0|0|0|0|0;"
                              "|1200|300|0|0|0|0|0|0;|1200|300|0|0|0|0|0|0;");
    EXPECT_NE(pagina.CmdOperacion(3), nullptr);
    pagina.TxtCantidadBotones()->setText(QStringLiteral("1"));
    pagina.CambiarCantidad();
    EXPECT_EQ(pagina.Copia(), "Uno|1500|600|0|0|1|1|2|0;");
    EXPECT_EQ(pagina.CmdOperacion(1), nullptr);
    // A count that is not a number is ignored and the page stays at one record.
    pagina.TxtCantidadBotones()->setText(QStringLiteral("dos"));
    pagina.CambiarCantidad();
    EXPECT_EQ(pagina.Cantidad(), 1);

    // A typed field goes into the current record; Apply lays the ribbon out again.
    pagina.TxtCampo(0)->setText(QStringLiteral("Nuevo"));
    // Setting the text from code does not emit Qt's textEdited, but a key press does. The key adds
    // an "a" after the text, hence "Nuevoa".
    QTest::keyClick(pagina.TxtCampo(0), Qt::Key_A);
    pagina.GrabarCampo(0);
    EXPECT_EQ(pagina.Copia(), "Nuevoa|1500|600|0|0|1|1|2|0;");
    EXPECT_EQ(pagina.CmdOperacion(0)->Caption(), "Nuevoa");
    pagina.AplicarCambios();
    EXPECT_EQ(r.CantidadBotones(), 1);
    EXPECT_EQ(r.Cmd(0)->Caption(), "Nuevoa");
}

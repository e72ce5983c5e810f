// The push button's model: saved property sets with every default, the
// new-instance defaults, setter side effects, and the colour set of each scheme.
#include "telarin/botones/boton2014.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using lustrin::ColorOle;
using lustrin::ConjuntoPropiedades;
using lustrin::Rgb;
using telarin::Boton2014;

namespace {

// A known application palette for the system colours, put back afterwards.
class PaletaConocida {
public:
    // Starts from a copy of the current palette, so roles that are not listed keep their colours.
    // The listed roles get different values, which makes a colour taken from the wrong role show
    // up in a comparison. It has to be created before the button under test, which takes its
    // colours from the palette.
    PaletaConocida() : anterior_(QApplication::palette()) {
        QPalette p = anterior_;
        p.setColor(QPalette::Button, QColor(200, 201, 202));
        p.setColor(QPalette::Mid, QColor(120, 121, 122));
        p.setColor(QPalette::Midlight, QColor(220, 221, 222));
        p.setColor(QPalette::Shadow, QColor(10, 11, 12));
        p.setColor(QPalette::Light, QColor(250, 251, 252));
        p.setColor(QPalette::ButtonText, QColor(1, 2, 3));
        p.setColor(QPalette::Highlight, QColor(49, 106, 197));
        QApplication::setPalette(p);
    }
    // The palette belongs to the whole application. Restoring it in the destructor also covers a
    // test that leaves early through a failed ASSERT.
    ~PaletaConocida() { QApplication::setPalette(anterior_); }

private:
    QPalette anterior_;
};

}  // namespace

TEST(Boton2014Propiedades, ConjuntoVacíoCargaLosDefectos) {
    PaletaConocida paleta;
    Boton2014 b;
    // Loading an empty set is not the same as leaving a new button alone: it applies the default
    // of every missing entry, and some of those differ from the constructor's values, as the
    // second button below shows.
    b.LeerPropiedades(ConjuntoPropiedades());
    EXPECT_EQ(b.ButtonType(), 2);
    EXPECT_EQ(b.ColorScheme(), 1);
    EXPECT_EQ(b.AyudasContador(), 60);
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_TRUE(b.Enabled());
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_EQ(b.MaskColor(), 12632256u);
    // The default colours come out as the actual palette values, not as system references, so they
    // can be compared with the known palette directly.
    EXPECT_EQ(b.BackColor(), Rgb(200, 201, 202));
    EXPECT_EQ(b.BackOver(), Rgb(200, 201, 202));
    EXPECT_EQ(b.ForeColor(), Rgb(1, 2, 3));
    EXPECT_EQ(b.ForeOver(), Rgb(1, 2, 3));
    EXPECT_EQ(b.Caption(), QString());
    EXPECT_EQ(b.AlineaciónTexto(), 0);
    EXPECT_EQ(b.PicturePosition(), 0);
    EXPECT_EQ(b.SpecialEffect(), 0);
    EXPECT_FALSE(b.CheckBoxBehaviour() || b.Value() || b.SoftBevel() || b.UseGreyscale() || b.HandPointer());
    // HAND false replaces the pointer values just read: arrow.
    EXPECT_EQ(b.MousePointer(), 1);
    EXPECT_TRUE(b.MouseIcon().isNull());

    // A button that has loaded nothing: the help delay is 0 instead of 60 and the pointer is 0
    // instead of 1, since the replacement by HAND takes place during loading.
    Boton2014 nuevo;
    EXPECT_EQ(nuevo.AyudasContador(), 0) << "a freshly placed button has no help delay";
    EXPECT_EQ(nuevo.ButtonType(), 2);
    EXPECT_EQ(nuevo.MousePointer(), 0);
    EXPECT_EQ(nuevo.Version(), QStringLiteral("2.0.6 B"));
}

TEST(Boton2014Propiedades, GuardarEscribeTodoEnOrdenYVuelveIgual) {
    Boton2014 b;
    b.setButtonType(15);
    b.setCaption(QStringLiteral("&Guardar"));
    b.setAlineaciónTexto(1);
    b.setColorScheme(Boton2014::Custom);
    b.setBackColor(Rgb(10, 20, 30));
    b.setBackOver(Rgb(40, 50, 60));
    // A system reference, not a fixed colour. It is compared again after the round trip, where a
    // version already resolved to RGB would fail.
    b.setForeColor(lustrin::SistemaTextoBotón);
    b.setSoftBevel(true);
    b.setSpecialEffect(Boton2014::cbEngraved);
    b.setCheckBoxBehaviour(true);
    b.setValue(true);
    b.setAyudasContador(2);
    b.setPicturePosition(Boton2014::cbTop);
    QImage dibujo(4, 4, QImage::Format_RGB32);
    dibujo.fill(Qt::red);
    b.setPictureNormal(dibujo);
    // This text and the next one are not part of the saved set. They are given values here so that
    // their absence after loading means something.
    b.setTextoAyuda(QStringLiteral("ayuda"));
    b.setIdVendedor(QStringLiteral("7"));
    b.setHandPointer(false);

    ConjuntoPropiedades p;
    b.EscribirPropiedades(p);
    // The list fixes both the names and their order. Just the normal picture has an entry, because
    // it is the one that was set.
    EXPECT_EQ(p.Nombres(), (QStringList{"AyudasContador", "AlineaciónTexto", "BTYPE", "TX", "ENAB", "FONT", "COLTYPE",
                                        "FOCUSR", "BCOL", "BCOLO", "FCOL", "FCOLO", "MCOL", "MPTR", "PICN", "UMCOL",
                                        "SOFT", "PICPOS", "NGREY", "FX", "HAND", "CHECK", "VALUE"}))
        << "pictures that are not set leave no entry";

    // Through the text form, as a saved layout would travel.
    const auto texto = ConjuntoPropiedades::DesdeTexto(p.ATexto());
    // A fatal check, because the result is dereferenced below and that is undefined on an empty
    // optional.
    ASSERT_TRUE(texto.has_value());
    Boton2014 otro;
    // Loading has to clear this text. On an untouched button it would be empty anyway and the
    // check below would prove nothing.
    otro.setTextoAyuda(QStringLiteral("se pierde"));
    otro.LeerPropiedades(*texto);
    EXPECT_EQ(otro.Caption(), QStringLiteral("&Guardar"));
    // The key is the letter after "&" in the caption, in lower case. It is derived again on
    // loading and has no entry of its own.
    EXPECT_EQ(otro.AccessKey(), QStringLiteral("g"));
    EXPECT_EQ(otro.ForeColor(), lustrin::SistemaTextoBotón) << "a system reference stays a reference";
    EXPECT_EQ(otro.PictureWidth(), 4);
    EXPECT_TRUE(otro.TextoAyuda().isEmpty());
    EXPECT_TRUE(otro.IdVendedor().isEmpty());
    ConjuntoPropiedades q;
    otro.EscribirPropiedades(q);
    // Saving the loaded button again and comparing the whole text covers every entry at once,
    // including those without a check of their own above.
    EXPECT_EQ(q.ATexto(), p.ATexto());
}

TEST(Boton2014Propiedades, PunteroGuardadoSiempreLoReemplazaHand) {
    ConjuntoPropiedades p;
    // HAND decides the pointer after MPTR has been read, so the saved 0 is lost: false gives 1,
    // true gives 99 with the hand picture. The lower-case names also show that entries are found
    // regardless of case.
    p.Escribir(QStringLiteral("hand"), false);  // host forms keep names in lower case
    p.Escribir(QStringLiteral("mptr"), short(0));
    Boton2014 b;
    b.LeerPropiedades(p);
    EXPECT_EQ(b.MousePointer(), 1);
    ConjuntoPropiedades q;
    b.EscribirPropiedades(q);
    // The replaced value is what gets saved, so the original 0 does not come back on the next
    // load.
    EXPECT_EQ(q.Leer(QStringLiteral("MPTR"), short(-1)), 1);
    EXPECT_FALSE(q.Contiene(QStringLiteral("MICON")));

    // The same set is used again with one entry changed; mptr is still 0 and is still overruled.
    p.Escribir(QStringLiteral("hand"), true);
    b.LeerPropiedades(p);
    EXPECT_EQ(b.MousePointer(), 99);
    EXPECT_FALSE(b.MouseIcon().isNull());
    EXPECT_EQ(b.cursor().hotSpot(), QPoint(13, 5));
}

TEST(Boton2014Propiedades, AlineaciónGuardadaComoEnteroDe16BitsSeLeeComoByte) {
    ConjuntoPropiedades p;
    // The accented letter is stored in lower case as well, so the match has to ignore case beyond
    // plain ASCII. The value is a 16-bit integer, while the property holds a small one.
    p.Escribir(QStringLiteral("alineacióntexto"), short(1));
    Boton2014 b;
    b.LeerPropiedades(p);
    EXPECT_EQ(b.AlineaciónTexto(), 1);
}

TEST(Boton2014Propiedades, EfectosDeLosSetters) {
    Boton2014 b;
    QStringList avisos;
    // Collects the names of the changed properties in order, which lets the test tell a silent
    // setter from one that sends a notice.
    QObject::connect(&b, &Boton2014::PropiedadCambiada, [&](const QString& n) { avisos << n; });
    b.setBackColor(Rgb(1, 1, 1));
    EXPECT_NE(b.BackOver(), Rgb(1, 1, 1)) << "at run time BackOver stays";
    // In design mode the hover colours follow the normal ones. Outside it, as the check above
    // shows, BackOver keeps its own value.
    b.setModoDiseño(true);
    b.setBackColor(Rgb(2, 2, 2));
    b.setForeColor(Rgb(3, 3, 3));
    EXPECT_EQ(b.BackOver(), Rgb(2, 2, 2));
    EXPECT_EQ(b.ForeOver(), Rgb(3, 3, 3));
    b.setButtonType(5);
    EXPECT_TRUE(b.FontBold()) << "style 5 at design time is bold";
    // The setters above have sent their own notices, so the list is emptied before the silent ones
    // are tried.
    avisos.clear();

    b.setFontBold(false);
    b.setFontSize(9);
    b.DibujaImagen(QImage(3, 3, QImage::Format_RGB32));
    EXPECT_TRUE(avisos.isEmpty()) << "font attributes and DibujaImagen send no notice";
    b.setCaption(QStringLiteral("x"));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Caption")});

    // The size is read as a whole number rounded to the nearest: 8.25 gives 8 and 9.75 gives 10.
    // The font starts as a copy of the button's, so nothing but the size changes.
    QFont f = b.font();
    f.setPointSizeF(8.25);
    b.setFont(f);
    EXPECT_EQ(b.FontSize(), 8);
    f.setPointSizeF(9.75);
    b.setFont(f);
    EXPECT_EQ(b.FontSize(), 10);
}

TEST(Boton2014Colores, DesplazamientoYTinte) {
    struct Caso {
        ColorOle color;
        int cantidad;
        bool proporcional, suave;
        ColorOle esperado;
    };
    // The amount is added to each channel and the result is held between 0 and 255: 250 + 47 stops
    // at 255, 10 - 64 at 0. The proportional form treats blue differently and adds blue * amount /
    // 192: 200 with 48 gains 50 instead of 48, and with -24 loses 25. The soft form halves the
    // amount first, towards zero.
    const Caso casos[] = {
        {Rgb(100, 150, 200), 48, false, false, Rgb(148, 198, 248)},
        {Rgb(100, 150, 200), 48, true, false, Rgb(148, 198, 250)},
        {Rgb(100, 150, 200), -24, false, false, Rgb(76, 126, 176)},
        {Rgb(100, 150, 200), -24, true, false, Rgb(76, 126, 175)},
        {Rgb(250, 250, 250), 47, false, false, Rgb(255, 255, 255)},  // never wraps
        {Rgb(10, 10, 10), -64, false, false, Rgb(0, 0, 0)},
        {Rgb(192, 192, 192), 47, false, true, Rgb(215, 215, 215)},    // soft: 47 becomes 23
        {Rgb(192, 192, 192), -5, false, true, Rgb(190, 190, 190)},    // -5 becomes -2
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Boton2014::DesplazarColor(c.color, c.cantidad, c.proporcional, c.suave), c.esperado)
            << c.cantidad << (c.proporcional ? " prop" : "") << (c.suave ? " suave" : "");
    // The tint moves each channel towards 255 by about amount / 255 of the distance. For red 49
    // and 176 that is 206 * 176 / 255, about 142, giving 191. A larger amount gives a paler
    // colour.
    EXPECT_EQ(Boton2014::TintColor(Rgb(49, 106, 197), 176), Rgb(191, 208, 237));
    EXPECT_EQ(Boton2014::TintColor(Rgb(49, 106, 197), 128), Rgb(152, 180, 226));
}

TEST(Boton2014Colores, ConjuntoDeCadaEsquema) {
    PaletaConocida paleta;
    Boton2014 b;

    b.setColorScheme(Boton2014::Custom);
    // An even grey makes the shifts easy to read from the results: shadow -64, light +31,
    // highlight +47, accent -128, and the dark shadow runs down to 0.
    b.setBackColor(Rgb(192, 192, 192));
    b.setForeColor(Rgb(5, 6, 7));
    b.setForeOver(Rgb(8, 9, 10));
    auto c = b.Colores();
    EXPECT_EQ(c.FaceColor, Rgb(192, 192, 192));
    EXPECT_EQ(c.ShadowColor, Rgb(128, 128, 128));
    EXPECT_EQ(c.LightColor, Rgb(223, 223, 223));
    EXPECT_EQ(c.HighlightColor, Rgb(239, 239, 239));
    EXPECT_EQ(c.DarkShadowColor, Rgb(0, 0, 0));
    EXPECT_EQ(c.AccentColor, Rgb(64, 64, 64));
    EXPECT_EQ(c.AccentFillColor, c.FaceColor);
    EXPECT_EQ(c.TextColor, Rgb(5, 6, 7));
    EXPECT_EQ(c.HoverTextColor, Rgb(8, 9, 10));
    EXPECT_EQ(c.MaskRgb, 12632256u);
    b.setSoftBevel(true);
    // A soft bevel halves the shifts: -64 becomes -32 and 47 becomes 23. It is switched off again
    // afterwards so that the next schemes start from the plain shifts.
    EXPECT_EQ(b.Colores().ShadowColor, Boton2014::DesplazarColor(Rgb(192, 192, 192), -32, false, false));
    EXPECT_EQ(b.Colores().HighlightColor, Boton2014::DesplazarColor(Rgb(192, 192, 192), 23, false, false));
    b.setSoftBevel(false);

    // This scheme uses constants. The text colours given above, 5,6,7 and 8,9,10, do not reach it:
    // both text entries are 0.
    b.setColorScheme(Boton2014::ForceStandard);
    c = b.Colores();
    EXPECT_EQ(c.FaceColor, 12632256u);
    EXPECT_EQ(c.ShadowColor, 8421504u);
    EXPECT_EQ(c.LightColor, 14671839u);
    EXPECT_EQ(c.DarkShadowColor, 0u);
    EXPECT_EQ(c.HighlightColor, 16777215u);
    EXPECT_EQ(c.TextColor, 0u);
    EXPECT_EQ(c.HoverTextColor, 0u);
    EXPECT_EQ(c.AccentColor, 8388608u);
    EXPECT_EQ(c.AccentFillColor, 13741485u);

    // Scheme 1 follows the system colours; BackColor and ForeColor change nothing.
    b.setColorScheme(Boton2014::UseWindows);
    b.setBackColor(Rgb(1, 1, 1));
    c = b.Colores();
    EXPECT_EQ(c.FaceColor, Rgb(200, 201, 202));
    EXPECT_EQ(c.ShadowColor, Rgb(120, 121, 122));
    EXPECT_EQ(c.LightColor, Rgb(220, 221, 222));
    EXPECT_EQ(c.DarkShadowColor, Rgb(10, 11, 12));
    EXPECT_EQ(c.HighlightColor, Rgb(250, 251, 252));
    EXPECT_EQ(c.TextColor, Rgb(1, 2, 3));
    EXPECT_EQ(c.AccentColor, Rgb(49, 106, 197));
    // The accent fill is the highlight colour tinted by 176, the same pair of values as in the
    // tint test above.
    EXPECT_EQ(c.AccentFillColor, Rgb(191, 208, 237));
    EXPECT_EQ(c.GlossColor, Boton2014::DesplazarColor(Rgb(200, 201, 202), 48, false, false));

    // A system reference in BackColor follows the palette at the next rebuild.
    b.setColorScheme(Boton2014::Custom);
    // The property keeps the reference and the colour set holds its resolved value, so the set
    // shows the old colour until something rebuilds it.
    b.setBackColor(lustrin::SistemaCaraBotón);
    EXPECT_EQ(b.Colores().FaceColor, Rgb(200, 201, 202));
    QPalette otra = QApplication::palette();
    otra.setColor(QPalette::Button, QColor(90, 91, 92));
    QApplication::setPalette(otra);
    // The button is asked to rebuild its set explicitly. The palette object at the top of the test
    // restores the application's colours at the end, including this change.
    b.Refresh();
    EXPECT_EQ(b.Colores().FaceColor, Rgb(90, 91, 92));
}

TEST(Boton2014Colores, EsquemaDelContenedorYBrilloDelEstilo3) {
    PaletaConocida paleta;
    QWidget contenedor;
    QPalette p = contenedor.palette();
    p.setColor(QPalette::Window, QColor(30, 60, 90));
    p.setColor(QPalette::WindowText, QColor(250, 240, 230));
    // The container's palette has to be in place before the scheme is chosen, since the set is
    // built from the parent's window and text colours at that moment. The button belongs to the
    // container and is deleted with it.
    contenedor.setPalette(p);
    auto* b = new Boton2014(&contenedor);
    b->setColorScheme(Boton2014::UseContainer);
    const auto c = b->Colores();
    EXPECT_EQ(c.FaceColor, Rgb(30, 60, 90));
    EXPECT_EQ(c.TextColor, Rgb(250, 240, 230));
    EXPECT_EQ(c.HoverTextColor, Rgb(250, 240, 230));
    // The shadow is a fixed value in this scheme, whereas the light colour is still derived from
    // the face: 30 + 31 = 61. The accent fill still comes from the application's highlight, not
    // from the container.
    EXPECT_EQ(c.ShadowColor, 15132390u);
    EXPECT_EQ(c.LightColor, Rgb(61, 91, 121));
    EXPECT_EQ(c.AccentFillColor, Rgb(191, 208, 237));

    // The gloss takes proportional blue only when the set is rebuilt under style 3.
    b->setColorScheme(Boton2014::ForceStandard);
    b->setButtonType(3);
    EXPECT_EQ(b->Colores().GlossColor, Rgb(240, 240, 240));
    b->setBackColor(0);  // any rebuild
    b->setColorScheme(Boton2014::Custom);
    // Rebuilt while the style is 3, so blue gains 200 * 48 / 192 = 50 and reaches 250. The plain
    // shift would give 248.
    b->setBackColor(Rgb(100, 150, 200));
    EXPECT_EQ(b->Colores().GlossColor, Rgb(148, 198, 250));
    b->setButtonType(2);
    // Blue is still 250 under style 2. Code that changes the style and needs the matching gloss
    // has to trigger a rebuild as well.
    EXPECT_EQ(b->Colores().GlossColor, Rgb(148, 198, 250)) << "a style change does not rebuild the set";
}

// Theme settings: colour texts, ready-made themes, fall-backs read from a fresh
// settings folder and the grid's font against the theme's.
#include "nucleo_sesion_prueba.h"
#include "telarin/temas/tema.h"

#include <gtest/gtest.h>

using namespace telarin;

namespace {

// Each pair is checked in both directions. A system colour is its index with the top bit of a
// signed 32-bit number set: -2147483648 + 15 = -2147483633. An RGB colour has red in the low byte:
// 255 + 254 x 256 + 198 x 65536 = 13041407.
TEST(TemaColores, TextoDeColoresDelSistemaYComunes) {
    struct {
        ColorTema color;
        const char* texto;
    } casos[] = {
        {ColorSistema(15), "-2147483633"}, {ColorSistema(1), "-2147483647"}, {ColorRGB(255, 255, 255), "16777215"},
        {ColorRGB(255, 254, 198), "13041407"}, {ColorRGB(0, 0, 0), "0"},     {ColorRGB(255, 0, 0), "255"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TextoColor(c.color).toStdString(), c.texto);
        EXPECT_EQ(LeerTextoColor(QString::fromLatin1(c.texto)), c.color);
    }
    // Text that is no number gives nullopt rather than a colour, so a caller can tell it from
    // black, whose text is "0".
    EXPECT_EQ(LeerTextoColor(QStringLiteral("rojo")), std::nullopt);
    EXPECT_EQ(LeerTextoColor(QString()), std::nullopt);
    EXPECT_EQ(ColorQt(ColorRGB(0, 128, 255)), QColor(0, 128, 255));
    // Only validity is checked for a system colour; its actual shade is not pinned here.
    EXPECT_TRUE(ColorQt(ColorSistema(15)).isValid());
}

TEST(TemaColores, TemasPredefinidos) {
    // The order matters as much as the names: a position in this list is the number passed to
    // ColoresTemaPredefinido, and TemaInicial is such a position too.
    EXPECT_EQ(NombresTemasPredefinidos(),
              QStringList({"Clasico", "Ejecutivo", "Blanco", "Primavera", "Rojo", "Naranja"}));
    EXPECT_EQ(NombresTemasPredefinidos()[TemaInicial], QStringLiteral("Blanco"));
    // Spot checks across the table: first and last key, and the columns that differ most.
    const auto& clásico = ColoresTemaPredefinido(0);
    const auto& ejecutivo = ColoresTemaPredefinido(1);
    const auto& blanco = ColoresTemaPredefinido(2);
    const auto& primavera = ColoresTemaPredefinido(3);
    const auto& rojo = ColoresTemaPredefinido(4);
    const auto& naranja = ColoresTemaPredefinido(5);
    EXPECT_EQ(clásico[0], ColorSistema(15));
    EXPECT_EQ(ejecutivo[1], ColorSistema(1));
    EXPECT_EQ(ejecutivo[5], ColorSistema(19));
    EXPECT_EQ(blanco[5], ColorRGB(0, 128, 255));
    EXPECT_EQ(primavera[5], ColorRGB(55, 233, 35));
    EXPECT_EQ(rojo[12], ColorRGB(0, 128, 255));
    EXPECT_EQ(naranja[12], ColorSistema(19));
    EXPECT_EQ(naranja[5], ColorRGB(255, 128, 0));
    // Columns 9 and 13 hold the same colour in all the ready-made themes; a failure prints the
    // number of the theme that differs.
    for (int t = 0; t < CantidadTemasPredefinidos; ++t) {
        EXPECT_EQ(ColoresTemaPredefinido(t)[9], ColorRGB(255, 254, 198)) << t;
        EXPECT_EQ(ColoresTemaPredefinido(t)[13], ColorSistema(15)) << t;
    }
    EXPECT_EQ(ejecutivo[17], ColorRGB(0, 128, 192));
    EXPECT_EQ(QString::fromUtf16(ClavesColoresTema()[0].clave), QStringLiteral("Fondo"));
    EXPECT_EQ(QString::fromUtf16(ClavesColoresTema()[17].clave), QStringLiteral("LetraBuscador"));
    EXPECT_EQ(ClavesColoresTema()[6].respaldo, ColorSistema(5));
    EXPECT_EQ(ClavesColoresTema()[7].respaldo, ColorRGB(230, 230, 230));
}

// Goes through the three outcomes of a read: nothing stored gives the caller's fallback, a
// readable number gives its colour, and unreadable text gives the fallback again.
TEST(TemaColores, LecturaConRespaldoDesdeUnaCarpetaNueva) {
    pruebas::SesiónLimpia sesión;
    // LeerColorTema takes no application name; it reads the settings of the one named in the
    // session, so this must be set before the first read.
    Sesión().NombreAplicación = QStringLiteral("Caja");
    EXPECT_EQ(LeerColorTema(QStringLiteral("Fondo"), ColorSistema(15)), ColorSistema(15));
    plataforma::GuardarAjuste(QStringLiteral("Caja"), QStringLiteral("TemasPrograma"), QStringLiteral("Fondo"),
                              QStringLiteral("-2147483643"));
    plataforma::GuardarAjuste(QStringLiteral("Caja"), QStringLiteral("TemasPrograma"), QStringLiteral("ColorGrid"),
                              QStringLiteral("gris"));
    // -2147483643 is -2147483648 + 5, system colour 5. It differs from the fallback passed, which
    // proves that the stored value was used.
    EXPECT_EQ(LeerColorTema(QStringLiteral("Fondo"), ColorSistema(15)), ColorSistema(5));
    EXPECT_EQ(LeerColorTema(QStringLiteral("ColorGrid"), ColorRGB(230, 230, 230)), ColorRGB(230, 230, 230));
    // Another application's settings are its own.
    Sesión().NombreAplicación = QStringLiteral("Otra");
    // The fallback is a colour used nowhere else in this test, so getting it back shows that the
    // value stored for "Caja" was not picked up.
    EXPECT_EQ(LeerColorTema(QStringLiteral("Fondo"), ColorRGB(1, 2, 3)), ColorRGB(1, 2, 3));
}

// The side with the later stamp supplies the font size, and the grid's stored size ends up equal
// to the one used. A missing stamp counts as 01/01/2014, and an unreadable one on the grid's side
// also loses to a theme stamped that day.
TEST(TemaColores, LetraDelGridContraLaDelTema) {
    const QString grid = QStringLiteral("SGCaja");
    const QString cfg = QStringLiteral("Configuraciones");
    // A null stamp means that the setting is not written at all for that case, which is different
    // from storing unreadable text such as "basura".
    struct {
        const char* propio;
        const char* selloPropio;
        const char* delTema;
        const char* selloTema;
        const char* usa;
        const char* guardado;  // the grid's stored value afterwards
    } casos[] = {
        {"10", "01/02/2015", "8", "01/01/2015", "10", "10"},
        {"10", "01/02/2015", "8", "02/02/2015 00:00:00", "8", "8"},
        {"10", "01/02/2015 10:00:00", "8", "01/02/2015 10:00:00", "8", "8"},  // a tie goes to the theme
        {"10", nullptr, "8", nullptr, "8", "8"},                               // both 01/01/2014
        {"10", nullptr, "8", "01/01/2014", "8", "8"},
        {"10", "02/01/2014", "8", nullptr, "10", "10"},
        {"8", "01/02/2030", "8", nullptr, "8", "8"},
        {"10", "basura", "8", "01/01/2014", "8", "8"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.propio << " " << (c.selloPropio ? c.selloPropio : "-") << " / "
                                        << c.delTema << " " << (c.selloTema ? c.selloTema : "-"));
        // A new session for each case keeps stamps from leaking between rows. Otherwise the fourth
        // row, which writes none, would find the 01/02/2015 10:00:00 left by the third.
        pruebas::SesiónLimpia sesión;
        Sesión().NombreAplicación = QStringLiteral("Caja");
        // The grid's size and stamp are kept under its own name and section, while the theme's go
        // through GuardarAjusteTema. The same two keys therefore exist on both sides without
        // clashing.
        plataforma::GuardarAjuste(grid, cfg, QStringLiteral("TamañoLetra"), QString::fromLatin1(c.propio));
        if (c.selloPropio)
            plataforma::GuardarAjuste(grid, cfg, QStringLiteral("FechaLetra"), QString::fromLatin1(c.selloPropio));
        GuardarAjusteTema(QStringLiteral("TamañoLetra"), QString::fromLatin1(c.delTema));
        if (c.selloTema) GuardarAjusteTema(QStringLiteral("FechaLetra"), QString::fromLatin1(c.selloTema));
        EXPECT_EQ(FuenteGridSegúnTema(grid, QStringLiteral("TamañoLetra"), QStringLiteral("FechaLetra"),
                                      QStringLiteral("8"), QStringLiteral("8"))
                      .toStdString(),
                  c.usa);
        // Must be read after the call above, because that call may rewrite the setting: in the
        // second row the theme is newer, so the grid's stored 10 becomes 8. In the first row the
        // grid is newer and its 10 stays.
        EXPECT_EQ(plataforma::LeerAjuste(grid, cfg, QStringLiteral("TamañoLetra")).toStdString(), c.guardado);
    }
}

}  // namespace

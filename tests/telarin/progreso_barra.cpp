// ProgressBar: properties and their saved set, the fill and frame, the marquee
// block, the sweeping highlight and its animation steps.
#include "telarin/progreso/progressbar.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using lustrin::ConjuntoPropiedades;
using telarin::ProgressBar;

namespace {

ConjuntoPropiedades Guardadas(const ProgressBar& barra) {
    ConjuntoPropiedades p;
    barra.EscribirPropiedades(p);
    return p;
}

QRgb Pixel(const ProgressBar& barra, int x, int y = 8) { return barra.Superficie().pixel(x, y); }
bool Verde(QRgb c) { return qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 30; }

struct ProgresoBarra : testing::Test {
    ProgressBar barra;
    QImage fondo = QImage(QStringLiteral(":/telarin/BITMAP/PROGBACK")).convertToFormat(QImage::Format_RGB32);
    void SetUp() override {
        barra.resize(200, 18);
        barra.DibujarBarra();
    }
    QRgb Fondo(int x, int y = 8) const { return fondo.pixel(x, y); }
};

TEST_F(ProgresoBarra, PropiedadesYSuConjuntoGuardado) {
    EXPECT_EQ(barra.Max(), 100);
    EXPECT_EQ(barra.Value(), 100);
    EXPECT_FALSE(barra.MarqueeStyle());
    EXPECT_TRUE(barra.Timer1()->isActive());
    EXPECT_EQ(barra.Timer1()->interval(), 30);
    const ConjuntoPropiedades defecto = Guardadas(barra);
    EXPECT_EQ(defecto.Leer(QStringLiteral("Max")).toInt(), 100);
    EXPECT_EQ(defecto.Leer(QStringLiteral("MarqueeStyle")).toBool(), false);

    QSignalSpy cambios(&barra, &ProgressBar::PropertyChanged);
    barra.setMax(50);
    EXPECT_TRUE(barra.setValue(20));
    barra.setMarqueeStyle(true);  // not marked changed
    ASSERT_EQ(cambios.count(), 2);
    EXPECT_EQ(cambios.at(1).at(0).toString(), QStringLiteral("Value"));

    ProgressBar otra;
    // Through the text form, as a saved layout keeps it.
    const auto texto = ConjuntoPropiedades::DesdeTexto(Guardadas(barra).ATexto());
    ASSERT_TRUE(texto);
    otra.LeerPropiedades(*texto);
    EXPECT_EQ(otra.Max(), 50);
    EXPECT_EQ(otra.Value(), 20);
    EXPECT_TRUE(otra.MarqueeStyle());
    EXPECT_FALSE(otra.Timer1()->isActive());  // a marquee has no animation of its own
    EXPECT_EQ(otra.PosicionFlash(), -123);
}

TEST_F(ProgresoBarra, ValorMayorQueMaxSeRechaza) {
    barra.setValue(40);
    const QImage antes = barra.Superficie();
    EXPECT_FALSE(barra.setValue(101));
    EXPECT_EQ(barra.Value(), 40);
    EXPECT_EQ(barra.Superficie(), antes);
}

TEST_F(ProgresoBarra, RellenoYMarco) {
    // Value = Max: the fill spans pixels 1 to W - 2, inside the frame.
    EXPECT_EQ(Pixel(barra, 0), Fondo(0));
    EXPECT_EQ(Pixel(barra, 199), Fondo(3));
    EXPECT_TRUE(Verde(Pixel(barra, 1)));
    EXPECT_TRUE(Verde(Pixel(barra, 198)));
    EXPECT_EQ(Pixel(barra, 100, 0), Fondo(1, 0));
    // Half: the trough shows beyond the fill.
    barra.setValue(50);
    EXPECT_TRUE(Verde(Pixel(barra, 90)));
    EXPECT_EQ(Pixel(barra, 110), Fondo(1));
    // Nothing, less than nothing, or Max 0: only the frame.
    for (auto [max, valor] : {std::pair{100, 0}, {100, -5}, {0, 0}}) {
        barra.setMax(max);
        barra.setValue(valor);
        barra.setMax(max);
        EXPECT_EQ(Pixel(barra, 1), Fondo(1)) << max << " " << valor;
        EXPECT_EQ(Pixel(barra, 100), Fondo(1));
    }
    barra.setValue(0);
    barra.setMax(0);
    barra.setValue(0);
    barra.Tick();  // Max 0: no error reaches the host
    EXPECT_EQ(barra.PosicionFlash(), -123);
}

TEST_F(ProgresoBarra, ValorSobreUnMaxReducidoNoPintaElMarco) {
    // Max lowered below the Value already set: the fill and the sweeping
    // highlight stop at the trough's last pixel, the frame stays.
    barra.setMax(50);
    EXPECT_EQ(barra.Value(), 100);
    EXPECT_TRUE(Verde(Pixel(barra, 198)));
    EXPECT_EQ(Pixel(barra, 199), Fondo(3));
    for (int i = 0; i < 40; ++i) {
        barra.Tick();
        ASSERT_EQ(Pixel(barra, 199), Fondo(3)) << i;
    }
    EXPECT_EQ(barra.FinRelleno(), 199);
}

TEST_F(ProgresoBarra, AltoFijo) {
    barra.resize(300, 50);
    EXPECT_EQ(barra.height(), 18);
    barra.DibujarBarra();
    EXPECT_EQ(barra.Superficie().size(), QSize(300, 18));
}

TEST_F(ProgresoBarra, Marquesina) {
    ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("MarqueeStyle"), true);
    p.Escribir(QStringLiteral("Value"), 50);
    barra.LeerPropiedades(p);
    EXPECT_FALSE(barra.Timer1()->isActive());
    // x = (200 + 198) / 100 x 50 - 2 - 198 = -1: the block covers -1 .. 196.
    EXPECT_TRUE(Verde(Pixel(barra, 100)));
    EXPECT_EQ(Pixel(barra, 198), Fondo(1));
    EXPECT_EQ(Pixel(barra, 0), Fondo(0));  // the frame drawn again over the block
    barra.setValue(75);  // x = 98.5, rounded to 98
    EXPECT_TRUE(Verde(Pixel(barra, 150)));
    EXPECT_EQ(Pixel(barra, 90), Fondo(1));
    barra.setValue(1);
    EXPECT_EQ(Pixel(barra, 100), Fondo(1));
}

TEST_F(ProgresoBarra, DestelloRecorreElRelleno) {
    const QRgb sinDestello = Pixel(barra, 108);
    for (int i = 0; i < 17; ++i) barra.Tick();
    EXPECT_EQ(barra.FinRelleno(), 199);
    EXPECT_EQ(barra.PosicionFlash(), 47);
    const QRgb conDestello = Pixel(barra, 108);  // the middle of the highlight
    EXPECT_GT(qRed(conDestello) + qGreen(conDestello) + qBlue(conDestello),
              qRed(sinDestello) + qGreen(sinDestello) + qBlue(sinDestello) + 60);
    for (int i = 17; i < 33; ++i) barra.Tick();
    EXPECT_EQ(barra.PosicionFlash(), -861);  // past the fill end: it re-enters far to the left
    barra.Tick();
    EXPECT_EQ(barra.PosicionFlash(), -851);
    EXPECT_EQ(Pixel(barra, 108), sinDestello);
}

}  // namespace

// The progress bar's skins: drawn here with QPainter and shipped as PNG files of
// telarin/progreso/pieles. The disabled test writes them again:
//   pruebas_telarin --gtest_also_run_disabled_tests --gtest_filter='ProgresoPieles.DISABLED_*'
#include "telarin/imagen/c32bppdib.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes a tile of 4 x 18 whose columns have fixed roles: 0 and 3 keep the grey of the first fill
// as side frame, 1 and 2 hold the trough gradient. The bar's tests compare their left edge, trough
// and right edge with columns 0, 1 and 3, so moving a column breaks them.
QImage DibujarFondo() {
    QImage img(4, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x8a, 0x8f, 0x96));
    QPainter p(&img);
    QLinearGradient g(0, 1, 0, 17);
    g.setColorAt(0, QColor(0xdc, 0xe0, 0xe5));
    g.setColorAt(1, QColor(0xf7, 0xf8, 0xfa));
    p.fillRect(QRect(1, 1, 2, 16), g);
    // The gradient covers rows 1 to 16 only, so row 0 gets its darker line across all four columns
    // and row 17 keeps the plain frame grey.
    p.fillRect(QRect(0, 0, 4, 1), QColor(0x6f, 0x75, 0x7d));
    return img;
}

// The image starts with undefined pixels and is never cleared; the opaque gradient over the full
// 50 x 18 is what sets them all. A smaller rectangle or a translucent stop would let garbage
// through.
QImage DibujarRelleno() {
    QImage img(50, 18, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(0x6c, 0xd3, 0x7a));
    g.setColorAt(0.45, QColor(0x2f, 0xa8, 0x4b));
    g.setColorAt(1, QColor(0x1f, 0x7a, 0x36));
    p.fillRect(QRect(0, 0, 50, 18), g);
    // A faint stripe every 10 pixels gives the fill its grain.
    for (int x = 9; x < 50; x += 10) p.fillRect(QRect(x, 0, 1, 18), QColor(255, 255, 255, 28));
    return img;
}

// The highlight is white with varying alpha: sine squared across, so columns 0 and 122 vanish and
// column 61 is strongest.
QImage DibujarFlash() {
    QImage img(123, 17, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < 17; ++y) {
        // Brightest at row 5 and down to half at row 16: in column 61 the alpha is 170 at row 5,
        // 131 at row 0 and 85 at row 16.
        const double vertical = 1.0 - 0.5 * std::abs(y - 5) / 11.0;
        for (int x = 0; x < 123; ++x) {
            const double s = std::sin(3.14159265358979 * x / 122.0);
            const int a = int(std::lround(170.0 * s * s * vertical));
            // setPixel stores the value as given in this format, so it has to be premultiplied
            // first; white at alpha 85 is stored as 85 in all four channels.
            img.setPixel(x, y, qPremultiply(qRgba(255, 255, 255, a)));
        }
    }
    return img;
}

QImage DibujarMarquesina() {
    QImage img(198, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < 18; ++y) {
        const double t = y / 17.0;
        const int r = int(0x5c + (0x1f - 0x5c) * t), g = int(0xcc + (0x7a - 0xcc) * t), b = int(0x6e + (0x36 - 0x6e) * t);
        for (int x = 0; x < 198; ++x) {
            // Alpha climbs over the first 48 columns and falls over the last 48, leaving columns
            // 48 to 149 opaque. At x = 24 the factor is 0.5, which gives alpha 128.
            const double borde = std::min({1.0, x / 48.0, (197 - x) / 48.0});
            const int a = int(std::lround(255.0 * borde));
            img.setPixel(x, y, qPremultiply(qRgba(r, g, b, a)));
        }
    }
    return img;
}

struct Piel {
    const char* archivo;
    const char* recurso;
    QImage (*dibujar)();
};

// Both the generator and the comparison walk this table, so a new skin needs a row here to be
// written and checked.
const Piel kPieles[] = {
    {"progback.png", ":/telarin/BITMAP/PROGBACK", DibujarFondo},
    {"progchunk.png", ":/telarin/BITMAP/PROGCHUNK", DibujarRelleno},
    {"progflash.png", ":/telarin/PNG/PROGFLASH", DibujarFlash},
    {"marquee.png", ":/telarin/PNG/MARQUEE", DibujarMarquesina},
};

QString CarpetaPieles() {
    return QStringLiteral(ORBELIA_FUENTES "/telarin/progreso/pieles");
}

}  // namespace

// The DISABLED_ prefix keeps ordinary runs from overwriting the PNG files.
TEST(ProgresoPieles, DISABLED_GenerarPieles) {
    for (const Piel& piel : kPieles)
        ASSERT_TRUE(piel.dibujar().save(QDir(CarpetaPieles()).filePath(QString::fromLatin1(piel.archivo)), "PNG"));
}

// The shipped skins are the drawings above, in the sizes the bar relies on.
TEST(ProgresoPieles, RecursosCoincidenConElDibujo) {
    for (const Piel& piel : kPieles) {
        SCOPED_TRACE(piel.recurso);
        const QImage recurso = QImage(QString::fromLatin1(piel.recurso)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage dibujo = piel.dibujar();
        ASSERT_FALSE(recurso.isNull());
        // Equal sizes are required before the loops, which index both images with the drawing's
        // bounds.
        ASSERT_EQ(recurso.size(), dibujo.size());
        int diferencia = 0;
        for (int y = 0; y < dibujo.height(); ++y)
            for (int x = 0; x < dibujo.width(); ++x) {
                const QRgb a = recurso.pixel(x, y), b = dibujo.pixel(x, y);
                diferencia = std::max({diferencia, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        // PNG keeps straight alpha, so going from premultiplied and back can round a channel
        // slightly; hence a small tolerance on the worst channel of any pixel.
        EXPECT_LE(diferencia, 2);
    }
}

TEST(ProgresoPieles, LasPielesPNGCarganConAlfaPorElMotor) {
    telarin::c32bppDIB flash, marquesina;
    ASSERT_TRUE(flash.LoadPicture_Resource(QStringLiteral("PROGFLASH"), QStringLiteral("PNG")));
    ASSERT_TRUE(marquesina.LoadPicture_Resource(QStringLiteral("MARQUEE"), QStringLiteral("PNG")));
    EXPECT_EQ(flash.width(), 123);
    EXPECT_EQ(flash.Height(), 17);
    EXPECT_EQ(marquesina.width(), 198);
    EXPECT_EQ(marquesina.Height(), 18);
    EXPECT_TRUE(flash.Alpha());
    EXPECT_EQ(flash.ImageType(), telarin::c32bppDIB::kPNG);
}

// The persisted property set: typed round trip through its text form, names
// without regard to case, defaults and conversions on reading, damaged texts.
#include "lustrin/propiedades.h"

#include <QColor>
#include <gtest/gtest.h>

using lustrin::ConjuntoPropiedades;

namespace {

// Five pixels of 3 bytes make 15 bytes, which a format with 4-byte alignment pads to 16. The
// colours differ from pixel to pixel, so a shifted or flipped row cannot pass unnoticed.
QImage Dibujo() {
    QImage img(5, 3, QImage::Format_RGB32);  // 5 pixels wide: rows not a multiple of 4 bytes in 24 bits
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgb(x * 50, y * 80, 255 - x * 40));
    return img;
}

}  // namespace

TEST(ConjuntoPropiedades, IdaYVueltaPorTextoConservaTiposYOrden) {
    QFont fuente(QStringLiteral("Liberation Sans"), 11);
    fuente.setBold(true);
    ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("ENAB"), true);
    p.Escribir(QStringLiteral("BTYPE"), 15);
    // The casts here and below choose the stored type. Without them the values would be kept as
    // int, and the metaType comparison would not cover the narrow types.
    p.Escribir(QStringLiteral("AyudasContador"), short(60));
    p.Escribir(QStringLiteral("AlineaciónTexto"), uchar(1));
    p.Escribir(QStringLiteral("BCOL"), quint32(0x8000000F));
    // 2 to the 40th is 1099511627776, too large for 32 bits, so a reader that went through int
    // would lose it.
    p.Escribir(QStringLiteral("Grande"), qlonglong(1) << 40);
    p.Escribir(QStringLiteral("Real"), 2.5);
    // The text holds the characters that the line format itself uses: the line end, the equals
    // sign and the backslash that starts an escape. They must come back as data.
    p.Escribir(QStringLiteral("TX"), QStringLiteral("Línea 1\nLínea=2 \\ fin\r"));
    p.Escribir(QStringLiteral("Vacío"), QString());
    p.Escribir(QStringLiteral("FONT"), fuente);
    p.Escribir(QStringLiteral("Color"), QColor(10, 20, 30));
    // The length is given because the first byte is zero; a constructor that looks for the
    // terminator would yield an empty array.
    p.Escribir(QStringLiteral("Bytes"), QByteArray("\x00\x01\xff", 3));
    p.Escribir(QStringLiteral("Sin valor"), QVariant());
    p.Escribir(QStringLiteral("PICN"), Dibujo());

    const QString texto = p.ATexto();
    const auto leído = ConjuntoPropiedades::DesdeTexto(texto);
    ASSERT_TRUE(leído.has_value()) << texto.toStdString();
    EXPECT_EQ(leído->Nombres(), p.Nombres());
    for (const QString& n : p.Nombres()) {
        // The image is compared separately, pixel by pixel, since the round trip need not keep its
        // internal format.
        if (n == u"PICN") continue;
        EXPECT_EQ(leído->Leer(n), p.Leer(n)) << n.toStdString();
        EXPECT_EQ(leído->Leer(n).metaType(), p.Leer(n).metaType()) << n.toStdString();
    }
    const QImage img = leído->Leer(QStringLiteral("PICN"), QImage());
    ASSERT_EQ(img.size(), QSize(5, 3));
    // The alpha byte is forced to opaque on the side that was read, because the RGB32 original
    // reports opaque pixels and just the colours matter.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(img.pixel(x, y) | 0xFF000000u, Dibujo().pixel(x, y)) << x << "," << y;
    EXPECT_EQ(leído->Leer(QStringLiteral("FONT"), QFont()).bold(), true);
}

TEST(ConjuntoPropiedades, NombresSinDistinguirMayúsculas) {
    ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("bcol"), 5);
    p.Escribir(QStringLiteral("BCOL"), 7);  // replaces, keeping the first spelling
    EXPECT_EQ(p.Tamaño(), 1);
    EXPECT_EQ(p.Nombres(), QStringList{QStringLiteral("bcol")});
    EXPECT_EQ(p.Leer(QStringLiteral("BcOl"), 0), 7);
    EXPECT_TRUE(p.Contiene(QStringLiteral("BCOL")));
    p.Quitar(QStringLiteral("BCOL"));
    EXPECT_TRUE(p.EstáVacío());
}

// The type of the default decides the type of the result. A stored value is converted to it, so
// the short 1 is read as uchar 1 and the int 1 as true or "1". If the name is missing or the
// conversion fails, the default is returned: "abc" read as a number gives 9.
TEST(ConjuntoPropiedades, LecturaConDefectoYConversión) {
    ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("AlineaciónTexto"), short(1));  // older layouts kept a 16-bit number
    p.Escribir(QStringLiteral("Texto"), QStringLiteral("abc"));
    p.Escribir(QStringLiteral("Uno"), 1);

    EXPECT_EQ(p.Leer(QStringLiteral("Falta"), 60), 60);
    EXPECT_EQ(p.Leer(QStringLiteral("AlineaciónTexto"), uchar(0)), uchar(1));
    EXPECT_EQ(p.Leer(QStringLiteral("Texto"), 9), 9) << "a text that is no number gives the default";
    EXPECT_TRUE(p.Leer(QStringLiteral("Uno"), false));
    EXPECT_EQ(p.Leer(QStringLiteral("Uno"), QString()), QStringLiteral("1"));
    // Without a default there is no type to fall back on, so a missing name gives an invalid
    // QVariant.
    EXPECT_FALSE(p.Leer(QStringLiteral("Falta")).isValid());
}

// A line has the form name=type:value, and one bad line rejects the whole text: in the last sample
// B=int:1 is sound, but the unreadable image after it means that B is not returned either.
TEST(ConjuntoPropiedades, TextoDañadoSeRechazaEntero) {
    const char* const malos[] = {
        "sin igual\n",
        "=int:1\n",
        "A=int\n",
        "A=tipoinventado:1\n",
        "A=int:uno\n",
        "A=bool:quizás\n",
        "A=QString:barra al final\\\n",
        "A=QString:escape \\q desconocido\n",
        "B=int:1\nA=imagen:no es png\n",
    };
    for (const char* t : malos)
        EXPECT_FALSE(ConjuntoPropiedades::DesdeTexto(QString::fromUtf8(t)).has_value()) << t;
    // An empty text is not damage: it gives a valid set without properties, which callers can tell
    // from the empty optional of a rejected text.
    const auto vacío = ConjuntoPropiedades::DesdeTexto(QString());
    ASSERT_TRUE(vacío.has_value());
    EXPECT_TRUE(vacío->EstáVacío());
}

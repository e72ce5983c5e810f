// Texts of a result that share buffers: each reads as QString::fromUtf8 would
// give it, outlives the result, and changes without touching its neighbours.
#include "plataforma/textos_en_bloque.h"

#include <gtest/gtest.h>

#include <vector>

using plataforma::TextosEnBloque;

TEST(TextosEnBloque, LeeComoFromUtf8) {
    const QByteArray largo(TextosEnBloque::kTextoLargo + 1, 'x');
    const std::vector<QByteArray> casos = {
        "",
        "Mesa 4",
        "Ración de café con leche",
        "\xEF\xBB\xBF" "con marca de orden al inicio",
        "\xEF\xBB\xBF\xEF\xBB\xBF" "dos marcas",
        "\xEF\xBB\xBF",
        "texto y \xEF\xBB\xBF marca en medio",
        "pollo \xF0\x9F\x8D\x97 asado",          // outside the basic plane: two units
        "mal \xC3 cortado",                      // a sequence cut short
        "\xFF\xFE bytes que no son UTF-8 \x80",
        "termina a medias \xE2\x82",
        QByteArray("con\0cero", 8),
        largo,
    };
    TextosEnBloque textos;
    for (const QByteArray& c : casos) {
        SCOPED_TRACE(c.toHex().constData());
        const QString t = textos.Texto(c.constData(), c.size());
        EXPECT_EQ(t, QString::fromUtf8(c));
        EXPECT_EQ(t.isNull(), QString::fromUtf8(c).isNull());
        EXPECT_EQ(QStringView(t.utf16(), t.size() + 1).back(), u'\0');  // ends with a zero, as every QString
    }
}

TEST(TextosEnBloque, CadaTextoViveYCambiaPorSuCuenta) {
    std::vector<QString> guardados;
    {
        TextosEnBloque textos;
        // Enough texts to fill several buffers.
        for (int i = 0; i < 3000; ++i) {
            const QByteArray b = "Producto número " + QByteArray::number(i);
            guardados.push_back(textos.Texto(b.constData(), b.size()));
        }
    }
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(guardados[std::size_t(i)], QString("Producto número %1").arg(i));

    // A copy changed, and a text changed while its neighbours are still there:
    // neither reaches into the other texts of its buffer.
    QString copia = guardados[10];
    copia.append(" modificado");
    guardados[11].append(QStringLiteral("¡largo añadido después del texto!"));
    guardados[13].prepend(QStringLiteral("antes "));
    guardados[14].replace(0, 8, QStringLiteral("Plato"));
    EXPECT_EQ(copia, "Producto número 10 modificado");
    EXPECT_EQ(guardados[10], "Producto número 10");
    EXPECT_EQ(guardados[11], "Producto número 11¡largo añadido después del texto!");
    EXPECT_EQ(guardados[12], "Producto número 12");
    EXPECT_EQ(guardados[13], "antes Producto número 13");
    EXPECT_EQ(guardados[14], "Plato número 14");
    EXPECT_EQ(guardados[15], "Producto número 15");

    // The last text left of its buffer may grow in place, and stays whole.
    QString último = guardados[2999];
    guardados.clear();
    último.append(QString(5000, QLatin1Char('z')));
    EXPECT_EQ(último, "Producto número 2999" + QString(5000, QLatin1Char('z')));
}

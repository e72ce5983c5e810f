// Render and CopyImageTo: argument rules, the engine's own blending arithmetic
// (into another image and onto a painter), scaling, mirroring, rotation, and the
// platform engines.
#include "telarin/datos_imagen/muestras_imagen.h"

#include <QPixmap>
#include <gtest/gtest.h>

using telarin::c32bppDIB;
using namespace muestras;

namespace {

using Pixel = std::array<uint8_t, 4>;  // blue, green, red, alpha

void Poner(c32bppDIB& img, int x, int y, Pixel p) {
    std::copy(p.begin(), p.end(), img.BitsPointer() + (size_t(img.Height() - 1 - y) * size_t(img.width()) + size_t(x)) * 4);
}
Pixel Leer(const c32bppDIB& img, int x, int y) {
    const uint8_t* q = img.BitsPointer() + (size_t(img.Height() - 1 - y) * size_t(img.width()) + size_t(x)) * 4;
    return {q[0], q[1], q[2], q[3]};
}
Pixel Leer(const QImage& img, int x, int y) {
    const uint8_t* q = img.constScanLine(y) + x * 4;
    return {q[0], q[1], q[2], q[3]};
}

// An image filled with one pixel that draws through the engine's own routines.
c32bppDIB& Propia(c32bppDIB& img, int w, int h, Pixel p = {0, 0, 0, 0}) {
    img.isGDIplusEnabled(false);
    img.isAlphaBlendFriendly(false);
    img.HighQualityInterpolation(false);
    img.InitializeDIB(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Poner(img, x, y, p);
    return img;
}

TEST(ImagenRender, SinOpacidadSinImagenOSinDestino) {
    c32bppDIB fuente, destino, vacía;
    Propia(fuente, 2, 2, {1, 2, 3, 255});
    Propia(destino, 2, 2, {9, 9, 9, 255});
    EXPECT_TRUE(fuente.Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, true, &destino));
    EXPECT_EQ(Leer(destino, 0, 0), (Pixel{9, 9, 9, 255}));
    EXPECT_FALSE(vacía.Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, true, &destino));
    EXPECT_FALSE(fuente.Render(nullptr));
    EXPECT_FALSE(fuente.Render(nullptr, 0, 0, 0, 0, 5, 0, 0, 0, 100, true, true, &destino));  // source beyond the edge
}

TEST(ImagenRender, MezclaPropiaSegunLaTabla) {
    struct Caso {
        const char* nombre;
        Pixel fuente, destino;
        int opacidad, gris;
        Pixel esperado;
    };
    const Caso casos[] = {
        {"semitransparente sobre blanco", {0, 0, 128, 128}, {255, 255, 255, 255}, 100, -1, {127, 127, 255, 255}},
        {"rojo al 50 sobre negro", {0, 0, 255, 255}, {0, 0, 0, 255}, 50, -1, {0, 0, 127, 255}},
        {"opacidad 150 es 50", {0, 0, 255, 255}, {0, 0, 0, 255}, 150, -1, {0, 0, 127, 255}},
        {"opacidad 200 es 100", {0, 0, 255, 255}, {0, 0, 0, 255}, 200, -1, {0, 0, 255, 255}},
        {"transparente no cambia nada", {0, 0, 0, 0}, {5, 6, 7, 255}, 37, -1, {5, 6, 7, 255}},
        {"gris de rojo puro", {0, 0, 255, 255}, {9, 9, 9, 255}, 100, 0, {76, 76, 76, 255}},
        {"gris al 50", {0, 0, 255, 255}, {0, 0, 0, 255}, 50, 0, {37, 37, 37, 255}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c32bppDIB fuente, destino;
        Propia(fuente, 1, 1, c.fuente);
        Propia(destino, 1, 1, c.destino);
        ASSERT_TRUE(fuente.Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, c.opacidad, true, true, &destino, c.gris));
        EXPECT_EQ(Leer(destino, 0, 0), c.esperado);
        // The same arithmetic onto a painter on an RGB32 picture.
        QImage lienzo(1, 1, QImage::Format_RGB32);
        lienzo.fill(qRgb(c.destino[2], c.destino[1], c.destino[0]));
        QPainter p(&lienzo);
        ASSERT_TRUE(fuente.Render(&p, 0, 0, 0, 0, 0, 0, 0, 0, c.opacidad, true, true, nullptr, c.gris));
        p.end();
        const Pixel d = Leer(lienzo, 0, 0);
        EXPECT_EQ(Pixel({d[0], d[1], d[2], 255}), (Pixel{c.esperado[0], c.esperado[1], c.esperado[2], 255}));
    }
}

TEST(ImagenRender, Luminosidad) {
    struct Caso {
        Pixel fuente;
        float luz;
        Pixel esperado;
    };
    const Caso casos[] = {{{0, 0, 250, 255}, 50, {127, 127, 255, 255}},
                          {{0, 0, 90, 100}, 50, {50, 50, 100, 100}},
                          {{30, 60, 90, 100}, -100, {0, 0, 0, 100}},
                          {{30, 60, 90, 255}, 150, {30, 60, 90, 255}}};
    for (const Caso& c : casos) {
        c32bppDIB fuente, destino;
        Propia(fuente, 1, 1, c.fuente);
        Propia(destino, 1, 1);
        ASSERT_TRUE(fuente.Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, &destino, -1, c.luz));
        EXPECT_EQ(Leer(destino, 0, 0), c.esperado) << c.luz;
    }
}

TEST(ImagenRender, EscaladoEspejoYRecorte) {
    // Nearest-neighbour doubling of a 2-pixel row.
    c32bppDIB fila, destino;
    Propia(fila, 2, 1);
    Poner(fila, 0, 0, {1, 1, 1, 255});
    Poner(fila, 1, 0, {2, 2, 2, 255});
    Propia(destino, 4, 1);
    ASSERT_TRUE(fila.Render(nullptr, 0, 0, 4, 1, 0, 0, 0, 0, 100, true, true, &destino));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Leer(destino, x, 0)[0], x < 2 ? 1 : 2);

    // srcWidth -20: the rightmost 20 columns, mirrored and stretched to the width.
    c32bppDIB degradado, ancho;
    Propia(degradado, 40, 1);
    for (int x = 0; x < 40; ++x) Poner(degradado, x, 0, {uint8_t(x), 0, 0, 255});
    Propia(ancho, 40, 1);
    ASSERT_TRUE(degradado.Render(nullptr, 0, 0, 0, 0, 0, 0, -20, 0, 100, true, true, &ancho));
    for (int x = 0; x < 40; ++x) EXPECT_EQ(Leer(ancho, x, 0)[0], 39 - x / 2) << x;

    // A 30-pixel-wide draw at X = -10 blends columns 10 .. 29 at X = 0.
    c32bppDIB treinta;
    Propia(treinta, 30, 1);
    for (int x = 0; x < 30; ++x) Poner(treinta, x, 0, {uint8_t(x), 0, 0, 255});
    QImage lienzo(30, 1, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(0);
    QPainter p(&lienzo);
    ASSERT_TRUE(treinta.Render(&p, -10, 0));
    p.end();
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Leer(lienzo, x, 0)[0], x + 10);
    EXPECT_EQ(Leer(lienzo, 25, 0)[3], 0);

    // Centred on X: a 101-pixel width moves the left edge 50 pixels left.
    c32bppDIB centrado, lienzo2;
    Propia(centrado, 101, 1);
    Poner(centrado, 0, 0, {7, 7, 7, 255});
    Propia(lienzo2, 200, 1);
    ASSERT_TRUE(centrado.Render(nullptr, 60, 0, 0, 0, 0, 0, 0, 0, 100, true, true, &lienzo2, -1, 0, 0, true));
    EXPECT_EQ(Leer(lienzo2, 10, 0)[0], 7);
    EXPECT_EQ(Leer(lienzo2, 9, 0)[3], 0);
}

TEST(ImagenRender, AngulosEnterosDeVueltaCompletaNoGiran) {
    c32bppDIB fuente;
    Propia(fuente, 10, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) Poner(fuente, x, y, {uint8_t(x * 20), uint8_t(y * 10), 50, 255});
    auto dibujar = [&](float ángulo) {
        c32bppDIB d;
        Propia(d, 40, 40);
        EXPECT_TRUE(fuente.Render(nullptr, 15, 10, 0, 0, 0, 0, 0, 0, 100, true, true, &d, -1, 0, ángulo));
        return d.CopiaQImage();
    };
    const QImage recto = dibujar(0);
    EXPECT_EQ(dibujar(360), recto);
    EXPECT_EQ(dibujar(-720), recto);
    // Without the bridge 0.4 degrees rounds to 0: the picture lands unturned.
    EXPECT_EQ(dibujar(0.4f), recto);

    // 90 degrees: the 10 x 20 picture becomes 20 x 10 about the same centre,
    // its top-left corner at the top right.
    const QImage girada = dibujar(90);
    QRect caja;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (qAlpha(girada.pixel(x, y))) caja |= QRect(x, y, 1, 1);
    // The inverse mapping turns about a point half a pixel from the square's
    // centre, so the picture may sit a pixel off.
    EXPECT_NEAR(caja.width(), 20, 1);
    EXPECT_NEAR(caja.height(), 10, 1);
    EXPECT_NEAR(caja.center().x(), 20, 2);
    EXPECT_NEAR(caja.center().y(), 20, 2);
    const QRgb esquina = girada.pixel(caja.right(), caja.top());
    EXPECT_LE(qBlue(esquina), 20);   // x of the source near 0
    EXPECT_LE(qGreen(esquina), 20);  // y of the source near 0
}

TEST(ImagenRender, MotoresDeLaPlataforma) {
    // Default image: platform blending for plain draws, the bridge for the rest.
    c32bppDIB img;
    img.InitializeDIB(10, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) Poner(img, x, y, x < 5 ? Pixel{0, 0, 255, 255} : Pixel{255, 0, 0, 255});
    QImage lienzo(40, 40, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(0);
    {
        QPainter p(&lienzo);
        ASSERT_TRUE(img.Render(&p, 0, 0));
    }
    EXPECT_EQ(Leer(lienzo, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(Leer(lienzo, 9, 19), (Pixel{255, 0, 0, 255}));
    lienzo.fill(0);
    {
        QPainter p(&lienzo);
        ASSERT_TRUE(img.Render(&p, 0, 0, -20, 40));  // mirrored and scaled
    }
    EXPECT_EQ(Leer(lienzo, 1, 1)[0], 255);   // blue on the left now
    EXPECT_EQ(Leer(lienzo, 18, 38)[2], 255);
    lienzo.fill(0);
    {
        QPainter p(&lienzo);
        ASSERT_TRUE(img.Render(&p, 15, 10, 10, 20, 0, 0, 0, 0, 100, true, true, nullptr, -1, 0, 90));
    }
    QRect caja;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (qAlpha(lienzo.pixel(x, y)) > 128) caja |= QRect(x, y, 1, 1);
    EXPECT_NEAR(caja.width(), 20, 1);
    EXPECT_NEAR(caja.height(), 10, 1);
    // Turned clockwise: the red left half is now on top.
    EXPECT_GT(qRed(lienzo.pixel(caja.center().x(), caja.top() + 1)), 200);
    lienzo.fill(qRgb(255, 255, 255));
    {
        QPainter p(&lienzo);
        ASSERT_TRUE(img.Render(&p, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, nullptr, 0));  // grey
    }
    EXPECT_NEAR(qRed(lienzo.pixel(1, 1)), 76, 1);
    EXPECT_EQ(qRed(lienzo.pixel(1, 1)), qBlue(lienzo.pixel(1, 1)));
}

TEST(ImagenRender, CapaSobreCualquierPintorIgualQueEnLaImagen) {
    c32bppDIB fuente;
    Propia(fuente, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Poner(fuente, x, y, {uint8_t(x * 10), uint8_t(y * 10), 60, uint8_t(60 + x * 20)});
    QImage exacta(8, 8, QImage::Format_RGB32);
    exacta.fill(qRgb(200, 100, 50));
    QPixmap pixmap(8, 8);
    pixmap.fill(QColor(200, 100, 50));
    {
        QPainter p(&exacta);
        fuente.Render(&p, 0, 0, 0, 0, 0, 0, 0, 0, 70);
        QPainter q(&pixmap);
        fuente.Render(&q, 0, 0, 0, 0, 0, 0, 0, 0, 70);
    }
    const QImage capa = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(Leer(capa, x, y)[size_t(k)], Leer(exacta, x, y)[size_t(k)], 2);
}

TEST(ImagenRender, CopyImageTo) {
    c32bppDIB img;
    img.InitializeDIB(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) Poner(img, x, y, {uint8_t(x * 50), 0, 0, 255});
    img.SetDIBbits(Bytes(), true, true, false, false);  // refused: nothing changes
    std::unique_ptr<c32bppDIB> copia;
    img.CopyImageTo(copia);
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->CopiaQImage(), img.CopiaQImage());
    EXPECT_EQ(copia->ImageType(), img.ImageType());
    c32bppDIB* misma = copia.get();
    img.CopyImageTo(copia);
    EXPECT_EQ(copia.get(), misma);
    // Another size re-initialises the target; every engine fills it.
    for (bool puente : {true, false}) {
        img.isGDIplusEnabled(puente);
        img.CopyImageTo(copia, 8, 4);
        ASSERT_EQ(copia->width(), 8);
        ASSERT_EQ(copia->Height(), 4);
        // The bridge resamples smoothly: allow its rounding.
        EXPECT_NEAR(Leer(*copia, 7, 0)[0], 150, 3) << puente;
        EXPECT_NEAR(Leer(*copia, 0, 3)[0], 0, 3) << puente;
        // Mirrored: the last column comes first.
        img.CopyImageTo(copia, -4, 2);
        EXPECT_NEAR(Leer(*copia, 0, 0)[0], 150, 3) << puente;
        EXPECT_NEAR(Leer(*copia, 3, 1)[0], 0, 3) << puente;
    }
}

}  // namespace

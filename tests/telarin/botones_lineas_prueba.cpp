// A carriage return in a button's caption starts a new line, as a line feed does
// (the floor writes "name\ramount" on its tiles).
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(Boton2014Lineas, UnRetornoDeCarroParteElCaptionComoUnSaltoDeLinea) {
    plataforma::DiálogosDePrueba diálogos;
    auto dibujo = [](const QString& caption) {
        telarin::Boton2014 b;
        b.resize(120, 60);
        b.setCaption(caption);
        return b.grab().toImage();
    };
    const QImage salto = dibujo(QStringLiteral("MESA 1\n$ 0"));
    EXPECT_EQ(dibujo(QStringLiteral("MESA 1\r$ 0")), salto);
    EXPECT_EQ(dibujo(QStringLiteral("MESA 1\r\n$ 0")), salto);
    EXPECT_NE(dibujo(QStringLiteral("MESA 1 $ 0")), salto);
}

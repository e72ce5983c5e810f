#pragma once
// A panel's title bar shows each button whole: a button with a caption beside
// its picture (the "X" of an exit) is wide enough for both and stands inside
// the bar.
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace pruebas_barras {

inline void BotonesEnteros(const QWidget& ventana, const char* barra) {
    SCOPED_TRACE(barra);
    const auto* b = ventana.findChild<telarin::BarrT*>(QString::fromLatin1(barra));
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < b->CantidadBotones(); ++i) {
        const telarin::Boton2014* x = b->Botón(i);
        SCOPED_TRACE(i);
        EXPECT_GE(x->x(), 0);
        EXPECT_LE(x->geometry().right(), b->width() - 1);
        const int texto = x->Caption().trimmed().isEmpty() ? 0 : QFontMetrics(x->font()).horizontalAdvance(x->Caption());
        EXPECT_GE(x->width(), x->PictureNormal().width() + texto);
    }
}

}  // namespace pruebas_barras

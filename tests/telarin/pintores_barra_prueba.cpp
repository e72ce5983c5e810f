// The scroll-bar painter's look: a track that shows on a window's face and on
// white, and the two arrows of a bar alike in every state.
#include "soporte/imagenes_prueba.h"
#include "telarin/pintores/cscrollbardraw.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using telarin::cScrollbarDraw;

TEST(PintorBarra, LaPistaSeVeSobreLaCaraYSobreBlanco) {
    cScrollbarDraw pintor;
    for (short orientación : {telarin::oHorizontal, telarin::oVertical}) {
        for (QRgb fondo : {qRgb(240, 240, 240), qRgb(255, 255, 255)}) {
            SCOPED_TRACE(orientación);
            const bool h = orientación == telarin::oHorizontal;
            QImage barra(h ? 120 : 17, h ? 17 : 120, QImage::Format_RGB32);
            barra.fill(fondo);
            QPainter p(&barra);
            pintor.DibujarPista(p, orientación, 0, 0, 0, barra.width(), barra.height());
            p.end();
            const QRgb pista = barra.pixel(barra.width() / 2, barra.height() / 2);
            EXPECT_GE(pruebas::DistanciaColor(pista, fondo), 12);
        }
    }
}

TEST(PintorBarra, LasDosFlechasSonIgualesEnCadaEstado) {
    cScrollbarDraw pintor;
    QImage hoja(5 * 60, 40, QImage::Format_RGB32);
    hoja.fill(qRgb(240, 240, 240));
    QPainter ph(&hoja);
    for (short estado = 0; estado < 5; ++estado) {
        SCOPED_TRACE(estado);
        QImage barra(54, 17, QImage::Format_RGB32);
        barra.fill(Qt::white);
        QPainter p(&barra);
        pintor.DibujarPista(p, telarin::oHorizontal, 0, 0, 0, 54, 17);
        pintor.DibujarFlechaInicio(p, telarin::oHorizontal, estado, 0, 0, 18, 17);
        pintor.DibujarFlechaFin(p, telarin::oHorizontal, estado, 36, 0, 54, 17);
        p.end();
        ph.drawImage(estado * 60, 10, barra);
        // The end arrow is the start arrow seen in a mirror.
        const QImage inicio = barra.copy(0, 0, 18, 17);
        const QImage fin = barra.copy(36, 0, 18, 17);
        EXPECT_EQ(inicio.mirrored(true, false), fin);
        // The glyph reads on its face; a disabled one (state 4) is fainter.
        EXPECT_GT(pruebas::PíxelesDistintos(inicio, inicio.pixel(2, 8), estado == 4 ? 40 : 60), 8);
    }
    ph.end();
    ASSERT_TRUE(pruebas::GuardarImagen(hoja, QStringLiteral("barra_flechas.png")));
}

}  // namespace

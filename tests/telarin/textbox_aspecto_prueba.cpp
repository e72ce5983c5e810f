// How the text box looks: a disabled or locked box is told apart from one that
// takes typing.
#include "nucleo_sesion_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "textbox_formulario_prueba.h"
#include "telarin/textbox/textbox.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using plataforma::Valor;

// The text field's picture and its background: the colour of most of its pixels.
struct Vista {
    QImage imagen;
    QRgb fondo = 0;
};

Vista Ver(QWidget* campo) {
    Vista v;
    v.imagen = campo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> cuenta;
    for (int y = 0; y < v.imagen.height(); ++y)
        for (int x = 0; x < v.imagen.width(); ++x) ++cuenta[v.imagen.pixel(x, y)];
    int mayor = 0;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
        if (it.value() > mayor) mayor = it.value(), v.fondo = it.key();
    return v;
}

// The darkest pixel: the text's ink.
int Tinta(const QImage& imagen) {
    int mínimo = 255 * 3;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb p = imagen.pixel(x, y);
            mínimo = std::min(mínimo, qRed(p) + qGreen(p) + qBlue(p));
        }
    return mínimo;
}

TEST(TextBoxAspecto, ApagadaOBloqueadaSeVeDistintaDeLaActiva) {
    pruebas::SesiónLimpia sesión;
    struct {
        const char* nombre;
        bool activa, bloqueada;
    } casos[] = {{"activa", true, false}, {"apagada", false, false}, {"bloqueada", true, true}};
    std::vector<Vista> vistas;
    for (const auto& c : casos) {
        pruebas::FormularioCaja f(QSize(220, 100));
        f.caja->LlenarDatos(Valor(QStringLiteral("Mesa doce")), 0);
        f.caja->setEnabled(c.activa);
        f.caja->setLocked(c.bloqueada);
        vistas.push_back(Ver(f.caja->CampoTexto()));
    }
    QImage hoja(180, 30 * 3, QImage::Format_RGB32);
    hoja.fill(Qt::white);
    QPainter p(&hoja);
    for (std::size_t i = 0; i < vistas.size(); ++i) p.drawImage(10, 5 + int(i) * 30, vistas[i].imagen);
    p.end();
    ASSERT_TRUE(pruebas::GuardarImagen(hoja, QStringLiteral("caja_texto_estados.png")));

    const Vista& activa = vistas[0];
    EXPECT_LT(Tinta(activa.imagen), 150);  // dark text on the field's colour
    for (std::size_t i = 1; i < vistas.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        EXPECT_GT(pruebas::DistanciaColor(vistas[i].fondo, activa.fondo), 8);
        EXPECT_GT(Tinta(vistas[i].imagen), 200);  // the text in grey, not black
        // The grey text still reads on its face.
        EXPECT_GT(pruebas::PíxelesDistintos(vistas[i].imagen, vistas[i].fondo, 80), 10);
    }
}

}  // namespace

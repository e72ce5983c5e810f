// One translation of system colours for both control libraries, with the
// classic values, and strips whose captions read on their face under every
// ready-made theme.
#include "barras_ayudas_prueba.h"
#include "nucleo_sesion_prueba.h"
#include "lustrin/colores.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/botones/boton2014.h"
#include "telarin/temas/tema.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

using namespace telarin;

TEST(ColoresDelSistema, UnaSolaTraducciónConLosValoresClásicos) {
    // The indices the palette has no role for keep their classic values: none
    // is black by mistake, none is taken for the window's colour.
    struct {
        int índice;
        QRgb clásico;
    } casos[] = {
        {0, qRgb(200, 200, 200)},  {1, qRgb(0, 0, 0)},         {2, qRgb(153, 180, 209)}, {4, qRgb(240, 240, 240)},
        {12, qRgb(171, 171, 171)}, {19, qRgb(0, 0, 0)},        {26, qRgb(0, 102, 204)},  {27, qRgb(185, 209, 234)},
        {29, qRgb(0, 120, 215)},   {30, qRgb(240, 240, 240)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.índice);
        EXPECT_EQ(lustrin::ColorQt(0x80000000u | quint32(c.índice)).rgb(), c.clásico);
    }
    // The roles of the palette follow it.
    const QPalette p = QGuiApplication::palette();
    EXPECT_EQ(lustrin::ColorQt(lustrin::SistemaCaraBotón), p.color(QPalette::Button));
    EXPECT_EQ(lustrin::ColorQt(lustrin::SistemaTextoBotón), p.color(QPalette::ButtonText));
    // Both libraries answer the same for every index, and an index past the
    // table is black.
    for (int i = 0; i <= 31; ++i) EXPECT_EQ(ColorQt(ColorSistema(i)), lustrin::ColorQt(0x80000000u | quint32(i))) << i;
    EXPECT_EQ(lustrin::TranslateOleColor(0x80000020u), 0u);
    EXPECT_EQ(lustrin::TranslateOleColor(lustrin::Rgb(1, 2, 3) | 0x7F000000u), lustrin::Rgb(1, 2, 3));
}

// Writes the ready-made theme as the editor saves it.
void EscribirTema(int tema) {
    for (int i = 0; i < CantidadColoresTema; ++i)
        GuardarAjusteTema(QString::fromUtf16(ClavesColoresTema()[std::size_t(i)].clave),
                          TextoColor(ColoresTemaPredefinido(tema)[std::size_t(i)]));
}

// The colour of most of the picture's pixels.
QRgb ColorMayoritario(const QImage& imagen) {
    QHash<QRgb, int> cuenta;
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++cuenta[img.pixel(x, y)];
    QRgb mayor = 0;
    int n = 0;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
        if (it.value() > n) n = it.value(), mayor = it.key();
    return mayor;
}

TEST(ColoresDelSistema, ElRótuloDeCadaFranjaSeLeeEnCadaTema) {
    pruebas::SesiónLimpia sesión;
    const QStringList nombres = NombresTemasPredefinidos();
    const int estilos[] = {EstiloMenuSuperior, Wizar};
    QImage hoja(2 * 130 + 10, CantidadTemasPredefinidos * 40 + 10, QImage::Format_RGB32);
    hoja.fill(Qt::white);
    QPainter pintor(&hoja);
    for (int tema = 0; tema < CantidadTemasPredefinidos; ++tema) {
        EscribirTema(tema);
        for (int e = 0; e < 2; ++e) {
            SCOPED_TRACE(nombres[tema].toStdString() + " estilo " + std::to_string(estilos[e]));
            QWidget anfitrión;
            anfitrión.resize(400, 300);
            auto* franja = new MenuSuperior(&anfitrión);
            franja->resize(300, 200);
            anfitrión.show();
            franja->LeerPropiedades(pruebas_barras::Propiedades(
                {{"Estilo", estilos[e]}, {"PropiedadesBotones", QStringLiteral("Ventas|1000;Compras|1000;")}}));
            ASSERT_EQ(franja->CantidadBotonesCreados(), 2);
            Boton2014* otro = franja->Botón(1);  // not the current one
            const QImage imagen = otro->grab().toImage();
            pintor.drawImage(10 + e * 130, 10 + tema * 40, imagen);
            const QRgb cara = ColorMayoritario(imagen);
            // The caption's pixels stand out from the face.
            EXPECT_GT(pruebas::PíxelesDistintos(imagen, cara, 60, imagen.rect().adjusted(3, 3, -3, -3)), 15);
        }
    }
    pintor.end();
    ASSERT_TRUE(pruebas::GuardarImagen(hoja, QStringLiteral("franjas_temas.png")));
}

}  // namespace

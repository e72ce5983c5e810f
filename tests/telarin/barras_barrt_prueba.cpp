// The title bar: its buttons from the stored properties, Operación per button,
// the closing up of hidden buttons, the design members and dragging the host.
#include "barras_ayudas_prueba.h"
#include "nucleo_sesion_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/temas/tema.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>
#include <stdexcept>

using namespace telarin;
using namespace pruebas_barras;

namespace {

class BarraTítulo : public ::testing::Test {
protected:
    void SetUp() override {
        anfitrión_.resize(600, 400);
        barra_ = new BarrT(&anfitrión_);
        barra_->resize(500, 30);
        anfitrión_.show();
    }
    void Cargar(std::initializer_list<std::pair<const char*, QVariant>> pares) {
        barra_->LeerPropiedades(Propiedades(pares));
    }
    // The gap in twips between the right edge of button i+1 and the left edge of button i.
    double Hueco(int i) const {
        const Boton2014* a = barra_->Botón(i);
        const Boton2014* b = barra_->Botón(i + 1);
        return Tw(a->x()) - Tw(b->x() + b->width());
    }

    pruebas::SesiónLimpia sesión_;
    QWidget anfitrión_;
    BarrT* barra_ = nullptr;
};

TEST_F(BarraTítulo, UnaBarraNuevaTieneSóloElBotónCerrar) {
    Cargar({{"PropiedadesBotones", QStringLiteral("0")}});
    EXPECT_EQ(barra_->CantidadBotonesCreados(), 1);
    EXPECT_EQ(barra_->Botón(0)->Caption(), QStringLiteral("X"));
    QSignalSpy operación(barra_, &BarrT::Operacion);
    Clic(barra_->Botón(0));
    ASSERT_EQ(operación.count(), 1);
    EXPECT_EQ(operación[0][0].toInt(), 0);
}

TEST_F(BarraTítulo, CadaBotónRaiseOperaciónConSuÍndice) {
    QImage icono(16, 16, QImage::Format_RGB32);
    icono.fill(Qt::red);
    Cargar({{"CantidadBotones", 4},
            {"PropiedadesBotones", QStringLiteral("0|0|0|0;Cerrar|Grabar|Agregar|Borrar;X|G|+|-")},
            {"BotonIcon1", icono}});
    ASSERT_EQ(barra_->CantidadBotonesCreados(), 4);
    EXPECT_EQ(barra_->Botón(2)->Caption(), QStringLiteral("+"));
    EXPECT_EQ(barra_->Botón(1)->TextoAyuda(), QStringLiteral("Grabar"));
    EXPECT_EQ(barra_->Botón(1)->toolTip(), QStringLiteral("Grabar"));
    EXPECT_EQ(barra_->BotonIconPicture(1).pixel(0, 0), icono.pixel(0, 0));
    EXPECT_TRUE(barra_->BotonIconPicture(0).isNull());
    EXPECT_EQ(barra_->BotonIndex(), 3);
    QSignalSpy operación(barra_, &BarrT::Operacion);
    for (int i = 0; i < 4; ++i) Clic(barra_->Botón(i));
    ASSERT_EQ(operación.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(operación[i][0].toInt(), i);
}

TEST_F(BarraTítulo, LosBotonesSeAlineanALaDerechaConEl0ElÚltimo) {
    Cargar({{"CantidadBotones", 3}, {"PropiedadesBotones", QStringLiteral("0|0|0;;")}});
    // Narrower than its buttons: the title keeps 315 twips...
    barra_->resize(20, 30);
    EXPECT_EQ(barra_->LblTítulo()->width(), TwipsAPíxelesX(315));
    // ...and widened again, the buttons follow the new width.
    barra_->resize(450, 30);
    const Boton2014* b0 = barra_->Botón(0);
    EXPECT_TRUE(CercaTwips(Tw(barra_->width()) - Tw(b0->x() + b0->width()), 40));
    EXPECT_TRUE(CercaTwips(Hueco(0), 40));
    EXPECT_TRUE(CercaTwips(Hueco(1), 40));
    EXPECT_EQ(barra_->height(), TwipsAPíxelesY(400));
}

TEST_F(BarraTítulo, OcultarUnBotónCierraElHuecoYSigueOcultoTrasDistribuir) {
    Cargar({{"CantidadBotones", 5}, {"PropiedadesBotones", QStringLiteral("0|0|0|0|0;;")}});
    const int izquierda0 = barra_->Botón(0)->x();
    barra_->MostraOcultarBoton(3, 1);
    EXPECT_FALSE(barra_->Botón(3)->isVisible());
    EXPECT_EQ(barra_->Bandera(3), QStringLiteral("1"));
    // The shown buttons close up leftwards from button 0's place, no gaps.
    EXPECT_EQ(barra_->Botón(0)->x(), izquierda0);
    for (int i : {1, 2}) EXPECT_NEAR(barra_->Botón(i)->x() + barra_->Botón(i)->width(), barra_->Botón(i - 1)->x(), 1);
    EXPECT_NEAR(barra_->Botón(4)->x() + barra_->Botón(4)->width(), barra_->Botón(2)->x(), 1);
    barra_->MostraOcultarBoton(3, 0);
    EXPECT_TRUE(barra_->Botón(3)->isVisible());
    barra_->MostraOcultarBoton(3, 1);
    barra_->MostraOcultarBoton(1, 1);
    // A later layout (a resize, a property change) keeps the hidden buttons
    // hidden and closes the shown ones up with their gaps; the title reaches
    // up to the leftmost shown button.
    for (int paso = 0; paso < 2; ++paso) {
        SCOPED_TRACE(paso);
        if (paso == 0) barra_->resize(520, 30);
        else barra_->CambiarPropiedad(2, QStringLiteral("0"), QStringLiteral("Agregar"), QString());
        EXPECT_FALSE(barra_->Botón(3)->isVisible());
        EXPECT_FALSE(barra_->Botón(1)->isVisible());
        EXPECT_TRUE(barra_->Oculto(3));
        for (int i : {0, 2, 4}) EXPECT_TRUE(barra_->Botón(i)->isVisible());
        const auto hueco = [this](int a, int b) {
            return Tw(barra_->Botón(a)->x()) - Tw(barra_->Botón(b)->x() + barra_->Botón(b)->width());
        };
        EXPECT_TRUE(CercaTwips(hueco(0, 2), 40));
        EXPECT_TRUE(CercaTwips(hueco(2, 4), 40));
        EXPECT_LT(barra_->LblTítulo()->geometry().right(), barra_->Botón(4)->x());
    }
    barra_->MostraOcultarBoton(3, 0);
    barra_->resize(500, 30);
    EXPECT_TRUE(barra_->Botón(3)->isVisible());
    EXPECT_FALSE(barra_->Botón(1)->isVisible());
    EXPECT_THROW(barra_->MostraOcultarBoton(5, 0), std::out_of_range);
}

TEST_F(BarraTítulo, MiembrosDeDiseño) {
    Cargar({{"CantidadBotones", 2}, {"PropiedadesBotones", QStringLiteral("0")}});
    barra_->setBotonIndex(1);
    barra_->setBotonIndex(2);
    EXPECT_EQ(barra_->BotonIndex(), 1);
    // CambiarPropiedad rewrites the string with all three rows, one field per button.
    barra_->CambiarPropiedad(1, QStringLiteral("1"), QStringLiteral("Ayuda"), QStringLiteral("Y"));
    EXPECT_EQ(barra_->PropiedadesBotones(), QStringLiteral("0|1;|Ayuda;|Y"));
    EXPECT_EQ(barra_->DevolverPropiedad(1, 0), QStringLiteral("1"));
    EXPECT_EQ(barra_->DevolverPropiedad(1, 1), QStringLiteral("Ayuda"));
    EXPECT_EQ(barra_->DevolverPropiedad(1, 7), QStringLiteral("Y"));
    EXPECT_THROW(barra_->DevolverPropiedad(2, 0), std::out_of_range);
    // AgregarBoton copies button 0 with an empty caption; BorrarBoton removes the last.
    barra_->AgregarBoton();
    EXPECT_EQ(barra_->NBotones(), 3);
    EXPECT_EQ(barra_->Botón(2)->Caption(), QString());
    barra_->BorrarBoton();
    barra_->BorrarBoton();
    barra_->BorrarBoton();
    EXPECT_EQ(barra_->NBotones(), 0);
    EXPECT_EQ(barra_->CantidadBotonesCreados(), 1);
    barra_->BorrarBoton();
    EXPECT_EQ(barra_->NBotones(), 0);
    EXPECT_TRUE(barra_->Botón(0)->isVisible());
    // With no buttons, AgregarBoton makes button 0 the first: no second button.
    barra_->AgregarBoton();
    EXPECT_EQ(barra_->NBotones(), 1);
    EXPECT_EQ(barra_->CantidadBotonesCreados(), 1);
}

TEST_F(BarraTítulo, ElTemaTomaElColorDeLaConfiguraciónYRechazaLoQueNoEsByte) {
    GuardarAjusteTema(QStringLiteral("FondoTitulosGrid"), QStringLiteral("255"));
    barra_->setTema(QStringLiteral("1"));
    EXPECT_EQ(barra_->BackColor(), 255u);
    barra_->setTema(QStringLiteral("0"));
    EXPECT_EQ(barra_->BackColor(), 255u);
    EXPECT_THROW(barra_->setTema(QStringLiteral("abc")), std::invalid_argument);
    EXPECT_THROW(barra_->setTema(QStringLiteral("256")), std::invalid_argument);
}

// The title's white letters stay on dark bars; on a light bar (the design's
// bright green, the classic theme's silver, white) they turn dark, so the title
// reads.
TEST_F(BarraTítulo, ElTítuloSeLeeSobreElColorDeLaBarra) {
    struct Caso {
        const char* color;  // the theme's bar colour, as stored (BGR number)
        bool letraBlanca;
    } casos[] = {{"2353463", false}, {"12632256", false}, {"8388608", true}, {"32768", true}, {"16777215", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.color);
        GuardarAjusteTema(QStringLiteral("FondoTitulosGrid"), QString::fromLatin1(c.color));
        barra_->setTema(QStringLiteral("1"));
        barra_->setTítulo(QStringLiteral("PUNTO DE VENTA"));
        const QColor letra = barra_->LblTítulo()->palette().color(QPalette::WindowText);
        EXPECT_EQ(letra.lightness() > 200, c.letraBlanca) << letra.name().toStdString();
        const QImage img = barra_->grab().toImage();
        // Some pixel of the title's letters differs clearly from the bar.
        const QRect r = barra_->LblTítulo()->geometry();
        const QColor fondo = img.pixelColor(2, 2);
        int distintos = 0;
        for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
            for (int x = r.left(); x <= r.right() && x < img.width(); ++x)
                distintos += std::abs(qGray(img.pixel(x, y)) - qGray(fondo.rgb())) > 90;
        EXPECT_GT(distintos, 20);
    }
}

TEST_F(BarraTítulo, LasPropiedadesVanYVuelven) {
    Cargar({{"Título", QStringLiteral("FACTURA")},
            {"CantidadBotones", 2},
            {"PropiedadesBotones", QStringLiteral("0|1;Cerrar|;X|")}});
    lustrin::ConjuntoPropiedades p;
    barra_->EscribirPropiedades(p);
    EXPECT_FALSE(p.Contiene(QStringLiteral("Tema")));
    BarrT otra;
    otra.LeerPropiedades(p);
    EXPECT_EQ(otra.Título(), QStringLiteral("FACTURA"));
    EXPECT_EQ(otra.NBotones(), 2);
    EXPECT_EQ(otra.PropiedadesBotones(), QStringLiteral("0|1;Cerrar|;X|"));
    EXPECT_EQ(otra.Bandera(1), QStringLiteral("1"));
}

TEST_F(BarraTítulo, ArrastrarLaBarraOSuTítuloMueveLaVentana) {
    anfitrión_.move(100, 100);
    const QPoint inicio = anfitrión_.pos();
    Ratón(barra_, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Ratón(barra_, QEvent::MouseMove, {25, 15}, Qt::LeftButton);
    EXPECT_EQ(anfitrión_.pos(), inicio + QPoint(20, 10));
    // The point pressed stays the reference: the strip moved with the window.
    Ratón(barra_, QEvent::MouseMove, {15, 5}, Qt::LeftButton);
    EXPECT_EQ(anfitrión_.pos(), inicio + QPoint(30, 10));
    Ratón(barra_, QEvent::MouseButtonRelease, {15, 5}, Qt::NoButton, Qt::LeftButton);
    Ratón(barra_, QEvent::MouseMove, {50, 50}, Qt::NoButton);
    EXPECT_EQ(anfitrión_.pos(), inicio + QPoint(30, 10));
    // The title does not take the press: it belongs to the strip's drag.
    EXPECT_TRUE(barra_->LblTítulo()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace

// The floor tile: its looks and pictures, the persisted properties, the events
// of its surface, label and buttons, and the room layout.
#include "telarin/mesas/mesas.h"

#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/sesion.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using telarin::Boton2014;
using telarin::Mesas;

namespace {

QImage Liso(QColor c) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The null check makes two missing pictures count as different, so a picture that failed to load
// cannot pass as a match. Both sides are converted to one format, because an image read from a
// file may use another.
bool MismaImagen(const QImage& a, const QImage& b) {
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A temporary images folder for the session, put back afterwards.
struct CarpetaImágenes {
    QTemporaryDir dir;
    // Set when the members are initialised, before the constructor body replaces the path, so it
    // holds the folder to put back.
    QString anterior = telarin::Sesión().RutaImagenes;
    CarpetaImágenes() { telarin::Sesión().RutaImagenes = dir.path(); }
    ~CarpetaImágenes() { telarin::Sesión().RutaImagenes = anterior; }
    // A failed ASSERT leaves only this helper. The test is marked as failed but continues.
    void Poner(const QString& nombre, QColor c) { ASSERT_TRUE(Liso(c).save(dir.filePath(nombre), "BMP")); }
};

// The library's own pictures out of reach, put back afterwards.
struct SinImágenesPropias {
    // As above, the old root is read before the constructor body changes it.
    QString anterior = Mesas::RaízImagenesPropias();
    SinImágenesPropias() { Mesas::FijarRaízImagenesPropias(QStringLiteral(":/no/hay")); }
    ~SinImágenesPropias() { Mesas::FijarRaízImagenesPropias(anterior); }
};

}  // namespace

TEST(Mesas, PropiedadesGuardadasAusentesDanLosValoresPorDefectoYVuelvenIguales) {
    plataforma::DiálogosDePrueba diálogos;
    Mesas m;
    // A new tile starts with its own texts. Loading an empty set replaces them with the defaults
    // for absent properties, so "Mesa" becomes "Text1".
    EXPECT_EQ(m.Caption(), "Mesa");
    EXPECT_EQ(m.LblNombre()->text(), "Nombre Mesa");
    m.LeerPropiedades({});
    EXPECT_EQ(m.Caption(), "Text1");
    EXPECT_EQ(m.LblNombre()->text(), "Text1");
    EXPECT_EQ(m.BackColor(), 0x00D8E9ECu);
    EXPECT_EQ(m.ForeColor(), 0u);
    EXPECT_EQ(m.FontSize(), 8);

    m.setCurrentX(150);
    m.setNombreMesa(QStringLiteral("Terraza 4"));
    m.setBackColor(lustrin::Rgb(0, 200, 0));
    m.setFontSize(14);
    m.setIdRepartidor(QStringLiteral("17"));
    m.setTextoAyuda(QStringLiteral("Mesa 4"));
    // IdVendedor is set on purpose to prove that it is neither written nor restored.
    m.setIdVendedor(QStringLiteral("no se guarda"));
    lustrin::ConjuntoPropiedades p;
    m.EscribirPropiedades(p);
    // The exact names in this order, with CurrentY and ForeColor included although the test never
    // set them on this tile.
    EXPECT_EQ(p.Nombres(), (QStringList{"CurrentX", "CurrentY", "NombreMesa", "BackColor", "ForeColor", "FontSize",
                                        "IdRepartidor", "TextoAyuda"}));
    Mesas otra;
    otra.LeerPropiedades(p);
    EXPECT_EQ(otra.CurrentX(), 150.0f);
    // No Caption is stored. The loaded NombreMesa supplies both the caption and the name label.
    EXPECT_EQ(otra.Caption(), "Terraza 4");
    EXPECT_EQ(otra.LblNombre()->text(), "Terraza 4");
    EXPECT_EQ(otra.BackColor(), lustrin::Rgb(0, 200, 0));
    EXPECT_EQ(otra.FontSize(), 14);
    EXPECT_EQ(otra.IdRepartidor(), "17");
    EXPECT_EQ(otra.TextoAyuda(), "Mesa 4");
    EXPECT_EQ(otra.IdVendedor(), "");
    EXPECT_TRUE(diálogos->mensajes.empty());
}

// TextoAyuda is written before and after IdVendedor. If both shared one value, the last write
// would show up in IdVendedor.
TEST(Mesas, TextoAyudaEIdVendedorSonIndependientes) {
    Mesas m;
    m.setTextoAyuda(QStringLiteral("ayuda"));
    m.setIdVendedor(QStringLiteral("5"));
    m.setTextoAyuda(QStringLiteral("otra"));
    EXPECT_EQ(m.IdVendedor(), "5");
    EXPECT_EQ(m.TextoAyuda(), "otra");
}

TEST(Mesas, CadaAparienciaMuestraSusPartesYSuImagen) {
    plataforma::DiálogosDePrueba diálogos;
    const QImage exterior = Mesas::ImagenMesa(QStringLiteral("MesaExterior.bmp"));
    const QImage interior = Mesas::ImagenMesa(QStringLiteral("MesaInterior.bmp"));
    const QImage domicilio = Mesas::ImagenMesa(QStringLiteral("Domicilios.bmp"));
    const QImage habitación = Mesas::ImagenMesa(QStringLiteral("Habitacion.bmp"));
    ASSERT_FALSE(exterior.isNull());
    // If the two pictures were alike, the cases below could not tell outside from inside.
    ASSERT_FALSE(MismaImagen(exterior, interior));
    struct Caso {
        short estilo, swExt;
        int exteriorAntes;  // -1: not written before the look
        bool botón, etiqueta, info;
        QImage imagen;      // null: no picture on Cmd(0)
    };
    // In style 1 only the value 1 gives the outside picture: 2, -1 and 0 give the inside one, even
    // after MesaExterior was 1. Style 4 goes by the MesaExterior written earlier: 2 gives outside,
    // 0 gives inside, and if none was written there is no picture. Style 7 hides button, label and
    // information button alike.
    const std::vector<Caso> casos = {
        {0, 0, -1, false, true, false, {}},
        {1, 1, -1, true, false, false, exterior},
        {1, 2, -1, true, false, false, interior},
        {1, -1, -1, true, false, false, interior},
        {1, 0, 1, true, false, false, interior},
        {2, 1, -1, true, false, false, domicilio},
        {3, 0, -1, true, false, true, habitación},
        {4, 0, 2, true, false, false, exterior},
        {4, 0, -1, true, false, false, {}},
        {4, 0, 0, true, false, false, interior},
        {7, 0, -1, false, false, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "Apariencia(" << c.estilo << ", " << c.swExt << ") tras MesaExterior "
                                        << c.exteriorAntes);
        // isVisible is true only when the parents are shown too, so each tile gets a visible
        // window. The window owns the tile and deletes it.
        QWidget ventana;
        auto* m = new Mesas(&ventana);
        ventana.show();
        // The write is skipped for -1 and not replaced by 0, because style 4 treats a 0 that was
        // written differently from no value at all.
        if (c.exteriorAntes >= 0) m->setMesaExterior(static_cast<short>(c.exteriorAntes));
        m->Apariencia(c.estilo, c.swExt);
        EXPECT_EQ(m->Estilo(), c.estilo);
        EXPECT_EQ(m->Cmd(0)->isVisible(), c.botón);
        EXPECT_EQ(m->LblNombre()->isVisible(), c.etiqueta);
        // The information button is tested for null first, since looks other than the room one may
        // leave it uncreated.
        EXPECT_EQ(m->Cmd(1) != nullptr && m->Cmd(1)->isVisible(), c.info);
        if (c.imagen.isNull()) EXPECT_TRUE(m->Cmd(0)->PictureNormal().isNull());
        else EXPECT_TRUE(MismaImagen(m->Cmd(0)->PictureNormal(), c.imagen));
    }
    // MesaExterior takes any value but 0 as outside.
    for (short v : {short(1), short(2), short(-1)}) {
        Mesas m;
        m.setMesaExterior(v);
        EXPECT_EQ(m.MesaExterior(), v);
        EXPECT_TRUE(MismaImagen(m.Cmd(0)->PictureNormal(), exterior)) << v;
    }
    EXPECT_TRUE(diálogos->mensajes.empty());
}

TEST(Mesas, UnArchivoDeLaCarpetaDeImagenesGanaYLaFaltaDeAmbosSeAvisaUnaVez) {
    plataforma::DiálogosDePrueba diálogos;
    CarpetaImágenes carpeta;
    // Only the information picture is in the folder. Habitacion.bmp is in neither place once the
    // library's own root is moved away, so exactly one message is expected.
    carpeta.Poner(QStringLiteral("Inf_Habitacion.bmp"), QColor(200, 0, 0));
    SinImágenesPropias sinPropias;
    QWidget ventana;
    auto* m = new Mesas(&ventana);
    ventana.show();
    m->Apariencia(3, 0);
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_EQ(diálogos->mensajes[0].texto, "Falta imagenes " + carpeta.dir.path() + "/Habitacion.bmp");
    EXPECT_EQ(diálogos->mensajes[0].estilo, plataforma::Crítico);
    // The missing picture does not stop the look: both buttons are still shown.
    EXPECT_TRUE(m->Cmd(0)->isVisible());
    ASSERT_NE(m->Cmd(1), nullptr);
    EXPECT_TRUE(m->Cmd(1)->isVisible());
    EXPECT_TRUE(MismaImagen(m->Cmd(1)->PictureNormal(), Liso(QColor(200, 0, 0))));
    EXPECT_EQ(m->Cmd(1)->Caption(), "");

    // A second room look reuses the information button.
    Boton2014* info = m->Cmd(1);
    diálogos->Limpiar();
    // With the room picture now in the folder, the same look loads without a message, although the
    // library's own pictures are still out of reach.
    carpeta.Poner(QStringLiteral("Habitacion.bmp"), QColor(0, 0, 200));
    m->Apariencia(3, 0);
    EXPECT_EQ(m->Cmd(1), info);
    EXPECT_TRUE(diálogos->mensajes.empty());
    // Counting the child buttons shows that no second information button was created and left
    // behind.
    EXPECT_EQ(m->findChildren<Boton2014*>().size(), 2);
}

// The last character of the caption is dropped and ".bmp" added, so "Suite1" loads Suite.bmp and
// "Hab 2_b9" loads "Hab 2_b.bmp". This applies to style 3 alone. A caption that yields no plain
// file name in the folder keeps the room picture.
TEST(Mesas, ElCaptionDeUnaHabitacionSoloCargaNombresLlanosDeLaCarpetaDeImagenes) {
    plataforma::DiálogosDePrueba diálogos;
    CarpetaImágenes carpeta;
    carpeta.Poner(QStringLiteral("Suite.bmp"), QColor(0, 160, 0));
    carpeta.Poner(QStringLiteral("Hab 2_b.bmp"), QColor(0, 0, 160));
    QTemporaryDir fuera;
    // This file really exists. The absolute path in the cases, with its last character dropped and
    // ".bmp" added, names it exactly, and the room picture must stay all the same.
    ASSERT_TRUE(Liso(QColor(160, 0, 0)).save(fuera.filePath(QStringLiteral("x.bmp")), "BMP"));
    const QString salto = QStringLiteral("../") + QDir(carpeta.dir.path()).relativeFilePath(fuera.filePath("x"));
    struct Caso {
        short estilo;
        QString caption;
        QColor esperado;  // invalid: the room picture stays
    };
    const std::vector<Caso> casos = {
        {3, QStringLiteral("Suite1"), QColor(0, 160, 0)},
        {3, QStringLiteral("Hab 2_b9"), QColor(0, 0, 160)},
        {1, QStringLiteral("Suite1"), {}},
        {3, QStringLiteral("Suite"), {}},            // "Suit.bmp" does not exist
        {3, QStringLiteral(""), {}},
        {3, salto + QStringLiteral("1"), {}},        // leaves the folder
        {3, fuera.filePath(QStringLiteral("x")) + QStringLiteral("1"), {}},
        {3, QStringLiteral("..1"), {}},
        {3, QStringLiteral("$ 12.000\rSuite1"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caption.toStdString());
        Mesas m;
        m.Apariencia(c.estilo, 0);
        // Taken after the look is set and before the caption, so it is the picture that must
        // remain in the refused cases.
        const QImage antes = m.Cmd(0)->PictureNormal();
        m.setCaption(c.caption);
        // The text is kept as written whether or not a picture was loaded for it.
        EXPECT_EQ(m.Caption(), c.caption);
        if (c.esperado.isValid()) EXPECT_TRUE(MismaImagen(m.Cmd(0)->PictureNormal(), Liso(c.esperado)));
        else EXPECT_TRUE(MismaImagen(m.Cmd(0)->PictureNormal(), antes) || (antes.isNull() && m.Cmd(0)->PictureNormal().isNull()));
    }
    // A caption without a picture is not reported, unlike a missing room picture.
    EXPECT_TRUE(diálogos->mensajes.empty());
}

TEST(Mesas, LaHabitacionDivideElAltoYElBotonDeInformacionQueda) {
    plataforma::DiálogosDePrueba diálogos;
    QWidget ventana;
    auto* m = new Mesas(&ventana);
    m->resize(lustrin::TwipsAPíxeles(1500), lustrin::TwipsAPíxeles(1200));
    ventana.show();
    m->Apariencia(3, 0);
    EXPECT_EQ(m->Shape1Twips(), QRect(0, 0, 1480, 1200));
    // The button runs from 20 to 880, where the information button starts, and that one ends at
    // 1180 of the 1200 available. In the look without a room below, the same button is 1170 high.
    EXPECT_EQ(m->CmdTwips(0), QRect(20, 20, 1450, 860));
    EXPECT_EQ(m->CmdTwips(1), QRect(20, 880, 1460, 300));
    EXPECT_EQ(m->LblNombreTwips(), QRect(120, 840, 1320, 375));  // inside the shape
    // Kept in real pixels, to check that changing the look does not move the widget itself.
    const QRect infoPx = m->Cmd(1)->geometry();

    m->Apariencia(1, 1);
    EXPECT_EQ(m->CmdTwips(0), QRect(20, 20, 1450, 1170));
    // Leaving the room look does not hide the information button, so it lies over the taller main
    // button.
    EXPECT_TRUE(m->Cmd(1)->isVisible());
    EXPECT_EQ(m->Cmd(1)->geometry(), infoPx);
}

TEST(Mesas, EventosDeSuperficieEtiquetaYBotones) {
    plataforma::DiálogosDePrueba diálogos;
    QWidget ventana;
    ventana.resize(300, 300);
    auto* m = new Mesas(&ventana);
    m->resize(lustrin::TwipsAPíxeles(1500), lustrin::TwipsAPíxeles(1500));
    std::vector<std::string> eventos;
    auto ratón = [&](const char* n) {
        // The signal passes its arguments by reference, so the handler has the same parameter
        // types. It records the button and the coordinates cut to whole twips, and does not change
        // them.
        return [&eventos, n](short& b, short&, float& x, float& y) {
            eventos.push_back(std::string(n) + "(" + std::to_string(b) + "," + std::to_string(int(x)) + "," +
                              std::to_string(int(y)) + ")");
        };
    };
    QObject::connect(m, &Mesas::MouseDown, ratón("MouseDown"));
    QObject::connect(m, &Mesas::MouseUp, ratón("MouseUp"));
    QObject::connect(m, &Mesas::Click, [&] { eventos.push_back("Click"); });
    QObject::connect(m, &Mesas::InfMesa, [&] { eventos.push_back("InfMesa"); });
    QObject::connect(m, &Mesas::DblClick, [&] { eventos.push_back("DblClick"); });
    ventana.show();
    // The simulated mouse needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    // Arranging: the surface reports the mouse in twips, the label nothing but its double click.
    m->Apariencia(0, 0);
    const double tpp = lustrin::TwipsPorPíxel();
    QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(4, 4));
    // This single click on the label must leave no trace in the list of events.
    QTest::mouseClick(m->LblNombre(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseDClick(m->LblNombre(), Qt::LeftButton, {}, QPoint(2, 2));
    // The expected position is worked out from the screen's scale. With 15 twips per pixel, 4
    // pixels give "60".
    const std::string cuatro = std::to_string(int(4 * tpp));
    EXPECT_EQ(eventos, (std::vector<std::string>{"MouseDown(1," + cuatro + "," + cuatro + ")",
                                                 "MouseUp(1," + cuatro + "," + cuatro + ")", "DblClick"}));

    eventos.clear();
    m->Apariencia(3, 0);
    QTest::mouseClick(m->Cmd(0), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(m->Cmd(1), Qt::LeftButton, {}, QPoint(5, 5));
    // A simulated double click also sends ordinary presses and releases, which may add further
    // InfMesa events. For that reason only the first two events and the last one are checked by
    // position.
    QTest::mouseDClick(m->Cmd(1), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_GE(eventos.size(), 3u);
    EXPECT_EQ(eventos[0], "Click");
    EXPECT_EQ(eventos[1], "InfMesa");
    EXPECT_EQ(eventos.back(), "DblClick");
    // The presses on the information button must not count as clicks on the tile, so the one click
    // on the main button is the only one.
    EXPECT_EQ(std::count(eventos.begin(), eventos.end(), "Click"), 1);
}

TEST(Mesas, EscribirElValorPresenteNoRepinta) {
    plataforma::DiálogosDePrueba diálogos;
    QWidget ventana;
    auto* m = new Mesas(&ventana);
    ventana.show();
    m->Apariencia(1, 0);
    m->setBackColor(lustrin::Rgb(250, 200, 200));
    m->setForeColor(0);
    m->setCaption(QStringLiteral("$ 45.000\rMesa 3"));
    m->setFontSize(10);
    m->setToolTipText(QStringLiteral("Ana"));
    QCoreApplication::processEvents();  // the face is painted once, after the writes
    // The key of a QImage changes when the image is altered or replaced, so an equal key means
    // that the face was not painted again.
    const qint64 antes = m->Cmd(0)->Imagen().cacheKey();
    int avisos = 0;
    // Connected only now, so the first round of writes is not counted.
    QObject::connect(m, &Mesas::PropiedadCambiada, [&] { ++avisos; });
    m->setBackColor(lustrin::Rgb(250, 200, 200));
    m->setForeColor(0);
    m->setCaption(QStringLiteral("$ 45.000\rMesa 3"));
    m->setFontSize(10);
    m->setToolTipText(QStringLiteral("Ana"));
    EXPECT_EQ(m->Cmd(0)->Imagen().cacheKey(), antes);
    // Five values are written again but only four notices arrive, so one of these setters raises
    // none.
    EXPECT_EQ(avisos, 4);  // the writes still mark the control changed
    m->setCaption(QStringLiteral("$ 50.000\rMesa 3"));
    EXPECT_EQ(m->Cmd(0)->Imagen().cacheKey(), antes);  // not yet: one painting for all the writes
    // The new caption is painted when the events run, so several writes in a row cost a single
    // painting. Code that reads the image straight after a write still gets the old face.
    QCoreApplication::processEvents();
    EXPECT_NE(m->Cmd(0)->Imagen().cacheKey(), antes);
}

// The hover hyperlink label and its mouse tracker: hover look, leaving by
// pointer, by release after a drag and by the form's activation, the click
// sequence with the host's cancel and the address opening, and the text layout.
#include "lustrin/cmousetrack.h"
#include "lustrin/xplink.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using lustrin::XPLink;

namespace {

// Receives the addresses opened through the desktop for the scheme "prueba".
class Receptor : public QObject {
    Q_OBJECT
public:
    // Addresses are kept in order of arrival, so a test can check how many openings happened and
    // what each one carried.
    QList<QUrl> abiertas;
public slots:
    // QDesktopServices finds this slot by its name, given as the string "abrir", so renaming it or
    // moving it out of the slots section still compiles but no address arrives.
    void abrir(const QUrl& u) { abiertas << u; }
};

// A shown form with one link and counters for its enter and leave signals. The window is declared
// before the link because the link is built with it as parent; the window then owns the link and
// deletes it. The link covers x 20 to 159 and y 20 to 39 of the form.
struct Forma {
    QWidget ventana;
    XPLink* enlace = new XPLink(&ventana);
    int entradas = 0, salidas = 0;
    Forma() {
        ventana.resize(300, 120);
        enlace->setGeometry(20, 20, 140, 20);
        enlace->setCaption(QStringLiteral("Ver detalle"));
        QObject::connect(enlace, &XPLink::MouseEnter, [this] { ++entradas; });
        QObject::connect(enlace, &XPLink::MouseLeave, [this] { ++salidas; });
        ventana.show();
        // Showing a window completes asynchronously, so the wait has to come before the first
        // simulated pointer move.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // The pointer starts on the form, away from the link.
        QTest::mouseMove(&ventana, QPoint(250, 100));
    }
};

}  // namespace

// Hovering gives the font the underline that HoverUnderline asks for, and leaving puts back the
// one it had before; both values are tried.
TEST(XPLink, HoverSubrayaYSalirDevuelveElAspecto) {
    Forma f;
    // Starting from a font without underline means that the underline seen later can come only
    // from the hover.
    QFont sinSubrayar = f.enlace->font();
    sinSubrayar.setUnderline(false);
    f.enlace->setFont(sinSubrayar);
    QTest::mouseMove(f.enlace, QPoint(5, 5));
    EXPECT_EQ(f.entradas, 1);
    EXPECT_TRUE(f.enlace->PintadoComoHover());
    EXPECT_TRUE(f.enlace->font().underline());
    QTest::mouseMove(f.enlace, QPoint(8, 6));
    EXPECT_EQ(f.entradas, 1) << "one entry per hover";

    // A property change under the pointer repaints in ForeColor; the underline stays.
    f.enlace->setForeColor(lustrin::Rgb(0, 128, 0));
    EXPECT_FALSE(f.enlace->PintadoComoHover());
    EXPECT_TRUE(f.enlace->font().underline());

    QTest::mouseMove(&f.ventana, QPoint(250, 100));
    EXPECT_EQ(f.salidas, 1);
    EXPECT_FALSE(f.enlace->font().underline());
    EXPECT_FALSE(f.enlace->PintadoComoHover());

    // With HoverUnderline off an underlined font loses its underline while hovered.
    QFont subrayada = f.enlace->font();
    subrayada.setUnderline(true);
    f.enlace->setFont(subrayada);
    f.enlace->setHoverUnderline(false);
    QTest::mouseMove(f.enlace, QPoint(5, 5));
    EXPECT_FALSE(f.enlace->font().underline());
    QTest::mouseMove(&f.ventana, QPoint(250, 100));
    // The underline returns because the font had one before this hover; simply clearing it on exit
    // would fail here.
    EXPECT_TRUE(f.enlace->font().underline());
    EXPECT_EQ(f.entradas, 2);
    EXPECT_EQ(f.salidas, 2);
}

TEST(XPLink, ArrastreFueraTerminaSóloAlSoltar) {
    Forma f;
    QTest::mouseMove(f.enlace, QPoint(5, 5));
    QTest::mousePress(f.enlace, Qt::LeftButton, {}, QPoint(5, 5));
    // Positions are relative to the link, which is 140 by 20, so (200, 60) is outside it, at (220,
    // 80) on the form.
    QTest::mouseMove(f.enlace, QPoint(200, 60));  // still held: the press keeps the pointer
    EXPECT_EQ(f.salidas, 0);
    QTest::mouseRelease(f.enlace, Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(f.salidas, 1);
}

TEST(XPLink, CambioDeActivaciónDeLaFormaTerminaElHover) {
    Forma f;
    QTest::mouseMove(f.enlace, QPoint(5, 5));
    ASSERT_EQ(f.entradas, 1);
    // The event goes to the form and not to the link, and the pointer has not moved, so the leave
    // depends on the link reacting to what its parent window receives.
    QEvent desactivar(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&f.ventana, &desactivar);
    EXPECT_EQ(f.salidas, 1);
    // A release inside starts tracking again at once: a click does not end the hover.
    QTest::mouseMove(f.enlace, QPoint(6, 5));
    QTest::mouseClick(f.enlace, Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(f.salidas, 1);
}

// Click comes first and lets the host cancel; after that an address, if there is one, is opened
// and AfterClick reports the outcome.
TEST(XPLink, SecuenciaDeClic) {
    Receptor receptor;
    QDesktopServices::setUrlHandler(QStringLiteral("prueba"), &receptor, "abrir");
    Forma f;
    // The error starts at -1 so that the 0 expected later can come only from AfterClick.
    int clics = 0, después = 0, err = -1;
    bool cancelar = false;
    // Cancel is a reference, so the value assigned here travels back to the link and decides
    // whether the address is opened.
    QObject::connect(f.enlace, &XPLink::Click, [&](bool& Cancel) {
        ++clics;
        Cancel = cancelar;
    });
    QObject::connect(f.enlace, &XPLink::AfterClick, [&](int& Err) {
        ++después;
        err = Err;
    });

    // No address: Click only.
    QTest::mouseClick(f.enlace, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(después, 0);

    f.enlace->setURL(QStringLiteral("prueba:factura/7"));
    QTest::mouseClick(f.enlace, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 2);
    EXPECT_EQ(después, 1);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(receptor.abiertas.size(), 1);
    EXPECT_EQ(receptor.abiertas[0].toString(), QStringLiteral("prueba:factura/7"));

    cancelar = true;
    QTest::mouseClick(f.enlace, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 3);
    // The cancelled click was counted by Click, but AfterClick and the list of opened addresses
    // both stay at 1.
    EXPECT_EQ(después, 1);
    EXPECT_EQ(receptor.abiertas.size(), 1);

    // Space and Enter with the focus run the same sequence.
    cancelar = false;
    QTest::keyClick(f.enlace, Qt::Key_Space);
    QTest::keyClick(f.enlace, Qt::Key_Return);
    // Each key adds one click and one opening: clicks go from 3 to 5 and addresses from 1 to 3.
    EXPECT_EQ(clics, 5);
    EXPECT_EQ(receptor.abiertas.size(), 3);

    // A right click is no click.
    QTest::mouseClick(f.enlace, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 5);
    // Handlers are registered for the whole process, so this one is removed before its local
    // receiver goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("prueba"));
}

TEST(XPLink, TamañoAutomáticoConMargenDeFoco) {
    Forma f;
    f.enlace->setFocusRectangle(true);
    f.enlace->setAutoSize(true);
    const QFontMetrics fm(f.enlace->font());
    // The focus rectangle adds 4 pixels to each dimension of the text.
    EXPECT_EQ(f.enlace->width(), fm.horizontalAdvance(QStringLiteral("Ver detalle")) + 4);
    EXPECT_EQ(f.enlace->height(), fm.height() + 4);
    f.enlace->setFocusRectangle(false);
    f.enlace->setCaption(QStringLiteral("Otro"));
    // The new caption resizes the link without another setAutoSize call, and the 4 pixels are gone
    // along with the focus rectangle.
    EXPECT_EQ(f.enlace->width(), fm.horizontalAdvance(QStringLiteral("Otro")));
}

// Reading an empty set gives every property its default, and writing afterwards shows those
// defaults under their stored names.
TEST(XPLink, PropiedadesGuardadasConSusDefectos) {
    XPLink enlace;
    lustrin::ConjuntoPropiedades vacío;
    enlace.LeerPropiedades(vacío);
    lustrin::ConjuntoPropiedades p;
    enlace.EscribirPropiedades(p);
    // The lists are compared in order, so the position of each name counts as well as its
    // presence.
    EXPECT_EQ(p.Nombres(), (QStringList{"AutoSize", "BackColor", "Caption", "Enabled", "FocusRectangle", "ForeColor",
                                        "Font", "HoverColor", "HoverUnderline", "URL"}));
    // The fallbacks passed to Leer differ from the expected values here and below, so a property
    // that was not written fails the check.
    EXPECT_EQ(p.Leer(QStringLiteral("BackColor"), 0u), 0x8000000Fu);
    EXPECT_EQ(p.Leer(QStringLiteral("ForeColor"), 0u), 0x00FF0000u);
    EXPECT_EQ(p.Leer(QStringLiteral("HoverColor"), 0u), 0x00FF0000u);
    EXPECT_TRUE(p.Leer(QStringLiteral("FocusRectangle"), false));
    EXPECT_TRUE(p.Leer(QStringLiteral("HoverUnderline"), false));
    EXPECT_EQ(p.Leer(QStringLiteral("Font"), QFont()).pointSize(), 8);

    // A new control in a designer differs in its focus rectangle.
    enlace.IniciarPropiedades(QStringLiteral("XPLink1"));
    EXPECT_FALSE(enlace.FocusRectangle());
    EXPECT_EQ(enlace.Caption(), QStringLiteral("XPLink1"));
}

TEST(cMouseTrack, MétodosYAdhesión) {
    lustrin::cMouseTrack t;
    // With no window attached the method is still recorded and tracking can still be requested; a
    // negative method becomes 0.
    t.AttachMouseTracking(nullptr, 2);
    EXPECT_EQ(t.Method(), 2);
    t.StartMouseTracking();
    EXPECT_TRUE(t.Tracking());
    t.AttachMouseTracking(nullptr, -1);
    EXPECT_EQ(t.Method(), 0);

    QWidget padre;
    QWidget hijo(&padre);
    t.AttachMouseTracking(&hijo, 2);
    // Attaching to a child window also registers on its parent, each with its own count, and
    // detaching has to bring both back to 0.
    EXPECT_EQ(lustrin::GSubclass::LeerPropiedad(&hijo, lustrin::GSubclass::NombreCuenta(&hijo)), 3);
    EXPECT_EQ(lustrin::GSubclass::LeerPropiedad(&padre, lustrin::GSubclass::NombreCuenta(&padre)), 2);
    t.DetachMouseTracking();
    EXPECT_EQ(lustrin::GSubclass::LeerPropiedad(&hijo, lustrin::GSubclass::NombreCuenta(&hijo)), 0);
    EXPECT_EQ(lustrin::GSubclass::LeerPropiedad(&padre, lustrin::GSubclass::NombreCuenta(&padre)), 0);
}

TEST(cMouseTrack, MétodoDeLaPlataformaInformaReposoYSalida) {
    QWidget w;
    lustrin::cMouseTrack t;
    int reposos = 0, salidas = 0;
    float x = -1, y = -1;
    QObject::connect(&t, &lustrin::cMouseTrack::MouseHover, [&](int, int, float px, float py) {
        ++reposos;
        x = px;
        y = py;
    });
    QObject::connect(&t, &lustrin::cMouseTrack::MouseLeave, [&] { ++salidas; });
    t.AttachMouseTracking(&w, 0);
    // Local and global positions differ, (7, 3) against (107, 103), so the checks below prove that
    // the hover signal carries the local one.
    QHelpEvent reposo(QEvent::ToolTip, QPoint(7, 3), QPoint(107, 103));
    QEvent salida(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &reposo);
    EXPECT_EQ(reposos, 0) << "nothing was asked for";
    t.StartMouseTracking();
    QCoreApplication::sendEvent(&w, &reposo);
    EXPECT_EQ(reposos, 1);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 3.0f);
    // A request is used up by the first report, whether rest or leave, so StartMouseTracking is
    // needed again before the next one.
    EXPECT_FALSE(t.Tracking());
    QCoreApplication::sendEvent(&w, &salida);
    EXPECT_EQ(salidas, 0) << "the rest report ended the request";
    t.StartMouseTracking();
    QCoreApplication::sendEvent(&w, &salida);
    EXPECT_EQ(salidas, 1);
}

#include "xplink_prueba.moc"

// The self-drawn window frame around a small demonstration window: geometry
// and hit codes for every border style, caption buttons, moving and sizing,
// the system menu, the menu bar's layout and keyboard, host callbacks, and
// pictures of the frame.
#include "telarin/marco/dibujo_marco.h"
#include "telarin/marco/llamadas_marco.h"
#include "telarin/marco/ventana_propia.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <source_location>
#include <stdexcept>

using telarin::clsCustomWndow;
using telarin::clsFrameControl;
using telarin::clsMenuBarControl;
using telarin::CustomWindowCalls;
namespace marco = telarin::marco;

namespace {

// A window a host would frame: a menu bar (three menus, the third a command
// of its own), a text box filling the client area.
struct Anfitrion {
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    QMenuBar* barra = nullptr;
    QMenu* archivo = nullptr;
    QMenu* editar = nullptr;
    QAction* ayuda = nullptr;
    QLineEdit* texto = nullptr;
    int ayudas = 0;

    explicit Anfitrion(bool conMenu = true, const QString& tercero = QStringLiteral("Ay&uda")) {
        ventana->setWindowTitle(QStringLiteral("Caja principal"));
        auto* capa = new QVBoxLayout(ventana.get());
        capa->setContentsMargins(0, 0, 0, 0);
        if (conMenu) {
            barra = new QMenuBar(ventana.get());
            archivo = barra->addMenu(QStringLiteral("&Archivo"));
            archivo->addAction(QStringLiteral("&Nuevo"));
            QMenu* sub = archivo->addMenu(QStringLiteral("&Exportar"));
            sub->addAction(QStringLiteral("PDF"));
            archivo->addAction(QStringLiteral("&Salir"));
            editar = barra->addMenu(QStringLiteral("&Editar"));
            editar->addAction(QStringLiteral("&Copiar"));
            editar->addAction(QStringLiteral("&Pegar"));
            ayuda = barra->addAction(tercero);
            QObject::connect(ayuda, &QAction::triggered, [this] { ++ayudas; });
            capa->setMenuBar(barra);
        }
        texto = new QLineEdit(ventana.get());
        capa->addWidget(texto);
        capa->addStretch();
        ventana->resize(400, 260);
    }
};

QString RutaPng(const QString& nombre) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(nombre);
}

QPoint Centro(const QRect& r) { return r.center(); }

// How far a colour is from another, channel by channel.
int Distancia(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

int Contar(const QImage& img, const QRect& r, const QColor& c, int tolerancia = 40) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Distancia(img.pixelColor(x, y), c) <= tolerancia) ++n;
    return n;
}

void Esperar(const std::function<bool()>& f, std::source_location donde = std::source_location::current()) {
    EXPECT_TRUE(QTest::qWaitFor(f, 2000)) << "esperado en la línea " << donde.line();
}

}  // namespace

TEST(MarcoVentana, MetricasFijasYBotonesDeTituloAunConFuenteGrande) {
    Anfitrion a;
    clsCustomWndow fachada;
    QFont grande(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    fachada.setFont_TBar(grande);
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    ASSERT_EQ(m->CaptionHeight(), 21);
    // The client keeps the size the window had under its own frame.
    EXPECT_EQ(m->RectCliente().size(), QSize(400, 260));
    EXPECT_EQ(m->Bordes(), QMargins(4, 4, 4, 4));
    EXPECT_EQ(fachada.SizingHandle(), 9);
    const auto& b = m->Botones();
    const QRect t = m->RectTitulo();
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(b[size_t(i)].rect->size(), QSize(28, 15)) << i;
    EXPECT_EQ(b[1].rect->right(), t.right() - 3);             // close 3 px from the end
    EXPECT_EQ(b[1].rect->left() - b[2].rect->left(), 29);     // then maximise
    EXPECT_EQ(b[2].rect->left() - b[3].rect->left(), 29);     // then minimise
    EXPECT_EQ(b[0].rect->size(), QSize(19, 19));              // the icon box
    EXPECT_EQ(b[0].rect->left(), t.left() + 1);
    EXPECT_EQ(QFontInfo(fachada.Font_TBar()).pointSize(), 20);
    // The host's menu bar is taken into the frame and given back at the end.
    EXPECT_TRUE(a.barra->isHidden());
    EXPECT_EQ(clsCustomWndow::IsSubclassed(a.ventana.get()), QVariant(true));
    EXPECT_FALSE(clsCustomWndow::IsSubclassed(nullptr).isValid());
    fachada.EndCustomWindow();
    EXPECT_FALSE(a.barra->isHidden());
    EXPECT_EQ(clsCustomWndow::IsSubclassed(a.ventana.get()), QVariant(false));
    EXPECT_FALSE(a.ventana->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(a.ventana->size(), QSize(400, 260));
    EXPECT_EQ(a.ventana->contentsMargins(), QMargins());
}

TEST(MarcoVentana, FachadaOtraVentanaYAjustesQueVuelven) {
    Anfitrion a, b;
    clsCustomWndow fachada;
    fachada.setCenteredCaption(true);
    fachada.setAlwaysActive(true, true);
    EXPECT_TRUE(fachada.AlwaysActive(true));
    EXPECT_FALSE(fachada.AlwaysActive(false));
    fachada.BeginCustomWindow(a.texto);  // a control, not a form
    EXPECT_EQ(fachada.Marco()->Ventana(), nullptr);
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    // A second form: the first gets its own frame back.
    fachada.BeginCustomWindow(b.ventana.get());
    EXPECT_EQ(clsCustomWndow::IsSubclassed(a.ventana.get()), QVariant(false));
    EXPECT_FALSE(a.ventana->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(a.barra->isHidden());
    EXPECT_EQ(clsCustomWndow::IsSubclassed(b.ventana.get()), QVariant(true));
    EXPECT_TRUE(fachada.CenteredCaption());
    fachada.EndCustomWindow();
    EXPECT_FALSE(fachada.CenteredCaption());
    EXPECT_FALSE(fachada.AlwaysActive(true));
}

TEST(MarcoVentana, GolpesPorZonaEnCadaEstiloDeBorde) {
    struct Caso { int estilo; int borde; int zona; };
    // Style 0: the border the window's own style gives (sizable: 4 px).
    const Caso casos[] = {{0, 4, 9}, {1, 1, 6}, {2, 2, 7}, {3, 3, 8}, {4, 4, 9}, {5, 8, 10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        Anfitrion a;
        clsCustomWndow fachada;
        if (c.estilo) fachada.setBorderStyle(c.estilo);
        fachada.BeginCustomWindow(a.ventana.get());
        a.ventana->show();
        clsFrameControl* m = fachada.Marco();
        ASSERT_EQ(m->Bordes().left(), c.borde);
        ASSERT_EQ(fachada.SizingHandle(), c.zona);
        const int W = a.ventana->width(), H = a.ventana->height();
        const auto& b = m->Botones();
        const QRect t = m->RectTitulo();
        const QRect barra = m->RectBarraMenu();
        ASSERT_EQ(t.height() > 0, c.estilo != 1);  // style 1 has no caption
        struct Punto { QPoint p; int codigo; const char* que; };
        std::vector<Punto> puntos = {
            {{0, 0}, clsFrameControl::HTTOPLEFT, "top-left"},
            {{W - 1, 0}, clsFrameControl::HTTOPRIGHT, "top-right"},
            {{0, H - 1}, clsFrameControl::HTBOTTOMLEFT, "bottom-left"},
            {{W - 1, H - 1}, clsFrameControl::HTBOTTOMRIGHT, "bottom-right"},
            {{0, H / 2}, clsFrameControl::HTLEFT, "left edge"},
            {{W - 1, H / 2}, clsFrameControl::HTRIGHT, "right edge"},
            {{W / 2, H - 1}, clsFrameControl::HTBOTTOM, "bottom edge"},
            {{W / 2, 0}, clsFrameControl::HTTOP, "top edge"},
            // The sizing zone reaches into the client box as far as the zone is wide.
            {{c.zona - 1, H / 2}, clsFrameControl::HTLEFT, "inner left zone"},
            {{c.zona, H / 2}, clsFrameControl::HTCLIENT, "just inside the client"},
            {{W / 2, H - c.zona}, clsFrameControl::HTBOTTOM, "inner bottom zone"},
            {{W / 2, H - c.zona - 1}, clsFrameControl::HTCLIENT, "client above the bottom zone"},
            {{W / 2, H / 2}, clsFrameControl::HTCLIENT, "client"},
            {{barra.right() - 2, barra.center().y()}, clsFrameControl::HTCAPTION, "empty menu bar"},
            {{m->Barra()->Items()[1].rect.center() + barra.topLeft()}, clsFrameControl::HTMENU, "menu item"},
        };
        if (c.estilo != 1) {
            puntos.push_back({{t.center().x() - 40, t.center().y()}, clsFrameControl::HTCAPTION, "caption"});
            puntos.push_back({Centro(*b[1].rect), clsFrameControl::HTCLOSE, "close"});
            puntos.push_back({Centro(*b[2].rect), clsFrameControl::HTMAXBUTTON, "maximise"});
            puntos.push_back({Centro(*b[3].rect), clsFrameControl::HTMINBUTTON, "minimise"});
            puntos.push_back({Centro(*b[0].rect), clsFrameControl::HTSYSMENU, "icon"});
        }
        for (const Punto& p : puntos)
            EXPECT_EQ(m->HitTest(p.p), p.codigo) << p.que << " at " << p.p.x() << "," << p.p.y();
    }
}

TEST(MarcoVentana, BotonesDesactivadosOcultosYMaximizada) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    const QRect cerrar = *m->Botones()[1].rect, maximizar = *m->Botones()[2].rect;
    fachada.setEnableTBarBtns(2, false);
    EXPECT_FALSE(fachada.EnableTBarBtns(2));
    EXPECT_TRUE(fachada.EnableTBarBtns(6));
    EXPECT_FALSE(fachada.EnableTBarBtns(65));
    // Disabled and kept in place: no hit code, drawn greyed; the menu item greyed.
    EXPECT_EQ(*m->Botones()[1].rect, cerrar);
    EXPECT_EQ(m->HitTest(cerrar.center()), clsFrameControl::HTNOWHERE);
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, cerrar.center());
    EXPECT_TRUE(a.ventana->isVisible());
    EXPECT_FALSE(m->MenuSistema()->findChild<QAction*>(QStringLiteral("cerrar"))->isEnabled());
    // Hidden: maximise and minimise move right by one button.
    fachada.setHideDisabledButtons(true);
    EXPECT_FALSE(m->Botones()[1].rect.has_value());
    EXPECT_EQ(*m->Botones()[2].rect, cerrar);
    EXPECT_EQ(m->Botones()[3].rect->left(), maximizar.left());
    fachada.setEnableTBarBtns(2, true);
    EXPECT_TRUE(m->MenuSistema()->findChild<QAction*>(QStringLiteral("cerrar"))->isEnabled());
    // Border style: invalid values and the style in force change nothing.
    const int antes = fachada.BorderStyle();
    for (int e : {0, 6, antes}) {
        fachada.setBorderStyle(e);
        EXPECT_EQ(fachada.BorderStyle(), antes);
    }
    // Maximise button: maximised, no sizing zones; the caption no longer moves it.
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, m->Botones()[2].rect->center());
    Esperar([&] { return a.ventana->isMaximized(); });
    EXPECT_EQ(m->HitTest({0, a.ventana->height() / 2}), clsFrameControl::HTNOWHERE);
    EXPECT_FALSE(m->MenuSistema()->findChild<QAction*>(QStringLiteral("maximizar"))->isEnabled());
    EXPECT_TRUE(m->MenuSistema()->findChild<QAction*>(QStringLiteral("restaurar"))->isEnabled());
    // Double-click on the caption restores it.
    QTest::mouseDClick(a.ventana.get(), Qt::LeftButton, {}, m->RectTitulo().center() - QPoint(40, 0));
    Esperar([&] { return !a.ventana->isMaximized(); });
    // Close button, pressed and released over it, closes the window.
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, m->Botones()[1].rect->center());
    EXPECT_FALSE(a.ventana->isVisible());
}

TEST(MarcoVentana, BotonPresionadoSigueAlRatonYSoltarFueraNoHaceNada) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    const QRect cerrar = *m->Botones()[1].rect;
    QTest::mousePress(a.ventana.get(), Qt::LeftButton, {}, cerrar.center());
    EXPECT_EQ(m->Botones()[1].estado, 2);
    QTest::mouseMove(a.ventana.get(), m->RectTitulo().center());
    EXPECT_EQ(m->Botones()[1].estado, 0);
    QTest::mouseMove(a.ventana.get(), cerrar.center());
    EXPECT_EQ(m->Botones()[1].estado, 2);
    QTest::mouseMove(a.ventana.get(), m->RectTitulo().center());
    QTest::mouseRelease(a.ventana.get(), Qt::LeftButton, {}, m->RectTitulo().center());
    EXPECT_TRUE(a.ventana->isVisible());
    EXPECT_EQ(m->DragState(), 0);
}

TEST(MarcoVentana, MoverYDimensionarConElRaton) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->move(100, 100);
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    // Moving by the caption (by hand where the window system does not do it).
    const QPoint pos = a.ventana->pos();
    const QPoint agarre = m->RectTitulo().center() - QPoint(60, 0);
    QTest::mousePress(a.ventana.get(), Qt::LeftButton, {}, agarre);
    // Without a window system that moves windows (offscreen) the frame moves it.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        ASSERT_EQ(m->DragState(), 1); }
    if (m->DragState() == 1) {
        QTest::mouseMove(a.ventana.get(), agarre + QPoint(50, 30));
        QTest::mouseRelease(a.ventana.get(), Qt::LeftButton, {}, agarre);
        EXPECT_EQ(a.ventana->pos(), pos + QPoint(50, 30));
    }
    // Sizing by the bottom-right corner; the width stops at the smallest size
    // while the height goes on following.
    const QSize tam = a.ventana->size();
    const QPoint esquina(tam.width() - 2, tam.height() - 2);
    QTest::mousePress(a.ventana.get(), Qt::LeftButton, {}, esquina);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        ASSERT_EQ(m->DragState(), 2); }
    if (m->DragState() == 2) {
        QTest::mouseMove(a.ventana.get(), esquina + QPoint(30, 20));
        EXPECT_EQ(a.ventana->size(), tam + QSize(30, 20));
        const QPoint ahora(a.ventana->width() - 2, a.ventana->height() - 2);
        QTest::mouseMove(a.ventana.get(), ahora + QPoint(-1000, 10));
        EXPECT_EQ(a.ventana->height(), tam.height() + 30);
        EXPECT_EQ(a.ventana->width(), tam.width() + 30);
        QTest::mouseRelease(a.ventana.get(), Qt::LeftButton, {}, ahora);
        EXPECT_EQ(m->DragState(), 0);
        // The client follows the window.
        EXPECT_EQ(m->RectCliente().width(), a.ventana->width() - 8);
    }
}

TEST(MarcoVentana, MenuDeSistemaEnElIconoYConClicDerecho) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, m->Botones()[0].rect->center());
    Esperar([&] { return m->MenuSistema()->isVisible(); });
    m->MenuSistema()->hide();
    // Right-click on the caption shows it at the cursor; on the border nothing.
    QTest::mouseClick(a.ventana.get(), Qt::RightButton, {}, m->RectTitulo().center());
    Esperar([&] { return m->MenuSistema()->isVisible(); });
    m->MenuSistema()->hide();
    QTest::mouseClick(a.ventana.get(), Qt::RightButton, {}, QPoint(1, a.ventana->height() / 2));
    EXPECT_FALSE(m->MenuSistema()->isVisible());
    // Alt+Space shows it at the icon.
    QApplication::setActiveWindow(a.ventana.get());
    a.texto->setFocus();
    QTest::keyClick(a.texto, Qt::Key_Space, Qt::AltModifier);
    Esperar([&] { return m->MenuSistema()->isVisible(); });
    EXPECT_EQ(m->MenuSistema()->pos(), a.ventana->mapToGlobal(m->Botones()[0].rect->bottomLeft() + QPoint(0, 1)));
    m->MenuSistema()->hide();
    // A double click on the icon closes the window.
    QTest::mouseDClick(a.ventana.get(), Qt::LeftButton, {}, m->Botones()[0].rect->center());
    EXPECT_FALSE(a.ventana->isVisible());
    a.ventana->show();
    // Close from the system menu closes the window.
    m->MenuSistema()->findChild<QAction*>(QStringLiteral("cerrar"))->trigger();
    EXPECT_FALSE(a.ventana->isVisible());
}

TEST(MarcoVentana, BarraDeMenuEnFilasQueSeParten) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsMenuBarControl* b = fachada.Marco()->Barra();
    const QFontMetrics fm(b->Font());
    ASSERT_EQ(b->Items().size(), 3u);
    int x = 0;
    for (const auto& el : b->Items()) {
        const QSize t = fm.size(Qt::TextShowMnemonic, el.texto);
        EXPECT_EQ(el.rect, QRect(x, 0, t.width() + 12, t.height() + 6)) << el.texto.toStdString();
        x += t.width() + 12;
    }
    const int fila = b->Items()[0].rect.height();
    EXPECT_EQ(fachada.Marco()->RectBarraMenu().height(), fila);
    // A width that cuts the third item moves it to a second row at x 0.
    const int ancho = b->Items()[2].rect.left() + b->Items()[2].rect.width() / 2;
    a.ventana->resize(ancho + 8, a.ventana->height());
    ASSERT_EQ(b->Items()[2].rect.topLeft(), QPoint(0, fila));
    EXPECT_EQ(fachada.Marco()->RectBarraMenu().height(), 2 * fila);
    // The client box starts below the bar.
    EXPECT_EQ(fachada.Marco()->RectCliente().top(), fachada.Marco()->RectBarraMenu().bottom() + 1);
    EXPECT_EQ(b->MenuItemFromPoint(b->Items()[0].rect.right() + 1, 2), 2);  // right edge: the next item
}

TEST(MarcoVentana, TecladoDeLaBarraDeMenu) {
    // Each case: the keys, then the item highlighted, whether keyboard mode is
    // on and which menu is open.
    enum Abierto { Ninguno, Archivo, Editar };
    struct Caso {
        const char* nombre;
        std::function<void(QWidget*)> teclas;
        int hot;
        bool teclado;
        Abierto abierto;
    };
    auto alt = [](QWidget* w) {
        QTest::keyPress(w, Qt::Key_Alt);
        QTest::keyRelease(w, Qt::Key_Alt);
    };
    const Caso casos[] = {
        {"Alt alone", alt, 0, true, Ninguno},
        {"F10", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10); }, 0, true, Ninguno},
        {"Alt Right", [&](QWidget* w) { alt(w); QTest::keyClick(w, Qt::Key_Right); }, 1, true, Ninguno},
        {"Alt Right Right Right wraps",
         [&](QWidget* w) { alt(w); for (int i = 0; i < 3; ++i) QTest::keyClick(w, Qt::Key_Right); }, 0, true, Ninguno},
        {"Alt Left wraps", [&](QWidget* w) { alt(w); QTest::keyClick(w, Qt::Key_Left); }, 2, true, Ninguno},
        {"Alt Esc", [&](QWidget* w) { alt(w); QTest::keyClick(w, Qt::Key_Escape); }, -2, false, Ninguno},
        {"Alt Alt", [&](QWidget* w) { alt(w); alt(w); }, -2, false, Ninguno},
        {"Alt Down opens", [&](QWidget* w) { alt(w); QTest::keyClick(w, Qt::Key_Down); }, 0, true, Archivo},
        {"Alt Right Enter opens", [&](QWidget* w) { alt(w); QTest::keyClick(w, Qt::Key_Right); QTest::keyClick(w, Qt::Key_Return); }, 1, true, Editar},
        {"Alt+E opens", [](QWidget* w) { QTest::keyClick(w, Qt::Key_E, Qt::AltModifier); }, 1, true, Editar},
        {"Alt then mnemonic e", [&](QWidget* w) { alt(w); QTest::keyClick(w, Qt::Key_E); }, 1, true, Ninguno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Anfitrion a;
        clsCustomWndow fachada;
        fachada.BeginCustomWindow(a.ventana.get());
        a.ventana->show();
        QApplication::setActiveWindow(a.ventana.get());
        a.texto->setFocus();
        c.teclas(a.texto);
        clsMenuBarControl* b = fachada.Marco()->Barra();
        QMenu* esperado = c.abierto == Archivo ? a.archivo : c.abierto == Editar ? a.editar : nullptr;
        if (esperado) {
            Esperar([&] { return esperado->isVisible(); });
            EXPECT_EQ(b->MenuAbierto(), esperado);
            EXPECT_EQ(b->HotItem(), c.hot);
            EXPECT_TRUE(b->TrackFlags() & clsMenuBarControl::Presionado);
            esperado->hide();
            Esperar([&] { return !b->TrackingState(); });
        } else {
            EXPECT_EQ(b->HotItem(), c.hot);
            EXPECT_EQ(b->TrackingState(), c.teclado);
            EXPECT_EQ(bool(b->TrackFlags() & clsMenuBarControl::ModoTeclado), c.teclado);
        }
        EXPECT_TRUE(a.texto->text().isEmpty());
    }
}

TEST(MarcoVentana, MenuAbiertoIzquierdaDerechaYEscape) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    QApplication::setActiveWindow(a.ventana.get());
    a.texto->setFocus();
    clsMenuBarControl* b = fachada.Marco()->Barra();
    QTest::keyClick(a.texto, Qt::Key_A, Qt::AltModifier);
    Esperar([&] { return a.archivo->isVisible(); });
    // The first entry is selected; Right on a plain entry opens the next menu.
    EXPECT_EQ(a.archivo->activeAction(), a.archivo->actions().first());
    QTest::keyClick(a.archivo, Qt::Key_Right);
    Esperar([&] { return a.editar->isVisible(); });
    EXPECT_EQ(b->HotItem(), 1);
    // Left goes back; Esc returns to keyboard mode on the same item.
    QTest::keyClick(a.editar, Qt::Key_Left);
    Esperar([&] { return a.archivo->isVisible(); });
    QTest::keyClick(a.archivo, Qt::Key_Escape);
    Esperar([&] { return !a.archivo->isVisible() && (b->TrackFlags() & clsMenuBarControl::ModoTeclado); });
    EXPECT_EQ(b->HotItem(), 0);
    // Right on an entry with a submenu opens the submenu and leaves the bar alone.
    QTest::keyClick(a.texto, Qt::Key_Down);
    Esperar([&] { return a.archivo->isVisible(); });
    QTest::keyClick(a.archivo, Qt::Key_Down);
    QTest::keyClick(a.archivo, Qt::Key_Down);
    ASSERT_TRUE(a.archivo->activeAction() && a.archivo->activeAction()->menu());
    QTest::keyClick(a.archivo, Qt::Key_Right);
    Esperar([&] { return a.archivo->activeAction()->menu()->isVisible(); });
    EXPECT_EQ(b->HotItem(), 0);
    // Close the submenu before its menu, and wait until no popup is left to
    // take the next keys: under load the window system closes them late.
    a.archivo->activeAction()->menu()->hide();
    a.archivo->hide();
    Esperar([&] { return !b->TrackingState() && !QApplication::activePopupWidget(); });
    QApplication::setActiveWindow(a.ventana.get());
    a.texto->setFocus();
    // Left past the first menu, with the icon shown, opens the system menu.
    QTest::keyClick(a.texto, Qt::Key_A, Qt::AltModifier);
    Esperar([&] { return a.archivo->isVisible(); });
    QTest::keyClick(a.archivo, Qt::Key_Left);
    Esperar([&] { return fachada.Marco()->MenuSistema()->isVisible(); });
    EXPECT_FALSE(a.archivo->isVisible());
    fachada.Marco()->MenuSistema()->hide();
}

TEST(MarcoVentana, MnemonicosCompartidosComandosYTeclasAjenas) {
    Anfitrion a(true, QStringLiteral("&Ayuda"));
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    QApplication::setActiveWindow(a.ventana.get());
    a.texto->setFocus();
    clsMenuBarControl* b = fachada.Marco()->Barra();
    EXPECT_EQ(b->Mnemonics(), QStringLiteral("aea"));
    // A shared letter: keyboard mode on the first, then the letter cycles.
    QTest::keyClick(a.texto, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(b->HotItem(), 0);
    EXPECT_TRUE(b->TrackFlags() & clsMenuBarControl::ModoTeclado);
    QTest::keyClick(a.texto, Qt::Key_A);
    EXPECT_EQ(b->HotItem(), 2);
    QTest::keyClick(a.texto, Qt::Key_A);
    EXPECT_EQ(b->HotItem(), 0);
    // Enter on the command item runs it and leaves the bar.
    QTest::keyClick(a.texto, Qt::Key_Left);
    QTest::keyClick(a.texto, Qt::Key_Return);
    EXPECT_EQ(a.ayudas, 1);
    EXPECT_FALSE(b->TrackingState());
    // A letter that is no mnemonic ends keyboard mode and reaches the text box.
    QTest::keyClick(a.texto, Qt::Key_F10);
    QTest::keyClick(a.texto, Qt::Key_X);
    EXPECT_FALSE(b->TrackingState());
    EXPECT_EQ(a.texto->text(), QStringLiteral("x"));
    // A doubled ampersand is no mnemonic.
    a.ayuda->setText(QStringLiteral("Guardar && salir"));
    a.ventana->resize(a.ventana->width() + 1, a.ventana->height());
    EXPECT_EQ(b->Mnemonics().at(2), QChar(0));
    // A click on a command item runs it.
    const QRect barra = fachada.Marco()->RectBarraMenu();
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, b->Items()[2].rect.center() + barra.topLeft());
    EXPECT_EQ(a.ayudas, 2);
}

namespace {

struct Llamadas : CustomWindowCalls {
    int titulo = 0, bordes = 0, menu = 0, botones = 0;
    bool lanzar = false;
    QStringList clics;
    void UserDrawnTitleBar(QPainter&, int, int, bool, bool& m) override {
        ++titulo;
        if (lanzar) throw std::runtime_error("host fault");
        (void)m;
    }
    void UserDrawnBorder(QPainter&, const QRect&, bool, bool&) override {
        ++bordes;
        if (lanzar) throw 7;
    }
    void UserDrawnMenuBar(QPainter& p, int cx, int cy, bool, bool& m) override {
        ++menu;
        p.fillRect(0, 0, cx, cy, QColor(250, 240, 200));
        m = true;
        if (lanzar) throw std::runtime_error("after drawing");
    }
    void UserDrawnButton(const QString& id, int, QPainter& p, const QRect& r, bool, bool& m) override {
        ++botones;
        if (id == QLatin1String("1")) {
            p.fillRect(r, QColor(200, 0, 0));
            m = true;
        }
    }
    void BeforeDrawCaption(QPainter&, QString& t, int, int) override { t = t.toUpper(); }
    void UserButtonClick(const QString& id) override { clics << id; }
};

QImage Captura(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(MarcoVentana, LlamadasDelAnfitrionYErroresIgnorados) {
    Anfitrion a;
    Llamadas ll;
    clsCustomWndow fachada;
    fachada.AddTitleBarButton(QStringLiteral("ayuda"));
    fachada.AddTitleBarButton(QStringLiteral(" notas"), 0);  // goes first
    fachada.BeginCustomWindow(a.ventana.get(), &ll);
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    QImage img = Captura(a.ventana.get());
    img.save(RutaPng(QStringLiteral("marco_llamadas.png")));
    EXPECT_GT(ll.titulo, 0);
    EXPECT_GT(ll.bordes, 0);
    EXPECT_EQ(ll.botones, 3);
    // Close drawn by the host; maximise still by the frame (button face).
    const QRect cerrar = *m->Botones()[1].rect, maximizar = *m->Botones()[2].rect;
    EXPECT_EQ(img.pixelColor(cerrar.center()), QColor(200, 0, 0));
    EXPECT_EQ(img.pixelColor(maximizar.topLeft() + QPoint(3, 2)).rgb(), marco::ColorDeSistema(marco::kSisCaraBoton).rgb());
    // The menu bar background is the host's.
    EXPECT_EQ(img.pixelColor(m->RectBarraMenu().bottomRight() - QPoint(2, 2)), QColor(250, 240, 200));
    // Two paints at the same size and state draw the bar background once.
    const int antes = ll.menu;
    Captura(a.ventana.get());
    EXPECT_EQ(ll.menu, antes);
    // Added buttons: the first added is record 4, hit 34; a click reports the trimmed id.
    ASSERT_EQ(m->Botones()[4].id, QStringLiteral(" notas    "));
    const QPoint notas = m->Botones()[4].rect->center();
    EXPECT_EQ(m->HitTest(notas), 34);
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, notas);
    EXPECT_EQ(ll.clics, QStringList{QStringLiteral("notas")});
    // A host that throws: the frame still paints its gradient and border.
    ll.lanzar = true;
    fachada.Marco()->GetMenuBar()->ForceMenuBarRepaint();
    img = Captura(a.ventana.get());
    img.save(RutaPng(QStringLiteral("marco_llamadas_error.png")));
    const QRect t = m->RectTitulo();
    EXPECT_GT(Contar(img, QRect(t.left() + 25, t.top() + 2, 40, t.height() - 4),
                     marco::ColorDeSistema(a.ventana->isActiveWindow() ? marco::kSisTituloActivo
                                                                       : marco::kSisTituloInactivo), 60), 20);
    EXPECT_EQ(img.pixelColor(m->RectBarraMenu().bottomRight() - QPoint(2, 2)), QColor(250, 240, 200));
    EXPECT_NE(img.pixelColor(0, a.ventana->height() / 2), QColor(0, 0, 0));
}

TEST(MarcoVentana, RegionDelAnfitrionYSalidaDeDimensionarConError) {
    struct Forma : CustomWindowCalls {
        int finales = 0;
        void OnCreateRegion(QRegion& r, const QSize& t) override { r = QRegion(QRect(QPoint(), t), QRegion::Ellipse); }
        void EnterExitSizing(bool empieza, bool&) override {
            if (!empieza) {
                ++finales;
                throw std::runtime_error("host fault");
            }
        }
    } forma;
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get(), &forma);
    a.ventana->show();
    a.ventana->resize(500, 300);
    // The window takes the host's shape at every size change.
    EXPECT_EQ(a.ventana->mask(), QRegion(QRect(QPoint(), a.ventana->size()), QRegion::Ellipse));
    // A sizing drag whose end callback throws: the frame ends its sizing state itself.
    clsFrameControl* m = fachada.Marco();
    const QPoint borde(a.ventana->width() - 1, a.ventana->height() / 2);
    QTest::mousePress(a.ventana.get(), Qt::LeftButton, {}, borde);
    QTest::mouseRelease(a.ventana.get(), Qt::LeftButton, {}, borde);
    EXPECT_EQ(forma.finales, 1);
    EXPECT_EQ(m->DragState(), 0);
}

TEST(MarcoVentana, ElRatonSobreOtroElementoCambiaDeMenu) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    clsMenuBarControl* b = m->Barra();
    const QPoint archivo = b->Items()[0].rect.center() + m->RectBarraMenu().topLeft();
    QTest::mouseClick(a.ventana.get(), Qt::LeftButton, {}, archivo);
    Esperar([&] { return a.archivo->isVisible(); });
    const QPoint editar = a.ventana->mapToGlobal(b->Items()[1].rect.center() + m->RectBarraMenu().topLeft());
    // Two steps: a move to where the cursor already is carries no movement.
    QTest::mouseMove(a.archivo, a.archivo->mapFromGlobal(editar) + QPoint(0, 1));
    QTest::mouseMove(a.archivo, a.archivo->mapFromGlobal(editar));
    Esperar([&] { return a.editar->isVisible(); });
    EXPECT_EQ(b->HotItem(), 1);
    // A click on the open item closes its menu.
    QTest::mouseClick(a.editar, Qt::LeftButton, {}, a.editar->mapFromGlobal(editar));
    Esperar([&] { return !a.editar->isVisible() && !b->TrackingState(); });
}

TEST(MarcoVentana, AyudasDeDibujo) {
    EXPECT_EQ(marco::HiWordSigned(int32_t(0xFFFF0000u)), -1);
    EXPECT_EQ(marco::LoWordSigned(0x00008000), -32768);
    EXPECT_EQ(uint32_t(marco::MakeLong(-1, 2)), 0x0002FFFFu);
    EXPECT_EQ(uint32_t(marco::MakeLong(5, 1)), 0x00010005u);
    EXPECT_EQ(marco::ColorDeSistema(0x00FF0000u), QColor(0, 0, 255));
    EXPECT_EQ(marco::ColorDeSistema(marco::kSisCaraBoton), QApplication::palette().color(QPalette::Button));
    // Gradients: 1-pixel lines by default, 9-pixel bands with step 5, and
    // 1-pixel lines again when the span is narrower than a band.
    QImage img(40, 10, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_EQ(marco::DibujarDegradado(0x000000FFu, 0x00FF0000u, p, 0, 0, 40, 10, 0), 41);  // both ends drawn
    EXPECT_EQ(marco::DibujarDegradado(0x000000FFu, 0x00FF0000u, p, 0, 0, 40, 10, 5), 6);
    EXPECT_EQ(marco::DibujarDegradado(0x000000FFu, 0x00FF0000u, p, 0, 0, 5, 10, 5), 6);
    p.end();
    QImage uno(1, 4, QImage::Format_RGB32);
    QPainter q(&uno);
    EXPECT_EQ(marco::DibujarDegradado(0x0000FF00u, 0x0000FF00u, q, 0, 0, 0, 4, 0), 1);
    q.end();
    EXPECT_EQ(uno.pixelColor(0, 2), QColor(0, 255, 0));
}

namespace {

// A framed window's picture: the caption's text in its colour over the
// gradient, the buttons on the button face, and the border around.
void ComprobarMarco(const QImage& img, clsFrameControl* m, bool activa) {
    const QRect t = m->RectTitulo();
    const QColor texto = marco::ColorDeSistema(activa ? marco::kSisTextoTitulo : marco::kSisTextoTituloInactivo);
    const QColor inicio = marco::ColorDeSistema(activa ? marco::kSisTituloActivo : marco::kSisTituloInactivo);
    if (m->SetVerticalCaption(false, false)) {
        EXPECT_GT(Contar(img, QRect(t.left(), t.bottom() - 160, t.width(), 140), texto, 30), 15);
        EXPECT_GT(Contar(img, QRect(t.left(), t.bottom() - 22, t.width(), 2), inicio, 60), 3);
    } else {
        EXPECT_GT(Contar(img, QRect(t.left() + 22, t.top(), 140, t.height()), texto, 30), 15);
        EXPECT_GT(Contar(img, QRect(t.left() + 21, t.top() + 1, 2, t.height() - 2), inicio, 30), 3);
    }
    for (int i = 1; i <= 3; ++i) {
        const QRect b = *m->Botones()[size_t(i)].rect;
        EXPECT_EQ(img.pixelColor(b.left() + 2, b.top() + 2).rgb(), marco::ColorDeSistema(marco::kSisCaraBoton).rgb()) << i;
        EXPECT_GT(Contar(img, b.adjusted(3, 3, -3, -3), marco::ColorDeSistema(marco::kSisTextoMenu), 60), 4) << i;
    }
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1).rgb(), marco::ColorDeSistema(0x80000015u).rgb());
}

}  // namespace

TEST(MarcoVentana, ImagenesDeCadaEstiloActivaEInactiva) {
    for (int estilo = 2; estilo <= 5; ++estilo) {
        for (bool activa : {true, false}) {
            SCOPED_TRACE(estilo * 10 + activa);
            Anfitrion a;
            a.texto->setText(QStringLiteral("Mesa 12 · cuenta abierta"));
            clsCustomWndow fachada;
            fachada.setBorderStyle(estilo);
            fachada.setCenteredCaption(estilo == 3);
            fachada.BeginCustomWindow(a.ventana.get());
            a.ventana->show();
            // Active drawn by keep-active; inactive while another window is active.
            QWidget otra;
            if (activa) {
                fachada.setAlwaysActive(true, true);
            } else {
                otra.show();
                QApplication::setActiveWindow(&otra);
                Esperar([&] { return !a.ventana->isActiveWindow(); });
            }
            const QImage img = Captura(a.ventana.get());
            img.save(RutaPng(QStringLiteral("marco_estilo%1_%2.png").arg(estilo).arg(activa ? "activa" : "inactiva")));
            ComprobarMarco(img, fachada.Marco(), activa);
        }
    }
}

TEST(MarcoVentana, ImagenTituloVerticalYBarraAbierta) {
    {
        Anfitrion a(false);
        clsCustomWndow fachada;
        fachada.setVerticalCaption(true);
        fachada.setAlwaysActive(true, true);
        fachada.BeginCustomWindow(a.ventana.get());
        a.ventana->show();
        clsFrameControl* m = fachada.Marco();
        // Along the left edge: buttons from the top, the icon at the bottom.
        EXPECT_EQ(m->RectTitulo().width(), 21);
        EXPECT_LT(m->Botones()[1].rect->top(), m->Botones()[2].rect->top());
        EXPECT_GT(m->Botones()[0].rect->top(), m->Botones()[3].rect->bottom());
        EXPECT_EQ(m->RectCliente().size(), QSize(400, 260));
        const QImage img = Captura(a.ventana.get());
        img.save(RutaPng(QStringLiteral("marco_titulo_vertical.png")));
        ComprobarMarco(img, m, true);
        // The buttons stand across the bar and fit it: both raised edges show.
        for (int i = 1; i <= 3; ++i) {
            const QRect b = *m->Botones()[size_t(i)].rect;
            EXPECT_EQ(b.size(), QSize(clsFrameControl::kAltoBoton, clsFrameControl::kAnchoBoton)) << i;
            EXPECT_TRUE(m->RectTitulo().contains(b)) << i;
            EXPECT_EQ(img.pixelColor(b.left(), b.center().y()).rgb(), marco::ColorDeSistema(0x80000014u).rgb()) << i;
            EXPECT_EQ(img.pixelColor(b.right() - 1, b.center().y()).rgb(), marco::ColorDeSistema(0x80000015u).rgb()) << i;
        }
    }
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.setAlwaysActive(true, true);
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    QApplication::setActiveWindow(a.ventana.get());
    a.texto->setFocus();
    QTest::keyClick(a.texto, Qt::Key_A, Qt::AltModifier);
    Esperar([&] { return a.archivo->isVisible(); });
    // The window with the open menu drawn where it sits.
    QImage img = Captura(a.ventana.get());
    const QImage menu = a.archivo->grab().toImage();
    const QPoint donde = a.ventana->mapFromGlobal(a.archivo->pos());
    QImage todo(std::max(img.width(), donde.x() + menu.width()), std::max(img.height(), donde.y() + menu.height()),
                QImage::Format_RGB32);
    todo.fill(Qt::white);
    QPainter p(&todo);
    p.drawImage(0, 0, img);
    p.drawImage(donde, menu);
    p.end();
    todo.save(RutaPng(QStringLiteral("marco_menu_abierto.png")));
    clsMenuBarControl* b = fachada.Marco()->Barra();
    const QRect item = b->Items()[0].rect.translated(fachada.Marco()->RectBarraMenu().topLeft());
    // The menu opens at the item's bottom-left corner; the item is shown pressed.
    EXPECT_EQ(donde, item.bottomLeft() + QPoint(0, 1));
    EXPECT_EQ(img.pixelColor(item.left() + 1, item.bottom() - 1).rgb(), marco::ColorDeSistema(0x8000000Eu).rgb());
    EXPECT_GT(Contar(img, item.adjusted(3, 3, -3, -3), marco::ColorDeSistema(marco::kSisTextoMenu), 60), 10);
    a.archivo->hide();
}

// A command item of the bar is shown pressed while the button is held, and
// runs once when the button comes up over the bar's items; released
// elsewhere, nothing runs and the bar goes back to idle.
TEST(MarcoVentana, ComandoDeLaBarraCorreAlSoltarSobreElYNoFuera) {
    Anfitrion a;
    clsCustomWndow fachada;
    fachada.setAlwaysActive(true, true);
    fachada.BeginCustomWindow(a.ventana.get());
    a.ventana->show();
    clsMenuBarControl* b = fachada.Marco()->Barra();
    const QRect ayuda = b->Items()[2].rect.translated(fachada.Marco()->RectBarraMenu().topLeft());
    const QPoint fuera = a.texto->geometry().center();
    QTest::mousePress(a.ventana.get(), Qt::LeftButton, {}, ayuda.center());
    EXPECT_EQ(a.ayudas, 0);
    EXPECT_EQ(b->HotItem(), 2);
    EXPECT_TRUE(b->TrackFlags() & clsMenuBarControl::Presionado);
    const QImage img = Captura(a.ventana.get());
    img.save(RutaPng(QStringLiteral("marco_comando_presionado.png")));
    // Sunken: the dark edge on top and left, the caption moved in.
    EXPECT_EQ(img.pixelColor(ayuda.left() + 1, ayuda.top() + 3).rgb(), marco::ColorDeSistema(0x80000010u).rgb());
    EXPECT_GT(Contar(img, ayuda.adjusted(3, 3, -3, -3), marco::ColorDeSistema(marco::kSisTextoMenu), 60), 10);
    QTest::mouseMove(a.ventana.get(), fuera);
    QTest::mouseRelease(a.ventana.get(), Qt::LeftButton, {}, fuera);
    EXPECT_EQ(a.ayudas, 0);
    EXPECT_FALSE(b->TrackingState());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mousePress(a.ventana.get(), Qt::LeftButton, {}, ayuda.center());
    QTest::mouseRelease(a.ventana.get(), Qt::LeftButton, {}, ayuda.center());
    EXPECT_EQ(a.ayudas, 1);
    EXPECT_FALSE(b->TrackingState());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Refresh makes the bar rebuild its background (the host draws it again); the
// bar draws only inside the region the frame gives it.
TEST(MarcoVentana, RefreshYRegionDeLaVentana) {
    Anfitrion a;
    Llamadas llamadas;
    clsCustomWndow fachada;
    fachada.setAlwaysActive(true, true);
    fachada.BeginCustomWindow(a.ventana.get(), &llamadas);
    a.ventana->show();
    clsFrameControl* m = fachada.Marco();
    Captura(a.ventana.get());
    const int antes = m->Barra()->LlamadasFondo();
    Captura(a.ventana.get());
    EXPECT_EQ(m->Barra()->LlamadasFondo(), antes) << "a repaint alone keeps the background";
    fachada.Refresh();
    Captura(a.ventana.get());
    EXPECT_EQ(m->Barra()->LlamadasFondo(), antes + 1);

    const QMargins bo = m->Bordes();
    const QRect interior(bo.left(), bo.top(), a.ventana->width() - bo.left() - bo.right(),
                         a.ventana->height() - bo.top() - bo.bottom());
    QRegion región;
    emit m->Barra()->GetWindowRegion(región);
    EXPECT_EQ(región, QRegion(interior));
    // Painted from the window's left edge across its whole width, the bar
    // leaves the border columns alone.
    const QRect barra = m->RectBarraMenu();
    QImage lienzo(a.ventana->size(), QImage::Format_RGB32);
    lienzo.fill(Qt::magenta);
    {
        QPainter p(&lienzo);
        m->Barra()->Pintar(p, QPoint(0, barra.top()), a.ventana->width(), barra.height(), true);
    }
    EXPECT_EQ(Contar(lienzo, QRect(0, barra.top(), bo.left(), barra.height()), Qt::magenta, 0), bo.left() * barra.height());
    EXPECT_EQ(Contar(lienzo, QRect(bo.left(), barra.top(), 20, barra.height()), Qt::magenta, 0), 0);
}

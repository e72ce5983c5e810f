#pragma once
// A window as a 1024 x 768 screen shows it: centred, inside the frame a window
// manager draws around it (borders and title bar). The picture of that screen is
// written beside the test program; a test asserts that the window's frame and a
// given part of it (its close button) lie inside the screen, and that the part's
// pixels on the screen are the window's own.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

namespace pruebas {

inline constexpr int kAnchoPantalla = 1024, kAltoPantalla = 768;
// What a window manager adds around a window: a border on each side and the
// title bar above.
inline constexpr int kBordeVentana = 8, kTítuloVentana = 32;

struct VentanaEnPantalla {
    QImage pantalla;
    QRect ventana;  // the window's own area on the screen
    QRect marco;    // with the frame around it
    // Where a part of the window falls on the screen.
    QRect Parte(const QWidget& ventanaWidget, const QWidget& parte) const {
        return QRect(parte.mapTo(&ventanaWidget, QPoint(0, 0)) + ventana.topLeft(), parte.size());
    }
};

inline VentanaEnPantalla PonerEnPantalla(QWidget& w, const QString& archivo) {
    VentanaEnPantalla r;
    const QSize t = w.size();
    const QSize conMarco(t.width() + 2 * kBordeVentana, t.height() + kTítuloVentana + kBordeVentana);
    r.marco = QRect(QPoint((kAnchoPantalla - conMarco.width()) / 2, (kAltoPantalla - conMarco.height()) / 2), conMarco);
    r.ventana = QRect(r.marco.topLeft() + QPoint(kBordeVentana, kTítuloVentana), t);
    r.pantalla = QImage(kAnchoPantalla, kAltoPantalla, QImage::Format_RGB32);
    r.pantalla.fill(QColor(0x2E, 0x34, 0x40));
    QPainter p(&r.pantalla);
    p.fillRect(r.marco, QColor(0xD0, 0xD0, 0xD0));
    p.drawImage(r.ventana.topLeft(), w.grab().toImage());
    p.end();
    EXPECT_TRUE(r.pantalla.save(QDir(QCoreApplication::applicationDirPath()).filePath(archivo)));
    return r;
}

// The window with its frame, and `botón` (its close button), inside the screen;
// the button's pixels on the screen are those the window draws for it.
inline void CabeEnPantalla(QWidget& w, const QWidget& botón, const QString& archivo) {
    const VentanaEnPantalla v = PonerEnPantalla(w, archivo);
    const QRect pantalla(0, 0, kAnchoPantalla, kAltoPantalla);
    EXPECT_TRUE(pantalla.contains(v.marco)) << "marco " << v.marco.x() << "," << v.marco.y() << " "
                                            << v.marco.width() << "x" << v.marco.height();
    const QRect b = v.Parte(w, botón);
    ASSERT_TRUE(pantalla.contains(b)) << "botón en " << b.x() << "," << b.y();
    const QImage propio = w.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(
        QRect(botón.mapTo(&w, QPoint(0, 0)), botón.size()));
    EXPECT_EQ(v.pantalla.copy(b), propio);
}

}  // namespace pruebas

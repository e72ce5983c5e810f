#pragma once
// The common ground of a point-of-sale screen's window: its name, the title
// "Punto de venta", no window-manager frame (the screen's own bar carries the
// commands), its background, and the hidden control that hands the shared
// connection to the controls placed on the screen.
#include <QColor>
#include <QString>

class QWidget;

namespace telarin {
class ConfiguraciónRespaldo;
}

// The grey of the sale screens' background.
inline const QColor kFondoPuntoVenta{0xE0, 0xE0, 0xE0};

// Prepares `ventana` and answers its connection control.
telarin::ConfiguraciónRespaldo* PrepararVentanaPuntoVenta(QWidget& ventana, const QString& nombre,
                                                           const QColor& fondo = kFondoPuntoVenta);

// Shows a sale screen filling the screen it stands on: sized to the screen's
// free area first, so that it fills it where no window manager maximises it,
// then maximised.
void MostrarPantallaCompleta(QWidget& ventana);

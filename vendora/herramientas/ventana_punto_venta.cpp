/*
 * Gives a sale screen its window look and connection control, and spreads it over its monitor.
 */
#include "vendora/herramientas/ventana_punto_venta.h"

#include "comun/conexion_compartida.h"
#include "telarin/nucleo/configuracion_respaldo.h"

#include <QScreen>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

telarin::ConfiguraciónRespaldo* PrepararVentanaPuntoVenta(QWidget& ventana, const QString& nombre, const QColor& fondo) {
    ventana.setObjectName(nombre);
    ventana.setWindowTitle(QStringLiteral("Punto de venta"));
    ventana.setWindowFlag(Qt::FramelessWindowHint);
    ventana.setAutoFillBackground(true);
    QPalette p = ventana.palette();
    p.setColor(QPalette::Window, fondo);
    ventana.setPalette(p);
    // The window owns this control and deletes it with itself, so a caller must neither delete the
    // returned pointer nor use it after the window is gone.
    auto* conexión = new telarin::ConfiguraciónRespaldo(&ventana);
    conexión->hide();
    conexión->InformaciónDatos(comun::ConexiónCompartida());
    return conexión;
}

void MostrarPantallaCompleta(QWidget& ventana) {
    // A window without a screen takes the primary one; with neither, only the maximising remains.
    QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (pantalla) ventana.setGeometry(pantalla->availableGeometry());
    ventana.showMaximized();
}

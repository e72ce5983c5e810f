/*
 * Provides the pop-ups with placement, opacity, a drawn close picture and a timed fade. A mouse
 * move starts the timer; a tick reads PosiciónCursor and either counts towards CerrarPorAusencia
 * or restores full opacity. The pointer source is shared by the whole process, so replacing it
 * affects every pop-up.
 */
#include "telarin/emergentes/emergente.h"

#include "lustrin/medidas.h"
#include "telarin/nucleo/pantalla.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace telarin {

namespace {
std::function<QPoint()>& FuenteCursor() {
    // Built at the first call, so it does not depend on the start-up order of other static
    // objects.
    static std::function<QPoint()> fuente;
    return fuente;
}
constexpr int TicksParaCerrar = 12;
}  // namespace

int AplicarTransparencia(QWidget* ventana, int nivel) {
    if (nivel < 0 || nivel > 255) return 1;
    if (ventana) ventana->setWindowOpacity(nivel / 255.0);
    return 0;
}

QPixmap IconoCerrar(int lado) {
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.setBrush(QColor(240, 240, 240));
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels: a side of 16 gives an
    // outline from 0.5 to 15.5.
    p.drawRoundedRect(QRectF(0.5, 0.5, lado - 1.0, lado - 1.0), 2, 2);
    p.setPen(QPen(QColor(96, 96, 96), std::max(1.5, lado / 8.0), Qt::SolidLine, Qt::RoundCap));
    const double m = lado * 0.3;
    p.drawLine(QPointF(m, m), QPointF(lado - m, lado - m));
    p.drawLine(QPointF(lado - m, m), QPointF(m, lado - m));
    return imagen;
}

QPoint PosiciónCursor() {
    const auto& fuente = FuenteCursor();
    return fuente ? fuente() : QCursor::pos();
}

void FijarFuenteCursor(std::function<QPoint()> fuente) { FuenteCursor() = std::move(fuente); }

VentanaEmergente::VentanaEmergente(QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::FramelessWindowHint) {
    setModal(true);
    // Makes moves arrive with no button pressed; otherwise hovering would not start the watch.
    setMouseTracking(true);
    setAutoFillBackground(true);
    temporizador_.setInterval(IntervaloTics(100));
    connect(&temporizador_, &QTimer::timeout, this, &VentanaEmergente::TickVigilancia);
}

void VentanaEmergente::IniciarVigilancia() {
    // Starting an active QTimer restarts its interval, so steady mouse movement would keep putting
    // off the tick.
    if (!temporizador_.isActive()) temporizador_.start();
}

void VentanaEmergente::ReiniciarVigilancia() {
    temporizador_.stop();
    ticksFuera_ = 0;
    opacidad_ = 255;
    AplicarTransparencia(this, 255);
}

bool VentanaEmergente::PuntoFuera(const QPoint& p) const {
    const QRect g = geometry();
    return p.x() > g.x() + g.width() || p.x() < g.x() || p.y() > g.y() + g.height() || p.y() < g.y();
}

void VentanaEmergente::TickVigilancia() {
    // A suspended tick leaves the count as it is, so the fade later continues from there.
    if (!isVisible() || CierreAutomáticoSuspendido()) return;
    if (PuntoFuera(PosiciónCursor())) {
        ++ticksFuera_;
        if (ticksFuera_ >= TicksParaCerrar) {
            // Stopped first, so an override that leaves the window open gets no further ticks.
            temporizador_.stop();
            CerrarPorAusencia();
            return;
        }
        if (AplicarTransparencia(this, 255 - 30 * ticksFuera_) == 0) opacidad_ = 255 - 30 * ticksFuera_;
    } else {
        ticksFuera_ = 0;
        opacidad_ = 255;
        AplicarTransparencia(this, 255);
    }
}

void VentanaEmergente::CerrarPorAusencia() { done(QDialog::Rejected); }

void VentanaEmergente::CerrarOcultando() {
    hide();
    QCoreApplication::processEvents();
    done(QDialog::Accepted);
}

void VentanaEmergente::ColocarEn(int x, int y) { move(x, y); }

int VentanaEmergente::AltoPantalla(const QPoint& punto) {
    QScreen* pantalla = QGuiApplication::screenAt(punto);
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    // A desktop coordinate, comparable with y(): QRect::bottom is the last row inside, so 1 is
    // added. A screen starting at 1080 with height 1080 gives 2160.
    return pantalla ? pantalla->geometry().bottom() + 1 : 600;
}

void VentanaEmergente::SubirSiNoCabe() {
    if (y() + height() > AltoPantalla(pos())) move(x(), y() - height());
}

void VentanaEmergente::ColocarDebajoOEncima(int x, int y) {
    const int alto = height();
    const int top = y + alto <= AltoPantalla(QPoint(x, y)) ? y + lustrin::TwipsAPíxeles(310)
                                                           : y - (alto + lustrin::TwipsAPíxeles(60));
    ColocarEn(x, top);
}

void VentanaEmergente::mouseMoveEvent(QMouseEvent* e) {
    IniciarVigilancia();
    QDialog::mouseMoveEvent(e);
}

void VentanaEmergente::done(int r) {
    // QDialog's accept and reject both come through done, so the watch stops on either.
    temporizador_.stop();
    QDialog::done(r);
}

}  // namespace telarin

/*
 * Turns a widget's events into at most one hover or leave report each time tracking is armed.
 * AttachMouseTracking chooses the method and registers the event types with GSubclass,
 * StartMouseTracking arms tracking_, and WindowProc receives the events and disarms it when it
 * reports. The owner calls StartMouseTracking again to get the next report. MouseHover comes only
 * from the platform path; method 2 reports just the leave.
 */
#include "lustrin/cmousetrack.h"

#include "lustrin/entrada.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>

namespace lustrin {

namespace {
// Events of the tracked widget and of its parent, by method.
constexpr QEvent::Type EventosCaptura[] = {QEvent::MouseMove, QEvent::MouseButtonRelease, QEvent::Leave};
constexpr QEvent::Type EventosPadre[] = {QEvent::WindowActivate, QEvent::WindowDeactivate};
// The platform's "pointer rested" event (sent after the rest delay) and leave.
constexpr QEvent::Type EventosPlataforma[] = {QEvent::ToolTip, QEvent::Leave};
}  // namespace

cMouseTrack::cMouseTrack(QObject* padre) : QObject(padre) {}

cMouseTrack::~cMouseTrack() { DetachMouseTracking(); }

// Attaching and detaching walk the same lists, so usarCaptura_ must not change between the two;
// AttachMouseTracking therefore detaches before it picks a new method.
void cMouseTrack::Registrar(bool adjuntar) {
    auto operar = [adjuntar, this](QObject* o, QEvent::Type t) {
        if (adjuntar) GSubclass::AttachMessage(this, o, t);
        else GSubclass::DetachMessage(this, o, t);
    };
    if (usarCaptura_) {
        for (auto t : EventosCaptura) operar(ventana_, t);
        if (padre_)
            for (auto t : EventosPadre) operar(padre_, t);
    } else {
        for (auto t : EventosPlataforma) operar(ventana_, t);
    }
}

void cMouseTrack::AttachMouseTracking(QWidget* objTo, int eForceMethod) {
    DetachMouseTracking();
    usarControlesComunes_ = false;
    usarCaptura_ = false;
    if (eForceMethod == -1) {
        método_ = 0;
    } else {
        usarControlesComunes_ = eForceMethod == 1;
        usarCaptura_ = eForceMethod == 2;
        método_ = eForceMethod;
    }
    ventana_ = objTo;
    if (!objTo) return;
    if (usarCaptura_) padre_ = objTo->parentWidget();
    Registrar(true);
}

void cMouseTrack::StartMouseTracking() {
    if (tracking_) return;
    // Moves must reach the widget without a button held for the emulation to see
    // the pointer; the platform's events need nothing requested.
    if (usarCaptura_ && ventana_) ventana_->setMouseTracking(true);
    tracking_ = true;
}

void cMouseTrack::DetachMouseTracking() {
    if (!ventana_) {
        ventana_ = nullptr;
        padre_ = nullptr;
        return;
    }
    Registrar(false);
    ventana_ = nullptr;
    padre_ = nullptr;
}

void cMouseTrack::TerminarPorSalida() {
    // Cleared before the signal, so that a slot calling StartMouseTracking arms a new round
    // instead of finding tracking still on.
    tracking_ = false;
    emit MouseLeave();
}

bool cMouseTrack::WindowProc(QObject* ventana, QEvent* evento) {
    const auto tipo = evento->type();
    if (usarCaptura_) {
        if (ventana == padre_ && ventana != ventana_) {
            if ((tipo == QEvent::WindowActivate || tipo == QEvent::WindowDeactivate) && tracking_) TerminarPorSalida();
            return false;
        }
        if (ventana != ventana_) return false;
        if (tipo == QEvent::Leave) {
            // The pointer left a widget that holds no implicit grab.
            if (tracking_ && BotonesPulsadosAhora() == 0) TerminarPorSalida();
            return false;
        }
        // On a release, buttons() no longer includes the button let go, so releasing the last one
        // off the widget ends the hover.
        if (tipo == QEvent::MouseMove || tipo == QEvent::MouseButtonRelease) {
            const auto* m = static_cast<QMouseEvent*>(evento);
            const QPoint punto = m->position().toPoint();
            const QPoint global = m->globalPosition().toPoint();
            // A child or another window over the point makes widgetAt answer something else, so
            // the pointer counts as off the widget even inside its rectangle.
            const bool dentro =
                ventana_->rect().contains(punto) && QApplication::widgetAt(global) == ventana_.data();
            if (dentro) {
                if (tipo == QEvent::MouseButtonRelease) {
                    // StartMouseTracking returns at once while tracking_ is set, so it is cleared
                    // first; a release inside arms tracking even when it was off.
                    tracking_ = false;
                    StartMouseTracking();
                }
                return false;
            }
            // Off the widget: ends only when no button is down any more.
            if (tracking_ && BotonesRatón(m->buttons()) == 0) TerminarPorSalida();
        }
        return false;
    }
    if (ventana != ventana_) return false;
    if (tipo == QEvent::ToolTip) {
        if (!tracking_) return false;
        const auto* h = static_cast<QHelpEvent*>(evento);
        int Button = BotonesRatón(QApplication::mouseButtons());
        const auto mods = QApplication::keyboardModifiers();
        // Ctrl counts 2 and Shift 1, so both together give 3.
        int Shift = (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::ShiftModifier ? 1 : 0);
        // A leave after this hover goes unreported unless the owner arms tracking again.
        tracking_ = false;
        emit MouseHover(Button, Shift, static_cast<float>(h->pos().x()), static_cast<float>(h->pos().y()));
        return false;
    }
    // Unlike method 2, this path ends on the leave without looking at the mouse buttons.
    if (tipo == QEvent::Leave && tracking_) TerminarPorSalida();
    return false;
}

}  // namespace lustrin

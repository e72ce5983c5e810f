/*
 * Turns wheel movement over registered widgets into single steps of a scroll bar. ssc_Subclass
 * installs this object as event filter on a widget, and on the viewport of a scroll area, and
 * records the widget in registros_; eventFilter then steps the bar and consumes the event. The
 * destructor takes the filters off again.
 */
#include "telarin/botones/clsmw.h"

#include <QAbstractScrollArea>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

namespace telarin {

namespace {
Q_LOGGING_CATEGORY(registroRueda, "telarin.clsMW")

QString Clave(const QWidget* w) {
    // The key is built from the widget's address, so it identifies a widget only while that widget
    // lives.
    return QStringLiteral("h") + QString::number(static_cast<qulonglong>(reinterpret_cast<quintptr>(w)));
}
}  // namespace

clsMW::clsMW(QObject* padre) : QObject(padre) {}

clsMW::~clsMW() {
    // Newest first, as they were attached; widgets already gone are just dropped.
    for (auto it = registros_.rbegin(); it != registros_.rend(); ++it)
        if (it->second) {
            it->second->removeEventFilter(this);
            if (auto* área = qobject_cast<QAbstractScrollArea*>(it->second.data()))
                área->viewport()->removeEventFilter(this);
        }
    registros_.clear();
}

bool clsMW::ssc_Subclass(QWidget* ventana) {
    auto fallo = [](const QString& motivo) {
        qCCritical(registroRueda).noquote() << QStringLiteral("clsMW.ssc_Subclass: ") + motivo;
        return false;
    };
    if (!ventana) return fallo(QStringLiteral("Invalid window handle"));
    // Qt runs an event filter only when it lives in the same thread as the object it watches.
    if (ventana->thread() != QThread::currentThread())
        return fallo(QStringLiteral("Window handle belongs to another process"));
    const QString clave = Clave(ventana);
    auto it = registros_.find(clave);
    // An entry whose widget is gone does not block: a new widget at the same address replaces it.
    if (it != registros_.end() && it->second) return fallo(QStringLiteral("Window handle is already subclassed"));
    registros_[clave] = ventana;
    ventana->installEventFilter(this);
    // A scroll area gets its wheel through its viewport.
    if (auto* área = qobject_cast<QAbstractScrollArea*>(ventana)) área->viewport()->installEventFilter(this);
    return true;
}

// The result is dropped; a failure shows only in the log.
void clsMW::InitMouseWheel(QWidget* ventana) { ssc_Subclass(ventana); }

bool clsMW::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::Wheel) return false;
    const auto* rueda = static_cast<QWheelEvent*>(evento);
    const int delta = rueda->angleDelta().y();
    // A sideways tilt is another message, not a turn of the wheel.
    if (delta == 0 && rueda->angleDelta().x() != 0) return false;
    // Only the sign counts: a delta of -120 or -240 gives one step down.
    const auto acción = delta < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    if (auto* barra = qobject_cast<QScrollBar*>(objeto)) {
        barra->triggerAction(acción);
        return true;
    }
    auto* área = qobject_cast<QAbstractScrollArea*>(objeto);
    if (!área) {
        // For an event caught at a viewport, the area is its parent.
        auto* dueño = qobject_cast<QAbstractScrollArea*>(objeto->parent());
        if (dueño && dueño->viewport() == objeto) área = dueño;
    }
    if (área) {
        área->verticalScrollBar()->triggerAction(acción);
        // Returning true keeps the area from scrolling a second time by itself.
        return true;
    }
    return false;
}

}  // namespace telarin

/*
 * Lets one client object watch chosen events of several widgets under window-message numbers,
 * before the widget's own handling, after it, or both. Subclass must come first, as it makes the
 * record and installs the filter; AddMsg then fills the record's tables. From there eventFilter
 * translates each event, checks both tables and calls the client around the widget's handling.
 * Released records stay in the vector as free slots, so the indices of other windows do not move.
 */
#include "telarin/mensajes/subclase.h"

#include "plataforma/dialogos.h"

#include <algorithm>

namespace telarin {

std::vector<QEvent::Type> MensajeATipos(int uMsg) {
    switch (uMsg) {
    case WM_SIZE: return {QEvent::Resize};
    case WM_PAINT: return {QEvent::Paint};
    case WM_CANCELMODE: return {QEvent::UngrabMouse};
    case WM_TIMER: return {QEvent::Timer};
    case WM_MOUSEMOVE: return {QEvent::MouseMove};
    case WM_LBUTTONDOWN: return {QEvent::MouseButtonPress};
    case WM_LBUTTONUP: return {QEvent::MouseButtonRelease};
    case WM_LBUTTONDBLCLK: return {QEvent::MouseButtonDblClick};
    case WM_MOUSELEAVE: return {QEvent::Leave};
    default: return {};
    }
}

// The reverse of MensajeATipos; 0 stands for an event type without a message number.
int TipoAMensaje(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::Resize: return WM_SIZE;
    case QEvent::Paint: return WM_PAINT;
    case QEvent::UngrabMouse: return WM_CANCELMODE;
    case QEvent::Timer: return WM_TIMER;
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress: return WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease: return WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick: return WM_LBUTTONDBLCLK;
    case QEvent::Leave: return WM_MOUSELEAVE;
    default: return 0;
    }
}

SubclaseMensajes::SubclaseMensajes(ClienteSubclase* control) : control_(control) {}

SubclaseMensajes::~SubclaseMensajes() { Terminate(); }

// With libre set, ventana is ignored and the last free slot is returned. The result is -1 when
// nothing matches.
int SubclaseMensajes::IndiceVentana(const QWidget* ventana, bool libre) const {
    for (int i = CantidadRegistros() - 1; i >= 0; --i) {
        const Registro& r = registros_[static_cast<size_t>(i)];
        if (libre ? !r.ocupado : (r.ocupado && r.ventana == ventana)) return i;
    }
    return -1;
}

int SubclaseMensajes::Subclass(QWidget* ventana) {
    if (!ventana) {
        plataforma::MsgBox(QStringLiteral("Erro 337"));
        return -1;
    }
    // A window already registered keeps its record and tables; a second filter installation or a
    // reset would lose its subscriptions.
    if (const int ya = IndiceVentana(ventana); ya >= 0) return ya;
    int i = IndiceVentana(nullptr, true);
    if (i < 0) {
        registros_.emplace_back();
        i = CantidadRegistros() - 1;
    }
    Registro& r = registros_[static_cast<size_t>(i)];
    r = Registro{};
    r.ventana = ventana;
    r.ocupado = true;
    ventana->installEventFilter(this);
    return i;
}

void SubclaseMensajes::AgregarMensaje(int& cuenta, std::vector<int>& tabla, int uMsg) {
    if (uMsg == TodosLosMensajes) {
        cuenta = -1;
        return;
    }
    if (std::find(tabla.begin(), tabla.end(), uMsg) != tabla.end()) return;
    tabla.push_back(uMsg);
    if (cuenta >= 0) cuenta = static_cast<int>(tabla.size());
}

void SubclaseMensajes::AddMsg(QWidget* ventana, int uMsg, int fases) {
    const int i = IndiceVentana(ventana);
    if (i < 0) {
        plataforma::MsgBox(QStringLiteral("Error 335"));
        return;
    }
    Registro& r = registros_[static_cast<size_t>(i)];
    if (fases & MSG_BEFORE) AgregarMensaje(r.cuentaAntes, r.antes, uMsg);
    if (fases & MSG_AFTER) AgregarMensaje(r.cuentaDespués, r.después, uMsg);
}

void SubclaseMensajes::Quitar(Registro& r) {
    // The filter has to go before the record is cleared, because the record holds the pointer to
    // the window.
    if (r.ventana) r.ventana->removeEventFilter(this);
    r = Registro{};
}

void SubclaseMensajes::UnSubclass(QWidget* ventana) {
    const int i = IndiceVentana(ventana);
    if (i < 0) {
        plataforma::MsgBox(QStringLiteral("Error 339"));
        return;
    }
    Quitar(registros_[static_cast<size_t>(i)]);
}

void SubclaseMensajes::Terminate() {
    for (int i = CantidadRegistros() - 1; i >= 0; --i)
        if (registros_[static_cast<size_t>(i)].ocupado) Quitar(registros_[static_cast<size_t>(i)]);
}

int SubclaseMensajes::CuentaFase(const QWidget* ventana, bool antes) const {
    const int i = IndiceVentana(ventana);
    if (i < 0) return 0;
    const Registro& r = registros_[static_cast<size_t>(i)];
    return antes ? r.cuentaAntes : r.cuentaDespués;
}

std::vector<int> SubclaseMensajes::MensajesFase(const QWidget* ventana, bool antes) const {
    const int i = IndiceVentana(ventana);
    if (i < 0) return {};
    const Registro& r = registros_[static_cast<size_t>(i)];
    return antes ? r.antes : r.después;
}

// Number 0 cannot match a table, but a count of -1 accepts it, so a client subscribed to
// everything is also called for events without a message number.
bool SubclaseMensajes::Suscrito(int cuenta, const std::vector<int>& tabla, int uMsg) {
    if (cuenta == -1) return true;
    return cuenta > 0 && uMsg != 0 && std::find(tabla.begin(), tabla.end(), uMsg) != tabla.end();
}

bool SubclaseMensajes::eventFilter(QObject* objeto, QEvent* evento) {
    const Registro* r = nullptr;
    for (const Registro& x : registros_)
        if (x.ocupado && x.ventana == objeto) {
            r = &x;
            break;
        }
    if (!r) return false;
    const int uMsg = TipoAMensaje(evento->type());
    // The callback may remove records: decide both phases before calling it.
    const bool antes = Suscrito(r->cuentaAntes, r->antes, uMsg);
    const bool después = Suscrito(r->cuentaDespués, r->después, uMsg);
    if (!antes && !después) return false;
    QWidget* ventana = static_cast<QWidget*>(objeto);
    // The client may destroy the widget during its call; this guarded pointer then turns null,
    // while ventana would dangle.
    QPointer<QWidget> vigía(ventana);
    bool handled = false;
    long resultado = 0;
    if (antes) control_->zSubclass_Proc(true, handled, resultado, ventana, uMsg, evento);
    // Setting handled in the first phase skips the widget's own handling, yet a subscribed second
    // phase still runs and receives handled as true.
    if (!handled) {
        if (!después) {
            // Nothing follows the widget's own handling: Qt runs it as usual.
            últimoResultado_ = resultado;
            return false;
        }
        // True stops Qt from delivering the event to a widget that no longer exists.
        if (!vigía) return true;
        // QWidget::event is protected, so the call goes through QObject, where it is public and
        // still virtual. Calling it directly, not through sendEvent, keeps this filter from being
        // entered again for the same event.
        resultado = static_cast<QObject*>(ventana)->event(evento) ? 1 : 0;
    }
    if (después && vigía) control_->zSubclass_Proc(false, handled, resultado, ventana, uMsg, evento);
    últimoResultado_ = resultado;
    // The widget has already had the event or the client took it over; returning false would make
    // Qt deliver it once more.
    return true;
}

}  // namespace telarin

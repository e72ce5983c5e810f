/*
 * Lets several clients receive chosen events of a QObject through one event filter per thread.
 * AttachMessage records clients as numbered properties on the object, and the filter reads them
 * back at each event to call the clients in order. A client's response decides whether the
 * object's own handler runs before or after it. Thread-local state holds the event type in
 * progress and the last result, so nested dispatches can restore the outer one. Attaching and
 * detaching belong on the object's own thread, because the filter is that thread's.
 */
#include "lustrin/gsubclass.h"

#include <QEvent>
#include <QObject>
#include <QThread>
#include <QVariant>
#include <memory>

namespace lustrin {

bool ISubclass::WindowProc(QObject*, QEvent*) { return false; }

// Service number 13081 is 0x3319, so the full number is 0x80043319. It is negative where long has
// 32 bits and positive where it has 64.
ErrorSubclase::ErrorSubclase(int servicio, const char* descripción)
    : std::runtime_error(descripción), servicio_(servicio), número_(static_cast<long>(0x80040000u | servicio)) {}

namespace {

// What the thread is dispatching: the event type last handed to a client and
// the object whose own handling CallOldWindowProc reaches.
struct EstadoHilo {
    int mensaje = 0;
    QObject* ventana = nullptr;
};
thread_local EstadoHilo estado;
// Kept outside EstadoHilo, so it is not restored after a nested dispatch; the outer dispatch
// overwrites it when it finishes.
thread_local bool últimoResultado = false;

// The one filter of a thread, installed on every watched object of that thread.
class FiltroCompartido : public QObject {
public:
    bool eventFilter(QObject* ventana, QEvent* evento) override;
};

// Created on a thread's first use. Qt needs a filter and the object it watches to live in the same
// thread, hence one filter for each thread.
FiltroCompartido* Filtro() {
    thread_local std::unique_ptr<FiltroCompartido> filtro;
    if (!filtro) filtro = std::make_unique<FiltroCompartido>();
    return filtro.get();
}

void Fijar(QObject* ventana, const QByteArray& nombre, qlonglong valor) {
    ventana->setProperty(nombre.constData(), QVariant(valor));
}

// Setting an invalid QVariant removes a dynamic property, so a later read gives 0.
void Borrar(QObject* ventana, const QByteArray& nombre) { ventana->setProperty(nombre.constData(), QVariant()); }

// The property holds only an address: nothing here keeps the client alive, so a client destroyed
// while registered would leave a dangling pointer.
ISubclass* Cliente(qlonglong dirección) { return reinterpret_cast<ISubclass*>(static_cast<quintptr>(dirección)); }

qlonglong Dirección(const ISubclass* c) { return static_cast<qlonglong>(reinterpret_cast<quintptr>(c)); }

bool FiltroCompartido::eventFilter(QObject* ventana, QEvent* evento) {
    const int tipo = static_cast<int>(evento->type());
    // Setting the service's own properties sends this event; it never has clients
    // worth a lookup, and looking would only slow every property change down.
    if (tipo == QEvent::DynamicPropertyChange) return false;
    // The count is read once per dispatch, so a client attached for this event type meanwhile is
    // first called at the next event.
    const qlonglong cuenta = GSubclass::LeerPropiedad(ventana, GSubclass::NombreClientes(ventana, tipo));
    if (cuenta <= 0) return false;  // the object's own handling, as if unwatched

    // This copy is what lets a client that triggers another event still find its own type in
    // CurrentMessage afterwards.
    const EstadoHilo anterior = estado;
    bool propiaLlamada = false;
    bool resultado = false;
    for (qlonglong i = 1; i <= cuenta; ++i) {
        const qlonglong entrada =
            GSubclass::LeerPropiedad(ventana, GSubclass::NombreCliente(ventana, tipo, static_cast<int>(i)));
        // A place with no client runs the object's own handling instead.
        if (entrada == 0) {
            resultado = GSubclass::CallOldWindowProc(ventana, evento);
            continue;
        }
        ISubclass* cliente = Cliente(entrada);
        estado.mensaje = tipo;
        estado.ventana = ventana;
        // The result of this early run is dropped; the client's answer below replaces it. The flag
        // keeps the own handling from running again if the last client asks for emrPostProcess.
        if (i == 1 && cliente->MsgResponse() == emrPreprocess && !propiaLlamada) {
            GSubclass::CallOldWindowProc(ventana, evento);
            propiaLlamada = true;
        }
        resultado = cliente->WindowProc(ventana, evento);
        // The response is asked for again after WindowProc, so a client can choose it while
        // handling the event. Here the own handling's result replaces the client's answer.
        if (i == cuenta && cliente->MsgResponse() == emrPostProcess && !propiaLlamada) {
            estado.mensaje = tipo;
            estado.ventana = ventana;
            resultado = GSubclass::CallOldWindowProc(ventana, evento);
            propiaLlamada = true;
        }
    }
    estado = anterior;
    últimoResultado = resultado;
    // The event went through here, handled or not: the object must not see it again.
    return true;
}

}  // namespace

// The id is the object's address in decimal. For an address of 4096 and event type 12 the names
// are "4096", "C4096", "4096#12C" and "4096#12#1".
QByteArray GSubclass::NombreVentana(const QObject* ventana) {
    return QByteArray::number(static_cast<qulonglong>(reinterpret_cast<quintptr>(ventana)));
}
QByteArray GSubclass::NombreCuenta(const QObject* ventana) { return "C" + NombreVentana(ventana); }
QByteArray GSubclass::NombreClientes(const QObject* ventana, int tipoEvento) {
    return NombreVentana(ventana) + '#' + QByteArray::number(tipoEvento) + 'C';
}
QByteArray GSubclass::NombreCliente(const QObject* ventana, int tipoEvento, int i) {
    return NombreVentana(ventana) + '#' + QByteArray::number(tipoEvento) + '#' + QByteArray::number(i);
}

qlonglong GSubclass::LeerPropiedad(const QObject* ventana, const QByteArray& nombre) {
    if (!ventana) return 0;
    return ventana->property(nombre.constData()).toLongLong();
}

void GSubclass::AttachMessage(ISubclass* iwp, QObject* ventana, int tipoEvento) {
    if (!ventana) throw ErrorSubclase(ErrorVentanaInválida, "Invalid window");
    if (ventana->thread() != QThread::currentThread())
        throw ErrorSubclase(ErrorVentanaExterna, "Can't modify external window");

    // This count covers all event types of the object: one client attached for two types makes 2,
    // while the filter is installed only once.
    qlonglong cuenta = LeerPropiedad(ventana, NombreCuenta(ventana));
    if (cuenta != 0) {
        ++cuenta;
    } else {
        FiltroCompartido* filtro = Filtro();
        if (!filtro) throw ErrorSubclase(ErrorNoSePuedeSubclasificar, "Can't subclass window");
        ventana->installEventFilter(filtro);
        // The object's own handling is what runs "before" the service; its address
        // marks that the filter is in place.
        Fijar(ventana, NombreVentana(ventana), static_cast<qlonglong>(reinterpret_cast<quintptr>(ventana)));
        cuenta = 1;
    }
    Fijar(ventana, NombreCuenta(ventana), cuenta);

    // Places run from 1 without gaps, so the new client goes at clientes + 1 and is called last.
    const qlonglong clientes = LeerPropiedad(ventana, NombreClientes(ventana, tipoEvento));
    for (qlonglong i = 1; i <= clientes; ++i)
        if (LeerPropiedad(ventana, NombreCliente(ventana, tipoEvento, static_cast<int>(i))) == Dirección(iwp))
            throw ErrorSubclase(ErrorMensajeYaAtendido, "Message already handled by another class");
    Fijar(ventana, NombreClientes(ventana, tipoEvento), clientes + 1);
    Fijar(ventana, NombreCliente(ventana, tipoEvento, static_cast<int>(clientes + 1)), Dirección(iwp));
}

// The attachment count drops before the client is looked up, and does so even if none is found.
// This mirrors AttachMessage, which raises it before its duplicate check.
void GSubclass::DetachMessage(ISubclass* iwp, QObject* ventana, int tipoEvento) {
    if (!ventana) return;
    const qlonglong cuenta = LeerPropiedad(ventana, NombreCuenta(ventana));
    if (cuenta == 1) {
        // Filtro() gives the calling thread's filter, so this must run on the thread that
        // attached.
        ventana->removeEventFilter(Filtro());
        Borrar(ventana, NombreVentana(ventana));
        Borrar(ventana, NombreCuenta(ventana));
    } else {
        Fijar(ventana, NombreCuenta(ventana), cuenta - 1);
    }

    const qlonglong clientes = LeerPropiedad(ventana, NombreClientes(ventana, tipoEvento));
    if (clientes <= 0) return;
    qlonglong encontrado = 0;
    for (qlonglong i = 1; i <= clientes && !encontrado; ++i)
        if (LeerPropiedad(ventana, NombreCliente(ventana, tipoEvento, static_cast<int>(i))) == Dirección(iwp))
            encontrado = i;
    if (!encontrado) return;
    // Later clients move down one place to keep the numbering unbroken. Removing the first of A,
    // B, C puts B at 1 and C at 2, clears place 3 and leaves a count of 2.
    for (qlonglong j = encontrado + 1; j <= clientes; ++j)
        Fijar(ventana, NombreCliente(ventana, tipoEvento, static_cast<int>(j - 1)),
              LeerPropiedad(ventana, NombreCliente(ventana, tipoEvento, static_cast<int>(j))));
    Borrar(ventana, NombreCliente(ventana, tipoEvento, static_cast<int>(clientes)));
    Fijar(ventana, NombreClientes(ventana, tipoEvento), clientes - 1);
}

int GSubclass::CurrentMessage() { return estado.mensaje; }

bool GSubclass::ÚltimoResultado() { return últimoResultado; }

bool GSubclass::CallOldWindowProc(QObject* ventana, QEvent* evento) {
    if (!ventana || !evento) return false;
    // QObject::event is public; through it the object's own (overridden) handler
    // runs, past every event filter.
    return ventana->event(evento);
}

}  // namespace lustrin

#pragma once
// Window subclassing service: several independent clients intercept chosen
// events of one object (a widget, usually the client's own) without knowing of
// each other. A client attaches itself for one event type of one object; the
// first attachment on an object installs one shared event filter on it, every
// registered event is dispatched to its clients in the order in which they
// attached, the clients decide whether the object's own handling runs before or
// after them, and the last detachment removes the filter again.
//
// The service keeps no tables: its state lives in dynamic properties of the
// watched object, named from the object's id ({id}), the event type ({tipo})
// and a client's place ({i}, from 1):
//   "{id}"            non-zero while the shared filter is in place
//   "C{id}"           the object's attachment count
//   "{id}#{tipo}C"    the number of clients of that event type
//   "{id}#{tipo}#{i}" client number i (its address, held without ownership)
// A missing property reads as 0. A client must detach every registration before
// it is destroyed.
//
// The event being dispatched and the object whose own handling it reaches are
// kept per thread (CurrentMessage, CallOldWindowProc); a nested dispatch, run
// from inside a client's handling, puts them back when it ends, so the outer
// client still sees its own event afterwards.
#include <QByteArray>
#include <QString>
#include <stdexcept>

class QEvent;
class QObject;

namespace lustrin {

enum EMsgResponse : int {
    emrConsume = 0,      // the object's own handling does not run on this client's account
    emrPostProcess = 1,  // it runs after the client (consulted on the last client of the event)
    emrPreprocess = 2,   // it runs before the client (consulted on the first client)
};

// A client of the service. The bare class keeps its response as a stored value
// and answers false (not handled) from WindowProc.
class ISubclass {
public:
    virtual ~ISubclass() = default;
    // How the client responds to the event being dispatched; read at every
    // dispatch, before and after WindowProc.
    virtual EMsgResponse MsgResponse() const { return respuesta_; }
    virtual void setMsgResponse(EMsgResponse r) { respuesta_ = r; }
    // Called for every registered event; the answer is the dispatch's result
    // (true: the event was handled).
    virtual bool WindowProc(QObject* ventana, QEvent* evento);

private:
    EMsgResponse respuesta_ = emrConsume;
};

// Errors of AttachMessage: the number is the service number OR 0x80040000.
class ErrorSubclase : public std::runtime_error {
public:
    ErrorSubclase(int servicio, const char* descripción);
    long Número() const { return número_; }
    int NúmeroServicio() const { return servicio_; }
    QString Descripción() const { return QString::fromUtf8(what()); }
    QString Origen() const { return QStringLiteral("Lustrin.WindowProc"); }

private:
    int servicio_;
    long número_;
};

inline constexpr int ErrorNoSePuedeSubclasificar = 13081;  // "Can't subclass window"
inline constexpr int ErrorMensajeYaAtendido = 13082;       // "Message already handled by another class"
inline constexpr int ErrorVentanaInválida = 13083;         // "Invalid window"
inline constexpr int ErrorVentanaExterna = 13084;          // "Can't modify external window"

// The service's operations; there is no instance to create.
class GSubclass {
public:
    // Starts dispatching one event type of the object to the client. Raises
    // ErrorSubclase: 13083 for no object, 13084 for an object of another thread
    // (nothing changed), 13082 when the client is already registered for that
    // event of that object (the attachment count stays raised; a matching
    // DetachMessage lowers it).
    static void AttachMessage(ISubclass* iwp, QObject* ventana, int tipoEvento);
    // Stops it. Checks nothing and raises nothing; callers pair it with every
    // AttachMessage that got past the object checks.
    static void DetachMessage(ISubclass* iwp, QObject* ventana, int tipoEvento);
    // The event type being dispatched on this thread.
    static int CurrentMessage();
    // The result of the last dispatch to clients on this thread: the answer of
    // the client (or of the object's own handling) that the rules above make the
    // event's result. Qt itself only learns that the event was dealt with.
    static bool ÚltimoResultado();
    // Runs the object's own handling of the event (what would have run without
    // the service) and answers its result.
    static bool CallOldWindowProc(QObject* ventana, QEvent* evento);

    // Names of the properties described above, for a given object.
    static QByteArray NombreVentana(const QObject* ventana);
    static QByteArray NombreCuenta(const QObject* ventana);
    static QByteArray NombreClientes(const QObject* ventana, int tipoEvento);
    static QByteArray NombreCliente(const QObject* ventana, int tipoEvento, int i);
    // A property of the object as a number (0 when missing).
    static qlonglong LeerPropiedad(const QObject* ventana, const QByteArray& nombre);
};

}  // namespace lustrin

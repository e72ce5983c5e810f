// The subclassing service: installation and removal by attachment count, the
// client list per event, the dispatch order between the object's own handling
// and its clients, the errors, and nested dispatch.
#include "lustrin/gsubclass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using lustrin::EMsgResponse;
using lustrin::ErrorSubclase;
using lustrin::GSubclass;
using lustrin::ISubclass;

namespace {

// Types above QEvent::User are free for applications, so Qt does not send them by itself, and
// Ventana counts them as its own. Two different types are needed to show that clients are listed
// per event.
const int EventoA = QEvent::User + 1;
const int EventoB = QEvent::User + 2;

// An object whose own handling writes "propio" into a shared log and answers true.
class Ventana : public QObject {
public:
    // Optional: with null the window still counts in propias but logs nothing. The string is
    // borrowed and must live as long as events can arrive.
    std::string* registro = nullptr;
    int propias = 0;
    // Lower types go to QObject so that Qt's own events keep their normal handling. The service
    // keeps its state in dynamic properties, and the change events these cause are thereby kept
    // out of propias.
    bool event(QEvent* e) override {
        if (e->type() >= QEvent::User) {
            ++propias;
            if (registro) *registro += "propio;";
            return true;
        }
        return QObject::event(e);
    }
};

// Client that records its calls and gives a fixed answer. Its response mode is set at
// construction, before it is attached, and resultado is what it returns as the event's result.
class Cliente : public ISubclass {
public:
    Cliente(std::string nombre, std::string* registro, EMsgResponse r, bool resultado = false)
        : nombre_(std::move(nombre)), registro_(registro), resultado_(resultado) {
        setMsgResponse(r);
    }
    bool WindowProc(QObject*, QEvent*) override {
        ++llamadas;
        // The message has to be read during the call: the nested case compares what a client saw
        // here with the value after an inner dispatch.
        mensajes.push_back(GSubclass::CurrentMessage());
        if (registro_) *registro_ += nombre_ + ";";
        // Runs after the log entry and before the answer, so an event sent from the hook is
        // dispatched while this one is still in progress.
        if (alAtender) alAtender();
        return resultado_;
    }
    int llamadas = 0;
    std::vector<int> mensajes;
    std::function<void()> alAtender;

private:
    std::string nombre_;
    std::string* registro_;
    bool resultado_;
};

// sendEvent delivers before it returns and does not take ownership, so the event can live on the
// stack and the counters can be checked straight afterwards.
void Enviar(QObject* o, int tipo) {
    QEvent e(static_cast<QEvent::Type>(tipo));
    QCoreApplication::sendEvent(o, &e);
}

// An absent property reads as 0, the same as a stored zero. Cases that must tell the two apart ask
// QVariant::isValid instead.
qlonglong Prop(const QObject* o, const QByteArray& n) { return GSubclass::LeerPropiedad(o, n); }

}  // namespace

TEST(GSubclass, PrimeraAdhesiónInstalaYÚltimaRetiraDejandoCuentasEnCero) {
    Ventana v;
    ISubclass a;
    GSubclass::AttachMessage(&a, &v, EventoA);
    EXPECT_NE(Prop(&v, GSubclass::NombreVentana(&v)), 0);
    EXPECT_EQ(Prop(&v, GSubclass::NombreCuenta(&v)), 1);
    // The attachment count belongs to the object and not to the event: a second event raises the
    // same count to 2, while the client lists stay separate.
    GSubclass::AttachMessage(&a, &v, EventoB);
    EXPECT_EQ(Prop(&v, GSubclass::NombreCuenta(&v)), 2);
    // A client is stored as its address in a numeric property, and positions start at 1. Nothing
    // here keeps the client alive, so it must be detached before it is destroyed.
    EXPECT_EQ(Prop(&v, GSubclass::NombreCliente(&v, EventoB, 1)), qlonglong(reinterpret_cast<quintptr>(&a)));

    GSubclass::DetachMessage(&a, &v, EventoA);
    EXPECT_EQ(Prop(&v, GSubclass::NombreCuenta(&v)), 1);
    GSubclass::DetachMessage(&a, &v, EventoB);
    // When the count falls from 1 to 0 the window and count properties are removed, while the
    // per-event client counts remain with the value 0.
    EXPECT_FALSE(v.property(GSubclass::NombreVentana(&v).constData()).isValid());
    EXPECT_FALSE(v.property(GSubclass::NombreCuenta(&v).constData()).isValid());
    EXPECT_TRUE(v.property(GSubclass::NombreClientes(&v, EventoA).constData()).isValid());
    EXPECT_EQ(Prop(&v, GSubclass::NombreClientes(&v, EventoA)), 0);
    EXPECT_EQ(Prop(&v, GSubclass::NombreClientes(&v, EventoB)), 0);

    // The object handles its events alone again.
    Enviar(&v, EventoA);
    EXPECT_EQ(v.propias, 1);
}

// A refused duplicate still raises the attachment count, so it has to be balanced by a detach of
// its own. The first detach takes the client off the list and the count from 2 to 1; the second
// finds no entry but brings the count to 0, which removes the property.
TEST(GSubclass, MismoClienteDosVecesDaErrorYRecibeUnaVez) {
    Ventana v;
    Cliente c("c", nullptr, lustrin::emrConsume);
    GSubclass::AttachMessage(&c, &v, EventoA);
    try {
        GSubclass::AttachMessage(&c, &v, EventoA);
        FAIL() << "se esperaba el error 13082";
    } catch (const ErrorSubclase& e) {
        EXPECT_EQ(e.NúmeroServicio(), 13082);
        // The service number sits in the low 16 bits: 13082 is 0x331A, which makes the full code
        // 0x8004331A.
        EXPECT_EQ(e.Número(), long(0x80040000u | 13082));
        EXPECT_EQ(e.Descripción(), QStringLiteral("Message already handled by another class"));
        EXPECT_EQ(e.Origen(), QStringLiteral("Lustrin.WindowProc"));
    }
    EXPECT_EQ(Prop(&v, GSubclass::NombreCuenta(&v)), 2);
    Enviar(&v, EventoA);
    EXPECT_EQ(c.llamadas, 1);
    GSubclass::DetachMessage(&c, &v, EventoA);
    GSubclass::DetachMessage(&c, &v, EventoA);
    EXPECT_FALSE(v.property(GSubclass::NombreCuenta(&v).constData()).isValid());
}

// The first client's response decides whether the object's own handling runs before the clients,
// and the second one's whether it runs after them. It runs once at most: in the first row the
// second client asks for post-processing, but "propio" has already been logged. The last handler
// to run gives the result, so it is true just in the row that ends with "propio".
TEST(GSubclass, OrdenEntreElManejoPropioYLosClientes) {
    struct Caso {
        EMsgResponse primero, segundo;
        const char* orden;
        bool resultado;  // the event's result
    };
    // First client true, second false, own handling true: the result shows whose answer counted.
    const Caso casos[] = {
        {lustrin::emrPreprocess, lustrin::emrPostProcess, "propio;1;2;", false},
        {lustrin::emrPostProcess, lustrin::emrConsume, "1;2;", false},
        {lustrin::emrConsume, lustrin::emrPostProcess, "1;2;propio;", true},
        {lustrin::emrConsume, lustrin::emrPreprocess, "1;2;", false},  // only the first client's pre-processing counts
    };
    for (const Caso& caso : casos) {
        std::string registro;
        Ventana v;
        v.registro = &registro;
        Cliente uno("1", &registro, caso.primero, true), dos("2", &registro, caso.segundo, false);
        GSubclass::AttachMessage(&uno, &v, EventoA);
        GSubclass::AttachMessage(&dos, &v, EventoA);
        Enviar(&v, EventoA);
        EXPECT_EQ(registro, caso.orden);
        // ÚltimoResultado holds the outcome of the latest dispatch, so it is read before anything
        // else is sent.
        EXPECT_EQ(GSubclass::ÚltimoResultado(), caso.resultado) << caso.orden;
        // Detaching at the end of the pass matters because the window holds plain addresses, and
        // both clients are destroyed before it.
        GSubclass::DetachMessage(&uno, &v, EventoA);
        GSubclass::DetachMessage(&dos, &v, EventoA);
    }
}

// Removing the first of three clients moves the others down: b goes from position 2 to 1, c from 3
// to 2, and position 3 reads 0.
TEST(GSubclass, QuitarClientesCorreLaListaOLaDejaIgual) {
    Ventana v;
    ISubclass a, b, c, ajeno;
    for (ISubclass* x : {&a, &b, &c}) GSubclass::AttachMessage(x, &v, EventoA);
    GSubclass::DetachMessage(&a, &v, EventoA);
    EXPECT_EQ(Prop(&v, GSubclass::NombreClientes(&v, EventoA)), 2);
    EXPECT_EQ(Prop(&v, GSubclass::NombreCliente(&v, EventoA, 1)), qlonglong(reinterpret_cast<quintptr>(&b)));
    EXPECT_EQ(Prop(&v, GSubclass::NombreCliente(&v, EventoA, 2)), qlonglong(reinterpret_cast<quintptr>(&c)));
    EXPECT_EQ(Prop(&v, GSubclass::NombreCliente(&v, EventoA, 3)), 0);

    // A client that is not registered: the list stays, the attachment count drops.
    EXPECT_EQ(Prop(&v, GSubclass::NombreCuenta(&v)), 2);
    GSubclass::DetachMessage(&ajeno, &v, EventoA);
    EXPECT_EQ(Prop(&v, GSubclass::NombreCuenta(&v)), 1);
    EXPECT_EQ(Prop(&v, GSubclass::NombreClientes(&v, EventoA)), 2);
    // This takes the attachment count from 1 to 0, which ends the subclassing even though c is
    // still on the list.
    GSubclass::DetachMessage(&b, &v, EventoA);
}

// Being subclassed for EventoA does not affect EventoB: with no client listed for it, the event
// goes straight to the object.
TEST(GSubclass, EventoSinClientesVaAlManejoPropio) {
    Ventana v;
    Cliente c("c", nullptr, lustrin::emrConsume);
    GSubclass::AttachMessage(&c, &v, EventoA);
    Enviar(&v, EventoB);
    EXPECT_EQ(v.propias, 1);
    EXPECT_EQ(c.llamadas, 0);
    GSubclass::DetachMessage(&c, &v, EventoA);
}

TEST(GSubclass, ErroresDeVentana) {
    ISubclass c;
    try {
        GSubclass::AttachMessage(&c, nullptr, EventoA);
        FAIL();
    } catch (const ErrorSubclase& e) {
        EXPECT_EQ(e.NúmeroServicio(), 13083);
        EXPECT_EQ(e.Descripción(), QStringLiteral("Invalid window"));
    }
    QThread hilo;
    QObject ajeno;
    // Changing the thread affinity is enough to make the object foreign to the caller; the thread
    // need not be started.
    ajeno.moveToThread(&hilo);
    try {
        GSubclass::AttachMessage(&c, &ajeno, EventoA);
        FAIL();
    } catch (const ErrorSubclase& e) {
        EXPECT_EQ(e.NúmeroServicio(), 13084);
        EXPECT_EQ(e.Descripción(), QStringLiteral("Can't modify external window"));
    }
    EXPECT_EQ(Prop(&ajeno, GSubclass::NombreCuenta(&ajeno)), 0) << "nothing changed";
}

TEST(GSubclass, DespachoAnidadoDevuelveElMensajeEnCurso) {
    Ventana v;
    Cliente interno("i", nullptr, lustrin::emrConsume);
    Cliente externo("e", nullptr, lustrin::emrConsume);
    int mensajeTrasAnidar = 0;
    // The hook sends a second event to the same window from within the first. The current message
    // goes from EventoA to EventoB for the inner client and must be back at EventoA when Enviar
    // returns, or the outer client would misread the rest of its own event.
    externo.alAtender = [&] {
        Enviar(&v, EventoB);  // handled by the inner client while the outer one works
        mensajeTrasAnidar = GSubclass::CurrentMessage();
    };
    GSubclass::AttachMessage(&externo, &v, EventoA);
    GSubclass::AttachMessage(&interno, &v, EventoB);
    Enviar(&v, EventoA);
    EXPECT_EQ(interno.mensajes, std::vector<int>{EventoB});
    EXPECT_EQ(mensajeTrasAnidar, EventoA);
    GSubclass::DetachMessage(&externo, &v, EventoA);
    GSubclass::DetachMessage(&interno, &v, EventoB);
}

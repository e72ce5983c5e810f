// The message hook: before and after phases, the handled flag and the result,
// subscriptions, removal and the reuse of records.
#include "telarin/mensajes/subclase.h"

#include "plataforma/dialogos.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace telarin;

namespace {

// A widget that notes when its own handling runs.
class Ventana : public QWidget {
public:
    int propias = 0;
protected:
    // Does not call the base class; a press swallowed by the hook leaves the count unchanged.
    void mousePressEvent(QMouseEvent*) override { ++propias; }
};

// Plays the control's part: the before phase answers with the flag and result the test has set,
// and the after phase records the result it is given and then adds to it.
struct Cliente : ClienteSubclase {
    bool marcarAtendido = false;
    long resultadoAntes = 0;
    long sumarDespués = 0;
    std::vector<std::string> llamadas;
    std::vector<long> vistosDespués;
    void zSubclass_Proc(bool bBefore, bool& bHandled, long& lReturn, QWidget*, int uMsg, QEvent*) override {
        llamadas.push_back((bBefore ? "antes " : "después ") + std::to_string(uMsg));
        if (bBefore) {
            bHandled = marcarAtendido;
            lReturn = resultadoAntes;
        } else {
            // Stored ahead of the sum, so the list keeps what the hook passed in: 1 is recorded
            // even when the final result is 101.
            vistosDespués.push_back(lReturn);
            lReturn += sumarDespués;
        }
    }
};

void Pulsar(QWidget& w) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    // sendEvent runs event filters and the handler before it returns, so counters can be checked
    // at once; calling mousePressEvent directly would bypass the hook.
    QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(SubclaseMensajes, FasesAtendidoYResultado) {
    struct Caso {
        const char* nombre;
        int fases;
        bool atendido;
        int propiasEsperadas;
        std::vector<std::string> llamadas;
        long resultado;
    };
    const std::string b = "antes 513", d = "después 513";
    // The widget's own handling yields 1 and the client's before phase 7. With both phases and no
    // handled flag, 7 gives way to 1 and the after phase makes it 101; when handled, 7 is passed
    // on and becomes 107. With the before phase alone, 7 stands even if the widget runs.
    const std::vector<Caso> casos = {
        {"antes, atendido: el propio no corre y vale el resultado del control", MSG_BEFORE, true, 0, {b}, 7},
        {"antes, sin atender: corre el propio", MSG_BEFORE, false, 1, {b}, 7},
        {"después: ve el resultado del propio y lo cambia", MSG_AFTER, false, 1, {d}, 1 + 100},
        {"ambas, sin atender", MSG_BEFORE_AND_AFTER, false, 1, {b, d}, 1 + 100},
        {"ambas, atendido antes: el propio no corre, después sí se llama", MSG_BEFORE_AND_AFTER, true, 0, {b, d},
         7 + 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana w;
        Cliente cliente;
        cliente.marcarAtendido = c.atendido;
        cliente.resultadoAntes = 7;
        cliente.sumarDespués = 100;
        // Declared last so that it is destroyed first, while the widget and the client it was
        // given still exist.
        SubclaseMensajes s(&cliente);
        s.Subclass(&w);
        s.AddMsg(&w, WM_LBUTTONDOWN, c.fases);
        Pulsar(w);
        EXPECT_EQ(w.propias, c.propiasEsperadas);
        EXPECT_EQ(cliente.llamadas, c.llamadas);
        EXPECT_EQ(s.ÚltimoResultado(), c.resultado);
        // Cases with only the before phase leave this list empty, and at(0) would throw on it.
        if (c.fases & MSG_AFTER) { EXPECT_EQ(cliente.vistosDespués.at(0), c.atendido ? 7 : 1); }
    }
}

TEST(SubclaseMensajes, SuscripcionesRegistrosYRetiro) {
    plataforma::DiálogosDePrueba diálogos;
    Cliente cliente;
    cliente.marcarAtendido = true;
    SubclaseMensajes s(&cliente);
    Ventana a, b, c;

    // Subscribing twice keeps one entry; -1 subscribes everything.
    EXPECT_EQ(s.Subclass(&a), 0);
    s.AddMsg(&a, WM_LBUTTONDOWN, MSG_BEFORE);
    s.AddMsg(&a, WM_LBUTTONDOWN, MSG_BEFORE);
    s.AddMsg(&a, WM_PAINT, MSG_BEFORE_AND_AFTER);
    // The expected order is that of subscription, not of value: 513 comes ahead of 15.
    EXPECT_EQ(s.MensajesFase(&a, true), (std::vector<int>{WM_LBUTTONDOWN, WM_PAINT}));
    EXPECT_EQ(s.CuentaFase(&a, true), 2);
    EXPECT_EQ(s.MensajesFase(&a, false), (std::vector<int>{WM_PAINT}));
    s.AddMsg(&a, TodosLosMensajes, MSG_AFTER);
    EXPECT_EQ(s.CuentaFase(&a, false), -1);

    // A second widget gets a record of its own; a freed record is reused.
    EXPECT_EQ(s.Subclass(&b), 1);
    s.AddMsg(&b, WM_LBUTTONDOWN, MSG_BEFORE);
    s.UnSubclass(&a);
    EXPECT_EQ(s.IndiceVentana(&a), -1);
    // Removing the first widget freed record 0 while the second keeps record 1. This search finds
    // the free one, the next Subclass takes it, and the total therefore stays at 2 instead of
    // growing to 3.
    EXPECT_EQ(s.IndiceVentana(nullptr, true), 0);
    EXPECT_EQ(s.Subclass(&c), 0);
    EXPECT_EQ(s.CantidadRegistros(), 2);
    EXPECT_EQ(s.CuentaFase(&c, true), 0);  // the reused record starts empty

    // After removal the widget handles its events as before.
    Pulsar(a);
    EXPECT_EQ(a.propias, 1);
    Pulsar(b);
    EXPECT_EQ(b.propias, 0);
    s.Terminate();
    Pulsar(b);
    EXPECT_EQ(b.propias, 1);
    EXPECT_TRUE(diálogos->mensajes.empty());

    // Subscribing on a widget without a record is the one failure shown.
    s.AddMsg(&a, WM_LBUTTONDOWN, MSG_BEFORE);
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_EQ(diálogos->mensajes[0].texto, "Error 335");
}

TEST(SubclaseMensajes, LosMensajesSeCorrespondenConTiposDeEvento) {
    for (int m : {WM_SIZE, WM_PAINT, WM_CANCELMODE, WM_TIMER, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                  WM_LBUTTONDBLCLK, WM_MOUSELEAVE}) {
        const auto tipos = MensajeATipos(m);
        // Stops the test on an empty list, since the next line reads element 0.
        ASSERT_EQ(tipos.size(), 1u) << m;
        EXPECT_EQ(TipoAMensaje(tipos[0]), m);
    }
    EXPECT_TRUE(MensajeATipos(0x9999).empty());
    EXPECT_EQ(TipoAMensaje(QEvent::KeyPress), 0);
}

TEST(SubclaseMensajes, ElFiltroSeVaConElControl) {
    Ventana w;
    {
        Cliente cliente;
        cliente.marcarAtendido = true;
        SubclaseMensajes s(&cliente);
        s.Subclass(&w);
        s.AddMsg(&w, WM_LBUTTONDOWN, MSG_BEFORE);
        Pulsar(w);
        EXPECT_EQ(w.propias, 0);
    }
    // The widget outlives both hook and client here. A filter left installed would still swallow
    // this press, or call into a destroyed client, so the count must now go from 0 to 1.
    Pulsar(w);
    EXPECT_EQ(w.propias, 1);
}

// The kitchen queue on both engines: what the account and line sends queue
// (once per line, also from two workstations at once), the ready poll with
// its guard and its failure road, the ready-orders and deletion dialogs, and
// the turn-number dialog's keys.
#include "estacion_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "basedatos/puntoventa/tablas_cocina.h"
#include "plataforma/conexion.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/teclado.h"

#include <QElapsedTimer>
#include "telarin/grid/grid_editable.h"
#include <QTableWidget>
#include <thread>

using namespace pruebas_estacion;
using vendora::SondeoCocina;

namespace {

// Drives the kitchen queue from end to end and checks it in the tables themselves. Cases build
// accounts with Cuenta and lines with Línea, call the vendora sends, poll or dialogs, and then
// read PuntoVentaListaCocina, Facturas or FacturasDetalles back through c_. Modal dialogs opened
// by the poll are answered by a ConductorModal, while the deletion and turn dialogs are prepared
// and pressed directly. Messages shown to the user collect in diálogos_, so a case can also prove
// that nothing was said.
class Cocina : public BaseEstacion {};

// An expected queue row. The fields follow the column order of the SELECT in the first test,
// because the rows are written as positional initialisers and compared with Campo(0) to Campo(5).
struct Fila {
    long long número, usuario, cocina, imprimir, despachada, entregada;
};

}  // namespace

TEST_P(Cocina, LosEnvíosEncolanCadaLíneaUnaVez) {
    const long long a = Cuenta(1);
    // Product 3 is on two lines on purpose: a row is unique by line number, not by product, so
    // both must be queued. The drink (product 7) never is.
    const long long l1 = Línea(a, 3), l2 = Línea(a, 3, "2"), bebida = Línea(a, 7), limonada = Línea(a, 6);
    const long long soloBebida = Cuenta(2);
    const long long b1 = Línea(soloBebida, 8);

    ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(a), 2));
    ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(soloBebida), 2));
    ASSERT_TRUE(vendora::EnviarCuentaCocina(QStringLiteral("0"), 2));  // the pending order sends nothing
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // Confirmation, pre-bill and payment send the same account again.
    ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(a), 7));
    // Added after the account was already sent twice, so the next send must queue this line alone
    // and leave the earlier rows as they were.
    const long long l3 = Línea(a, 5);
    ASSERT_TRUE(vendora::EnviarCuentaCocina(QString::number(a), 2));
    // A split-off line is queued already printed and ready, once.
    const long long partida = Línea(a, 4);
    vendora::EnviarLíneaCocina(partida, 9);
    vendora::EnviarLíneaCocina(partida, 9);
    vendora::EnviarLíneaCocina(bebida, 9);  // nothing to prepare

    // The expected rows are listed in the order their lines were created, so this ordering relies
    // on line numbers growing.
    plataforma::Registros r = c_->Consultar("SELECT Número, IdUsuario, IdCocina, SwImprimir, SWDespachada, SwEntregada "
                                            "FROM PuntoVentaListaCocina ORDER BY Número");
    // User 2 stays on l1, l2 and limonada although user 7 sent the account again: a repeated send
    // does not rewrite the row.
    const Fila esperadas[] = {{l1, 2, 1, 0, 0, 0},
                              {l2, 2, 1, 0, 0, 0},
                              {limonada, 2, 2, 0, 0, 0},
                              {l3, 2, 1, 0, 0, 0},
                              {partida, 9, 1, 1, 1, 0}};
    // Stops the test on a wrong count, since the loop below steps through the rows without
    // checking for the end.
    ASSERT_EQ(r.CantidadRegistros(), 5);
    for (const Fila& f : esperadas) {
        EXPECT_EQ(r.Campo(0).Entero(), f.número);
        EXPECT_EQ(r.Campo(1).Entero(), f.usuario) << f.número;
        EXPECT_EQ(r.Campo(2).Entero(), f.cocina) << f.número;
        EXPECT_EQ(r.Campo(3).Entero(), f.imprimir) << f.número;
        EXPECT_EQ(r.Campo(4).Entero(), f.despachada) << f.número;
        EXPECT_EQ(r.Campo(5).Entero(), f.entregada) << f.número;
        r.MoverSiguiente();
    }
    EXPECT_EQ(EnCola(b1), 0);
    EXPECT_EQ(*vendora::LíneaEnCocina(QString::number(l1)), true);
    EXPECT_EQ(*vendora::LíneaEnCocina(QString::number(bebida)), false);
}

// Two workstations send the same account at the same moment: the second one's
// insert waits on the first one's rows and then adds nothing.
TEST_P(Cocina, DosEstacionesALaVezEncolanUnaSolaVez) {
    const long long a = Cuenta(3);
    const long long l1 = Línea(a, 3), l2 = Línea(a, 1);
    auto otra = OtraConexión(c_);
    // The statement is run directly on each connection so the first transaction can be held open.
    // ON CONFLICT turns a line already queued into zero rows added instead of an error.
    const QString envío = QStringLiteral(
        "INSERT INTO PuntoVentaListaCocina (Número, IdUsuario, IdCocina) SELECT Numero, ?, COALESCE(IdLugarPreparación, 0) "
        "FROM PuntoVenta_EnviarCocina WHERE IdFactura = ? ON CONFLICT (Número) DO NOTHING");
    // The transaction stays open until the second insert has started to wait. Committing at once
    // would only test two sends one after the other.
    c_->Comenzar();
    EXPECT_EQ(c_->Ejecutar(envío, {2, a}), 2);
    long long segunda = -1;
    std::thread estación([&] { segunda = otra->Ejecutar(envío, {5, a}); });
    // On the other engine there is no wait here, so the second insert may start before or after
    // the commit; the same result is expected either way.
    if (GetParam() == pruebas::MotorPrueba::PostgreSQL) {
        // Awaits the second insert blocked on the unique index.
        auto vigía = OtraConexión(c_);
        QElapsedTimer t;
        t.start();
        // A third connection watches, because c_ is inside its transaction and the other one is
        // busy in the thread. After ten seconds the loop gives up, so a lock that never appears
        // cannot hang the test.
        while (vigía->Consultar("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                "AND datname = current_database()")
                       .Campo(0)
                       .Entero() == 0 &&
               t.elapsed() < 10000)
            std::this_thread::yield();
    }
    c_->Confirmar();
    // segunda is written by the thread, so it may be read only after the join.
    estación.join();
    EXPECT_EQ(segunda, 0);
    EXPECT_EQ(EnCola(l1), 1);
    EXPECT_EQ(EnCola(l2), 1);
    EXPECT_EQ(Número("SELECT IdUsuario FROM PuntoVentaListaCocina WHERE Número = ?", {l1}), 2);
}

// An older database with a line queued twice keeps its first row and gets the
// unique index.
TEST_P(Cocina, LaActualizaciónQuitaDuplicadosYPoneElÍndiceÚnico) {
    const long long a = Cuenta(4);
    const long long l = Línea(a, 3);
    // Without dropping the index the second of the two inserts below would be refused.
    c_->Ejecutar("DROP INDEX ux_PuntoVentaListaCocina_Número");
    c_->Ejecutar("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario) VALUES (?, 1)", {l});
    c_->Ejecutar("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario) VALUES (?, 2)", {l});
    // The scripts run over a database that already has the table, so they must bear being
    // repeated.
    for (const QString& g : basedatos::GuionesCocina()) c_->Ejecutar(g);
    EXPECT_EQ(EnCola(l), 1);
    EXPECT_EQ(Número("SELECT IdUsuario FROM PuntoVentaListaCocina WHERE Número = ?", {l}), 1);
    EXPECT_THROW(c_->Ejecutar("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario) VALUES (?, 3)", {l}),
                 plataforma::ErrorBaseDatos);
}

TEST_P(Cocina, ElSondeoOfreceLoListoHastaDespacharYNoSeApila) {
    const long long a = Cuenta(1, 2), b = Cuenta(2, 2), ajena = Cuenta(5, 1);
    const long long la = Línea(a, 3), lb = Línea(b, 1), lc = Línea(ajena, 3);
    (void)la, (void)lb, (void)lc;
    // User 2 sends all three accounts, so what keeps ajena out of the poll below is its waiter,
    // not who sent it.
    for (long long k : {a, b, ajena}) vendora::EnviarCuentaCocina(QString::number(k), 2);
    SondeoCocina sondeo;
    std::vector<std::pair<QString, int>> abiertos;
    bool despachar = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* lista = dynamic_cast<vendora::SubMesaLista*>(&d);
        ASSERT_NE(lista, nullptr);
        abiertos.push_back({QString::number(lista->Ms()->CantidadRegistros()), 0});
        // Without the guard this nested call would open another dialog, and abiertos would hold
        // more entries than the counts below allow.
        sondeo.Sondear(2);  // the timer fires while the dialog is open: nothing stacks
        if (despachar)
            lista->Despachar();
        else
            lista->Operación(0);
    });
    sondeo.Sondear(2);
    EXPECT_TRUE(abiertos.empty());  // nothing ready yet
    // b is marked ready before a, yet a is delivered first below, so delivery does not follow the
    // order of marking.
    EXPECT_EQ(vendora::MarcarListoEnCocina(b, 1), 1);
    EXPECT_EQ(vendora::MarcarListoEnCocina(a, 1), 1);
    EXPECT_EQ(vendora::MarcarListoEnCocina(ajena, 1), 1);  // another waiter's account
    sondeo.Sondear(2);
    sondeo.Sondear(2);  // closed without "Despachar": offered again
    // Two accounts are ready but each poll opened a single dialog. The two deliveries that follow
    // bring the count to 4, where it stays.
    ASSERT_EQ(abiertos.size(), 2u);
    despachar = true;
    sondeo.Sondear(2);  // the first account (a) is delivered
    EXPECT_EQ(Número("SELECT SwEntregada FROM PuntoVentaListaCocina WHERE Número = ?", {la}), 1);
    EXPECT_EQ(Número("SELECT SwEntregada FROM PuntoVentaListaCocina WHERE Número = ?", {lb}), 0);
    sondeo.Sondear(2);  // then b
    EXPECT_EQ(Número("SELECT SwEntregada FROM PuntoVentaListaCocina WHERE Número = ?", {lb}), 1);
    ASSERT_EQ(abiertos.size(), 4u);
    sondeo.Sondear(2);
    EXPECT_EQ(abiertos.size(), 4u);
    EXPECT_EQ(Número("SELECT SwEntregada FROM PuntoVentaListaCocina WHERE Número = ?", {lc}), 0);
    EXPECT_FALSE(sondeo.Abierto());
}

TEST_P(Cocina, UnSondeoQueFallaAbreLaRevisiónDeConexión) {
    int revisiones = 0;
    baseria::AbridorTemporal revisión(QStringLiteral("RevisarConexiónFrm"), [&](const QStringList&) {
        ++revisiones;
        return QString();
    });
    // An unopened connection makes the poll's query fail. The working one is put back before the
    // checks, so a failed check cannot leave the broken one shared.
    comun::FijarConexiónCompartida(plataforma::ConexiónSinAbrir());
    SondeoCocina sondeo;
    sondeo.Sondear(2);
    comun::FijarConexiónCompartida(c_);
    EXPECT_EQ(revisiones, 1);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Cocina, BorrarConPreguntaGuardaLasLíneasEnCola) {
    const long long a = Cuenta(1);
    const long long enCola = Línea(a, 3), libre = Línea(a, 7), otra = Línea(a, 2);
    vendora::EnviarCuentaCocina(QString::number(a), 2);
    // Button 1 confirms and 0 cancels. The result is "0" when the deletion is refused, "-1" when
    // the line is deleted, and the line's own number when cancelled.
    struct Caso {
        long long número;
        int botón;
        QString resultado;
        bool queda;
    } casos[] = {{enCola, 1, "0", true}, {libre, 1, "-1", false}, {otra, 0, QString::number(otra), true}};
    // The line of product 2 was queued too; "Cancelar" leaves it anyway.
    for (const Caso& k : casos) {
        vendora::SubBorrar2 d;
        d.Preparar(QString::number(k.número));
        d.Cmd(k.botón);
        EXPECT_EQ(d.Resultado(), k.resultado) << k.número;
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE Número = ?", {k.número}), k.queda ? 1 : 0);
    }
    EXPECT_TRUE(diálogos_->Mostró("El producto ya fue registrado en la cocina y no puede ser borrado"));
}

TEST_P(Cocina, ElTurnoSeTecleaYSeGuardaConSíYNo) {
    const long long a = Cuenta(1);
    struct Caso {
        const char* teclas;  // digits, "B" Borrar, "S" SI, "N" NO, "E" Esc
        const char* mostrado;
        int respuesta;
        bool cerrado;
        const char* guardado;
    } casos[] = {
        {"007", "7", 0, false, "*"},      {"75B", "7", 0, false, "*"},   {"5B", "0", 0, false, "*"},
        {"BB", "0", 0, false, "*"},       {"S", "0", 0, false, "*"},     {"12S", "12", 1, true, "12"},
        {"3N", "3", 0, true, "3"},        {"9E", "9", 0, true, "3"},     {"1234567", "1.234.567", 0, false, "3"},
    };
    c_->Ejecutar("UPDATE Facturas SET CódigoRemisión = '*' WHERE IdFactura = ?", {a});
    // The cases share one account, so the stored turn carries over: "12S" stores 12, "3N" replaces
    // it with 3, and "9E" shows 9 but leaves 3. SI and NO both store; only the answer differs. SI
    // with no turn typed stores nothing and keeps the dialog open.
    for (const Caso& k : casos) {
        vendora::SubEnviarCocina d;
        d.Preparar(QString::number(a));
        for (const char* t = k.teclas; *t; ++t) {
            if (*t >= '0' && *t <= '9') d.teclado()->Pulsar(*t - '0');
            // Key 10 of the keypad erases the last digit: "75B" leaves 7, and "5B" falls back to 0
            // rather than to an empty text.
            if (*t == 'B') d.teclado()->Pulsar(10);
            if (*t == 'S') d.Cmd(1);
            if (*t == 'N') d.Cmd(0);
            if (*t == 'E') d.Tecla(27);
        }
        EXPECT_EQ(d.Turno(), QString::fromUtf8(k.mostrado)) << k.teclas;
        EXPECT_EQ(d.Respuesta(), k.respuesta) << k.teclas;
        EXPECT_EQ(d.Cerrado(), k.cerrado) << k.teclas;
        plataforma::Registros r = c_->Consultar("SELECT CódigoRemisión FROM Facturas WHERE IdFactura = ?", {a});
        EXPECT_EQ(r.Campo(0).Texto(), QString::fromUtf8(k.guardado)) << k.teclas;
    }
    EXPECT_TRUE(diálogos_->Mostró("Debe de seleccionar un turno"));
}

// Parameterised tests run only once instantiated; without this line no case above would run on
// either engine.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Cocina);

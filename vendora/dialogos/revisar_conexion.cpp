/*
 * Keeps the point of sale usable across database outages. A connection wrapper reopens the engine
 * connection in place and repeats what can be repeated, so its holders keep the same pointer. When
 * that fails, the error travels up to the notice functions, which open a modal window for a newly
 * announced outage and otherwise show a message box. The window retries on a timer and answers
 * whether the server came back. A weak pointer to the announced connection and a pointer to the
 * open window, shared by these parts, hold back repeated notices. A progress panel for data
 * filling is also here.
 */
#include "vendora/dialogos/revisar_conexion.h"

#include "basedatos/basedatos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ingreso.h"
#include "comun/conexion_compartida.h"
#include "plataforma/desbordamiento.h"
#include "plataforma/dialogos.h"
#include "vendora/sesion.h"
#include "telarin/barras/barrt.h"
#include "telarin/nucleo/configuracion_respaldo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace vendora {

// --- ConexiónRecuperable ---

ConexiónRecuperable::ConexiónRecuperable(std::shared_ptr<plataforma::Conexión> actual, plataforma::DatosConexión datos)
    : actual_(actual ? std::move(actual) : plataforma::ConexiónSinAbrir()), datos_(std::move(datos)) {}

// Wrapping twice would nest one retry inside another, so a connection that is already recoverable
// comes back as it is. A null one is accepted: the constructor puts an unopened connection in its
// place, and Reabrir can later open it with the last connection's data.
std::shared_ptr<plataforma::Conexión> ConexiónRecuperable::Envolver(std::shared_ptr<plataforma::Conexión> actual) {
    if (std::dynamic_pointer_cast<ConexiónRecuperable>(actual)) return actual;
    return std::make_shared<ConexiónRecuperable>(std::move(actual), baseria::DatosÚltimaConexión());
}

namespace {
// Wait given to each reopening. It stays below the window's 10-second check interval, so an
// attempt that keeps to it ends before the next check is due.
constexpr int kSegundosIntento = 4;
// The shared connection whose outage was announced; expired or another one:
// no outage announced.
std::weak_ptr<plataforma::Conexión> g_caídaDe;
// Null while no window is open. It points to a local variable of RevisarConexión, which must clear
// it on every way out.
RevisarConexiónFrm* g_ventana = nullptr;

// The connection is answering again: its next outage is announced anew.
void Respondió(const plataforma::Conexión* c) {
    // Compared by identity: an answer from some other connection must not cancel the outage
    // announced for the shared one.
    if (!g_caídaDe.expired() && g_caídaDe.lock().get() == c) g_caídaDe.reset();
}
}  // namespace

bool EsConexiónPerdida(const plataforma::ErrorBaseDatos& e) {
    return e.Categoría() == plataforma::CategoríaError::ServidorInaccesible;
}

QString MotivoCaída(const QString& textoMotor) {
    const QString t = textoMotor.trimmed();
    if (t.isEmpty()) return QString();
    qWarning().noquote() << "Conexión con la base de datos perdida:" << t;
    struct Par {
        const char* motor;
        const char* usuario;
    };
    // The first row found anywhere in the text wins, whatever its case, so precise causes go
    // before general ones. "could not connect to server: Connection refused" contains both the
    // fourth row and the last; it gives "el servidor no acepta conexiones" only because that row
    // comes first.
    static const Par pares[] = {
        {"server closed the connection", "el servidor cerró la conexión"},
        {"terminating connection", "el servidor cerró la conexión"},
        {"no connection to the server", "el servidor cerró la conexión"},
        {"connection refused", "el servidor no acepta conexiones (puede estar apagado)"},
        {"could not translate host name", "no se encontró el servidor en la red"},
        {"no route to host", "no hay red hasta el servidor"},
        {"network is unreachable", "no hay red hasta el servidor"},
        {"timeout", "el servidor no respondió a tiempo"},
        {"timed out", "el servidor no respondió a tiempo"},
        {"shutting down", "el servidor se está apagando"},
        {"starting up", "el servidor se está iniciando"},
        {"no such file or directory", "el servidor no está en marcha en esta dirección"},
        {"could not connect", "no se pudo conectar con el servidor"},
    };
    for (const Par& p : pares)
        if (t.contains(QLatin1String(p.motor), Qt::CaseInsensitive)) return QString::fromUtf8(p.usuario);
    return QStringLiteral("el servidor de la base de datos no responde");
}

bool ConexiónRecuperable::Reabrir(int segundos, QString* razón) {
    // The wait is set on a copy, so datos_ keeps its own value for later use.
    plataforma::DatosConexión d = datos_;
    d.segundosEspera = segundos;
    try {
        // The new connection is opened before the old one is touched: if opening throws, actual_
        // still holds the previous object and is never null.
        std::shared_ptr<plataforma::Conexión> nueva = basedatos::AbrirBaseDatosEmpresa(d);
        // The old connection is released once, here; a dead one is never closed again.
        actual_ = std::move(nueva);
        // The outage is over: the next one is announced again.
        Respondió(this);
        return true;
    } catch (const std::exception& e) {
        if (razón) *razón = QString::fromUtf8(e.what());
        return false;
    }
}

QString ConexiónRecuperable::Servidor() const {
    if (datos_.servidor.trimmed().isEmpty()) return datos_.baseDatos;
    // With server "caja1" and port 5432 this gives "caja1:5432"; with port 0, just "caja1".
    return datos_.puerto > 0 ? QStringLiteral("%1:%2").arg(datos_.servidor).arg(datos_.puerto) : datos_.servidor;
}

template <class Fn>
auto ConexiónRecuperable::Repetible(Fn&& fn) -> decltype(fn()) {
    // Runs fn and, if the connection was lost outside a transaction, reopens it and runs fn once
    // more. The callers' lambdas read actual_ through this object when they run, so the second run
    // uses the new connection.
    try {
        auto r = fn();
        Respondió(this);
        return r;
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Inside a transaction the work done so far is lost with the connection:
        // the caller's transaction fails as a whole.
        if (!EsConexiónPerdida(e) || NivelTransacción() > 0) throw;
        QString razón;
        // Reabrir handles its own exception inside, so this throw sends on the original error, the
        // loss of the connection, and not the one from the failed reopening.
        if (!Reabrir(kSegundosIntento, &razón)) throw;
    }
    // Outside the try on purpose: a second failure goes to the caller, so there is one repeat at
    // most and no endless loop.
    return fn();
}

void ConexiónRecuperable::ComenzarMotor() {
    // Nothing has been done yet: a transaction begun on a connection the
    // server dropped begins again on a new one.
    try {
        actual_->Comenzar();
        Respondió(this);
        return;
    } catch (const plataforma::ErrorBaseDatos& e) {
        if (!EsConexiónPerdida(e)) throw;
        QString razón;
        if (!Reabrir(kSegundosIntento, &razón)) throw;
    }
    // Reached only after a successful reopening. An error here leaves the method, with no further
    // attempt.
    actual_->Comenzar();
}

plataforma::Registros ConexiónRecuperable::ConsultarMotor(const QString& sql, const plataforma::Valores& v) {
    // A read changes nothing: it may run again. A procedure call ("ActualizarFactura '12'")
    // also arrives here but runs in a transaction of its own, so it is repeated only
    // when it failed before doing anything, at its BEGIN.
    if (NivelTransacción() == 0 && sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return Repetible([&] { return actual_->Consultar(sql, v); });
    return actual_->Consultar(sql, v);
}
plataforma::Registros ConexiónRecuperable::ConsultarMotorSóloLectura(const QString& sql, const plataforma::Valores& v) {
    // The caller has declared this query read-only, so its text needs no check before it is
    // repeated.
    if (NivelTransacción() == 0) return Repetible([&] { return actual_->ConsultarSóloLectura(sql, v); });
    return actual_->ConsultarSóloLectura(sql, v);
}
long long ConexiónRecuperable::EjecutarMotor(const QString& sql, const plataforma::Valores& v) {
    // Never repeated: when the connection drops during a write, the server may already have
    // applied it, and a second run could apply it twice.
    return actual_->Ejecutar(sql, v);
}

// The engine connection runs `antes` whatever it answers (or throws their
// error); when its statement went with the COMMIT, its own transaction is over
// and its level closes here, sending nothing, as this one's does.
std::optional<plataforma::Registros> ConexiónRecuperable::ConsultarYTerminarMotor(
    const QString& sql, const plataforma::Valores& v, bool volverSiFalla, const QString& turno,
    const plataforma::Valores& valoresTurno, const QString& ajustesPlan, const QString& trasConfirmar,
    const std::vector<plataforma::Sentencia>& antes, bool& antesEnviadas) {
    // Set before the call, so the caller sees the statements as sent even when the call throws.
    antesEnviadas = true;
    std::optional<plataforma::Registros> r =
        actual_->ConsultarYConfirmar(sql, v, volverSiFalla, turno, valoresTurno, ajustesPlan, trasConfirmar, antes);
    if (r) actual_->Confirmar();
    return r;
}

// --- Telling the user ---

QString ServidorCompartido() {
    // Looks for a name to show in three steps: the recoverable connection's own data, then the
    // data of the last connection, then the database name. The result is empty only when these
    // give nothing.
    std::shared_ptr<plataforma::Conexión> c = comun::ConexiónCompartida();
    if (auto r = std::dynamic_pointer_cast<ConexiónRecuperable>(c)) return r->Servidor();
    const plataforma::DatosConexión d = baseria::DatosÚltimaConexión();
    if (!d.servidor.trimmed().isEmpty())
        return d.puerto > 0 ? QStringLiteral("%1:%2").arg(d.servidor).arg(d.puerto) : d.servidor;
    return c ? c->NombreBaseDatos() : QString();
}

// True only when the window saw the connection return, which tells the caller that the action can
// be tried again. A message box always ends in false.
bool AvisarErrorBaseDatos(const plataforma::ErrorBaseDatos& e, const QString& acción) {
    if (EsConexiónPerdida(e)) {
        if (g_ventana) return false;  // the open window already says it
        if (!RevisarConexiónFrm::CaídaAnunciada()) return RevisarConexiónFrm::AvisarCaída(e.Mensaje());
        // The window of this outage was closed while the server is still away:
        // the action the user just tried is not lost in silence.
        plataforma::MsgBox(QStringLiteral("No se pudo %1: sigue sin conexión con el servidor de la base de datos %2.\n"
                                          "Motivo: %3.\n\nNada de esta operación quedó guardado. Revise que el "
                                          "servidor esté encendido y que esta estación tenga red, e intente de nuevo.")
                               .arg(acción, ServidorCompartido(), MotivoCaída(e.Mensaje())),
                           plataforma::Exclamación, NombreAplicaciónVendora);
        return false;
    }
    plataforma::MsgBox(QStringLiteral("No se pudo %1: la base de datos respondió con un error.\n\n%2\n\n"
                                      "Nada de esta operación quedó guardado. Intente de nuevo; si el error se "
                                      "repite, avise al administrador del sistema con este mensaje.")
                           .arg(acción, e.Mensaje().trimmed()),
                       plataforma::Crítico, NombreAplicaciónVendora);
    return false;
}

bool AvisarExcepciónActual(const QString& acción) {
    // A notice already open (a timer that fires again under its message) is
    // not covered by another one.
    static bool avisando = false;
    // The second exception is dropped without a message while the first notice is open. Marca
    // clears the flag in its destructor, so it is also cleared if a message box throws.
    if (avisando) return false;
    struct Marca {
        Marca() { avisando = true; }
        ~Marca() { avisando = false; }
    } marca;
    try {
        // Rethrows the exception being handled to sort it by type, so this function must be called
        // from inside a catch block; with no exception in flight, the program terminates. The
        // general handlers stay last because the first match wins.
        throw;
    } catch (const plataforma::ErrorBaseDatos& e) {
        return AvisarErrorBaseDatos(e, acción);
    } catch (const plataforma::ErrorDesbordamiento& e) {
        plataforma::MsgBox(QStringLiteral("No se pudo %1.\n\n%2").arg(acción, e.Mensaje()), plataforma::Exclamación,
                           NombreAplicaciónVendora);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QStringLiteral("No se pudo %1: %2\n\nIntente de nuevo; si el error se repite, avise al "
                                          "administrador del sistema con este mensaje.")
                               .arg(acción, QString::fromUtf8(e.what())),
                           plataforma::Crítico, NombreAplicaciónVendora);
    } catch (...) {
        plataforma::MsgBox(QStringLiteral("No se pudo %1 por un error inesperado.").arg(acción), plataforma::Crítico,
                           NombreAplicaciónVendora);
    }
    return false;
}

// --- RevisarConexiónFrm ---

namespace {

QString TextoCaída(const QString& razón) {
    QString t = QStringLiteral("Se perdió la conexión con el servidor de la base de datos %1.").arg(ServidorCompartido());
    if (!razón.trimmed().isEmpty()) t += QStringLiteral("\nMotivo: %1.").arg(MotivoCaída(razón));
    t += QStringLiteral("\n\nRevise que el servidor esté encendido y que esta estación tenga red. Lo que estaba "
                        "haciendo no se guardó: cuando vuelva la conexión podrá hacerlo de nuevo. Revisando la "
                        "conexión cada 10 segundos…");
    return t;
}

}  // namespace

bool RevisarConexiónFrm::CaídaAnunciada() {
    // The expired() test matters when there is no shared connection: an empty weak pointer locks
    // to null, which would equal the null shared one and report an outage nobody announced.
    return !g_caídaDe.expired() && g_caídaDe.lock() == comun::ConexiónCompartida();
}
void RevisarConexiónFrm::FijarCaídaAnunciada(bool anunciada) {
    if (anunciada) g_caídaDe = comun::ConexiónCompartida();
    else g_caídaDe.reset();
}

bool RevisarConexiónFrm::AvisarCaída(const QString& razón) {
    if (g_ventana || CaídaAnunciada()) return false;
    // Marked before the window opens, because its modal loop keeps timers running, and a query
    // failing there must find the outage already announced. The mark outlives the window and is
    // cleared once the connection answers.
    FijarCaídaAnunciada(true);
    return baseria::AbrirOCancelar(QStringLiteral("RevisarConexiónFrm"), {razón}, QStringLiteral("0")).trimmed() ==
           QLatin1String("1");
}

RevisarConexiónFrm::RevisarConexiónFrm(QWidget* padre, const QString& razón) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Conexión"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog{background:white}"));
    resize(baseria::PxX(6600), baseria::PxY(3000));
    Lbl = new QLabel(TextoCaída(razón), this);
    Lbl->setAlignment(Qt::AlignCenter);
    Lbl->setWordWrap(true);
    Lbl->setFont(QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold));
    Lbl->setStyleSheet(QStringLiteral("color:#263238"));
    baseria::UbicarTwips(Lbl, 240, 160, 6120, 2000);
    const char* textos[] = {"Terminar programa", "Aceptar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
        b->setStyleSheet(i == 0 ? QStringLiteral("QPushButton{background:#B71C1C;color:white;font-weight:bold;border-radius:3px}")
                                : QStringLiteral("QPushButton{background:#1565C0;color:white;font-weight:bold;border-radius:3px}"));
        // In twips, the buttons start at 600 and 3800; the second ends at 6000, which leaves 600
        // free on both sides of the 6600 width.
        baseria::UbicarTwips(b, 600 + i * 3200, 2300, 2200, 480);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
        Cmd[std::size_t(i)] = b;
    }
    TmrConexión = new QTimer(this);
    // The interval must agree with the "cada 10 segundos" that TextoCaída shows. The first check
    // comes 10 seconds after the window is built, not at once.
    TmrConexión->setInterval(10000);
    connect(TmrConexión, &QTimer::timeout, this, [this] { TmrConexión_Timer(); });
    TmrInf = new QTimer(this);
    TmrInf->setInterval(10000);
    // Single shot: it keeps the good news on screen for 10 seconds, then makes one last check
    // before closing.
    TmrInf->setSingleShot(true);
    connect(TmrInf, &QTimer::timeout, this, [this] { TmrInf_Timer(); });
    TmrConexión->start();
}

int RevisarConexiónFrm::ProbarConexión() {
    std::shared_ptr<plataforma::Conexión> c = comun::ConexiónCompartida();
    auto r = std::dynamic_pointer_cast<ConexiónRecuperable>(c);
    if (!r) {
        // A connection that cannot be reopened in place is wrapped first, so that
        // the next holders get the one that can.
        r = std::static_pointer_cast<ConexiónRecuperable>(ConexiónRecuperable::Envolver(c));
        comun::FijarConexiónCompartida(r);
    }
    // Reopens even if the old connection has recovered, so 1 means that a new connection was
    // really opened. The call blocks the window while it waits.
    return r->Reabrir(kSegundosIntento) ? 1 : 0;
}

void RevisarConexiónFrm::TmrConexión_Timer() {
    // While the good news is showing, checks are skipped but this timer is not stopped, so
    // checking resumes by itself if the last check in TmrInf_Timer fails.
    if (TmrInf->isActive()) return;
    if (ProbarConexión() != 1) return;
    restaurada_ = true;
    TmrInf->start();
    Lbl->setText(QStringLiteral("La conexión con el servidor %1 volvió. Puede seguir trabajando: "
                                "lo que no se guardó se le ofrecerá de nuevo.")
                     .arg(ServidorCompartido()));
}

void RevisarConexiónFrm::TmrInf_Timer() {
    try {
        // A real use of the reopened connection, made before the window closes.
        telarin::ConfiguraciónRespaldo().InformaciónDatos(comun::ConexiónCompartida());
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The server went away again before the window closed: it stays open
        // and goes on checking, instead of the error leaving the timer.
        restaurada_ = false;
        Lbl->setText(TextoCaída(e.Mensaje()));
        return;
    }
    TmrConexión->stop();
    cerrada_ = true;
    done(0);
}

void RevisarConexiónFrm::Cmd_Click(int índice) {
    TmrConexión->stop();
    TmrInf->stop();
    cerrada_ = true;
    // The code given to done() carries no meaning; the answer is restaurada_. Pressing "Aceptar"
    // after the connection returned therefore still answers true, and pressing it earlier answers
    // false.
    done(0);
    if (índice == 0) QCoreApplication::exit(0);
}

bool RevisarConexiónFrm::RevisarConexión(const QString& razón) {
    RevisarConexiónFrm d(nullptr, razón);
    g_ventana = &d;
    try {
        baseria::MostrarModal(d);
    } catch (...) {
        // A pointer left behind would dangle and make AvisarErrorBaseDatos stay silent for every
        // later outage.
        g_ventana = nullptr;
        throw;
    }
    g_ventana = nullptr;
    return d.restaurada_;
}

// --- LlenarRegistrosDatos ---

LlenarRegistrosDatos::LlenarRegistrosDatos(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(6000, 1000);
    FijarFondo(Qt::white);
    CrearBarrT(QString(), QStringLiteral(";;"), {});
    Progreso = new QProgressBar(this);
    Progreso->setTextVisible(false);
    baseria::UbicarTwips(Progreso, 120, 560, 5760, 300);
    baseria::OrganizarSubFormulario(*this);
}

void LlenarRegistrosDatos::MostrarAvance(double máximo, double valor, const QString& título) {
    BarrT->setTítulo(título);
    show();
    raise();
    // The maximum goes first because QProgressBar ignores a value outside its range. Both are
    // rounded to whole steps, 2.5 becoming 3; a maximum that rounds to 0 shows the bar as busy,
    // with no measured progress.
    Progreso->setMaximum(int(std::llround(máximo)));
    Progreso->setValue(int(std::llround(valor)));
    // Paints immediately, so the bar advances even if the caller's loop does not return to the
    // event loop.
    repaint();
}

void LlenarRegistrosDatos::Iniciar(double máximo, double valor, const QString& título, const QString&) {
    MostrarAvance(máximo, valor, título);
    // Also handles pending events, so timers and clicks can run here, in the middle of the
    // caller's work.
    QCoreApplication::processEvents();
}

void LlenarRegistrosDatos::Finalizar() { close(); }

void RegistrarRevisarConexión() {
    // AvisarCaída opens the window through this name and compares the answer with "1", so both
    // texts must stay in step. With no argument, value(0) is empty and the window leaves out the
    // "Motivo" line.
    baseria::RegistrarAbridor(QStringLiteral("RevisarConexiónFrm"), [](const QStringList& a) {
        return RevisarConexiónFrm::RevisarConexión(a.value(0)) ? QStringLiteral("1") : QStringLiteral("0");
    });
}

}  // namespace vendora

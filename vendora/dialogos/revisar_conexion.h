#pragma once
// Recovering a lost database connection, and the point of sale's small
// progress window.
//
// The shared connection of the point of sale is a ConexiónRecuperable: a
// connection that passes every statement to the engine's connection it holds,
// and can open that again from the login's data in its place, so that every
// holder of the shared connection (the program, the business library, the
// control library) sees the new one at once.
//
// A statement that finds the server gone at the start of a transaction, or a
// read outside one, opens the connection again once and runs again: after the
// server comes back the first action works. A write outside a transaction is
// never repeated (it may have been done).
//
// RevisarConexiónFrm says what failed (the server and the engine's reason) and
// what to do, tries every 10 seconds, each attempt limited to a few seconds,
// until the database answers; it then says so, hands the connection to the
// control library again and closes 10 seconds later (registry
// "RevisarConexiónFrm": {reason}, answers "1" when the connection came back,
// else "0"). It opens once per outage: never over itself, and not again until
// the connection has come back.
#include "plataforma/conexion.h"
#include "baseria/formularios/sub_formulario.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vendora {

class ConexiónRecuperable : public plataforma::Conexión {
public:
    ConexiónRecuperable(std::shared_ptr<plataforma::Conexión> actual, plataforma::DatosConexión datos);
    // The login's connection wrapped with the login's data (a connection that is
    // already recoverable is given back as it is).
    static std::shared_ptr<plataforma::Conexión> Envolver(std::shared_ptr<plataforma::Conexión> actual);

    // Opens the database again, within `segundos`, and puts the new connection
    // in place of the old one; on failure the old one stays and the reason goes
    // to razón. Never closes a connection twice.
    bool Reabrir(int segundos, QString* razón = nullptr);
    // The server and port the connection goes to ("host:5432", the socket
    // folder, or the database file).
    QString Servidor() const;

    plataforma::Motor motor() const override { return actual_->motor(); }
    bool Abierta() const override { return actual_->Abierta(); }
    QString NombreBaseDatos() const override { return actual_->NombreBaseDatos(); }
    void EjecutarGuion(const QString& g) override {
        EsquemaCambiado();
        actual_->EjecutarGuion(g);
    }
    int SentenciasPreparadas() const override { return actual_->SentenciasPreparadas(); }
    const std::shared_ptr<plataforma::Conexión>& Actual() const { return actual_; }

protected:
    plataforma::Registros ConsultarMotor(const QString& sql, const plataforma::Valores& v) override;
    plataforma::Registros ConsultarMotorSóloLectura(const QString& sql, const plataforma::Valores& v) override;
    long long EjecutarMotor(const QString& sql, const plataforma::Valores& v) override;
    // Inside a transaction, the engine connection's statements sent together
    // in one trip, as the engine sends them (nothing is repeated there).
    std::optional<plataforma::Registros> ConsultarYTerminarMotor(const QString& sql, const plataforma::Valores& v,
                                                                 bool volverSiFalla, const QString& turno,
                                                                 const plataforma::Valores& valoresTurno,
                                                                 const QString& ajustesPlan, const QString& trasConfirmar,
                                                                 const std::vector<plataforma::Sentencia>& antes,
                                                                 bool& antesEnviadas) override;
    std::optional<std::vector<plataforma::Registros>> ConsultarEnUnViajeMotor(
        const std::vector<plataforma::Sentencia>& sentencias) override {
        return actual_->ConsultarEnUnViaje(sentencias);
    }
    std::optional<plataforma::Registros> ConsultarConPuntoMotor(const QString& sql, const plataforma::Valores& v) override {
        return actual_->ConsultarConPunto(sql, v);
    }
    // The outermost transaction is the engine connection's own (its lock waits included).
    void ComenzarMotor() override;
    void TerminarMotor(bool confirmar) override {
        if (confirmar) actual_->Confirmar();
        else actual_->Deshacer();
    }

private:
    // Runs a statement that may run again on a new connection when the server was lost.
    template <class Fn>
    auto Repetible(Fn&& fn) -> decltype(fn());
    std::shared_ptr<plataforma::Conexión> actual_;
    plataforma::DatosConexión datos_;
};

// The server the shared connection goes to, as the connection window names it.
QString ServidorCompartido();

// Whether an error means the server is out of reach (lost connection, server
// stopped, file gone).
bool EsConexiónPerdida(const plataforma::ErrorBaseDatos& e);

// Why the connection was lost, in the user's words, from the engine's text
// (which speaks English); the engine's text itself goes to the program's log.
QString MotivoCaída(const QString& textoMotor);

// Tells the user what failed. A lost server opens the connection window, once
// per outage; any other database error says "No se pudo <acción>", the
// database's message and what to do. True when the connection was lost and
// came back while the window was open: the caller may offer its action again
// with what the user typed.
bool AvisarErrorBaseDatos(const plataforma::ErrorBaseDatos& e, const QString& acción);
// The same for the exception being handled (call it inside a catch): database
// errors as above, an amount too large for the exact decimal, any other error
// with its description. Never throws.
bool AvisarExcepciónActual(const QString& acción);

class RevisarConexiónFrm : public QDialog {
public:
    // razón: why the connection was lost, as the engine said it.
    explicit RevisarConexiónFrm(QWidget* padre = nullptr, const QString& razón = QString());
    // Shows the window modally (a test's driver takes it); true when the
    // connection came back while it was open.
    static bool RevisarConexión(const QString& razón = QString());
    // Opens the window through the registry unless this outage was already
    // announced or the window is open; true when the connection came back.
    static bool AvisarCaída(const QString& razón);
    // Whether the current outage was already announced (cleared when the
    // connection comes back).
    static bool CaídaAnunciada();
    static void FijarCaídaAnunciada(bool anunciada);
    // 1 when the shared connection was opened again, else 0.
    static int ProbarConexión();

    // One tick of each timer (tests call them instead of waiting).
    void TmrConexión_Timer();
    void TmrInf_Timer();
    // 0 ends the program, 1 closes the window.
    void Cmd_Click(int índice);

    QLabel* Lbl = nullptr;
    std::array<QPushButton*, 2> Cmd{};
    QTimer* TmrConexión = nullptr;
    QTimer* TmrInf = nullptr;
    bool Cerrada() const { return cerrada_; }
    bool Restaurada() const { return restaurada_; }

private:
    bool cerrada_ = false;
    bool restaurada_ = false;
};

// A title and a progress bar that a long loop shows and advances.
class LlenarRegistrosDatos : public baseria::SubFormulario {
public:
    explicit LlenarRegistrosDatos(QWidget* padre = nullptr);
    void Iniciar(double máximo, double valor, const QString& título, const QString& sinUso = QString());
    void MostrarAvance(double máximo, double valor, const QString& título);
    void Finalizar();
    QProgressBar* Progreso = nullptr;
};

void RegistrarRevisarConexión();

}  // namespace vendora

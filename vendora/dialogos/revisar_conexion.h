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
// RevisarConexiónFrm tries every 10 seconds, each attempt limited to a few
// seconds, until the database answers; it then says so, hands the connection
// to the control library again and closes 10 seconds later (registry
// "RevisarConexiónFrm": {}, answers "").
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
    // The outermost transaction is the engine connection's own (its lock waits included).
    void ComenzarMotor() override { actual_->Comenzar(); }
    void TerminarMotor(bool confirmar) override {
        if (confirmar) actual_->Confirmar();
        else actual_->Deshacer();
    }

private:
    std::shared_ptr<plataforma::Conexión> actual_;
    plataforma::DatosConexión datos_;
};

class RevisarConexiónFrm : public QDialog {
public:
    explicit RevisarConexiónFrm(QWidget* padre = nullptr);
    static void RevisarConexión();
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

private:
    bool cerrada_ = false;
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

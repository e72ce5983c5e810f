#pragma once
// Sending a printed document by e-mail: the compose window EnviarCorreoElectronico
// (recipient, subject, message, the attachment named) and the hand-over to the
// mail layer (plataforma/correo.h). The window is reached through a replaceable
// function so that tests can take the user's place.
#include "plataforma/correo.h"
#include "plataforma/documento_texto.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace telarin {

class EnviarCorreoElectronico : public QDialog {
public:
    explicit EnviarCorreoElectronico(QWidget* padre = nullptr);

    // Fills the window with the draft.
    void Preparar(const plataforma::MensajeCorreo& borrador);
    // The message as the window holds it.
    plataforma::MensajeCorreo Mensaje() const;
    // "Enviar": accepted only with a valid recipient (otherwise the window says so and stays).
    void Enviar_Click();

    QLineEdit* TxtPara = nullptr;
    QLineEdit* TxtAsunto = nullptr;
    QPlainTextEdit* TxtMensaje = nullptr;
    QLabel* LblAdjunto = nullptr;
    QLabel* LblAviso = nullptr;
    QPushButton* CmdEnviar = nullptr;
    QPushButton* CmdCancelar = nullptr;

private:
    QString adjunto_;
};

// Shows the compose window; std::nullopt when the user cancelled.
using RedactorCorreo = std::function<std::optional<plataforma::MensajeCorreo>(const plataforma::MensajeCorreo&)>;
std::optional<plataforma::MensajeCorreo> RedactarConVentana(const plataforma::MensajeCorreo& borrador);
// Installs a redactor for the life of the object and puts the previous one back (tests).
class RedactorDePrueba {
public:
    explicit RedactorDePrueba(RedactorCorreo r);
    ~RedactorDePrueba();
    RedactorDePrueba(const RedactorDePrueba&) = delete;
    RedactorDePrueba& operator=(const RedactorDePrueba&) = delete;

private:
    RedactorCorreo anterior_;
};
RedactorCorreo& RedactorActual();

// Writes the document as PDF (PDF/A when pdfA) into a new temporary folder under the safe form of
// `nombreBase`, lets the user complete the message, and sends it with the account
// of the mail settings. Answers whether it was sent; `error` says why not (empty
// when the user cancelled). The temporary folder is removed afterwards.
bool EnviarDocumentoPorCorreo(plataforma::DocumentoTexto& documento, const QString& nombreBase,
                              const QString& destino, const QString& asunto, QString* error, bool pdfA = false);

// Sends the message on a worker thread and waits for it with the screen's
// events running (a notice blocks the other windows meanwhile). Answers as
// plataforma::EnviarCorreo does, with its Spanish reason.
bool EnviarEnSegundoPlano(const plataforma::AjustesCorreo& cuenta, const plataforma::MensajeCorreo& mensaje,
                          QString* error);

}  // namespace telarin

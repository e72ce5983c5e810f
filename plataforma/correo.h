#pragma once
// The mail layer: sends one message with an optional attachment over SMTP with
// libcurl. TLS is always required: STARTTLS on the submission port, or TLS from
// the first byte ("smtps") on port 465; a server that cannot speak TLS gets
// nothing, not even the login.
//
// The account lives in its own settings file, <configuration folder>/correo.ini
// (section "SMTP": Servidor, Puerto, Seguridad "starttls"|"tls", Usuario, Clave,
// Remitente, and optionally CertificadosCA, a CA bundle for a private server).
// The file holds the password, so it is written readable by its owner only, and a
// file that others may read is refused. The password is never logged nor shown.
#include <QString>
#include <optional>

namespace plataforma {

struct AjustesCorreo {
    QString servidor;
    int puerto = 587;
    bool tlsDesdeElInicio = false;  // "tls" (smtps); otherwise STARTTLS
    QString usuario;
    QString clave;
    QString remitente;
    QString certificadosCA;  // empty: the system's authorities
    int segundosEspera = 30;
};

struct MensajeCorreo {
    QString para;     // one address; empty or "*" is refused (the compose window asks for it)
    QString asunto;
    QString cuerpo;
    QString adjunto;  // path of the file attached; empty for none
};

// The account file's path.
QString ArchivoAjustesCorreo();
// Reads the account; std::nullopt with the reason when the file is missing,
// incomplete or readable by others.
std::optional<AjustesCorreo> LeerAjustesCorreo(QString* error = nullptr);
// Writes the account file, readable and writable by its owner only.
bool GuardarAjustesCorreo(const AjustesCorreo& ajustes, QString* error = nullptr);

// Sends the message; false with the reason in Spanish (never containing the
// password). It blocks until the server answers: screens call it off their thread.
bool EnviarCorreo(const AjustesCorreo& ajustes, const MensajeCorreo& mensaje, QString* error = nullptr);

// The reason, in Spanish, for a failed send by the mail library's error code.
QString MotivoEnvío(int código);

// Whether a text is one plain e-mail address (no blanks, line breaks or "<>").
bool DirecciónCorreoVálida(const QString& dirección);

}  // namespace plataforma

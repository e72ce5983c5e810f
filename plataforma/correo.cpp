/*
 * Keeps one SMTP account in an INI file and sends single messages with it through libcurl.
 * LeerAjustesCorreo turns the file into an AjustesCorreo or a reason for refusing it, and
 * EnviarCorreo takes such a struct, checks both addresses and the attachment before any network
 * work, then fills a curl handle that lives for that one call. No handle or connection is kept
 * between calls. Failures come back as false or an empty optional, with a Spanish text in the
 * optional error pointer; for a failed transfer MotivoEnvío supplies the reason from curl's code.
 */
#include "plataforma/correo.h"

#include "plataforma/configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace plataforma {

namespace {

// QSettings takes the part before the slash as the INI section, so the key "SMTP/Puerto" is stored
// as Puerto under [SMTP].
const QString kSección = QStringLiteral("SMTP/");

// Must run before a Curl is constructed, because its member initialiser already creates the
// handle. call_once lets several threads start sending at the same time without repeating the
// global setup.
void IniciarCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Passes only when no group or other bit is set: mode 600 passes, 640 fails on ReadGroup. Both the
// reader and the writer of the account file use it, so they agree on what is acceptable.
bool SóloDelDueño(const QString& ruta) {
    const QFileDevice::Permissions otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFile::permissions(ruta) & otros) == 0;
}

void Fallo(QString* error, const QString& texto) {
    if (error) *error = texto;
}

// Header values go out on one line: line breaks would start new headers.
QString UnaLínea(QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')); }

// A header value in RFC 2047 form when it is not plain ASCII.
QByteArray Encabezado(const QString& valor) {
    const QString v = UnaLínea(valor);
    bool ascii = true;
    // Non-ASCII text is sent as one base64 word: "Año" becomes =?UTF-8?B?QcOxbw==?=. Plain text
    // goes out unchanged, so it stays readable in the raw message.
    for (QChar c : v)
        if (c.unicode() > 126) ascii = false;
    if (ascii) return v.toLatin1();
    return "=?UTF-8?B?" + v.toUtf8().toBase64() + "?=";
}

// Owns everything curl allocates for one send, so each early return in EnviarCorreo releases it.
// curl keeps only pointers to the two lists and the mime tree, so they have to outlive
// curl_easy_perform; the destructor frees them and then the handle. Members not yet filled are
// null and are skipped.
struct Curl {
    CURL* h = curl_easy_init();
    curl_slist* destinatarios = nullptr;
    curl_slist* encabezados = nullptr;
    curl_mime* mime = nullptr;
    ~Curl() {
        if (mime) curl_mime_free(mime);
        if (destinatarios) curl_slist_free_all(destinatarios);
        if (encabezados) curl_slist_free_all(encabezados);
        if (h) curl_easy_cleanup(h);
    }
};

}  // namespace

bool DirecciónCorreoVálida(const QString& dirección) {
    static const QRegularExpression forma(QStringLiteral("^[^\\s<>@,;\"]+@[^\\s<>@,;\"]+\\.[^\\s<>@,;\"]+$"));
    return forma.match(dirección).hasMatch();
}

QString ArchivoAjustesCorreo() { return QDir(CarpetaConfiguración()).filePath(QStringLiteral("correo.ini")); }

std::optional<AjustesCorreo> LeerAjustesCorreo(QString* error) {
    const QString ruta = ArchivoAjustesCorreo();
    if (!QFileInfo::exists(ruta)) {
        Fallo(error, QStringLiteral("No hay una cuenta de correo configurada (%1).").arg(ruta));
        return std::nullopt;
    }
    // Checked before QSettings opens the file, so a password exposed to other users is not used at
    // all until the permissions are corrected.
    if (!SóloDelDueño(ruta)) {
        Fallo(error, QStringLiteral("El archivo %1 guarda la clave del correo y otros usuarios pueden leerlo; "
                                    "déjelo legible solo por su dueño (chmod 600).")
                         .arg(ruta));
        return std::nullopt;
    }
    QSettings s(ruta, QSettings::IniFormat);
    AjustesCorreo a;
    a.servidor = s.value(kSección + QStringLiteral("Servidor")).toString().trimmed();
    // Only "tls", in any letter case, selects TLS from the first byte; a missing or different
    // value means STARTTLS. It is read before the port because the default port depends on it: 465
    // with "tls", 587 otherwise.
    a.tlsDesdeElInicio = s.value(kSección + QStringLiteral("Seguridad")).toString().trimmed().compare(
                             QStringLiteral("tls"), Qt::CaseInsensitive) == 0;
    a.puerto = s.value(kSección + QStringLiteral("Puerto"), a.tlsDesdeElInicio ? 465 : 587).toInt();
    a.usuario = s.value(kSección + QStringLiteral("Usuario")).toString();
    a.clave = s.value(kSección + QStringLiteral("Clave")).toString();
    // The user name stands in only when the key is absent. A Remitente that is present but empty
    // stays empty and is refused below.
    a.remitente = s.value(kSección + QStringLiteral("Remitente"), a.usuario).toString().trimmed();
    a.certificadosCA = s.value(kSección + QStringLiteral("CertificadosCA")).toString();
    // A Puerto that is not a number reads as 0 from toInt and is caught here too. segundosEspera
    // is not in the file and keeps the struct's default.
    if (a.servidor.isEmpty() || a.puerto <= 0 || a.puerto > 65535 || !DirecciónCorreoVálida(a.remitente)) {
        Fallo(error, QStringLiteral("La cuenta de correo de %1 está incompleta: faltan el servidor, el puerto o el "
                                    "remitente.")
                         .arg(ruta));
        return std::nullopt;
    }
    return a;
}

// Replaces the whole account. The old file is emptied first, so a later failure leaves no earlier
// settings to fall back on. The values are not validated here; LeerAjustesCorreo refuses an
// incomplete account when it is read.
bool GuardarAjustesCorreo(const AjustesCorreo& a, QString* error) {
    const QString ruta = ArchivoAjustesCorreo();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    {
        // Created empty and closed to the others before the password is written into it.
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            Fallo(error, QStringLiteral("No se pudo escribir %1: %2").arg(ruta, f.errorString()));
            return false;
        }
    }
    QSettings s(ruta, QSettings::IniFormat);
    s.setValue(kSección + QStringLiteral("Servidor"), a.servidor);
    s.setValue(kSección + QStringLiteral("Puerto"), a.puerto);
    s.setValue(kSección + QStringLiteral("Seguridad"), a.tlsDesdeElInicio ? QStringLiteral("tls") : QStringLiteral("starttls"));
    s.setValue(kSección + QStringLiteral("Usuario"), a.usuario);
    s.setValue(kSección + QStringLiteral("Clave"), a.clave);
    s.setValue(kSección + QStringLiteral("Remitente"), a.remitente);
    // Written only when set. As the file was emptied above, a bundle configured earlier does not
    // survive saving with an empty one.
    if (!a.certificadosCA.isEmpty()) s.setValue(kSección + QStringLiteral("CertificadosCA"), a.certificadosCA);
    s.sync();
    // sync forces the write now, so that status can report its failure. The permissions are looked
    // at again because QSettings did the writing, not the QFile that set them.
    if (s.status() != QSettings::NoError || !SóloDelDueño(ruta)) {
        Fallo(error, QStringLiteral("No se pudo escribir %1.").arg(ruta));
        return false;
    }
    return true;
}

// Returns true only when curl reports the whole transfer as completed. The checks run from cheap
// to costly, and no connection is opened until all of them pass.
bool EnviarCorreo(const AjustesCorreo& a, const MensajeCorreo& m, QString* error) {
    if (!DirecciónCorreoVálida(m.para.trimmed())) {
        Fallo(error, QStringLiteral("La dirección «%1» no es una dirección de correo.").arg(m.para));
        return false;
    }
    if (!DirecciónCorreoVálida(a.remitente)) {
        Fallo(error, QStringLiteral("El remitente «%1» no es una dirección de correo.").arg(a.remitente));
        return false;
    }
    if (!m.adjunto.isEmpty() && !QFileInfo(m.adjunto).isReadable()) {
        Fallo(error, QStringLiteral("No se puede leer el archivo adjunto %1.").arg(m.adjunto));
        return false;
    }
    IniciarCurl();
    Curl c;
    if (!c.h) {
        Fallo(error, QStringLiteral("No se pudo preparar el envío del correo."));
        return false;
    }
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(a.tlsDesdeElInicio ? QStringLiteral("smtps") : QStringLiteral("smtp"), a.servidor)
                               .arg(a.puerto)
                               .toUtf8();
    const QByteArray desde = "<" + a.remitente.toUtf8() + ">";
    const QByteArray para = "<" + m.para.trimmed().toUtf8() + ">";
    const QByteArray usuario = a.usuario.toUtf8(), clave = a.clave.toUtf8(), ca = a.certificadosCA.toLocal8Bit();
    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));  // no TLS, no mail
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to carry the name of the server in the URL; checking
    // the issuer alone would accept a valid certificate of another host.
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, ca.constData());
    // Without a user name no credentials are set, which suits a server that takes mail without a
    // login.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c.h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, clave.constData());
    }
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, desde.constData());
    c.destinatarios = curl_slist_append(nullptr, para.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.destinatarios);
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, long(a.segundosEspera));
    // Limits the whole transfer, attachment included, while the line above limits only connecting:
    // 30 seconds to connect gives 120 in total.
    curl_easy_setopt(c.h, CURLOPT_TIMEOUT, long(a.segundosEspera) * 4);
    // Keeps curl from using signals for its timeouts, which matters because sends run outside the
    // main thread.
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    // Verbose output would print the dialogue with the server, login included.
    curl_easy_setopt(c.h, CURLOPT_VERBOSE, 0L);

    // These are the headers the reader sees; the addresses given to MAIL_FROM and MAIL_RCPT above
    // are what the server uses for delivery.
    const QByteArray hDe = "From: " + desde, hPara = "To: " + para, hAsunto = "Subject: " + Encabezado(m.asunto);
    for (const QByteArray* h : {&hDe, &hPara, &hAsunto}) c.encabezados = curl_slist_append(c.encabezados, h->constData());
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.encabezados);
    c.mime = curl_mime_init(c.h);
    const QByteArray cuerpo = m.cuerpo.toUtf8();
    curl_mimepart* texto = curl_mime_addpart(c.mime);
    curl_mime_data(texto, cuerpo.constData(), size_t(cuerpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    const QByteArray archivo = QFile::encodeName(m.adjunto);
    const QByteArray nombre = QFileInfo(m.adjunto).fileName().toUtf8();
    if (!m.adjunto.isEmpty()) {
        curl_mimepart* adjunto = curl_mime_addpart(c.mime);
        curl_mime_filedata(adjunto, archivo.constData());
        // The name shown to the recipient is set in UTF-8, while the path above uses the file
        // system's encoding.
        curl_mime_filename(adjunto, nombre.constData());
        curl_mime_type(adjunto, m.adjunto.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? "application/pdf"
                                                                                                 : "application/octet-stream");
        // Base64 turns the file's arbitrary bytes into short ASCII lines that mail transport can
        // carry.
        curl_mime_encoder(adjunto, "base64");
    }
    curl_easy_setopt(c.h, CURLOPT_MIMEPOST, c.mime);
    const CURLcode r = curl_easy_perform(c.h);
    if (r != CURLE_OK) {
        Fallo(error, QStringLiteral("No se pudo enviar el correo por %1:%2: %3").arg(a.servidor).arg(a.puerto).arg(MotivoEnvío(r)));
        return false;
    }
    return true;
}

// Takes a plain int so that the header does not need curl's types. Codes without their own text
// fall to the default, which keeps the number for diagnosis.
QString MotivoEnvío(int código) {
    switch (CURLcode(código)) {
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("no se encontró el servidor de correo.");
    case CURLE_COULDNT_CONNECT: return QStringLiteral("el servidor de correo no acepta la conexión.");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("el servidor de correo no respondió a tiempo.");
    case CURLE_LOGIN_DENIED: return QStringLiteral("el servidor rechazó el usuario o la clave.");
    case CURLE_USE_SSL_FAILED: return QStringLiteral("el servidor no ofrece una conexión cifrada (TLS); no se le envió nada.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    // An unusable CertificadosCA file ends here as well, so this text can also point to the local
    // settings.
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("no se pudo establecer la conexión cifrada (el certificado del servidor no es válido).");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("el servidor cortó la conexión o respondió algo inesperado.");
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE: return QStringLiteral("no se pudo leer el archivo adjunto.");
    case CURLE_OUT_OF_MEMORY: return QStringLiteral("no hay memoria suficiente.");
    default: return QStringLiteral("el servidor rechazó el envío (error %1).").arg(código);
    }
}

}  // namespace plataforma

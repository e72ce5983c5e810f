/*
 * Polls the support server for one kind of notice at a time and opens the matching page in the
 * browser. RevisarAvisos builds the query, sends it through WebRequest, reads an id out of the
 * answer with NúmeroAviso, and then lets either the notice dialog (kind 0) or RegistrarAviso
 * (kinds 1 and 2) decide whether the page opens. Both the request and the page must pass
 * EnServidor. Three replaceable functions are shared by the whole process, and an empty one
 * selects the standard behaviour.
 */
#include "telarin/menu/avisos_soporte.h"

#include "plataforma/configuracion.h"
#include "telarin/menu/revisar_noticias.h"
#include "telarin/nucleo/sesion.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrlQuery>

namespace telarin {

namespace {

// Used twice in GetHttps: as the limit on a stalled transfer and as the limit on the whole wait.
constexpr int kEsperaMs = 15000;
const QString kSección = QStringLiteral("Variables");
const QString kRutaAvisos = QStringLiteral("/soporte/webservice/preg_frecuentes_avisos.php");

// Built at the first call, so a host may set it without depending on the order in which static
// objects are initialised.
ClienteWeb& Cliente() {
    static ClienteWeb c;
    return c;
}
AbridorPágina& Abridor() {
    static AbridorPágina a;
    return a;
}
NoticiaRespuesta& Noticia() {
    static NoticiaRespuesta n;
    return n;
}

QString Aplicación() { return AplicaciónControles().trimmed(); }

// Whether an address is HTTPS on the support server.
bool EnServidor(const QUrl& url) {
    const QUrl servidor(ServidorWEB());
    if (!servidor.isValid() || servidor.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        servidor.host().isEmpty())
        return false;
    // The default of 443 makes an address with an explicit ":443" equal to one without a port. An
    // address that carries a user name or password is refused even when its host matches.
    return url.isValid() && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           url.host().compare(servidor.host(), Qt::CaseInsensitive) == 0 && url.port(443) == servidor.port(443) &&
           url.userInfo().isEmpty();
}

// Waits in a local event loop, so the caller gets the text directly while other events of the
// thread, timers included, are still delivered.
QString GetHttps(const QUrl& url) {
    QNetworkAccessManager red;
    QNetworkRequest pedido(url);
    // A redirect is not followed, so the request cannot leave the server that EnServidor accepted;
    // the 3xx answer then fails the 2xx test below and gives an empty text.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    pedido.setTransferTimeout(kEsperaMs);
    QNetworkReply* respuesta = red.get(pedido);
    QEventLoop espera;
    QTimer límite;
    límite.setSingleShot(true);
    // Aborting also makes the reply emit finished, so a timeout leaves the loop by the same path
    // as a normal end and is then seen as an error.
    QObject::connect(&límite, &QTimer::timeout, respuesta, &QNetworkReply::abort);
    QObject::connect(respuesta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    límite.start(kEsperaMs);
    espera.exec();
    QString texto;
    if (respuesta->error() == QNetworkReply::NoError &&
        respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2)
        texto = QString::fromUtf8(respuesta->readAll());
    respuesta->deleteLater();
    return texto;
}

QString PáginaDeTipo(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("/soporte/webservice/preg_frecuentes_Respuestas.php");
    case 1: return QStringLiteral("/soporte/webservice/Inf_nuevosdesarrollos.php");
    case 2: return QStringLiteral("/soporte/webservice/Inf_NuevasNovedades.php");
    default: return {};
    }
}

}  // namespace

QString ServidorWEB() {
    // Trailing slashes go because the paths joined to this address start with one.
    QString s = plataforma::LeerAjuste(Aplicación(), kSección, QStringLiteral("ServidorRegistro")).trimmed();
    while (s.endsWith(u'/')) s.chop(1);
    return s;
}

QString WebRequest(const QString& URL) {
    const QUrl url(URL, QUrl::StrictMode);
    // The check comes before the choice of client, so a replacement client also receives only
    // accepted addresses.
    if (!EnServidor(url)) return {};
    if (Cliente()) return Cliente()(url);
    return GetHttps(url);
}

// For "|25 abc" the first character is dropped, the scan stops after "25" and the result is 25. A
// lone sign or a number too large for long long fails the conversion and gives 0.
long long NúmeroAviso(const QString& respuesta) {
    if (respuesta.size() < 2) return 0;
    const QString resto = respuesta.mid(1).trimmed();
    qsizetype i = 0;
    if (i < resto.size() && (resto[i] == u'-' || resto[i] == u'+')) ++i;
    while (i < resto.size() && resto[i].isDigit()) ++i;
    bool ok = false;
    const long long n = resto.left(i).toLongLong(&ok);
    return ok ? n : 0;
}

// The list is a run of ids each closed by a bar: "0|" becomes "0|25|" after notice 25. Whole items
// are compared, so 5 is still new when 25 is recorded.
unsigned char RegistrarAviso(const QString& id, int tipo) {
    const QString clave = tipo == 1 ? QStringLiteral("PeticionesDesarrollos") : QStringLiteral("PeticionesNovedades");
    const QString lista = plataforma::LeerAjuste(Aplicación(), kSección, clave, QStringLiteral("0|"));
    for (const QString& item : lista.split(u'|'))
        if (!item.isEmpty() && item.compare(id, Qt::CaseInsensitive) == 0) return 0;
    plataforma::GuardarAjuste(Aplicación(), kSección, clave, lista + id + QStringLiteral("|"));
    return 1;
}

unsigned char RevisarAvisos(int tipo) {
    const QString servidor = ServidorWEB();
    // No support server set: nothing is asked.
    if (servidor.isEmpty()) return 0;
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("IdUsuario"), Sesión().IdUsuarioSesión);
    consulta.addQueryItem(QStringLiteral("SwTipo"), QString::number(tipo));
    QUrl url(servidor + kRutaAvisos);
    url.setQuery(consulta);
    const QString respuesta = WebRequest(url.toString(QUrl::FullyEncoded));
    if (respuesta.isEmpty()) return 0;
    const long long n = NúmeroAviso(respuesta);
    // Zero means no notice, and a negative number is treated the same way.
    if (n <= 0) return 0;
    int a = 0;
    const QString id = QString::number(n);
    if (tipo == 0) a = Noticia() ? Noticia()(id) : RevisarNoticiasAyudas().Mostrar(id);
    else if (tipo == 1 || tipo == 2) a = RegistrarAviso(id, tipo);
    else return 0;
    if (a != 1) return 0;
    // The id in the address is the parsed number written out again, so no other text of the answer
    // reaches the browser.
    QUrl página(servidor + PáginaDeTipo(tipo));
    página.setQuery(QStringLiteral("Id=") + id);
    if (!EnServidor(página)) return 0;
    if (Abridor()) Abridor()(página);
    else QDesktopServices::openUrl(página);
    return 1;
}

// Stopping at the first success opens at most one page per poll; the remaining kinds wait for a
// later one.
void SondearAvisos() {
    if (RevisarAvisos(0) == 1) return;
    if (RevisarAvisos(1) == 1) return;
    RevisarAvisos(2);
}

void FijarClienteWeb(ClienteWeb cliente) { Cliente() = std::move(cliente); }
void FijarAbridorPágina(AbridorPágina abridor) { Abridor() = std::move(abridor); }
void FijarNoticiaRespuesta(NoticiaRespuesta noticia) { Noticia() = std::move(noticia); }

}  // namespace telarin

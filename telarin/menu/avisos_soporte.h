#pragma once
// Support notices. About once an hour the menu panel asks the support server
// whether there is a notice for the user: the answer to a support question
// (kind 0), news of new developments (1) or of new features (2). For a notice
// not seen before it opens the matching page of the support site in the
// browser; for an answer it first shows the notice and opens the page only when
// the user asks for it. Notices of kinds 1 and 2 already announced are kept per
// workstation in the settings ("PeticionesDesarrollos", "PeticionesNovedades").
//
// The server is setting "ServidorRegistro" of section "Variables"; there is
// none by default, and then nothing is asked. Requests go over HTTPS only and
// only to that server, and a page is opened only on that server.
#include <QString>
#include <QUrl>
#include <functional>

namespace telarin {

// The support server address (scheme and host, no trailing "/"), trimmed; empty
// when none is set.
QString ServidorWEB();

// GET of the URL; the response text, or "" for any failure and for any address
// that is not HTTPS on the support server.
QString WebRequest(const QString& URL);

// One poll of one kind: 1 when a page was opened, else 0.
unsigned char RevisarAvisos(int tipo);
// Records a notice of kind 1 or 2 as seen: 1 when it was new, 0 when it was
// already recorded (compared without regard to case).
unsigned char RegistrarAviso(const QString& id, int tipo);
// The poll of the menu panel's timer: kinds 0, 1 and 2 until one opens a page.
void SondearAvisos();

// The notice id of an answer: the leading whole number after its first
// character (blanks skipped), 0 when there is none.
long long NúmeroAviso(const QString& respuesta);

// What reaches outside, replaceable by hosts and tests (an empty function puts
// the standard one back): the GET itself, the browser, and the notice dialog
// (it answers 1 when the user wants to see the answer).
using ClienteWeb = std::function<QString(const QUrl&)>;
using AbridorPágina = std::function<bool(const QUrl&)>;
using NoticiaRespuesta = std::function<int(const QString& id)>;
void FijarClienteWeb(ClienteWeb cliente);
void FijarAbridorPágina(AbridorPágina abridor);
void FijarNoticiaRespuesta(NoticiaRespuesta noticia);

}  // namespace telarin

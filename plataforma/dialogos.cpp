/*
 * Routes every dialog call to one replaceable service, kept in a global pointer that a mutex
 * guards together with the application's name. The first request creates the Qt service if none is
 * installed. The Qt service decodes the style number into icon, buttons and default button and
 * maps the pressed button back to a Respuesta; the scripted one records the call and takes its
 * answer from a queue. A guard object swaps the scripted service in and restores the earlier one
 * when it is destroyed.
 */
#include "plataforma/dialogos.h"
#include "plataforma/carpeta_dialogo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMutex>
#include <QStandardPaths>

namespace plataforma {

namespace {
QMutex g_mutex;
std::shared_ptr<ServicioDiálogos> g_servicio;
QString g_nombre = QStringLiteral("Orbelia");

// NombreAplicación() takes g_mutex, which is not recursive, so this must not be called while
// holding it.
QString Título(const QString& t) { return t.isEmpty() ? NombreAplicación() : t; }

Respuesta PrimerBotón(int estilo) {
    switch (estilo & 7) {
    case AbortarReintentarIgnorar: return Abortar;
    case SíNoCancelar:
    case SíNo: return Sí;
    case ReintentarCancelar: return Reintentar;
    default: return Aceptar;
    }
}

QWidget* Dueño() { return QApplication::activeWindow(); }
}  // namespace

// The lock covers only the lookup, not the dialog itself. The reference does not own the service:
// installing another may destroy it, so fetch it again for each use.
ServicioDiálogos& Diálogos() {
    QMutexLocker l(&g_mutex);
    if (!g_servicio) g_servicio = std::make_shared<DiálogosQt>();
    return *g_servicio;
}

void InstalarDiálogos(std::shared_ptr<ServicioDiálogos> servicio) {
    QMutexLocker l(&g_mutex);
    g_servicio = std::move(servicio);
}

QString NombreAplicación() {
    QMutexLocker l(&g_mutex);
    return g_nombre;
}

void FijarNombreAplicación(const QString& nombre) {
    QMutexLocker l(&g_mutex);
    g_nombre = nombre;
}

Respuesta DiálogosQt::MsgBox(const QString& texto, int estilo, const QString& título) {
    QMessageBox caja(Dueño());
    caja.setWindowTitle(Título(título));
    caja.setText(texto);
    switch (estilo & 0x70) {
    case Crítico: caja.setIcon(QMessageBox::Critical); break;
    case Pregunta: caja.setIcon(QMessageBox::Question); break;
    case Exclamación: caja.setIcon(QMessageBox::Warning); break;
    case Información: caja.setIcon(QMessageBox::Information); break;
    default: caja.setIcon(QMessageBox::NoIcon); break;
    }
    // Pairs each Qt button with its answer, in the order the style names them; that order also
    // serves as the index for the default button.
    struct B { QMessageBox::StandardButton qt; Respuesta r; };
    std::vector<B> botones;
    switch (estilo & 7) {
    case AceptarCancelar: botones = {{QMessageBox::Ok, Aceptar}, {QMessageBox::Cancel, Cancelar}}; break;
    case AbortarReintentarIgnorar:
        botones = {{QMessageBox::Abort, Abortar}, {QMessageBox::Retry, Reintentar}, {QMessageBox::Ignore, Ignorar}};
        break;
    case SíNoCancelar: botones = {{QMessageBox::Yes, Sí}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancelar}}; break;
    case SíNo: botones = {{QMessageBox::Yes, Sí}, {QMessageBox::No, No}}; break;
    case ReintentarCancelar: botones = {{QMessageBox::Retry, Reintentar}, {QMessageBox::Cancel, Cancelar}}; break;
    default: botones = {{QMessageBox::Ok, Aceptar}}; break;
    }
    QMessageBox::StandardButtons conjunto;
    for (const B& b : botones) conjunto |= b.qt;
    caja.setStandardButtons(conjunto);
    // Style bits 256 and 512 choose the second and third button as the default.
    int porDefecto = (estilo >> 8) & 3;
    // 4 + 32 + 256 = 292 gives index 1, the No button. An index past the list, such as 2 with two
    // buttons, leaves the choice to Qt.
    if (porDefecto < int(botones.size())) caja.setDefaultButton(botones[porDefecto].qt);
    int r = caja.exec();
    for (const B& b : botones)
        if (b.qt == r) return b.r;
    // Reached when exec() returns none of the listed buttons: several buttons count as Cancelar,
    // even if the style has no cancel button, and a lone one as Aceptar.
    return botones.size() > 1 ? Cancelar : Aceptar;
}

std::optional<QString> DiálogosQt::InputBox(const QString& pregunta, const QString& título, const QString& defecto) {
    bool ok = false;
    QString r = QInputDialog::getText(Dueño(), Título(título), pregunta, QLineEdit::Normal, defecto, &ok);
    // The flag, not the text, tells a cancel from an empty answer that was accepted.
    if (!ok) return std::nullopt;
    return r;
}

// An absolute folder is returned without checking that it exists. A relative one is placed under
// the documents folder, or under the home folder if the former is not a directory: "plantillas"
// with documentos "/datos" gives "/datos/plantillas".
QString CarpetaInicialDiálogo(const QString& carpeta, QString documentos, QString inicio) {
    if (!carpeta.isEmpty() && QFileInfo(carpeta).isAbsolute()) return carpeta;
    if (documentos.isEmpty()) documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (inicio.isEmpty()) inicio = QDir::homePath();
    // The documents folder is named even where it was never made.
    const QString base = !documentos.isEmpty() && QFileInfo(documentos).isDir() ? documentos : inicio;
    return carpeta.isEmpty() ? base : QDir(base).filePath(carpeta);
}

QString DiálogosQt::AbrirArchivo(const QString& título, const QString& carpeta, const QString& filtro) {
    return QFileDialog::getOpenFileName(Dueño(), Título(título), CarpetaInicialDiálogo(carpeta), filtro);
}

QString DiálogosQt::GuardarArchivo(const QString& título, const QString& carpeta, const QString& filtro) {
    return QFileDialog::getSaveFileName(Dueño(), Título(título), CarpetaInicialDiálogo(carpeta), filtro);
}

QString DiálogosQt::ElegirCarpeta(const QString& título, const QString& carpeta) {
    return QFileDialog::getExistingDirectory(Dueño(), Título(título), CarpetaInicialDiálogo(carpeta));
}

Respuesta DiálogosGuionados::MsgBox(const QString& texto, int estilo, const QString& título) {
    mensajes.push_back({texto, estilo, Título(título)});
    // A queued answer is returned as it is, without checking that the style offers that button.
    if (respuestas.empty()) return PrimerBotón(estilo);
    Respuesta r = respuestas.front();
    respuestas.pop_front();
    return r;
}

std::optional<QString> DiálogosGuionados::InputBox(const QString& pregunta, const QString&, const QString&) {
    preguntas.push_back(pregunta);
    // A queued std::nullopt cancels this one call and leaves later entries for the next; the
    // default text is not used.
    if (entradas.empty()) return std::nullopt;
    auto r = entradas.front();
    entradas.pop_front();
    return r;
}

namespace {
// The three pickers draw on the same queue, so paths must be queued in the order the calls are
// made, whatever their kind.
QString Sacar(std::deque<QString>& cola) {
    if (cola.empty()) return {};
    QString r = cola.front();
    cola.pop_front();
    return r;
}
}  // namespace

QString DiálogosGuionados::AbrirArchivo(const QString&, const QString&, const QString&) { return Sacar(archivos); }
QString DiálogosGuionados::GuardarArchivo(const QString&, const QString&, const QString&) { return Sacar(archivos); }
QString DiálogosGuionados::ElegirCarpeta(const QString&, const QString&) { return Sacar(archivos); }

// Case-sensitive search for a part of the message text; titles and input box prompts are not
// searched.
bool DiálogosGuionados::Mostró(const QString& texto) const {
    for (const Mensaje& m : mensajes)
        if (m.texto.contains(texto)) return true;
    return false;
}

DiálogosDePrueba::DiálogosDePrueba() : guion_(std::make_shared<DiálogosGuionados>()) {
    {
        // The inner block frees the mutex before InstalarDiálogos locks it again; holding it
        // across that call would deadlock.
        QMutexLocker l(&g_mutex);
        anterior_ = g_servicio;
    }
    InstalarDiálogos(guion_);
}

// anterior_ is null if no service existed yet, and the next Diálogos() then creates the Qt one.
// Nested guards must end in reverse order for the right service to come back.
DiálogosDePrueba::~DiálogosDePrueba() { InstalarDiálogos(anterior_); }

}  // namespace plataforma

#include "plataforma/configuracion.h"
#include "plataforma/sello_ajustes.h"

#include <QDir>
#include <QFile>
#include <map>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <chrono>
#include <memory>
#include <sys/stat.h>

namespace plataforma {

namespace {
QMutex g_mutexConfiguración;
QString g_carpeta;

QString NombreArchivo(const QString& aplicación) {
    QString nombre = aplicación.trimmed();
    // An application name is a plain word; anything that could leave the folder is replaced.
    for (QChar& c : nombre)
        if (c == u'/' || c == u'\\' || c == u'\0') c = u'_';
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) nombre = QStringLiteral("_");
    return QDir(CarpetaConfiguración()).filePath(nombre + QStringLiteral(".ini"));
}

// Section and key become one QSettings path; "/" would nest groups, so it is escaped.
QString Ruta(const QString& sección, const QString& clave) {
    auto limpiar = [](QString s) { return s.replace(u'/', u'\u2215').replace(u'\\', u'\u2216'); };
    return clave.isEmpty() ? limpiar(sección) : limpiar(sección) + u'/' + limpiar(clave);
}
QString Restaurar(QString s) { return s.replace(u'\u2215', u'/').replace(u'\u2216', u'\\'); }

// Reading a setting is done by every text box a window builds. Opening the
// settings file for each read costs several system calls and a parse, so the
// opened file is kept per path and reopened only when the file on disk
// changes (its time or size) or this process writes it.
struct ArchivoAbierto {
    timespec modificado{};
    off_t tamaño = 0;
    bool existe = false;
    std::unique_ptr<QSettings> ajustes;
    std::uint64_t sello = 0;  // new at each (re)opening, unique in the process
    std::chrono::steady_clock::time_point comprobado;  // the last look at the file on disk
};
std::uint64_t g_últimoSello = 0;  // under g_mutexArchivos
QMutex g_mutexArchivos;
// Left alive at exit on purpose: the files must not be closed after Qt's own
// globals are gone.
std::map<QString, ArchivoAbierto>& g_archivos = *new std::map<QString, ArchivoAbierto>;

void OlvidarArchivo(const QString& ruta) {
    QMutexLocker l(&g_mutexArchivos);
    g_archivos.erase(ruta);
}
}  // namespace

QString CarpetaConfiguración() {
    QMutexLocker l(&g_mutexConfiguración);
    if (!g_carpeta.isEmpty()) return g_carpeta;
    QString env = qEnvironmentVariable("ORBELIA_CONFIG_DIR");
    if (!env.isEmpty()) return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("orbelia"));
}

void FijarCarpetaConfiguración(const QString& carpeta) {
    QMutexLocker l(&g_mutexConfiguración);
    g_carpeta = carpeta;
}

QString CarpetaDatos() {
    QString env = qEnvironmentVariable("ORBELIA_DATA_DIR");
    if (!env.isEmpty()) return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("orbelia"));
}

namespace {
// The opened file of an application's settings, reopened first when the file
// on disk is no longer the one read. The caller holds g_mutexArchivos.
ArchivoAbierto& ArchivoVigente(const QString& ruta) {
    struct stat datos {};
    const bool existe = ::stat(QFile::encodeName(ruta).constData(), &datos) == 0;
    ArchivoAbierto& a = g_archivos[ruta];
    const bool igual = a.existe == existe && (!existe || (a.tamaño == datos.st_size && a.modificado.tv_sec == datos.st_mtim.tv_sec &&
                                                          a.modificado.tv_nsec == datos.st_mtim.tv_nsec));
    if (!a.ajustes || !igual) {
        a.ajustes = std::make_unique<QSettings>(ruta, QSettings::IniFormat);
        a.modificado = existe ? datos.st_mtim : timespec{};
        a.tamaño = existe ? datos.st_size : 0;
        a.existe = existe;
        a.sello = ++g_últimoSello;
    }
    a.comprobado = std::chrono::steady_clock::now();
    return a;
}

// How long the stamp trusts its last look at the file on disk. A look is a
// system call, and a window asks for the stamp once for each of its many
// controls; a change by another program is seen this much later at most.
// Writes of this process are seen at once (they forget the opened file).
constexpr std::chrono::milliseconds kVigenciaSello{250};
}  // namespace

QString LeerAjuste(const QString& aplicación, const QString& sección, const QString& clave, const QString& defecto) {
    const QString ruta = NombreArchivo(aplicación);
    QMutexLocker l(&g_mutexArchivos);
    QVariant v = ArchivoVigente(ruta).ajustes->value(Ruta(sección, clave));
    return v.isValid() ? v.toString() : defecto;
}

std::uint64_t SelloAjustes(const QString& aplicación) {
    const QString ruta = NombreArchivo(aplicación);
    const auto ahora = std::chrono::steady_clock::now();
    QMutexLocker l(&g_mutexArchivos);
    if (const auto it = g_archivos.find(ruta);
        it != g_archivos.end() && it->second.ajustes && ahora - it->second.comprobado < kVigenciaSello)
        return it->second.sello;
    return ArchivoVigente(ruta).sello;
}

void GuardarAjuste(const QString& aplicación, const QString& sección, const QString& clave, const QString& valor) {
    QDir().mkpath(CarpetaConfiguración());
    QSettings s(NombreArchivo(aplicación), QSettings::IniFormat);
    s.setValue(Ruta(sección, clave), valor);
    s.sync();
    OlvidarArchivo(NombreArchivo(aplicación));
}

void BorrarAjuste(const QString& aplicación, const QString& sección, const QString& clave) {
    QSettings s(NombreArchivo(aplicación), QSettings::IniFormat);
    s.remove(Ruta(sección, clave));
    s.sync();
    OlvidarArchivo(NombreArchivo(aplicación));
}

std::vector<std::pair<QString, QString>> TodosLosAjustes(const QString& aplicación, const QString& sección) {
    QSettings s(NombreArchivo(aplicación), QSettings::IniFormat);
    s.beginGroup(Ruta(sección, QString()));
    std::vector<std::pair<QString, QString>> r;
    for (const QString& k : s.childKeys()) r.emplace_back(Restaurar(k), s.value(k).toString());
    s.endGroup();
    return r;
}

}  // namespace plataforma

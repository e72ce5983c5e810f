#include "plataforma/configuracion.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

namespace plataforma {

namespace {
QMutex g_mutex;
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
}  // namespace

QString CarpetaConfiguración() {
    QMutexLocker l(&g_mutex);
    if (!g_carpeta.isEmpty()) return g_carpeta;
    QString env = qEnvironmentVariable("ORBELIA_CONFIG_DIR");
    if (!env.isEmpty()) return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("orbelia"));
}

void FijarCarpetaConfiguración(const QString& carpeta) {
    QMutexLocker l(&g_mutex);
    g_carpeta = carpeta;
}

QString CarpetaDatos() {
    QString env = qEnvironmentVariable("ORBELIA_DATA_DIR");
    if (!env.isEmpty()) return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("orbelia"));
}

QString LeerAjuste(const QString& aplicación, const QString& sección, const QString& clave, const QString& defecto) {
    QSettings s(NombreArchivo(aplicación), QSettings::IniFormat);
    QVariant v = s.value(Ruta(sección, clave));
    return v.isValid() ? v.toString() : defecto;
}

void GuardarAjuste(const QString& aplicación, const QString& sección, const QString& clave, const QString& valor) {
    QDir().mkpath(CarpetaConfiguración());
    QSettings s(NombreArchivo(aplicación), QSettings::IniFormat);
    s.setValue(Ruta(sección, clave), valor);
    s.sync();
}

void BorrarAjuste(const QString& aplicación, const QString& sección, const QString& clave) {
    QSettings s(NombreArchivo(aplicación), QSettings::IniFormat);
    s.remove(Ruta(sección, clave));
    s.sync();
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

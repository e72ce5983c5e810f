/*
 * Keeps the login's workstation settings, the remembered cloud password and the list of company
 * databases. Settings go through LeerVariable and GuardarVariable, which ask for the application
 * name on each call, so a change of name moves later reads and writes to other settings. The cloud
 * password has its own file, named after the same application. The company list is one setting, so
 * its two functions must agree on the escaping.
 */
#include "baseria/sesion/ajustes_ingreso.h"

#include "comun/variables.h"
#include "plataforma/configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace baseria {

namespace {
const QString kVariablesAjustesIngreso = QStringLiteral("Variables");

// The application name as the settings name their files: a plain word, with
// anything that could leave the folder replaced.
QString NombreArchivoSesión() {
    // "a/b" becomes "a_b"; an empty name, "." or ".." becomes "_", since none of them can name a
    // file.
    QString nombre = AplicaciónSesión();
    for (QChar& c : nombre)
        if (c == u'/' || c == u'\\' || c == u'\0') c = u'_';
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) nombre = QStringLiteral("_");
    return nombre;
}
}  // namespace

QString AplicaciónSesión() { return comun::VariablesBaseria().NombreAplicación.trimmed(); }

QString LeerVariable(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(AplicaciónSesión(), kVariablesAjustesIngreso, clave, defecto);
}

void GuardarVariable(const QString& clave, const QString& valor) {
    plataforma::GuardarAjuste(AplicaciónSesión(), kVariablesAjustesIngreso, clave, valor);
}

QString UsuarioBaseDatos() { return LeerVariable(QStringLiteral("UsuarioBaseDatos"), QStringLiteral("sa")); }

QString ContraseñaBaseDatos() { return LeerVariable(QStringLiteral("ContraseñaBaseDatos")); }

bool HayContraseñaBaseDatos() {
    const QString clave = QStringLiteral("ContraseñaBaseDatos");
    // Looks for the key itself, because LeerVariable answers an empty text both for a missing
    // setting and for one written empty.
    for (const auto& [nombre, valor] : plataforma::TodosLosAjustes(AplicaciónSesión(), kVariablesAjustesIngreso))
        if (nombre == clave) return true;
    return false;
}

QString MensajeFaltaContraseñaBaseDatos() {
    return QStringLiteral("Falta la contraseña de la base de datos para conectarse al servidor.\n"
                          "Escriba el ajuste ContraseñaBaseDatos (y el rol en UsuarioBaseDatos) en la sección "
                          "[Variables] del archivo %1")
        .arg(ArchivoAjustesIngreso());
}

QString ArchivoAjustesIngreso() { return QDir(plataforma::CarpetaConfiguración()).filePath(NombreArchivoSesión() + QStringLiteral(".ini")); }

QString UsuarioSABaseDatos() { return LeerVariable(QStringLiteral("UsuarioSABaseDatos")).trimmed(); }

QString ArchivoContraseñaNube() {
    return QDir(plataforma::CarpetaConfiguración()).filePath(NombreArchivoSesión() + QStringLiteral(".nube"));
}

QString LeerContraseñaNube() {
    const QString antigua = LeerVariable(QStringLiteral("PDWNube"));
    if (!antigua.isEmpty()) {
        // The old setting is deleted only once the file is written. If that fails the password
        // stays in the settings, and the next read tries the move again.
        if (GuardarContraseñaNube(antigua))
            plataforma::BorrarAjuste(AplicaciónSesión(), kVariablesAjustesIngreso, QStringLiteral("PDWNube"));
        return antigua;
    }
    QFile f(ArchivoContraseñaNube());
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

bool GuardarContraseñaNube(const QString& contraseña) {
    const QString ruta = ArchivoContraseñaNube();
    if (contraseña.isEmpty()) {
        QFile::remove(ruta);
        return true;
    }
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QByteArray nombre = QFile::encodeName(ruta);
    // O_TRUNC keeps the tail of a longer old password from surviving, and O_NOFOLLOW makes the
    // open fail when the path is a symbolic link. The mode 0600 applies only to a file created
    // here.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // A file that existed with wider rights is narrowed before anything is written.
    bool ok = ::fchmod(fd, 0600) == 0;
    const QByteArray datos = contraseña.toUtf8();
    qsizetype escrito = 0;
    // write may take fewer bytes than asked: if 4 of 10 go out, the next turn sends the other 6.
    while (ok && escrito < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + escrito, std::size_t(datos.size() - escrito));
        if (n <= 0) ok = false;
        else escrito += n;
    }
    // Closing can still report a failed write, so it counts in the answer.
    if (::close(fd) != 0) ok = false;
    return ok;
}

QStringList LeerListaEmpresas() {
    const QString texto = LeerVariable(QStringLiteral("EmpresasConexion"));
    QStringList empresas;
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // Tested before the separator, so an escaped "|" does not end a name: "A\|B|C\\|" gives
        // "A|B" and "C\". A "\" at the very end has no partner and is kept.
        if (c == u'\\' && i + 1 < texto.size() && (texto[i + 1] == u'|' || texto[i + 1] == u'\\')) {
            actual += texto[++i];
        } else if (c == u'|') {
            empresas << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    // A last piece not followed by "|" is not an entry.
    return empresas;
}

void GuardarListaEmpresas(const QStringList& empresas) {
    QString texto;
    for (const QString& e : empresas) {
        for (QChar c : e) {
            if (c == u'|' || c == u'\\') texto += u'\\';
            texto += c;
        }
        // The last name gets its "|" too, because the reader drops an unfinished piece. An empty
        // name survives as a lone "|".
        texto += u'|';
    }
    GuardarVariable(QStringLiteral("EmpresasConexion"), texto);
}

// On SQLite the name is joined to the data folder, so a separator or ".." could lead out of it.
bool NombreBaseDatosVálido(const QString& nombre) {
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    for (QChar c : nombre)
        if (c == u'/' || c == u'\\' || c == u'\0') return false;
    return true;
}

}  // namespace baseria

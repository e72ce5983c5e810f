#include "vendora/instancia_unica.h"

#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "vendora/sesion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace vendora {

namespace {
std::unique_ptr<InstanciaÚnica>& Actual() {
    static std::unique_ptr<InstanciaÚnica> i;
    return i;
}
}  // namespace

InstanciaÚnica::InstanciaÚnica(const QString& base) {
    // The database's description may hold a path or a host: its hash names the file.
    const QByteArray clave = QCryptographicHash::hash(base.trimmed().toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    archivo_ = QDir(plataforma::CarpetaConfiguración())
                   .filePath(QStringLiteral("vendora-%1.lock").arg(QString::fromLatin1(clave.left(16))));
}

InstanciaÚnica::~InstanciaÚnica() = default;

bool InstanciaÚnica::Tomar() {
    QDir().mkpath(QFileInfo(archivo_).absolutePath());
    lock_ = std::make_unique<QLockFile>(archivo_);
    // Never stale by age: only a lock whose program no longer runs is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    lock_.reset();
    return false;
}

bool TomarInstanciaÚnica(const QString& base) {
    auto i = std::make_unique<InstanciaÚnica>(base);
    // This program already holds it (its start-up runs again after a new login).
    if (Actual() && Actual()->Archivo() == i->Archivo()) return true;
    if (!i->Tomar()) {
        plataforma::MsgBox(QStringLiteral("El programa ya está abierto en esta estación con la base de datos %1.\n"
                                          "Use la ventana que ya está abierta, o ciérrela antes de abrir otra.")
                               .arg(base),
                           plataforma::Exclamación, NombreAplicaciónVendora);
        return false;
    }
    Actual() = std::move(i);
    return true;
}

void SoltarInstanciaÚnica() { Actual().reset(); }

}  // namespace vendora

#include "baseria/editores/marca_edicion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>

namespace baseria::editores {

namespace {

QString& EstaciónFijada() {
    static QString nombre;
    return nombre;
}

// The documents held by openings of this process: (database, document, id).
using LlaveProceso = QString;
std::set<LlaveProceso>& TomadasEnProceso() {
    static std::set<LlaveProceso> s;
    return s;
}
std::mutex& CerrojoProceso() {
    static std::mutex m;
    return m;
}

// A file beside the database; none for a database that lives in memory only.
QString ArchivoMarcas(const plataforma::Conexión& c) {
    const QString base = c.NombreBaseDatos();
    if (base.isEmpty() || base.startsWith(u':') || base.contains(QStringLiteral("mode=memory"))) return {};
    return base + QStringLiteral(".marcas");
}

}  // namespace

QString LíneaEnEdición(const TitularEdición& t) {
    return QStringLiteral("En edición por %1 en la estación %2 desde las %3: se abre sólo para consultar")
        .arg(t.usuario, t.estación, t.desde.time().toString(QStringLiteral("HH:mm")));
}

QString NombreEstación() {
    const QString& f = EstaciónFijada();
    return f.isEmpty() ? QSysInfo::machineHostName() : f;
}

void FijarNombreEstación(const QString& nombre) { EstaciónFijada() = nombre; }

long long LlaveMarca(const QString& documento, long long id) {
    // FNV-1a of the table's name as written in lower case: the same on every
    // workstation and in every process.
    std::uint32_t h = 2166136261u;
    for (const char b : documento.toLower().toUtf8()) {
        h ^= std::uint8_t(b);
        h *= 16777619u;
    }
    return (static_cast<long long>(h & 0x7fffffffu) << 32) | static_cast<long long>(std::uint64_t(id) & 0xffffffffu);
}

MarcaEdición::MarcaEdición(std::shared_ptr<plataforma::Conexión> c, QString documento, long long id, QString usuario)
    : c_(std::move(c)), documento_(std::move(documento)), id_(id), usuario_(std::move(usuario)) {
    if (id_ <= 0 || !c_) {
        tomada_ = true;
        return;
    }
    llaveProceso_ = c_->NombreBaseDatos() + QChar(0x1f) + documento_.toLower() + QChar(0x1f) + QString::number(id_);
    {
        const std::lock_guard<std::mutex> g(CerrojoProceso());
        if (TomadasEnProceso().count(llaveProceso_)) {
            LeerTitular();
            return;
        }
        TomadasEnProceso().insert(llaveProceso_);
    }
    bool tomado = false;
    try {
        tomado = TomarBloqueo();
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The lock could not be asked: whether another workstation edits the
        // document is unknown, so this opening only reads it.
        error_ = QStringLiteral("No se pudo comprobar si otra estación edita este documento (%1): se abre sólo para consultar")
                     .arg(e.Mensaje());
    }
    if (!tomado) {
        {
            const std::lock_guard<std::mutex> g(CerrojoProceso());
            TomadasEnProceso().erase(llaveProceso_);
        }
        if (error_.isEmpty()) LeerTitular();
        return;
    }
    tomada_ = true;
    // Who holds it, for the line others see: a row a dead holder left goes.
    try {
        plataforma::EnTransacción(*c_, [&] {
            c_->Ejecutar(QStringLiteral("DELETE FROM MarcasEdicion WHERE Documento = ? AND IdDocumento = ?"), {documento_, id_});
            c_->Ejecutar(QStringLiteral("INSERT INTO MarcasEdicion (Documento, IdDocumento, IdUsuario, Usuario, Estacion, Desde, "
                                        "Proceso) VALUES (?, ?, 0, ?, ?, ?, ?)"),
                         {documento_, id_, usuario_, NombreEstación(),
                          QDateTime(QDate::currentDate(), QTime::fromMSecsSinceStartOfDay(QTime::currentTime().msecsSinceStartOfDay() / 1000 * 1000)),
                          QStringLiteral("%1:%2").arg(QSysInfo::machineHostName()).arg(QCoreApplication::applicationPid())});
        });
    } catch (const plataforma::ErrorBaseDatos&) {
        // Only the line others see is missing.
    }
}

MarcaEdición::~MarcaEdición() { Soltar(); }

QString LíneaSóloConsulta(const MarcaEdición& m) {
    if (!m.Error().isEmpty()) return m.Error();
    if (m.Titular()) return LíneaEnEdición(*m.Titular());
    return QStringLiteral("En edición en otra estación: se abre sólo para consultar");
}

bool MarcaEdición::TomarBloqueo() {
    const long long llave = LlaveMarca(documento_, id_);
    if (c_->motor() == plataforma::Motor::PostgreSQL) {
        bloqueoServidor_ =
            c_->Consultar(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(?) THEN 1 ELSE 0 END"), {llave}).Campo(0).Entero() == 1;
        return bloqueoServidor_;
    }
    const QString ruta = ArchivoMarcas(*c_);
    if (ruta.isEmpty()) return true;
    archivo_ = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (archivo_ < 0) return true;  // a folder that cannot hold it: no mark, as before
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = off_t(llave);
    f.l_len = 1;
    if (::fcntl(archivo_, F_OFD_SETLK, &f) == 0) return true;
    ::close(archivo_);
    archivo_ = -1;
    return false;
}

void MarcaEdición::SoltarBloqueo() {
    if (bloqueoServidor_) {
        bloqueoServidor_ = false;
        try {
            c_->Consultar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {LlaveMarca(documento_, id_)});
        } catch (const plataforma::ErrorBaseDatos&) {
            // A connection that is gone took its lock with it.
        }
    }
    if (archivo_ >= 0) {
        ::close(archivo_);
        archivo_ = -1;
    }
}

void MarcaEdición::Soltar() {
    if (!tomada_) return;
    tomada_ = false;
    if (id_ <= 0 || !c_) return;
    try {
        c_->Ejecutar(QStringLiteral("DELETE FROM MarcasEdicion WHERE Documento = ? AND IdDocumento = ?"), {documento_, id_});
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    SoltarBloqueo();
    const std::lock_guard<std::mutex> g(CerrojoProceso());
    TomadasEnProceso().erase(llaveProceso_);
}

void MarcaEdición::LeerTitular() {
    try {
        const plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT Usuario, Estacion, Desde FROM MarcasEdicion WHERE Documento = ? AND IdDocumento = ?"),
            {documento_, id_});
        if (r.Fin()) return;
        titular_ = TitularEdición{r.Campo(0).Texto(), r.Campo(1).Texto(), r.Campo(2).FechaHora()};
    } catch (const plataforma::ErrorBaseDatos&) {
    }
}

}  // namespace baseria::editores

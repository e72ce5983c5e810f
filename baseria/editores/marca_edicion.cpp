#include "baseria/editores/marca_edicion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTime>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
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

// Opens the marks file for reading and writing, making it when it is missing
// with the database file's own mode and group (not narrowed by the umask):
// every user who may open the company file may take marks in it.
int AbrirArchivoMarcas(const QString& ruta, const QString& base) {
    const QByteArray nombre = QFile::encodeName(ruta);
    int archivo = ::open(nombre.constData(), O_RDWR | O_CLOEXEC);
    if (archivo < 0 && errno == ENOENT) {
        struct stat datos {};
        const bool conBase = ::stat(QFile::encodeName(base).constData(), &datos) == 0;
        const mode_t modo = conBase ? (datos.st_mode & 0666) : 0666;
        archivo = ::open(nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (archivo >= 0) {
            ::fchmod(archivo, modo);
            if (conBase && ::fchown(archivo, uid_t(-1), datos.st_gid) != 0) {
                // Not a member of the file's group: the mode still reaches the others.
            }
        } else if (errno == EEXIST) {
            archivo = ::open(nombre.constData(), O_RDWR | O_CLOEXEC);
        }
    }
    if (archivo < 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("el archivo de marcas %1 no se puede abrir: %2")
                                             .arg(ruta, QString::fromLocal8Bit(std::strerror(errno))));
    return archivo;
}

// Whether the open file is the one that stands at the path now (not deleted,
// not replaced by another).
bool ArchivoEnRuta(int archivo, const QString& ruta) {
    struct stat abierto {}, enRuta {};
    if (::fstat(archivo, &abierto) != 0 || ::stat(QFile::encodeName(ruta).constData(), &enRuta) != 0) return false;
    return abierto.st_dev == enRuta.st_dev && abierto.st_ino == enRuta.st_ino;
}

}  // namespace

QString LíneaSinComprobar(const QString& motivo) {
    return QStringLiteral("No se pudo comprobar si otra estación edita este documento (%1): se abre sólo para consultar")
        .arg(motivo);
}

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
        error_ = LíneaSinComprobar(e.Mensaje());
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
        const std::vector<plataforma::Sentencia> escrituras{
            {QStringLiteral("DELETE FROM MarcasEdicion WHERE Documento = ? AND IdDocumento = ?"), {documento_, id_}},
            {QStringLiteral("INSERT INTO MarcasEdicion (Documento, IdDocumento, IdUsuario, Usuario, Estacion, Desde, "
                            "Proceso) VALUES (?, ?, 0, ?, ?, ?, ?)"),
             {documento_, id_, usuario_, NombreEstación(),
              QDateTime(QDate::currentDate(), QTime::fromMSecsSinceStartOfDay(QTime::currentTime().msecsSinceStartOfDay() / 1000 * 1000)),
              QStringLiteral("%1:%2").arg(QSysInfo::machineHostName()).arg(QCoreApplication::applicationPid())}}};
        // Both in one trip, in a transaction (a savepoint inside the
        // caller's), so that a failure leaves the caller's work as it was.
        plataforma::EnTransacción(*c_, [&] { c_->ConsultarEnUnViaje(escrituras); });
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
    archivo_ = BloquearArchivo(ruta);
    return archivo_ >= 0;
}

int MarcaEdición::BloquearArchivo(const QString& ruta) const {
    // The file may be deleted or replaced between its opening and its lock:
    // a lock counts only on the file that stands at the path once it is held.
    for (int intento = 0; intento < 3; ++intento) {
        const int archivo = AbrirArchivoMarcas(ruta, c_->NombreBaseDatos());
        struct flock f {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        f.l_start = off_t(LlaveMarca(documento_, id_));
        f.l_len = 1;
        if (::fcntl(archivo, F_OFD_SETLK, &f) != 0) {
            ::close(archivo);
            return -1;
        }
        if (ArchivoEnRuta(archivo, ruta)) return archivo;
        ::close(archivo);
    }
    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                     QStringLiteral("el archivo de marcas %1 cambia mientras se toma la marca").arg(ruta));
}

bool MarcaEdición::Vigente() {
    if (!tomada_ || archivo_ < 0 || !c_) return tomada_;
    const QString ruta = ArchivoMarcas(*c_);
    if (ArchivoEnRuta(archivo_, ruta)) return true;
    // The file this lock is on was deleted or replaced: another opening may
    // have taken the mark on the new one.
    int nuevo = -1;
    try {
        nuevo = BloquearArchivo(ruta);
    } catch (const plataforma::ErrorBaseDatos& e) {
        error_ = LíneaSinComprobar(e.Mensaje());
    }
    if (nuevo >= 0) {
        ::close(archivo_);
        archivo_ = nuevo;
        return true;
    }
    if (error_.isEmpty())
        error_ = LíneaSinComprobar(QStringLiteral("el archivo de marcas fue borrado o reemplazado y otra apertura tomó la marca"));
    // Lost: the row that says who holds it is the new holder's, and stays.
    ::close(archivo_);
    archivo_ = -1;
    tomada_ = false;
    const std::lock_guard<std::mutex> g(CerrojoProceso());
    TomadasEnProceso().erase(llaveProceso_);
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

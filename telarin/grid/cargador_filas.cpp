/*
 * Runs each SELECT on a detached thread and brings the rows, or an error text, back to the
 * loader's own thread as a queued call. Iniciar settles the opener and the load's number on the
 * calling thread; the worker opens its connection, reads, and posts the answer through a shared
 * block whose mutex guards the pointer to the loader. The number is compared on arrival, so only
 * the latest load's answer is emitted.
 */
#include "telarin/grid/cargador_filas.h"

#include "telarin/nucleo/sesion.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <mutex>
#include <optional>
#include <thread>

namespace telarin {

namespace {
std::mutex& MutexAbridor() {
    static std::mutex m;
    return m;
}
AbridorConexiónCarga& AbridorCargaFilas() {
    static AbridorConexiónCarga a;
    return a;
}
std::optional<bool>& Segundo() {
    static std::optional<bool> s;
    return s;
}
}  // namespace

AbridorConexiónCarga AbridorCarga() {
    {
        std::lock_guard<std::mutex> l(MutexAbridor());
        if (AbridorCargaFilas()) return AbridorCargaFilas();
    }
    auto compartida = ConexiónControles();
    if (!compartida || !compartida->Abierta() || compartida->motor() != plataforma::Motor::SQLite) return {};
    const QString archivo = compartida->NombreBaseDatos();
    // An in-memory SQLite database belongs to the connection that opened it, so a second handle
    // would not see its tables.
    if (archivo.isEmpty() || archivo == QLatin1String(":memory:")) return {};
    return [archivo]() -> std::shared_ptr<plataforma::Conexión> { return plataforma::AbrirSQLite(archivo, false); };
}

void FijarAbridorCarga(AbridorConexiónCarga abridor) {
    std::lock_guard<std::mutex> l(MutexAbridor());
    AbridorCargaFilas() = std::move(abridor);
}

bool CargaEnSegundoPlano() {
    if (Segundo()) return *Segundo();
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

void FijarCargaEnSegundoPlano(bool activa) { Segundo() = activa; }

// What the worker threads share with the loader: the loader may be gone when a
// thread ends, and then the answer goes nowhere.
struct CargadorFilas::Compartido {
    std::mutex m;
    CargadorFilas* receptor = nullptr;
};

CargadorFilas::CargadorFilas(QObject* padre) : QObject(padre), compartido_(std::make_shared<Compartido>()) {
    compartido_->receptor = this;
}

// Waits for a worker that is posting its answer, then clears the pointer so that later ones post
// nothing; Qt drops calls already queued for a destroyed object.
CargadorFilas::~CargadorFilas() {
    std::lock_guard<std::mutex> l(compartido_->m);
    compartido_->receptor = nullptr;
}

// Running threads are not stopped: raising the number makes their answers stale on arrival.
void CargadorFilas::Cancelar() {
    ++actual_;
    pendiente_ = false;
}

int CargadorFilas::Iniciar(const QString& sql) {
    const int carga = ++actual_;
    ++corriendo_;
    pendiente_ = true;
    AbridorConexiónCarga abrir = AbridorCarga();
    std::shared_ptr<Compartido> compartido = compartido_;
    std::thread([compartido, abrir, sql, carga] {
        plataforma::Registros filas;
        QString error;
        try {
            std::shared_ptr<plataforma::Conexión> c = abrir ? abrir() : nullptr;
            if (!c || !c->Abierta()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible,
                                                                       QStringLiteral("No hay conexión con la base de datos"));
            filas = c->ConsultarSóloLectura(sql);
        } catch (const plataforma::ErrorBaseDatos& e) {
            error = e.Mensaje();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Held across the test and the post, so the loader cannot be destroyed between them.
        std::lock_guard<std::mutex> l(compartido->m);
        if (CargadorFilas* r = compartido->receptor)
            QMetaObject::invokeMethod(
                r,
                [r, carga, filas = std::make_shared<const plataforma::Registros>(std::move(filas)), error] {
                    // Runs on the loader's thread, so the counters need no lock; replaced loads
                    // are counted off too.
                    --r->corriendo_;
                    if (carga != r->actual_) return;  // a newer load replaced it
                    r->pendiente_ = false;
                    if (error.isEmpty()) emit r->Terminada(carga, filas);
                    else emit r->Fallida(carga, error);
                },
                Qt::QueuedConnection);
    }).detach();
    return carga;
}

}  // namespace telarin

/*
 * Keeps one process-wide map from a folded name to a callable, and runs the callable that a name
 * leads to. Registering, removing and looking up take the same mutex, while the call works on a
 * copy fetched under it. A temporary registration saves the previous opener when built and puts it
 * back when destroyed, so nested ones for one name must end in reverse order.
 */
#include "baseria/abridores/registro_abridores.h"

#include <QHash>
#include <mutex>

namespace baseria {

namespace {

struct RegistroAbridores {
    std::mutex cerrojo;
    QHash<QString, Abridor> abridores;
};

RegistroAbridores& GlobalAbridores() {
    static RegistroAbridores r;
    return r;
}

QString ClaveAbridores(const QString& nombre) { return nombre.trimmed().toCaseFolded(); }

std::optional<Abridor> BuscarAbridores(const QString& nombre) {
    RegistroAbridores& r = GlobalAbridores();
    std::lock_guard l(r.cerrojo);
    auto it = r.abridores.constFind(ClaveAbridores(nombre));
    if (it == r.abridores.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace

void RegistrarAbridor(const QString& nombre, Abridor abridor) {
    RegistroAbridores& r = GlobalAbridores();
    std::lock_guard l(r.cerrojo);
    r.abridores.insert(ClaveAbridores(nombre), std::move(abridor));
}

void QuitarAbridor(const QString& nombre) {
    RegistroAbridores& r = GlobalAbridores();
    std::lock_guard l(r.cerrojo);
    r.abridores.remove(ClaveAbridores(nombre));
}

bool ExisteAbridor(const QString& nombre) { return BuscarAbridores(nombre).has_value(); }

std::optional<QString> AbrirPorNombre(const QString& nombre, const QStringList& argumentos) {
    // Run outside the lock: an opener may open others.
    const std::optional<Abridor> a = BuscarAbridores(nombre);
    // An empty function under a name counts as no opener here: calling it would throw
    // std::bad_function_call.
    if (!a || !*a) return std::nullopt;
    return (*a)(argumentos);
}

QString AbrirOCancelar(const QString& nombre, const QStringList& argumentos, const QString& cancelado) {
    return AbrirPorNombre(nombre, argumentos).value_or(cancelado);
}

// The previous opener is read in the initialiser list, before the body replaces it.
AbridorTemporal::AbridorTemporal(const QString& nombre, Abridor abridor) : nombre_(nombre), anterior_(BuscarAbridores(nombre)) {
    RegistrarAbridor(nombre, std::move(abridor));
}

AbridorTemporal::~AbridorTemporal() {
    if (anterior_)
        RegistrarAbridor(nombre_, *anterior_);
    else
        QuitarAbridor(nombre_);
}

}  // namespace baseria

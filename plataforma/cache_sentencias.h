#pragma once
// A small cache of prepared statements of one connection, keyed by statement
// text. A statement is taken out while it runs and given back afterwards, so a
// statement that runs again inside itself (a function called from SQL that runs
// the same text) prepares its own copy instead of disturbing the running one.
// When the cache is full, the statement used longest ago is released.
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace plataforma {

template <class T>
class CachéSentencias {
public:
    CachéSentencias(int capacidad, std::function<void(T&)> liberar)
        : capacidad_(capacidad), liberar_(std::move(liberar)) {}
    ~CachéSentencias() { Vaciar(); }
    CachéSentencias(const CachéSentencias&) = delete;
    CachéSentencias& operator=(const CachéSentencias&) = delete;

    // Takes the statement prepared for `texto` out of the cache; std::nullopt when
    // there is none.
    std::optional<T> Tomar(const QString& texto) {
        auto it = entradas_.find(texto);
        if (it == entradas_.end()) return std::nullopt;
        T valor = std::move(it->valor);
        entradas_.erase(it);
        return valor;
    }

    // Gives a statement back after use. A second copy of a text already cached is
    // released; when the cache is full, the statement unused longest goes.
    void Devolver(const QString& texto, T valor) {
        if (entradas_.contains(texto)) {
            liberar_(valor);
            return;
        }
        if (entradas_.size() >= capacidad_) {
            auto viejo = entradas_.begin();
            for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
                if (it->uso < viejo->uso) viejo = it;
            liberar_(viejo->valor);
            entradas_.erase(viejo);
        }
        entradas_.insert(texto, Entrada{std::move(valor), ++reloj_});
    }

    // Releases every cached statement (schema change, closing).
    void Vaciar() {
        for (auto it = entradas_.begin(); it != entradas_.end(); ++it) liberar_(it->valor);
        entradas_.clear();
    }

    int Cantidad() const { return int(entradas_.size()); }

private:
    struct Entrada {
        T valor;
        std::uint64_t uso = 0;
    };
    int capacidad_;
    std::function<void(T&)> liberar_;
    QHash<QString, Entrada> entradas_;
    std::uint64_t reloj_ = 0;
};

// True for a statement that changes the schema (CREATE, ALTER, DROP), after
// which prepared statements must be prepared again.
bool CambiaEsquema(const QString& sql);

}  // namespace plataforma

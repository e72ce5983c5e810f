#pragma once
// A small cache of prepared statements of one connection, keyed by statement
// text. A statement is taken while it runs and given back afterwards; it stays
// in its place meanwhile, so that taking and giving back cost one look-up of
// the text. A statement that runs again inside itself (a function called from
// SQL that runs the same text) finds its text taken and prepares a copy of its
// own, which the caller releases. When the cache is full, the statement used
// longest ago is released.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

namespace plataforma {

template <class T>
class CachéSentencias {
    // Statement texts are the program's own, so a plain mixing hash over eight
    // bytes at a time spreads them well enough, at a fraction of the cost of a
    // general-purpose string hash: it runs for every statement.
    struct Hash {
        std::size_t operator()(const QString& s) const noexcept {
            const char* p = reinterpret_cast<const char*>(s.constData());
            std::size_t n = std::size_t(s.size()) * sizeof(QChar);
            std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
            for (; n >= 8; p += 8, n -= 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                h = (h ^ w) * 0xff51afd7ed558ccdULL;
                h ^= h >> 32;
            }
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
            return std::size_t(h ^ (h >> 29));
        }
    };

public:
    class Entrada {
    public:
        T valor;

    private:
        friend class CachéSentencias;
        std::uint64_t uso = 0;
        bool tomada = false;
        bool olvidada = false;  // the cache was emptied while it was taken
    };

    CachéSentencias(int capacidad, std::function<void(T&)> liberar)
        : capacidad_(capacidad), liberar_(std::move(liberar)) {}
    ~CachéSentencias() {
        for (auto& [texto, e] : entradas_) liberar_(e.valor);
    }
    CachéSentencias(const CachéSentencias&) = delete;
    CachéSentencias& operator=(const CachéSentencias&) = delete;

    // Takes the statement kept for `texto`; nullptr when there is none, or when
    // it is already taken.
    Entrada* Tomar(const QString& texto) {
        auto it = entradas_.find(texto);
        if (it == entradas_.end() || it->second.tomada) return nullptr;
        it->second.tomada = true;
        return &it->second;
    }

    // Keeps a statement just prepared for `texto`, taken. nullptr when the text
    // is already kept (taken by a caller further out): then `valor` is left to
    // the caller, who releases it after use.
    Entrada* Guardar(const QString& texto, T& valor) {
        auto [it, nueva] = entradas_.try_emplace(texto);
        if (!nueva) return nullptr;
        Entrada& e = it->second;
        e.valor = std::move(valor);
        e.tomada = true;
        // Over capacity, the statement unused longest goes (never a taken one,
        // this one included).
        if (int(entradas_.size()) > capacidad_) {
            auto viejo = entradas_.end();
            for (auto i = entradas_.begin(); i != entradas_.end(); ++i)
                if (!i->second.tomada && (viejo == entradas_.end() || i->second.uso < viejo->second.uso)) viejo = i;
            if (viejo != entradas_.end()) {
                liberar_(viejo->second.valor);
                entradas_.erase(viejo);
            }
        }
        return &e;
    }

    // Gives a taken statement back.
    void Devolver(Entrada* e) {
        e->tomada = false;
        e->uso = ++reloj_;
        if (e->olvidada) Descartar(e);
    }

    // Releases a taken statement and forgets it.
    void Descartar(Entrada* e) {
        liberar_(e->valor);
        for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
            if (&it->second == e) {
                entradas_.erase(it);
                return;
            }
    }

    // Releases every kept statement (schema change, closing); those taken are
    // released when they are given back.
    void Vaciar() {
        for (auto it = entradas_.begin(); it != entradas_.end();) {
            if (it->second.tomada) {
                it->second.olvidada = true;
                ++it;
                continue;
            }
            liberar_(it->second.valor);
            it = entradas_.erase(it);
        }
    }

    // Statements kept and not forgotten.
    int Cantidad() const {
        int n = 0;
        for (const auto& [texto, e] : entradas_) n += e.olvidada ? 0 : 1;
        return n;
    }

private:
    int capacidad_;
    std::function<void(T&)> liberar_;
    std::unordered_map<QString, Entrada, Hash> entradas_;
    std::uint64_t reloj_ = 0;
};

// True for a statement that changes the schema (CREATE, ALTER, DROP), after
// which prepared statements must be prepared again.
bool CambiaEsquema(const QString& sql);

}  // namespace plataforma

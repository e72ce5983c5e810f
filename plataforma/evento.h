#pragma once
// Events of controls and forms whose names carry accents (`Operación`,
// `CambioValor`...). Qt's meta-object compiler cannot read non-ASCII identifiers,
// so a class or signal whose name has one cannot be a Qt signal; it is an
// Evento member instead:
//
//   plataforma::Evento<int> Operación;                 // in the control
//   barra->Operación.Conectar(this, [this](int i) {}); // in the host
//   Operación(3);                                      // raising it
//
// A handler tied to a QObject is dropped when that object is destroyed.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace plataforma {

template <class... Args>
class Evento {
public:
    using Manejador = std::function<void(Args...)>;

    // Returns an id for Desconectar.
    int Conectar(Manejador m) { return Agregar(nullptr, false, std::move(m)); }
    int Conectar(const QObject* contexto, Manejador m) { return Agregar(contexto, true, std::move(m)); }
    void Desconectar(int id) {
        for (auto& e : entradas_)
            if (e.id == id) e.manejador = nullptr;
    }
    void DesconectarTodo() { entradas_.clear(); }
    bool Conectado() const {
        for (const auto& e : entradas_)
            if (e.manejador && (!e.atado || e.contexto)) return true;
        return false;
    }

    // Raises the event: every live handler runs, in the order connected. Handlers
    // connected while it runs wait for the next raise.
    void operator()(Args... args) const {
        const std::size_t n = entradas_.size();
        for (std::size_t i = 0; i < n && i < entradas_.size(); ++i) {
            const auto e = entradas_[i];
            if (!e.manejador || (e.atado && !e.contexto)) continue;
            e.manejador(args...);
        }
    }

private:
    struct Entrada {
        int id;
        bool atado;
        QPointer<const QObject> contexto;
        Manejador manejador;
    };
    int Agregar(const QObject* contexto, bool atado, Manejador m) {
        entradas_.push_back({++siguiente_, atado, contexto, std::move(m)});
        return siguiente_;
    }
    std::vector<Entrada> entradas_;
    int siguiente_ = 0;
};

}  // namespace plataforma

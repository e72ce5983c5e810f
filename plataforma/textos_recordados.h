#pragma once
// What a function found for the texts it was given lately, for a memo kept by
// each thread. The same texts come again and again (every look-up of a screen
// names the same query and procedure), so the last text is compared first, by
// its data and then by its characters, before a table of the recent ones is
// looked up. The table is emptied when it holds `kCapacidad` texts.
#include <QHash>
#include <QString>

#include <utility>

namespace plataforma {

template <class T>
class TextosRecordados {
public:
    static constexpr int kCapacidad = 256;

    // What was kept for `texto`; nullptr when nothing is.
    const T* Buscar(const QString& texto) {
        if (hayÚltimo_ && texto.size() == último_.size() &&
            (texto.constData() == último_.constData() || texto == último_))
            return &valorÚltimo_;
        if (auto it = textos_.constFind(texto); it != textos_.constEnd()) return &Recordar(texto, *it);
        return nullptr;
    }
    // Keeps `valor` for `texto` and gives it back.
    const T& Guardar(const QString& texto, T valor) {
        if (textos_.size() >= kCapacidad) textos_.clear();
        textos_.insert(texto, valor);
        return Recordar(texto, std::move(valor));
    }
    void Vaciar() {
        textos_.clear();
        último_.clear();
        hayÚltimo_ = false;
    }

private:
    const T& Recordar(const QString& texto, T valor) {
        último_ = texto;
        valorÚltimo_ = std::move(valor);
        hayÚltimo_ = true;
        return valorÚltimo_;
    }
    QHash<QString, T> textos_;
    QString último_;
    T valorÚltimo_{};
    bool hayÚltimo_ = false;
};

}  // namespace plataforma

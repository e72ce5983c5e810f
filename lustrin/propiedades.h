#pragma once
// The persisted property set of a control: named, typed values that a form, a
// saved layout or a property page keeps for it. A control writes every property
// it persists into a set and reads each one back with its own default, so a set
// that lacks a name (an older layout, a new property) still loads.
//
// Names are matched without regard to case ("BCOL" finds "bcol"); the set keeps
// the order in which names were first written, and the text form keeps it too.
// Values are QVariants; the text form knows booleans, integers, reals, texts,
// fonts, colours, byte arrays and pictures (QImage, kept as PNG).
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace lustrin {

class ConjuntoPropiedades {
public:
    ConjuntoPropiedades() = default;

    // Stores a value under a name, replacing a value stored under the same name
    // in any case of letters (the first spelling is kept).
    void Escribir(const QString& nombre, const QVariant& valor);
    // The stored value, or the default when the name is absent. A stored value
    // is converted to the default's type when the default carries one, so an
    // older set that kept a 16-bit number where a byte is now read still loads;
    // a value that does not convert gives the default.
    QVariant Leer(const QString& nombre, const QVariant& defecto = QVariant()) const;

    template <typename T>
    T Leer(const QString& nombre, const T& defecto) const {
        const QVariant v = Leer(nombre, QVariant::fromValue(defecto));
        return v.template value<T>();
    }

    bool Contiene(const QString& nombre) const;
    void Quitar(const QString& nombre);
    void Vaciar() { entradas_.clear(); }
    // Names in the order of their first writing.
    QStringList Nombres() const;
    int Tamaño() const { return static_cast<int>(entradas_.size()); }
    bool EstáVacío() const { return entradas_.empty(); }

    // Text form: one line per property, "name=type:value", in order. Values are
    // escaped so that any text (line breaks included) round-trips.
    QString ATexto() const;
    // Reads the text form; std::nullopt when a line is malformed or names an
    // unknown type, so that a damaged layout is refused as a whole rather than
    // half loaded.
    static std::optional<ConjuntoPropiedades> DesdeTexto(const QString& texto);

    friend bool operator==(const ConjuntoPropiedades& a, const ConjuntoPropiedades& b);

private:
    struct Entrada {
        QString nombre;
        QVariant valor;
    };
    const Entrada* Buscar(const QString& nombre) const;
    Entrada* Buscar(const QString& nombre);

    std::vector<Entrada> entradas_;
};

}  // namespace lustrin

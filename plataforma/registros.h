#pragma once
// A row set read forward: end-of-rows, row count known before reading, fields by
// index or by name (names compared without regard to case), NULL kept apart from
// the empty text. Rows are held in memory, like the original's client cursor:
// all values in one array, row after row, so that reading a result costs one
// allocation for the values instead of one per row.
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <compare>
#include <iterator>
#include <vector>

namespace plataforma {

// One row of a row set, seen in place: valid while the row set lives unchanged.
class FilaRegistros {
public:
    FilaRegistros() = default;
    FilaRegistros(const Valor* valores, std::size_t columnas) : valores_(valores), columnas_(columnas) {}

    const Valor& operator[](std::size_t i) const { return valores_[i]; }
    std::size_t size() const { return columnas_; }
    bool empty() const { return columnas_ == 0; }
    const Valor* begin() const { return valores_; }
    const Valor* end() const { return valores_ + columnas_; }
    // The row's values as a list of their own.
    Valores Copia() const { return Valores(begin(), end()); }

private:
    const Valor* valores_ = nullptr;
    std::size_t columnas_ = 0;
};

// The rows of a row set, seen in place: `for (const auto& fila : r.Filas())`,
// `r.Filas()[fila][columna]`, `r.Filas().size()`.
class FilasRegistros {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = FilaRegistros;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FilaRegistros;

        iterator() = default;
        iterator(const Valor* valores, std::size_t fila, std::size_t columnas)
            : valores_(valores), fila_(fila), columnas_(columnas) {}
        FilaRegistros operator*() const { return {valores_ + fila_ * columnas_, columnas_}; }
        FilaRegistros operator[](difference_type n) const { return *(*this + n); }
        iterator& operator++() { ++fila_; return *this; }
        iterator operator++(int) { iterator r = *this; ++fila_; return r; }
        iterator& operator--() { --fila_; return *this; }
        iterator operator--(int) { iterator r = *this; --fila_; return r; }
        iterator& operator+=(difference_type n) { fila_ = std::size_t(difference_type(fila_) + n); return *this; }
        iterator& operator-=(difference_type n) { fila_ = std::size_t(difference_type(fila_) - n); return *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) {
            return difference_type(a.fila_) - difference_type(b.fila_);
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.fila_ == b.fila_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.fila_ <=> b.fila_; }

    private:
        const Valor* valores_ = nullptr;
        std::size_t fila_ = 0, columnas_ = 0;
    };

    FilasRegistros(const Valor* valores, std::size_t filas, std::size_t columnas)
        : valores_(valores), filas_(filas), columnas_(columnas) {}

    FilaRegistros operator[](std::size_t fila) const { return {valores_ + fila * columnas_, columnas_}; }
    std::size_t size() const { return filas_; }
    bool empty() const { return filas_ == 0; }
    FilaRegistros front() const { return (*this)[0]; }
    FilaRegistros back() const { return (*this)[filas_ - 1]; }
    iterator begin() const { return {valores_, 0, columnas_}; }
    iterator end() const { return {valores_, filas_, columnas_}; }
    // Every row as a list of its own, for a caller that changes them.
    std::vector<Valores> Copia() const;

private:
    const Valor* valores_;
    std::size_t filas_, columnas_;
};

class Registros {
public:
    // A closed row set: what a failed query leaves its caller.
    Registros() = default;
    // Rows given one list each; a row shorter than the names is completed with
    // Vacío, a longer one cut to the names.
    Registros(QStringList nombres, std::vector<Valores> filas);
    // Rows given as one array, row after row, `nombres.size()` values each.
    static Registros DesdeValores(QStringList nombres, std::vector<Valor> valores);
    // An empty array for the values of a result, with room for `reserva`
    // values: the array of a row set gone lately when there is one, so that
    // reading results again and again does not give memory back to the system
    // and ask for it anew every time.
    static std::vector<Valor> ArregloValores(std::size_t reserva);

    ~Registros();
    Registros(const Registros&) = default;
    Registros(Registros&&) noexcept = default;
    Registros& operator=(const Registros&) = default;
    Registros& operator=(Registros&&) noexcept = default;

    bool Abierto() const { return abierto_; }
    // True past the last row, and for a closed row set.
    bool Fin() const { return !abierto_ || fila_ >= filas_; }
    void MoverSiguiente() { if (fila_ < filas_) ++fila_; }
    void MoverPrimero() { fila_ = 0; }
    int CantidadRegistros() const { return static_cast<int>(filas_); }
    int CantidadCampos() const { return static_cast<int>(nombres_.size()); }
    QString NombreCampo(int i) const { return nombres_.value(i); }
    const QStringList& NombresCampos() const { return nombres_; }
    // -1 when there is no such field.
    int ÍndiceCampo(const QString& nombre) const;
    // Fields of the current row. Reading a missing field, or any field of a closed
    // row set or past the end, throws ErrorBaseDatos (as the original's reads failed).
    const Valor& Campo(int i) const;
    const Valor& Campo(const QString& nombre) const;
    FilasRegistros Filas() const { return {valores_.data(), filas_, columnas_}; }

private:
    bool abierto_ = false;
    QStringList nombres_;
    std::vector<Valor> valores_;
    std::size_t columnas_ = 0, filas_ = 0;
    std::size_t fila_ = 0;
};

}  // namespace plataforma

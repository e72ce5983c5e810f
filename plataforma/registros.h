#pragma once
// A row set read forward: end-of-rows, row count known before reading, fields by
// index or by name (names compared without regard to case), NULL kept apart from
// the empty text. Rows are held in memory, like the original's client cursor:
// values row after row in a few large blocks, so that reading a result costs a
// few allocations instead of one per row, and a large result is never moved
// while it is read.
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstddef>
#include <compare>
#include <iterator>
#include <utility>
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

// Where the rows of a row set lie: the first block of whole rows, kept in the
// row set itself (a small result needs no list of blocks), then the others.
struct BloquesFilas {
    const Valor* primero = nullptr;
    const std::vector<Valor>* resto = nullptr;
    std::size_t filasBloque = 1, columnas = 0;
    const Valor* Fila(std::size_t fila) const {
        return fila < filasBloque ? primero + fila * columnas
                                  : resto[fila / filasBloque - 1].data() + (fila % filasBloque) * columnas;
    }
};

// The rows of a row set, seen in place: `for (const auto& fila : r.Filas())`,
// `r.Filas()[fila][columna]`, `r.Filas().size()`. Rows lie in blocks of
// `filasBloque` whole rows each.
class FilasRegistros {
public:
    FilasRegistros(BloquesFilas bloques, std::size_t filas) : bloques_(bloques), filas_(filas) {}

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = FilaRegistros;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FilaRegistros;

        iterator() = default;
        iterator(BloquesFilas bloques, std::size_t fila) : bloques_(bloques), fila_(fila) {}
        FilaRegistros operator*() const { return {bloques_.Fila(fila_), bloques_.columnas}; }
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
        BloquesFilas bloques_;
        std::size_t fila_ = 0;
    };

    FilaRegistros operator[](std::size_t fila) const { return {bloques_.Fila(fila), bloques_.columnas}; }
    std::size_t size() const { return filas_; }
    bool empty() const { return filas_ == 0; }
    FilaRegistros front() const { return (*this)[0]; }
    FilaRegistros back() const { return (*this)[filas_ - 1]; }
    iterator begin() const { return {bloques_, 0}; }
    iterator end() const { return {bloques_, filas_}; }
    // Every row as a list of its own, for a caller that changes them.
    std::vector<Valores> Copia() const;

private:
    BloquesFilas bloques_;
    std::size_t filas_;
};

// The values of a result as an engine reads them, one after another, kept in
// blocks of whole rows: a large result is never moved to a bigger array while
// it is read, and the blocks are reused from results gone lately.
class ValoresEnBloques {
public:
    // `filasPrevistas`: about how many rows are expected (what the statement
    // gave last time); the first block starts that big.
    ValoresEnBloques(std::size_t columnas, std::size_t filasPrevistas);
    ValoresEnBloques(ValoresEnBloques&& o) noexcept
        : primero_(std::move(o.primero_)), resto_(std::move(o.resto_)), límite_(o.límite_), columnas_(o.columnas_),
          filasBloque_(o.filasBloque_), filasPrevistas_(o.filasPrevistas_) {
        if (o.actual_ != nullptr) actual_ = resto_.empty() ? &primero_ : &resto_.back();
        o.actual_ = nullptr;
    }
    ValoresEnBloques& operator=(ValoresEnBloques&&) = delete;
    // The next value, built in its place from what a Valor is built from.
    template <class T>
    void Agregar(T&& v) {
        if (actual_ == nullptr || actual_->size() == límite_) Crecer();
        actual_->emplace_back(std::forward<T>(v));
    }

private:
    friend class Registros;
    void Crecer();
    std::vector<Valor> primero_;
    std::vector<std::vector<Valor>> resto_;
    std::vector<Valor>* actual_ = nullptr;  // the block being filled
    std::size_t límite_ = 0;  // values the current block may hold, whole rows
    std::size_t columnas_, filasBloque_, filasPrevistas_;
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
    // Rows read into blocks; `nombres.size()` values a row.
    static Registros DesdeBloques(QStringList nombres, ValoresEnBloques valores);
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
    const Valor& Campo(int i) const {
        if (!abierto_ || fila_ >= filas_ || i < 0 || i >= nombres_.size()) NoHayCampo(i);
        return Bloques().Fila(fila_)[i];
    }
    const Valor& Campo(const QString& nombre) const;
    FilasRegistros Filas() const { return {Bloques(), filas_}; }

private:
    // The field a caller read last by name, tried first on the next read by
    // name (a loop reads the same fields row after row). Atomic: a row set may
    // be read from several threads at once.
    struct ÚltimoCampo {
        mutable std::atomic<int> índice{-1};
        ÚltimoCampo() = default;
        ÚltimoCampo(const ÚltimoCampo&) {}
        ÚltimoCampo& operator=(const ÚltimoCampo&) {
            índice.store(-1, std::memory_order_relaxed);
            return *this;
        }
    };
    [[noreturn]] void NoHayCampo(int i) const;
    bool abierto_ = false;
    QStringList nombres_;
    BloquesFilas Bloques() const { return {primero_.data(), resto_.data(), filasBloque_, columnas_}; }
    std::vector<Valor> primero_;  // the first block of rows
    std::vector<std::vector<Valor>> resto_;  // the others
    std::size_t filasBloque_ = 1;  // whole rows in each block
    std::size_t columnas_ = 0, filas_ = 0;
    std::size_t fila_ = 0;
    ÚltimoCampo últimoCampo_;
};

}  // namespace plataforma

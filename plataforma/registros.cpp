/*
 * Holds query results as large arrays of values and recycles those arrays through one process-wide
 * list guarded by a mutex. ValoresEnBloques asks Registros::ArregloValores for blocks as values
 * arrive, DesdeBloques moves the filled blocks into a row set, and the row set's destructor offers
 * its arrays back to the list. Rows are found by arithmetic on the rows per block, so each block
 * but the last must be full.
 */
#include "plataforma/registros.h"

#include "plataforma/conexion.h"

#include <algorithm>
#include <mutex>

namespace plataforma {

namespace {

// Arrays of values kept for the next results: a few, none too big.
constexpr std::size_t kArreglosGuardados = 8;
constexpr std::size_t kValoresPorArreglo = std::size_t(1) << 16;
// Arrays smaller than this are not worth the lock of the shared list: the
// allocator gives them as fast.
constexpr std::size_t kValoresArregloPequeño = 256;

struct ArreglosLibres {
    std::mutex m;
    std::vector<std::vector<Valor>> libres;
};

ArreglosLibres& Libres() {
    static auto* libres = new ArreglosLibres;  // never destroyed: row sets may outlive static objects
    return *libres;
}

}  // namespace

std::vector<Valor> Registros::ArregloValores(std::size_t reserva) {
    std::vector<Valor> arreglo;
    if (reserva < kValoresArregloPequeño) {
        arreglo.reserve(reserva);
        return arreglo;
    }
    {
        ArreglosLibres& l = Libres();
        std::lock_guard bloqueo(l.m);
        if (!l.libres.empty()) {
            // The smallest that is big enough, else the biggest.
            std::size_t elegido = 0;
            for (std::size_t i = 1; i < l.libres.size(); ++i) {
                const std::size_t c = l.libres[i].capacity(), e = l.libres[elegido].capacity();
                // With 1000 wanted and capacities 300, 5000 and 2000, the choice goes from 300 to
                // 5000 (big enough) to 2000 (tighter fit).
                if ((c >= reserva && (e < reserva || c < e)) || (e < reserva && c > e)) elegido = i;
            }
            arreglo = std::move(l.libres[elegido]);
            l.libres.erase(l.libres.begin() + std::ptrdiff_t(elegido));
        }
    }
    // Does nothing when the array taken is big enough; a smaller one is enlarged here, after the
    // lock is released.
    arreglo.reserve(reserva);
    return arreglo;
}

Registros::~Registros() {
    // A small first block means there are no others, since Crecer opens a second only once the
    // first is at full size; the lock can be skipped.
    if (primero_.capacity() < kValoresArregloPequeño) return;
    ArreglosLibres& l = Libres();
    std::lock_guard bloqueo(l.m);
    auto guardar = [&](std::vector<Valor>& b) {
        if (l.libres.size() >= kArreglosGuardados) return;
        const std::size_t capacidad = b.capacity();
        if (capacidad < kValoresArregloPequeño || capacidad > kValoresPorArreglo) return;
        // Keeps the capacity but drops the values: ArregloValores hands arrays out as empty
        // without clearing them.
        b.clear();
        l.libres.push_back(std::move(b));
    };
    guardar(primero_);
    for (std::vector<Valor>& b : resto_) guardar(b);
}

// Rows per block are rounded down to whole rows: 10 columns give 6553 rows, 65530 values. The
// inner max avoids dividing by zero columns, the outer one keeps a row wider than the limit in a
// block of its own.
ValoresEnBloques::ValoresEnBloques(std::size_t columnas, std::size_t filasPrevistas)
    : columnas_(columnas),
      filasBloque_(std::max<std::size_t>(1, kValoresPorArreglo / std::max<std::size_t>(columnas, 1))),
      filasPrevistas_(std::max<std::size_t>(filasPrevistas, 1)) {}

// Called by Agregar when there is no block or the current one is at its limit. With 10 columns and
// 100 rows expected, the first block goes 1000, 2000, 4000 and so on to 64000, then 65530; later
// blocks start at 65530. The limit is tracked apart from the capacity because a reused array may
// be larger than asked, and filling it further would break the equal block size.
void ValoresEnBloques::Crecer() {
    const std::size_t lleno = filasBloque_ * std::max<std::size_t>(columnas_, 1);
    if (actual_ != nullptr && límite_ < lleno) {
        // The first block grows until it holds a whole block of rows.
        límite_ = std::min(lleno, límite_ * 2);
        actual_->reserve(límite_);
        return;
    }
    const std::size_t filas = actual_ == nullptr ? std::min(filasPrevistas_, filasBloque_) : filasBloque_;
    límite_ = filas * std::max<std::size_t>(columnas_, 1);
    if (actual_ == nullptr) {
        primero_ = Registros::ArregloValores(límite_);
        actual_ = &primero_;
    } else {
        resto_.push_back(Registros::ArregloValores(límite_));
        // Taken again after each push_back, which may move the list's elements.
        actual_ = &resto_.back();
    }
}

std::vector<Valores> FilasRegistros::Copia() const {
    std::vector<Valores> filas;
    filas.reserve(filas_);
    for (std::size_t f = 0; f < filas_; ++f) filas.push_back((*this)[f].Copia());
    return filas;
}

Registros::Registros(QStringList nombres, std::vector<Valores> filas)
    : abierto_(true), nombres_(std::move(nombres)), columnas_(std::size_t(nombres_.size())), filas_(filas.size()) {
    if (columnas_ == 0) {
        filas_ = 0;
        return;
    }
    std::vector<Valor> valores;
    valores.reserve(filas_ * columnas_);
    for (Valores& fila : filas)
        for (std::size_t c = 0; c < columnas_; ++c) valores.push_back(c < fila.size() ? std::move(fila[c]) : Valor());
    // All rows form a single block; at least 1, because BloquesFilas::Fila divides by it.
    filasBloque_ = std::max<std::size_t>(filas_, 1);
    primero_ = std::move(valores);
}

Registros Registros::DesdeValores(QStringList nombres, std::vector<Valor> valores) {
    Registros r;
    r.abierto_ = true;
    r.nombres_ = std::move(nombres);
    r.columnas_ = std::size_t(r.nombres_.size());
    if (r.columnas_ == 0) return r;
    // With 3 names, 12 values make 4 rows and 13 are refused.
    if (valores.size() % r.columnas_ != 0)
        throw ErrorBaseDatos(CategoríaError::Otro,
                             QStringLiteral("%1 valores no forman filas de %2 campos").arg(valores.size()).arg(r.columnas_));
    r.filas_ = valores.size() / r.columnas_;
    r.filasBloque_ = std::max<std::size_t>(r.filas_, 1);
    r.primero_ = std::move(valores);
    return r;
}

Registros Registros::DesdeBloques(QStringList nombres, ValoresEnBloques valores) {
    Registros r;
    r.abierto_ = true;
    r.nombres_ = std::move(nombres);
    r.columnas_ = std::size_t(r.nombres_.size());
    if (r.columnas_ == 0 || valores.actual_ == nullptr) return r;
    // Checked apart from the total: blocks cut for another width would misplace rows even when the
    // count divides evenly.
    if (valores.columnas_ != r.columnas_)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("Los valores leídos no forman filas de %1 campos").arg(r.columnas_));
    std::size_t cantidad = valores.primero_.size();
    for (const std::vector<Valor>& b : valores.resto_) cantidad += b.size();
    if (cantidad % r.columnas_ != 0)
        throw ErrorBaseDatos(CategoríaError::Otro,
                             QStringLiteral("%1 valores no forman filas de %2 campos").arg(cantidad).arg(r.columnas_));
    r.filas_ = cantidad / r.columnas_;
    r.filasBloque_ = valores.filasBloque_;
    r.primero_ = std::move(valores.primero_);
    r.resto_ = std::move(valores.resto_);
    return r;
}

int Registros::ÍndiceCampo(const QString& nombre) const {
    const int último = últimoCampo_.índice.load(std::memory_order_relaxed);
    // Agrees with the loop below, which stores the first match in any case. A spelling that
    // differs in case from the field's name misses here and is searched for each time.
    if (último >= 0 && último < nombres_.size() && QStringView(nombres_[último]) == QStringView(nombre)) return último;
    // Names of another length cannot match: only those of the same length are
    // compared, the same spelling first (a plain comparison of the characters).
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].size() == nombre.size() &&
            (QStringView(nombres_[i]) == QStringView(nombre) || nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0)) {
            últimoCampo_.índice.store(i, std::memory_order_relaxed);
            return i;
        }
    return -1;
}

void Registros::NoHayCampo(int i) const {
    // Tested first, since a default-made closed set also has no rows and would be reported as
    // ended.
    if (!abierto_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El conjunto de registros está cerrado"));
    if (fila_ >= filas_)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No hay registro actual (fin de los registros)"));
    throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo %1 no existe").arg(i));
}

const Valor& Registros::Campo(const QString& nombre) const {
    int i = ÍndiceCampo(nombre);
    // On a closed set the -1 goes on to Campo(int), which reports the closure instead of a missing
    // name.
    if (i < 0 && abierto_)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    return Campo(i);
}

}  // namespace plataforma

#include "plataforma/registros.h"

#include "plataforma/conexion.h"

#include <mutex>

namespace plataforma {

namespace {

// Arrays of values kept for the next results: a few, none too big.
constexpr std::size_t kArreglosGuardados = 4;
constexpr std::size_t kValoresPorArreglo = std::size_t(1) << 16;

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
    {
        ArreglosLibres& l = Libres();
        std::lock_guard bloqueo(l.m);
        if (!l.libres.empty()) {
            // The smallest that is big enough, else the biggest.
            std::size_t elegido = 0;
            for (std::size_t i = 1; i < l.libres.size(); ++i) {
                const std::size_t c = l.libres[i].capacity(), e = l.libres[elegido].capacity();
                if ((c >= reserva && (e < reserva || c < e)) || (e < reserva && c > e)) elegido = i;
            }
            arreglo = std::move(l.libres[elegido]);
            l.libres.erase(l.libres.begin() + std::ptrdiff_t(elegido));
        }
    }
    arreglo.reserve(reserva);
    return arreglo;
}

Registros::~Registros() {
    const std::size_t capacidad = valores_.capacity();
    if (capacidad == 0 || capacidad > kValoresPorArreglo) return;
    valores_.clear();
    ArreglosLibres& l = Libres();
    std::lock_guard bloqueo(l.m);
    if (l.libres.size() < kArreglosGuardados) l.libres.push_back(std::move(valores_));
}

std::vector<Valores> FilasRegistros::Copia() const {
    std::vector<Valores> filas;
    filas.reserve(filas_);
    for (std::size_t f = 0; f < filas_; ++f) filas.push_back((*this)[f].Copia());
    return filas;
}

Registros::Registros(QStringList nombres, std::vector<Valores> filas)
    : abierto_(true), nombres_(std::move(nombres)), columnas_(std::size_t(nombres_.size())), filas_(filas.size()) {
    valores_.reserve(filas_ * columnas_);
    for (Valores& fila : filas)
        for (std::size_t c = 0; c < columnas_; ++c) valores_.push_back(c < fila.size() ? std::move(fila[c]) : Valor());
}

Registros Registros::DesdeValores(QStringList nombres, std::vector<Valor> valores) {
    Registros r;
    r.abierto_ = true;
    r.nombres_ = std::move(nombres);
    r.columnas_ = std::size_t(r.nombres_.size());
    if (r.columnas_ == 0) return r;
    if (valores.size() % r.columnas_ != 0)
        throw ErrorBaseDatos(CategoríaError::Otro,
                             QStringLiteral("%1 valores no forman filas de %2 campos").arg(valores.size()).arg(r.columnas_));
    r.valores_ = std::move(valores);
    r.filas_ = r.valores_.size() / r.columnas_;
    return r;
}

int Registros::ÍndiceCampo(const QString& nombre) const {
    // Names of another length cannot match: only those of the same length are compared.
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].size() == nombre.size() && nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Valor& Registros::Campo(int i) const {
    if (!abierto_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El conjunto de registros está cerrado"));
    if (fila_ >= filas_)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No hay registro actual (fin de los registros)"));
    if (i < 0 || i >= nombres_.size())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo %1 no existe").arg(i));
    return valores_[fila_ * columnas_ + std::size_t(i)];
}

const Valor& Registros::Campo(const QString& nombre) const {
    int i = ÍndiceCampo(nombre);
    if (i < 0 && abierto_)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    return Campo(i);
}

}  // namespace plataforma

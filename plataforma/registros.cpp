#include "plataforma/registros.h"

#include "plataforma/conexion.h"

namespace plataforma {

Registros::Registros(QStringList nombres, std::vector<Valores> filas)
    : abierto_(true), nombres_(std::move(nombres)), filas_(std::move(filas)) {}

int Registros::ÍndiceCampo(const QString& nombre) const {
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Valor& Registros::Campo(int i) const {
    if (!abierto_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El conjunto de registros está cerrado"));
    if (fila_ >= filas_.size())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No hay registro actual (fin de los registros)"));
    if (i < 0 || i >= nombres_.size())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo %1 no existe").arg(i));
    return filas_[fila_][std::size_t(i)];
}

const Valor& Registros::Campo(const QString& nombre) const {
    int i = ÍndiceCampo(nombre);
    if (i < 0 && abierto_)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    return Campo(i);
}

}  // namespace plataforma

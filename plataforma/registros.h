#pragma once
// A row set read forward: end-of-rows, row count known before reading, fields by
// index or by name (names compared without regard to case), NULL kept apart from
// the empty text. Rows are held in memory, like the original's client cursor.
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace plataforma {

class Registros {
public:
    // A closed row set: what a failed query leaves its caller.
    Registros() = default;
    Registros(QStringList nombres, std::vector<Valores> filas);

    bool Abierto() const { return abierto_; }
    // True past the last row, and for a closed row set.
    bool Fin() const { return !abierto_ || fila_ >= filas_.size(); }
    void MoverSiguiente() { if (fila_ < filas_.size()) ++fila_; }
    void MoverPrimero() { fila_ = 0; }
    int CantidadRegistros() const { return static_cast<int>(filas_.size()); }
    int CantidadCampos() const { return static_cast<int>(nombres_.size()); }
    QString NombreCampo(int i) const { return nombres_.value(i); }
    const QStringList& NombresCampos() const { return nombres_; }
    // -1 when there is no such field.
    int ÍndiceCampo(const QString& nombre) const;
    // Fields of the current row. Reading a missing field, or any field of a closed
    // row set or past the end, throws ErrorBaseDatos (as the original's reads failed).
    const Valor& Campo(int i) const;
    const Valor& Campo(const QString& nombre) const;
    const std::vector<Valores>& Filas() const { return filas_; }

private:
    bool abierto_ = false;
    QStringList nombres_;
    std::vector<Valores> filas_;
    std::size_t fila_ = 0;
};

}  // namespace plataforma

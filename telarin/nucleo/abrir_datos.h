#pragma once
// An updatable row set over one table: the rows of a SELECT held in memory,
// read like plataforma::Registros, whose fields can be changed, rows added and
// rows deleted. Changes of a row are written when Actualizar is called (or when
// the row set moves off a changed row), each as one statement with bound values
// that finds the row by its primary key (by every column read when the key is not
// read); a row that is no longer found is reported, not silently skipped.
#include "plataforma/conexion.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace telarin {

class RegistrosEditables {
public:
    RegistrosEditables(std::shared_ptr<plataforma::Conexión> conexión, plataforma::Registros filas,
                       QString tabla, std::vector<int> clave);

    bool Fin() const { return fila_ >= filas_.size(); }
    int CantidadRegistros() const { return int(filas_.size()); }
    int CantidadCampos() const { return int(nombres_.size()); }
    QString NombreCampo(int i) const { return nombres_.value(i); }
    int ÍndiceCampo(const QString& nombre) const;
    int Posición() const { return int(fila_); }

    // Moving off a row with pending changes writes them first.
    void MoverPrimero();
    void MoverSiguiente();
    void MoverAnterior();
    void MoverÚltimo();

    // Fields of the current row, pending changes included. Reading past the end or
    // a missing field throws plataforma::ErrorBaseDatos.
    const plataforma::Valor& Campo(int i) const;
    const plataforma::Valor& Campo(const QString& nombre) const;

    // The table the changes go to; empty when the statement was not a plain SELECT
    // of one table, and then the row set is read-only.
    const QString& Tabla() const { return tabla_; }
    bool Actualizable() const { return !tabla_.isEmpty(); }

    // Changes a field of the current row; written by Actualizar.
    void FijarCampo(int i, const plataforma::Valor& valor);
    void FijarCampo(const QString& nombre, const plataforma::Valor& valor);
    // Appends an empty row and makes it current; Actualizar inserts it.
    void AgregarNuevo();
    // Writes the current row's changes. Throws plataforma::ErrorBaseDatos, also when
    // the row was changed or deleted meanwhile; the changes then stay pending.
    void Actualizar();
    // Drops the current row's pending changes (a new row is removed).
    void CancelarActualización();
    bool HayCambios() const { return nuevo_ || !cambios_.empty(); }
    // Deletes the current row from the table and the row set.
    void Borrar();

private:
    void ExigirActualizable() const;
    void ExigirFila() const;
    // "column = ?" conditions that find the current row as it was read.
    QString Condición(plataforma::Valores& valores) const;
    QString IgualA(const QString& columna) const;

    std::shared_ptr<plataforma::Conexión> conexión_;
    QStringList nombres_;
    std::vector<plataforma::Valores> filas_;
    QString tabla_;
    std::vector<int> clave_;  // fields that find a row; every field when the key is not selected
    std::size_t fila_ = 0;
    std::map<int, plataforma::Valor> cambios_;
    bool nuevo_ = false;
};

// Opens a SELECT on the library's connection as an updatable row set; nullptr
// when the statement fails.
std::unique_ptr<RegistrosEditables> AbrirDatos(const QString& sql);

// The one table a SELECT reads from: the name after FROM when no join, comma or
// subquery follows it; empty otherwise.
QString TablaDeConsulta(const QString& sql);

}  // namespace telarin

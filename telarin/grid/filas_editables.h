#pragma once
// The rows of an editable grid: the rows of one SELECT read once and held in
// memory, fields found by name without regard to case, NULL kept apart from the
// empty text. Changes of the current row stay pending until Actualizar writes
// them as one UPDATE of the changed columns, found by the row's key and guarded by
// the values those columns had when read: when another workstation changed or
// deleted the row meanwhile no row matches, the write is refused with
// "El registro fue modificado por otro usuario" and the changes stay pending.
// Borrar deletes the current row by its key. An observer, when given, is told
// of every write of a row just before its statement runs and again once it
// changed its row (a refused write is told only before).
//
// The rows are written to one table: the one named by the host, or else the one
// table the SELECT reads, checked against the catalogue; the key is the host's key
// field, else the table's primary key. A SELECT that maps onto no table, or that
// does not read the key, opens read-only.
#include "plataforma/conexion.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace telarin {

// One row's write as an observer learns of it: its table, its key (columns and
// values), and the columns an UPDATE writes (none for a DELETE).
struct EscrituraFila {
    QString tabla;
    QStringList columnasClave;
    plataforma::Valores clave;
    QStringList columnas;
    bool borrado = false;
};
// `hecha` false: the statement is about to run; true: it changed its row.
using ObservadorEscrituras = std::function<void(plataforma::Conexión& c, const EscrituraFila& e, bool hecha)>;

class FilasEditables {
public:
    FilasEditables() = default;
    FilasEditables(std::shared_ptr<plataforma::Conexión> conexión, const plataforma::Registros& filas, QString tabla,
                   std::vector<int> clave, std::set<int> escribibles);

    // Runs the SELECT on the connection. `tabla` may be empty (the table the
    // SELECT reads is used) and `campoClave` too (the primary key is used).
    // `valores` are bound to the SELECT's "?" marks.
    // Throws plataforma::ErrorBaseDatos when the SELECT fails.
    static std::unique_ptr<FilasEditables> Abrir(std::shared_ptr<plataforma::Conexión> conexión, const QString& sql,
                                                 const QString& tabla = QString(),
                                                 const QString& campoClave = QString(),
                                                 const plataforma::Valores& valores = {});

    int CantidadRegistros() const { return int(filas_.size()); }
    int CantidadCampos() const { return int(nombres_.size()); }
    QString NombreCampo(int i) const { return nombres_.value(i); }
    int ÍndiceCampo(const QString& nombre) const;
    const QString& Tabla() const { return tabla_; }
    bool Actualizable() const { return !tabla_.isEmpty(); }

    // The current row, counted from 0; CantidadRegistros() when past the end.
    int Posición() const { return int(fila_); }
    bool Fin() const { return fila_ >= filas_.size(); }
    // Moving off a row with pending changes writes them first; when that write
    // throws, the row set stays where it was.
    void Mover(int posición);
    void MoverÚltimo() { Mover(CantidadRegistros() - 1); }

    // Fields of the current row, pending changes included. Throws
    // plataforma::ErrorBaseDatos past the end or for a missing field.
    const plataforma::Valor& Campo(int i) const;
    const plataforma::Valor& Campo(const QString& nombre) const;
    // A field of any row as read (the current row with its pending changes).
    // Throws std::out_of_range outside the rows and fields.
    const plataforma::Valor& ValorEn(int fila, int campo) const;
    // Changes a field of the current row. Throws for a read-only row set or a
    // field that is not a column of the table.
    void FijarCampo(int i, const plataforma::Valor& valor);
    void FijarCampo(const QString& nombre, const plataforma::Valor& valor);
    bool HayCambios() const { return !cambios_.empty(); }
    void CancelarCambios() { cambios_.clear(); }
    // Writes the pending changes of the current row. Throws
    // plataforma::ErrorBaseDatos; the changes then stay pending.
    void Actualizar();
    // Deletes the current row from the table and the row set; pending changes
    // of it are dropped. Throws when the row is no longer there.
    void Borrar();
    void FijarObservador(ObservadorEscrituras o) { observador_ = std::move(o); }

private:
    EscrituraFila Escritura(bool borrado) const;
    // Runs the row's statement between the observer's two calls, all in one
    // transaction when there is an observer.
    void EscribirAvisando(const EscrituraFila& e, const QString& sql, const plataforma::Valores& valores);
    void Avisar(const EscrituraFila& e, bool hecha) const {
        if (observador_) observador_(*conexión_, e, hecha);
    }

    void ExigirFila() const;
    QString IgualA(const QString& columna) const;

    std::shared_ptr<plataforma::Conexión> conexión_;
    QStringList nombres_;
    std::vector<plataforma::Valores> filas_;
    QString tabla_;
    std::vector<int> clave_;
    std::set<int> escribibles_;
    std::size_t fila_ = 0;
    std::map<int, plataforma::Valor> cambios_;
    ObservadorEscrituras observador_;
};

// The message of a write that found its row changed or gone.
QString MensajeRegistroModificado();

}  // namespace telarin

/*
 * Keeps an editable copy of a query's rows and writes changes back one row at a time. Abrir runs
 * the query and works out the table, the key and the writable columns. FijarCampo then collects
 * changes to the current row in cambios_, and Actualizar sends them as one UPDATE that succeeds
 * only if the changed fields still hold the values that were read. filas_ holds the values last
 * read or written, while cambios_ belongs to the current row alone, so Mover saves before leaving
 * it. Both kinds of write pass through EscribirAvisando, which notifies around the statement and
 * raises an error when no row matched.
 */
#include "telarin/grid/filas_editables.h"

#include "plataforma/catalogo.h"
#include "telarin/nucleo/abrir_datos.h"

namespace telarin {

using plataforma::CategoríaError;
using plataforma::ErrorBaseDatos;
using plataforma::Valor;
using plataforma::Valores;

QString MensajeRegistroModificado() { return QStringLiteral("El registro fue modificado por otro usuario"); }

FilasEditables::FilasEditables(std::shared_ptr<plataforma::Conexión> conexión, const plataforma::Registros& filas,
                               QString tabla, std::vector<int> clave, std::set<int> escribibles)
    : conexión_(std::move(conexión)),
      nombres_(filas.NombresCampos()),
      filas_(filas.Filas().Copia()),
      tabla_(std::move(tabla)),
      clave_(std::move(clave)),
      escribibles_(std::move(escribibles)) {
    // Without a key no WHERE clause could single out a row, so the table name is dropped as well.
    if (clave_.empty()) tabla_.clear();
}

// A failure of the query itself reaches the caller, whereas a failure to read the catalogue only
// leaves the rows without a table to write to. The connection must not be null.
std::unique_ptr<FilasEditables> FilasEditables::Abrir(std::shared_ptr<plataforma::Conexión> conexión,
                                                      const QString& sql, const QString& tabla,
                                                      const QString& campoClave,
                                                      const plataforma::Valores& valores) {
    const plataforma::Registros r = conexión->Consultar(sql, valores);
    QString destino = tabla.trimmed().isEmpty() ? TablaDeConsulta(sql) : tabla.trimmed();
    std::vector<int> clave;
    std::set<int> escribibles;
    if (!destino.isEmpty()) {
        std::vector<plataforma::ColumnaCatálogo> columnas;
        try {
            columnas = plataforma::ColumnasEnCatálogo(*conexión, destino);
        } catch (const ErrorBaseDatos&) {
            columnas.clear();
        }
        std::vector<int> primaria;
        // The primary key counts only if the query returned every column of it. With a key of
        // (factura, línea) and only factura in the result, a write would hit all the lines of that
        // invoice.
        bool primariaLeída = true;
        int índiceClave = -1;
        for (const auto& col : columnas) {
            const int i = r.ÍndiceCampo(col.nombre);
            // Only result columns named in the table's catalogue may be written; a computed column
            // under another name is left out.
            if (i >= 0) escribibles.insert(i);
            if (!campoClave.trimmed().isEmpty() && col.nombre.compare(campoClave.trimmed(), Qt::CaseInsensitive) == 0)
                índiceClave = i;
            if (col.clave) {
                if (i < 0) primariaLeída = false;
                else primaria.push_back(i);
            }
        }
        // The key field named by the caller wins over the primary key, provided that it is in both
        // the catalogue and the result.
        if (índiceClave >= 0) clave = {índiceClave};
        else if (primariaLeída && !primaria.empty()) clave = primaria;
    }
    if (clave.empty()) destino.clear();
    return std::make_unique<FilasEditables>(std::move(conexión), r, destino, std::move(clave), std::move(escribibles));
}

// When two columns share a name, the first one is found.
int FilasEditables::ÍndiceCampo(const QString& nombre) const {
    // Case folding maps each UTF-16 unit to one: names of another length never
    // match, and are passed over without comparing (a grid fill asks for every
    // cell of every row).
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].size() == nombre.size() && nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Positions count from 0, but the error message counts from 1.
void FilasEditables::Mover(int posición) {
    if (posición < 0 || posición >= CantidadRegistros())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No existe el registro %1").arg(posición + 1));
    // If this save throws, fila_ has not moved yet, so the pending changes stay with the row they
    // belong to.
    if (std::size_t(posición) != fila_ && HayCambios()) Actualizar();
    fila_ = std::size_t(posición);
}

void FilasEditables::ExigirFila() const {
    if (Fin()) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No hay un registro actual"));
}

// A pending change hides the value that was read. The reference points into cambios_ or filas_, so
// it must not be kept across an update, a deletion or another change to the field.
const Valor& FilasEditables::Campo(int i) const {
    ExigirFila();
    if (i < 0 || i >= nombres_.size())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo %1 no existe").arg(i));
    auto c = cambios_.find(i);
    return c != cambios_.end() ? c->second : filas_[fila_][std::size_t(i)];
}

const Valor& FilasEditables::Campo(const QString& nombre) const {
    const int i = ÍndiceCampo(nombre);
    if (i < 0) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    return Campo(i);
}

// Reads any row without moving to it and so without saving. Pending changes count only for the
// current row, and a bad row index raises std::out_of_range, not a database error.
const Valor& FilasEditables::ValorEn(int fila, int campo) const {
    if (std::size_t(fila) == fila_) {
        auto c = cambios_.find(campo);
        if (c != cambios_.end()) return c->second;
    }
    return filas_.at(std::size_t(fila)).at(std::size_t(campo));
}

void FilasEditables::FijarCampo(int i, const Valor& valor) {
    ExigirFila();
    if (!Actualizable())
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("Los registros de esta consulta no se pueden modificar"));
    if (i < 0 || i >= nombres_.size() || !escribibles_.count(i))
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("El campo \"%1\" no se puede modificar").arg(nombres_.value(i)));
    // Setting a field back to the value read withdraws its change: 5 to 7 and back to 5 leaves
    // nothing to write for it.
    if (filas_[fila_][std::size_t(i)] == valor) cambios_.erase(i);
    else cambios_[i] = valor;
}

void FilasEditables::FijarCampo(const QString& nombre, const Valor& valor) {
    const int i = ÍndiceCampo(nombre);
    if (i < 0) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    FijarCampo(i, valor);
}

// In SQL "= NULL" is never true, so a field that was read as null would look changed by someone
// else; these operators treat two nulls as equal.
QString FilasEditables::IgualA(const QString& columna) const {
    return columna + (conexión_->motor() == plataforma::Motor::SQLite ? QStringLiteral(" IS ?")
                                                                     : QStringLiteral(" IS NOT DISTINCT FROM ?"));
}

void FilasEditables::EscribirAvisando(const EscrituraFila& e, const QString& sql, const Valores& valores) {
    auto escribir = [&] {
        Avisar(e, false);
        // Zero affected rows means that the key or a compared value no longer matches, because the
        // row was changed or deleted meanwhile. The throw also skips the second notice.
        if (conexión_->Ejecutar(sql, valores) == 0) throw ErrorBaseDatos(CategoríaError::Otro, MensajeRegistroModificado());
        Avisar(e, true);
    };
    // An observer writes what it keeps of the row in the row's own transaction.
    if (observador_) plataforma::EnTransacción(*conexión_, escribir);
    else escribir();
}

// Describes the write for the observer. The key holds the values as read, even when a key field
// has a pending change; a deletion lists no changed columns.
EscrituraFila FilasEditables::Escritura(bool borrado) const {
    EscrituraFila e;
    e.tabla = tabla_;
    e.borrado = borrado;
    for (int k : clave_) {
        e.columnasClave << nombres_[k];
        e.clave.push_back(filas_[fila_][std::size_t(k)]);
    }
    if (!borrado)
        for (const auto& [i, v] : cambios_) e.columnas << nombres_[i];
    return e;
}

// The placeholders are positional, so values are added in the order of the statement: new values,
// key, values read. Changing nombre from "Ana" to "Eva" in row 7 on SQLite gives "SET nombre = ?
// WHERE id = ? AND nombre IS ?" with "Eva", 7, "Ana".
void FilasEditables::Actualizar() {
    if (!HayCambios()) return;
    ExigirFila();
    Valores valores;
    QStringList asignaciones, condiciones;
    for (const auto& [i, v] : cambios_) {
        asignaciones << nombres_[i] + QStringLiteral(" = ?");
        valores.push_back(v);
    }
    for (int k : clave_) {
        condiciones << nombres_[k] + QStringLiteral(" = ?");
        valores.push_back(filas_[fila_][std::size_t(k)]);
    }
    // Only the changed fields are compared, so another user's change to a different column of the
    // row does not block this one.
    for (const auto& [i, v] : cambios_) {
        const Valor& leído = filas_[fila_][std::size_t(i)];
        // SQLite keeps an amount as it was written, with any number of
        // decimals, while it reads back with four: the stored value is
        // compared at the four decimals it was read with, or a row no one
        // else touched would look changed.
        const bool redondear = leído.tipo() == Valor::Tipo::Decimal && conexión_->motor() == plataforma::Motor::SQLite;
        condiciones << IgualA(redondear ? QStringLiteral("ROUND(%1, 4)").arg(nombres_[i]) : nombres_[i]);
        valores.push_back(leído);
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(tabla_, asignaciones.join(QStringLiteral(", ")), condiciones.join(QStringLiteral(" AND ")));
    const EscrituraFila escritura = Escritura(false);
    EscribirAvisando(escritura, sql, valores);
    // Reached only after a successful write. The new values become the ones the next update
    // compares against; after an error both filas_ and cambios_ stay as they were.
    for (const auto& [i, v] : cambios_) filas_[fila_][std::size_t(i)] = v;
    cambios_.clear();
}

// The row is matched by its key alone, so changes made by others to its remaining fields do not
// stop the deletion. Pending changes of the row are discarded with it.
void FilasEditables::Borrar() {
    ExigirFila();
    if (!Actualizable())
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("Los registros de esta consulta no se pueden borrar"));
    Valores valores;
    QStringList condiciones;
    for (int k : clave_) {
        condiciones << nombres_[k] + QStringLiteral(" = ?");
        valores.push_back(filas_[fila_][std::size_t(k)]);
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla_, condiciones.join(QStringLiteral(" AND ")));
    const EscrituraFila escritura = Escritura(true);
    EscribirAvisando(escritura, sql, valores);
    cambios_.clear();
    filas_.erase(filas_.begin() + long(fila_));
    // The next row slides into the freed position and becomes current. Deleting the last of three
    // rows moves fila_ from 2 to 1; deleting the only row leaves it at 0.
    if (fila_ >= filas_.size() && fila_ > 0) fila_ = filas_.size() - 1;
}

}  // namespace telarin

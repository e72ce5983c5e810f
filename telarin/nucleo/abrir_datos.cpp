/*
 * Turns the rows of a SELECT into an editable set held in memory and writes edits back as single
 * INSERT, UPDATE or DELETE statements. AbrirDatos runs the query, TablaDeConsulta picks its one
 * table out of the text, and the table's columns give the fields that find a row again. Edits
 * gather in cambios_ until Actualizar sends them, so filas_ keeps the values as read and can serve
 * for the WHERE condition. Without a table or such fields the set can be read but refuses edits.
 */
#include "telarin/nucleo/abrir_datos.h"

#include "telarin/nucleo/esquema.h"
#include "telarin/nucleo/sesion.h"

namespace telarin {

using plataforma::CategoríaError;
using plataforma::ErrorBaseDatos;
using plataforma::Valor;
using plataforma::Valores;

namespace {

bool CarácterIdentificador(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Names are joined into SQL text, so only letters, digits and underscores pass, with no digit
// first. Accented letters count as letters; a dotted name such as a.b is refused.
bool IdentificadorVálido(const QString& nombre) {
    if (nombre.isEmpty() || nombre[0].isDigit()) return false;
    for (QChar c : nombre)
        if (!CarácterIdentificador(c)) return false;
    return true;
}

// The statement's words and marks at the top level (outside quotes and
// parentheses are kept as single marks), in lower case for keywords.
struct Pieza {
    QString texto;
    bool palabra = false;
};

// Quoted text becomes one piece that is not a word, so a 'from' inside a literal is not taken for
// the keyword. Dots join words, making a.b one piece. With an unclosed quote j stops at the size,
// mid cuts there and the loop ends.
std::vector<Pieza> Piezas(const QString& sql) {
    std::vector<Pieza> r;
    for (int i = 0; i < sql.size();) {
        QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            QChar cierre = c == u'[' ? u']' : c;
            int j = i + 1;
            while (j < sql.size() && sql[j] != cierre) ++j;
            r.push_back({sql.mid(i, j + 1 - i), false});
            i = j + 1;
        } else if (CarácterIdentificador(c)) {
            int j = i;
            while (j < sql.size() && (CarácterIdentificador(sql[j]) || sql[j] == u'.')) ++j;
            r.push_back({sql.mid(i, j - i), true});
            i = j;
        } else {
            r.push_back({QString(c), false});
            ++i;
        }
    }
    return r;
}

bool Es(const Pieza& p, const char* palabra) {
    return p.palabra && p.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString TablaDeConsulta(const QString& sql) {
    const std::vector<Pieza> p = Piezas(sql);
    if (p.empty() || !Es(p[0], "select")) return {};
    int nivel = 0;
    std::size_t desde = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i].texto == QLatin1String("(")) ++nivel;
        if (p[i].texto == QLatin1String(")")) --nivel;
        if (nivel == 0 && i > 0 && (Es(p[i], "distinct") || Es(p[i], "union")) ) return {};
        // Only a FROM outside parentheses counts. In "select extract(year from d) from ventas" the
        // piece at index 4 is at level 1 and is passed over; the one at index 7 sets desde.
        if (nivel == 0 && Es(p[i], "from")) {
            desde = i;
            break;
        }
    }
    if (desde == 0 || desde + 1 >= p.size() || !p[desde + 1].palabra) return {};
    QString tabla = p[desde + 1].texto;
    if (!IdentificadorVálido(tabla)) return {};
    // What may follow: an alias, then the rest of a plain statement.
    std::size_t i = desde + 2;
    if (i < p.size() && Es(p[i], "as")) ++i;
    if (i < p.size() && p[i].palabra) {
        // Without this list the join in "from a join b" would be skipped as an alias, and the
        // statement would pass for one on a single table.
        bool palabraClave = false;
        for (const char* k : {"where", "order", "limit", "offset", "join", "inner", "left", "right", "full", "cross",
                              "natural", "group", "having", "union"})
            palabraClave = palabraClave || Es(p[i], k);
        if (!palabraClave) ++i;  // an alias
    }
    for (; i < p.size(); ++i) {
        const Pieza& x = p[i];
        if (x.texto == QLatin1String(",") || Es(x, "join") || Es(x, "group") || Es(x, "union") ||
            Es(x, "having"))
            return {};
        if (x.texto == QLatin1String("(") && i == desde + 2) return {};
    }
    return tabla;
}

RegistrosEditables::RegistrosEditables(std::shared_ptr<plataforma::Conexión> conexión, plataforma::Registros filas,
                                       QString tabla, std::vector<int> clave)
    : conexión_(std::move(conexión)),
      nombres_(filas.NombresCampos()),
      filas_(filas.Filas().Copia()),
      tabla_(std::move(tabla)),
      clave_(std::move(clave)) {
    // An empty condition could not single out a row, so with no key fields the table name is
    // dropped and Actualizable turns false.
    if (clave_.empty()) tabla_.clear();
}

int RegistrosEditables::ÍndiceCampo(const QString& nombre) const {
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void RegistrosEditables::MoverPrimero() {
    if (HayCambios()) Actualizar();
    fila_ = 0;
}
// Stops one past the last row: with 3 rows fila_ goes from 2 to 3 and stays there, where Fin is
// true and MoverAnterior leads back to row 2. If Actualizar throws, the position does not move.
void RegistrosEditables::MoverSiguiente() {
    if (HayCambios()) Actualizar();
    if (fila_ < filas_.size()) ++fila_;
}
void RegistrosEditables::MoverAnterior() {
    if (HayCambios()) Actualizar();
    if (fila_ > 0) --fila_;
}
void RegistrosEditables::MoverÚltimo() {
    if (HayCambios()) Actualizar();
    fila_ = filas_.empty() ? 0 : filas_.size() - 1;
}

void RegistrosEditables::ExigirFila() const {
    if (Fin()) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No hay registro actual (fin de los registros)"));
}

void RegistrosEditables::ExigirActualizable() const {
    if (!Actualizable())
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("Los registros no se pueden actualizar: la consulta no lee una sola tabla"));
}

const Valor& RegistrosEditables::Campo(int i) const {
    ExigirFila();
    if (i < 0 || i >= nombres_.size())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo %1 no existe").arg(i));
    // A pending value hides the one read. The reference points into cambios_ or filas_, so it must
    // not be held across Actualizar, which clears cambios_.
    auto c = cambios_.find(i);
    if (c != cambios_.end()) return c->second;
    return filas_[fila_][std::size_t(i)];
}

const Valor& RegistrosEditables::Campo(const QString& nombre) const {
    int i = ÍndiceCampo(nombre);
    if (i < 0) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    return Campo(i);
}

void RegistrosEditables::FijarCampo(int i, const Valor& valor) {
    ExigirActualizable();
    ExigirFila();
    if (i < 0 || i >= nombres_.size())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo %1 no existe").arg(i));
    cambios_[i] = valor;
}

void RegistrosEditables::FijarCampo(const QString& nombre, const Valor& valor) {
    int i = ÍndiceCampo(nombre);
    if (i < 0) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El campo \"%1\" no existe").arg(nombre));
    FijarCampo(i, valor);
}

void RegistrosEditables::AgregarNuevo() {
    ExigirActualizable();
    // nuevo_ alone counts as a change, so a second call inserts the first new row even when none
    // of its fields was set.
    if (HayCambios()) Actualizar();
    filas_.push_back(Valores(std::size_t(nombres_.size())));
    fila_ = filas_.size() - 1;
    nuevo_ = true;
}

// A plain "= ?" is not true for a null, so a row with a null key field would not be found; these
// operators treat two nulls as equal.
QString RegistrosEditables::IgualA(const QString& columna) const {
    return columna + (conexión_->motor() == plataforma::Motor::SQLite ? QStringLiteral(" IS ?")
                                                                     : QStringLiteral(" IS NOT DISTINCT FROM ?"));
}

// Takes the values from filas_, not cambios_, so a row whose key is being changed is still found
// by its old key. They are appended, which puts them after those of the SET list, in the order of
// the marks.
QString RegistrosEditables::Condición(Valores& valores) const {
    QStringList partes;
    for (int k : clave_) {
        partes << IgualA(nombres_[k]);
        valores.push_back(filas_[fila_][std::size_t(k)]);
    }
    return partes.join(QStringLiteral(" AND "));
}

void RegistrosEditables::Actualizar() {
    ExigirActualizable();
    if (!HayCambios()) return;
    ExigirFila();
    // Field names go into the SQL text, where no bound value can stand for them. A computed field
    // named count(*) is stopped here, before anything is written.
    for (const auto& [i, v] : cambios_)
        if (!IdentificadorVálido(nombres_[i]))
            throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                                 QStringLiteral("El campo \"%1\" no es una columna de %2").arg(nombres_[i], tabla_));
    Valores valores;
    if (nuevo_) {
        QStringList columnas, marcas;
        for (const auto& [i, v] : cambios_) {
            columnas << nombres_[i];
            marcas << QStringLiteral("?");
            valores.push_back(v);
        }
        QString sql = columnas.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla_)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabla_, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        // A single key column left to the database gets the value it gave.
        if (clave_.size() == 1 && !cambios_.count(clave_[0]) && IdentificadorVálido(nombres_[clave_[0]])) {
            Valor id = conexión_->InsertarDevolviendoId(sql, valores, nombres_[clave_[0]]);
            // Later updates and deletes find the row by this value, so filas_ must hold the key
            // the database gave.
            filas_[fila_][std::size_t(clave_[0])] = id;
        } else {
            conexión_->Ejecutar(sql, valores);
        }
    } else {
        QStringList asignaciones;
        for (const auto& [i, v] : cambios_) {
            asignaciones << nombres_[i] + QStringLiteral(" = ?");
            valores.push_back(v);
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(tabla_, asignaciones.join(QStringLiteral(", ")));
        sql += Condición(valores);
        if (conexión_->Ejecutar(sql, valores) == 0)
            throw ErrorBaseDatos(CategoríaError::Otro,
                                 QStringLiteral("El registro fue cambiado o borrado por otro usuario"));
    }
    // From here on the row is found by the written values. Copying them only after success keeps
    // the old ones in filas_ when the statement throws.
    for (const auto& [i, v] : cambios_) filas_[fila_][std::size_t(i)] = v;
    cambios_.clear();
    nuevo_ = false;
}

void RegistrosEditables::CancelarActualización() {
    cambios_.clear();
    if (nuevo_) {
        filas_.erase(filas_.begin() + long(fila_));
        nuevo_ = false;
    }
}

void RegistrosEditables::Borrar() {
    ExigirActualizable();
    ExigirFila();
    if (nuevo_) {
        CancelarActualización();
        return;
    }
    Valores valores;
    QString sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(tabla_) + Condición(valores);
    if (conexión_->Ejecutar(sql, valores) == 0)
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("El registro fue cambiado o borrado por otro usuario"));
    cambios_.clear();
    // fila_ stays, so the following row becomes current: deleting row 1 of rows 0 to 2 puts the
    // old row 2 at 1. A loop that deletes must not also call MoverSiguiente, or it skips a row.
    filas_.erase(filas_.begin() + long(fila_));
}

std::unique_ptr<RegistrosEditables> AbrirDatos(const QString& sql) {
    try {
        auto c = ConexiónControles();
        plataforma::Registros r = c->Consultar(sql);
        QString tabla = TablaDeConsulta(sql);
        std::vector<int> clave;
        if (!tabla.isEmpty()) {
            std::vector<int> primaria, todas;
            int columnasClave = 0;
            bool claveLeída = true;
            for (const ColumnaTabla& col : ColumnasTabla(*c, tabla)) {
                int i = r.ÍndiceCampo(col.nombre);
                if (i >= 0) todas.push_back(i);
                if (!col.clave) continue;
                ++columnasClave;
                // With a key of two columns and only one read, columnasClave is 2 but primaria has
                // 1 entry, which could match several rows; claveLeída then makes todas serve
                // instead.
                if (i < 0)
                    claveLeída = false;
                else
                    primaria.push_back(i);
            }
            // The primary key finds a row when the statement reads it; otherwise
            // every column read must match.
            clave = (columnasClave > 0 && claveLeída) ? primaria : todas;
        }
        return std::make_unique<RegistrosEditables>(std::move(c), std::move(r), std::move(tabla), std::move(clave));
    } catch (const ErrorBaseDatos&) {
        return nullptr;
    }
}

}  // namespace telarin

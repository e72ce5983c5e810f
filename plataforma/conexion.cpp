/*
 * Carries out the part of a connection that does not depend on the engine. A statement is counted,
 * turned into a procedure call when its text names a registered one, checked for a schema change,
 * and then handed to the engine's own `...Motor` method. Transactions nest through `nivel_`: the
 * outermost level is a real transaction and inner ones are savepoints, so each `Comenzar` needs
 * one `Confirmar` or `Deshacer`. `terminada_` tells those two that the server already committed.
 * The counter of schema versions and the map of name spellings are shared by the process and may
 * be used from several threads; a connection's own fields have no lock.
 */
#include "plataforma/conexion.h"

#include "plataforma/cache_sentencias.h"
#include "plataforma/procedimientos.h"

#include <QHash>
#include <QReadWriteLock>

#include <atomic>
#include <utility>

namespace plataforma {

namespace {
// Guards the map behind `NombresCanónicos()`, which hands out a bare reference: whoever calls it
// holds this lock for as long as the map is in use.
QReadWriteLock g_nombresLock;

// Schema versions of the connections: one counter for the process, so that a
// value never stands for two states, whichever connection it came from.
std::uint64_t NuevaVersiónEsquema() {
    static std::atomic<std::uint64_t> siguiente{0};
    // The first value given is 1, so 0 never belongs to a connection; `DeshechoNivel` relies on
    // that for its fallback.
    return ++siguiente;
}
QHash<QString, QString>& NombresCanónicos() {
    static QHash<QString, QString> nombres;
    return nombres;
}

// The stand-in before login: every statement fails.
class ConexiónCerrada final : public Conexión {
public:
    // An engine has to be answered, though none is behind it; `Abierta()` is what tells this
    // object from a real connection.
    Motor motor() const override { return Motor::SQLite; }
    bool Abierta() const override { return false; }
    QString NombreBaseDatos() const override { return {}; }
    void EjecutarGuion(const QString&) override { Fallar(); }

protected:
    Registros ConsultarMotor(const QString&, const Valores&) override { Fallar(); }
    Registros ConsultarMotorSóloLectura(const QString&, const Valores&) override { Fallar(); }
    long long EjecutarMotor(const QString&, const Valores&) override { Fallar(); }

private:
    [[noreturn]] static void Fallar() {
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión con la base de datos no está abierta"));
    }
};
}  // namespace

// Compares names without a leading "@" and without regard to case, so "@Total" finds "total"; the
// first match wins. An unknown name gives an empty value instead of an error. A value found is a
// reference into `salidas`, valid only while this result lives.
const Valor& ResultadoProcedimiento::Salida(const QString& nombre) const {
    static const Valor vacío;
    QString buscado = nombre.startsWith(u'@') ? nombre.mid(1) : nombre;
    for (const Parámetro& p : salidas) {
        QString n = p.nombre.startsWith(u'@') ? p.nombre.mid(1) : p.nombre;
        if (n.compare(buscado, Qt::CaseInsensitive) == 0) return p.valor;
    }
    return vacío;
}

// A new connection starts at a version of its own, so nothing kept for another connection can
// match it.
Conexión::Conexión() : versiónEsquema_(NuevaVersiónEsquema()) {}

void Conexión::EsquemaCambiado() {
    // A DDL statement that comes through `SiCambiaEsquema` was counted by its caller too, so one
    // call may raise the count by more than one. The count serves to see whether something was
    // sent, not how much.
    ++sentencias_;  // a script
    versiónEsquema_ = NuevaVersiónEsquema();
}

// Before the statement runs: what is read of the catalogue while it runs, or
// after it fails, is not taken for the schema before it.
void Conexión::SiCambiaEsquema(const QString& sql) {
    if (CambiaEsquema(sql)) EsquemaCambiado();
}

Registros Conexión::Consultar(const QString& sql, const Valores& valores) {
    ++sentencias_;
    if (auto llamada = ReconocerLlamada(sql, valores))
        return LlamarProcedimiento(llamada->procedimiento->nombre, llamada->parámetros).registros;
    // Comes after the dispatch: a procedure's own statements pass through here again and are
    // checked one by one.
    SiCambiaEsquema(sql);
    return ConsultarMotor(sql, valores);
}

Registros Conexión::ConsultarSóloLectura(const QString& sql, const Valores& valores) {
    ++sentencias_;
    SiCambiaEsquema(sql);
    return ConsultarMotorSóloLectura(sql, valores);
}

long long Conexión::Ejecutar(const QString& sql, const Valores& valores) {
    ++sentencias_;
    if (auto llamada = ReconocerLlamada(sql, valores))
        return LlamarProcedimiento(llamada->procedimiento->nombre, llamada->parámetros).afectadas;
    SiCambiaEsquema(sql);
    return EjecutarMotor(sql, valores);
}

Valor Conexión::InsertarDevolviendoId(const QString& sqlInsert, const Valores& valores, const QString& columnaId) {
    ++sentencias_;
    // The RETURNING clause must fall inside the statement: "INSERT INTO t VALUES (?);" with column
    // "id" becomes "INSERT INTO t VALUES (?) RETURNING id".
    QString sql = sqlInsert.trimmed();
    while (sql.endsWith(u';')) sql.chop(1);
    SiCambiaEsquema(sql);
    if (std::optional<Valor> id = InsertarDevolviendoIdMotor(sql, valores, columnaId)) return *id;
    Registros r = ConsultarMotor(sql + QStringLiteral(" RETURNING ") + columnaId, valores);
    if (r.Fin()) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La inserción no devolvió el registro nuevo"));
    return r.Campo(0);
}

ResultadoProcedimiento Conexión::LlamarProcedimiento(const QString& nombre, const Parámetros& parámetros) {
    ++sentencias_;
    const Procedimiento* p = BuscarProcedimiento(nombre);
    if (!p)
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(nombre));
    // Checked before the body runs, so that on a closed connection no part of the procedure is
    // carried out.
    if (!Abierta())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión con la base de datos no está abierta"));
    // Outside a transaction a read-only procedure runs as it is; inside one it still
    // gets its savepoint, so that its failure does not abort the caller's work.
    if (p->sóloLectura && nivel_ == 0) return p->cuerpo(*this, parámetros);
    return EnTransacción(*this, [&] { return p->cuerpo(*this, parámetros); });
}

Registros Conexión::LlamarConsulta(const QString& nombre, const QString& texto, const Valores& valores) {
    ++sentencias_;
    const Procedimiento* p = BuscarProcedimiento(nombre);
    if (!p || !p->consulta)
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("No se encontró el procedimiento de consulta '%1'.").arg(nombre));
    if (!Abierta())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión con la base de datos no está abierta"));
    if (p->sóloLectura && nivel_ == 0) return p->consulta(*this, texto, valores);
    return EnTransacción(*this, [&] { return p->consulta(*this, texto, valores); });
}

// A statement run on its own; its error headed by its name.
Registros Conexión::ConsultarNombrada(const Sentencia& s) {
    if (s.nombre.isEmpty()) return Consultar(s.sql, s.valores);
    try {
        return Consultar(s.sql, s.valores);
    } catch (const ErrorBaseDatos& e) {
        // The category is kept, since callers tell failures apart by it; only the message gains
        // the name.
        throw ErrorBaseDatos(e.Categoría(), s.nombre + QStringLiteral(": ") + e.Mensaje());
    }
}

// A statement the engine may send with others: no procedure call, no schema change.
bool Conexión::PuedeIrJunta(const Sentencia& s) const { return !CambiaEsquema(s.sql) && !ReconocerLlamada(s.sql, s.valores); }

std::optional<Registros> Conexión::ConsultarYConfirmar(const QString& sql, const Valores& valores, bool volverSiFalla,
                                                       const QString& turno, const Valores& valoresTurno,
                                                       const QString& ajustesPlan, const QString& trasConfirmar,
                                                       const std::vector<Sentencia>& antes) {
    ++sentencias_;
    const auto correrAntes = [&] {
        for (const Sentencia& s : antes) ConsultarNombrada(s);
    };
    // Only level 1 can end with a COMMIT: at level 2 it would also commit the outer caller's
    // unfinished work. Procedure calls and schema changes are left out because they need the steps
    // `Consultar` takes before the engine is reached.
    bool juntas = nivel_ == 1 && !terminada_ && !CambiaEsquema(sql) && !ReconocerLlamada(sql, valores);
    if (!turno.isEmpty() && (CambiaEsquema(turno) || ReconocerLlamada(turno, valoresTurno))) juntas = false;
    if (!ajustesPlan.isEmpty() && (CambiaEsquema(ajustesPlan) || ReconocerLlamada(ajustesPlan, {}))) juntas = false;
    if (!trasConfirmar.isEmpty() && (CambiaEsquema(trasConfirmar) || ReconocerLlamada(trasConfirmar, {})))
        juntas = false;
    for (const Sentencia& s : antes) juntas = juntas && PuedeIrJunta(s);
    if (!juntas) {
        // Only `antes` runs on this path. The turn, the plan settings and the statement after the
        // COMMIT are not sent; the caller goes on with `sql` itself.
        correrAntes();
        return std::nullopt;
    }
    // On a failure the caller's Deshacer ends what is left of the transaction.
    bool antesEnviadas = antes.empty();
    // `antesEnviadas` starts true for an empty list, so `correrAntes` runs below only when there
    // are statements the engine did not take.
    std::optional<Registros> r = ConsultarYTerminarMotor(sql, valores, volverSiFalla, turno, valoresTurno, ajustesPlan,
                                                         trasConfirmar, antes, antesEnviadas);
    // The server's transaction is over but `nivel_` stays at 1 until the caller's `Confirmar` or
    // `Deshacer` closes the level.
    if (r) terminada_ = true;
    else if (!antesEnviadas) correrAntes();
    return r;
}

std::vector<Registros> Conexión::ConsultarEnUnViaje(const std::vector<Sentencia>& sentencias) {
    ++sentencias_;
    // All go together or none do: one schema change among three statements makes the three run one
    // by one, in the same order. A single statement gains nothing from a shared trip.
    bool juntas = nivel_ > 0 && !terminada_ && sentencias.size() > 1;
    for (const Sentencia& s : sentencias) juntas = juntas && PuedeIrJunta(s);
    if (juntas)
        if (std::optional<std::vector<Registros>> r = ConsultarEnUnViajeMotor(sentencias)) return std::move(*r);
    std::vector<Registros> r;
    r.reserve(sentencias.size());
    for (const Sentencia& s : sentencias) r.push_back(ConsultarNombrada(s));
    return r;
}

std::vector<Registros> Conexión::LeerEnUnViaje(const std::vector<Sentencia>& sentencias) {
    if (nivel_ > 0) return ConsultarEnUnViaje(sentencias);
    ++sentencias_;
    bool juntas = sentencias.size() > 1;
    for (const Sentencia& s : sentencias) juntas = juntas && PuedeIrJunta(s);
    if (juntas)
        if (std::optional<std::vector<Registros>> r = LeerEnUnViajeMotor(sentencias)) return std::move(*r);
    std::vector<Registros> r;
    r.reserve(sentencias.size());
    for (const Sentencia& s : sentencias) r.push_back(ConsultarNombrada(s));
    return r;
}

Registros Conexión::ConsultarConPunto(const QString& sql, const Valores& valores) {
    ++sentencias_;
    // With `terminada_` set there is no open transaction on the server to hold a savepoint.
    if (nivel_ == 0 || terminada_) return Consultar(sql, valores);
    if (!CambiaEsquema(sql) && !ReconocerLlamada(sql, valores))
        if (std::optional<Registros> r = ConsultarConPuntoMotor(sql, valores)) return std::move(*r);
    // `nivel_` is above 0 here, so this opens a savepoint and not a transaction.
    return EnTransacción(*this, [&] { return Consultar(sql, valores); });
}

void Conexión::Comenzar() {
    ++sentencias_;
    if (nivel_ == 0) {
        terminada_ = false;
        ComenzarMotor();
    } else {
        // Named after the level before it rises: the second `Comenzar` makes "nivel_1" and leaves
        // `nivel_` at 2; its `Confirmar` or `Deshacer` lowers it to 1 first and so finds the same
        // name.
        EjecutarMotor(QStringLiteral("SAVEPOINT nivel_%1").arg(nivel_), {});
    }
    // Keeps one entry per open level, the entry at index n being the version when level n + 1
    // began.
    versiónAlComenzar_.resize(std::size_t(nivel_));
    versiónAlComenzar_.push_back(versiónEsquema_);
    // Raised last: when BEGIN or SAVEPOINT throws, the level is unchanged and there is nothing for
    // the caller to close.
    ++nivel_;
}

// A level rolled back undoes the schema changes made inside it.
void Conexión::DeshechoNivel() {
    ++deshechas_;
    // Begun at version 5, a CREATE moves it to 6; the rollback finds 5 against 6 and takes a new
    // number, never 5 again. Without an entry the 0 matches no version, which also forces a new
    // one.
    const std::uint64_t alComenzar =
        std::size_t(nivel_) < versiónAlComenzar_.size() ? versiónAlComenzar_[std::size_t(nivel_)] : 0;
    versiónAlComenzar_.resize(std::size_t(nivel_));
    if (alComenzar != versiónEsquema_) EsquemaCambiado();
}

void Conexión::Confirmar() {
    // After a failed COMMIT the level is already 0, so the `Deshacer` that `EnTransacción` then
    // calls ends at the same test.
    if (nivel_ <= 0) return;
    ++sentencias_;
    --nivel_;
    if (nivel_ > 0) {
        // What changed inside stays with the outer level, undone if it is.
        versiónAlComenzar_.resize(std::size_t(nivel_));
        EjecutarMotor(QStringLiteral("RELEASE SAVEPOINT nivel_%1").arg(nivel_), {});
        return;
    }
    if (terminada_) {
        terminada_ = false;
        versiónAlComenzar_.clear();
        return;
    }
    try {
        TerminarMotor(true);
    } catch (const ErrorBaseDatos&) {
        // A transaction whose COMMIT failed may still be open: it must not stay so,
        // holding its locks and taking the caller's next statements with it.
        try {
            TerminarMotor(false);
        } catch (const ErrorBaseDatos&) {
        }
        // The version and the count of rollbacks must move here, since that later `Deshacer` does
        // nothing.
        DeshechoNivel();
        throw;
    }
    versiónAlComenzar_.clear();
}

void Conexión::Deshacer() {
    if (nivel_ <= 0) return;
    ++sentencias_;
    --nivel_;
    // Done before the engine is asked, so that what was read inside the level is given up even
    // when the rollback command fails.
    DeshechoNivel();
    try {
        if (nivel_ == 0) {
            // A transaction ended with its last statement has nothing left to undo.
            if (!std::exchange(terminada_, false)) TerminarMotor(false);
        } else {
            EjecutarMotor(QStringLiteral("ROLLBACK TO SAVEPOINT nivel_%1").arg(nivel_), {});
            // ROLLBACK TO undoes the work but leaves the savepoint standing; the release removes
            // it, so the next level can use the name anew.
            EjecutarMotor(QStringLiteral("RELEASE SAVEPOINT nivel_%1").arg(nivel_), {});
        }
    } catch (const ErrorBaseDatos&) {
        // A connection that failed mid-statement may have ended the transaction
        // already; there is nothing left to undo.
    }
}

std::shared_ptr<Conexión> AbrirConexión(const DatosConexión& datos) {
    // A server of blanks counts as empty. The `false` asks for an existing file, against the
    // default of `AbrirSQLite`.
    if (datos.servidor.trimmed().isEmpty()) return AbrirSQLite(datos.baseDatos, false);
    return AbrirPostgreSQL(datos);
}

std::shared_ptr<Conexión> ConexiónSinAbrir() { return std::make_shared<ConexiónCerrada>(); }

// Copies the text character by character and numbers each "?" found outside quotes and "--"
// comments: "a = ? AND b = '?' AND c = ?" gives "a = $1 AND b = '?' AND c = $2". The numbers
// follow the order of the values.
QString MarcadoresPostgreSQL(const QString& sql) {
    QString r;
    r.reserve(sql.size() + 16);
    int n = 0;
    QChar comilla;
    for (int i = 0; i < sql.size(); ++i) {
        QChar c = sql[i];
        if (!comilla.isNull()) {
            r += c;
            // A doubled quote, as in 'it''s ?', closes the text and opens it again at once, so the
            // "?" after it is still left alone.
            if (c == comilla) comilla = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            comilla = c;
            r += c;
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            int fin = sql.indexOf(u'\n', i);
            if (fin < 0) fin = sql.size();
            r += sql.mid(i, fin - i);
            // The loop's step then lands on the line break, or past the end when the comment is
            // the last thing in the text.
            i = fin - 1;
        } else if (c == u'?') {
            r += u'$' + QString::number(++n);
        } else {
            r += c;
        }
    }
    return r;
}

// Looks only at how the trimmed text begins: "drop table t" counts, "SELECT 'DROP'" does not. A
// match too many would cost only a fresh reading of the catalogue and a separate trip.
bool CambiaEsquema(const QString& sql) {
    QStringView t = QStringView(sql).trimmed();
    for (const char* palabra : {"CREATE", "ALTER", "DROP"})
        if (t.startsWith(QLatin1String(palabra), Qt::CaseInsensitive)) return true;
    return false;
}

QString PlegarNombrePostgreSQL(const QString& nombre) {
    QString r = nombre;
    // Letters beyond ASCII stay as they are, unlike with Qt's `toLower`: "AÑO_Id" becomes
    // "aÑo_id".
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return r;
}

void RegistrarNombreCanónico(const QString& nombre) {
    QWriteLocker l(&g_nombresLock);
    // "IdMesa" is kept under "idmesa"; a later spelling that folds to the same key replaces it.
    NombresCanónicos().insert(PlegarNombrePostgreSQL(nombre), nombre);
}

QString NombreCanónico(const QString& nombre) {
    QReadLocker l(&g_nombresLock);
    // Looked up as given, without folding, since the engine's answer is already folded. A name not
    // registered comes back unchanged.
    return NombresCanónicos().value(nombre, nombre);
}

}  // namespace plataforma

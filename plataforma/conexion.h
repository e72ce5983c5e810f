#pragma once
// The one database connection interface, with an SQLite and a PostgreSQL engine.
// Statements carry their values as bound parameters written "?" in the text;
// the engine turns them into its own placeholders. A statement whose text calls a
// registered procedure by name is dispatched to that procedure (procedimientos.h).
#include "plataforma/registros.h"
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace plataforma {

struct ColumnaCatálogo;
struct CatálogoGuardado;

enum class Motor { SQLite, PostgreSQL };

// The kinds of failure that callers tell apart.
enum class CategoríaError {
    ServidorInaccesible,  // server not reachable, database file missing or unreadable
    IngresoRechazado,     // login refused by the server
    SentenciaRechazada,   // the engine rejected the statement (syntax, unknown name, constraint)
    Otro,
};

class ErrorBaseDatos : public std::runtime_error {
public:
    ErrorBaseDatos(CategoríaError categoría, const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), categoría_(categoría), mensaje_(mensaje) {}
    CategoríaError Categoría() const { return categoría_; }
    const QString& Mensaje() const { return mensaje_; }

private:
    CategoríaError categoría_;
    QString mensaje_;
};

// A statement refused by a unique index: the value is already held by another
// row (a product code, a document number, a table's open account...). Its
// category is SentenciaRechazada; its message says in Spanish what is taken,
// in the words given to NombrarValorÚnico for the index's table and column,
// else by the table and its columns, with the value where the engine reports
// it (PostgreSQL does; SQLite names the columns only).
class ErrorValorRepetido : public ErrorBaseDatos {
public:
    // `columnas` and `valores` as the engine gives them (valores may be empty);
    // `índice` where the engine names the index instead of its columns.
    ErrorValorRepetido(const QString& tabla, const QStringList& columnas, const QStringList& valores,
                       const QString& índice = {});
    const QString& Tabla() const { return tabla_; }
    const QStringList& Columnas() const { return columnas_; }
    // The value taken in the named column (or all of them); empty when unknown.
    const QString& ValorTomado() const { return valor_; }

private:
    QString tabla_;
    QStringList columnas_;
    QString valor_;
};

// Names what a unique index keeps unique, for ErrorValorRepetido's message: an
// index of `tabla` that holds `columna` (alone or after others, as a company
// and a number) reads `texto`, a sentence with "%1" where the value goes (it
// becomes " «value»", or nothing when the engine did not say it), e.g.
// "El código de producto%1 ya está en uso." A later call for the same table
// and column replaces the earlier.
void NombrarValorÚnico(const QString& tabla, const QString& columna, const QString& texto);

// How to open a connection: an empty server (or a folder) means an SQLite file,
// a host name means PostgreSQL.
struct DatosConexión {
    QString servidor;       // empty: SQLite; otherwise host name or socket folder of PostgreSQL
    QString baseDatos;      // SQLite: file path; PostgreSQL: database name
    QString usuario;        // PostgreSQL role
    QString contraseña;     // PostgreSQL password (never logged)
    int puerto = 0;         // PostgreSQL port; 0 for the default
    int segundosEspera = 5; // connect timeout
};

// Named parameters of a procedure call, and what it gives back.
struct Parámetro {
    QString nombre;
    Valor valor;
};
using Parámetros = std::vector<Parámetro>;

// A statement and its values, for the calls that send several together;
// `nombre`, when given, heads the message of its error, so that the caller's
// reader learns which of them failed.
struct Sentencia {
    QString sql;
    Valores valores;
    QString nombre;
};

struct ResultadoProcedimiento {
    Registros registros;    // the rows it returns (a closed row set when none)
    Parámetros salidas;     // its output values
    long long afectadas = 0;
    const Valor& Salida(const QString& nombre) const;
};

class Conexión {
public:
    virtual ~Conexión() = default;
    virtual Motor motor() const = 0;
    virtual bool Abierta() const = 0;
    // Name of the database: the file path on SQLite, the database name on PostgreSQL.
    virtual QString NombreBaseDatos() const = 0;

    // Runs a statement that returns rows. Throws ErrorBaseDatos.
    Registros Consultar(const QString& sql, const Valores& valores = {});
    // Runs a statement that returns rows and must change nothing: a statement that
    // would write, itself or through a function it calls, is refused with
    // SentenciaRechazada and the data stay as they were. No procedure dispatch.
    Registros ConsultarSóloLectura(const QString& sql, const Valores& valores = {});
    // Runs a statement; answers the number of rows it changed. Throws ErrorBaseDatos.
    long long Ejecutar(const QString& sql, const Valores& valores = {});
    // Runs an INSERT and answers the new row's id, read by "RETURNING columnaId".
    Valor InsertarDevolviendoId(const QString& sqlInsert, const Valores& valores, const QString& columnaId);
    // Calls a registered procedure with named parameters, inside one transaction.
    ResultadoProcedimiento LlamarProcedimiento(const QString& nombre, const Parámetros& parámetros = {});
    // Calls a registered procedure that answers one query with the query's text
    // and its values as they are, without a list of named parameters; the same
    // transaction rules as LlamarProcedimiento. Throws ErrorBaseDatos when the
    // procedure does not take a query this way.
    Registros LlamarConsulta(const QString& nombre, const QString& texto, const Valores& valores);

    // Runs a statement that returns rows as the last of the outermost
    // transaction, and commits with it: a server gets the statement and the
    // COMMIT in one trip, so that the rows the statement locks are held only
    // while the server runs it and commits, never while the answer travels.
    // The caller's Confirmar then sends nothing, and its Deshacer cannot undo
    // what was committed. Answers nothing, and sends nothing, when the caller
    // is in an inner transaction or in none, or when the engine cannot send
    // the two together. A statement that fails commits nothing: with
    // `volverSiFalla` the transaction goes back to where it was before the
    // statement and nothing is answered (its error is not reported: the
    // caller goes on its ordinary way, which meets it again; the server keeps
    // a savepoint for it, which costs the statement's locks a little);
    // without it the error is thrown and the transaction can only be rolled
    // back. Throws ErrorBaseDatos when the COMMIT fails: the transaction is
    // then over, rolled back. A `turno`, when given, goes first in the same
    // trip, outside the way back: a statement that waits for the caller's
    // turn (a lock taken in the order the callers asked for it, say), so that
    // the statement finds what the one before it committed. Its rows are not
    // read; when it fails its error is thrown and the transaction can only be
    // rolled back. `ajustesPlan`, when given, is a statement of settings for
    // the statement's plan (no values), run before the turn; the statement is
    // then planned there, before the turn is taken, and the plan kept when
    // the settings keep a generic one (plan_cache_mode). `trasConfirmar`,
    // when given, is a statement (no values) sent after the COMMIT in the
    // same trip and run in a transaction of its own; its rows and its error
    // are not read (the transaction is committed by then), but the answer is
    // awaited: a connection cut off before it comes is an error. `antes`,
    // when given, go first of all in the same trip, in the transaction (their
    // rows are not read): one that fails skips everything after it, which the
    // server does not run, and its error is thrown headed by its name; the
    // transaction can then only be rolled back, and nothing of it commits.
    // When nothing is answered and no error thrown (the statement failed with
    // `volverSiFalla`, or could not go with the COMMIT), they were run all
    // the same, and the statement may be sent again on its own after them.
    std::optional<Registros> ConsultarYConfirmar(const QString& sql, const Valores& valores, bool volverSiFalla,
                                                 const QString& turno = {}, const Valores& valoresTurno = {},
                                                 const QString& ajustesPlan = {}, const QString& trasConfirmar = {},
                                                 const std::vector<Sentencia>& antes = {});

    // Runs statements that return rows, in order, and answers their rows: a
    // server inside a transaction gets them in one trip, and runs each as soon
    // as the one before it ends, so that a later one reads what an earlier one
    // wrote. One that fails skips the ones after it (the server does not run
    // them) and its error is thrown headed by its name; the transaction can
    // then only be rolled back (or its savepoint). Outside a transaction, or
    // on an engine that cannot send them together, they run one by one, with
    // the same error. A named statement's error loses its kind
    // (ErrorValorRepetido comes as an ErrorBaseDatos of the same category).
    std::vector<Registros> ConsultarEnUnViaje(const std::vector<Sentencia>& sentencias);

    // ConsultarEnUnViaje for statements that only read: a server gets them in
    // one trip also outside a transaction, where it runs them in one of their
    // own (nothing they do is left behind when one fails). The caller answers
    // for their reading only.
    std::vector<Registros> LeerEnUnViaje(const std::vector<Sentencia>& sentencias);

    // Runs a statement that returns rows as a transaction of its own: inside
    // the caller's transaction, in a savepoint, so that when it fails the
    // caller's transaction is as it was before it (the error is thrown); a
    // server gets the savepoint, the statement and the savepoint's release in
    // one trip. Outside a transaction the statement alone is all or nothing.
    Registros ConsultarConPunto(const QString& sql, const Valores& valores = {});

    // How many statements the connection's callers sent through it (queries,
    // writes, procedures, transaction commands, scripts): a caller that finds
    // the count unchanged around a piece of work knows the work wrote nothing
    // through this connection.
    std::uint64_t SentenciasConexión() const { return sentencias_; }

    // Transactions nest: the outermost begins and commits; inner ones are savepoints.
    // A COMMIT that fails rolls the transaction back before the error goes up.
    void Comenzar();
    void Confirmar();
    void Deshacer();
    int NivelTransacción() const { return nivel_; }

    // Runs several statements separated by ";" with no values (schema scripts).
    virtual void EjecutarGuion(const QString& guion) = 0;

    // How many prepared statements the connection keeps for reuse.
    virtual int SentenciasPreparadas() const { return 0; }

    // The schema as this connection last changed it: a number, never the same
    // for two connections of the process, that changes at every statement that
    // creates, alters or drops (also inside a procedure), at every script run on
    // an engine's connection, and when a transaction or savepoint in which it
    // changed is rolled back. What is kept of the catalogue is kept for one value.
    std::uint64_t VersiónEsquemaConexión() const { return versiónEsquema_; }

    // How many times a transaction or savepoint of this connection was rolled
    // back: what the connection read inside one may have been its own writes,
    // now undone, so what was kept of such reads is not taken after it.
    std::uint64_t DeshechasConexión() const { return deshechas_; }

protected:
    Conexión();
    // An engine's connection calls it for a script (EjecutarGuion).
    void EsquemaCambiado();

    virtual Registros ConsultarMotor(const QString& sql, const Valores& valores) = 0;
    virtual long long EjecutarMotor(const QString& sql, const Valores& valores) = 0;
    virtual Registros ConsultarMotorSóloLectura(const QString& sql, const Valores& valores) = 0;
    // Begin and end of the outermost transaction.
    virtual void ComenzarMotor() { EjecutarMotor(QStringLiteral("BEGIN"), {}); }
    virtual void TerminarMotor(bool confirmar) {
        EjecutarMotor(confirmar ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {});
    }
    // The statement and the COMMIT of the outermost transaction together (see
    // ConsultarYConfirmar); nothing when the engine does not.
    // `antesEnviadas` is set when `antes` went with it (run, or their error
    // thrown); left unset, the caller runs them.
    virtual std::optional<Registros> ConsultarYTerminarMotor(const QString&, const Valores&, bool, const QString&,
                                                             const Valores&, const QString&, const QString&,
                                                             const std::vector<Sentencia>&, bool& /*antesEnviadas*/) {
        return std::nullopt;
    }
    // The statements of ConsultarEnUnViaje in one trip; nothing, and nothing
    // sent, when the engine does not.
    virtual std::optional<std::vector<Registros>> ConsultarEnUnViajeMotor(const std::vector<Sentencia>&) {
        return std::nullopt;
    }
    // The reads of LeerEnUnViaje in one trip, in a transaction or in none;
    // nothing, and nothing sent, when the engine does not.
    virtual std::optional<std::vector<Registros>> LeerEnUnViajeMotor(const std::vector<Sentencia>&) {
        return std::nullopt;
    }
    // An INSERT's new id read by the engine's own means (see
    // InsertarDevolviendoId); nothing, and nothing run, when the engine reads
    // it with the statement's RETURNING clause.
    virtual std::optional<Valor> InsertarDevolviendoIdMotor(const QString&, const Valores&, const QString&) {
        return std::nullopt;
    }
    // The statement between a savepoint and its release, in one trip (see
    // ConsultarConPunto); nothing, and nothing sent, when the engine does not.
    virtual std::optional<Registros> ConsultarConPuntoMotor(const QString&, const Valores&) { return std::nullopt; }

private:
    friend std::vector<ColumnaCatálogo> ColumnasEnCatálogo(Conexión& c, const QString& tabla);
    void SiCambiaEsquema(const QString& sql);
    Registros ConsultarNombrada(const Sentencia& s);
    bool PuedeIrJunta(const Sentencia& s) const;
    void DeshechoNivel();  // after nivel_ went down to the level rolled back

    int nivel_ = 0;
    bool terminada_ = false;  // the outermost transaction ended with its last statement
    std::uint64_t versiónEsquema_ = 0;
    std::uint64_t deshechas_ = 0;
    std::uint64_t sentencias_ = 0;
    std::vector<std::uint64_t> versiónAlComenzar_;  // at the start of each open level
    std::shared_ptr<CatálogoGuardado> catálogo_;     // catalogo.cpp
};

// Runs fn inside a transaction: commits when it returns, rolls back and rethrows
// when it throws.
template <class Fn>
auto EnTransacción(Conexión& c, Fn&& fn) -> decltype(fn()) {
    c.Comenzar();
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            c.Confirmar();
        } else {
            auto r = fn();
            c.Confirmar();
            return r;
        }
    } catch (...) {
        c.Deshacer();
        throw;
    }
}

// Opens a connection: SQLite when datos.servidor is empty, PostgreSQL otherwise.
// Throws ErrorBaseDatos (ServidorInaccesible, IngresoRechazado, Otro).
std::shared_ptr<Conexión> AbrirConexión(const DatosConexión& datos);
std::shared_ptr<Conexión> AbrirSQLite(const QString& archivo, bool crear = true);
std::shared_ptr<Conexión> AbrirPostgreSQL(const DatosConexión& datos);
// The stand-in for a connection not yet opened: every statement throws
// ErrorBaseDatos (Otro) and Abierta() is false.
std::shared_ptr<Conexión> ConexiónSinAbrir();

// Turns "?" placeholders outside quoted text into $1, $2, ... (PostgreSQL form).
QString MarcadoresPostgreSQL(const QString& sql);

// Column names as the schema spells them: PostgreSQL answers unquoted names in
// lower case; the PostgreSQL engine gives back the spelling registered here.
void RegistrarNombreCanónico(const QString& nombre);
// PostgreSQL's folding of an unquoted name: ASCII letters to lower case only.
QString PlegarNombrePostgreSQL(const QString& nombre);
QString NombreCanónico(const QString& nombre);

}  // namespace plataforma

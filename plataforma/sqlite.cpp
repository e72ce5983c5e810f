// The SQLite engine: the embedded default database, one file per company.
#include "plataforma/conexion.h"
#include "plataforma/procedimientos.h"

#include "plataforma/cache_sentencias.h"
#include "plataforma/textos_en_bloque.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace plataforma {

namespace {

class ConexiónSQLite;

// Prepared statements kept per connection.
constexpr int kSentenciasEnCaché = 48;

// A unique index's refusal, as SQLite words it: "UNIQUE constraint failed:
// Tabla.a, Tabla.b", or "...: index 'nombre'" for an index over expressions.
[[noreturn]] void LanzarValorRepetido(const QString& mensaje) {
    const QString detalle = mensaje.section(u':', 1).trimmed();
    if (detalle.startsWith(QLatin1String("index "))) {
        QString índice = detalle.mid(6).trimmed();
        if (índice.size() >= 2 && índice.startsWith(u'\'') && índice.endsWith(u'\'')) índice = índice.mid(1, índice.size() - 2);
        throw ErrorValorRepetido(QString(), {}, {}, índice);
    }
    QString tabla;
    QStringList columnas;
    for (const QString& parte : detalle.split(u',', Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        const qsizetype punto = p.indexOf(u'.');
        if (punto < 0) {
            columnas << p;
            continue;
        }
        tabla = p.left(punto);
        columnas << p.mid(punto + 1);
    }
    throw ErrorValorRepetido(tabla, columnas, {});
}

[[noreturn]] void Lanzar(sqlite3* db, int código, const QString& contexto = QString()) {
    QString mensaje = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(código));
    if (código == SQLITE_CONSTRAINT_UNIQUE || código == SQLITE_CONSTRAINT_PRIMARYKEY) LanzarValorRepetido(mensaje);
    if (!contexto.isEmpty()) mensaje = contexto + QStringLiteral(": ") + mensaje;
    CategoríaError cat = CategoríaError::SentenciaRechazada;
    switch (código & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY: cat = CategoríaError::ServidorInaccesible; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL: cat = CategoríaError::Otro; break;
    default: break;
    }
    throw ErrorBaseDatos(cat, mensaje);
}

// What a declared column type says a stored value is.
// Fino: a number declared with more than four places (NUMERIC(19,8)), whose
// values four places would round.
enum class Declarado { Ninguno, Decimal, Fino, Fecha, FechaHora };
Declarado LeerDeclarado(const char* tipo) {
    if (!tipo) return Declarado::Ninguno;
    QByteArray t = QByteArray(tipo).toUpper();
    if (t.contains("NUMERIC") || t.contains("DECIMAL") || t.contains("MONEY")) {
        const qsizetype coma = t.indexOf(','), cierre = t.indexOf(')');
        if (coma > 0 && cierre > coma && t.mid(coma + 1, cierre - coma - 1).trimmed().toInt() > Decimal::Escala)
            return Declarado::Fino;
        return Declarado::Decimal;
    }
    if (t.contains("DATETIME") || t.contains("TIMESTAMP")) return Declarado::FechaHora;
    if (t.startsWith("DATE")) return Declarado::Fecha;
    return Declarado::Ninguno;
}

// The column's value is read through its sqlite3_value: one call into the
// statement per column, where reading type, text and length each from the
// statement would check the statement and its errors every time. Connections
// are opened without SQLite's own mutex (one thread uses a connection at a
// time), and in that mode such a value may be read directly. The value is
// built in its place among the result's values.
void LeerValor(sqlite3_stmt* st, int i, Declarado d, ValoresEnBloques& datos, TextosEnBloque& textos) {
    sqlite3_value* valor = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(valor)) {
    case SQLITE_NULL: datos.Agregar(Valor::Nulo()); return;
    case SQLITE_INTEGER: {
        const long long v = sqlite3_value_int64(valor);
        if (d == Declarado::Decimal || d == Declarado::Fino)
            datos.Agregar(Decimal(v));
        else
            datos.Agregar(v);
        return;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(valor);
        if (d == Declarado::Decimal) {
            datos.Agregar(Decimal::DesdeDoble(v));
        } else if (d == Declarado::Fino) {
            // Four places when they hold it exactly; the double itself otherwise.
            const Decimal cuatro = Decimal::DesdeDoble(v);
            if (cuatro.ADoble() == v)
                datos.Agregar(cuatro);
            else
                datos.Agregar(v);
        } else {
            datos.Agregar(v);
        }
        return;
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(valor);
        const int n = sqlite3_value_bytes(valor);
        datos.Agregar(QByteArray(static_cast<const char*>(p), n));
        return;
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(valor));
        const int n = sqlite3_value_bytes(valor);
        QString texto = textos.Texto(p, n);
        if (d == Declarado::Fecha || d == Declarado::FechaHora) {
            Valor v(texto);
            if (d == Declarado::Fecha && texto.size() <= 10) {
                if (QDate f = v.Fecha(); f.isValid()) return datos.Agregar(f);
            } else {
                if (QDateTime f = v.FechaHora(); f.isValid()) return datos.Agregar(f);
            }
        } else if (d == Declarado::Decimal) {
            if (auto dec = Decimal::Leer(texto)) return datos.Agregar(*dec);
        } else if (d == Declarado::Fino) {
            if (auto dec = Decimal::Leer(texto); dec && dec->ADoble() == texto.toDouble()) return datos.Agregar(*dec);
            bool ok = false;
            if (const double v = texto.toDouble(&ok); ok) return datos.Agregar(v);
        }
        datos.Agregar(std::move(texto));
    }
    }
}

// Binds every value; true when a text or a blob was bound (the statement keeps a
// copy of it until the bindings are cleared).
bool Enlazar(sqlite3* db, sqlite3_stmt* st, const Valores& valores) {
    int esperados = sqlite3_bind_parameter_count(st);
    if (esperados != int(valores.size()))
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("La sentencia espera %1 valores y recibió %2").arg(esperados).arg(valores.size()));
    bool copias = false;
    for (int k = 0; k < esperados; ++k) {
        const Valor& v = valores[std::size_t(k)];
        int i = k + 1, rc = SQLITE_OK;
        switch (v.tipo()) {
        case Valor::Tipo::Vacío:
        case Valor::Tipo::Nulo: rc = sqlite3_bind_null(st, i); break;
        case Valor::Tipo::Entero: rc = sqlite3_bind_int64(st, i, v.Entero()); break;
        case Valor::Tipo::Decimal: {
            Decimal d = v.Decimal();
            if (d.Unidades() % Decimal::Factor == 0)
                rc = sqlite3_bind_int64(st, i, d.Unidades() / Decimal::Factor);
            else
                rc = sqlite3_bind_double(st, i, d.ADoble());
            break;
        }
        case Valor::Tipo::Real: rc = sqlite3_bind_double(st, i, v.Doble()); break;
        case Valor::Tipo::Binario: {
            QByteArray b = v.Binario();
            rc = sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            copias = true;
            break;
        }
        default: {
            QByteArray t = v.TextoInvariante().toUtf8();
            rc = sqlite3_bind_text64(st, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            copias = true;
            break;
        }
        }
        if (rc != SQLITE_OK) Lanzar(db, rc);
    }
    return copias;
}

// A statement prepared once and kept for reuse, with what its columns say.
struct Preparada {
    sqlite3_stmt* st = nullptr;
    QStringList nombres;
    std::vector<Declarado> declarados;
    std::size_t filas = 0;  // rows it gave the last time it ran
    bool cambiaEsquema = false;  // never kept: prepared anew every time
};

// Scalar functions of the database, called from SQL text.
struct DatosFunción {
    ConexiónSQLite* conexión;
    FunciónEscalar cuerpo;
};

// Writers of one database file inside this process take turns in the order they
// came: SQLite's own wait for the write lock is not fair, and under load a writer
// could wait out its limit while the others keep taking the lock. Writers in other
// processes still meet the file's lock and wait for it.
class TurnoEscritura {
public:
    static std::shared_ptr<TurnoEscritura> DelArchivo(const QString& archivo) {
        static std::mutex m;
        static std::map<QString, std::weak_ptr<TurnoEscritura>> turnos;
        std::lock_guard l(m);
        auto& t = turnos[archivo];
        auto r = t.lock();
        if (!r) {
            r = std::make_shared<TurnoEscritura>();
            t = r;
        }
        return r;
    }

    // Waits for its turn, at most `espera`; false when the time ran out.
    bool Esperar(std::chrono::milliseconds espera) {
        std::unique_lock l(m_);
        const std::uint64_t mío = siguiente_++;
        if (cv_.wait_for(l, espera, [&] { return atendiendo_ == mío; })) return true;
        if (atendiendo_ == mío) return true;
        abandonados_.insert(mío);
        return false;
    }

    void Soltar() {
        std::lock_guard l(m_);
        ++atendiendo_;
        while (abandonados_.erase(atendiendo_) > 0) ++atendiendo_;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t siguiente_ = 0, atendiendo_ = 0;
    std::set<std::uint64_t> abandonados_;
};

// How long a writer waits for the database before it reports it busy: its turn
// among this process's writers, then the file's lock, tried again with growing
// pauses.
constexpr auto kEsperaTurno = std::chrono::seconds(30);
constexpr int kEsperaBloqueoMs = 5000;
constexpr int kReintentosBloqueo = 4;

class ConexiónSQLite final : public Conexión {
public:
    explicit ConexiónSQLite(const QString& archivo, bool crear) : archivo_(archivo) {
        if (!crear && !QFileInfo::exists(archivo))
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible,
                                 QStringLiteral("No existe la base de datos %1").arg(archivo));
        if (crear) QDir().mkpath(QFileInfo(archivo).absolutePath());
        int flags = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            QString m = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db_);
            db_ = nullptr;
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible,
                                 QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(archivo, m));
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kEsperaBloqueoMs);
        try {
            // Reading the schema tells a corrupt or foreign file apart at once.
            EjecutarMotor(QStringLiteral("PRAGMA foreign_keys = ON"), {});
            ConsultarMotor(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            // WAL: readers never wait for the writer. FULL writes the log to disk
            // at every commit, so a power cut cannot undo an issued invoice number.
            EjecutarMotor(QStringLiteral("PRAGMA journal_mode = WAL"), {});
            EjecutarMotor(QStringLiteral("PRAGMA synchronous = FULL"), {});
        } catch (const ErrorBaseDatos& e) {
            caché_.Vaciar();
            sqlite3_close(db_);
            db_ = nullptr;
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible,
                                 QStringLiteral("La base de datos %1 no se puede leer: %2").arg(archivo, e.Mensaje()));
        }
        const QString canónico = QFileInfo(archivo).canonicalFilePath();
        turno_ = TurnoEscritura::DelArchivo(canónico.isEmpty() ? archivo : canónico);
        for (const FunciónSQL& f : FuncionesEscalares()) RegistrarFunción(f);
    }
    ~ConexiónSQLite() override {
        if (tengoTurno_) turno_->Soltar();
        caché_.Vaciar();
        if (db_) sqlite3_close_v2(db_);
    }

    Motor motor() const override { return Motor::SQLite; }
    bool Abierta() const override { return db_ != nullptr; }
    QString NombreBaseDatos() const override { return archivo_; }
    int SentenciasPreparadas() const override { return caché_.Cantidad(); }

    void EjecutarGuion(const QString& guion) override {
        caché_.Vaciar();
        EsquemaCambiado();
        char* error = nullptr;
        int rc = sqlite3_exec(db_, guion.toUtf8().constData(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            QString m = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
            sqlite3_free(error);
            throw ErrorBaseDatos(CategoríaError::SentenciaRechazada, m);
        }
    }

protected:
    Registros ConsultarMotor(const QString& sql, const Valores& valores) override {
        EnUso s(*this, sql, valores);
        std::size_t columnas = s.p->declarados.size();
        // As many rows as the statement gave last time, bounded: one allocation
        // for a statement that answers about as much as before.
        std::optional<ValoresEnBloques> datos;
        TextosEnBloque textos;
        std::size_t filas = 0;
        for (bool primera = true;; primera = false) {
            int rc = sqlite3_step(s.p->st);
            if (primera) {
                // A kept statement is compiled again when the schema changed (on
                // another connection too): its columns are read again with it.
                if (sqlite3_stmt_status(s.p->st, SQLITE_STMTSTATUS_REPREPARE, 1) > 0) {
                    LeerColumnas(*s.p);
                    columnas = s.p->declarados.size();
                }
                // The first block as big as the statement's answer last time.
                datos.emplace(columnas, s.p->filas);
            }
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Lanzar(db_, rc);
            for (std::size_t i = 0; i < columnas; ++i) LeerValor(s.p->st, int(i), s.p->declarados[i], *datos, textos);
            ++filas;
        }
        s.p->filas = columnas == 0 ? 0 : filas;
        return Registros::DesdeBloques(s.p->nombres, std::move(*datos));
    }

    long long EjecutarMotor(const QString& sql, const Valores& valores) override {
        bool cambiaEsquema;
        {
            EnUso s(*this, sql, valores);
            cambiaEsquema = s.p->cambiaEsquema;
            int rc;
            while ((rc = sqlite3_step(s.p->st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) Lanzar(db_, rc);
        }
        if (cambiaEsquema) caché_.Vaciar();
        return sqlite3_changes64(db_);
    }

    // An INSERT of one row of values into a named table: its new row is read
    // again by the rowid SQLite gave it, in a second statement. A RETURNING
    // clause costs SQLite a temporary table at every run, more than the
    // second statement. Any other INSERT keeps its RETURNING clause.
    std::optional<Valor> InsertarDevolviendoIdMotor(const QString& sql, const Valores& valores,
                                                    const QString& columnaId) override {
        const QString tabla = TablaDeUnaFila(sql);
        if (tabla.isEmpty() || !EsNombre(columnaId)) return std::nullopt;
        if (EjecutarMotor(sql, valores) != 1)
            throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La inserción no devolvió el registro nuevo"));
        Registros r = ConsultarMotor(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = last_insert_rowid()").arg(columnaId, tabla),
                                     {});
        if (r.Fin()) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La inserción no devolvió el registro nuevo"));
        return r.Campo(0);
    }

    static bool EsNombre(QStringView t) {
        if (t.isEmpty()) return false;
        for (QChar ch : t)
            if (!ch.isLetterOrNumber() && ch != u'_') return false;
        return true;
    }

    // The table of "INSERT INTO name (columns) VALUES (values)" with one row
    // of values and nothing after it; empty for any other statement.
    static QString TablaDeUnaFila(const QString& sql) {
        QStringView t = QStringView(sql).trimmed();
        const QLatin1String inicio("INSERT INTO ");
        if (!t.startsWith(inicio, Qt::CaseInsensitive)) return {};
        t = t.mid(inicio.size()).trimmed();
        qsizetype fin = 0;
        while (fin < t.size() && (t[fin].isLetterOrNumber() || t[fin] == u'_')) ++fin;
        const QString tabla = t.left(fin).toString();
        if (!EsNombre(tabla)) return {};
        // What follows: a parenthesised list, VALUES, one parenthesised list,
        // and nothing else (quotes and nested parentheses skipped).
        t = t.mid(fin).trimmed();
        auto grupo = [](QStringView& v) {
            if (v.isEmpty() || v[0] != u'(') return false;
            int hondo = 0;
            QChar comilla;
            for (qsizetype i = 0; i < v.size(); ++i) {
                const QChar ch = v[i];
                if (!comilla.isNull()) {
                    if (ch == comilla) comilla = QChar();
                } else if (ch == u'\'' || ch == u'"') {
                    comilla = ch;
                } else if (ch == u'(') {
                    ++hondo;
                } else if (ch == u')' && --hondo == 0) {
                    v = v.mid(i + 1).trimmed();
                    return true;
                }
            }
            return false;
        };
        if (!grupo(t)) return {};
        const QLatin1String valores("VALUES");
        if (!t.startsWith(valores, Qt::CaseInsensitive)) return {};
        t = t.mid(valores.size()).trimmed();
        if (!grupo(t) || !t.isEmpty()) return {};
        return tabla;
    }

    Registros ConsultarMotorSóloLectura(const QString& sql, const Valores& valores) override {
        ++sóloLectura_;
        try {
            Registros r = ConsultarMotor(sql, valores);
            --sóloLectura_;
            return r;
        } catch (...) {
            --sóloLectura_;
            throw;
        }
    }

    void ComenzarMotor() override {
        if (!turno_->Esperar(kEsperaTurno)) Ocupada();
        tengoTurno_ = true;
        for (int intento = 0;; ++intento) {
            try {
                EjecutarMotor(QStringLiteral("BEGIN IMMEDIATE"), {});
                return;
            } catch (const ErrorBaseDatos&) {
                const int código = sqlite3_extended_errcode(db_) & 0xff;
                if ((código != SQLITE_BUSY && código != SQLITE_LOCKED) || intento + 1 >= kReintentosBloqueo) {
                    SoltarTurno();
                    throw;
                }
            }
            // Another process holds the file: a pause that grows, with some
            // spread so that waiting writers do not all come back at once.
            const int pausa = 50 * (1 << intento);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(pausa + int(QRandomGenerator::global()->bounded(pausa))));
        }
    }

    void TerminarMotor(bool confirmar) override {
        try {
            EjecutarMotor(confirmar ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {});
        } catch (...) {
            if (sqlite3_get_autocommit(db_)) SoltarTurno();
            throw;
        }
        SoltarTurno();
    }

private:
    [[noreturn]] void Ocupada() {
        throw ErrorBaseDatos(CategoríaError::Otro,
                             QStringLiteral("La base de datos %1 está ocupada por otra escritura; intente de nuevo.")
                                 .arg(archivo_));
    }

    void SoltarTurno() {
        if (!tengoTurno_) return;
        tengoTurno_ = false;
        turno_->Soltar();
    }

    // A statement taken from the cache (or prepared) with its values bound, given
    // back reset when it goes out of scope. A statement that changes the schema,
    // or a text already running further out, is prepared for this call alone.
    struct EnUso {
        EnUso(ConexiónSQLite& c, const QString& sql, const Valores& valores) : c(c) {
            if (!c.db_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión está cerrada"));
            entrada = c.caché_.Tomar(sql);
            if (!entrada) {
                propia = c.Preparar(sql);
                if (!propia.cambiaEsquema) entrada = c.caché_.Guardar(sql, propia);
            }
            p = entrada ? &entrada->valor : &propia;
            try {
                if (c.sóloLectura_ > 0 && !sqlite3_stmt_readonly(p->st))
                    throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                                         QStringLiteral("Una consulta de sólo lectura no puede modificar datos: %1")
                                             .arg(sql.simplified().left(80)));
                copias = Enlazar(c.db_, p->st, valores);
            } catch (...) {
                Devolver();
                throw;
            }
        }
        ~EnUso() { Devolver(); }
        EnUso(const EnUso&) = delete;
        EnUso& operator=(const EnUso&) = delete;
        void Devolver() {
            if (!p) return;
            sqlite3_reset(p->st);
            // Bound numbers are overwritten by the next run; copies of texts and
            // blobs are let go now rather than kept with the statement.
            if (copias) sqlite3_clear_bindings(p->st);
            if (entrada)
                c.caché_.Devolver(entrada);
            else
                sqlite3_finalize(propia.st);
            p = nullptr;
        }
        ConexiónSQLite& c;
        CachéSentencias<Preparada>::Entrada* entrada = nullptr;
        Preparada propia;
        Preparada* p = nullptr;
        bool copias = true;  // until binding says otherwise
    };

    Preparada Preparar(const QString& sql) {
        Preparada p;
        QByteArray texto = sql.toUtf8();
        const char* resto = nullptr;
        int rc = sqlite3_prepare_v3(db_, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &p.st, &resto);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(p.st);
            Lanzar(db_, rc);
        }
        if (!p.st) throw ErrorBaseDatos(CategoríaError::SentenciaRechazada, QStringLiteral("La sentencia está vacía"));
        // One statement a call: anything after it (a second statement) is refused, not ignored.
        if (resto) {
            QByteArray cola = QByteArray(resto).trimmed();
            while (cola.startsWith(';')) cola = cola.mid(1).trimmed();
            if (!cola.isEmpty()) {
                sqlite3_finalize(p.st);
                throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                                     QStringLiteral("Sólo se admite una sentencia por llamada"));
            }
        }
        LeerColumnas(p);
        p.cambiaEsquema = CambiaEsquema(sql);
        return p;
    }

    static void LeerColumnas(Preparada& p) {
        p.nombres.clear();
        p.declarados.clear();
        const int columnas = sqlite3_column_count(p.st);
        for (int i = 0; i < columnas; ++i) {
            p.nombres << QString::fromUtf8(sqlite3_column_name(p.st, i));
            p.declarados.push_back(LeerDeclarado(sqlite3_column_decltype(p.st, i)));
        }
    }

    static void Llamar(sqlite3_context* ctx, int n, sqlite3_value** args) {
        auto* datos = static_cast<DatosFunción*>(sqlite3_user_data(ctx));
        Valores v;
        v.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_value_type(args[i])) {
            case SQLITE_NULL: v.push_back(Valor::Nulo()); break;
            case SQLITE_INTEGER: v.push_back(Valor(static_cast<long long>(sqlite3_value_int64(args[i])))); break;
            case SQLITE_FLOAT: v.push_back(Valor(sqlite3_value_double(args[i]))); break;
            case SQLITE_BLOB:
                v.push_back(Valor(QByteArray(static_cast<const char*>(sqlite3_value_blob(args[i])),
                                             sqlite3_value_bytes(args[i]))));
                break;
            default:
                v.push_back(Valor(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[i])),
                                                    sqlite3_value_bytes(args[i]))));
            }
        }
        try {
            Valor r = datos->cuerpo(*datos->conexión, v);
            switch (r.tipo()) {
            case Valor::Tipo::Vacío:
            case Valor::Tipo::Nulo: sqlite3_result_null(ctx); break;
            case Valor::Tipo::Entero: sqlite3_result_int64(ctx, r.Entero()); break;
            case Valor::Tipo::Real: sqlite3_result_double(ctx, r.Doble()); break;
            case Valor::Tipo::Decimal: sqlite3_result_double(ctx, r.Decimal().ADoble()); break;
            case Valor::Tipo::Binario: {
                QByteArray b = r.Binario();
                sqlite3_result_blob64(ctx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                QByteArray t = r.TextoInvariante().toUtf8();
                sqlite3_result_text64(ctx, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        } catch (const std::exception& e) {
            sqlite3_result_error(ctx, e.what(), -1);
        }
    }

    static void Liberar(void* p) { delete static_cast<DatosFunción*>(p); }

    void RegistrarFunción(const FunciónSQL& f) {
        auto* datos = new DatosFunción{this, f.cuerpo};
        QByteArray nombre = f.nombre.toUtf8();
        sqlite3_create_function_v2(db_, nombre.constData(), f.argumentos, SQLITE_UTF8, datos, &Llamar, nullptr,
                                   nullptr, &Liberar);
    }

    QString archivo_;
    sqlite3* db_ = nullptr;
    CachéSentencias<Preparada> caché_{kSentenciasEnCaché, [](Preparada& p) { sqlite3_finalize(p.st); }};
    int sóloLectura_ = 0;
    std::shared_ptr<TurnoEscritura> turno_;
    bool tengoTurno_ = false;
};

}  // namespace

std::shared_ptr<Conexión> AbrirSQLite(const QString& archivo, bool crear) {
    if (archivo.trimmed().isEmpty())
        throw ErrorBaseDatos(CategoríaError::ServidorInaccesible, QStringLiteral("No se indicó el archivo de la base de datos"));
    return std::make_shared<ConexiónSQLite>(archivo, crear);
}

}  // namespace plataforma

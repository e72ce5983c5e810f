// The SQLite engine: the embedded default database, one file per company.
#include "plataforma/conexion.h"
#include "plataforma/procedimientos.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace plataforma {

namespace {

class ConexiónSQLite;

[[noreturn]] void Lanzar(sqlite3* db, int código, const QString& contexto = QString()) {
    QString mensaje = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(código));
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
enum class Declarado { Ninguno, Decimal, Fecha, FechaHora };
Declarado LeerDeclarado(const char* tipo) {
    if (!tipo) return Declarado::Ninguno;
    QByteArray t = QByteArray(tipo).toUpper();
    if (t.contains("NUMERIC") || t.contains("DECIMAL") || t.contains("MONEY")) return Declarado::Decimal;
    if (t.contains("DATETIME") || t.contains("TIMESTAMP")) return Declarado::FechaHora;
    if (t.startsWith("DATE")) return Declarado::Fecha;
    return Declarado::Ninguno;
}

Valor LeerValor(sqlite3_stmt* st, int i, Declarado d) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return Valor::Nulo();
    case SQLITE_INTEGER: {
        long long v = sqlite3_column_int64(st, i);
        if (d == Declarado::Decimal) return Valor(Decimal(v));
        return Valor(v);
    }
    case SQLITE_FLOAT: {
        double v = sqlite3_column_double(st, i);
        if (d == Declarado::Decimal) return Valor(Decimal::DesdeDoble(v));
        return Valor(v);
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        int n = sqlite3_column_bytes(st, i);
        return Valor(QByteArray(static_cast<const char*>(p), n));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        int n = sqlite3_column_bytes(st, i);
        QString texto = QString::fromUtf8(p, n);
        if (d == Declarado::Fecha || d == Declarado::FechaHora) {
            Valor v(texto);
            if (d == Declarado::Fecha && texto.size() <= 10) {
                QDate f = v.Fecha();
                if (f.isValid()) return Valor(f);
            } else {
                QDateTime f = v.FechaHora();
                if (f.isValid()) return Valor(f);
            }
        } else if (d == Declarado::Decimal) {
            if (auto dec = Decimal::Leer(texto)) return Valor(*dec);
        }
        return Valor(texto);
    }
    }
}

void Enlazar(sqlite3* db, sqlite3_stmt* st, const Valores& valores) {
    int esperados = sqlite3_bind_parameter_count(st);
    if (esperados != int(valores.size()))
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("La sentencia espera %1 valores y recibió %2").arg(esperados).arg(valores.size()));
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
            break;
        }
        default: {
            QByteArray t = v.TextoInvariante().toUtf8();
            rc = sqlite3_bind_text64(st, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK) Lanzar(db, rc);
    }
}

struct Sentencia {
    sqlite3_stmt* st = nullptr;
    ~Sentencia() { sqlite3_finalize(st); }
};

// Scalar functions of the database, called from SQL text.
struct DatosFunción {
    ConexiónSQLite* conexión;
    FunciónEscalar cuerpo;
};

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
        sqlite3_busy_timeout(db_, 5000);
        try {
            // Reading the schema tells a corrupt or foreign file apart at once.
            EjecutarMotor(QStringLiteral("PRAGMA foreign_keys = ON"), {});
            ConsultarMotor(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            EjecutarMotor(QStringLiteral("PRAGMA journal_mode = WAL"), {});
        } catch (const ErrorBaseDatos& e) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible,
                                 QStringLiteral("La base de datos %1 no se puede leer: %2").arg(archivo, e.Mensaje()));
        }
        for (const FunciónSQL& f : FuncionesEscalares()) RegistrarFunción(f);
    }
    ~ConexiónSQLite() override {
        if (db_) sqlite3_close_v2(db_);
    }

    Motor motor() const override { return Motor::SQLite; }
    bool Abierta() const override { return db_ != nullptr; }
    QString NombreBaseDatos() const override { return archivo_; }

    void EjecutarGuion(const QString& guion) override {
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
        Sentencia s;
        Preparar(sql, valores, s);
        int columnas = sqlite3_column_count(s.st);
        QStringList nombres;
        std::vector<Declarado> declarados;
        for (int i = 0; i < columnas; ++i) {
            nombres << QString::fromUtf8(sqlite3_column_name(s.st, i));
            declarados.push_back(LeerDeclarado(sqlite3_column_decltype(s.st, i)));
        }
        std::vector<Valores> filas;
        for (;;) {
            int rc = sqlite3_step(s.st);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Lanzar(db_, rc);
            Valores fila;
            fila.reserve(std::size_t(columnas));
            for (int i = 0; i < columnas; ++i) fila.push_back(LeerValor(s.st, i, declarados[std::size_t(i)]));
            filas.push_back(std::move(fila));
        }
        return Registros(std::move(nombres), std::move(filas));
    }

    long long EjecutarMotor(const QString& sql, const Valores& valores) override {
        Sentencia s;
        Preparar(sql, valores, s);
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Lanzar(db_, rc);
        return sqlite3_changes64(db_);
    }

private:
    void Preparar(const QString& sql, const Valores& valores, Sentencia& s) {
        if (!db_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión está cerrada"));
        QByteArray texto = sql.toUtf8();
        const char* resto = nullptr;
        int rc = sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &s.st, &resto);
        if (rc != SQLITE_OK) Lanzar(db_, rc);
        if (!s.st) throw ErrorBaseDatos(CategoríaError::SentenciaRechazada, QStringLiteral("La sentencia está vacía"));
        // One statement a call: anything after it (a second statement) is refused, not ignored.
        if (resto) {
            QByteArray cola = QByteArray(resto).trimmed();
            while (cola.startsWith(';')) cola = cola.mid(1).trimmed();
            if (!cola.isEmpty())
                throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                                     QStringLiteral("Sólo se admite una sentencia por llamada"));
        }
        Enlazar(db_, s.st, valores);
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
};

}  // namespace

std::shared_ptr<Conexión> AbrirSQLite(const QString& archivo, bool crear) {
    if (archivo.trimmed().isEmpty())
        throw ErrorBaseDatos(CategoríaError::ServidorInaccesible, QStringLiteral("No se indicó el archivo de la base de datos"));
    return std::make_shared<ConexiónSQLite>(archivo, crear);
}

}  // namespace plataforma

// The PostgreSQL engine: the shared server for several workstations, through libpq.
#include "plataforma/conexion.h"

#include "plataforma/cache_sentencias.h"
#include "plataforma/textos_en_bloque.h"
#include "plataforma/viajes_servidor.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>

namespace plataforma {

namespace {

// Type ids of the PostgreSQL catalogue that the engine reads specially.
enum : Oid {
    OidBool = 16, OidBytea = 17, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidOid = 26, OidFloat4 = 700,
    OidFloat8 = 701, OidNumeric = 1700, OidDate = 1082, OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184,
    // Not the catalogue's: a numeric column declared with more than four places.
    OidNumericFino = 0xFFFFFF00u,
};

// The result column's type; a numeric column of more than four places (its
// type modifier is (precision << 16 | scale) + 4) is told apart, since four
// places would round its values.
Oid TipoColumnaPg(const PGresult* r, int i) {
    const Oid tipo = PQftype(r, i);
    if (tipo != OidNumeric) return tipo;
    const int modificador = PQfmod(r, i);
    return modificador >= 4 && ((modificador - 4) & 0xFFFF) > Decimal::Escala ? OidNumericFino : tipo;
}

struct Resultado {
    PGresult* r = nullptr;
    ~Resultado() { PQclear(r); }
};

CategoríaError CategoríaDe(const char* sqlstate) {
    QByteArray s(sqlstate ? sqlstate : "");
    if (s.startsWith("08") || s == "57P01" || s == "57P03") return CategoríaError::ServidorInaccesible;
    if (s.startsWith("28")) return CategoríaError::IngresoRechazado;
    // 25006: a write in a read-only transaction.
    if (s.startsWith("42") || s.startsWith("22") || s.startsWith("23") || s.startsWith("P0") || s.startsWith("2B") ||
        s == "25006")
        return CategoríaError::SentenciaRechazada;
    return CategoríaError::Otro;
}

Valor LeerValorPg(const PGresult* r, int fila, int col, Oid tipo, TextosEnBloque& textos) {
    if (PQgetisnull(r, fila, col)) return Valor::Nulo();
    const char* p = PQgetvalue(r, fila, col);
    int n = PQgetlength(r, fila, col);
    switch (tipo) {
    case OidInt2:
    case OidInt4:
    case OidInt8:
    case OidOid: {
        long long v = 0;
        std::from_chars(p, p + n, v);
        return Valor(v);
    }
    case OidBool: return Valor(static_cast<long long>(p[0] == 't' ? 1 : 0));
    case OidFloat4:
    case OidFloat8: return Valor(QByteArray(p, n).toDouble());
    case OidNumeric: {
        auto d = Decimal::Leer(QString::fromLatin1(p, n));
        if (d) return Valor(*d);
        return Valor(QByteArray(p, n).toDouble());
    }
    case OidNumericFino: {
        // Four places when they hold it exactly ("0.02500000"); the double otherwise.
        const QByteArray texto(p, n);
        const double v = texto.toDouble();
        if (auto d = Decimal::Leer(QString::fromLatin1(texto)); d && d->ADoble() == v) return Valor(*d);
        return Valor(v);
    }
    case OidDate: {
        QDate f = QDate::fromString(QString::fromLatin1(p, n), Qt::ISODate);
        return f.isValid() ? Valor(f) : Valor(QString::fromUtf8(p, n));
    }
    case OidTimestamp:
    case OidTimestampTz: {
        QString t = QString::fromLatin1(p, n).left(19);
        QDateTime f = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return f.isValid() ? Valor(f) : Valor(QString::fromUtf8(p, n));
    }
    case OidTime: {
        QTime h = QTime::fromString(QString::fromLatin1(p, n).left(8), QStringLiteral("HH:mm:ss"));
        return h.isValid() ? Valor(h) : Valor(QString::fromUtf8(p, n));
    }
    case OidBytea: {
        size_t largo = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &largo);
        QByteArray datos(reinterpret_cast<const char*>(b), qsizetype(largo));
        PQfreemem(b);
        return Valor(std::move(datos));
    }
    default: return Valor(textos.Texto(p, n));
    }
}

// A transaction begun while the session is left read-only writes all the same.
constexpr const char* kComenzarEscritura = "BEGIN READ WRITE";

// Prepared statements kept per connection, as named statements of the server.
constexpr int kSentenciasEnCachéPg = 48;

struct PreparadaPg {
    QByteArray nombre;
    QStringList nombres;  // column names, as the schema spells them
    std::vector<Oid> tipos;
    bool planeada = false;  // its plan made before a turn (ConsultarYTerminarMotor)
};

class ConexiónPostgreSQL final : public Conexión {
public:
    explicit ConexiónPostgreSQL(const DatosConexión& d) : baseDatos_(d.baseDatos) {
        QByteArray host = d.servidor.toUtf8(), base = d.baseDatos.toUtf8(), usuario = d.usuario.toUtf8(),
                   clave = d.contraseña.toUtf8(), puerto = QByteArray::number(d.puerto),
                   espera = QByteArray::number(d.segundosEspera > 0 ? d.segundosEspera : 5);
        std::vector<const char*> claves{"host", "dbname", "connect_timeout", "client_encoding", "application_name"};
        std::vector<const char*> valores{host.constData(), base.constData(), espera.constData(), "UTF8", "orbelia"};
        if (!usuario.isEmpty()) { claves.push_back("user"); valores.push_back(usuario.constData()); }
        if (!clave.isEmpty()) { claves.push_back("password"); valores.push_back(clave.constData()); }
        if (d.puerto > 0) { claves.push_back("port"); valores.push_back(puerto.constData()); }
        claves.push_back(nullptr);
        valores.push_back(nullptr);
        pg_ = PQconnectdbParams(claves.data(), valores.data(), 0);
        if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
            QString m = pg_ ? QString::fromUtf8(PQerrorMessage(pg_)).trimmed() : QStringLiteral("sin memoria");
            CategoríaError cat = CategoríaError::ServidorInaccesible;
            if (m.contains(QLatin1String("password authentication failed")) ||
                m.contains(QLatin1String("no password supplied")) || m.contains(QLatin1String("role \"")) ||
                m.contains(QLatin1String("pg_hba.conf")))
                cat = CategoríaError::IngresoRechazado;
            else if (m.contains(QLatin1String("database \"")) && m.contains(QLatin1String("does not exist")))
                cat = CategoríaError::Otro;
            PQfinish(pg_);
            pg_ = nullptr;
            throw ErrorBaseDatos(cat, m);
        }
        Ejecutar(QStringLiteral("SET client_min_messages = warning"));
        Ejecutar(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    }
    ~ConexiónPostgreSQL() override {
        if (pg_) PQfinish(pg_);  // the server drops the connection's prepared statements
    }

    Motor motor() const override { return Motor::PostgreSQL; }
    bool Abierta() const override { return pg_ && PQstatus(pg_) == CONNECTION_OK; }
    QString NombreBaseDatos() const override { return baseDatos_; }
    int SentenciasPreparadas() const override { return caché_.Cantidad(); }
    long long Viajes() const { return viajes_; }

    void EjecutarGuion(const QString& guion) override {
        VolverALecturaEscritura();
        Olvidar();
        EsquemaCambiado();
        ++viajes_;
        Resultado r{PQexec(Pg(), guion.toUtf8().constData())};
        Comprobar(r.r);
    }

protected:
    Registros ConsultarMotor(const QString& sql, const Valores& valores) override {
        Envío e(*this);
        Enviar(sql, valores, e);
        Comprobar(e.r);
        return LeerRespuesta(e.r, e.Preparada());
    }

    // The rows of a statement's answer, with the column names and types kept
    // with its prepared form.
    static Registros LeerRespuesta(const PGresult* r, PreparadaPg* p) {
        const int columnas = PQnfields(r);
        if (!p || int(p->tipos.size()) != columnas || p->nombres.isEmpty() != (columnas == 0)) {
            QStringList nombres;
            std::vector<Oid> tipos;
            for (int i = 0; i < columnas; ++i) {
                nombres << NombreCanónico(QString::fromUtf8(PQfname(r, i)));
                tipos.push_back(TipoColumnaPg(r, i));
            }
            if (!p) return Leer(r, std::move(nombres), tipos);
            p->nombres = std::move(nombres);
            p->tipos = std::move(tipos);
        }
        return Leer(r, p->nombres, p->tipos);
    }

    static Registros Leer(const PGresult* r, QStringList nombres, const std::vector<Oid>& tipos) {
        const int columnas = PQnfields(r), filas = columnas == 0 ? 0 : PQntuples(r);
        std::vector<Valor> datos = Registros::ArregloValores(std::size_t(filas) * std::size_t(columnas));
        TextosEnBloque textos;
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < columnas; ++c) datos.push_back(LeerValorPg(r, f, c, tipos[std::size_t(c)], textos));
        return Registros::DesdeValores(std::move(nombres), std::move(datos));
    }

    long long EjecutarMotor(const QString& sql, const Valores& valores) override {
        Envío e(*this);
        Enviar(sql, valores, e);
        Comprobar(e.r);
        const char* n = PQcmdTuples(e.r);
        long long afectadas = 0;
        std::from_chars(n, n + std::strlen(n), afectadas);
        return afectadas;
    }

    // Outside a transaction the session's transactions become READ ONLY, and
    // stay so through the SELECTs that follow (one round trip at the change,
    // none for a run of queries, read-only or not); a transaction begun then is
    // begun READ WRITE in the same statement. Any other statement outside a
    // transaction turns the session back first, and a SELECT that the server
    // refuses as a write (a function that writes, FOR UPDATE) turns it back and
    // runs again. Inside a transaction, the query runs in a read-only
    // savepoint; the caller's transaction can write again after it.
    Registros ConsultarMotorSóloLectura(const QString& sql, const Valores& valores) override {
        if (PQtransactionStatus(Pg()) == PQTRANS_IDLE) {
            if (!sesiónSóloLectura_) {
                ComandoSimple("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
                sesiónSóloLectura_ = true;
            }
            enSóloLectura_ = true;
            try {
                Registros r = ConsultarMotor(sql, valores);
                enSóloLectura_ = false;
                return r;
            } catch (...) {
                enSóloLectura_ = false;
                throw;
            }
        }
        ComandoSimple("SAVEPOINT solo_lectura");
        try {
            ComandoSimple("SET TRANSACTION READ ONLY");
            Registros r = ConsultarMotor(sql, valores);
            ComandoSimple("RELEASE SAVEPOINT solo_lectura");
            return r;
        } catch (...) {
            try {
                ComandoSimple("ROLLBACK TO SAVEPOINT solo_lectura");
                ComandoSimple("RELEASE SAVEPOINT solo_lectura");
            } catch (const ErrorBaseDatos&) {
            }
            throw;
        }
    }

    // The turn, then a savepoint, the statement and the COMMIT, all in one
    // pipeline: one round trip, the server running each as soon as the one
    // before it ends. A failed statement skips the rest; the transaction then
    // goes back to the savepoint and stays open. Whatever follows the turn
    // runs while the turn is held: so the savepoint is never released (the
    // COMMIT ends it with the transaction), and it and the COMMIT are sent as
    // statements prepared once, which the server runs without parsing.
    // With `ajustesPlan` the statement is planned before the turn: the
    // settings go first and, the first time the statement runs on the
    // connection, an EXPLAIN of it (its parameters all null) makes the plan
    // the server keeps for it when the settings keep a generic one, so that
    // the turn does not wait for the planner. (The EXPLAIN costs more than
    // the statement: it is not sent again. A plan the server drops, because
    // its tables' statistics changed, is made again inside a turn, once.)
    // `trasConfirmar` follows the COMMIT in the same pipeline: the server runs
    // it in a transaction of its own, which ends at the pipeline's sync.
    // `antes` go first of all, outside the way back.
    std::optional<Registros> ConsultarYTerminarMotor(const QString& sql, const Valores& valores, bool volverSiFalla,
                                                     const QString& turno, const Valores& valoresTurno,
                                                     const QString& ajustesPlan, const QString& trasConfirmar,
                                                     const std::vector<Sentencia>& antes, bool& antesEnviadas) override {
        if (PQtransactionStatus(Pg()) != PQTRANS_INTRANS) return std::nullopt;
        Lote lote(*this);
        PrepararLote(antes, lote);
        // The statement, prepared once with `antes` when one of them is its text.
        ValoresPg v(sql, valores);
        Envío e(*this);
        PreparadaPg* pe = nullptr;
        for (std::size_t j = 0; j < lote.valores.size() && !pe; ++j)
            if (lote.valores[j]->clave == v.clave) pe = lote.preparadas[j];
        if (!pe) {
            Preparar(sql, v, e);
            pe = e.Preparada();
        }
        std::optional<ValoresPg> vAjustes;
        std::optional<Envío> eAjustes;
        std::optional<QByteArray> plan;  // sent once, unprepared
        if (!ajustesPlan.isEmpty()) {
            vAjustes.emplace(ajustesPlan, Valores{});
            eAjustes.emplace(*this);
            Preparar(ajustesPlan, *vAjustes, *eAjustes);
        }
        if (eAjustes && !pe->planeada) {
            QByteArrayList nulos;
            for (int i = 0; i < v.n; ++i) nulos << QByteArrayLiteral("NULL");
            plan = "EXPLAIN (COSTS OFF) EXECUTE " + pe->nombre +
                   (nulos.isEmpty() ? QByteArray() : "(" + nulos.join(',') + ")");
        }
        std::optional<ValoresPg> vt;
        std::optional<Envío> et;
        if (!turno.isEmpty()) {
            vt.emplace(turno, valoresTurno);
            et.emplace(*this);
            Preparar(turno, *vt, *et);
        }
        const QString textoPunto = QStringLiteral("SAVEPOINT con_confirmar"), textoCommit = QStringLiteral("COMMIT");
        ValoresPg sinValores(textoCommit, {}), vPunto(textoPunto, {});
        std::optional<Envío> ePunto;
        if (volverSiFalla) {
            ePunto.emplace(*this);
            Preparar(textoPunto, vPunto, *ePunto);
        }
        Envío eCommit(*this);
        Preparar(textoCommit, sinValores, eCommit);
        std::optional<ValoresPg> vTras;
        std::optional<Envío> eTras;
        if (!trasConfirmar.isEmpty()) {
            vTras.emplace(trasConfirmar, Valores{});
            eTras.emplace(*this);
            Preparar(trasConfirmar, *vTras, *eTras);
        }
        if (PQenterPipelineMode(pg_) != 1) return std::nullopt;
        antesEnviadas = true;
        bool enviado = true;
        for (std::size_t i = 0; i < antes.size() && enviado; ++i) enviado = EnviarEnTubería(*lote.preparadas[i], *lote.valores[i]);
        enviado = enviado && (!eAjustes || EnviarEnTubería(*eAjustes, *vAjustes)) &&
                  (!plan || PQsendQueryParams(pg_, plan->constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) &&
                  (!et || EnviarEnTubería(*et, *vt)) && (!volverSiFalla || EnviarEnTubería(*ePunto, vPunto)) &&
                  EnviarEnTubería(*pe, v) && EnviarEnTubería(eCommit, sinValores) && (!eTras || EnviarEnTubería(*eTras, *vTras)) &&
                  PQpipelineSync(pg_) == 1;
        ++viajes_;
        Respuestas respuestas;
        LeerTubería(respuestas);
        // The answers: [antes], [settings, plan], [turn], [savepoint],
        // statement, COMMIT, [what follows it].
        const std::size_t ajustes = antes.size();
        const std::size_t previas = ajustes + (eAjustes ? 1 : 0) + (plan ? 1 : 0) + (et ? 1 : 0);
        const std::size_t sentencia = previas + (volverSiFalla ? 1 : 0);
        const std::size_t commit = sentencia + 1;
        const std::size_t esperadas = commit + 1 + (eTras ? 1 : 0);
        if (plan && Bien(respuestas, ajustes + 1)) pe->planeada = true;  // the plan's answer follows the settings'
        // A statement that failed is the one whose answer is the server's
        // error; those after it come back skipped, not run.
        const std::optional<std::size_t> fallida = PrimeraFallida(respuestas);
        if (fallida && *fallida < commit) {
            // Before the savepoint there is none to go back to: the
            // transaction can only be rolled back.
            if (*fallida < ajustes) ComprobarNombrada(respuestas[*fallida], antes[*fallida].nombre);
            if (*fallida < sentencia || !volverSiFalla) Comprobar(respuestas[*fallida]);
            ComandoSimple("ROLLBACK TO SAVEPOINT con_confirmar; RELEASE SAVEPOINT con_confirmar");
            return std::nullopt;
        }
        // Not sent, or cut off: the transaction is not known to be open.
        if (!enviado || respuestas.size() != esperadas)
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible, QString::fromUtf8(PQerrorMessage(pg_)).trimmed());
        Comprobar(respuestas[commit]);
        // What followed the COMMIT ran after it landed: its own error (its
        // answer came) undoes nothing, and is not reported.
        return LeerRespuesta(respuestas[sentencia], pe);
    }

    // Several statements in one pipeline, inside the caller's transaction.
    std::optional<std::vector<Registros>> ConsultarEnUnViajeMotor(const std::vector<Sentencia>& sentencias) override {
        if (PQtransactionStatus(Pg()) != PQTRANS_INTRANS) return std::nullopt;
        return EnTubería(sentencias);
    }

    // Outside a transaction the pipeline's statements run in one implicit
    // transaction that ends at its sync, failed or not.
    std::optional<std::vector<Registros>> LeerEnUnViajeMotor(const std::vector<Sentencia>& sentencias) override {
        const PGTransactionStatusType estado = PQtransactionStatus(Pg());
        if (estado != PQTRANS_INTRANS && estado != PQTRANS_IDLE) return std::nullopt;
        return EnTubería(sentencias);
    }

    std::optional<std::vector<Registros>> EnTubería(const std::vector<Sentencia>& sentencias) {
        Lote lote(*this);
        PrepararLote(sentencias, lote);
        if (PQenterPipelineMode(pg_) != 1) return std::nullopt;
        bool enviado = true;
        for (std::size_t i = 0; i < sentencias.size() && enviado; ++i)
            enviado = EnviarEnTubería(*lote.preparadas[i], *lote.valores[i]);
        enviado = enviado && PQpipelineSync(pg_) == 1;
        ++viajes_;
        Respuestas respuestas;
        LeerTubería(respuestas);
        if (const std::optional<std::size_t> fallida = PrimeraFallida(respuestas))
            ComprobarNombrada(respuestas[*fallida], sentencias[*fallida].nombre);
        if (!enviado || respuestas.size() != sentencias.size())
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible, QString::fromUtf8(PQerrorMessage(pg_)).trimmed());
        std::vector<Registros> r;
        r.reserve(sentencias.size());
        for (std::size_t i = 0; i < sentencias.size(); ++i) r.push_back(LeerRespuesta(respuestas[i], lote.preparadas[i]));
        return r;
    }

    // The savepoint, the statement and the release in one pipeline, the
    // savepoint's commands prepared once. A failed statement skips the
    // release: the transaction goes back to the savepoint (a second trip, on
    // a failure only) and the statement's error is thrown.
    std::optional<Registros> ConsultarConPuntoMotor(const QString& sql, const Valores& valores) override {
        if (PQtransactionStatus(Pg()) != PQTRANS_INTRANS) return std::nullopt;
        ValoresPg v(sql, valores);
        Envío e(*this);
        Preparar(sql, v, e);
        const QString textoPunto = QStringLiteral("SAVEPOINT con_punto"),
                      textoLiberar = QStringLiteral("RELEASE SAVEPOINT con_punto");
        ValoresPg vPunto(textoPunto, {}), vLiberar(textoLiberar, {});
        Envío ePunto(*this), eLiberar(*this);
        Preparar(textoPunto, vPunto, ePunto);
        Preparar(textoLiberar, vLiberar, eLiberar);
        if (PQenterPipelineMode(pg_) != 1) return std::nullopt;
        const bool enviado = EnviarEnTubería(ePunto, vPunto) && EnviarEnTubería(e, v) && EnviarEnTubería(eLiberar, vLiberar) &&
                             PQpipelineSync(pg_) == 1;
        ++viajes_;
        Respuestas respuestas;
        LeerTubería(respuestas);
        auto bien = [&](std::size_t i) {
            if (i >= respuestas.size()) return false;
            const ExecStatusType t = PQresultStatus(respuestas[i]);
            return t == PGRES_COMMAND_OK || t == PGRES_TUPLES_OK;
        };
        if (!enviado || respuestas.size() != 3)
            throw ErrorBaseDatos(CategoríaError::ServidorInaccesible, QString::fromUtf8(PQerrorMessage(pg_)).trimmed());
        if (!bien(0)) Comprobar(respuestas[0]);  // no savepoint: the transaction can only be rolled back
        if (!bien(1)) {
            PGresult* error = respuestas[1];
            respuestas[1] = nullptr;
            Resultado r{error};
            ComandoSimple("ROLLBACK TO SAVEPOINT con_punto; RELEASE SAVEPOINT con_punto");
            Comprobar(r.r);
        }
        Comprobar(respuestas[2]);
        return LeerRespuesta(respuestas[1], e.Preparada());
    }

    // A transaction that the server ended already (a COMMIT sent with its
    // last statement and refused) has nothing to roll back.
    void TerminarMotor(bool confirmar) override {
        if (!confirmar && pg_ && PQtransactionStatus(pg_) == PQTRANS_IDLE) return;
        Conexión::TerminarMotor(confirmar);
    }

    void ComenzarMotor() override {
        EjecutarMotor(sesiónSóloLectura_ ? QString::fromLatin1(kComenzarEscritura) : QStringLiteral("BEGIN"), {});
    }

private:
    PGconn* Pg() {
        if (!pg_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión está cerrada"));
        return pg_;
    }

    void ComandoSimple(const char* sql) {
        ++viajes_;
        Resultado r{PQexec(Pg(), sql)};
        Comprobar(r.r);
    }

    void VolverALecturaEscritura() {
        if (!sesiónSóloLectura_ || enSóloLectura_) return;
        ComandoSimple("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE");
        sesiónSóloLectura_ = false;
    }

    // Lets go of every prepared statement (after a schema change).
    void Olvidar() { caché_.Vaciar(); }

    // Deallocates the statements let go of, in one round trip, outside a
    // transaction only: a failure there must not abort the caller's work.
    void LiberarPendientes() {
        if (porLiberar_.empty() || PQtransactionStatus(pg_) != PQTRANS_IDLE) return;
        QByteArray sql;
        for (const QByteArray& n : porLiberar_) sql += "DEALLOCATE " + n + ';';
        porLiberar_.clear();
        ++viajes_;
        Resultado r{PQexec(pg_, sql.constData())};  // a failure here costs nothing but server memory
    }

    // A statement sent: its result, and the prepared statement that goes back to
    // the cache when the answer has been read.
    struct Envío {
        explicit Envío(ConexiónPostgreSQL& c) : c(c) {}
        ~Envío() {
            PQclear(r);
            if (entrada) c.caché_.Devolver(entrada);
            else if (propia) c.porLiberar_.push_back(propia->nombre);
        }
        Envío(const Envío&) = delete;
        Envío& operator=(const Envío&) = delete;
        // The statement the answer came from (nullptr for one sent without preparing).
        PreparadaPg* Preparada() { return entrada ? &entrada->valor : propia ? &*propia : nullptr; }
        ConexiónPostgreSQL& c;
        PGresult* r = nullptr;
        CachéSentencias<PreparadaPg>::Entrada* entrada = nullptr;
        std::optional<PreparadaPg> propia;  // prepared for this call alone: its text runs further out
    };

    // Whether a statement sent outside a transaction is a SELECT, which runs in
    // the mode the session is in.
    static bool EsSelect(const QString& sql) {
        const QStringView t = QStringView(sql).trimmed();
        const QLatin1String select("SELECT");
        return t.startsWith(select, Qt::CaseInsensitive) &&
               (t.size() == select.size() || !(t[select.size()].isLetterOrNumber() || t[select.size()] == u'_'));
    }

    // A statement's values as libpq takes them, and the key its prepared
    // statement is kept under.
    struct ValoresPg {
        ValoresPg(const QString& sql, const Valores& valores)
            : n(int(valores.size())), buffers(valores.size()), punteros(valores.size(), nullptr),
              largos(valores.size(), 0), formatos(valores.size(), 0), tipos(valores.size(), 0), clave(sql) {
            for (std::size_t i = 0; i < valores.size(); ++i) {
                const Valor& v = valores[i];
                if (v.EsNulo() || v.EsVacío()) continue;
                if (v.tipo() == Valor::Tipo::Binario) {
                    buffers[i] = v.Binario();
                    formatos[i] = 1;
                    tipos[i] = OidBytea;
                    // A statement prepared for a binary value is another statement.
                    clave += QStringLiteral("\x01%1").arg(i);
                } else {
                    buffers[i] = v.TextoInvariante().toUtf8();
                }
                punteros[i] = buffers[i].constData();
                largos[i] = int(buffers[i].size());
            }
        }
        int n;
        std::vector<QByteArray> buffers;
        std::vector<const char*> punteros;
        std::vector<int> largos, formatos;
        std::vector<Oid> tipos;
        QString clave;
    };

    // Sends a prepared statement into the pipeline the caller opened.
    bool EnviarEnTubería(Envío& envío, const ValoresPg& valores) { return EnviarEnTubería(*envío.Preparada(), valores); }
    bool EnviarEnTubería(const PreparadaPg& p, const ValoresPg& valores) {
        return PQsendQueryPrepared(pg_, p.nombre.constData(), valores.n, valores.punteros.data(), valores.largos.data(),
                                   valores.formatos.data(), 0) == 1;
    }

    // Statements to send together, each prepared once: a text that comes
    // twice is sent twice under one name.
    struct Lote {
        explicit Lote(ConexiónPostgreSQL& c) : c(c) {}
        ConexiónPostgreSQL& c;
        std::vector<std::unique_ptr<ValoresPg>> valores;
        std::vector<std::unique_ptr<Envío>> envíos;
        std::vector<PreparadaPg*> preparadas;  // one for each statement
    };
    // A statement refused as it is prepared throws its error headed by its name.
    void PrepararLote(const std::vector<Sentencia>& sentencias, Lote& lote) {
        for (const Sentencia& s : sentencias) {
            lote.valores.push_back(std::make_unique<ValoresPg>(s.sql, s.valores));
            const ValoresPg& v = *lote.valores.back();
            PreparadaPg* igual = nullptr;
            for (std::size_t j = 0; j + 1 < lote.valores.size() && !igual; ++j)
                if (lote.valores[j]->clave == v.clave) igual = lote.preparadas[j];
            if (!igual) {
                lote.envíos.push_back(std::make_unique<Envío>(*this));
                try {
                    Preparar(s.sql, *lote.valores.back(), *lote.envíos.back());
                } catch (const ErrorBaseDatos& e) {
                    if (s.nombre.isEmpty()) throw;
                    throw ErrorBaseDatos(e.Categoría(), s.nombre + QStringLiteral(": ") + e.Mensaje());
                }
                igual = lote.envíos.back()->Preparada();
            }
            lote.preparadas.push_back(igual);
        }
    }

    // A pipeline's answers in order, one for each statement sent, up to the
    // sync; freed with it.
    struct Respuestas : std::vector<PGresult*> {
        Respuestas() = default;
        Respuestas(const Respuestas&) = delete;
        Respuestas& operator=(const Respuestas&) = delete;
        ~Respuestas() {
            for (PGresult* r : *this) PQclear(r);
        }
    };

    // Reads the answers of the pipeline up to its sync and leaves pipeline mode.
    void LeerTubería(Respuestas& respuestas) {
        for (int vacíos = 0; vacíos < 2 && PQstatus(pg_) == CONNECTION_OK;) {
            PGresult* r = PQgetResult(pg_);
            if (!r) {
                ++vacíos;
                continue;
            }
            vacíos = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            respuestas.push_back(r);
        }
        PQexitPipelineMode(pg_);
    }

    // Takes the statement's prepared form from the cache, preparing it (one
    // round trip) when it is not kept.
    void Preparar(const QString& sql, ValoresPg& v, Envío& envío) {
        envío.entrada = caché_.Tomar(v.clave);
        if (envío.entrada) return;
        PreparadaPg nueva;
        nueva.nombre = "orbelia_" + QByteArray::number(++preparadas_);
        // PQprepare sends one statement: a second one after ";" is refused by the server.
        ++viajes_;
        Resultado r{PQprepare(pg_, nueva.nombre.constData(), MarcadoresPostgreSQL(sql).toUtf8().constData(), v.n,
                              v.tipos.data())};
        Comprobar(r.r);
        envío.entrada = caché_.Guardar(v.clave, nueva);
        if (!envío.entrada) envío.propia = std::move(nueva);
    }

    PGresult* EjecutarPreparada(Envío& envío, const ValoresPg& v) {
        return PQexecPrepared(pg_, envío.Preparada()->nombre.constData(), v.n, v.punteros.data(), v.largos.data(),
                              v.formatos.data(), 0);
    }

    void Enviar(const QString& sql, const Valores& valores, Envío& envío) {
        Pg();
        const bool fueraDeTransacción = PQtransactionStatus(pg_) == PQTRANS_IDLE;
        if (fueraDeTransacción && sesiónSóloLectura_ && !EsSelect(sql) && sql != QLatin1String(kComenzarEscritura))
            VolverALecturaEscritura();
        LiberarPendientes();
        ValoresPg v(sql, valores);
        if (CambiaEsquema(sql)) {
            VolverALecturaEscritura();
            Olvidar();
            ++viajes_;
            envío.r = PQexecParams(pg_, MarcadoresPostgreSQL(sql).toUtf8().constData(), v.n, v.tipos.data(),
                                v.punteros.data(), v.largos.data(), v.formatos.data(), 0);
            return;
        }
        for (int intento = 0;; ++intento) {
            Preparar(sql, v, envío);
            ++viajes_;
            PGresult* r = EjecutarPreparada(envío, v);
            // A SELECT refused as a write in the session left read-only:
            // outside a transaction it changed nothing, and it runs again
            // read-write.
            if (fueraDeTransacción && sesiónSóloLectura_ && !enSóloLectura_ && EscrituraRechazada(r)) {
                PQclear(r);
                VolverALecturaEscritura();
                ++viajes_;
                r = EjecutarPreparada(envío, v);
            }
            // A table changed by another connection changes what a kept statement
            // answers; outside a transaction it is prepared again once.
            if (intento == 0 && PlanCaducado(r) && PQtransactionStatus(pg_) == PQTRANS_IDLE) {
                PQclear(r);
                if (envío.entrada) caché_.Descartar(envío.entrada);
                else porLiberar_.push_back(envío.propia->nombre);
                envío.entrada = nullptr;
                envío.propia.reset();
                continue;
            }
            envío.r = r;
            return;
        }
    }

    static bool EscrituraRechazada(const PGresult* r) {
        if (!r || PQresultStatus(r) != PGRES_FATAL_ERROR) return false;
        const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return estado && QByteArray(estado) == "25006";  // read_only_sql_transaction
    }

    static bool PlanCaducado(const PGresult* r) {
        if (!r || PQresultStatus(r) != PGRES_FATAL_ERROR) return false;
        const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return estado && QByteArray(estado) == "0A000";
    }

    static bool Bien(const std::vector<PGresult*>& respuestas, std::size_t i) {
        if (i >= respuestas.size()) return false;
        const ExecStatusType t = PQresultStatus(respuestas[i]);
        return t == PGRES_COMMAND_OK || t == PGRES_TUPLES_OK;
    }

    // The statement of a pipeline that the server refused: the first answer
    // that is an error (the ones after it come back skipped, not run).
    static std::optional<std::size_t> PrimeraFallida(const std::vector<PGresult*>& respuestas) {
        for (std::size_t i = 0; i < respuestas.size(); ++i)
            if (PQresultStatus(respuestas[i]) == PGRES_FATAL_ERROR) return i;
        return std::nullopt;
    }

    // Comprobar, the error headed by the statement's name when it has one.
    void ComprobarNombrada(PGresult* r, const QString& nombre) {
        if (nombre.isEmpty()) Comprobar(r);
        try {
            Comprobar(r);
        } catch (const ErrorBaseDatos& e) {
            throw ErrorBaseDatos(e.Categoría(), nombre + QStringLiteral(": ") + e.Mensaje());
        }
    }

    void Comprobar(PGresult* r) {
        ExecStatusType e = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK || e == PGRES_EMPTY_QUERY) return;
        const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        QString m = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg_)).trimmed();
        if (m.isEmpty()) m = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
        CategoríaError cat = CategoríaDe(estado);
        if (PQstatus(pg_) != CONNECTION_OK) cat = CategoríaError::ServidorInaccesible;
        else if (r && estado && QByteArray(estado) == "23505") LanzarValorRepetido(r);
        throw ErrorBaseDatos(cat, m);
    }

    // A unique index's refusal: the table, and the columns and values from the
    // detail "Key (a, b)=(1, X) already exists." (read by its parentheses, so
    // that a server speaking another language is read alike). Values are
    // split at ", " only where that gives one per column; the last column
    // takes whatever follows the ones before it.
    [[noreturn]] static void LanzarValorRepetido(const PGresult* r) {
        const QString tabla = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_TABLE_NAME));
        const QString índice = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME));
        const QString detalle = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
        QStringList columnas, valores;
        const qsizetype igual = detalle.indexOf(QLatin1String(")=("));
        const qsizetype abre = igual > 0 ? detalle.indexOf(u'(') : -1;
        const qsizetype cierra = detalle.lastIndexOf(u')');
        if (abre >= 0 && abre < igual && cierra > igual + 2) {
            // A name that is not plain lower-case ASCII comes quoted ("código").
            for (QString c : detalle.mid(abre + 1, igual - abre - 1).split(u',')) {
                c = c.trimmed();
                if (c.size() >= 2 && c.startsWith(u'"') && c.endsWith(u'"'))
                    c = c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                columnas << c;
            }
            const QString texto = detalle.mid(igual + 3, cierra - igual - 3);
            const QStringList partes = texto.split(QStringLiteral(", "));
            if (partes.size() == columnas.size()) {
                valores = partes;
            } else if (partes.size() > columnas.size() && !columnas.isEmpty()) {
                valores = partes.mid(0, columnas.size() - 1);
                valores << partes.mid(columnas.size() - 1).join(QStringLiteral(", "));
            }
        }
        throw ErrorValorRepetido(tabla, columnas, valores, índice);
    }

    QString baseDatos_;
    PGconn* pg_ = nullptr;
    std::vector<QByteArray> porLiberar_;
    CachéSentencias<PreparadaPg> caché_{kSentenciasEnCachéPg,
                                        [this](PreparadaPg& p) { porLiberar_.push_back(p.nombre); }};
    long long preparadas_ = 0;
    long long viajes_ = 0;
    bool sesiónSóloLectura_ = false, enSóloLectura_ = false;
};

}  // namespace

long long ViajesAlServidor(const Conexión& c) {
    const auto* pg = dynamic_cast<const ConexiónPostgreSQL*>(&c);
    return pg ? pg->Viajes() : 0;
}

std::shared_ptr<Conexión> AbrirPostgreSQL(const DatosConexión& datos) {
    return std::make_shared<ConexiónPostgreSQL>(datos);
}

}  // namespace plataforma

// The PostgreSQL engine: the shared server for several workstations, through libpq.
#include "plataforma/conexion.h"

#include <libpq-fe.h>

namespace plataforma {

namespace {

// Type ids of the PostgreSQL catalogue that the engine reads specially.
enum : Oid {
    OidBool = 16, OidBytea = 17, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidOid = 26, OidFloat4 = 700,
    OidFloat8 = 701, OidNumeric = 1700, OidDate = 1082, OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184,
};

struct Resultado {
    PGresult* r = nullptr;
    ~Resultado() { PQclear(r); }
};

CategoríaError CategoríaDe(const char* sqlstate) {
    QByteArray s(sqlstate ? sqlstate : "");
    if (s.startsWith("08") || s == "57P01" || s == "57P03") return CategoríaError::ServidorInaccesible;
    if (s.startsWith("28")) return CategoríaError::IngresoRechazado;
    if (s.startsWith("42") || s.startsWith("22") || s.startsWith("23") || s.startsWith("P0") || s.startsWith("2B"))
        return CategoríaError::SentenciaRechazada;
    return CategoríaError::Otro;
}

Valor LeerValor(const PGresult* r, int fila, int col, Oid tipo) {
    if (PQgetisnull(r, fila, col)) return Valor::Nulo();
    const char* p = PQgetvalue(r, fila, col);
    int n = PQgetlength(r, fila, col);
    switch (tipo) {
    case OidInt2:
    case OidInt4:
    case OidInt8:
    case OidOid: return Valor(QByteArray(p, n).toLongLong());
    case OidBool: return Valor(static_cast<long long>(p[0] == 't' ? 1 : 0));
    case OidFloat4:
    case OidFloat8: return Valor(QByteArray(p, n).toDouble());
    case OidNumeric: {
        auto d = Decimal::Leer(QString::fromLatin1(p, n));
        if (d) return Valor(*d);
        return Valor(QByteArray(p, n).toDouble());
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
        return Valor(datos);
    }
    default: return Valor(QString::fromUtf8(p, n));
    }
}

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
        if (pg_) PQfinish(pg_);
    }

    Motor motor() const override { return Motor::PostgreSQL; }
    bool Abierta() const override { return pg_ && PQstatus(pg_) == CONNECTION_OK; }
    QString NombreBaseDatos() const override { return baseDatos_; }

    void EjecutarGuion(const QString& guion) override {
        Resultado r{PQexec(Pg(), guion.toUtf8().constData())};
        Comprobar(r.r);
    }

protected:
    Registros ConsultarMotor(const QString& sql, const Valores& valores) override {
        Resultado r{Enviar(sql, valores)};
        Comprobar(r.r);
        int columnas = PQnfields(r.r), filas = PQntuples(r.r);
        QStringList nombres;
        std::vector<Oid> tipos;
        for (int i = 0; i < columnas; ++i) {
            nombres << NombreCanónico(QString::fromUtf8(PQfname(r.r, i)));
            tipos.push_back(PQftype(r.r, i));
        }
        std::vector<Valores> datos;
        datos.reserve(std::size_t(filas));
        for (int f = 0; f < filas; ++f) {
            Valores fila;
            fila.reserve(std::size_t(columnas));
            for (int c = 0; c < columnas; ++c) fila.push_back(LeerValor(r.r, f, c, tipos[std::size_t(c)]));
            datos.push_back(std::move(fila));
        }
        return Registros(std::move(nombres), std::move(datos));
    }

    long long EjecutarMotor(const QString& sql, const Valores& valores) override {
        Resultado r{Enviar(sql, valores)};
        Comprobar(r.r);
        return QByteArray(PQcmdTuples(r.r)).toLongLong();
    }

private:
    PGconn* Pg() {
        if (!pg_) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La conexión está cerrada"));
        return pg_;
    }

    PGresult* Enviar(const QString& sql, const Valores& valores) {
        QByteArray texto = MarcadoresPostgreSQL(sql).toUtf8();
        std::vector<QByteArray> buffers(valores.size());
        std::vector<const char*> punteros(valores.size(), nullptr);
        std::vector<int> largos(valores.size(), 0), formatos(valores.size(), 0);
        std::vector<Oid> tipos(valores.size(), 0);
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const Valor& v = valores[i];
            if (v.EsNulo() || v.EsVacío()) continue;
            if (v.tipo() == Valor::Tipo::Binario) {
                buffers[i] = v.Binario();
                formatos[i] = 1;
                tipos[i] = OidBytea;
            } else {
                buffers[i] = v.TextoInvariante().toUtf8();
            }
            punteros[i] = buffers[i].constData();
            largos[i] = int(buffers[i].size());
        }
        // PQexecParams sends one statement: a second one after ";" is refused by the server.
        return PQexecParams(Pg(), texto.constData(), int(valores.size()), tipos.data(), punteros.data(), largos.data(),
                            formatos.data(), 0);
    }

    void Comprobar(PGresult* r) {
        ExecStatusType e = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK || e == PGRES_EMPTY_QUERY) return;
        const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        QString m = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg_)).trimmed();
        if (m.isEmpty()) m = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
        CategoríaError cat = CategoríaDe(estado);
        if (PQstatus(pg_) != CONNECTION_OK) cat = CategoríaError::ServidorInaccesible;
        throw ErrorBaseDatos(cat, m);
    }

    QString baseDatos_;
    PGconn* pg_ = nullptr;
};

}  // namespace

std::shared_ptr<Conexión> AbrirPostgreSQL(const DatosConexión& datos) {
    return std::make_shared<ConexiónPostgreSQL>(datos);
}

}  // namespace plataforma

#include "plataforma/procedimientos.h"

#include "plataforma/textos_recordados.h"

#include <QHash>
#include <QReadWriteLock>

#include <atomic>

namespace plataforma {

namespace {
QReadWriteLock g_lock;
// Changes at every registration: what a thread remembers of the table is valid
// while it holds the same value.
std::atomic<quint64> g_generación{0};
QHash<QString, Procedimiento>& Tabla() {
    static QHash<QString, Procedimiento> tabla;
    return tabla;
}
std::vector<FunciónSQL>& Funciones() {
    static std::vector<FunciónSQL> funciones;
    return funciones;
}

QString Clave(const QString& nombre) {
    QString n = nombre.trimmed();
    if (n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) n = n.mid(4);
    return n.toCaseFolded();
}

bool EsLetraNombre(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

[[noreturn]] void Ilegible(const QString& sql) {
    throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                         QStringLiteral("Sintaxis incorrecta en la llamada al procedimiento: %1").arg(sql.left(200)));
}

// Reads one literal argument at position i: a quoted text (doubled quotes kept as
// one), a number, NULL, or a "?" that takes the next bound value.
Valor LeerArgumento(const QString& sql, int& i, const Valores& valores, std::size_t& siguiente) {
    const int n = sql.size();
    if (i < n && (sql[i] == u'N' || sql[i] == u'n') && i + 1 < n && sql[i + 1] == u'\'') ++i;
    if (i < n && sql[i] == u'\'') {
        QString texto;
        ++i;
        for (;;) {
            if (i >= n) Ilegible(sql);
            if (sql[i] == u'\'') {
                if (i + 1 < n && sql[i + 1] == u'\'') {
                    texto += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            texto += sql[i++];
        }
        return Valor(texto);
    }
    if (i < n && sql[i] == u'[') {  // a bracketed name, as in "sp_columns [Productos]"
        int fin = sql.indexOf(u']', i);
        if (fin < 0) Ilegible(sql);
        QString nombre = sql.mid(i + 1, fin - i - 1);
        i = fin + 1;
        return Valor(nombre);
    }
    if (i < n && sql[i] == u'?') {
        ++i;
        if (siguiente >= valores.size()) Ilegible(sql);
        return valores[siguiente++];
    }
    int inicio = i;
    while (i < n && sql[i] != u',' && !sql[i].isSpace() && sql[i] != u';') ++i;
    QString palabra = sql.mid(inicio, i - inicio);
    if (palabra.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Valor::Nulo();
    bool ok = false;
    long long entero = palabra.toLongLong(&ok);
    if (ok) return Valor(entero);
    if (auto d = Decimal::Leer(palabra); d && !palabra.contains(u',')) return Valor(*d);
    Ilegible(sql);
}

// True when the text starts with a statement of SQL's own (SELECT, WITH, INSERT,
// UPDATE, DELETE): such a text is no call, and is told apart without copying
// its first word or folding its case.
bool EsPalabraDeSQL(QStringView texto) {
    static constexpr const char* kPalabras[] = {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"};
    for (const char* palabra : kPalabras) {
        qsizetype k = 0;
        for (; palabra[k] != 0; ++k) {
            if (k >= texto.size()) break;
            char16_t c = texto[k].unicode();
            if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
            if (c != char16_t(palabra[k])) break;
        }
        if (palabra[k] == 0 && (k == texto.size() || !EsLetraNombre(texto[k]))) return true;
    }
    return false;
}

void SaltarBlancos(const QString& sql, int& i) {
    while (i < sql.size() && sql[i].isSpace()) ++i;
}
}  // namespace

void RegistrarProcedimiento(const QString& nombre, const QStringList& parámetros, FunciónProcedimiento cuerpo,
                            bool sóloLectura, FunciónConsulta consulta) {
    QWriteLocker l(&g_lock);
    Tabla().insert(Clave(nombre), Procedimiento{nombre, parámetros, std::move(cuerpo), sóloLectura, std::move(consulta)});
    ++g_generación;
}

const Procedimiento* BuscarProcedimiento(const QString& nombre) {
    // The same names come again and again (every query names its procedure, or
    // starts with a word that names none): each thread remembers what the last
    // names it looked up gave, so that a repeated name costs one look-up and no
    // folding of its case.
    struct Recordados {
        quint64 generación = ~quint64(0);
        TextosRecordados<const Procedimiento*> nombres;
    };
    thread_local Recordados recordados;
    const quint64 generación = g_generación.load(std::memory_order_acquire);
    if (recordados.generación != generación) {
        recordados.nombres.Vaciar();
        recordados.generación = generación;
    } else if (const Procedimiento* const* p = recordados.nombres.Buscar(nombre)) {
        return *p;
    }
    const Procedimiento* p = nullptr;
    {
        QReadLocker l(&g_lock);
        auto it = Tabla().constFind(Clave(nombre));
        if (it != Tabla().constEnd()) p = &it.value();
    }
    return recordados.nombres.Guardar(nombre, p);
}

std::optional<LlamadaProcedimiento> ReconocerLlamada(const QString& sql, const Valores& valores) {
    int i = 0;
    const int n = sql.size();
    SaltarBlancos(sql, i);
    if (EsPalabraDeSQL(QStringView(sql).mid(i))) return std::nullopt;
    auto palabra = [&]() {
        int inicio = i;
        while (i < n && EsLetraNombre(sql[i])) ++i;
        return sql.mid(inicio, i - inicio);
    };
    QString primera = palabra();
    if (primera.isEmpty()) return std::nullopt;
    if (primera.compare(QLatin1String("EXEC"), Qt::CaseInsensitive) == 0 ||
        primera.compare(QLatin1String("EXECUTE"), Qt::CaseInsensitive) == 0) {
        SaltarBlancos(sql, i);
        primera = palabra();
    }
    const Procedimiento* p = BuscarProcedimiento(primera);
    if (!p) return std::nullopt;
    if (i < n && !sql[i].isSpace() && sql[i] != u';') return std::nullopt;

    LlamadaProcedimiento llamada;
    llamada.procedimiento = p;
    std::size_t siguiente = 0;
    int posición = 0;
    SaltarBlancos(sql, i);
    while (i < n && sql[i] != u';') {
        QString nombre;
        if (sql[i] == u'@') {
            ++i;
            nombre = palabra();
            SaltarBlancos(sql, i);
            if (i >= n || sql[i] != u'=') Ilegible(sql);
            ++i;
            SaltarBlancos(sql, i);
        } else {
            if (posición >= p->parámetros.size()) Ilegible(sql);
            nombre = p->parámetros[posición];
        }
        ++posición;
        llamada.parámetros.push_back({nombre, LeerArgumento(sql, i, valores, siguiente)});
        SaltarBlancos(sql, i);
        if (i < n && sql[i] == u',') {
            ++i;
            SaltarBlancos(sql, i);
        } else {
            break;
        }
    }
    SaltarBlancos(sql, i);
    while (i < n && (sql[i] == u';' || sql[i].isSpace())) ++i;
    if (i < n) Ilegible(sql);  // a second statement after the call is not run
    return llamada;
}

Valor ValorParámetro(const Parámetros& p, const QString& nombre, const Valor& defecto) {
    auto sinArroba = [](const QString& n) { return n.startsWith(u'@') ? QStringView(n).mid(1) : QStringView(n); };
    const QStringView buscado = sinArroba(nombre);
    for (const Parámetro& x : p) {
        const QStringView n = sinArroba(x.nombre);
        // The same spelling is told by a plain comparison; only another one needs case folding.
        if (n.size() == buscado.size() && (n == buscado || n.compare(buscado, Qt::CaseInsensitive) == 0))
            return x.valor;
    }
    return defecto;
}

void RegistrarFunciónEscalar(const QString& nombre, int argumentos, FunciónEscalar cuerpo) {
    QWriteLocker l(&g_lock);
    for (FunciónSQL& f : Funciones())
        if (f.nombre.compare(nombre, Qt::CaseInsensitive) == 0 && f.argumentos == argumentos) {
            f.cuerpo = std::move(cuerpo);
            return;
        }
    Funciones().push_back({nombre, argumentos, std::move(cuerpo)});
}

const std::vector<FunciónSQL>& FuncionesEscalares() {
    QReadLocker l(&g_lock);
    return Funciones();
}

}  // namespace plataforma

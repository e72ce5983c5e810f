#include "basedatos/consultas.h"

#include "basedatos/esquema.h"
#include "plataforma/procedimientos.h"
#include "plataforma/textos_recordados.h"

#include <map>

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Motor;
using plataforma::Parámetros;
using plataforma::Registros;
using plataforma::ResultadoProcedimiento;
using plataforma::Valor;
using plataforma::Valores;

// ---------------------------------------------------------------------------
// Reading a query text.

namespace {

struct Palabra {
    QString texto;  // upper case
    int profundidad;
};

bool EsLetraPalabra(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Splits the text into words and statement ends, skipping quoted texts, quoted
// names and comments. A ";" is given as the word ";". `equilibrada` tells
// whether every parenthesis closes one opened before it and all are closed.
std::vector<Palabra> Palabras(const QString& sql, bool& equilibrada) {
    std::vector<Palabra> r;
    equilibrada = true;
    const int n = sql.size();
    int profundidad = 0;
    int i = 0;
    auto saltarHasta = [&](QChar cierre, bool dobladoEscapa, bool barraEscapa) {
        ++i;
        while (i < n) {
            if (barraEscapa && sql[i] == u'\\') {
                i += 2;
                continue;
            }
            if (sql[i] == cierre) {
                if (dobladoEscapa && i + 1 < n && sql[i + 1] == cierre) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int anidados = 1;  // PostgreSQL nests block comments
            i += 2;
            while (i < n && anidados > 0) {
                if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
                    ++anidados;
                    i += 2;
                } else if (sql[i] == u'*' && i + 1 < n && sql[i + 1] == u'/') {
                    --anidados;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (c == u'\'') {
            bool barra = i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e') && (i < 2 || !EsLetraPalabra(sql[i - 2]));
            saltarHasta(u'\'', true, barra);
        } else if (c == u'"') {
            saltarHasta(u'"', true, false);
        } else if (c == u'`') {
            saltarHasta(u'`', true, false);
        } else if (c == u'[') {
            saltarHasta(u']', false, false);
        } else if (c == u'$' && (i == 0 || !EsLetraPalabra(sql[i - 1]))) {
            // A dollar-quoted text: $etiqueta$ ... $etiqueta$.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            if (j < n && sql[j] == u'$') {
                QString etiqueta = sql.mid(i, j - i + 1);
                int fin = sql.indexOf(etiqueta, j + 1);
                i = fin < 0 ? n : fin + int(etiqueta.size());
            } else {
                i = j;
            }
        } else if (c == u'(') {
            ++profundidad;
            ++i;
        } else if (c == u')') {
            if (--profundidad < 0) equilibrada = false;
            ++i;
        } else if (c == u';') {
            r.push_back({QStringLiteral(";"), profundidad});
            ++i;
        } else if (EsLetraPalabra(c)) {
            int inicio = i;
            while (i < n && EsLetraPalabra(sql[i])) ++i;
            r.push_back({sql.mid(inicio, i - inicio).toUpper(), profundidad});
        } else {
            ++i;
        }
    }
    if (profundidad != 0) equilibrada = false;
    return r;
}

bool EsSentencia(const QString& p) {
    static const QStringList sentencias{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                        QStringLiteral("DELETE"), QStringLiteral("MERGE"),  QStringLiteral("VALUES"),
                                        QStringLiteral("TABLE")};
    return sentencias.contains(p);
}

}  // namespace

namespace {
ClaseConsulta Clasificar(const QString& sql);
}  // namespace

ClaseConsulta ClasificarConsulta(const QString& sql) {
    // The same texts come again and again (every look-up of a screen): each
    // thread keeps what it found for the last texts it read.
    thread_local plataforma::TextosRecordados<ClaseConsulta> recordadas;
    if (const ClaseConsulta* clase = recordadas.Buscar(sql)) return *clase;
    return recordadas.Guardar(sql, Clasificar(sql));
}

namespace {
ClaseConsulta Clasificar(const QString& sql) {
    bool equilibrada = true;
    std::vector<Palabra> palabras = Palabras(sql, equilibrada);
    std::size_t fin = 0;
    while (fin < palabras.size() && palabras[fin].texto != u';') ++fin;
    for (std::size_t k = fin; k < palabras.size(); ++k)
        if (palabras[k].texto != u';') return ClaseConsulta::VariasSentencias;
    if (fin == 0) return ClaseConsulta::Vacía;
    // With parentheses that do not pair the words are not where they seem.
    if (!equilibrada) return ClaseConsulta::NoEsSelect;

    const Palabra& primera = palabras[0];
    if (primera.texto == QLatin1String("SELECT")) return ClaseConsulta::Select;
    if (primera.texto != QLatin1String("WITH")) return ClaseConsulta::NoEsSelect;
    // After WITH come the named queries, each "name AS (query)"; a named query
    // that changes data makes the whole statement a change. The first statement
    // word at WITH's own depth is the statement itself.
    const int d = primera.profundidad;
    for (std::size_t k = 1; k < fin; ++k) {
        const Palabra& p = palabras[k];
        if (p.profundidad == d && p.texto == QLatin1String("AS")) {
            std::size_t j = k + 1;
            while (j < fin && palabras[j].profundidad == d &&
                   (palabras[j].texto == QLatin1String("NOT") || palabras[j].texto == QLatin1String("MATERIALIZED")))
                ++j;
            if (j < fin && palabras[j].profundidad == d + 1 && EsSentencia(palabras[j].texto) &&
                palabras[j].texto != QLatin1String("SELECT") && palabras[j].texto != QLatin1String("VALUES"))
                return ClaseConsulta::NoEsSelect;
        }
        if (p.profundidad == d && EsSentencia(p.texto))
            return p.texto == QLatin1String("SELECT") ? ClaseConsulta::Select : ClaseConsulta::NoEsSelect;
    }
    return ClaseConsulta::NoEsSelect;
}
}  // namespace

// ---------------------------------------------------------------------------
// Types as sp_columns reports them.

namespace {

struct FilaTipo {
    TipoCatálogo tipo;
    Valor precisión, largo, escala;
};

FilaTipo TipoDefinido(TipoDato t) {
    const Valor nulo = Valor::Nulo();
    switch (t) {
    case TipoDato::Id: return {{4, QStringLiteral("int identity")}, 10, 4, 0};
    case TipoDato::Clave:
    case TipoDato::Entero: return {{4, QStringLiteral("int")}, 10, 4, 0};
    case TipoDato::Dinero: return {{3, QStringLiteral("money")}, 19, 21, 4};
    case TipoDato::Decimal: return {{3, QStringLiteral("decimal")}, 19, 21, 4};
    case TipoDato::DecimalFino: return {{3, QStringLiteral("decimal")}, 19, 21, 8};
    case TipoDato::Real: return {{6, QStringLiteral("float")}, 15, 8, nulo};
    case TipoDato::Texto:
    case TipoDato::TextoExacto: return {{12, QStringLiteral("varchar")}, nulo, nulo, nulo};
    case TipoDato::Fecha: return {{11, QStringLiteral("date")}, 10, 6, nulo};
    case TipoDato::FechaHora: return {{11, QStringLiteral("datetime")}, 23, 16, 3};
    case TipoDato::Interruptor: return {{5, QStringLiteral("smallint")}, 5, 2, 0};
    case TipoDato::Binario: return {{-4, QStringLiteral("image")}, nulo, nulo, nulo};
    }
    return {{12, QStringLiteral("varchar")}, nulo, nulo, nulo};
}

}  // namespace

TipoCatálogo TipoCatálogoMotor(Motor motor, const QString& tipoDeclarado) {
    const QString t = tipoDeclarado.trimmed().toLower();
    if (motor == Motor::PostgreSQL) {
        static const std::map<QString, TipoCatálogo> tipos{
            {QStringLiteral("int2"), {5, QStringLiteral("smallint")}},
            {QStringLiteral("int4"), {4, QStringLiteral("int")}},
            {QStringLiteral("int8"), {-5, QStringLiteral("bigint")}},
            {QStringLiteral("numeric"), {3, QStringLiteral("decimal")}},
            {QStringLiteral("float4"), {7, QStringLiteral("real")}},
            {QStringLiteral("float8"), {6, QStringLiteral("float")}},
            {QStringLiteral("bool"), {-7, QStringLiteral("bit")}},
            {QStringLiteral("date"), {11, QStringLiteral("date")}},
            {QStringLiteral("timestamp"), {11, QStringLiteral("datetime")}},
            {QStringLiteral("timestamptz"), {11, QStringLiteral("datetime")}},
            {QStringLiteral("bytea"), {-4, QStringLiteral("image")}},
        };
        auto it = tipos.find(t);
        return it != tipos.end() ? it->second : TipoCatálogo{12, QStringLiteral("varchar")};
    }
    // SQLite: the affinity rules of its declared types.
    if (t.contains(QLatin1String("int"))) return {4, QStringLiteral("int")};
    if (t.contains(QLatin1String("numeric")) || t.contains(QLatin1String("decimal"))) return {3, QStringLiteral("decimal")};
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub")))
        return {6, QStringLiteral("float")};
    if (t.contains(QLatin1String("datetime")) || t.contains(QLatin1String("timestamp")))
        return {11, QStringLiteral("datetime")};
    if (t.startsWith(QLatin1String("date"))) return {11, QStringLiteral("date")};
    if (t.contains(QLatin1String("blob"))) return {-4, QStringLiteral("image")};
    return {12, QStringLiteral("varchar")};
}

// ---------------------------------------------------------------------------
// The procedures.

namespace {

const QStringList kColumnasSpColumns{QStringLiteral("TABLE_NAME"),  QStringLiteral("COLUMN_NAME"),
                                     QStringLiteral("DATA_TYPE"),   QStringLiteral("TYPE_NAME"),
                                     QStringLiteral("PRECISION"),   QStringLiteral("LENGTH"),
                                     QStringLiteral("SCALE"),       QStringLiteral("NULLABLE"),
                                     QStringLiteral("ORDINAL_POSITION")};

[[noreturn]] void Rechazar(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::SentenciaRechazada, mensaje); }

// The table name as callers write it: "[Productos]", "dbo.Productos".
QString NombreObjeto(QString n) {
    n = n.trimmed();
    if (n.startsWith(u'[') && n.endsWith(u']')) n = n.mid(1, n.size() - 2).trimmed();
    if (n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) n = n.mid(4);
    if (n.startsWith(u'[') && n.endsWith(u']')) n = n.mid(1, n.size() - 2).trimmed();
    return n;
}

std::vector<Valores> ColumnasDeCatálogo(Conexión& c, const QString& objeto) {
    std::vector<Valores> filas;
    if (c.motor() == Motor::SQLite) {
        Registros r = c.Consultar(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"),
                                  {objeto});
        for (int posición = 1; !r.Fin(); r.MoverSiguiente(), ++posición) {
            TipoCatálogo t = TipoCatálogoMotor(Motor::SQLite, r.Campo(1).TextoInvariante());
            bool nulo = r.Campo(2).Entero() == 0 && r.Campo(3).Entero() == 0;
            filas.push_back({objeto, r.Campo(0).TextoInvariante(), t.código, t.nombre, Valor::Nulo(), Valor::Nulo(),
                             Valor::Nulo(), nulo ? 1 : 0, posición});
        }
    } else {
        Registros r = c.Consultar(QStringLiteral("SELECT column_name, udt_name, is_nullable, numeric_precision, numeric_scale "
                                                 "FROM information_schema.columns "
                                                 "WHERE table_schema = current_schema() AND table_name = ? "
                                                 "ORDER BY ordinal_position"),
                                  {PlegarNombre(objeto)});
        for (int posición = 1; !r.Fin(); r.MoverSiguiente(), ++posición) {
            TipoCatálogo t = TipoCatálogoMotor(Motor::PostgreSQL, r.Campo(1).TextoInvariante());
            bool nulo = r.Campo(2).TextoInvariante() == QLatin1String("YES");
            filas.push_back({objeto, plataforma::NombreCanónico(r.Campo(0).TextoInvariante()), t.código, t.nombre,
                             r.Campo(3), Valor::Nulo(), r.Campo(4), nulo ? 1 : 0, posición});
        }
    }
    return filas;
}

ResultadoProcedimiento sp_columns(Conexión& c, const Parámetros& p) {
    const QString objeto = NombreObjeto(plataforma::ValorParámetro(p, QStringLiteral("table_name")).TextoInvariante());
    const QString columna = plataforma::ValorParámetro(p, QStringLiteral("column_name")).TextoInvariante().trimmed();
    std::vector<Valores> filas;
    if (!objeto.isEmpty()) {
        if (const Tabla* t = EsquemaEmpresa().BuscarTabla(objeto)) {
            int posición = 1;
            for (const Columna& col : t->columnas) {
                FilaTipo f = TipoDefinido(col.tipo);
                bool clave = col.tipo == TipoDato::Id || col.tipo == TipoDato::Clave;
                filas.push_back({t->nombre, col.nombre, f.tipo.código, f.tipo.nombre, f.precisión, f.largo, f.escala,
                                 clave ? 0 : 1, posición++});
            }
        } else if (ExisteVista(c, objeto) || ExisteTabla(c, objeto)) {
            filas = ColumnasDeCatálogo(c, objeto);
        }
    }
    if (!columna.isEmpty())
        std::erase_if(filas, [&](const Valores& f) { return f[1].TextoInvariante().compare(columna, Qt::CaseInsensitive) != 0; });
    ResultadoProcedimiento r;
    r.registros = Registros(kColumnasSpColumns, std::move(filas));
    return r;
}

// The number of a positional parameter's name ("p1", "@P2", ...); -1 for any other name.
int NúmeroPosicional(const QString& nombre) {
    int i = nombre.startsWith(u'@') ? 1 : 0;
    if (i >= nombre.size() || (nombre[i] != u'p' && nombre[i] != u'P')) return -1;
    ++i;
    if (i >= nombre.size() || nombre.size() - i > 9) return -1;
    int número = 0;
    for (int k = i; k < nombre.size(); ++k) {
        const char16_t c = nombre[k].unicode();
        if (c < u'0' || c > u'9') return -1;
        número = número * 10 + (c - u'0');
    }
    return número;
}

// The values of the caller's "?" marks: parameters p1, p2, ... in order.
Valores ValoresPosicionales(const Parámetros& p) {
    // Callers name them in order, p1, p2, ...: then they are taken as they come.
    Valores valores;
    valores.reserve(p.size());
    bool enOrden = true;
    for (const plataforma::Parámetro& x : p) {
        const int número = NúmeroPosicional(x.nombre);
        if (número < 0) continue;
        if (número != int(valores.size()) + 1) {
            enOrden = false;
            break;
        }
        valores.push_back(x.valor);
    }
    if (enOrden) return valores;
    std::map<int, Valor> porNúmero;
    for (const plataforma::Parámetro& x : p)
        if (const int número = NúmeroPosicional(x.nombre); número >= 0) porNúmero[número] = x.valor;
    valores.clear();
    int esperado = 1;
    for (const auto& [número, valor] : porNúmero) {
        if (número != esperado) Rechazar(QStringLiteral("Falta el valor p%1 de la consulta").arg(esperado));
        valores.push_back(valor);
        ++esperado;
    }
    return valores;
}

// Catalogue procedures a query text may call.
bool EsDeCatálogo(const QString& procedimiento) {
    return procedimiento.compare(QLatin1String("sp_columns"), Qt::CaseInsensitive) == 0;
}

// The query of "ConsultarDatos": its text and the values of its "?" marks.
Registros ConsultarTexto(Conexión& c, const QString& texto, const Valores& valores) {
    if (auto llamada = plataforma::ReconocerLlamada(texto, valores)) {
        if (!EsDeCatálogo(llamada->procedimiento->nombre))
            Rechazar(QStringLiteral("La consulta sólo puede llamar al procedimiento de catálogo sp_columns, no a %1")
                         .arg(llamada->procedimiento->nombre));
        return c.LlamarProcedimiento(llamada->procedimiento->nombre, llamada->parámetros).registros;
    }

    switch (ClasificarConsulta(texto)) {
    case ClaseConsulta::Select: break;
    case ClaseConsulta::Vacía: Rechazar(QStringLiteral("La consulta está vacía"));
    case ClaseConsulta::VariasSentencias:
        Rechazar(QStringLiteral("La consulta tiene más de una sentencia; sólo se admite una sentencia SELECT"));
    case ClaseConsulta::NoEsSelect:
        Rechazar(QStringLiteral("Sólo se admiten consultas SELECT: %1").arg(texto.simplified().left(80)));
    }
    // The text says SELECT, but a function it calls may write: the engine refuses that.
    return c.ConsultarSóloLectura(texto, valores);
}

ResultadoProcedimiento ConsultarDatos(Conexión& c, const Parámetros& p) {
    ResultadoProcedimiento resultado;
    resultado.registros = ConsultarTexto(c, plataforma::ValorParámetro(p, QStringLiteral("Prueba")).TextoInvariante(),
                                         ValoresPosicionales(p));
    return resultado;
}

}  // namespace

void RegistrarProcedimientosConsulta() {
    plataforma::RegistrarProcedimiento(QStringLiteral("ConsultarDatos"), {QStringLiteral("Prueba")}, &ConsultarDatos,
                                       /*sóloLectura=*/true, &ConsultarTexto);
    plataforma::RegistrarProcedimiento(QStringLiteral("sp_columns"),
                                       {QStringLiteral("table_name"), QStringLiteral("table_owner"),
                                        QStringLiteral("table_qualifier"), QStringLiteral("column_name")},
                                       &sp_columns, /*sóloLectura=*/true);
    for (const QString& n : kColumnasSpColumns) plataforma::RegistrarNombreCanónico(n);
}

}  // namespace basedatos

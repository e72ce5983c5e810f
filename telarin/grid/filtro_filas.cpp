/*
 * Filters and sorts rows held in memory, returning row positions instead of moving the rows. A
 * format code fixes a kind (text, number, date or time), and the typed filter values and the row
 * values are both read into that kind before they are compared. Preparar turns title filters into
 * conditions and LeerOrden turns a sort text into keys; each refuses its whole input at the first
 * part it cannot use. FilasVisibles takes both results, keeps the rows that Cumple accepts and
 * sorts them through integers worked out beforehand, which must order exactly as CompararValores
 * does.
 */
#include "telarin/grid/filtro_filas.h"

#include "plataforma/decimal.h"
#include "telarin/formato/catalogo.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace telarin {

using plataforma::Decimal;
using plataforma::Valor;

// The export type of the format decides the kind. Any answer other than "1", "2" or "3" falls back
// to text, so an unfamiliar code still filters and sorts, only as text.
ClaseValor ClaseDeFormato(int formato) {
    const QString t = TipoExportaciónFormato(formato);
    if (t == QLatin1String("1")) return ClaseValor::Número;
    if (t == QLatin1String("2")) return ClaseValor::Fecha;
    if (t == QLatin1String("3")) return ClaseValor::Hora;
    return ClaseValor::Texto;
}

namespace {

// The kind a value carries itself, for a field no column shows.
ClaseValor ClaseDeValor(const Valor& v) {
    // Dates with and without a time share one kind, so a later comparison looks at the day alone.
    // NULL and the remaining types end as text.
    switch (v.tipo()) {
    case Valor::Tipo::Entero:
    case Valor::Tipo::Decimal:
    case Valor::Tipo::Real: return ClaseValor::Número;
    case Valor::Tipo::Fecha:
    case Valor::Tipo::FechaHora: return ClaseValor::Fecha;
    case Valor::Tipo::Hora: return ClaseValor::Hora;
    default: return ClaseValor::Texto;
    }
}

std::optional<Decimal> NúmeroDe(const Valor& v) {
    if (v.EsNúmero()) return v.Decimal();
    if (v.tipo() != Valor::Tipo::Texto) return std::nullopt;
    // Text is trimmed again after the "$" is removed, because "$ 15" would otherwise reach
    // Decimal::Leer with a leading space.
    QString t = v.Texto().trimmed();
    t.remove(u'$');
    return Decimal::Leer(t.trimmed());
}

std::optional<QDate> FechaDe(const Valor& v) {
    // The time of day is dropped here: 08:00 and 17:00 of one day compare equal, and an "=" filter
    // on that day matches both.
    if (v.tipo() == Valor::Tipo::Fecha || v.tipo() == Valor::Tipo::FechaHora) return v.Fecha();
    if (v.tipo() != Valor::Tipo::Texto) return std::nullopt;
    const QString t = v.Texto().trimmed();
    // ISO is tried first on ten characters, so "2024-03-05 10:20" reads as 2024-03-05. Failing
    // that, the part before the first space is read day first: "5/3/2024 10:20" gives 5 March.
    QDate f = QDate::fromString(t.left(10), Qt::ISODate);
    if (!f.isValid()) f = QDate::fromString(t.section(u' ', 0, 0), QStringLiteral("d/M/yyyy"));
    return f.isValid() ? std::optional<QDate>(f) : std::nullopt;
}

std::optional<QTime> HoraDe(const Valor& v) {
    if (v.tipo() == Valor::Tipo::FechaHora) return v.FechaHora().time();
    if (v.tipo() != Valor::Tipo::Texto && v.tipo() != Valor::Tipo::Hora) return std::nullopt;
    const QString t = v.TextoInvariante().trimmed();
    // QTime::fromString needs the whole text to fit the format, so "7:05" fails the first form and
    // is read by the second.
    for (const char* forma : {"H:mm:ss", "H:mm"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(forma));
        if (h.isValid()) return h;
    }
    return std::nullopt;
}

// The value of a row in the kind; none when it is NULL or does not read.
std::optional<Valor> ValorEnClase(const Valor& v, ClaseValor clase) {
    // This one test makes NULL and empty values meet no condition in Cumple and rank lowest in
    // CompararValores; both rely on getting none here.
    if (v.EsNulo() || v.EsVacío()) return std::nullopt;
    switch (clase) {
    case ClaseValor::Número:
        if (auto n = NúmeroDe(v)) return Valor(*n);
        return std::nullopt;
    case ClaseValor::Fecha:
        if (auto f = FechaDe(v)) return Valor(*f);
        return std::nullopt;
    case ClaseValor::Hora:
        if (auto h = HoraDe(v)) return Valor(*h);
        return std::nullopt;
    case ClaseValor::Texto: return Valor(v.Texto());
    }
    return std::nullopt;
}

template <typename T>
int Signo(const T& a, const T& b) {
    // Only "<" is used, so the type needs no other operator; neither side being less counts as
    // equal.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Both already in the kind.
int CompararEnClase(const Valor& a, const Valor& b, ClaseValor clase) {
    switch (clase) {
    case ClaseValor::Número: return Signo(a.Decimal(), b.Decimal());
    case ClaseValor::Fecha: return Signo(a.Fecha(), b.Fecha());
    // Times are compared through their invariant text, which is right only while that text sorts
    // in the same order as the times do. The ranking in FilasVisibles depends on the same
    // property.
    case ClaseValor::Hora: return Signo(a.TextoInvariante(), b.TextoInvariante());
    case ClaseValor::Texto: {
        const int c = a.Texto().compare(b.Texto(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

// Turns a three-way result into the answer for an operator: with c = -1, "<", "<=" and "<>" hold.
// An operator not listed here matches nothing.
bool Compara(int c, const QString& op) {
    if (op == QLatin1String("=")) return c == 0;
    if (op == QLatin1String("<>")) return c != 0;
    if (op == QLatin1String(">")) return c > 0;
    if (op == QLatin1String(">=")) return c >= 0;
    if (op == QLatin1String("<")) return c < 0;
    if (op == QLatin1String("<=")) return c <= 0;
    return false;
}

}  // namespace

// Typed text is read more strictly than a row's text: a date must be day/month/year, while FechaDe
// also takes ISO. Text is kept as typed, spaces included, and empty text is a valid text value but
// no number, date or time.
std::optional<Valor> LeerValorTecleado(const QString& texto, ClaseValor clase) {
    switch (clase) {
    case ClaseValor::Texto: return Valor(texto);
    case ClaseValor::Número: {
        QString t = texto.trimmed();
        t.remove(u'$');
        if (auto n = Decimal::Leer(t.trimmed())) return Valor(*n);
        return std::nullopt;
    }
    case ClaseValor::Fecha: {
        const QDate f = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
        if (f.isValid()) return Valor(f);
        return std::nullopt;
    }
    case ClaseValor::Hora:
        if (auto h = HoraDe(Valor(texto))) return Valor(*h);
        return std::nullopt;
    }
    return std::nullopt;
}

int CompararValores(const Valor& a, const Valor& b, ClaseValor clase) {
    const auto x = ValorEnClase(a, clase), y = ValorEnClase(b, clase);
    // With one side missing, the side that has a value is the greater; two missing values are
    // equal. This keeps the order consistent for sorting.
    if (!x || !y) return x ? 1 : (y ? -1 : 0);
    return CompararEnClase(*x, *y, clase);
}

std::optional<FiltroFilas> FiltroFilas::Preparar(const std::vector<FiltroColumna>& filtros, const QStringList& campos,
                                                 const FormatoDeCampo& formatoDe, QString* error) {
    // Every refusal goes through here, so the caller gets none and never a filter with some
    // conditions left out. `error` may be null.
    auto rechazo = [error](const QString& motivo) {
        if (error) *error = motivo;
        return std::optional<FiltroFilas>();
    };
    FiltroFilas r;
    for (const FiltroColumna& f : filtros) {
        if (!f.Activo()) continue;
        Condición c;
        // The search stops at the first name that matches, so of two fields differing only in case
        // the earlier one is used.
        for (int i = 0; i < campos.size() && c.campo < 0; ++i)
            if (campos[i].compare(f.campo, Qt::CaseInsensitive) == 0) c.campo = i;
        if (c.campo < 0) return rechazo(QStringLiteral("El campo %1 no existe").arg(f.campo));
        const int formato = formatoDe ? formatoDe(f.campo) : -1;
        // A field without a format code is filtered as text, even if its values are numbers.
        // Sorting differs: there FilasVisibles looks at the values themselves.
        c.clase = formato >= 0 ? ClaseDeFormato(formato) : ClaseValor::Texto;
        // A range needs two values and the other forms one; values beyond that number are ignored.
        const std::size_t necesarios = f.forma == FiltroColumna::Forma::Rango ? 2 : 1;
        if (f.valores.size() < necesarios) return rechazo(QStringLiteral("Filtro incompleto en %1").arg(f.campo));
        if (f.forma == FiltroColumna::Forma::Rango) {
            // The empty operator is the mark by which Cumple recognises a range, so no other form
            // may leave it empty.
            c.operador.clear();
        } else {
            c.operador = f.forma == FiltroColumna::Forma::Comparación ? f.operador : QStringLiteral("=");
            if (!OperadoresFiltro().contains(c.operador))
                return rechazo(QStringLiteral("Operador no valido: %1").arg(c.operador));
        }
        for (std::size_t i = 0; i < necesarios; ++i) {
            const Valor& v = f.valores[i];
            // A value that is already a number goes into a number column directly, without a trip
            // through text. Everything else is read as if typed.
            const auto leído = v.EsNúmero() && c.clase == ClaseValor::Número ? std::optional<Valor>(Valor(v.Decimal()))
                                                                            : LeerValorTecleado(v.Texto(), c.clase);
            if (!leído) return rechazo(QStringLiteral("Valor no valido para %1: %2").arg(f.campo, v.Texto()));
            c.valores.push_back(*leído);
        }
        r.condiciones_.push_back(std::move(c));
    }
    return r;
}

// All conditions must hold, so a filter without conditions accepts every row. A missing value
// fails its condition whatever the operator, "<>" included.
bool FiltroFilas::Cumple(plataforma::FilaRegistros fila) const {
    for (const Condición& c : condiciones_) {
        if (std::size_t(c.campo) >= fila.size()) return false;
        const auto v = ValorEnClase(fila[std::size_t(c.campo)], c.clase);
        if (!v) return false;
        if (c.operador.isEmpty()) {
            // Both ends of a range are excluded: with 10 and 20, the value 11 passes but 10 and 20
            // do not.
            if (!(CompararEnClase(*v, c.valores[0], c.clase) > 0 && CompararEnClase(*v, c.valores[1], c.clase) < 0))
                return false;
        } else if (!Compara(CompararEnClase(*v, c.valores[0], c.clase), c.operador)) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<ClaveOrden>> LeerOrden(const QString& texto, const QStringList& campos,
                                                 const FormatoDeCampo& formatoDe) {
    std::vector<ClaveOrden> claves;
    // No sort text is a valid request with no keys, which callers can tell apart from none, the
    // answer to a text that was refused.
    if (texto.trimmed().isEmpty()) return claves;
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    for (const QString& parte : texto.split(u',')) {
        const QStringList palabras = parte.trimmed().split(blancos, Qt::SkipEmptyParts);
        // An empty part refuses the text too, so "Nombre,,Fecha" and a trailing comma give none.
        // So does a third word, as in "Nombre DESC x".
        if (palabras.isEmpty() || palabras.size() > 2) return std::nullopt;
        ClaveOrden k;
        for (int i = 0; i < campos.size() && k.campo < 0; ++i)
            if (campos[i].compare(palabras[0], Qt::CaseInsensitive) == 0) k.campo = i;
        if (k.campo < 0) return std::nullopt;
        if (palabras.size() == 2) {
            if (palabras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) k.descendente = true;
            else if (palabras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0) return std::nullopt;
        }
        const int formato = formatoDe ? formatoDe(campos[k.campo]) : -1;
        k.claseDeColumna = formato >= 0;
        if (k.claseDeColumna) k.clase = ClaseDeFormato(formato);
        claves.push_back(k);
    }
    return claves;
}

// Each key's `campo` must be a valid index in every row, as LeerOrden gives it for the same field
// names; it is not checked here.
std::vector<int> FilasVisibles(const plataforma::Registros& filas, const FiltroFilas& filtro,
                               const std::vector<ClaveOrden>& orden) {
    std::vector<int> r;
    const auto& todas = filas.Filas();
    // Positions are gathered in ascending order, which is what lets the stable sort below keep the
    // original order of equal rows.
    for (std::size_t i = 0; i < todas.size(); ++i)
        if (filtro.Cumple(todas[i])) r.push_back(int(i));
    if (orden.empty()) return r;
    // A field no column shows takes the kind of its first value.
    std::vector<ClaveOrden> claves = orden;
    for (ClaveOrden& k : claves) {
        if (k.claseDeColumna) continue;
        // The search covers all rows, not just the visible ones, so changing the filter does not
        // change the kind a column is sorted by. If no row has a value, the key keeps the kind it
        // came with.
        for (const auto& f : todas) {
            const Valor& v = f[std::size_t(k.campo)];
            if (v.EsNulo() || v.EsVacío()) continue;
            k.clase = ClaseDeValor(v);
            break;
        }
    }
    // Each key is read once per row into a number that orders as
    // CompararValores does: a value that does not read in the kind sorts first,
    // numbers by their exact amount, dates by day, texts (and times) by their
    // rank among the distinct texts of the rows. The sort then compares numbers only.
    struct Llave {
        // False for a value that is missing or does not read; the comparison below looks at this
        // before it looks at `n`.
        bool hay = false;
        std::int64_t n = 0;
    };
    const std::size_t n = r.size();
    std::vector<std::vector<Llave>> llaves(claves.size());
    for (auto& ll : llaves) ll.resize(n);
    for (std::size_t ki = 0; ki < claves.size(); ++ki) {
        const ClaveOrden& k = claves[ki];
        std::vector<Llave>& ll = llaves[ki];
        if (k.clase == ClaseValor::Número || k.clase == ClaseValor::Fecha) {
            for (std::size_t i = 0; i < n; ++i) {
                const Valor& v = todas[std::size_t(r[i])][std::size_t(k.campo)];
                if (v.EsNulo() || v.EsVacío()) continue;
                if (k.clase == ClaseValor::Número) {
                    if (const auto d = NúmeroDe(v)) ll[i] = {true, d->Unidades()};
                } else if (const auto f = FechaDe(v)) {
                    ll[i] = {true, f->toJulianDay()};
                }
            }
            continue;
        }
        // Texts and times: the distinct texts are ranked once.
        QHash<QString, int> distintos;
        // For each visible row, the number of its text in `distintos`, or -1 when it has none.
        std::vector<int> cuál(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            const Valor& v = todas[std::size_t(r[i])][std::size_t(k.campo)];
            if (v.EsNulo() || v.EsVacío()) continue;
            QString t;
            if (k.clase == ClaseValor::Texto) {
                t = v.Texto();
            } else if (const auto h = HoraDe(v)) {
                t = Valor(*h).TextoInvariante();
            } else {
                continue;
            }
            auto it = distintos.constFind(t);
            // The size before the insertion becomes the text's number, so numbers run from 0
            // without gaps and `lista` can be filled by index.
            if (it == distintos.constEnd()) it = distintos.insert(t, int(distintos.size()));
            cuál[i] = *it;
        }
        std::vector<QString> lista(std::size_t(distintos.size()));
        for (auto it = distintos.cbegin(); it != distintos.cend(); ++it) lista[std::size_t(it.value())] = it.key();
        std::vector<int> posición(lista.size());
        for (std::size_t j = 0; j < posición.size(); ++j) posición[j] = int(j);
        const bool texto = k.clase == ClaseValor::Texto;
        auto comparar = [&](const QString& a, const QString& b) {
            // Must agree with CompararEnClase: text without regard to case, times by plain text
            // order.
            return texto ? a.compare(b, Qt::CaseInsensitive) : (a < b ? -1 : (b < a ? 1 : 0));
        };
        std::sort(posición.begin(), posición.end(),
                  [&](int a, int b) { return comparar(lista[std::size_t(a)], lista[std::size_t(b)]) < 0; });
        std::vector<std::int64_t> rango(lista.size());
        std::int64_t actual = 0;
        for (std::size_t j = 0; j < posición.size(); ++j) {
            // The rank grows only where neighbours differ. "ana", "Ana" and "Beto" are three
            // distinct texts but get ranks 0, 0 and 1, so the first two tie and the next key
            // decides.
            if (j > 0 && comparar(lista[std::size_t(posición[j - 1])], lista[std::size_t(posición[j])]) != 0) ++actual;
            rango[std::size_t(posición[j])] = actual;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (cuál[i] >= 0) ll[i] = {true, rango[std::size_t(cuál[i])]};
    }
    std::vector<int> orden_(n);
    for (std::size_t i = 0; i < n; ++i) orden_[i] = int(i);
    // Sorts indexes into `r`, since the keys in `llaves` are stored by that index and not by row
    // position.
    std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) {
        for (std::size_t ki = 0; ki < claves.size(); ++ki) {
            const Llave& x = llaves[ki][std::size_t(a)];
            const Llave& y = llaves[ki][std::size_t(b)];
            const int c = x.hay != y.hay ? (x.hay ? 1 : -1) : (x.n < y.n ? -1 : (y.n < x.n ? 1 : 0));
            // The first key that differs decides. Descending order reverses missing values as
            // well, so they come last there.
            if (c != 0) return claves[ki].descendente ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<int> ordenadas(n);
    // Translates the sorted indexes back into row positions.
    for (std::size_t i = 0; i < n; ++i) ordenadas[i] = r[std::size_t(orden_[i])];
    r = std::move(ordenadas);
    return r;
}

}  // namespace telarin

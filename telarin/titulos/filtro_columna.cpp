/*
 * Builds the filter of one column from user input and renders it in two ways. The static makers
 * fill the column, operator, values and form; the form then decides what the parameterised
 * condition and the caption text look like. Values never enter the condition, which carries a "?"
 * for each, so their order in the list must match the order of the marks. The joining function
 * keeps that order across several columns.
 */
#include "telarin/titulos/filtro_columna.h"

#include "telarin/formato/numeros.h"

#include <QStringList>

namespace telarin {

using plataforma::Valor;

namespace {
// A bound of a comparison: a number when it reads as one, else the text.
Valor ValorComparado(const QString& texto) {
    if (const auto n = LeerNúmero(texto)) return Valor(*n);
    return Valor(texto);
}
}  // namespace

const QStringList& OperadoresFiltro() {
    // Comparar takes the first operator that matches, so the two-character ones must come first:
    // with ">" ahead of ">=", the answer ">=150" would leave "=150" as its value.
    static const QStringList ops{QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                 QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<")};
    return ops;
}

QString FiltroColumna::Condición() const {
    switch (forma) {
    case Forma::Ninguna: return QString();
    case Forma::Rango: return campo + QStringLiteral(" > ? AND ") + campo + QStringLiteral(" < ?");
    // Serves the three forms that hold a single value and an operator.
    default: return campo + u' ' + operador + QStringLiteral(" ?");
    }
}

QString FiltroColumna::Texto() const {
    // A missing value reads as empty text, since the public members let a caller build a range
    // with fewer than two values.
    const auto v = [this](std::size_t i) { return i < valores.size() ? valores[i].Texto() : QString(); };
    switch (forma) {
    case Forma::Ninguna: return QStringLiteral("*");
    case Forma::Comillas: return campo + QStringLiteral("='") + v(0) + u'\'';
    case Forma::Comparación: return campo + textoComparación_;
    case Forma::Rango: return campo + u'>' + v(0) + QStringLiteral(" and ") + campo + u'<' + v(1);
    case Forma::Estado: return campo + u'=' + v(0);
    }
    return QString();
}

FiltroColumna FiltroColumna::Igual(const QString& campo, const QString& valor) {
    FiltroColumna f;
    f.campo = campo;
    f.operador = QStringLiteral("=");
    f.valores = {Valor(valor)};
    f.forma = Forma::Comillas;
    return f;
}

FiltroColumna FiltroColumna::Comparar(const QString& campo, const QString& comparación) {
    FiltroColumna f;
    f.campo = campo;
    f.forma = Forma::Comparación;
    f.textoComparación_ = comparación;
    // Equality stands unless the loop finds an operator. ">=150" matches at once and leaves "150".
    f.operador = QStringLiteral("=");
    QString valor = comparación;
    for (const QString& op : OperadoresFiltro()) {
        if (comparación.startsWith(op)) {
            f.operador = op;
            valor = comparación.mid(op.size());
            break;
        }
    }
    f.valores = {ValorComparado(valor)};
    return f;
}

FiltroColumna FiltroColumna::Entre(const QString& campo, const QString& desde, const QString& hasta) {
    FiltroColumna f;
    f.campo = campo;
    f.forma = Forma::Rango;
    f.valores = {ValorComparado(desde), ValorComparado(hasta)};
    return f;
}

FiltroColumna FiltroColumna::EstadoDocumento(const QString& campo, const QString& estado) {
    FiltroColumna f;
    f.campo = campo;
    f.operador = QStringLiteral("=");
    bool número = false;
    const long long n = estado.toLongLong(&número);
    // A whole number such as "2" is bound as a number; other text is bound unchanged.
    f.valores = {número ? Valor(n) : Valor(estado)};
    f.forma = Forma::Estado;
    return f;
}

CondiciónFiltros UnirFiltros(const std::vector<FiltroColumna>& filtros) {
    CondiciónFiltros r;
    for (const FiltroColumna& f : filtros) {
        // An inactive filter has no usable condition and would leave a dangling " AND ".
        if (!f.Activo()) continue;
        if (!r.sql.isEmpty()) r.sql += QStringLiteral(" AND ");
        r.sql += f.Condición();
        // Appended in the same pass as the marks: Año equal to 2024 and Total between 10 and 20
        // give "Año = ? AND Total > ? AND Total < ?" with 2024, 10, 20.
        r.valores.insert(r.valores.end(), f.valores.begin(), f.valores.end());
    }
    return r;
}

}  // namespace telarin

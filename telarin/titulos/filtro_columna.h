#pragma once
// The filter a column title cell sets on its column, kept in parts: the
// column, an operator from a fixed set and the values, which a grid binds as
// parameters, so that nothing a user typed or picked can change the statement.
// The text form ("Año='2024'", "Total>10 and Total<20") is built from the
// parts for captions and saved layouts; it is never run.
#include "plataforma/valor.h"

#include <QString>
#include <vector>

namespace telarin {

struct FiltroColumna {
    enum class Forma {
        Ninguna,      // no filter
        Comillas,     // campo='v'
        Comparación,  // campo followed by the operator and the value as typed (Total>=150)
        Rango,        // campo>a and campo<b
        Estado,       // campo=n, unquoted
    };

    QString campo;
    QString operador;           // "=", "<>", ">", ">=", "<" or "<="; empty for a range
    plataforma::Valores valores;  // one value, two for a range
    Forma forma = Forma::Ninguna;

    bool Activo() const { return forma != Forma::Ninguna && !campo.isEmpty(); }
    // The condition with "?" for each value: "Total >= ?", "Total > ? AND Total < ?".
    QString Condición() const;
    // The text form; "*" when there is no filter.
    QString Texto() const;

    // campo='v'.
    static FiltroColumna Igual(const QString& campo, const QString& valor);
    // campo followed by a comparison as the column filter answers it (">=150");
    // an answer without an operator of the set compares for equality.
    static FiltroColumna Comparar(const QString& campo, const QString& comparación);
    // campo>a and campo<b, strict bounds.
    static FiltroColumna Entre(const QString& campo, const QString& desde, const QString& hasta);
    // campo=n for a document state.
    static FiltroColumna EstadoDocumento(const QString& campo, const QString& estado);

    friend bool operator==(const FiltroColumna&, const FiltroColumna&) = default;

private:
    QString textoComparación_;  // the comparison as the user gave it, for the text form
};

// The conditions of several columns joined with " AND ", skipping the columns
// without a filter, and their values in order.
struct CondiciónFiltros {
    QString sql;
    plataforma::Valores valores;
};
CondiciónFiltros UnirFiltros(const std::vector<FiltroColumna>& filtros);

// The operators of the set, longest first where one begins another.
const QStringList& OperadoresFiltro();

}  // namespace telarin

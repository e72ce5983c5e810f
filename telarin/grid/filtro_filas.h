#pragma once
// Filtering and sorting the rows of a browse grid in memory. A filter is the
// title cells' conditions (filtro_columna.h): a column of the rows, an operator
// from the fixed set and the typed values. Each value is read by the kind of its
// column's format code (numbers with either decimal mark, dates day/month/year,
// times, text), so that "1500,5" and "1500.5" are one number and "%" or "_" are
// plain characters. The same typed values are what a database is given bound.
// Text compares without regard to case, as the database does; a NULL, or a
// value that does not read in the column's kind, meets no condition and sorts
// first.
#include "plataforma/registros.h"
#include "plataforma/valor.h"
#include "telarin/titulos/filtro_columna.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace telarin {

enum class ClaseValor { Texto, Número, Fecha, Hora };

// The kind of the values a format code shows.
ClaseValor ClaseDeFormato(int formato);

// Typed text read as a value of the kind; none when it does not read
// ("31/02/2024" as a date, "12abc" as a number).
std::optional<plataforma::Valor> LeerValorTecleado(const QString& texto, ClaseValor clase);

// -1, 0 or 1; a NULL or unreadable value comes before every other.
int CompararValores(const plataforma::Valor& a, const plataforma::Valor& b, ClaseValor clase);

// The format code of the column that shows a field; -1 when no column does.
using FormatoDeCampo = std::function<int(const QString& campo)>;

class FiltroFilas {
public:
    struct Condición {
        int campo = -1;
        ClaseValor clase = ClaseValor::Texto;
        QString operador;  // empty for a range
        plataforma::Valores valores;
    };

    // The filters that are active, against the rows' field names. A field the
    // rows lack, an operator outside the set or a value that does not read in
    // its column's kind is refused: none, with the reason in `error`.
    static std::optional<FiltroFilas> Preparar(const std::vector<FiltroColumna>& filtros, const QStringList& campos,
                                               const FormatoDeCampo& formatoDe, QString* error = nullptr);

    bool Cumple(plataforma::FilaRegistros fila) const;
    bool Vacío() const { return condiciones_.empty(); }
    const std::vector<Condición>& Condiciones() const { return condiciones_; }

private:
    std::vector<Condición> condiciones_;
};

struct ClaveOrden {
    int campo = -1;
    bool descendente = false;
    ClaseValor clase = ClaseValor::Texto;
    bool claseDeColumna = false;  // false: no column shows the field; the values' own kind is used
};

// Reads a sort text "Campo [ASC|DESC], ..." against the rows' field names
// (without regard to case). Empty text: no keys. A name the rows lack or any
// other word refuses the whole text: none.
std::optional<std::vector<ClaveOrden>> LeerOrden(const QString& texto, const QStringList& campos,
                                                 const FormatoDeCampo& formatoDe);

// The positions of the rows that meet the filter, in the order of the keys
// (rows that compare equal keep their order).
std::vector<int> FilasVisibles(const plataforma::Registros& filas, const FiltroFilas& filtro,
                               const std::vector<ClaveOrden>& orden);

}  // namespace telarin

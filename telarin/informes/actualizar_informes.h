#pragma once
// The grouped report view: a report definition (configuracion_campos.h) and a
// set of rows fill a report grid with one detail row per record, a total row
// after each group of records that agree on the "Agrupar" columns, optionally
// an outer level of totals on the first grouping column (SWInfGrupo 1), and a
// closing "Total General". A group whose totals fail the definition's filters
// is dropped with its detail rows and left out of every total.
//
// Records are sorted by every report column, ascending, and grouped by the
// same key, compared without regard to case. Sums and averages are exact
// decimals; "Promedio" shows the sum divided by the count. "Mayor" and "Menor"
// compare numbers as amounts, dates as dates and texts without regard to case,
// and give the value itself (a date stays a date). A filter that cannot be tested (empty value, or a value that is no
// number for ">", ">=", "<", "<=" and "<>") is ignored.
#include "plataforma/decimal.h"
#include "plataforma/registros.h"
#include "telarin/informes/configuracion_campos.h"
#include "telarin/informes/grid_informe.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <memory>
#include <vector>

class QWidget;

namespace telarin {

// The running totals of one list (a group, an outer group or the whole report):
// one field per report column.
class InformeBásicoTotales {
public:
    explicit InformeBásicoTotales(std::size_t columnas = 0) : campos_(columnas) {}
    bool Vacía() const { return registros_ == 0; }
    long long Registros() const { return registros_; }
    // Adds one record's values (raw texts and readings as numbers), by each
    // column's function.
    void Agregar(const std::vector<FunciónInforme>& funciones, const std::vector<plataforma::Valor>& valores);
    // Adds another list's totals (a shown group into its outer group and the grand total).
    void Sumar(const std::vector<CampoInforme>& columnas, const InformeBásicoTotales& otra);
    // The column's total as its raw text: the first value for "Agrupar" and
    // "Expresión", the count for "Contar", the number otherwise. A column's
    // total is gathered for its own function only (and the count for every one).
    QString Campo(std::size_t i, FunciónInforme f) const;
    plataforma::Valor ValorCampo(std::size_t i, FunciónInforme f) const;

    // How "Mayor" and "Menor" read a value: numbers by their amount (a text
    // that reads whole as a number counts as that number), dates and times by
    // their moment, other texts without regard to case.
    struct Extremo {
        int clase = 0;  // 0 none (empty values take no part), 1 number, 2 date or time, 3 text
        plataforma::Decimal número;
        QDateTime momento;
        QString texto;
    };

private:
    struct Acumulado {
        QString primero;
        plataforma::Decimal suma;
        // The largest and smallest value as read (empty while none): numbers,
        // dates or texts, each compared as what it is; kept with their reading,
        // so that each value is read once.
        plataforma::Valor mayor, menor;
        Extremo mayorLeído, menorLeído;
        long long cuenta = 0;
        void Extremos(const plataforma::Valor& v);
        void Extremos(const Extremo& e, const plataforma::Valor& v);
    };
    std::vector<Acumulado> campos_;
    long long registros_ = 0;
};

// The sort text of a definition: the field names of all columns joined by ",".
QString CamposOrden(const std::vector<CampoInforme>& columnas);

// A value read as a number: numbers as they are, texts by their leading number
// (0 when they do not start with one).
plataforma::Decimal NúmeroInforme(const plataforma::Valor& v);

// Whether a group's totals pass the definition's filters.
bool CumpleCondiciones(const std::vector<CampoInforme>& columnas, const InformeBásicoTotales& grupo);

struct ResultadoInforme {
    bool correcto = true;
    QString error;  // why the definition was refused; the grid is then untouched
};

class ActualizarInformes {
public:
    // Fills `grid` from row 0. `filas`, when given, limits the records to those
    // positions of `registros`. A definition that cannot be read, or that
    // names a field the records lack, is refused before anything is written; an
    // empty set of records writes nothing.
    static ResultadoInforme LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                          const QString& definición, int SWInfGrupo,
                                          const std::vector<int>* filas = nullptr);
    // The same over shared records: the detail rows are written as records of
    // them (GridInforme::FijarRegistro), which a grid in memory keeps without
    // copying their values.
    static ResultadoInforme LlenarInforme(GridInforme& grid, const std::shared_ptr<const plataforma::Registros>& registros,
                                          const QString& definición, int SWInfGrupo,
                                          const std::vector<int>* filas = nullptr);

private:
    static ResultadoInforme Llenar(GridInforme& grid, const plataforma::Registros& registros,
                                   const std::shared_ptr<const plataforma::Registros>& compartidos,
                                   const QString& definición, int SWInfGrupo, const std::vector<int>* filas);
};

// The small borderless window "Actualizando informe", shown while a report
// fills a grid (owner centred) and closed when the object goes.
class AvisoActualizando {
public:
    explicit AvisoActualizando(QWidget* dueño);
    ~AvisoActualizando();
    QWidget* Ventana() const { return ventana_; }

private:
    QWidget* ventana_ = nullptr;
};

}  // namespace telarin

#pragma once
// The period and company filter of the record tool bar, as plain functions: the
// condition handed to the host and the readable title of the period.
//
// A condition is a WHERE clause whose values travel apart: its text carries "?"
// where a value goes and `valores` holds them in order, so that the host binds
// them and no chosen value is ever written into a statement. The text names the
// columns Día, Mes, Año, Fecha and IdEmpresa.
#include "plataforma/valor.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <array>

namespace telarin {

struct FiltroSQL {
    QString texto;                // " Where Mes=? And Año=?", or empty for none
    plataforma::Valores valores;  // one per "?", in order

    bool Vacío() const { return texto.isEmpty(); }
    friend bool operator==(const FiltroSQL& a, const FiltroSQL& b) {
        return a.texto == b.texto && a.valores == b.valores;
    }
};

// The company in force: an id, all companies, or none (a user whose rights do
// not name a company: every company condition then matches no row).
inline constexpr int TodasLasEmpresas = -1;
inline constexpr int EmpresaSinAcceso = -2;

// One period cell: its column and its chosen value ("*" or empty for any).
struct CeldaFiltro {
    QString campo;
    QString valor;
};

// The condition of the day, month and year cells (index 0, 1, 2). The first
// cell taken is the year when the month is locked, else the month when the day
// is locked, else the day; each cell from there on whose value is not "*" or
// empty adds "campo=?", the first after " Where ", the others after " And ".
FiltroSQL FiltroCeldas(const std::array<CeldaFiltro, 3>& celdas, bool bloquearDía, bool bloquearMes);

// Adds the company condition "IdEmpresa=?" when the company filter is on and a
// company (or no access) is in force: after " and " to a condition, or as
// " Where IdEmpresa=?" alone. Otherwise the condition comes back unchanged.
FiltroSQL AgregarFiltroEmpresa(const FiltroSQL& filtro, bool filtrarEmpresa, int idEmpresa);

// The condition of the two date boxes: from the first day to the last one, the
// whole last day included (" Where Fecha>=? and Fecha<?", the second value the
// day after `hasta`).
FiltroSQL FiltroEntreFechas(const QDate& desde, const QDate& hasta);

// The readable title of a period. With fecha2: "PERIODO: ENTRE EL 1 Y EL 15 DE
// MARZO DE 2024" for two days of one month, "PERIODO: ENTRE EL 01/03/2024 Y EL
// 15/04/2024" otherwise. Without: "PERIODO: MARZO DE 2024" for a date (a text
// whose day is not a date is read from its month and year), "PERIODO: AÑO 2024"
// when only its last four characters are a year, else empty.
QString TítuloPeríodo(const QString& fecha1, const QString& fecha2 = QString());

// A whole date "dd/mm/yyyy" for day, month and year texts of two digits (four
// for the year); "*" takes today's part. A day beyond the month's end comes down
// to its last day (31/02/2023 gives 28/02/2023).
QString FechaCompletaPartes(QString día, QString mes, QString año, const QDate& hoy);
// The same, but "*" parts stay as they are; the day comes down only when no part
// is "*".
QString FechaFiltroPartes(const QString& día, const QString& mes, const QString& año);

}  // namespace telarin

Q_DECLARE_METATYPE(telarin::FiltroSQL)

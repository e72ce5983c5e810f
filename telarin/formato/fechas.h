#pragma once
// Dates as this library reads and writes them: day/month/year whatever the
// machine's locale, Spanish month and weekday names, and the converters that
// write a date or a month in words.
#include "plataforma/valor.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace telarin {

// The one lenient reader behind every "does this text read as a date" question.
// Accepts, with blanks around ignored and letter case ignored:
//   d/m/yyyy, d-m-yyyy, d.m.yyyy (day and month of one or two digits);
//   the same with a two-digit year (00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999);
//   yyyy-mm-dd and yyyy/mm/dd, optionally followed by "T" or a blank and a time;
//   any of the day-first forms followed by a blank and a time;
//   day, month name (full or its first three letters) and year, separated by "/",
//   "-", blanks or " de " ("27 de enero de 2014", "27-ene-2014").
// A time is h:mm or h:mm:ss, optionally with fractions of a second (".123") and
// "am"/"pm" ("a. m."/"p. m."). Years run from 100 to 9999. A text with a time
// and no date, a date without a year or an impossible day is refused.
std::optional<QDateTime> LeerFecha(const QString& texto);
inline bool EsFecha(const QString& texto) { return LeerFecha(texto).has_value(); }

// A date and a time of day, without a time zone: what the formatter works with
// (a local QDateTime costs a time-zone lookup to build).
struct Momento {
    QDate fecha;
    QTime hora;
    friend bool operator==(const Momento&, const Momento&) = default;
};
std::optional<Momento> LeerMomento(QStringView texto);

// A time of day alone: h:mm or h:mm:ss with the same optional parts as above.
std::optional<QTime> LeerHora(const QString& texto);

// A value read as a date: dates and date-times as they are, a text through
// LeerFecha, a number as a day count from 30/12/1899 (its fraction the time of
// day). With aceptarHora, a time of day (value or text) counts as that time on
// 30/12/1899. Anything else, and dates outside the years 100 to 9999, give nothing.
std::optional<QDateTime> FechaDeValor(const plataforma::Valor& valor, bool aceptarHora = false);
// The same as a Momento, for the formatter's hot path.
std::optional<Momento> MomentoDeValor(const plataforma::Valor& valor, bool aceptarHora = false);

// Spanish names, lower case: month 1 to 12 ("enero"), weekday 1 (Monday) to 7
// ("lunes" ... "domingo"); an empty text outside the range.
QString NombreMes(int mes);
QString NombreDíaSemana(int díaSemana);

// "dd/mm/yyyy" of a date.
QString TextoFecha(const QDate& fecha);
// "dd/mm/yyyy hh:mm:ss", the form of date stamps in the settings.
QString TextoFechaHora(const QDateTime& fechaHora);
QString TextoFechaHora(const Momento& momento);

// Whole years lived from nacimiento to hoy: a year counts once its birthday has
// come (29 February counts from 1 March in common years). Negative for a date
// after hoy.
int AñosCumplidos(const QDate& nacimiento, const QDate& hoy);

// The month name in upper case ("ENERO") selected by the text's leading number
// (read with "." as the decimal mark, halves rounded to the even neighbour);
// "NA" for anything but 1 to 12.
QString MesEnLetras(const QString& texto);

// "27 de ENERO de 2014" for a text that reads as a date; otherwise empty.
QString FechaEnLetras(const QString& texto);

// The date as written on contracts: "al un (01) día del mes de ENERO de DOS MIL
// CATORCE (2014)" for the first of a month, " a los VEINTISIETE  (27) días del mes
// de ..." for any other day; empty when the text does not read as a date.
QString FechaEnLetrasDías(const QString& texto);

}  // namespace telarin

#pragma once
// Operations on delimited record lists: records separated by ";" (or the mark a
// caller names) and fields by "|". Indices are 0-based.
#include <QString>

namespace telarin {

// Appends "|" + valor to every record but the last element, so that a list that
// ends with its separator extends each record and leaves the empty tail alone
// ("a;b;" gives "a|x;b|x;"). "-1" for an empty list.
QString AgregarCampoMatrix(const QString& lista, const QString& valor, const QString& separadorRegistro);

// The index of the first non-empty record whose field `campo` equals `valor`
// with letter case ignored; -1 for an empty list or when none matches. A
// non-empty record with too few fields throws std::out_of_range.
int DevolverPosiciónRegistro(const QString& lista, int campo, const QString& valor,
                             const QString& separadorRegistro, const QString& separadorCampo);

// The list (";" between records, "|" between fields) with one field replaced.
// "-1" for an empty list; an index beyond the list or the record throws
// std::out_of_range.
QString GrabarCampoMatrixD(const QString& lista, int registro, int campo, const QString& valor);

}  // namespace telarin

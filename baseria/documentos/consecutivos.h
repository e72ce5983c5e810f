#pragma once
// The highest document number in use, read from the last eight characters of a
// header table's code column (Numeración, CódigoPago), on the shared connection.
// Both answer "0" when there is none and on any failure, and show nothing; the
// caller adds 1, or starts from the resolution's first number.
#include <QString>

namespace baseria {

// Per company, and per numbering resolution when `idResolución` is above 0 (with
// 0 or less the codes of every resolution of the company count). A `condición`
// other than "*" leaves out the rows whose code equals it.
QString ConsecutivoEmpresa(const QString& tabla, const QString& columna, const QString& idEmpresa,
                           const QString& condición, short idResolución);

// Per company, resolution and calendar month of the documents' FechaPago. A year
// of two characters gets "20" in front. The last argument has no effect.
QString ConsecutivoMes(const QString& tabla, const QString& columna, const QString& idEmpresa, const QString& mes,
                       const QString& año, const QString& idResolución, short sinUso = 0);

}  // namespace baseria

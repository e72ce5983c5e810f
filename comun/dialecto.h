#pragma once
// The few places where the SQL of SQLite and of PostgreSQL differ.
#include "plataforma/conexion.h"

#include <QString>

namespace comun {

// The column type of a binary floating-point number: "REAL" or "double precision".
QString TipoReal(plataforma::Motor motor);

// "CAST(expresión AS <real>)".
QString ComoReal(const QString& expresión, plataforma::Motor motor);

// A condition true for a row whose column holds a text that is not a number.
// PostgreSQL refuses such a text in CAST(... AS double precision) by itself, so
// it needs none and the answer is empty; SQLite would read it as 0 without a
// word, and this condition lets a query find it first.
QString CondiciónTextoNoNumérico(const QString& columna, plataforma::Motor motor);

}  // namespace comun

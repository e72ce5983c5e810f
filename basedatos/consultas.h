#pragma once
// The catalogue and query procedures of the company database:
//   "ConsultarDatos" (Prueba, p1..pN): runs one SELECT (or WITH ... SELECT) with
//       the caller's "?" values and answers its rows; the text of a catalogue
//       call ("sp_columns [Tabla]") is answered too. Anything else (another kind
//       of statement, a second statement, a WITH that changes data, a SELECT that
//       writes through a function it calls) is refused with SentenciaRechazada
//       and changes nothing. Any length of text is taken.
//   "sp_columns" (table_name): one row per column of a table or view, with the
//       SQL Server DATA_TYPE codes the grids and format catalogue expect.
#include "plataforma/conexion.h"

#include <QString>

namespace basedatos {

// What a query text is, as far as ConsultarDatos cares.
enum class ClaseConsulta {
    Select,          // one SELECT or WITH ... SELECT statement
    Vacía,           // nothing but blanks and comments
    NoEsSelect,      // one statement of another kind
    VariasSentencias // a second statement after ";"
};
// Reads past quoted texts, quoted names and comments, so that a ";" or a word
// inside them counts for nothing.
ClaseConsulta ClasificarConsulta(const QString& sql);

// DATA_TYPE and TYPE_NAME of SQL Server's sp_columns for a declared type of the
// engine (SQLite's declared type, PostgreSQL's udt_name).
struct TipoCatálogo {
    int código;
    QString nombre;
};
TipoCatálogo TipoCatálogoMotor(plataforma::Motor motor, const QString& tipoDeclarado);

void RegistrarProcedimientosConsulta();

}  // namespace basedatos

#pragma once
// Query helpers on the shared connection. They turn a statement into text with
// fixed answers for "nothing there", so that callers never handle database
// errors themselves:
//   "0"   no value (single-value look-ups), also for NULL and for any failure;
//   "-1"  no row (BuscarCampos);
//   1     failed statement (EjecutarSQL);
//   ""    cancelled dialog.
// Values never enter the statement text: a condition or statement carries "?"
// where a value goes and the values come apart, in order, in `valores`; the
// engine binds them. Field expressions and table names are written by the
// program, never taken from what a user typed.
#include "plataforma/conexion.h"
#include "plataforma/registros.h"
#include "plataforma/valor.h"

#include <QString>
#include <optional>

namespace comun {

// Runs a SELECT (or WITH) text through the database's query procedure
// "ConsultarDatos" and answers its rows, read forward. On failure it answers a
// closed row set (Abierto() false, Fin() true); when the engine rejected the
// statement (syntax, unknown table or column) the engine's message is shown
// first in a plain message box. Nothing is thrown.
plataforma::Registros LLenarRegistros(const QString& consulta, const plataforma::Valores& valores = {});

// Runs one statement (an INSERT, UPDATE, DELETE, or a procedure call written as
// text, e.g. "AjustarCuentas ?"). Answers 0 when done and 1 when it failed;
// the failure's message is shown in a plain message box unless `silencioso` is
// not 0.
short EjecutarSQL(const QString& sentencia, const plataforma::Valores& valores = {}, short silencioso = 0);

// First column of the first row of "SELECT campo FROM tabla WHERE condición".
// "0" when there is no row, the value is NULL or anything failed; an empty text
// stays empty. The values bind every "?" of the whole statement, the field
// expression's first, then the condition's.
QString BuscarCampo(const QString& campo, const QString& tabla, const QString& condición,
                    const plataforma::Valores& valores = {});

// Whether a row of the table meets the condition. Nothing when the read failed,
// after the error's message is shown with the critical icon: a failed read is
// never "no row", so a caller that creates what is missing writes nothing then.
std::optional<bool> ExisteFila(const QString& tabla, const QString& condición, const plataforma::Valores& valores = {});

// All columns of the first row of the same statement, joined by "|" (a NULL
// column gives an empty field). "-1" when there is no row or anything failed.
QString BuscarCampos(const QString& campos, const QString& tabla, const QString& condición,
                     const plataforma::Valores& valores = {});

// The highest value of a column that holds numbers (or numbers as text), read as
// a number: the caller adds 1 for the next one. When there is none, or the
// column holds a text that is no number: "0", or with `preguntar` 1 what the
// user types in the input box "Ingrese el número del documento" (empty when
// cancelled). Shows no error.
QString Consecutivo(const QString& tabla, const QString& campo, int preguntar = 0);

// The highest CódigoDocumento of the journal entries of one company and
// document type; "0" when there is none.
QString ConsecutivoContable(const plataforma::Valor& idEmpresa, const plataforma::Valor& tipoDocumento);

// The highest id, read as a number, among the rows of the table that the
// logged-in user of the business library inserted (their IdUsuario); "0" when
// there is none. Shows nothing.
QString UltimoRegistro(const QString& tabla, const QString& campoId);

// First column of the first row of a complete query (an aggregate look-up such
// as "SELECT MAX(Fecha) FROM Cont_CierreMes WHERE IdEmpresa = ?"), run on the
// connection itself; "0" when there is no row, the value is NULL or anything
// failed. Shows nothing.
QString BuscarFuncion(const QString& consulta, const plataforma::Valores& valores = {});

// Lets the user pick a folder; its full path, or an empty text when cancelled.
QString Buscar_Carpeta(const QString& título, const QString& carpetaInicial = QString());

}  // namespace comun

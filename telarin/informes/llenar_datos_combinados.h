#pragma once
// Merge filling: turns a loaded template into the printed form of one record.
// The body and header merge fields take the main record's values, every detail
// table gets one row per detail record (a column named "#" numbers them), text
// frames named after a column are emptied until the picture store exists;
// footers keep their text. Every name the settings text gives (sources, keys,
// links, columns, order fields) is checked against the database's catalogue
// before it reaches SQL; the record key is bound.
#include "plataforma/documento_texto.h"
#include "plataforma/valor.h"

#include <QString>

namespace telarin {

// False when the template must not be printed: it names something the database
// does not have, its record does not exist, or a field could not be filled.
// `error` then says what, naming it.
bool LlenarDatosCombinados(plataforma::DocumentoTexto& documento, const QString& clave, QString* error = nullptr);

// The number a person knows the merged record by: the first "Código..." column
// of the template's main source for the record `clave`, else `clave` itself.
QString NúmeroDocumento(const plataforma::DocumentoTexto& documento, const QString& clave);

// The text of a value for a format code (0 or less: the value as it is; NULL: empty).
QString ValorCampoCombinado(const plataforma::Valor& valor, int formato, const QString& comparación);
// " order by <field>" (+ " DESC ") for a field of at least 3 characters, else empty.
QString OrdenConsulta(const QString& campo, int descendente);

}  // namespace telarin

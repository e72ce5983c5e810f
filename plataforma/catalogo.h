#pragma once
// What the engine's own catalogue says about a table: its columns in order, each
// telling whether it belongs to the primary key. SQLite answers from
// pragma_table_info, PostgreSQL from information_schema; the table name is bound
// and compared without regard to case, and PostgreSQL's names come back in the
// schema's spelling.
#include "plataforma/conexion.h"

#include <QString>
#include <vector>

namespace plataforma {

struct ColumnaCatálogo {
    QString nombre;
    bool clave = false;
};

// Empty for a table that does not exist. Throws ErrorBaseDatos.
//
// The answer is kept with the connection for the schema version it was read at
// (Conexión::VersiónEsquemaConexión): a table's columns are asked of the
// engine once until this connection changes the schema (a DDL statement, a
// script, the schema upgrade) or rolls such a change back. A change made
// through another connection is seen after this connection changes the schema
// or is opened again: the schema upgrade only adds tables and columns (never a
// key), and a running program writes none of the columns it adds.
std::vector<ColumnaCatálogo> ColumnasEnCatálogo(Conexión& c, const QString& tabla);

}  // namespace plataforma

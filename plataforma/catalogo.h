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
std::vector<ColumnaCatálogo> ColumnasEnCatálogo(Conexión& c, const QString& tabla);

}  // namespace plataforma

#pragma once
// The lists of tables, views and columns that the column and template editors
// offer, read from the database engine's own catalogue.
#include "plataforma/catalogo.h"
#include "plataforma/conexion.h"

#include <QString>
#include <vector>

namespace telarin {

// Names of the user tables and views on the library's connection, sorted by name
// without regard to case and joined by "|"; an empty text when the catalogue
// cannot be read.
QString LlenarTablasVista();

// Column names of a table or view, sorted by name and joined by "|"; an empty
// text for an unknown table or when the catalogue cannot be read. The table's name
// is matched without regard to case.
QString LlenarListaCamposTabla(const QString& tabla);

// The columns of a table in their order, each telling whether it belongs to the
// primary key. Throws plataforma::ErrorBaseDatos.
using ColumnaTabla = plataforma::ColumnaCatálogo;
std::vector<ColumnaTabla> ColumnasTabla(plataforma::Conexión& conexión, const QString& tabla);

}  // namespace telarin

#pragma once
// What lets one opening edit a document at a time and a discard (or the next
// opening after a workstation died) put the document back as its last save
// left it:
//  - MarcasEdicion: who edits which document (its header table and id), from
//    which workstation and since when, one row a document. The row only tells
//    who; whether its holder still lives is told by a lock that dies with the
//    holder (baseria/editores/marca_edicion.h);
//  - DiarioEdicion: the opening's journal, one row for each row it wrote at
//    once: the row before its first write (none for its own insert), whether
//    it deleted it, and the row's version after its last write;
//  - VersionFila: a number that every update of a document's row raises,
//    whoever writes it (a trigger of each engine), so that a journal tells its
//    own writes from another writer's by the version, never by the values.
#include "basedatos/esquema.h"

#include <QStringList>
#include <vector>

namespace basedatos {

std::vector<Tabla> TablasEdición();

// The tables whose rows carry VersionFila: the documents' headers, lines and
// the rows that hang from them.
const QStringList& TablasConVersión();

// Adds the two tables, the VersionFila column of TablasConVersión (those the
// schema has) and their triggers.
void AgregarEsquemaEdición(Esquema& e);

// The column every versioned row carries.
inline constexpr char kColumnaVersión[] = "VersionFila";

}  // namespace basedatos

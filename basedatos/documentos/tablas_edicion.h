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
#include "plataforma/conexion.h"

#include <QStringList>
#include <vector>

namespace basedatos {

std::vector<Tabla> TablasEdición();

// The tables whose rows carry VersionFila: the documents' headers, lines and
// the rows that hang from them.
const QStringList& TablasConVersión();

// Adds the three tables (the marks, the journal, the saved worth of
// documents under edit: valor_grabado.h), the VersionFila column of TablasConVersión (those the
// schema has) and their triggers.
void AgregarEsquemaEdición(Esquema& e);

// The column every versioned row carries.
inline constexpr char kColumnaVersión[] = "VersionFila";

// Puts back what openings whose holder is gone wrote and never saved: every
// journal of a document whose edit mark nobody holds (its workstation died,
// or lost its server). Run when a workstation starts or logs in, and before
// the readers that must find each document as its last save left it (the
// cash day's close, the out-of-step list and its re-post). The marks and the
// journal's undoing live in the business library, which installs the sweep;
// until then it does nothing. Answers how many documents were put back; a
// document that could not be is left to the next sweep.
using BarridoEdiciones = int (*)(plataforma::Conexión& c);
void InstalarBarridoEdiciones(BarridoEdiciones barrido);
int BarrerEdicionesMuertas(plataforma::Conexión& c);

// Whether another opening edits a document that a writer outside the editors
// (the till's payments) is about to settle: the line naming who edits it
// ("La factura está en edición por ..."), or empty. A dead opening's typing is
// put back while asking. Asked only when the document has a row in
// MarcasEdicion (MarcaEdiciónSql, read in a statement the writer makes
// anyway): with none, no opening holds it. The marks live in the business
// library, which installs the question; until then it answers empty.
using ConsultaEdición = QString (*)(plataforma::Conexión& c, const QString& documento, long long id);
void InstalarConsultaEdición(ConsultaEdición consulta);
QString DocumentoEnEdición(plataforma::Conexión& c, const QString& documento, long long id);

// A scalar subquery, 1 when the document whose id is `columnaId` has a row in
// MarcasEdicion, else 0; one parameter, the header table as the marks spell
// it (an index probe on the marks' key).
QString MarcaEdiciónSql(const QString& columnaId);

}  // namespace basedatos

#pragma once
// A saved document reopened in an editor is written row by row as it is typed
// (diario_edicion.h). Every other reader must still find it worth what its last
// save left: the debts lists, the pending lists, the header totals other
// documents keep, the close. So, while an opening edits a saved document, its
// saved figures stand apart:
//  - EdicionesGrabadas holds one row for each saved document under edit (its
//    header table and id, and the connection of the opening): readers leave
//    that document's live rows out;
//  - each kind of document registers what it keeps (ClaseGrabada): `tomar`
//    copies, in tables of its own, the figures its readers need as the rows
//    stand (the last save, since it runs before the opening's first write),
//    and `soltar` removes them and counts again what readers keep stored (an
//    invoice's header totals), now from the rows as they stand.
// The opening's journal takes them before its first write, in that write's
// transaction, and lets them go when it ends: the save (before it writes, in
// its transaction), the discard, the sweep of a dead opening, or a leave with
// nothing left to put back. A document under edit cannot be settled by
// another (edicion_ajena), so what stands apart does not go stale.
#include "basedatos/esquema.h"
#include "plataforma/conexion.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace basedatos {

struct ClaseGrabada {
    QString encabezado;  // the header table, as the schema spells it
    void (*tomar)(plataforma::Conexión& c, long long id) = nullptr;
    void (*soltar)(plataforma::Conexión& c, long long id) = nullptr;
};

// The marker table.
Tabla TablaEdicionesGrabadas();

// The lines a printed document shows. A kind whose print needs its lines
// (an invoice, a receipt, a customer or supplier note, a purchase) keeps a
// copy of them as its last save left them (`copia`, with `columnas` of
// `detalles`), taken with the rest of its figures and let go with them, so
// that another workstation printing, reprinting, exporting or mailing it
// while an opening types in it prints the last save. A voucher's lines are
// kept whole by its own kind (grabados_proveedores.h).
//
// The opening itself reads what it typed: a print made on the connection
// whose opening took the figures (a payment wizard printing the document it
// is building) prints the stored lines, as it shows them.
struct LíneasImpresas {
    QString encabezado;  // the header table
    QString detalles;    // the lines' table
    QString clave;       // the column of the lines that names their document
    QString copia;       // the table of the last save's lines
    QStringList columnas;
    // The copy is its kind's own (taken and let go by its ClaseGrabada,
    // with more columns): here it is only read.
    bool deLaClase = false;
};
const std::vector<LíneasImpresas>& LíneasImpresasGrabadas();

// Adds the copies' tables to `e`, each column with the type it has in its
// lines' table (which `e` must hold already).
void AgregarLíneasImpresasGrabadas(Esquema& e);

// A derived table to stand where `detalles` (one of LíneasImpresasGrabadas)
// stood in a print view, its alias after it: the stored lines of a document
// no opening edits, the copy of the last save of one under edit. It has the
// columns of its LíneasImpresas.
QString LíneasImpresasVigentes(const QString& detalles);
// The sum of `expresión` over the lines of `detalles` (aliased d) that
// `condición` picks, each document's as LíneasImpresasVigentes gives them: a
// sum over the stored lines of the documents no opening edits plus one over
// the copies, each served by its own index (a sum over the derived table
// would read every line).
QString SumaLíneasImpresas(const QString& detalles, const QString& expresión, const QString& condición);

// A condition true of a document of `encabezado` whose id is `columnaId`
// when another connection's opening edits it, so that its saved figures are
// what this reader reads (SinValorGrabado and ConValorGrabado ask whether any
// opening edits it). `encabezado` is a table name of the code, never a value.
QString GrabadoAjeno(const QString& encabezado, const QString& columnaId);

// The number of the connection a statement runs on, as the SQL function
// pg_backend_pid() answers it on both engines (on SQLite a function of ours,
// registered here, unique to each connection of each process): the marker
// row keeps the one of the opening that took the figures.
void RegistrarFunciónConexión();

// The customer side's kinds: invoices, receipts, customer notes (tablas_pagos.cpp).
std::vector<ClaseGrabada> ClasesGrabadasClientes();

// Adds a kind (its header table matched without regard to case); a later one
// of the same header replaces it. The kinds of the customer side come built in.
void RegistrarClaseGrabada(const ClaseGrabada& clase);

// Takes the saved figures of a document about to be written by an opening:
// nothing when its kind keeps none or they are already taken. Answers whether
// they were taken now. In the caller's transaction.
bool TomarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id);

// TomarValorGrabado, asked before each write of an opening: one read when the
// figures are taken already, nothing for a kind that keeps none; else taken in
// the caller's transaction, or one of their own when none is open.
void AsegurarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id);

// The read by which AsegurarValorGrabado asks whether they are taken, for a
// caller that sends it in one trip with its own reads; nothing for a kind that
// keeps none (nor for a document without an id).
std::optional<plataforma::Sentencia> LecturaValorGrabado(const QString& encabezado, long long id);
// AsegurarValorGrabado once that read's rows are known: taken when it found none.
void AsegurarValorGrabadoLeído(plataforma::Conexión& c, const QString& encabezado, long long id,
                               const plataforma::Registros& leído);

// Lets them go (nothing when none are taken): readers read the rows again.
void SoltarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id);
// The same once LecturaValorGrabado's rows are known (sent with the caller's own).
void SoltarValorGrabadoLeído(plataforma::Conexión& c, const QString& encabezado, long long id,
                             const plataforma::Registros& leído);

bool HayValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id);

// Every document whose saved figures are taken: header table and id.
std::vector<std::pair<QString, long long>> DocumentosConValorGrabado(plataforma::Conexión& c);
// The same from the rows of this read, for a caller that sends it with others.
plataforma::Sentencia LecturaDocumentosConValorGrabado();
std::vector<std::pair<QString, long long>> DocumentosConValorGrabado(plataforma::Registros leídos);

// A condition true of a document of `encabezado` whose id is `columnaId` when
// no opening edits it: for readers of its live rows. `encabezado` is a
// table name of the code, never a value.
QString SinValorGrabado(const QString& encabezado, const QString& columnaId);
// The opposite: its saved figures stand apart.
QString ConValorGrabado(const QString& encabezado, const QString& columnaId);

}  // namespace basedatos

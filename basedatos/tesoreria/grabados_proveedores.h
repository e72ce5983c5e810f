#pragma once
// What a saved payment voucher or supplier note reopened in an editor is worth
// to every other reader while it is typed in (valor_grabado.h): its last save.
//  - a voucher keeps the lines of its last save apart (EgresosDetallesGrabados,
//    the same columns as EgresosDetalles): the purchases' and notes' payments,
//    the payrolls and settlements it pays, the cash day's money out and the
//    voucher list read those lines for a voucher under edit, its live lines
//    for any other (LíneasEgresoVigentes);
//  - a supplier note keeps the amounts of its last save (NotasCréditoGrabadas):
//    its sub-total, taxes, withholdings, discount and net, as valor_notas.h
//    computes them from its rows; the notes' list and the purchases a note
//    lowers read those (NotaProveedorGrabada).
// A purchase needs no figures apart: what its supplier is owed is its header's
// NetoPagar, which only its save writes; its lines and withholding rows, which
// the editor writes as they are typed, are read by no money reader while it is
// saved. Only its print reads its lines: it keeps them as the other kinds
// whose print needs them do (LíneasImpresasGrabadas).
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/esquema.h"

#include <QString>
#include <vector>

namespace basedatos {

std::vector<Tabla> TablasGrabadasProveedores();
std::vector<ClaseGrabada> ClasesGrabadasProveedores();

// The voucher lines as every money reader counts them: the lines of the last
// save of a voucher an opening edits, the stored lines of any other.
//  - LíneasEgresoVigentes: a derived table to stand where "EgresosDetalles"
//    stood (its alias after it), for a reader that reads it once (a whole
//    list grouped by day);
//  - for a reader that reads the lines of one document or voucher at a time
//    (a correlated sum, per purchase or per day), the same split in two
//    statements, each served by the lines' indexes: `resto` follows
//    "FROM <lines> e" and holds the joins and a WHERE clause of its own.
//    SumaLíneasEgreso is the sum of `expresión` (0 for none),
//    HayLíneaEgreso whether any line meets it, FilasLíneasEgreso the rows
//    `columnas` of every line, for a UNION;
//  - a statement grouped by voucher, as `plantilla` writes it with the lines
//    table as "{líneas}" (aliased e) and "{vigentes}" where a condition of
//    the join on them may follow: the statement twice, one half on each table
//    (a voucher's lines are all in one of them), in UNION ALL
//    (PorLíneasEgreso).
QString LíneasEgresoVigentes();
QString SumaLíneasEgreso(const QString& expresión, const QString& resto);
QString HayLíneaEgreso(const QString& resto);
QString FilasLíneasEgreso(const QString& columnas, const QString& resto);
QString PorLíneasEgreso(const QString& plantilla);

// Columns of NotasCrédito n's amounts as its last save left them: `columna`
// of NotasCréditoGrabadas for a note under edit, else `expresión` (the amount
// computed from its live rows, valor_notas.h). `n` is the alias of the note's
// header row; `columna` one of SubTotal, ValorIva, ValorICO, ValorRetención,
// DescuentoFinal, Neto.
QString NotaProveedorGrabada(const QString& n, const QString& columna, const QString& expresión);

}  // namespace basedatos

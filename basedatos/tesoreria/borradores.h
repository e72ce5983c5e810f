#pragma once
// Documents the back office created with "Nuevo" and has not yet saved.
//
// "Nuevo" writes a document's header at once (numbered, so that the legal
// sequence keeps no gap) and its lines as they are typed, but the document is
// neither posted nor kept until its first save: leaving it unsaved voids it.
// Until then it is a draft (SwBorrador 1) and worth nothing to any other
// reader:
//  - a sales invoice or a purchase owes nothing, no debts list or pending list
//    offers it, and no receipt, voucher or note may name it (the database
//    refuses the line, whoever writes it);
//  - a receipt or a voucher settles nothing and brings no money to the cash
//    day; a customer or supplier note corrects nothing and is offered to no
//    receipt or voucher.
// The first save that keeps it clears the mark in its own transaction, and so
// does posting it by whatever path (a document in the books is listed as the
// ledger has it).
//
// Every other writer (the till, the wizards, conversions, deals, imports)
// writes finished documents: the column's default (0) marks them saved, and
// so does the upgrade that adds it to an older database.
#include "plataforma/conexion.h"

#include <QString>
#include <vector>

namespace basedatos {

// The draft mark's column, on Facturas, Compras, RecibosCaja, Egresos,
// NotasDebito and NotasCrédito.
inline constexpr const char* kColumnaBorrador = "SwBorrador";

// The refusals, as the database raises them.
inline constexpr const char* kReciboDeBorrador =
    "La factura no se ha grabado: un recibo solo puede pagar facturas grabadas.";
inline constexpr const char* kEgresoDeBorrador =
    "La compra no se ha grabado: un egreso solo puede pagar compras grabadas.";
inline constexpr const char* kNotaClienteDeBorrador =
    "La factura no se ha grabado: una nota solo puede corregir facturas grabadas.";
inline constexpr const char* kNotaProveedorDeBorrador =
    "La compra no se ha grabado: una nota solo puede corregir compras grabadas.";

// Whether the header table carries the draft mark.
bool LlevaMarcaBorrador(const QString& tabla);

// The condition that the row `alias` of a table with the mark is no draft.
QString NoBorrador(const QString& alias);

// Marks a document just created by "Nuevo" a draft, before anything is typed in
// it. Nothing for a table without the mark.
void MarcarBorrador(plataforma::Conexión& c, const QString& tabla, const QString& clave, long long id);

// Marks the document saved: called by a save inside its transaction. Nothing
// for a table without the mark or a document already saved.
void MarcarGrabado(plataforma::Conexión& c, const QString& tabla, const QString& clave, long long id);

// The triggers that refuse a payment or note line naming a draft.
std::vector<QString> GuionesBorradores(plataforma::Motor motor);

}  // namespace basedatos

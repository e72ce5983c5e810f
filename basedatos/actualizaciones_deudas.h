#pragma once
// What the upgrade does for the debts of a database made by an older program,
// and the re-posting of the documents whose entry no longer says what they are
// worth.
//
// Older programs stored no NetoPagar on purchases and posted some documents by
// rules that have changed since (an invoice withheld when its sub-total equals
// its base; a purchase's single withholding left with the supplier). The
// upgrade writes each purchase's totals from their one definition
// (GrabarTotalesCompra); every document's worth is then what the debts lists
// say it owes. A document whose stored entry moves its party's account by
// another amount is listed once, by the upgrade; an administrator re-posts them
// all in one command (the back office's "Recontabilizar documentos"), except
// those dated in a closed month, which are named and left as they are.
#include "basedatos/esquema.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace basedatos {

// A posted document whose entry moves its party's account (the customer's or
// the supplier's, as its posting names it) by `asiento` while it is worth
// `valor`: sales invoices (1), purchases (2), supplier notes (7) and customer
// notes (8) that are not void.
struct DocumentoDesfasado {
    int tipoDocumento = 0;
    long long idRegistro = 0;
    long long idEmpresa = 0;
    QString clase;   // "Factura de venta", "Compra", ...
    QString número;  // the document's own code
    QDate fecha;
    plataforma::Decimal asiento, valor;
    bool mesCerrado = false;  // dated on or before its company's last closed day
};
std::vector<DocumentoDesfasado> DocumentosDesfasados(plataforma::Conexión& c);

// One line of a list: "Compra 000002 del 04/03/2025: asiento 4760, valor 4660".
QString DescribirDesfasado(const DocumentoDesfasado& d);

// The upgrade's step, inside its transaction, after the views and scripts:
// the purchases without NetoPagar get their totals written; the shipped print
// templates the company never edited are replaced by the shipped ones. Answers
// what the user must read: the documents out of step, and the edited templates
// kept. Does nothing for a schema without the documents' tables.
QStringList ActualizarDeudasYPlantillas(plataforma::Conexión& c, const Esquema& e);

// Re-posts every document out of step whose month is open, each in a
// savepoint of one transaction: a document whose posting fails keeps its entry
// and is named with the reason.
struct ResultadoRecontabilización {
    std::vector<DocumentoDesfasado> recontabilizados, cerrados;
    QStringList fallidos;
};
ResultadoRecontabilización RecontabilizarDesfasados(plataforma::Conexión& c);
// What the command tells the administrator.
QString DescribirRecontabilización(const ResultadoRecontabilización& r);

}  // namespace basedatos

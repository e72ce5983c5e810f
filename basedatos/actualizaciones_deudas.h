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
// another amount, or one that has no entry though it should (written by a
// program that did not post it, as the till before it posted its sales), is
// listed once, by the upgrade; an administrator re-posts them
// all in one command (the back office's "Recontabilizar documentos"), except
// those dated in a closed month, which are named and left as they are.
#include "basedatos/esquema.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace basedatos {

// A document out of step: a posted one whose entry moves its party's account
// (the customer's or the supplier's, as its posting names it) by `asiento`
// while it is worth `valor`: sales invoices (1), purchases (2), supplier notes
// (7) and customer notes (8) that are not void; a cash receipt (3) or payment
// voucher (4) whose entry moves the ledger account of its payment account by
// `asiento` while it moved `valor` of money; or a document of those kinds that
// is saved, not void and no draft (numbered, and not a "Nuevo" document its
// editor has not saved yet: borradores.h) and has no entry at all while its
// posting has something to write (`sinAsiento`). The back office's and the
// till's documents alike.
struct DocumentoDesfasado {
    int tipoDocumento = 0;
    long long idRegistro = 0;
    long long idEmpresa = 0;
    QString clase;   // "Factura de venta", "Compra", ...
    QString número;  // the document's own code
    QDate fecha;
    plataforma::Decimal asiento, valor;
    bool mesCerrado = false;  // dated on or before its company's last closed day
    bool sinAsiento = false;  // it has no entry
    // A receipt or voucher whose entry does not carry the account a line of it
    // names (a line mended by the upgrade, posted before to another account).
    QString cuentaFaltante;
};
std::vector<DocumentoDesfasado> DocumentosDesfasados(plataforma::Conexión& c);

// One line of a list: "Compra 000002 del 04/03/2025: asiento 4760.00, valor
// 4660.00", "Factura de venta 1007 del 13/03/2026: sin asiento, valor 34560.00".
QString DescribirDesfasado(const DocumentoDesfasado& d);
// The heading of a list of them, as the documents are (without entry, out of
// step, or both).
QString EncabezadoDesfasados(const std::vector<DocumentoDesfasado>& documentos);

// The upgrade's step, inside its transaction, after the views and scripts:
// the purchases without NetoPagar get their totals written; every company gets
// the account concepts it lacks and every payment account a ledger account of
// its own (AsignarCuentasLibroPagos); the shipped print templates the company
// never edited are replaced by the shipped ones; the till's receipts an older
// program wrote to collect closed sales' debts are marked so (SwCobro). Answers what the user must
// read: the payment accounts given a ledger account, the documents out of step
// or without entry, and the edited templates kept. Does nothing for a schema
// without the documents' tables.
QStringList ActualizarDeudasYPlantillas(plataforma::Conexión& c, const Esquema& e);

// A stored document that cannot be posted as it stands: posting it would move
// a party's account by an amount no debt of that party stands behind. A receipt
// line that names no invoice or note and whose account is in the customers'
// group of the chart (a line with no account at all is an advance, which the
// upgrade mends); a voucher line that names no purchase, note or payroll and
// whose account is the suppliers' (or none: the posting takes the suppliers'
// account); a note whose party is not its document's, which the upgrade mends
// unless a closed period or a payment holds it. Such a document is listed with
// what its posting would write and is left out of the re-post until an
// administrator decides (edits it in its editor).
struct DocumentoPorDecidir {
    int tipoDocumento = 0;
    long long idRegistro = 0;
    long long idEmpresa = 0;
    QString clase;
    QString número;
    QDate fecha;
    QStringList líneas;  // what would be posted on the party's account, one line per row
};
std::vector<DocumentoPorDecidir> DocumentosPorDecidir(plataforma::Conexión& c);
// "Comprobante de egreso CE-0102 del 17/12/2026: se contabilizaría 220505 débito
// 120000.00 al tercero 10 (línea "Abono a cuenta", sin compra ni nota que la respalde)".
QString DescribirPorDecidir(const DocumentoPorDecidir& d);

// What the upgrade mends by the rules a new database follows, in its
// transaction, leaving alone what a closed month, a closed cash day or a
// payment holds: a receipt line with no invoice, note or account is an advance
// and takes the company's advances received account; a note takes its
// document's party. Answers one line per document changed; each of them is
// then out of step with its entry (DocumentosDesfasados).
QStringList EnmendarDocumentosAnteriores(plataforma::Conexión& c);

// Re-posts every document out of step whose month is open, each in a
// savepoint of one transaction: a document whose posting fails keeps its entry
// and is named with the reason. A document another opening is editing is
// left as its last save posted it, named with the line `enEdición` answers for
// it (its header table and id; empty: nobody edits it): its stored lines may
// hold typing its editor has not saved, and the posting would take them as
// the document's. The documents awaiting a decision are not re-posted: they
// are named in `porDecidir`.
struct ResultadoRecontabilización {
    std::vector<DocumentoDesfasado> recontabilizados, cerrados;
    QStringList fallidos;
    QStringList enEdición;
    std::vector<DocumentoPorDecidir> porDecidir;
};
using EnEdiciónDocumento = std::function<QString(const QString& tabla, long long id)>;
ResultadoRecontabilización RecontabilizarDesfasados(plataforma::Conexión& c, const EnEdiciónDocumento& enEdición = {});
// What the command tells the administrator.
QString DescribirRecontabilización(const ResultadoRecontabilización& r);

}  // namespace basedatos

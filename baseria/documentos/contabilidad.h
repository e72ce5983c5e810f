#pragma once
// Posting of saved documents to accounting, the guard of document dates against
// closed months, the view of a document's entry, and the chart-of-accounts
// helpers that keep the product classification tables and the chart PUC in step
// with the account codes typed in the product editors. All work on the shared
// connection.
#include <QString>
#include <functional>

namespace baseria {

// Posts a saved document with the procedure of its type (1 sales invoice, 2
// purchase, 3 cash receipt, 4 payment voucher, 5 transfer, 6 payroll, 7 supplier
// note, 8 customer note, 9 social security, 10 payroll provisions, 11 contract
// settlement, 13 sundry expenses, 14 and 15 account adjustments, 18 imports,
// 19 stock exits). A document without entry is posted; one with an entry is
// posted again only with `rehacer` 1, and then the new entry takes the old one's
// place in one transaction. A failed posting shows why and leaves the old entry.
// Answers true when the document has its entry (written now or kept), false
// when the posting failed or the type has no procedure (12, 16, 17: nothing is
// posted and nothing shown).
bool RevisarMovimientoContable(short tipoDocumento, const QString& idDocumento, unsigned char rehacer);

// "-1" when the date (dd/mm/yyyy) falls on or before the company's last monthly
// close, or cannot be read; "1" otherwise, also for a company that never closed.
QString ValidarFecha(const QString& fecha, const QString& idEmpresa);

// Shows a document's journal entry read-only, posting the document first when it
// has none and `contabilizar` allows it (a locked document, or one dated in a
// closed month, is never posted here); "Aun no se tienen registrado el
// documento" when it still has none.
void VerDocumentoContable(const QString& idDocumento, const QString& tipoDocumento, bool contabilizar = true);

// Marks a document void and removes its journal entry, in one transaction; its
// number is never issued again. Shows why and answers false when it failed.
bool AnularDocumento(short tipoDocumento, const QString& idDocumento);

// The four classification fields of a product's account code, joined by "|":
// classification (2 digits), category (4), sub-category (6) and auxiliary
// account (8), creating the classification rows and the chart accounts that are
// missing; "|||" for a code that is not 4, 6, 8 or 10 digits. A field whose
// look-up failed is empty (the error is shown) and nothing is created for it.
QString RevisarCuentas(const QString& código, const QString& nombreCuenta);
QString ClasificaciónPUC(const QString& código);
QString CategoríaPUC(const QString& código);
// Both may create the account in the chart and open the account window on it:
// the code the window answers replaces `código`, except "0" (left without
// saving), which leaves the code as it was.
QString SubCategoríaPUC(QString& código, const QString& nombreCuenta);
QString CuentaAuxiliarPUC(QString& código, const QString& nombreCuenta);

// The window that completes a new chart account (the account window by
// default) and the one that shows an entry read-only (none until the journal
// entry editor is installed). Tests put their own.
using EditorCuentaPUC = std::function<QString(const QString& idCuenta)>;
using VisorAsiento = std::function<void(const QString& idAsiento)>;
void FijarEditorCuentaPUC(EditorCuentaPUC editor);
void FijarVisorAsiento(VisorAsiento visor);

}  // namespace baseria

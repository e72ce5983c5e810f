#pragma once
// What the payment voucher and the cash receipt share on the document editor
// frame: the party boxes that list the party's debts and notes, the panel of
// pending payments (Fondo(0): the debts, the other-payments account box) and the
// panel of notes (Fondo(1)), each double click writing one line at once; the
// numbering by month under the header's resolution; and the checks of the save.
//
// A line is added only for a party that is chosen, never twice for one debt in
// one document, and never for more than the debt still owes, read again (and on
// PostgreSQL locked) when the line is written: a debt paid meanwhile on another
// workstation is refused with a message. The save checks the same again inside
// its transaction, so that two documents saved at once never pay one debt twice.
//
// Numbering: a header whose resolution numbers by month ("SwControlMes") keeps a
// code YYMMnnnn of its date's month; a document saved under another month or
// company than its code's takes a new number there, inside the save's
// transaction, from the locked counter.
#include "baseria/editores/marco_documento.h"

#include <QSet>

class QLabel;
class QPushButton;

namespace baseria::tesoreria {

// The treasury editors' window: the total in words spans the width left of the
// total in figures, and the document's name stands large beside its code.
void TotalEnLetrasYTítulo(editores::MarcoDocumento& f, const QString& título);
// The workstation's setting "SwFuncionesCaja": the cash functions (the
// "Afectar movimiento" box) are offered.
bool FuncionesDeCaja();
// The columns of a notes list: the note's code (`código`: its column), date,
// base, VAT, total, what documents took of it and what is left.
QString ColumnasNotas(const QString& código);

// Boxes and texts of the two panels, in twips within the window.
class EditorPago : public editores::MarcoDocumento {
public:
    // The debts list: its view, key column, the column string and the columns of
    // its amounts. recibo: the receipt (customers' invoices) or the voucher.
    EditorPago(editores::DescripciónEditor d, bool recibo, QWidget* padre = nullptr);

    // The party of the header (field 0 of the party box); 0 when none.
    virtual long long Parte() const;
    // The document's company: the id in its company box (0 while empty), -1
    // for a document without one.
    virtual long long EmpresaDocumento() const;
    // The lines' document box (column `columna`) lists, as soon as it opens,
    // the documents of the header's party in the document's company that
    // still owe something (`saldo` above zero in the debts view `vista`, whose
    // party column is `columnaParte`), the newest first by the list's key
    // `clave`. With no party it lists nothing.
    void ListarDocumentosDeLaParte(int columna, const QString& clave, const QString& vista, const QString& columnaParte,
                                   const QString& saldo);
    // A wizard (steps and pages) rather than the editor with its panels.
    bool Asistente() const { return !Descripción().pasos.empty(); }

    // --- Panels (Part of the tests' reach: the lists and what a double click does) ---
    telarin::GridEditable* MSCuentaPendientes = nullptr;
    telarin::GridEditable* MsNominasPendientes = nullptr;  // voucher only
    // Voucher only, with the system option 2001 on: the party's driver settlements.
    telarin::GridEditable* MsAjustesManifiestos = nullptr;
    QPushButton* LnkManifiestos = nullptr;
    // The party's notes with a balance, two lists on the notes panel. MsNotas:
    // the notes of the document's own kind (the voucher's supplier notes, the
    // receipt's customer notes), which lower the document by their balance, at
    // most its total. MsNotasOtras: the other kind (the voucher's customer notes,
    // the receipt's supplier notes), added whole. A wizard has MsNotas only.
    telarin::GridEditable* MsNotas = nullptr;
    telarin::GridEditable* MsNotasOtras = nullptr;
    QPushButton* Xln[2] = {nullptr, nullptr};  // bring MsNotas (0) or MsNotasOtras (1) forward
    telarin::TextBox* TxtPUC = nullptr;
    QWidget* Fondo0 = nullptr;
    QWidget* Fondo1 = nullptr;

    // Fills the debts (and payrolls) of the party; a voucher lists those of its own company unless
    // `todasLasEmpresas` (its link) asks for every company's.
    void LlenarDeudas(bool todasLasEmpresas = false);
    // Fills the notes of the party; true when it has some.
    bool RevisarNotas(bool avisar);
    // Shows the pending payments panel (command 2) / toggles the notes panel (4).
    void MostrarPendientes();
    void MostrarNotas();
    // The double clicks: the row of each list becomes a line; true when written.
    bool AgregarDeuda(int fila);
    bool AgregarNómina(int fila);
    bool AgregarManifiesto(int fila);
    // Brings one list of the pending payments forward (0 debts, 1 payrolls, 2 settlements).
    void MostrarLista(int lista);
    bool AgregarNota(int fila);
    bool AgregarNotaOtra(int fila);
    // Brings one notes list forward (0 MsNotas, 1 MsNotasOtras).
    void MostrarListaNotas(int lista);
    // "Agregar": a line charged to the chosen account, without amount.
    bool OtrosPagos();

protected:
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void EscribirExtras(plataforma::Conexión& c) override;

    // The line's amounts. The voucher's line total is Valor − Retención −
    // Descuento; the receipt's is Valor, the money received. columnaTotal: the
    // grid's unbound total column.
    editores::ImportesLínea ImportesPago(int fila, int columnaTotal) const;
    // A receipt line whose Debe, Retención or Descuento changed: the money
    // received (Valor) is what it settles less what was withheld and granted.
    void RecibidoDeLínea();

    // Per document kind.
    virtual int CajaParte() const = 0;
    virtual int CajaFecha() const = 0;
    virtual int CajaFechaConciliación() const = 0;  // -1: none
    virtual int CajaCuenta() const = 0;
    virtual int CajaSaldo() const = 0;
    // Checks of the save and the rows it keeps, in the save's transaction: no
    // debt paid beyond what it owes; the voucher marks the purchases it pays and
    // links its payroll lines.
    void ComprobarYMarcar(plataforma::Conexión& c);

    // Inserts one line (the key column is added) in a transaction that runs
    // `antes` first; the database's message or a refusal is shown.
    bool InsertarLínea(const std::function<plataforma::Valores(plataforma::Conexión&)>& leer, const QString& columnas,
                       QWidget* panel);
    // Refuses (ErrorBaseDatos) when the document already carries a line of this
    // debt (column = ?, with the extra condition).
    void NoRepetida(plataforma::Conexión& c, const QString& columna, long long id, const QString& condición);
    // On PostgreSQL, locks the row of the debt for the rest of the transaction.
    static void Bloquear(plataforma::Conexión& c, const QString& tabla, const QString& clave, long long id);
    [[noreturn]] static void Rechazar(const QString& mensaje);
    // A read-only list of a panel or a wizard page, placed in twips.
    static telarin::GridEditable* Lista(QWidget* padre, const QString& columnas, double x, double y, double ancho,
                                        double alto);
    // Field 0 of a lookup box's value: the chosen row's key.
    static QString Campo0(const plataforma::Valor& v);
    static plataforma::Valor Fila(const telarin::GridEditable* g, int fila, const QString& campo);

    bool recibo_;
    bool ajusteManifiestos_ = false;
    QLabel* LblNotas = nullptr;

private:
    // A note of a customer (NotasDebito) or of a supplier (NotasCrédito) as a
    // line: negative and capped at the total when it is the document's own kind.
    bool AgregarNotaDe(const telarin::GridEditable* lista, bool deCliente, int fila);
    // The condition on a line of this document that applies a note of that kind.
    QString LíneaDeNota(bool deCliente) const;
    // Fills a notes list with the party's notes of that kind with a balance.
    void LlenarNotas(telarin::GridEditable* lista, bool deCliente, long long parte);
    // The notes of that kind with their view's columns, Pagos and Saldo as
    // this opening sees them (three parameters, the document's id each).
    QString NotasDelDocumento(bool deCliente) const;
    // No note taken beyond its balance by this document's lines (in the save).
    void ComprobarNotas(plataforma::Conexión& c);
    void Numerar(plataforma::Conexión& c);
    void ComprobarEgreso(plataforma::Conexión& c);
    void ComprobarRecibo(plataforma::Conexión& c);
    // After a line was written from a wizard's list: the lists read again.
    void TrasLíneaAsistente();
};

}  // namespace baseria::tesoreria

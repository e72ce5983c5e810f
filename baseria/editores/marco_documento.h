#pragma once
// The frame every document editor stands on: a borderless modal window whose
// title bar carries the commands, header boxes bound to the columns of one
// header row, the editable grid of the document's lines (each new line is
// inserted at once and edited in place), computed cells and totals shown from
// the stored line values, an optional line panel, the lock, renumbering when
// the company changes, the date check against the closed month and the party
// fill. An editor is a small subclass: it hands the frame its description
// (tables, boxes, columns, buttons) and fills in the hooks it needs.
//
// Leaving and saving follow one set of rules for all editors:
//  - leaving a new document with typed lines asks first (a line the frame added
//    and nobody filled is not counted); discarding removes, in one transaction, its lines and what the
//    editor's extras wrote, voids a numbered header (never deletes it) and
//    deletes an unnumbered one; it never posts;
//  - one opening edits a document at a time: an existing document's opening
//    takes its edit mark (marca_edicion.h), and the marks of the documents it
//    edits with itself (DocumentosUnidos: a deal and its invoice hold one set
//    of lines); a second opening finds one taken and opens the document only
//    to read, with the line LblEnEdición shows. The mark goes with the opening
//    (it closes, or its workstation dies). A mark found lost while the opening
//    edits (its marks file deleted or replaced, and taken by another opening)
//    turns the opening read-only with that line: it writes nothing more, and
//    leaving puts back what it wrote. Before taking them the opening sweeps
//    the journals of dead openings (BarrerDiariosMuertos);
//  - a read-only opening writes nothing through any of its grids, whoever
//    drives their edit calls: the write is refused with the line that says why;
//  - when the connection to the server is gone, leaving closes the editor at
//    once with LíneaConexiónPerdida(): what the opening wrote and did not save is put
//    back by the next sweep (the workstation's next login or start, any other
//    workstation's, or the document's next opening);
//  - an opening keeps a journal of what it wrote itself, in the database
//    (diario_edicion.h), written in the transaction of each write: rows
//    written through a grid of the form are told by the grid
//    (filas_editables.h), the frame's new line by the frame, and rows the
//    editor writes by its own SQL are read before and after each hook the
//    frame calls (a cell, a header box, a command, the totals'
//    recomputation; see AnotarEscrituras for the editor's own signals;
//    RecargarLíneas records nothing by itself). The header's row is followed
//    on every write. Saving (also one that stays open) empties it and takes
//    the document as the new opening. An opening that takes the mark of a
//    document whose last editor died first undoes that editor's journal;
//  - leaving an existing document asks save or discard only when this opening
//    changed something (a header box, a grid's pending edit, the journal, the
//    editor's ExtrasCambiaron). Discarding undoes the journal alone, newest
//    first, under the lock of the header (FOR UPDATE on PostgreSQL, the write
//    transaction on SQLite): a row whose version is still the one this
//    opening's last write left goes back to what it was (its own insert is
//    deleted, its own delete inserted again); a row another writer (the
//    till's procedures, a wizard) wrote since stays theirs. When such a row
//    was kept, the header's stored totals are computed again by the rule the
//    document was saved with (RecalcularTotalesGuardados), and when that, or
//    another writer's posting since the opening, may leave the entry apart
//    from the document, it is posted again in the same transaction; a posting
//    that is refused refuses the leave with its reason. Whenever the stored
//    document ends the leave different from the opening (another writer's
//    work), leaving says "Otra estación cambió este documento; se conservan sus
//    cambios." and keeps it; nothing else is written;
//  - saving writes, under the same lock of the header, the header, the
//    editor's extras, the number taken under a new company and the posting in
//    one transaction; a failure keeps the editor
//    open with the database's message;
//  - a locked document never writes;
//  - a document that another document settles (a receipt, a voucher, a note)
//    or that a closed cash day or month holds opens read-only whatever the
//    user's rights, with one line saying why (basedatos/documentos/
//    documentos_saldados.h) shown under the form; the save asks again under
//    the header's lock and is refused with that line when something settled
//    the document since the opening, and leaving a new document that
//    something settles is refused with it instead of voiding the document.
// Modificar answers the id after saving and "0" after leaving (the id, for an
// existing document of an editor with DescripciónEditor::idAlSalir).
#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/editores/variaciones.h"
#include "baseria/formularios/modal.h"
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace telarin {
struct EscrituraFila;
class BarrT;
class FilasEditables;
class GridEditable;
class TextBox;
}  // namespace telarin

namespace baseria::editores {

// One bound box of the header or of the line panel, placed in twips.
struct CajaDocumento {
    QString campo;       // bound column
    QString rótulo;      // label above the box; empty: none
    double x = 0, y = 0, ancho = 1200;
    short formato = 0;   // format code
    int apariencia = 0;  // 0 plain, 1 check, 2 lookup
    QString origen;      // lookup: table or view
    QString campos;      // lookup: list fields, the key first
    bool bloqueada = false;  // never typed (filled by the editor)
    // Line panel only: the panel box that receives field 2 of this lookup's
    // chosen row (a plate fills its owner); -1: none.
    int dependiente = -1;
    int página = -1;         // wizard page holding the box; -1: on the form
};

// A box of a description, placed in twips: every editor builds its boxes with it.
CajaDocumento CajaEditor(const char* campo, const char* rótulo, double x, double y, double ancho, short formato = 0,
                         int apariencia = 0, const char* origen = "", const char* campos = "", bool bloqueada = false);

// Where the party boxes take their other fields from: the row of `vista` whose
// `clave` is the chosen party, and which of its columns goes into which box.
struct ParteDocumento {
    QString vista;
    QString clave;
    std::vector<std::pair<QString, int>> camposCajas;  // column of the view, header box
};
// The customer's and the supplier's address and telephone, from the contacts.
ParteDocumento InformaciónCliente(int cajaDirección, int cajaTeléfono);
ParteDocumento InformaciónProveedor(int cajaDirección, int cajaTeléfono);

// Rows of another table that hang from the document and are written as they
// are edited (withholdings, payments, instalments): the table and the
// condition that picks the document's rows, each of its "?" bound to the id.
struct FilasDocumento {
    QString tabla;
    QString condición;
    bool pocas = false;  // a handful of rows (a document's withholdings): read whole at every look
};

struct DescripciónEditor {
    FilaVariación variación;
    QString título;
    QString botones;                 // title-bar string: flags; help texts; captions
    std::vector<IconoBarra> iconos;  // one per button
    double ancho = 11000, alto = 8400;  // twips
    std::vector<CajaDocumento> cajas;   // header boxes, Txt(0..)
    int txtNumeración = -1;  // box of the stored numbering (prefix, 2 company digits, 8 number digits)
    int txtEmpresa = -1;
    int txtFecha = -1;
    std::vector<int> cajasParte;  // the party boxes (by name, by tax id), both bound to the party id
    std::optional<ParteDocumento> parte;
    QString columnas;                  // the grid's column string
    std::vector<QString> totales;      // captions of the total boxes, in order
    short formatoTotales = 8;          // money with cents
    // How a numbered header is voided when a new document is left.
    QString columnaAnulado = QStringLiteral("SwAnulado");
    int valorAnulado = 1;
    std::vector<CajaDocumento> panel;  // the line panel's boxes, bound to details columns
    QString notaPregunta = QStringLiteral("Ingrese la observación del gasto");
    QString notaTítulo = QStringLiteral("Compras");
    // The line panel's own bar (title and buttons as the title bar's); empty: no bar.
    // Any of its buttons writes the panel back and hides it.
    QString títuloPanel;
    QString botonesPanel;
    std::vector<IconoBarra> iconosPanel;
    // The payment and receipt form of the panel: laid over the grid, button 0 of
    // its bar hides it without writing and button 1 writes it; it shows a
    // missing value as an empty box, takes the focus into its first box, opens
    // on a double click of a locked grid (to read a locked line), and the lock
    // hides its button 1.
    bool panelPagos = false;
    // A wizard: the steps of the menu on the left, one page (Fondo) each; boxes
    // with a page go on it. Empty: no wizard.
    std::vector<QString> pasos;
    int páginaGrid = -1;  // page of the lines grid; -1: under the header boxes
    double gridX = 0, gridY = 0, gridAncho = 0, gridAlto = 0;  // its place on that page, twips
    // False: lines enter only from the editor's own lists (no new-line command,
    // no line added when the empty grid takes the focus).
    bool líneaNueva = true;
    // True: every command from 2 up is the editor's own (OperaciónPropia).
    bool comandosPropios = false;
    // Where each total box stands (its page, x, y and width; the caption of
    // `totales` above it), one per total; empty: in a row under the grid.
    std::vector<CajaDocumento> lugaresTotales;
    // True: button 0 of the line panel's own bar hides the panel without writing
    // it (the other buttons write it), as the payment form's does.
    bool panelCeroSinGrabar = false;
    // True: the wizard's steps run in a row across the top, under the boxes that
    // stand on the form itself, and the pages fill the width below them.
    bool pasosArriba = false;
    // True: leaving an existing document (locked, unchanged or discarded)
    // answers its id, as saving does; only a new one left answers "0".
    bool idAlSalir = false;
    // Such rows are in the opening's journal (their table needs a primary key)
    // and are compared with the opening's to tell another workstation's work.
    std::vector<FilasDocumento> filasDocumento;
    // True: a double click on LblCódigo shows the code box (variación.txtCódigo)
    // over it to retype the code, where the workstation allows it
    // ("cambiarconsecutivos") and the document is not locked; the box goes back
    // when it loses the focus.
    bool códigoTecleado = false;
    // Text LblCódigo shows before the code ("COMPRA No ").
    QString rótuloCódigo;
};

// What a line adds: the shown value of each computed grid column, and its
// share of each total box (in the order of DescripciónEditor::totales).
struct ImportesLínea {
    std::map<int, plataforma::Decimal> celdas;
    std::vector<plataforma::Decimal> totales;
};

// Why a cell of a document's lines cannot take a value, by the cell's field:
// a quantity ("Cantidad…") or a unit price ("Precio…") beyond what the point of
// sale takes, a discount ("Descuento…", "ValorDescuento") outside 0 to 100 %
// (a rate) or below 0 or beyond the largest amount (an amount), a value that is
// no number, or a line whose quantity × unit price passes its bound (the other
// factor read from the row). Nothing when the value can be stored.
std::optional<QString> ValorLíneaInválido(const telarin::GridEditable& grid, int fila, const QString& campo, int formato,
                                          const plataforma::Valor& valor);
// Makes a grid refuse such values before storing them (GridEditable::ValidarCelda).
void LimitarCeldasLínea(telarin::GridEditable& grid);

// "Se perdió la conexión con el servidor: ...": the line of an editor left
// when its connection to the server is gone.
QString LíneaConexiónPerdida();

class MarcoDocumento : public SubFormulario {
public:
    explicit MarcoDocumento(DescripciónEditor descripción, QWidget* padre = nullptr);

    // The opening's steps without the modal loop (tests drive the form).
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);
    // The id after saving, "0" after leaving.
    QString Resultado() const { return idRegistro_; }
    bool Cerrada() const { return cerrada_; }
    bool SoloLectura() const { return bloqueado_ != 0; }
    // Why the document opened only to read because another opening edits it
    // (the line LblEnEdición shows); empty when this opening holds the mark.
    const QString& EnEdiciónAjena() const { return enEdición_; }
    // Why the document is held (settled, or in a closed cash day or month), as
    // the opening, a refused save or a refused leave found it; empty: nothing.
    QString MotivoSóloLectura() const { return motivo_; }

    // Commands: 0 leave, 1 save and leave, 2 new line, 3 delete line, 4 line
    // note, 5 line panel; the editor's own from 6 (OperaciónPropia), or from 2
    // under DescripciónEditor::comandosPropios.
    void Operación(int índice) final;
    // The window's close box (and Escape outside the lines grid) leave as
    // command 0 does; Escape in a grid only cancels the cell being typed.
    void reject() override;
    // Inserts a line at once and puts the cursor on it.
    void NuevaLínea();
    // Shows the line panel of the current line, or writes it and hides it.
    void MostrarGrabarConfiguración();
    // Locks (1) or unlocks (0) every writing path.
    void BloquearControles(unsigned char bloquear);
    // Recomputes every computed cell and the totals from the stored lines.
    void Recalcular();
    // The same after a cell of line `fila` was committed: only that line's
    // amounts (and the current line's) are computed again, the other lines'
    // kept from the last count, when the grid holds the same lines and the
    // header boxes show what they showed then (else every line, as Recalcular).
    void RecalcularLínea(int fila);
    // Wizard: brings page `índice` to the front (an index without a page is ignored).
    void MostrarPágina(int índice);
    int PáginaActual() const { return página_; }
    // Deletes the current line (the grid confirms).
    void BorrarLínea();
    // The double click on LblCódigo (DescripciónEditor::códigoTecleado): shows
    // the code box over the label, or nothing without the permission.
    void EditarCódigo();

    const DescripciónEditor& Descripción() const { return d_; }
    QString NumeraciónAnterior() const { return numeraciónAnterior_; }
    // The exact totals, as summed (the boxes show them formatted).
    const std::vector<plataforma::Decimal>& Totales() const { return totales_; }

    telarin::GridEditable* MS = nullptr;
    std::vector<telarin::TextBox*> TxtTotales;
    std::vector<telarin::TextBox*> TConf;
    QWidget* FondoLínea = nullptr;
    QLabel* LblCódigo = nullptr;
    QLabel* LblEnEdición = nullptr;  // who else edits the document
    QLabel* LblMotivo = nullptr;  // the line of MotivoSóloLectura(), under the form
    QLineEdit* txtDummis = nullptr;
    telarin::BarrT* BarrConfiguración = nullptr;

protected:
    // --- Hooks ---
    // The line's amounts, from its stored fields (CampoLínea).
    virtual ImportesLínea Importes(int fila) const { (void)fila; return {}; }
    // Totals that are not plain sums of the lines (net, withholdings), from the sums.
    virtual void AjustarTotales(std::vector<plataforma::Decimal>& totales) const { (void)totales; }
    // Further columns of a new line and their values (the key and the user are the frame's).
    virtual std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const { return {}; }
    // True when the document must open read-only whatever the opener asked
    // (asked once the header is loaded).
    virtual bool SóloLecturaForzada() { return false; }
    // A grid cell was committed: copy values into the line (Save_Fields).
    virtual void CambioColumna(int fila, int columna, const QString& datos) { (void)fila, (void)columna, (void)datos; }
    // A header box changed (after the frame's own handling).
    virtual void CambioEncabezado(int índice, const plataforma::Valor& valor) { (void)índice, (void)valor; }
    // Extra rows the document writes on saving (withholdings, payments), in the
    // save's transaction; throw to refuse.
    virtual void EscribirExtras(plataforma::Conexión& c) { (void)c; }
    // Removes the extra rows of a new document being left, in the leave's
    // transaction, before its lines are deleted.
    virtual void BorrarExtras(plataforma::Conexión& c) { (void)c; }
    // The editor's own commands (6 and up); true when handled.
    virtual bool OperaciónPropia(int índice) { (void)índice; return false; }
    // Commands 2 (new line) and 3 (delete line) for editors with more grids than
    // the lines grid; true when the editor handled them.
    virtual bool OperaciónLínea(int índice) { (void)índice; return false; }
    // Checks before the header is written, in the save's transaction; throw
    // plataforma::ErrorBaseDatos to refuse with its message.
    virtual void RevisarAntesDeGrabar(plataforma::Conexión& c) { (void)c; }
    // What the editor holds besides the journal (a pending edit of another grid,
    // pictures not yet stored): whether this opening changed it, and dropping it
    // when the user discards, in the discard's transaction. Rows the editor
    // writes belong in DescripciónEditor::filasDocumento, whose journal the
    // frame undoes.
    virtual bool ExtrasCambiaron(plataforma::Conexión& c) const { (void)c; return false; }
    virtual void DescartarExtras(plataforma::Conexión& c) { (void)c; }
    // After the discard undid this opening's writes, in its transaction: the
    // header's stored totals written again from the stored lines, as the save
    // writes them (another workstation's save may have counted the lines this
    // opening has now put back). Nothing for a document without stored totals.
    virtual void RecalcularTotalesGuardados(plataforma::Conexión& c) { (void)c; }
    // A wizard page came to the front.
    virtual void CambioPágina(int índice) { (void)índice; }
    // Whether the line of a row may be deleted (command 3); an editor that
    // refuses says why.
    virtual bool PuedeBorrarLínea(int fila) { (void)fila; return true; }
    // After every recomputation of the totals (Totales() holds the new ones).
    virtual void TrasRecalcular() {}
    // Whether a hook may write the document's lines by its own SQL rather than
    // through the grids (whose writes the journal records row by row): the
    // editor's CambioColumna for a cell of `columna`, and its totals' hooks
    // (AjustarTotales, TrasRecalcular). The journal reads every line before and
    // after such a hook only where it may. True unless the editor checked.
    virtual bool CeldaEscribeLíneas(int columna) const { (void)columna; return true; }
    virtual bool RecuentoEscribeLíneas() const { return true; }
    // Whether the count that ends an opening may write anything (its totals'
    // hooks): when it cannot, nothing is read around it for the journal and
    // the document's saved figures are not taken, as an opening that only
    // shows the document writes nothing. True unless the editor checked.
    virtual bool RecuentoAlAbrirEscribe() const { return true; }
    // After a save's transaction committed, before the editor closes (when the
    // save closes it): what the editor shows of what the save wrote.
    virtual void TrasGrabar() {}
    // Asked before a save opens its transaction (the lines already written):
    // go on, stay open without saving (the editor said why), or close without
    // saving, answering "0" (the user declined).
    enum class Confirmación { Seguir, Quedarse, Salir };
    virtual Confirmación ConfirmarGrabar() { return Confirmación::Seguir; }

    // The value of the details' key column the document's lines carry: the
    // header's id, unless the lines hang from another document (a deal's lines
    // are its invoice's).
    virtual long long IdLíneas() const { return idRegistro_.toLongLong(); }
    // Asked before leaving a document that may not be left unsaved (the editor
    // says why); a locked document is always left.
    virtual bool PuedeSalir() { return true; }
    // Reads the lines again (after the editor wrote them by other means).
    void RecargarLíneas();
    // Runs `escribir` and records in the journal what it changed of the lines
    // and of the filasDocumento rows, read before and after it: for writes by
    // the editor's own SQL from a signal the frame does not call through (the
    // frame's hooks are recorded already). Calls nest; only the outermost reads.
    void AnotarEscrituras(const std::function<void()>& escribir);
    // Rows of another table the editor writes as it goes, known only once its
    // grids are built (before the opening): as DescripciónEditor::filasDocumento.
    void AgregarFilasDocumento(FilasDocumento f) { d_.filasDocumento.push_back(std::move(f)); }
    // True inside AnotarEscrituras: an editor's public method that writes
    // starts with `if (!Anotando()) return AnotarEscrituras([&] { Método(); });`.
    bool Anotando() const { return anotando_ > 0; }
    // Whether this opening has written rows it has not saved.
    bool EscribióSinGrabar() const { return !diario_.Vacío(); }

    // Whether command "ver documento contable" may post the document when it
    // has no entry: never when locked, nor when dated in a closed month.
    bool PuedeContabilizar() const;

    // A stored field of a line; NULL outside the grid.
    plataforma::Valor CampoLínea(int fila, const QString& campo) const;
    QString IdRegistro() const { return idRegistro_; }
    // Saves and posts as the save command does, and stays open; false when
    // nothing was saved (after its message).
    bool GrabarSinCerrar();
    // Shows the line under the form (growing it), or hides it; it is then what
    // MotivoSóloLectura() answers. An editor that keeps only a part of the
    // document read-only (a deal's lines, which are its invoice's) says so here.
    void MostrarMotivo(const QString& línea);
    // Documents this one edits with itself (a deal's invoice, whose lines are
    // the deal's), by header table and id: their marks are taken with the
    // document's own, before it is read; when another opening holds one, this
    // opening only reads, with that opening's line. Their saved figures are
    // set apart with the document's own at its first write and let go with
    // them (valor_grabado.h).
    virtual std::vector<std::pair<QString, long long>> DocumentosUnidos(plataforma::Conexión& c) {
        (void)c;
        return {};
    }
    // Takes the mark of a document joined once the opening is under way (the
    // invoice a new deal creates); false when another opening holds it.
    bool TomarMarcaUnida(const QString& documento, long long id);
    // The documents whose marks this opening holds with its own.
    std::vector<std::pair<QString, long long>> DocumentosDeMarcasUnidas() const;
    // Lets their saved figures go (nothing for one that has none set apart).
    void SoltarValorUnidos(plataforma::Conexión& c);

private:
    void CeldasLínea(int fila, const ImportesLínea& importes);
    void Salir();
    bool Grabar(bool cerrar = true);
    void NotaLínea();
    void LlenarPanel();
    bool GrabarPanel();
    void CambioCaja(int índice, const plataforma::Valor& valor);
    void CambioPanel(int índice, const plataforma::Valor& valor);
    void CambioCódigo();
    // True when `código` is not the code of another document of the company.
    bool CódigoLibre(plataforma::Conexión& c, const QString& código) const;
    void CambioEmpresa(const QString& empresa);
    bool CambiarConsecutivo(long long empresa);
    void RevisarFecha();
    void LlenarParte(int índice, const QString& idParte);
    void MostrarCódigo();
    void EscribirEncabezado(plataforma::Conexión& c);
    bool Cambió();
    // The rows of DescripciónEditor::filasDocumento as stored: one entry a table.
    struct FilasLeídas {
        QStringList campos;
        std::vector<plataforma::Valores> filas;
    };
    std::vector<FilasLeídas> LeerFilasDocumento(plataforma::Conexión& c) const;
    bool FilasDocumentoCambiaron(plataforma::Conexión& c) const;
    bool LíneasCambiaron(plataforma::Conexión& c) const;
    std::vector<plataforma::Valores> LeerLíneas(plataforma::Conexión& c, QStringList* campos = nullptr) const;
    void Cerrar();
    bool eventFilter(QObject* o, QEvent* e) override;

    DescripciónEditor d_;
    QString idRegistro_ = QStringLiteral("0");
    unsigned char nuevo_ = 0;
    unsigned char bloqueado_ = 0;
    bool cerrada_ = false;
    bool cargando_ = false;
    QString numeraciónAnterior_;
    QString códigoAnterior_;      // the code box at the first change of company
    QString empresaActual_;       // the company box's last accepted value
    QString códigoActual_;        // the code box's last accepted value
    QString códigoCargado_;       // the code box at the opening
    QDate fechaAceptada_;         // the date box's last accepted day
    QDate fechaCargada_;          // the date box at the opening
    std::vector<plataforma::Decimal> totales_;
    // The lines and filasDocumento rows as stored at the opening (or at the
    // last save that stayed open), to tell another workstation's work.
    std::vector<plataforma::Valores> líneasAntes_;
    std::vector<FilasLeídas> filasDocumentoAntes_;
    bool filasDocumentoLeídas_ = false;
    QString asientoAntes_;  // the ids of the document's entry rows then

    // --- The edit mark and the journal of this opening's own writes ---
    // `líneas`: the lines too (else only the filasDocumento rows and the header).
    std::vector<TablaDiario> TablasVigiladas(plataforma::Conexión& c, bool líneas = true);
    // AnotarEscrituras; `unaTransacción`: the writes and their journal in one
    // transaction (only for writes that ask the user nothing); `líneas` false:
    // the lines are not read around the writes, their grid's writes record
    // themselves.
    void Anotar(const std::function<void()>& escribir, bool unaTransacción, bool líneas = true);
    // Inside an Anotar that does not read the lines.
    bool líneasSinSeguir_ = false;
    // The lines' amounts as last counted, for RecalcularLínea: the row set and
    // its size then, each line's amounts, their sums, the header boxes' values,
    // and the lines changed since (written, filled again, or current then).
    struct CuentaLíneas {
        const void* filas = nullptr;
        int cantidad = -1;
        std::vector<ImportesLínea> porFila;
        std::vector<plataforma::Decimal> sumas;
        plataforma::Valores encabezado;
        std::vector<int> cambiadas;
        bool válida = false;
    };
    CuentaLíneas cuenta_;
    void MostrarTotales(std::vector<plataforma::Decimal> sumas);
    plataforma::Valores ValoresEncabezado() const;
    void EscrituraGrid(plataforma::Conexión& c, const telarin::EscrituraFila& e, bool hecha);
    // Takes the document's mark before it is read, undoing first what a dead
    // opening left; a read-only opening gives it back at once.
    void TomarMarca(bool sóloConsulta);
    // Undoes the journal in the caller's transaction, and what follows when a
    // row of another writer was kept (the totals by the saved rule, the
    // posting); `alDescartar`: also posted again when another workstation
    // posted since the opening.
    DiarioEdición::Deshecho DeshacerEscrituras(plataforma::Conexión& c, bool alDescartar);
    // Whether the stored document differs from the opening's.
    bool DocumentoAjeno(plataforma::Conexión& c) const;
    QString LeerAsiento(plataforma::Conexión& c) const;
    // The header's row lock (PostgreSQL) in the running transaction.
    void BloquearEncabezado(plataforma::Conexión& c) const;
    // What holds the stored document (every rule, or only the documents that
    // settle it); empty for a kind the rule does not cover or no document.
    QString LeerMotivo(plataforma::Conexión& c, bool sóloSaldado) const;
    QString motivo_;
    // What the document is as stored, to tell another workstation's writes by;
    // with `leídas`, its lines are those rows (a grid that has just read them).
    void RecordarDocumento(plataforma::Conexión& c, const telarin::FilasEditables* leídas = nullptr);
    DiarioEdición diario_;
    std::unique_ptr<MarcaEdición> marca_;
    std::vector<std::unique_ptr<MarcaEdición>> marcasUnidas_;
    // Whether every mark of this opening is still held; when one was lost,
    // EnEdiciónAjena() says why and the marks are let go.
    bool MarcasVigentes();
    // The opening only reads from now on (its mark was lost), with the line.
    void PasarASóloConsulta();
    // Shows LblEnEdición with enEdición_: beside the totals where it fits,
    // else under the form with LblMotivo (AcomodarLíneas).
    void UbicarLíneaEnEdición();
    bool enEdiciónAbajo_ = false;
    // Places the lines that stand under the form and sizes the form to them.
    void AcomodarLíneas();
    // Leaves at once, with LíneaConexiónPerdida().
    void SalirSinConexión();
    // The line of a write refused because the opening only reads.
    QString LíneaSóloLectura() const;
    QString enEdición_;
    struct TablaCatálogo {
        QStringList clave;  // the primary key
        bool versionada = false;
    };
    std::map<QString, TablaCatálogo> clavesTablas_;  // each followed table, from the catalogue
    long long grabaciones_ = 0;  // saves that stayed open
    int anotando_ = 0;   // inside AnotarEscrituras
    int sinDiario_ = 0;  // inside the save's transaction: nothing is recorded
    int página_ = 0;
    // The code box's own place and lock while it is shown over LblCódigo.
    std::optional<QRect> códigoFuera_;
    bool códigoBloqueado_ = false;
    void OcultarCódigo();
    // The lines this frame inserted, as stored right after the insert (by their
    // key): such a line left as it was holds nothing the user typed.
    std::map<QString, plataforma::Valores> líneasEnBlanco_;
};

// Opens an editor of type T modally: Modificar of the editors.
template <class T>
QString Modificar(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    T f;
    f.Abrir(idRegistro, nuevo, bloquear);
    MostrarModal(f);
    return f.Resultado();
}

}  // namespace baseria::editores

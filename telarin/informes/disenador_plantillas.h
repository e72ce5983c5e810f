#pragma once
// The template designer: the print-template control in edit mode, with a text
// editor over the part being written (body, a header or a footer), a button bar
// and a status bar, and the numbered editor commands that the control hands it:
// 0-6 headers and footers, 11-21 insertion, 22-40 tables, 41-55 characters,
// 56-70 paragraphs, 72/74 files, 75 find, 80-84 page and print, 100-109 objects,
// 120-131 data binding (data source, merge fields, detail sections, import).
#include "plataforma/documento_texto.h"
#include "plataforma/evento.h"
#include "telarin/informes/impresion_diseno.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTextEdit;
class QTextDocument;
class QToolBar;

namespace telarin {

// The thirteen editor flags, "|"-joined: can paste, can copy, undo and redo steps,
// grid lines, can insert a table, a column, rows, delete rows, delete a column,
// merge cells, split cells, split the table. Truth values are "1" and "0".
QString EstadoEditor(QTextEdit& editor, bool líneasTabla);

// The header or footer part before and after the active one, from the walk text
// "active part|first-page switch|even-page switch|pages"; 0 for none.
int ParteAnterior(const QString& navegación);
int ParteSiguiente(const QString& navegación);

// Builds a detail section's table at the cursor from its record
// ("id|source|link|orientation|name¦format¦,...|order|desc"): "Filas" (orientation
// 0) puts one merge field per column in row 1 of a 6-row table, "Columnas" one
// field per row in column 1 of a 4-column table. False when the record is not usable.
bool CrearTablaDetalle(plataforma::DocumentoTexto& documento, QTextCursor& cursor, const QString& registro);

// The id of a new detail section: one above the highest id in the settings and
// in the document's tables, at least 11.
int NuevoIdSección(const plataforma::DocumentoTexto& documento);

// Looks for `texto` from the cursor (forwards or backwards), selecting what it finds.
bool BuscarEnEditor(QTextEdit& editor, const QString& texto, bool atrás, bool mayúsculas, bool palabras);

class DiseñadorPlantillas : public QWidget, public ComandosEditor {
public:
    explicit DiseñadorPlantillas(QWidget* padre = nullptr);
    ~DiseñadorPlantillas() override;

    ImpresiónDiseño& Control() { return *control_; }
    plataforma::DocumentoTexto& Documento() { return control_->Txt(); }
    QTextEdit& Editor() { return *editor_; }

    // Loads template `id` into the editor; false (shown) when it cannot be read.
    bool Abrir(int id);
    bool Grabar();
    // What the host sends: routed by the control, the focus given back to the editor.
    void EjecutarFunción(int IdFunción, const QString& Propiedades);

    // The part being edited (0 the body) and the header/footer parts switched on.
    int ParteActiva() const { return parteActiva_; }
    int EncabezadosPie() const { return encabezados_; }
    bool LíneasTabla() const { return líneas_; }
    // The control's VerReglas: both rulers shown when non-zero (the default), hidden when 0.
    void setVerReglas(int v);
    // The field under the caret, 0 when none; the table id at the caret, 0 outside tables
    // (-1 for a table that is no detail section).
    int CampoActual() const;
    int TablaActual() const;

    // Raised when the caret or the selection moves: editor flags, and
    // "kind|id" (0 text, 1 table, 2 field) or "4|part|first|even|pages".
    plataforma::Evento<QString, QString> PosChange;
    // The caret reached or left a field (its id).
    plataforma::Evento<int> FieldEntered;
    plataforma::Evento<int> FieldLeft;
    // A header or footer was left for the body.
    plataforma::Evento<> DesActivarEncabezado;

    // Editing members a host's own buttons reach.
    // Every character of the part being edited one point larger (smaller, not
    // below 1 point); the selection collapses at the start.
    void AumentarTamañoLetras();
    void DisminuirTamañoLetras();
    // The list paragraphs of the selection one level deeper (shallower, not
    // above the first); paragraphs that are no list stay as they are.
    void NumeraciónIncrementarNivel();
    void NumeraciónDecrementarNivel();
    // The paragraph dialog (command 63) on the selection.
    void CuadroPárrafoFormato() { EjecutarFunción(63, QString()); }
    // Typing inserts (true, the default) or overwrites.
    bool InsertionMode() const;
    void setInsertionMode(bool insertar);
    // The selected characters' count; the kind of a field (0 for none).
    int SelLength() const;
    int FieldType(int idCampo);

    void Ejecutar(int idFunción, const QString& propiedades, plataforma::DocumentoTexto& documento) override;

private:
    void ActivarParte(int parte);
    void CambiarTamañoLetras(int paso);
    void CambiarNivelLista(int paso);
    void Reconectar();
    void InformarPosición();
    void ComandosEncabezadoPie(int id, const QString& p);
    void ComandosInsertar(int id, const QString& p);
    void ComandosTabla(int id, const QString& p);
    void ComandosCarácter(int id, const QString& p);
    void ComandosPárrafo(int id, const QString& p);
    void ComandosPáginaImpresión(int id, const QString& p);
    void EjecutarFunciónAvanzada(int id, const QString& p);
    void AbrirDocumento();
    // Writes the document as a file (template, HTML or text); false when cancelled or
    // the write failed (the reason is shown, in Spanish, and no cut file is left).
    bool GuardarDocumentoComo();
    void BorrarCampo(int id);
    void NúmeroPágina(const QString& p);

    ImpresiónDiseño* control_ = nullptr;
    int campoAnterior_ = 0;
    QTextEdit* editor_ = nullptr;
    QTextDocument* reserva_ = nullptr;  // shown while the document's parts are rebuilt
    QToolBar* barra_ = nullptr;
    QLabel* estado_ = nullptr;
    int parteActiva_ = 0, encabezados_ = 0;
    bool líneas_ = true, saltarPosición_ = false;
};

}  // namespace telarin

/*
 * Drives the template designer: one part of the document at a time (body, header or footer) sits
 * in a text editor, and numbered commands change it. EjecutarFunción hands a command to the
 * control, which calls back Ejecutar, and there the range of the number picks the group method.
 * The settings text in título, with records split by ";" and fields by "|", ties detail tables to
 * their section ids. Before a load replaces the document's contents the editor must show reserva_,
 * and Reconectar must follow. Caret moves and part changes are reported through PosChange.
 */
#include "telarin/informes/disenador_plantillas.h"

#include "telarin/informes/comandos_objetos.h"
#include "telarin/informes/reglas_editor.h"

#include "comun/funciones_standar.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "telarin/informes/complementos.h"
#include "telarin/informes/dialogo_bordes.h"
#include "telarin/informes/dialogo_estilos.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/impresoras.h"
#include "telarin/informes/importar_impresion.h"
#include "telarin/informes/merge_field.h"
#include "telarin/informes/plantillas.h"
#include "telarin/temas/mnu_color.h"
#include "telarin/temas/tema.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace telarin {

using plataforma::DocumentoTexto;
namespace partes = plataforma::partes;

namespace {

QString V(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
// Command properties, dialog answers and settings records share this form, so the default
// separator is "|"; the records themselves are separated by ";".
QString CampoPlantillas(const QString& t, int i, const QString& sep = QStringLiteral("|")) { return comun::Campo_MT(t, i, sep); }

// The records of the settings text; the position of the one whose field 0 is `id`, -1 when none.
int PosiciónRegistro(const QString& s, const QString& id) {
    const QStringList r = s.split(u';');
    // Empty records are skipped but still counted, so the position fits split(u';')[pos] and the
    // record functions that take it. In "0|facturas|id;11|detalles|id|0|;" the id "11" is found at
    // position 1.
    for (int i = 0; i < r.size(); ++i)
        if (!r[i].isEmpty() && r[i].section(u'|', 0, 0).trimmed() == id) return i;
    return -1;
}

// Keeps the "x|y" a pop-up needs and drops whatever follows: "120|80|7" gives "120|80".
QString PosiciónPlantillas(const QString& p) { return CampoPlantillas(p, 0) + u'|' + CampoPlantillas(p, 1); }

// The field id of the character at `pos` of the cursor's document (0 when none).
int CampoEn(const QTextCursor& c, int pos) {
    // characterCount() includes the closing paragraph mark of the document, which is no character
    // of the text, so the last position that can hold a field is characterCount() - 2.
    if (pos < 0 || pos >= c.document()->characterCount() - 1) return 0;
    QTextCursor k(c.document());
    k.setPosition(pos);
    // charFormat() describes the character before the cursor's position, so the cursor has to end
    // at pos + 1 to read the one at pos. An unset property reads as 0, the answer for plain text.
    k.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return k.charFormat().intProperty(plataforma::PropiedadCampo);
}

}  // namespace

// ---- editor state, header and footer walk --------------------------------------

QString EstadoEditor(QTextEdit& editor, bool líneasTabla) {
    // Builds the row of switches that goes with a PosChange report: clipboard, selection, undo and
    // redo steps, table lines, then what the table commands may do at the caret. The order of the
    // fields is the contract with the receiver, so a new one belongs at the end.
    const QTextCursor c = editor.textCursor();
    QTextTable* t = c.currentTable();
    bool unir = false, dividir = false, partir = false;
    if (t) {
        int f = 0, n = 0, col = 0, m = 0;
        // Without a selection that spans cells Qt sets these four numbers to -1, so joining is
        // offered from two rows or two columns upwards.
        c.selectedTableCells(&f, &n, &col, &m);
        unir = c.hasSelection() && (n > 1 || m > 1);
        // Splitting is the reverse of joining: it is offered where the cell at the caret already
        // covers more than one row or column.
        const QTextTableCell celda = t->cellAt(c);
        dividir = celda.rowSpan() > 1 || celda.columnSpan() > 1;
        // Off in the first row, since no row lies above it: row 0 gives "0", row 1 gives "1".
        partir = celda.row() > 0;
    }
    QTextDocument* d = editor.document();
    return QStringList{V(editor.canPaste()), V(c.hasSelection()), QString::number(d->availableUndoSteps()),
                       QString::number(d->availableRedoSteps()), V(líneasTabla), V(!t), V(t), V(t), V(t), V(t),
                       V(unir), V(dividir), V(partir)}
        .join(u'|');
}

namespace {
// Which switches are on: 3 both, 1 first page only, 2 even pages only, 0 neither.
int Interruptores(const QString& n) {
    // Fields 1 and 2 of the part record are the switches for a different first page and for
    // different even pages; an empty or unreadable field counts as off.
    const int a = CampoPlantillas(n, 1).toInt(), b = CampoPlantillas(n, 2).toInt();
    if (a + b == 2) return 3;
    if (a == 1) return 1;
    if (b == 1) return 2;
    return 0;
}
}  // namespace

// Takes "part|first page|even pages|pages" and answers the part that comes before. With both
// switches on the headers run 2, 128, 1 and the footers 8, 256, 4, so "1|1|1|5" gives 128 and
// "128|1|1|5" gives 2. The first in the row answers itself, which the caller takes as no move, and
// 0 is the body.
int ParteAnterior(const QString& n) {
    const int s = Interruptores(n), p = CampoPlantillas(n, 0).toInt();
    if (s == 0) return 0;
    switch (p) {
        case 1: return s == 3 ? 128 : s == 1 ? 2 : 1;
        case 4: return s == 3 ? 256 : s == 1 ? 8 : 4;
        case 2: return s == 2 ? 0 : 2;
        case 8: return s == 2 ? 0 : 8;
        case 128: return s == 3 ? 2 : s == 2 ? 1 : 0;
        case 256: return s == 3 ? 8 : s == 2 ? 4 : 0;
    }
    return 0;
}

// The same walk forwards, but a part is entered only when the document has a page to show it: even
// pages need a second page and the ordinary header after them a third. "128|1|1|3" gives 1, while
// "128|1|1|2" stays at 128. Footers follow the same rule with 256 and 4.
int ParteSiguiente(const QString& n) {
    const int s = Interruptores(n), p = CampoPlantillas(n, 0).toInt(), páginas = CampoPlantillas(n, 3).toInt();
    if (s == 0) return 0;
    switch (p) {
        case 1: return s == 2 ? (páginas > 1 ? 128 : 1) : 1;
        case 4: return s == 2 ? (páginas > 1 ? 256 : 4) : 4;
        case 2: return s == 3 ? (páginas > 1 ? 128 : 2) : s == 1 ? (páginas > 1 ? 1 : 2) : 0;
        case 8: return s == 3 ? (páginas > 1 ? 256 : 8) : s == 1 ? (páginas > 1 ? 4 : 8) : 0;
        case 128: return s == 3 ? (páginas > 2 ? 1 : 128) : s == 2 ? 128 : 0;
        case 256: return s == 3 ? (páginas > 2 ? 4 : 256) : s == 2 ? 256 : 0;
    }
    return 0;
}

// ---- detail table --------------------------------------------------------------

bool CrearTablaDetalle(DocumentoTexto& documento, QTextCursor& cursor, const QString& registro) {
    // Builds the table of one detail section from its record "id|table|key|orientation|columns".
    // All checks come before the insertion, so a refused record leaves the document as it was. On
    // success the cursor is left behind the table.
    bool ok1 = false, ok2 = false;
    const int id = CampoPlantillas(registro, 0).trimmed().toInt(&ok1);
    const int orientación = CampoPlantillas(registro, 3).trimmed().toInt(&ok2);
    // An orientation that is not a number is refused here too, which catches the untouched word
    // "Orientación" of a new record.
    if (!ok1 || !ok2 || id < 1 || id > 32767) return false;
    QStringList nombres;
    // A column entry may carry more after a "¦" (0xA6); only the name before it counts.
    // "nombre¦x,,total" gives the two names nombre and total, since empty entries are dropped.
    for (const QString& e : CampoPlantillas(registro, 4).split(u','))
        if (!e.isEmpty()) nombres << e.section(QChar(0xA6), 0, 0);
    const int n = int(nombres.size());
    if (n == 0) return false;  // a table of no columns (or no rows) cannot be built
    if (cursor.currentTable()) return false;  // no section inside another table
    const bool filas = orientación == 0;
    // Orientation 0 lays the columns side by side, so three names give 6 rows by 3 columns with
    // the fields in row 0. Otherwise each name gets a row, so three names give 3 rows by 4 columns
    // with the fields in column 0.
    QTextTable* t = documento.InsertarTabla(cursor, id, filas ? 6 : n, filas ? n : 4);
    if (!t) return false;
    for (int i = 0; i < n; ++i) {
        QTextCursor c = (filas ? t->cellAt(0, i) : t->cellAt(i, 0)).firstCursorPosition();
        c.insertText(QStringLiteral(" "));
        if (filas) {
            // After the word come name, format, category, section, row, column and three more
            // values, the order in which the properties dialog reads them. The second name of
            // section 11 gives "MERGEFIELD|total|0|1|11|0|1|0|0|0|". The closing "|" matters,
            // because command 129 appends the title right after it.
            const QString datos = QStringLiteral("MERGEFIELD|") + nombres[i] + QStringLiteral("|0|1|") + QString::number(id) +
                                  QStringLiteral("|0|") + QString::number(i) + QStringLiteral("|0|0|0|");
            documento.InsertarCampo(c, plataforma::tipos_campo::Combinado, datos, nombres[i], 16);
        } else {
            // In the other orientation the data is tab-separated with switches, and the text shown
            // is the name in brackets, such as "[total]".
            const QString datos = QStringLiteral("MERGEFIELD\t") + nombres[i] + QStringLiteral("\t\\c 1\t\\$ 0\t\\t ") + QString::number(id);
            documento.InsertarCampo(c, plataforma::tipos_campo::Combinado, datos, u'[' + nombres[i] + u']', 16);
        }
    }
    // The last position inside the table is still in its last cell; one character further the
    // caret stands after it, so that typing goes on below the table.
    cursor = t->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextCharacter);
    return true;
}

// Looks at both the settings records and the tables of the document, because either may bear an id
// the other lacks. Counting starts from 10, so the first section gets 11; with a record 14 and a
// table 17 the answer is 18. Text that is no number counts as 0.
int NuevoIdSección(const DocumentoTexto& documento) {
    int máx = 10;
    for (const QString& r : documento.título.split(u';')) {
        if (r.isEmpty()) continue;
        máx = std::max(máx, r.section(u'|', 0, 0).trimmed().toInt());
    }
    for (int t : documento.Tablas()) máx = std::max(máx, t);
    return máx + 1;
}

// Searches from the editor's caret and selects the match. At the end of the document it does not
// start again from the other side: the answer is false.
bool BuscarEnEditor(QTextEdit& editor, const QString& texto, bool atrás, bool mayúsculas, bool palabras) {
    QTextDocument::FindFlags f;
    if (atrás) f |= QTextDocument::FindBackward;
    if (mayúsculas) f |= QTextDocument::FindCaseSensitively;
    if (palabras) f |= QTextDocument::FindWholeWords;
    return editor.find(texto, f);
}

// ---- designer ------------------------------------------------------------------

DiseñadorPlantillas::DiseñadorPlantillas(QWidget* padre) : QWidget(padre) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    barra_ = new QToolBar(this);
    capa->addWidget(barra_);
    control_ = new ImpresiónDiseño(this);
    control_->hide();
    control_->setEditarDocumento(1);
    // From here on the control passes commands back to this object, to Ejecutar; the toolbar goes
    // through the same road.
    control_->FijarComandosEditor(this);
    // An empty document for the editor to show while the template's own parts are being replaced
    // or torn down.
    reserva_ = new QTextDocument(this);
    auto* objetos = new EditorObjetos(this);
    objetos->FijarDocumento(&Documento());
    // Report class 3 carries the id of a page object. Id 0 means that nothing is selected and is
    // not reported, so Reconectar can clear the selection silently.
    objetos->AlSeleccionar = [this](int id) {
        if (id) PosChange(EstadoEditor(*editor_, líneas_), QStringLiteral("3|") + QString::number(id));
    };
    // The editor is kept as a plain QTextEdit pointer but is an EditorObjetos from here on; the
    // static_casts in Reconectar, ComandosInsertar and Ejecutar depend on that.
    editor_ = objetos;
    editor_->setDocument(reserva_);
    editor_->setStyleSheet(QStringLiteral("QTextEdit{background:white;border:1px solid #9aa7b4}"));
    control_->setVerReglas(1);
    auto* reglas = new ReglasEditor(editor_, &Documento(), this);
    capa->addWidget(reglas, 1);
    estado_ = new QLabel(this);
    estado_->setStyleSheet(QStringLiteral("background:#e8edf2;color:#202020;padding:2px 6px"));
    capa->addWidget(estado_);
    struct Botón {
        const char* texto;
        int id;
        const char* prop;
    };
    // Text, command number and properties. A property text with a "|" stands for a screen position
    // and is replaced at the click; the others are passed as they are, so "1" and "4" choose
    // header and footer for command 0.
    const Botón botones[] = {{"Grabar", 73, ""},      {"B", 46, ""},          {"I", 47, ""},       {"U", 48, ""},
                             {"≡ Izq", 56, "0"},      {"≡ Centro", 56, "2"}, {"Tabla", 22, ""},    {"Campo", 122, "0|0"},
                             {"Detalle", 125, "0|0"}, {"Datos", 120, "0|0"}, {"Encabezado", 0, "1"}, {"Pie", 0, "4"},
                             {"Cuerpo", 5, ""},       {"Buscar", 75, ""}};
    for (const Botón& b : botones) {
        QAction* a = barra_->addAction(QString::fromUtf8(b.texto));
        // The number and text are copied, since the table of buttons is gone by the time an action
        // is triggered.
        const int id = b.id;
        const QString p = QString::fromUtf8(b.prop);
        connect(a, &QAction::triggered, this, [this, id, p] {
            // The body button does not use command 5, which in Ejecutar means the previous part:
            // it opens part 0 directly and then reports the caret, as ActivarParte sends no report
            // for the body.
            if (id == 5) {
                ActivarParte(0);
                InformarPosición();
            } else {
                const QPoint g = mapToGlobal(QPoint(40, 30));
                EjecutarFunción(id, p.contains(u'|') ? QStringLiteral("%1|%2").arg(g.x()).arg(g.y()) : p);
            }
        });
    }
    barra_->addAction(MenúObjetos(this, [this](int id) { EjecutarFunción(id, QString()); })->menuAction());
    // Text typed next to a field does not become part of it: the merge would replace it.
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& f) {
        // Setting the cleaned format can raise this signal again; by then the property is gone and
        // the call ends here. With a selection nothing is touched, because setCurrentCharFormat
        // would change the selected text itself and take the field mark from it.
        if (!f.hasProperty(plataforma::PropiedadCampo) || editor_->textCursor().hasSelection()) return;
        QTextCharFormat limpio = f;
        limpio.clearProperty(plataforma::PropiedadCampo);
        editor_->setCurrentCharFormat(limpio);
    });
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] {
        // Header and footer commands raise this flag so that one cursor signal caused by the
        // change of part is swallowed and no ordinary caret report (class 0, 1 or 2) is sent for
        // it. The flag lasts for one signal.
        if (saltarPosición_) {
            saltarPosición_ = false;
            return;
        }
        InformarPosición();
    });
    resize(900, 700);
}

// The editor shows a document it does not own, so it goes back to the reserve before the template
// is torn down.
DiseñadorPlantillas::~DiseñadorPlantillas() { editor_->setDocument(reserva_); }

// Puts the active part into the editor again. It has to run after each change of parteActiva_ or
// of the document's contents, since the editor keeps pointing at the document it was last given.
void DiseñadorPlantillas::Reconectar() {
    QTextDocument* d = parteActiva_ == 0 ? Documento().Cuerpo() : Documento().Parte(parteActiva_);
    d->setUndoRedoEnabled(true);
    editor_->setDocument(d);
    static_cast<EditorObjetos*>(editor_)->SeleccionarObjeto(0);
    // Lines wrap where they wrap on paper: the page's width between its margins.
    const QRectF útil = Documento().página.paintRect(QPageLayout::Millimeter);
    editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Millimetres to inches to editor units. An A4 page with 25 mm margins leaves 210 - 50 = 160
    // mm, or 6.30 inches, times the units per inch; the fraction of a unit is cut off.
    editor_->setLineWrapColumnOrWidth(int(útil.width() / 25.4 * plataforma::UnidadesPorPulgada));
}

bool DiseñadorPlantillas::Abrir(int id) {
    // The editor lets go of the old part before the control loads another template into the
    // document.
    editor_->setDocument(reserva_);
    const bool ok = control_->MostrarDocumento(QString::number(id));
    parteActiva_ = 0;
    // encabezados_ is a set of bits equal to the part numbers: 1 and 4 for the ordinary header and
    // footer (5), 2 and 8 for the first page (10), 128 and 256 for even pages (384). It is rebuilt
    // from the parts the loaded document has.
    encabezados_ = 0;
    for (int p : Documento().Partes())
        if (p != partes::Cuerpo) encabezados_ |= p;
    // Also after a failed load, because the editor must not stay on the reserve document.
    Reconectar();
    return ok;
}

bool DiseñadorPlantillas::Grabar() { return control_->GrabarDocumento(); }

void DiseñadorPlantillas::setVerReglas(int v) {
    control_->setVerReglas(v);
    // The rules were not kept in a member, so they are looked up among the child widgets by their
    // type.
    for (QWidget* h : findChildren<QWidget*>())
        if (auto* r = dynamic_cast<ReglasEditor*>(h)) r->MostrarReglas(v != 0);
}

void DiseñadorPlantillas::CambiarTamañoLetras(int paso) {
    QTextDocument* d = editor_->document();
    // Each run of characters keeps its own size, moved by one point.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            QTextCursor c(d);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            // Text without a size of its own takes the default font's size as its starting point.
            // The result does not go below 1 point: 11 becomes 10 with a step of -1, while 1 stays
            // 1.
            const double actual = f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize()
                                                                     : d->defaultFont().pointSizeF();
            QTextCharFormat t;
            t.setFontPointSize(std::max(1.0, actual + paso));
            c.mergeCharFormat(t);
        }
    }
    QTextCursor inicio(d);
    editor_->setTextCursor(inicio);
}

void DiseñadorPlantillas::AumentarTamañoLetras() { CambiarTamañoLetras(1); }
void DiseñadorPlantillas::DisminuirTamañoLetras() { CambiarTamañoLetras(-1); }

// Moves the list paragraphs touched by the selection one level in or out; paragraphs outside a
// list are passed over. The edit block makes the whole change one undo step.
void DiseñadorPlantillas::CambiarNivelLista(int paso) {
    const QTextCursor c = editor_->textCursor();
    QTextDocument* d = editor_->document();
    const QTextBlock primero = d->findBlock(c.selectionStart()), último = d->findBlock(c.selectionEnd());
    QTextCursor e(d);
    e.beginEditBlock();
    for (QTextBlock b = primero; b.isValid(); b = b.next()) {
        if (QTextList* l = b.textList()) {
            QTextListFormat f = l->format();
            // Level 1 is the outermost. A paragraph already there keeps its list when the step is
            // -1, as the level does not change; from level 2 it goes to 1.
            const int nivel = std::max(1, f.indent() + paso);
            if (nivel != f.indent()) {
                // The paragraph leaves its list for one of the new level.
                QTextCursor p(b);
                // The format was copied before this point, because a list that loses its last
                // paragraph is deleted by Qt and could no longer be asked for it.
                l->remove(b);
                f.setIndent(nivel);
                p.createList(f);
            }
        }
        if (b == último) break;
    }
    e.endEditBlock();
}

void DiseñadorPlantillas::NumeraciónIncrementarNivel() { CambiarNivelLista(1); }
void DiseñadorPlantillas::NumeraciónDecrementarNivel() { CambiarNivelLista(-1); }

bool DiseñadorPlantillas::InsertionMode() const { return !editor_->overwriteMode(); }
void DiseñadorPlantillas::setInsertionMode(bool insertar) { editor_->setOverwriteMode(!insertar); }
int DiseñadorPlantillas::SelLength() const {
    const QTextCursor c = editor_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}
// Answers 0 for id 0 and for an id the document does not know, so a caller need not check first.
int DiseñadorPlantillas::FieldType(int idCampo) {
    const plataforma::Campo* d = idCampo ? Documento().DatosCampo(idCampo) : nullptr;
    return d ? d->tipo : 0;
}

void DiseñadorPlantillas::EjecutarFunción(int IdFunción, const QString& Propiedades) {
    control_->EjecutarFunción(IdFunción, Propiedades);
    editor_->setFocus();
}

// The character after the caret is tried before the one in front of it. A caret at either edge of
// a field is therefore still in that field, and between two fields that touch, the right-hand one
// wins.
int DiseñadorPlantillas::CampoActual() const {
    const QTextCursor c = editor_->textCursor();
    if (int id = CampoEn(c, c.position())) return id;
    return CampoEn(c, c.position() - 1);
}

// Three answers: 0 outside a table, the section id inside a detail table, and -1 inside an
// ordinary table. Command 125 depends on telling the last two apart.
int DiseñadorPlantillas::TablaActual() const {
    QTextTable* t = editor_->textCursor().currentTable();
    if (!t) return 0;
    const int id = t->format().intProperty(plataforma::PropiedadTabla);
    return id > 0 ? id : -1;
}

void DiseñadorPlantillas::InformarPosición() {
    const int campo = CampoActual();
    if (campo != campoAnterior_) {
        const int anterior = campoAnterior_;
        // Stored before the notices go out, so that a receiver which moves the caret and comes
        // back here does not get the same change twice.
        campoAnterior_ = campo;
        if (anterior) FieldLeft(anterior);
        if (campo) FieldEntered(campo);
    }
    const bool tabla = editor_->textCursor().currentTable() != nullptr;
    // The table wins over the field, but the field id is still sent: field 7 inside a table gives
    // "1|7", the same field in running text "2|7", and a table cell without a field "1|0".
    const int clase = tabla ? 1 : campo ? 2 : 0;
    const QTextBlock b = editor_->textCursor().block();
    static const std::map<int, QString> nombres{{0, "Cuerpo"}, {1, "Encabezado"}, {2, "Encabezado primera página"},
                                                {4, "Pie"}, {8, "Pie primera página"}, {128, "Encabezado par"},
                                                {256, "Pie par"}};
    estado_->setText(QStringLiteral("Sección %1    Línea %2    Col %3%4")
                         .arg(nombres.count(parteActiva_) ? nombres.at(parteActiva_) : QString::number(parteActiva_))
                         .arg(b.blockNumber() + 1)
                         .arg(editor_->textCursor().positionInBlock() + 1)
                         .arg(campo ? QStringLiteral("    Campo: ") + Documento().TextoCampo(campo) : QString()));
    PosChange(EstadoEditor(*editor_, líneas_), QString::number(clase) + u'|' + QString::number(tabla || campo ? campo : 0));
}

// Numbers that name no part are ignored. Leaving a header or footer for the body raises
// DesActivarEncabezado first; entering one sends a class 4 report after the editor shows the new
// part.
void DiseñadorPlantillas::ActivarParte(int parte) {
    if (parte != 0 && parte != 1 && parte != 2 && parte != 4 && parte != 8 && parte != 128 && parte != 256) return;
    const bool dejaEncabezado = parteActiva_ != 0 && parte == 0;
    parteActiva_ = parte;
    if (dejaEncabezado) DesActivarEncabezado();
    Reconectar();
    if (parte != 0) {
        // After the "4" come the four fields that ParteAnterior and ParteSiguiente read. The
        // ordinary header of a three-page document with a different first page and no even-page
        // parts gives "4|1|1|0|3".
        const QString info = QStringLiteral("4|%1|%2|%3|%4")
                                 .arg(parte)
                                 .arg(V(encabezados_ & 2))
                                 .arg(V(encabezados_ & 128))
                                 .arg(plataforma::Paginador(Documento()).Páginas());
        PosChange(EstadoEditor(*editor_, líneas_), info);
    }
}

// The control routes every command here (73 it handles itself).
void DiseñadorPlantillas::Ejecutar(int id, const QString& p, DocumentoTexto&) {
    // A flag left over from an earlier part command must not swallow a caret report of this one.
    saltarPosición_ = false;
    if (id >= 0 && id <= 6) {
        saltarPosición_ = true;
        ComandosEncabezadoPie(id, p);
    } else if (id >= 11 && id <= 21) {
        // The active part is added as a last field. For a call with "x|y" it becomes field 2,
        // which NúmeroPágina reads as the choice.
        ComandosInsertar(id, p + u'|' + QString::number(parteActiva_));
    } else if (id >= 22 && id <= 40) {
        ComandosTabla(id, p);
    } else if (id >= 41 && id <= 55) {
        ComandosCarácter(id, p);
    } else if (id >= 56 && id <= 70) {
        ComandosPárrafo(id, p);
    } else if (id == 72) {
        AbrirDocumento();
    } else if (id == 74) {
        GuardarDocumentoComo();
    } else if (id == 75) {
        BuscarReemplazarFrm f(editor_, this);
        MostrarDiálogoDiseño(f);
    } else if (id >= 80 && id <= 99) {
        ComandosPáginaImpresión(id, p);
    } else if (id >= 100 && id <= 119) {
        // On the page object selected in the editor (pictures, text frames).
        auto* e = static_cast<EditorObjetos*>(editor_);
        if (id == 109) AtributosObjeto(Documento(), e->ObjetoActual(), this);
        else ComandosFlujoObjeto(id, Documento(), e->ObjetoActual());
        e->viewport()->update();
    } else if (id >= 120 && id <= 139) {
        // The number of the open print is added behind the position; the dialogs ignore fields
        // after "x|y".
        EjecutarFunciónAvanzada(id, p + u'|' + QString::number(control_->IdImpresiónActual()));
    }
}

void DiseñadorPlantillas::ComandosEncabezadoPie(int id, const QString& p) {
    // Opening the ordinary header or footer switches on both bits of the pair (5), so one does not
    // exist without the other.
    auto activar = [this](int parte) {
        if (parte != 0) encabezados_ |= (parte == 1 || parte == 4) ? 5 : 0;
        ActivarParte(parte);
    };
    switch (id) {
        case 0: {
            bool ok = false;
            const int parte = p.toInt(&ok);
            if (!ok) return;
            // The first header or footer command of a template brings in the ordinary pair,
            // whichever part was asked for.
            if (encabezados_ == 0) encabezados_ = 5;
            encabezados_ |= parte;
            activar(parte);
            break;
        }
        case 1: {
            // From a footer to the header of the same kind of page: 4 to 1, 8 to 2, 256 to 128.
            // Command 2 is the way back. From anywhere else n is 0 and nothing happens.
            const int n = parteActiva_ == 4 ? 1 : parteActiva_ == 8 ? 2 : parteActiva_ == 256 ? 128 : 0;
            if (n) activar(n);
            break;
        }
        case 2: {
            const int n = parteActiva_ == 1 ? 4 : parteActiva_ == 2 ? 8 : parteActiva_ == 128 ? 256 : 0;
            if (n) activar(n);
            break;
        }
        case 3:
            // "+" gives the first page its own header and footer (10 = 2 + 8) and opens the
            // header. Any other text switches them off and empties both, then shows the ordinary
            // header, so that the editor does not stay on a part that is no longer in use.
            if (p == QLatin1String("+")) {
                encabezados_ |= 10;
                activar(2);
            } else {
                encabezados_ &= ~10;
                for (int q : {2, 8}) Documento().Parte(q)->clear();
                activar(1);
            }
            break;
        case 4:
            // The same for even pages, with 384 = 128 + 256; here both directions end in the
            // ordinary header.
            if (p == QLatin1String("+")) encabezados_ |= 384;
            else {
                encabezados_ &= ~384;
                for (int q : {128, 256}) Documento().Parte(q)->clear();
            }
            activar(1);
            break;
        case 5:
        case 6: {
            const QString n = QStringLiteral("%1|%2|%3|%4")
                                  .arg(parteActiva_)
                                  .arg(V(encabezados_ & 2))
                                  .arg(V(encabezados_ & 128))
                                  .arg(plataforma::Paginador(Documento()).Páginas());
            // A part that answers itself means there is nowhere to go, and the editor is then left
            // alone.
            const int nueva = id == 5 ? ParteAnterior(n) : ParteSiguiente(n);
            if (nueva != parteActiva_) ActivarParte(nueva);
            break;
        }
    }
}

void DiseñadorPlantillas::ComandosInsertar(int id, const QString& p) {
    QTextCursor c = editor_->textCursor();
    switch (id) {
        case 11: {
            const QString f = plataforma::Diálogos().AbrirArchivo(QStringLiteral("Insertar imagen"), QString(),
                                                           QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"));
            if (f.isEmpty()) return;
            QImage i(f);
            if (i.isNull()) {
                plataforma::MsgBox(QStringLiteral("No se puede insertar la imagen: %1.").arg(f));
                return;
            }
            // The picture is stored under its path and insertImage names the same path, which is
            // how Qt finds the image again when drawing.
            Documento().Cuerpo()->addResource(QTextDocument::ImageResource, QUrl(f), i);
            c.insertImage(f);
            break;
        }
        case 12: {
            // A 40 mm frame at the caret, the new current object.
            auto* e = static_cast<EditorObjetos*>(editor_);
            plataforma::ObjetoPágina o;
            o.id = NuevoIdObjeto(Documento());
            o.página = 1;
            o.rect = QRectF(10, 10, 40, 40);
            const QRectF r = e->RectánguloObjeto(o);
            // The frame starts at 10 mm, 10 mm; the distance from where that is drawn to the
            // caret, turned from editor units into millimetres, moves its corner to the caret.
            // When the editor gives no rectangle for it, the frame stays at the starting place.
            if (!r.isEmpty())
                o.rect.moveTopLeft(o.rect.topLeft() +
                                   (e->cursorRect().topLeft() - r.topLeft()) * 25.4 / plataforma::UnidadesPorPulgada);
            Documento().objetos.push_back(o);
            e->SeleccionarObjeto(o.id);
            e->viewport()->update();
            break;
        }
        case 13: {
            const QString f = plataforma::Diálogos().AbrirArchivo(QStringLiteral("Insertar texto"), QString(),
                                                           QStringLiteral("Texto (*.txt);;HTML (*.htm *.html)"));
            QFile a(f);
            if (f.isEmpty() || !a.open(QIODevice::ReadOnly)) return;
            const QString t = QString::fromUtf8(a.readAll());
            if (f.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || f.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
                c.insertFragment(QTextDocumentFragment::fromHtml(t));
            else
                c.insertText(t);
            break;
        }
        case 14:
            plataforma::MsgBox(QStringLiteral("No disponible en este sistema"));
            break;
        case 15: {
            // The targets offered are the destination fields of the body; the data of such a field
            // is the name of the target.
            QStringList destinos;
            for (int f : Documento().Campos(partes::Cuerpo))
                if (const auto* d = Documento().DatosCampo(f); d && d->tipo == plataforma::tipos_campo::DestinoEnlace)
                    destinos << d->datos;
            FrmHyperlink h(destinos, this);
            h.Texto()->setText(c.selectedText());
            MostrarDiálogoDiseño(h);
            const QString r = h.Resultado();
            if (r.isEmpty()) return;
            const bool interno = CampoPlantillas(r, 2) == QLatin1String("1");
            QTextCharFormat f = c.charFormat();
            f.setForeground(QColor(0x1a, 0x4f, 0xa8));
            f.setFontUnderline(true);
            // A "#" before the name marks a link inside the document: the answer "Ver
            // anexo|anexo|1" becomes a field with the data "#anexo" and the text "Ver anexo". An
            // address is stored as typed.
            Documento().InsertarCampo(c, plataforma::tipos_campo::Enlace, (interno ? QStringLiteral("#") : QString()) + CampoPlantillas(r, 1),
                                      CampoPlantillas(r, 0), 0, f);
            break;
        }
        case 16: {
            const auto n = plataforma::Diálogos().InputBox(QStringLiteral("Nombre destino:"), QStringLiteral("Destino"), QString());
            if (n && !n->trimmed().isEmpty())
                Documento().InsertarCampo(c, plataforma::tipos_campo::DestinoEnlace, n->trimmed(), QString());
            break;
        }
        case 17: {
            FrmInsertBreak b(this);
            MostrarDiálogoDiseño(b);
            const QString r = b.Resultado();
            // A line separator stays inside the paragraph. Page and section breaks share the next
            // branch, because the document has a single section.
            if (r == QLatin1String("1")) c.insertText(QString(QChar::LineSeparator));
            else if (r == QLatin1String("2") || r == QLatin1String("3")) {
                QTextBlockFormat f = c.blockFormat();
                c.insertBlock();
                // The new paragraph carries the break, so the page starts with it and the text
                // before it is untouched; its other settings are those of the paragraph the caret
                // was in.
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.setBlockFormat(f);
            }
            break;
        }
        case 20:
            NúmeroPágina(p);
            break;
    }
    // c is a copy of the editor's cursor, so the caret follows the insertion only when it is set
    // back here.
    editor_->setTextCursor(c);
}

void DiseñadorPlantillas::NúmeroPágina(const QString& p) {
    // Field 2 is either the caller's choice or the active part added by Ejecutar. From the body it
    // is 0 and the list opens; from the ordinary header (1) or footer (4) the number goes in
    // without asking.
    int elección = CampoPlantillas(p, 2).toInt();
    if (elección == 0) {
        std::unique_ptr<MnúLista> m(NuevoMnúAgregarNúmero(this));
        elección = m->Lista(PosiciónPlantillas(p)).toInt();
    }
    if (elección == 1 || elección == 4) {
        if (encabezados_ == 0) encabezados_ = 5;
        // Choices 1 and 4 are also the part numbers of header and footer. In the part being edited
        // the number goes to the caret, in the other one to its end.
        QTextCursor c(Documento().Parte(elección));
        if (elección == parteActiva_) c = editor_->textCursor();
        else c.movePosition(QTextCursor::End);
        Documento().InsertarCampo(c, plataforma::tipos_campo::NúmeroPágina, QString(), QStringLiteral("1"), 25);
    } else if (elección == 5) {
        for (int parte : {8, 2, 4, 1})
            for (int f : Documento().Campos(parte))
                if (const auto* d = Documento().DatosCampo(f); d && d->tipo == plataforma::tipos_campo::NúmeroPágina) BorrarCampo(f);
    }
}

// Removes the text of a field. Formatting can cut a field into several fragments, so the whole
// part is walked: the first fragment with the id gives the start and the last one the end, and the
// range between them goes in one removal. A field without fragments is left as it is.
void DiseñadorPlantillas::BorrarCampo(int id) {
    const int parte = Documento().ParteDeCampo(id);
    if (!parte) return;
    QTextDocument* d = Documento().Parte(parte);
    int inicio = -1, fin = -1;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().intProperty(plataforma::PropiedadCampo) == id) {
                if (inicio < 0) inicio = it.fragment().position();
                fin = it.fragment().position() + it.fragment().length();
            }
    if (inicio < 0) return;
    QTextCursor c(d);
    c.setPosition(inicio);
    c.setPosition(fin, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void DiseñadorPlantillas::ComandosTabla(int id, const QString& p) {
    QTextCursor c = editor_->textCursor();
    QTextTable* t = c.currentTable();
    if (id == 22) {
        if (t) return;  // no table inside a table
        bool okF = false, okC = false;
        const int f = CampoPlantillas(p, 0).toInt(&okF), k = CampoPlantillas(p, 1).toInt(&okC);
        // Id 0 makes an ordinary table, not a detail section. The size comes from "rows|columns",
        // and a missing, unreadable or non-positive number counts as 2: "3|x" gives 3 rows by 2
        // columns.
        QTextTable* n = Documento().InsertarTabla(c, 0, okF && f > 0 ? f : 2, okC && k > 0 ? k : 2);
        QTextTableFormat tf = n->format();
        tf.setBorder(líneas_ ? 0.5 : 0);
        tf.setBorderCollapse(true);
        n->setFormat(tf);
        editor_->setTextCursor(n->cellAt(0, 0).firstCursorPosition());
        return;
    }
    if (!t) return;  // the table commands need the caret in a table
    const QTextTableCell celda = t->cellAt(c);
    switch (id) {
        case 23: t->insertColumns(celda.column(), 1); break;
        // The span is added so that the new column lands behind a joined cell and not within it: a
        // cell at column 1 covering two columns puts it at 3. Command 26 does the same with rows.
        case 24: t->insertColumns(celda.column() + celda.columnSpan(), 1); break;
        case 25: t->insertRows(celda.row(), 1); break;
        case 26: t->insertRows(celda.row() + celda.rowSpan(), 1); break;
        case 27: t->mergeCells(c); break;
        case 28: t->splitCell(celda.row(), celda.column(), 1, 1); break;
        case 33: {
            // The switch belongs to the designer, not to the table: it also decides the border of
            // tables inserted later and is sent in the editor state.
            líneas_ = !líneas_;
            QTextTableFormat f = t->format();
            f.setBorder(líneas_ ? 0.5 : 0);
            t->setFormat(f);
            break;
        }
        case 34: {
            DiálogoAtributosTabla d(t->format(), t->rows(), this);
            MostrarDiálogoDiseño(d);
            if (!d.Aceptado()) return;
            t->setFormat(d.Resultado());
            if (!d.FondoCeldas().isEmpty()) {
                // The selected cells, or the one under the caret.
                int f0 = -1, nf = 0, c0 = 0, nc = 0;
                c.selectedTableCells(&f0, &nf, &c0, &nc);
                // Without a selection of cells Qt answers -1, and the block shrinks to the one
                // cell under the caret.
                if (f0 < 0) f0 = celda.row(), nf = 1, c0 = celda.column(), nc = 1;
                for (int r = f0; r < f0 + nf; ++r)
                    for (int k = c0; k < c0 + nc; ++k) {
                        QTextTableCell x = t->cellAt(r, k);
                        QTextCharFormat cf = x.format();
                        if (d.FondoCeldas() == QLatin1String("ninguno")) cf.clearBackground();
                        else cf.setBackground(QColor(d.FondoCeldas()));
                        x.setFormat(cf);
                    }
            }
            break;
        }
        case 35:
        case 36:
        case 37:
        case 38: {
            // 35 takes the whole table, 36 the cell, 37 its row and 38 its column. With the caret
            // in row 2, column 1 of a table of 4 rows by 3 columns, 37 selects (2,0) to (2,2) and
            // 38 selects (0,1) to (3,1).
            const int f0 = id == 35 || id == 38 ? 0 : celda.row(), f1 = id == 35 || id == 38 ? t->rows() - 1 : celda.row();
            const int c0 = id == 35 || id == 37 ? 0 : celda.column(), c1 = id == 35 || id == 37 ? t->columns() - 1 : celda.column();
            QTextCursor s = t->cellAt(f0, c0).firstCursorPosition();
            s.setPosition(t->cellAt(f1, c1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            editor_->setTextCursor(s);
            return;
        }
        case 39: {
            std::unique_ptr<MnúLista> m(NuevoMnúBorrarTabla(this));
            const QString r = m->Lista(PosiciónPlantillas(p));
            if (r == QLatin1String("1")) {
                // Read before the removal, since the table object does not survive it; t must not
                // be used afterwards.
                const int sección = t->format().intProperty(plataforma::PropiedadTabla);
                QTextCursor s = t->cellAt(0, 0).firstCursorPosition();
                // One position beyond each end takes in the marks that frame the table. A
                // selection from first to last cell would empty the cells and leave the table
                // standing.
                s.setPosition(t->firstPosition() - 1);
                s.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
                s.removeSelectedText();
                // A detail section goes with its table (record 0 stays).
                if (sección > 0) {
                    const int pos = PosiciónRegistro(Documento().título, QString::number(sección));
                    if (pos > 0) Documento().título = comun::BorrarCampoMatrix(Documento().título, pos, QStringLiteral(";")).toLower();
                }
            } else if (r == QLatin1String("2")) {
                int f = 0, n = 0, k = 0, m2 = 0;
                // Rows covered by a selection of cells go together; with a plain caret f is -1 and
                // the caret's own row goes.
                c.selectedTableCells(&f, &n, &k, &m2);
                if (f < 0) t->removeRows(celda.row(), 1);
                else t->removeRows(f, n);
            } else if (r == QLatin1String("3")) {
                t->removeColumns(celda.column(), 1);
            }
            return;
        }
    }
}

void DiseñadorPlantillas::ComandosCarácter(int id, const QString& p) {
    QTextCursor c = editor_->textCursor();
    // Starts empty and receives just the property being changed, so the merge at the end leaves
    // font, size and the field mark of the text alone.
    QTextCharFormat f;
    const QTextCharFormat actual = c.charFormat();
    switch (id) {
        case 41: editor_->paste(); return;
        case 42: editor_->cut(); return;
        case 43: editor_->copy(); return;
        case 44: editor_->undo(); return;
        case 45: editor_->redo(); return;
        // The on and off commands follow the format at the caret, not each run: with a mixed
        // selection the whole of it gets the opposite of what the caret has.
        case 46: f.setFontWeight(actual.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold); break;
        case 47: f.setFontItalic(!actual.fontItalic()); break;
        case 48: f.setFontUnderline(!actual.fontUnderline()); break;
        case 49: f.setFontStrikeOut(!actual.fontStrikeOut()); break;
        case 50: editor_->selectAll(); return;
        case 51: c.removeSelectedText(); return;
        case 53:
        case 54: {
            // The colour list answers a decimal colour, "-1" when closed without a choice;
            // a host may pass the colour itself as the third field.
            QString texto = CampoPlantillas(p, 2);
            if (texto == QLatin1String("-1")) {
                MnúColor m(this);
                texto = m.ListaColores(PosiciónPlantillas(p));
            }
            const auto color = LeerTextoColor(texto);
            // A text that is no colour and a list closed without a choice both end here, before
            // anything is changed.
            if (!color || texto == QLatin1String("-1")) return;
            const QColor q = ColorQt(*color);
            if (id == 53) f.setBackground(q);
            else f.setForeground(q);
            break;
        }
        case 55: {
            bool ok = false;
            const QFont n = QFontDialog::getFont(&ok, actual.font(), this);
            if (!ok) return;
            f.setFont(n);
            break;
        }
        default: return;
    }
    c.mergeCharFormat(f);
    // The cursor c is a copy, so for a bare caret its merge does not reach the editor; this call
    // sets the format for the text typed next.
    editor_->mergeCurrentCharFormat(f);
}

void DiseñadorPlantillas::ComandosPárrafo(int id, const QString& p) {
    QTextCursor c = editor_->textCursor();
    QTextBlockFormat b = c.blockFormat();
    switch (id) {
        case 56: {
            // 0 left, 1 right, 2 centre, 3 justified.
            static const Qt::Alignment a[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
            bool ok = false;
            const int v = p.trimmed().toInt(&ok);
            if (!ok || v < 0 || v > 3) return;
            b.setAlignment(a[v]);
            c.setBlockFormat(b);
            break;
        }
        case 57: {
            const int v = p.trimmed().toInt();
            QTextList* l = c.currentList();
            auto quitar = [&] {
                if (!l) return;
                QTextBlockFormat k = c.blockFormat();
                // Removing a paragraph from a list moves the list's indent onto the paragraph. The
                // format is therefore saved first and written back with no list and indent 0.
                l->remove(c.block());
                k.setObjectIndex(-1);
                k.setIndent(0);
                c.setBlockFormat(k);
            };
            // 7 and 3 work as switches: on a list of the same style they take the paragraph out,
            // otherwise they make a new bulleted or numbered list. 9 asks for the style.
            if (v == 7) {
                if (l && l->format().style() == QTextListFormat::ListDisc) quitar();
                else c.createList(QTextListFormat::ListDisc);
            } else if (v == 3) {
                if (l && l->format().style() == QTextListFormat::ListDecimal) quitar();
                else c.createList(QTextListFormat::ListDecimal);
            } else if (v == 9) {
                DiálogoLista d(l ? int(l->format().style()) : 0, this);
                MostrarDiálogoDiseño(d);
                if (!d.Aceptado()) return;
                // Qt's list styles are negative numbers, so 0 is free to mean no list.
                if (d.Estilo() == 0) quitar();
                else if (l) {
                    // Changing the format of the list itself restyles all its paragraphs together,
                    // where createList would cut this one out into a list of its own.
                    QTextListFormat lf = l->format();
                    lf.setStyle(QTextListFormat::Style(d.Estilo()));
                    l->setFormat(lf);
                } else {
                    c.createList(QTextListFormat::Style(d.Estilo()));
                }
            }
            break;
        }
        case 58: b.setIndent(b.indent() + 1); c.setBlockFormat(b); break;
        case 59: b.setIndent(std::max(0, b.indent() - 1)); c.setBlockFormat(b); break;
        case 60: {
            DiálogoTabulaciones d(b.tabPositions(), this);
            MostrarDiálogoDiseño(d);
            if (!d.Aceptado()) return;
            // A fresh format holding the tab stops alone: merging it keeps alignment and indents
            // of each selected paragraph.
            QTextBlockFormat n;
            n.setTabPositions(d.Resultado());
            c.mergeBlockFormat(n);
            break;
        }
        case 61: ComandosPáginaImpresión(84, p); return;  // the document has one section
        case 62: ComandoEstilos(*editor_, Documento(), this); return;
        case 65: ComandoBordes(*editor_, PosiciónPlantillas(p), this); return;
        case 63: {
            DiálogoPárrafo d(b, this);
            MostrarDiálogoDiseño(d);
            if (!d.Aceptado()) return;
            c.mergeBlockFormat(d.Resultado());  // every paragraph of the selection
            break;
        }
        case 64: {
            std::unique_ptr<MnúLista> m(NuevoMnúEspaciosPárrafos(this));
            // The code of the entry is the line height in percent, so "150" gives one and a half
            // lines; closed, the list answers "0" and nothing changes.
            const int v = m->Lista(PosiciónPlantillas(p)).toInt();
            if (v <= 0) return;
            b.setLineHeight(v, QTextBlockFormat::ProportionalHeight);
            c.setBlockFormat(b);
            break;
        }
    }
}

void DiseñadorPlantillas::ComandosPáginaImpresión(int id, const QString& p) {
    QPageLayout& pág = Documento().página;
    switch (id) {
        case 80: {
            std::unique_ptr<MnúLista> m(NuevoMnúMargenes(this));
            const int v = m->Lista(PosiciónPlantillas(p)).toInt();
            // Indexed by the code of the entry, with place 0 unused because "0" means closed: code
            // 2 sets 12.7 mm on all four sides.
            static const double mm[] = {0, 25, 12.7, 19, 50};
            if (v >= 1 && v <= 4) pág.setMargins(QMarginsF(mm[v], mm[v], mm[v], mm[v]));
            break;
        }
        case 81: {
            std::unique_ptr<MnúLista> m(NuevoMnúOrientaciónPágina(this));
            // "0" is the code for portrait and also the answer of a closed list, so the dialog's
            // own result has to tell them apart.
            const QString v = m->Lista(PosiciónPlantillas(p));
            // Closed without a choice: the orientation stays.
            if (v == QLatin1String("0")) {
                if (m->result() == QDialog::Accepted) pág.setOrientation(QPageLayout::Portrait);
            } else if (v == QLatin1String("1")) {
                pág.setOrientation(QPageLayout::Landscape);
            }
            break;
        }
        case 82: {
            std::unique_ptr<MnúLista> m(NuevoMnúTamaño(this));
            const int v = m->Lista(PosiciónPlantillas(p)).toInt();
            // Place 0 is a filler for the closed list; the codes 1 to 4 mean Letter, Legal, A4 and
            // A5.
            static const QPageSize::PageSizeId t[] = {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A4,
                                                      QPageSize::A5};
            if (v >= 1 && v <= 4) pág.setPageSize(QPageSize(t[v]));
            break;
        }
        case 84: {
            DiálogoFormatoSección d(pág, this);
            MostrarDiálogoDiseño(d);
            if (d.Aceptado()) pág = d.Resultado();
            break;
        }
        case 83: {
            const auto e = ServicioImpresoras().Elegir(this, ImpresoraActual());
            if (!e) return;
            TrabajoImpresión t;
            t.impresora = e->impresora.isEmpty() ? ImpresoraActual() : e->impresora;
            t.orientación = pág.orientation();
            t.nombreDocumento = p;
            QString err;
            // Each copy is a print job of its own, and at least one is sent. The first failure
            // shows its message and stops the rest.
            for (int i = 0; i < std::max(1, e->copias); ++i)
                if (!ServicioImpresoras().Imprimir(t, Documento(), &err)) {
                    plataforma::MsgBox(err);
                    return;
                }
            break;
        }
    }
}

void DiseñadorPlantillas::AbrirDocumento() {
    const QString f = plataforma::Diálogos().AbrirArchivo(QStringLiteral("Abrir"), QString(),
                                                   QStringLiteral("Plantilla (*.orbdoc);;HTML (*.htm *.html);;Texto (*.txt)"));
    if (f.isEmpty()) return;
    const bool contenedor = f.endsWith(QLatin1String(".orbdoc"), Qt::CaseInsensitive);
    const bool texto = f.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    const bool html = f.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || f.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
    if (!contenedor && !texto && !html) {
        plataforma::MsgBox(QStringLiteral("Tipo de archivo desconocido."));
        return;
    }
    QFile a(f);
    if (!a.open(QIODevice::ReadOnly)) {
        plataforma::MsgBox(QStringLiteral("No se pudo abrir %1: %2").arg(f, plataforma::MotivoArchivo(a)));
        return;
    }
    const QByteArray bytes = a.readAll();
    if (a.error() != QFileDevice::NoError) {
        plataforma::MsgBox(QStringLiteral("No se pudo leer %1.").arg(f));
        return;
    }
    // A file that does not read leaves the template in the editor as it was:
    // it is read into a document of its own first.
    QString e;
    if (contenedor) {
        DocumentoTexto prueba;
        if (!plataforma::CargarContenedor(bytes, prueba, &e)) {
            plataforma::MsgBox(QStringLiteral("El archivo %1 no es una plantilla que se pueda leer; la plantilla abierta no "
                                              "cambió. %2").arg(f, e));
            return;
        }
    }
    editor_->setDocument(reserva_);
    parteActiva_ = 0;
    // Plain text and HTML carry no settings, so the old ones are kept aside and put back below
    // when the loaded document has none.
    const QString título = Documento().título;
    if (contenedor) {
        // The same bytes have just been read into the trial document without error. Loading fills
        // the existing document in place, whose address the constructor gave to the editor and the
        // rules.
        plataforma::CargarContenedor(bytes, Documento(), &e);
    } else if (texto) {
        Documento().Limpiar();
        Documento().Cuerpo()->setPlainText(QString::fromUtf8(bytes));
    } else {
        Documento().Limpiar();
        Documento().Cuerpo()->setHtml(QString::fromUtf8(bytes));
    }
    if (Documento().título.isEmpty()) Documento().título = título;  // the template keeps its binding
    Reconectar();
}

bool DiseñadorPlantillas::GuardarDocumentoComo() {
    QString f = plataforma::Diálogos().GuardarArchivo(QStringLiteral("Guardar como"), QString(),
                                             QStringLiteral("Plantilla (*.orbdoc);;HTML (*.htm *.html);;Texto (*.txt)"));
    if (f.isEmpty()) return false;
    // A name without an extension gets the container's. Beyond that, .orbdoc keeps the whole
    // document, .txt its plain text, and any other extension is written as HTML of the body alone.
    if (QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".orbdoc");
    QByteArray bytes;
    if (f.endsWith(QLatin1String(".orbdoc"), Qt::CaseInsensitive)) bytes = plataforma::GuardarContenedor(Documento());
    else if (f.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) bytes = Documento().TextoPlano().toUtf8();
    else bytes = Documento().Cuerpo()->toHtml().toUtf8();
    QString e;
    if (!EscribirArchivo(f, bytes, &e)) {
        plataforma::MsgBox(e, plataforma::Crítico, QStringLiteral("Guardar como"));
        return false;
    }
    return true;
}

void DiseñadorPlantillas::EjecutarFunciónAvanzada(int id, const QString& p) {
    DocumentoTexto& d = Documento();
    const QString posición = p;
    // The table of record 0, the main data source, from which the field and picture dialogs offer
    // their columns.
    const QString tabla = TablaSección(0, d.título);
    QTextCursor c = editor_->textCursor();
    switch (id) {
        case 120: {
            QString s = d.título;
            const int pos = PosiciónRegistro(s, QStringLiteral("0"));
            // "-1" tells the dialog that the template has no main source yet. A closed dialog
            // gives the record back, so an equal answer means no change.
            const QString r = pos < 0 || s.isEmpty() ? QStringLiteral("-1") : s.split(u';')[pos];
            MnúConfiguraciónDocumento m(this);
            const QString a = m.Configuración(posición, r);
            if (a.compare(r, Qt::CaseInsensitive) == 0) return;
            // A new main record goes in front of the detail records: "11|…;" becomes
            // "0|facturas|id;11|…;". Command 121 reads the first record, and deleting a table
            // spares position 0.
            if (r == QLatin1String("-1") || r.isEmpty()) s = s.isEmpty() ? a + u';' : a + u';' + s;
            else s = comun::GrabarCampoMatrix(s, pos, a, QStringLiteral(";"));
            d.título = s.toLower();
            break;
        }
        case 121: {
            MnúConfiguraciónFormularios m(this);
            m.Configuración(posición, comun::Campo_MT(d.título, 0, QStringLiteral(";")));
            break;
        }
        case 122: {
            MnúPropiedadesCampo m(this);
            const QString a = m.Configuración(posición, kCampoCombinadoVacío + u'/' + tabla);
            // The dialog answers without the leading word, so it is put back before comparing; an
            // untouched empty field is not inserted.
            if ((QStringLiteral("MERGEFIELD|") + a).compare(kCampoCombinadoVacío, Qt::CaseInsensitive) == 0) return;
            QString datos = QStringLiteral("MERGEFIELD|");
            // The first nine values are the field's data and the tenth is the text shown:
            // "total|0|1|0|0|0|0|0|0|Total" gives "MERGEFIELD|total|0|1|0|0|0|0|0|0|" and "Total".
            for (int i = 0; i < 9; ++i) datos += CampoPlantillas(a, i) + u'|';
            d.InsertarCampo(c, plataforma::tipos_campo::Combinado, datos, CampoPlantillas(a, 9), 16);
            editor_->setTextCursor(c);
            break;
        }
        case 123: {
            MnúPropiedadesImagen m(this);
            const QString a = m.Configuración(posición, tabla);
            if (a == QLatin1String("-1") || CampoPlantillas(a, 0) == QLatin1String("0")) return;
            plataforma::ObjetoPágina o;
            o.id = NuevoIdObjeto(d);
            o.nombre = CampoPlantillas(a, 0);
            o.página = 1;
            o.rect = QRectF(1.76, 1.76, 35.3, 17.6);
            o.texto = CampoPlantillas(a, 1) + u'|' + CampoPlantillas(a, 2) + u'|' + CampoPlantillas(a, 3);
            d.objetos.push_back(o);
            break;
        }
        case 125: {
            // Outside a table a new section is made, inside a detail table its record is changed.
            // An ordinary table answers -1 and falls through both branches, so no table is nested.
            const int e = TablaActual();
            QString s = d.título;
            MnúConfiguraciónDetalle m(this);
            if (e == 0) {
                // A new section takes an id no table or record bears.
                const int nuevo = NuevoIdSección(d);
                const QString r = QString::number(nuevo) + QStringLiteral("|Tabla|CampoPrincipal|Orientación|");
                const QString a = m.Configuración(posición, r);
                if (a.compare(r, Qt::CaseInsensitive) == 0) return;
                // The answer brings its own closing ";", so just the one before it may have to be
                // added.
                s = s.isEmpty() ? a : (s.endsWith(u';') ? s + a : s + u';' + a);
                d.título = s.toLower();
                // Built from the answer as given, so the fields keep the spelling of the
                // catalogue, while the settings text is stored in lower case.
                if (!CrearTablaDetalle(d, c, a))
                    plataforma::MsgBox(QStringLiteral("No se pudo crear la tabla del detalle: elija al menos un campo."));
                editor_->setTextCursor(c);
            } else if (e > 0) {
                const int pos = PosiciónRegistro(s, QString::number(e));
                if (pos < 0) {
                    plataforma::MsgBox(QStringLiteral("La tabla %1 no tiene configuración de detalle.").arg(e));
                    return;
                }
                const QString a = m.Modificar(posición, s.split(u';')[pos]);
                if (a.isEmpty()) return;
                d.título = comun::GrabarCampoMatrix(s, pos, a, QStringLiteral(";")).toLower();
            }
            break;
        }
        case 127:
        {
            ImportarImpresión v(this);
            if (v.Importar(control_->IdImpresiónActual()) == 1) {
                // The import answers 1 when it went through; the template is then opened again by
                // its number so that the editor shows the imported content.
                Abrir(control_->IdImpresiónActual());
                plataforma::MsgBox(QStringLiteral("Recuerde configurar las tablas de donde provienen los datos"),
                                   plataforma::Información, QStringLiteral("Importar impresiones"));
            }
        }
            break;
        case 129: {
            const int f = CampoActual();
            const plataforma::Campo* datos = f ? d.DatosCampo(f) : nullptr;
            if (!datos) return;
            // The data ends in "|", so the text on screen becomes the title, field 10 of what the
            // dialog expects.
            const QString entrada = datos->datos + d.TextoCampo(f);
            MnúPropiedadesCampo m(this);
            const QString a = m.Configuración(posición, entrada + u'/' + tabla);
            if (entrada == QStringLiteral("MERGEFIELD|") + a) return;
            QString nuevos = QStringLiteral("MERGEFIELD|");
            for (int i = 0; i < 9; ++i) nuevos += CampoPlantillas(a, i) + u'|';
            d.FijarTextoCampo(f, CampoPlantillas(a, 9));
            d.FijarDatosCampo(f, plataforma::tipos_campo::Combinado, nuevos);
            // Value 3 is the section. Below 1 the field belongs to no detail table and is done;
            // otherwise the new format is also written to that column in the section's record, so
            // field and settings agree.
            const int u = CampoPlantillas(a, 3).toInt();
            if (u < 1) return;
            try {
                d.título = ActualizarFormatoColumnaDetalle(u, CampoPlantillas(a, 0), d.título, CampoPlantillas(a, 1).toInt()).toLower();
            } catch (const std::out_of_range&) {
                // The section or its column is gone: the field keeps its new data only.
            }
            break;
        }
        case 130: {
            const int f = CampoActual();
            if (!f) return;
            if (plataforma::MsgBox(QStringLiteral("Se borrará el campo seleccionado desea continuar"),
                                   plataforma::SíNo | plataforma::Pregunta, QStringLiteral("Borrar")) == plataforma::Sí)
                BorrarCampo(f);
            break;
        }
        case 131: {
            for (int parte : d.Partes())
                for (int f : d.Campos(parte)) {
                    const auto* k = d.DatosCampo(f);
                    if (!k || k->tipo != plataforma::tipos_campo::Combinado) continue;
                    if (!d.TextoCampo(f).isEmpty()) continue;
                    if (plataforma::MsgBox(QStringLiteral("Tiene un campo que no tiene datos desea ¿borrarlo?"),
                                           plataforma::SíNo | plataforma::Pregunta, QStringLiteral("Borrar")) == plataforma::Sí)
                        BorrarCampo(f);
                }
            break;
        }
    }
}

}  // namespace telarin

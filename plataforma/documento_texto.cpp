/*
 * Stores a print document as separate Qt text documents, one per part, and finds its fields by
 * walking the text for runs that carry a field id. The id is the only link between a run and its
 * entry in the side table, so code that rewrites a field must write the id back with the text.
 * Parts are created on demand and the body exists from construction on. Tables are likewise found
 * by an id in their format, by searching the frames of the body.
 */
#include "plataforma/documento_texto.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace plataforma {

bool EsEncabezado(int parte) {
    return parte == partes::Encabezado || parte == partes::EncabezadoPrimera || parte == partes::EncabezadoPar;
}

QPaintDevice* DispositivoReferencia() {
    static QImage referencia = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // 96 / 0.0254 = 3779.5, rounded to 3780 because QImage takes whole dots per metre.
        const int puntosPorMetro = qRound(UnidadesPorPulgada / 0.0254);
        i.setDotsPerMeterX(puntosPorMetro);
        i.setDotsPerMeterY(puntosPorMetro);
        return i;
    }();
    return &referencia;
}

namespace {

std::unique_ptr<QTextDocument> NuevaParte() {
    auto d = std::make_unique<QTextDocument>();
    d->documentLayout()->setPaintDevice(DispositivoReferencia());
    // Qt's default margin would otherwise add its own space inside the part.
    d->setDocumentMargin(0);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10);
    d->setDefaultFont(f);
    d->setUndoRedoEnabled(false);
    d->setUseDesignMetrics(true);
    // No page size yet: Qt lays nothing out until the paginator gives the part its
    // width, so loading and filling a template does not lay it out again and again.
    d->setPageSize(QSizeF(0, 0));
    return d;
}

// Visits the fragments of a document in order.
template <class Fn>
void RecorrerFragmentos(QTextDocument* d, Fn&& fn) {
    // Walking by block also enters table cells, so fields inside tables are found. A false from fn
    // ends the whole walk, not just the block.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && !fn(it.fragment())) return;
}

}  // namespace

DocumentoTexto::DocumentoTexto() { Limpiar(); }
DocumentoTexto::~DocumentoTexto() = default;

// Destroys the part documents, so pointers from Parte() and tables or cursors taken from them are
// invalid afterwards. Field ids start again at 1.
void DocumentoTexto::Limpiar() {
    partes_.clear();
    campos_.clear();
    objetos.clear();
    estilos.clear();
    título.clear();
    siguienteCampo_ = 1;
    página = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    Parte(partes::Cuerpo);
}

QTextDocument* DocumentoTexto::Parte(int parte) {
    auto& p = partes_[parte];
    if (!p) p = NuevaParte();
    return p.get();
}

QTextDocument* DocumentoTexto::ParteSiExiste(int parte) const {
    auto it = partes_.find(parte);
    if (it == partes_.end()) return nullptr;
    // An empty body is still returned; only empty headers and footers count as absent.
    if (parte != partes::Cuerpo && it->second->isEmpty()) return nullptr;
    return it->second.get();
}

// Follows the map's order, ascending by part number, so footers (4, 8) come before the body (16).
std::vector<int> DocumentoTexto::Partes() const {
    std::vector<int> r;
    for (const auto& [n, d] : partes_)
        if (ParteSiExiste(n)) r.push_back(n);
    return r;
}

int DocumentoTexto::InsertarCampo(QTextCursor& cursor, int tipo, const QString& datos, const QString& texto,
                                  int banderas, QTextCharFormat formato) {
    // A default-constructed QTextCharFormat is valid but has no properties, hence the second test;
    // the field then takes the format at the cursor.
    if (!formato.isValid() || formato.properties().isEmpty()) formato = cursor.charFormat();
    const int id = siguienteCampo_++;
    campos_[id] = {tipo, datos, banderas};
    formato.setProperty(PropiedadCampo, id);
    cursor.insertText(texto.isEmpty() ? QString(MarcaCampoVacío) : texto, formato);
    // Without dropping the id, text inserted next at this cursor would become part of the field.
    formato.clearProperty(PropiedadCampo);
    cursor.setCharFormat(formato);
    return id;
}

void DocumentoTexto::RegistrarCampo(int id, const Campo& campo) {
    campos_[id] = campo;
    // Keeps new ids clear of the stored ones: registering 7 when the next is 3 moves it to 8, and
    // registering 2 after that leaves it at 8.
    siguienteCampo_ = std::max(siguienteCampo_, id + 1);
}

const Campo* DocumentoTexto::DatosCampo(int id) const {
    auto it = campos_.find(id);
    return it == campos_.end() ? nullptr : &it->second;
}

bool DocumentoTexto::FijarDatosCampo(int id, int tipo, const QString& datos) {
    auto it = campos_.find(id);
    if (it == campos_.end()) return false;
    it->second.tipo = tipo;
    it->second.datos = datos;
    return true;
}

std::vector<int> DocumentoTexto::Campos(int parte) const {
    std::vector<int> r;
    QTextDocument* d = ParteSiExiste(parte);
    if (!d) return r;
    RecorrerFragmentos(d, [&](const QTextFragment& f) {
        const int id = f.charFormat().intProperty(PropiedadCampo);
        // A field with mixed formatting spans several fragments, so a repeat of the last id is
        // skipped. Ids without an entry in the side table are left out.
        if (id > 0 && campos_.count(id) && (r.empty() || r.back() != id)) r.push_back(id);
        return true;
    });
    return r;
}

// Gives the span from the first fragment with this id to the end of the last adjoining one:
// fragments at 10–14 and 14–20 give 10 and 20. The format is that of the first. Ids must be above
// 0, because intProperty() returns 0 for text that belongs to no field.
DocumentoTexto::Posición DocumentoTexto::Ubicar(QTextDocument* d, int id) const {
    Posición p;
    RecorrerFragmentos(d, [&](const QTextFragment& f) {
        // Keeps going while the field has not been met, and stops at the first foreign fragment
        // after it.
        if (f.charFormat().intProperty(PropiedadCampo) != id) return p.inicio < 0;
        if (p.inicio < 0) {
            p.inicio = f.position();
            p.formato = f.charFormat();
        }
        p.fin = f.position() + f.length();
        return true;
    });
    return p;
}

int DocumentoTexto::ParteDeCampo(int id) const {
    for (const auto& [n, d] : partes_)
        if (Ubicar(d.get(), id).inicio >= 0) return n;
    return 0;
}

QString DocumentoTexto::TextoCampo(int id) const {
    for (const auto& [n, d] : partes_) {
        const Posición p = Ubicar(d.get(), id);
        if (p.inicio < 0) continue;
        QTextCursor c(d.get());
        c.setPosition(p.inicio);
        c.setPosition(p.fin, QTextCursor::KeepAnchor);
        // Line breaks come back as U+2028, not as '\n'. An empty result means either an empty
        // field or no field; ParteDeCampo() tells them apart.
        return c.selectedText().remove(MarcaCampoVacío);
    }
    return QString();
}

bool DocumentoTexto::FijarTextoCampo(int id, const QString& texto) {
    for (const auto& [n, d] : partes_) {
        const Posición p = Ubicar(d.get(), id);
        if (p.inicio < 0) continue;
        QTextCursor c(d.get());
        c.setPosition(p.inicio);
        c.setPosition(p.fin, QTextCursor::KeepAnchor);
        QString t = texto;
        // A '\n' would start a new paragraph in insertText(); the line separator keeps the field
        // within its own.
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // Inserting over the selection replaces it. p.formato carries the field id, so the new run
        // is still found, and the marker gives an empty field a character to hold that id. Mixed
        // formatting becomes that of the first fragment.
        c.insertText(t.isEmpty() ? QString(MarcaCampoVacío) : t, p.formato);
        return true;
    }
    return false;
}

QTextTable* DocumentoTexto::Tabla(int id) const {
    QTextDocument* d = ParteSiExiste(partes::Cuerpo);
    if (!d) return nullptr;
    QTextTable* hallada = nullptr;
    // Descends into nested frames, so a table inside another table's cell is found too; the
    // std::function lets the lambda call itself.
    std::function<void(QTextFrame*)> buscar = [&](QTextFrame* marco) {
        for (QTextFrame* hijo : marco->childFrames()) {
            if (hallada) return;
            if (auto* t = qobject_cast<QTextTable*>(hijo); t && t->format().intProperty(PropiedadTabla) == id) {
                hallada = t;
                return;
            }
            buscar(hijo);
        }
    };
    buscar(d->rootFrame());
    return hallada;
}

std::vector<int> DocumentoTexto::Tablas() const {
    std::vector<int> r;
    QTextDocument* d = ParteSiExiste(partes::Cuerpo);
    if (!d) return r;
    // Looks only at direct children of the root frame, unlike Tabla(). A table without an id is
    // listed as 0.
    for (QTextFrame* hijo : d->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(hijo)) r.push_back(t->format().intProperty(PropiedadTabla));
    return r;
}

QTextTable* DocumentoTexto::InsertarTabla(QTextCursor& cursor, int id, int filas, int columnas) {
    QTextTableFormat f;
    f.setProperty(PropiedadTabla, id);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setBorder(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Qt leaves the cursor in the first cell, so the caller must move it out to write after the
    // table.
    return cursor.insertTable(filas, columnas, f);
}

QTextCharFormat DocumentoTexto::FormatoCelda(QTextTable* tabla, int fila, int columna) {
    QTextTableCell celda = tabla->cellAt(fila, columna);
    if (!celda.isValid()) return {};
    QTextBlock b = celda.firstCursorPosition().block();
    QTextCharFormat f = b.charFormat();
    auto it = b.begin();
    if (!it.atEnd()) f = it.fragment().charFormat();
    // Without the field id, text written with this format does not join the field that stood in
    // the cell.
    f.clearProperty(PropiedadCampo);
    return f;
}

void DocumentoTexto::FijarTextoCelda(QTextTable* tabla, int fila, int columna, const QString& texto,
                                     const QTextCharFormat& formato) {
    QTextTableCell celda = tabla->cellAt(fila, columna);
    if (!celda.isValid()) return;
    QTextCursor c = celda.firstCursorPosition();
    // The selection spans all paragraphs of the cell, so they collapse into one; the runs of
    // fields inside go too, while their side table entries stay.
    c.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString t = texto;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    c.insertText(t, formato);
}

QString DocumentoTexto::TextoPlano() const {
    QStringList trozos;
    // The order is spelt out because Partes() would put the footers before the body.
    for (int p : {partes::EncabezadoPrimera, partes::Encabezado, partes::Cuerpo, partes::PiePrimera, partes::Pie})
        if (QTextDocument* d = ParteSiExiste(p)) trozos << d->toPlainText().remove(MarcaCampoVacío);
    return trozos.join(QLatin1Char('\n'));
}

}  // namespace plataforma

/*
 * Turns a DocumentoTexto into XML and back, and wraps that XML in a compressed byte container with
 * a mark and a version number. Saving runs from GuardarContenedor through DocumentoAXml to
 * Escritor, which walks the page setup, the styles, the parts and the page objects, collecting
 * pictures on the way and writing them last. Loading runs the other way: CargarContenedor checks
 * the mark and version, XmlADocumento clears the document, and Lector rebuilds it element by
 * element, attaching pictures once everything else has been read. The two classes share no state,
 * only the element and attribute names and their defaults, so a change to one side needs its match
 * in the other. A failed load leaves the document cleared, not half filled.
 */
#include "plataforma/contenedor_documento.h"

#include "plataforma/bordes_parrafo.h"

#include <QBuffer>
#include <QPageSize>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <map>
#include <set>

namespace plataforma {

namespace {

// The container opens with these six bytes, so the version byte stands at index 6 and the
// compressed XML starts at index 7. CargarContenedor derives both positions from the size of this
// mark.
const QByteArray kMarca = QByteArrayLiteral("ORBDOC");

// Ten significant digits without trailing zeros: 12.5 gives "12.5" and 100 gives "100".
// QString::number ignores the user's locale, so the decimal sign is a point on every workstation
// and Atr can read it back.
QString Num(double v) { return QString::number(v, 'g', 10); }

// List kinds as the container names them; an unknown name reads as bullets.
const std::pair<QTextListFormat::Style, const char*> kEstilosLista[] = {
    {QTextListFormat::ListDisc, "vineta"},          {QTextListFormat::ListCircle, "circulo"},
    {QTextListFormat::ListSquare, "cuadrado"},      {QTextListFormat::ListDecimal, "numero"},
    {QTextListFormat::ListLowerAlpha, "letras"},    {QTextListFormat::ListUpperAlpha, "letras_mayusculas"},
    {QTextListFormat::ListLowerRoman, "romanos"},   {QTextListFormat::ListUpperRoman, "romanos_mayusculas"},
};
// A style missing from the table is written as "vineta", which matches the fallback EstiloLista
// uses in the other direction.
QString NombreEstiloLista(QTextListFormat::Style e) {
    for (const auto& [estilo, nombre] : kEstilosLista)
        if (estilo == e) return QString::fromLatin1(nombre);
    return QStringLiteral("vineta");
}
// The comparison is exact, case included. The names in the table are part of the stored format:
// renaming one would turn that kind of list into bullets in documents already saved.
QTextListFormat::Style EstiloLista(const QString& n) {
    for (const auto& [estilo, nombre] : kEstilosLista)
        if (n == QLatin1String(nombre)) return estilo;
    return QTextListFormat::ListDisc;
}

// --- writing ---------------------------------------------------------------

class Escritor {
public:
    Escritor(DocumentoTexto& d, QXmlStreamWriter& w) : doc_(d), w_(w) {}

    // The pictures have to come last: Parte and Objeto fill imágenes_ while they write, so the set
    // is complete only after both loops.
    void Todo() {
        w_.writeStartElement(QStringLiteral("documento"));
        w_.writeAttribute(QStringLiteral("version"), QString::number(VersiónContenedor));
        w_.writeTextElement(QStringLiteral("titulo"), doc_.título);
        Página();
        Estilos();
        for (int parte : doc_.Partes()) Parte(parte);
        for (const ObjetoPágina& o : doc_.objetos) Objeto(o);
        // The map is keyed by name, so a picture shown several times is stored once. It is
        // re-encoded as PNG, whatever its source, and written as base64 so that the bytes can
        // stand as XML text.
        for (const auto& [nombre, img] : imágenes_) {
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
            w_.writeStartElement(QStringLiteral("imagen"));
            w_.writeAttribute(QStringLiteral("nombre"), nombre);
            w_.writeCharacters(QString::fromLatin1(png.toBase64()));
            w_.writeEndElement();
        }
        w_.writeEndElement();
    }

private:
    void Página() {
        const QPageLayout& p = doc_.página;
        w_.writeStartElement(QStringLiteral("pagina"));
        // A standard size is stored by its Qt key, a custom one by its width and height in
        // millimetres. The reader tells the two apart by whether "tamano" is present, so exactly
        // one form is written.
        if (p.pageSize().id() != QPageSize::Custom) {
            w_.writeAttribute(QStringLiteral("tamano"), p.pageSize().key());
        } else {
            const QSizeF s = p.pageSize().size(QPageSize::Millimeter);
            w_.writeAttribute(QStringLiteral("ancho"), Num(s.width()));
            w_.writeAttribute(QStringLiteral("alto"), Num(s.height()));
        }
        w_.writeAttribute(QStringLiteral("orientacion"), p.orientation() == QPageLayout::Landscape
                                                             ? QStringLiteral("horizontal")
                                                             : QStringLiteral("vertical"));
        // Margins are converted to millimetres whatever unit the layout uses, because the reader
        // builds its layout in millimetres.
        const QMarginsF m = p.margins(QPageLayout::Millimeter);
        w_.writeAttribute(QStringLiteral("izquierda"), Num(m.left()));
        w_.writeAttribute(QStringLiteral("arriba"), Num(m.top()));
        w_.writeAttribute(QStringLiteral("derecha"), Num(m.right()));
        w_.writeAttribute(QStringLiteral("abajo"), Num(m.bottom()));
        w_.writeEndElement();
    }

    void Estilos() {
        if (doc_.estilos.empty()) return;
        w_.writeStartElement(QStringLiteral("estilos"));
        for (const EstiloTexto& e : doc_.estilos) {
            w_.writeStartElement(QStringLiteral("estilo"));
            w_.writeAttribute(QStringLiteral("nombre"), e.nombre);
            w_.writeAttribute(QStringLiteral("tipo"), e.párrafo ? QStringLiteral("parrafo") : QStringLiteral("caracter"));
            w_.writeAttribute(QStringLiteral("fuente"), e.fuente);
            w_.writeAttribute(QStringLiteral("tamano"), Num(e.tamaño));
            w_.writeAttribute(QStringLiteral("negrita"), e.negrita ? QStringLiteral("1") : QStringLiteral("0"));
            w_.writeAttribute(QStringLiteral("cursiva"), e.cursiva ? QStringLiteral("1") : QStringLiteral("0"));
            w_.writeAttribute(QStringLiteral("subrayado"), e.subrayado ? QStringLiteral("1") : QStringLiteral("0"));
            w_.writeAttribute(QStringLiteral("color"), e.color.name());
            // Alignment, spacing, indent and frame are stored for paragraph styles only. For a
            // character style the reader finds no such attributes and takes its fallbacks.
            if (e.párrafo) {
                const Qt::Alignment a = e.alineación;
                w_.writeAttribute(QStringLiteral("alinear"), a & Qt::AlignHCenter   ? QStringLiteral("centro")
                                                             : a & Qt::AlignRight   ? QStringLiteral("derecha")
                                                             : a & Qt::AlignJustify ? QStringLiteral("justificar")
                                                                                    : QStringLiteral("izquierda"));
                w_.writeAttribute(QStringLiteral("antes"), Num(e.antes));
                w_.writeAttribute(QStringLiteral("despues"), Num(e.después));
                w_.writeAttribute(QStringLiteral("sangria"), Num(e.sangría));
                w_.writeAttribute(QStringLiteral("interlineado"), Num(e.interlineado));
                w_.writeAttribute(QStringLiteral("marco"), QString::number(e.marco & marcos::Todos));
                w_.writeAttribute(QStringLiteral("distancia_marco"), Num(e.distanciaMarco));
            }
            w_.writeEndElement();
        }
        w_.writeEndElement();
    }

    void Parte(int parte) {
        QTextDocument* d = doc_.Parte(parte);
        w_.writeStartElement(QStringLiteral("parte"));
        w_.writeAttribute(QStringLiteral("id"), QString::number(parte));
        // The part's default font is stored because a run writes only the properties set on it.
        // Text without its own family or size takes its look from here.
        w_.writeAttribute(QStringLiteral("fuente"), d->defaultFont().family());
        w_.writeAttribute(QStringLiteral("tamano"), Num(d->defaultFont().pointSizeF()));
        // Must be set before the walk starts: Imagen looks up picture data in the resources of the
        // part being written.
        documento_ = d;
        Marco(d->rootFrame());
        w_.writeEndElement();
    }

    // Walks the frame in document order, so paragraphs and tables keep their sequence. Any child
    // frame that is not a table offers no valid block at its position and is passed over.
    void Marco(QTextFrame* marco) {
        for (auto it = marco->begin(); !it.atEnd(); ++it) {
            if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) Tabla(t);
            else if (it.currentBlock().isValid()) Bloque(it.currentBlock());
        }
    }

    // The same walk inside one cell. As it calls Tabla again for a table found there, nested
    // tables are written to any depth.
    void Celda(const QTextTableCell& c) {
        for (auto it = c.begin(); !it.atEnd(); ++it) {
            if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) Tabla(t);
            else if (it.currentBlock().isValid()) Bloque(it.currentBlock());
        }
    }

    void Tabla(QTextTable* t) {
        const QTextTableFormat f = t->format();
        w_.writeStartElement(QStringLiteral("tabla"));
        // The number reads as 0 when the table carries no such property.
        w_.writeAttribute(QStringLiteral("id"), QString::number(f.intProperty(PropiedadTabla)));
        // One entry per column constraint: "30%,70%" for shares of the width, "120,80" for plain
        // lengths. The percent sign is what the reader uses to choose the length type.
        QStringList anchos;
        for (const QTextLength& l : f.columnWidthConstraints())
            anchos << (l.type() == QTextLength::PercentageLength ? Num(l.rawValue()) + QLatin1Char('%')
                                                                   : Num(l.rawValue()));
        if (!anchos.isEmpty()) w_.writeAttribute(QStringLiteral("anchos"), anchos.join(QLatin1Char(',')));
        w_.writeAttribute(QStringLiteral("columnas"), QString::number(t->columns()));
        w_.writeAttribute(QStringLiteral("borde"), Num(f.border()));
        if (f.headerRowCount() > 0) w_.writeAttribute(QStringLiteral("encabezados"), QString::number(f.headerRowCount()));
        w_.writeAttribute(QStringLiteral("relleno"), Num(f.cellPadding()));
        // Only a percentage width is stored; without the attribute the reader gives the table 100
        // percent.
        if (f.width().type() == QTextLength::PercentageLength)
            w_.writeAttribute(QStringLiteral("ancho"), Num(f.width().rawValue()));
        for (int r = 0; r < t->rows(); ++r) {
            w_.writeStartElement(QStringLiteral("fila"));
            for (int c = 0; c < t->columns(); ++c) {
                QTextTableCell celda = t->cellAt(r, c);
                if (celda.row() != r || celda.column() != c) continue;  // covered by a spanning cell
                w_.writeStartElement(QStringLiteral("celda"));
                // In a row of three columns whose first cell spans two, column 0 writes a cell
                // with "columnas" 2, column 1 yields that same cell and is skipped, and column 2
                // writes the next one. The reader adds up the spans to find each column again.
                if (celda.columnSpan() > 1) w_.writeAttribute(QStringLiteral("columnas"), QString::number(celda.columnSpan()));
                const QTextCharFormat cf = celda.format();
                if (cf.background().style() != Qt::NoBrush)
                    w_.writeAttribute(QStringLiteral("fondo"), cf.background().color().name());
                Celda(celda);
                w_.writeEndElement();
            }
            w_.writeEndElement();
        }
        w_.writeEndElement();
    }

    void Bloque(const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        w_.writeStartElement(QStringLiteral("p"));
        // Left alignment is written as nothing at all. The same holds for the zero margins and
        // indents below: a missing attribute means the default, which keeps ordinary paragraphs
        // short.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) w_.writeAttribute(QStringLiteral("alinear"), QStringLiteral("centro"));
        else if (a & Qt::AlignRight) w_.writeAttribute(QStringLiteral("alinear"), QStringLiteral("derecha"));
        else if (a & Qt::AlignJustify) w_.writeAttribute(QStringLiteral("alinear"), QStringLiteral("justificar"));
        if (f.topMargin() != 0) w_.writeAttribute(QStringLiteral("antes"), Num(f.topMargin()));
        if (f.bottomMargin() != 0) w_.writeAttribute(QStringLiteral("despues"), Num(f.bottomMargin()));
        if (f.leftMargin() != 0) w_.writeAttribute(QStringLiteral("sangria"), Num(f.leftMargin()));
        if (f.rightMargin() != 0) w_.writeAttribute(QStringLiteral("sangria_derecha"), Num(f.rightMargin()));
        if (f.textIndent() != 0) w_.writeAttribute(QStringLiteral("primera_linea"), Num(f.textIndent()));
        // Line spacing is stored only as a percentage of the normal height; 100 is the default and
        // is left out.
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() != 100)
            w_.writeAttribute(QStringLiteral("interlineado"), Num(f.lineHeight()));
        if (!f.tabPositions().isEmpty()) {
            // "position:kind" with kind 0 left, 1 right, 2 centre, 3 decimal.
            QStringList tabs;
            for (const QTextOption::Tab& t : f.tabPositions())
                tabs << Num(t.position) + QLatin1Char(':') + QString::number(int(t.type));
            w_.writeAttribute(QStringLiteral("tabs"), tabs.join(QLatin1Char(',')));
        }
        if (QTextList* l = b.textList())
            w_.writeAttribute(QStringLiteral("lista"), NombreEstiloLista(l->format().style()));
        // The distance belongs to the frame, so it is written only when at least one frame bit is
        // set. The reader looks for it under the same condition.
        if (const int marco = f.intProperty(PropiedadMarco) & marcos::Todos) {
            w_.writeAttribute(QStringLiteral("marco"), QString::number(marco));
            if (f.doubleProperty(PropiedadDistanciaMarco) != 0)
                w_.writeAttribute(QStringLiteral("distancia_marco"), Num(f.doubleProperty(PropiedadDistanciaMarco)));
        }
        if (f.hasProperty(PropiedadEstiloPárrafo))
            w_.writeAttribute(QStringLiteral("estilo"), f.stringProperty(PropiedadEstiloPárrafo));
        // Number of the field whose element is still open, or 0. Qt splits text wherever the
        // format changes, so field 7 with "Ma" plain and "ría" bold arrives as two runs: the first
        // opens the element, the second only adds its characters, and the result is one field with
        // "María" and the first run's format.
        int campoAbierto = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid()) continue;
            const QTextCharFormat cf = fr.charFormat();
            if (cf.isImageFormat()) {
                Imagen(cf.toImageFormat());
                campoAbierto = 0;
                continue;
            }
            const int id = cf.intProperty(PropiedadCampo);
            // A run whose number has no data in the document gives null here and is written
            // further down as ordinary text, so its words are kept.
            const Campo* campo = id > 0 ? doc_.DatosCampo(id) : nullptr;
            if (campo && id == campoAbierto) {
                w_.writeCharacters(fr.text());  // a field split in several runs
                continue;
            }
            // The next run of text lies outside the open field, so that element has to end before
            // a new one starts; otherwise the new run would be nested in the field.
            if (campoAbierto) w_.writeEndElement();
            campoAbierto = 0;
            if (campo) {
                w_.writeStartElement(QStringLiteral("campo"));
                w_.writeAttribute(QStringLiteral("id"), QString::number(id));
                w_.writeAttribute(QStringLiteral("tipo"), QString::number(campo->tipo));
                w_.writeAttribute(QStringLiteral("datos"), campo->datos);
                // Zero flags are left out; the reader's conversion of a missing attribute gives 0
                // again.
                if (campo->banderas) w_.writeAttribute(QStringLiteral("banderas"), QString::number(campo->banderas));
                Atributos(cf);
                w_.writeCharacters(fr.text());
                campoAbierto = id;
                continue;
            }
            w_.writeStartElement(QStringLiteral("t"));
            Atributos(cf);
            w_.writeCharacters(fr.text());
            w_.writeEndElement();
        }
        // A field that ends the paragraph has no later run to close it.
        if (campoAbierto) w_.writeEndElement();
        w_.writeEndElement();
    }

    // Writes the character format as attributes, so it must be called right after
    // writeStartElement and before any text. Only properties set on the run are written; the rest
    // keep following the part's default font.
    void Atributos(const QTextCharFormat& f) {
        if (f.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList familias = f.property(QTextFormat::FontFamilies).toStringList();
            if (!familias.isEmpty()) w_.writeAttribute(QStringLiteral("fuente"), familias.first());
        }
        if (f.hasProperty(QTextFormat::FontPointSize)) w_.writeAttribute(QStringLiteral("tamano"), Num(f.fontPointSize()));
        // Weights from DemiBold up are stored as a plain yes and come back as Bold; lighter
        // weights leave the attribute out.
        if (f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold)
            w_.writeAttribute(QStringLiteral("negrita"), QStringLiteral("1"));
        if (f.fontItalic()) w_.writeAttribute(QStringLiteral("cursiva"), QStringLiteral("1"));
        if (f.fontUnderline()) w_.writeAttribute(QStringLiteral("subrayado"), QStringLiteral("1"));
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            w_.writeAttribute(QStringLiteral("color"), f.foreground().color().name());
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            w_.writeAttribute(QStringLiteral("fondo"), f.background().color().name());
        if (f.hasProperty(PropiedadEstiloCarácter))
            w_.writeAttribute(QStringLiteral("estilo"), f.stringProperty(PropiedadEstiloCarácter));
    }

    void Imagen(const QTextImageFormat& f) {
        const QString nombre = f.name();
        const QVariant v = documento_->resource(QTextDocument::ImageResource, QUrl(nombre));
        if (v.canConvert<QImage>()) imágenes_[nombre] = v.value<QImage>();
        w_.writeStartElement(QStringLiteral("img"));
        w_.writeAttribute(QStringLiteral("nombre"), nombre);
        if (f.width() > 0) w_.writeAttribute(QStringLiteral("ancho"), Num(f.width()));
        if (f.height() > 0) w_.writeAttribute(QStringLiteral("alto"), Num(f.height()));
        w_.writeEndElement();
    }

    void Objeto(const ObjetoPágina& o) {
        w_.writeStartElement(QStringLiteral("objeto"));
        w_.writeAttribute(QStringLiteral("id"), QString::number(o.id));
        w_.writeAttribute(QStringLiteral("nombre"), o.nombre);
        w_.writeAttribute(QStringLiteral("pagina"), QString::number(o.página));
        w_.writeAttribute(QStringLiteral("x"), Num(o.rect.x()));
        w_.writeAttribute(QStringLiteral("y"), Num(o.rect.y()));
        w_.writeAttribute(QStringLiteral("ancho"), Num(o.rect.width()));
        w_.writeAttribute(QStringLiteral("alto"), Num(o.rect.height()));
        w_.writeAttribute(QStringLiteral("escalax"), Num(o.escalaX));
        w_.writeAttribute(QStringLiteral("escalay"), Num(o.escalaY));
        w_.writeAttribute(QStringLiteral("detras"), o.detrás ? QStringLiteral("1") : QStringLiteral("0"));
        // The flow is written only where the layer does not already tell it.
        if (o.flujo != (o.detrás ? flujo_objeto::Detrás : flujo_objeto::Alrededor))
            w_.writeAttribute(QStringLiteral("flujo"), QString::number(o.flujo));
        if (!o.imagen.isNull()) {
            // Object pictures share the map with those in the text, so each gets a name made from
            // its number: object 3 stores its picture as "objeto3".
            const QString nombre = QStringLiteral("objeto%1").arg(o.id);
            imágenes_[nombre] = o.imagen;
            w_.writeAttribute(QStringLiteral("imagen"), nombre);
        }
        // The text comes after the last attribute, since the writer accepts attributes only before
        // an element's content.
        w_.writeCharacters(o.texto);
        w_.writeEndElement();
    }

    DocumentoTexto& doc_;
    QXmlStreamWriter& w_;
    // The part being written, set by Parte; not owned.
    QTextDocument* documento_ = nullptr;
    std::map<QString, QImage> imágenes_;
};

// --- reading ---------------------------------------------------------------

class Lector {
public:
    // Both references must outlive the reader. Tabla creates a further Lector for each cell, over
    // the same document but with an XML reader of its own.
    Lector(DocumentoTexto& d, QXmlStreamReader& r) : doc_(d), r_(r) {}

    // Reads the whole document and returns false, with the reason in error, when the root, the
    // version or the XML is not acceptable. By then the document may be partly filled;
    // XmlADocumento clears it.
    bool Todo() {
        if (!r_.readNextStartElement() || r_.name() != QLatin1String("documento")) return Falla("no es un documento");
        const int versión = r_.attributes().value(QStringLiteral("version")).toInt();
        // A missing or unreadable version converts to 0 and is refused here, like one newer than
        // this program writes.
        if (versión < 1 || versión > VersiónContenedor) return Falla(QStringLiteral("versión %1 desconocida").arg(versión));
        // Each handler must leave the reader at the end of its own element. If one stopped
        // earlier, the next closing tag would be taken for the end of the document and the
        // remaining elements would be lost.
        while (r_.readNextStartElement()) {
            const auto n = r_.name();
            if (n == QLatin1String("titulo")) doc_.título = r_.readElementText();
            else if (n == QLatin1String("pagina")) Página();
            else if (n == QLatin1String("estilos")) Estilos();
            else if (n == QLatin1String("parte")) Parte();
            else if (n == QLatin1String("objeto")) Objeto();
            else if (n == QLatin1String("imagen")) {
                // The name is taken before the text, because readElementText moves the reader past
                // the start tag that holds the attributes.
                const QString nombre = r_.attributes().value(QStringLiteral("nombre")).toString();
                QImage img;
                img.loadFromData(QByteArray::fromBase64(r_.readElementText().toLatin1()), "PNG");
                imágenes_[nombre] = img;
            } else r_.skipCurrentElement();
        }
        // The loop above stops both at the closing tag and at malformed XML; only this check tells
        // the two apart.
        if (r_.hasError()) return Falla(r_.errorString());
        // Pictures are written after the text that shows them.
        for (auto& [parte, nombres] : usadas_)
            for (const QString& n : nombres)
                if (imágenes_.count(n)) doc_.Parte(parte)->addResource(QTextDocument::ImageResource, QUrl(n), imágenes_[n]);
        // Objects are matched to their pictures by number, through the name noted in Objeto. One
        // whose picture never came keeps an empty image.
        for (ObjetoPágina& o : doc_.objetos)
            if (auto it = imágenesObjetos_.find(o.id); it != imágenesObjetos_.end() && imágenes_.count(it->second))
                o.imagen = imágenes_[it->second];
        return true;
    }

    QString error;

private:
    bool Falla(const QString& e) {
        error = e;
        return false;
    }

    // Reads a number from the element the reader stands on, so it must be called before the reader
    // moves into the content. The default covers both a missing attribute and text that is not a
    // number; an explicit 0 is returned as 0.
    double Atr(const char* nombre, double defecto = 0) const {
        const auto v = r_.attributes().value(QLatin1String(nombre));
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : defecto;
    }
    // An absent attribute and an empty one both give an empty string, so callers can't tell them
    // apart. Like Atr, it works only while the reader is on the start tag.
    QString Texto(const char* nombre) const { return r_.attributes().value(QLatin1String(nombre)).toString(); }

    void Página() {
        const QString tamaño = Texto("tamano");
        // A4 stays in force when there is neither a size name nor a usable width and height, and
        // also when the name matches no known size.
        QPageSize ps(QPageSize::A4);
        if (!tamaño.isEmpty()) {
            for (int i = 0; i < QPageSize::LastPageSize; ++i)
                if (QPageSize::key(QPageSize::PageSizeId(i)).compare(tamaño, Qt::CaseInsensitive) == 0) {
                    ps = QPageSize(QPageSize::PageSizeId(i));
                    break;
                }
        } else if (Atr("ancho") > 0 && Atr("alto") > 0) {
            ps = QPageSize(QSizeF(Atr("ancho"), Atr("alto")), QPageSize::Millimeter);
        }
        const auto o = Texto("orientacion") == QLatin1String("horizontal") ? QPageLayout::Landscape : QPageLayout::Portrait;
        // A missing margin becomes 15 mm, while a stored 0 stays 0. The minimum margins are set to
        // zero so that narrow margins are not held back by a printer's limits.
        doc_.página = QPageLayout(ps, o, QMarginsF(Atr("izquierda", 15), Atr("arriba", 15), Atr("derecha", 15), Atr("abajo", 15)),
                                  QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
        r_.skipCurrentElement();
    }

    // Style definitions; a nameless or repeated one is dropped.
    void Estilos() {
        while (r_.readNextStartElement()) {
            if (r_.name() != QLatin1String("estilo")) {
                r_.skipCurrentElement();
                continue;
            }
            EstiloTexto e;
            e.nombre = Texto("nombre").trimmed();
            // Anything other than "caracter", a missing type included, is a paragraph style.
            e.párrafo = Texto("tipo") != QLatin1String("caracter");
            // Font, size, colour and line spacing are replaced only by usable values; otherwise
            // the defaults of EstiloTexto stand.
            if (!Texto("fuente").isEmpty()) e.fuente = Texto("fuente");
            if (Atr("tamano") > 0) e.tamaño = Atr("tamano");
            e.negrita = Texto("negrita") == QLatin1String("1");
            e.cursiva = Texto("cursiva") == QLatin1String("1");
            e.subrayado = Texto("subrayado") == QLatin1String("1");
            if (QColor c(Texto("color")); c.isValid()) e.color = c;
            const QString a = Texto("alinear");
            e.alineación = a == QLatin1String("centro")       ? Qt::AlignHCenter
                           : a == QLatin1String("derecha")    ? Qt::AlignRight
                           : a == QLatin1String("justificar") ? Qt::AlignJustify
                                                              : Qt::AlignLeft;
            e.antes = Atr("antes");
            e.después = Atr("despues");
            e.sangría = Atr("sangria");
            if (Atr("interlineado") > 0) e.interlineado = Atr("interlineado");
            e.marco = int(Atr("marco")) & marcos::Todos;
            e.distanciaMarco = std::max(0.0, Atr("distancia_marco"));
            // Only now may the reader move on, as every attribute has been read. When a name
            // repeats, the first definition wins.
            r_.skipCurrentElement();
            if (!e.nombre.isEmpty() && !BuscarEstilo(doc_, e.nombre)) doc_.estilos.push_back(e);
        }
    }

    void Parte() {
        const int id = Texto("id").toInt();
        // A part number outside the known set is skipped with its content, and the rest of the
        // document still loads.
        if (id != partes::Cuerpo && !EsEncabezado(id) && id != partes::Pie && id != partes::PiePrimera &&
            id != partes::PiePar) {
            r_.skipCurrentElement();
            return;
        }
        parte_ = id;
        QTextDocument* d = doc_.Parte(id);
        // The part starts empty, so a part that appears twice keeps the content of its last
        // appearance.
        d->clear();
        QFont f = d->defaultFont();
        if (!Texto("fuente").isEmpty()) f.setFamily(Texto("fuente"));
        if (Atr("tamano") > 0) f.setPointSizeF(Atr("tamano"));
        d->setDefaultFont(f);
        QTextCursor c(d);
        // An empty text document already holds one block. The first paragraph fills that block
        // instead of inserting another, or every part would begin with a blank line.
        bool primero = true;
        // One edit block: the part is laid out once, when it is complete, not after every insertion.
        QTextCursor bloque(d);
        bloque.beginEditBlock();
        Contenido(c, primero, QStringLiteral("parte"));
        bloque.endEditBlock();
    }

    // Reads <p> and <tabla> elements into the cursor's frame until the end of `fin`.
    void Contenido(QTextCursor& c, bool& primero, const QString& fin) {
        (void)fin;
        // The loop ends at the closing tag of whatever element the reader stood in, which lets the
        // same method serve a part and a table cell.
        while (r_.readNextStartElement()) {
            if (r_.name() == QLatin1String("p")) Párrafo(c, primero);
            else if (r_.name() == QLatin1String("tabla")) Tabla(c, primero);
            else r_.skipCurrentElement();
        }
    }

    void Párrafo(QTextCursor& c, bool& primero) {
        QTextBlockFormat bf;
        const QString a = Texto("alinear");
        if (a == QLatin1String("centro")) bf.setAlignment(Qt::AlignHCenter);
        else if (a == QLatin1String("derecha")) bf.setAlignment(Qt::AlignRight);
        else if (a == QLatin1String("justificar")) bf.setAlignment(Qt::AlignJustify);
        if (Atr("antes")) bf.setTopMargin(Atr("antes"));
        if (Atr("despues")) bf.setBottomMargin(Atr("despues"));
        if (Atr("sangria")) bf.setLeftMargin(Atr("sangria"));
        if (Atr("sangria_derecha")) bf.setRightMargin(Atr("sangria_derecha"));
        if (Atr("primera_linea")) bf.setTextIndent(Atr("primera_linea"));
        if (Atr("interlineado") > 0) bf.setLineHeight(Atr("interlineado"), QTextBlockFormat::ProportionalHeight);
        QList<QTextOption::Tab> tabs;
        // "120:1,300:3" gives a right stop at 120 and a decimal stop at 300, the latter aligned on
        // the decimal sign of the user's locale. A bare "80" has no colon: left(-1) returns the
        // whole text, and the kind becomes 0, a left stop.
        for (const QString& t : Texto("tabs").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int dos = t.indexOf(QLatin1Char(':'));
            bool ok = false;
            const double pos = t.left(dos).toDouble(&ok);
            const int tipo = dos < 0 ? 0 : t.mid(dos + 1).toInt();
            if (!ok || pos < 0 || tipo < 0 || tipo > 3) continue;  // a damaged stop is dropped, not the paragraph
            tabs << QTextOption::Tab(pos, QTextOption::TabType(tipo),
                                     tipo == 3 ? QLocale().decimalPoint().at(0) : QChar());
        }
        if (!tabs.isEmpty()) bf.setTabPositions(tabs);
        if (const int marco = int(Atr("marco")) & marcos::Todos) {
            bf.setProperty(PropiedadMarco, marco);
            if (Atr("distancia_marco") > 0) bf.setProperty(PropiedadDistanciaMarco, Atr("distancia_marco"));
        }
        if (!Texto("estilo").isEmpty()) bf.setProperty(PropiedadEstiloPárrafo, Texto("estilo"));
        const QString lista = Texto("lista");
        // Either path replaces the block format whole, so nothing of the previous paragraph's
        // alignment, margins or tabs carries over.
        if (primero) c.setBlockFormat(bf);
        else c.insertBlock(bf, QTextCharFormat());
        c.setBlockCharFormat(QTextCharFormat());
        primero = false;
        if (!lista.isEmpty()) {
            // Consecutive paragraphs of one kind are one list, so numbering runs on.
            const QTextListFormat::Style estilo = EstiloLista(lista);
            // Only the paragraph directly before counts. Two "numero" paragraphs are numbered 1
            // and 2; after a plain paragraph in between, the next "numero" finds no list there and
            // starts a new one at 1.
            QTextList* anterior = c.block().previous().textList();
            if (anterior && anterior->format().style() == estilo) anterior->add(c.block());
            else c.createList(estilo);
        }
        // Each branch below consumes its element up to the closing tag, so the first end tag seen
        // by this loop is that of the paragraph itself.
        while (!r_.atEnd()) {
            r_.readNext();
            if (r_.isEndElement()) break;
            if (r_.isCharacters()) {
                // Blank text between the runs is the writer's own line breaks and indentation and
                // must not enter the paragraph. Spaces inside a run are kept, since those are read
                // with readElementText.
                if (!r_.isWhitespace()) c.insertText(r_.text().toString(), QTextCharFormat());
                continue;
            }
            if (!r_.isStartElement()) continue;
            if (r_.name() == QLatin1String("t")) {
                // The format is taken first: readElementText leaves the start tag behind, and its
                // attributes with it.
                const QTextCharFormat f = FormatoTexto();
                c.insertText(r_.readElementText(), f);
            } else if (r_.name() == QLatin1String("campo")) {
                QTextCharFormat f = FormatoTexto();
                const int id = Texto("id").toInt();
                Campo campo{Texto("tipo").toInt(), Texto("datos"), Texto("banderas").toInt()};
                QString texto = r_.readElementText();
                // Inserting an empty text would insert nothing, leaving no character to carry the
                // field's number, so the marker stands in for it.
                if (texto.isEmpty()) texto = MarcaCampoVacío;
                // A positive number is kept: the data is registered under it and the text carries
                // the same number, which is how Bloque finds the field again on saving. Without
                // one, the insertion is left to InsertarCampo.
                if (id > 0) {
                    doc_.RegistrarCampo(id, campo);
                    f.setProperty(PropiedadCampo, id);
                    c.insertText(texto, f);
                } else {
                    doc_.InsertarCampo(c, campo.tipo, campo.datos, texto, campo.banderas, f);
                }
            } else if (r_.name() == QLatin1String("img")) {
                QTextImageFormat f;
                f.setName(Texto("nombre"));
                if (Atr("ancho") > 0) f.setWidth(Atr("ancho"));
                if (Atr("alto") > 0) f.setHeight(Atr("alto"));
                usadas_[parte_].insert(f.name());
                c.insertImage(f);
                r_.skipCurrentElement();
            } else if (r_.name() == QLatin1String("salto")) {
                // A line break inside the paragraph, not a new block. Escritor has no element for
                // it and writes the separator as a character of the run.
                c.insertText(QString(QChar::LineSeparator));
                r_.skipCurrentElement();
            } else {
                r_.skipCurrentElement();
            }
        }
    }

    // Sets a property only when its attribute is present, so the rest of the look still comes from
    // the part's default font.
    QTextCharFormat FormatoTexto() const {
        QTextCharFormat f;
        if (!Texto("fuente").isEmpty()) f.setFontFamilies({Texto("fuente")});
        if (Atr("tamano") > 0) f.setFontPointSize(Atr("tamano"));
        if (Texto("negrita") == QLatin1String("1")) f.setFontWeight(QFont::Bold);
        else if (Texto("negrita") == QLatin1String("0")) f.setFontWeight(QFont::Normal);  // after a bold run
        if (Texto("cursiva") == QLatin1String("1")) f.setFontItalic(true);
        if (Texto("subrayado") == QLatin1String("1")) f.setFontUnderline(true);
        if (!Texto("color").isEmpty()) f.setForeground(QColor(Texto("color")));
        if (!Texto("fondo").isEmpty()) f.setBackground(QColor(Texto("fondo")));
        if (!Texto("estilo").isEmpty()) f.setProperty(PropiedadEstiloCarácter, Texto("estilo"));
        return f;
    }

    void Tabla(QTextCursor& c, bool& primero) {
        const int id = Texto("id").toInt();
        QVector<QTextLength> anchos;
        for (const QString& a : Texto("anchos").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "30%" becomes a share of 30 of the table's width; "120" without the sign becomes a
            // fixed length.
            if (a.endsWith(QLatin1Char('%'))) anchos << QTextLength(QTextLength::PercentageLength, a.chopped(1).toDouble());
            else anchos << QTextLength(QTextLength::FixedLength, a.toDouble());
        }
        QTextTableFormat f;
        f.setProperty(PropiedadTabla, id);
        f.setBorder(Atr("borde", 0));
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setBorderCollapse(true);
        f.setCellSpacing(0);
        f.setCellPadding(Atr("relleno", 2));
        f.setHeaderRowCount(int(Atr("encabezados", 0)));
        f.setWidth(QTextLength(QTextLength::PercentageLength, Atr("ancho", 100)));
        if (!anchos.isEmpty()) f.setColumnWidthConstraints(anchos);
        // First guess at the column count: the stored number or, without one, the number of
        // widths. The widest row may raise it below, so no cell is left without a column.
        int columnas = int(Atr("columnas", anchos.size()));
        // Rows are read first: the table is built once their count is known.
        struct CeldaLeída {
            int columnas = 1;
            QString fondo;
            QString xml;
        };
        std::vector<std::vector<CeldaLeída>> filas;
        while (r_.readNextStartElement()) {
            if (r_.name() != QLatin1String("fila")) {
                r_.skipCurrentElement();
                continue;
            }
            filas.emplace_back();
            while (r_.readNextStartElement()) {
                if (r_.name() != QLatin1String("celda")) {
                    r_.skipCurrentElement();
                    continue;
                }
                CeldaLeída celda;
                // A missing span converts to 0 and a damaged one may be negative; both count as
                // one column.
                celda.columnas = std::max(1, Texto("columnas").toInt());
                celda.fondo = Texto("fondo");
                // Moves the reader to the end of the cell, so the span and background have to be
                // read before it.
                celda.xml = ElementoComoXml();
                filas.back().push_back(std::move(celda));
            }
            // The width of a row is the sum of its spans: cells of 2 and 1 columns need 3, even if
            // only two widths were given.
            int n = 0;
            for (const auto& cl : filas.back()) n += cl.columnas;
            columnas = std::max(columnas, n);
        }
        // With no rows or columns there is nothing to build. The reader is already at the table's
        // end and the cursor has not moved, so reading goes on with the next paragraph.
        if (filas.empty() || columnas < 1) return;
        (void)primero;
        QTextTable* t = c.insertTable(int(filas.size()), columnas, f);
        for (int r = 0; r < int(filas.size()); ++r) {
            int col = 0;
            for (const CeldaLeída& cl : filas[r]) {
                if (col >= columnas) break;
                // With spans of 2 and 1 in three columns, columns 0 and 1 are merged, col moves on
                // to 2 and the second cell lands there. The limit keeps a span from reaching past
                // the last column.
                if (cl.columnas > 1) t->mergeCells(r, col, 1, std::min(cl.columnas, columnas - col));
                QTextTableCell celda = t->cellAt(r, col);
                QTextCursor cc = celda.firstCursorPosition();
                QXmlStreamReader sub(cl.xml);
                // Steps onto the cell's own start tag, so that Contenido reads the cell's
                // children.
                sub.readNextStartElement();
                Lector interno(doc_, sub);
                // The inner reader would otherwise file its pictures under the body, whichever
                // part the table is in.
                interno.parte_ = parte_;
                // A new cell already has its empty block, like a new part.
                bool primeroCelda = true;
                interno.Contenido(cc, primeroCelda, QStringLiteral("celda"));
                for (auto& [p, ns] : interno.usadas_) usadas_[p].insert(ns.begin(), ns.end());
                // The background goes on after the content: the cell's first paragraph
                // takes a plain format, which would wipe a colour set before it.
                if (!cl.fondo.isEmpty()) {
                    QTextTableCell leída = t->cellAt(r, col);
                    // Starting from the cell's present format changes only the background and
                    // keeps what else is stored there, such as the column span.
                    QTextCharFormat cf = leída.format();
                    cf.setBackground(QColor(cl.fondo));
                    leída.setFormat(cf);
                }
                col += cl.columnas;
            }
        }
        // The last position in the table is inside its last cell; one block further is the
        // paragraph after the table, where reading continues.
        c = t->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        primero = true;  // the block after a table is already there
    }

    // The current element, whole, as XML text (to read a cell once its table exists).
    QString ElementoComoXml() {
        QString salida;
        QXmlStreamWriter w(&salida);
        // Depth of open elements. For a cell with one paragraph it runs 1, 2, 1, 0, and the loop
        // leaves at 0 before reading on, so the reader rests on the cell's closing tag, as Tabla's
        // loop expects.
        int nivel = 0;
        do {
            if (r_.isStartElement()) {
                w.writeStartElement(r_.name().toString());
                w.writeAttributes(r_.attributes());
                ++nivel;
            } else if (r_.isEndElement()) {
                w.writeEndElement();
                --nivel;
            } else if (r_.isCharacters()) {
                // The reader has already resolved entities, and writeCharacters escapes them
                // again, so a "<" in the text survives the second parse.
                w.writeCharacters(r_.text().toString());
            }
            if (nivel == 0) break;
            // Malformed XML also makes atEnd true, so the loop can't run forever; the error stays
            // in the reader.
            r_.readNext();
        } while (!r_.atEnd());
        return salida;
    }

    void Objeto() {
        ObjetoPágina o;
        o.id = Texto("id").toInt();
        o.nombre = Texto("nombre");
        o.página = Texto("pagina").toInt();
        o.rect = QRectF(Atr("x"), Atr("y"), Atr("ancho"), Atr("alto"));
        o.escalaX = Atr("escalax", 100);
        o.escalaY = Atr("escalay", 100);
        o.detrás = Texto("detras") == QLatin1String("1");
        // A known flow decides the layer; without one (or with another) the layer decides the flow.
        bool conFlujo = false;
        // A missing or non-numeric flow leaves conFlujo false, which keeps it apart from a stored
        // 0.
        const int flujo = Texto("flujo").toInt(&conFlujo);
        if (conFlujo && (flujo == flujo_objeto::Delante || flujo == flujo_objeto::ArribaAbajo || flujo == flujo_objeto::Detrás))
            o.detrás = flujo == flujo_objeto::Detrás;
        else conFlujo = false;
        // A stored ArribaAbajo gives that flow and the front layer, even if "detras" says 1. With
        // no flow, "detras" 1 gives Detrás and 0 gives Alrededor, the pair of defaults that
        // Escritor leaves out.
        o.flujo = o.detrás ? flujo_objeto::Detrás : conFlujo ? flujo : flujo_objeto::Alrededor;
        const QString imagen = Texto("imagen");
        o.texto = r_.readElementText();
        // An object without a positive number takes its place in the list: after two objects it
        // becomes 3. This comes before the picture is noted, because that entry is keyed by the
        // final number.
        if (o.id <= 0) o.id = int(doc_.objetos.size()) + 1;
        if (!imagen.isEmpty()) imágenesObjetos_[o.id] = imagen;
        doc_.objetos.push_back(o);
    }

    DocumentoTexto& doc_;
    QXmlStreamReader& r_;
    // Part being filled; pictures are noted under it.
    int parte_ = partes::Cuerpo;
    std::map<QString, QImage> imágenes_;
    // Names of the pictures shown in each part, as a set, so a repeated picture is attached once.
    std::map<int, std::set<QString>> usadas_;
    // Picture name by object number, kept until the picture data has been read.
    std::map<int, QString> imágenesObjetos_;
};

}  // namespace

QString DocumentoAXml(DocumentoTexto& documento) {
    QString xml;
    QXmlStreamWriter w(&xml);
    // Line breaks and one-space indents go between elements, which is why Párrafo drops blank text
    // found outside the runs.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    Escritor(documento, w).Todo();
    w.writeEndDocument();
    return xml;
}

// Replaces the document's whole content: it is cleared before reading and again on failure, so the
// previous content is gone either way. The error text is optional and is left untouched on
// success.
bool XmlADocumento(const QString& xml, DocumentoTexto& documento, QString* error) {
    documento.Limpiar();
    QXmlStreamReader r(xml);
    Lector l(documento, r);
    if (l.Todo()) return true;
    if (error) *error = l.error;
    documento.Limpiar();
    return false;
}

QByteArray GuardarContenedor(DocumentoTexto& documento) {
    QByteArray bytes = kMarca;
    // The version takes a single byte and is read back through a char, so it has to stay within
    // 127 to compare correctly where char is signed.
    bytes.append(VersiónContenedor);
    // qCompress puts the uncompressed length ahead of the data, and qUncompress needs it, so the
    // block can't be swapped for a bare zlib stream. Level 9 trades speed for the smallest size.
    bytes.append(qCompress(DocumentoAXml(documento).toUtf8(), 9));
    return bytes;
}

bool CargarContenedor(const QByteArray& bytes, DocumentoTexto& documento, QString* error) {
    // Every refusal goes through here, so the document is cleared even when the bytes are rejected
    // before any XML is read.
    auto falla = [&](const QString& e) {
        documento.Limpiar();
        if (error) *error = e;
        return false;
    };
    // Mark and version take 7 bytes, so 7 or fewer can't hold any content and are refused before
    // the version byte is read.
    if (!bytes.startsWith(kMarca) || bytes.size() <= kMarca.size() + 1)
        return falla(QStringLiteral("El documento no tiene el formato de las plantillas."));
    // Checked before unpacking, so a newer container gets a message about its version instead of
    // one about damage. The XML root carries the version too, and Lector checks it separately.
    const int versión = bytes.at(kMarca.size());
    if (versión < 1 || versión > VersiónContenedor)
        return falla(QStringLiteral("El documento es de una versión %1 que este programa no conoce.").arg(versión));
    // Damaged data comes back from qUncompress as an empty array, and a valid document is never
    // empty because it has at least its root element.
    const QByteArray xml = qUncompress(bytes.mid(kMarca.size() + 1));
    if (xml.isEmpty()) return falla(QStringLiteral("El documento está dañado."));
    QString e;
    if (!XmlADocumento(QString::fromUtf8(xml), documento, &e))
        return falla(QStringLiteral("El documento está dañado: %1").arg(e));
    return true;
}

}  // namespace plataforma

/*
 * Turns named styles into Qt formats, writes them into a document's text and finds them again by
 * the names left there. AplicarEstilo serves one selection, while DefinirEstilos replaces
 * d.estilos and then walks every part to bring the marked text in line with it; both write through
 * the same two helpers, one for a paragraph and one for a stretch. The paragraph helper overwrites
 * character values and then restores character styles by looking their names up in d.estilos, so
 * that list must already be the new one. Edits sit inside edit blocks, which makes them one undo
 * step per text document.
 */
#include "plataforma/estilos_documento.h"

#include "plataforma/bordes_parrafo.h"
#include "plataforma/documento_texto.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <tuple>

namespace plataforma {

// Sets every value, the false ones too, so that merging over bold or underlined text switches
// these off again. An invalid colour is written as black.
QTextCharFormat EstiloTexto::FormatoCarácter() const {
    QTextCharFormat f;
    f.setFontFamilies({fuente});
    f.setFontPointSize(tamaño);
    f.setFontWeight(negrita ? QFont::Bold : QFont::Normal);
    f.setFontItalic(cursiva);
    f.setFontUnderline(subrayado);
    f.setForeground(color.isValid() ? color : QColor(Qt::black));
    return f;
}

QTextBlockFormat EstiloTexto::FormatoBloque() const {
    QTextBlockFormat f;
    f.setAlignment(alineación);
    f.setTopMargin(antes);
    f.setBottomMargin(después);
    f.setLeftMargin(sangría);
    // The value is a percentage of the natural line height: 150 gives one and a half lines.
    f.setLineHeight(interlineado, QTextBlockFormat::ProportionalHeight);
    // Zero, not absent: a merge must take an earlier frame away.
    f.setProperty(PropiedadMarco, marco & marcos::Todos);
    f.setProperty(PropiedadDistanciaMarco, (marco & marcos::Todos) ? distanciaMarco : 0.0);
    return f;
}

// Formats lacking weight, slant or underline read as false. With párrafo false the block format is
// ignored, so two character styles compare equal whatever paragraph they were read from.
EstiloTexto EstiloTexto::Desde(const QString& nombre, bool párrafo, const QTextBlockFormat& b, const QTextCharFormat& c) {
    EstiloTexto e;
    e.nombre = nombre;
    e.párrafo = párrafo;
    if (c.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList f = c.property(QTextFormat::FontFamilies).toStringList();
        if (!f.isEmpty()) e.fuente = f.first();
    }
    if (c.hasProperty(QTextFormat::FontPointSize) && c.fontPointSize() > 0) e.tamaño = c.fontPointSize();
    // The weight folds into two states: DemiBold and heavier count as bold, so medium text comes
    // back as Normal once the style is applied.
    e.negrita = c.hasProperty(QTextFormat::FontWeight) && c.fontWeight() >= QFont::DemiBold;
    e.cursiva = c.fontItalic();
    e.subrayado = c.fontUnderline();
    if (c.hasProperty(QTextFormat::ForegroundBrush)) e.color = c.foreground().color();
    if (párrafo) {
        // The mask drops vertical alignment bits; when no horizontal bit is left, the paragraph
        // counts as left-aligned.
        e.alineación = b.alignment() & Qt::AlignHorizontal_Mask;
        if (!e.alineación) e.alineación = Qt::AlignLeft;
        e.antes = b.topMargin();
        e.después = b.bottomMargin();
        e.sangría = b.leftMargin();
        // Only a proportional height is a percentage; fixed or minimum heights are in other units
        // and leave the default of 100.
        if (b.lineHeightType() == QTextBlockFormat::ProportionalHeight && b.lineHeight() > 0) e.interlineado = b.lineHeight();
        e.marco = b.intProperty(PropiedadMarco) & marcos::Todos;
        e.distanciaMarco = b.doubleProperty(PropiedadDistanciaMarco);
    }
    return e;
}

const EstiloTexto* BuscarEstilo(const DocumentoTexto& d, const QString& nombre) {
    // The first match wins. The pointer refers into d.estilos and dies when that list is replaced
    // or grows.
    for (const EstiloTexto& e : d.estilos)
        if (e.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

namespace {

// Writes a paragraph style into one paragraph: its block values and the character
// values on all its text; stretches of a character style then take their own again.
void AplicarAPárrafo(const DocumentoTexto& d, const QTextBlock& b, const EstiloTexto& e) {
    QTextBlockFormat bf = e.FormatoBloque();
    bf.setProperty(PropiedadEstiloPárrafo, e.nombre);
    QTextCursor c(b);
    c.mergeBlockFormat(bf);
    const QTextCharFormat cf = e.FormatoCarácter();
    // The block's own character format governs an empty paragraph, which the selection below
    // cannot reach.
    c.mergeBlockCharFormat(cf);
    c.setPosition(b.position());
    // length() counts the paragraph separator, hence the minus one: "Hola" has length 5 and four
    // characters get selected. An empty paragraph has length 1 and yields no selection.
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    if (c.hasSelection()) c.mergeCharFormat(cf);
    // The character styles inside, by their ranges, after the paragraph's values.
    std::vector<std::tuple<int, int, QString>> tramos;
    // The ranges are gathered before anything is merged, because a format change can split or join
    // the fragments being walked. Positions stay right, since formats do not alter the text's
    // length.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid() && f.charFormat().hasProperty(PropiedadEstiloCarácter))
            tramos.emplace_back(f.position(), f.length(), f.charFormat().stringProperty(PropiedadEstiloCarácter));
    }
    for (const auto& [inicio, largo, nombre] : tramos) {
        const EstiloTexto* k = BuscarEstilo(d, nombre);
        // A name that is unknown, or that now belongs to a paragraph style, leaves the stretch
        // with the paragraph's values.
        if (!k || k->párrafo) continue;
        QTextCharFormat kf = k->FormatoCarácter();
        kf.setProperty(PropiedadEstiloCarácter, k->nombre);
        QTextCursor t(c.document());
        t.setPosition(inicio);
        t.setPosition(inicio + largo, QTextCursor::KeepAnchor);
        t.mergeCharFormat(kf);
    }
}

// The cursor comes by reference: without a selection the merge lands in the cursor's own format,
// and a copy would lose it.
void AplicarATramo(QTextCursor& c, const EstiloTexto& e) {
    QTextCharFormat f = e.FormatoCarácter();
    f.setProperty(PropiedadEstiloCarácter, e.nombre);
    c.mergeCharFormat(f);
}

}  // namespace

bool AplicarEstilo(DocumentoTexto& d, QTextCursor& cursor, const QString& nombre) {
    const EstiloTexto* e = BuscarEstilo(d, nombre);
    if (!e || cursor.isNull()) return false;
    cursor.beginEditBlock();
    if (e->párrafo) {
        QTextDocument* doc = cursor.document();
        QTextBlock b = doc->findBlock(cursor.selectionStart());
        // A selection ending at the very start of a paragraph takes that paragraph in too, since
        // the end position lies inside it.
        const QTextBlock último = doc->findBlock(cursor.selectionEnd());
        for (; b.isValid(); b = b.next()) {
            AplicarAPárrafo(d, b, *e);
            if (b == último) break;
        }
    } else {
        AplicarATramo(cursor, *e);
    }
    cursor.endEditBlock();
    return true;
}

void DefinirEstilos(DocumentoTexto& d, std::vector<EstiloTexto> estilos, const std::map<QString, QString>& renombrados) {
    // A character style has no paragraph values: they are not stored, so none are kept.
    for (EstiloTexto& e : estilos)
        if (!e.párrafo) {
            EstiloTexto limpio;
            limpio.nombre = e.nombre;
            limpio.párrafo = false;
            limpio.fuente = e.fuente;
            limpio.tamaño = e.tamaño;
            limpio.negrita = e.negrita;
            limpio.cursiva = e.cursiva;
            limpio.subrayado = e.subrayado;
            limpio.color = e.color;
            e = limpio;
        }
    // Must come before the lookups below, which search the new list.
    d.estilos = std::move(estilos);
    // The name a text's style now bears: renamed, the same, or empty when it is gone.
    auto nombreNuevo = [&](const QString& viejo, bool párrafo) -> QString {
        QString n = viejo;
        // Each rename is compared with the old name, never with a result, so renames do not chain:
        // with A to B and B to C, text in A ends as B, and two styles can swap names.
        for (const auto& [antes, después] : renombrados)
            if (antes.compare(viejo, Qt::CaseInsensitive) == 0) n = después;
        const EstiloTexto* e = BuscarEstilo(d, n);
        // A name now held by a style of the other kind counts as gone. Otherwise the stored
        // spelling is returned, not the one found in the text.
        return e && e->párrafo == párrafo ? e->nombre : QString();
    };
    for (int parte : d.Partes()) {
        QTextDocument* doc = d.Parte(parte);
        QTextCursor edición(doc);
        // Qt counts edit blocks per document, so this one also groups the edits made through the
        // other cursors below.
        edición.beginEditBlock();
        // Character styles first, so that the paragraphs written next find them renamed.
        struct Tramo {
            int inicio, largo;
            QTextCharFormat formato;
        };
        std::vector<Tramo> tramos;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.isValid() && f.charFormat().hasProperty(PropiedadEstiloCarácter))
                    tramos.push_back({f.position(), f.length(), f.charFormat()});
            }
        for (Tramo& tramo : tramos) {
            QTextCursor t(doc);
            t.setPosition(tramo.inicio);
            t.setPosition(tramo.inicio + tramo.largo, QTextCursor::KeepAnchor);
            const QString n = nombreNuevo(tramo.formato.stringProperty(PropiedadEstiloCarácter), false);
            if (n.isEmpty()) {
                // The style is gone: the text keeps its look and loses the name.
                tramo.formato.clearProperty(PropiedadEstiloCarácter);
                // A merge can only add or change properties; removing the name needs the whole
                // format set anew.
                t.setCharFormat(tramo.formato);
            } else {
                AplicarATramo(t, *BuscarEstilo(d, n));
            }
        }
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QTextBlockFormat bf = b.blockFormat();
            // Paragraphs without a style name are left alone, even if their formats equal some
            // style's.
            if (!bf.hasProperty(PropiedadEstiloPárrafo)) continue;
            const QString n = nombreNuevo(bf.stringProperty(PropiedadEstiloPárrafo), true);
            if (n.isEmpty()) {
                QTextBlockFormat sin = bf;
                sin.clearProperty(PropiedadEstiloPárrafo);
                QTextCursor(b).setBlockFormat(sin);
            } else {
                AplicarAPárrafo(d, b, *BuscarEstilo(d, n));
            }
        }
        edición.endEditBlock();
    }
}

QString EstiloPárrafoEn(const QTextCursor& c) { return c.blockFormat().stringProperty(PropiedadEstiloPárrafo); }

QString EstiloCarácterEn(const QTextCursor& c) { return c.charFormat().stringProperty(PropiedadEstiloCarácter); }

}  // namespace plataforma

#pragma once
// Named styles of a document.
//
// A paragraph style sets a paragraph's alignment, spacing before and after, left
// indent, line spacing and frame, and the font, size, weight, slant, underline and
// colour of all its text; a character style sets only the latter, on a stretch of
// text. Applying a style writes its values into the text's own formats and marks
// the text with the style's name (PropiedadEstiloPárrafo on the block format,
// PropiedadEstiloCarácter on the character format), so a document shows and
// prints the same wherever it goes; redefining a style writes the new values into
// every text that bears its name. Text of a character style keeps its style's
// values when the paragraph style around it changes.
#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextBlockFormat>
#include <map>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace plataforma {

class DocumentoTexto;

inline constexpr int PropiedadEstiloPárrafo = QTextFormat::UserProperty + 22;
inline constexpr int PropiedadEstiloCarácter = QTextFormat::UserProperty + 23;

struct EstiloTexto {
    QString nombre;
    bool párrafo = true;  // false: a character style
    // Character values.
    QString fuente = QStringLiteral("Arial");
    double tamaño = 10;  // points
    bool negrita = false, cursiva = false, subrayado = false;
    QColor color = Qt::black;
    // Paragraph values (layout units; interlineado in percent; marco as in bordes_parrafo.h).
    Qt::Alignment alineación = Qt::AlignLeft;
    double antes = 0, después = 0, sangría = 0;
    double interlineado = 100;
    int marco = 0;
    double distanciaMarco = 0;  // twips

    // The values as formats, without the style's name.
    QTextCharFormat FormatoCarácter() const;
    QTextBlockFormat FormatoBloque() const;
    // A style that takes the values of these formats (missing ones keep their defaults).
    static EstiloTexto Desde(const QString& nombre, bool párrafo, const QTextBlockFormat& bloque,
                             const QTextCharFormat& carácter);
    bool operator==(const EstiloTexto&) const = default;
};

// The style of that name (case-insensitive); nullptr when there is none.
const EstiloTexto* BuscarEstilo(const DocumentoTexto& documento, const QString& nombre);

// Applies the style to the cursor's selection: a paragraph style to every
// paragraph the selection touches (the caret's paragraph without a selection), a
// character style to the selected text (to the cursor's format for what is typed
// next without a selection). False when the document has no such style.
bool AplicarEstilo(DocumentoTexto& documento, QTextCursor& cursor, const QString& nombre);

// Replaces the document's styles. `renombrados` maps old names to new ones; text
// bearing a style that is gone keeps its formats and loses the name; text bearing
// a style that stays takes its (new) values, in every part.
void DefinirEstilos(DocumentoTexto& documento, std::vector<EstiloTexto> estilos,
                    const std::map<QString, QString>& renombrados = {});

// The style names at the cursor: of its paragraph and of its character (empty when none).
QString EstiloPárrafoEn(const QTextCursor& cursor);
QString EstiloCarácterEn(const QTextCursor& cursor);

}  // namespace plataforma

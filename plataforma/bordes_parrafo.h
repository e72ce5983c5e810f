#pragma once
// Paragraph borders.
//
// A paragraph's block format may carry a frame: which lines are drawn
// (PropiedadMarco, the bits below) and the gap between the text and the lines
// (PropiedadDistanciaMarco, in twips, 1/1440 inch). Consecutive paragraphs of one
// frame value in the same frame or table cell share one box: the top line goes
// above the first of them, the bottom line below the last, the left and right
// lines along the whole box, and the inner line, when asked for, between each
// pair. The box spans the widest of the paragraphs' lines, the distance added left
// and right; above and below, the distance is taken only within half the room to
// the neighbouring paragraph's text and the page's edge, so that a line never
// crosses a neighbour's text or box and is not cut at the top of a page.
//
// Qt lays these paragraphs out like any other and paints no lines: whoever paints
// a part (the paginator on paper, PDF or image; the designer's editor on screen)
// calls PintarMarcosPárrafos after drawing its text.
#include <QLineF>
#include <QRectF>
#include <QTextFormat>
#include <vector>

class QPainter;
class QTextDocument;

namespace plataforma {

inline constexpr int PropiedadMarco = QTextFormat::UserProperty + 20;
inline constexpr int PropiedadDistanciaMarco = QTextFormat::UserProperty + 21;

namespace marcos {
inline constexpr int Izquierda = 1, Derecha = 2, Arriba = 4, Abajo = 8, Interno = 16, Doble = 64;
inline constexpr int Lados = Izquierda | Derecha | Arriba | Abajo;
// The bits a paragraph keeps; any other bit of a frame value is dropped.
inline constexpr int Todos = Lados | Interno | Doble;
}  // namespace marcos

// Twips to layout units (96 per inch).
inline constexpr double TwipsAUnidades(double twips) { return twips / 15.0; }

// True when some paragraph of the document has a frame.
bool TieneMarcos(const QTextDocument* documento);

struct LíneaMarco {
    QLineF línea;
    bool doble = false;  // one of the two strokes of a double line (thinner)
};

// The lines of every paragraph frame in document coordinates, each double line as
// two strokes. `límiteX` (when not empty) keeps the box's left and right lines inside that
// horizontal band (the screen editor, which cannot draw left of its text).
// Nothing while the document is not laid out.
std::vector<LíneaMarco> LíneasMarcos(const QTextDocument* documento, const QRectF& límiteX = QRectF());

// Draws LíneasMarcos in black with the painter as it stands.
void PintarMarcosPárrafos(QPainter& pintor, const QTextDocument* documento, const QRectF& límiteX = QRectF());

}  // namespace plataforma

#include "plataforma/bordes_parrafo.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace plataforma {

namespace {

// The gap between the two strokes of a double line, and the strokes' widths.
constexpr double kSeparaciónDoble = 2.0, kAnchoSimple = 1.0, kAnchoDoble = 0.75;

int Marco(const QTextBlock& b) { return b.blockFormat().intProperty(PropiedadMarco) & marcos::Todos; }
double Distancia(const QTextBlock& b) { return b.blockFormat().doubleProperty(PropiedadDistanciaMarco); }

// Where a paragraph lives: its frame and, inside a table, its cell. Paragraphs of
// two cells never share a box.
std::tuple<const QTextFrame*, int, int> Lugar(const QTextDocument* d, const QTextBlock& b) {
    QTextFrame* f = d->frameAt(b.position());
    int fila = -1, columna = -1;
    if (auto* t = qobject_cast<QTextTable*>(f)) {
        const QTextTableCell c = t->cellAt(b.position());
        fila = c.row();
        columna = c.column();
    }
    return {f, fila, columna};
}

// The box of a paragraph's lines in document coordinates (from the left of its
// indent to the right end of its lines); empty when it is not laid out.
QRectF RectTexto(const QTextDocument* d, const QTextBlock& b) {
    const QTextLayout* l = b.layout();
    if (!l || l->lineCount() == 0) return {};
    const QRectF r = d->documentLayout()->blockBoundingRect(b);
    if (r.isNull()) return {};
    double x0 = std::numeric_limits<double>::max(), x1 = std::numeric_limits<double>::lowest();
    const double sangríaPrimera = std::max(0.0, b.blockFormat().textIndent());
    for (int i = 0; i < l->lineCount(); ++i) {
        const QTextLine línea = l->lineAt(i);
        x0 = std::min(x0, línea.x() - (i == 0 ? sangríaPrimera : 0.0));
        x1 = std::max(x1, línea.x() + línea.width());
    }
    const QTextLine última = l->lineAt(l->lineCount() - 1);
    return QRectF(QPointF(x0, l->lineAt(0).y()), QPointF(x1, última.y() + última.height())).translated(r.topLeft());
}

class Trazos {
public:
    explicit Trazos(std::vector<LíneaMarco>& salida) : s_(salida) {}
    // A line, and for a double line a second stroke towards `afuera`.
    void Línea(const QLineF& l, bool doble, QPointF afuera) {
        s_.push_back({l, doble});
        if (doble) s_.push_back({l.translated(afuera * kSeparaciónDoble), true});
    }

private:
    std::vector<LíneaMarco>& s_;
};

}  // namespace

bool TieneMarcos(const QTextDocument* d) {
    if (!d) return false;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        if (Marco(b)) return true;
    return false;
}

std::vector<LíneaMarco> LíneasMarcos(const QTextDocument* d, const QRectF& límiteX) {
    std::vector<LíneaMarco> salida;
    if (!TieneMarcos(d)) return salida;
    Trazos trazos(salida);
    QTextBlock b = d->begin();
    while (b.isValid()) {
        const int marco = Marco(b);
        if (!marco) {
            b = b.next();
            continue;
        }
        // The run of paragraphs that share this box.
        const double twips = Distancia(b), distancia = TwipsAUnidades(twips);
        const auto lugar = Lugar(d, b);
        std::vector<QRectF> textos;
        const QTextBlock primero = b;
        QTextBlock último = b;
        for (; b.isValid() && Marco(b) == marco && Distancia(b) == twips && Lugar(d, b) == lugar; b = b.next()) {
            const QRectF t = RectTexto(d, b);
            if (!t.isNull()) textos.push_back(t);
            último = b;
        }
        if (textos.empty()) continue;
        const bool doble = marco & marcos::Doble;
        double izquierda = std::numeric_limits<double>::max(), derecha = std::numeric_limits<double>::lowest();
        for (const QRectF& t : textos) {
            izquierda = std::min(izquierda, t.left());
            derecha = std::max(derecha, t.right());
        }
        izquierda -= distancia;
        derecha += distancia;
        if (!límiteX.isNull()) {
            const double margen = 0.5 + (doble ? kSeparaciónDoble : 0.0);
            izquierda = std::max(izquierda, límiteX.left() + margen);
            derecha = std::min(derecha, límiteX.right() - margen);
        }
        // Above and below, the lines keep their distance only within half the room to
        // the neighbouring paragraph's text, and stay on the page: they never cross
        // another paragraph's text or box, nor the page's edge.
        // A hard edge (the page's, or the frame's with no paragraph beyond) keeps the
        // whole pen inside.
        const double alto = d->pageSize().height() > 0 ? d->pageSize().height() : 0;
        double tope = textos.front().top(), fondo = textos.back().bottom();
        bool duroArriba = true, duroAbajo = true;
        const QTextBlock antes = primero.previous(), después = último.next();
        if (antes.isValid() && Lugar(d, antes) == lugar)
            if (const QRectF r = RectTexto(d, antes); !r.isNull()) {
                tope = std::min(tope, (r.bottom() + tope) / 2);
                duroArriba = false;
            }
        if (después.isValid() && Lugar(d, después) == lugar)
            if (const QRectF r = RectTexto(d, después); !r.isNull()) {
                fondo = std::max(fondo, (r.top() + fondo) / 2);
                duroAbajo = false;
            }
        if (alto > 0) {
            const double inicioPágina = std::floor(textos.front().top() / alto) * alto;
            const double finPágina = (std::floor(textos.back().top() / alto) + 1) * alto;
            if (inicioPágina > tope) tope = inicioPágina, duroArriba = true;
            if (finPágina < fondo) fondo = finPágina, duroAbajo = true;
        }
        const double arriba = std::max(textos.front().top() - distancia, tope + (duroArriba ? 0.5 : 0.0)),
                     abajo = std::min(textos.back().bottom() + distancia, fondo - (duroAbajo ? 0.5 : 0.0));
        // A double line's second stroke goes outwards, or inwards where there is no room.
        const double haciaArriba = arriba - kSeparaciónDoble < tope ? 1 : -1;
        const double haciaAbajo = abajo + kSeparaciónDoble > fondo ? -1 : 1;
        if (marco & marcos::Arriba) trazos.Línea(QLineF(izquierda, arriba, derecha, arriba), doble, {0, haciaArriba});
        if (marco & marcos::Abajo) trazos.Línea(QLineF(izquierda, abajo, derecha, abajo), doble, {0, haciaAbajo});
        if (marco & marcos::Izquierda) trazos.Línea(QLineF(izquierda, arriba, izquierda, abajo), doble, {-1, 0});
        if (marco & marcos::Derecha) trazos.Línea(QLineF(derecha, arriba, derecha, abajo), doble, {1, 0});
        if (marco & marcos::Interno)
            for (size_t i = 0; i + 1 < textos.size(); ++i) {
                const double y = (textos[i].bottom() + textos[i + 1].top()) / 2 - (doble ? kSeparaciónDoble / 2 : 0.0);
                trazos.Línea(QLineF(izquierda, y, derecha, y), doble, {0, 1});
            }
    }
    return salida;
}

void PintarMarcosPárrafos(QPainter& pintor, const QTextDocument* d, const QRectF& límiteX) {
    const std::vector<LíneaMarco> líneas = LíneasMarcos(d, límiteX);
    if (líneas.empty()) return;
    pintor.save();
    for (const LíneaMarco& l : líneas) {
        QPen lápiz(Qt::black, l.doble ? kAnchoDoble : kAnchoSimple);
        lápiz.setCapStyle(Qt::SquareCap);
        pintor.setPen(lápiz);
        pintor.drawLine(l.línea);
    }
    pintor.restore();
}

}  // namespace plataforma

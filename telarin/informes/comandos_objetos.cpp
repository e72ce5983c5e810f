/*
 * Restacks, edits and draws the page objects of a document, all kept in one vector whose order is
 * the drawing order: later entries lie over earlier ones. A flag in each object splits that vector
 * into two layers, behind and in front of the text, which may be interleaved in it. Menu commands,
 * the attributes dialog and the editor refer to an object by its id and look it up again each
 * time, because restacking and deletion shift the elements. In the editor a press records the
 * starting point and rectangle, moves recompute the object from them, and the release reports a
 * change. Geometry is stored in millimetres and turned into viewport pixels only for drawing and
 * hit tests.
 */
#include "telarin/informes/comandos_objetos.h"

#include "telarin/informes/reglas_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>

namespace telarin {

using plataforma::DocumentoTexto;
using plataforma::ObjetoPágina;
namespace flujo_objeto = plataforma::flujo_objeto;

namespace {

// Pixels per millimetre: units per inch divided by the 25.4 mm of an inch. Drawing multiplies by
// it and dragging divides by it, so both must use the same factor.
constexpr double kPxPorMmComandos = plataforma::UnidadesPorPulgada / 25.4;
constexpr double kAsa = 7;          // side of the sizing handle, pixels
constexpr double kMínimoMm = 2;     // an object never gets smaller than this

using Objetos = std::vector<ObjetoPágina>;

// Gives v.end() for an unknown id. Any insertion, removal or reordering of the vector makes the
// iterator stale or leaves it on another object.
Objetos::iterator BuscarObjeto(Objetos& v, int id) {
    return std::find_if(v.begin(), v.end(), [id](const ObjetoPágina& o) { return o.id == id; });
}

// Moves the object at `i` to the end (top) or the start (bottom) of the list.
void AlExtremo(Objetos& v, Objetos::iterator i, bool arriba) {
    // Rotation keeps the relative order of the others: in 1 2 3 4, raising 2 gives 1 3 4 2, and
    // lowering 3 gives 3 1 2 4.
    if (arriba) std::rotate(i, i + 1, v.end());
    else std::rotate(v.begin(), i, i + 1);
}

// Swaps the object with the next (arriba) or previous object of its own layer.
void UnPaso(Objetos& v, size_t i, bool arriba) {
    // Neighbours of the other layer are skipped, since trading places with them would change
    // nothing visible. With A front, B behind, C front, raising A swaps it with C and leaves B
    // where it was. At the end of its layer the object stays put.
    const bool capa = v[i].detrás;
    if (arriba) {
        for (size_t j = i + 1; j < v.size(); ++j)
            if (v[j].detrás == capa) {
                std::swap(v[i], v[j]);
                return;
            }
    } else {
        // The index is unsigned, so it is tested before it is decremented; with i at 0 the loop
        // body never runs.
        for (size_t j = i; j-- > 0;)
            if (v[j].detrás == capa) {
                std::swap(v[i], v[j]);
                return;
            }
    }
}

}  // namespace

int NuevoIdObjeto(const DocumentoTexto& documento) {
    // Starting from 0 makes the first id of an empty document 1, which leaves 0 free to mean "no
    // object" in the editor. Ids 3, 7 and 5 give 8.
    int máx = 0;
    for (const ObjetoPágina& o : documento.objetos) máx = std::max(máx, o.id);
    return máx + 1;
}

// The pointer goes straight into the document's vector: use it before anything inserts, erases or
// reorders objects.
ObjetoPágina* BuscarObjeto(DocumentoTexto& documento, int id) {
    auto i = BuscarObjeto(documento.objetos, id);
    return i == documento.objetos.end() ? nullptr : &*i;
}

bool BorrarObjeto(DocumentoTexto& documento, int id) {
    auto i = BuscarObjeto(documento.objetos, id);
    if (i == documento.objetos.end()) return false;
    documento.objetos.erase(i);
    return true;
}

// Both fields are set together because drawing and stacking read only the layer flag, while the
// dialog reads the flow.
void FijarFlujoObjeto(ObjetoPágina& objeto, int flujo) {
    objeto.flujo = flujo;
    objeto.detrás = flujo == flujo_objeto::Detrás;
}

bool ComandosFlujoObjeto(int idFunción, DocumentoTexto& documento, int idObjeto) {
    Objetos& v = documento.objetos;
    auto i = BuscarObjeto(v, idObjeto);
    // Both checks come before the switch, so a refused command leaves the document untouched.
    // Commands 102 to 105 return true even when the object already was at the end of its layer.
    if (i == v.end() || idFunción < 100 || idFunción > 108) return false;
    switch (idFunción) {
        case 100:
            FijarFlujoObjeto(*i, flujo_objeto::Detrás);
            AlExtremo(v, i, false);
            break;
        case 101:
            // Only an object behind the text changes its flow here; one in front that has text
            // around it keeps that wrapping and is just raised.
            if (i->detrás) FijarFlujoObjeto(*i, flujo_objeto::Delante);
            AlExtremo(v, i, true);
            break;
        case 102: UnPaso(v, size_t(i - v.begin()), false); break;
        case 103: UnPaso(v, size_t(i - v.begin()), true); break;
        // Moving to the end of the whole list is enough for a layer command: order matters only
        // between objects of one layer, and the flag is not touched.
        case 104: AlExtremo(v, i, false); break;
        case 105: AlExtremo(v, i, true); break;
        case 106: FijarFlujoObjeto(*i, flujo_objeto::Delante); break;
        case 107: FijarFlujoObjeto(*i, flujo_objeto::ArribaAbajo); break;
        case 108: FijarFlujoObjeto(*i, flujo_objeto::Alrededor); break;
    }
    return true;
}

// ---- attributes dialog -----------------------------------------------------------

namespace {
// Maps combo box positions to flow codes. The constructor's labels must stay in this same order,
// since Aceptar turns the chosen position back into a code through this array.
const int kFlujos[] = {flujo_objeto::Delante, flujo_objeto::ArribaAbajo, flujo_objeto::Alrededor, flujo_objeto::Detrás};
}

// The result starts as a copy of the object, so what the dialog does not show, such as the id and
// the picture, survives when the result is written back.
DiálogoAtributosObjeto::DiálogoAtributosObjeto(const ObjetoPágina& objeto, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Atributos del objeto"), padre), resultado_(objeto) {
    auto* f = new QFormLayout(Cuerpo());
    nombre_ = new QLineEdit(objeto.nombre, Cuerpo());
    f->addRow(QStringLiteral("Nombre"), nombre_);
    página_ = new QSpinBox(Cuerpo());
    página_->setRange(0, 999);
    // Qt shows the special text in place of the minimum value, so 0 reads as "Todas".
    página_->setSpecialValueText(QStringLiteral("Todas"));
    página_->setValue(objeto.página);
    f->addRow(QStringLiteral("Página"), página_);
    // The order of these values is the index order of medidas_, on which the labels, the ranges
    // below and Aceptar all depend.
    const double valores[] = {objeto.rect.x(), objeto.rect.y(), objeto.rect.width(), objeto.rect.height(),
                              objeto.escalaX, objeto.escalaY};
    const char* rótulos[] = {"Izquierda", "Arriba", "Ancho", "Alto", "Escala horizontal", "Escala vertical"};
    for (int i = 0; i < 6; ++i) {
        auto* m = new QDoubleSpinBox(Cuerpo());
        const bool escala = i >= 4;
        m->setDecimals(1);
        // The range is set before the value because a spin box clamps to its current range, by
        // default up to 99.99, which would cut a 210 mm width. Positions may go down to -500 so an
        // object can begin outside the page, and scales start at 1 %.
        m->setRange(escala ? 1 : (i < 2 ? -500 : 0), escala ? 1000 : 1000);
        m->setSuffix(escala ? QStringLiteral(" %") : QStringLiteral(" mm"));
        m->setValue(valores[i]);
        medidas_[i] = m;
        f->addRow(QString::fromUtf8(rótulos[i]), m);
    }
    flujo_ = new QComboBox(Cuerpo());
    flujo_->addItems({QStringLiteral("Delante del texto"), QStringLiteral("Texto arriba y abajo"),
                      QStringLiteral("Texto alrededor"), QStringLiteral("Detrás del texto")});
    const int* e = std::find(std::begin(kFlujos), std::end(kFlujos), objeto.flujo);
    // A flow code not in the list shows as entry 2, text around.
    flujo_->setCurrentIndex(e == std::end(kFlujos) ? 2 : int(e - std::begin(kFlujos)));
    f->addRow(QStringLiteral("Flujo del texto"), flujo_);
    // Only objects without a picture get the text field; for the others texto_ stays null, which
    // Aceptar tests before reading it.
    if (objeto.imagen.isNull()) {
        texto_ = new QPlainTextEdit(objeto.texto, Cuerpo());
        texto_->setFixedHeight(70);
        f->addRow(QStringLiteral("Texto"), texto_);
    }
}

bool DiálogoAtributosObjeto::Aceptar() {
    // The size is checked before anything is stored, so a refusal leaves resultado_ as it was and
    // the dialog unaccepted. The boxes allow 0, but 1.9 mm is refused and 2 mm passes.
    if (medidas_[2]->value() < kMínimoMm || medidas_[3]->value() < kMínimoMm) {
        Refusar(QStringLiteral("El ancho y el alto deben ser de al menos %1 mm.").arg(kMínimoMm));
        return false;
    }
    resultado_.nombre = nombre_->text().trimmed();
    resultado_.página = página_->value();
    resultado_.rect = QRectF(medidas_[0]->value(), medidas_[1]->value(), medidas_[2]->value(), medidas_[3]->value());
    resultado_.escalaX = medidas_[4]->value();
    resultado_.escalaY = medidas_[5]->value();
    // With nothing selected the combo box reports -1, which the clamp turns into entry 0.
    FijarFlujoObjeto(resultado_, kFlujos[std::clamp(flujo_->currentIndex(), 0, 3)]);
    if (texto_) resultado_.texto = texto_->toPlainText();
    aceptado_ = true;
    return true;
}

bool AtributosObjeto(DocumentoTexto& documento, int idObjeto, QWidget* padre) {
    ObjetoPágina* o = BuscarObjeto(documento, idObjeto);
    if (!o) return false;
    DiálogoAtributosObjeto d(*o, padre);
    MostrarDiálogoDiseño(d);
    if (!d.Aceptado()) return false;
    // The dialog may have moved the object to the other layer: it goes on top of it.
    const bool capa = o->detrás;
    *o = d.Resultado();
    // The move reorders the vector, so o may point to another object afterwards and must not be
    // used again.
    if (o->detrás != capa) ComandosFlujoObjeto(105, documento, idObjeto);
    return true;
}

// ---- editor ----------------------------------------------------------------------

EditorObjetos::EditorObjetos(QWidget* padre) : EditorDiseño(padre) {}

// The editor can show another text document than the body. The other methods rely on this test
// also to know that documento_ is not null.
bool EditorObjetos::MuestraObjetos() const { return documento_ && document() == documento_->Cuerpo(); }

// With no scrolling the viewport starts where the body starts, so the page corner lies at negative
// coordinates. With a 20 mm left margin, an object at x = 20 mm is drawn at pixel 0.
QPointF EditorObjetos::OrigenPágina() const {
    const QMarginsF m = documento_->página.margins(QPageLayout::Millimeter);
    // On paper the body (with its own inner margin, as here) begins inside the page's
    // margins, below the headers' band.
    return QPointF(-m.left() * kPxPorMmComandos - horizontalScrollBar()->value(),
                   -m.top() * kPxPorMmComandos - AltoEncabezados(*documento_) - verticalScrollBar()->value());
}

QRectF EditorObjetos::RectánguloObjeto(const ObjetoPágina& o) const {
    // Objects for page 0 (every page) and page 1 pass; later pages give an empty rectangle, which
    // painting skips and which contains no point for ObjetoEn.
    if (!MuestraObjetos() || o.página > 1) return {};
    const QPointF p = OrigenPágina();
    return QRectF(p.x() + o.rect.x() * kPxPorMmComandos, p.y() + o.rect.y() * kPxPorMmComandos,
                  o.rect.width() * kPxPorMmComandos * o.escalaX / 100, o.rect.height() * kPxPorMmComandos * o.escalaY / 100);
}

int EditorObjetos::ObjetoEn(const QPointF& punto) const {
    if (!MuestraObjetos()) return 0;
    const auto& v = documento_->objetos;
    // Front layer first, top down; an object behind the text only where no text is hit.
    for (bool detrás : {false, true}) {
        if (detrás) {
            // The layout works in document coordinates, so the scroll offsets are added to the
            // viewport point.
            const QPointF enDocumento = punto + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
            if (document()->documentLayout()->hitTest(enDocumento, Qt::ExactHit) >= 0) return 0;
        }
        // Walks backwards because the last object painted is the one on top.
        for (auto i = v.rbegin(); i != v.rend(); ++i)
            if (i->detrás == detrás && RectánguloObjeto(*i).contains(punto)) return i->id;
    }
    return 0;
}

void EditorObjetos::SeleccionarObjeto(int id) {
    // Selecting the current object again raises no callback, so repeated clicks on it do not
    // notify the owner.
    if (id == actual_) return;
    actual_ = id;
    viewport()->update();
    if (AlSeleccionar) AlSeleccionar(id);
}

// Paints one layer in list order. Expects documento_ to be set, which paintEvent ensures through
// MuestraObjetos.
void EditorObjetos::PintarObjetos(QPainter& p, bool detrás) const {
    for (const ObjetoPágina& o : documento_->objetos) {
        if (o.detrás != detrás) continue;
        const QRectF r = RectánguloObjeto(o);
        if (r.isEmpty()) continue;
        if (!o.imagen.isNull()) {
            p.drawImage(r, o.imagen);
        } else {
            // A text frame: its text, and a dotted outline that is not printed.
            p.setPen(QPen(QColor(0x7a, 0x8a, 0x9a), 1, Qt::DotLine));
            // The brush is reset because the handle of a selected object painted earlier in the
            // loop leaves a solid one behind.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(9);
            p.setFont(f);
            p.setPen(o.texto.isEmpty() ? QColor(0x9a, 0xa7, 0xb4) : QColor(Qt::black));
            const QString vacío = o.nombre.isEmpty() ? QStringLiteral("Marco de texto") : o.nombre;
            p.drawText(r.adjusted(2, 1, -2, -1), Qt::TextWordWrap, o.texto.isEmpty() ? vacío : o.texto);
        }
        if (o.id == actual_) {
            p.setPen(QPen(QColor(0x1f, 0x6f, 0xd0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            p.setBrush(QColor(0x1f, 0x6f, 0xd0));
            // The square is centred on the corner: with a side of 7 it reaches 3.5 pixels beyond
            // the object.
            p.drawRect(QRectF(r.bottomRight() - QPointF(kAsa / 2, kAsa / 2), QSizeF(kAsa, kAsa)));
        }
    }
}

void EditorObjetos::paintEvent(QPaintEvent* e) {
    if (MuestraObjetos()) {
        // The painter lives in its own block so that it has ended before the base class paints; Qt
        // does not allow two active painters on one widget.
        QPainter p(viewport());
        PintarObjetos(p, true);
    }
    EditorDiseño::paintEvent(e);
    if (MuestraObjetos()) {
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        PintarObjetos(p, false);
    }
}

void EditorObjetos::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && MuestraObjetos()) {
        const QPointF punto = e->position();
        // The handle of the selected object first: it sticks out of the object.
        if (const ObjetoPágina* o = actual_ ? BuscarObjeto(*documento_, actual_) : nullptr) {
            const QRectF r = RectánguloObjeto(*o);
            // The sensitive area is 14 by 14 pixels around the corner, twice the side of the drawn
            // handle, to make it easier to catch.
            if (QRectF(r.bottomRight() - QPointF(kAsa, kAsa), QSizeF(2 * kAsa, 2 * kAsa)).contains(punto)) {
                arrastre_ = Arrastre::Tamaño;
                inicio_ = punto;
                rectInicial_ = o->rect;
                return;
            }
        }
        // A press on an object is not passed on, so the text cursor stays where it is. A press
        // anywhere else drops the selection and goes to the text.
        if (const int id = ObjetoEn(punto)) {
            SeleccionarObjeto(id);
            arrastre_ = Arrastre::Mover;
            inicio_ = punto;
            rectInicial_ = BuscarObjeto(*documento_, id)->rect;
            return;
        }
    }
    SeleccionarObjeto(0);
    QTextEdit::mousePressEvent(e);
}

void EditorObjetos::mouseMoveEvent(QMouseEvent* e) {
    ObjetoPágina* o = arrastre_ != Arrastre::Nada ? BuscarObjeto(*documento_, actual_) : nullptr;
    if (!o) {
        QTextEdit::mouseMoveEvent(e);
        return;
    }
    // The distance is measured from the press, not from the last move, so rounding does not build
    // up over a long drag. The result is in millimetres, like the stored rectangle.
    const QPointF d = (e->position() - inicio_) / kPxPorMmComandos;
    if (arrastre_ == Arrastre::Mover) {
        o->rect.moveTopLeft(rectInicial_.topLeft() + d);
    } else {
        // The handle follows the pointer on the scaled object; the size is kept unscaled.
        const double ex = o->escalaX > 0 ? o->escalaX / 100 : 1, ey = o->escalaY > 0 ? o->escalaY / 100 : 1;
        // At a scale of 50 %, dragging 10 mm adds 20 mm to the stored width, which draws as 10 mm.
        // The minimum applies to the unscaled size.
        o->rect.setWidth(std::max(kMínimoMm, rectInicial_.width() + d.x() / ex));
        o->rect.setHeight(std::max(kMínimoMm, rectInicial_.height() + d.y() / ey));
    }
    viewport()->update();
}

void EditorObjetos::mouseReleaseEvent(QMouseEvent* e) {
    if (arrastre_ != Arrastre::Nada) {
        // Comparing with the rectangle saved at the press keeps a plain click from counting as a
        // change.
        const bool cambió = BuscarObjeto(*documento_, actual_) && BuscarObjeto(*documento_, actual_)->rect != rectInicial_;
        arrastre_ = Arrastre::Nada;
        if (cambió && AlCambiar) AlCambiar(actual_);
        return;
    }
    QTextEdit::mouseReleaseEvent(e);
}

void EditorObjetos::keyPressEvent(QKeyEvent* e) {
    if (actual_ && MuestraObjetos() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
        // The id is kept because actual_ is cleared before the callbacks run. AlCambiar therefore
        // receives the id of an object no longer in the document, and the loss of selection is
        // reported after it.
        const int id = actual_;
        BorrarObjeto(*documento_, id);
        actual_ = 0;
        viewport()->update();
        if (AlCambiar) AlCambiar(id);
        if (AlSeleccionar) AlSeleccionar(0);
        return;
    }
    if (actual_ && e->key() == Qt::Key_Escape) {
        SeleccionarObjeto(0);
        return;
    }
    QTextEdit::keyPressEvent(e);
}

// ---- menu ------------------------------------------------------------------------

QMenu* MenúObjetos(QWidget* padre, const std::function<void(int)>& ejecutar) {
    auto* m = new QMenu(QStringLiteral("Objeto"), padre);
    // A null text marks a separator. The numbers go to the callback as they are, so they must
    // match those ComandosFlujoObjeto and the designer's other commands expect.
    const std::pair<int, const char*> entradas[] = {
        {11, "Insertar imagen..."},       {12, "Insertar marco de texto"},   {0, nullptr},
        {101, "Traer al frente"},         {105, "Traer adelante en su capa"}, {103, "Subir un nivel"},
        {102, "Bajar un nivel"},          {104, "Enviar atrás en su capa"},   {100, "Enviar detrás del texto"},
        {0, nullptr},                     {106, "Delante del texto"},         {107, "Texto arriba y abajo"},
        {108, "Texto alrededor"},         {0, nullptr},                       {109, "Atributos del objeto..."}};
    for (const auto& [id, texto] : entradas) {
        if (!texto) {
            m->addSeparator();
            continue;
        }
        // A plain copy, because lambdas cannot capture a structured binding before C++20.
        const int n = id;
        QAction* a = m->addAction(QString::fromUtf8(texto));
        a->setData(n);
        // The callback is captured by value, so it outlives the caller's argument; with the menu
        // as context, the connection ends when the menu is destroyed.
        QObject::connect(a, &QAction::triggered, m, [ejecutar, n] { ejecutar(n); });
    }
    return m;
}

}  // namespace telarin

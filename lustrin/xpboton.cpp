/*
 * Paints a push button from a five-cell skin and turns mouse, key and focus events into signals.
 * The handlers and setters keep the current face in estado_ and ask for a repaint, and Pintar
 * picks the skin cell with that number. Three flags steer the mouse: tieneFoco_ decides the
 * resting face and whether a release counts, capturando_ says that the pointer is being followed,
 * and pulsadoAquí_ that a left press can still become a click. A mouse click therefore needs the
 * focus and an unbroken left press and release on the button.
 */
#include "lustrin/xpboton.h"

#include "lustrin/colores.h"
#include "lustrin/entrada.h"
#include "lustrin/medidas.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace lustrin {

namespace {

constexpr int AnchoCelda = 18;
constexpr int AltoCelda = 21;
const QColor Marco(0, 56, 112);
const QColor Magenta(255, 0, 255);

// One cell: the frame with rounded corners, an optional two-pixel inner border
// and a face filled from a top to a bottom colour.
void PintarCelda(QImage& piel, int celda, QColor marco, QColor caraArriba, QColor caraAbajo, QColor borde,
                 QColor bordeAbajo, bool conBorde) {
    const int x0 = celda * AnchoCelda;
    for (int y = 0; y < AltoCelda; ++y) {
        // t runs from 0 in the top row to 1 in the bottom one: y = 10 gives 10 / 20 = 0.5, halfway
        // between the two colours.
        const double t = static_cast<double>(y) / (AltoCelda - 1);
        const QColor c = QColor::fromRgbF(caraArriba.redF() + (caraAbajo.redF() - caraArriba.redF()) * t,
                                          caraArriba.greenF() + (caraAbajo.greenF() - caraArriba.greenF()) * t,
                                          caraArriba.blueF() + (caraAbajo.blueF() - caraArriba.blueF()) * t);
        for (int x = 0; x < AnchoCelda; ++x) piel.setPixelColor(x0 + x, y, c);
    }
    if (conBorde) {
        for (int anillo = 1; anillo <= 2; ++anillo) {
            const int der = AnchoCelda - 1 - anillo, aba = AltoCelda - 1 - anillo;
            for (int x = anillo; x <= der; ++x) {
                piel.setPixelColor(x0 + x, anillo, borde);
                piel.setPixelColor(x0 + x, aba, bordeAbajo);
            }
            for (int y = anillo; y <= aba; ++y) {
                piel.setPixelColor(x0 + anillo, y, borde);
                piel.setPixelColor(x0 + der, y, bordeAbajo);
            }
        }
    }
    for (int x = 0; x < AnchoCelda; ++x) {
        piel.setPixelColor(x0 + x, 0, marco);
        piel.setPixelColor(x0 + x, AltoCelda - 1, marco);
    }
    for (int y = 0; y < AltoCelda; ++y) {
        piel.setPixelColor(x0, y, marco);
        piel.setPixelColor(x0 + AnchoCelda - 1, y, marco);
    }
    // Rounded corners: the outermost pixel is the key colour, its neighbours a
    // softened frame, and the pixel inside the corner the frame again.
    const QColor suave = QColor((marco.red() + 255) / 2, (marco.green() + 255) / 2, (marco.blue() + 255) / 2);
    const int xs[2] = {0, AnchoCelda - 1}, ys[2] = {0, AltoCelda - 1};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int x = xs[i], y = ys[j], dx = i ? -1 : 1, dy = j ? -1 : 1;
            piel.setPixelColor(x0 + x, y, Magenta);
            piel.setPixelColor(x0 + x + dx, y, suave);
            piel.setPixelColor(x0 + x, y + dy, suave);
            piel.setPixelColor(x0 + x + dx, y + dy, marco);
        }
}

QImage HacerPiel() {
    // Cells are placed by their xp_btnState value, the same number by which Pintar finds them, so
    // the enum and the skin must change together.
    QImage piel(AnchoCelda * 5, AltoCelda, QImage::Format_RGB32);
    PintarCelda(piel, xp_Normal, Marco, QColor(255, 255, 253), QColor(236, 235, 230), {}, {}, false);
    PintarCelda(piel, xp_Pressed, Marco, QColor(209, 208, 202), QColor(228, 227, 221), {}, {}, false);
    PintarCelda(piel, xp_Disabled, QColor(201, 199, 186), QColor(245, 244, 234), QColor(245, 244, 234), {}, {},
                false);
    PintarCelda(piel, xp_Hovered, Marco, QColor(255, 255, 253), QColor(236, 235, 230), QColor(255, 240, 207),
                QColor(229, 151, 0), true);
    PintarCelda(piel, xp_Focused, Marco, QColor(255, 255, 253), QColor(236, 235, 230), QColor(206, 231, 255),
                QColor(105, 130, 238), true);
    return piel;
}

}  // namespace

const QImage& XPBoton::Piel() {
    static const QImage piel = HacerPiel();
    return piel;
}

XPBoton::XPBoton(QWidget* padre) : QWidget(padre) {
    // A release counts only with the focus, so a click must be able to give it. Tracking brings
    // moves with no button held, which the hover face needs. The opaque attribute holds because
    // the pieces drawn by Pintar cover the whole widget.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void XPBoton::IniciarPropiedades(const QString& nombre, const QFont& fuenteContenedor) {
    estado_ = xp_Normal;
    setEnabled(true);
    setCaption(nombre);
    setFont(fuenteContenedor);
}

void XPBoton::LeerPropiedades(const ConjuntoPropiedades& p, const QString& nombre, const QFont& fuenteContenedor) {
    estado_ = p.Leer(QStringLiteral("State"), 0);
    setEnabled(p.Leer(QStringLiteral("Enabled"), true));
    // Set directly and not through setCaption, so the access key has to be rebuilt here and no
    // PropiedadCambiada goes out for the caption.
    caption_ = p.Leer(QStringLiteral("Caption"), nombre);
    ActualizarTeclaAcceso();
    setFont(p.Leer(QStringLiteral("Font"), fuenteContenedor));
}

void XPBoton::EscribirPropiedades(ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("State"), estado_);
    // The button's own flag is stored, since QWidget::isEnabled would also be false under a
    // disabled parent.
    p.Escribir(QStringLiteral("Enabled"), enabled_);
    p.Escribir(QStringLiteral("Caption"), caption_);
    p.Escribir(QStringLiteral("Font"), font());
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer leaves
// enabled_ and estado_ as they were.
void XPBoton::setEnabled(bool v) {
    enabled_ = v;
    QWidget::setEnabled(v);
    emit PropiedadCambiada(QStringLiteral("Enabled"));
    // Set after the base call: disabling a focused button takes its focus away, and focusOutEvent
    // then stores xp_Normal, which would otherwise replace xp_Disabled.
    estado_ = !v ? xp_Disabled : (tieneFoco_ ? xp_Focused : xp_Normal);
    update();
}

void XPBoton::setState(int v) {
    estado_ = v;
    emit PropiedadCambiada(QStringLiteral("State"));
    update();
}

void XPBoton::setCaption(const QString& v) {
    if (v == caption_) return;
    caption_ = v;
    ActualizarTeclaAcceso();
    emit PropiedadCambiada(QStringLiteral("Caption"));
    update();
}

void XPBoton::setFont(const QFont& f) {
    QWidget::setFont(f);
    update();
    emit PropiedadCambiada(QStringLiteral("Font"));
}

void XPBoton::ActualizarTeclaAcceso() {
    // The old shortcut goes first so that its key stops working. A caption such as "&Save"
    // typically yields Alt+S; one without a mnemonic leaves atajo_ null.
    delete atajo_;
    atajo_ = nullptr;
    const QKeySequence tecla = QKeySequence::mnemonic(caption_);
    if (tecla.isEmpty()) return;
    atajo_ = new QShortcut(tecla, this);
    connect(atajo_, &QShortcut::activated, this, [this] { emit Click(); });
}

QImage XPBoton::Imagen() const {
    QImage img(size(), QImage::Format_RGB32);
    QPainter p(&img);
    Pintar(p);
    return img;
}

void XPBoton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Pintar(p);
}

void XPBoton::Pintar(QPainter& p) const {
    const int W = width(), H = height();
    // A state outside the skin draws the normal cell.
    const int celda = (estado_ >= 0 && estado_ <= 4) ? estado_ : xp_Normal;
    const int x0 = AnchoCelda * celda;
    const QImage& piel = Piel();
    struct Pieza {
        QRect origen, destino;
    };
    // For state 3 on a 75 x 25 button x0 is 54, and the centre piece stretches the 12 x 15 pixels
    // at (57, 3) over a 69 x 19 area at (3, 3). Up to 6 pixels of width or height, the pieces
    // between the corners are empty and are skipped.
    const Pieza piezas[] = {
        {{x0, 0, 3, 3}, {0, 0, 3, 3}},
        {{x0 + 15, 0, 3, 3}, {W - 3, 0, 3, 3}},
        {{x0 + 15, 18, 3, 3}, {W - 3, H - 3, 3, 3}},
        {{x0, 18, 3, 3}, {0, H - 3, 3, 3}},
        {{x0 + 3, 0, 12, 3}, {3, 0, W - 6, 3}},
        {{x0 + 15, 3, 3, 15}, {W - 3, 3, 3, H - 6}},
        {{x0, 3, 3, 15}, {0, 3, 3, H - 6}},
        {{x0 + 3, 18, 12, 3}, {3, H - 3, W - 6, 3}},
        {{x0 + 3, 3, 12, 15}, {3, 3, W - 6, H - 6}},
    };
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const auto& pieza : piezas)
        if (pieza.destino.width() > 0 && pieza.destino.height() > 0) p.drawImage(pieza.destino, piel, pieza.origen);
    // Covers the skin's magenta corner pixels with the system face colour, so it must come after
    // the pieces.
    const QColor cara = ColorQt(SistemaCaraBotón);
    p.setPen(cara);
    p.drawPoint(0, 0);
    p.drawPoint(W - 1, 0);
    p.drawPoint(W - 1, H - 1);
    p.drawPoint(0, H - 1);

    const int banderas = Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic;
    p.setFont(font());
    // Measured and drawn with the same flags, so that both wrap the text alike. A caption larger
    // than the button gets a negative offset and sticks out about equally on both sides.
    const QRect medida = QFontMetrics(font()).boundingRect(QRect(0, 0, W, H), banderas, caption_);
    const int w = medida.width(), h = medida.height();
    const int x = RedondearPar((W - w) / 2.0), y = RedondearPar((H - h) / 2.0);
    // The text colour follows enabled_ and not estado_, so setState alone does not grey the
    // caption.
    p.setPen(enabled_ ? QColor(0, 0, 0) : QColor(161, 161, 146));
    p.drawText(QRect(x, y, w, h), banderas, caption_);
}

void XPBoton::mousePressEvent(QMouseEvent* e) {
    estado_ = xp_Pressed;
    capturando_ = true;
    pulsadoAquí_ = e->button() == Qt::LeftButton;
    update();
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseDown(b, s, x, y);
}

// The common way out for a move outside and for a leave event. Both callers test capturando_ first
// and it is cleared before MouseOut, so the leave event that follows a drag outside does not
// signal a second time.
void XPBoton::Fuera() {
    estado_ = tieneFoco_ ? xp_Focused : xp_Normal;
    update();
    capturando_ = false;
    pulsadoAquí_ = false;
    emit MouseOut();
}

void XPBoton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint global = e->globalPosition().toPoint();
    const bool dentro = QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
    if (!dentro) {
        // Once the pointer has left, later moves of the same press are not ours.
        if (capturando_) Fuera();
        return;
    }
    // Coming back with the button still held resumes the following, but pulsadoAquí_ stays false,
    // so that press can no longer end in Click.
    capturando_ = true;
    auto [b, s, x, y] = ArgumentosRatón(e);
    estado_ = (b == 1 && tieneFoco_) ? xp_Pressed : xp_Hovered;
    update();
    emit MouseMove(b, s, x, y);
}

void XPBoton::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (capturando_) Fuera();
}

void XPBoton::mouseReleaseEvent(QMouseEvent* e) {
    // A press whose pointer left the button has lost it: the release belongs elsewhere.
    if (!capturando_) return;
    capturando_ = false;
    estado_ = tieneFoco_ ? xp_Focused : xp_Normal;
    update();
    if (tieneFoco_) {
        auto [b, s, x, y] = ArgumentosRatón(e);
        emit MouseUp(b, s, x, y);
    }
    const bool clic = pulsadoAquí_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsadoAquí_ = false;
    // The focus is tested again because a MouseUp handler may have moved it.
    if (clic && tieneFoco_) emit Click();
}

void XPBoton::keyPressEvent(QKeyEvent* e) {
    short código = CódigoTecla(e), mayús = MáscaraMayúsculas(e->modifiers());
    // The handler gets código by reference, so a change it makes there alters the focus move
    // below. The character is taken from the event and is not affected.
    emit KeyDown(código, mayús);
    if (código == TeclaAbajo || código == TeclaEnter) MoverFoco(this, true);
    else if (código == TeclaArriba) MoverFoco(this, false);
    short carácter = CódigoCarácter(e);
    if (carácter) emit KeyPress(carácter);
}

void XPBoton::keyReleaseEvent(QKeyEvent* e) {
    short código = CódigoTecla(e), mayús = MáscaraMayúsculas(e->modifiers());
    emit KeyUp(código, mayús);
}

void XPBoton::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    tieneFoco_ = true;
    estado_ = xp_Focused;
    update();
}

void XPBoton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    tieneFoco_ = false;
    estado_ = xp_Normal;
    update();
}

}  // namespace lustrin

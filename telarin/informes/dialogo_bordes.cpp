/*
 * Lets the user change the borders of the selected paragraphs from a small pop-up, and paints
 * those borders in the designer's editor. ComandoBordes takes the frame value at the caret, hands
 * it to the pop-up and parses the text that comes back; Resultado works that text out from the old
 * value and the button's index alone. The indexes 0 to 7 tie captions, icons, pressed look and
 * Resultado's cases together, so their order must stay the same in all four places. Painting is
 * separate: EditorDiseño reads the frames back from the document when it repaints.
 */
#include "telarin/informes/dialogo_bordes.h"

#include "comun/funciones_standar.h"
#include "plataforma/bordes_parrafo.h"
#include "telarin/informes/dialogos_disenador.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

namespace telarin {

namespace marcos = plataforma::marcos;

namespace {

QString CampoBordes(const QString& t, int i) { return comun::Campo_MT(t, i, QStringLiteral("|")); }

// Captions as the designer has always shown them.
const char* const kTítulos[8] = {"Todos los bordes", "Borde superior     ", "Borde inferior       ",
                                 "Borde izquierdo   ", "Borde derecho     ", "Borde interno       ",
                                 "Quitar bordes      ", "Doble linea         "};

// Each flag: its bit in the paragraph's frame value, and what the answer adds for it on and off.
struct Bandera {
    int bit, encendida, apagada;
};
// The rows must keep the order of the enum in Resultado, which finds them by position. On and off
// amounts are distinct powers of two, so their sum never carries and the state of each flag can be
// read back from it.
constexpr Bandera kBanderas[] = {{marcos::Izquierda, 1, 256}, {marcos::Derecha, 2, 512}, {marcos::Arriba, 4, 1024},
                                 {marcos::Abajo, 8, 2048},    {marcos::Interno, 16, 4096}, {marcos::Doble, 64, 32}};

// A 16 x 16 picture of what the button does: the lines it draws in black over a grey square.
QIcon IconoBordes(int índice) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    // The grey dotted guide goes down first so that the black strokes of the chosen case lie on
    // top of it.
    g.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1, Qt::DotLine));
    g.drawRect(2, 2, 11, 11);
    g.drawLine(2, 8, 13, 8);
    g.setPen(QPen(Qt::black, 1));
    switch (índice) {
        case 0: g.drawRect(2, 2, 11, 11); break;
        case 1: g.drawLine(2, 2, 13, 2); break;
        case 2: g.drawLine(2, 13, 13, 13); break;
        case 3: g.drawLine(2, 2, 2, 13); break;
        case 4: g.drawLine(13, 2, 13, 13); break;
        case 5: g.drawLine(2, 8, 13, 8); break;
        case 6:
            g.setPen(QPen(QColor(0xc0, 0x30, 0x30), 1));
            g.drawLine(5, 5, 10, 10);
            g.drawLine(10, 5, 5, 10);
            break;
        case 7:
            g.drawLine(2, 11, 13, 11);
            g.drawLine(2, 13, 13, 13);
            break;
    }
    return QIcon(p);
}

}  // namespace

MnúBordes::MnúBordes(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Bordes"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // Without tracking, Qt sends move events only while a mouse button is held, and armado_ would
    // not be set by just passing over the pop-up.
    setMouseTracking(true);
    setFixedSize(140, 200);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(IconoBordes(i), QString::fromUtf8(kTítulos[i]), this);
        b->setGeometry(4, 8 + 24 * i, 132, 20);
        b->setIconSize(QSize(16, 16));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { Pulsar(i); });
        botones_[i] = b;
    }
}

// Unpacks the old value into six flags, changes them by the button and adds up one amount per
// flag. With only the top on, button 3 turns the left on too: 1 + 512 + 4 + 2048 + 4096 + 32 =
// 6693, so the answer is "6693|1".
QString MnúBordes::Resultado(int estilo, int índice) {
    bool on[6];
    for (int i = 0; i < 6; ++i) on[i] = estilo & kBanderas[i].bit;
    enum { Izq, Der, Arr, Aba, Int, Dob };
    switch (índice) {
        // Buttons 0 and 6 set the four sides outright instead of toggling them, and leave the
        // inner and double lines as they were.
        case 0: on[Arr] = on[Aba] = on[Izq] = on[Der] = true; break;
        case 1: on[Arr] = !on[Arr]; break;
        case 2: on[Aba] = !on[Aba]; break;
        case 3: on[Izq] = !on[Izq]; break;
        case 4: on[Der] = !on[Der]; break;
        case 5: on[Int] = !on[Int]; break;
        case 6: on[Arr] = on[Aba] = on[Izq] = on[Der] = false; break;
        case 7: on[Dob] = !on[Dob]; break;
        default: return QStringLiteral("0");
    }
    int f = 0;
    for (int i = 0; i < 6; ++i) f += on[i] ? kBanderas[i].encendida : kBanderas[i].apagada;
    // Inner and double lines do not count as sides: a paragraph left with just those answers 0
    // here and gets no distance.
    const bool algúnLado = on[Izq] || on[Der] || on[Arr] || on[Aba];
    return QString::number(f) + u'|' + (algúnLado ? u'1' : u'0');
}

void MnúBordes::Marcar() {
    // The buttons of what the paragraph already has look pressed.
    const bool todos = (estilo_ & marcos::Lados) == marcos::Lados;
    // The first entry needs all four side bits at once. Entry 6 stays false because removing
    // borders is an action, not a state of the paragraph.
    const bool encendido[8] = {todos,
                               bool(estilo_ & marcos::Arriba),
                               bool(estilo_ & marcos::Abajo),
                               bool(estilo_ & marcos::Izquierda),
                               bool(estilo_ & marcos::Derecha),
                               bool(estilo_ & marcos::Interno),
                               false,
                               bool(estilo_ & marcos::Doble)};
    for (int i = 0; i < 8; ++i)
        botones_[i]->setStyleSheet(
            QStringLiteral("QPushButton{text-align:left;padding-left:3px;border:1px solid %1;background:%2;color:black;"
                           "font-size:8pt}QPushButton:hover{background:#c7d9f0}")
                .arg(encendido[i] ? QStringLiteral("#6b7f99") : QStringLiteral("#ece9d8"),
                     encendido[i] ? QStringLiteral("#d3dcea") : QStringLiteral("#ece9d8")));
}

QString MnúBordes::Lista(const QString& Posición, int estiloMarco) {
    // Cleared on each opening, so that closing without a click cannot return the answer of an
    // earlier one.
    resultado_ = QStringLiteral("0");
    armado_ = false;
    estilo_ = estiloMarco;
    Marcar();
    bool okX = false, okY = false;
    const int x = CampoBordes(Posición, 0).toInt(&okX), y = CampoBordes(Posición, 1).toInt(&okY);
    // Both fields must be whole numbers, or the pop-up is not moved. "300|120" puts it at 296,
    // 175.
    if (okX && okY) move(x - 4, y + 55);
    MostrarDiálogoDiseño(*this);
    return resultado_;
}

void MnúBordes::Pulsar(int índice) {
    resultado_ = Resultado(estilo_, índice);
    accept();
}

void MnúBordes::mouseMoveEvent(QMouseEvent* e) {
    // The pop-up can open away from the pointer, so leaving it counts as closing only after a move
    // over it has been seen.
    armado_ = true;
    QDialog::mouseMoveEvent(e);
}

void MnúBordes::leaveEvent(QEvent* e) {
    QDialog::leaveEvent(e);
    if (armado_) reject();  // the answer stays "0"
}

void MnúBordes::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter g(this);
    g.setPen(palette().color(QPalette::Dark));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ComandoBordes(QTextEdit& editor, const QString& posición, QWidget* padre) {
    QTextCursor c = editor.textCursor();
    MnúBordes m(padre);
    const QString r = m.Lista(posición, c.blockFormat().intProperty(plataforma::PropiedadMarco));
    if (r == QLatin1String("0")) return;
    const int f = CampoBordes(r, 0).toInt(), s = CampoBordes(r, 1).toInt();
    // This format holds just the two frame properties, so the merge keeps the alignment and
    // margins of the paragraphs it reaches.
    QTextBlockFormat b;
    // F also carries the amounts of the flags that are off; the mask keeps only the bits that
    // belong to a frame value.
    b.setProperty(plataforma::PropiedadMarco, f & marcos::Todos);
    b.setProperty(plataforma::PropiedadDistanciaMarco, s != 0 ? 40.0 : 0.0);
    c.mergeBlockFormat(b);  // every paragraph of the selection
    editor.viewport()->update();
}

void EditorDiseño::paintEvent(QPaintEvent* e) {
    QTextEdit::paintEvent(e);
    if (!plataforma::TieneMarcos(document())) return;
    QPainter p(viewport());
    // Painting is in viewport coordinates; after this shift 0, 0 is the document's corner. With
    // the bar at 850, a paragraph at 900 is drawn at 50.
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    // The editor cannot draw left of its text: the lines stay inside the text's width.
    const double ancho = document()->textWidth() > 0 ? document()->textWidth() : viewport()->width();
    plataforma::PintarMarcosPárrafos(p, document(), QRectF(0, 0, ancho, 1));
}

}  // namespace telarin

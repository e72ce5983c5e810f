/*
 * Runs small tool windows that open for one column, watch the pointer and send the user's choices
 * back to that column. Abrir resets the shared state and starts the timer; Tick then fades and
 * finally closes a window the pointer has left, and changeEvent closes it when the focus goes. The
 * two derived windows are reused single instances: their MostrarPropiedades refills the controls
 * before calling Abrir, and choices go out through ActualizarPropiedades as a property number and
 * a text value.
 */
#include "telarin/grid/emergentes_columna.h"

#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/formato/catalogo.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace telarin {

namespace {
// At this tick the opacity is 255 - 5 * 25 = 130, so the window closes about half faded.
constexpr int kTicksParaCerrar = 25;

// The pictures of the alignment buttons: four lines placed left, right or centred.
QImage IconoAlineación(int alineación) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    const int largos[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int l = largos[i];
        // A line of length 8 runs from 2 to 10 when left aligned, from 6 to 14 when right aligned
        // and from 4 to 12 when centred.
        const int x = alineación == 0 ? 2 : (alineación == 1 ? 14 - l : (16 - l) / 2);
        p.drawLine(x, 3 + i * 3, x + l, 3 + i * 3);
    }
    return img;
}

// A combo box that says whether its list is open.
class ComboLista : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool abierta = false;
    void showPopup() override {
        // Set before the list opens and cleared only after it has closed, so ListaDesplegada also
        // answers true during both transitions.
        abierta = true;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        abierta = false;
    }
};
}  // namespace

EmergenteColumna::EmergenteColumna(QWidget* padre) : QDialog(padre, Qt::Tool | Qt::FramelessWindowHint) {
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    reloj_.setInterval(IntervaloTics(50));
    connect(&reloj_, &QTimer::timeout, this, [this] { Tick(); });
    connect(this, &QDialog::finished, this, [this] { reloj_.stop(); });
}

// The state is reset before show because the window is reused: a leftover tick count would carry
// the old fade over, and a leftover activada_ could close the window before it has had the focus
// this time.
void EmergenteColumna::Abrir(TítulosColumnas* columna, int x, int y) {
    columna_ = columna;
    ticksFuera_ = 0;
    opacidad_ = 255;
    activada_ = false;
    AplicarTransparencia(this, 255);
    move(x, y);
    show();
    raise();
    activateWindow();
    reloj_.start();
}

void EmergenteColumna::Tick() {
    if (!isVisible() || VigilanciaSuspendida()) return;
    const QPoint p = PosiciónCursor();
    const QRect g = geometry();
    // The right and bottom edges count as inside: with x = 100 and a width of 50, 150 is in and
    // 151 is out.
    if (p.x() < g.x() || p.y() < g.y() || p.x() > g.x() + g.width() || p.y() > g.y() + g.height()) {
        ++ticksFuera_;
        opacidad_ = 255 - 5 * ticksFuera_;
        AplicarTransparencia(this, opacidad_);
        if (ticksFuera_ >= kTicksParaCerrar) close();
    } else {
        ticksFuera_ = 0;
        opacidad_ = 255;
        AplicarTransparencia(this, 255);
    }
}

// The isVisible test leaves out a deactivation that arrives when the window is already hidden.
void EmergenteColumna::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    // Losing the focus closes the pop-up, once it had it.
    if (isActiveWindow()) activada_ = true;
    else if (activada_ && isVisible() && !VigilanciaSuspendida()) close();
}

// --- Check-all pop-up ---

SubMarcarDesmarcar::SubMarcarDesmarcar(QWidget* padre) : EmergenteColumna(padre) {
    setWindowTitle(QStringLiteral("SubMarcarDesmarcar"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    const char* ayudas[] = {"Desmarca los registros en pantalla", "Marcar los registros en pantalla"};
    for (int i = 0; i < 2; ++i) {
        chk_[i] = new CheckBox(this);
        chk_[i]->setValue(i);
        chk_[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        chk_[i]->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(i == 0 ? 160 : 600), TwipsAPíxelesX(255), TwipsAPíxelesY(255));
        connect(chk_[i], &CheckBox::Click, this, [this, i] { Elegir(i); });
    }
    resize(TwipsAPíxelesX(3340), TwipsAPíxelesY(990));
}

SubMarcarDesmarcar& SubMarcarDesmarcar::Instancia() {
    // Made on first use, which must come after the QApplication exists. The object is held by a
    // pointer and not deleted here, so static destruction does not destroy a widget after the
    // application object is gone.
    static SubMarcarDesmarcar* v = new SubMarcarDesmarcar;
    return *v;
}

void SubMarcarDesmarcar::MostrarPropiedades(TítulosColumnas* columna, int x, int y, int ancho) {
    const int a = TwipsAPíxelesX(ancho);
    resize(a, TwipsAPíxelesY(990));
    for (int i = 0; i < 2; ++i) {
        chk_[i]->setValue(i);
        chk_[i]->move((a - chk_[0]->width()) / 2 + TwipsAPíxelesX(10), chk_[i]->y());
    }
    Abrir(columna, x, y);
}

void SubMarcarDesmarcar::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));  // the frame round the pop-up
    // A one-pixel outline reaches one pixel beyond the rectangle's size; the adjustment keeps the
    // right and bottom sides inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SubMarcarDesmarcar::Elegir(int i) {
    // This copy turns null if the column is destroyed while the window closes; without it the call
    // below could reach a dead object.
    QPointer<TítulosColumnas> c = columna_;
    close();
    if (c) c->ActualizarPropiedades(21, QString::number(i));
}

// --- Column format pop-up ---

SubFormatoColumnas::SubFormatoColumnas(QWidget* padre) : EmergenteColumna(padre) {
    setWindowTitle(QStringLiteral("SubFormatoColumnas"));
    setAutoFillBackground(true);
    auto* fondo = new QFrame(this);
    fondo->setObjectName(QStringLiteral("FrmFondo"));
    fondo->setFrameShape(QFrame::Box);
    fondo->setGeometry(0, 0, TwipsAPíxelesX(3340), TwipsAPíxelesY(1860));
    auto* encabezado = new QLabel(QStringLiteral("Propiedades de la columna"), fondo);
    QFont negrita = encabezado->font();
    negrita.setBold(true);
    encabezado->setFont(negrita);
    encabezado->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    encabezado->move(TwipsAPíxelesX(100), TwipsAPíxelesY(200));
    auto* salir = new Boton2014(fondo);
    salir->setCaption(QStringLiteral("X"));
    salir->setGeometry(TwipsAPíxelesX(2980), TwipsAPíxelesY(180), TwipsAPíxelesX(255), TwipsAPíxelesY(255));
    connect(salir, &Boton2014::Click, this, [this] { close(); });
    auto* línea = new QFrame(fondo);
    línea->setFrameShape(QFrame::HLine);
    línea->setGeometry(0, TwipsAPíxelesY(480), TwipsAPíxelesX(3340), 2);
    txtTítulo_ = new QLineEdit(fondo);
    txtTítulo_->setFont(negrita);
    txtTítulo_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(615), TwipsAPíxelesX(3015), TwipsAPíxelesY(300));
    connect(txtTítulo_, &QLineEdit::editingFinished, this, [this] { CambioTítulo(); });
    auto* combo = new ComboLista(fondo);
    cmbCampo_ = combo;
    QFont arial(QStringLiteral("Arial"), 9);
    arial.setBold(true);
    cmbCampo_->setFont(arial);
    cmbCampo_->setToolTip(QStringLiteral("Cambiar le formato de la columna"));
    cmbCampo_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(1040), TwipsAPíxelesX(3030), TwipsAPíxelesY(315));
    connect(cmbCampo_, &QComboBox::activated, this, [this](int i) { ElegirFormato(i); });
    // Left, centre, right from left to right; their indexes are the alignment codes.
    const int orden[] = {0, 2, 1};
    // k is the place and i the alignment code: centre, code 2, is second and sits at 100 + 300 * 1
    // = 400 twips.
    for (int k = 0; k < 3; ++k) {
        const int i = orden[k];
        cmd_[i] = new Boton2014(fondo);
        cmd_[i]->setPictureNormal(IconoAlineación(i));
        cmd_[i]->setGeometry(TwipsAPíxelesX(100 + 300 * k), TwipsAPíxelesY(1440), TwipsAPíxelesX(300), TwipsAPíxelesY(300));
        connect(cmd_[i], &Boton2014::Click, this, [this, i] { Alinear(i); });
    }
    resize(TwipsAPíxelesX(3340), TwipsAPíxelesY(1770));
}

SubFormatoColumnas& SubFormatoColumnas::Instancia() {
    static SubFormatoColumnas* v = new SubFormatoColumnas;
    return *v;
}

// The cast relies on the constructor having made cmbCampo_ a ComboLista.
bool SubFormatoColumnas::ListaDesplegada() const { return static_cast<ComboLista*>(cmbCampo_)->abierta; }

// Formats are added in code order from 0, so a list index is a format code. Without a column the
// window shows format 0 and an empty title. títuloEnviado_ takes the opening title, so leaving the
// box untouched sends nothing.
void SubFormatoColumnas::MostrarPropiedades(TítulosColumnas* columna, int x, int y) {
    cmbCampo_->clear();
    for (int i = 0; i <= ÚltimoCódigoFormato; ++i) cmbCampo_->addItem(NombreFormato(i));
    formatoInicial_ = columna ? columna->FormatoColumna() : 0;
    cmbCampo_->setCurrentIndex(formatoInicial_);
    títuloEnviado_ = columna ? columna->Caption() : QString();
    txtTítulo_->setText(títuloEnviado_);
    Abrir(columna, x, y);
}

// Qt raises editingFinished both on Enter and on loss of focus; the comparison with títuloEnviado_
// keeps the same title from being sent twice.
void SubFormatoColumnas::CambioTítulo() {
    if (!columna_ || txtTítulo_->text() == títuloEnviado_) return;
    títuloEnviado_ = txtTítulo_->text();
    columna_->ActualizarPropiedades(1, títuloEnviado_);
}

// The window stays open after this, unlike the check-all one, so several alignments can be tried
// in turn.
void SubFormatoColumnas::Alinear(int i) {
    if (columna_) columna_->ActualizarPropiedades(3, QString::number(i));
}

void SubFormatoColumnas::ElegirFormato(int código) {
    if (columna_ && código >= 0 && código != formatoInicial_) columna_->ActualizarPropiedades(4, QString::number(código));
}

}  // namespace telarin

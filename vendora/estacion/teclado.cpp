/*
 * Builds a numeric keypad from a table of keys and runs the small dialog that asks for a number of
 * persons with it. A click calls Pulsar with the key's number, which becomes a signal; the dialog
 * passes it to its own handlers, and these edit lblText_. That label holds the number while it is
 * typed, and primerDígito_ tells whether the next digit replaces or extends it. The answer,
 * resultado_, stays "1" until Validar copies the label into it.
 */
#include "vendora/estacion/teclado.h"

#include "plataforma/decimal.h"
#include "plataforma/valor.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "vendora/estacion/comun_estacion.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace vendora {

using baseria::PxX;
using baseria::PxY;

namespace {

struct Tecla {
    int índice;
    const char* caption;
    int left, top, ancho, alto;
};
// Columns and rows start 840 twips apart, 795 of key and 45 of gap: 120, 960, 1800, 2640. The tall
// key ends level with the bottom row, 120 + 3315 = 2640 + 795 = 3435, inside kAlto (3495).
const Tecla kTeclas[] = {
    {7, "7", 120, 120, 795, 795},   {8, "8", 960, 120, 795, 795},   {9, "9", 1800, 120, 795, 795},
    {4, "4", 120, 960, 795, 795},   {5, "5", 960, 960, 795, 795},   {6, "6", 1800, 960, 795, 795},
    {1, "1", 120, 1800, 795, 795},  {2, "2", 960, 1800, 795, 795},  {3, "3", 1800, 1800, 795, 795},
    {0, "0", 120, 2640, 795, 795},  {13, ".", 960, 2640, 795, 795}, {10, "Borrar", 1800, 2640, 795, 795},
    // One letter a line: the key is narrow and tall.
    {11, "E\r\nN\r\nT\r\nE\r\nR", 2640, 120, 800, 3315},
};

constexpr double kAncho = 3525, kAlto = 3495;

}  // namespace

Teclado::Teclado(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("Teclado"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
    for (const Tecla& t : kTeclas) {
        auto* b = new telarin::Boton2014(this);
        b->setObjectName(QStringLiteral("Número%1").arg(t.índice));
        b->setButtonType(telarin::Boton2014::Personalizado);
        b->setColorScheme(telarin::Boton2014::UseWindows);
        b->setForeColor(0);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(t.índice != 13);
        f.setPointSize(t.índice == 11 ? 20 : t.índice == 13 ? 20 : t.índice == 10 ? 10 : 14);
        b->setFont(f);
        b->setCaption(QString::fromUtf8(t.caption));
        baseria::UbicarTwips(b, t.left, t.top, t.ancho, t.alto);
        const int i = t.índice;
        connect(b, &telarin::Boton2014::Click, this, [this, i] { Pulsar(i); });
        teclas_[t.índice] = b;
    }
    CambiarTamaño();
}

telarin::Boton2014* Teclado::Número(int índice) const {
    auto it = teclas_.find(índice);
    return it == teclas_.end() ? nullptr : it->second;
}

void Teclado::CambiarTamaño(int) {
    // resize and setFixedSize can raise resizeEvent, which calls back here; the flag ends that
    // nested call at once.
    if (ajustando_) return;
    ajustando_ = true;
    resize(PxX(kAncho), PxY(kAlto));
    setFixedSize(PxX(kAncho), PxY(kAlto));
    ajustando_ = false;
}

// A number without a branch, such as 12, raises nothing. The decimal mark is asked for at each
// press, so it may differ from the "." painted on the key.
void Teclado::Pulsar(int índice) {
    if (índice >= 0 && índice <= 9)
        emit Escribir(QString::number(índice));
    else if (índice == 10)
        emit Borrar();
    else if (índice == 11)
        emit Validar();
    else if (índice == 13)
        emit Escribir(QString(plataforma::SeparadorDecimal()));
}

void Teclado::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CambiarTamaño();
}

void Teclado::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The outline of drawRect reaches one pen width beyond the rectangle's size, so an unreduced
    // one would lose its right and bottom sides.
    p.drawRect(rect().adjusted(0, 0, -PxX(20), -PxY(20)));
}

// ---------------------------------------------------------------------------

SubNPersonas::SubNPersonas(QWidget* padre) : DiálogoTáctil(QStringLiteral("PERSONAS"), 3520, 3880, QStringLiteral("Salir"), padre) {
    teclado_ = new Teclado(this);
    teclado_->move(0, BarrT->height());
    // The form holds the keypad whole, its right and bottom edges included.
    resize(std::max(width(), teclado_->width()), std::max(height(), BarrT->height() + teclado_->height()));
    lblText_ = new QLabel(QStringLiteral("1"), BarrT);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(13);
    f.setBold(true);
    lblText_->setFont(f);
    lblText_->setAlignment(Qt::AlignCenter);
    lblText_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblText_->setGeometry(PxX(900), 0, PxX(1500), BarrT->height());
    BarrT->LblTítulo()->hide();
    connect(teclado_, &Teclado::Escribir, this, [this](const QString& n) { Escribir(n); });
    connect(teclado_, &Teclado::Borrar, this, [this] { Borrar(); });
    connect(teclado_, &Teclado::Validar, this, [this] { Validar(); });
    Preparar();
}

// The "1" shown is a default, not a typed digit, hence primerDígito_: a first 4 gives "4", not
// "14". It writes to lblText_, so the constructor can call it only once the label exists.
void SubNPersonas::Preparar() {
    resultado_ = QStringLiteral("1");
    primerDígito_ = true;
    lblText_->setText(QStringLiteral("1"));
}

QString SubNPersonas::Abrir() {
    SubNPersonas f;
    f.Preparar();
    return f.Mostrar();
}

QString SubNPersonas::Texto() const { return lblText_->text(); }

void SubNPersonas::Escribir(const QString& número) {
    if (número.isEmpty() || !número.at(0).isDigit()) return;  // persons are whole
    if (primerDígito_) {
        lblText_->setText(número);
    } else {
        // Text that cannot be read counts as zero; when Añadir gives no value, the label stays as
        // it was.
        const auto v = Añadir(plataforma::Decimal::Leer(lblText_->text()).value_or(plataforma::Decimal()), número);
        if (v) lblText_->setText(v->Texto());
    }
    primerDígito_ = false;
}

// Removing the last digit brings the default back: "45" becomes "4", then "1" with primerDígito_
// set, so a following 7 gives "7" and not "17".
void SubNPersonas::Borrar() {
    QString t = lblText_->text();
    t.chop(1);
    if (t.isEmpty()) {
        lblText_->setText(QStringLiteral("1"));
        primerDígito_ = true;
    } else {
        lblText_->setText(t);
    }
}

void SubNPersonas::Validar() {
    resultado_ = lblText_->text();
    Cerrar();
}

void SubNPersonas::Tecla(int código) {
    if (código == 27) {
        resultado_ = QStringLiteral("1");
        Cerrar();
    } else if (código == 121) {
        Cerrar();
    }
}

// Whatever the operation's index, the typed number is dropped.
void SubNPersonas::Operación(int) {
    resultado_ = QStringLiteral("1");
    Cerrar();
}

}  // namespace vendora

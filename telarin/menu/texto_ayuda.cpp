/*
 * Shows a help text in one shared black window that stays on top. Instancia creates it when
 * needed, MostrarAyuda places it, sets the text and raises it, and Descargar deletes it.
 * Instancia, Existe and Descargar all go through the QPointer in Ventana(), which turns null on
 * deletion, so unloading twice does nothing and a later showing starts with a new window.
 */
#include "telarin/menu/texto_ayuda.h"

#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "telarin/barras/medidas_barras.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace telarin {

using namespace barras;

namespace {
QPointer<TextoAyudafrm>& Ventana() {
    static QPointer<TextoAyudafrm> ventana;
    return ventana;
}
constexpr double kAncho = 5130, kAlto = 2160;
}  // namespace

TextoAyudafrm& TextoAyudafrm::Instancia() {
    if (!Ventana()) Ventana() = new TextoAyudafrm();
    return *Ventana();
}

bool TextoAyudafrm::Existe() { return !Ventana().isNull(); }

void TextoAyudafrm::Descargar() {
    // The deletion is immediate, so a reference obtained earlier from Instancia is dead after this
    // call and must be fetched again.
    if (Ventana()) delete Ventana().data();
}

TextoAyudafrm::TextoAyudafrm(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Showing the help must not take activation, and with it the keyboard, from the window the
    // user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pl = palette();
    pl.setColor(QPalette::Window, Qt::black);
    setPalette(pl);
    resize(PxX(kAncho), PxY(kAlto));

    auto* título = new QLabel(QStringLiteral("DESCRIPCIÓN DEL COMANDO"), this);
    título->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    QPalette pt = título->palette();
    pt.setColor(QPalette::WindowText, lustrin::ColorQt(lustrin::SistemaResaltado));
    título->setPalette(pt);
    Ubicar(título, 120, 80, 3495, 255);

    lblAyudas_ = new QLabel(this);
    lblAyudas_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 12, true));
    lblAyudas_->setWordWrap(true);
    lblAyudas_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAyudas_->setToolTip(QStringLiteral("Ayudas"));
    QPalette pa = lblAyudas_->palette();
    pa.setColor(QPalette::WindowText, Qt::white);
    lblAyudas_->setPalette(pa);
    // The box is fixed: a longer text is cut, the window does not grow.
    Ubicar(lblAyudas_, 120, 480, 4335, 1215);
}

void TextoAyudafrm::MostrarAyuda(int X, int Y, const QString& TextoAyuda) {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double anchoPantalla = pantalla ? TwX(pantalla->geometry().width()) : 15360;
    // With X at 0 and a screen of 15360 twips the left is (15360 - 5130) / 2 = 5115; with X at
    // 5000 it is 5000 + (10360 - 5130) / 2 = 7615.
    const double izquierda = X + ((anchoPantalla - X) - kAncho) / 2;
    // A Y of 11100 gives a top of 11100 - 2210 = 8890, and the bottom edge falls at 11050.
    const double arriba = Y - (kAlto + 50);
    move(PxX(izquierda), PxY(arriba));
    lblAyudas_->setText(TextoAyuda);
    show();
    raise();
}

void TextoAyudafrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The title band and a small information mark at its right.
    p.fillRect(0, 0, PxX(kAncho), PxY(375), QColor(32, 32, 32));
    // Square, so that the ellipse comes out as a circle, and used again below to centre the letter
    // in it.
    const QRect icono(PxX(4800), PxY(75), PxX(240), PxY(240));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(lustrin::ColorQt(lustrin::SistemaResaltado));
    p.setPen(Qt::NoPen);
    p.drawEllipse(icono);
    p.setPen(Qt::white);
    p.drawText(icono, Qt::AlignCenter, QStringLiteral("i"));
}

}  // namespace telarin

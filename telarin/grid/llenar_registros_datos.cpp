/*
 * Runs one small progress window shared by every load in the process. A caller takes a number from
 * Abrir, reports through MostrarAvance as records arrive, and hands the number back to Cerrar,
 * which hides the window once no number is open. MostrarAvance itself does not look at the open
 * numbers, so a report made after the last Cerrar shows the window again.
 */
#include "telarin/grid/llenar_registros_datos.h"

#include "lustrin/propiedades.h"
#include "plataforma/valor.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/progreso/progressbar.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <set>

namespace telarin {

namespace {
std::set<int>& Usos() {
    static std::set<int> u;
    return u;
}
// Numbers start at 1 and are not reused, so a late Cerrar cannot end someone else's use.
int& Siguiente() {
    static int n = 0;
    return n;
}
// Rounds to a whole number first: 1234567.6 gives "1,234,568", or "1.234.568" when the decimal
// mark is not ".".
QString Miles(double v) {
    QLocale l(QLocale::English);
    QString t = l.toString(qint64(std::llround(v)));
    // Grouped by the workstation's mark: "," when the decimal mark is ".", else ".".
    if (plataforma::SeparadorDecimal() != u'.') t.replace(u',', u'.');
    return t;
}
}  // namespace

LlenarRegistrosDatos::LlenarRegistrosDatos(QWidget* padre) : QDialog(padre, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Conectando "));
    setModal(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    resize(TwipsAPíxelesX(6615), TwipsAPíxelesY(1290));
    barra_ = new BarrT(this);
    lustrin::ConjuntoPropiedades pb;
    pb.Escribir(QStringLiteral("PropiedadesBotones"), QString());
    pb.Escribir(QStringLiteral("CantidadBotones"), 0);
    barra_->LeerPropiedades(pb);
    barra_->setGeometry(0, 0, width(), TwipsAPíxelesY(405));

    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Marco"));
    marco->setStyleSheet(QStringLiteral("QFrame#Marco { border: 1px solid rgb(192,192,192); }"));
    // The frame starts at 360 twips while the bar reaches 405, so the two overlap, and the frame,
    // created later, lies on top.
    marco->setGeometry(0, TwipsAPíxelesY(360), width(), TwipsAPíxelesY(915));
    lblTiempo_ = new QLabel(this);
    QFont f(QStringLiteral("MS Sans Serif"), 8);
    f.setBold(true);
    lblTiempo_->setFont(f);
    lblTiempo_->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    lblTiempo_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(520), TwipsAPíxelesX(6375), TwipsAPíxelesY(255));
    progreso_ = new ProgressBar(this);
    progreso_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(760), TwipsAPíxelesX(6375), TwipsAPíxelesY(270));
}

LlenarRegistrosDatos& LlenarRegistrosDatos::Instancia() {
    // Created on first use and not deleted, so that first use needs a live QApplication, and no
    // widget is destroyed during static cleanup after it has gone.
    static LlenarRegistrosDatos* v = new LlenarRegistrosDatos;
    return *v;
}

int LlenarRegistrosDatos::Abrir() {
    const int n = ++Siguiente();
    Usos().insert(n);
    return n;
}

int LlenarRegistrosDatos::UsosAbiertos() { return int(Usos().size()); }

void LlenarRegistrosDatos::MostrarAvance(double máximo, double valor, const QString& caption) {
    LlenarRegistrosDatos& v = Instancia();
    // A count past the total is shown as the total: the window never reads "200 de 100".
    v.lblTiempo_->setText(QStringLiteral("Registro:") + Miles(std::min(valor, máximo)) + QStringLiteral(" de ") + Miles(máximo));
    v.barra_->setTítulo(caption);
    if (!v.isVisible()) {
        // Centred only when it goes from hidden to visible, so reports made while it is showing
        // leave its position alone.
        if (QScreen* s = QGuiApplication::primaryScreen()) v.move(s->geometry().center() - v.rect().center());
        v.show();
    }
    v.raise();
    // The window takes no input: its title bar shows no button.
    for (int i = 0; i < v.barra_->CantidadBotonesCreados(); ++i) v.barra_->Botón(i)->hide();
    v.progreso_->setMax(int(std::llround(máximo)));
    v.progreso_->setValue(int(std::llround(valor)));
    // Paints at once instead of waiting for the event loop, which a caller busy loading records
    // may not return to between reports.
    v.repaint();
}

void LlenarRegistrosDatos::Cerrar(int uso) {
    // Erasing a number that is already closed does nothing, so closing twice is harmless to other
    // uses.
    Usos().erase(uso);
    if (Usos().empty()) Instancia().hide();
}

}  // namespace telarin

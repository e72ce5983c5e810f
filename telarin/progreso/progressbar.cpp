/*
 * Paints a progress bar into an off-screen image, superficie_, which the paint event copies to the
 * widget. Setters, resizes and the timer's Tick lead to DibujarBarra, which rebuilds that image
 * from background, frame and fill or marquee block. Tick also moves the highlight, whose position
 * flash_ and right limit finRelleno_ persist between drawings. LeerPropiedades starts or stops the
 * timer, so the constructor calls it last, once the skins are loaded.
 */
#include "telarin/progreso/progressbar.h"

#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace telarin {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kAlto);
    // The skins are decoded once, here; a missing one is simply not drawn.
    back_ = QImage(QStringLiteral(":/telarin/BITMAP/PROGBACK"));
    chunk_ = QImage(QStringLiteral(":/telarin/BITMAP/PROGCHUNK"));
    flashPng_ = std::make_unique<c32bppDIB>();
    flashPng_->LoadPicture_Resource(QStringLiteral("PROGFLASH"), QStringLiteral("PNG"));
    marqueePng_ = std::make_unique<c32bppDIB>();
    marqueePng_->LoadPicture_Resource(QStringLiteral("MARQUEE"), QStringLiteral("PNG"));
    timer1_.setInterval(30);
    connect(&timer1_, &QTimer::timeout, this, &ProgressBar::Tick);
    // A bar built in code reads the default property set, as a form does
    // when it loads a bar with nothing saved.
    LeerPropiedades(lustrin::ConjuntoPropiedades());
}

// Defined here because the unique_ptr members need the complete c32bppDIB type, which the header
// only declares.
ProgressBar::~ProgressBar() = default;

void ProgressBar::setMarqueeStyle(bool valor) {
    marquee_ = valor;
    DibujarBarra();
}

void ProgressBar::setMax(int valor) {
    max_ = valor;
    emit PropertyChanged(QStringLiteral("Max"));
    DibujarBarra();
}

bool ProgressBar::setValue(int valor) {
    if (valor > max_) return false;
    value_ = valor;
    emit PropertyChanged(QStringLiteral("Value"));
    DibujarBarra();
    return true;
}

// Assigns the fields directly, so loading emits no PropertyChanged and does not check Value
// against Max.
void ProgressBar::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    max_ = p.Leer(QStringLiteral("Max"), 100);
    value_ = p.Leer(QStringLiteral("Value"), 100);
    marquee_ = p.Leer(QStringLiteral("MarqueeStyle"), false);
    if (marquee_) timer1_.stop();
    else timer1_.start();
    flash_ = -kAnchoFlash;
    DibujarBarra();
}

void ProgressBar::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("Max"), max_);
    p.Escribir(QStringLiteral("Value"), value_);
    p.Escribir(QStringLiteral("MarqueeStyle"), marquee_);
}

void ProgressBar::DibujarMarco(QPainter& p, int ancho) const {
    if (back_.isNull()) return;
    // Skin column 0 is the left edge, columns 1 and 2 are stretched across the middle, and column
    // 3 is the right edge.
    p.drawImage(QRect(0, 0, 1, kAlto), back_, QRect(0, 0, 1, kAlto));
    p.drawImage(QRect(1, 0, ancho - 2, kAlto), back_, QRect(1, 0, 2, kAlto));
    p.drawImage(QRect(ancho - 1, 0, 1, kAlto), back_, QRect(3, 0, 1, kAlto));
}

void ProgressBar::DibujarFlash(QPainter& p) {
    if (!flashPng_->Handle() || flash_ >= finRelleno_) return;
    // Cuts the highlight at the end of the fill: with finRelleno_ 200 and flash_ 137, 137 + 123 =
    // 260 passes the end, so corte is 63.
    if (flash_ + kAnchoFlash > finRelleno_) {
        const int corte = finRelleno_ - flash_;
        flashPng_->Render(&p, flash_, 0, corte, 0, 0, 0, corte, 0, 100, true, true, nullptr, -1, 0.0f, 0.0f, false);
    } else {
        flashPng_->Render(&p, flash_, 0, 0, 0, 0, 0, 0, 0, 100, true, true, nullptr, -1, 0.0f, 0.0f, false);
    }
}

void ProgressBar::DibujarBarra() {
    const int ancho = width();
    if (ancho <= 0) return;
    if (superficie_.size() != QSize(ancho, kAlto))
        superficie_ = QImage(ancho, kAlto, QImage::Format_ARGB32_Premultiplied);
    superficie_.fill(palette().color(QPalette::Window));
    QPainter p(&superficie_);
    DibujarMarco(p, ancho);
    // Max 0 (or anything else that fails) leaves only the frame.
    if (value_ > 0 && max_ != 0) {
        if (marquee_) {
            // At width 320 and Max 100, Value 1 gives x = -195, 50 gives 59 and 100 gives 318, so
            // the block crosses the whole bar.
            const int x = RedondearPar(double(ancho + kAnchoMarquee) / max_ * value_ - 2 - kAnchoMarquee);
            if (marqueePng_->Handle())
                marqueePng_->Render(&p, x, 0, 0, 0, 0, 0, 0, 0, 100, true, true, nullptr, -1, 0.0f, 0.0f, false);
            // The block can cover the frame's edge columns, so they are painted again over it.
            if (!back_.isNull()) {
                p.drawImage(QRect(0, 0, 1, kAlto), back_, QRect(0, 0, 1, kAlto));
                p.drawImage(QRect(ancho - 1, 0, 1, kAlto), back_, QRect(3, 0, 1, kAlto));
            }
        } else {
            // A Value left above a lowered Max fills the trough, not the frame.
            const int relleno = std::min(RedondearPar(double(ancho) / max_ * value_ - 2), ancho - 2);
            // At width 320, Value 50 of 100 fills 158 pixels from x 1; rows 0 and 17 stay free for
            // the frame.
            if (relleno > 0 && !chunk_.isNull()) p.drawImage(QRect(1, 1, relleno, 16), chunk_, QRect(0, 0, 50, 16));
            DibujarFlash(p);
        }
    }
    p.end();
    update();
}

void ProgressBar::Tick() {
    if (max_ == 0 || flash_ >= 32758) return;
    // Set only here, so a redraw between ticks uses the last tick's limit. Width 320 and Value 50
    // of 100 give 159.
    finRelleno_ = std::min(RedondearPar(double(width()) / max_ * value_ - 1), width() - 1);
    flash_ += 10;
    DibujarBarra();
    if (!superficie_.isNull()) {
        QPainter p(&superficie_);
        DibujarFlash(p);
    }
    update();
    // Restarting at -861 makes a pause: 74 steps of 30 ms, about 2.2 seconds, pass before the
    // 123-pixel highlight shows again.
    if (flash_ > finRelleno_) flash_ = -861;
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!superficie_.isNull()) p.drawImage(0, 0, superficie_);
}

void ProgressBar::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    DibujarBarra();
}

}  // namespace telarin

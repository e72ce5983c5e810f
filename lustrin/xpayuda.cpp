/*
 * Draws a help icon and passes mouse activity to the host as signals. The outer control handles
 * presses, moves and releases that begin on its margin and works out Click from them, while an
 * inner child covers the icon and sends its press and double click through the outer control's
 * signals. The flag pulsado_ carries a left press to its release, so a click must begin on the
 * margin but may end anywhere within the control.
 */
#include "lustrin/xpayuda.h"

#include "lustrin/entrada.h"
#include "lustrin/medidas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lustrin {

// The icon as a child of its own: a press on it reaches the host with the icon's
// own coordinates, a double click on it is the control's DblClick, and a click,
// move or release over it raises nothing.
class XPAyuda::Imagen : public QWidget {
public:
    explicit Imagen(XPAyuda* dueño) : QWidget(dueño), dueño_(dueño) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(rect(), XPAyuda::Icono());
    }
    void mousePressEvent(QMouseEvent* e) override {
        auto [b, s, x, y] = ArgumentosRatón(e);
        emit dueño_->MouseDown(b, s, x, y);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { emit dueño_->DblClick(); }
    // QWidget's own move and release handlers ignore the event, which passes it to the parent;
    // these empty bodies stop it here, so the control emits no MouseMove or MouseUp for it.
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    XPAyuda* dueño_;
};

XPAyuda::XPAyuda(QWidget* padre) : QWidget(padre), imagen_(new Imagen(this)) {
    const int lado = TwipsAPíxeles(730);
    setFixedSize(lado, lado);
    imagen_->setGeometry(ZonaIcono());
}

QRect XPAyuda::ZonaIcono() const {
    // The icon is centred: in twips, 125 of margin, 480 of icon and 125 again make up the 730 of
    // the control.
    return QRect(TwipsAPíxeles(125), TwipsAPíxeles(125), TwipsAPíxeles(480), TwipsAPíxeles(480));
}

QImage XPAyuda::Icono() {
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disco(QPointF(12, 10), 20);
    disco.setColorAt(0, QColor(90, 150, 235));
    disco.setColorAt(1, QColor(20, 70, 170));
    p.setPen(QPen(QColor(15, 50, 120), 1));
    p.setBrush(disco);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    // The question mark: a hook and a dot, in white.
    QPen trazo(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trazo);
    p.setBrush(Qt::NoBrush);
    QPainterPath gancho;
    gancho.moveTo(11.5, 12);
    gancho.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 11.5);
    gancho.cubicTo(20.5, 15, 16, 15.5, 16, 19.5);
    p.drawPath(gancho);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 24.5), 2.1, 2.1);
    // Painting has to end before the image is returned, as the painter is still in scope here.
    p.end();
    return img;
}

void XPAyuda::LeerPropiedades(const ConjuntoPropiedades& p) { setEnabled(p.Leer(QStringLiteral("Enabled"), true)); }

void XPAyuda::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    imagen_->setGeometry(ZonaIcono());
}

void XPAyuda::mousePressEvent(QMouseEvent* e) {
    pulsado_ = e->button() == Qt::LeftButton;
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseDown(b, s, x, y);
}

void XPAyuda::mouseMoveEvent(QMouseEvent* e) {
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseMove(b, s, x, y);
}

void XPAyuda::mouseReleaseEvent(QMouseEvent* e) {
    auto [b, s, x, y] = ArgumentosRatón(e);
    emit MouseUp(b, s, x, y);
    // Worked out after MouseUp has gone out; pulsado_ is cleared before Click, so a Click handler
    // finds no press pending.
    const bool clic = pulsado_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pulsado_ = false;
    if (clic) emit Click();
}

}  // namespace lustrin

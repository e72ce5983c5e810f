/*
 * Shows a picture at one widget pixel per picture pixel inside a scroll area, so the rectangle
 * dragged on the canvas serves directly as the part to copy. The canvas keeps the picture and the
 * two corners of the drag; the dialog keeps the lock and the result and runs the menu commands.
 * Preparar has to come before each showing, because it resets the result and sets the lock that
 * the commands check.
 */
#include "telarin/imagenes_bd/frm_zoom.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace telarin {

// Qt does not erase an opaque widget before painting, so paintEvent has to fill the whole area
// itself.
LienzoZoom::LienzoZoom(QWidget* padre) : QWidget(padre) { setAttribute(Qt::WA_OpaquePaintEvent); }

void LienzoZoom::FijarImagen(const QImage& imagen) {
    imagen_ = imagen;
    // The corners are pixels of the previous picture, so they are dropped along with any drag in
    // progress.
    presión_ = actual_ = QPoint();
    arrastrando_ = false;
    setFixedSize(imagen_.isNull() ? QSize(1, 1) : imagen_.size());
    update();
}

QRect LienzoZoom::Selección() const {
    // A drag along one axis only has no area and counts as no selection. The far corner is left
    // out: from (10,10) to (30,25) the result is 20 x 15 pixels.
    if (presión_.x() == actual_.x() || presión_.y() == actual_.y()) return {};
    // Either drag direction selects the same part.
    return QRect(QPoint(std::min(presión_.x(), actual_.x()), std::min(presión_.y(), actual_.y())),
                 QPoint(std::max(presión_.x(), actual_.x()) - 1, std::max(presión_.y(), actual_.y()) - 1));
}

QPoint LienzoZoom::Recortar(QPoint p) const {
    // During a drag the mouse reports positions outside the canvas too: on a width of 100, x = 130
    // becomes 99 and x = -5 becomes 0. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    return QPoint(std::clamp(p.x(), 0, std::max(0, width() - 1)), std::clamp(p.y(), 0, std::max(0, height() - 1)));
}

void LienzoZoom::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!imagen_.isNull()) p.drawImage(0, 0, imagen_);
    if (presión_ != actual_) {
        // Dashed outline in black with a white line under it, so that it shows on
        // any picture.
        const QRect r = QRect(presión_, actual_).normalized();
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(r);
        p.setPen(QPen(Qt::black, 1, Qt::DashDotDotLine));
        p.drawRect(r);
    }
}

void LienzoZoom::mousePressEvent(QMouseEvent* e) {
    // The right button leaves the corners alone, so the menu acts on the selection already drawn.
    if (e->button() == Qt::RightButton) {
        emit MenuPedido(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    presión_ = Recortar(e->position().toPoint());
    actual_ = presión_;
    arrastrando_ = true;
    update();
}

void LienzoZoom::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastrando_) return;
    actual_ = Recortar(e->position().toPoint());
    update();
}

void LienzoZoom::mouseReleaseEvent(QMouseEvent* e) {
    if (!arrastrando_ || e->button() != Qt::LeftButton) return;
    arrastrando_ = false;
    actual_ = Recortar(e->position().toPoint());
    if (actual_ == presión_) presión_ = actual_ = QPoint();  // a click is no selection
    update();
}

FrmZoom::FrmZoom(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Zoom"));
    setStyleSheet(QStringLiteral("FrmZoom { background: white; }"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    desplazamiento_ = new QScrollArea(this);
    desplazamiento_->setFrameShape(QFrame::NoFrame);
    desplazamiento_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    desplazamiento_->setBackgroundRole(QPalette::Base);
    lienzo_ = new LienzoZoom;
    // The scroll area takes ownership of the canvas, which is why it was created without a parent.
    desplazamiento_->setWidget(lienzo_);
    capa->addWidget(desplazamiento_);
    menú_ = new QMenu(QStringLiteral("Edicion"), this);
    menú_->addAction(QStringLiteral("Copiar"), this, &FrmZoom::CopiarSelección);
    menú_->addAction(QStringLiteral("Cortar"), this, &FrmZoom::CortarSelección);
    menú_->addAction(QStringLiteral("Pegar"), this, &FrmZoom::PegarImagen);
    connect(lienzo_, &LienzoZoom::MenuPedido, this, [this](QPoint g) {
        // The actions are found by position, so the indexes must follow the order in which they
        // were added above.
        const QList<QAction*> a = menú_->actions();
        const bool hay = !lienzo_->Selección().isEmpty();
        a[0]->setEnabled(hay);
        a[1]->setEnabled(hay && bloqueo_ == 0);
        a[2]->setEnabled(bloqueo_ == 0);
        menú_->popup(g);
    });
}

void FrmZoom::Preparar(const QImage& Foto, int Locked) {
    resultado_ = 0;
    bloqueo_ = Locked;
    lienzo_->FijarImagen(Foto);
    // The window fits the picture, up to the screen.
    QSize tamaño = Foto.size() + QSize(24, 24);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect pantalla = s->availableGeometry();
        if (tamaño.width() > pantalla.width()) tamaño.setWidth(pantalla.width());
        if (tamaño.height() > pantalla.height()) tamaño.setHeight(pantalla.height() - 20);
        // A 3000 x 2000 picture on a free area of 1920 x 1040 gives a window of 1920 x 1020; a
        // tiny one still gets 160 x 120. The move comes after the resize because rect() must
        // already have the new size.
        resize(tamaño.expandedTo(QSize(160, 120)));
        move(pantalla.center() - rect().center());
    } else {
        resize(tamaño);
    }
}

int FrmZoom::MostrarImagen(const QImage& Foto, int Locked) {
    Preparar(Foto, Locked);
    exec();
    return resultado_;
}

void FrmZoom::PegarImagen() {
    if (bloqueo_ != 0) return;
    const QImage i = QApplication::clipboard()->image();
    if (i.isNull()) return;
    lienzo_->FijarImagen(i);
    resultado_ = 1;
}

void FrmZoom::CopiarSelección() {
    const QRect s = lienzo_->Selección();
    if (s.isEmpty() || lienzo_->Imagen().isNull()) return;
    QApplication::clipboard()->setImage(lienzo_->Imagen().copy(s));
}

void FrmZoom::CortarSelección() {
    if (bloqueo_ != 0 || lienzo_->Selección().isEmpty()) return;
    // The crop travels through the clipboard: the selection is put there and then taken back as
    // the new picture. The clipboard therefore ends up holding what the window shows, which a
    // result of 1 tells the caller to paste.
    CopiarSelección();
    PegarImagen();
}

QRect FrmZoom::Selección() const { return lienzo_->Selección(); }
const QImage& FrmZoom::Imagen() const { return lienzo_->Imagen(); }
QWidget* FrmZoom::Lienzo() const { return lienzo_; }

}  // namespace telarin

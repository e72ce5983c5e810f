/*
 * Base of the program's dialogs: converts between twips and pixels, paints the frame shape and the
 * bar's icons, and gives derived forms builders for their title bar, frame and text boxes. A
 * form's size is best set before CrearBarrT, which takes the current width, though resizeEvent
 * adjusts the bar afterwards. Bar clicks travel as a button index to the virtual Operación, where
 * the derived form acts on them. CrearTxt appends to Txt, so creation order fixes the indices that
 * the load and save routines walk through.
 */
#include "baseria/formularios/sub_formulario.h"

#include "lustrin/propiedades.h"
#include "telarin/barras/barrt.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace baseria {

int PxX(double twips) { return telarin::TwipsAPíxelesX(twips); }
int PxY(double twips) { return telarin::TwipsAPíxelesY(twips); }
// The inverse direction multiplies by the size of one pixel: if a pixel measures 15 twips, 20
// pixels read as 300.
double TwX(int píxeles) { return píxeles * telarin::TwipsPorPíxelX(); }
double TwY(int píxeles) { return píxeles * telarin::TwipsPorPíxelY(); }

void UbicarTwips(QWidget* w, double x, double y, double ancho, double alto) {
    // Sizes are held at 0 or more, while a negative position is passed on as it is.
    w->setGeometry(PxX(x), PxY(y), std::max(0, PxX(ancho)), std::max(0, PxY(alto)));
}

// ---------------------------------------------------------------- frame

FormaMarco::FormaMarco(QWidget* padre) : QWidget(padre) {
    // Mouse events go to whatever lies beneath, so the frame's large empty interior does not
    // swallow clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt paints no background here, which leaves the form visible inside the border.
    setAttribute(Qt::WA_NoSystemBackground);
}

void FormaMarco::setBorderWidth(int píxeles) {
    // Zero and negative widths both end as 0, for which paintEvent draws nothing.
    ancho_ = std::max(0, píxeles);
    update();
}

void FormaMarco::setBorderColor(const QColor& color) {
    color_ = color;
    update();
}

void FormaMarco::paintEvent(QPaintEvent*) {
    if (ancho_ <= 0) return;
    QPainter p(this);
    QPen lápiz(color_, ancho_);
    lápiz.setJoinStyle(Qt::MiterJoin);
    p.setPen(lápiz);
    // A pen is centred on its line, so the rectangle is inset by half the width. At width 2 in a
    // 100 x 50 widget it starts at (1, 1) and measures 98 x 48, keeping the stroke inside.
    const double m = ancho_ / 2.0;
    p.drawRect(QRectF(m, m, width() - ancho_, height() - ancho_));
}

// ---------------------------------------------------------------- bar pictures

QImage ImagenIconoBarra(IconoBarra icono) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen lápiz(QColor(0x30, 0x30, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(lápiz);
    switch (icono) {
    case IconoBarra::Salir:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case IconoBarra::Grabar:
        lápiz.setColor(QColor(0x1B, 0x7A, 0x2E));
        // The painter keeps its own copy of the pen; a change to lápiz takes effect when it is set
        // again.
        p.setPen(lápiz);
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case IconoBarra::Agregar:
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case IconoBarra::Borrar:
        lápiz.setColor(QColor(0xB0, 0x20, 0x20));
        p.setPen(lápiz);
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case IconoBarra::Buscar:
        p.drawEllipse(QPointF(6.5, 6.5), 3.5, 3.5);
        p.drawLine(QPointF(9, 9), QPointF(13, 13));
        break;
    case IconoBarra::Funciones:  // three lines: a menu
        for (double y : {4.0, 8.0, 12.0}) p.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    case IconoBarra::Precio: {  // a dollar sign
        QFont f = p.font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x1B, 0x7A, 0x2E));
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("$"));
        break;
    }
    case IconoBarra::Serial:  // a bar code
        lápiz.setWidthF(1.2);
        p.setPen(lápiz);
        for (double x : {3.0, 5.0, 6.5, 9.0, 10.5, 13.0}) p.drawLine(QPointF(x, 3), QPointF(x, 13));
        break;
    case IconoBarra::Anular:  // a crossed circle
        lápiz.setColor(QColor(0xB0, 0x20, 0x20));
        p.setPen(lápiz);
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
        break;
    case IconoBarra::Minimizar:
        p.drawLine(QPointF(3, 12), QPointF(13, 12));
        break;
    case IconoBarra::Imprimir:  // a printer: paper above a body
        lápiz.setWidthF(1.6);
        p.setPen(lápiz);
        p.drawRect(QRectF(5, 2.5, 6, 4));
        p.drawRect(QRectF(2.5, 6.5, 11, 5));
        p.drawRect(QRectF(5, 10, 6, 4));
        break;
    case IconoBarra::Producto:  // a price tag with its hole
        lápiz.setWidthF(1.6);
        p.setPen(lápiz);
        p.drawPolygon(QPolygonF({QPointF(2.5, 8), QPointF(8, 2.5), QPointF(13.5, 2.5), QPointF(13.5, 8),
                                 QPointF(8, 13.5)}));
        p.drawEllipse(QPointF(10.8, 5.2), 1.1, 1.1);
        break;
    case IconoBarra::Domiciliario:  // a person: head and shoulders
        lápiz.setWidthF(1.6);
        p.setPen(lápiz);
        p.drawEllipse(QPointF(8, 5), 2.6, 2.6);
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is a half turn. It runs from the
        // right end over the top at y = 9 to the left, forming the shoulders.
        p.drawArc(QRectF(3, 9, 10, 9), 0, 180 * 16);
        break;
    case IconoBarra::BorrarDetalle:  // a row of text struck out in red
        lápiz.setWidthF(1.2);
        p.setPen(lápiz);
        p.drawRect(QRectF(2.5, 5, 11, 6));
        lápiz.setColor(QColor(0xB0, 0x20, 0x20));
        lápiz.setWidthF(2.0);
        p.setPen(lápiz);
        p.drawLine(QPointF(1.5, 13), QPointF(14.5, 3));
        break;
    }
    return img;
}

// ---------------------------------------------------------------- form

SubFormulario::SubFormulario(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setAutoFillBackground(true);
    FijarFondo(Qt::white);
}

void SubFormulario::FijarTamañoTwips(double ancho, double alto) { resize(PxX(ancho), PxY(alto)); }

void SubFormulario::FijarFondo(const QColor& color) {
    // Starts from the current palette to keep its other colours. Child widgets without a Window
    // colour of their own inherit this one.
    QPalette pl = palette();
    pl.setColor(QPalette::Window, color);
    setPalette(pl);
}

void SubFormulario::CrearBarrT(const QString& título, const QString& propiedadesBotones,
                               const std::vector<IconoBarra>& iconos) {
    BarrT = new telarin::BarrT(this);
    BarrT->setObjectName(QStringLiteral("BarrT"));
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), título);
    p.Escribir(QStringLiteral("CantidadBotones"), int(iconos.size()));
    p.Escribir(QStringLiteral("PropiedadesBotones"), propiedadesBotones);
    // Icons pair with buttons by position: iconos[1] is written as BotonIcon1. The size of iconos
    // is also the number of buttons, so propiedadesBotones has to describe the same buttons in the
    // same order.
    for (std::size_t i = 0; i < iconos.size(); ++i)
        p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
    BarrT->LeerPropiedades(p);
    BarrT->setGeometry(0, 0, width(), BarrT->height());
    // The virtual call reaches the derived form's override. Using the form as context ends the
    // connection when the form is destroyed.
    QObject::connect(BarrT, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });
}

void SubFormulario::CrearMarco() {
    Marco = new FormaMarco(this);
    Marco->setObjectName(QStringLiteral("Marco"));
    // A new child is stacked above its siblings; lowering it keeps controls created earlier
    // visible.
    Marco->lower();
}

telarin::TextBox* SubFormulario::CrearTxt(const QString& dataField, double x, double y, double ancho, double alto,
                                          QWidget* padre) {
    auto* t = new telarin::TextBox(padre ? padre : this);
    // Named before the box is appended, so the number equals its index: the first is Txt0 and sits
    // at Txt[0].
    t->setObjectName(QStringLiteral("Txt%1").arg(Txt.size()));
    t->setDataField(dataField);
    // The position is relative to the box's parent, which is the panel when padre is given.
    UbicarTwips(t, x, y, ancho, alto);
    Txt.push_back(t);
    return t;
}

// Can run before CrearBarrT, when a form is sized first, hence the null test on the bar.
void SubFormulario::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The title bar is docked at the top: it follows the form's width.
    if (BarrT) BarrT->setGeometry(0, 0, width(), BarrT->height());
}

void SubFormulario::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // A borderless form draws its own thin edge.
    QPainter p(this);
    p.setPen(QColor(0x90, 0x90, 0x90));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is reduced by 1: on
    // a 300 x 200 form the right edge falls on column 299, the last visible one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace baseria

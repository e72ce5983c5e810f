/*
 * Draws the text with two overlaid labels, one for the normal look and one for the hover look, and
 * shows one at a time. Mouse moves, whether on the control or caught by the event filter on the
 * labels, start the hover through EmpezarHover; a timer then polls the pointer through TickHover
 * and ends it. The setters keep both labels alike in text and font, while AplicarEstilo colours
 * them for the current look. Properties are loaded without going through the setters, so loading
 * emits no change signals.
 */
#include "telarin/menu/link_label.h"

#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/temas/tema.h"

#include <QLabel>
#include <QMouseEvent>

namespace telarin {

using namespace barras;

LinkLabel::LinkLabel(QWidget* padre) : QWidget(padre) {
    // Without tracking, moves arrive only while a button is held down and the hover would not
    // start. The labels need it as well, since they lie over the control.
    setMouseTracking(true);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* l = new QLabel(QStringLiteral("Link"), this);
        QFont f = lustrin::Fuente(QStringLiteral("Arial"), 8.25, true);
        f.setUnderline(true);
        l->setFont(f);
        l->setAutoFillBackground(false);
        l->setMouseTracking(true);
        // The labels receive the mouse events on the text, so the control sees them only through
        // this filter.
        l->installEventFilter(this);
        l->adjustSize();
        l->move(0, 0);
        textos_[i] = l;
    }
    // Must follow the loop, because ColorTexto uses the labels stored in textos_.
    ColorTexto(1, lustrin::ColorQt(lustrin::SistemaResaltado));
    textos_[1]->hide();
    temporizador_.setInterval(IntervaloTics(100));
    connect(&temporizador_, &QTimer::timeout, this, &LinkLabel::TickHover);
    resize(PxX(3855), PxY(480));
    setCursor(Qt::PointingHandCursor);
}

QString LinkLabel::Caption() const { return textos_[0]->text(); }

void LinkLabel::setCaption(const QString& v) {
    for (QLabel* l : textos_) {
        // Both labels get the text and are resized to it, as no layout does that and the two must
        // cover the same place.
        l->setText(v);
        l->adjustSize();
    }
    emit PropiedadCambiada(QStringLiteral("Caption"));
}

void LinkLabel::setBackStyle(int v) {
    backStyle_ = v;
    // The labels never fill their own background, so this alone decides whether the container
    // shows through behind the text.
    setAutoFillBackground(v == 1);
    emit PropiedadCambiada(QStringLiteral("BackStyle"));
}

double LinkLabel::FontSize() const { return textos_[0]->font().pointSizeF(); }

void LinkLabel::setFontSize(double v) {
    for (QLabel* l : textos_) {
        QFont f = l->font();
        f.setPointSizeF(v);
        l->setFont(f);
        l->adjustSize();
    }
    emit PropiedadCambiada(QStringLiteral("FontSize"));
}

bool LinkLabel::FontUnderline() const { return textos_[0]->font().underline(); }

void LinkLabel::setFontUnderline(bool v) {
    for (QLabel* l : textos_) {
        QFont f = l->font();
        f.setUnderline(v);
        l->setFont(f);
    }
    emit PropiedadCambiada(QStringLiteral("FontUnderline"));
}

// The look decides the underline: Link sets it and the other looks remove it, replacing an earlier
// setFontUnderline. To combine a look with a different underline, set the look first.
void LinkLabel::setEstilo(int v) {
    estilo_ = v;
    emit PropiedadCambiada(QStringLiteral("Estilo"));
    for (QLabel* l : textos_) {
        QFont f = l->font();
        f.setUnderline(v == Link);
        l->setFont(f);
    }
    AplicarEstilo();
}

void LinkLabel::ColorTexto(int i, const QColor& c) {
    QPalette pl = textos_[std::size_t(i)]->palette();
    pl.setColor(QPalette::WindowText, c);
    textos_[std::size_t(i)]->setPalette(pl);
}

// Without a parent the control's own window colour is used.
QColor LinkLabel::FondoContenedor() const {
    const QWidget* p = parentWidget();
    return (p ? p : this)->palette().color(QPalette::Window);
}

void LinkLabel::AplicarEstilo() {
    // Looks up a theme colour for one of the labels and passes that label's present text colour
    // along with the key.
    auto tema = [this](const char16_t* clave, int texto) {
        const lustrin::ColorOle actual = lustrin::DesdeQColor(textos_[std::size_t(texto)]->palette().color(QPalette::WindowText));
        return lustrin::ColorQt(LeerColorTema(QString::fromUtf16(clave), actual));
    };
    QPalette pl = palette();
    switch (estilo_) {
    case Link: {
        const lustrin::ColorOle fondo = lustrin::DesdeQColor(pl.color(QPalette::Window));
        // Only Link takes its background from the theme; the other looks copy the container's.
        pl.setColor(QPalette::Window, lustrin::ColorQt(LeerColorTema(QStringLiteral("Fondo"), fondo)));
        setPalette(pl);
        ColorTexto(0, tema(u"ColorLetraTítulos", 0));
        ColorTexto(1, tema(u"ColorLetraLink", 1));
        setCursor(Qt::PointingHandCursor);
        break;
    }
    case Label:
    case Titulo:
    case TituloColumnas:
    case Personalizado: {
        pl.setColor(QPalette::Window, FondoContenedor());
        setPalette(pl);
        // Titulo and Personalizado share the title colour. The hover label is left alone here,
        // because only Link ever shows it.
        const char16_t* clave = estilo_ == Label ? u"EtiquetasCampos"
                                : estilo_ == TituloColumnas ? u"LetraTitulosGrid"
                                                            : u"ColorLetraTítulos";
        ColorTexto(0, tema(clave, 0));
        if (estilo_ == Label) unsetCursor();
        break;
    }
    default: break;
    }
}

void LinkLabel::EmpezarHover() {
    if (estilo_ != Link) return;
    // Starting a running timer restarts its interval, so the pointer is checked only once it has
    // stopped moving for one interval.
    temporizador_.start();
    textos_[0]->hide();
    textos_[1]->show();
    textos_[1]->raise();
}

// The whole control counts as inside, not just the text, and while the pointer stays there the
// timer keeps running. The look is not tested, so a hover begun under Link still ends if the look
// changes meanwhile.
void LinkLabel::TickHover() {
    const QPoint cursor = PosiciónCursor();
    if (rect().contains(mapFromGlobal(cursor))) return;
    textos_[1]->hide();
    textos_[0]->show();
    textos_[0]->raise();
    temporizador_.stop();
}

void LinkLabel::mouseMoveEvent(QMouseEvent*) { EmpezarHover(); }

bool LinkLabel::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == textos_[0] || objeto == textos_[1]) {
        if (evento->type() == QEvent::MouseMove) {
            EmpezarHover();
        } else if (evento->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            // With the control's corner at 100, 200 on the screen and a height of 32, Click
            // carries 100 and 232. A release beside the text raises no Click, as only the labels
            // are filtered.
            const QPoint origen = mapToGlobal(QPoint(0, 0));
            emit Click(origen.x(), origen.y() + height());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void LinkLabel::resizeEvent(QResizeEvent*) {
    for (QLabel* l : textos_) l->move(0, 0);
}

void LinkLabel::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    const QString caption = p.Leer(QStringLiteral("Caption"), QStringLiteral("Link"));
    for (QLabel* l : textos_) l->setText(caption);
    backStyle_ = p.Leer(QStringLiteral("BackStyle"), 1);
    setAutoFillBackground(backStyle_ == 1);
    // The stored size and underline go to the normal text only.
    QFont f = textos_[0]->font();
    f.setPointSizeF(p.Leer(QStringLiteral("FontSize"), 8.0));
    f.setUnderline(p.Leer(QStringLiteral("FontUnderline"), false));
    textos_[0]->setFont(f);
    // Assigned directly instead of through setEstilo, which would overwrite the underline just
    // read.
    estilo_ = p.Leer(QStringLiteral("Estilo"), 0);
    for (QLabel* l : textos_) l->adjustSize();
    AplicarEstilo();
}

void LinkLabel::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    // A value equal to its default is removed from the set rather than stored, so an old entry
    // does not survive a return to the default.
    auto escribir = [&p](const QString& nombre, const QVariant& valor, const QVariant& defecto) {
        if (valor != defecto) p.Escribir(nombre, valor);
        else p.Quitar(nombre);
    };
    escribir(QStringLiteral("Caption"), Caption(), QStringLiteral("Link"));
    escribir(QStringLiteral("BackStyle"), backStyle_, 1);
    // The default given here is 0, so a real size such as 8.25 is stored.
    escribir(QStringLiteral("FontSize"), FontSize(), 0.0);
    escribir(QStringLiteral("FontUnderline"), FontUnderline(), false);
    escribir(QStringLiteral("Estilo"), estilo_, 0);
}

}  // namespace telarin

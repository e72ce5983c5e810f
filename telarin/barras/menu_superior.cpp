/*
 * Draws a frame and lays out a host panel with a draggable border, a row of section buttons or a
 * column of step buttons. The first button always exists and serves as the model: a button layout
 * deletes the others and builds them again from the button list. Loading, resizing and setters
 * such as setEstilo lead to OrganizarMarco, which computes the frame in twips and places the
 * border and the buttons. botones_ and banderas_ run in parallel by index, and actual_ names the
 * current button. Clicks and ActivarMenu meet in ClicBotón, which swaps the colour schemes and
 * emits Click.
 */
#include "telarin/barras/menu_superior.h"

#include "lustrin/fuentes.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/barras/propiedades_botones.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

namespace telarin {

using namespace barras;

namespace {
constexpr lustrin::ColorOle kColorDiseño = 0x00E0E0E0;
constexpr lustrin::ColorOle kColorMarco = 0x00C0C0C0;
constexpr lustrin::ColorOle kBordeClaro = 0x00F0F0F0;
constexpr lustrin::ColorOle kSistemaFondoBarra = 0x80000001;
constexpr lustrin::ColorOle kSistemaTextoResaltado = 0x8000000E;

lustrin::ColorOle Tema(const char16_t* clave, lustrin::ColorOle defecto) {
    return LeerColorTema(QString::fromUtf16(clave), defecto);
}

// The current button is drawn in the first button's own colours, the others in
// the strip's. When those are one colour (the strip's default colours, without a
// theme that gives the active ones) the current step would look like the rest:
// it takes the selection colours instead. Active colours that differ are kept.
void DistinguirActual(Boton2014* b0, lustrin::ColorOle colorMenú) {
    // Both colours are resolved first, because a system colour code and a plain colour can differ
    // as numbers and still look the same.
    if (Boton2014::ResolveColor(b0->BackColor()) != Boton2014::ResolveColor(colorMenú)) return;
    b0->setBackColor(lustrin::SistemaResaltado);
    b0->setForeColor(kSistemaTextoResaltado);
    b0->setForeOver(kSistemaTextoResaltado);
}
}  // namespace

MenuSuperior::MenuSuperior(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    setAutoFillBackground(true);
    lblBorde_ = new QLabel(this);
    lblBorde_->setAutoFillBackground(true);
    lblBorde_->setCursor(Qt::SizeHorCursor);
    lblBorde_->installEventFilter(this);
    lblBorde_->hide();
    Ubicar(lblBorde_, 2000, 0, 45, 3270);

    auto* b0 = new Boton2014(this);
    b0->setButtonType(Boton2014::Personalizado);
    b0->setColorScheme(Boton2014::UseContainer);
    b0->setCaption(QStringLiteral("Prueba"));
    b0->setBackColor(14215660);
    b0->setMaskColor(kColorMarco);
    b0->setUseMaskColor(true);
    b0->setShowFocusRect(false);
    b0->setAyudasContador(60);
    Ubicar(b0, 120, 240, 1335, 330);
    b0->hide();
    // The first button and its flag go in together and are not removed later, so botones_[0] can
    // be used without a check. This must come before FijarColorMenú, which walks the list.
    botones_.push_back(b0);
    banderas_.push_back(QString());
    connect(b0, &Boton2014::Click, this, [this] { ClicBotón(0); });

    FijarColorMenú(Tema(u"Fondo", kColorDiseño));
    b0->setBackColor(colorMenú_);
    bool ok = false;
    double tamaño = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).trimmed().toDouble(&ok);
    // A size that is missing, not a number, zero or negative falls back to 8, so the font always
    // gets a positive size.
    if (!ok || tamaño <= 0) tamaño = 8;
    b0->setFont(lustrin::Fuente(LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial")), tamaño, true));
    FijarColorBorde(kBordeClaro);
    resize(PxX(3030), PxY(3270));
}

// ---------------------------------------------------------------- properties

void MenuSuperior::setSeparadorIzquierdo(double v) {
    marco_.setWidth(v);
    OrganizarMarco();
}

void MenuSuperior::setAjustarParent(unsigned char v) {
    ajustarParent_ = v;
    OrganizarMarco();
}

void MenuSuperior::setMargenRight(double v) {
    margenRight_ = v;
    // Only the border's width follows at once. No layout runs here, so whatever else depends on
    // the margin waits for the next OrganizarMarco.
    FijarAncho(lblBorde_, Ancho(this) - (30 + v));
}

void MenuSuperior::setMargenLeft(double v) {
    margenLeft_ = v;
    OrganizarMarco();
}

void MenuSuperior::setMargenSuperior(double v) {
    margenSuperior_ = v;
    OrganizarMarco();
}

void MenuSuperior::setEspacioVertical(double v) {
    espacioVertical_ = v;
    emit PropiedadCambiada(QStringLiteral("EspacioVertical"));
    OrganizarMarco();
}

void MenuSuperior::setActivarSeparador(unsigned char v) {
    activarSeparador_ = v;
    OrganizarMarco();
}

void MenuSuperior::setEstilo(int v) {
    estilo_ = v;
    // The alignment is set on the first button before the layout, since the other buttons are
    // copied from it.
    botones_[0]->setAlineaciónTexto(v == Wizar ? 1 : 0);
    OrganizarMarco();
}

void MenuSuperior::setPropiedadesBotones(const QString& v) {
    propiedadesBotones_ = v;
    emit PropiedadCambiada(QStringLiteral("PropiedadesBotones"));
    OrganizarMarco();
}

void MenuSuperior::setHeightBotónMenú(double v) {
    heightBotónMenú_ = v;
    emit PropiedadCambiada(QStringLiteral("HeightBotónMenú"));
    OrganizarMarco();
}

// ---------------------------------------------------------------- methods

Boton2014* MenuSuperior::Botón(int i) const {
    // The one range check of the class: Bandera, ActivarMenu and MostraOcultarBoton call Botón
    // first just for this throw, then index the vectors directly.
    if (i < 0 || i >= int(botones_.size())) throw std::out_of_range("MenuSuperior: no existe el botón");
    return botones_[std::size_t(i)];
}

QString MenuSuperior::Bandera(int i) const {
    Botón(i);
    return banderas_[std::size_t(i)];
}

void MenuSuperior::ActivarMenu(int Index) {
    Botón(Index);
    ClicBotón(Index);
}

void MenuSuperior::ClicBotón(int k) {
    if (k == actual_) return;
    const int anterior = actual_;
    // actual_ can lie past the end, because a rebuild from a shorter list does not change it: with
    // actual_ 4 and three buttons left there is no old button to repaint.
    if (anterior >= 0 && anterior < int(botones_.size())) botones_[std::size_t(anterior)]->setColorScheme(Boton2014::UseContainer);
    botones_[std::size_t(k)]->setColorScheme(Boton2014::Custom);
    // During the event the current button is still the previous one.
    emit Click(k, anterior, botones_[std::size_t(k)]->Caption());
    // Set only after the event, so a handler that asks ÍndiceActual or TítuloActual still gets the
    // button being left, in line with the signal's second argument.
    actual_ = k;
}

void MenuSuperior::Bloquear(unsigned char SwLocked) {
    for (Boton2014* b : botones_) b->setEnabled(SwLocked != 0);
}

void MenuSuperior::MostraOcultarBoton(int Index, int Visible) {
    Botón(Index);
    banderas_[std::size_t(Index)] = QString::number(Visible);
    // Stacking restarts from the column's top and skips hidden buttons, so no hole is left. With
    // height 300 and spacing 60 the tops are 200, 560 and 920; hiding the second button moves the
    // third up to 560.
    double arriba = 200;
    for (std::size_t i = 0; i < botones_.size(); ++i) {
        Boton2014* b = botones_[i];
        if (NúmeroBandera(banderas_[i]) == 1) {
            FijarArriba(b, arriba);
            b->show();
            // The next top is read back from the placed widget, so it starts from the position in
            // whole pixels and rounding does not add up down the column.
            arriba = Arriba(b) + Alto(b) + espacioVertical_;
        } else {
            b->hide();
        }
    }
}

QString MenuSuperior::TítuloActual() const { return Botón(actual_)->Caption(); }

// ---------------------------------------------------------------- layout

void MenuSuperior::AjustarAlPadre() {
    if (QWidget* p = parentWidget()) resize(p->size());
}

void MenuSuperior::OrganizarMarco() {
    // The layout resizes this widget, and resizeEvent calls back here. The flag cuts that inner
    // call short; without it the layout would run inside itself and rebuild the buttons twice.
    if (organizando_) return;
    organizando_ = true;
    Boton2014* b0 = botones_[0];
    switch (estilo_) {
    case FondoConMarco: {
        // The strip takes its parent's size before the frame is measured, as the widths and
        // heights below come from the strip itself.
        if (ajustarParent_ == 1) AjustarAlPadre();
        marco_.moveTop(margenSuperior_);
        marco_.moveLeft(margenLeft_);
        if (activarSeparador_ == 1) {
            lblBorde_->show();
            // Leaves room for the border and 30 twips more: a strip of 3030 with a border of 45
            // gives a frame of 2955, and the border then starts where the frame ends. Without the
            // border the right margin takes its place.
            marco_.setWidth(Ancho(this) - (Ancho(lblBorde_) + 30));
            Ubicar(lblBorde_, marco_.left() + marco_.width(), 0, Ancho(lblBorde_), Alto(this));
            lblBorde_->raise();
        } else {
            marco_.setWidth(Ancho(this) - (30 + margenRight_));
            lblBorde_->hide();
        }
        marco_.setHeight(Alto(this) - 20);
        break;
    }
    case EstiloMenuSuperior: {
        marco_.moveTop(10);
        marco_.moveLeft(margenLeft_);
        FijarAlto(b0, heightBotónMenú_);
        FijarArriba(b0, 80);
        // The coloured strip begins right under the buttons. With a button height of 300 that is
        // 80 + 300 = 380, and with no vertical spacing the whole widget becomes 420 high, before
        // rounding to pixels.
        const double arribaBorde = Arriba(b0) + Alto(b0);
        if (ajustarParent_ == 1) AjustarAlPadre();
        else FijarAlto(this, arribaBorde + espacioVertical_ + 40);
        // The height is 20 twips more than what remains below the buttons when the strip sets its
        // own height, so the colour reaches the bottom edge without a gap.
        Ubicar(lblBorde_, 10, arribaBorde, Ancho(this) - (30 + margenRight_), espacioVertical_ + 60);
        marco_.setWidth(Ancho(this));
        // Together with the top of 10 this puts the frame's lower line below the widget, where it
        // is not seen.
        marco_.setHeight(Alto(this) + 10);
        lblBorde_->show();
        // Must precede the building of the row, because the other buttons are copied from the
        // first one.
        DistinguirActual(b0, colorMenú_);
        CrearBotonesFila();
        break;
    }
    case Wizar: {
        marco_.moveTop(10);
        marco_.moveLeft(margenLeft_);
        FijarAlto(b0, heightBotónMenú_);
        FijarArriba(b0, 200);
        lblBorde_->hide();
        marco_.setWidth(Ancho(this) - 20);
        marco_.setHeight(Alto(this) - 20);
        DistinguirActual(b0, colorMenú_);
        CrearBotonesWizar();
        break;
    }
    default: break;
    }
    // From here on resizeEvent may lay out again; until the first layout it does nothing.
    distribuido_ = true;
    organizando_ = false;
    update();
}

// Deletes the buttons after the first at once, from the back so that both vectors stay in step,
// and returns how many the list now asks for. Pointers to those buttons taken from Botón are dead
// after a layout.
int MenuSuperior::QuitarBotonesYContar() {
    while (botones_.size() > 1) {
        delete botones_.back();
        botones_.pop_back();
        banderas_.pop_back();
    }
    return CantidadBotonesLista(propiedadesBotones_);
}

// Has to be called with 0, 1, 2 and so on without gaps after QuitarBotonesYContar: the new button
// is appended, and its place in the vector must equal the `i` its click handler keeps.
Boton2014* MenuSuperior::BotónÍndice(int i) {
    // Only the current button shows the active colours; the first one too, which
    // the list reuses and which is current in a strip just built.
    if (i == 0) {
        botones_[0]->setColorScheme(actual_ == 0 ? Boton2014::Custom : Boton2014::UseContainer);
        return botones_[0];
    }
    Boton2014* b = CopiarBotón(botones_[0], this);
    b->setColorScheme(i == actual_ ? Boton2014::Custom : Boton2014::UseContainer);
    botones_.push_back(b);
    banderas_.push_back(banderas_[0]);
    connect(b, &Boton2014::Click, this, [this, i] { ClicBotón(i); });
    return b;
}

void MenuSuperior::CrearBotonesFila() {
    const int n = QuitarBotonesYContar();
    // An empty list still leaves the first button in the vector; it is hidden, not deleted, since
    // it is the model for the next build.
    if (n < 1) {
        botones_[0]->hide();
        return;
    }
    double izquierda = Izquierda(botones_[0]);
    for (int i = 0; i < n; ++i) {
        Boton2014* b = BotónÍndice(i);
        FijarIzquierda(b, izquierda);
        b->setCaption(TítuloBotónLista(propiedadesBotones_, i));
        FijarAncho(b, AnchoBotónLista(propiedadesBotones_, i));
        b->show();
        // Each button starts at the pixel where the one before ends, so the row has no gaps: a
        // first button at 120 with width 1200 puts the second at 1320.
        izquierda = Izquierda(b) + Ancho(b);
    }
}

void MenuSuperior::CrearBotonesWizar() {
    const int n = QuitarBotonesYContar();
    if (n < 1) {
        botones_[0]->hide();
        return;
    }
    double arriba = 200;
    for (int i = 0; i < n; ++i) {
        Boton2014* b = BotónÍndice(i);
        // The width comes from each button's own list entry, the height from the first button,
        // which OrganizarMarco has set to heightBotónMenú_ beforehand.
        Ubicar(b, 60, arriba, AnchoBotónLista(propiedadesBotones_, i), Alto(botones_[0]));
        b->setCaption(TítuloBotónLista(propiedadesBotones_, i));
        b->show();
        // A freshly built column has all its buttons flagged and visible, which is the state
        // MostraOcultarBoton starts from.
        banderas_[std::size_t(i)] = QStringLiteral("1");
        arriba = Arriba(b) + Alto(b) + espacioVertical_;
    }
}

// ---------------------------------------------------------------- colours

void MenuSuperior::FijarColorMenú(lustrin::ColorOle c) {
    colorMenú_ = c;
    QPalette pl = palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(c));
    setPalette(pl);
    // Buttons with the UseContainer scheme take their look from this widget, so they are told
    // after the palette has changed, not before.
    for (Boton2014* b : botones_) b->CambioAmbiente();
    update();
}

void MenuSuperior::FijarColorLetra(lustrin::ColorOle c) {
    colorLetra_ = c;
    QPalette pl = palette();
    pl.setColor(QPalette::WindowText, lustrin::ColorQt(c));
    pl.setColor(QPalette::ButtonText, lustrin::ColorQt(c));
    setPalette(pl);
    for (Boton2014* b : botones_) b->CambioAmbiente();
}

void MenuSuperior::FijarColorBorde(lustrin::ColorOle c) {
    colorBorde_ = c;
    QPalette pl = lblBorde_->palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(c));
    lblBorde_->setPalette(pl);
}

// ---------------------------------------------------------------- persistence

void MenuSuperior::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    Boton2014* b0 = botones_[0];
    FijarColorMenú(Tema(u"Fondo", colorMenú_));
    FijarColorLetra(Tema(u"ColorLetraMenú", colorMenú_));
    b0->setBackColor(colorMenú_);

    espacioVertical_ = p.Leer(QStringLiteral("EspacioVertical"), 0.0);
    margenSuperior_ = p.Leer(QStringLiteral("MargenSuperior"), 0.0);
    marco_.setWidth(p.Leer(QStringLiteral("SeparadorIzquierdo"), 2000.0));
    ajustarParent_ = static_cast<unsigned char>(p.Leer(QStringLiteral("AjustarParent"), 0));
    margenLeft_ = p.Leer(QStringLiteral("MargenLeft"), 0.0);
    margenRight_ = p.Leer(QStringLiteral("MargenRight"), 0.0);
    estilo_ = p.Leer(QStringLiteral("Estilo"), estilo_);
    b0->setAlineaciónTexto(estilo_ == Wizar ? 1 : 0);
    propiedadesBotones_ = p.Leer(QStringLiteral("PropiedadesBotones"), QString());
    heightBotónMenú_ = p.Leer(QStringLiteral("HeightBotónMenú"), 300.0);
    importarFondo_ = static_cast<unsigned char>(p.Leer(QStringLiteral("ImportarFondo"), 0));
    activarSeparador_ = static_cast<unsigned char>(p.Leer(QStringLiteral("ActivarSeparador"), 0));

    if (estilo_ == EstiloMenuSuperior && importarFondo_ == 0) {
        FijarColorMenú(Tema(u"ColorFondoMenú", colorMenú_));
        FijarColorBorde(Tema(u"FondoTitulosGrid", kSistemaFondoBarra));
        b0->setForeColor(Tema(u"ColorLetraMenúActivo", kSistemaFondoBarra));
        // The current button takes the border's colour, so in the row it runs into the coloured
        // strip below it. colorBorde_ must therefore be set first.
        b0->setBackColor(colorBorde_);
    } else if (estilo_ == EstiloMenuSuperior) {
        FijarColorMenú(Tema(u"FondoTitulosGrid", kSistemaFondoBarra));
        lustrin::ColorOle fondoAnfitrión = kBordeClaro;
        // window() returns the widget itself when it has no parent; then there is no host colour
        // to take and the light default stays.
        if (QWidget* w = window(); w && w != this)
            fondoAnfitrión = lustrin::DesdeQColor(w->palette().color(QPalette::Window));
        FijarColorBorde(fondoAnfitrión);
        FijarColorLetra(Tema(u"ColorLetraMenúActivo", colorMenú_));
        b0->setForeColor(Tema(u"GridForeColor", kSistemaFondoBarra));
        b0->setBackColor(colorBorde_);
    } else if (estilo_ == Wizar) {
        FijarColorMenú(Tema(u"ColorFondoMenú", colorMenú_));
        FijarColorBorde(Tema(u"FondoTitulosGrid", kSistemaFondoBarra));
        b0->setBackColor(colorBorde_);
        b0->setForeColor(Tema(u"ColorLetraMenúActivo", kSistemaFondoBarra));
        b0->setAlineaciónTexto(1);
    } else {
        FijarColorBorde(kBordeClaro);
    }
    // Runs after the colours and the alignment are in place, because the layout copies the first
    // button to make the others.
    OrganizarMarco();
    actual_ = 0;
    b0->setColorScheme(Boton2014::Custom);
}

void MenuSuperior::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    // A value equal to its default is removed instead of written, so the defaults here must match
    // those in LeerPropiedades; otherwise a saved strip would load with another value.
    auto escribir = [&p](const QString& nombre, const QVariant& valor, const QVariant& defecto) {
        if (valor != defecto) p.Escribir(nombre, valor);
        else p.Quitar(nombre);
    };
    escribir(QStringLiteral("EspacioVertical"), espacioVertical_, 0.0);
    escribir(QStringLiteral("MargenSuperior"), margenSuperior_, 0.0);
    escribir(QStringLiteral("SeparadorIzquierdo"), double(float(marco_.width())), 2000.0);
    escribir(QStringLiteral("AjustarParent"), int(ajustarParent_), 0);
    escribir(QStringLiteral("MargenLeft"), margenLeft_, 0.0);
    escribir(QStringLiteral("MargenRight"), margenRight_, 0.0);
    // Written even when it is 0, because reading falls back on the style the object already has
    // and not on a fixed default.
    p.Escribir(QStringLiteral("Estilo"), estilo_);
    escribir(QStringLiteral("PropiedadesBotones"), propiedadesBotones_, QString());
    escribir(QStringLiteral("HeightBotónMenú"), heightBotónMenú_, 300.0);
    escribir(QStringLiteral("ImportarFondo"), int(importarFondo_), 0);
    escribir(QStringLiteral("ActivarSeparador"), int(activarSeparador_), 0);
}

// ---------------------------------------------------------------- events

void MenuSuperior::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(lustrin::ColorQt(kColorMarco));
    // One pixel comes off each side because drawRect with a thin pen covers one pixel more than
    // the given size; the lower bound of 0 guards a frame too small to subtract from.
    p.drawRect(QRect(PxX(marco_.left()), PxY(marco_.top()), std::max(0, PxX(marco_.width()) - 1),
                     std::max(0, PxY(marco_.height()) - 1)));
}

void MenuSuperior::resizeEvent(QResizeEvent*) {
    if (distribuido_) OrganizarMarco();
}

bool MenuSuperior::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != lblBorde_) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress: arrastrando_ = true; return true;
    case QEvent::MouseButtonRelease: arrastrando_ = false; return true;
    case QEvent::MouseMove: {
        // Only a drag begun on the border counts. With 15 twips to the pixel, a pointer 4 pixels
        // right of the border's left edge widens the strip by 60, and one to the left of it gives
        // a negative distance and narrows it.
        if (!arrastrando_) return true;
        auto* e = static_cast<QMouseEvent*>(evento);
        // The border follows the pointer: the strip widens by the pointer's
        // distance from the border's left edge.
        FijarAncho(this, Ancho(this) + TwX(int(e->position().x())));
        // The layout comes before the signal, since it recomputes the frame width that Resize
        // reports and moves the border under the pointer for the next step.
        OrganizarMarco();
        emit Resize(marco_.width());
        return true;
    }
    default: return QWidget::eventFilter(objeto, evento);
    }
}

}  // namespace telarin

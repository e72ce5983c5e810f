/*
 * Draws, lays out and persists a title strip whose buttons and flags sit in parallel vectors,
 * botones_ and banderas_, matched by index. The constructor makes button 0 and nothing removes it;
 * further buttons are copies of it, added and removed at the end. Loading runs from the property
 * string through CrearBotones to the pictures and then UbicarBotones, while CambiarPropiedad goes
 * the other way and rebuilds the string from the buttons. cantidadBotones_ is the declared count
 * and may be 0 while button 0 still exists, so it is not interchangeable with botones_.size().
 */
#include "telarin/barras/barrt.h"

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
#include <algorithm>
#include <cmath>
#include <stdexcept>


namespace telarin {

using namespace barras;

namespace {
constexpr double kAltoBarraBarrt = 400;
constexpr double kAltoMarco = 405;
// OLE colours keep red in the lowest byte, so this one is red 0x37, green 0xE9, blue 0x23. A set
// top bit, as in kTextoTítulo, selects a system colour instead.
constexpr lustrin::ColorOle kColorDiseñoBarrt = 0x0023E937;
constexpr lustrin::ColorOle kColorMarcoBarrt = 0x00C0C0C0;
constexpr lustrin::ColorOle kTextoTítulo = 0x8000000E;

// Relative luminance of an sRGB colour (0 black, 1 white).
double LuminanciaBarrt(const QColor& c) {
    // Undoes the sRGB gamma, since the weights below hold for linear light and not for the stored
    // channel values.
    const auto lineal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}

// The title's letters: the highlight text colour, unless the bar is so light
// that they would not read on it (a contrast under 2.5), then near-black.
QColor LetraTítuloSobre(const QColor& barra) {
    const QColor letra = lustrin::ColorQt(kTextoTítulo);
    const double a = LuminanciaBarrt(letra), b = LuminanciaBarrt(barra);
    // Lighter over darker, so the ratio is at least 1 whichever of the two is the letter. White
    // letters on kColorDiseñoBarrt give about 1.05 / 0.64 = 1.6, under 2.5, so the title turns
    // near-black.
    const double contraste = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return contraste >= 2.5 ? letra : QColor(0x20, 0x20, 0x20);
}

// The theme's font size; a value that is not a number gives 8.
double TamañoLetraTema() {
    bool ok = false;
    const double n = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).trimmed().toDouble(&ok);
    return ok && n > 0 ? n : 8;
}
}  // namespace

BarrT::BarrT(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    lblTítulo_ = new QLabel(this);
    // The title belongs to the strip for dragging: its presses reach the strip.
    lblTítulo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTítulo_->setAutoFillBackground(false);
    QFont letra = lustrin::Fuente(LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial")),
                                  TamañoLetraTema(), true);
    lblTítulo_->setFont(letra);
    QPalette pl = lblTítulo_->palette();
    pl.setColor(QPalette::WindowText, lustrin::ColorQt(kTextoTítulo));
    lblTítulo_->setPalette(pl);

    // Button 0 is the model for NuevoBotón, so the look set here passes to the later buttons.
    auto* b0 = new Boton2014(this);
    b0->setButtonType(Boton2014::Personalizado);
    b0->setColorScheme(Boton2014::UseContainer);
    b0->setCaption(QStringLiteral("X"));
    b0->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    b0->setBackColor(14215660);
    b0->setMaskColor(kColorMarcoBarrt);
    b0->setUseMaskColor(true);
    b0->setShowFocusRect(false);
    b0->setAyudasContador(60);
    b0->setPicturePosition(Boton2014::cbLeft);
    Ubicar(b0, 6000 - 340, 40, 300, 300);
    botones_.push_back(b0);
    banderas_.push_back(QString());
    connect(b0, &Boton2014::Click, this, [this] { emit Operacion(0); });

    // Needs the label and button 0 in place, since it recolours the title and notifies the
    // buttons. It also replaces the title colour set above.
    AplicarColor(LeerColorTema(QStringLiteral("TítulosSubFormularios"), kColorDiseñoBarrt));
    resize(PxX(6000), PxY(kAltoBarraBarrt));
    lblTítulo_->move(PxX(60), PxY(100));
}

// ---------------------------------------------------------------- members

QString BarrT::Título() const { return lblTítulo_->text(); }

void BarrT::setTítulo(const QString& v) {
    lblTítulo_->setText(v);
    emit PropiedadCambiada(QStringLiteral("Título"));
}

void BarrT::setTema(const QString& v) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    // The check comes before the assignment, so a refused text leaves the theme and the colour as
    // they were.
    if (!ok || n < 0 || n > 255) throw std::invalid_argument("Tema: se esperaba un número de 0 a 255");
    tema_ = static_cast<unsigned char>(n);
    // Other numbers are stored without touching the colour: going from 1 back to 0 keeps the
    // present bar colour.
    if (tema_ == 1) AplicarColor(LeerColorTema(QStringLiteral("FondoTitulosGrid"), colorBarra_));
    emit PropiedadCambiada(QStringLiteral("Tema"));
}

// Tests against the buttons created, not the declared count, so index 0 passes even when
// cantidadBotones_ is 0.
void BarrT::ExigirBotón(int i) const {
    if (i < 0 || i >= int(botones_.size())) throw std::out_of_range("BarrT: no existe el botón");
}

Boton2014* BarrT::Botón(int i) const {
    ExigirBotón(i);
    return botones_[std::size_t(i)];
}

QString BarrT::Bandera(int i) const {
    ExigirBotón(i);
    return banderas_[std::size_t(i)];
}

QString BarrT::DevolverPropiedad(int Index, int IdPropiedad) const {
    ExigirBotón(Index);
    if (IdPropiedad == 0) return banderas_[std::size_t(Index)];
    if (IdPropiedad == 1) return botones_[std::size_t(Index)]->TextoAyuda();
    return botones_[std::size_t(Index)]->Caption();
}

void BarrT::CambiarPropiedad(int Index, const QString& Valor1, const QString& Valor2, const QString& Valor3) {
    ExigirBotón(Index);
    // This flag is stored data and does not hide the button: layouts look at ocultos_, which
    // MostraOcultarBoton sets.
    banderas_[std::size_t(Index)] = Valor1;
    botones_[std::size_t(Index)]->setTextoAyuda(Valor2);
    botones_[std::size_t(Index)]->setCaption(Valor3);
    // Runs after all three values are in place, because it rereads them from the buttons to build
    // the string that gets saved.
    ArmarPropiedadesBotones();
    emit PropiedadCambiada(QStringLiteral("CantidadBotones"));
    UbicarBotones();
}

void BarrT::setBotonIndex(int v) {
    // An index at or past the declared count is ignored without a signal; with a count of 0 that
    // includes index 0.
    if (v >= cantidadBotones_) return;
    botonIndex_ = v;
    emit PropiedadCambiada(QStringLiteral("BotonIndex"));
}

QImage BarrT::BotonIconPicture(int Index) const { return Botón(Index)->PictureNormal(); }

void BarrT::setBotonIcon(const QImage& v) {
    Botón(botonIndex_)->setPictureNormal(v);
    emit PropiedadCambiada(QStringLiteral("BotonIcon"));
}

void BarrT::AgregarBoton() {
    // The first addition just claims button 0, which already exists; from a count of 1 on, each
    // one creates a copy. Counts 0, 1, 2 thus go with 1, 1, 2 created buttons.
    if (cantidadBotones_ > 0) {
        Boton2014* b = NuevoBotón();
        b->setCaption(QString());
        // The copy arrives with button 0's caption and flag, so both are reset for the new button.
        banderas_.back() = QStringLiteral("0");
    }
    ++cantidadBotones_;
    botonIndex_ = 0;
    emit PropiedadCambiada(QStringLiteral("CantidadBotones"));
    UbicarBotones();
}

void BarrT::BorrarBoton() {
    // Going from 3 to 2 deletes a button, from 1 to 0 deletes none, and a count of 0 stays at 0.
    cantidadBotones_ = std::max(0, cantidadBotones_ - 1);
    // The last button goes; button 0 is never removed.
    if (cantidadBotones_ > 0 && cantidadBotones_ < int(botones_.size())) QuitarÚltimo();
    botonIndex_ = 0;
    emit PropiedadCambiada(QStringLiteral("CantidadBotones"));
    UbicarBotones();
}

void BarrT::MostraOcultarBoton(int Index, int Visible) {
    ExigirBotón(Index);
    banderas_[std::size_t(Index)] = QString::number(Visible);
    // ocultos_ may be shorter than botones_, since adding a button does not extend it; new places
    // start as shown.
    ocultos_.resize(botones_.size(), false);
    ocultos_[std::size_t(Index)] = Visible != 0;
    // The row starts at button 0's present place even if button 0 is hidden, so the next shown
    // button takes that place.
    double posición = Izquierda(botones_[0]);
    for (std::size_t i = 0; i < botones_.size(); ++i) {
        Boton2014* b = botones_[i];
        if (!ocultos_[i]) {
            FijarIzquierda(b, posición);
            b->show();
            // One button width to the left with no gap: from 5660 with a width of 300 the next
            // goes to 5360. UbicarBotones leaves 40 twips between buttons instead.
            posición = Izquierda(b) - Ancho(b);
        } else {
            b->hide();
        }
    }
}

// ---------------------------------------------------------------- buttons

Boton2014* BarrT::NuevoBotón() {
    Boton2014* b = CopiarBotón(botones_[0], this);
    // Taken before the push, so it equals the new button's position. The click handler keeps it by
    // value, which stays right because buttons leave from the end and never from the middle.
    const int índice = int(botones_.size());
    botones_.push_back(b);
    banderas_.push_back(banderas_[0]);
    connect(b, &Boton2014::Click, this, [this, índice] { emit Operacion(índice); });
    return b;
}

// Trims the parallel vectors together so their indexes keep matching, and refuses to delete the
// template.
void BarrT::QuitarÚltimo() {
    if (botones_.size() <= 1) return;
    delete botones_.back();
    botones_.pop_back();
    banderas_.pop_back();
    if (ocultos_.size() > botones_.size()) ocultos_.resize(botones_.size());
}

// Rebuilds from the property string: drops all copies, forgets which buttons were hidden, then
// creates and fills as many as the count asks for. With a count of 0, button 0 stays with the
// texts it had.
void BarrT::CrearBotones() {
    while (botones_.size() > 1) QuitarÚltimo();
    ocultos_.clear();
    if (cantidadBotones_ <= 0) return;
    auto cargar = [this](std::size_t i) {
        const QString ayuda = AyudaBotón(propiedadesBotones_, int(i));
        banderas_[i] = BanderaBotón(propiedadesBotones_, int(i));
        botones_[i]->setTextoAyuda(ayuda);
        botones_[i]->setToolTip(ayuda);
        botones_[i]->setCaption(TítuloBotón(propiedadesBotones_, int(i)));
    };
    cargar(0);
    for (int i = 1; i < cantidadBotones_; ++i) {
        NuevoBotón();
        cargar(std::size_t(i));
    }
}

void BarrT::ArmarPropiedadesBotones() {
    std::vector<DatosBotón> datos;
    for (std::size_t i = 0; i < botones_.size(); ++i)
        datos.push_back({banderas_[i], botones_[i]->TextoAyuda(), botones_[i]->Caption()});
    propiedadesBotones_ = telarin::ArmarPropiedadesBotones(datos);
}

bool BarrT::Oculto(int i) const {
    ExigirBotón(i);
    // A button past the end of ocultos_ was never hidden, so it counts as shown.
    return std::size_t(i) < ocultos_.size() && ocultos_[std::size_t(i)];
}

void BarrT::UbicarBotones() {
    // Works from the right edge inwards. On a bar 6000 wide with buttons of 300, button 0 goes to
    // 5660, the next edge is 5960 - 340 = 5620, and button 1 goes to 5320.
    double posición = Ancho(this) - 40;
    Boton2014* últimoMostrado = nullptr;
    for (std::size_t i = 0; i < botones_.size(); ++i) {
        Boton2014* b = botones_[i];
        // A hidden button takes no room, so the ones after it move right into its place.
        if (i < ocultos_.size() && ocultos_[i]) {
            b->hide();
            continue;
        }
        const double ancho = Ancho(b);
        FijarIzquierda(b, posición - ancho);
        b->show();
        posición -= ancho + 40;
        últimoMostrado = b;
    }
    // The title runs up to 300 twips before the leftmost button shown; a bar
    // narrower than its buttons leaves it 315 wide.
    const double anchoTítulo = (últimoMostrado ? Izquierda(últimoMostrado) : Ancho(this)) - 300;
    lblTítulo_->setGeometry(PxX(60), PxY(100), PxX(anchoTítulo < 0 ? 315 : anchoTítulo),
                            lblTítulo_->sizeHint().height());
    update();
}

void BarrT::AplicarColor(lustrin::ColorOle color) {
    colorBarra_ = color;
    QPalette pl = palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(color));
    setPalette(pl);
    setAutoFillBackground(true);
    QPalette pt = lblTítulo_->palette();
    pt.setColor(QPalette::WindowText, LetraTítuloSobre(lustrin::ColorQt(color)));
    lblTítulo_->setPalette(pt);
    // Comes after setPalette, so the buttons are told of the change once the bar already carries
    // its new colour.
    for (Boton2014* b : botones_) b->CambioAmbiente();
    update();
}

// ---------------------------------------------------------------- persistence

void BarrT::IniciarPropiedades() {
    propiedadesBotones_ = QStringLiteral("0");
    botonIndex_ = 0;
}

void BarrT::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    lblTítulo_->setText(p.Leer(QStringLiteral("Título"), QString()));
    cantidadBotones_ = p.Leer(QStringLiteral("CantidadBotones"), 0);
    propiedadesBotones_ = p.Leer(QStringLiteral("PropiedadesBotones"), QString());
    // Needs the count and the string read above, and must precede the pictures, since it creates
    // the buttons that the loop indexes.
    CrearBotones();
    for (int i = 0; i < cantidadBotones_; ++i) {
        // The selection ends on the last button loaded: with 3 buttons it is 2.
        botonIndex_ = i;
        botones_[std::size_t(i)]->setPictureNormal(
            p.Leer(QStringLiteral("BotonIcon") + QString::number(i), QImage()));
    }
    UbicarBotones();
    tema_ = static_cast<unsigned char>(p.Leer(QStringLiteral("Tema"), 0));
    if (tema_ == 1) AplicarColor(LeerColorTema(QStringLiteral("FondoTitulosGrid"), colorBarra_));
}

void BarrT::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    // A value equal to its default is removed rather than written, which also clears an older
    // entry. The defaults here must match those in LeerPropiedades, or an omitted value would read
    // back differently.
    auto escribir = [&p](const QString& nombre, const QVariant& valor, const QVariant& defecto) {
        if (valor != defecto) p.Escribir(nombre, valor);
        else p.Quitar(nombre);
    };
    escribir(QStringLiteral("Título"), Título(), QString());
    escribir(QStringLiteral("CantidadBotones"), cantidadBotones_, 0);
    escribir(QStringLiteral("PropiedadesBotones"), propiedadesBotones_, QString());
    for (int i = 0; i < cantidadBotones_ && i < int(botones_.size()); ++i) {
        const QImage imagen = botones_[std::size_t(i)]->PictureNormal();
        escribir(QStringLiteral("BotonIcon") + QString::number(i), imagen, QImage());
    }
    escribir(QStringLiteral("Tema"), int(tema_), 0);
}

// ---------------------------------------------------------------- events

void BarrT::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(lustrin::ColorQt(kColorMarcoBarrt));
    // A one-pixel outline covers one pixel more than the given width and height, hence the - 1 to
    // keep the right and bottom edges inside.
    p.drawRect(0, 0, width() - 1, std::min(height(), PxY(kAltoMarco)) - 1);
}

void BarrT::resizeEvent(QResizeEvent*) {
    // The resize below can enter this handler again; the guard makes that inner call return, and
    // the outer one lays out at the final height.
    if (ajustando_) return;
    ajustando_ = true;
    if (height() != PxY(kAltoBarraBarrt)) resize(width(), PxY(kAltoBarraBarrt));
    lblTítulo_->resize(width(), lblTítulo_->height());
    UbicarBotones();
    ajustando_ = false;
}

void BarrT::mousePressEvent(QMouseEvent* e) {
    arrastrando_ = true;
    inicioArrastre_ = e->position().toPoint();
}

void BarrT::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastrando_) return;
    QWidget* anfitrión = window();
    // A strip that is its own window, or a host filling the screen, is not moved.
    if (anfitrión == this || anfitrión->isMaximized() || anfitrión->isFullScreen()) return;
    // The strip moves with the form, so the point pressed stays the reference.
    const QPoint d = e->position().toPoint() - inicioArrastre_;
    anfitrión->move(anfitrión->pos() + d);
}

void BarrT::mouseReleaseEvent(QMouseEvent*) { arrastrando_ = false; }

}  // namespace telarin

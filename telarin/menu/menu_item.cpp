/*
 * Builds a title button and a list of entry buttons inside one widget and shows or hides the
 * entries by changing the widget's height. AgregarMenú fills the list in index order, keeps each
 * id in ids_ at the same index, and records in altoExpandido_ the height that shows them all. A
 * title click sets apariencia_, lets CambiarApariencia restyle and resize the widget, and then
 * signals the host. An entry click is turned from its index into its id before it is signalled.
 */
#include "telarin/menu/menu_item.h"

#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"

#include <cmath>
#include <stdexcept>

namespace telarin {

using namespace barras;

namespace {
constexpr lustrin::ColorOle kBlanco = 0x00FFFFFF;
}  // namespace

MenuItem::MenuItem(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    setAutoFillBackground(true);
    QPalette pl = palette();
    pl.setColor(QPalette::Window, Qt::white);
    setPalette(pl);
    // Qt holds back the resize event of a widget that is not yet visible, so resizeEvent does not
    // run here, before cmd_ exists.
    resize(PxX(2985), PxY(1740));

    auto preparar = [](Boton2014* b) {
        b->setButtonType(Boton2014::Personalizado);
        b->setAlineaciónTexto(1);
        b->setSoftBevel(false);
        b->setPicturePosition(Boton2014::cbLeft);
        b->setShowFocusRect(false);
        b->setMaskColor(0x00C0C0C0);
        b->setUseMaskColor(true);
        b->setAyudasContador(60);
    };
    cmd_ = new Boton2014(this);
    preparar(cmd_);
    cmd_->setCaption(QStringLiteral("Prueba"));
    cmd_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9.75, true));
    cmd_->setColorScheme(Boton2014::Custom);
    cmd_->setBackColor(lustrin::SistemaCaraBotón);
    cmd_->setBackOver(0x80000013);
    cmd_->setForeColor(kBlanco);
    cmd_->setForeOver(kBlanco);
    Ubicar(cmd_, 15, 0, 1920, 495);
    connect(cmd_, &Boton2014::Click, this, &MenuItem::ClicTítulo);
    connect(cmd_, &Boton2014::MouseUp, this, [this](short& botón, short&, float&, float&) {
        if (botón == 2) emit MouseUp();
    });

    // This hidden button is the first entry in waiting and also the pattern that AgregarMenú
    // copies for later ones. entradas_ therefore holds one button while entradasUsadas_ is still
    // 0.
    auto* e0 = new Boton2014(this);
    preparar(e0);
    e0->setCaption(QStringLiteral("Sub menú"));
    e0->setFont(lustrin::Fuente(QStringLiteral("Arial"), 11.25));
    e0->setColorScheme(Boton2014::UseContainer);
    e0->setBackColor(14215660);
    e0->setBackOver(14215660);
    e0->setForeColor(0x8000000C);
    e0->setForeOver(0x8000000C);
    Ubicar(e0, 240, 480, 2175, 330);
    e0->hide();
    entradas_.push_back(e0);
    ids_.push_back(0);
    Conectar(e0, 0);

    // The theme's letter colour and font.
    pl.setColor(QPalette::WindowText,
                lustrin::ColorQt(LeerColorTema(QStringLiteral("GridForeColor"), e0->ForeColor())));
    setPalette(pl);
    QString tipo = LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial")).trimmed();
    if (tipo.isEmpty()) tipo = QStringLiteral("Arial");
    cmd_->setFontName(lustrin::FamiliaLocal(tipo));
    e0->setFontName(lustrin::FamiliaLocal(tipo));
    bool ok = false;
    double tamaño = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).trimmed().toDouble(&ok);
    // An unreadable or zero size counts as 8. The title is one point larger, rounded to a whole
    // number: "8" gives 9, and so does "8.25" (9.25 rounded).
    if (!ok || tamaño == 0) tamaño = 8;
    cmd_->setFontSize(short(std::lround(tamaño + 1)));
    apariencia_ = 0;
    CambiarApariencia();
}

void MenuItem::Conectar(Boton2014* b, int índice) {
    connect(b, &Boton2014::Click, this, [this, índice] { ClicEntrada(índice); });
    connect(b, &Boton2014::MouseUp, this, [this](short& botón, short&, float&, float&) {
        if (botón == 2) emit MouseUp();
    });
}

// PropiedadCambiada goes out before the look is applied, so a slot sees the new value but still
// the old height. DeplegarContraer is not raised here, which lets a host collapse a group without
// being called back.
void MenuItem::setApariencia(unsigned char v) {
    apariencia_ = v;
    emit PropiedadCambiada(QStringLiteral("Apariencia"));
    CambiarApariencia();
}

// The entries are not hidden when the group collapses: the widget shrinks to the title's height
// and clips them. Any non-zero value counts as expanded. The font is read back from the title so
// that only its underline changes.
void MenuItem::CambiarApariencia() {
    QFont letra = cmd_->Font();
    if (apariencia_ != 0) {
        cmd_->setBackColor(LeerColorTema(QStringLiteral("FondoTitulosGrid"), cmd_->BackColor()));
        cmd_->setForeColor(kBlanco);
        letra.setUnderline(true);
        cmd_->setFont(letra);
        FijarAlto(this, altoExpandido_);
    } else {
        cmd_->setBackColor(LeerColorTema(QStringLiteral("ColorFondoMenú"),
                                         lustrin::DesdeQColor(palette().color(QPalette::Window))));
        cmd_->setForeColor(LeerColorTema(QStringLiteral("GridForeColor"), cmd_->ForeColor()));
        letra.setUnderline(false);
        cmd_->setFont(letra);
        FijarAlto(this, Alto(cmd_));
    }
}

void MenuItem::GrabarTítulo(const QString& Título_a) { cmd_->setCaption(Título_a); }

void MenuItem::AgregarMenú(const QString& Título_a, int Index, int IdBotón) {
    // Index must equal the number of entries in use, so it also stays valid for entradas_, ids_
    // and the entry before it.
    if (Index < 0 || Index != entradasUsadas_) throw std::logic_error("MenúItem: la entrada ya existe o falta la anterior");
    const Boton2014* referencia = Index == 0 ? cmd_ : entradas_[std::size_t(Index - 1)];
    Boton2014* b = entradas_[0];
    if (Index > 0) {
        b = CopiarBotón(entradas_[0], this);
        entradas_.push_back(b);
        ids_.push_back(0);
        Conectar(b, Index);
    }
    // The centred position lasts until the next resizeEvent, which sets the entry's left edge to
    // 110.
    FijarIzquierda(b, (Ancho(this) - Ancho(b)) / 2);
    FijarArriba(b, Arriba(referencia) + Alto(referencia) + 20);
    b->setCaption(Título_a);
    ids_[std::size_t(Index)] = IdBotón;
    b->show();
    ++entradasUsadas_;
    // With a title 495 twips high at the top and entries of 330, the first entry starts at 515 and
    // this height becomes 865; the second starts at 865 and raises it to 1215, leaving aside
    // rounding to pixels.
    altoExpandido_ = Arriba(b) + Alto(b) + 20;
}

// A click on an expanded title leaves it expanded. The height changes before the signal, so a host
// that restacks its groups in the slot measures the new one.
void MenuItem::ClicTítulo() {
    apariencia_ = 1;
    CambiarApariencia();
    emit DeplegarContraer(1);
}

void MenuItem::ClicEntrada(int i) {
    // The bound is the count in use, not the size of entradas_, because the unused pattern button
    // is in the list as well.
    if (i < 0 || i >= entradasUsadas_) return;
    emit Click(ids_[std::size_t(i)]);
}

// For a width of 2985 twips the title gets 2975 and the entries 2865 from 110 on, so they end 10
// short of the widget's edge.
void MenuItem::resizeEvent(QResizeEvent*) {
    FijarAncho(cmd_, Ancho(this) - 10);
    for (Boton2014* b : entradas_) {
        FijarIzquierda(b, 110);
        FijarAncho(b, Ancho(cmd_) - 110);
    }
}

void MenuItem::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    apariencia_ = static_cast<unsigned char>(p.Leer(QStringLiteral("Apariencia"), 0));
    CambiarApariencia();
}

void MenuItem::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    // The default 0 is removed rather than stored; LeerPropiedades reads a missing value as 0.
    if (apariencia_ != 0) p.Escribir(QStringLiteral("Apariencia"), int(apariencia_));
    else p.Quitar(QStringLiteral("Apariencia"));
}

}  // namespace telarin

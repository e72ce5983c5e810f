/*
 * Lays out a row of buttons from one text and reports clicks on them. Setting or loading the text
 * leads to Disponer, which matches the number of buttons in cmd_ to the number of records and
 * reuses those already there. cmd_ keeps at least one button, so cantidad_, not cmd_.size(), tells
 * how many are in use. Pictures live in the buttons and are saved one by one beside the text.
 */
#include "telarin/barras/ribbon.h"

#include "comun/funciones_standar.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"

namespace telarin {

namespace {
int PxRibbon(int twips) { return lustrin::TwipsAPíxeles(twips); }
}  // namespace

QString Ribbon::CampoTexto(const QString& texto, int registro, int campo) {
    if (texto.isEmpty()) return QString();
    return comun::DevolverCampoMatrixD(texto, registro, campo, 1, QStringLiteral(";"), QStringLiteral("|"));
}

int Ribbon::CampoNúmero(const QString& texto, int registro, int campo) {
    if (texto.isEmpty()) return -1;
    const QString f = CampoTexto(texto, registro, campo);
    int n = 0, i = 0;
    while (i < f.size() && f[i].isDigit() && f[i].unicode() < 128) {
        // Digits stop being added once n has nine of them, so n stays at or below 999999999 and
        // cannot overflow an int; the rest are skipped. "12a" reads 12 and "-5" reads 0.
        if (n < 100000000) n = n * 10 + f[i].digitValue();
        ++i;
    }
    return n;
}

Ribbon::Ribbon(QWidget* padre) : QWidget(padre) {
    // Made first, since NuevoBotón uses it as parent and resizeEvent moves it.
    fondo_ = new QWidget(this);
    cmd_.push_back(NuevoBotón());
    resize(PxRibbon(9000), PxRibbon(900));
}

Ribbon::~Ribbon() = default;

Boton2014* Ribbon::NuevoBotón() {
    auto* b = new Boton2014(fondo_);
    b->setButtonType(Boton2014::Personalizado);
    b->setColorScheme(Boton2014::UseWindows);
    b->setBackColor(14215660);
    b->setForeColor(0);
    b->setShowFocusRect(false);
    b->setAyudasContador(60);
    connect(b, &Boton2014::Click, this, [this, b] {
        // The index is looked up at click time from the button's place in cmd_.
        for (size_t i = 0; i < cmd_.size(); ++i) {
            if (cmd_[i] != b) continue;
            const QPoint p = b->mapToGlobal(QPoint(0, b->height()));
            emit Click(static_cast<uchar>(i), 0, QString::number(p.x()) + QLatin1Char('|') + QString::number(p.y()));
        }
    });
    return b;
}

Boton2014* Ribbon::Cmd(int i) const {
    return i >= 0 && i < static_cast<int>(cmd_.size()) ? cmd_[static_cast<size_t>(i)] : nullptr;
}

void Ribbon::setBotonIndex(short v) {
    if (v < 0 || v >= cantidad_) return;
    botonIndex_ = v;
    Notificar("BotonIndex");
}

// With no records this still reaches the hidden button 0.
QImage Ribbon::BotonIcon() const {
    const Boton2014* b = Cmd(botonIndex_);
    return b ? b->PictureNormal() : QImage();
}

void Ribbon::setBotonIcon(const QImage& v) {
    if (Boton2014* b = Cmd(botonIndex_)) b->setPictureNormal(v);
    Notificar("BotonIcon");
}

void Ribbon::setPropiedadesBotones(const QString& v) {
    propiedades_ = v;
    // Handlers of this signal see the new text, but the buttons and cantidad_ are still the old
    // ones until Disponer has run.
    Notificar("PropiedadesBotones");
    Disponer(false);
}

// The state lives in the button alone: it is not written to the text, and Disponer leaves it alone
// on a button it reuses.
void Ribbon::CambiarEstadoBoton(short Index, const QString& Estado_A) {
    Boton2014* b = Cmd(Index);
    if (!b) return;
    b->setEnabled(!(Estado_A == QLatin1String("0") || Estado_A == QLatin1String("Falso")));
}

void Ribbon::Disponer(bool primera) {
    const int nueva = static_cast<int>(propiedades_.count(QLatin1Char(';')));
    if (!primera) {
        // Removal from the end keeps the indexes of the others, and one button stays because the
        // empty case below hides cmd_[0].
        while (static_cast<int>(cmd_.size()) > std::max(nueva, 1)) {
            delete cmd_.back();
            cmd_.pop_back();
        }
    }
    while (static_cast<int>(cmd_.size()) < nueva) cmd_.push_back(NuevoBotón());
    cantidad_ = nueva;
    if (cantidad_ == 0) {
        cmd_[0]->hide();
    } else {
        for (int i = 0; i < cantidad_; ++i) {
            Boton2014* b = cmd_[static_cast<size_t>(i)];
            b->setCaption(CampoTexto(propiedades_, i, 0));
            const int ancho = CampoNúmero(propiedades_, i, 1);
            // The 80 added to the top offsets the -80 at which resizeEvent places fondo_, so a top
            // of 0 lands at the ribbon's upper edge, give or take pixel rounding. A missing width
            // reads 0 and becomes 1200.
            b->setGeometry(PxRibbon(CampoNúmero(propiedades_, i, 3)), PxRibbon(CampoNúmero(propiedades_, i, 4) + 80),
                           PxRibbon(ancho > 100 ? ancho : 1200), PxRibbon(CampoNúmero(propiedades_, i, 2)));
            b->setPicturePosition(CampoNúmero(propiedades_, i, 7));
            b->show();
        }
    }
    // The old index may be past the new count.
    botonIndex_ = 0;
}

void Ribbon::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fondo_->setGeometry(0, PxRibbon(-80), width(), PxRibbon(900));
}

void Ribbon::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    propiedades_ = p.Leer(QStringLiteral("PropiedadesBotones"), QString());
    // The buttons must exist before their pictures are read. setBotonIndex also notifies for each
    // button on the way.
    Disponer(true);
    for (int i = 0; i < cantidad_; ++i) {
        setBotonIndex(static_cast<short>(i));
        cmd_[static_cast<size_t>(i)]->setPictureNormal(p.Leer(QStringLiteral("BotonIcon%1").arg(i), QImage()));
    }
    botonIndex_ = 0;
}

void Ribbon::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("PropiedadesBotones"), propiedades_);
    for (int i = 0; i < cantidad_; ++i)
        p.Escribir(QStringLiteral("BotonIcon%1").arg(i), cmd_[static_cast<size_t>(i)]->PictureNormal());
}

}  // namespace telarin

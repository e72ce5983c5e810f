/*
 * Builds a frameless modal dialog that shows one question and reports whether the user followed
 * its link. Mostrar runs Preparar, which clears the result and loads the question, and then blocks
 * in exec() until a click method sets resultado_ and calls done(). The constructor places the
 * labels, the link and the close button at fixed positions in twips, and paintEvent draws the
 * lines around them by hand.
 */
#include "telarin/menu/revisar_noticias.h"

#include "comun/bdatos_funciones.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/xplink.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace telarin {

using namespace barras;

namespace {
void Colorear(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
}  // namespace

RevisarNoticiasAyudas::RevisarNoticiasAyudas(QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pl = palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(0x80000007));
    setPalette(pl);
    resize(PxX(12015), PxY(5205));

    // The dialog is the parent of each widget made here and deletes it with itself, so those that
    // are never touched again need no member.
    auto* marca = new QLabel(QStringLiteral("Orbelia"), this);
    marca->setFont(lustrin::Fuente(QStringLiteral("Earth"), 27.75));
    Colorear(marca, lustrin::ColorQt(lustrin::SistemaResaltado));
    Ubicar(marca, 360, 120, 6135, 975);

    auto* aviso = new QLabel(QStringLiteral("La respuesta a la siguiente pregunta esta lista"), this);
    QFont f = lustrin::Fuente(QStringLiteral("MS Sans Serif"), 13.5);
    f.setUnderline(true);
    aviso->setFont(f);
    Colorear(aviso, lustrin::AQColor(0x000080FF));
    Ubicar(aviso, 240, 1200, 6015, 495);

    lblPregunta_ = new QLabel(this);
    lblPregunta_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 18));
    lblPregunta_->setWordWrap(true);
    lblPregunta_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Colorear(lblPregunta_, Qt::white);
    Ubicar(lblPregunta_, 240, 1800, 11535, 2535);

    enlace_ = new lustrin::XPLink(this);
    enlace_->setCaption(QStringLiteral("Ver respuesta"));
    enlace_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 12, true));
    enlace_->setBackColor(0);
    enlace_->setForeColor(0x80000016);
    enlace_->setHoverColor(lustrin::SistemaResaltado);
    enlace_->setFocusRectangle(false);
    enlace_->setURL(QString());
    Ubicar(enlace_, 9840, 4680, 2055, 375);
    connect(enlace_, &lustrin::XPLink::Click, this, [this](bool& cancelar) {
        // The link has no address of its own: the menu opens the page.
        cancelar = true;
        ClicVerRespuesta();
    });

    cmd_ = new Boton2014(this);
    cmd_->setCaption(QStringLiteral("X"));
    cmd_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75, true));
    cmd_->setButtonType(Boton2014::Personalizado);
    cmd_->setColorScheme(Boton2014::ForceStandard);
    cmd_->setBackColor(lustrin::SistemaResaltado);
    cmd_->setForeColor(0);
    cmd_->setShowFocusRect(true);
    cmd_->setAyudasContador(0);
    Ubicar(cmd_, 11400, 360, 375, 345);
    connect(cmd_, &Boton2014::Click, this, &RevisarNoticiasAyudas::ClicCerrar);
}

void RevisarNoticiasAyudas::Preparar(const QString& id) {
    // Closing with Escape goes through QDialog's own reject() and reaches neither click method, so
    // without this reset a reused dialog would repeat the answer of its previous showing.
    resultado_ = 0;
    const QString texto = comun::BuscarCampo(QStringLiteral("Observacion"), QStringLiteral("ReporteErrores"),
                                             QStringLiteral("IdRegWeb=?"), {id});
    // Section 0 ends at the first bar: "No imprime|caja 2" shows "No imprime", and a text without
    // a bar is shown whole.
    lblPregunta_->setText(texto.section(u'|', 0, 0));
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->geometry().center() - rect().center());
}

int RevisarNoticiasAyudas::Mostrar(const QString& id) {
    Preparar(id);
    exec();
    return resultado_;
}

void RevisarNoticiasAyudas::ClicVerRespuesta() {
    // Kept apart from the dialog code that done() takes, so Resultado() also answers after
    // Preparar and a click method run without exec().
    resultado_ = 1;
    done(QDialog::Accepted);
}

void RevisarNoticiasAyudas::ClicCerrar() {
    resultado_ = 0;
    done(QDialog::Rejected);
}

void RevisarNoticiasAyudas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(lustrin::AQColor(0x00C0C0C0));
    p.drawRect(PxX(15), PxY(15), PxX(11985), PxY(1095));
    // A one-pixel pen makes drawRect cover one pixel more than the size it is given; the - 1 takes
    // that back for the outer frame.
    p.drawRect(PxX(15), PxY(15), PxX(11985) - 1, PxY(5160) - 1);
}

}  // namespace telarin

/*
 * Shows a message with one accept button in a small modal window. The constructor creates the
 * picture and the button hidden; Preparar then sets the texts and lets CambiarApariencia place and
 * reveal what the chosen appearance needs. Mostrar runs both steps and returns resultado_, which
 * the accept button sets before closing.
 */
#include "baseria/herramientas/msgbox_frm.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"

#include <QPainter>

namespace baseria {

namespace {

// The information picture of appearance 1: a blue disc with an "i".
QPixmap ImagenInformación(const QSize& tamaño) {
    QPixmap img(tamaño);
    // A new pixmap has undefined contents, so it is cleared before painting; the corners outside
    // the disc stay transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures are fractions of the shorter side, so the "i" scales with the label. For 32
    // pixels the disc is 30 wide, the dot is centred near y 9 and the stem runs from about 13.4 to
    // 25.6.
    const double lado = std::min(tamaño.width(), tamaño.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x6F, 0xC5));
    p.drawEllipse(QRectF(1, 1, lado - 2, lado - 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(lado / 2, lado * 0.28), lado * 0.07, lado * 0.07);
    p.drawRoundedRect(QRectF(lado * 0.43, lado * 0.42, lado * 0.14, lado * 0.38), 2, 2);
    return img;
}

}  // namespace

MsgBoxFrm::MsgBoxFrm(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(5280, 1680);
    // The background colour of the theme, when the workstation has one.
    bool ok = false;
    const long long color = plataforma::LeerAjuste(comun::VariablesBaseria().NombreAplicación,
                                                   QStringLiteral("TemasPrograma"), QStringLiteral("Fondo"))
                                .trimmed()
                                .toLongLong(&ok);
    // A setting that is missing or not a whole number leaves ok false, and the form keeps its
    // default colour.
    if (ok) FijarFondo(lustrin::ColorQt(lustrin::ColorOle(color)));
    CrearMarco();
    CrearBarrT(QString(), QStringLiteral("0;;"), {IconoBarra::Salir});
    LblPromt = new QLabel(QStringLiteral("Label1"), this);
    LblPromt->setObjectName(QStringLiteral("LblPromt"));
    LblPromt->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    LblPromt->setWordWrap(true);
    LblPromt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UbicarTwips(LblPromt, 720, 615, 4335, 495);
    Img[0] = new QLabel(this);
    Img[0]->setObjectName(QStringLiteral("Img0"));
    UbicarTwips(Img[0], 120, 600, 480, 480);
    // Drawn after UbicarTwips because the picture takes the label's final size.
    Img[0]->setPixmap(ImagenInformación(Img[0]->size()));
    Img[0]->hide();
    Cmd[0] = new telarin::Boton2014(this);
    Cmd[0]->setObjectName(QStringLiteral("Cmd0"));
    Cmd[0]->setCaption(QStringLiteral("Aceptar"));
    // The x of 0 is provisional: CambiarApariencia centres the button before showing it.
    UbicarTwips(Cmd[0], 0, 1170, 1095, 345);
    Cmd[0]->hide();
    QObject::connect(Cmd[0], &telarin::Boton2014::Click, this, [this] { Cmd_Click(0); });
}

void MsgBoxFrm::Preparar(const QString& Título, const QString& Promt, short Apariencia) {
    const QString título = Título.isEmpty() ? comun::VariablesBaseria().NombreAplicación : Título;
    setWindowTitle(título);
    BarrT->setTítulo(título);
    LblPromt->setText(Promt);
    CambiarApariencia(Apariencia);
    OrganizarSubFormulario(*this);
}

short MsgBoxFrm::Mostrar(const QString& Título, const QString& Promt, short Apariencia) {
    Preparar(Título, Promt, Apariencia);
    MostrarModal(*this);
    return resultado_;
}

// Appearance 0 is text only and 1 adds the picture. Any other value moves and shows nothing, so
// the button stays hidden and the title bar's button is left to close the window.
void MsgBoxFrm::CambiarApariencia(short apariencia) {
    const int ancho = width();
    auto centrar = [&] {
        // At 96 dots per inch the form is 352 pixels wide and the button 73, so it lands at x 139.
        Cmd[0]->move((ancho - Cmd[0]->width()) / 2, Cmd[0]->y());
        Cmd[0]->show();
    };
    if (apariencia == 0) {
        // A margin of 150 twips on each side, hence 300 off the width.
        LblPromt->setGeometry(PxX(150), LblPromt->y(), ancho - PxX(300), LblPromt->height());
        centrar();
    } else if (apariencia == 1) {
        QLabel* img = Img[0];
        // In twips: the picture covers 120 to 600, the text starts at 750 and is 5280 - 880 = 4400
        // wide, so it ends at 5150, inside the form's right edge.
        LblPromt->setGeometry(img->x() + img->width() + PxX(150), LblPromt->y(), ancho - (img->width() + PxX(400)),
                              LblPromt->height());
        centrar();
        img->show();
    }
}

void MsgBoxFrm::Cmd_Click(int índice) {
    // The button's index becomes the answer; the only button connected passes 0.
    resultado_ = static_cast<short>(índice);
    done(resultado_);
}

// Whichever title bar button is clicked, the window closes with the result it already holds.
void MsgBoxFrm::Operación(int) { done(resultado_); }

}  // namespace baseria

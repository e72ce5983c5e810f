/*
 * Draws and runs the top bar of the table floor, which shows one of three faces: the general
 * buttons, the panel and buttons of an open table, or the two buttons for arranging tables.
 * BarraPiso holds the layout, the table panel and the writing of header values; restobar::BarrT
 * and BarraMeseros supply the button lists and what differs between stations. A click leaves as
 * the signal Operacion with the button's position in its list, so that order is part of the
 * contract. MostraInfMesa opens the table face, and SalirDeCaja stores minutes and persons as each
 * box is left, or keeps them until CuentaAbierta names the new account. Places are reckoned in
 * twips and turned into pixels when a widget is moved.
 */
#include "vendora/estacion/barras_piso.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/estacion/teclado.h"
#include "vendora/sesion.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

namespace vendora {

using baseria::PxX;
using baseria::PxY;
using baseria::TwX;
using lustrin::ColorOle;

namespace {

// In twips, like the other measures here. The buttons start at 40 and are 855 high, so they end at
// 895, inside the bar.
constexpr double kAlto = 940;
constexpr ColorOle kResaltado = 0x8000000D, kCaraBotón = 0x8000000F, kTextoBotón = 0x80000012;

// A colour kept as a number in the theme settings; `defecto` when missing or not a number.
ColorOle ColorAjusteBarrasPiso(const QString& sección, const QString& clave, ColorOle defecto) {
    bool ok = false;
    // Empty text fails the conversion and gives `defecto`, and so do "-1" and "4294967296", which
    // lie outside the 32 bits of a colour.
    const long long n = plataforma::LeerAjuste(NombreAplicaciónVendora, sección, clave).trimmed().toLongLong(&ok);
    return ok && n >= 0 && n <= 0xFFFFFFFFLL ? ColorOle(n) : defecto;
}

QFont FuenteBarrasPiso(int puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

// A whole number of minutes or persons typed in a box.
// A waiter's name: the employee's, else the user's login.
const QString kNombreMesero =
    QStringLiteral("COALESCE(NULLIF(TRIM(COALESCE(e.NombreEmpleado, '')), ''), u.Login)");

// Writes one header value of a table's account (delivery minutes, persons,
// waiter) under the account's lock, refusing one paid, voided or closed at
// another station; the refusal is shown. A table without an account writes
// nothing. `columna` is one of this file's own names, never outside input.
bool EscribirEnCuenta(const char* columna, long long valor, long long idFactura) {
    // False means nothing was written, either because there is no account or because the write
    // failed; only the failure shows a message.
    if (idFactura <= 0) return false;
    try {
        auto c = comun::ConexiónCompartida();
        // The lock and the update share one transaction, so the account cannot be paid or closed
        // between the check and the write.
        plataforma::EnTransacción(*c, [&] {
            vendora::BloquearCuentaAbierta(*c, idFactura);
            // A column name cannot be a bound parameter, so it is put into the text; the value and
            // the id are bound.
            c->Ejecutar(QStringLiteral("UPDATE Facturas SET %1 = ? WHERE IdFactura = ?").arg(QLatin1String(columna)),
                        {valor, idFactura});
        });
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Mesa"));
        return false;
    }
}

// Accepts 0 to 99999 with blanks around it; empty text, "15.5" and "-1" are refused. Callers
// convert the text again without a check, so this has to come first.
bool EsCantidadVálida(const QString& v) {
    bool ok = false;
    const long long n = v.trimmed().toLongLong(&ok);
    return ok && n >= 0 && n < 100000;
}

// The picture of a command by its caption: one that says what the command does,
// or none where the bar's pictures have none that fits ("+" only adds).
std::optional<baseria::IconoBarra> IconoDeComando(const QString& caption) {
    using baseria::IconoBarra;
    struct Par {
        const char* inicio;
        IconoBarra icono;
    };
    // Compared from the start of the caption, case included, and the first match wins: "Buscar
    // factura" takes the search picture through "Buscar", while "Precuentas" matches nothing and
    // gets none.
    static const Par pares[] = {
        {"Salir", IconoBarra::Salir},          {"Minimizar", IconoBarra::Minimizar}, {"Funciones", IconoBarra::Funciones},
        {"Configuración", IconoBarra::Funciones}, {"Búscar", IconoBarra::Buscar},   {"Buscar", IconoBarra::Buscar},
        {"Confirmar", IconoBarra::Grabar},     {"Imprimir", IconoBarra::Imprimir},   {"Pagar", IconoBarra::Precio},
        {"Abrir caja", IconoBarra::Precio},     {"Registrar cliente", IconoBarra::Domiciliario},
        {"Cambiar mesero", IconoBarra::Domiciliario},
    };
    for (const Par& p : pares)
        if (caption.startsWith(QString::fromUtf8(p.inicio))) return p.icono;
    return std::nullopt;
}

}  // namespace

// Positions below `primeraMesa` are the general buttons and the rest belong to the table face. The
// list needs at least one button, as the first is coloured below as the exit.
BarraPiso::BarraPiso(const std::vector<Botón>& botones, int primeraMesa, QWidget* padre)
    : QWidget(padre), definición_(botones), primeraMesa_(primeraMesa) {
    // The ground is painted in paintEvent from fondo_, not by a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    setFixedHeight(PxY(kAlto));
    fondo_ = ColorAjusteBarrasPiso(QStringLiteral("TemasPrograma"), QStringLiteral("TítulosSubFormularios"), kResaltado);
    letra_ = ColorAjusteBarrasPiso(QStringLiteral("TemasPrograma"), QStringLiteral("ColorLetraTítulos"), 0x00FFFFFF);

    frmEmpresa_ = new QWidget(this);
    frmEmpresa_->setObjectName(QStringLiteral("FrmEmpresa"));
    frmEmpresa_->setGeometry(PxX(40), PxY(30), PxX(3720), PxY(870));
    auto* lblEmpresa = new QLabel(QStringLiteral("ORBELIA"), frmEmpresa_);
    lblEmpresa->setObjectName(QStringLiteral("LblEmpresa"));
    lblEmpresa->setFont(FuenteBarrasPiso(16, true));
    lblEmpresa->setAlignment(Qt::AlignCenter);
    // The brand box carries the program's name only, no web address.
    lblEmpresa->setGeometry(0, 0, PxX(3720), PxY(870));
    // The mouse passes through the name to the box and from there to the bar, so the window can
    // also be dragged by the brand.
    lblEmpresa->setAttribute(Qt::WA_TransparentForMouseEvents);

    frmInfmesa_ = new QWidget(this);
    frmInfmesa_->setObjectName(QStringLiteral("FrmInfmesa"));
    frmInfmesa_->setGeometry(PxX(3800), PxY(30), PxX(8055), PxY(880));
    frmInfmesa_->hide();
    lblMesa_ = new QLabel(QStringLiteral("Mesa:"), frmInfmesa_);
    lblMesa_->setObjectName(QStringLiteral("LblMesa"));
    lblMesa_->setGeometry(PxX(120), PxY(100), PxX(6240), PxY(330));
    lblMesero_ = new QLabel(QStringLiteral("Mesero"), frmInfmesa_);
    lblMesero_->setObjectName(QStringLiteral("LblMesero"));
    lblMesero_->setGeometry(PxX(120), PxY(480), PxX(4095), PxY(300));
    lblTiempo_ = new QLabel(QStringLiteral("Entrega:"), frmInfmesa_);
    lblPersonas_ = new QLabel(QStringLiteral("Personas:"), frmInfmesa_);
    lblTiempo_->setGeometry(PxX(4920), PxY(100), PxX(1150), PxY(330));
    lblPersonas_->setGeometry(PxX(4800), PxY(470), PxX(1250), PxY(330));
    lblTiempo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPersonas_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {lblMesa_, lblMesero_, lblTiempo_, lblPersonas_}) l->setFont(FuenteBarrasPiso(11, true));
    // "completo" keeps the whole text, because the label's own text may later be a cut one and
    // could not be widened again from that.
    for (QLabel* l : {lblMesa_, lblMesero_}) l->setProperty("completo", l->text());
    txt_ = new QLineEdit(frmInfmesa_);
    txt_->setObjectName(QStringLiteral("Txt"));
    txtPersonas_ = new QLineEdit(frmInfmesa_);
    txtPersonas_->setObjectName(QStringLiteral("TxtPersonas"));
    // Box 0 is the minutes and box 1 the persons; the same numbers index reportado_ and
    // sinCuenta_. editingFinished comes both on Enter and on losing the focus, which SalirDeCaja
    // allows for.
    for (int i = 0; i < 2; ++i) {
        QLineEdit* e = i == 0 ? txt_ : txtPersonas_;
        e->setFont(FuenteBarrasPiso(9, true));
        e->setAlignment(Qt::AlignCenter);
        e->setGeometry(PxX(6120), PxY(i == 0 ? 100 : 470), PxX(975), PxY(330));
        connect(e, &QLineEdit::editingFinished, this, [this, i] { SalirDeCaja(i); });
    }

    for (std::size_t i = 0; i < definición_.size(); ++i) {
        const Botón& d = definición_[i];
        auto* b = new telarin::Boton2014(this);
        b->setObjectName(QStringLiteral("CmdOperación%1").arg(i));
        b->setButtonType(telarin::Boton2014::Personalizado);
        b->setColorScheme(telarin::Boton2014::Custom);
        ColorOle cara = kCaraBotón, hover = 0x8000000C, texto = kTextoBotón;
        // The look sets face, hover and text colour together; 0 or an unknown number keeps the
        // button colours set just above.
        switch (d.aspecto) {
        case 1: cara = 0x000000FF; hover = 0x00C0C0FF; texto = 0x00FFFFFF; break;
        case 2: cara = kResaltado; hover = kResaltado; texto = 0x00FFFFFF; break;
        case 3: cara = 0x00FFFFFF; hover = 0x00F0F0F0; texto = kResaltado; break;
        case 4: cara = kCaraBotón; hover = 0x8000000C; texto = kResaltado; break;
        case 5: cara = 0x00ECE9D8; hover = 0x00F4F2E8; texto = 0; break;
        default: break;
        }
        b->setBackColor(cara);
        b->setBackOver(hover);
        b->setForeColor(texto);
        b->setForeOver(texto);
        b->setFont(FuenteBarrasPiso(8, true));
        b->setCaption(QString::fromUtf8(d.caption));
        if (const auto icono = IconoDeComando(b->Caption())) b->setPictureNormal(baseria::ImagenIconoBarra(*icono));
        b->setPicturePosition(d.iconoIzquierda ? telarin::Boton2014::cbLeft : telarin::Boton2014::cbTop);
        b->setGeometry(0, PxY(40), PxX(d.ancho), PxY(855));
        // Buttons start hidden; Colocar gives each one its place and shows it.
        b->hide();
        const int índice = int(i);
        connect(b, &telarin::Boton2014::Click, this, [this, índice] { emit Operacion(índice); });
        botones_.push_back(b);
        // left_ grows with botones_, one place in twips for each button, and holds 0 until Colocar
        // has run.
        left_.push_back(0);
    }
    cmdOrganizar_ = new telarin::Boton2014(this);
    cmdOrganizar_->setObjectName(QStringLiteral("CmdOrganizar"));
    cmdOrganizar_->setButtonType(telarin::Boton2014::Personalizado);
    cmdOrganizar_->setColorScheme(telarin::Boton2014::Custom);
    cmdOrganizar_->setBackColor(ColorAjusteBarrasPiso(QStringLiteral("Variables"), QStringLiteral("Color_Mesas"), kResaltado));
    cmdOrganizar_->setBackOver(cmdOrganizar_->BackColor());
    cmdOrganizar_->setForeColor(ColorAjusteBarrasPiso(QStringLiteral("Variables"), QStringLiteral("Color_Letra_Mesas"), 0x00FFFFFF));
    cmdOrganizar_->setFont(FuenteBarrasPiso(9, true));
    cmdOrganizar_->setCaption(QStringLiteral("Salir de organizar mesas"));
    cmdOrganizar_->setPictureNormal(baseria::ImagenIconoBarra(baseria::IconoBarra::Salir));
    cmdOrganizar_->setGeometry(PxX(7560), PxY(40), PxX(2805), PxY(855));
    cmdOrganizar_->hide();
    cmdOrdenarAut_ = new telarin::Boton2014(this);
    cmdOrdenarAut_->setObjectName(QStringLiteral("CmdOrdenarAut"));
    cmdOrdenarAut_->setButtonType(telarin::Boton2014::Personalizado);
    cmdOrdenarAut_->setColorScheme(telarin::Boton2014::Custom);
    cmdOrdenarAut_->setBackColor(0x00FFFFFF);
    cmdOrdenarAut_->setForeColor(kResaltado);
    cmdOrdenarAut_->setFont(FuenteBarrasPiso(8, true));
    cmdOrdenarAut_->setCaption(QStringLiteral("Organizar mesas"));
    cmdOrdenarAut_->setPicturePosition(telarin::Boton2014::cbTop);
    // Shown until the first face, right of the brand box and never over it.
    cmdOrdenarAut_->setGeometry(PxX(40 + 3720 + 20), PxY(40), PxX(1215), PxY(855));
    connect(cmdOrganizar_, &telarin::Boton2014::Click, this, [this] { emit SalirOrdenar(); });
    connect(cmdOrdenarAut_, &telarin::Boton2014::Click, this, [this] { emit OrdenarAutomaticamente(); });

    // The exit button takes the workstation's button colours.
    botones_[0]->setBackColor(ColorAjusteBarrasPiso(QStringLiteral("Variables"), QStringLiteral("Color_Botones"), botones_[0]->BackColor()));
    botones_[0]->setForeColor(
        ColorAjusteBarrasPiso(QStringLiteral("Variables"), QStringLiteral("Color_Letra_Departementos"), botones_[0]->ForeColor()));
    // Comes after both boxes exist, since it sets their style sheets.
    AplicarColorBarra(fondo_, letra_);
}

void BarraPiso::AplicarColorBarra(ColorOle fondo, ColorOle letra) {
    fondo_ = fondo;
    letra_ = letra;
    const QColor f = lustrin::ColorQt(fondo), l = lustrin::ColorQt(letra);
    const QString estilo = QStringLiteral("background-color: %1; color: %2;").arg(f.name(), l.name());
    // Both values go in with a single arg call, so the text put in for %1 is not searched for
    // markers again. The rules are tied to the object name, with the labels coloured by a rule of
    // their own.
    frmEmpresa_->setStyleSheet(QStringLiteral("#FrmEmpresa { %1 border: 1px solid #C0C0C0; } QLabel { color: %2; }")
                                   .arg(estilo, l.name()));
    frmInfmesa_->setStyleSheet(QStringLiteral("#FrmInfmesa { %1 border: 1px solid #C0C0C0; } QLabel { color: %2; "
                                              "background: transparent; } QLineEdit { color: black; background: white; }")
                                   .arg(estilo, l.name()));
    frmEmpresa_->setAttribute(Qt::WA_StyledBackground, true);
    frmInfmesa_->setAttribute(Qt::WA_StyledBackground, true);
    // The bar's own ground is outside the style sheets, so it has to be repainted to take the new
    // fondo_.
    update();
}

void BarraPiso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), lustrin::ColorQt(fondo_));
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // One pixel less each way, because drawRect puts the right and bottom lines at x + width and y
    // + height: on a bar 1024 wide the last visible column is 1023.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// For the bar's buttons the answer is the exact twips Colocar reckoned, without the rounding of a
// trip through pixels; other widgets are converted back from their pixel place.
double BarraPiso::LeftTwips(const QWidget* w) const {
    for (std::size_t i = 0; i < botones_.size(); ++i)
        if (botones_[i] == w) return left_[i];
    return TwX(w->x());
}

void BarraPiso::FijarXTwips(QWidget* w, double x) { w->move(PxX(x), w->y()); }

// Places buttons from the right edge leftwards, `desde` being the rightmost, 40 twips apart. On a
// bar of 15000 the first right edge is 14960: a button of 1000 starts at 13960, and the next, 1005
// wide, ends at 13920 and starts at 12915. It also shows each button, so callers that only want
// the places must hide them again. The answer is the right edge left for one more button.
double BarraPiso::Colocar(int desde, int hasta) {
    double x = TwX(width()) - 40;
    for (int i = desde; i <= hasta; ++i) {
        telarin::Boton2014* b = botones_[std::size_t(i)];
        const double ancho = definición_[std::size_t(i)].ancho;
        left_[std::size_t(i)] = x - ancho;
        b->move(PxX(x - ancho), PxY(40));
        b->show();
        x = x - ancho - 40;
    }
    return x;
}

// The free edge goes to DespuésDeColocarGenerales, where a bar may add a button of its own to the
// left of the row.
void BarraPiso::FilaBotones() {
    const double x = Colocar(0, primeraMesa_ - 1);
    DespuésDeColocarGenerales(x);
}

void BarraPiso::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize that brings no new width (a deferred event of a hidden bar)
    // lays nothing out again.
    if (width() != anchoDistribuido_) Distribuir();
}

void BarraPiso::Distribuir() {
    // Noted before any work, so a resize event arriving with the same width does not start the
    // layout again.
    anchoDistribuido_ = width();
    // The face on show is laid out again: a table open keeps its face, arranging
    // keeps its exit; the general buttons come back only on the general face.
    if (!frmInfmesa_->isHidden()) {
        ColocarCaraMesa();
        return;
    }
    AnchoMarca(kAnchoMarca);
    // isHidden tells whether the widget itself was hidden, even while the whole window is not on
    // screen; isVisible would answer false then and lose the face.
    if (!cmdOrganizar_->isHidden()) {
        // Only for the places: OcultarTodo puts the arranging exit where the last general button
        // stands at the new width, then hides the row.
        Colocar(0, primeraMesa_ - 1);
        OcultarTodo();
    } else {
        FilaBotones();
    }
    UbicarCajas();
}

// The minutes and persons boxes stand at the panel's right edge, inside it, so
// that they stay in sight and usable whatever width the panel takes.
void BarraPiso::UbicarCajas() {
    // A panel of 8055 gives 8055 - 975 - 120 = 6960 for the boxes, and their captions start at
    // 5750 and 5650. The zero keeps them from leaving a very narrow panel on the left.
    const double izquierda = std::max(0.0, TwX(frmInfmesa_->width()) - 975 - 120);
    txt_->move(PxX(izquierda), txt_->y());
    txtPersonas_->move(PxX(izquierda), txtPersonas_->y());
    lblTiempo_->move(PxX(std::max(0.0, izquierda - 1150 - 60)), lblTiempo_->y());
    lblPersonas_->move(PxX(std::max(0.0, izquierda - 1250 - 60)), lblPersonas_->y());
    // Last, because the room of the two lines is measured up to the captions just moved.
    AjustarRótulos();
}

// The text is stored whole before fitting, as AjustarRótulos reads the property and may replace
// what the label shows.
void BarraPiso::FijarRótulo(QLabel* rótulo, const QString& texto) {
    rótulo->setProperty("completo", texto);
    rótulo->setText(texto);
    AjustarRótulos();
}

// The table's line and the waiter's end where the captions of the boxes on
// their right begin: on a narrow panel (1024 pixels wide screens) they are
// cut with "…" and show whole in their tool tip, never written over those
// captions.
void BarraPiso::AjustarRótulos() {
    if (!lblMesa_ || !lblMesero_ || !lblTiempo_ || !lblPersonas_) return;
    const auto ajustar = [this](QLabel* rótulo, const QLabel* vecino, int mínimo) {
        const QString completo = rótulo->property("completo").toString();
        // The neighbour is aligned right, so its text begins at its right edge less the width of
        // the words: at 400, 80 wide and with 50 of text, it begins at 430, not 400.
        const int inicioVecino =
            vecino->x() + vecino->width() - vecino->fontMetrics().horizontalAdvance(vecino->text());
        const int ancho = std::max(0, inicioVecino - rótulo->x() - PxX(90));
        rótulo->resize(ancho, rótulo->height());
        // A smaller letter first (down to `mínimo` points), then the cut.
        QFont letra = rótulo->font();
        // Starts from 11 each time, so the letter grows back when the panel widens. If no size
        // fits, `letra` is left at `mínimo` and the cut below does the rest.
        for (int puntos = 11; puntos >= mínimo; --puntos) {
            letra.setPointSize(puntos);
            if (QFontMetrics(letra).horizontalAdvance(completo) <= ancho) break;
        }
        rótulo->setFont(letra);
        const QString visto = QFontMetrics(letra).elidedText(completo, Qt::ElideRight, ancho);
        rótulo->setText(visto);
        // The tool tip is emptied when the text fits, or an earlier cut would leave its tip
        // behind.
        rótulo->setToolTip(visto == completo ? QString() : completo);
    };
    // The table's line may go one point smaller: it carries the times.
    ajustar(lblMesa_, lblTiempo_, kLetraMínimaMesa);
    ajustar(lblMesero_, lblPersonas_, 8);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the layout is done here
// at once; anchoDistribuido_ then makes the late event do nothing.
void BarraPiso::CambiarAncho(int píxeles) {
    resize(píxeles, PxY(kAlto));
    Distribuir();
}

void BarraPiso::MostraGeneral() {
    AnchoMarca(kAnchoMarca);
    cmdOrganizar_->hide();
    cmdOrdenarAut_->hide();
    frmInfmesa_->hide();
    // Hidden before FilaBotones, because DespuésDeColocarGenerales may show one of these again on
    // the general face, as BarrT does with "RESERVAS".
    for (int i = primeraMesa_; i < CantidadBotones(); ++i) botones_[std::size_t(i)]->hide();
    FilaBotones();
}

// Gives the delivery time and puts the entry time in `entrada`, which must not be null. An entry
// at 23:50 with "15" minutes gives "23:50" and "00:05". An hour that cannot be read is handed back
// as it came with an empty delivery; bad minutes empty only the delivery.
QString BarraPiso::Horas(const QString& hora, const QString& minutos, QString* entrada) {
    QDateTime inicio;
    for (const QString& formato : {QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                   QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm")}) {
        // The text is cut to the length of the format, so what follows the seconds, such as a
        // fraction, does not spoil the reading.
        inicio = QDateTime::fromString(hora.trimmed().left(formato.size()), formato);
        if (inicio.isValid()) break;
    }
    bool ok = false;
    const int m = minutos.trimmed().toInt(&ok);
    if (!inicio.isValid()) {
        *entrada = hora;
        return QString();
    }
    *entrada = inicio.toString(QStringLiteral("HH:mm"));
    return ok ? inicio.addSecs(qint64(m) * 60).toString(QStringLiteral("HH:mm")) : QString();
}

QString BarraPiso::NombreMesero(long long idUsuario) {
    try {
        // The name expression relies on the aliases u and e of this query. The left join keeps a
        // user without an employee row, who then shows the login; a user not found gives empty
        // text.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT ") + kNombreMesero +
                QStringLiteral(" FROM Usuarios u LEFT JOIN Empleados e ON e.IdEmpleado = u.IdUsuario WHERE u.IdUsuario = ?"),
            {idUsuario});
        return r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).Texto();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return QString();
    }
}

// Answers five texts in a fixed order: waiter, table, opening time, minutes, persons.
// ConEncabezado reads them by position, so a new field belongs at the end. No row and a failed
// read both give nullopt, the second after a message.
std::optional<QStringList> BarraPiso::EncabezadoCuenta(long long idFactura) {
    if (idFactura <= 0) return std::nullopt;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT ") + kNombreMesero +
                QStringLiteral(", m.NombreGenerico, f.FechaCierre, f.TiempoEntrega, f.NPersonas FROM Facturas f "
                               "LEFT JOIN puntoVenta_Mesa m ON m.Id = f.IdMesa "
                               "LEFT JOIN Usuarios u ON u.IdUsuario = f.IdVendedor "
                               "LEFT JOIN Empleados e ON e.IdEmpleado = f.IdVendedor WHERE f.IdFactura = ?"),
            {idFactura});
        if (r.Fin()) return std::nullopt;
        // Nulls become empty text, so the list keeps its five places.
        auto texto = [&](int i) { return r.Campo(i).EsNulo() ? QString() : r.Campo(i).TextoInvariante(); };
        // Written in the second of the formats Horas tries, so the time survives the trip through
        // text.
        const QString abierta =
            r.Campo(2).EsNulo() ? QString() : r.Campo(2).FechaHora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return QStringList{texto(0), texto(1), abierta, texto(3), texto(4)};
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return std::nullopt;
    }
}

// Converts without a check: SalirDeCaja has already validated `v`. On a table without an account
// the write does nothing.
void BarraPiso::CambioPersonas(const QString& v) { EscribirEnCuenta("NPersonas", v.toLongLong(), IdDeTexto(cuenta_)); }

void BarraPiso::MostraInfMesa(const QString&, const QString& IdFactura_a, const QString&, const QString& NombreMesa_A) {
    // Set first, since from here on leaving a box writes to this account.
    cuenta_ = IdFactura_a;
    // The header of this table's account as stored (its waiter, the moment it
    // was opened, delivery minutes, persons); a table without an account shows
    // what a new one will get.
    if (const auto c = Encabezado(IdDeTexto(IdFactura_a)))
        ConEncabezado(*c, NombreMesa_A);
    else
        SinEncabezado(NombreMesa_A);
    // A table shown anew has reported nothing yet: leaving a box stores what
    // it shows, and the same number typed on another table is this one's.
    reportado_[0].clear();
    reportado_[1].clear();
    sinCuenta_[0] = sinCuenta_[1] = false;
    cmdOrganizar_->hide();
    cmdOrdenarAut_->hide();
    ColocarCaraMesa();
    frmInfmesa_->show();
    txt_->setFocus();
}

// The name label follows the box, so its centred text stays in the middle of whatever width is
// left.
void BarraPiso::AnchoMarca(double twips) {
    frmEmpresa_->resize(PxX(twips), frmEmpresa_->height());
    if (auto* nombre = frmEmpresa_->findChild<QLabel*>(QStringLiteral("LblEmpresa")))
        nombre->resize(frmEmpresa_->width(), nombre->height());
}

// On a narrow bar (1024 pixels wide screens) the brand box gives the table's
// panel what its line lacks, down to the width of the brand's name, so that
// the opening and delivery times show.
void BarraPiso::ColocarCaraMesa() {
    // The layout runs first with the full brand box, as only then can the lack of room be
    // measured; it is repeated at the end if the box was narrowed.
    AnchoMarca(kAnchoMarca);
    ColocarPanelMesa();
    QFont letra = lblMesa_->font();
    letra.setPointSize(kLetraMínimaMesa);
    // The lack is measured with the smallest letter allowed, since AjustarRótulos shrinks the line
    // before it cuts it. Zero or less means the line fits and the brand keeps its width.
    const int falta = QFontMetrics(letra).horizontalAdvance(lblMesa_->property("completo").toString()) - lblMesa_->width();
    if (falta <= 0) return;
    const auto* nombre = frmEmpresa_->findChild<QLabel*>(QStringLiteral("LblEmpresa"));
    const double mínimo = nombre ? TwX(nombre->fontMetrics().horizontalAdvance(nombre->text())) + 360 : kAnchoMarca;
    // Gives up just what is lacking, stopping at the width of the name plus 360 twips.
    const double ancho = std::max(mínimo, kAnchoMarca - TwX(falta));
    if (ancho >= kAnchoMarca) return;
    AnchoMarca(ancho);
    ColocarPanelMesa();
}

void BarraPiso::ColocarPanelMesa() {
    // The general buttons' places at this width bound the panel; they stay hidden.
    Colocar(0, primeraMesa_ - 1);
    // Colocar has shown them, and on this face only their places count.
    for (int i = 0; i < primeraMesa_; ++i) botones_[std::size_t(i)]->hide();
    Colocar(primeraMesa_, CantidadBotones() - 1);
    const double derechaMarca = TwX(frmEmpresa_->x()) + TwX(frmEmpresa_->width());
    // A narrowed brand box leaves its room to the panel.
    const bool marcaEstrecha = frmEmpresa_->width() < PxX(kAnchoMarca);
    // 2655 is the least left edge while the brand box has its full width; once narrowed, the panel
    // starts 20 twips after it, or the room gained would be lost.
    const double izquierda = marcaEstrecha ? derechaMarca + 20 : std::max(derechaMarca + 20, 2655.0);
    // The panel ends left of the button the face names, and never under the
    // leftmost button of the table face.
    double derecha = left_[std::size_t(BotónBordePanel())] - 40;
    for (int i = primeraMesa_; i < CantidadBotones(); ++i)
        if (!botones_[std::size_t(i)]->isHidden()) derecha = std::min(derecha, left_[std::size_t(i)] - 40);
    // On a very narrow bar the right edge can fall left of the left one; the panel then gets no
    // width instead of a negative one.
    const double ancho = std::max(0.0, derecha - izquierda);
    frmInfmesa_->setGeometry(PxX(izquierda), PxY(30), PxX(ancho), PxY(880));
    UbicarCajas();
}

void BarraPiso::OcultarTodo() {
    for (telarin::Boton2014* b : botones_) b->hide();
    // Reads the place of the last general button, so Colocar must have run for the general row at
    // the present width.
    const double x = left_[std::size_t(primeraMesa_ - 1)];
    cmdOrganizar_->move(PxX(x), cmdOrganizar_->y());
    cmdOrganizar_->show();
    // Left of the exit button, but never over the brand box.
    const double derechaMarca = TwX(frmEmpresa_->x()) + TwX(frmEmpresa_->width());
    // With `x` at 5000 the place would be 5000 - 1215 - 20 = 3765; if the brand box ends at 3760,
    // the limit of 3780 wins.
    cmdOrdenarAut_->move(PxX(std::max(derechaMarca + 20, x - 1215 - 20)), cmdOrdenarAut_->y());
    cmdOrdenarAut_->show();
}

// Both arguments are ignored: the call ends the arranging buttons and brings back the row of the
// table face.
void BarraPiso::MostraOcultarBoton(int, int) {
    cmdOrganizar_->hide();
    cmdOrdenarAut_->hide();
    Colocar(primeraMesa_, CantidadBotones() - 1);
}

// 0 enables and any other value disables. It touches every button, so the derived bars set their
// exceptions after calling it.
void BarraPiso::ActivarDesactivar(unsigned char SWActivar) {
    for (telarin::Boton2014* b : botones_) b->setEnabled(SWActivar == 0);
}

void BarraPiso::SalirDeCaja(int caja) {
    QLineEdit* e = caja == 0 ? txt_ : txtPersonas_;
    const QString v = e->text().trimmed();
    // Enter and the later loss of focus both land here, so a value already handled is not written
    // twice. An empty box on a table just shown also ends here, without a message.
    if (v == reportado_[caja]) return;
    if (!EsCantidadVálida(v)) {
        plataforma::MsgBox(QStringLiteral("El valor '%1' no es un número válido.").arg(v), plataforma::Crítico,
                           QStringLiteral("Validar valor"));
        // Back to the last value handled, which is empty if this table has had none yet.
        e->setText(reportado_[caja]);
        return;
    }
    reportado_[caja] = v;
    // A table without an account keeps it for the account its first dish opens.
    if (IdDeTexto(cuenta_) <= 0) sinCuenta_[caja] = true;
    // The persons go through CambioPersonas so that a derived bar can add its own step, as
    // BarraMeseros does with the focus.
    if (caja == 0) {
        EscribirEnCuenta("TiempoEntrega", v.toLongLong(), IdDeTexto(cuenta_));
        txt_->setFocus();
    } else {
        CambioPersonas(v);
    }
}

// Gives the new account what was typed before it existed. With 4 persons typed on a free table,
// SalirDeCaja marked box 1 and wrote nothing; once the first dish opens the account, NPersonas = 4
// is written here.
void BarraPiso::CuentaAbierta(const QString& idFactura) {
    cuenta_ = idFactura;
    const long long id = IdDeTexto(idFactura);
    // Without a valid id the marks stay, so the values wait for a later call.
    if (id <= 0) return;
    if (sinCuenta_[0] && EsCantidadVálida(reportado_[0])) EscribirEnCuenta("TiempoEntrega", reportado_[0].toLongLong(), id);
    if (sinCuenta_[1] && EsCantidadVálida(reportado_[1])) EscribirEnCuenta("NPersonas", reportado_[1].toLongLong(), id);
    // Cleared so that a second call does not write the old values over newer ones.
    sinCuenta_[0] = sinCuenta_[1] = false;
}

void BarraPiso::mousePressEvent(QMouseEvent* e) {
    arrastrando_ = true;
    // Global coordinates, because the bar moves along with the window and a place relative to it
    // would shift during the drag.
    inicio_ = e->globalPosition().toPoint();
}

void BarraPiso::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastrando_) return;
    QWidget* ventana = window();
    // A maximized window stays where it is.
    if (!ventana || ventana->isMaximized()) return;
    const QPoint ahora = e->globalPosition().toPoint();
    ventana->move(ventana->pos() + (ahora - inicio_));
    // The start moves with the pointer, so each event adds only the distance since the one before.
    inicio_ = ahora;
}

void BarraPiso::mouseReleaseEvent(QMouseEvent*) { arrastrando_ = false; }

// ---------------------------------------------------------------------------

namespace restobar {

namespace {
// The position is the number sent by Operacion and used as a fixed index in BarrT: 2 functions, 6
// room, 11 pre-bill, 13 reservations. The first seven are the general row, matching the 7 given to
// the base class; an insertion shifts all of these.
const std::vector<BarraPiso::Botón> kBotones = {
    {"Salir", 1000, true, 1, false},
    {"Minimizar aplicación", 1005, true, 0, false},
    {"Funciones", 1005, true, 2, false},
    {"Buscar factura", 1005, true, 0, false},
    {"Precuentas", 1005, true, 0, false},
    {"Abrir caja", 1005, true, 0, false},
    {"SELECCIONAR SALON", 2805, true, 2, true},
    {"Salir", 1005, false, 0, false},
    {"Cambiar mesa", 1005, false, 0, false},
    {"Registrar cliente", 1005, false, 0, false},
    {"Confirmar pedido", 1005, false, 0, false},
    {"Imprimir precuenta", 1005, false, 0, false},
    {"Pagar cuenta", 1005, false, 0, false},
    {"RESERVAS", 1600, false, 4, true},
};
}  // namespace

BarrT::BarrT(QWidget* padre) : BarraPiso(kBotones, 7, padre) {
    // Functions takes the grid-title colours, by default those of button 1.
    botones_[2]->setBackColor(
        ColorAjusteBarrasPiso(QStringLiteral("TemasPrograma"), QStringLiteral("FondoTitulosGrid"), botones_[1]->BackColor()));
    botones_[2]->setForeColor(
        ColorAjusteBarrasPiso(QStringLiteral("TemasPrograma"), QStringLiteral("LetraTitulosGrid"), botones_[1]->ForeColor()));
    botones_[6]->setBackColor(ColorAjusteBarrasPiso(QStringLiteral("Variables"), QStringLiteral("Color_Mesas"), botones_[6]->BackColor()));
    botones_[6]->setForeColor(
        ColorAjusteBarrasPiso(QStringLiteral("Variables"), QStringLiteral("Color_Letra_Mesas"), botones_[6]->ForeColor()));
    bloqueo_ = VariableNúmero(QStringLiteral("SwBloqueoPrecuenta"));
    // A value of 1 blocks the printing of the pre-bill; ActivarDesactivar applies the same rule
    // again.
    botones_[11]->setEnabled(bloqueo_ != 1);
    verReservas_ = VariableNúmero(QStringLiteral("SwVerReservas"));
    lblMesero_->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so its mouse events are watched through eventFilter.
    lblMesero_->installEventFilter(this);
    botones_[6]->show();
}

// Only "1" changes the colours; other texts are stored and leave the bar as it looks. The letter
// colour is kept in both cases.
void BarrT::setTema(const QString& v) {
    tema_ = v;
    if (v.trimmed() == QLatin1String("1"))
        AplicarColorBarra(ColorAjusteBarrasPiso(QStringLiteral("TemasPrograma"), QStringLiteral("FondoTitulosGrid"), fondo_), letra_);
}

void BarrT::ActivarDesactivar(unsigned char SWActivar) {
    // The base class goes first, since it sets all buttons alike and would undo the two exceptions
    // below. The pre-bill follows its block, read anew on each call, and functions stay usable
    // whatever SWActivar says.
    BarraPiso::ActivarDesactivar(SWActivar);
    bloqueo_ = VariableNúmero(QStringLiteral("SwBloqueoPrecuenta"));
    botones_[11]->setEnabled(bloqueo_ != 1);
    botones_[2]->setEnabled(true);
}

void BarrT::DespuésDeColocarGenerales(double x) {
    if (verReservas_ != 1) return;
    const double ancho = definición_[13].ancho;
    // `x` is the free edge left by the general row: from 6000 the button goes to 6000 - 1600 - 40
    // = 4360. left_ is set by hand because Colocar does not place it here.
    left_[13] = x - ancho - 40;
    botones_[13]->move(PxX(left_[13]), PxY(40));
    botones_[13]->show();
}

// An entry at 12:40 shows a delivery at 12:55, and 15 goes into the box to match. Nothing is
// stored yet: leaving the box marks the value for the account to come.
void BarrT::SinEncabezado(const QString& nombreMesa) {
    const QTime entrada = QTime::currentTime();
    FijarRótulo(lblMesa_, nombreMesa + QStringLiteral("  INGRESO: ") + entrada.toString(QStringLiteral("HH:mm")) +
                      QStringLiteral("  Entrega: ") + entrada.addSecs(15 * 60).toString(QStringLiteral("HH:mm")));
    txt_->setText(QStringLiteral("15"));
    // The account this table will open: served by the session's user, for one
    // person (as the first dish stores it).
    FijarRótulo(lblMesero_, NombreMesero(UsuarioSesión()));
    txtPersonas_->setText(QStringLiteral("1"));
}

void BarrT::ConEncabezado(const QStringList& c, const QString& nombreMesa) {
    QString entrada;
    const QString entrega = Horas(c.value(2), c.value(3), &entrada);
    // The table name stored with the account comes before the caller's, which serves only when
    // there is none.
    const QString mesa = c.value(1).isEmpty() ? nombreMesa : c.value(1);
    FijarRótulo(lblMesa_, mesa + QStringLiteral("  INGRESO: ") + entrada + QStringLiteral("  Entrega: ") + entrega);
    txt_->setText(c.value(3));
    FijarRótulo(lblMesero_, c.value(0));
    txtPersonas_->setText(c.value(4));
}

void BarrT::ClickMesero() {
    const QString id = baseria::AbrirOCancelar(QStringLiteral("SeleccionarDelivery"), {}, QStringLiteral("0"));
    const long long empleado = IdDeTexto(id);
    if (empleado <= 0) return;
    // The name is read again from the account, so the label shows what was stored. A refused write
    // or a table without an account leaves it as it was.
    if (EscribirEnCuenta("IdVendedor", empleado, IdDeTexto(cuenta_)))
        if (const auto c = EncabezadoCuenta(IdDeTexto(cuenta_))) FijarRótulo(lblMesero_, c->value(0));
}

bool BarrT::eventFilter(QObject* o, QEvent* e) {
    if (o == lblMesero_ && e->type() == QEvent::MouseButtonRelease) {
        ClickMesero();
        // The release is consumed here and does not go on to the label.
        return true;
    }
    return BarraPiso::eventFilter(o, e);
}

}  // namespace restobar

// ---------------------------------------------------------------------------

namespace {
// The first six are the general row, matching the 6 given to the base class. BarraMeseros uses
// positions of this list as fixed indexes, and Operacion sends them, so new buttons cannot be put
// in between without changing both.
const std::vector<BarraPiso::Botón> kBotonesMeseros = {
    {"Salir", 1215, true, 1, false},
    {"Cambiar contraseña", 1215, true, 5, false},
    {"Configuración", 1215, true, 3, false},
    {"Cambiar tema", 1215, true, 3, false},
    {"Organizar mesas", 1215, true, 3, false},
    {"SELECCIONAR SALON", 2805, true, 2, true},
    {"Salir", 1220, false, 0, false},
    {"Confirmar pedido", 1215, false, 0, false},
    {"Cambiar mesa", 1220, false, 0, false},
    {"Imprimir precuenta", 1220, false, 0, false},
    {"Cambiar mesero", 1220, false, 0, false},
};
}  // namespace

BarraMeseros::BarraMeseros(QWidget* padre) : BarraPiso(kBotonesMeseros, 6, padre) {
    botones_[1]->setFont(FuenteBarrasPiso(8, false));
    botones_[1]->setToolTip(QStringLiteral("Cambiar contraseña"));
    botones_[3]->setToolTip(QStringLiteral("Cambiar la presentación del programa"));
    // Changing the table and changing the waiter start disabled; ActivarDesactivar(0) enables them
    // with the rest.
    botones_[8]->setEnabled(false);
    botones_[10]->setEnabled(false);
    lblMesero_->setGeometry(PxX(120), PxY(480), PxX(4500), PxY(300));
    lblMesero_->installEventFilter(this);
    cmdOrganizar_->move(PxX(2520), PxY(40));
    for (int i = 1; i <= 5; ++i) botones_[std::size_t(i)]->show();
}

void BarraMeseros::setTema(const QString& v) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    // The range is that of the unsigned char the theme is kept in; without it 256 would be stored
    // as 0.
    if (!ok || n < 0 || n > 255) return;  // not a number from 0 to 255: the theme stays
    tema_ = static_cast<unsigned char>(n);
    if (n == 1)
        AplicarColorBarra(ColorAjusteBarrasPiso(QStringLiteral("TemasPrograma"), QStringLiteral("FondoTitulosGrid"), fondo_), letra_);
}

void BarraMeseros::ActivarDesactivar(unsigned char SWActivar) {
    BarraPiso::ActivarDesactivar(SWActivar);
    // After the base class, so that the settings button stays usable while the others are
    // disabled.
    botones_[2]->setEnabled(true);
}

void BarraMeseros::SinEncabezado(const QString& nombreMesa) {
    const QTime entrada = QTime::currentTime();
    FijarRótulo(lblMesa_, nombreMesa + QStringLiteral("  INGRESO: ") + entrada.toString(QStringLiteral("HH:mm")) +
                      QStringLiteral("  Entrega: ") + entrada.addSecs(15 * 60).toString(QStringLiteral("HH:mm")));
    txt_->setText(QStringLiteral("15"));
    FijarRótulo(lblMesero_, NombreMesero(UsuarioSesión()));
    // Unlike BarrT, which puts 1, this station gets the number of persons from SubNPersonas, after
    // the table and waiter lines are filled.
    txtPersonas_->setText(SubNPersonas::Abrir());
}

void BarraMeseros::ConEncabezado(const QStringList& c, const QString& nombreMesa) {
    QString entrada;
    const QString entrega = Horas(c.value(2), c.value(3), &entrada);
    // Uses the caller's table name; the one in the header, position 1, is not read here.
    FijarRótulo(lblMesa_, nombreMesa + QStringLiteral("  INGRESO: ") + entrada + QStringLiteral("  Entrega: ") + entrega);
    txt_->setText(c.value(3));
    FijarRótulo(lblMesero_, c.value(0));
    txtPersonas_->setText(c.value(4));
}

// The station asks the persons of an account until its first order reaches
// the kitchen: its header is the kitchen's.
std::optional<QStringList> BarraMeseros::Encabezado(long long idFactura) const {
    // The fields follow the order of EncabezadoCuenta, so ConEncabezado can read either list by
    // position.
    const QString r = comun::BuscarCampos(QStringLiteral("Mesero,Mesa,HoraIngreso,TiempoEntrega,NPersonas"),
                                          QStringLiteral("PuntoVentaConcinaEncabezado"), QStringLiteral("IdFactura = ?"),
                                          {idFactura});
    // "-1" is taken as no header, and MostraInfMesa then treats the table as a new one, asking for
    // the persons.
    if (r == QLatin1String("-1")) return std::nullopt;
    return r.split(u'|');
}

void BarraMeseros::CambioPersonas(const QString& v) {
    BarraPiso::CambioPersonas(v);
    // Returns the focus to the minutes box once the persons are handled.
    txt_->setFocus();
}

// Writes the persons now in the box to the account given, which need not be the one in cuenta_. A
// value that is not valid is passed over without a message, and the focus stays where it was.
void BarraMeseros::ActualizarPersonas(const QString& IdFacturaAux) {
    const QString v = txtPersonas_->text().trimmed();
    if (!EsCantidadVálida(v)) return;
    EscribirEnCuenta("NPersonas", v.toLongLong(), IdDeTexto(IdFacturaAux));
    txt_->setFocus();
}

void BarraMeseros::DobleClickMesero() { plataforma::MsgBox(QStringLiteral("Mesero")); }

bool BarraMeseros::eventFilter(QObject* o, QEvent* e) {
    // Only the double click is taken; other events of the label go on to the base class.
    if (o == lblMesero_ && e->type() == QEvent::MouseButtonDblClick) {
        DobleClickMesero();
        return true;
    }
    return BarraPiso::eventFilter(o, e);
}

}  // namespace vendora

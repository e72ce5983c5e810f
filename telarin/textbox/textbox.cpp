// TextBox: model, persistence, theme, appearance, layout and focus.
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/orden_lista.h"

#include "telarin/nucleo/errores_evento.h"

#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/sello_ajustes.h"
#include "telarin/botones/checkbox.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/formato/catalogo.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/formatear.h"
#include "telarin/formato/numeros.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <optional>

namespace telarin {

using lustrin::ColorOle;
using lustrin::TwipsAPíxeles;
using plataforma::Valor;

namespace {
// A twip is 1/1440 of an inch, so 240 of them make 16 pixels at 96 dpi, the size at which
// DibujarBotónTextBox draws its pictures.
constexpr int LadoBotón = 240;  // twips

QColor ColorDe(ColorOle c) { return telarin::ColorQt(c); }

QString Campo(const QString& texto, int i, const QString& separador) { return comun::Campo_MT(texto, i, separador); }

// What a box reads from the theme. A window builds its boxes by the dozen, so
// the keys are read once and kept until the theme's settings change; each box
// still applies its own defaults, which follow its parent's palette.
struct TemaCaja {
    std::uint64_t sello = 0;
    // Needed beside the stamp, because a stamp of 0 could be a real one and would otherwise pass
    // for settings already read.
    bool leído = false;
    std::optional<ColorOle> fondoGrid, selección, letraGrid, fondo;  // absent: the box's default
    QFont letra;
};

// A null text means that the key is absent and leaves the choice to the box. An entry that exists
// but is empty still goes to LeerTextoColor.
std::optional<ColorOle> ColorDelTema(const QString& clave) {
    const QString texto = LeerAjusteTema(clave);
    if (texto.isNull()) return std::nullopt;
    return LeerTextoColor(texto);
}

// The reference is to one shared object that is refilled in place when the stamp changes, so a
// caller should copy what it needs to keep, as LeerTema does.
const TemaCaja& TemaCajas() {
    // Left alive at exit: a font must not outlive the application's globals.
    static TemaCaja& tema = *new TemaCaja;
    // The theme lives in the controls' application settings.
    const std::uint64_t sello = plataforma::SelloAjustes(AplicaciónControles());
    if (tema.leído && tema.sello == sello) return tema;
    tema.fondoGrid = ColorDelTema(QStringLiteral("GridBackcolor"));
    tema.selección = ColorDelTema(QStringLiteral("BackColorSel"));
    tema.letraGrid = ColorDelTema(QStringLiteral("GridForeColor"));
    tema.fondo = ColorDelTema(QStringLiteral("Fondo"));
    const QString nombre = LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial"));
    double tamaño = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).toDouble();
    if (tamaño <= 0) tamaño = 8;
    tema.letra = lustrin::Fuente(nombre, tamaño, true);
    // Reading may have reopened the settings: the stamp is taken after it.
    tema.sello = plataforma::SelloAjustes(AplicaciónControles());
    tema.leído = true;
    return tema;
}
}  // namespace

// ---------------------------------------------------------------------------
// Values of a box compared as the box reads them.

bool ValoresIguales(const Valor& a, const Valor& b, int código) {
    // Null is settled first, so the steps below compare two real values, and a null stays
    // different from an empty text. Each later step decides only when both sides can be read its
    // way; otherwise the comparison falls through to the next, ending in plain text.
    if (a.EsNulo() || b.EsNulo()) return a.EsNulo() && b.EsNulo();
    const auto esFecha = [](const Valor& v) {
        return v.tipo() == Valor::Tipo::Fecha || v.tipo() == Valor::Tipo::FechaHora || v.tipo() == Valor::Tipo::Hora;
    };
    // One date-typed side is enough to try this reading, so a date can match a text that spells
    // the same day even under a code that is not a date code.
    if (EsFormatoFecha(código) || código == 35 || esFecha(a) || esFecha(b)) {
        const auto fa = FechaDeValor(a, true), fb = FechaDeValor(b, true);
        if (fa && fb) return *fa == *fb;
    }
    // Taken together, the last two conditions hold as soon as either side is a number. Two texts
    // are compared as numbers only under codes 1 to 17: under code 0, "07" and "7" go on to the
    // text comparison and differ.
    if ((código >= 1 && código <= 17) || (a.EsNúmero() && b.EsNúmero()) || (a.EsNúmero() != b.EsNúmero())) {
        const auto na = a.EsNúmero() ? std::optional(a.Decimal()) : LeerNúmero(a.Texto());
        const auto nb = b.EsNúmero() ? std::optional(b.Decimal()) : LeerNúmero(b.Texto());
        if (na && nb) return *na == *nb;
    }
    return a.Texto() == b.Texto();
}

QString DatoGrabar::Texto() const {
    QString t;
    switch (valor.tipo()) {
    case Valor::Tipo::Fecha: t = valor.Fecha().toString(QStringLiteral("yyyyMMdd")); break;
    // A null leaves the text empty, so it reads columna='', the same as an empty text would.
    case Valor::Tipo::Nulo: break;
    default: t = valor.TextoInvariante(); break;
    }
    return columna + QStringLiteral("='") + t + u'\'';
}

// Adds one placeholder and one value per item in the same step, which keeps the n-th "?" matched
// with the n-th value. A null value takes its place like any other, and an empty list gives an
// empty sql.
AsignacionesGrabar UnirDatosGrabar(const std::vector<DatoGrabar>& datos) {
    AsignacionesGrabar r;
    for (const DatoGrabar& d : datos) {
        if (!r.sql.isEmpty()) r.sql += QStringLiteral(", ");
        r.sql += d.Asignación();
        r.valores.push_back(d.valor);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Creation.

TextBox::TextBox(QWidget* padre) : QWidget(padre) {
    // Without this the Window colour that AplicarColores puts in the palette would not be painted
    // behind the parts.
    setAutoFillBackground(true);
    // The text field takes the theme's font in LeerTema, below.
    txtText_ = new CampoTextoBox(this);
    txtText_->hide();
    // The masked field, the check box and the list button are built when the
    // box's code or appearance calls for them (Máscara, Casilla, BotónLista).
    MostrarImagenBotón(QStringLiteral("DOWN2"));
    // The timer is only prepared here. FiltrarEventos starts it when the pointer reaches the
    // button, and TickBotón stops it once the pointer has left.
    timer1_.setInterval(IntervaloTics(50));
    connect(&timer1_, &QTimer::timeout, this, &TextBox::TickBotón);

    setFocusPolicy(Qt::StrongFocus);
    // Giving the focus to the box hands it to the text field; AplicarApariencia moves the proxy to
    // the check box when that is the part shown.
    setFocusProxy(txtText_);
    txtText_->installEventFilter(this);
    txtText_->filtroTecla = [this](QKeyEvent* e) { return TeclaTexto(e); };
    txtText_->filtroPegado = [this](const QString& t) { return FiltrarPegado(t); };
    connect(txtText_, &QPlainTextEdit::textChanged, this, [this] {
        // Any edit by the user in a plain box of a typed code counts as typing:
        // Delete, cut, undo and paste as much as the keys that type. The
        // address box is typed in this field too (its entry only helps to
        // split it), so what is typed there is its value.
        if (apariencia_ == Texto &&
            (formatoTexto_ <= 17 || Campo(MascaraFormato(formatoTexto_), 0, QStringLiteral("|")).toInt() == 2))
            swEscritura_ = true;
    });
    connect(txtText_, &CampoTextoBox::DobleClic, this, &TextBox::DobleClick);

    resize(TwipsAPíxeles(1455), TwipsAPíxeles(285));
    // LeerTema takes the colours that the theme lacks from the current palettes, so it has to run
    // before AplicarApariencia writes the box's own colours into them.
    LeerTema();
    apariencia_ = Texto;
    AplicarApariencia();
}

TextBox::~TextBox() = default;

// Builds the field on the first call and returns the same one afterwards. The property setters
// skip a part that does not exist yet, so font, enabled and read-only state are copied here from
// the box and its text field. A new property that affects this field needs both places.
QLineEdit* TextBox::Máscara() {
    if (maskText_) return maskText_;
    maskText_ = new QLineEdit(this);
    maskText_->setFrame(false);
    maskText_->hide();
    maskText_->setFont(normalFont_);
    maskText_->setEnabled(txtText_->isEnabled());
    maskText_->setReadOnly(txtText_->isReadOnly());
    // In the focus chain right after the text field, as if built with it.
    QWidget::setTabOrder(txtText_, maskText_);
    maskText_->installEventFilter(this);
    // The field takes the box's colours; the text field and the box keep the
    // ones they show, which a host may have set on them directly.
    const QPalette campo = txtText_->palette(), caja = palette();
    AplicarColores();
    txtText_->setPalette(campo);
    setPalette(caja);
    Distribuir();
    return maskText_;
}

// Same pattern as Máscara: built once, then brought up to the state the box has reached. The
// colours, the font and casillaHabilitada_ are kept in members so that changes made before the
// check box existed are not lost.
telarin::CheckBox* TextBox::Casilla() {
    if (chkCampo_) return chkCampo_;
    // A new check box is unchecked, aligned left and without a caption; each
    // setting redraws it, so only the one that differs is set.
    chkCampo_ = new telarin::CheckBox(this);
    chkCampo_->setShowFocusRect(false);
    chkCampo_->hide();
    chkCampo_->setBackColor(fondoCasilla_);
    chkCampo_->setForeColor(colorTexto_);
    chkCampo_->setFont(normalFont_);
    if (!casillaHabilitada_) chkCampo_->setEnabled(false);
    // Centre is not passed on to the check box; setAlignment and LeerPropiedades follow the same
    // rule.
    if (const int a = Alignment(); a != Izquierdo && a != Centro) chkCampo_->setAlign(a);
    // The tab order depends on what exists by now: after the masked field if it has been built,
    // otherwise straight after the text field.
    QWidget::setTabOrder(maskText_ ? static_cast<QWidget*>(maskText_) : txtText_, chkCampo_);
    chkCampo_->installEventFilter(this);
    connect(chkCampo_, &telarin::CheckBox::Click, this, [this] {
        // The value is stored before the signals go out, so a host that reads the box from either
        // handler finds the new state.
        valorTexto_ = Valor(chkCampo_->Value());
        emit CambioValor(valorTexto_);
        emit Click();
    });
    Distribuir();
    return chkCampo_;
}

// Takes its picture from recursoBotón_, which MostrarImagenBotón updates even while there is no
// label, so the button appears with the latest picture asked for.
QLabel* TextBox::BotónLista() {
    if (down1_) return down1_;
    down1_ = new QLabel(this);
    down1_->setScaledContents(true);
    down1_->resize(TwipsAPíxeles(LadoBotón), TwipsAPíxeles(LadoBotón));
    // Without tracking, Qt sends MouseMove only while a mouse button is held, and the hover
    // picture set in FiltrarEventos would not show on a plain pass of the pointer.
    down1_->setMouseTracking(true);
    down1_->hide();
    down1_->setPixmap(ImagenBotónTextBox(recursoBotón_));
    down1_->installEventFilter(this);
    Distribuir();
    return down1_;
}

// The casts let const accessors build a missing part, so merely asking adds a child widget. The
// parts are children of the box and are destroyed with it, so hosts must not delete them.
QLineEdit* TextBox::CampoMáscara() const { return const_cast<TextBox*>(this)->Máscara(); }
telarin::CheckBox* TextBox::CasillaCampo() const { return const_cast<TextBox*>(this)->Casilla(); }
QLabel* TextBox::Botón() const { return const_cast<TextBox*>(this)->BotónLista(); }

// Loads colours and font into the members, filling what the theme lacks from the palettes in use.
// Fonts reach the parts at once, but the text field's colours change only when AplicarColores
// runs, so a caller has to follow with it.
void TextBox::LeerTema() {
    const TemaCaja& tema = TemaCajas();
    const ColorOle fondoCampo = lustrin::DesdeQColor(txtText_->palette().color(QPalette::Base));
    const ColorOle letraCampo = lustrin::DesdeQColor(txtText_->palette().color(QPalette::Text));
    colorNormal_ = tema.fondoGrid.value_or(fondoCampo);
    colorSelección_ = tema.selección.value_or(fondoCampo);
    colorTexto_ = tema.letraGrid.value_or(letraCampo);
    fondoCasilla_ = tema.fondo.value_or(lustrin::DesdeQColor(palette().color(QPalette::Window)));
    if (chkCampo_) {
        chkCampo_->setBackColor(fondoCasilla_);
        chkCampo_->setForeColor(colorTexto_);
    }
    // The constructor applies the colours with the appearance, right after.

    normalFont_ = tema.letra;
    hayFuente_ = true;
    if (chkCampo_) chkCampo_->setFont(normalFont_);
    txtText_->setFont(normalFont_);
    if (maskText_) maskText_->setFont(normalFont_);
}

void TextBox::AplicarColores() {
    // A disabled or locked box shows grey text on the button face, so that the
    // user sees at once that it takes no typing; the grey is the classic one,
    // which still reads on the face.
    const bool apagado = !Enabled() || Locked();
    const QColor letra = apagado ? QColor(109, 109, 109) : ColorDe(colorTexto_);
    // When the box is off, every colour passed in gives way to the button face, so the selection
    // colour does not show in a disabled or locked box.
    const auto fondo = [&](ColorOle c) { return apagado ? ColorDe(lustrin::SistemaCaraBotón) : ColorDe(c); };
    QPalette pt = txtText_->palette();
    pt.setColor(QPalette::Base, fondo(campoSeleccionado_ ? colorSelección_ : colorNormal_));
    pt.setColor(QPalette::Text, letra);
    txtText_->setPalette(pt);
    if (maskText_) {
        QPalette pm = maskText_->palette();
        // The masked field always takes the selection colour because it is seen only while the box
        // has the focus: EntrarAlControl shows it and SalirDelControl hides it.
        pm.setColor(QPalette::Base, fondo(colorSelección_));
        pm.setColor(QPalette::Text, letra);
        maskText_->setPalette(pm);
    }
    QPalette p = palette();
    // In the check box appearance the background stays fondoCasilla_ even when the box is off,
    // matching the colour given to the check box itself.
    p.setColor(QPalette::Window, apariencia_ == CheckBox ? ColorDe(fondoCasilla_) : fondo(colorNormal_));
    setPalette(p);
}

// ---------------------------------------------------------------------------
// Appearance and layout.

int TextBox::TipoMáscara() const { return Campo(máscaraActual_, 0, QStringLiteral("|")).toInt(); }
// The mask text has fields split by "|" and counted from 0. The starting value "0|||0" gives kind
// 0 in field 0, nothing in fields 1 and 2 (display pattern and input mask), and flag "0" in field
// 3.
QString TextBox::BanderaBotón() const { return Campo(máscaraActual_, 3, QStringLiteral("|")); }

// Rebuilds everything that depends on the appearance, the format code and the border setting. The
// mask is refreshed before the picture and the parts are chosen from it, and the layout comes last
// because it places whatever parts now exist. Setters that change one of these inputs can call it
// repeatedly.
void TextBox::AplicarApariencia() {
    txtText_->hide();
    if (chkCampo_) chkCampo_->hide();
    bordeVisible_ = false;
    if (apariencia_ == CheckBox) {
        // The theme may have changed since the box was built, so its background is asked for
        // again; if the theme has none, the present colour stays.
        fondoCasilla_ = TemaCajas().fondo.value_or(fondoCasilla_);
        Casilla()->setBackColor(fondoCasilla_);
        chkCampo_->show();
        setFocusProxy(chkCampo_);
    } else {
        txtText_->show();
        // Only appearances that show the text field get a painted border, and then only while
        // OcultarBorde is 0.
        bordeVisible_ = ocultarBorde_ == 0;
        setFocusProxy(txtText_);
    }
    AplicarColores();
    máscaraActual_ = MascaraFormato(formatoTexto_);
    // Codes below 17 may use the sign and both separators of the session, code 17 digits alone. A
    // code above 17 leaves the previous set as it was.
    if (formatoTexto_ < 17)
        caracteresPermitidos_ = QStringLiteral("-0123456789") + Sesión().SeparadorDecimal + Sesión().SeparadorMiles;
    else if (formatoTexto_ == 17)
        caracteresPermitidos_ = QStringLiteral("0123456789");
    const int tipo = TipoMáscara();
    MostrarImagenBotón(tipo == 1 || tipo == 2 ? QStringLiteral("FECHA") : QStringLiteral("DOWN2"));
    CrearPartes();
    Distribuir();
    update();
}

void TextBox::CrearPartes() {
    // The parts this code and appearance can show are built now, while the
    // host still sets the box up (a host may watch every part's keys).
    const int tipo = Campo(MascaraFormato(formatoTexto_), 0, QStringLiteral("|")).toInt();
    // setFormatoTexto calls this without renewing máscaraActual_, so both the mask of the new code
    // and the one in force are checked, and the parts for either are ready.
    if (tipo == 1 || TipoMáscara() == 1) Máscara();
    // Appearance 4 has no name in Presentación but is given the list button like ComboBox;
    // EntrarAlControl makes the same pairing, and the two tests have to stay in step.
    if (tipo == 1 || tipo == 2 || TipoMáscara() == 1 || TipoMáscara() == 2 || apariencia_ == ComboBox || apariencia_ == 4)
        BotónLista();
    if (apariencia_ == CheckBox || apariencia_ == 3) Casilla();
}

void TextBox::Distribuir() {
    const int w = width(), h = height();
    const int mínAncho = TwipsAPíxeles(190), mínAlto = TwipsAPíxeles(250);
    // Only the dimension that falls short is raised. Returning at once avoids placing the parts by
    // the old width and height.
    if (w < mínAncho || h < mínAlto) {
        resize(std::max(w, mínAncho), std::max(h, mínAlto));
        return;  // the resize lays out again
    }
    // With a border, the field is inset 35 twips on each side so that the line drawn by paintEvent
    // stays visible: a box 1455 twips wide leaves about 1385 for the field.
    QRect campo = ocultarBorde_ != 0 ? QRect(0, 0, w, h)
                                     : QRect(TwipsAPíxeles(35), TwipsAPíxeles(35), w - TwipsAPíxeles(70),
                                             h - TwipsAPíxeles(70));
    const int lado = down1_ ? down1_->width() : TwipsAPíxeles(LadoBotón);
    // botónQuerido_, not the label's visibility, decides whether room is left. At 1455 twips the
    // field shrinks to about 1455 - (240 + 40) = 1175. The lower bound of 1 keeps the width
    // positive in a box narrower than its button.
    if (botónQuerido_) campo.setWidth(std::max(1, w - (lado + TwipsAPíxeles(40))));
    txtText_->setGeometry(campo);
    if (maskText_) maskText_->setGeometry(campo);
    if (chkCampo_)
        chkCampo_->setGeometry(ocultarBorde_ != 0 ? QRect(0, 0, w, h)
                                                  : QRect(TwipsAPíxeles(35), TwipsAPíxeles(35), w - TwipsAPíxeles(70),
                                                          h - TwipsAPíxeles(70)));
    // The button sits 10 twips in from the right edge, or against it when the border is hidden: in
    // a bordered box of 1455 twips it starts at about 1205.
    const int izquierda = ocultarBorde_ != 0 ? w - lado : w - (lado + TwipsAPíxeles(10));
    if (down1_) down1_->move(izquierda, (h - down1_->height()) / 2);
}

void TextBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

void TextBox::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!bordeVisible_) return;
    QPainter p(this);
    p.setPen(QColor(165, 172, 178));
    // A one-pixel outline covers one pixel more than the width and height given to drawRect, so
    // one is taken off each to keep the right and bottom lines inside the box.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void TextBox::MostrarImagenBotón(const QString& recurso) {
    recursoBotón_ = recurso;
    if (down1_) down1_->setPixmap(ImagenBotónTextBox(recurso));
}

// Polls the pointer instead of waiting for a leave event. widgetAt answers the innermost widget,
// so being over the inner text field already counts as having left the button and restores its
// normal picture.
void TextBox::TickBotón() {
    QWidget* bajo = QApplication::widgetAt(PosiciónCursor());
    if (bajo == this || (down1_ && bajo == down1_)) return;
    timer1_.stop();
    if (swSobreBotón_ == 1) {
        swSobreBotón_ = 0;
        MostrarImagenBotón(BanderaBotón() != QLatin1String("0") ? QStringLiteral("FECHA") : QStringLiteral("DOWN2"));
    }
}

// ---------------------------------------------------------------------------
// Focus of the box as a whole.

bool TextBox::FocoDentro() const {
    // focusWidget is null when no widget of the application has the focus, which counts as
    // outside. The check on descendants covers whichever inner part holds it.
    QWidget* f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

QString TextBox::TextoEdición() const {
    // Codes 11 to 14 are edited as the value times 100, so a held 0.15 is offered as 15. The "0"
    // put before a text lets an empty one read as 0 and ".5" as "0.5"; a text that still cannot be
    // read is offered as a default Decimal times 100.
    if (formatoTexto_ >= 11 && formatoTexto_ <= 14) {
        const auto n = valorTexto_.EsNúmero() ? std::optional(valorTexto_.Decimal())
                                              : LeerNúmero(QStringLiteral("0") + valorTexto_.Texto());
        return Valor(n.value_or(plataforma::Decimal()) * plataforma::Decimal(100)).Texto();
    }
    return valorTexto_.Texto();
}

namespace {
// The masked field's display pattern and input mask in Qt's notation.
QString PatrónQt(const QString& patrón) {
    QString r = patrón;
    // Qt writes months as MM and minutes as mm, while the pattern uses mm for both. The minutes
    // are set aside as %% first: "dd/mm/yyyy hh:mm" becomes "dd/mm/yyyy HH:%%", then "dd/MM/yyyy
    // HH:%%", and ends as "dd/MM/yyyy HH:mm". In another order the minutes would turn into months.
    r.replace(QStringLiteral("hh:mm"), QStringLiteral("HH:%%"));
    r.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    r.replace(QStringLiteral("%%"), QStringLiteral("mm"));
    return r;
}
QString MáscaraQt(const QString& máscara) {
    QString r = máscara;
    r.replace(u'#', u'9');
    // ";_" makes Qt show an underscore in each blank position, so "##/##/####" becomes
    // "99/99/9999;_". An empty mask stays empty, which QLineEdit takes as no mask at all.
    return r.isEmpty() ? r : r + QStringLiteral(";_");
}
}  // namespace

void TextBox::EntrarAlControl() {
    // Set before anything below moves the focus: the setFocus calls raise another FocusIn, and
    // FiltrarEventos enters the box only while dentro_ is false.
    dentro_ = true;
    botónQuerido_ = false;
    campoSeleccionado_ = true;
    AplicarColores();
    // A locked box gets its colours and nothing more: no masked field, no button and no change to
    // the text shown.
    if (Locked()) return;
    const int tipo = TipoMáscara();
    const QString bandera = BanderaBotón();
    if (tipo == 1) {
        txtText_->hide();
        Máscara()->show();
        maskText_->raise();
        maskText_->setInputMask(QString());
        QString texto;
        if (!valorTexto_.EsNulo()) {
            const QString patrón = Campo(máscaraActual_, 1, QStringLiteral("|"));
            const auto fecha = FechaDeValor(valorTexto_, true);
            // A value that cannot be read as a date is shown as its own text, and a null leaves
            // the field with only the blanks of its mask.
            texto = fecha ? fecha->toString(PatrónQt(patrón)) : valorTexto_.Texto();
        }
        maskText_->setInputMask(MáscaraQt(Campo(máscaraActual_, 2, QStringLiteral("|"))));
        maskText_->setText(texto);
        maskText_->selectAll();
        maskText_->setFocus(Qt::OtherFocusReason);
        botónQuerido_ = bandera == QLatin1String("1");
    } else if (tipo == 2) {
        MostrarTexto(valorTexto_.Texto());
        botónQuerido_ = bandera == QLatin1String("1");
    } else {
        // The list appearances keep the text already shown and gain the button; the others swap
        // the formatted text for the one TextoEdición prepares for typing.
        if (apariencia_ == ComboBox || apariencia_ == 4) botónQuerido_ = true;
        else MostrarTexto(TextoEdición());
        // In the check box appearance the text field is hidden, so the focus stays on the check
        // box instead of being pulled away.
        if (txtText_->isVisible()) {
            txtText_->SeleccionarTodo();
            txtText_->setFocus(Qt::OtherFocusReason);
        }
    }
    if (botónQuerido_) {
        BotónLista()->show();
        down1_->raise();
        // Laid out again now that botónQuerido_ is set, so that the field gives up the room the
        // button takes.
        Distribuir();
    }
}

// Puts the box back at rest: masked field and button hidden, text field shown again and at its
// full width. The report comes last, so a host handling CambioValor finds the box already settled.
// The value must have been committed before this is called.
void TextBox::SalirDelControl() {
    dentro_ = false;
    txtText_->Seleccionar(0, 0);  // no selection shows in a box without the focus
    if (maskText_) maskText_->hide();
    if (apariencia_ != CheckBox) txtText_->show();
    if (down1_) down1_->hide();
    botónQuerido_ = false;
    Distribuir();
    InformarCambio();
}

void TextBox::InformarCambio() {
    if (!ValoresIguales(valorTexto_, valorInformado_, formatoTexto_)) {
        // Stored before the signal, so that a handler which leads back here does not cause the
        // same value to be reported again.
        valorInformado_ = valorTexto_;
        emit CambioValor(valorTexto_);
    }
}

bool TextBox::eventFilter(QObject* objeto, QEvent* evento) {
    // Starts as true so that an event whose handling ends in an error counts as consumed and is
    // not passed on to the part half handled.
    bool tomado = true;
    ProtegerEvento([&] { tomado = FiltrarEventos(objeto, evento); });
    return tomado;
}

bool TextBox::FiltrarEventos(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn && (objeto == txtText_ || objeto == maskText_ || objeto == chkCampo_)) {
        // Only the first FocusIn enters the box; moves of the focus between its own parts arrive
        // with dentro_ already true and change nothing.
        if (!dentro_) {
            EntrarAlControl();
            // A number box clicked into keeps the whole text selected, as when
            // it is entered by the keyboard: what is typed replaces the amount
            // shown (a 0 would otherwise stay behind the digits).
            if (objeto == txtText_ && static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason &&
                EsFormatoNumérico(formatoTexto_) == 1 && !Locked() && txtText_->hasFocus())
                txtText_->RetenerPulsaciónDeEntrada();
        }
    } else if (tipo == QEvent::FocusOut && (objeto == txtText_ || objeto == maskText_ || objeto == chkCampo_)) {
        const auto razón = static_cast<QFocusEvent*>(evento)->reason();
        // Switching to another window or opening a popup takes the focus only for a while, so
        // neither commits the text nor leaves the box.
        if (razón != Qt::ActiveWindowFocusReason && razón != Qt::PopupFocusReason) {
            // The part losing the focus commits into valorTexto_ before SalirDelControl runs,
            // because that call ends by comparing valorTexto_ with the last value reported.
            if (objeto == txtText_) ConfirmarTexto();
            else if (objeto == maskText_) ConfirmarMáscara();
            else valorTexto_ = Valor(chkCampo_->Value());
            // Qt has already recorded the new focus widget when FocusOut is delivered, so
            // FocoDentro tells a move to another inner part from a real exit.
            if (dentro_ && !FocoDentro()) SalirDelControl();
        }
    } else if (tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == maskText_) return TeclaMáscara(k);
        if (objeto == chkCampo_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter on the check box is consumed in either case, but moves to the next control
            // only when SWDesactivarTab is 1.
            if (swDesactivarTab_ == 1) MoverSiguiente();
            return true;
        }
    } else if (objeto == down1_) {
        // swSobreBotón_ lets only the first move over the button change the picture and start the
        // timer; it stays set until TickBotón sees the pointer gone.
        if (tipo == QEvent::MouseMove && swSobreBotón_ == 0) {
            MostrarImagenBotón(BanderaBotón() == QLatin1String("0") ? QStringLiteral("DOWN1")
                                                                  : QStringLiteral("FECHA1"));
            timer1_.start();
            swSobreBotón_ = 1;
        } else if (tipo == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            PulsarBotón();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// Properties.

QFont TextBox::NormalFont() const {
    if (!hayFuente_) return lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, false);
    return normalFont_;
}

// Parts that do not exist yet take the font from normalFont_ when they are built, so only the
// present ones are updated here.
void TextBox::setNormalFont(const QFont& fuente) {
    normalFont_ = fuente;
    hayFuente_ = true;
    txtText_->setFont(fuente);
    if (chkCampo_) chkCampo_->setFont(fuente);
    if (maskText_) maskText_->setFont(fuente);
    Notificar("NormalFont");
}

// Rounds to a whole number of points, so a font of 8.25 reads as 8, and writing that back would
// lose the fraction. A font whose size is set in pixels reads as -1.
short TextBox::SizeFont() const { return static_cast<short>(std::lround(NormalFont().pointSizeF())); }

void TextBox::setSizeFont(short tamaño) {
    QFont f = NormalFont();
    f.setPointSizeF(tamaño);
    normalFont_ = f;
    hayFuente_ = true;
    if (chkCampo_) chkCampo_->setFont(f);
    txtText_->setFont(f);
    if (maskText_) maskText_->setFont(f);
    Notificar("SizeFont");
}

void TextBox::setMultiLine(bool v) {
    multiLine_ = v;
    Notificar("MultiLine");
}

// The text field carries this state for the whole box. Qt also reports a child as disabled while
// its parent is, so this is false inside a disabled container even if setEnabled was given true.
bool TextBox::Enabled() const { return txtText_->isEnabled(); }

// This hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer reaches
// the base version and skips the colours and the notification.
void TextBox::setEnabled(bool v) {
    txtText_->setEnabled(v);
    if (maskText_) maskText_->setEnabled(v);
    casillaHabilitada_ = v;
    if (chkCampo_) chkCampo_->setEnabled(v);
    AplicarColores();
    Notificar("Enabled");
}

void TextBox::setDesctivarMayusculas(bool v) {
    desctivarMayusculas_ = v;
    Notificar("DesctivarMayusculas");
}

bool TextBox::Locked() const { return txtText_->isReadOnly(); }

void TextBox::setLocked(bool v) {
    txtText_->setReadOnly(v);
    if (maskText_) maskText_->setReadOnly(v);
    // The check box is given no read-only state, so a lock disables it; the member passes that on
    // to one built later.
    casillaHabilitada_ = !v;
    if (chkCampo_) chkCampo_->setEnabled(!v);
    AplicarColores();
    Notificar("Locked");
}

void TextBox::setFormatoTexto(short código) {
    formatoTexto_ = código;
    Notificar("FormatoTexto");
    CrearPartes();
    // Only the display follows the new code: the held value is formatted again but not converted.
    MostrarTexto(TextoFormateado(valorTexto_));
}

void TextBox::setCaracteres_Buscar(short v) {
    caracteresBuscar_ = v;
    Notificar("Caracteres_Buscar");
}

void TextBox::setFiltroCombo(const QString& v) {
    filtroCombo_ = v;
    OlvidarValoresFiltroCombo(*this);
    Notificar("FiltroCombo");
}

void TextBox::setSWDesactivarTab(short v) {
    swDesactivarTab_ = v;
    Notificar("SWDesactivarTab");
}

// Nothing is stored separately: the alignment is read back from the text field, and whatever is
// neither right nor centre answers as left.
int TextBox::Alignment() const {
    const Qt::Alignment a = txtText_->Alineación();
    if (a & Qt::AlignRight) return Derecho;
    if (a & Qt::AlignHCenter) return Centro;
    return Izquierdo;
}

void TextBox::setAlignment(int v) {
    txtText_->FijarAlineación(v == Derecho ? Qt::AlignRight : v == Centro ? Qt::AlignHCenter : Qt::AlignLeft);
    if (v != Centro && chkCampo_) chkCampo_->setAlign(v);
    Notificar("Alignment");
}

void TextBox::setApariencia(int v) {
    apariencia_ = v;
    Notificar("Apariencia");
    AplicarApariencia();
}

void TextBox::setValidarLista(unsigned char v) {
    validarLista_ = v;
    Notificar("ValidarLista");
}

// Reading the caption does not build the check box; without one the answer is a null string.
QString TextBox::Caption() const { return chkCampo_ ? chkCampo_->Caption() : QString(); }

void TextBox::setCaption(const QString& v) {
    // The caption lives only in the check box, so setting it builds one in any appearance, hidden
    // unless CheckBox is chosen.
    Casilla()->setCaption(v);
    Notificar("Caption");
}

void TextBox::setOcultarBorde(short v) {
    ocultarBorde_ = v;
    Notificar("OcultarBorde");
    AplicarApariencia();
}

void TextBox::setRowSource(const QString& v) {
    rowSource_ = v;
    Notificar("RowSource");
}

void TextBox::setListField(const QString& v) {
    listField_ = v;
    Notificar("ListField");
}

void TextBox::setDataField(const QString& v) {
    dataField_ = v;
    Notificar("DataField");
}

plataforma::Valor TextBox::ActivarCambios(short swValor) {
    swCambioForzado_ = swValor;
    return Valor();
}

plataforma::Valor TextBox::MarcarTexto() {
    txtText_->Seleccionar(0, static_cast<int>(txtText_->Texto().size()));
    return Valor();
}

// This is the text on display, which may be formatted or half typed and so differ from the value
// held in valorTexto_.
plataforma::Valor TextBox::DevolverValorImpreso() const { return Valor(txtText_->Texto()); }

plataforma::Valor TextBox::LlenarItemas(const QString& lista, unsigned char validarIndex) {
    listaItems_ = lista;
    validarIndex_ = validarIndex;
    return Valor();
}

// ---------------------------------------------------------------------------
// Persistence.

void TextBox::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    // The members are written directly rather than through the setters, so that loading a form
    // raises no PropiedadCambiada and does not mark it as changed.
    desctivarMayusculas_ = p.Leer<bool>(QStringLiteral("DesctivarMayusculas"), false);
    filtroCombo_ = p.Leer<QString>(QStringLiteral("FiltroCombo"), QString());
    OlvidarValoresFiltroCombo(*this);
    apariencia_ = p.Leer<int>(QStringLiteral("Apariencia"), 0);
    const int alineación = p.Leer<int>(QStringLiteral("Alignment"), 0);
    txtText_->FijarAlineación(alineación == Derecho  ? Qt::AlignRight
                              : alineación == Centro ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
    if (alineación != Centro && chkCampo_) chkCampo_->setAlign(alineación);
    const QVariant fuente = p.Leer(QStringLiteral("NormalFont"));
    // A missing entry, or one that is not a font, leaves the font already taken from the theme.
    if (fuente.canConvert<QFont>() && fuente.isValid()) {
        normalFont_ = fuente.value<QFont>();
        hayFuente_ = true;
    }
    const bool habilitado = p.Leer<bool>(QStringLiteral("Enabled"), true);
    txtText_->setEnabled(habilitado);
    if (maskText_) maskText_->setEnabled(habilitado);
    const bool bloqueado = p.Leer<bool>(QStringLiteral("Locked"), false);
    txtText_->setReadOnly(bloqueado);
    if (maskText_) maskText_->setReadOnly(bloqueado);
    // The check box is usable only when the box is both enabled and unlocked.
    casillaHabilitada_ = habilitado && !bloqueado;
    if (chkCampo_) chkCampo_->setEnabled(casillaHabilitada_);
    swDesactivarTab_ = p.Leer<short>(QStringLiteral("SWDesactivarTab"), 0);
    validarLista_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("ValidarLista"), 0));
    ocultarBorde_ = p.Leer<short>(QStringLiteral("OcultarBorde"), 0);
    // An empty caption does not build a check box just to hold it, but it still has to clear the
    // one in a check box that already exists.
    if (const QString rótulo = p.Leer<QString>(QStringLiteral("Caption"), QString()); chkCampo_ || !rótulo.isEmpty())
        Casilla()->setCaption(rótulo);
    dataField_ = p.Leer<QString>(QStringLiteral("Datafield"), QString());
    rowSource_ = p.Leer<QString>(QStringLiteral("RowSource"), QString());
    listField_ = p.Leer<QString>(QStringLiteral("ListField"), QString());
    valorTexto_ = Valor(p.Leer<QString>(QStringLiteral("Text"), QString()));
    formatoTexto_ = p.Leer<short>(QStringLiteral("FormatoTexto"), 0);
    // Has to follow the reading of both the value and the format code, since the text shown is
    // made from the two.
    MostrarTexto(TextoFormateado(valorTexto_));
    multiLine_ = p.Leer<bool>(QStringLiteral("MultiLine"), false);
    caracteresBuscar_ = p.Leer<short>(QStringLiteral("Cant_Buscar"), 1);
    // Comes last because it depends on appearance, format code, border, enabled and locked state,
    // all of which must be loaded by now.
    AplicarApariencia();
}

// State kept in the inner parts, such as alignment, lock and caption, is collected through the
// getters. The names are the stored format, so renaming one would leave existing forms with the
// default for it.
void TextBox::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("FiltroCombo"), filtroCombo_);
    p.Escribir(QStringLiteral("OcultarBorde"), ocultarBorde_);
    p.Escribir(QStringLiteral("Alignment"), Alignment());
    p.Escribir(QStringLiteral("Apariencia"), apariencia_);
    p.Escribir(QStringLiteral("NormalFont"), NormalFont());
    p.Escribir(QStringLiteral("DataField"), dataField_);
    p.Escribir(QStringLiteral("RowSource"), rowSource_);
    p.Escribir(QStringLiteral("ListField"), listField_);
    // The value is saved as text whatever its type, so after loading it is a text value even if it
    // was a number or a date.
    p.Escribir(QStringLiteral("Text"), valorTexto_.Texto());
    p.Escribir(QStringLiteral("Enabled"), Enabled());
    p.Escribir(QStringLiteral("Locked"), Locked());
    p.Escribir(QStringLiteral("FormatoTexto"), formatoTexto_);
    p.Escribir(QStringLiteral("SWDesactivarTab"), swDesactivarTab_);
    p.Escribir(QStringLiteral("Caption"), Caption());
    p.Escribir(QStringLiteral("ValidarLista"), static_cast<int>(validarLista_));
    p.Escribir(QStringLiteral("DesctivarMayusculas"), desctivarMayusculas_);
    p.Escribir(QStringLiteral("MultiLine"), multiLine_);
    // Stored under a name other than that of its property, Caracteres_Buscar; LeerPropiedades
    // reads the same one.
    p.Escribir(QStringLiteral("Cant_Buscar"), caracteresBuscar_);
}

// ---------------------------------------------------------------------------
// Display helpers.

void TextBox::MostrarTexto(const QString& texto) { txtText_->FijarTexto(texto); }

QString TextBox::TextoFormateado(const Valor& v) const { return FormatearTexto(v, formatoTexto_, QStringLiteral("0")); }

// ---------------------------------------------------------------------------
// Button pictures.

namespace {
QPixmap DibujarBotónTextBox(const QString& recurso) {
    const int lado = 16;
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // The name selects the drawing: a final "1" gives the highlighted colours, the prefix "DOWN"
    // the arrow, and any other name the calendar.
    const bool sobre = recurso.endsWith(u'1');
    if (recurso.startsWith(QLatin1String("DOWN"))) {
        p.setPen(QColor(120, 130, 140));
        p.setBrush(sobre ? QColor(210, 228, 245) : QColor(240, 240, 240));
        // The half-pixel offset centres the one-pixel pen on whole pixels, which keeps the outline
        // sharp under antialiasing.
        p.drawRoundedRect(QRectF(0.5, 0.5, lado - 1.0, lado - 1.0), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(sobre ? QColor(0, 84, 166) : QColor(70, 70, 70));
        const QPointF flecha[] = {{4.0, 6.0}, {12.0, 6.0}, {8.0, 11.0}};
        p.drawPolygon(flecha, 3);
    } else {
        // A small calendar leaf: a coloured band on top and a grid of days.
        p.setPen(QColor(110, 110, 110));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(sobre ? QColor(0, 120, 215) : QColor(200, 60, 60));
        p.drawRect(QRectF(2, 3, 12, 3));
        p.setBrush(QColor(90, 90, 90));
        // Columns start at 3, 6, 9 and 12 and rows at 7.5, 9.8 and 12.1, so the last mark ends at
        // 13.6 across and 13.5 down, inside the leaf's edge at 14.5.
        for (int fila = 0; fila < 3; ++fila)
            for (int col = 0; col < 4; ++col) p.drawRect(QRectF(3 + col * 3, 7.5 + fila * 2.3, 1.6, 1.4));
    }
    return imagen;
}
}  // namespace

QPixmap ImagenBotónTextBox(const QString& recurso) {
    // Every box shows one of four pictures: each is drawn once and shared.
    // Left alive at exit: a picture must not outlive the application's globals.
    static QHash<QString, QPixmap>& dibujadas = *new QHash<QString, QPixmap>;
    auto it = dibujadas.constFind(recurso);
    if (it == dibujadas.cend()) it = dibujadas.insert(recurso, DibujarBotónTextBox(recurso));
    // Returned by value at little cost, since copies of a QPixmap share their data until one is
    // modified.
    return *it;
}

}  // namespace telarin

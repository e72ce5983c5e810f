/*
 * Draws a framed tile that, by style, shows a name label, one picture button or two. Much of its
 * state lives in cmd0_: caption, colours, font size and identifiers are read from and written to
 * that button, and their setters end in Notificar. Apariencia chooses the visible children and
 * loads their pictures, and Disponer then places everything, as it does on each resize. Pictures
 * come from the session's images folder or else from the built-in root, through a cache shared by
 * all tiles. The children's clicks and double clicks are passed on through the tile.
 */
#include "telarin/mesas/mesas.h"

#include "lustrin/entrada.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/imagen/c32bppdib.h"
#include "telarin/nucleo/sesion.h"

#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

namespace telarin {

namespace {

const QString ArchivoExterior = QStringLiteral("MesaExterior.bmp");
const QString ArchivoInterior = QStringLiteral("MesaInterior.bmp");
const QString ArchivoDomicilios = QStringLiteral("Domicilios.bmp");
const QString ArchivoHabitación = QStringLiteral("Habitacion.bmp");
const QString ArchivoInfHabitación = QStringLiteral("Inf_Habitacion.bmp");

constexpr ColorOle Blanco = 16777215;
constexpr int AltoDiseño = 1200, AnchoDiseño = 1200;

QString& RaízPropia() {
    // The ":/" makes the default a path into the Qt resources of the program, so these pictures
    // need no file on disk.
    static QString raíz = QStringLiteral(":/telarin/MESAS");
    return raíz;
}

// Decoded pictures by full path: each is read once per process.
QHash<QString, QImage>& Caché() {
    static QHash<QString, QImage> caché;
    return caché;
}

QImage Cargar(const QString& ruta) {
    QHash<QString, QImage>& caché = Caché();
    // Only pictures that decode are kept, so a missing or damaged file is tried again on the next
    // request. A kept one is served even if its file later changes or disappears.
    if (auto it = caché.constFind(ruta); it != caché.constEnd()) return *it;
    c32bppDIB dib;
    QImage img;
    if (dib.LoadPicture_File(ruta)) img = dib.CopiaQImage();
    if (!img.isNull()) caché.insert(ruta, img);
    return img;
}

QString CarpetaImágenes() { return Sesión().RutaImagenes; }

int Px(int twips) { return lustrin::TwipsAPíxeles(twips); }
int Tw(int píxeles) { return qRound(lustrin::PíxelesATwips(píxeles)); }

void Colocar(QWidget* w, const QRect& twips) {
    w->setGeometry(Px(twips.left()), Px(twips.top()), Px(twips.width()), Px(twips.height()));
}

// The name label: it keeps the whole name as its text and shows what fits,
// ended by "…" when the name is longer, with the whole name as its tool tip.
// "textoVisible" holds what it shows.
class EtiquetaNombre : public QLabel {
public:
    using QLabel::QLabel;
    // Must run after any change of text, width or font, because the visible text and the tool tip
    // depend on all three. MostrarNombre covers the text and the two event handlers the rest.
    void Recalcular() {
        // At least one pixel is passed even when the label has no width, as Disponer gives it none
        // in a very narrow tile.
        const QString visible = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(contentsRect().width(), 1));
        setProperty("textoVisible", visible);
        setToolTip(visible == text() ? QString() : text());
        update();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        Recalcular();
    }
    // Replaces QLabel's own painting, which would draw the whole name and cut it at the edge
    // without an ellipsis.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, std::max(contentsRect().width(), 1)),
                              foregroundRole());
    }
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange) Recalcular();
    }
};

void MostrarNombre(QLabel* etiqueta, const QString& nombre) {
    etiqueta->setText(nombre);
    // QLabel::setText is not virtual, so the recalculation has to be called by hand. The cast is
    // valid only for a label created as EtiquetaNombre, as the constructor does with lblNombre_.
    static_cast<EtiquetaNombre*>(etiqueta)->Recalcular();
}

}  // namespace

QString Mesas::RaízImagenesPropias() { return RaízPropia(); }
void Mesas::FijarRaízImagenesPropias(const QString& raíz) { RaízPropia() = raíz; }

// Dots, slashes and colons are refused along with other signs, so "Suite 4" passes while "../x"
// and "a.b" do not, and an accepted name cannot lead out of its folder. Letters and digits of any
// script are accepted.
bool Mesas::NombreImagenPermitido(const QString& nombre) {
    if (nombre.isEmpty()) return false;
    for (const QChar c : nombre)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

QImage Mesas::ImagenMesa(const QString& archivo) {
    const QString carpeta = CarpetaImágenes();
    if (!carpeta.isEmpty()) {
        const QString ruta = QDir(carpeta).filePath(archivo);
        // Asking the cache first spares a look at the disk. A file that exists but does not decode
        // falls through to the built-in picture, just like a missing one.
        if (Caché().contains(ruta) || QFileInfo(ruta).isFile()) {
            const QImage img = Cargar(ruta);
            if (!img.isNull()) return img;
        }
    }
    return Cargar(RaízPropia() + QLatin1Char('/') + archivo);
}

Mesas::Mesas(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Without tracking, Qt would deliver mouse moves only while a button is held down.
    setMouseTracking(true);

    cmd0_ = CrearBotón();
    cmd0_->setCaption(QStringLiteral("Mesa"));
    connect(cmd0_, &Boton2014::Click, this, &Mesas::Click);

    lblNombre_ = new EtiquetaNombre(QStringLiteral("Nombre Mesa"), this);
    lblNombre_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    QPalette pl = lblNombre_->palette();
    pl.setColor(QPalette::WindowText, lustrin::ColorQt(lustrin::SistemaResaltado));
    lblNombre_->setPalette(pl);
    lblNombre_->setAutoFillBackground(false);
    lblNombre_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNombre_->installEventFilter(this);

    resize(Px(AnchoDiseño), Px(AltoDiseño));
    // Qt may hold back the resize event until the widget is shown, so the first layout is done
    // here explicitly.
    Disponer();
}

Mesas::~Mesas() = default;

// Gives both buttons the same look and joins their double click to the tile's. The single click is
// left to the caller, because cmd0_ leads to Click and cmd1_ to InfMesa.
Boton2014* Mesas::CrearBotón() {
    auto* b = new Boton2014(this);
    b->setButtonType(Boton2014::Personalizado);
    b->setColorScheme(Boton2014::Custom);
    b->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 12, true));
    b->setBackColor(Blanco);
    b->setBackOver(Blanco);
    b->setForeColor(lustrin::SistemaResaltado);
    b->setForeOver(lustrin::SistemaResaltado);
    b->setMaskColor(Blanco);
    b->setUseMaskColor(true);
    b->setSoftBevel(true);
    b->setPicturePosition(Boton2014::cbTop);
    b->setShowFocusRect(false);
    b->setHandPointer(false);
    b->setCheckBoxBehaviour(false);
    b->setUseGreyscale(false);
    b->setSpecialEffect(0);
    b->setMousePointer(1);
    b->setAyudasContador(60);
    connect(b, &Boton2014::DblClick, this, &Mesas::DblClick);
    return b;
}

// ---------------------------------------------------------------- properties

void Mesas::PintarLuego() {
    // Folds several changes into one repaint: the first call stops cmd0_ refreshing and queues a
    // single Refresh, and later calls return here until that has run. Setters call this before
    // they touch the button, so that the stop is already in force when the value changes.
    if (pinturaPendiente_) return;
    pinturaPendiente_ = true;
    cmd0_->DisableRefresh();
    // Queued, so it runs when control returns to the event loop. With the tile as context object,
    // Qt drops the call if the tile is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            pinturaPendiente_ = false;
            cmd0_->Refresh();
        },
        Qt::QueuedConnection);
}

void Mesas::setCurrentX(float v) {
    currentX_ = v;
    Notificar("CurrentX");
}

void Mesas::setCurrentY(float v) {
    currentY_ = v;
    Notificar("CurrentY");
}

// Shares its storage with Caption(), so writing either one changes what both return. Of the two
// setters only setNombreMesa updates the label, and only setCaption looks for a room's picture.
QString Mesas::NombreMesa() const { return cmd0_->Caption(); }

void Mesas::setNombreMesa(const QString& v) {
    if (cmd0_->Caption() != v) {
        PintarLuego();
        cmd0_->setCaption(v);
    }
    // Done even when the caption did not change, since setCaption may have given cmd0_ this text
    // earlier without touching the label.
    MostrarNombre(lblNombre_, v);
    Notificar("NombreMesa");
}

void Mesas::setMesaExterior(short v) {
    mesaExterior_ = v;
    // Any nonzero value, -1 included, selects the exterior picture.
    CargarImagen(cmd0_, v != 0 ? ArchivoExterior : ArchivoInterior);
    Notificar("MesaExterior");
}

ColorOle Mesas::BackColor() const { return cmd0_->BackColor(); }

void Mesas::setBackColor(ColorOle v) {
    if (cmd0_->BackColor() != v) {
        PintarLuego();
        cmd0_->setBackColor(v);
    }
    Notificar("BackColor");
}

ColorOle Mesas::ForeColor() const { return cmd0_->ForeColor(); }

void Mesas::setForeColor(ColorOle v) {
    if (cmd0_->ForeColor() != v) {
        PintarLuego();
        cmd0_->setForeColor(v);
    }
    Notificar("ForeColor");
}

short Mesas::FontSize() const { return cmd0_->FontSize(); }

void Mesas::setFontSize(short v) {
    // Compared with the font's real point size, because the short that FontSize() returns cannot
    // tell 8.25 from 8.
    if (cmd0_->font().pointSizeF() != v) {
        PintarLuego();
        cmd0_->setFontSize(v);
    }
    Notificar("FontSize");
}

QString Mesas::Caption() const { return cmd0_->Caption(); }

void Mesas::setCaption(const QString& v) {
    // An unchanged caption skips the repaint and the picture search, but listeners are still
    // notified.
    if (cmd0_->Caption() == v) {
        Notificar("Caption");
        return;
    }
    PintarLuego();
    cmd0_->setCaption(v);
    // A room may show its own picture, named by the caption less its last
    // character. Only a plain name is tried, and only in the images folder: the
    // floor writes amounts and customers' names here, and typed text must never
    // steer a path. A missing picture is no error.
    if (estilo_ == 3 && !v.isEmpty()) {
        // The caption "Suite 4*" looks for "Suite 4.bmp". A caption of one character leaves an
        // empty name, which NombreImagenPermitido refuses.
        const QString nombre = v.chopped(1);
        const QString carpeta = CarpetaImágenes();
        if (NombreImagenPermitido(nombre) && !carpeta.isEmpty()) {
            const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".bmp"));
            // When there is no such file, or it does not decode, the button keeps its present
            // picture, and no message appears, unlike in CargarImagen.
            if (Caché().contains(ruta) || QFileInfo(ruta).isFile()) {
                const QImage img = Cargar(ruta);
                if (!img.isNull()) cmd0_->setPictureNormal(img);
            }
        }
    }
    Notificar("Caption");
}

QString Mesas::IdRepartidor() const { return cmd0_->IdRepartidor(); }

void Mesas::setIdRepartidor(const QString& v) {
    cmd0_->setIdRepartidor(v);
    Notificar("IdRepartidor");
}

QString Mesas::TextoAyuda() const { return cmd0_->TextoAyuda(); }

void Mesas::setTextoAyuda(const QString& v) {
    cmd0_->setTextoAyuda(v);
    Notificar("TextoAyuda");
}

QString Mesas::IdVendedor() const { return cmd0_->IdVendedor(); }

void Mesas::setIdVendedor(const QString& v) {
    cmd0_->setIdVendedor(v);
    Notificar("IdVendedor");
}

void Mesas::setToolTipText(const QString& v) {
    if (toolTip() != v) setToolTip(v);
}

// ---------------------------------------------------------------- looks

void Mesas::CargarImagen(Boton2014* botón, const QString& archivo) {
    const QImage img = ImagenMesa(archivo);
    // Reached only when both the images folder and the built-in root failed. The button keeps its
    // former picture, and the message names the path in the images folder.
    if (img.isNull()) {
        plataforma::MsgBox(QStringLiteral("Falta imagenes ") + CarpetaImágenes() + QLatin1Char('/') + archivo,
                           plataforma::SóloAceptar + plataforma::Crítico);
        return;
    }
    botón->setPictureNormal(img);
}

// Hides the main button and the label, then shows what the style needs; a style without a case
// leaves both hidden. Style 4 loads no picture, so the button keeps the one it had.
void Mesas::Apariencia(short Estilo, short SwExt) {
    estilo_ = Estilo;
    cmd0_->hide();
    lblNombre_->hide();
    switch (Estilo) {
    case 0:
        lblNombre_->show();
        break;
    case 1:
        CargarImagen(cmd0_, SwExt == 1 ? ArchivoExterior : ArchivoInterior);
        cmd0_->show();
        break;
    case 2:
        CargarImagen(cmd0_, ArchivoDomicilios);
        cmd0_->show();
        break;
    case 3:
        CargarImagen(cmd0_, ArchivoHabitación);
        cmd0_->show();
        // Created on the first use of style 3 and then kept, so its click is connected once. Until
        // then cmd1_ is null, which Disponer has to allow for.
        if (!cmd1_) {
            cmd1_ = CrearBotón();
            connect(cmd1_, &Boton2014::Click, this, &Mesas::InfMesa);
        }
        cmd1_->show();
        CargarImagen(cmd1_, ArchivoInfHabitación);
        cmd1_->setCaption(QString());
        break;
    case 4:
        cmd0_->show();
        break;
    default:
        break;
    }
    // Must follow the change of estilo_, because the layout divides the height differently for
    // style 3.
    Disponer();
}

void Mesas::Disponer() {
    const int W = Tw(width()), H = Tw(height());
    shape1_ = QRect(0, 0, W - 20, H);
    // The height is only carried over here; the branch on the style sets it below, once the other
    // measures are known.
    cmd0Tw_ = QRect(20, 20, W - 50, cmd0Tw_.height());
    // The name stays inside the table's shape, 40 twips short of its edge.
    lblTw_ = QRect(120, 840, std::max(0, shape1_.width() - 160), 375);
    // In a tile of 1200 by 1200 twips, style 3 gives the main button a height of 860 and puts the
    // second at 880 with a height of 300, so they meet without overlapping. In the other styles
    // the main button is 1170 high.
    if (estilo_ == 3) {
        cmd0Tw_.setHeight(H - 340);
        const int arriba = cmd0Tw_.height() + 20;
        cmd1Tw_ = QRect(20, arriba, W - 40, H - (arriba + 20));
    } else {
        cmd0Tw_.setHeight(H - 30);
    }
    Colocar(cmd0_, cmd0Tw_);
    Colocar(lblNombre_, lblTw_);
    if (cmd1_) Colocar(cmd1_, cmd1Tw_);
    update();
}

void Mesas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Disponer();
}

void Mesas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r(Px(shape1_.left()), Px(shape1_.top()), Px(shape1_.width()), Px(shape1_.height()));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.setBrush(Qt::NoBrush);
    // The outline extends one pixel past the size given to drawRect, so without the adjustment the
    // right and bottom lines would fall outside the shape.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- mouse

namespace {
// Converts in place after rounding to whole pixels, so the tile's mouse signals carry twips: at 15
// twips per pixel, 10.4 becomes 10 and then 150.
void EnTwips(float& X, float& Y) {
    X = static_cast<float>(lustrin::PíxelesATwips(qRound(X)));
    Y = static_cast<float>(lustrin::PíxelesATwips(qRound(Y)));
}
}  // namespace

void Mesas::mousePressEvent(QMouseEvent* e) {
    lustrin::ArgumentosRatón a(e);
    EnTwips(a.X, a.Y);
    emit MouseDown(a.Button, a.Shift, a.X, a.Y);
}

void Mesas::mouseMoveEvent(QMouseEvent* e) {
    lustrin::ArgumentosRatón a(e);
    EnTwips(a.X, a.Y);
    emit MouseMove(a.Button, a.Shift, a.X, a.Y);
}

void Mesas::mouseReleaseEvent(QMouseEvent* e) {
    lustrin::ArgumentosRatón a(e);
    EnTwips(a.X, a.Y);
    emit MouseUp(a.Button, a.Shift, a.X, a.Y);
}

void Mesas::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

bool Mesas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != lblNombre_) return false;
    // The label passes no mouse event on to the tile; its double click is the tile's.
    switch (evento->type()) {
    case QEvent::MouseButtonDblClick: emit DblClick(); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    // Returning true stops the event here, so a press, move or release over the name gives no
    // MouseDown, MouseMove or MouseUp.
    case QEvent::MouseMove: return true;
    // Painting, resizing and font changes must still reach the label, which recalculates its
    // visible text from them.
    default: return false;
    }
}

// ---------------------------------------------------------------- persistence

void Mesas::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    // Values go straight to the fields and to cmd0_ instead of through the setters, so loading
    // sends no notifications and searches for no picture. The second arguments are the values for
    // absent properties and can differ from CrearBotón's: the font size here is 8, not 12.
    currentX_ = p.Leer(QStringLiteral("CurrentX"), 0.0f);
    currentY_ = p.Leer(QStringLiteral("CurrentY"), 0.0f);
    cmd0_->setCaption(p.Leer(QStringLiteral("NombreMesa"), QStringLiteral("Text1")));
    // Comes after the caption is set, because the label copies it from cmd0_.
    MostrarNombre(lblNombre_, cmd0_->Caption());
    cmd0_->setBackColor(p.Leer(QStringLiteral("BackColor"), ColorOle(14215660)));
    cmd0_->setForeColor(p.Leer(QStringLiteral("ForeColor"), ColorOle(0)));
    cmd0_->setFontSize(p.Leer(QStringLiteral("FontSize"), short(8)));
    cmd0_->setIdRepartidor(p.Leer(QStringLiteral("IdRepartidor"), QString()));
    cmd0_->setTextoAyuda(p.Leer(QStringLiteral("TextoAyuda"), QString()));
}

void Mesas::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    // The names must match those in LeerPropiedades or the value is lost on reloading. The style,
    // MesaExterior and IdVendedor are in neither method, so they do not survive a save and have to
    // be set again.
    p.Escribir(QStringLiteral("CurrentX"), currentX_);
    p.Escribir(QStringLiteral("CurrentY"), currentY_);
    p.Escribir(QStringLiteral("NombreMesa"), cmd0_->Caption());
    p.Escribir(QStringLiteral("BackColor"), cmd0_->BackColor());
    p.Escribir(QStringLiteral("ForeColor"), cmd0_->ForeColor());
    p.Escribir(QStringLiteral("FontSize"), cmd0_->FontSize());
    p.Escribir(QStringLiteral("IdRepartidor"), cmd0_->IdRepartidor());
    p.Escribir(QStringLiteral("TextoAyuda"), cmd0_->TextoAyuda());
}

}  // namespace telarin

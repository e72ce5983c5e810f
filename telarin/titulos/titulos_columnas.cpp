/*
 * Implements one grid column's header cell: it draws the title, turns the user's choice into a
 * filter and announces sorting, resizing and changes by signals. The choice (valorCampo_), the
 * filter in parts (filtro_) and its condition text (valor_) are kept together by FijarFiltro and
 * QuitarFiltro. Drawing is deferred: DibujarTítulo records a state and marks the cell, and Dibujar
 * fills an image when it is painted or read. Hovering runs ActivarResalte, which starts a timer
 * whose tick undoes the highlight once the pointer has left. Layout depends on the appearance and
 * height, so the height is settled before AplicarDiseño runs.
 */
#include "telarin/titulos/titulos_columnas.h"

#include "telarin/nucleo/errores_evento.h"

#include "comun/funciones_standar.h"
#include "lustrin/entrada.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "telarin/botones/checkbox.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace telarin {

using lustrin::TwipsAPíxeles;

namespace {

// The range a filter answers, "></" + lower + "/" + upper: two values, or two
// dates (day/month/year), whose own slashes the separator shares.
FiltroColumna RangoTítulo(const QString& campo, const QString& rango) {
    // "></01/02/2024/05/03/2024" splits into seven parts, the first being the "><" mark, so parts
    // 1 to 3 join to 01/02/2024 and parts 4 to 6 to 05/03/2024. "></10/20" splits into three and
    // takes the other path, with 10 and 20 as its bounds.
    const QStringList p = rango.split(u'/');
    if (p.size() == 7)
        return FiltroColumna::Entre(campo, p.mid(1, 3).join(u'/'), p.mid(4, 3).join(u'/'));
    return FiltroColumna::Entre(campo, comun::Campo_MT(rango, 1, QStringLiteral("/")),
                                comun::Campo_MT(rango, 2, QStringLiteral("/")));
}

// At 96 dpi, where 15 twips make a pixel, these 270 twips come to 18 pixels.
constexpr int AltoCombo = 270;   // twips
constexpr int AltoTítulo = 400;  // twips

QPixmap DibujarPixmapFiltro(const QColor& color) {
    // A small funnel.
    QPixmap imagen(14, 14);
    // A new pixmap holds undefined pixels, so it has to be cleared before an antialiased shape is
    // blended onto it.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QPointF embudo[] = {{1.5, 2.5}, {12.5, 2.5}, {8.2, 7.5}, {8.2, 12.5}, {5.8, 11.0}, {5.8, 7.5}};
    p.drawPolygon(embudo, 6);
    return imagen;
}

// Every title of every grid draws its funnel at each state: drawn once a colour.
QPixmap PixmapFiltro(const QColor& color) {
    // Left alive at exit: a pixmap must not outlive the application.
    static auto& hechos = *new QHash<QRgb, QPixmap>;
    // The key includes the alpha channel, so two colours that differ only in opacity get separate
    // pixmaps.
    const QRgb clave = color.rgba();
    auto it = hechos.constFind(clave);
    if (it == hechos.constEnd()) it = hechos.insert(clave, DibujarPixmapFiltro(color));
    return *it;
}

// Draws the sort triangle. As y grows downwards, the descending one has its tip at y 9 under a
// base at y 4 and points down; the ascending one has its tip at y 3 over a base at y 8.
QPixmap ImagenOrden(bool descendente, const QColor& color) {
    QPixmap imagen(12, 12);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (descendente) {
        const QPointF t[] = {{2, 4}, {10, 4}, {6, 9}};
        p.drawPolygon(t, 3);
    } else {
        const QPointF t[] = {{2, 8}, {10, 8}, {6, 3}};
        p.drawPolygon(t, 3);
    }
    return imagen;
}

// The default travels through the theme reader in the library's own colour type, so a key the
// theme lacks can fall back to the colour the caller passes.
QColor ColorDeTema(const QString& clave, const QColor& defecto) {
    return telarin::ColorQt(LeerColorTema(clave, lustrin::DesdeQColor(defecto)));
}

// Tells whether a choice means "no filter": an invalid or null variant gives an empty text and
// counts as none, as does "*". The number 0 gives "0" and is a real value, which the unticked
// check box relies on.
bool SinFiltro(const QVariant& v) {
    const QString t = v.toString();
    return t.isEmpty() || t == QLatin1String("*");
}
}  // namespace

TítulosColumnas::TítulosColumnas(QWidget* padre) : TitulosColumnasEventos(padre) {
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // cell itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and the hover highlight
    // would not start.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    colorTexto_ = colorTitulo_ = colorLink_ = palette().color(QPalette::WindowText);

    mov_ = new QWidget(this);
    mov_->setAutoFillBackground(true);
    mov_->setCursor(Qt::SizeHorCursor);
    mov_->setMouseTracking(true);
    // The strip, the sort mark and the filter glyph are plain widgets without handlers of their
    // own; their mouse events are handled in FiltrarEventos through these filters.
    mov_->installEventFilter(this);
    linea_ = new QWidget(mov_);
    linea_->setAutoFillBackground(true);
    // The mark lies on top of the strip, so it must let the mouse through or a drag begun on it
    // would miss the strip.
    linea_->setAttribute(Qt::WA_TransparentForMouseEvents);
    PintarLínea(Qt::red);

    chk_ = new telarin::CheckBox(this);
    chk_->resize(TwipsAPíxeles(195), TwipsAPíxeles(195));
    chk_->setActivarEstadoGrayed(true);
    // Value 2, the grey state, stands for "no filter" in AplicarCheck. It is set before the signal
    // is connected, so building the cell cannot run that method.
    chk_->setValue(2);
    chk_->setCaption(QString());
    chk_->hide();
    connect(chk_, &telarin::CheckBox::Click, this, [this] { AplicarCheck(); });

    lblOrdenar_ = new QLabel(this);
    lblOrdenar_->setGeometry(0, 0, TwipsAPíxeles(270), TwipsAPíxeles(285));
    lblOrdenar_->setAlignment(Qt::AlignCenter);
    lblOrdenar_->hide();
    lblOrdenar_->installEventFilter(this);

    imgTítulo_ = new QLabel(this);
    imgTítulo_->resize(TwipsAPíxeles(420), TwipsAPíxeles(225));
    imgTítulo_->setAlignment(Qt::AlignCenter);
    imgTítulo_->setMouseTracking(true);
    imgTítulo_->setCursor(Qt::PointingHandCursor);
    imgTítulo_->hide();
    imgTítulo_->installEventFilter(this);
    PintarImagenFiltro(Qt::black);

    timer1_.setInterval(IntervaloTics(100));
    connect(&timer1_, &QTimer::timeout, this, &TítulosColumnas::TickResalte);

    resize(TwipsAPíxeles(4305), TwipsAPíxeles(AltoTítulo));
    // A new cell: normal drawing, no filter value, fill-mode defaults.
    estadoDibujo_ = 0;
    valorCampo_ = QStringLiteral("*");
    llenadoDatos_ = AutoLlenado;
    appearance_ = Título;
    AplicarLlenado();
}

TítulosColumnas::~TítulosColumnas() = default;

// ---------------------------------------------------------------------------
// Filter and sort.

QString TítulosColumnas::CampoTexto() const {
    if (!campo_.isValid() || campo_.isNull()) return QStringLiteral("0");
    return campo_.toString();
}

// A field is unset when it is invalid, null, an empty string or a number equal to zero. The type
// is tested first: the string "0" counts as a name, while the integer 0, the default when loading,
// does not.
bool TítulosColumnas::CampoSinFijar() const {
    if (!campo_.isValid() || campo_.isNull()) return true;
    if (campo_.typeId() == QMetaType::QString) return campo_.toString().isEmpty();
    bool número = false;
    const double n = campo_.toDouble(&número);
    return número && n == 0;
}

// Sets the filter and its condition text in one step, so that filtro_ and valor_ cannot disagree.
// An inactive filter leaves "*" as its condition. The choice in valorCampo_ is left to the caller.
void TítulosColumnas::FijarFiltro(const FiltroColumna& f) {
    filtro_ = f;
    valor_ = f.Activo() ? f.Condición() : QStringLiteral("*");
}

// Clears the filter and its condition but not valorCampo_; callers that also drop the choice reset
// it themselves.
void TítulosColumnas::QuitarFiltro() {
    filtro_ = FiltroColumna();
    valor_ = QStringLiteral("*");
}

// The filter that the present choice (ValorCampo) makes for the appearance;
// used when a saved cell is loaded.
FiltroColumna TítulosColumnas::FiltroSegúnElección() const {
    const QString v = valorCampo_.toString();
    const QString f = CampoTexto();
    if (CampoSinFijar() || SinFiltro(valorCampo_)) return FiltroColumna();
    if (llenadoDatos_ == Empresas && v == QLatin1String("*")) return FiltroColumna::Igual(f, v);
    // The appearance decides the operator. For a text title on field Precio, "></10/20" becomes a
    // range from 10 to 20 and other text goes to Comparar; a state title uses the document state
    // filter and the rest test equality.
    switch (appearance_) {
    case TítuloTexto:
        return v.startsWith(QLatin1String("><")) ? RangoTítulo(f, v) : FiltroColumna::Comparar(f, v);
    case Estado: return FiltroColumna::EstadoDocumento(f, v);
    default: return FiltroColumna::Igual(f, v);
    }
}

// Changing the field rebuilds the filter from the choice already held, so Campo and ValorCampo can
// be set in either order. The rebuilt filter is an equality whatever the appearance; comparisons
// and ranges are made in AbrirFiltro and FiltroSegúnElección.
void TítulosColumnas::setCampo(const QVariant& v) {
    campo_ = v;
    if (CampoSinFijar() || SinFiltro(valorCampo_)) QuitarFiltro();
    else FijarFiltro(FiltroColumna::Igual(CampoTexto(), valorCampo_.toString()));
    Marcar("Campo");
}

// State 1 draws the title in the link colour to show that a filter is on, and state 0 returns it
// to normal. A list box shows the choice itself as its caption instead. Change is not emitted
// here, only PropiedadCambiada.
void TítulosColumnas::setValorCampo(const QVariant& v) {
    valorCampo_ = v;
    if (SinFiltro(v)) {
        if (appearance_ != ComboBox) DibujarTítulo(0);
        QuitarFiltro();
        if (appearance_ == ComboBox) caption_ = v.toString();
    } else {
        FijarFiltro(FiltroColumna::Igual(CampoTexto(), v.toString()));
        if (appearance_ == ComboBox) caption_ = v.toString();
        else DibujarTítulo(1);
    }
    Marcar("ValorCampo");
}

void TítulosColumnas::setValor(const QVariant& v) {
    // Only clearing is taken from outside: the condition is always the cell's
    // own, with its values bound, so no text with values in it is ever kept.
    if (SinFiltro(v)) QuitarFiltro();
    // Announced and redrawn even when the given text was ignored, so a listener should read Valor
    // back rather than assume that its text was taken.
    Marcar("Valor");
    DibujarTítulo(estadoDibujo_);
}

// Clears without emitting Change or PropiedadCambiada, so the caller has to act on the cleared
// filter itself.
void TítulosColumnas::LimpiarFiltro() {
    DibujarTítulo(0);
    QuitarFiltro();
    valorCampo_ = QString();
}

// Opens the pop-up just under the cell, aligned with its left edge, and turns the returned text
// into a filter. A plain title and a check box title have no pop-up. Change is emitted last, once
// filter and choice are both in place, so listeners read the new values.
void TítulosColumnas::AbrirFiltro() {
    if (appearance_ == Título || appearance_ == CheckBox) return;
    const RectánguloPantalla r = RectánguloClientePantalla(this);
    const int x = r.x;
    const int y = r.y + r.alto;
    const QString f = CampoTexto();
    const QString actual = valorCampo_.toString();
    const int anchoTwips = static_cast<int>(std::lround(lustrin::PíxelesATwips(width())));
    // While this is set, resizeEvent skips the layout, so the cell's parts are not hidden or moved
    // under an open pop-up.
    filtroAbierto_ = true;
    if (appearance_ == Estado) {
        const QString r2 = Emergentes().FiltroEstado(x, y, QString::number(anchoTwips) + u'|' + actual);
        filtroAbierto_ = false;
        // The same text back means that nothing was chosen anew: filter and caption stay, and no
        // Change makes the grid query again.
        if (r2 == actual) return;
        if (r2.isEmpty() || r2 == QLatin1String("*")) {
            QuitarFiltro();
            valorCampo_ = QString();
        } else {
            FijarFiltro(FiltroColumna::EstadoDocumento(f, r2));
            valorCampo_ = r2;
        }
        emit Change();
        return;
    }
    // The pop-up receives its settings in one text, in this order: appearance, width in twips,
    // field, table, fill kind, present choice. A text title 1500 twips wide on Precio, with no
    // table and no filter, sends "1|1500|Precio||0|*"; an empty table still keeps its place
    // between the bars.
    const QString datos = QString::number(appearance_) + u'|' + QString::number(anchoTwips) + u'|' + f + u'|' +
                          tablaFiltro_ + u'|' + QString::number(llenadoDatos_) + u'|' + actual;
    const QString r2 = Emergentes().FiltroColumna(x, y, datos, caracteresBuscar_);
    filtroAbierto_ = false;
    if (r2 == actual) return;
    // An empty answer and "*" both mean "show everything". The choice is stored as an empty text
    // in either case.
    if (r2.isEmpty() || r2 == QLatin1String("*")) {
        if (appearance_ == ComboBox) setCaption(r2);
        DibujarTítulo(0);
        QuitarFiltro();
        valorCampo_ = QString();
        emit Change();
        return;
    }
    // setCaption draws with state 0, so the call that sets state 1 has to come after it.
    if (appearance_ == ComboBox) setCaption(r2);
    DibujarTítulo(1);
    if (appearance_ == TítuloTexto) {
        if (r2.startsWith(QLatin1String("><")))
            FijarFiltro(RangoTítulo(f, r2));
        else
            FijarFiltro(FiltroColumna::Comparar(f, r2));
    } else {
        FijarFiltro(FiltroColumna::Igual(f, r2));
    }
    valorCampo_ = r2;
    emit Change();
}

// Maps the three states of the box to a filter: 2 removes it, while 0 and 1 filter the field by
// "0" or "1". The choice keeps the number, and its text "0" is not taken for an empty choice.
void TítulosColumnas::AplicarCheck() {
    const int valor = chk_->Value();
    if (valor == 2) {
        QuitarFiltro();
        valorCampo_ = QString();
    } else {
        FijarFiltro(FiltroColumna::Igual(CampoTexto(), QString::number(valor)));
        valorCampo_ = valor;
    }
    emit Change();
}

// Gives the fill kinds that have a starting value their caption, choice and filter, replacing
// whatever was there. On 7 March 2025 they start at "07" for days, "03" for months and "2025" for
// years; the leading zero is part of the value compared. Other kinds are only redrawn.
void TítulosColumnas::AplicarLlenado() {
    if (llenadoDatos_ == Días || llenadoDatos_ == Meses || llenadoDatos_ == Años) {
        const QDate hoy = QDate::currentDate();
        const QString t = llenadoDatos_ == Días    ? hoy.toString(QStringLiteral("dd"))
                          : llenadoDatos_ == Meses ? hoy.toString(QStringLiteral("MM"))
                                                   : hoy.toString(QStringLiteral("yyyy"));
        caption_ = t;
        valorCampo_ = t;
        FijarFiltro(FiltroColumna::Igual(CampoTexto(), t));
    } else if (llenadoDatos_ == Empresas) {
        caption_ = QStringLiteral("*");
        valorCampo_ = QStringLiteral("*");
        // Here the star is handed over as a value to compare, while setCampo reads it as no
        // filter. The field therefore has to be set before this runs.
        FijarFiltro(FiltroColumna::Igual(CampoTexto(), QStringLiteral("*")));
    }
    DibujarTítulo(estadoDibujo_);
}

void TítulosColumnas::AlternarOrden(bool sobreMarca) {
    // A double click on the sort mark skips both tests below: it toggles even in a locked cell. On
    // the surface, a locked cell does nothing and a list box emits an empty text instead of a
    // sort.
    if (!sobreMarca) {
        if (lockEdición_ == 1) return;
        if (appearance_ == ComboBox) {
            emit DblClick(QString());
            return;
        }
    }
    // The direction starts at 0 and is flipped before it is announced, so the first double click
    // on field Precio emits "Precio Desc" and the second "Precio Asc".
    sentidoOrden_ = 1 - sentidoOrden_;
    lblOrdenar_->setPixmap(ImagenOrden(sentidoOrden_ == 1, ColorDeTema(QStringLiteral("LetraTitulosGrid"),
                                                                       palette().color(QPalette::Highlight))));
    lblOrdenar_->show();
    // The mark shares the cell with the other child widgets and must be on top to be seen and to
    // get its own double click.
    lblOrdenar_->raise();
    emit DblClick(CampoTexto() + (sentidoOrden_ == 0 ? QStringLiteral(" Asc") : QStringLiteral(" Desc")));
}

// ---------------------------------------------------------------------------
// Properties.

void TítulosColumnas::setLlenadoDatos(int v) {
    llenadoDatos_ = v;
    // The signal goes out before the new kind is applied, so a directly connected listener still
    // sees the former caption and filter.
    Marcar("LlenadoDatos");
    AplicarLlenado();
}

// The height comes first because AplicarDiseño places the parts from the bottom edge. The
// background and text colours that depend on the appearance are chosen in AplicarTema, so call
// that after a change of appearance.
void TítulosColumnas::setAppearance(int v) {
    appearance_ = v;
    Marcar("Appearance");
    AjustarAlto();
    AplicarDiseño();
}

void TítulosColumnas::AjustarAlto() {
    const int alto = TwipsAPíxeles(appearance_ == ComboBox ? AltoCombo : AltoTítulo);
    // resizeEvent calls this method too; the comparison ends the round once the height is right.
    if (height() != alto) resize(width(), alto);
}

// Draws with state 0, so a filtered title loses its link colour here until state 1 is set again.
void TítulosColumnas::setCaption(const QString& v) {
    caption_ = v;
    Marcar("Caption");
    DibujarTítulo(0);
}

// Most of the setters from here to setFiltroCombo hold the column's definition for its owner: they
// store the value and announce it by name. Those that also redraw pass the present state on, so a
// filtered title keeps its colour.
void TítulosColumnas::setAlineacionColumna(int v) { alineacionColumna_ = v; Marcar("AlineacionColumna"); }
void TítulosColumnas::setFormatoColumna(unsigned char v) { formatoColumna_ = v; Marcar("FormatoColumna"); DibujarTítulo(estadoDibujo_); }
void TítulosColumnas::setValidaLista(unsigned char v) { validaLista_ = v; Marcar("ValidaLista"); }
void TítulosColumnas::setOcultarColumna(unsigned char v) { ocultarColumna_ = v; Marcar("OcultarColumna"); DibujarTítulo(estadoDibujo_); }
void TítulosColumnas::setAparienciaTexto(unsigned char v) { aparienciaTexto_ = v; Marcar("AparienciaTexto"); DibujarTítulo(estadoDibujo_); }
void TítulosColumnas::setRowSource(const QString& v) { rowSource_ = v; Marcar("RowSource"); }
void TítulosColumnas::setCampoRelación(const QString& v) { campoRelación_ = v; Marcar("CampoRelación"); }
void TítulosColumnas::setListFields(const QString& v) { listFields_ = v; Marcar("ListFields"); }
void TítulosColumnas::setCampoAux(const QString& v) { campoAux_ = v; Marcar("CampoAux"); }
void TítulosColumnas::setLockColuma(unsigned char v) { lockColuma_ = v; Marcar("LockColuma"); }
// AbrirFiltro hands this number to the column pop-up. It is saved under the key "Cant_Busqueda",
// not under the property's name.
void TítulosColumnas::setCaracteres_Buscar(short v) { caracteresBuscar_ = v; Marcar("Caracteres_Buscar"); }
void TítulosColumnas::setPasarFila(unsigned char v) { pasarFila_ = v; Marcar("PasarFila"); }
void TítulosColumnas::setCamposConsultas(const QString& v) { camposConsultas_ = v; Marcar("CamposConsultas"); }
void TítulosColumnas::setFunciónSubTotal(unsigned char v) { funciónSubTotal_ = v; Marcar("FunciónSubTotal"); }
void TítulosColumnas::setFiltroCombo(const QString& v) { filtroCombo_ = v; Marcar("FiltroCombo"); DibujarTítulo(estadoDibujo_); }

void TítulosColumnas::setOcultarSeparador(unsigned char v) {
    ocultarSeparador_ = v;
    AplicarDiseño();
    Marcar("OcultarSeparador");
}

void TítulosColumnas::setLockEdición(unsigned char v) {
    lockEdición_ = v;
    // The cursor tells the user whether the strip can be dragged; the lock itself is enforced in
    // FiltrarEventos.
    mov_->setCursor(v == 1 ? Qt::ArrowCursor : Qt::SizeHorCursor);
    Marcar("LockEdición");
}

void TítulosColumnas::OcultarImagen() { lblOrdenar_->hide(); }

QVariant TítulosColumnas::SeparadorOcultar() {
    // Hides the widget for now; the next AplicarDiseño decides its visibility again from
    // separadorOculto_ and the appearance.
    mov_->hide();
    return QVariant();
}

// Ends the highlight: the timer stops, and the layout hides the glyph and the check box again and
// gives the strip back the background colour. A list box keeps its glyph, which is part of its
// resting look.
QVariant TítulosColumnas::RestablecerControl() {
    if (lockEdición_ == 0) {
        timer1_.stop();
        AplicarDiseño();
    }
    return QVariant();
}

// Relays a request as a signal and changes nothing in the cell. Identifier 20 still goes out as
// CambiosPropiedad with its number; from 21 on, MarcarDesmarcar carries the text alone.
QVariant TítulosColumnas::ActualizarPropiedades(short idPropiedad, const QString& valorPropiedad) {
    if (idPropiedad < 21) emit CambiosPropiedad(idPropiedad, valorPropiedad);
    else emit MarcarDesmarcar(valorPropiedad);
    return QVariant();
}

QVariant TítulosColumnas::LlenarCombos(const QString& tabla, const QString&) {
    // Only remembered: AbrirFiltro passes the table on the next time it opens the column pop-up.
    tablaFiltro_ = tabla;
    return QVariant();
}

// ---------------------------------------------------------------------------
// Persistence.

void TítulosColumnas::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    camposConsultas_ = p.Leer<QString>(QStringLiteral("CamposConsultas"), QString());
    ocultarSeparador_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("OcultarSeparador"), 0));
    lockColuma_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("LockColuma"), 0));
    pasarFila_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("PasarFila"), 0));
    campoAux_ = p.Leer<QString>(QStringLiteral("CampoAux"), QString());
    listFields_ = p.Leer<QString>(QStringLiteral("ListFields"), QString());
    campoRelación_ = p.Leer<QString>(QStringLiteral("CampoRelación"), QString());
    rowSource_ = p.Leer<QString>(QStringLiteral("RowSource"), QStringLiteral("0"));
    aparienciaTexto_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("AparienciaTexto"), 0));
    // Values of any type: read as stored, with their defaults when absent.
    const auto leerVariante = [&p](const QString& nombre, const QVariant& defecto) {
        return p.Contiene(nombre) ? p.Leer(nombre) : defecto;
    };
    valorCampo_ = leerVariante(QStringLiteral("ValorCampo"), QStringLiteral("*"));
    llenadoDatos_ = p.Leer<int>(QStringLiteral("LlenadoDatos"), 0);
    appearance_ = p.Leer<int>(QStringLiteral("Appearance"), 0);
    caption_ = p.Leer<QString>(QStringLiteral("Caption"), QStringLiteral("Título"));
    campo_ = leerVariante(QStringLiteral("Campo"), 0);
    valor_ = leerVariante(QStringLiteral("Valor"), 0);
    alineacionColumna_ = p.Leer<int>(QStringLiteral("AlineacionColumna"), 0);
    lockEdición_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("LockEdición"), 0));
    formatoColumna_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("FormatoColumna"), 0));
    ocultarColumna_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("OcultarColumna"), 0));
    validaLista_ = static_cast<unsigned char>(p.Leer<int>(QStringLiteral("ValidaLista"), 0));
    caracteresBuscar_ = p.Leer<short>(QStringLiteral("Cant_Busqueda"), 4);
    // The condition is made again from the saved choice; a saved text form is
    // not taken.
    FijarFiltro(FiltroSegúnElección());
    AplicarLlenado();
    mov_->setCursor(lockEdición_ == 1 ? Qt::ArrowCursor : Qt::SizeHorCursor);
    AjustarAlto();
    // Comes last because the colours depend on the loaded appearance.
    AplicarTema();
}

void TítulosColumnas::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    const auto escribir = [&p](const char* nombre, const QVariant& valor, const QVariant& defecto) {
        // Only values that differ from the default are written, compared as text, so the number 0
        // and "0" are equal. A default here has to lead to the same result as the one in
        // LeerPropiedades, or an omitted value would come back changed.
        if (valor.toString() != defecto.toString()) p.Escribir(QString::fromUtf8(nombre), valor);
    };
    escribir("CamposConsultas", camposConsultas_, QString());
    escribir("OcultarSeparador", ocultarSeparador_, 0);
    escribir("LockColuma", lockColuma_, 0);
    escribir("PasarFila", pasarFila_, 0);
    escribir("CampoAux", campoAux_, QString());
    escribir("ListFields", listFields_, QString());
    escribir("CampoRelación", campoRelación_, QString());
    escribir("RowSource", rowSource_, QStringLiteral("0"));
    escribir("AparienciaTexto", aparienciaTexto_, 0);
    // The default is empty here but "*" on reading. Both mean no filter, so an empty choice is
    // left out and comes back as "*".
    escribir("ValorCampo", valorCampo_, QString());
    escribir("LlenadoDatos", llenadoDatos_, 0);
    escribir("Appearance", appearance_, 0);
    escribir("Caption", caption_, QStringLiteral("Título"));
    escribir("Campo", campo_, 0);
    escribir("Valor", valor_, 0);
    escribir("AlineacionColumna", alineacionColumna_, 0);
    escribir("OcultarColumna", ocultarColumna_, 0);
    escribir("FormatoColumna", formatoColumna_, 0);
    escribir("LockEdición", lockEdición_, 0);
    escribir("ValidaLista", validaLista_, 0);
    escribir("Cant_Busqueda", caracteresBuscar_, 4);
}

// ---------------------------------------------------------------------------
// Theme, layout and drawing.

void TítulosColumnas::AplicarTema() {
    AplicaciónControles();
    const QString nombre = LeerAjusteTema(QStringLiteral("TipoLetra"), QStringLiteral("Arial"));
    double tamaño = LeerAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8")).toDouble();
    // A text that is not a number converts to 0, so this also covers an unreadable size.
    if (tamaño <= 0) tamaño = 8;
    setFont(lustrin::Fuente(nombre, tamaño, true));
    colorTitulo_ = ColorDeTema(QStringLiteral("LetraTitulosGrid"), colorTexto_);
    colorLink_ = ColorDeTema(QStringLiteral("ColorLetraLink"), colorTexto_);
    QPalette p = palette();
    if (appearance_ == ComboBox) {
        p.setColor(QPalette::Window, lustrin::ColorQt(lustrin::SistemaVentana));
        // A list box takes the grid's own text colour, replacing the title colour read above.
        colorTitulo_ = ColorDeTema(QStringLiteral("GridForeColor"), colorTexto_);
        colorLink_ = ColorDeTema(QStringLiteral("ColorLetraLink"), colorTexto_);
    } else {
        p.setColor(QPalette::Window, ColorDeTema(QStringLiteral("FondoTitulosGrid"), p.color(QPalette::Window)));
        colorLínea_ = Qt::white;
        linea_->setGeometry(0, TwipsAPíxeles(100), 1, TwipsAPíxeles(200));
        PintarLínea(colorLínea_);
    }
    // Sets the base colour first; DibujarTítulo at the end then moves to the link colour if the
    // state is 1.
    colorTexto_ = colorTitulo_;
    setPalette(p);
    QPalette pm = mov_->palette();
    // The strip takes the cell's background, so it blends in until the highlight colours it.
    pm.setColor(QPalette::Window, p.color(QPalette::Window));
    mov_->setPalette(pm);
    DibujarTítulo(estadoDibujo_);
}

void TítulosColumnas::PintarLínea(const QColor& color) {
    QPalette p = linea_->palette();
    p.setColor(QPalette::Window, color);
    linea_->setPalette(p);
}

void TítulosColumnas::PintarImagenFiltro(const QColor& color) { imgTítulo_->setPixmap(PixmapFiltro(color)); }

// Records the state and asks for a repaint without drawing. State 0 selects the title colour and 1
// the link colour; another state, such as the 3 of the check box, keeps the colour in use. A list
// box does not change its text colour by state.
void TítulosColumnas::DibujarTítulo(int estado) {
    estadoDibujo_ = estado;
    // Puts the glyph back in the title colour, so a caller that wants it in another colour has to
    // paint it after this call.
    PintarImagenFiltro(colorTitulo_);
    if (appearance_ != ComboBox) {
        if (estado == 0) colorTexto_ = colorTitulo_;
        else if (estado == 1) colorTexto_ = colorLink_;
    }
    // A cell is set up by a dozen settings in a row: it is drawn once, when
    // it is painted (or its drawing is read).
    porDibujar_ = true;
    update();
}

// Draws first if a drawing is pending, so the result is current even for a cell that was never
// shown. The reference points at the live list, which the next drawing refills.
const std::vector<TítulosColumnas::Trazo>& TítulosColumnas::ÚltimoDibujo() const {
    if (porDibujar_) Dibujar();
    return trazos_;
}

void TítulosColumnas::Dibujar() const {
    porDibujar_ = false;
    // The image is at least one pixel each way, since a painter cannot work on an empty one.
    if (superficie_.size() != size()) superficie_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    superficie_.fill(palette().color(QPalette::Window));
    trazos_.clear();
    QPainter p(&superficie_);
    p.setFont(font());
    const QRect rect(1, 1, std::max(0, width() - 2), std::max(0, height() - 1));
    p.setClipRect(rect);
    const QFontMetrics fm(font());
    const auto dibujar = [&](const QString& texto, int x, int y) {
        p.setPen(colorTexto_);
        // drawText places the baseline, while x and y are the top left corner, hence the ascent.
        // The recorded stroke keeps the corner and the text as drawn, with its "…" if it was
        // shortened.
        p.drawText(QPoint(x, y + fm.ascent()), texto);
        trazos_.push_back({texto, QPoint(x, y), colorTexto_});
    };
    if (appearance_ == ComboBox) {
        if (marcoVisible_) {
            p.setPen(lustrin::ColorQt(lustrin::SistemaSombraBotón));
            p.drawRect(0, 0, width() - 1, height() - 1);
        }
        const bool asterisco = caption_ == QLatin1String("*");
        dibujar(caption_, asterisco ? 8 : 4, asterisco ? 4 : 1);
        return;
    }
    const int th = fm.height();
    const int tw = fm.horizontalAdvance(caption_);
    const auto centrado = [&](const QString& texto) { return (width() - fm.horizontalAdvance(texto)) / 2; };
    // Four pixels of margin are asked for before a title stays on one line. A caption without a
    // space cannot be split and goes to the single-line branch whatever its width.
    if (width() < tw + 4 && caption_.contains(u' ')) {
        // Two lines split between words where the wider of them is narrowest, so
        // that no word is lost ("Precio Venta" / "Empaque"); a line still wider
        // than the cell ends in "…".
        const QStringList palabras = caption_.split(u' ', Qt::SkipEmptyParts);
        // Starts from the split after the first word. value and mid tolerate a short list, so a
        // caption made only of spaces gives two empty lines.
        QString primera = palabras.value(0), segunda = palabras.mid(1).join(u' ');
        int mejor = std::max(fm.horizontalAdvance(primera), fm.horizontalAdvance(segunda));
        for (int k = 2; k < palabras.size(); ++k) {
            const QString a = palabras.mid(0, k).join(u' '), b = palabras.mid(k).join(u' ');
            const int ancho = std::max(fm.horizontalAdvance(a), fm.horizontalAdvance(b));
            // If "Precio" measures 30, "Venta Empaque" 73, "Precio Venta" 61 and "Empaque" 42, the
            // first split scores 73 and the second 61, so the second wins. On a tie the earlier
            // split stays.
            if (ancho < mejor) {
                mejor = ancho;
                primera = a;
                segunda = b;
            }
        }
        const int disponible = std::max(1, width() - 2);  // inside the clip of one pixel each side
        primera = fm.elidedText(primera, Qt::ElideRight, disponible);
        segunda = fm.elidedText(segunda, Qt::ElideRight, disponible);
        // The two lines are set 3 pixels closer than the font height. In a cell 27 high with a
        // font height of 12, the first goes to 1.5 + 2 = 3.5, rounded to 4, and the second to 4 +
        // 12 - 3 = 13.
        int arriba = static_cast<int>(std::lround((height() - 2.0 * th) / 2.0 + 2));
        dibujar(primera, centrado(primera), arriba);
        arriba = static_cast<int>(std::lround(arriba + th - 3.0));
        dibujar(segunda, centrado(segunda), arriba);
    } else {
        const int arriba = static_cast<int>(std::lround((height() - th) / 2.0));
        // A title wider than the cell gets a negative x, so it stays centred and the clip cuts it
        // on both sides.
        dibujar(caption_, centrado(caption_), arriba);
    }
}

// Puts the parts in their resting places and look: glyph and check box hidden, strip in the
// background colour at the right edge. ActivarResalte builds on these positions and only shows
// what is placed here, so this has to run after each change of size.
void TítulosColumnas::AplicarDiseño() {
    QPalette pm = mov_->palette();
    pm.setColor(QPalette::Window, palette().color(QPalette::Window));
    mov_->setPalette(pm);
    imgTítulo_->hide();
    marcoVisible_ = false;
    const int w = width(), h = height();
    imgTítulo_->move(w - imgTítulo_->width() + TwipsAPíxeles(40), h - imgTítulo_->height());
    chk_->hide();
    if (appearance_ == ComboBox) {
        marcoVisible_ = true;
        imgTítulo_->move(w - imgTítulo_->width() + TwipsAPíxeles(60), h - imgTítulo_->height() - TwipsAPíxeles(30));
        imgTítulo_->show();
        imgTítulo_->raise();
        PintarImagenFiltro(ColorDeTema(QStringLiteral("GridForeColor"), colorTitulo_));
    } else if (appearance_ == CheckBox) {
        chk_->move((w - chk_->width()) / 2, (h - chk_->height()) / 2);
    }
    // A list box is left out because DibujarTítulo would repaint the glyph in the title colour,
    // over the one just chosen.
    if (appearance_ != ComboBox) DibujarTítulo(estadoDibujo_);
    if (ocultarSeparador_ == 1) separadorOculto_ = true;
    mov_->setGeometry(w - TwipsAPíxeles(30), 0, TwipsAPíxeles(30), h);
    // Only x is set; the vertical place of the mark comes from AplicarTema.
    linea_->move(0, linea_->y());
    mov_->setVisible(!separadorOculto_ && !(appearance_ == ComboBox));
    // Raised last: the glyph reaches to the right edge too, and the strip must stay on top there
    // to be grabbed.
    mov_->raise();
}

// Shows the hover look. Each mouse move calls it again and restarts the timer, so the pointer is
// checked once it has rested for an interval or has left.
void TítulosColumnas::ActivarResalte() {
    if (lockEdición_ != 0) return;
    timer1_.start();
    mov_->resize(TwipsAPíxeles(30), height());
    QPalette pm = mov_->palette();
    pm.setColor(QPalette::Window, colorLínea_);
    mov_->setPalette(pm);
    switch (appearance_) {
    case TítuloTexto:
    case TítuloCombo:
    case Estado:
        imgTítulo_->show();
        imgTítulo_->raise();
        DibujarTítulo(estadoDibujo_);
        break;
    case ComboBox: DibujarTítulo(estadoDibujo_); break;
    case CheckBox:
        // State 3 leaves the title's colour as it is while the box is shown over it.
        DibujarTítulo(3);
        chk_->show();
        chk_->raise();
        break;
    default: break;
    }
}

// For a cell at 100, 50 that measures 80 by 27, x from 100 to 179 and y from 50 to 77 count as
// inside.
bool TítulosColumnas::CursorFuera(const QPoint& punto) const {
    const RectánguloPantalla r = RectánguloClientePantalla(this);
    const int derecha = r.x + width(), abajo = r.y + height();
    return punto.x() < r.x || punto.x() > derecha - 1 || punto.y() > abajo || punto.y() < r.y;
}

// Polls the pointer instead of waiting for a leave event, so moving onto a child widget such as
// the glyph does not end the highlight.
void TítulosColumnas::TickResalte() {
    if (lockEdición_ == 0 && CursorFuera(PosiciónCursor())) RestablecerControl();
}

void TítulosColumnas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (porDibujar_) Dibujar();
    // The stored image can be smaller than the cell after a resize under an open pop-up, so the
    // background is filled before it is drawn.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(0, 0, superficie_);
}

void TítulosColumnas::resizeEvent(QResizeEvent* e) {
    TitulosColumnasEventos::resizeEvent(e);
    if (filtroAbierto_) return;
    // Laid out at the height the cell keeps: a cell sized while hidden gets no
    // second event for the forced height.
    AjustarAlto();
    AplicarDiseño();
}

// ---------------------------------------------------------------------------
// Mouse and focus.

void TítulosColumnas::EventoRatón(bool bajando, QMouseEvent* e) {
    short botón = lustrin::BotónRatón(e->button());
    short mayús = lustrin::MáscaraMayúsculas(e->modifiers());
    float x = static_cast<float>(lustrin::PíxelesATwips(static_cast<int>(e->position().x())));
    float y = static_cast<float>(lustrin::PíxelesATwips(static_cast<int>(e->position().y())));
    if (bajando) emit MouseDown(botón, mayús, x, y);
    else emit MouseUp(botón, mayús, x, y);
}

void TítulosColumnas::mousePressEvent(QMouseEvent* e) {
    dobleClic_ = false;  // a new press begins a new click
    if (lockEdición_ == 0) EventoRatón(true, e);
}

void TítulosColumnas::mouseReleaseEvent(QMouseEvent* e) {
    ProtegerEvento([&] {
        if (lockEdición_ == 0) EventoRatón(false, e);
        // Qt sends press, release, double click, release. The flag set by the double click
        // swallows the second release, so the pair gives one Click and one sort.
        if (dobleClic_) {
            dobleClic_ = false;
            return;
        }
        // A release outside the cell cancels the click. The lock is not asked here: a locked cell
        // still emits Click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click(CampoTexto());
    });
}

void TítulosColumnas::mouseDoubleClickEvent(QMouseEvent* e) {
    dobleClic_ = true;
    if (e->button() == Qt::LeftButton) ProtegerEvento([&] { AlternarOrden(false); });
}

void TítulosColumnas::mouseMoveEvent(QMouseEvent* e) {
    ActivarResalte();
    TitulosColumnasEventos::mouseMoveEvent(e);
}

void TítulosColumnas::focusInEvent(QFocusEvent* e) {
    // Only the watch starts, without the highlight; if the pointer is elsewhere, the first tick
    // stops it again.
    if (lockEdición_ == 0) timer1_.start();
    TitulosColumnasEventos::focusInEvent(e);
}

void TítulosColumnas::focusOutEvent(QFocusEvent* e) {
    OcultarImagen();
    // Losing focus to a pop-up or to another window keeps the hover look; other reasons end it at
    // once. The sort mark is hidden in all cases, but the direction is kept for the next double
    // click.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) RestablecerControl();
    TitulosColumnasEventos::focusOutEvent(e);
}

bool TítulosColumnas::eventFilter(QObject* objeto, QEvent* evento) {
    // Starts as true so that an event whose handling fails counts as consumed and is not processed
    // further.
    bool tomado = true;
    ProtegerEvento([&] { tomado = FiltrarEventos(objeto, evento); });
    return tomado;
}

// Handles the mouse for the glyph, the sort mark and the strip. Returning true keeps the event
// from the part and so from the cell beneath it; whatever is not handled goes to the base class.
bool TítulosColumnas::FiltrarEventos(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (objeto == imgTítulo_) {
        if (tipo == QEvent::MouseMove) {
            ActivarResalte();
            // Has to follow ActivarResalte, whose redraw puts the glyph back in the title colour.
            PintarImagenFiltro(colorLink_);
        } else if (tipo == QEvent::MouseButtonPress) {
            EventoRatón(true, static_cast<QMouseEvent*>(evento));
            return true;
        } else if (tipo == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(evento);
            EventoRatón(false, m);
            // The pop-up opens on release, and only if the button is let go over the glyph, so the
            // user can still back out by dragging away.
            if (m->button() == Qt::LeftButton && imgTítulo_->rect().contains(m->position().toPoint())) AbrirFiltro();
            return true;
        }
    } else if (objeto == lblOrdenar_ && tipo == QEvent::MouseButtonDblClick) {
        AlternarOrden(true);
        // Consumed here, since the label would pass the double click on to the cell, which could
        // toggle the direction a second time.
        return true;
    } else if (objeto == mov_ && lockEdición_ == 0) {
        // The cast is made for whatever event the strip receives, so each use of m below must come
        // after the test of the type.
        auto* m = static_cast<QMouseEvent*>(evento);
        if (tipo == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            arrastrando_ = true;
            anchoInicial_ = width();
            return true;
        }
        if (tipo == QEvent::MouseMove) {
            ActivarResalte();
            if (arrastrando_) {
                const int dx = static_cast<int>(m->position().x());
                // The position is relative to the strip, which moves with the right edge at each
                // resize, so dx is a step to add and not the whole distance. A width of 100 with x
                // at 6 becomes 106; with x at -200 it stops at 1.
                resize(std::max(1, width() + dx), height());
            }
            return true;
        }
        if (tipo == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
            arrastrando_ = false;
            // The grid hears of the new width once, at the end of the drag, and not at all if the
            // width ended where it began.
            if (width() != anchoInicial_) emit Resize();
            return true;
        }
        if (tipo == QEvent::MouseButtonDblClick) {
            emit AutoSize();
            return true;
        }
    }
    return TitulosColumnasEventos::eventFilter(objeto, evento);
}

}  // namespace telarin

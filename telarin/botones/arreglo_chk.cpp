/*
 * Builds a scrolling list of check rows out of a row set and keeps, beside each widget, its place
 * in twips. Row 0 is the template: a fill destroys the rows after it, clones new ones from its
 * look and place, copies id, title and state into them, and ends with a layout pass. That pass
 * sizes the panel from the last box, decides whether the bar is shown and then places the rows.
 * Colours set on the control change row 0 and reach the later rows when they are next cloned.
 * Scrolling moves the panel alone, never the rows.
 */
#include "telarin/botones/arreglo_chk.h"

#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "lustrin/xplink.h"
#include "telarin/botones/checkbox.h"
#include "telarin/desplazamiento/scrollbar.h"

namespace telarin {

namespace {

constexpr double AnchoScroll = 300;
// PasoDisposición divides by a literal 200 to find the bar's maximum, so both must change
// together, or the end of the bar would no longer match the end of the list.
constexpr double PasoFilas = 200;  // twips the rows move per step of the bar

double TwArregloChk(int píxeles) { return lustrin::PíxelesATwips(píxeles); }
int PxArregloChk(double twips) { return lustrin::TwipsAPíxeles(twips); }

// The palette colour alone would not show: a plain child widget leaves its background unpainted
// until autoFillBackground is on.
void FondoArregloChk(QWidget* w, ColorOle color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, lustrin::ColorQt(color));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// The place in twips stays the reference and pixels are worked out only here, so rounding does not
// add up from row to row.
template <class T>
void ArregloChk::Colocar(Pieza<T>& p) {
    if (!p.w) return;
    p.w->setGeometry(PxArregloChk(p.lugar.left), PxArregloChk(p.lugar.top), PxArregloChk(p.lugar.width), PxArregloChk(p.lugar.height));
}

ArregloChk::ArregloChk(QWidget* padre) : QWidget(padre) {
    FondoArregloChk(this, lustrin::SistemaSombraBotón);
    fondoW_ = new QWidget(this);
    // The zero sizes here and below are filled in by Redimensionar; only the left and top given
    // here are final.
    fondo_ = {fondoW_, {10, 20, 0, 0}};
    scroll_ = new Scrollbar(fondoW_);
    lugarScroll_ = {0, 0, AnchoScroll, 2655};
    panelW_ = new QWidget(fondoW_);
    panel_ = {panelW_, {20, 0, 0, 0}};
    FondoArregloChk(panelW_, backColor_);
    scroll_->raise();  // the bar stays above the panel, which a resize may widen under it

    // Each maker tests whether its vector is still empty to choose between the default look and a
    // copy of element 0, so a widget is made first and stored afterwards.
    cajas_.push_back({NuevaCaja(), {0, 0, 200, 220}});
    bandas_.push_back({NuevaBanda(), {0, 0, 0, 255}});
    títulos_.push_back({NuevoTítulo(), {0, 0, 0, 255}});
    // The band was created after the box and would be stacked above it, hiding it.
    bandas_[0].w->lower();
    connect(scroll_, &Scrollbar::Change, this, &ArregloChk::AlCambiarScroll);
    resize(PxArregloChk(3000), PxArregloChk(2000));
    Redimensionar();
}

// The pieces hold bare pointers and own nothing; the widgets are children of this control and Qt
// deletes them with it.
ArregloChk::~ArregloChk() = default;

CheckBox* ArregloChk::NuevaCaja() {
    auto* c = new CheckBox(panelW_);
    if (!cajas_.empty()) {
        const CheckBox* c0 = cajas_[0].w;
        c->setFont(c0->font());
        c->setBackColor(c0->BackColor());
        c->setForeColor(c0->ForeColor());
        c->setAlign(c0->Align());
    } else {
        c->setFont(lustrin::Fuente(QStringLiteral("Segoe UI"), 9));
        c->setBackColor(15790320);
    }
    // The lambda keeps the box and looks up its row at click time. The id and the value go out as
    // local copies because the signal passes them by reference: a slot that writes to them does
    // not alter the box.
    connect(c, &CheckBox::Click, this, [this, c] {
        const int i = Índice(c);
        if (i < 0) return;
        QString id = c->property("Tag").toString();
        int valor = c->Value();
        emit CambioValor(static_cast<short>(i), id, valor);
    });
    return c;
}

lustrin::XPLink* ArregloChk::NuevoTítulo() {
    auto* t = new lustrin::XPLink(panelW_);
    if (!títulos_.empty()) {
        const lustrin::XPLink* t0 = títulos_[0].w;
        t->setFont(t0->font());
        t->setBackColor(t0->BackColor());
        t->setForeColor(t0->ForeColor());
    } else {
        t->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    }
    t->setFocusRectangle(false);
    t->setURL(QString());
    // The id belongs to the box of the same row, since titles carry no Tag of their own; without
    // such a box the id is empty.
    connect(t, &lustrin::XPLink::Click, this, [this, t](bool&) {
        const int i = Índice(t);
        if (i < 0) return;
        const CheckBox* caja = ChkCampo(i);
        QString id = caja ? caja->property("Tag").toString() : QString();
        QString texto = t->Caption();
        emit ClickColumna(static_cast<short>(i), id, texto);
    });
    return t;
}

// The band's colour has no field, so a new band reads it back from the palette of band 0.
QLabel* ArregloChk::NuevaBanda() {
    auto* b = new QLabel(panelW_);
    FondoArregloChk(b, bandas_.empty() ? ColorOle(lustrin::SistemaVentana) : lustrin::DesdeQColor(bandas_[0].w->palette().color(QPalette::Window)));
    return b;
}

// Boxes and titles are searched in turn, and either answer is a row number, because box i and
// title i share row i.
int ArregloChk::Índice(const QObject* w) const {
    for (size_t i = 0; i < cajas_.size(); ++i)
        if (cajas_[i].w == w) return static_cast<int>(i);
    for (size_t i = 0; i < títulos_.size(); ++i)
        if (títulos_[i].w == w) return static_cast<int>(i);
    return -1;
}

CheckBox* ArregloChk::ChkCampo(int i) const {
    return i >= 0 && i < static_cast<int>(cajas_.size()) ? cajas_[static_cast<size_t>(i)].w : nullptr;
}
lustrin::XPLink* ArregloChk::LnkTitulo(int i) const {
    return i >= 0 && i < static_cast<int>(títulos_.size()) ? títulos_[static_cast<size_t>(i)].w : nullptr;
}
QLabel* ArregloChk::LblFondo(int i) const {
    return i >= 0 && i < static_cast<int>(bandas_.size()) ? bandas_[static_cast<size_t>(i)].w : nullptr;
}

// ---------------------------------------------------------------- properties

void ArregloChk::setEstilo(int v) {
    // Only the style is stored here. Titles after the first are made by a fill in two-column
    // style, so a change of style needs a new fill.
    estilo_ = v;
    Notificar("Estilo");
}

void ArregloChk::setDistanciaVertical(double v) {
    // The gap is used at the moment a row is added; rows already in the list keep their tops.
    distanciaVertical_ = v;
    Notificar("DistanciaVertical");
}

void ArregloChk::setBackColor(ColorOle v) {
    backColor_ = v;
    FondoArregloChk(panelW_, v);
    Notificar("BackColor");
}

// Box 0 is where the band colour is kept, so its setter must colour box, title and band together.
ColorOle ArregloChk::ColorBanda() const { return cajas_[0].w->BackColor(); }

void ArregloChk::setColorBanda(ColorOle v) {
    cajas_[0].w->setBackColor(v);
    títulos_[0].w->setBackColor(v);
    FondoArregloChk(bandas_[0].w, v);
    Notificar("ColorBanda");
}

void ArregloChk::setTopMargen(double v) {
    topMargen_ = v;
    Notificar("TopMargen");
}

void ArregloChk::setAlineación(uchar v) {
    alineación_ = v;
    cajas_[0].w->setAlign(v);
    Notificar("Alineación");
}

// The values are set directly and not through the setters, so loading raises no PropiedadCambiada
// and does not mark the container's form as changed.
void ArregloChk::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    alineación_ = p.Leer(QStringLiteral("Alineación"), uchar(0));
    backColor_ = p.Leer(QStringLiteral("BackColor"), ColorOle(lustrin::SistemaVentana));
    FondoArregloChk(panelW_, backColor_);
    topMargen_ = p.Leer(QStringLiteral("TopMargen"), 100.0);
    distanciaVertical_ = p.Leer(QStringLiteral("DistanciaVertical"), 0.0);
    const ColorOle banda = p.Leer(QStringLiteral("ColorBanda"), ColorOle(lustrin::SistemaVentana));
    cajas_[0].w->setBackColor(banda);
    títulos_[0].w->setBackColor(banda);
    FondoArregloChk(bandas_[0].w, banda);
    estilo_ = p.Leer(QStringLiteral("Estilo"), 0);
}

void ArregloChk::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("Alineación"), alineación_);
    p.Escribir(QStringLiteral("BackColor"), backColor_);
    p.Escribir(QStringLiteral("TopMargen"), topMargen_);
    p.Escribir(QStringLiteral("DistanciaVertical"), distanciaVertical_);
    p.Escribir(QStringLiteral("ColorBanda"), cajas_[0].w->BackColor());
    p.Escribir(QStringLiteral("Estilo"), estilo_);
}

// ---------------------------------------------------------------- rows

void ArregloChk::DestruirFilas() {
    // One element must stay in each vector, because the rest of the class uses element 0 without a
    // check. The three are emptied separately since their lengths can differ: AgregarCheckBox adds
    // a box alone.
    while (cajas_.size() > 1) {
        delete cajas_.back().w;
        cajas_.pop_back();
    }
    while (bandas_.size() > 1) {
        delete bandas_.back().w;
        bandas_.pop_back();
    }
    while (títulos_.size() > 1) {
        delete títulos_.back().w;
        títulos_.pop_back();
    }
}

void ArregloChk::LlenarLista(const plataforma::Registros& AdoDatosAux) {
    DestruirFilas();
    // Kept before the test, so a closed set also replaces the former one and RecuperarValor then
    // answers "-1".
    datos_ = AdoDatosAux;
    if (!datos_.Abierto()) return;
    if (datos_.CantidadRegistros() >= 1) {
        plataforma::Registros r = AdoDatosAux;
        for (size_t i = 0; !r.Fin(); ++i, r.MoverSiguiente()) {
            if (i == 0) {
                cajas_[0].lugar.top = topMargen_;
                bandas_[0].lugar.top = topMargen_;
                if (estilo_ == Dos_Columna) títulos_[0].lugar.top = topMargen_;
            } else {
                // This reference points into cajas_ and may dangle after the push_back below, so
                // the new top is worked out first. With a top of 100, a height of 220 and a gap of
                // 30, the next row starts at 350.
                const Lugar& previa = cajas_[i - 1].lugar;
                const double top = previa.height + previa.top + distanciaVertical_;
                Pieza<CheckBox> caja{NuevaCaja(), cajas_[0].lugar};
                caja.lugar.top = top;
                cajas_.push_back(caja);
                Pieza<QLabel> banda{NuevaBanda(), bandas_[0].lugar};
                banda.lugar.top = top;
                bandas_.push_back(banda);
                // The band goes under its row's box and title. The show calls are needed because a
                // child added to a parent already visible stays hidden until shown.
                banda.w->lower();
                banda.w->show();
                caja.w->show();
                if (estilo_ == Dos_Columna) {
                    Pieza<lustrin::XPLink> título{NuevoTítulo(), títulos_[0].lugar};
                    título.lugar.top = top;
                    títulos_.push_back(título);
                    título.w->show();
                }
            }
            CheckBox* caja = cajas_[i].w;
            // A field that cannot be read (a NULL id or state) leaves that step
            // undone and the fill goes on.
            const int campos = r.CantidadCampos();
            if (campos > 0 && !r.Campo(0).EsNulo()) caja->setProperty("Tag", r.Campo(0).Texto());
            const QString título = campos > 1 ? r.Campo(1).Texto() : QString();
            // In one-column style only title 0 exists, so indexing the titles by row is valid only
            // in the two-column branch, where they grow in step with the boxes.
            if (estilo_ == Dos_Columna) títulos_[i].w->setCaption(título);
            else caja->setCaption(título);
            if (campos > 2 && !r.Campo(2).EsNulo()) caja->setValue(static_cast<int>(r.Campo(2).Entero()));
        }
    }
    if (estilo_ == Una_Columna) títulos_[0].w->hide();
    // Must come after the last row is added: the panel's height is taken from the bottom of the
    // last box.
    PasoDisposición();
}

void ArregloChk::AgregarCheckBox(const QString& IdRegistroAux, const QString& Caption, short Index) {
    if (Index < 0) return;
    if (Index == 0) {
        cajas_[0].lugar.top = topMargen_;
    } else {
        // Only the next free index makes a box: any other leaves the list as it is.
        if (Index != static_cast<int>(cajas_.size())) return;
        // Taken by value, so it does not depend on cajas_ while the vector grows.
        const Lugar previa = cajas_.back().lugar;
        Pieza<CheckBox> caja{NuevaCaja(), cajas_[0].lugar};
        caja.lugar.top = previa.height + previa.top + distanciaVertical_;
        cajas_.push_back(caja);
        caja.w->show();
    }
    CheckBox* c = cajas_[static_cast<size_t>(Index)].w;
    c->setProperty("Tag", IdRegistroAux);
    c->setCaption(Caption);
    PasoDisposición();
}

void ArregloChk::QuitarCheckBox() {
    if (cajas_.size() <= 1) return;
    delete cajas_.back().w;
    cajas_.pop_back();
    PasoDisposición();
}

// ---------------------------------------------------------------- layout

void ArregloChk::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A size already laid out (set while hidden) arrives again when shown.
    if (tamañoDispuesto_ != size()) Redimensionar();
}

void ArregloChk::Redimensionar() {
    // Noted first, so that a later resize event with this same size is recognised and skipped.
    tamañoDispuesto_ = size();
    const double W = TwArregloChk(width()), H = TwArregloChk(height());
    panel_.lugar.width = W - 40;
    fondo_.lugar.width = W - 30;
    fondo_.lugar.height = H - 30;
    if (estilo_ == Dos_Columna) {
        cajas_[0].lugar.width = 230;
        // The box keeps 120 twips free at its right. With a panel 2960 wide it starts at 2610, and
        // the title runs from 120 to 2490, ending 120 before it.
        cajas_[0].lugar.left = panel_.lugar.width - (230 + 120);
        títulos_[0].lugar.left = 120;
        títulos_[0].lugar.width = cajas_[0].lugar.left - 240;
    } else {
        títulos_[0].w->hide();
        cajas_[0].lugar.left = 120;
        cajas_[0].lugar.width = panel_.lugar.width - 120;
    }
    // The band overhangs the panel on both sides, which clips it, so no uncoloured edge shows.
    bandas_[0].lugar.left = -10;
    bandas_[0].lugar.width = W + 20;
    Colocar(fondo_);
    Colocar(panel_);
    Colocar(cajas_[0]);
    Colocar(títulos_[0]);
    Colocar(bandas_[0]);
}

void ArregloChk::PasoDisposición() {
    // A size set while hidden has brought no resize event yet, and the widths below would come
    // from the old size.
    if (tamañoDispuesto_ != size()) Redimensionar();
    const double W = TwArregloChk(width()), H = TwArregloChk(height());
    const Lugar& última = cajas_.back().lugar;
    panel_.lugar = {20, 0, panel_.lugar.width, última.top + última.height};
    // In a control 3000 by 2000, ten boxes of 220 from a margin of 100 end at 2300: the bar
    // appears and the panel narrows to 2660. Five end at 1200: the panel is stretched to 2000, so
    // its colour fills the control, and it is 2960 wide.
    if (panel_.lugar.height > H) {
        panel_.lugar.width = W - AnchoScroll - 40;
        scroll_->show();
    } else {
        panel_.lugar.height = H;
        panel_.lugar.width = W - 40;
        scroll_->hide();
    }
    lugarScroll_ = {fondo_.lugar.width - (AnchoScroll + 40), 0, AnchoScroll, fondo_.lugar.height - 20};
    scroll_->setGeometry(PxArregloChk(lugarScroll_.left), PxArregloChk(lugarScroll_.top), PxArregloChk(lugarScroll_.width),
                         PxArregloChk(lugarScroll_.height));
    // Runs after the panel's width is settled, because box and title places derive from it. In one
    // column a panel of 2660 gives boxes of 2420, with 120 free on each side.
    for (size_t i = 0; i < cajas_.size(); ++i) {
        Lugar& c = cajas_[i].lugar;
        if (estilo_ == Dos_Columna) {
            c.left = panel_.lugar.width - (c.width + 120);
            // A box added later has no title: its row is placed all the same.
            if (i < títulos_.size()) {
                títulos_[i].lugar.left = 120;
                títulos_[i].lugar.width = c.left - 120;
                Colocar(títulos_[i]);
            }
        } else {
            c.left = 120;
            c.width = panel_.lugar.width - 240;
        }
        Colocar(cajas_[i]);
    }
    for (auto& b : bandas_) Colocar(b);
    Colocar(panel_);
    scroll_->setLargeChange(15);
    // The steps cover what exceeds the view, plus 200 twips of slack. A panel of 5000 in a
    // background of 1970 gives (5000 - 1770) / 200 = 16.15, so 16 steps.
    scroll_->setMax(lustrin::RedondearPar((panel_.lugar.height - (fondo_.lugar.height - 200)) / 200));
}

void ArregloChk::AlCambiarScroll() {
    // Row places are relative to the panel and need no change. Value 3 puts the panel's top at
    // -600.
    panel_.lugar.top = -(scroll_->Value() * PasoFilas);
    Colocar(panel_);
}

// ---------------------------------------------------------------- readers

void ArregloChk::GrabarDatos() {
    // The kept rows hold exactly what was read: no record has a change to store.
}

// Reads the row set as it was handed in, not the boxes; the present state of a box comes from
// ValorCheck. A NULL field answers like a missing one.
QString ArregloChk::RecuperarValor(short Row, short Col) const {
    const auto& filas = datos_.Filas();
    if (!datos_.Abierto() || Row < 0 || Row >= static_cast<int>(filas.size())) return QStringLiteral("-1");
    const auto& fila = filas[static_cast<size_t>(Row)];
    if (Col < 0 || Col >= static_cast<int>(fila.size()) || fila[static_cast<size_t>(Col)].EsNulo())
        return QStringLiteral("-1");
    return fila[static_cast<size_t>(Col)].Texto();
}

// Asks the box itself, so it also covers rows added by AgregarCheckBox, which the kept row set
// does not hold.
QString ArregloChk::ValorCheck(short Row) const {
    const CheckBox* c = ChkCampo(Row);
    return c ? QString::number(c->Value()) : QStringLiteral("-1");
}

QString ArregloChk::ValorIdRegistro(short Row) const {
    const CheckBox* c = ChkCampo(Row);
    return c ? c->property("Tag").toString() : QStringLiteral("-1");
}

// In one-column style the titles are box captions, which this does not read: rows after the first
// give "-1".
QString ArregloChk::ValorTitulo(short Row) const {
    const lustrin::XPLink* t = LnkTitulo(Row);
    return t ? t->Caption() : QStringLiteral("-1");
}

}  // namespace telarin

/*
 * Turns presses, drags and timer ticks into changes of one stored value, and derives the thumb and
 * track rectangles from it. The derivation has a fixed order: Geometría finds the track ends,
 * CalcularLargoCursor the thumb length, ValorAPosición the thumb start, and Segmentos the
 * rectangles that both ParteEn and Pintar read. Mouse messages enter through zSubclass_Proc and
 * reach Presionar, Mover and Soltar, which share pulsada_ with the timers. Timer 1 waits before
 * repeating, timer 2 repeats the step, timer 3 ends a part's highlight and timer 4 notices that
 * the pointer has left the bar.
 */
#include "telarin/desplazamiento/scrollbar.h"

#include "lustrin/medidas.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace telarin {

Scrollbar::Scrollbar(QWidget* padre) : QWidget(padre) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down, and the highlight in Mover
    // would not follow a free pointer.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    resize(lustrin::TwipsAPíxeles(255), lustrin::TwipsAPíxeles(2655));
    // Timer ids run from 1 to 4 while the array starts at 0, so timers_[2] ticks as id 3.
    for (int id = 1; id <= 4; ++id) {
        QTimer& t = timers_[static_cast<size_t>(id - 1)];
        connect(&t, &QTimer::timeout, this, [this, id] { AlTemporizador(id); });
    }
    timers_[2].setInterval(25);
    timers_[3].setInterval(25);
    Geometría();
    CalcularLargoCursor();
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    subclase_.Subclass(this);
    subclase_.AddMsg(this, WM_PAINT, MSG_BEFORE);
    subclase_.AddMsg(this, WM_SIZE, MSG_BEFORE);
    // The phase must match the branches of zSubclass_Proc: a mouse message arriving in the before
    // phase would hit its early return and do nothing.
    for (int m : {WM_CANCELMODE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})
        subclase_.AddMsg(this, m, MSG_AFTER);
}

Scrollbar::~Scrollbar() {
    subclase_.Terminate();
    for (QTimer& t : timers_) t.stop();
}

// ---------------------------------------------------------------- properties

void Scrollbar::setEnabled(bool v) {
    // QWidget::setEnabled is not virtual, so a call through a QWidget pointer skips this method
    // and its PropiedadCambiada.
    QWidget::setEnabled(v);
    update();
    Notificar("Enabled");
}

// Min cannot pass Max: with Max 100, setMin(200) stores 100, so moving both limits up needs setMax
// first. A value pushed up by the new limit is stored without emitting Change.
void Scrollbar::setMin(int v) {
    min_ = std::min(v, max_);
    if (value_ < min_) value_ = min_;
    CalcularLargoCursor();
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    Notificar("Min");
}

// The mirror of setMin: with Min 0, setMax(-5) stores 0, and a value pulled down emits no Change.
void Scrollbar::setMax(int v) {
    max_ = std::max(v, min_);
    if (value_ > max_) value_ = max_;
    CalcularLargoCursor();
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    Notificar("Max");
}

void Scrollbar::setValue(int v) {
    // LeerPropiedades can store Min above Max, and std::clamp requires its low bound not to exceed
    // the high one, so the two are put in order here.
    const int nuevo = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    const bool cambió = nuevo != value_;
    value_ = nuevo;
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    Notificar("Value");
    if (cambió) emit Change();
}

void Scrollbar::setSmallChange(int v) {
    smallChange_ = v <= 0 ? 1 : v;
    CalcularLargoCursor();
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    Notificar("SmallChange");
}

void Scrollbar::setLargeChange(int v) {
    // LargeChange divides the range in CalcularLargoCursor, so zero and negative values become 1.
    largeChange_ = v <= 0 ? 1 : v;
    CalcularLargoCursor();
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    Notificar("LargeChange");
}

void Scrollbar::setChangeDelay(int v) {
    changeDelay_ = std::max(v, 0);
    Notificar("ChangeDelay");
}

void Scrollbar::setChangeFrequency(int v) {
    // Repeats come no faster than every 25 ms, whereas ChangeDelay may go down to 0.
    changeFrequency_ = std::max(v, 25);
    Notificar("ChangeFrequency");
}

void Scrollbar::setOrientation(int v) {
    orientación_ = std::clamp(v, 0, 1);
    Redisponer();
    Notificar("Orientation");
}

void Scrollbar::setShowButtons(bool v) {
    showButtons_ = v;
    Redisponer();
    Notificar("ShowButtons");
}

// Fields are assigned directly, so loading emits neither Change nor PropiedadCambiada, and the
// layout is rebuilt once, after the last field is in.
void Scrollbar::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    QWidget::setEnabled(p.Leer(QStringLiteral("Enabled"), true));
    min_ = p.Leer(QStringLiteral("Min"), 0);
    max_ = p.Leer(QStringLiteral("Max"), 100);
    value_ = p.Leer(QStringLiteral("Value"), 0);
    smallChange_ = p.Leer(QStringLiteral("SmallChange"), 1);
    largeChange_ = p.Leer(QStringLiteral("LargeChange"), 10);
    changeDelay_ = p.Leer(QStringLiteral("ChangeDelay"), 500);
    changeFrequency_ = p.Leer(QStringLiteral("ChangeFrequency"), 50);
    orientación_ = p.Leer(QStringLiteral("Orientation"), 0);
    showButtons_ = p.Leer(QStringLiteral("ShowButtons"), true);
    Redisponer();
}

void Scrollbar::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("Enabled"), isEnabled());
    p.Escribir(QStringLiteral("Min"), min_);
    p.Escribir(QStringLiteral("Max"), max_);
    p.Escribir(QStringLiteral("Value"), value_);
    p.Escribir(QStringLiteral("SmallChange"), smallChange_);
    p.Escribir(QStringLiteral("LargeChange"), largeChange_);
    p.Escribir(QStringLiteral("ChangeDelay"), changeDelay_);
    p.Escribir(QStringLiteral("ChangeFrequency"), changeFrequency_);
    p.Escribir(QStringLiteral("Orientation"), orientación_);
    p.Escribir(QStringLiteral("ShowButtons"), showButtons_);
}

// ---------------------------------------------------------------- geometry

Scrollbar::Rect Scrollbar::Tramo(int desde, int hasta) const {
    // Rect lists left, top, right, bottom: the span 10 to 30 on a bar 17 wide is {0, 10, 17, 30}
    // when vertical and {10, 0, 30, 17} when horizontal.
    if (Vertical()) return {0, desde, Ancho(), hasta};
    return {desde, 0, hasta, Ancho()};
}

void Scrollbar::Geometría() {
    const int largo = Largo();
    const int b = showButtons_ ? 18 : 0;
    // With buttons, b is 18. A length of 44 leaves a track of 8, just enough for the shortest
    // thumb; at 40 both arrows keep their full 18 but the thumb is hidden; at 36 or less the
    // arrows share the length. Without buttons both arrow rectangles are empty and the track is
    // the whole bar.
    if (largo > 2 * b) {
        cursorVisible_ = largo >= 2 * b + 8;
        inicio_ = Tramo(0, b);
        fin_ = Tramo(largo - b, largo);
    } else {
        cursorVisible_ = false;
        // Both arrows get the same size, and an odd pixel stays between them: length 31 gives 0 to
        // 15 and 16 to 31.
        inicio_ = Tramo(0, largo / 2);
        fin_ = Tramo(largo / 2 + largo % 2, largo);
    }
    // S_ and E_ are the inner edges of the arrows, and so the start and exclusive end of the
    // track.
    S_ = Vertical() ? inicio_.B : inicio_.R;
    E_ = Vertical() ? fin_.T : fin_.L;
    // The area in which a drag keeps following the pointer: 250 pixels beyond the bar sideways,
    // but 25 beyond its ends.
    if (Vertical()) tolerancia_ = {-250, -25, width() + 250, height() + 25};
    else tolerancia_ = {-25, -250, width() + 25, height() + 250};
    if (!cursorVisible_) antes_ = después_ = cursor_ = Rect{};
}

// The thumb shrinks as the range holds more pages. Range 100 with LargeChange 10 gives divisor 11,
// so a track of 141 pixels gets a thumb of 12. It never goes below 8, which is why Geometría hides
// it on a shorter track.
void Scrollbar::CalcularLargoCursor() {
    const int rango = max_ - min_;
    const int divisor = rango / largeChange_ + 1;
    // A range stored below zero can make the divisor 0 or negative: the thumb
    // then fills the track, as for any range smaller than a page.
    largoCursor_ = divisor > 0 ? (E_ - S_) / divisor : E_ - S_;
    largoCursor_ = std::max(largoCursor_, 8);
}

// Spreads the range over the track left free by the thumb. With S_ 18, E_ 159 and a thumb of 12,
// 129 pixels are free, so in a range of 0 to 100 the value 0 starts at 18 and 100 at 147, where
// the thumb touches E_. An empty range returns S_ and avoids dividing by zero.
int Scrollbar::ValorAPosición(int valor) const {
    const int rango = max_ - min_;
    if (rango == 0) return S_;
    const double libre = E_ - S_ - largoCursor_;
    const int pos = S_ + lustrin::RedondearPar((valor - min_) * (libre / rango));
    // The inner max keeps the upper bound from falling below S_ when the thumb is longer than the
    // track.
    return std::clamp(pos, S_, std::max(S_, E_ - largoCursor_));
}

// The inverse of ValorAPosición. When the thumb fills the track there is no free length to divide
// by, and the answer is Min.
int Scrollbar::PosiciónAValor(int posición) const {
    const int libre = E_ - S_ - largoCursor_;
    if (libre == 0) return min_;
    return min_ + lustrin::RedondearPar((max_ - min_) * (static_cast<double>(posición - S_) / libre));
}

// Must follow each change of posCursor_, or hit tests and painting would use the old thumb place.
// The pieces share edges, and since right and bottom are exclusive no pixel belongs to two of
// them.
void Scrollbar::Segmentos() {
    if (!cursorVisible_) {
        antes_ = después_ = cursor_ = Rect{};
        return;
    }
    antes_ = Tramo(S_, posCursor_);
    cursor_ = Tramo(posCursor_, posCursor_ + largoCursor_);
    después_ = Tramo(posCursor_ + largoCursor_, E_);
}

void Scrollbar::Redisponer() {
    Geometría();
    CalcularLargoCursor();
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
}

Scrollbar::Rect Scrollbar::RectParte(Parte p) const {
    switch (p) {
    case FlechaInicio: return inicio_;
    case FlechaFin: return fin_;
    case PistaAntes: return antes_;
    case PistaDespues: return después_;
    case Cursor: return cursor_;
    default: return {};
    }
}

// Visibility needs no test here: a hidden part has an empty rectangle, which contains no point.
Scrollbar::Parte Scrollbar::ParteEn(int x, int y) const {
    if (inicio_.Contiene(x, y)) return FlechaInicio;
    if (fin_.Contiene(x, y)) return FlechaFin;
    if (antes_.Contiene(x, y)) return PistaAntes;
    if (después_.Contiene(x, y)) return PistaDespues;
    if (cursor_.Contiene(x, y)) return Cursor;
    return Ninguna;
}

// ---------------------------------------------------------------- painting

std::array<int, 5> Scrollbar::EstadosPintura() const {
    std::array<int, 5> e{-1, -1, -1, -1, -1};
    // Highlight wins over pressed, so Presionar clears the arrow's hot flag to let the pressed
    // state show. State 1 marks an arrow at rest while the pointer is somewhere on the bar.
    auto flecha = [this](bool hot, bool pulsada) {
        if (!isEnabled()) return 4;
        if (hot) return 2;
        if (pulsada) return 3;
        return dentro_ ? 1 : 0;
    };
    e[0] = flecha(inicioHot_, inicioPulsado_);
    e[1] = flecha(finHot_, finPulsado_);
    if (cursorVisible_) {
        e[2] = isEnabled() && antesPulsado_ ? 1 : 0;
        e[3] = isEnabled() && despuésPulsado_ ? 1 : 0;
        e[4] = !isEnabled() ? 3 : (cursorHot_ ? 1 : (arrastrando_ ? 2 : 0));
    }
    return e;
}

void Scrollbar::Pintar(QPainter& p) {
    if (!pintor_) pintor_ = std::make_unique<cScrollbarDraw>();
    const short o = static_cast<short>(orientación_);
    const std::array<int, 5> e = EstadosPintura();
    pintor_->DibujarFlechaInicio(p, o, static_cast<short>(e[0]), inicio_.L, inicio_.T, inicio_.R, inicio_.B);
    pintor_->DibujarFlechaFin(p, o, static_cast<short>(e[1]), fin_.L, fin_.T, fin_.R, fin_.B);
    if (cursorVisible_) {
        pintor_->DibujarPista(p, o, static_cast<short>(e[2]), antes_.L, antes_.T, antes_.R, antes_.B);
        pintor_->DibujarPista(p, o, static_cast<short>(e[3]), después_.L, después_.T, después_.R, después_.B);
        pintor_->DibujarCursor(p, o, static_cast<short>(e[4]), cursor_.L, cursor_.T, cursor_.R, cursor_.B);
    }
    estadosPintados_ = e;
}

// ---------------------------------------------------------------- steps

bool Scrollbar::PasoAbajo(int n, bool repintar) {
    // A step that would pass the limit stops on it: value 3 less 10 with Min 0 gives 0. The result
    // tells the repeat timer whether anything moved.
    const int nuevo = value_ - n < min_ ? min_ : value_ - n;
    if (nuevo == value_) {
        // An arrow changes its look when pressed even if the value is already at its limit, so its
        // callers ask for this repaint.
        if (repintar) update();
        return false;
    }
    value_ = nuevo;
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    emit Change();
    return true;
}

bool Scrollbar::PasoArriba(int n, bool repintar) {
    const int nuevo = value_ + n > max_ ? max_ : value_ + n;
    if (nuevo == value_) {
        if (repintar) update();
        return false;
    }
    value_ = nuevo;
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    // Emitted last, so a slot that reads the bar finds the value and the thumb already in
    // agreement.
    emit Change();
    return true;
}

// ---------------------------------------------------------------- mouse and timers

void Scrollbar::Presionar(int x, int y) {
    últimoX_ = x;
    últimoY_ = y;
    // The part is fixed at the press and kept until Soltar; later moves and ticks act on it even
    // if the pointer is over another part.
    pulsada_ = ParteEn(x, y);
    switch (pulsada_) {
    case FlechaInicio:
        inicioPulsado_ = true;
        inicioHot_ = false;
        PasoAbajo(smallChange_, true);
        // The first step has already been made; timer 1 only delays the repeats.
        timers_[0].start(changeDelay_);
        break;
    case FlechaFin:
        finPulsado_ = true;
        finHot_ = false;
        PasoArriba(smallChange_, true);
        timers_[0].start(changeDelay_);
        break;
    case PistaAntes:
        antesPulsado_ = true;
        PasoAbajo(largeChange_, false);
        timers_[0].start(changeDelay_);
        break;
    case PistaDespues:
        despuésPulsado_ = true;
        PasoArriba(largeChange_, false);
        timers_[0].start(changeDelay_);
        break;
    case Cursor:
        // Keeps the grabbed point under the pointer: with the thumb at 82, a press at 87 stores
        // -5, and a move to 97 puts the thumb at 92.
        desplazamientoArrastre_ = posCursor_ - ALoLargo(x, y);
        arrastrando_ = true;
        cursorHot_ = false;
        valorInicioArrastre_ = value_;
        update();
        break;
    default: break;
    }
}

void Scrollbar::Mover(int x, int y, bool teclas) {
    últimoX_ = x;
    últimoY_ = y;
    // While a button or key is held nothing is newly highlighted; only the pressed part reacts.
    if (teclas) {
        if (pulsada_ == FlechaInicio || pulsada_ == FlechaFin) {
            bool& bandera = pulsada_ == FlechaInicio ? inicioPulsado_ : finPulsado_;
            // Leaving a held arrow shows it released, and returning shows it pressed again; timer
            // 2 makes the same test before stepping.
            const bool ahora = (pulsada_ == FlechaInicio ? inicio_ : fin_).Contiene(x, y);
            if (ahora != bandera) {
                bandera = ahora;
                update();
            }
        } else if (pulsada_ == Cursor) {
            const int valorAntes = value_;
            int pos;
            if (tolerancia_.Contiene(x, y)) {
                pos = desplazamientoArrastre_ + ALoLargo(x, y);
                if (pos < S_) pos = S_;
                if (pos + largoCursor_ > E_) pos = E_ - largoCursor_;
                value_ = PosiciónAValor(pos);
            } else {
                // Too far from the bar, the drag returns to its starting value; coming back within
                // the area resumes it, since the press is still in force.
                value_ = valorInicioArrastre_;
                pos = ValorAPosición(value_);
            }
            if (pos != posCursor_) {
                // The thumb stays at the pointer's pixel here, even between two values; Soltar
                // aligns it with the value.
                posCursor_ = pos;
                Segmentos();
                update();
                if (value_ != valorAntes) emit Scroll();
            }
        }
        return;
    }
    const Parte parte = ParteEn(x, y);
    if (!dentro_) {
        dentro_ = true;
        update();
        timers_[3].start(25);
    }
    if (parte == FlechaInicio || parte == FlechaFin || parte == Cursor) {
        bool& hot = parte == FlechaInicio ? inicioHot_ : (parte == FlechaFin ? finHot_ : cursorHot_);
        if (!hot) {
            // Cleared first so that at most one part is hot, which timer 3 relies on when it looks
            // for the one to test.
            inicioHot_ = finHot_ = cursorHot_ = false;
            hot = true;
            update();
            timers_[2].start(25);
        }
    }
}

void Scrollbar::Soltar() {
    timers_[2].stop();
    timers_[0].stop();
    timers_[1].stop();
    // Taken before the flags are cleared below. Steps have already emitted Change, so only a drag
    // that ended on another value does so here.
    const bool cambióArrastre = arrastrando_ && value_ != valorInicioArrastre_;
    pulsada_ = Ninguna;
    inicioPulsado_ = finPulsado_ = antesPulsado_ = despuésPulsado_ = arrastrando_ = false;
    posCursor_ = ValorAPosición(value_);
    Segmentos();
    update();
    if (cambióArrastre) emit Change();
}

void Scrollbar::AlTemporizador(int id) {
    switch (id) {
    case 1:
        // QTimer repeats by default, so the delay timer must be stopped by hand when timer 2 takes
        // over.
        timers_[0].stop();
        timers_[1].start(changeFrequency_);
        break;
    case 2: {
        const int a = ALoLargo(últimoX_, últimoY_);
        if (pulsada_ == FlechaInicio || pulsada_ == FlechaFin) {
            if ((pulsada_ == FlechaInicio ? inicio_ : fin_).Contiene(últimoX_, últimoY_)) {
                const bool cambió = pulsada_ == FlechaInicio ? PasoAbajo(smallChange_, true)
                                                              : PasoArriba(smallChange_, true);
                // At the limit further ticks would do nothing, so the repeat ends; a pointer that
                // is merely off the arrow leaves it running.
                if (!cambió) timers_[1].stop();
            }
        } else if (pulsada_ == PistaAntes) {
            // Paging stops once the thumb's start reaches the pointer. The timer keeps running, so
            // moving the pointer further along the track resumes it.
            if (posCursor_ > a) {
                antesPulsado_ = true;
                PasoAbajo(largeChange_, false);
            } else {
                antesPulsado_ = false;
                update();
            }
        } else if (pulsada_ == PistaDespues) {
            if (posCursor_ + largoCursor_ < a) {
                despuésPulsado_ = true;
                PasoArriba(largeChange_, false);
            } else {
                despuésPulsado_ = false;
                update();
            }
        }
        break;
    }
    case 3: {
        // The pointer's place is asked for afresh, because once it leaves the bar no further move
        // event may arrive to clear the highlight.
        const QPoint p = mapFromGlobal(QCursor::pos());
        bool* hot = inicioHot_ ? &inicioHot_ : (finHot_ ? &finHot_ : (cursorHot_ ? &cursorHot_ : nullptr));
        if (!hot) break;
        const Rect& r = hot == &inicioHot_ ? inicio_ : (hot == &finHot_ ? fin_ : cursor_);
        if (!r.Contiene(p.x(), p.y())) {
            *hot = false;
            timers_[2].stop();
            update();
        }
        break;
    }
    case 4:
        // Asking which widget is under the pointer also catches a window that covers the bar.
        // While a part is pressed the bar counts as entered, wherever the pointer goes.
        if (QApplication::widgetAt(QCursor::pos()) != this && dentro_ && pulsada_ == Ninguna) {
            dentro_ = false;
            timers_[3].stop();
            update();
        }
        break;
    default: break;
    }
}

void Scrollbar::zSubclass_Proc(bool bBefore, bool& bHandled, long& lReturn, QWidget* lhWnd, int uMsg,
                               QEvent* evento) {
    if (lhWnd != this) return;
    if (bBefore) {
        if (uMsg == WM_SIZE) {
            Redisponer();
        } else if (uMsg == WM_PAINT) {
            // Qt allows painting on a widget only while its paint event is being handled, so this
            // must happen inside the hook call.
            QPainter p(this);
            Pintar(p);
        } else {
            return;
        }
        bHandled = true;
        lReturn = 0;
        return;
    }
    // Null for an event that is not a mouse event; the mouse cases test it, while WM_CANCELMODE
    // needs no position.
    auto* ratón = dynamic_cast<QMouseEvent*>(evento);
    const QPoint pos = ratón ? ratón->position().toPoint() : QPoint();
    switch (uMsg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The second press of a double click is an ordinary press.
        if (ratón && ratón->button() == Qt::LeftButton) Presionar(pos.x(), pos.y());
        break;
    case WM_MOUSEMOVE:
        if (ratón)
            Mover(pos.x(), pos.y(),
                  ratón->buttons() != Qt::NoButton ||
                      (ratón->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
        break;
    case WM_LBUTTONUP:
        if (ratón && ratón->button() == Qt::LeftButton) Soltar();
        break;
    case WM_CANCELMODE: Soltar(); break;
    default: break;
    }
}

}  // namespace telarin

/*
 * Replaces the window system's frame around a host widget with one that is drawn and operated
 * here. Attach makes the widget frameless and filters the application's events; Detach puts back
 * what was saved. ComputeRegions splits the window into caption, menu bar and client box, from
 * which margins, painting and HitTest all work, so it has to run again when size, borders or
 * caption change. eventFilter sends painting to PaintNonClient, the mouse to RatonVentana and keys
 * to TeclaAplicacion. A press is carried to its release by arrastre_ (0 none, 1 moving, 2 sizing,
 * above 2 a button's hit code) and golpeAbajo_.
 */
#include "telarin/marco/control_marco.h"

#include "telarin/marco/dibujo_marco.h"
#include "telarin/marco/llamadas_marco.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace telarin {

using namespace marco;

namespace {

// The smallest window a sizing drag leaves.
constexpr int kMinimoAncho = 136, kMinimoAlto = 39;

// Codes that are not an edge or corner give an empty set, with which the sizing code in
// RatonVentana moves nothing.
Qt::Edges BordesDeGolpe(int hit) {
    switch (hit) {
    case clsFrameControl::HTLEFT: return Qt::LeftEdge;
    case clsFrameControl::HTRIGHT: return Qt::RightEdge;
    case clsFrameControl::HTTOP: return Qt::TopEdge;
    case clsFrameControl::HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case clsFrameControl::HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case clsFrameControl::HTBOTTOM: return Qt::BottomEdge;
    case clsFrameControl::HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case clsFrameControl::HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

// Turns a hit code into an index of botones_: 1 close, 2 maximize, 3 minimize, and HTMENU + i for
// added buttons, which start at 4. Anything else gives 0.
int IndiceDeGolpe(int hit) {
    switch (hit) {
    case clsFrameControl::HTCLOSE: return 1;
    case clsFrameControl::HTMAXBUTTON: return 2;
    case clsFrameControl::HTMINBUTTON: return 3;
    default: return hit > clsFrameControl::HTMENU ? hit - clsFrameControl::HTMENU : 0;
    }
}

}  // namespace

clsFrameControl::clsFrameControl(QObject* padre) : QObject(padre) {}

clsFrameControl::~clsFrameControl() { Detach(); }

clsMenuBarControl* clsFrameControl::GetMenuBar() {
    // Created on first use. Detach destroys the bar, so a later call builds a new one and has to
    // connect it again.
    if (!barra_) {
        barra_ = std::make_unique<clsMenuBarControl>();
        barra_->setCallbacks(llamadas_);
        connect(barra_.get(), &clsMenuBarControl::RefreshMenuBar, this, &clsFrameControl::Repintar);
        connect(barra_.get(), &clsMenuBarControl::PedirMenuSistema, this, [this] { MostrarMenuSistema(); });
        // The answer travels back through the reference, which works because the connection is
        // direct: the slot has finished when emit returns.
        connect(barra_.get(), &clsMenuBarControl::GetWindowRegion, this, [this](QRegion& r) { r = RegiónInterior(); });
    }
    return barra_.get();
}

void clsFrameControl::setCallbacks(CustomWindowCalls* c) {
    llamadas_ = c;
    if (barra_)
        barra_->setCallbacks(c);
}

// --- Settings ---

int clsFrameControl::SetSizingHandle(bool escribir, int nuevo) {
    // Values from 1 to 255 are taken and others ignored. 0 means not set, and InitializeFrame then
    // picks a size.
    if (escribir && nuevo > 0 && nuevo < 256)
        tiradorTamano_ = nuevo;
    return tiradorTamano_;
}

int clsFrameControl::SetBorderStyle(bool escribir, int estilo) {
    if (!escribir)
        return estiloBorde_;
    if (estilo == estiloBorde_ || estilo < 1 || estilo > 5)
        return estiloBorde_;
    // Border widths for styles 1 to 5, so style 1 is one pixel wide and style 5 eight.
    static constexpr int kAnchos[] = {1, kMarcoDialogo - 1, kMarcoDialogo, kMarcoDialogo + 1, 8};
    const int w = kAnchos[estilo - 1];
    bordes_ = QMargins(w, w, w, w);
    estiloBorde_ = estilo;
    // Before a window is attached the style is just stored; InitializeFrame works out from it
    // whether there is a caption.
    if (ventana_) {
        conTitulo_ = estilo > 1;
        ComputeRegions();
        AplicarMargenes();
        Repintar();
    }
    return estiloBorde_;
}

uint32_t clsFrameControl::SetFontColor(bool escribir, bool activa, uint32_t color) {
    uint32_t& c = coloresTitulo_[activa ? 0 : 1];
    if (escribir) {
        c = color;
        Repintar();
    }
    return c;
}

bool clsFrameControl::SetKeepActive(bool escribir, bool siempre, bool todosHilos) {
    // The value is 10 (8 + 2) for all threads, 6 (4 + 2) otherwise and 0 when off. Bit 1 is kept
    // apart for eventFilter, which sets it while the application is inactive.
    if (!escribir)
        return (mantenerActiva_ & (todosHilos ? 8 : 4)) != 0;
    mantenerActiva_ = siempre ? (todosHilos ? 10 : 6) : 0;
    Repintar();
    return false;
}

bool clsFrameControl::SetHideDisabled(bool escribir, bool valor) {
    if (escribir) {
        ocultarDesactivados_ = valor;
        // A hidden button gives up its place, so the remaining ones have to be laid out again.
        LayoutButtons();
        Repintar();
    }
    return ocultarDesactivados_;
}

bool clsFrameControl::SetCenteredCaption(bool escribir, bool valor) {
    if (escribir) {
        // In banderasTitulo_, bit 2 centres the text and bit 1 makes the caption vertical.
        banderasTitulo_ = valor ? (banderasTitulo_ | 2) : (banderasTitulo_ & ~2);
        Repintar();
    }
    return banderasTitulo_ & 2;
}

bool clsFrameControl::SetVerticalCaption(bool escribir, bool valor) {
    if (escribir) {
        banderasTitulo_ = valor ? (banderasTitulo_ | 1) : (banderasTitulo_ & ~1);
        if (ventana_) {
            // The client keeps its size: the window grows or shrinks by the change of margins.
            const QSize cliente = cliente_.size();
            // The first pass shows what client the old window size would leave. If an 18-pixel
            // caption moves from the top to the side, a 400 x 300 client becomes 382 x 318, so the
            // window changes by +18 and -18. The pass after the resize fixes the final rectangles.
            ComputeRegions();
            ventana_->resize(ventana_->size() + cliente - cliente_.size());
            ComputeRegions();
            AplicarMargenes();
            Repintar();
        }
    }
    return banderasTitulo_ & 1;
}

bool clsFrameControl::SetShowInTaskbar(bool escribir, bool valor) {
    // The window system decides about taskbar buttons of top-level windows;
    // the request is kept and read back while attached.
    if (escribir)
        tareasPendiente_ = valor ? 2 : 1;
    // Three states: 2 shown, 1 not shown, and any other value means nothing was asked, which reads
    // as shown.
    return ventana_ && tareasPendiente_ != 1;
}

void clsFrameControl::SetCaptionFont(const std::optional<QFont>& fuente) {
    fuenteTitulo_ = fuente;
    if (ventana_)
        Repintar();  // the metrics stay fixed whatever the font
}

QFont clsFrameControl::GetCaptionFont() const {
    if (fuenteTitulo_)
        return *fuenteTitulo_;
    QFont f = QApplication::font();
    f.setBold(true);
    return f;
}

// True when at least one of the given bits is not disabled. With desactivados_ at 8, asking for 8
// gives false and asking for 10 gives true because of the 2. Zero and values above 64 give false.
bool clsFrameControl::IsButtonEnabled(int bits) const {
    if (bits <= 0 || bits > 64)
        return false;
    return (bits & ~desactivados_) != 0;
}

void clsFrameControl::EnableButtons(int bits, bool activar) {
    // The listed bits are the ones that can be switched; others in the argument are dropped.
    for (int b : {2, 8, 4, 32, 16, 64}) {
        if (!(bits & b))
            continue;
        desactivados_ = activar ? (desactivados_ & ~b) : (desactivados_ | b);
    }
    if (ventana_) {
        ActualizarMenuSistema();
        LayoutButtons();
        Repintar();
    }
}

void clsFrameControl::AddButton(const QString& id, int posicion, int tipoPosicion, int x, int y, int ancho,
                                int alto) {
    if (id.isEmpty())
        return;
    BotonTitulo b;
    // Names are cut or padded to exactly ten characters. RemoveButton does the same before
    // comparing, so two names that differ after the tenth character are the same button.
    b.id = id.left(10).leftJustified(10, u' ');
    b.tipoPosicion = tipoPosicion;
    b.x = x, b.y = y, b.ancho = ancho, b.alto = alto;
    // The first four entries are the icon and the three system buttons, so positions count from
    // entry 4. With two added buttons, position 1 inserts at entry 5, while position 2 or a
    // negative one appends.
    const int n = int(botones_.size()) - 4;
    const size_t lugar = tipoPosicion == 0 && posicion >= 0 && posicion < n ? size_t(4 + posicion) : botones_.size();
    botones_.insert(botones_.begin() + long(lugar), b);
    LayoutButtons();
    Repintar();
}

void clsFrameControl::RemoveButton(const QString& id) {
    if (id.isEmpty())
        return;
    const QString buscado = id.left(10).leftJustified(10, u' ');
    // Starting at 4 keeps the system entries, whose indexes are fixed throughout the class. Of
    // several buttons with one name, the first goes.
    for (size_t i = 4; i < botones_.size(); ++i)
        if (botones_[i].id == buscado) {
            botones_.erase(botones_.begin() + long(i));
            return;
        }
}

void clsFrameControl::SetWindowCaption(const QString& texto, QWidget* otra) {
    // The attached window takes precedence; otra gets the text when nothing is attached.
    if (QWidget* w = ventana_ ? ventana_.data() : otra)
        w->setWindowTitle(texto);
}

void clsFrameControl::SetOwnerIcon(const QIcon& icono) {
    if (!ventana_ || !ventana_->parentWidget())
        return;
    // Climbs to the topmost ancestor, so the icon goes to the main owner and not to an
    // intermediate parent.
    QWidget* w = ventana_->parentWidget();
    while (w->parentWidget())
        w = w->parentWidget();
    w->window()->setWindowIcon(icono);
}

// --- Attaching ---

void clsFrameControl::Attach(QWidget* ventana) {
    if (ventana_) {
        // One window at a time: the earlier one gets its frame back before the new one is touched.
        Detach();
        SetCaptionFont(std::nullopt);
    }
    if (!ventana)
        return;
    ventana_ = ventana;
    GetMenuBar()->AttachWindow(ventana);
    barra_->setCallbacks(llamadas_);
    // Just the four system entries start afresh; added buttons stay for the new window.
    for (size_t i = 0; i < 4; ++i)
        botones_[i] = BotonTitulo();
    activa_ = ventana->isActiveWindow();
    // Runs before the filter is installed, so the resize and show events it causes are not handled
    // as those of a finished frame.
    InitializeFrame();
    // The filter sits on the application because keys arrive at focused children, and a press on a
    // child has to end the bar's keyboard mode too.
    qApp->installEventFilter(this);
    barra_->TomarMenuVentana();
    ActualizarMenuSistema();
    ComputeRegions();
    AplicarMargenes();
    Repintar();
}

void clsFrameControl::InitializeFrame() {
    // Runs once per attachment, since a second pass would save the frameless state as the one to
    // restore. Detach clears the mark.
    if (iniciado_)
        return;
    iniciado_ = true;
    banderasPrevias_ = ventana_->windowFlags();
    margenesPrevios_ = ventana_->contentsMargins();
    const bool sinMarco = banderasPrevias_ & Qt::FramelessWindowHint;
    // Equal minimum and maximum sizes are how a fixed-size window is recognised.
    const bool fija = ventana_->minimumSize() == ventana_->maximumSize();
    // Remembered now because the branches below fill tiradorTamano_ in.
    const bool tiradorCero = tiradorTamano_ == 0;
    if (estiloBorde_ == 0) {
        // A sizable captioned window: dialog frame + 1; a fixed one: the
        // dialog frame; one without a frame: 1 pixel and no caption.
        if (sinMarco) {
            if (tiradorTamano_ == 0) tiradorTamano_ = 1;
            conTitulo_ = false;
        } else {
            if (tiradorTamano_ == 0) tiradorTamano_ = fija ? kMarcoDialogo : kMarcoDialogo + 1;
            conTitulo_ = true;
        }
        estiloBorde_ = std::clamp(tiradorTamano_, 1, 255);
        bordes_ = QMargins(tiradorTamano_, tiradorTamano_, tiradorTamano_, tiradorTamano_);
    } else {
        conTitulo_ = estiloBorde_ > 1;
        if (tiradorTamano_ == 0) tiradorTamano_ = estiloBorde_;
    }
    // Without a size of its own, the sizing zone becomes five pixels wider than the value chosen
    // above, so a thin border can still be caught. bordes_ is already set and does not grow.
    if (tiradorCero)
        tiradorTamano_ += 5;
    altoTitulo_ = conTitulo_ ? kAltoTitulo : 0;
    anchoBoton_ = conTitulo_ ? kAnchoBoton : 0;
    altoBoton_ = conTitulo_ ? kAltoBoton : 0;
    // The bits in desactivados_ are switched-off features: this one makes HitTest report no sizing
    // edges.
    if (fija)
        desactivados_ |= Dimensionar;
    // The window system's frame goes; the client keeps its size.
    const bool visible = ventana_->isVisible();
    // Taken before the frame changes: until now the whole widget was client area. Changing window
    // flags also hides a shown widget, which is why visible is read first and show() comes last.
    const QSize cliente = ventana_->size();
    ventana_->setWindowFlag(Qt::FramelessWindowHint, true);
    // Without tracking, moves would arrive just while a button is down, and neither the menu
    // highlight nor the sizing cursors would follow the mouse.
    ventana_->setMouseTracking(true);
    ComputeRegions();
    // If a 400 x 300 window has 392 x 274 left for the client once the frame is counted, it grows
    // to 408 x 326 and the client is 400 x 300 again.
    const QSize ventanaNueva = ventana_->size() + cliente - cliente_.size();
    if (fija)
        ventana_->setFixedSize(ventanaNueva);
    else
        ventana_->resize(ventanaNueva);
    ComputeRegions();
    if (visible)
        ventana_->show();
}

void clsFrameControl::Detach() {
    if (QWidget* w = ventana_) {
        // First the filter goes, so that the events caused by the restoring steps below are not
        // answered with this frame's painting and layout.
        qApp->removeEventFilter(this);
        if (menuSistema_)
            menuSistema_->hide();
        // The host gets back a window as large as its client box, read here because cliente_ is
        // cleared further down.
        const QSize cliente = cliente_.size();
        const bool visible = w->isVisible();
        barra_.reset();  // gives the window its menu bar back
        w->setContentsMargins(margenesPrevios_);
        w->clearMask();
        w->setWindowFlags(banderasPrevias_);
        // A fixed window needs its limits changed along with its size. A maximized or minimized
        // one is not resized, as its size belongs to that state.
        if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(cliente);
        else if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            w->resize(cliente);
        w->unsetCursor();
        if (visible)
            w->show();
    }
    // The menu was built as a child of this window, so the next window needs one of its own.
    if (menuSistema_)
        delete menuSistema_;
    // Colours, caption font, disabled bits and keep-active return to their defaults. Border style,
    // sizing handle, caption flags and added buttons are kept for a later Attach.
    ventana_ = nullptr;
    iniciado_ = false;
    desactivados_ = 0;
    mantenerActiva_ = 0;
    coloresTitulo_[0] = 0x80000009u;
    coloresTitulo_[1] = 0x80000013u;
    fuenteTitulo_.reset();
    titulo_ = cliente_ = barraMenu_ = QRect();
    for (auto& b : botones_)
        b.rect.reset();
    arrastre_ = 0;
}

// --- Geometry ---

void clsFrameControl::ComputeRegions() {
    if (!ventana_)
        return;
    // QRect built from two points includes both, hence the many - 1. With W 400, borders of 4 and
    // a caption of 18, the horizontal caption covers x 4 to 395 and y 4 to 21.
    const int W = ventana_->width(), H = ventana_->height();
    const int bl = bordes_.left(), bt = bordes_.top(), br = bordes_.right(), bb = bordes_.bottom();
    const int c = altoTitulo_;
    QPoint inicio;
    int ancho;
    // A vertical caption takes a strip on the left, so the menu bar and the client start to its
    // right instead of below it.
    if (c && (banderasTitulo_ & 1)) {
        titulo_ = QRect(QPoint(bl, bt), QPoint(bl + c - 1, H - bb - 1));
        inicio = QPoint(bl + c, bt);
        ancho = W - br - (bl + c);
    } else if (c) {
        titulo_ = QRect(QPoint(bl, bt), QPoint(W - br - 1, bt + c - 1));
        inicio = QPoint(bl, bt + c);
        ancho = W - br - bl;
    } else {
        titulo_ = QRect();
        inicio = QPoint(bl, bt);
        ancho = W - br - bl;
    }
    // The bar wraps its items to the width given here, and the height it returns pushes the client
    // down; 0 means there is no bar.
    const int alto = GetMenuBar()->LayoutMenuBar(ancho, inicio.x(), inicio.y());
    barraMenu_ = alto > 0 ? QRect(inicio, QSize(W - br - inicio.x(), alto)) : QRect();
    const int izquierda = (banderasTitulo_ & 1) ? inicio.x() : bl;
    const int arriba = inicio.y() + alto;
    cliente_ = QRect(QPoint(izquierda, arriba), QPoint(W - br - 1, H - bb - 1));
    // A window smaller than its frame would give a negative client box; an empty one is used
    // instead.
    if (cliente_.width() < 0 || cliente_.height() < 0)
        cliente_ = QRect(0, 0, 0, 0);
    // Last, because the buttons are placed inside titulo_.
    LayoutButtons();
}

void clsFrameControl::AplicarMargenes() {
    if (!ventana_)
        return;
    // The contents margins keep the host's layout inside the client box. right() is the last
    // column inside it: with a width of 400 and right() at 395, the margin is 4.
    const QMargins m(cliente_.left(), cliente_.top(), ventana_->width() - cliente_.right() - 1,
                     ventana_->height() - cliente_.bottom() - 1);
    // Setting equal margins again would put the host through a needless layout.
    if (ventana_->contentsMargins() != m)
        ventana_->setContentsMargins(m);
}

void clsFrameControl::LayoutButtons() {
    // These two lengths tell PaintNonClient how much of the caption the buttons and the icon use
    // up, so the text stays between them.
    extensionBotones_ = extensionIcono_ = 0;
    if (anchoBoton_ < 1 || titulo_.isNull()) {
        for (auto& b : botones_)
            b.rect.reset();
        return;
    }
    const int L = titulo_.left(), T = titulo_.top(), R = titulo_.right() + 1, B = titulo_.bottom() + 1;
    const bool vertical = banderasTitulo_ & 1;
    QRect r;
    QPoint paso;
    if (vertical) {
        // Turned with the bar: the buttons stand across it and fit its width.
        r = QRect(L + (R - L - altoBoton_) / 2, T + 3, altoBoton_, anchoBoton_);
        paso = QPoint(0, anchoBoton_ + 1);
    } else {
        // The first button sits 3 pixels from the right end and the others step left with a
        // 1-pixel gap. With R 396 and 16-pixel buttons, they start at 377, 360 and 343.
        r = QRect(R - anchoBoton_ - 3, T + (B - T - altoBoton_) / 2, anchoBoton_, altoBoton_);
        paso = QPoint(-(anchoBoton_ + 1), 0);
    }
    // Indexed like botones_, so close comes first, at the outer end, then maximize, minimize and
    // the added buttons.
    static constexpr int kBits[] = {0, BotonCerrar, BotonMaximizar, BotonMinimizar};
    for (size_t i = 1; i < botones_.size(); ++i) {
        BotonTitulo& b = botones_[i];
        b.rect.reset();
        bool visible;
        if (i <= 3) {
            visible = IsButtonEnabled(kBits[i]);
            b.sistema = true;
        } else {
            visible = b.estado < 2;
        }
        // A disabled button normally keeps its place and is drawn greyed; with hiding on it gets
        // no rectangle and the next button moves up.
        if (!visible && ocultarDesactivados_)
            continue;
        // Buttons with another kind of position get no rectangle here, so HitTest does not find
        // them.
        if (b.tipoPosicion != 0 && b.tipoPosicion != 128)
            continue;
        b.rect = r;
        extensionBotones_ = vertical ? r.bottom() + 1 + 3 - T : R - r.left() - 3;
        r.translate(paso);
    }
    BotonTitulo& icono = botones_[0];
    icono.rect.reset();
    if (IsButtonEnabled(IconoSistema)) {
        // The icon is a square 2 pixels smaller than the caption, limited to 32: a caption of 18
        // gives 16 and one of 40 gives 32.
        const int s = altoTitulo_ <= 34 ? altoTitulo_ - 2 : 32;
        QRect ri;
        if (vertical) {
            // The vertical caption reads from bottom to top, so the icon goes at the lower end and
            // the buttons at the upper one.
            ri = QRect(L, B - s - 1, s, s);
            extensionIcono_ = B - ri.top();
            ri.translate((R - L - s) / 2, 0);
        } else {
            ri = QRect(L + 1, T, s, s);
            // Measured before the centring shift: with L 4 and a 16-pixel icon, it covers x 5 to
            // 20 and takes up 17 pixels.
            extensionIcono_ = ri.right() + 1 - L;
            ri.translate(0, (B - T - s) / 2);
        }
        icono.rect = ri;
        icono.sistema = true;
    }
}

int clsFrameControl::HitTest(const QPoint& p) {
    if (!ventana_)
        return HTNOWHERE;
    const QRect ventana(QPoint(0, 0), ventana_->size());
    if (!ventana.contains(p))
        return HTNOWHERE;
    // Menu bar and caption are tested before the client and the edges. The free part of the bar
    // beside its items counts as caption, so the window can be dragged by it.
    if (barraMenu_.isValid() && barraMenu_.contains(p)) {
        const int k = barra_->MenuItemFromPoint(p.x() - barraMenu_.left(), p.y() - barraMenu_.top());
        return k ? HTMENU : HTCAPTION;
    }
    if (titulo_.isValid() && titulo_.contains(p)) {
        static constexpr int kCodigos[] = {HTSYSMENU, HTCLOSE, HTMAXBUTTON, HTMINBUTTON};
        static constexpr int kBits[] = {IconoSistema, BotonCerrar, BotonMaximizar, BotonMinimizar};
        for (size_t i = 0; i < botones_.size(); ++i) {
            if (!botones_[i].rect || !botones_[i].rect->contains(p))
                continue;
            if (i >= 4)
                return HTMENU + int(i);
            // A disabled system button gives HTNOWHERE and not HTCAPTION, so pressing it neither
            // runs a command nor starts a move.
            return IsButtonEnabled(kBits[i]) ? kCodigos[i] : HTNOWHERE;
        }
        return HTCAPTION;
    }
    const int h = tiradorTamano_;
    QRect c = cliente_;
    const bool dimensionable = IsButtonEnabled(Dimensionar);
    // With h 9 and borders of 4, the client box gives up 5 pixels at the right and bottom. On the
    // left and top it gives them up just on the side without the caption, as the caption already
    // lies along the other.
    if (dimensionable) {
        // The sizing zone reaches h pixels in from each sizing edge.
        if (h > bordes_.right()) c.setRight(c.right() - (h - bordes_.right()));
        if (h > bordes_.bottom()) c.setBottom(c.bottom() - (h - bordes_.bottom()));
        if (banderasTitulo_ & 1) {
            if (h > bordes_.top()) c.setTop(c.top() + (h - bordes_.top()));
        } else if (h > bordes_.left()) {
            c.setLeft(c.left() + (h - bordes_.left()));
        }
    }
    if (c.contains(p))
        return HTCLIENT;
    // A maximized window has no sizing edges, and neither has one with sizing disabled.
    if (!dimensionable || ventana_->isMaximized())
        return HTNOWHERE;
    int x = 0;
    // A point is near an edge if moving it h pixels outwards leaves the window: with h 9, x 5
    // becomes -4 and counts as left. Being near two edges gives the corner.
    if (!ventana.contains(QPoint(p.x() - h, p.y())))
        x = HTLEFT;
    else if (!ventana.contains(QPoint(p.x() + h, p.y())))
        x = HTRIGHT;
    if (!ventana.contains(QPoint(p.x(), p.y() - h)))
        return x == HTLEFT ? HTTOPLEFT : x == HTRIGHT ? HTTOPRIGHT : HTTOP;
    if (!ventana.contains(QPoint(p.x(), p.y() + h)))
        return x == HTLEFT ? HTBOTTOMLEFT : x == HTRIGHT ? HTBOTTOMRIGHT : HTBOTTOM;
    return x;
}

// --- Painting ---

QRegion clsFrameControl::RegiónInterior() const {
    if (!ventana_)
        return {};
    return QRegion(QRect(QPoint(bordes_.left(), bordes_.top()),
                         QPoint(ventana_->width() - bordes_.right() - 1, ventana_->height() - bordes_.bottom() - 1)));
}

void clsFrameControl::Repintar() {
    // This schedules a paint event and does not draw at once, so several changes in a row cost one
    // repaint.
    if (ventana_)
        ventana_->update();
}

bool clsFrameControl::DibujadaActiva() const {
    // Value 10 looks active at all times. Value 6 looks active until the application loses
    // activation and bit 1 makes it 7. At 0 or 1 the window's real state decides.
    if (mantenerActiva_ > 2)
        return (mantenerActiva_ & 8) || ((mantenerActiva_ & 4) && !(mantenerActiva_ & 1));
    return activa_;
}

void clsFrameControl::DibujarBoton(QPainter& p, int indice, const QRect& r, int estado) {
    static constexpr int kBits[] = {0, BotonCerrar, BotonMaximizar, BotonMinimizar};
    // States 1, 2 and 3 are drawn as given, 2 being pressed and 3 disabled. For any other value
    // the enabled bit decides between 0 and 3.
    if (estado != 1 && estado != 2 && estado != 3)
        estado = IsButtonEnabled(kBits[indice]) ? 0 : 3;
    bool modificado = false;
    if (llamadas_) {
        // Save and restore keep the host's pen, clip or transform from leaking into the rest of
        // the caption, and the clip keeps its drawing inside the button.
        p.save();
        p.setClipRect(r);
        LlamarAnfitrion([&] {
            llamadas_->UserDrawnButton(QString::number(indice), estado, p, r, activa_, modificado);
        });
        p.restore();
    }
    if (modificado)
        return;
    p.save();
    // A caption button: a raised (or, pressed, sunken) button face with its glyph.
    const bool presionado = estado == 2;
    p.fillRect(r, ColorDeSistema(kSisCaraBoton));
    const QColor luz = ColorDeSistema(0x80000014u), sombra = ColorDeSistema(0x80000015u),
                 oscura = ColorDeSistema(kSisSombraBoton);
    const QRect a = r.adjusted(0, 0, -1, -1);
    p.setPen(presionado ? sombra : luz);
    p.drawLine(a.topLeft(), a.topRight());
    p.drawLine(a.topLeft(), a.bottomLeft());
    p.setPen(presionado ? luz : sombra);
    p.drawLine(a.bottomLeft(), a.bottomRight());
    p.drawLine(a.topRight(), a.bottomRight());
    p.setPen(oscura);
    if (!presionado) {
        p.drawLine(a.left() + 1, a.bottom() - 1, a.right() - 1, a.bottom() - 1);
        p.drawLine(a.right() - 1, a.top() + 1, a.right() - 1, a.bottom() - 1);
    }
    const QColor tinta = estado == 3 ? ColorDeSistema(kSisTextoGris) : ColorDeSistema(kSisTextoMenu);
    // The glyph is a square 6 pixels smaller than the shorter side, so a 16 x 14 button gets one
    // of 8. When pressed it moves one pixel right and down with the face.
    const int lado = std::min(r.width(), r.height()) - 6;
    QRect g(0, 0, lado, lado);
    g.moveCenter(r.center() + (presionado ? QPoint(1, 1) : QPoint()));
    QPen pluma(tinta, 2);
    p.setPen(pluma);
    switch (indice) {
    case 1:
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case 2:
        if (ventana_ && ventana_->isMaximized()) {
            p.setPen(QPen(tinta, 1));
            p.drawRect(g.adjusted(3, 0, 0, -3));
            // Two overlapping outlines mean restore. The fill erases the part of the rear one that
            // the front one covers.
            p.fillRect(g.adjusted(0, 3, -3, 0), ColorDeSistema(kSisCaraBoton));
            p.drawRect(g.adjusted(0, 3, -3, 0));
        } else {
            p.setPen(QPen(tinta, 1));
            p.drawRect(g);
            p.drawLine(g.left(), g.top() + 1, g.right(), g.top() + 1);
        }
        break;
    case 3:
        p.drawLine(g.left(), g.bottom(), g.left() + lado / 2 + 1, g.bottom());
        break;
    default:
        break;
    }
    p.restore();
}

void clsFrameControl::PaintNonClient(QPainter& p) {
    if (!ventana_ || ventana_->isMinimized())
        return;
    const bool a = DibujadaActiva();
    const int W = ventana_->width(), H = ventana_->height();
    const QRect ventana(0, 0, W, H);
    const QRect interior(QPoint(bordes_.left(), bordes_.top()), QPoint(W - bordes_.right() - 1, H - bordes_.bottom() - 1));
    // The border ring.
    bool modificado = false;
    if (llamadas_) {
        p.save();
        // The host may paint the ring alone; the interior is cut out of the clip so that it cannot
        // draw over caption or client.
        p.setClipRegion(QRegion(ventana).subtracted(QRegion(interior)));
        LlamarAnfitrion([&] { llamadas_->UserDrawnBorder(p, ventana, a, modificado); });
        p.restore();
    }
    if (!modificado)
        DibujarBordeRealzado(p, ventana, QRegion(interior));
    p.save();
    // From here on the clip is the interior, so the bar and the caption cannot run over the border
    // just painted.
    p.setClipRect(interior);
    if (barraMenu_.isValid())
        barra_->Pintar(p, barraMenu_.topLeft(), barraMenu_.width(), barraMenu_.height(), a);
    if (titulo_.isValid()) {
        const int w = titulo_.width(), h = titulo_.height();
        // The caption is composed in a pixmap with its origin at 0, 0, which is why button and
        // icon rectangles are shifted by titulo_.topLeft() below.
        QPixmap imagen(w, h);
        imagen.fill(ColorDeSistema(kSisCaraBoton));
        QPainter t(&imagen);
        bool propio = false;
        if (llamadas_)
            LlamarAnfitrion([&] { llamadas_->UserDrawnTitleBar(t, w, h, a, propio); });
        const bool vertical = banderasTitulo_ & 1;
        if (!propio)
            DibujarDegradado(a ? kSisTituloActivo : kSisTituloInactivo, a ? kSisDegradadoActivo : kSisDegradadoInactivo, t,
                             0, 0, w, vertical ? -h : h, arrastre_ == 2 ? 5 : 0);
        QString texto = ventana_->windowTitle().left(255);
        // "[*]" is Qt's placeholder for the modified mark in window titles and is not meant to be
        // shown.
        texto.remove(QStringLiteral("[*]"));
        if (!texto.isEmpty()) {
            const QFont fuente = GetCaptionFont();
            const QFontMetrics fm(fuente);
            t.setPen(ColorDeSistema(coloresTitulo_[a ? 0 : 1]));
            t.setFont(fuente);
            if (vertical) {
                const int largo = std::max(0, h - extensionBotones_ - extensionIcono_);
                texto = fm.elidedText(texto, Qt::ElideRight, largo);
                const int tw = fm.horizontalAdvance(texto), th = fm.height();
                // Centres the text in what buttons and icon leave. With h 200, a 60-pixel text, 50
                // for the buttons and 17 for the icon, o is 36 and the text starts at 200 - 36 - 3
                // - 17 = 144.
                const int o = (banderasTitulo_ & 2) ? std::max(0, (h - tw - extensionBotones_ - extensionIcono_) / 2) : 0;
                const int izq = (w - th) / 2 - 1, arriba = h - o - 3 - extensionIcono_;
                if (llamadas_)
                    LlamarAnfitrion([&] { llamadas_->BeforeDrawCaption(t, texto, izq, arriba); });
                t.save();
                t.translate(izq, arriba);
                // After a turn of -90 degrees x runs upwards, so the text grows from its start
                // near the icon towards the buttons.
                t.rotate(-90);
                t.drawText(QRect(0, 0, std::max(tw, fm.horizontalAdvance(texto)), th), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
                t.restore();
            } else {
                const QRect rt(QPoint(extensionIcono_ + 3, 0), QPoint(w - extensionBotones_ - 3 - 1, h - 1));
                if (llamadas_)
                    LlamarAnfitrion([&] { llamadas_->BeforeDrawCaption(t, texto, rt.left(), rt.top()); });
                // Shortened after the host's call, and just for drawing; the host is given the
                // full text.
                const QString corto = fm.elidedText(texto, Qt::ElideRight, std::max(0, rt.width()));
                t.drawText(rt, Qt::AlignVCenter | Qt::TextSingleLine | ((banderasTitulo_ & 2) ? Qt::AlignHCenter : Qt::AlignLeft), corto);
            }
        }
        // The system buttons and the icon, in caption-bar coordinates.
        for (size_t i = 1; i < botones_.size() && i <= 3; ++i)
            if (botones_[i].rect && botones_[i].sistema)
                DibujarBoton(t, int(i), botones_[i].rect->translated(-titulo_.topLeft()), botones_[i].estado);
        if (botones_[0].rect && botones_[0].rect->width() >= 2) {
            QIcon icono = ventana_->windowIcon();
            if (icono.isNull())
                icono = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
            const QRect b = botones_[0].rect->translated(-titulo_.topLeft());
            // Picks the largest of the sizes 16, 24 and 32 that fits the cell, with 16 as the
            // least: a 16-pixel cell gets 16, one of 30 gets 24.
            const int lado = b.width() < 24 ? 16 : b.width() < 32 ? 24 : 32;
            t.drawPixmap(b.left() + 1, b.top() + 1, icono.pixmap(lado, lado));
        }
        // Painting on the pixmap has to end before it is drawn onto the window.
        t.end();
        p.drawPixmap(titulo_.topLeft(), imagen);
    }
    p.restore();
}

// --- System menu ---

QMenu* clsFrameControl::MenuSistema() {
    // Built on first use, as a child of the window. The object names are the keys
    // ActualizarMenuSistema looks the actions up by; after a change on one side alone, the entry
    // would silently keep its state.
    if (!menuSistema_ && ventana_) {
        auto* m = new QMenu(ventana_);
        auto accion = [&](const QString& texto, const char* nombre, auto&& hacer) {
            QAction* a = m->addAction(texto);
            a->setObjectName(QString::fromLatin1(nombre));
            connect(a, &QAction::triggered, this, hacer);
            return a;
        };
        accion(tr("&Restaurar"), "restaurar", [this] { DoSysCommand(0xF120); });
        accion(tr("&Mover"), "mover", [this] { DoSysCommand(0xF010); });
        accion(tr("&Tamaño"), "tamano", [this] { DoSysCommand(0xF000); });
        accion(tr("Mi&nimizar"), "minimizar", [this] { DoSysCommand(0xF020); });
        accion(tr("Ma&ximizar"), "maximizar", [this] { DoSysCommand(0xF030); });
        m->addSeparator();
        QAction* cerrar = accion(tr("&Cerrar"), "cerrar", [this] { DoSysCommand(0xF060); });
        cerrar->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
        // The narrow shortcut context leaves Alt+F4 as a hint in the entry and keeps it from
        // acting across the whole window.
        cerrar->setShortcutContext(Qt::WidgetShortcut);
        menuSistema_ = m;
        ActualizarMenuSistema();
    }
    return menuSistema_;
}

void clsFrameControl::ActualizarMenuSistema() {
    if (!menuSistema_ || !ventana_)
        return;
    const bool min = ventana_->isMinimized(), max = ventana_->isMaximized();
    auto poner = [&](const char* nombre, bool activa) {
        if (QAction* a = menuSistema_->findChild<QAction*>(QString::fromLatin1(nombre)))
            a->setEnabled(activa);
    };
    // Entries follow both the window state and the enabled bits: sizing, for example, needs a
    // window that is neither minimized nor maximized.
    poner("restaurar", min || max);
    poner("mover", !max && (IsButtonEnabled(Mover) || min));
    poner("tamano", !max && !min && IsButtonEnabled(Dimensionar));
    poner("minimizar", !min && IsButtonEnabled(BotonMinimizar));
    poner("maximizar", !max && IsButtonEnabled(BotonMaximizar));
    poner("cerrar", IsButtonEnabled(BotonCerrar));
}

void clsFrameControl::MostrarMenuSistema(QPoint global) {
    QMenu* m = MenuSistema();
    if (!m)
        return;
    // Refreshed right before showing, since the window state may have changed since the menu was
    // last used.
    ActualizarMenuSistema();
    // (-1, -1) stands for no position given. Without an icon, a one-pixel rectangle at the
    // caption's corner serves as the anchor.
    if (global == QPoint(-1, -1)) {
        // At the icon: below it, or beside it for a vertical caption.
        const QRect b = botones_[0].rect.value_or(QRect(titulo_.topLeft(), QSize(1, 1)));
        global = ventana_->mapToGlobal((banderasTitulo_ & 1) ? b.topRight() : b.bottomLeft() + QPoint(0, 1));
    }
    m->popup(global);
}

// True means the command was refused or is finished with here, false that it was carried out or is
// not known.
bool clsFrameControl::DoSysCommand(int comando) {
    if (!ventana_)
        return true;
    switch (comando) {
    case 0xF000:  // size
        if (!IsButtonEnabled(Dimensionar))
            return true;
        // windowHandle() is null until the native window exists, in which case the command does
        // nothing. Sizing from the menu takes hold of the bottom right corner.
        if (ventana_->windowHandle())
            ventana_->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return false;
    case 0xF010:  // move
        if (!IsButtonEnabled(Mover) || ventana_->isMinimized())
            return true;
        if (ventana_->windowHandle())
            ventana_->windowHandle()->startSystemMove();
        return false;
    case 0xF020:
        if (!IsButtonEnabled(BotonMinimizar))
            return true;
        ventana_->showMinimized();
        return false;
    case 0xF030:
        if (!IsButtonEnabled(BotonMaximizar))
            return true;
        ventana_->showMaximized();
        return false;
    case 0xF060:
        // Close never goes through as a command: the window is asked to close,
        // and only while close is enabled.
        if (IsButtonEnabled(BotonCerrar))
            ventana_->close();
        return true;
    case 0xF120:
        ventana_->showNormal();
        return false;
    default:
        return false;
    }
}

// --- Mouse ---

void clsFrameControl::NotifySizing(bool entrando) {
    bool redibujada = false;
    if (llamadas_)
        LlamarAnfitrion([&] { llamadas_->EnterExitSizing(entrando, redibujada); });
    // At the end, unless the host reports that it has redrawn, the drag state is cleared and the
    // bar's cached background is dropped so that the repaint builds it anew.
    if (!entrando && !redibujada) {
        arrastre_ = 0;
        if (barra_) barra_->ReleaseRefreshLock();
        Repintar();
    }
}

int clsFrameControl::BeginMouseAction(const QPoint& local, const QPoint& global, int hit) {
    (void)local;
    // The manual drag in RatonVentana measures its steps from this point.
    ultimoCursor_ = global;
    rectInicio_ = ventana_->geometry();
    arrastre_ = 0;
    bool rechazada = false;
    QWindow* ventanaSistema = ventana_->windowHandle();
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        if (!IsButtonEnabled(Dimensionar)) {
            rechazada = true;
        } else {
            NotifySizing(true);
            // The window system sizes the window where it can; otherwise the frame does.
            if (ventanaSistema && ventanaSistema->startSystemResize(BordesDeGolpe(hit))) {
                // The window system runs the drag from here, so the end is reported at once and
                // arrastre_ stays 0.
                NotifySizing(false);
            } else {
                arrastre_ = 2;
            }
        }
    } else if (hit == HTCAPTION) {
        // A maximized window is not moved. If the window system does not take over the move,
        // arrastre_ 1 makes RatonVentana do it.
        if (ventana_->isMaximized() || !IsButtonEnabled(Mover))
            rechazada = true;
        else if (!(ventanaSistema && ventanaSistema->startSystemMove()))
            arrastre_ = 1;
    } else if (hit == HTMENU) {
        const QPoint l = local - barraMenu_.topLeft();
        const int item = barra_->MenuItemFromPoint(l.x(), l.y()) - 1;
        // A command item runs on the release over it: the mouse stays with the
        // window until then, wherever the button comes up.
        if (barra_->Pulsar(item, botones_[0].rect.has_value()))
            ventana_->grabMouse();
    } else if (hit == HTCLOSE || hit == HTMAXBUTTON || hit == HTMINBUTTON) {
        const int r = IndiceDeGolpe(hit);
        static constexpr int kBits[] = {0, BotonCerrar, BotonMaximizar, BotonMinimizar};
        if (IsButtonEnabled(kBits[r])) {
            // The hit code itself marks a held button. It has to be above 2, since 1 and 2 mean
            // moving and sizing.
            arrastre_ = hit;
            botones_[size_t(r)].estado = 2;
        } else {
            botones_[size_t(r)].estado = 3;
            rechazada = true;
        }
        Repintar();
    } else if (hit > HTMENU) {
        arrastre_ = hit;
        if (size_t(hit - HTMENU) < botones_.size())
            botones_[size_t(hit - HTMENU)].estado = 1;
    } else if (hit == HTSYSMENU) {
        if (IsButtonEnabled(IconoSistema))
            MostrarMenuSistema();
        else
            rechazada = true;
    } else if (hit != HTNOWHERE && hit != HTCLIENT) {
        rechazada = true;
    }
    // Grabbing the mouse makes sure the release arrives here even if it happens outside the
    // window.
    if (arrastre_ == 1 || arrastre_ == 2 || arrastre_ > 2)
        ventana_->grabMouse();
    // Kept for the release: TrackButton compares it with the spot under the mouse, and the sizing
    // code takes its edges from it.
    golpeAbajo_ = hit;
    return rechazada ? 0 : hit;
}

// Follows a held button. On a move it shows the button pressed while the mouse is over it and
// released elsewhere; on the release (soloMover false) it runs the button if the mouse is still
// over it.
void clsFrameControl::TrackButton(int hit, bool soloMover) {
    const bool encima = golpeAbajo_ == hit;
    if (!(golpeAbajo_ == HTMINBUTTON || golpeAbajo_ == HTMAXBUTTON || golpeAbajo_ == HTCLOSE || golpeAbajo_ > HTMENU))
        return;
    const int r = IndiceDeGolpe(golpeAbajo_);
    if (size_t(r) >= botones_.size())
        return;
    const int deseado = encima ? 2 : 0;
    if (botones_[size_t(r)].estado != deseado) {
        botones_[size_t(r)].estado = deseado;
        Repintar();
    }
    if (soloMover || !encima)
        return;
    // The button is drawn released before its command runs, as the command may close or minimize
    // the window.
    botones_[size_t(r)].estado = 0;
    Repintar();
    switch (r) {
    case 1: DoSysCommand(0xF060); break;
    case 2: DoSysCommand(ventana_->isMaximized() ? 0xF120 : 0xF030); break;
    case 3: DoSysCommand(0xF020); break;
    default:
        if (r >= 4 && llamadas_) {
            // The padding to ten characters is removed again for the host. The copy stays valid
            // even if the host removes the button in its handler.
            const QString id = botones_[size_t(r)].id.trimmed();
            LlamarAnfitrion([&] { llamadas_->UserButtonClick(id); });
        }
        break;
    }
}

bool clsFrameControl::RatonVentana(QMouseEvent* e) {
    const QPoint local = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const int hit = HitTest(local);
        if (barra_ && barra_->TrackingState() && !barra_->MenuAbierto() && hit != HTMENU)
            barra_->Salir();  // any click ends keyboard mode and goes on
        // A press in the client box goes to the host; the rest of the window is handled here and
        // the host does not see it.
        if (hit == HTCLIENT)
            return false;
        if (e->button() == Qt::RightButton) {
            if (hit == HTCAPTION || hit == HTSYSMENU)
                MostrarMenuSistema(global);
            return true;
        }
        if (e->button() != Qt::LeftButton)
            return true;
        // The press is swallowed by the frame, so activating the window is done here.
        if (!ventana_->isActiveWindow())
            ventana_->activateWindow();
        BeginMouseAction(local, global, hit);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        const int hit = HitTest(local);
        if (hit == HTCLIENT)
            return false;
        if (e->button() == Qt::LeftButton) {
            if (hit == HTCAPTION)
                DoSysCommand(ventana_->isMaximized() ? 0xF120 : 0xF030);
            else if (hit == HTSYSMENU) {
                // The first click of the pair already opened the system menu, which has to go
                // before the close.
                if (menuSistema_) menuSistema_->hide();
                DoSysCommand(0xF060);
            }
        }
        // ventana_ is tested again because the close above may have ended the window.
        if (ventana_ && QWidget::mouseGrabber() == ventana_)
            ventana_->releaseMouse();
        arrastre_ = 0;
        return true;
    }
    case QEvent::MouseMove: {
        if (barra_ && barra_->ComandoPresionado()) {
            if (HitTest(local) == HTMENU) {
                const QPoint l = local - barraMenu_.topLeft();
                barra_->SeguirPulsado(barra_->MenuItemFromPoint(l.x(), l.y()) - 1);
            }
            // While a command item is held, moves do nothing else: off the bar the item stays
            // pressed and the release decides.
            return true;
        }
        if (arrastre_ == 1) {
            const QPoint d = global - ultimoCursor_;
            ultimoCursor_ = global;
            ventana_->move(ventana_->pos() + d);
            return true;
        }
        if (arrastre_ == 2) {
            // Each edge follows the cursor until the window is at its smallest.
            QRect g = ventana_->geometry();
            const Qt::Edges bordes = BordesDeGolpe(golpeAbajo_);
            // The limit is the larger of the window's own minimum and 136 x 39, taken separately
            // for width and height.
            const QSize minimo = ventana_->minimumSize().expandedTo(QSize(kMinimoAncho, kMinimoAlto));
            const QPoint d = global - ultimoCursor_;
            // n is a trial rectangle. Width and height are accepted separately, so a window at its
            // smallest width can still change in height.
            QRect n = g;
            if (bordes & Qt::LeftEdge) n.setLeft(g.left() + d.x());
            if (bordes & Qt::RightEdge) n.setRight(g.right() + d.x());
            if ((bordes & (Qt::LeftEdge | Qt::RightEdge)) && n.width() >= minimo.width()) {
                g.setLeft(n.left());
                g.setRight(n.right());
                // The reference moves just with an accepted step. With a limit of 136 and a width
                // of 140, a step of -10 is refused and not consumed, so the edge waits until the
                // cursor is back within reach.
                ultimoCursor_.setX(global.x());
            }
            if (bordes & Qt::TopEdge) n.setTop(g.top() + d.y());
            if (bordes & Qt::BottomEdge) n.setBottom(g.bottom() + d.y());
            if ((bordes & (Qt::TopEdge | Qt::BottomEdge)) && n.height() >= minimo.height()) {
                g.setTop(n.top());
                g.setBottom(n.bottom());
                ultimoCursor_.setY(global.y());
            }
            if (g != ventana_->geometry())
                ventana_->setGeometry(g);
            return true;
        }
        const int hit = HitTest(local);
        if (arrastre_ > 2) {
            TrackButton(hit, true);
            return true;
        }
        // Hover: the menu bar's item follows the mouse; the sizing cursor.
        if (barra_) {
            if (hit == HTMENU) {
                const QPoint l = local - barraMenu_.topLeft();
                barra_->ResaltarBajoCursor(barra_->MenuItemFromPoint(l.x(), l.y()) - 1);
            } else if (!barra_->TrackingState() && barra_->HotItem() >= 0) {
                // The mouse has left the bar's items, so the hover highlight goes; while tracking,
                // it stays where it is.
                barra_->ResaltarBajoCursor(-1);
            }
        }
        Qt::CursorShape forma = Qt::ArrowCursor;
        switch (hit) {
        case HTLEFT: case HTRIGHT: forma = Qt::SizeHorCursor; break;
        case HTTOP: case HTBOTTOM: forma = Qt::SizeVerCursor; break;
        case HTTOPLEFT: case HTBOTTOMRIGHT: forma = Qt::SizeFDiagCursor; break;
        case HTTOPRIGHT: case HTBOTTOMLEFT: forma = Qt::SizeBDiagCursor; break;
        default: break;
        }
        // Unsetting the cursor, and not setting an arrow, lets the host's own choice show again.
        if (forma == Qt::ArrowCursor)
            ventana_->unsetCursor();
        else
            ventana_->setCursor(forma);
        return hit != HTCLIENT;
    }
    case QEvent::MouseButtonRelease: {
        // A command item left by the keyboard (Esc) while held: the mouse goes back.
        if (arrastre_ == 0 && QWidget::mouseGrabber() == ventana_ && barra_ && !barra_->ComandoPresionado())
            ventana_->releaseMouse();
        if (barra_ && barra_->ComandoPresionado()) {
            // The grab ends before Soltar, since the action it runs may open a dialog that needs
            // the mouse.
            if (QWidget::mouseGrabber() == ventana_)
                ventana_->releaseMouse();
            // -1 stands for a release off the items or by another button, which makes Soltar go
            // idle without running anything.
            int item = -1;
            if (e->button() == Qt::LeftButton && HitTest(local) == HTMENU) {
                const QPoint l = local - barraMenu_.topLeft();
                item = barra_->MenuItemFromPoint(l.x(), l.y()) - 1;
            }
            barra_->Soltar(item);
            return true;
        }
        // In keyboard mode the release belongs to a press that was already handled, so the host
        // does not get it.
        if (barra_ && barra_->TrackingState() && !barra_->MenuAbierto())
            return true;
        const int hit = HitTest(local);
        if (arrastre_ > 2) {
            TrackButton(hit, false);
            ventana_->releaseMouse();
            arrastre_ = 0;
            return true;
        }
        if (arrastre_ == 1 || arrastre_ == 2) {
            // Noted first, because arrastre_ is cleared before the host is told that sizing has
            // ended.
            const bool tamano = arrastre_ == 2;
            ventana_->releaseMouse();
            arrastre_ = 0;
            if (tamano)
                NotifySizing(false);
            return true;
        }
        arrastre_ = 0;
        return hit != HTCLIENT;
    }
    default:
        return false;
    }
}

bool clsFrameControl::TeclaAplicacion(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !ventana_ || w->window() != ventana_)
        return false;
    // Each key is looked at once, at its first receiver.
    QWidget* foco = QApplication::focusWidget();
    // Qt offers an unhandled key to one parent after another, and the application filter sees each
    // offer. Accepting just the focus widget, or the window without one, keeps Alt or a mnemonic
    // from acting twice.
    QWidget* primero = foco && foco->window() == ventana_ ? foco : ventana_.data();
    if (w != primero)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    clsMenuBarControl* barra = GetMenuBar();
    // The visible icon is what makes the system menu reachable from the ends of the bar.
    const bool icono = botones_[0].rect.has_value();
    if (e->type() == QEvent::KeyPress) {
        if (barra->TrackingState() && (barra->TrackFlags() & clsMenuBarControl::ModoTeclado)) {
            // altSolo_ means that Alt went down and no other key followed. Any other key clears
            // it, so the release after Alt+A does not enter keyboard mode.
            altSolo_ = false;
            return barra->Tecla(k);
        }
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Alt) {
            // An automatically repeated Alt clears the mark, so holding the key for long does not
            // activate the bar.
            altSolo_ = !k->isAutoRepeat();
            return false;
        }
        altSolo_ = false;
        if (k->key() == Qt::Key_F10 && mods == Qt::NoModifier && !barra->Items().empty()) {
            barra->EntrarModoTeclado(0, icono);
            return true;
        }
        if (mods == Qt::AltModifier && k->key() == Qt::Key_Space) {
            MostrarMenuSistema();
            return true;
        }
        if (mods == Qt::AltModifier && k->key() >= Qt::Key_0 && k->key() <= Qt::Key_Z) {
            // Key codes in this range equal the character's uppercase value, so Key_A turns into
            // 'a', the form in which BuildMnemonics stores it.
            const QChar c = QChar(k->key()).toLower();
            return barra->MenuCharacter(c, icono) >= 0;
        }
        return false;
    }
    if (e->type() == QEvent::KeyRelease && k->key() == Qt::Key_Alt) {
        if (!altSolo_)
            return false;
        altSolo_ = false;
        // Without items there is no bar to enter, and the host receives the release of Alt.
        if (barra->Items().empty())
            return false;
        barra->EntrarModoTeclado(0, icono);
        return true;
    }
    return false;
}

bool clsFrameControl::eventFilter(QObject* o, QEvent* e) {
    if (!ventana_)
        return false;
    if (o != ventana_) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return TeclaAplicacion(o, e);
        case QEvent::Enter:
            // A child of the window under the mouse: the frame's sizing cursor goes.
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == ventana_ && arrastre_ == 0)
                ventana_->unsetCursor();
            return false;
        // A press on a child ends keyboard mode but is passed on. With a menu open nothing is
        // done, since the popup handles the press.
        case QEvent::MouseButtonPress:
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == ventana_ && barra_ && barra_->TrackingState()
                && !barra_->MenuAbierto())
                barra_->Salir();
            return false;
        case QEvent::ApplicationStateChange:
            if (o == qApp) {
                // Bit 1 records an inactive application. A repaint is needed just when one of the
                // keep-active bits is set too, because DibujadaActiva ignores it otherwise.
                if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                    mantenerActiva_ &= ~1;
                else
                    mantenerActiva_ |= 1;
                if (mantenerActiva_ > 1)
                    Repintar();
            }
            return false;
        default:
            return false;
        }
    }
    switch (e->type()) {
    // Calling event() directly goes around the event filters, so it does not come back here.
    // Returning true then stops the normal delivery, which would paint the host a second time over
    // the frame.
    case QEvent::Paint: {
        // The window paints itself first; the frame then paints its ring.
        static_cast<QObject*>(ventana_.data())->event(e);
        QPainter p(ventana_);
        PaintNonClient(p);
        return true;
    }
    case QEvent::Resize: {
        ComputeRegions();
        // Margins come from cliente_, so they follow the new regions; the host still receives the
        // resize and lays out inside them.
        AplicarMargenes();
        if (llamadas_ && !ventana_->isMinimized()) {
            // An empty region from the host leaves the window's mask as it is.
            QRegion region;
            LlamarAnfitrion([&] { llamadas_->OnCreateRegion(region, ventana_->size()); });
            if (!region.isEmpty())
                ventana_->setMask(region);
        }
        return false;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
        activa_ = ventana_->isActiveWindow();
        Repintar();
        return false;
    case QEvent::WindowStateChange:
        ActualizarMenuSistema();
        ComputeRegions();
        Repintar();
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
        Repintar();
        return false;
    case QEvent::Leave:
        // Once the mouse is outside the window no more moves arrive, so the hover highlight has to
        // be cleared here.
        if (barra_ && !barra_->TrackingState() && barra_->HotItem() >= 0)
            barra_->ResaltarBajoCursor(-1);
        return false;
    case QEvent::ContextMenu: {
        // The host never hears of a right-click outside its client box.
        auto* c = static_cast<QContextMenuEvent*>(e);
        // Context menus asked for with the keyboard have no such limit and reach the host.
        return c->reason() == QContextMenuEvent::Mouse && HitTest(c->pos()) != HTCLIENT;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return RatonVentana(static_cast<QMouseEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return TeclaAplicacion(o, e);
    default:
        return false;
    }
}

}  // namespace telarin

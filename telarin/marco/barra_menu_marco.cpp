/*
 * Runs a menu bar that has no widget of its own: the actions of the window's QMenuBar become
 * captioned cells, and the caller supplies the painter, the mouse positions and the keys.
 * LayoutMenuBar fills items_, which painting, hit testing, mnemonics and opening all index, so a
 * layout has to come first. hot_, flags_ and tracking_ hold what is highlighted and why, and a
 * change of highlight is announced with RefreshMenuBar. An opened item hands control to a QMenu
 * watched through an event filter; what the filter leaves in siguiente_ and escape_ decides, once
 * that menu hides, whether another one opens, keyboard mode resumes or the bar goes idle.
 */
#include "telarin/marco/barra_menu_marco.h"

#include "telarin/marco/dibujo_marco.h"
#include "telarin/marco/llamadas_marco.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace telarin {

using namespace marco;

clsMenuBarControl::clsMenuBarControl(QObject* padre) : QObject(padre) {}

clsMenuBarControl::~clsMenuBarControl() {
    setTrackingState(false);
    if (abierto_) {
        // The filter and the connections go before hide(), because hiding emits aboutToHide and
        // would run AlCerrarMenu on an object that is being destroyed.
        abierto_->removeEventFilter(this);
        disconnect(abierto_, nullptr, this, nullptr);
        abierto_->hide();
    }
    // The bar gives the window's own menu bar back.
    if (menuVentana_ && menuOculto_)
        menuVentana_->show();
}

// Ending tracking this way clears the flags but leaves hot_ alone and asks for no repaint; Salir
// is the full return to idle.
void clsMenuBarControl::setTrackingState(bool v) {
    tracking_ = v;
    if (!v) {
        flags_ = 0;
    }
}

QFont clsMenuBarControl::Font() const {
    if (!fuente_)
        return QFont(QStringLiteral("Tahoma"), 8.25);  // no font set yet
    return *fuente_;
}

void clsMenuBarControl::setFont(const std::optional<QFont>& fuente) {
    // Without a font the application's QMenuBar font is stored, so fuente_ holds a value after any
    // call. Pintar dereferences it unchecked, which works because LayoutMenuBar sets a font before
    // it creates the first cell.
    fuente_ = fuente ? *fuente : QApplication::font("QMenuBar");
}

// Slots as Pintar uses them: 0 normal, 1 highlighted, 2 disabled, 3 any caption while the bar is
// drawn inactive. Other indexes read as 0.
uint32_t clsMenuBarControl::FontColor(int slot) const {
    return slot >= 0 && slot < 4 ? colores_[slot] : 0;
}

void clsMenuBarControl::setFontColor(int slot, uint32_t color) {
    if (slot < 0 || slot > 3)
        return;
    colores_[slot] = color;
    ForceMenuBarRepaint();
}

bool clsMenuBarControl::HiliteStyle(bool escribir, bool plano) {
    // The current style comes back from a read; a write returns false whatever it stored.
    if (!escribir)
        return plano_ == 1;
    plano_ = plano ? 1 : 0;
    return false;
}

void clsMenuBarControl::ForceMenuBarRepaint() {
    // PintarFondo stores -1 or 0 here, so -2 matches neither and the next paint rebuilds the
    // background even at the same size.
    estadoActivo_ = -2;
    emit RefreshMenuBar();
}

void clsMenuBarControl::AttachWindow(QWidget* ventana) {
    ventana_ = ventana;
    menuVentana_ = nullptr;
    if (!ventana)
        return;
    // The window's menu bar: a QMainWindow's, or a menu bar child of the window.
    for (QMenuBar* m : ventana->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
        // The first direct child of type QMenuBar wins. It is remembered here but not hidden; that
        // is left to TomarMenuVentana.
        menuVentana_ = m;
        break;
    }
}

void clsMenuBarControl::TomarMenuVentana() {
    if (menuVentana_ && !menuVentana_->isHidden()) {
        menuVentana_->hide();
        menuOculto_ = true;
    } else if (menuVentana_ && !menuOculto_ && ventana_ && !ventana_->isVisible()) {
        // A child that was not shown yet also reports isHidden(). For a window still to be shown
        // the bar is therefore hidden explicitly, or showing the window would bring it up too.
        menuVentana_->hide();
        menuOculto_ = true;
    }
}

// Null covers a bad index, an item without an action and an action without a menu. AbrirItem and
// Pulsar read null as a command item, so they check the index themselves.
QMenu* clsMenuBarControl::SubMenu(int item) const {
    if (item < 0 || item >= int(items_.size()) || !items_[size_t(item)].accion)
        return nullptr;
    return items_[size_t(item)].accion->menu();
}

int clsMenuBarControl::LayoutMenuBar(int ancho, int izquierda, int arriba) {
    origen_ = QPoint(izquierda, arriba);
    // Captions and enabled states may change with the layout, so the mnemonics are dropped and
    // rebuilt at their next use.
    mnemonicos_.clear();
    QList<QAction*> acciones;
    if (menuVentana_)
        for (QAction* a : menuVentana_->actions())
            if (a->isVisible() && !a->isSeparator())
                acciones.append(a);
    // Height 0 tells the caller to reserve no row for the bar, and the empty items_ makes Pintar
    // and the keyboard methods do nothing.
    if (acciones.isEmpty()) {
        items_.clear();
        alto_ = 0;
        return 0;
    }
    if (!fuente_)
        setFont(std::nullopt);
    // A static bar keeps the cells and height of its last layout whatever the new width; the
    // origin set above still follows the window.
    if (estatica_)
        return alto_;
    items_.resize(size_t(acciones.size()));
    const QFontMetrics fm(*fuente_);
    int fila = 0, derecha = 0;
    for (int i = 0; i < acciones.size(); ++i) {
        Elemento& el = items_[size_t(i)];
        el.accion = acciones[i];
        el.texto = acciones[i]->text();
        el.desactivado = !acciones[i]->isEnabled();
        // Each cell: caption width + 12, text height + 6; a cell that reaches
        // the available width begins a new row unless it is first in its row.
        const QSize t = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, el.texto);
        int izq = derecha;
        const int w = t.width() + 12;
        // With ancho 200 and three 62-pixel cells placed, the fourth would end at 248 and starts
        // the next row at x 0. The test for izq > 0 keeps a caption wider than the bar from
        // leaving an empty row before it.
        if (izq + w >= ancho && izq > 0) {
            izq = 0;
            fila += t.height() + 6;
        }
        el.rect = QRect(izq, fila, w, t.height() + 6);
        derecha = izq + w;
    }
    // QRect::bottom() is the last row inside the rectangle: a single 19-pixel row ends at 18,
    // hence the + 1.
    alto_ = items_.back().rect.bottom() + 1;
    return alto_;
}

void clsMenuBarControl::PintarFondo(int ancho, int alto, bool activa) {
    const int a = activa ? -1 : 0;
    // The background is rebuilt when the active state or the size changes, so the host's drawing
    // callback does not run on every repaint.
    if (a == estadoActivo_ && cache_.size() == QSize(ancho, alto))
        return;
    estadoActivo_ = a;
    cache_ = QPixmap(ancho, alto);
    QPainter p(&cache_);
    bool modificado = false;
    if (llamadas_) {
        ++llamadasFondo_;
        LlamarAnfitrion([&] { llamadas_->UserDrawnMenuBar(p, ancho, alto, activa, modificado); });
    }
    // Without a host, or when it leaves modificado false, the face colour covers the whole cache.
    // A new QPixmap has undefined contents, so one of the two has to fill it.
    if (!modificado)
        p.fillRect(0, 0, ancho, alto, ColorDeSistema(kSisCaraBoton));
}

void clsMenuBarControl::Pintar(QPainter& p, const QPoint& origen, int ancho, int alto, bool activa) {
    if (items_.empty() || alto <= 0)
        return;
    // This has to run before the captions: it sets estadoActivo_, which is non-zero for an active
    // bar and picks the text colours below.
    PintarFondo(ancho, alto, activa);
    p.save();
    QRegion ventana;
    emit GetWindowRegion(ventana);
    if (!ventana.isEmpty())
        p.setClipRegion(ventana, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Moved after clipping, because the region is in window coordinates while the cells are
    // relative to the bar's origin.
    p.translate(origen);
    p.drawPixmap(0, 0, cache_);
    p.setFont(*fuente_);
    const bool presionado = flags_ & Presionado;
    for (int i = 0; i < int(items_.size()); ++i) {
        const Elemento& el = items_[size_t(i)];
        QRect c = el.rect;
        QColor texto = ColorDeSistema(estadoActivo_ ? colores_[0] : colores_[3]);
        if (i == hot_) {
            c.adjust(1, 1, -1, -1);
            if (!el.desactivado) {
                // The highlight: flat (fill and frame) or 3-D (raised, or sunken when pressed).
                if (plano_) {
                    p.fillRect(c, ColorDeSistema(resalte_[1]));
                    p.setPen(ColorDeSistema(resalte_[0]));
                    p.drawRect(c.adjusted(0, 0, -1, -1));
                } else {
                    // Swapping the two colours when pressed turns the raised frame into a sunken
                    // one.
                    const QColor uno = ColorDeSistema(presionado ? resalte_[1] : resalte_[0]);
                    const QColor dos = ColorDeSistema(presionado ? resalte_[0] : resalte_[1]);
                    p.setPen(uno);
                    p.drawLine(c.left(), c.bottom(), c.left(), c.top());
                    p.drawLine(c.left(), c.top(), c.right(), c.top());
                    p.setPen(dos);
                    p.drawLine(c.right(), c.top(), c.right(), c.bottom());
                    p.drawLine(c.right(), c.bottom(), c.left(), c.bottom());
                }
            }
            texto = ColorDeSistema(estadoActivo_ ? colores_[1] : colores_[3]);
            if (!plano_ && presionado)
                c.translate(1, 1);
        }
        // The disabled colour overrides the highlight colour, but in an inactive bar slot 3 stays
        // in force for disabled items too.
        if (el.desactivado && estadoActivo_)
            texto = ColorDeSistema(colores_[2]);
        p.setPen(texto);
        p.drawText(c, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, el.texto);
    }
    p.restore();
}

// Callers subtract 1 to get an index into items_, so a miss becomes -1.
int clsMenuBarControl::MenuItemFromPoint(int x, int y) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].rect.contains(x, y))
            return int(i) + 1;
    return 0;
}

void clsMenuBarControl::ResaltarBajoCursor(int item) {
    // While a menu is open or keyboard mode is on, the highlight belongs to tracking and the mouse
    // must not move it.
    if (tracking_)
        return;
    flags_ = 0;
    if (item != hot_) {
        hot_ = item < 0 ? -1 : item;
        emit RefreshMenuBar();
    }
}

// Builds one character per item, so a position in the string is also the item's index. "&Archivo"
// gives 'a' and "A && B" gives a null character, as does a disabled item. With several marks the
// last one wins.
void clsMenuBarControl::BuildMnemonics() {
    mnemonicos_.clear();
    for (const Elemento& el : items_) {
        // The added null is what a caption ending in a single '&' picks up, which means no
        // mnemonic.
        const QString t = el.texto.toLower() + QChar(0);
        QChar m(0);
        for (int k = 0; k + 1 < t.size(); ++k) {
            if (t[k] != u'&')
                continue;
            if (t[k + 1] == u'&') {
                ++k;  // a literal ampersand
                continue;
            }
            m = t[k + 1];
        }
        mnemonicos_.append(el.desactivado ? QChar(0) : m);
    }
}

int clsMenuBarControl::NextMenuItem(int desde, bool izquierda, bool aMenuSistema) const {
    const int n = int(items_.size());
    if (n == 0)
        return -1;
    int j = desde + (izquierda ? -1 : 1);
    if (j < 0 || j >= n) {
        if (aMenuSistema && menuSistemaAlcanzable_)
            return kMenuSistema;
        // With four items, 4 wraps to 0 and -1 wraps to 3. When the system menu is reachable and
        // the caller allows it, the step past either end goes there instead.
        j = (j + n) % n;
    }
    return j;
}

void clsMenuBarControl::EntrarModoTeclado(int item, bool menuSistema) {
    if (items_.empty())
        return;
    if (mnemonicos_.isEmpty())
        BuildMnemonics();
    menuSistemaAlcanzable_ = menuSistema;
    tracking_ = true;
    flags_ = ModoTeclado | (menuSistema ? MenuSistemaAlcanzable : 0);
    hot_ = std::clamp(item, 0, int(items_.size()) - 1);
    emit RefreshMenuBar();
}

// Returns the bar to idle. It does not close an open menu; AlCerrarMenu calls it after the menu
// has gone.
void clsMenuBarControl::Salir() {
    tracking_ = false;
    comandoPresionado_ = false;
    flags_ = 0;
    hot_ = -2;
    emit RefreshMenuBar();
}

void clsMenuBarControl::AbrirItem(int item, bool seleccionarPrimero, bool menuSistema) {
    if (item < 0 || item >= int(items_.size()))
        return;
    if (mnemonicos_.isEmpty())
        BuildMnemonics();
    menuSistemaAlcanzable_ = menuSistema;
    QMenu* menu = SubMenu(item);
    const Elemento& el = items_[size_t(item)];
    if (!menu) {
        // A command item: runs unless disabled; the bar goes back to idle.
        Salir();
        // The bar is already idle when the action runs, so a handler that opens a dialog finds no
        // tracking left behind.
        if (!el.desactivado && el.accion)
            el.accion->trigger();
        return;
    }
    tracking_ = true;
    flags_ = Presionado | (menuSistema ? MenuSistemaAlcanzable : 0);
    hot_ = item;
    abiertoItem_ = item;
    // Cleared for each opening, so the way an earlier menu closed cannot steer what follows this
    // one.
    siguiente_ = -1;
    escape_ = false;
    emit RefreshMenuBar();
    abierto_ = menu;
    menu->installEventFilter(this);
    // UniqueConnection keeps a menu that is opened again from calling AlCerrarMenu twice.
    connect(menu, &QMenu::aboutToHide, this, &clsMenuBarControl::AlCerrarMenu, Qt::UniqueConnection);
    const QPoint abajo = ventana_ ? ventana_->mapToGlobal(origen_ + el.rect.bottomLeft() + QPoint(0, 1))
                                  : el.rect.bottomLeft();
    cursorAlAbrir_ = QCursor::pos();
    menu->popup(abajo);
    if (seleccionarPrimero) {
        for (QAction* a : menu->actions())
            if (a->isEnabled() && !a->isSeparator() && a->isVisible()) {
                menu->setActiveAction(a);
                break;
            }
    }
}

bool clsMenuBarControl::Pulsar(int item, bool menuSistema) {
    if (item < 0 || item >= int(items_.size()))
        return false;
    if (SubMenu(item)) {
        AbrirItem(item, false, menuSistema);
        return false;
    }
    if (mnemonicos_.isEmpty())
        BuildMnemonics();
    // Stored now because Soltar takes no such argument and passes this value on to AbrirItem.
    menuSistemaAlcanzable_ = menuSistema;
    tracking_ = true;
    comandoPresionado_ = true;
    // Setting ModoTeclado as well lets Tecla handle keys while the button is held, so Esc can
    // cancel the command through Salir.
    flags_ = ModoTeclado | Presionado | (menuSistema ? MenuSistemaAlcanzable : 0);
    hot_ = item;
    emit RefreshMenuBar();
    return true;
}

void clsMenuBarControl::SeguirPulsado(int item) {
    // A position off the items is ignored, so the last item stays highlighted as pressed.
    if (!comandoPresionado_ || item < 0 || item >= int(items_.size()) || item == hot_)
        return;
    hot_ = item;
    emit RefreshMenuBar();
}

void clsMenuBarControl::Soltar(int item) {
    if (!comandoPresionado_)
        return;
    comandoPresionado_ = false;
    if (item < 0 || item >= int(items_.size())) {
        Salir();
        return;
    }
    // The item under the release counts, not the one first pressed; if it has a menu, that menu
    // opens.
    AbrirItem(item, false, menuSistemaAlcanzable_);
}

void clsMenuBarControl::AlCerrarMenu() {
    QMenu* menu = abierto_;
    if (menu) {
        menu->removeEventFilter(this);
        disconnect(menu, &QMenu::aboutToHide, this, &clsMenuBarControl::AlCerrarMenu);
    }
    abierto_ = nullptr;
    // The outcome is copied and the members reset before the queued step, which may itself open a
    // menu and set them again. tracking_ stays true meanwhile, so hovering cannot move the
    // highlight.
    const int antes = abiertoItem_, sig = siguiente_;
    const bool esc = escape_;
    abiertoItem_ = -1;
    siguiente_ = -1;
    escape_ = false;
    // The next step runs once the closing menu has left its own handling.
    QTimer::singleShot(0, this, [this, antes, sig, esc] {
        // A chosen neighbour comes before Esc, and Esc before idle. Esc goes back to keyboard mode
        // on the item whose menu was open.
        if (sig == kMenuSistema) {
            Salir();
            emit PedirMenuSistema();
        } else if (sig >= 0) {
            AbrirItem(sig, true, menuSistemaAlcanzable_);
        } else if (esc) {
            EntrarModoTeclado(antes, menuSistemaAlcanzable_);
        } else {
            Salir();
        }
    });
}

bool clsMenuBarControl::eventFilter(QObject* o, QEvent* e) {
    if (o != abierto_)
        return false;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        QAction* activa = abierto_->activeAction();
        switch (k->key()) {
        case Qt::Key_Escape:
            // The event is passed on so that QMenu closes itself; the flag tells AlCerrarMenu why.
            escape_ = true;
            return false;
        case Qt::Key_Left:
            // siguiente_ must be set before close(), because closing emits aboutToHide and
            // AlCerrarMenu reads it right there.
            siguiente_ = NextMenuItem(abiertoItem_, true, true);
            abierto_->close();
            return true;
        case Qt::Key_Right:
            // Right opens an entry's submenu; on a plain entry it moves on.
            if (activa && activa->menu())
                return false;
            siguiente_ = NextMenuItem(abiertoItem_, false, true);
            abierto_->close();
            return true;
        default:
            return false;
        }
    }
    if (e->type() == QEvent::MouseMove && ventana_) {
        // The mouse onto another item of the bar switches menus.
        // Only a real move counts: the cursor still where it was when the menu opened opens nothing.
        const QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // The open popup receives the mouse, so moves over the bar arrive here and are mapped back
        // to the bar's own coordinates.
        const QPoint l = ventana_->mapFromGlobal(g) - origen_;
        const int i = MenuItemFromPoint(l.x(), l.y()) - 1;
        if (i >= 0 && i != abiertoItem_ && g != cursorAlAbrir_) {
            siguiente_ = i;
            abierto_->close();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress && ventana_) {
        // A click on the open item closes its menu and leaves the item hot.
        const QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        const QPoint l = ventana_->mapFromGlobal(g) - origen_;
        if (MenuItemFromPoint(l.x(), l.y()) - 1 == abiertoItem_) {
            abierto_->close();
            return true;
        }
    }
    return false;
}

bool clsMenuBarControl::Tecla(QKeyEvent* e) {
    if (!tracking_ || !(flags_ & ModoTeclado))
        return false;
    const bool sistema = flags_ & MenuSistemaAlcanzable;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Enter opens the menu with its first usable entry selected, Up and Down without a
        // selection. On a command item Enter runs it, while Up and Down are taken without effect.
        if (SubMenu(hot_))
            AbrirItem(hot_, enter, sistema);
        else if (enter)
            AbrirItem(hot_, false, false);
        return true;
    }
    case Qt::Key_Alt:
    case Qt::Key_F10:
    case Qt::Key_Escape:
        Salir();
        return true;
    case Qt::Key_Space:
        if (sistema) {
            Salir();
            emit PedirMenuSistema();
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Passing false makes the arrows wrap inside the bar here; the step to the system menu
        // belongs to an open menu.
        const int j = NextMenuItem(hot_, e->key() == Qt::Key_Left, false);
        if (j >= 0) {
            hot_ = j;
            emit RefreshMenuBar();
        }
        return true;
    }
    default:
        break;
    }
    const QString t = e->text().toLower();
    if (mnemonicos_.isEmpty())
        BuildMnemonics();
    // A null character must not be searched for, since it stands for items without a mnemonic and
    // would match one of them.
    int p = t.isEmpty() || t[0] == QChar(0) ? -1 : int(mnemonicos_.indexOf(t[0]));
    if (p < 0) {
        // Not a key of the bar: keyboard mode ends and the key goes on to the window.
        Salir();
        if (e->key() != Qt::Key_Tab && !t.isEmpty())
            QApplication::beep();
        return false;
    }
    // Repeated presses cycle through the items that share the letter.
    if (hot_ >= 0 && hot_ < mnemonicos_.size() && mnemonicos_[hot_] == t[0]) {
        // With items 0 and 2 sharing 'a' and item 0 hot, 'a' moves to 2. From 2 nothing follows,
        // so p keeps the first match and the highlight returns to 0.
        const int despues = int(mnemonicos_.indexOf(t[0], hot_ + 1));
        if (despues >= 0)
            p = despues;
    }
    hot_ = p;
    emit RefreshMenuBar();
    return true;
}

int clsMenuBarControl::MenuCharacter(QChar c, bool menuSistema) {
    if (mnemonicos_.isEmpty())
        BuildMnemonics();
    const QChar l = c.toLower();
    const int p = l.isNull() ? -1 : int(mnemonicos_.indexOf(l));
    // -1 lets the caller pass the key on to the window.
    if (p < 0)
        return -1;
    if (mnemonicos_.indexOf(l, p + 1) >= 0) {
        EntrarModoTeclado(p, menuSistema);  // shared letter: keyboard mode on the first
        return p;
    }
    AbrirItem(p, true, menuSistema);
    return p;
}

}  // namespace telarin

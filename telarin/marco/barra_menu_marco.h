#pragma once
// clsMenuBarControl: the menu bar the self-drawn window frame paints inside
// its own area. It takes the host window's QMenuBar off the window (hidden,
// given back when the bar ends), lays its top-level items out in rows, paints
// them with one highlighted item, opens an item's menu below it and runs the
// keyboard mode of a menu bar: Alt or F10 highlight the first item, Left and
// Right move, Enter/Up/Down open, Esc leaves, mnemonics jump or open.
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QPainter;
class QWidget;

namespace telarin {

class CustomWindowCalls;

class clsMenuBarControl : public QObject {
    Q_OBJECT
public:
    // An item of the bar: its caption, cell (relative to the bar's origin)
    // and whether it was disabled at the last layout.
    struct Elemento {
        QAction* accion = nullptr;
        QString texto;
        QRect rect;
        bool desactivado = false;
    };
    // TrackFlags bits.
    enum : int { ModoTeclado = 1, Presionado = 2, MenuSistemaAlcanzable = 4 };
    static constexpr int kMenuSistema = -99;

    explicit clsMenuBarControl(QObject* padre = nullptr);
    ~clsMenuBarControl() override;

    // --- Properties the façade passes through ---
    bool TrackingState() const { return tracking_; }
    void setTrackingState(bool v);
    QFont Font() const;
    void setFont(const std::optional<QFont>& fuente);
    uint32_t FontColor(int slot) const;
    void setFontColor(int slot, uint32_t color);
    bool MenubarStatic() const { return estatica_; }
    void setMenubarStatic(bool v) { estatica_ = v; }
    void ReleaseRefreshLock() { estadoActivo_ = -2; }
    bool HiliteStyle(bool escribir, bool plano);
    void HiliteColors(uint32_t c1, uint32_t c2) { resalte_[0] = c1; resalte_[1] = c2; }
    void ForceMenuBarRepaint();

    // --- Operations for the frame ---
    void AttachWindow(QWidget* ventana);
    // Takes the window's menu bar off the window (hidden) and keeps it.
    void TomarMenuVentana();
    QMenuBar* MenuVentana() const { return menuVentana_; }
    void setCallbacks(CustomWindowCalls* c) { llamadas_ = c; }
    // Lays the items out for `ancho` pixels; returns the bar's height (0: no bar).
    int LayoutMenuBar(int ancho, int izquierda, int arriba);
    // Paints the bar (background from its cache, captions, highlight) at
    // `origen` in window coordinates.
    void Pintar(QPainter& p, const QPoint& origen, int ancho, int alto, bool activa);
    int MenuItemFromPoint(int x, int y) const;  // 1-based, 0 for none
    const std::vector<Elemento>& Items() const { return items_; }
    int HotItem() const { return hot_; }
    int TrackFlags() const { return flags_; }
    QString Mnemonics() { if (mnemonicos_.isEmpty()) BuildMnemonics(); return mnemonicos_; }
    int LlamadasFondo() const { return llamadasFondo_; }

    // --- Tracking ---
    // Hot highlight following the mouse (item −1 for none) while not tracking.
    void ResaltarBajoCursor(int item);
    // Keyboard mode on `item` (Alt or F10 alone: item 0).
    void EntrarModoTeclado(int item, bool menuSistema);
    // Opens the item's menu below it, or runs a command item.
    void AbrirItem(int item, bool seleccionarPrimero, bool menuSistema);
    // The left button goes down on an item: an item with a menu opens it; a
    // command item is shown pressed (keyboard mode) and runs only when the
    // button comes up over an item. True when the bar waits for that.
    bool Pulsar(int item, bool menuSistema);
    bool ComandoPresionado() const { return comandoPresionado_; }
    // While a command item is held, the pressed item follows the mouse.
    void SeguirPulsado(int item);
    // The button comes up over `item` (−1: off the items): the item opens or
    // runs; off the items nothing happens and the bar goes back to idle.
    void Soltar(int item);
    // A key while the window has the keyboard; true when the bar took it.
    bool Tecla(QKeyEvent* e);
    // Alt+character: −1 when no item has it, else the item it went to.
    int MenuCharacter(QChar c, bool menuSistema);
    void BuildMnemonics();
    int NextMenuItem(int desde, bool izquierda, bool aMenuSistema) const;
    QMenu* MenuAbierto() const { return abierto_; }
    void Salir();

signals:
    void RefreshMenuBar();
    // Asks the frame for the window's inner region (window coordinates): the
    // bar draws only inside it.
    void GetWindowRegion(QRegion& región);
    void PedirMenuSistema();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QMenu* SubMenu(int item) const;
    void PintarFondo(int ancho, int alto, bool activa);
    void AlCerrarMenu();

    QPointer<QWidget> ventana_;
    QPointer<QMenuBar> menuVentana_;
    bool menuOculto_ = false;
    CustomWindowCalls* llamadas_ = nullptr;
    std::vector<Elemento> items_;
    std::optional<QFont> fuente_;
    uint32_t colores_[4] = {0x80000007u, 0x80000007u, 0x80000011u, 0x80000011u};
    uint32_t resalte_[2] = {0x8000000Eu, 0x80000010u};
    int plano_ = 0;
    bool estatica_ = false;
    bool tracking_ = false;
    int estadoActivo_ = 2;
    int hot_ = -2;
    int flags_ = 0;
    int alto_ = 0;
    QPoint origen_;
    QString mnemonicos_;
    QPixmap cache_;
    int llamadasFondo_ = 0;
    // Popup tracking.
    QPointer<QMenu> abierto_;
    int abiertoItem_ = -1;
    int siguiente_ = -1;  // item to open when the current menu closes
    bool escape_ = false;
    QPoint cursorAlAbrir_;  // where the cursor was when the menu opened
    bool menuSistemaAlcanzable_ = false;
    bool comandoPresionado_ = false;
};

}  // namespace telarin

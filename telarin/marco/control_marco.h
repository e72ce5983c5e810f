#pragma once
// clsFrameControl: draws the frame of one top-level window itself. The window
// becomes frameless; its contents margins leave room for the border, the
// caption bar (21 px, along the top or, for a vertical caption, the left
// edge) and the menu bar, and the frame paints that ring after the window's
// own painting. An event filter on the window answers the mouse in those
// areas: hit codes, moving and sizing through the window system
// (startSystemMove / startSystemResize, or by hand where the platform has
// neither), the caption buttons, double-clicks and the system menu. Keys
// reach the frame through an application filter that takes only the menu
// bar's keys of this window.
#include "telarin/marco/barra_menu_marco.h"

#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;
class QPainter;
class QWidget;

namespace telarin {

class CustomWindowCalls;

class clsFrameControl : public QObject {
    Q_OBJECT
public:
    // Button bits of EnableButtons / IsButtonEnabled.
    enum : int { BotonCerrar = 2, BotonMinimizar = 4, BotonMaximizar = 8, Dimensionar = 16, Mover = 32,
                 IconoSistema = 64 };
    // Hit codes.
    enum : int { HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3, HTMINBUTTON = 8, HTMAXBUTTON = 9,
                 HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15,
                 HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTCLOSE = 20, HTMENU = 30 };
    // The system's dialog-frame width the border styles are measured from.
    static constexpr int kMarcoDialogo = 3;
    static constexpr int kAltoTitulo = 21, kAnchoBoton = 28, kAltoBoton = 15;

    struct BotonTitulo {
        std::optional<QRect> rect;  // window coordinates; none when not shown
        bool sistema = false;
        int estado = 0;             // 0 normal, 1 hot, 2 pressed, 3 disabled
        int tipoPosicion = 0;
        int x = 0, y = 0, ancho = 0, alto = 0;
        QString id;
    };

    explicit clsFrameControl(QObject* padre = nullptr);
    ~clsFrameControl() override;

    // --- Settings (read with set false, write with set true) ---
    int SetSizingHandle(bool escribir, int nuevo);
    int SetBorderStyle(bool escribir, int estilo);
    uint32_t SetFontColor(bool escribir, bool activa, uint32_t color);
    bool SetKeepActive(bool escribir, bool siempre, bool todosHilos);
    bool SetHideDisabled(bool escribir, bool valor);
    bool SetCenteredCaption(bool escribir, bool valor);
    bool SetVerticalCaption(bool escribir, bool valor);
    bool SetShowInTaskbar(bool escribir, bool valor);
    void SetCaptionFont(const std::optional<QFont>& fuente);
    QFont GetCaptionFont() const;
    bool IsButtonEnabled(int bits) const;
    void EnableButtons(int bits, bool activar);
    void AddButton(const QString& id, int posicion, int tipoPosicion, int x, int y, int ancho, int alto);
    void RemoveButton(const QString& id);
    void SetWindowCaption(const QString& texto, QWidget* otra = nullptr);
    void SetOwnerIcon(const QIcon& icono);
    clsMenuBarControl* GetMenuBar();
    clsMenuBarControl* Barra() { return GetMenuBar(); }

    void Attach(QWidget* ventana);
    void Detach();
    QWidget* Ventana() const { return ventana_; }
    void setCallbacks(CustomWindowCalls* c);
    CustomWindowCalls* Callbacks() const { return llamadas_; }

    // --- Geometry, in window coordinates ---
    int HitTest(const QPoint& p);
    QRect RectTitulo() const { return titulo_; }
    QRect RectCliente() const { return cliente_; }
    QRect RectBarraMenu() const { return barraMenu_; }
    QMargins Bordes() const { return bordes_; }
    // Everything inside the borders, in window coordinates (empty when detached).
    QRegion RegiónInterior() const;
    const std::vector<BotonTitulo>& Botones() const { return botones_; }
    int CaptionHeight() const { return altoTitulo_; }
    int ButtonsExtent() const { return extensionBotones_; }
    int IconExtent() const { return extensionIcono_; }
    bool Activa() const { return activa_; }
    int DragState() const { return arrastre_; }
    QMenu* MenuSistema();
    // Shows the system menu at a global point (a point of -1,-1: at the icon).
    void MostrarMenuSistema(QPoint global = QPoint(-1, -1));

    void PaintNonClient(QPainter& p);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitializeFrame();
    void ComputeRegions();
    void LayoutButtons();
    void AplicarMargenes();
    void Repintar();
    bool DibujadaActiva() const;
    void DibujarBoton(QPainter& p, int indice, const QRect& r, int estado);
    int BeginMouseAction(const QPoint& local, const QPoint& global, int hit);
    void TrackButton(int hit, bool soloMover);
    bool DoSysCommand(int comando);
    void NotifySizing(bool entrando);
    bool RatonVentana(QMouseEvent* e);
    bool TeclaAplicacion(QObject* o, QEvent* e);
    void ActualizarMenuSistema();

    QPointer<QWidget> ventana_;
    CustomWindowCalls* llamadas_ = nullptr;
    std::unique_ptr<clsMenuBarControl> barra_;
    // Settings kept across attachments.
    int tiradorTamano_ = 0;
    int estiloBorde_ = 0;
    QMargins bordes_;
    int banderasTitulo_ = 0;  // 1 vertical, 2 centred
    bool ocultarDesactivados_ = false;
    int desactivados_ = 0;
    int mantenerActiva_ = 0;
    uint32_t coloresTitulo_[2] = {0x80000009u, 0x80000013u};
    std::optional<QFont> fuenteTitulo_;
    int tareasPendiente_ = 0;  // 1 hide the taskbar button, 2 show it
    std::vector<BotonTitulo> botones_ = std::vector<BotonTitulo>(4);
    // Attached state.
    bool iniciado_ = false;
    Qt::WindowFlags banderasPrevias_;
    QMargins margenesPrevios_;
    bool conTitulo_ = false;
    int altoTitulo_ = 0, anchoBoton_ = 0, altoBoton_ = 0;
    int extensionBotones_ = 0, extensionIcono_ = 0;
    QRect titulo_, cliente_, barraMenu_;
    bool activa_ = false;
    int arrastre_ = 0;
    int golpeAbajo_ = 0;
    QPoint ultimoCursor_;
    QRect rectInicio_;
    QPointer<QMenu> menuSistema_;
    bool altSolo_ = false;
};

}  // namespace telarin

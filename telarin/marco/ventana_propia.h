#pragma once
// clsCustomWndow: the way in to the self-drawn window frame. A form gets the
// frame with BeginCustomWindow (optionally with a host object that draws
// parts of it, CustomWindowCalls) and gives it back with EndCustomWindow;
// every other member passes straight through to the frame control or its
// menu bar. Settings made before BeginCustomWindow carry into it.
#include "telarin/marco/control_marco.h"

#include <QFont>
#include <QIcon>
#include <QVariant>
#include <memory>
#include <optional>

namespace telarin {

class CustomWindowCalls;

class clsCustomWndow {
public:
    clsCustomWndow();
    ~clsCustomWndow();
    clsCustomWndow(const clsCustomWndow&) = delete;
    clsCustomWndow& operator=(const clsCustomWndow&) = delete;

    // Only a top-level window is a form: anything else changes nothing.
    void BeginCustomWindow(QObject* formulario, CustomWindowCalls* llamadas = nullptr);
    void EndCustomWindow();
    void SetAppIcon(const QIcon& icono) { marco_->SetOwnerIcon(icono); }
    // Empty for no window; else whether a frame (of any façade) is attached to it.
    static QVariant IsSubclassed(const QWidget* ventana);

    QFont Font_TBar() const { return marco_->GetCaptionFont(); }
    void setFont_TBar(const std::optional<QFont>& f) { marco_->SetCaptionFont(f); }
    bool EnableTBarBtns(int bits) const { return marco_->IsButtonEnabled(bits); }
    void setEnableTBarBtns(int bits, bool activar) { marco_->EnableButtons(bits, activar); }
    int BorderStyle() const { return marco_->SetBorderStyle(false, 0); }
    void setBorderStyle(int estilo) { marco_->SetBorderStyle(true, estilo); }
    bool VerticalCaption() const { return marco_->SetVerticalCaption(false, false); }
    void setVerticalCaption(bool v) { marco_->SetVerticalCaption(true, v); }
    bool CenteredCaption() const { return marco_->SetCenteredCaption(false, false); }
    void setCenteredCaption(bool v) { marco_->SetCenteredCaption(true, v); }
    bool HideDisabledButtons() const { return marco_->SetHideDisabled(false, false); }
    void setHideDisabledButtons(bool v) { marco_->SetHideDisabled(true, v); }
    bool ShowInTaskBar() const { return marco_->SetShowInTaskbar(false, false); }
    void setShowInTaskBar(bool v) { marco_->SetShowInTaskbar(true, v); }
    bool AlwaysActive(bool todosHilos) const { return marco_->SetKeepActive(false, false, todosHilos); }
    void setAlwaysActive(bool todosHilos, bool mantener) { marco_->SetKeepActive(true, mantener, todosHilos); }
    uint32_t FontColor_TBar(bool activa) const { return marco_->SetFontColor(false, activa, 0); }
    void setFontColor_TBar(bool activa, uint32_t color) { marco_->SetFontColor(true, activa, color); }
    int SizingHandle() const { return marco_->SetSizingHandle(false, 0); }
    void setSizingHandle(int v) { marco_->SetSizingHandle(true, v); }
    void SetCaption(const QString& texto, QWidget* ventana = nullptr) { marco_->SetWindowCaption(texto, ventana); }
    void AddTitleBarButton(const QString& id, int posicion = 0, int tipoPosicion = 0, int x = 0, int y = 0,
                           int ancho = 0, int alto = 0) {
        marco_->AddButton(id, posicion, tipoPosicion, x, y, ancho, alto);
    }
    void RemoveTitleBarButton(const QString& id) { marco_->RemoveButton(id); }

    // The menu bar.
    QFont Font_MenuBar() const { return marco_->GetMenuBar()->Font(); }
    void setFont_MenuBar(const std::optional<QFont>& f) { marco_->GetMenuBar()->setFont(f); }
    uint32_t FontColor_Menubar(int slot) const { return marco_->GetMenuBar()->FontColor(slot); }
    void setFontColor_Menubar(int slot, uint32_t color) { marco_->GetMenuBar()->setFontColor(slot, color); }
    bool MenuSelect_FlatStyle() const { return marco_->GetMenuBar()->HiliteStyle(false, false); }
    void setMenuSelect_FlatStyle(bool plano) { marco_->GetMenuBar()->HiliteStyle(true, plano); }
    void SetMenuSelectColors(uint32_t c1, uint32_t c2) { marco_->GetMenuBar()->HiliteColors(c1, c2); }
    // The menu bar drops its cached background and the frame repaints.
    void Refresh() { marco_->GetMenuBar()->ForceMenuBarRepaint(); }

    clsFrameControl* Marco() const { return marco_.get(); }

private:
    std::unique_ptr<clsFrameControl> marco_;
};

}  // namespace telarin

#pragma once
// CustomWindowCalls: what a host implements to draw parts of the self-drawn
// window frame itself and to hear of clicks on its own caption buttons and of
// sizing. Every method has an empty default, so a host overrides only what it
// needs. The in/out flags arrive false on every call; whatever a method has
// written into them counts even when it throws, and the frame goes on.
#include <QPainter>
#include <QRegion>
#include <QString>

namespace telarin {

class CustomWindowCalls {
public:
    virtual ~CustomWindowCalls() = default;

    // The caption bar is about to be painted; `pintor` draws on its image,
    // origin at the bar's top-left corner. modificado = true: the frame leaves
    // out its gradient but still writes the caption and the buttons on top.
    virtual void UserDrawnTitleBar(QPainter& pintor, int cx, int cy, bool activa, bool& modificado) {
        (void)pintor; (void)cx; (void)cy; (void)activa; (void)modificado;
    }
    // The menu bar rebuilds its background (cx × cy, origin at the bar).
    virtual void UserDrawnMenuBar(QPainter& pintor, int cx, int cy, bool activa, bool& modificado) {
        (void)pintor; (void)cx; (void)cy; (void)activa; (void)modificado;
    }
    // One of the frame's own buttons: id "1" close, "2" maximise/restore,
    // "3" minimise; estado 0 normal, 1 hot, 2 pressed, 3 disabled. The painter
    // is clipped to the button's rectangle.
    virtual void UserDrawnButton(const QString& id, int estado, QPainter& pintor, const QRect& rect,
                                 bool activa, bool& modificado) {
        (void)id; (void)estado; (void)pintor; (void)rect; (void)activa; (void)modificado;
    }
    // A button added by the host was released under the mouse.
    virtual void UserButtonClick(const QString& id) { (void)id; }
    // The border ring (the window's box minus the inner frame rectangle).
    virtual void UserDrawnBorder(QPainter& pintor, const QRect& ventana, bool activa, bool& modificado) {
        (void)pintor; (void)ventana; (void)activa; (void)modificado;
    }
    // Before the caption text is written; the text written is `titulo` as left.
    virtual void BeforeDrawCaption(QPainter& pintor, QString& titulo, int x, int y) {
        (void)pintor; (void)titulo; (void)x; (void)y;
    }
    // Every size change while not minimised: a non-empty region becomes the
    // window's mask (window coordinates).
    virtual void OnCreateRegion(QRegion& region, const QSize& tamano) { (void)region; (void)tamano; }
    // Sizing begins (true) or ends (false); on the end, redibujada = true tells
    // the frame the host repainted the window itself.
    virtual void EnterExitSizing(bool empieza, bool& redibujada) { (void)empieza; (void)redibujada; }
};

// Runs one host callback, ignoring whatever it throws.
template <class F>
void LlamarAnfitrion(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace telarin

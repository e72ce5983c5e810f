#pragma once
// The common ground of the small borderless pop-ups that controls open right
// under themselves (lookup list, column filter, operator list, state filter,
// calendar, address entry): a frameless modal window outside the task bar,
// placed at a screen point in pixels, and the watch that fades it out and closes
// it when the pointer stays away from it.
//
// The watch starts with the first mouse move over the pop-up's own surface and
// ticks every 100 ms, as long as users know it (IntervaloTics). Each tick with
// the pointer outside the window adds one to a count and lowers the opacity to
// 255 - 30 x count (225, 195, ... 15; below 0 it stays at 15, as the opacity
// routine ignores levels outside 0 to 255); the 12th consecutive tick closes
// the pop-up. A tick with the pointer inside brings the count back to 0 and the
// opacity to 255.
#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <functional>

namespace telarin {

// Sets the whole window's opacity to `nivel` (0 transparent to 255 opaque) and
// answers 0; a level outside 0 to 255 changes nothing and answers 1.
int AplicarTransparencia(QWidget* ventana, int nivel);

// The small close picture of the pop-ups: a grey cross on a light square,
// `lado` pixels a side.
QPixmap IconoCerrar(int lado);

// The pointer's screen position in pixels. Tests put their own source in place
// (an empty function restores the real pointer).
QPoint PosiciónCursor();
void FijarFuenteCursor(std::function<QPoint()> fuente);

class VentanaEmergente : public QDialog {
    Q_OBJECT
public:
    explicit VentanaEmergente(QWidget* padre = nullptr);

    // The fade watch.
    void IniciarVigilancia();
    bool VigilanciaActiva() const { return temporizador_.isActive(); }
    int TicksFuera() const { return ticksFuera_; }
    int Opacidad() const { return opacidad_; }
    // One tick of the watch (the timer calls it; tests may too).
    void TickVigilancia();
    // True when the point (screen pixels) lies outside the window's rectangle;
    // a point on its right or bottom edge still counts as inside.
    bool PuntoFuera(const QPoint& punto) const;

    // Whether the pop-up is showing.
    bool Abierta() const { return isVisible(); }

protected:
    // Puts the top-left corner at a screen point in pixels.
    void ColocarEn(int x, int y);
    // Moves the window up by its own height when its bottom passes the screen's.
    void SubirSiNoCabe();
    // Opens under a box whose lower edge is at screen point (x, y), 310 twips
    // down, when the window's height counted from that point fits on the
    // screen; otherwise above the point, 60 twips clear of it.
    void ColocarDebajoOEncima(int x, int y);
    // The screen's height in pixels (the screen that holds the point).
    static int AltoPantalla(const QPoint& punto);
    // Starts a new showing: watch stopped, count 0, opaque.
    void ReiniciarVigilancia();
    // Closes the way a choice does: hides, lets pending events run, closes.
    void CerrarOcultando();
    // While it answers true the watch never closes the pop-up.
    virtual bool CierreAutomáticoSuspendido() const { return false; }
    // Called on the 12th tick outside; closes by default.
    virtual void CerrarPorAusencia();

    void mouseMoveEvent(QMouseEvent* e) override;
    void done(int r) override;

private:
    QTimer temporizador_;
    int ticksFuera_ = 0;
    int opacidad_ = 255;
};

}  // namespace telarin

#pragma once
// Scrollbar: a scroll bar drawn entirely with the library's skins. It keeps a
// whole value between Min and Max, changed by two arrow buttons, by paging in
// the track on either side of the thumb and by dragging the thumb; arrow and
// page steps repeat while the left button is held (after ChangeDelay, every
// ChangeFrequency milliseconds); the part under the pointer lights up. Change
// reports a new value, Scroll each new value while the thumb is dragged.
//
// The bar handles its own resize, paint and mouse events through the message
// hook (SubclaseMensajes): paint and size before the widget's handling, the
// mouse after it. Painting goes to cScrollbarDraw, part by part.
//
// Geometry is in pixels along the bar (its length: the height of a vertical
// bar, the width of a horizontal one) and across it (its breadth).
#include "lustrin/propiedades.h"
#include "telarin/mensajes/subclase.h"
#include "telarin/pintores/cscrollbardraw.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

namespace telarin {

class Scrollbar : public QWidget, public ClienteSubclase {
    Q_OBJECT
public:
    // A part rectangle: left, top, right and bottom edges (right and bottom exclusive).
    struct Rect {
        int L = 0, T = 0, R = 0, B = 0;
        bool Contiene(int x, int y) const { return x >= L && x < R && y >= T && y < B; }
        bool Vacío() const { return R <= L || B <= T; }
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    // Parts, as the hit test answers them.
    enum Parte : int { Ninguna = 0, FlechaInicio = 1, FlechaFin = 2, PistaAntes = 3, PistaDespues = 4, Cursor = 5 };

    explicit Scrollbar(QWidget* padre = nullptr);
    ~Scrollbar() override;

    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool v);
    int Min() const { return min_; }
    void setMin(int v);
    int Max() const { return max_; }
    void setMax(int v);
    int Value() const { return value_; }
    // Clamped to Min..Max; Change when the stored value changes.
    void setValue(int v);
    int SmallChange() const { return smallChange_; }
    void setSmallChange(int v);
    int LargeChange() const { return largeChange_; }
    void setLargeChange(int v);
    int ChangeDelay() const { return changeDelay_; }
    void setChangeDelay(int v);
    int ChangeFrequency() const { return changeFrequency_; }
    void setChangeFrequency(int v);
    int Orientation() const { return orientación_; }
    void setOrientation(int v);
    bool ShowButtons() const { return showButtons_; }
    void setShowButtons(bool v);
    void Refresh() { update(); }

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    void zSubclass_Proc(bool bBefore, bool& bHandled, long& lReturn, QWidget* lhWnd, int uMsg,
                        QEvent* evento) override;

    // --- State, for hosts' checks and tests ---
    Rect RectParte(Parte p) const;
    bool CursorVisible() const { return cursorVisible_; }
    int PosiciónCursor() const { return posCursor_; }
    int LargoCursor() const { return largoCursor_; }
    Parte ParteEn(int x, int y) const;
    Parte PartePulsada() const { return pulsada_; }
    // The state numbers the last painting handed the painter, in the order
    // start arrow, end arrow, before-segment, after-segment, thumb (-1: not painted).
    std::array<int, 5> EstadosPintura() const;
    // The states of the last painting.
    std::array<int, 5> EstadosPintados() const { return estadosPintados_; }
    QTimer* Temporizador(int id) { return &timers_[static_cast<size_t>(id - 1)]; }

    // --- The handlers the events reach (tests call them with chosen points) ---
    void Presionar(int x, int y);
    // teclas: a mouse button, Shift or Ctrl is down.
    void Mover(int x, int y, bool teclas);
    void Soltar();
    void AlTemporizador(int id);

    // The value for a thumb start and the thumb start for a value.
    int ValorAPosición(int valor) const;
    int PosiciónAValor(int posición) const;

signals:
    void Change();
    void Scroll();
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);

private:
    void Geometría();
    void CalcularLargoCursor();
    void Segmentos();
    void Redisponer();
    void Pintar(QPainter& p);
    bool PasoAbajo(int n, bool repintar);
    bool PasoArriba(int n, bool repintar);
    bool Vertical() const { return orientación_ != 1; }
    int Largo() const { return Vertical() ? height() : width(); }
    int Ancho() const { return Vertical() ? width() : height(); }
    // A span along the bar as a rectangle across its whole breadth.
    Rect Tramo(int desde, int hasta) const;
    int ALoLargo(int x, int y) const { return Vertical() ? y : x; }
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    int min_ = 0, max_ = 100, value_ = 0, smallChange_ = 1, largeChange_ = 10;
    int changeDelay_ = 500, changeFrequency_ = 50, orientación_ = 0;
    bool showButtons_ = true;

    Rect inicio_, fin_, antes_, después_, cursor_;
    bool cursorVisible_ = false;
    int S_ = 0, E_ = 0;
    int posCursor_ = 0, largoCursor_ = 0;
    Rect tolerancia_;
    Parte pulsada_ = Ninguna;
    bool inicioPulsado_ = false, finPulsado_ = false, antesPulsado_ = false, despuésPulsado_ = false;
    bool arrastrando_ = false, inicioHot_ = false, finHot_ = false, cursorHot_ = false, dentro_ = false;
    int últimoX_ = 0, últimoY_ = 0, desplazamientoArrastre_ = 0, valorInicioArrastre_ = 0;
    std::array<int, 5> estadosPintados_{-1, -1, -1, -1, -1};

    std::unique_ptr<cScrollbarDraw> pintor_;
    std::array<QTimer, 4> timers_;
    SubclaseMensajes subclase_{this};
};

}  // namespace telarin

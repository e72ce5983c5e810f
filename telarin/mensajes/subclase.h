#pragma once
// SubclaseMensajes: lets a control handle chosen events of its own widgets
// before, after or around the widget's own handling. The control subscribes
// message numbers to a phase; one event filter per watched widget calls the
// control's zSubclass_Proc with a handled flag and a result. In the before
// phase the callback may mark the event handled, and then the widget's own
// handling does not run and the callback's result stands; in the after phase
// the callback sees the result of the widget's own handling and may change it.
//
// Message numbers keep the classic window-message numbering that the controls'
// rules are written in; each maps to Qt event types (MensajeATipos). -1
// subscribes every event.
//
// A record per watched widget lives from Subclass to UnSubclass; a freed record
// is reused by the next installation. The owner removes every record when it
// goes away (the destructor does it too), so no filter outlives its control.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace telarin {

// Window-message numbers the controls subscribe.
inline constexpr int WM_SIZE = 0x0005;
inline constexpr int WM_PAINT = 0x000F;
inline constexpr int WM_CANCELMODE = 0x001F;
inline constexpr int WM_TIMER = 0x0113;
inline constexpr int WM_MOUSEMOVE = 0x0200;
inline constexpr int WM_LBUTTONDOWN = 0x0201;
inline constexpr int WM_LBUTTONUP = 0x0202;
inline constexpr int WM_LBUTTONDBLCLK = 0x0203;
inline constexpr int WM_MOUSELEAVE = 0x02A3;
inline constexpr int TodosLosMensajes = -1;

// Phase bits of AddMsg: after the widget's own handling, before it, or both.
enum FaseMensaje : int { MSG_AFTER = 1, MSG_BEFORE = 2, MSG_BEFORE_AND_AFTER = 3 };

// The Qt event types that carry a message (resize, paint, left button down and
// up, move, double click, timer, cancel mode as the loss of the mouse grab,
// mouse leave); none for an unknown number.
std::vector<QEvent::Type> MensajeATipos(int uMsg);
// The message number of a Qt event, 0 for a type no message maps to. Button
// events of other buttons than the left one carry the same numbers: the
// callback reads the button from the event.
int TipoAMensaje(QEvent::Type tipo);

// The control's side: the callback the filter calls.
class ClienteSubclase {
public:
    virtual ~ClienteSubclase() = default;
    // bBefore: the phase. bHandled and lReturn start false and 0 before the
    // widget's own handling; in the after phase lReturn holds that handling's
    // result (1 when it took the event). evento is the Qt event itself.
    virtual void zSubclass_Proc(bool bBefore, bool& bHandled, long& lReturn, QWidget* lhWnd, int uMsg,
                                QEvent* evento) = 0;
};

class SubclaseMensajes : public QObject {
public:
    explicit SubclaseMensajes(ClienteSubclase* control);
    ~SubclaseMensajes() override;

    // Starts watching the widget; answers the record's index. Installing on a
    // widget already watched answers its record.
    int Subclass(QWidget* ventana);
    // Subscribes a message (or -1, every event) to the phases given as bits.
    // "Error 335" when the widget has no record.
    void AddMsg(QWidget* ventana, int uMsg, int fases);
    // Stops watching: the widget handles its events exactly as before.
    void UnSubclass(QWidget* ventana);
    // Stops watching every widget, newest record first.
    void Terminate();
    // The record of the widget (or, with libre, the first free one), scanned
    // from the last index down; -1 when there is none.
    int IndiceVentana(const QWidget* ventana, bool libre = false) const;

    // The records: their number, free ones included.
    int CantidadRegistros() const { return static_cast<int>(registros_.size()); }
    // Entries of a phase of the widget's record: the count (-1 every message)
    // and the subscribed numbers.
    int CuentaFase(const QWidget* ventana, bool antes) const;
    std::vector<int> MensajesFase(const QWidget* ventana, bool antes) const;
    // The result of the last event that went through the callback.
    long ÚltimoResultado() const { return últimoResultado_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Registro {
        QPointer<QWidget> ventana;
        bool ocupado = false;
        int cuentaDespués = 0, cuentaAntes = 0;
        std::vector<int> después, antes;
    };
    static void AgregarMensaje(int& cuenta, std::vector<int>& tabla, int uMsg);
    static bool Suscrito(int cuenta, const std::vector<int>& tabla, int uMsg);
    void Quitar(Registro& r);

    ClienteSubclase* control_;
    std::vector<Registro> registros_;
    long últimoResultado_ = 0;
};

}  // namespace telarin

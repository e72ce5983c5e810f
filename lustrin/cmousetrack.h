#pragma once
// Tells its owner when the pointer rests over a widget and when it leaves it.
// It learns of the widget's events as a client of the subclassing service
// (GSubclass), always after the widget's own handling (emrPreprocess), and
// reports through MouseHover and MouseLeave.
//
// Methods: 0 and 1 follow the platform's own enter, rest and leave events
// (1 is kept for callers that force it and behaves as 0); 2 emulates tracking by
// watching every mouse move and button release of the widget and the
// activation changes of its parent: a move or release with the pointer off the
// widget and no mouse button down ends the hover, as does the widget's leave
// event or a change of the parent form's activation. While a button is held
// (a drag that leaves the widget) nothing ends. Automatic choice gives 0, which
// this platform always offers.
#include "lustrin/gsubclass.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lustrin {

class cMouseTrack : public QObject, public ISubclass {
    Q_OBJECT
public:
    explicit cMouseTrack(QObject* padre = nullptr);
    ~cMouseTrack() override;

    int Method() const { return método_; }
    bool Tracking() const { return tracking_; }

    // eForceMethod: -1 choose automatically, 1 and 2 those methods, any other 0.
    // Errors of the subclassing service reach the caller.
    void AttachMouseTracking(QWidget* objTo, int eForceMethod = -1);
    // Asks for the next hover or leave report; nothing when already tracking.
    void StartMouseTracking();
    void DetachMouseTracking();

    // ISubclass: the widget's own handling always runs first.
    EMsgResponse MsgResponse() const override { return emrPreprocess; }
    void setMsgResponse(EMsgResponse) override {}
    bool WindowProc(QObject* ventana, QEvent* evento) override;

signals:
    void MouseHover(int Button, int Shift, float x, float y);
    void MouseLeave();

private:
    void Registrar(bool adjuntar);
    void TerminarPorSalida();

    bool tracking_ = false;
    QPointer<QWidget> ventana_;
    QPointer<QWidget> padre_;
    bool usarControlesComunes_ = false;
    bool usarCaptura_ = false;
    int método_ = 0;
};

}  // namespace lustrin

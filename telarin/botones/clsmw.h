#pragma once
// clsMW: gives a grid one line of vertical scrolling per mouse-wheel notch
// message, whatever the size of the turn: toward the user one line down, away
// from the user one line up. A grid keeps one for its cell view and replaces it
// at every load; releasing the object ends its effect on the widget.
//
// By kind of widget: a scroll area (a grid's cell view) scrolls its vertical
// bar, and takes the wheel event so that it is not scrolled a second time by
// its own wheel handling; a scroll bar scrolls itself likewise; any other widget
// is watched but sent nothing, and keeps its own wheel handling.
//
// Failures to attach are written to the application's log as
// "clsMW.ssc_Subclass: " and the reason; nothing is shown to the user.
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>

class QWidget;

namespace telarin {

class clsMW : public QObject {
    Q_OBJECT
public:
    explicit clsMW(QObject* padre = nullptr);
    ~clsMW() override;

    // Watches the widget's wheel events.
    void InitMouseWheel(QWidget* ventana);
    // Number of widgets watched.
    int Cantidad() const { return static_cast<int>(registros_.size()); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool ssc_Subclass(QWidget* ventana);

    // Keyed "h" followed by the widget's id in decimal.
    std::map<QString, QPointer<QWidget>> registros_;
};

}  // namespace telarin

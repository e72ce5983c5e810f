#pragma once
// The application object of every program (the point of sale, the back office
// and the template designer): the last safety net for an error that an event
// handler, a timer or a dialog did not catch. The error is shown (a lost server
// opens the connection window) and the program goes on, instead of ending with
// an uncaught exception.
#include <QApplication>

#include <functional>

namespace vendora {

class AplicaciónVendora : public QApplication {
public:
    AplicaciónVendora(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// What notify does around the delivery of one event: runs it, and when it
// throws, tells the user (AvisarExcepciónActual) and answers false.
bool EntregarProtegido(const std::function<bool()>& entregar);

}  // namespace vendora

#include "vendora/aplicacion.h"

#include "vendora/dialogos/revisar_conexion.h"

namespace vendora {

AplicaciónVendora::AplicaciónVendora(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicaciónVendora::notify(QObject* receptor, QEvent* evento) {
    return EntregarProtegido([&] { return QApplication::notify(receptor, evento); });
}

bool EntregarProtegido(const std::function<bool()>& entregar) {
    // The innermost delivery that threw reports it: the events delivered
    // while its message is open are protected by their own calls.
    try {
        return entregar();
    } catch (...) {
        AvisarExcepciónActual(QStringLiteral("completar la operación"));
        return false;
    }
}

}  // namespace vendora

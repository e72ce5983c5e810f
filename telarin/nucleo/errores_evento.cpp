/*
 * Keeps exceptions from leaving an event handler: ProtegerEvento runs the action and turns
 * whatever it throws into a message box and a false result.
 */
#include "telarin/nucleo/errores_evento.h"

#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QString>

namespace telarin {

void MostrarErrorEvento(const std::exception& error) {
    QString texto;
    if (const auto* bd = dynamic_cast<const plataforma::ErrorBaseDatos*>(&error)) texto = bd->Mensaje();
    else texto = QString::fromUtf8(error.what());
    try {
        plataforma::MsgBox(texto, plataforma::Crítico, QStringLiteral("Orbelia"));
    } catch (...) {
        // Nothing more can be told to the user; the event still ends here.
    }
}

bool ProtegerEvento(const std::function<void()>& acción) {
    try {
        acción();
        return true;
    } catch (const std::exception& e) {
        MostrarErrorEvento(e);
    } catch (...) {
        // What was thrown is no std::exception and carries no readable text, so a fixed one takes
        // the same path.
        MostrarErrorEvento(std::runtime_error("Error inesperado"));
    }
    return false;
}

}  // namespace telarin

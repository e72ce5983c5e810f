#include "vendora/herramientas/lib_herramientas.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/sesion/seguridad_lib.h"
#include "comun/variables.h"
#include "vendora/sesion.h"

#include <memory>

namespace {

// The tool object of the last message box or print.
std::shared_ptr<baseria::HerramientasLib>& Herramientas() {
    static std::shared_ptr<baseria::HerramientasLib> h;
    return h;
}

}  // namespace

void CambiarContraseñaUsuario() {
    // Every security object works on the same session values, so a new one
    // serves as well as the one kept at start-up.
    Globales().seguridad = std::make_shared<baseria::SeguridadLib>();
    Globales().seguridad->CambiarContraseña(comun::VariablesVendora().IdUsuario);
}

short MostrarMensaje(const QString& Título, const QString& Promt, short Apariencia) {
    Herramientas() = std::make_shared<baseria::HerramientasLib>();
    return Herramientas()->Msgbox2014(Título, Promt, Apariencia);
}

void ImprimirFormato(const QString& idImpresión, const QString& idRegistro, const QString& fecha,
                     const QString& nombreArchivo, unsigned char seleccionarImpresora) {
    // A quick print registered by name (a test's, or a workstation's own) takes
    // the place of the library's.
    if (baseria::AbrirPorNombre(QStringLiteral("ImpresiónExpress"),
                                {idImpresión, idRegistro, fecha, nombreArchivo, QString::number(seleccionarImpresora)}))
        return;
    Herramientas() = std::make_shared<baseria::HerramientasLib>();
    Herramientas()->ImpresiónExpress(idImpresión, idRegistro, fecha, nombreArchivo, seleccionarImpresora);
}

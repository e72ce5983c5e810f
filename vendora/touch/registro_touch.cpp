/*
 * Gives each touch dialog a name in the opener registry, with a function that builds the dialog as
 * a local, runs it and returns its answer as text. Screens can then open a dialog by name without
 * including its class. RegistrarAbridoresTouch has to run before such a name is asked for.
 */
#include "vendora/touch/registro_touch.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/herramientas/explorador_imagenes.h"
#include "vendora/touch/dialogos_venta.h"
#include "vendora/touch/lst_cuentas.h"
#include "vendora/touch/sub_configurar_cuadricula.h"

#include <QApplication>

namespace vendora::touch {

namespace {
// Evaluated when a dialog opens, not at registration, so the parent is the window active at that
// moment; with none active it is null and the dialog has no parent.
QWidget* Ventana() { return QApplication::activeWindow(); }
}  // namespace

void RegistrarAbridoresTouch() {
    baseria::RegistrarAbridor(QStringLiteral("SubTipoDocumento"), [](const QStringList&) {
        SubTipoDocumento f(Ventana());
        return f.Nuevo();
    });
    baseria::RegistrarAbridor(QStringLiteral("SeleccionarServicio"), [](const QStringList&) {
        SeleccionarServicio f(Ventana());
        return f.Abrir();
    });
    baseria::RegistrarAbridor(QStringLiteral("SubProductosBuscar"), [](const QStringList&) {
        SubProductosBuscar f(Ventana());
        return f.Buscar();
    });
    baseria::RegistrarAbridor(QStringLiteral("SerialProductosBuscar"), [](const QStringList& a) {
        SerialProductosBuscar f(Ventana());
        if (a.isEmpty()) f.Buscar();
        else f.BuscarSerialForm(a.first());
        return QString();
    });
    baseria::RegistrarAbridor(QStringLiteral("SubFiltrarDepartamentos"), [](const QStringList&) {
        SubFiltrarDepartamentos f(Ventana());
        return f.Abrir();
    });
    baseria::RegistrarAbridor(QStringLiteral("SubConfigurarCuadricula"), [](const QStringList&) {
        SubConfigurarCuadricula f(Ventana());
        return f.Modificar();
    });
    // An opener registered earlier under this name is kept; the names above are registered without
    // this check.
    if (!baseria::ExisteAbridor(QStringLiteral("ExploradorImagenes")))
        baseria::RegistrarAbridor(QStringLiteral("ExploradorImagenes"), [](const QStringList&) {
            baseria::ExploradorImagenes f(Ventana());
            f.Modificar();
            return QString();
        });
}

}  // namespace vendora::touch

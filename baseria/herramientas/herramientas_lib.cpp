/*
 * Opens the library's tool windows on behalf of outside callers and turns any exception into a
 * plain return value. Most members build the window as a local object, so it lasts just for the
 * call; the export and the two imports go through the static functions of their own classes.
 */
#include "baseria/herramientas/herramientas_lib.h"

#include "baseria/herramientas/explorador_imagenes.h"
#include "baseria/herramientas/exportar_consulta.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "baseria/herramientas/msgbox_frm.h"
#include "baseria/herramientas/sub_opciones_inicio.h"
#include "baseria/herramientas/sub_pedir_fecha.h"
#include "baseria/importaciones/sub_importar_clientes.h"
#include "baseria/importaciones/sub_importar_productos.h"
#include "comun/variables.h"

namespace baseria {

short HerramientasLib::Msgbox2014(const QString& Título, const QString& Promt, short Apariencia) {
    try {
        // Built inside the try, so an error in the window's constructor is caught as well as one
        // while it shows.
        MsgBoxFrm ventana;
        return ventana.Mostrar(Título.isEmpty() ? comun::VariablesBaseria().NombreAplicación : Título, Promt,
                               Apariencia);
    } catch (...) {
        return 0;
    }
}

bool HerramientasLib::ImpresiónExpress(const QString& IdImpresiónAux, const QString& IdRegistroAux,
                                       const QString& Fecha_Aux, const QString& NombreArchivo_a, int SwSelImpresora) {
    try {
        ImpresiónRápida ventana;
        return ventana.VerVistaPrevia(IdImpresiónAux, IdRegistroAux, Fecha_Aux, NombreArchivo_a, SwSelImpresora);
    } catch (...) {
        // The caller can't tell an exception from a document that was not printed: both give
        // false.
        return false;
    }
}

void HerramientasLib::ExportarExcel(const QString& CamposAux, const QString& Consulta) {
    try {
        ExportarConsulta::VerExportar(CamposAux, Consulta);
    } catch (...) {
    }
}

// The second parameter has no name because it is ignored; callers may pass any index.
QString HerramientasLib::PedirFecha(const QString& Fecha_Aux, short) {
    try {
        SubPedirFecha ventana;
        return ventana.CambiarFecha(Fecha_Aux);
    } catch (...) {
        // An empty text marks an error, unlike leaving without accepting, which gives back the
        // date passed in.
        return QString();
    }
}

void HerramientasLib::ConfigurarRuta() {
    try {
        ExploradorImagenes ventana;
        ventana.Modificar();
    } catch (...) {
    }
}

void HerramientasLib::OpcionesInicio() {
    try {
        SubOpcionesInicio ventana;
        ventana.Modificar();
    } catch (...) {
    }
}

void HerramientasLib::ImportarClientes() {
    try {
        // No local window here: Abrir is called on the class and takes care of its own.
        importaciones::SubImportarClientes::Abrir();
    } catch (...) {
    }
}

void HerramientasLib::ImportarProductos() {
    try {
        importaciones::SubImportarProductos::Abrir();
    } catch (...) {
    }
}

}  // namespace baseria

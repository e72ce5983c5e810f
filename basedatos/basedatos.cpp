/*
 * Prepares and opens a company database: the procedures and scalar functions are registered first,
 * then the connection is opened, then its schema is created or upgraded, and the caller gets the
 * connection after all three.
 */
#include "basedatos/basedatos.h"

#include "basedatos/consultas.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/menu/tablas_menu.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/esquema.h"
#include "basedatos/imagenes/tablas_imagenes.h"
#include "basedatos/precios.h"
#include "basedatos/productos/saldos.h"
#include "basedatos/puntoventa/costos_produccion.h"
#include "basedatos/puntoventa/tablas_servicios.h"
#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "basedatos/valores_unicos.h"

#include <mutex>

namespace basedatos {

void RegistrarProcedimientosYFunciones() {
    // Concurrent callers wait here until the first one finishes. If a registration throws, the
    // flag stays unset and the next call runs the whole list again.
    static std::once_flag una;
    std::call_once(una, [] {
        RegistrarProcedimientosConsulta();
        RegistrarFuncionesPrecios();
        RegistrarFuncionesServicios();
        RegistrarFuncionesCostos();
        RegistrarFuncionesSaldos();
        RegistrarFunciónConexión();
        RegistrarProcedimientosContables();
        RegistrarProcedimientosMenu();
        RegistrarProcedimientosPuntoVenta();
        RegistrarProcedimientosImagenes();
        RegistrarNombres(EsquemaEmpresa());
        RegistrarValoresÚnicos();
    });
}

std::shared_ptr<plataforma::Conexión> AbrirBaseDatosEmpresa(const plataforma::DatosConexión& datos, QStringList* avisos) {
    // The scalar functions must be registered before an SQLite connection opens.
    RegistrarProcedimientosYFunciones();
    std::shared_ptr<plataforma::Conexión> c = plataforma::AbrirConexión(datos);
    // When this throws, the connection is released with `c` and `avisos` keeps whatever the caller
    // had in it.
    const QStringList dichos = CrearOActualizarEsquema(*c);
    if (avisos) *avisos = dichos;
    return c;
}

}  // namespace basedatos

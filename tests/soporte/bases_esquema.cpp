#include "soporte/bases_prueba.h"

#include "basedatos/basedatos.h"

namespace pruebas {

std::shared_ptr<plataforma::Conexión> BaseConEsquema(MotorPrueba motor) {
    auto c = BaseVacía(motor);
    if (!c) return c;
    basedatos::RegistrarProcedimientosYFunciones();
    if (motor == MotorPrueba::SQLite) {
        // Reopen so that the scalar functions registered above are on the connection.
        QString archivo = c->NombreBaseDatos();
        c.reset();
        c = plataforma::AbrirSQLite(archivo);
    }
    basedatos::CrearOActualizarEsquema(*c);
    return c;
}

std::shared_ptr<plataforma::Conexión> BaseDemo(MotorPrueba motor) {
    auto c = BaseConEsquema(motor);
    if (c) basedatos::CargarDatosDemo(*c);
    return c;
}

}  // namespace pruebas

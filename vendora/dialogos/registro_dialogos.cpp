/*
 * Fills the registry of openers in one call: first the business library's public openers, then the
 * point of sale's dialog groups. It must run before a screen asks for a dialog by name.
 */
#include "vendora/dialogos/registro_dialogos.h"

#include "baseria/abridores/abridores_publicos.h"
#include "vendora/dialogos/delivery.h"
#include "vendora/dialogos/dialogos_contrasena.h"
#include "vendora/dialogos/dialogos_pequenos.h"
#include "vendora/dialogos/fichas_clientes.h"
#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/dialogos/sub_producto_ventas.h"

namespace vendora {

void RegistrarDiálogosPuntoVenta() {
    baseria::RegistrarAbridoresPúblicos();
    RegistrarDiálogosContraseña();
    RegistrarFichasClientes();
    RegistrarDiálogosDelivery();
    RegistrarFichaProducto();
    RegistrarDiálogosPequeños();
    RegistrarRevisarConexión();
}

}  // namespace vendora

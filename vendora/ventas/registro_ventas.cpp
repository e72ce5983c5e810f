// The keyboard sale screens in the registry of openers, under the names the
// start-up opens for the point-of-sale formats 3 and 0.
#include "vendora/ventas/registro_ventas.h"

#include "baseria/abridores/registro_abridores.h"
#include "vendora/sesion.h"
#include "vendora/ventas/venta_tecnologia.h"
#include "vendora/ventas/ventas_directas.h"

namespace vendora::ventas {

void RegistrarPantallasVentas() {
    baseria::RegistrarAbridor(PantallaDeFormato(3), [](const QStringList&) {
        auto* p = new P_VentasDirectas;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->AbrirPunto();
        return QString();
    });
    baseria::RegistrarAbridor(PantallaDeFormato(0), [](const QStringList&) {
        auto* p = new P_Venta_Tecnología;
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->AbrirPunto();
        return QString();
    });
}

}  // namespace vendora::ventas

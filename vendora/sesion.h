#pragma once
// What every screen of the point-of-sale program reads for the whole run: the
// application name, the session's globals and the screen of each point-of-sale
// format. It stands at the ground: it includes no screen, so any screen may
// include it.
#include <QString>
#include <memory>

namespace baseria {
class SeguridadLib;
}

// The program's application name: settings and message titles are kept under it.
inline const QString NombreAplicaciónVendora = QStringLiteral("Vendora");

// What the program keeps for the whole run.
struct GlobalesVendora {
    QString carpetaConfiguración;
    QString carpetaImágenes;
    std::shared_ptr<baseria::SeguridadLib> seguridad;
    int formatoPuntoVenta = 0;
    QString idCierre;  // the open cash day a sale screen works on (AbrirCierreDiario)
};
GlobalesVendora& Globales();

// The screen of a point-of-sale format; empty for a format without one.
QString PantallaDeFormato(int formato);
// The screen the order-station switch opens.
inline const QString PantallaEstaciónPedidos = QStringLiteral("P_Venta_EstacionPedidos");


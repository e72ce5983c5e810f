/*
 * Hands out one set of run-wide globals, built on first use and shared by reference, and turns a
 * point-of-sale format number into its screen's name.
 */
#include "vendora/sesion.h"

GlobalesVendora& Globales() {
    static GlobalesVendora g;
    return g;
}

QString PantallaDeFormato(int formato) {
    switch (formato) {
    case 0: return QStringLiteral("P_Venta_Tecnología");
    case 1:
    case 2:
    case 5:
    case 7:
    case 8: return QStringLiteral("P_Venta_Restobar");
    case 3: return QStringLiteral("P_VentasDirectas");
    case 4: return QStringLiteral("P_Ventas_despachos");
    case 6: return QStringLiteral("P_Venta_ControlTiempo");
    default: return {};
    }
}

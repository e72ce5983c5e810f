/*
 * Shows one modal settlement window for two entry points that differ in the result they hand back,
 * and registers an opener that picks between them from its string arguments.
 */
#include "vendora/despachos/liquidacion_delivery.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "vendora/pagos/deudas.h"

QString LiquidacióndeliveryFrm::PagarFacturas(const QString& idDelivery, const QString& idCierre) {
    VentanaLiquidación f(VentanaLiquidación::Tipo::Delivery);
    // When Preparar returns false the window is never shown, and the caller gets "0", as when
    // nothing was paid.
    if (!f.Preparar(idDelivery, idCierre, PisoDeuda)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    return f.IdPago();
}

QString LiquidacióndeliveryFrm::VerLista(const QString& idDelivery, const QString& idCierre) {
    VentanaLiquidación f(VentanaLiquidación::Tipo::Delivery);
    if (!f.Preparar(idDelivery, idCierre, PisoDeuda)) return QString();
    baseria::MostrarModal(f);
    return f.Mesas();
}

void vendora::RegistrarLiquidaciónDelivery() {
    baseria::RegistrarAbridor(QStringLiteral("LiquidacióndeliveryFrm"), [](const QStringList& a) {
        // A missing argument reads as an empty string, so {"7", "3"} leaves arg(2) empty and goes
        // to PagarFacturas.
        const auto arg = [&](int i) { return i < a.size() ? a[i] : QString(); };
        return arg(2) == QLatin1String("VerLista") ? LiquidacióndeliveryFrm::VerLista(arg(0), arg(1))
                                                   : LiquidacióndeliveryFrm::PagarFacturas(arg(0), arg(1));
    });
}

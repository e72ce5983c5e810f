#include "basedatos/puntoventa/tablas_puntoventa.h"

namespace basedatos {

namespace {

using namespace tipos;

// One cash day per cashier: open (IdEstado 0) from the first sale screen of the
// day until the cash is closed (IdEstado 1). The totals are written when the day
// closes.
Tabla CierreDiarioCaja() {
    return {QStringLiteral("CierreDiarioCaja"),
            {
                {"IdCierre", Id},
                {"Fecha", Fecha, Ahora},
                {"IdUsuario", Entero},
                {"IdCuenta", Entero},
                {"IdEstado", Entero},
                {"SaldoInicial", Dinero},    // the cash base typed at the start of the day
                {"BaseRegistrada", Dinero},  // the base as the day-start adjustment recorded it
                {"FechaHoraBase", FechaHora},
                {"FechaHoraCierre", FechaHora},
                {"VentasEfectivo", Dinero},
                {"VentasOtrosMedios", Dinero},
                {"VentasTotales", Dinero},
                {"VentasCrédito", Dinero},
                {"FacturasPagadas", Entero},
                {"FacturasPendientes", Entero},
                {"TotalEfectivo", Dinero},
                {"ValesDía", Dinero},
                {"IngresosEfectivo", Dinero},
                {"PagoVales", Dinero},
                {"GastosDíaEfectivo", Dinero},
                {"GastosDíaOtrosMedios", Dinero},
            },
            {{{"IdUsuario", "IdEstado"}}}};
}

// A dish's recipe: each row is a component (IdProducto) that leaves stock with
// Cantidad for every unit of the dish (IdProductoDetalle) sold.
Tabla ProductoDetalle() {
    return {QStringLiteral("ProductoDetalle"),
            {
                {"Id", Id},
                {"IdProductoDetalle", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal},
            },
            {{{"IdProductoDetalle"}}}};
}

// The kitchen queue: one row per order line handed to a preparation place.
Tabla PuntoVentaListaCocina() {
    return {QStringLiteral("PuntoVentaListaCocina"),
            {
                {"Id", Id},
                {"Número", Entero},
                {"IdUsuario", Entero},
                {"IdCocina", Entero},
                {"SwImprimir", Sw},
                {"SWDespachada", Sw},
                {"SwEntregada", Sw},
                {"FechaHora", FechaHora, Ahora},
            },
            {{{"Número"}}}};
}

}  // namespace

std::vector<Tabla> TablasPuntoVenta() { return {CierreDiarioCaja(), ProductoDetalle(), PuntoVentaListaCocina()}; }

std::vector<QString> GuionesPuntoVenta() {
    return {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_Facturas_MesaAbierta ON Facturas (IdMesa) WHERE ") +
            kCuentaAbierta};
}

}  // namespace basedatos

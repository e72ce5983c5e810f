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
                // The back office's receipts into the day's cash account and its
                // vouchers out of it, as the close counted them (caja_oficina.h).
                {"IngresosOficina", Dinero},
                {"EgresosOficina", Dinero},
                // As the close counted them (CierreDiarioPuntoVenta): money of
                // earlier days' invoices collected that day, in cash and by the
                // other means; what the posted accounts still open owe; the
                // taxes, tips and discounts of the day's invoices less its
                // notes'; the day's returns and its sales less them.
                {"IngresosOtrosDias", Dinero},
                {"OtrosMediosOtrosDias", Dinero},
                {"CuentasAbiertas", Dinero},
                {"ValorIva", Dinero},
                {"ValorICO", Dinero},
                {"Propinas", Dinero},
                {"Descuentos", Dinero},
                {"Devoluciones", Dinero},
                // NULL until the day closes: a day an older program closed is
                // told by it and gets these figures on the upgrade.
                {"VentasNetas", Dinero, SinDefecto},
            },
            {{{"IdUsuario", "IdEstado"}}}};
}

// What a closed cash day counted of the back office's money (caja_oficina.h):
// one row per receipt (Clase 0) or payment voucher (Clase 1) and account, with
// the amount that went into or out of the day's drawer.
Tabla CierreCajaOficina() {
    return {QStringLiteral("CierreCajaOficina"),
            {
                {"Id", Id},
                {"IdCierre", Entero},
                {"Clase", Entero},
                {"IdPago", Entero},
                {"IdCuenta", Entero},
                {"Valor", Dinero},
            },
            {{{"IdCierre"}}, {{"Clase", "IdPago"}}}};
}

// The tables still open when a cash day closed, each with what its account
// owed then: the printed close lists them.
Tabla CierreCajaMesas() {
    return {QStringLiteral("CierreCajaMesas"),
            {
                {"Id", Id},
                {"IdCierre", Entero},
                {"IdFactura", Entero},
                {"IdMesa", Entero},
                {"Mesa", Texto},
                {"Debe", Dinero},
            },
            {{{"IdCierre"}}}};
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
                {"Precio", Dinero},          // the component's price in the dish
                {"Tipo", Entero},            // 0: a component of the dish
                {"SwOcultar", Sw},           // 1: not offered in the add-ons dialog
                {"SwOpcional", Sw},          // 0 fixed component, 1 a choice
                {"SwLista", Sw},             // for choices: 0 optional component, 1 list option
                {"SwMarcarxDefecto", Sw},    // 1: a fixed component ticked at opening
                // Conversion recipes (Tipo 0): the share of the converted product
                // per unit for percentage products, and the share of its price.
                {"Porcentaje", Decimal},
                {"PorcentajePrecio", Decimal},
                // The order of a module in a product sold as modules (quotes).
                {"Posicion", Entero},
            },
            {{{"IdProductoDetalle"}}}};
}

// The kitchen queue: one row per order line handed to a preparation place
// (IdCocina, a salon with SwPreparaciónAlimentos 1). The kitchen side marks
// SwImprimir and SWDespachada (ready); the waiter's "Despachar" marks
// SwEntregada. Each line is queued at most once: the unique index on Número is
// written by GuionesCocina() (tablas_cocina.cpp), which also replaces the plain
// index older databases had.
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
            }};
}

// Sales quotes started at the counter for a customer, and their lines.
Tabla Cotizaciones() {
    return {QStringLiteral("Cotizaciones"),
            {
                {"IdCotización", Id},
                {"Numeración", Texto},  // "CT", the company as two digits, the number as eight
                {"Código", Texto},
                {"IdEmpresa", Entero},
                {"IdCliente", Entero},
                {"IdUsuario", Entero},
                {"IdVendedor", Entero},
                {"AplicarIva", Sw},
                {"Fecha", Fecha, Ahora},
                // What the back-office quote editors add.
                {"FechaVencimiento", Fecha},
                {"DirecciónCliente", Texto},
                {"TeléfonoCliente", Texto},
                {"Referencia", Texto},
                {"Linea", Entero},           // the product line (department)
                {"Descripción", Texto},      // of the product line
                {"Descuento", Decimal},      // a fraction
                {"Observación", Texto},
                {"IdProducto", Entero},      // a quote of one product made of modules
                {"Precio", Dinero},
                {"Licencias", Entero},
                {"HorasCapacitacion", Entero},
                {"HorasSoporte", Entero},
            },
            {{{"IdEmpresa"}}, {{"IdEmpresa", "Numeración"}, true, "Numeración <> '*' AND Numeración <> ''"}}};
}

Tabla CotizacionesDetalles() {
    return {QStringLiteral("CotizacionesDetalles"),
            {
                {"Número", Id},
                {"IdCotización", Entero},
                {"IdUsuario", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal, "1"},
                {"PrecioUnidad", DecimalFino},  // eight places: a price with its tax taken out keeps them
                {"IvaPorcentaje", Decimal},
                {"ICO_Porcentaje", Decimal},  // consumption-tax rate: a line with one bears no VAT
                {"Existencia", Decimal},
                {"Nota", Texto},
                // A quote written as ordered text lines.
                {"Descripcion", Texto},
                {"Posicion", Entero},
            },
            {{{"IdCotización"}}}};
}

// The present balance of each cash account, as the treasury keeps it; a new cash
// receipt copies its account's balance and movement id.
Tabla MovimientoCuentasSaldos() {
    return {QStringLiteral("MovimientoCuentasSaldos"),
            {
                {"IdMovimiento", Id},
                {"IdCuenta", Entero},
                {"SaldoActual", Dinero},
            },
            {{{"IdCuenta"}}}};
}

// The salons of the floor plan (and, with SwBodega, the warehouses). Only rows
// with SwPreparaciónAlimentos 0 are shown as floors. SwTipoSalon: 0 names only,
// 1 tables, 2 delivery, 3 rooms, 4 plain buttons.
Tabla PuntoVentaSalones() {
    return {QStringLiteral("PuntoVentaSalones"),
            {
                {"Id", Id},
                {"NombreSalon", Texto},
                {"SwTipoSalon", Sw, "1"},
                {"SwDespachos", Sw},
                {"SwPreparaciónAlimentos", Sw},
                {"SwBodega", Sw},
            }};
}

// The tables (or delivery slots, or rooms) of the salons. PosX and PosY are the
// default place of the tile in twips; each workstation may keep its own.
// SwOcupada marks an occupied room.
Tabla puntoVenta_Mesa() {
    return {QStringLiteral("puntoVenta_Mesa"),
            {
                {"Id", Id},
                {"IdSalon", Entero},
                {"NombreGenerico", Texto},
                {"PosX", Entero},
                {"PosY", Entero},
                {"IdCliente", Entero},
                {"SwExterior", Sw},
                {"SwOcupada", Sw},
                {"Capacidad", Entero},
            },
            {{{"IdSalon"}}}};
}

// One row per account whose pre-bill was printed, with the values of its first print.
Tabla FacturasPrecuenta() {
    return {QStringLiteral("FacturasPrecuenta"),
            {
                {"IdFactura", Clave},
                {"ValorFactura", Dinero},
                {"ValorPropina", Dinero},
                {"Ico", Dinero},
                {"MesaNombre", Texto},
                {"FechaHora", FechaHora, Ahora},
            }};
}

}  // namespace

std::vector<Tabla> TablasPuntoVenta() {
    return {CierreDiarioCaja(), CierreCajaOficina(), CierreCajaMesas(), ProductoDetalle(), PuntoVentaListaCocina(), PuntoVentaSalones(), puntoVenta_Mesa(),
            FacturasPrecuenta(), Cotizaciones(),
            CotizacionesDetalles(), MovimientoCuentasSaldos()};
}

std::vector<Vista> VistasPuntoVenta() {
    return {
        // Every table with its open account, if any: what the floor paints. A free
        // table has IdFactura 0, SwPrecuenta 0 and its own IdCliente; Debe is what
        // the account owes, as its header keeps it (FacturasConsulta.Debe). The open
        // account is found through the partial unique index of open accounts.
        {QStringLiteral("PuntoVentaEstadoMesaActual"),
         QStringLiteral("SELECT m.Id, m.IdSalon, s.SwTipoSalon, m.SwOcupada, m.NombreGenerico AS Mesa, "
                        "COALESCE(f.IdFactura, 0) AS IdFactura, "
                        "CASE WHEN p.IdFactura IS NULL THEN 0 ELSE 1 END AS SwPrecuenta, "
                        "COALESCE(f.IdCliente, m.IdCliente) AS IdCliente, "
                        "COALESCE(f.SaldoFactura, 0) AS Debe, "
                        "TRIM(REPLACE(REPLACE(COALESCE(c.Empresa, '') || ' ' || COALESCE(c.Nombres, '') || ' ' || "
                        "COALESCE(c.PrimerApellido, '') || ' ' || COALESCE(c.SegundoApellido, ''), '   ', ' '), '  ', ' ')) "
                        "AS Cliente, "
                        "u.Login AS Mesero, c.Dirección, c.Barrio, c.Teléfono1 "
                        "FROM puntoVenta_Mesa m JOIN PuntoVentaSalones s ON s.Id = m.IdSalon "
                        "LEFT JOIN Facturas f ON f.IdMesa = m.Id AND f.") +
             QString(kCuentaAbierta).replace(QStringLiteral(" AND "), QStringLiteral(" AND f.")) +
             QStringLiteral(" LEFT JOIN FacturasPrecuenta p ON p.IdFactura = f.IdFactura "
                            "LEFT JOIN Contactos c ON c.IdContacto = f.IdCliente "
                            "LEFT JOIN Usuarios u ON u.IdUsuario = f.IdVendedor"),
         {"Id", "IdSalon", "SwTipoSalon", "SwOcupada", "Mesa", "IdFactura", "SwPrecuenta", "IdCliente", "Debe", "Cliente",
          "Mesero", "Dirección", "Barrio", "Teléfono1"}},
    };
}

// A receipt's codes are indexed led by the code (the till's numbering looks
// them up so, whatever the resolution); the indexes led by the company that
// they replace, and the plain one on the unique index's columns, are dropped
// from an older database, where the till would otherwise keep them up to date
// at every payment, while it holds its company's turn.
std::vector<QString> GuionesPuntoVenta() {
    return {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_Facturas_MesaAbierta ON Facturas (IdMesa) WHERE ") +
                kCuentaAbierta,
            QStringLiteral("DROP INDEX IF EXISTS ix_RecibosCaja_IdEmpresa_CódigoPago"),
            QStringLiteral("DROP INDEX IF EXISTS ix_RecibosCaja_IdEmpresa_CódigoRecibo"),
            QStringLiteral("DROP INDEX IF EXISTS ix_RecibosCaja_IdEmpresa_IdResolucion_CódigoPago")};
}

}  // namespace basedatos

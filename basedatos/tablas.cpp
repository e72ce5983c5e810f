// The tables of the company database, one definition each. Every column the
// program reads or writes somewhere is listed under its table, so that one
// definition serves every screen and procedure. Numeric columns default to 0
// (screens insert a row with its keys only and compute with the rest at once).
#include "basedatos/esquema.h"

namespace basedatos {

namespace {

using namespace tipos;

// Users of the system. The id is the user's contact id, so the program writes it.
// Clave keeps the password column; the login decides how it is stored.
Tabla Usuarios() {
    return {QStringLiteral("Usuarios"),
            {
                {"IdUsuario", Clave},
                {"Login", Texto},
                {"Clave", Texto},
                {"Habilitada", Sw},  // 1: the account is disabled
                {"CambiarPróximo", Sw},
                {"SWAdministrador", Sw},
                {"SwMenuPersonalizado", Sw},
                {"SWMesero", Sw},
                // The user's rights, read through UsuariosConsulta.
                {"IdCuenta", Entero},
                {"IdEmpresa", Entero},
                {"SWTodasEmpresa", Sw},
                {"SWBúsquedaRápida", Sw},
                {"SWCambiarCuenta", Sw},
                {"SWEditarDocumentos", Sw},
            },
            {{{"Login"}}}};
}

// Accounting companies. The main company has id 0.
Tabla EmpresasContables() {
    return {QStringLiteral("EmpresasContables"),
            {
                {"IdEmpresa", Id},
                {"Nombre", Texto},
                {"Regimen", Texto},
                {"NitCedula", Texto},
                {"Dirección", Texto},
                {"Ciudad", Texto},
                {"Telefonos", Texto},
                {"ResoluciónFactura", Texto},
                {"FechaResolución", Fecha},
                {"RangoPermitido", Texto},
                {"ResoluciónPuntoVenta", Texto},
                {"FechaResoluciónPunto", Fecha},
                {"RangoPermitidoPunto", Texto},
                {"Banco", Texto},
                {"CuentaNumero", Texto},
                {"CorreoElectrónico", Texto},
                {"CorreoElectrónico_2", Texto},
                {"AplicarRetenciónCompras", Sw},
                {"FacturarIVA", Sw},
                {"IdCuenta", Entero},
                {"CifrasDocumentos", Entero, "4"},
                {"SwHabilidata", Sw},  // 1: the company is not offered for new documents
                {"SwCree", Sw},
                {"PorcentajeCree", Decimal},
            }};
}

// System-wide options: one row, Id 0.
Tabla OpcionesIniciales() {
    return {QStringLiteral("OpcionesIniciales"),
            {
                {"Id", Clave},
                {"SWIvaIncluido", Sw},
                {"SWActivarMayúsculas", Sw},
                {"SWActivarSeguridadWindows", Sw},
                {"SWVariasEmpresa", Sw},
                {"ProductoEspecial", Entero},
                {"EmpresaProductoEspecial", Entero},
                {"SWComprasTallerInventario", Sw},
                {"SWFormatoPuntoVenta", Entero},
                {"SwFormato_CobroPuntoVenta", Entero},
                {"IdFormatoFactura", Entero},
                {"IdFormatoCompra", Entero},
                {"IdFormatoProducto", Entero},
                {"SwFormato_Despachos", Entero},
                {"SwFormatoCotización", Entero},
                {"SwFormatoNegocios", Entero},
                {"SwGrabarDocumentos", Sw},
                {"SwFacturarElectronica", Sw},
                {"DiasVenceCotizacion", Entero},
                {"SwControlarSaldos", Sw},
                {"SWDescuento", Sw},
                {"Descuento", Decimal},  // a fraction
                {"Valor_AplicarDescuento", Dinero},
            }};
}

// Products. Account codes (PUC and the Puc_ columns) are texts: they reach ten digits.
Tabla Productos() {
    return {QStringLiteral("Productos"),
            {
                {"IdProducto", Id},
                {"CódigoProducto", Texto},
                {"NombreProducto", Texto},
                {"NombreGenérico", Texto},
                {"Descripción", Texto},
                {"Marca", Texto},
                {"IdClasificación", Entero},
                {"IdCategoría", Entero},
                {"IdSubCategoría", Entero},  // the department in the restaurant screens
                {"SubCuentaPUC", Texto},
                {"PUC", Texto},
                {"PrecioCosto", Dinero},
                {"IvaPorcentaje", Decimal},  // a fraction: 0.19
                {"ICO", Decimal},
                {"ImpSaludable", Decimal},  // healthy-food tax rate a purchase line takes
                {"PorcentajeGanancia", Decimal},
                {"PorcentajeComisión", Decimal},
                {"PrecioVenta", Dinero},
                {"PrecioVentaEmpaque", Dinero},
                {"CantidadMedio", Decimal},
                {"PrecioVentaMedioEmpaque", Dinero},
                {"IdEmpaque", Entero},
                {"TipoEmpaque", Texto},
                {"ValorConversión", Decimal},
                {"TipoConversión", Entero},
                {"UnidadMedida", Texto},
                {"PesoProducto", Decimal},
                {"IdTipoImpuesto", Entero},
                {"IdTarifaImpuesto", Entero},
                {"IdTipoInventario", Entero},
                {"ListaVentas", Sw},
                {"ListaInsumos", Sw},
                {"ListaCompras", Sw},
                {"ListaServicios", Sw},
                {"LlevarSaldo", Sw},
                {"Activo", Sw},  // 0: active; the editor's check box reads "Desactivar"
                {"SwExigirSerial", Sw},
                {"SWFormulaSalida", Sw},
                {"SwPreparacion", Sw},
                {"IdLugarPreparación", Entero},  // the kitchen or bar (a preparation salon) that prepares it
                {"SwTerminoCarne", Sw},
                {"SwCalcularCosto", Sw},
                {"Gasto", Sw},
                {"Mínimo", Decimal},
                {"Máximo", Decimal},
                {"Ubicación", Texto},
                {"Posición", Texto},
                {"IdTipoVencimiento", Entero},
                {"Duración", Decimal},
                {"Avisar", Entero},
                {"Historial", Sw},
                {"HistorialFabricas", Sw},
                {"IdPubIVA", Texto},
                {"PUC_Debito", Texto},
                {"Puc_IVA_Compras", Texto},
                {"IdPucCostos", Texto},
                {"Puc_IVA_Costos", Texto},
                {"IdPUC_Devoluciones", Texto},
                {"IdPucIVADevoluciones", Texto},
                {"Puc_Exportaciones", Texto},
                {"IdUsuario", Entero},
            },
            {{{"CódigoProducto"}}, {{"NombreProducto"}}, {{"IdCategoría", "IdSubCategoría"}}, {{"IdUsuario"}},
             // A code names one product (the look-ups find it by code).
             {{"CódigoProducto"}, true, "CódigoProducto <> ''"}}};
}

// Product sub-categories: the departments of the restaurant screens (IdCategoria 3).
Tabla ConfproductosSubCategorías() {
    return {QStringLiteral("ConfproductosSubCategorías"),
            {
                {"IdSubCategoría", Id},
                {"SubCategoría", Texto},
                {"IdCategoria", Entero},
                {"Observacion", Texto},  // what a quote's product line says of the department
            }};
}

// Packages (presentations) a product is sold or bought in. Package 70 is the unit.
Tabla ProductosEmpaques() {
    return {QStringLiteral("ProductosEmpaques"),
            {
                {"Id", Id},
                {"NombreEmpaque", Texto},
                {"UnidadesxEmpaque", Decimal, "1"},
                {"DescuentoxCantidad", Decimal},
            }};
}

// Prices of a product by package and customer price list.
Tabla ProductosListaPrecio() {
    return {QStringLiteral("ProductosListaPrecio"),
            {
                {"Id", Id},
                {"IdProducto", Entero},
                {"IdEmpaque", Entero},
                {"IdListaCliente", Entero},  // 0: every list
                {"PrecioVenta", Dinero},
                {"Descuento", Decimal},
                {"ComisiónVenta", Decimal},
                {"PrecioCompra", Dinero},
                {"DescuentoCompra", Decimal},
                {"DescuentoVenta", Decimal},
                {"UnidadesxEmpaque", Decimal, "1"},
                {"Orden", Entero},
            },
            {{{"IdProducto", "IdEmpaque"}}}};
}

// Prices and weights of a product by size.
Tabla ProductosTallasPrecios() {
    return {QStringLiteral("ProductosTallasPrecios"),
            {
                {"Id", Id},
                {"IdProducto", Entero},
                {"Talla", Texto},
                {"PrecioVenta", Dinero},
                {"Peso", Decimal},
            },
            {{{"IdProducto"}}}};
}

// Serial numbers of units, tied to the document line they came or went with:
// one line-key column per kind of document, the others 0.
Tabla ProductosSeriales() {
    return {QStringLiteral("ProductosSeriales"),
            {
                {"Id", Id},
                {"SwInventario", Sw},  // 1 enters stock, -1 leaves it
                {"IdFacturaDetalle", Entero},
                {"IdDetalleCompra", Entero},
                {"IdNotaDébitoDetalle", Entero},
                {"IdNotasCrédito", Entero},
                {"IdCajaMenor", Entero},
                {"IdAjusteProductos", Entero},
                {"IdOtrasSalidas", Entero},
                {"IdOtrosIngresos", Entero},
                {"IdAveriaDetalle", Entero},
                {"IdProducto", Entero},
                {"Serial", Texto},
                {"Email_1", Texto},  // the unit's IMEI
                {"IdBodega", Entero},
            },
            {{{"Serial"}}, {{"IdProducto"}}, {{"IdFacturaDetalle"}}}};
}

// Invoice headers (sales invoices and point-of-sale accounts). Invoice 0 is the
// placeholder that pending lines hang from.
Tabla Facturas() {
    return {QStringLiteral("Facturas"),
            {
                {"IdFactura", Id},
                {"Numeración", Texto},
                {"CódigoFactura", Texto},
                {"CódigoRemisión", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"IdCliente", Entero},
                {"DirecciónCliente", Texto},
                {"TeléfonoCliente", Texto},
                {"IdVendedor", Entero},
                {"IdDespachado", Entero},
                {"IdElaborado", Entero},
                {"IdUsuario", Entero},
                {"IdMesa", Entero},
                {"NPersonas", Entero},
                {"TiempoEntrega", Entero},  // delivery minutes
                {"IdCierre", Entero},
                {"FechaFactura", Fecha},
                {"FechaVencimiento", Fecha},
                {"FechaCierre", FechaHora},
                {"CierreMes", Sw},
                {"IdEstado", Entero},  // 2: voided
                {"SwRegistrar", Sw},
                {"SwBorrador", Sw},  // 1: created by the back office's "Nuevo" and not yet saved (borradores.h)
                {"SwPuntoVenta", Sw},
                {"AplicarIva", Sw},
                {"AplicarRetención", Sw},
                {"TipoRetención", Entero},
                {"Retención", DecimalFino},  // the single withholding's rate: 0.025, 0.00966
                {"BaseRetención", Dinero},
                {"IvaRetención", Dinero},
                {"SwReteIVA", Sw},
                {"SWCree", Sw},
                {"PorcentajeCree", Decimal},
                {"SWListaPrecioCliente", Entero},
                {"DescuentoCliente", Decimal},
                {"Descuento", Dinero},  // taken off after the taxes
                {"DescuentoGlobal", Dinero},
                {"Porcentaje", Decimal},  // the tip rate
                {"ValorPropina", Dinero},
                {"SubTotalBruto", Dinero},
                {"Des_Antes_Impuestos", Dinero},
                {"ValorImpuesto", Dinero},
                {"SubTotalBaseImpuestos", Dinero},
                {"TotalRetenciones", Dinero},
                {"ValorPagado", Dinero},
                {"TotalFactura", Dinero},  // the net before the tip, kept with the other totals
                {"SaldoFactura", Dinero},  // what the invoice owes, kept with the other totals
                {"IdFormaPago", Entero},
                {"IdDespacho", Entero},
                {"IdMoneda", Entero},
                {"ValorTRM", Decimal},
                {"PUC_Debito", Texto},
                {"Observaciones", Texto},
                {"cufe", Texto},
                {"SwEnviado", Sw},
                {"FechaHoraValidacion", FechaHora},
            },
            {{{"IdUsuario"}}, {{"IdMesa"}}, {{"IdEmpresa", "Numeración"}}, {{"IdCierre"}},
             {{"IdEmpresa", "IdResolucion", "Numeración"}}}};
}

// Invoice lines. Pending lines of a user have IdFactura 0.
Tabla FacturasDetalles() {
    return {QStringLiteral("FacturasDetalles"),
            {
                {"Número", Id},
                {"IdFactura", Entero},
                {"IdUsuario", Entero},
                {"IdEmpresa", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal, "1"},
                {"IdEmpaque", Entero},
                {"UnidadesxEmpaque", Decimal, "1"},
                {"PrecioUnidad", Dinero},
                {"IvaPorcentaje", Decimal},
                {"ICO_Porcentaje", Decimal},
                {"Descuento", Decimal},  // a fraction of the line's gross value
                {"PorcentajeComisión", Decimal},
                {"PrecioCompra", Dinero},
                {"IdTipoImpuesto", Entero},
                {"IdKardex", Entero},
                {"Existencia", Decimal},
                {"IdBodega", Entero},
                {"Nota", Texto},
                {"Referencia", Texto},
                {"Talla", Texto},
                {"Lote", Texto},
                {"Beneficiario", Texto},
                {"ValorDolares", Dinero},
                {"Placa", Texto},
                {"Klm", Decimal},
                {"IdPropietario", Entero},
                {"IdTercero", Entero},
                {"IdCentroCosto", Entero},
                {"SWCargarVehículo", Sw},
                {"FechaVencimiento", Fecha},
                {"TotalImpuestos", Dinero},
                {"ValorDescuento", Dinero},
                {"SubTotalNeto", Dinero},
                {"SubTotalBruto", Dinero},
                {"SubTotalBaseIVA", Dinero},
                {"SubTotal", Dinero},
                {"FC", FechaHora, Ahora},  // when the line was entered
                {"CantAjuste", Decimal},   // the quantity an account split moves to a new invoice
            },
            {{{"IdFactura"}}, {{"IdUsuario"}}, {{"IdProducto"}}}};
}

// Journal entries and their lines. A line's Id is its entry's Id.
Tabla AsientosContables() {
    return {QStringLiteral("AsientosContables"),
            {
                {"Id", Id},
                {"IdUsuario", Entero},
                {"IdEmpresa", Entero},
                {"TipoDocumento", Entero},
                {"CódigoDocumento", Texto},
                {"CodigoInterno", Texto},
                {"SwContabilidad", Sw},
                {"IdCliente", Entero},
                {"FechaAsiento", Fecha},
                {"Fecha", Fecha},
                {"Observación", Texto},
                {"IdRegistro", Entero},  // the document the entry was posted from
            },
            {{{"TipoDocumento", "IdRegistro"}}, {{"IdEmpresa", "TipoDocumento"}}}};
}

Tabla AsientosContablesDetalles() {
    return {QStringLiteral("AsientosContablesDetalles"),
            {
                {"IdDetalle", Id},
                {"Id", Entero},
                {"IdPuc", Texto},
                {"IdContacto", Entero},
                {"Referencia", Texto},
                {"Débito", Dinero},
                {"Crédito", Dinero},
            },
            {{{"Id"}}}};
}

// Deals and cost centres: the journal lines and the stock documents name one by
// IdNegocio; the lists show its Código or Referencia. A deal with a customer
// carries the product sold (price, discount as a fraction), the quote it comes
// from, the sales invoice that closes it and, for a job paid in advance, the
// initial payment (Adelanto) and its cash receipt (IdPago). A production order is
// a deal too: its customer, the product to make, quantity, price, dates,
// campaign and the workers' incentive rules (productivity from which incentives
// are paid, the value for reaching it, the value of each point above it, and the
// share paid when productivity passes 100 %).
Tabla Negocios() {
    return {QStringLiteral("Negocios"),
            {
                {"IdNegocio", Id},
                {"Código", Texto},
                {"Referencia", Texto},
                {"IdUsuario", Entero},
                {"NombreNegocio", Texto},
                {"Numeración", Texto},
                {"Fecha", Fecha},
                {"Fecha_Inicio", Fecha},
                {"Fecha_Fin", Fecha},
                {"IdCliente", Entero},
                {"DirecciónCliente", Texto},
                {"TeléfonoCliente", Texto},
                {"IdAsesor", Entero},
                {"IdEmpresa", Entero},
                {"Observación", Texto},
                {"IdProducto", Entero},
                {"Precio", Dinero},
                {"Cantidad", Decimal},
                {"CicloProduccion", Texto},
                {"Campaña", Texto},
                {"TipoCampaña", Texto},
                {"BaseIncentivo", Decimal},
                {"ValorIncentivo", Dinero},
                {"ValorIncentivo2", Dinero},
                {"AjusteIncentivos", Decimal},
                {"FechaEntrega", Fecha},
                {"IdRepresentante", Entero},
                {"IdCotización", Entero},
                {"Descuento", Decimal},
                {"IdFacturaVenta", Entero},
                {"IdPago", Entero},
                {"Adelanto", Dinero},
            }};
}

// Monthly accounting closes: the latest Fecha of a company is its last closed day.
Tabla Cont_CierreMes() {
    return {QStringLiteral("Cont_CierreMes"),
            {
                {"Id", Id},
                {"IdEmpresa", Entero},
                {"Fecha", Fecha},
            },
            {{{"IdEmpresa"}}}};
}

// The counter behind IdMovimientoCuenta(): one row, Id 0.
Tabla ConsecutivoMovimientos() {
    return {QStringLiteral("ConsecutivoMovimientos"),
            {
                {"Id", Clave},
                {"UltimoMovimiento", Entero},
            }};
}

}  // namespace

std::vector<Tabla> TablasEmpresa() {
    return {
        Usuarios(),
        EmpresasContables(),
        OpcionesIniciales(),
        ConfproductosSubCategorías(),
        Productos(),
        ProductosEmpaques(),
        ProductosListaPrecio(),
        ProductosTallasPrecios(),
        ProductosSeriales(),
        Facturas(),
        FacturasDetalles(),
        AsientosContables(),
        AsientosContablesDetalles(),
        Negocios(),
        Cont_CierreMes(),
        ConsecutivoMovimientos(),
    };
}

}  // namespace basedatos

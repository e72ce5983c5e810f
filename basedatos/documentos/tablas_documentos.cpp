// The document and accounting tables. Amounts are Dinero, rates and quantities
// Decimal; account codes are texts (they reach ten digits). Every document table
// whose rows are voided rather than deleted has SwAnulado (1: void); a voided
// document keeps its number and loses its journal entry.
#include "basedatos/documentos/tablas_documentos.h"

namespace basedatos {

namespace {

using namespace tipos;

// Numbering resolutions: which documents of a company (or of one user) they
// number, from which number, with which prefix and digits. CodigoFinal and
// FechaVencimiento bound the authorised range (0 / empty: no bound).
Tabla FacturasResoluciones() {
    return {QStringLiteral("FacturasResoluciones"),
            {
                {"Id", Id},
                {"IdEmpresa", Entero},
                {"IdContacto", Entero},  // the user of a personal resolution
                {"SwPersonal", Sw},
                {"SwActiva", Sw},
                {"SwFactura", Sw},
                {"SwNotaCliente", Sw},
                {"SwNotaProveedor", Sw},
                {"SwEgreso", Sw},
                {"SwReciboCaja", Sw},
                {"NúmeroResolución", Texto},
                {"FechaResolución", Fecha},
                {"FechaVencimiento", Fecha},
                {"CodigoInicio", Entero, "1"},
                {"CodigoFinal", Entero},
                {"Prefijo", Texto},
                {"SwPrefijo", Sw},
                {"CifrasDocumentos", Entero},
                {"SwControlMes", Sw},  // 1: numbers restart every month
                {"TokenEmp", Texto},
                {"TokenPas", Texto},
                {"URLWebService", Texto},
                {"URLAdjuntos", Texto},
                {"SwEnviarRepresentacion", Entero},
                {"IdImpresion", Entero},
            },
            {{{"IdEmpresa", "SwActiva"}}}};
}

// The last number taken per numbered table, company, resolution and month
// (Periodo "yyyyMM" for monthly numbering, empty otherwise). A new number is
// taken with this row locked, in the transaction that inserts the header.
Tabla ConsecutivosDocumentos() {
    return {QStringLiteral("ConsecutivosDocumentos"),
            {
                {"Id", Id},
                {"Tabla", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"Periodo", Texto, "''"},
                {"Ultimo", Entero},
            },
            {{{"Tabla", "IdEmpresa", "IdResolucion", "Periodo"}, true}}};
}

// Every number issued, once: the unique index refuses a number issued twice,
// whatever wrote it, and the row stays when its document is voided.
Tabla NumeraciónDocumentos() {
    return {QStringLiteral("NumeraciónDocumentos"),
            {
                {"Id", Id},
                {"Tabla", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"Numeración", Texto},
                {"IdRegistro", Entero},
                {"FechaHora", FechaHora, Ahora},
            },
            {{{"Tabla", "IdEmpresa", "IdResolucion", "Numeración"}, true}}};
}

// Purchases (supplier invoices).
Tabla Compras() {
    return {QStringLiteral("Compras"),
            {
                {"IdCompra", Id},
                {"Numeración", Texto},
                {"CódigoCompra", Texto},
                {"NúmeroFactura", Texto},  // the supplier's invoice number
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"IdProveedor", Entero},
                {"IdPedido", Entero},
                {"IdObligación", Entero},
                {"IdUsuario", Entero},
                {"IdAutorizo", Entero},
                {"DirecciónProveedor", Texto},
                {"TeléfonoProveedor", Texto},
                {"Contacto", Texto},
                {"TiempoPago", Entero},
                {"FacturarIVA", Sw},
                {"SWIvaIncluido", Sw},
                {"SwTaller", Sw},
                {"Puc_Credito", Texto},  // account credited by the purchase
                {"FechaCompra", Fecha, Ahora},
                {"FechaFactura", Fecha, Ahora},
                {"FechaVencimiento", Fecha},
                {"IdMoneda", Entero},
                {"ValorTRM", Decimal},
                {"IdFormaPago", Entero},
                {"TotalRetenciones", Dinero},
                {"DescuentoGlobal", Decimal},
                {"SubTotalBruto", Dinero},
                {"Des_Antes_Impuestos", Dinero},
                {"ValorImpuesto", Dinero},
                {"SubTotalBaseImpuestos", Dinero},
                {"ValorImpSaludable", Dinero},  // the lines' healthy-food tax
                // The single withholding and the discounts of the purchase with line discounts.
                {"AplicaRetención", Sw},
                {"TipoRetención", Entero},
                {"Retención", DecimalFino},  // a fraction
                {"BaseRetención", Dinero},
                {"ReteIva", Dinero},
                {"ValorRetención", Dinero},  // the single withholding, as the last save computed it
                // The rule the last save computed the single withholding by: 0 none,
                // 1 on the gross, 2 on the sub total; -1 saved before the rule was kept.
                {"ReglaRetención", Sw, "-1"},
                {"Descuento", Decimal},      // a fraction of the gross
                {"FacturarIvaDescuento", Sw},  // 1: the discount rate also lowers the VAT
                {"ValorDescuento", Dinero},
                {"Observaciones", Texto},
                {"IdEstado", Entero},  // 1: taken into a payment
                {"SwAnulado", Sw},
                {"SwBorrador", Sw},     // 1: created by the back office's "Nuevo" and not yet saved (borradores.h)
                {"NotaCompra", Texto},  // a note on the purchase
                // What the supplier is owed on the purchase (its total less every
                // withholding), written by each save; empty until the first.
                {"NetoPagar", Dinero, SinDefecto},
            },
            {{{"IdEmpresa", "Numeración"}}, {{"IdUsuario"}}, {{"IdProveedor"}},
             {{"IdEmpresa", "Numeración"}, true, "Numeración <> '*' AND Numeración <> ''"},
             // The purchase's own code is issued once per company as well.
             {{"IdEmpresa", "CódigoCompra"}, true, "CódigoCompra <> '*' AND CódigoCompra <> ''"}}};
}

Tabla ComprasDetalles() {
    return {QStringLiteral("ComprasDetalles"),
            {
                {"Número", Id},
                {"IdCompra", Entero},
                {"IdUsuario", Entero},
                {"IdEmpresa", Entero},
                {"IdAsume", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal, "1"},
                {"IdEmpaque", Entero},
                {"UnidadesxEmpaque", Decimal, "1"},
                {"PrecioUnidad", DecimalFino},  // eight places: a price with VAT taken out keeps them
                {"IvaPorcentaje", Decimal},
                {"Descuento", Decimal},  // a fraction of the line's gross value
                {"ValorDescuento", Dinero},
                {"IdTipoImpuesto", Entero},
                {"IdKardex", Entero},
                {"Existencia", Decimal},
                {"SaldoProductosEmpresa", Decimal},
                {"IdBodega", Entero},
                {"Nota", Texto},
                {"Placa", Texto},
                {"Klm", Decimal},
                {"KlmCambio", Decimal},
                {"FechaVencimiento", Fecha},
                {"CentroCosto", Entero},
                {"IdPuc", Texto},  // expense account of the line, in place of the product's
                {"IdPropietario", Entero},
                {"IdTercero", Entero},
                {"Lote", Texto},
                {"TotalImpuestos", Dinero},
                {"SubTotalNeto", Dinero},
                {"SubTotalBruto", Dinero},
                {"SubTotalBaseIVA", Dinero},
                {"PorcentajeImpuestoVariable", Decimal},  // healthy-food tax rate of the line
                {"TotalImpSaludable", Dinero},
                {"ICO", Decimal},          // consumption-tax rate of the line
                {"CostoUnidad", Dinero},   // cost of one unit of the product, set by saving
                {"ValorConversión", Decimal},  // units a typed quantity stands for; empty or 0: 1
            },
            {{{"IdCompra"}}, {{"IdProducto"}}}};
}

// Supplier credit notes.
Tabla NotasCrédito() {
    return {QStringLiteral("NotasCrédito"),
            {
                {"IdNota", Id},
                {"Numeración", Texto},
                {"CódigoNota", Texto},
                {"DocumentoProveedor", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"IdProveedor", Entero},
                {"IdFactura", Entero},
                {"IdUsuario", Entero},
                {"IdElaborado", Entero},
                {"IdCierre", Entero},
                {"Fecha", Fecha, Ahora},
                {"Dirección", Texto},
                {"Ciudad", Texto},
                {"Teléfono", Texto},
                {"Contacto", Texto},
                {"FacturarIva", Sw},
                {"AplicarRetención", Sw},
                {"TipoRetención", Entero},
                {"ValorRetención", Dinero},
                {"IvaRetención", Dinero},
                {"PUC_Debito", Texto},  // account debited by the note (the supplier's)
                {"Observación", Texto},
                {"SwAnulado", Sw},
                {"SwBorrador", Sw},     // 1: created by the back office's "Nuevo" and not yet saved (borradores.h)
                {"SubTotalBruto", Dinero},  // totals of the lines, written by the header's adjustment
                {"Des_Antes_Impuestos", Dinero},
                {"ValorImpuesto", Dinero},
                {"SubTotalBaseImpuestos", Dinero},  // the base the taxes and withholdings are computed on
                {"Descuento", Dinero},              // discount taken off after the taxes, an amount
                {"IdMoneda", Entero},
                {"ValorTRM", Decimal},
            },
            {{{"IdEmpresa", "Numeración"}}, {{"IdUsuario"}}, {{"IdEmpresa", "IdResolucion", "Numeración"}},
             {{"IdEmpresa", "IdResolucion", "Numeración"}, true, "Numeración <> '*' AND Numeración <> ''"}}};
}

// The lines of either kind of note: the same columns under each note table.
// The unit price keeps eight places, as the purchase line's: a price with its
// tax taken out (100 with 19 % is 84.03361345).
Tabla DetallesNota(const QString& nombre, bool precioFino) {
    return {nombre,
            {
                {"Número", Id},
                {"IdNota", Entero},
                {"IdUsuario", Entero},
                {"IdEmpresa", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal, "1"},
                {"PrecioUnidad", precioFino ? DecimalFino : Dinero},
                {"IvaPorcentaje", Decimal},
                {"PorcentajeComisión", Decimal},
                {"Descuento", Decimal},
                {"IdKardex", Entero},
                {"Existencia", Decimal},
                {"PUC", Texto},  // the line's own account, in place of the product's
                {"Nota", Texto},
                // The electronic notes' lines: package, tax type, the line's
                // discount amount and its amounts as saved, and the line settings.
                {"IdEmpaque", Entero},
                {"UnidadesxEmpaque", Decimal, "1"},
                {"IdTipoImpuesto", Entero},
                {"ValorDescuento", Dinero},  // discount amount of the line, besides the Descuento rate
                {"TotalImpuestos", Dinero},
                {"SubTotalBruto", Dinero},
                {"SubTotalBaseIVA", Dinero},
                {"SubTotalNeto", Dinero},
                {"SubTotal", Dinero},
                {"PrecioCompra", Dinero},
                {"IdBodega", Entero},
                {"Placa", Texto},
                {"IdAsume", Entero},
                {"IdPropietario", Entero},
                {"IdTercero", Entero},
                {"CentroCosto", Entero},
                {"Lote", Texto},
                // The line's consumption-tax rate, as the invoice or purchase
                // line it returns charged it (0 for a line without one).
                {"ICO_Porcentaje", Decimal},
                // The line's healthy-food tax rate, as the purchase line it
                // returns charged it (0 or empty for a line without one; an
                // invoice line bears none, so a customer note's line neither).
                {"PorcentajeImpuestoVariable", Decimal},
            },
            {{{"IdNota"}}, {{"IdProducto"}}}};
}

// Customer notes (returns and adjustments credited to a customer).
Tabla NotasDebito() {
    return {QStringLiteral("NotasDebito"),
            {
                {"IdNota", Id},
                {"Numeración", Texto},
                {"CódigoNota", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"IdCliente", Entero},
                {"IdFactura", Entero},
                {"IdVendedor", Entero},
                {"IdUsuario", Entero},
                {"IdElaborado", Entero},
                {"IdCierre", Entero},
                {"Fecha", Fecha, Ahora},
                {"Dirección", Texto},
                {"Teléfono", Texto},
                {"FacturarIva", Sw},
                {"AplicarRetención", Sw},
                {"TipoRetención", Entero},
                {"Retención", DecimalFino},  // the invoice's rate, or the withholding the classic editor wrote
                {"ValorRetención", Dinero},
                {"IvaRetención", Dinero},
                {"SwConcepto", Entero},
                {"PUC_credito", Texto},  // account credited by the note (the customer's)
                {"SubTotalBruto", Dinero},  // totals of the lines, written by the header's adjustment
                {"ValorImpuesto", Dinero},
                {"Observación", Texto},
                {"SwAnulado", Sw},
                {"SwBorrador", Sw},     // 1: created by the back office's "Nuevo" and not yet saved (borradores.h)
                {"CódigoFactura", Texto},
                {"Des_Antes_Impuestos", Dinero},
                {"SubTotalBaseImpuestos", Dinero},  // the base the taxes and withholdings are computed on
                {"Descuento", Dinero},              // discount taken off after the taxes, an amount
                {"IdMoneda", Entero},
                {"ValorTRM", Decimal},  // the number of the invoice the note corrects, as typed
                // The editor the note is made in: 1 the electronic note, 0 the
                // plain one; NULL opens in the electronic one.
                {"SwElectrónica", Entero, SinDefecto},
            },
            {{{"IdEmpresa", "Numeración"}}, {{"IdUsuario"}}, {{"IdFactura"}},
             {{"IdEmpresa", "IdResolucion", "Numeración"}},
             {{"IdEmpresa", "IdResolucion", "Numeración"}, true, "Numeración <> '*' AND Numeración <> ''"}}};
}

// Payment vouchers and their lines (what each payment settles).
Tabla Egresos() {
    return {QStringLiteral("Egresos"),
            {
                {"IdPago", Id},
                {"CódigoPago", Texto},
                {"CódigoEgreso", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"IdProveedor", Entero},
                {"IdCuenta", Entero},  // the cash or bank account paid from
                {"IdMovimiento", Entero},
                {"Saldo", Dinero},
                {"IdUsuario", Entero},
                {"IdAutorizado", Entero},
                {"IdElaborado", Entero},
                {"IdCierre", Entero},
                {"IdProgramacion", Entero},
                {"IdClasificacion", Entero},
                {"FechaPago", Fecha, Ahora},
                {"FechaConciliación", Fecha},
                {"Teléfonos", Texto},
                {"SWFormaPago", Entero},
                {"NúmeroPago", Texto},
                {"Recibio", Texto},
                {"CódigoRecibo", Texto},
                {"AfectarMovimiento", Sw},
                {"Observación", Texto},
                {"SwAnulado", Sw},
                {"SwBorrador", Sw},     // 1: created by the back office's "Nuevo" and not yet saved (borradores.h)
            },
            {{{"IdEmpresa", "CódigoPago"}}, {{"IdUsuario"}},
             {{"IdEmpresa", "IdResolucion", "CódigoPago"}}, {{"IdEmpresa", "IdResolucion", "FechaPago", "CódigoPago"}},
             {{"IdEmpresa", "IdResolucion", "CódigoPago"}, true, "CódigoPago <> '*' AND CódigoPago <> ''"}}};
}

Tabla EgresosDetalles() {
    return {QStringLiteral("EgresosDetalles"),
            {
                {"Número", Id},
                {"IdPago", Entero},
                {"Concepto", Texto},
                {"IdFactura", Entero},
                {"Debe", Dinero},
                {"Valor", Dinero},      // the amount the line settles
                {"Retención", Dinero},  // withheld from it
                {"Descuento", Dinero},  // discount obtained on it
                {"PUC", Texto},
                {"IdProveedor", Entero},
                {"SWTipoPago", Entero},
                {"SWNotaDébito", Sw},
                {"SwNotaCredito", Sw},
                {"IdGasto", Entero},
                {"IdPagoNómina", Entero},
                {"Placa", Texto},
                {"IdPropietario", Entero},
            },
            // By document paid: what a purchase or a note has been paid is read
            // by every debts list.
            {{{"IdPago"}}, {{"IdFactura"}}}};
}

Tabla EgresosDetallesReferencia() {
    return {QStringLiteral("EgresosDetallesReferencia"),
            {
                {"Id", Id},
                {"IdEgresoDetalle", Entero},
                {"IdEgreso", Entero},
                {"IdNómina", Entero},
                {"Valor", Dinero},
            },
            {{{"IdEgreso"}}}};
}

// Cash receipts and their lines.
Tabla RecibosCaja() {
    return {QStringLiteral("RecibosCaja"),
            {
                {"IdPago", Id},
                {"CódigoPago", Texto},
                {"CódigoRecibo", Texto},
                {"IdEmpresa", Entero},
                {"IdResolucion", Entero},
                {"IdCliente", Entero},
                {"IdCuenta", Entero},  // the cash or bank account paid into
                {"IdMovimiento", Entero},
                {"Saldo", Dinero},
                {"IdRecibe", Entero},
                {"IdUsuario", Entero},
                {"IdUsuarioConcilia", Entero},
                {"IdCierre", Entero},
                {"IdProgramacion", Entero},
                {"IdClasificacion", Entero},
                {"FechaPago", Fecha, Ahora},
                {"FechaConciliación", Fecha},
                {"Teléfonos", Texto},
                {"SWFormaPago", Entero},
                {"IdFormaPago", Entero},
                {"NúmeroPago", Texto},
                {"ValorTRM", Decimal},
                {"AfectarMovimiento", Sw},
                {"Observación", Texto},
                {"SwAnulado", Sw},
                {"SwBorrador", Sw},     // 1: created by the back office's "Nuevo" and not yet saved (borradores.h)
                // 1: the till collected with it what sales already closed
                // owed ("Pago de clientes"). A receipt is a sale's own money
                // (its payment, a deposit, the delivery's hand-in) when it
                // belongs to the sale's cash day and is not such a collection;
                // any other (the back office's, another day's) collects a debt.
                // NULL, read as 0, where no writer sets it: a receipt written
                // before the column existed is told by the upgrade
                // (actualizaciones_deudas.h).
                {"SwCobro", Sw, SinDefecto},
            },
            // A code in the company and resolution is found through the
            // unique index (or the one led by the code), the company's and
            // resolution's codes through the one with the date: a plain index
            // on the unique one's columns would serve no query and cost every
            // receipt's numbering one more entry.
            {{{"CódigoPago", "IdEmpresa"}}, {{"CódigoRecibo", "IdEmpresa"}}, {{"IdUsuario"}}, {{"IdCierre"}},
             {{"IdEmpresa", "IdResolucion", "FechaPago", "CódigoPago"}},
             {{"IdEmpresa", "IdResolucion", "CódigoPago"}, true, "CódigoPago <> '*' AND CódigoPago <> ''"}}};
}

Tabla Reciboscajadetalle() {
    return {QStringLiteral("Reciboscajadetalle"),
            {
                {"Número", Id},
                {"IdPago", Entero},
                {"IdFactura", Entero},
                {"Concepto", Texto},
                {"Debe", Dinero},
                {"Valor", Dinero},      // the amount the line settles
                {"Retención", Dinero},  // withheld by the customer
                {"Descuento", Dinero},  // discount granted
                {"RetIva", Dinero},
                {"OtrasRetención", Dinero},
                {"PUC", Texto},
                {"SWNotaDébito", Sw},
                {"SWTipoPago", Entero},
                {"IdTercero", Entero},
                {"Placa", Texto},
                {"IdPropietario", Entero},
                {"CódigoCartera", Texto},
                {"AbonoCapital", Dinero},
                {"Intereses", Dinero},
                {"InteresesMora", Dinero},
                {"SwNotaProveedor", Sw},  // with SWNotaDébito 1: the line applies a supplier note, not a customer's
                // The account the line's money went into when it is not the
                // receipt's (an account paid part in cash, part by card);
                // empty: the receipt's IdCuenta.
                {"IdCuenta", Entero},
            },
            {{{"IdPago"}}, {{"IdFactura"}}}};
}

// Withholdings of a document, one row per concept.
Tabla RetencionesDocumentos() {
    return {QStringLiteral("RetencionesDocumentos"),
            {
                {"Id", Id},
                {"IdCompra", Entero},
                {"IdFactura", Entero},
                {"IdNotaC", Entero},
                {"IdNotaP", Entero},
                {"IdUsuario", Entero},
                {"IdConcepto", Entero},
                {"BaseCobro", Dinero},
                {"Porcentaje", DecimalFino},
                {"BaseCalculoImpuesto", Dinero},
                {"ValorRetencion", Dinero},
            },
            {{{"IdCompra"}}, {{"IdNotaP"}}, {{"IdNotaC"}}, {{"IdFactura"}}}};
}

// Withholding concepts. Concept 9 is the withholding on VAT. IdPuc is the
// account its withheld value is posted to (empty: the company's account).
Tabla Retenciones_FE() {
    return {QStringLiteral("Retenciones_FE"),
            {
                {"IdRetencion", Clave},
                {"Retencion", Texto},
                {"Porcentaje", DecimalFino},  // a fraction: 0.025, 0.00966
                {"BaseCobro", Dinero},    // the smallest base that is withheld
                {"IdClasificacion", Entero},
                {"IdPuc", Texto},
            }};
}

// Withholding rates offered to customers.
Tabla ConfTablaRetenciones() {
    return {QStringLiteral("ConfTablaRetenciones"),
            {
                {"IdRetención", Clave},
                {"NombreRetención", Texto},
                {"BaseRetención", Dinero},
                {"PorcentajeRetención", DecimalFino},
            }};
}

// The chart of accounts. Id is the code, digits only; CódigoCuenta the same in
// 2-digit groups joined by "-".
Tabla PUC() {
    return {QStringLiteral("PUC"),
            {
                {"Id", Texto},
                {"IdClase", Entero},
                {"NombreCuenta", Texto},
                {"CódigoCuenta", Texto},
                {"Grupo1", Texto},
                {"Grupo2", Texto},
                {"Grupo3", Texto},
                {"Grupo4", Texto},
                {"SwRecibeMovimiento", Sw},
                {"SwTercero", Sw},
                {"SWCerrarCuenta", Sw},
                {"PUCCerrarCuenta", Texto},
                {"SwDepreciar", Sw},
                {"MesesDepreciar", Entero},
                {"PUCDepreciación", Texto},
                {"PUCDepreciaciónGasto", Texto},
                {"SWDiferir", Sw},
                {"MesesDiferir", Entero},
                {"PUCDiferir", Texto},
                {"PorcentajeIVA", Decimal},
                {"SwInventario", Sw},
                {"SW_IVA_MayorValor", Sw},
                {"SWCuentaAjuste", Sw},
                {"PUC_Inventario", Texto},
                {"IdPubIVA", Texto},
                {"PUC_Costo", Texto},
                {"PUC_DevolucionesVentas", Texto},
            },
            {{{"Id"}, true}}};
}

// The classes of the chart: 1 assets ... 9 memorandum accounts.
Tabla PUC_Clasificación() {
    return {QStringLiteral("PUC_Clasificación"),
            {
                {"Id", Clave},
                {"Clasificación", Texto},
            }};
}

Tabla ConfProductosClasificación() {
    return {QStringLiteral("ConfProductosClasificación"),
            {
                {"IdClasificación", Clave},
                {"Clasificación", Texto},
            }};
}

Tabla ConfProductosCategorías() {
    return {QStringLiteral("ConfProductosCategorías"),
            {
                {"Idcategoría", Clave},
                {"IdClasificacion", Entero},
                {"Categoría", Texto},
            }};
}

// Authorised discounts: one row per discounted line or document, keyed by the
// one key column of its kind.
Tabla FacturasDescuentos() {
    return {QStringLiteral("FacturasDescuentos"),
            {
                {"Id", Id},
                {"IdFactura", Entero},
                {"IdDetalle", Entero},
                {"IdFactura_Global", Entero},
                {"IdCompraDetalle", Entero},
                {"IdCompraGlobal", Entero},
                {"IdDetalleNotaDebito", Entero},
                {"IdNotaDebito", Entero},
                {"IdDetalleNotaCredito", Entero},
                {"IdNotaCredito", Entero},
                {"IdDetalleDespacho", Entero},
                {"IdProducto", Entero},
                {"IdUsuario", Entero},
                {"IdAutorizo", Entero},
                {"IdTipoDescuento", Entero},
                {"Observacion", Texto},
                {"ValorIniciar", Dinero},
                {"DescuentoPorc", Decimal},  // a fraction of the base
                {"ValorDescuento", Dinero},
                {"ValorFinal", Dinero},
                {"FechaInicial", FechaHora, Ahora},
            },
            {{{"IdDetalle"}}, {{"IdFactura"}}, {{"IdFactura_Global"}}, {{"IdCompraDetalle"}}}};
}

Tabla Conf_DescuentosConceptos() {
    return {QStringLiteral("Conf_DescuentosConceptos"),
            {
                {"Id", Id},
                {"Descripcion", Texto},
            }};
}

// The accounts a company posts to, by concept ("Clientes", "IvaGenerado", ...).
// A row with IdCuenta above 0 gives the ledger account of that cash or bank
// account (concept "CuentaCaja").
Tabla ConfCuentasContables() {
    return {QStringLiteral("ConfCuentasContables"),
            {
                {"Id", Id},
                {"IdEmpresa", Entero},
                {"Concepto", Texto},
                {"IdCuenta", Entero},
                {"IdPuc", Texto},
            },
            {{{"IdEmpresa", "Concepto", "IdCuenta"}, true}}};
}

// Transfers of money between two cash or bank accounts.
Tabla MovimientosEntreCuentas() {
    return {QStringLiteral("MovimientosEntreCuentas"),
            {
                {"IdMovimiento", Id},
                {"IdEmpresa", Entero},
                {"IdUsuario", Entero},
                {"Fecha", Fecha, Ahora},
                {"IdCuentaOrigen", Entero},
                {"IdCuentaDestino", Entero},
                {"Valor", Dinero},
                {"Observación", Texto},
                {"SwAnulado", Sw},
            }};
}

// A payroll of one employee for one period: what was earned, what was
// deducted and the net owed (SalarioNeto = earned - deducted).
Tabla NóminaPagos() {
    return {QStringLiteral("NóminaPagos"),
            {
                {"IdNómina", Id},
                {"IdEmpresa", Entero},
                {"IdEmpleado", Entero},
                {"IdUsuario", Entero},
                {"FechaPago", Fecha, Ahora},
                {"Sueldo", Dinero},
                {"HorasExtras", Dinero},
                {"AuxilioTransporte", Dinero},
                {"OtrosDevengados", Dinero},
                {"DeducciónSalud", Dinero},
                {"DeducciónPensión", Dinero},
                {"OtrasDeducciones", Dinero},
                {"SalarioNeto", Dinero},
                {"SWPagada", Sw},
                {"SwAnulado", Sw},
            },
            {{{"IdEmpleado"}}}};
}

// The employer's social security contributions of a period.
Tabla SeguridadSocial() {
    return {QStringLiteral("SeguridadSocial"),
            {
                {"Id", Id},
                {"IdEmpresa", Entero},
                {"IdUsuario", Entero},
                {"Fecha", Fecha, Ahora},
                {"Periodo", Texto},
                {"Salud", Dinero},
                {"Pensión", Dinero},
                {"Riesgos", Dinero},
                {"CajaCompensación", Dinero},
                {"ICBF", Dinero},
                {"SENA", Dinero},
                {"Observación", Texto},
                {"SwAnulado", Sw},
            }};
}

// The provisions for social benefits of a period.
Tabla ProvisionesNómina() {
    return {QStringLiteral("ProvisionesNómina"),
            {
                {"Id", Id},
                {"IdEmpresa", Entero},
                {"IdUsuario", Entero},
                {"Fecha", Fecha, Ahora},
                {"Cesantías", Dinero},
                {"InteresesCesantías", Dinero},
                {"Prima", Dinero},
                {"Vacaciones", Dinero},
                {"Observación", Texto},
                {"SwAnulado", Sw},
            }};
}

// The settlement of an employment contract: the benefits paid out of their
// provisions, compensation and pending salary, less deductions; NetoPagar is
// what is owed to the employee.
Tabla LiquidacionesContratos() {
    return {QStringLiteral("LiquidacionesContratos"),
            {
                {"Id", Id},
                {"IdEmpresa", Entero},
                {"IdEmpleado", Entero},
                {"IdUsuario", Entero},
                {"Fecha", Fecha, Ahora},
                {"Cesantías", Dinero},
                {"InteresesCesantías", Dinero},
                {"Prima", Dinero},
                {"Vacaciones", Dinero},
                {"Indemnización", Dinero},
                {"SalarioPendiente", Dinero},
                {"Deducciones", Dinero},
                {"NetoPagar", Dinero},
                {"SwAnulado", Sw},
            }};
}

// Sundry expenses: paid from a cash account (IdCuenta above 0) or owed.
Tabla GastosVarios() {
    return {QStringLiteral("GastosVarios"),
            {
                {"IdGasto", Id},
                {"IdEmpresa", Entero},
                {"IdProveedor", Entero},
                {"IdUsuario", Entero},
                {"IdCuenta", Entero},
                {"Fecha", Fecha, Ahora},
                {"CódigoGasto", Texto},
                {"Observación", Texto},
                {"SwAnulado", Sw},
            }};
}

Tabla GastosVariosDetalles() {
    return {QStringLiteral("GastosVariosDetalles"),
            {
                {"Número", Id},
                {"IdGasto", Entero},
                {"IdPuc", Texto},  // the expense account
                {"Concepto", Texto},
                {"Valor", Dinero},
                {"ValorIva", Dinero},
                {"ValorRetención", Dinero},
                {"IdCentroCosto", Entero},
            },
            {{{"IdGasto"}}}};
}

// Account adjustments: lines written by hand, debit and credit. TipoDocumento
// is 14 or 15 (both are posted the same way).
Tabla AjustesCuentas() {
    return {QStringLiteral("AjustesCuentas"),
            {
                {"IdAjuste", Id},
                {"IdEmpresa", Entero},
                {"TipoDocumento", Entero, "14"},
                {"IdUsuario", Entero},
                {"Fecha", Fecha, Ahora},
                {"CódigoAjuste", Texto},
                {"Observación", Texto},
                {"SwAnulado", Sw},
            }};
}

Tabla AjustesCuentasDetalles() {
    return {QStringLiteral("AjustesCuentasDetalles"),
            {
                {"Número", Id},
                {"IdAjuste", Entero},
                {"IdPuc", Texto},
                {"IdContacto", Entero},
                {"Referencia", Texto},
                {"Débito", Dinero},
                {"Crédito", Dinero},
            },
            {{{"IdAjuste"}}}};
}

// Imported goods: their value owed to the foreign supplier, and the duties,
// freight, other costs and VAT paid from a cash account to bring them in.
Tabla Importaciones() {
    return {QStringLiteral("Importaciones"),
            {
                {"IdImportación", Id},
                {"IdEmpresa", Entero},
                {"IdProveedor", Entero},
                {"IdUsuario", Entero},
                {"IdCuenta", Entero},
                {"Fecha", Fecha, Ahora},
                {"CódigoImportación", Texto},
                {"ValorMercancía", Dinero},
                {"Aranceles", Dinero},
                {"Fletes", Dinero},
                {"OtrosGastos", Dinero},
                {"IvaImportación", Dinero},
                {"ValorTRM", Decimal},
                {"Observación", Texto},
                {"SwAnulado", Sw},
            }};
}

// Stock exits other than sales: one product per row (recipe components of a
// sale line carry its NúmeroVenta).
Tabla ProductosOtrasSalidas() {
    return {QStringLiteral("ProductosOtrasSalidas"),
            {
                {"IdSalida", Id},
                {"IdEmpresa", Entero},
                {"NúmeroDocumento", Texto},
                {"NúmeroVenta", Entero},
                {"TipoMovimiento", Entero},
                {"IdProducto", Entero},
                {"Cantidad", Decimal},
                {"PrecioUnidad", Dinero},
                {"PrecioCompra", Dinero},  // unit cost
                {"Existencia", Decimal},
                {"IdKardex", Entero},
                {"IdCentroCostos", Entero},
                {"IdClienteProveedor", Entero},
                {"IdEmpleado", Entero},
                {"IdUsuario", Entero},
                {"IdCierre", Entero},
                {"Fecha", Fecha, Ahora},
                {"Descripción", Texto},
                {"Lote", Texto},
                {"FechaVencimiento", Fecha},
                {"SWPerdidas", Sw},  // 1: a loss
                {"SwConvertir", Sw},  // 1: a product converted into others
                {"SwAnulado", Sw},
                {"IdBodega", Entero},
                {"Referencia", Texto},
                {"Talla", Texto},
            },
            {{{"NúmeroVenta"}}, {{"IdUsuario"}}, {{"IdCentroCostos"}}, {{"IdProducto"}}}};
}

}  // namespace

std::vector<Tabla> TablasDocumentos() {
    return {
        FacturasResoluciones(),
        ConsecutivosDocumentos(),
        NumeraciónDocumentos(),
        Compras(),
        ComprasDetalles(),
        NotasCrédito(),
        DetallesNota(QStringLiteral("NotasCréditoDetalles"), true),
        NotasDebito(),
        DetallesNota(QStringLiteral("NotasDebitoDetalles"), true),
        Egresos(),
        EgresosDetalles(),
        EgresosDetallesReferencia(),
        RecibosCaja(),
        Reciboscajadetalle(),
        RetencionesDocumentos(),
        Retenciones_FE(),
        ConfTablaRetenciones(),
        PUC(),
        PUC_Clasificación(),
        ConfProductosClasificación(),
        ConfProductosCategorías(),
        FacturasDescuentos(),
        Conf_DescuentosConceptos(),
        ConfCuentasContables(),
        MovimientosEntreCuentas(),
        NóminaPagos(),
        SeguridadSocial(),
        ProvisionesNómina(),
        LiquidacionesContratos(),
        GastosVarios(),
        GastosVariosDetalles(),
        AjustesCuentas(),
        AjustesCuentasDetalles(),
        Importaciones(),
        ProductosOtrasSalidas(),
    };
}

std::vector<Vista> VistasDocumentos() {
    return {
        // The chart as the account lookups list it.
        {QStringLiteral("PUC_Consulta"),
         QStringLiteral("SELECT Id, CódigoCuenta AS Cuenta, NombreCuenta, SwRecibeMovimiento, IdClase FROM PUC"),
         {QStringLiteral("Cuenta")}},
    };
}

}  // namespace basedatos

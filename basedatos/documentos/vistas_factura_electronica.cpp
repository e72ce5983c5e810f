/*
 * Builds the table and view definitions from which an electronic invoice is read; nothing here
 * runs SQL, the texts are handed to the caller. The amounts start from FacturasDetallesCalculadas,
 * which the line view reads row by row and the header and withholding views read through one
 * shared subquery of totals per invoice. Two views of taxes then group Fact_Elect_Detalle, and one
 * of withholdings groups Retenciones_EL_Inf. The views that read another view stand after it in
 * the list, and they find its columns by name, so a column renamed in the first has to be renamed
 * in the others.
 */
#include "basedatos/documentos/vistas_factura_electronica.h"

namespace basedatos {

using namespace tipos;

// The columns named here are spelled out again in the SQL texts of VistasFacturaElectrónica, so a
// rename has to reach both functions. Facturas_Formas_Pagos holds two groups of columns for the
// same facts: IdFormaPago, IdMedioPago, NumeroDeReferencia, NumeroDias and Valor on one side, and
// IdFormarPago, IdMetodoPago, Referencia, Dias and ValorCuota on the other. IdFormaPago and
// IdFormarPago differ by a single letter and are separate columns; mixing them up changes which
// value wins in Fact_Elect_FormaPago.
std::vector<Tabla> TablasFacturaElectrónica() {
    // Fact_Elect_FormaPago settles the two groups column by column, not row by row. A row with
    // IdFormarPago 2, IdFormaPago 1, Dias 0 and NumeroDias 30 reads as form 2 with 30 days,
    // because zero counts as not given. A null behaves like zero, since a comparison with null is
    // not true and the CASE falls to its ELSE. ValorCuota is tested with <> 0 instead of > 0, so a
    // negative instalment is still taken over Valor.
    return {
        // Payment means of a sales invoice, written by the electronic invoice editor.
        {QStringLiteral("Facturas_Formas_Pagos"),
         {{"Id", Id},
          {"IdFactura", Entero},
          {"IdFormaPago", Entero},
          {"IdMedioPago", Entero},
          {"CodigoBanco", Texto},
          {"CodigoCanalPago", Texto},
          {"CodigoReferencia", Texto},
          {"FechaVence", Fecha},
          {"NombreBanco", Texto},
          {"NumeroDeReferencia", Texto},
          {"NumeroDias", Entero},
          {"NumeroTranferencia", Texto},
          {"Valor", Dinero},
          // The instalments as the invoice editor types them.
          {"Cuota", Entero},
          {"IdFormarPago", Entero},
          {"IdMetodoPago", Entero},
          {"ValorCuota", Dinero},
          {"Dias", Entero},
          {"IdBanco", Entero},
          {"Referencia", Texto},
          {"Observación", Texto}},
         {{{"IdFactura"}}}},
        // Tax types a line can carry (VAT rates, consumption tax), with their rate as a fraction.
        {QStringLiteral("Conf_ImpuestoDetalles"),
         {{"Id", Id}, {"Nombre", Texto}, {"NombreCompleto", Texto}, {"Porcentaje", Decimal}, {"Codigo", Texto}}},
        // Payment forms (cash, credit) and payment means (cash, card, transfer) of an instalment.
        {QStringLiteral("Conf_FormasPago"), {{"Id", Clave}, {"FormaPago", Texto}, {"Codigo", Texto}}},
        {QStringLiteral("Conf_MediosPago"), {{"Id", Clave}, {"Medio", Texto}, {"Codigo", Texto}}},
        // Options of the system by number (1100: customers who refuse notifications
        // are sent as customer 2 when its Valor is 1).
        {QStringLiteral("OpcionesDelSistema"), {{"IdConfiguración", Clave}, {"Descripcion", Texto}, {"Valor", Texto}}},
    };
}

// A line of Base 10000 and ValorIva 1900 at IvaPorcentaje 0.19 reads as code '01', rate 19, tax
// 1900 and precioTotal 11900; any ValorICO above zero selects '04' and ICO_Porcentaje instead. An
// untaxed line also carries '01', and IdTipoImpuesto 0 is what keeps it out of the tax views. The
// join to FacturasDetallesCalculadas is an inner one, so a line without calculated amounts does
// not appear. The join to Productos is a left one, so a line whose product is missing stays, with
// an empty description and the unit '94'.
std::vector<Vista> VistasFacturaElectrónica() {
    // One line with its amounts and its tax as the records take them: the tax
    // code "01" (VAT) or "04" (consumption tax), its rate in percent.
    const QString detalle = QStringLiteral(
        "SELECT d.Número, d.IdFactura, "
        "CASE WHEN x.ValorIva + x.ValorICO > 0 THEN 1 ELSE 0 END AS IdTipoImpuesto, "
        "d.UnidadesxEmpaque AS CantEmpaque, d.Cantidad AS CantReal, d.Cantidad AS CantRealUniMedid, "
        "d.Cantidad AS CantUnidades, '' AS Cod_Fabircante, '' AS Cod_Ident_Pais, p.CódigoProducto, "
        "'' AS Cod_Tip_Precio, COALESCE(p.NombreProducto, '') AS Descripcion, "
        "COALESCE(p.Descripción, '') AS DescripcionTecnica, '999' AS EstandarCodigo, '999' AS EstandarCodigoId, "
        "'' AS estandarCodigoIdentificador, p.CódigoProducto AS estandarCodigoProducto, '' AS estandarOrganizacion, "
        "'' AS estandarSubcodigoProducto, '' AS mandatorioNumeroIdentificacion, "
        "'' AS mandatorioNumeroIdentificacionDV, '' AS mandatorioTipoIdentificacion, COALESCE(p.Marca, '') AS marca, "
        "'' AS modelo, '0' AS muestraGratis, '' AS NombreFabricante, COALESCE(d.Nota, '') AS Nota, "
        "'' AS precioReferencia, x.Base + x.ValorICO + x.ValorIva AS precioTotal, x.Base AS precioTotalSinImpuestos, "
        "d.PrecioUnidad AS PrecioVentaUnitario, 0 AS secuencia, '' AS Seriales, '' AS subCodigoFabricante, "
        "'' AS subcodigoProducto, '' AS tipoAIU, COALESCE(NULLIF(p.UnidadMedida, ''), '94') AS unidadMedida, "
        "'' AS informacionAdicional, '' AS Ext_1, '' AS Ext_2, '' AS Ext_3, '' AS Ext_Valor, "
        "x.Base AS SubTotalParaImpuestos, CASE WHEN x.ValorICO > 0 THEN '04' ELSE '01' END AS CodigoImpuesto, "
        "CASE WHEN x.ValorICO > 0 THEN d.ICO_Porcentaje * 100 ELSE d.IvaPorcentaje * 100 END AS IvaPorcentaje, "
        "'' AS unidadMedidaImpuestos, '94' AS unidadMedidaTributo, x.ValorIva + x.ValorICO AS ValorIva, "
        "'' AS valorTributoUnidad "
        "FROM FacturasDetalles d JOIN FacturasDetallesCalculadas x ON x.Número = d.Número "
        "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto WHERE d.IdFactura > 0");
    // These are the names of the SELECT above in the same order, from Número to
    // valorTributoUnidad. A column added, moved or renamed in one has to change in the other at
    // the same place, odd spellings such as Cod_Fabircante included. IdTipoImpuesto,
    // SubTotalParaImpuestos, CodigoImpuesto, IvaPorcentaje and ValorIva carry more weight than the
    // rest: Fact_Elect_Impuestos and Fact_Elect_TotalImpuesto filter, group and sum by them, so
    // renaming one here breaks those views as well.
    const QStringList columnasDetalle{
        "Número", "IdFactura", "IdTipoImpuesto", "CantEmpaque", "CantReal", "CantRealUniMedid", "CantUnidades",
        "Cod_Fabircante", "Cod_Ident_Pais", "CódigoProducto", "Cod_Tip_Precio", "Descripcion", "DescripcionTecnica",
        "EstandarCodigo", "EstandarCodigoId", "estandarCodigoIdentificador", "estandarCodigoProducto",
        "estandarOrganizacion", "estandarSubcodigoProducto", "mandatorioNumeroIdentificacion",
        "mandatorioNumeroIdentificacionDV", "mandatorioTipoIdentificacion", "marca", "modelo", "muestraGratis",
        "NombreFabricante", "Nota", "precioReferencia", "precioTotal", "precioTotalSinImpuestos",
        "PrecioVentaUnitario", "secuencia", "Seriales", "subCodigoFabricante", "subcodigoProducto", "tipoAIU",
        "unidadMedida", "informacionAdicional", "Ext_1", "Ext_2", "Ext_3", "Ext_Valor", "SubTotalParaImpuestos",
        "CodigoImpuesto", "IvaPorcentaje", "unidadMedidaImpuestos", "unidadMedidaTributo", "ValorIva",
        "valorTributoUnidad"};
    // Totals of an invoice from its lines.
    const QString totales = QStringLiteral(
        "(SELECT x.IdFactura, SUM(x.Bruto) AS Bruto, SUM(x.ValorDescuento) AS Descuento, SUM(x.Base) AS Base, "
        "SUM(x.ValorICO + x.ValorIva) AS Impuestos, COUNT(*) AS Lineas FROM FacturasDetallesCalculadas x "
        "GROUP BY x.IdFactura) t");
    // Gives one row per contact, with no filter on the kind of contact, so a reader has to select
    // by IdCliente. Only the city and the street address come from Contactos, and the city fills
    // both Ciudad and municipio. COALESCE turns a missing city or address into an empty text, and
    // the columns with no source are empty texts too, so apart from IdCliente no column is ever
    // null. Language 'es', country 'CO' and offset '-05:00' are constants: they are the same for a
    // contact whose city lies elsewhere.
    const QString dirección = QStringLiteral(
        "SELECT c.IdContacto AS IdCliente, '' AS Acuidadode, '' AS AlaAtencionde, '' AS Bloque, '' AS buzon, "
        "'' AS Calle, '' AS CalleAdicional, COALESCE(c.Ciudad, '') AS Ciudad, '' AS codigoDepartamento, "
        "'-05:00' AS correccionHusoHorario, '' AS departamento, '' AS departamentoOrg, "
        "COALESCE(c.Dirección, '') AS Direccion, '' AS distrito, '' AS habitacion, 'es' AS Lenguaje, "
        "COALESCE(c.Ciudad, '') AS municipio, '' AS nombreEdificio, '' AS numeroEdificio, '' AS numeroParcela, "
        "'CO' AS Pais, '' AS piso, '' AS region, '' AS SubDivision, '' AS ubicacion, '' AS zonaPostal "
        "FROM Contactos c");
    // One text serves the two views that differ only in the spelling of their name, so a change to
    // it reaches both. Productos_FE does not use it: it joins ProductosEmpaques itself with a left
    // join, so that a product without a package, or whose package row is gone, is still listed
    // with an empty NombreEmpaque and 1 unit. Its COALESCE replaces only a null there; a stored
    // zero passes through unchanged.
    const QString empaques =
        QStringLiteral("SELECT Id, NombreEmpaque, UnidadesxEmpaque FROM ProductosEmpaques");
    // In Fact_Elect, code 'FE123' under prefix 'FE' gives Codigo '123'; a code that does not start
    // with the prefix stays whole. NetoFactura is base plus taxes, less both discounts, plus tip:
    // 10000 + 1900 - 500 - 0 + 1000 = 12400. The left join to the totals keeps an invoice without
    // lines, with zero amounts. Fact_Elect_Impuestos merges lines of equal code and rate: bases
    // 10000 and 5000 at 19 give one row of base 15000 and tax 2850. Withheld amounts are the
    // stored ValorRetencion rounded to cents, not recomputed from base and rate.
    return {
        // The products an electronic invoice line takes, with their package.
        {QStringLiteral("Productos_FE"),
         QStringLiteral("SELECT p.IdProducto, p.CódigoProducto, p.NombreProducto, p.PrecioVenta, p.IvaPorcentaje, "
                        "p.PorcentajeComisión, p.SWFormulaSalida, p.LlevarSaldo, p.PrecioCosto, p.IdEmpaque, "
                        "COALESCE(e.NombreEmpaque, '') AS NombreEmpaque, COALESCE(e.UnidadesxEmpaque, 1) AS "
                        "UnidadesxEmpaque, p.IdTipoImpuesto, p.SwExigirSerial, p.ListaVentas "
                        "FROM Productos p LEFT JOIN ProductosEmpaques e ON e.Id = p.IdEmpaque"),
         {"IdProducto", "CódigoProducto", "NombreProducto", "PrecioVenta", "IvaPorcentaje", "PorcentajeComisión",
          "SWFormulaSalida", "LlevarSaldo", "PrecioCosto", "IdEmpaque", "NombreEmpaque", "UnidadesxEmpaque",
          "IdTipoImpuesto", "SwExigirSerial", "ListaVentas"}},
        // The packages a line can be sold in (both spellings are read).
        {QStringLiteral("ProductosEmpaqueConsulta"), empaques, {"Id", "NombreEmpaque", "UnidadesxEmpaque"}},
        {QStringLiteral("ProductosEmpaquesConsulta"), empaques, {"Id", "NombreEmpaque", "UnidadesxEmpaque"}},
        // The payment forms as an invoice header looks them up.
        {QStringLiteral("ConFormaPago"), QStringLiteral("SELECT Id, FormaPago FROM Conf_FormasPago"), {"Id", "FormaPago"}},
        // The withholding rates offered to customers, as the invoice header looks them up.
        {QStringLiteral("RetencionesConsulta"),
         QStringLiteral("SELECT IdRetención, NombreRetención AS Retención, PorcentajeRetención AS Porcentaje, "
                        "BaseRetención AS Base FROM ConfTablaRetenciones"),
         {"IdRetención", "Retención", "Porcentaje", "Base"}},
        // The invoice header: Codigo is the invoice's code without the resolution's prefix, Prefijo1 the
        // resolution's prefix; SwPrefijo "0" when the service knows the invoice by
        // prefix and number; CUFE "0" while the service gave no identifier.
        {QStringLiteral("Fact_Elect"),
         QStringLiteral(
             "SELECT f.IdFactura, CASE WHEN COALESCE(r.Prefijo, '') <> '' AND SUBSTR(f.CódigoFactura, 1, "
             "LENGTH(r.Prefijo)) = r.Prefijo THEN SUBSTR(f.CódigoFactura, LENGTH(r.Prefijo) + 1) ELSE f.CódigoFactura "
             "END AS Codigo, "
             "COALESCE(r.Prefijo, '') AS Prefijo1, COALESCE(r.Prefijo, '') AS Prefijo, "
             "CASE WHEN COALESCE(r.Prefijo, '') = '' THEN 1 ELSE 0 END AS SwPrefijo, "
             "COALESCE(NULLIF(f.cufe, ''), '0') AS CUFE, f.FechaFactura AS Fecha, "
             "COALESCE(f.FechaVencimiento, f.FechaFactura) AS FechaVence, 'COP' AS Moneda, f.ValorPropina AS Propina, "
             "COALESCE(t.Descuento, 0) + f.DescuentoGlobal AS Descuento, COALESCE(t.Base, 0) AS SubTotal, "
             "COALESCE(t.Base, 0) + COALESCE(t.Impuestos, 0) - ROUND(COALESCE(f.DescuentoGlobal, 0), 2) - "
             "ROUND(COALESCE(f.Descuento, 0), 2) + ROUND(COALESCE(f.ValorPropina, 0), 2) AS NetoFactura, "
             "'2' AS CantidadDecimales, '' AS FechaFinPeriodoFacturacion, '' AS FechaInicioPeriodoFacturacion, "
             "'' AS FechaPagoImpuestos, 0 AS CargosAplicados, '10' AS TipoOperacion, 0 AS TotalAnticipos, "
             "COALESCE(t.Base, 0) AS totalBaseImponible, COALESCE(t.Base, 0) + COALESCE(t.Impuestos, 0) AS "
             "totalBrutoConImpuesto, 0 AS totalCargosAplicados, COALESCE(t.Lineas, 0) AS totalProductos, "
             "COALESCE(f.Observaciones, '') AS Observaciones, "
             "TRIM(COALESCE(v.Nombres, '') || ' ' || COALESCE(v.PrimerApellido, '')) AS Vendedor, "
             "COALESCE(f.IdVendedor, 0) AS IdVendedor "
             "FROM Facturas f LEFT JOIN ") +
             totales +
             QStringLiteral(" ON t.IdFactura = f.IdFactura LEFT JOIN FacturasResoluciones r ON r.Id = f.IdResolucion "
                            "LEFT JOIN Contactos v ON v.IdContacto = f.IdVendedor WHERE f.IdFactura > 0"),
         {"IdFactura", "Codigo", "Prefijo1", "Prefijo", "SwPrefijo", "CUFE", "Fecha", "FechaVence", "Moneda", "Propina",
          "Descuento", "SubTotal", "NetoFactura", "CantidadDecimales", "FechaFinPeriodoFacturacion",
          "FechaInicioPeriodoFacturacion", "FechaPagoImpuestos", "CargosAplicados", "TipoOperacion", "TotalAnticipos",
          "totalBaseImponible", "totalBrutoConImpuesto", "totalCargosAplicados", "totalProductos", "Observaciones",
          "Vendedor", "IdVendedor"}},
        {QStringLiteral("Fact_Elect_Detalle"), detalle, columnasDetalle},
        // Discounts of an invoice (IdFactura_Global) or of one line (IdDetalle).
        {QStringLiteral("Fact_Elect_Detalle_Descuento"),
         QStringLiteral("SELECT Id, IdFactura_Global, IdDetalle, '00' AS Codigo, "
                        "COALESCE(NULLIF(Observacion, ''), 'Descuento') AS Descripcion, 'false' AS Indicador, "
                        "ValorDescuento, ValorIniciar AS ValorBase, DescuentoPorc * 100 AS Porcentaje, "
                        "'1' AS Secuencia FROM FacturasDescuentos WHERE IdFactura_Global > 0 OR IdDetalle > 0"),
         {"Id", "IdFactura_Global", "IdDetalle", "Codigo", "Descripcion", "Indicador", "ValorDescuento", "ValorBase",
          "Porcentaje", "Secuencia"}},
        {QStringLiteral("Fact_Elect_FormaPago"),
         // An instalment typed in the invoice editor gives its form, means, bank,
         // reference and days; the older columns stand where it gives none.
         QStringLiteral("SELECT p.IdFactura, p.CodigoBanco, p.CodigoCanalPago, p.CodigoReferencia, p.FechaVence, "
                        "CASE WHEN p.IdMetodoPago > 0 THEN p.IdMetodoPago ELSE p.IdMedioPago END AS IdMedioPago, "
                        "CASE WHEN p.IdFormarPago > 0 THEN p.IdFormarPago ELSE p.IdFormaPago END AS IdFormaPago, "
                        "COALESCE(b.NombreBanco, p.NombreBanco) AS NombreBanco, "
                        "CASE WHEN COALESCE(p.Referencia, '') <> '' THEN p.Referencia ELSE p.NumeroDeReferencia END "
                        "AS NumeroDeReferencia, CASE WHEN p.Dias > 0 THEN p.Dias ELSE p.NumeroDias END AS NumeroDias, "
                        "p.NumeroTranferencia, p.Id, CASE WHEN p.ValorCuota <> 0 THEN p.ValorCuota ELSE p.Valor END "
                        "AS Valor FROM Facturas_Formas_Pagos p LEFT JOIN LST_Bancos b ON b.Id = p.IdBanco"),
         {"IdFactura", "CodigoBanco", "CodigoCanalPago", "CodigoReferencia", "FechaVence", "IdMedioPago", "IdFormaPago",
          "NombreBanco", "NumeroDeReferencia", "NumeroDias", "NumeroTranferencia", "Id", "Valor"}},
        // Taxes of an invoice by code and rate.
        {QStringLiteral("Fact_Elect_Impuestos"),
         QStringLiteral("SELECT IdFactura, CodigoImpuesto, IvaPorcentaje AS PorcentajeImpuesto, "
                        "SUM(SubTotalParaImpuestos) AS BaseImpuesto, '' AS UnidadMedida, '' AS UnidadMedidaTributo, "
                        "SUM(ValorIva) AS TotalImpuestos, 0 AS ValorTributoUnidad FROM Fact_Elect_Detalle "
                        "WHERE IdTipoImpuesto > 0 GROUP BY IdFactura, CodigoImpuesto, IvaPorcentaje"),
         {"IdFactura", "CodigoImpuesto", "PorcentajeImpuesto", "BaseImpuesto", "UnidadMedida", "UnidadMedidaTributo",
          "TotalImpuestos", "ValorTributoUnidad"}},
        {QStringLiteral("Fact_Elect_TotalImpuesto"),
         QStringLiteral("SELECT IdFactura, CodigoImpuesto, SUM(ValorIva) AS TotalImpuestos FROM Fact_Elect_Detalle "
                        "WHERE IdTipoImpuesto > 0 GROUP BY IdFactura, CodigoImpuesto"),
         {"IdFactura", "CodigoImpuesto", "TotalImpuestos"}},
        // Withholdings of a sales invoice: "05" VAT withheld (concept 9), "06"
        // income. The base is what the row withholds on, as the invoice's lines
        // give it: its taxes for concept 9, its sub-total for any other.
        {QStringLiteral("Retenciones_EL_Inf"),
         QStringLiteral("SELECT r.IdFactura, CASE WHEN r.IdConcepto = 9 THEN COALESCE(t.Impuestos, 0) ELSE "
                        "COALESCE(t.Base, 0) END AS BaseImpuesto, CASE WHEN r.IdConcepto = 9 THEN '05' ELSE '06' END "
                        "AS CodigoImpuesto, r.Porcentaje * 100 AS PorcentajeImpuesto, '' AS UnidadMedida, "
                        "'' AS UnidadMedidaTributo, ROUND(r.ValorRetencion, 2) AS TotalImpuestos, 0 AS ValorTributoUnidad, "
                        "r.Id FROM RetencionesDocumentos r LEFT JOIN ") +
             totales + QStringLiteral(" ON t.IdFactura = r.IdFactura WHERE r.IdFactura > 0"),
         {"IdFactura", "BaseImpuesto", "CodigoImpuesto", "PorcentajeImpuesto", "UnidadMedida", "UnidadMedidaTributo",
          "TotalImpuestos", "ValorTributoUnidad", "Id"}},
        {QStringLiteral("Fact_Elect_RetencionesTotales"),
         QStringLiteral("SELECT IdFactura, CodigoImpuesto, SUM(TotalImpuestos) AS TotalImpuestos FROM Retenciones_EL_Inf "
                        "GROUP BY IdFactura, CodigoImpuesto"),
         {"IdFactura", "CodigoImpuesto", "TotalImpuestos"}},
        {QStringLiteral("Fact_elect_DireccionCliente"), dirección,
         {"IdCliente", "Acuidadode", "AlaAtencionde", "Bloque", "buzon", "Calle", "CalleAdicional", "Ciudad",
          "codigoDepartamento", "correccionHusoHorario", "departamento", "departamentoOrg", "Direccion", "distrito",
          "habitacion", "Lenguaje", "municipio", "nombreEdificio", "numeroEdificio", "numeroParcela", "Pais", "piso",
          "region", "SubDivision", "ubicacion", "zonaPostal"}},
    };
}

}  // namespace basedatos

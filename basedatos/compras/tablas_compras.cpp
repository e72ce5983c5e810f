/*
 * Works out what a purchase is worth and stores it. Stored lines are valued one by one and summed,
 * the header's discounts and the withholdings are applied to those sums, and the result is either
 * returned or written back to Compras. Reading and writing share the same loader and the same
 * arithmetic, so a stored NetoPagar and a recomputed one agree as long as lines, header and rows
 * stay unchanged. Withholding rows are summed as stored, so after a change of lines they must be
 * recalculated before the totals are written. The views expose products, purchases that are not
 * void and the stock they bring in.
 */
#include "basedatos/compras/tablas_compras.h"

#include "basedatos/documentos/asientos.h"
#include "plataforma/conexion.h"

namespace basedatos {


namespace {

// A null or an empty text counts as zero, so an amount never filled in drops out of the sums
// below.
plataforma::Decimal DCompras(const plataforma::Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }

}  // namespace

std::vector<Tabla> TablasCompras() { return {}; }

// Each view lists its columns again after the SELECT, in the same order; a column added to one
// belongs in the other. In the stock view a quantity of 5 in packages of 12 gives 60 units, and a
// package size that is null, zero or negative counts as 1.
std::vector<Vista> VistasCompras() {
    return {
        // The products a purchase line can take, with what the line copies.
        {QStringLiteral("ProductosLista"),
         QStringLiteral("SELECT IdProducto, CódigoProducto, NombreProducto, PrecioCosto, IvaPorcentaje, SwExigirSerial, "
                        "IdEmpaque, IdTipoImpuesto, IdTarifaImpuesto, ImpSaludable, ICO, Activo, LlevarSaldo "
                        "FROM Productos"),
         {"IdProducto", "CódigoProducto", "NombreProducto", "PrecioCosto", "IvaPorcentaje", "SwExigirSerial", "IdEmpaque",
          "IdTipoImpuesto", "IdTarifaImpuesto", "ImpSaludable", "ICO", "Activo", "LlevarSaldo"}},
        // Purchases that count (not void).
        {QStringLiteral("ComprasConsulta"),
         QStringLiteral("SELECT IdCompra, CódigoCompra, Numeración, NúmeroFactura, IdProveedor, IdEmpresa, FechaCompra, "
                        "SubTotalBruto, Des_Antes_Impuestos, SubTotalBaseImpuestos, ValorImpuesto, ValorImpSaludable, "
                        "TotalRetenciones, DescuentoGlobal FROM Compras WHERE COALESCE(SwAnulado, 0) = 0"),
         {"IdCompra", "CódigoCompra", "Numeración", "NúmeroFactura", "IdProveedor", "IdEmpresa", "FechaCompra",
          "SubTotalBruto", "Des_Antes_Impuestos", "SubTotalBaseImpuestos", "ValorImpuesto", "ValorImpSaludable",
          "TotalRetenciones", "DescuentoGlobal"}},
        // The stock each purchase line brings in, in units of the product (the
        // quantity times the units of its package), with the cost of one unit
        // as the last save of the purchase stored it. Lines of void purchases
        // and lines without a product bring nothing.
        {QStringLiteral("ComprasEntradasInventario"),
         QStringLiteral("SELECT d.Número, d.IdCompra, d.IdProducto, c.IdEmpresa, d.IdBodega, c.FechaCompra, "
                        "d.Cantidad * (CASE WHEN COALESCE(d.UnidadesxEmpaque, 0) > 0 THEN d.UnidadesxEmpaque ELSE 1 END) "
                        "AS Unidades, d.CostoUnidad FROM ComprasDetalles d JOIN Compras c ON c.IdCompra = d.IdCompra "
                        "WHERE COALESCE(c.SwAnulado, 0) = 0 AND COALESCE(d.IdProducto, 0) > 0"),
         {"Número", "IdCompra", "IdProducto", "IdEmpresa", "IdBodega", "FechaCompra", "Unidades", "CostoUnidad"}},
    };
}

// Adds field by field: an amount added to ImportesCompra must be added here too, or purchase
// totals would leave it out.
ImportesCompra& ImportesCompra::operator+=(const ImportesCompra& o) {
    bruto += o.bruto;
    descuento += o.descuento;
    base += o.base;
    iva += o.iva;
    saludable += o.saludable;
    consumo += o.consumo;
    neto += o.neto;
    return *this;
}

// Example: 3 units at 1000 with a 0.10 discount, 50 typed and VAT at 0.19 give gross 3000,
// discount 350, base 2650, VAT 503.50 and net 3153.50. The three taxes are each taken on the base,
// none on top of another.
ImportesCompra LíneaCompra(const ValoresLíneaCompra& v, bool conIva) {
    ImportesCompra l;
    l.bruto = v.precio.Aplicar(v.cantidad, 2);
    l.descuento = (l.bruto * v.descuento).Redondear(2) + v.valorDescuento.Redondear(2);
    l.base = l.bruto - l.descuento;
    l.iva = conIva ? (l.base * v.iva).Redondear(2) : plataforma::Decimal();
    l.saludable = (l.base * v.saludable).Redondear(2);
    l.consumo = (l.base * v.consumo).Redondear(2);
    l.neto = l.base + l.iva + l.saludable + l.consumo;
    return l;
}

ImportesCompra LíneasCompra(plataforma::Conexión& c, long long idCompra, bool conIva,
                            std::vector<LíneaCompraGuardada>* porLínea) {
    ImportesCompra total;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT Número, IdProducto, Cantidad, PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, "
                       "PorcentajeImpuestoVariable, ICO, UnidadesxEmpaque, IdPuc FROM ComprasDetalles WHERE IdCompra = ? "
                       "ORDER BY Número"),
        {idCompra});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const ImportesCompra l = LíneaCompra({DCompras(r.Campo(2)), plataforma::DecimalFino::DesdeValor(r.Campo(3)), DCompras(r.Campo(4)), DCompras(r.Campo(5)), DCompras(r.Campo(6)),
                                              DCompras(r.Campo(7)), DCompras(r.Campo(8))},
                                             conIva);
        total += l;
        if (porLínea) {
            LíneaCompraGuardada g;
            g.número = r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
            g.producto = r.Campo(1).EsNulo() || r.Campo(1).EsVacío() ? 0 : r.Campo(1).Entero();
            g.cantidad = DCompras(r.Campo(2));
            g.unidades = DCompras(r.Campo(9));
            g.cuenta = r.Campo(10).EsNulo() ? QString() : r.Campo(10).TextoInvariante().trimmed();
            g.importes = l;
            porLínea->push_back(g);
        }
    }
    return total;
}

plataforma::Decimal ValorRetenciónÚnica(const RetenciónÚnicaCompra& r, const EncabezadoCompra& h, const ImportesCompra& l) {
    // The threshold is compared with the gross even when the rate is taken on the sub-total, and a
    // gross equal to it withholds nothing.
    if (!r.aplica || l.bruto <= r.umbral) return plataforma::Decimal();
    const plataforma::Decimal sobre = r.sobreSubTotal ? l.base : l.bruto;
    // With a base of 1000, a header rate of 0.10 that lowers the VAT and a withholding rate of
    // 0.025, this leaves 900 and withholds 22.50. The fixed and global discounts do not reduce it.
    const plataforma::Decimal base = h.descuentoAntesIva ? sobre - h.tasaDescuento * sobre : sobre;
    return r.tasa.Aplicar(base, 2);
}

// Pure arithmetic, with no database access. Example: gross and base 1000, VAT 190 and a header
// rate of 0.10 that lowers the VAT give a discount of 100, VAT of 171 and a total of 1071; a
// withholding of 22.50 leaves 1048.50 to pay.
TotalesCompra TotalizarCompra(const EncabezadoCompra& h, const ImportesCompra& l, plataforma::Decimal retencionesFilas,
                              plataforma::Decimal retenciónÚnica) {
    TotalesCompra t;
    t.líneas = l;
    if (h.tasaDescuento > plataforma::Decimal()) {
        // The rate applies to the gross, not to the base left after line discounts.
        t.descuentoTasa = (h.tasaDescuento * l.bruto).Redondear(2);
        if (h.descuentoAntesIva) t.ivaDescontado = (h.tasaDescuento * l.iva).Redondear(2);
    }
    // `t.líneas.iva` keeps the lines' full VAT; this one, already lowered, is what enters the
    // total and the header.
    t.iva = l.iva - t.ivaDescontado;
    t.descuentos = t.descuentoTasa + h.valorDescuento.Redondear(2) + h.descuentoGlobal.Redondear(2);
    t.total = l.base - t.descuentos + t.iva + l.saludable + l.consumo;
    t.retencionesFilas = retencionesFilas.Redondear(2);
    t.retenciónÚnica = retenciónÚnica.Redondear(2);
    t.reteIva = h.reteIva.Redondear(2);
    t.retenciones = t.retencionesFilas + t.retenciónÚnica + t.reteIva;
    t.neto = t.total - t.retenciones;
    return t;
}

namespace {

// `r` holds the rule for computing the single withholding, while `retenciónGuardada` is the amount
// stored for it; each caller picks one of the two. `filas` is the sum of the concept rows.
struct CompraGuardada {
    EncabezadoCompra h;
    RetenciónÚnicaCompra r;
    plataforma::Decimal retenciónGuardada;
    ImportesCompra líneas;
    plataforma::Decimal filas;
};

CompraGuardada LeerCompraGuardada(plataforma::Conexión& c, long long id) {
    CompraGuardada g;
    plataforma::Registros h = c.Consultar(
        QStringLiteral("SELECT FacturarIVA, Descuento, FacturarIvaDescuento, ValorDescuento, DescuentoGlobal, ReteIva, "
                       "AplicaRetención, Retención, BaseRetención, ValorRetención FROM Compras WHERE IdCompra = ?"),
        {id});
    if (!h.Fin()) {
        // Only a stored 1 turns a switch on; null, empty or another number leaves it off.
        auto sw = [&](int i) { return !h.Campo(i).EsNulo() && !h.Campo(i).EsVacío() && h.Campo(i).Entero() == 1; };
        g.h.conIva = sw(0);
        g.h.tasaDescuento = DCompras(h.Campo(1));
        g.h.descuentoAntesIva = sw(2);
        g.h.valorDescuento = DCompras(h.Campo(3));
        g.h.descuentoGlobal = DCompras(h.Campo(4));
        g.h.reteIva = DCompras(h.Campo(5));
        g.r.aplica = sw(6);
        g.r.tasa = plataforma::DecimalFino::DesdeValor(h.Campo(7));
        g.r.umbral = DCompras(h.Campo(8));
        g.retenciónGuardada = DCompras(h.Campo(9));
    }
    // Comes after the header is read because `conIva` decides whether the lines carry VAT. For a
    // missing purchase it is still false.
    g.líneas = LíneasCompra(c, id, g.h.conIva);
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT COALESCE(SUM(ValorRetencion), 0) FROM RetencionesDocumentos WHERE IdCompra = ?"), {id});
    g.filas = r.Fin() ? plataforma::Decimal() : DCompras(r.Campo(0));
    return g;
}

}  // namespace

EncabezadoCompra EncabezadoCompraGuardado(plataforma::Conexión& c, long long id) { return LeerCompraGuardada(c, id).h; }

TotalesCompra TotalesDeCompra(plataforma::Conexión& c, long long id) {
    const CompraGuardada g = LeerCompraGuardada(c, id);
    return TotalizarCompra(g.h, g.líneas, g.filas, g.retenciónGuardada);
}

// The header read here does not say whether the rate falls on the sub-total, so the caller states
// it.
RetenciónÚnicaCompra RetenciónÚnicaGuardada(plataforma::Conexión& c, long long id, bool sobreSubTotal) {
    RetenciónÚnicaCompra r = LeerCompraGuardada(c, id).r;
    r.sobreSubTotal = sobreSubTotal;
    return r;
}

TotalesCompra GrabarTotalesCompra(plataforma::Conexión& c, long long id, const RetenciónÚnicaCompra& retención) {
    const CompraGuardada g = LeerCompraGuardada(c, id);
    // Computes the single withholding afresh from `retención`, ignoring the stored amount. Once
    // written to ValorRetención, it is what TotalesDeCompra reads back.
    const TotalesCompra t = TotalizarCompra(g.h, g.líneas, g.filas, ValorRetenciónÚnica(retención, g.h, g.líneas));
    c.Ejecutar(QStringLiteral("UPDATE Compras SET SubTotalBruto = ?, Des_Antes_Impuestos = ?, SubTotalBaseImpuestos = ?, "
                              "ValorImpuesto = ?, ValorImpSaludable = ?, TotalRetenciones = ?, ValorRetención = ?, "
                              "NetoPagar = ? WHERE IdCompra = ?"),
               {t.líneas.bruto, t.líneas.descuento, t.líneas.base, t.iva, t.líneas.saludable, t.retencionesFilas,
                t.retenciónÚnica, t.neto, id});
    return t;
}

void RecalcularRetencionesCompra(plataforma::Conexión& c, long long id, plataforma::Decimal base,
                                 plataforma::Decimal impuesto, bool confirmar) {
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT Id, IdConcepto, BaseCobro, Porcentaje FROM RetencionesDocumentos WHERE IdCompra = ?"), {id});
    std::vector<std::pair<long long, std::pair<plataforma::Decimal, plataforma::Decimal>>> filas;
    for (; !r.Fin(); r.MoverSiguiente()) {
        // Concept 9 changes only the amount the rate is applied to; its threshold is still
        // compared with `base`. With base 1000000, tax 190000 and a rate of 0.15, a concept 9 row
        // whose threshold is met withholds 28500. A row below its threshold is still updated, with
        // zero, which clears an earlier value.
        const bool sobreImpuesto = !r.Campo(1).EsNulo() && !r.Campo(1).EsVacío() && r.Campo(1).Entero() == 9;
        const plataforma::Decimal sobre = sobreImpuesto ? impuesto : base;
        const plataforma::Decimal valor = base >= DCompras(r.Campo(2))
                                              ? plataforma::DecimalFino::DesdeValor(r.Campo(3)).Aplicar(sobre, 0)
                                              : plataforma::Decimal();
        filas.push_back({r.Campo(0).Entero(), {sobre, valor}});
    }
    // Every row's update in one trip.
    std::vector<plataforma::Sentencia> escrituras;
    for (const auto& [fila, v] : filas)
        escrituras.push_back(
            {QStringLiteral("UPDATE RetencionesDocumentos SET BaseCalculoImpuesto = ?, ValorRetencion = ? WHERE Id = ?"),
             {v.first, v.second, fila}});
    // With no rows nothing is sent, so no commit goes out from here and the caller's transaction
    // stays as it was.
    if (confirmar && !escrituras.empty()) {
        // Copied before pop_back destroys it; the remaining statements travel ahead of it in the
        // same call.
        const plataforma::Sentencia última = escrituras.back();
        escrituras.pop_back();
        // Nothing answered: the ones before it ran, and it goes on its own.
        if (!c.ConsultarYConfirmar(última.sql, última.valores, false, {}, {}, {}, {}, escrituras))
            c.Ejecutar(última.sql, última.valores);
        return;
    }
    if (escrituras.size() == 1) c.Ejecutar(escrituras[0].sql, escrituras[0].valores);
    else if (!escrituras.empty()) c.ConsultarEnUnViaje(escrituras);
}

void RecalcularRetencionesCompra(plataforma::Conexión& c, long long id) {
    plataforma::Registros h = c.Consultar(QStringLiteral("SELECT FacturarIVA FROM Compras WHERE IdCompra = ?"), {id});
    const bool conIva = !h.Fin() && !h.Campo(0).EsNulo() && !h.Campo(0).EsVacío() && h.Campo(0).Entero() == 1;
    const ImportesCompra l = LíneasCompra(c, id, conIva);
    // Passes the lines' sums, before the header's discounts touch base or VAT.
    RecalcularRetencionesCompra(c, id, l.base, l.iva);
}

QString CuentaProveedorCompra(plataforma::Conexión& c, long long id) {
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Puc_Credito, IdEmpresa FROM Compras WHERE IdCompra = ?"), {id});
    if (r.Fin()) return QString();
    const QString propia = r.Campo(0).EsNulo() ? QString() : r.Campo(0).TextoInvariante().trimmed();
    // Tested before CuentaVálida, so this text is never treated as an account. A missing purchase
    // has already answered an empty string, and an own account that fails validation falls through
    // to the company's.
    if (propia.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) return QStringLiteral("220501");
    const QString válida = CuentaVálida(propia);
    if (!válida.isEmpty()) return válida;
    return CuentasEmpresa(c, r.Campo(1).EsNulo() ? 0 : r.Campo(1).Entero()).Cuenta(QStringLiteral("Proveedores"));
}

}  // namespace basedatos

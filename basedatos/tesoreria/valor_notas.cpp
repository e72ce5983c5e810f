/*
 * Works out what a customer or supplier note is worth, and finds the price and rates for a line of
 * one. The functions ending in Sql return text to place in a larger query, where n is the alias of
 * the note's header row. They start from one rounded line base, apply each tax to it, and combine
 * the results into the net. The two price functions run queries: one reads a line of the invoice
 * or purchase, the other takes the product's rates and a price from the caller.
 */
#include "basedatos/tesoreria/valor_notas.h"

namespace basedatos {

namespace {

QString TablaLíneasNota(ClaseNota clase) {
    return clase == ClaseNota::Proveedor ? QStringLiteral("NotasCréditoDetalles") : QStringLiteral("NotasDebitoDetalles");
}

// A line's base (alias l), rounded as the posting rounds it.
QString BaseLíneaNota() {
    // Descuento is a fraction of the gross and ValorDescuento an amount for the whole line. Three
    // units at 1000 with Descuento 0.1 and ValorDescuento 200 give 3000 - 300 - 200 = 2500. Each
    // term is rounded before it is subtracted, so the order of rounding is part of the result.
    const QString bruto = QStringLiteral("ROUND(l.PrecioUnidad * l.Cantidad, 2)");
    return QStringLiteral("(%1 - ROUND(%1 * COALESCE(l.Descuento, 0), 2) - ROUND(COALESCE(l.ValorDescuento, 0), 2))").arg(bruto);
}

}  // namespace

QString BaseNotaSql(ClaseNota clase, const QString& n) {
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 l WHERE l.IdNota = %3.IdNota)")
        .arg(BaseLíneaNota(), TablaLíneasNota(clase), n);
}

// A customer note's line bears the consumption tax or VAT, never both, as the
// invoice line it returns; a supplier note's line bears both, as the purchase
// line (its consumption tax whether or not the note charges VAT).
QString IvaNotaSql(ClaseNota clase, const QString& n) {
    const QString iva = QStringLiteral("ROUND(%1 * COALESCE(l.IvaPorcentaje, 0), 2)").arg(BaseLíneaNota());
    const QString línea = clase == ClaseNota::Cliente
                              ? QStringLiteral("CASE WHEN COALESCE(l.ICO_Porcentaje, 0) > 0 THEN 0 ELSE %1 END").arg(iva)
                              : iva;
    // The tax is rounded line by line and then summed, which can differ by cents from taxing the
    // total base. A FacturarIva that is NULL falls to the ELSE and gives 0.
    return QStringLiteral("(CASE WHEN %3.FacturarIva = 1 THEN (SELECT COALESCE(SUM(%1), 0) FROM %2 l WHERE l.IdNota = "
                          "%3.IdNota) ELSE 0 END)")
        .arg(línea, TablaLíneasNota(clase), n);
}

QString IcoNotaSql(ClaseNota clase, const QString& n) {
    // On a base of 2500 a rate of 0.08 gives 200. With FacturarIva 0, a supplier note still bears
    // those 200 and a customer note bears 0.
    const QString ico = QStringLiteral("ROUND(%1 * COALESCE(l.ICO_Porcentaje, 0), 2)").arg(BaseLíneaNota());
    if (clase == ClaseNota::Proveedor)
        return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 l WHERE l.IdNota = %3.IdNota)")
            .arg(ico, TablaLíneasNota(clase), n);
    return QStringLiteral("(CASE WHEN %3.FacturarIva = 1 THEN (SELECT COALESCE(SUM(CASE WHEN COALESCE(l.ICO_Porcentaje, 0) "
                          "> 0 THEN %1 ELSE 0 END), 0) FROM %2 l WHERE l.IdNota = %3.IdNota) ELSE 0 END)")
        .arg(ico, TablaLíneasNota(clase), n);
}

// Only a supplier note's line bears it, whether or not the note charges VAT.
QString SaludableNotaSql(ClaseNota clase, const QString& n) {
    if (clase == ClaseNota::Cliente) return QStringLiteral("0");
    return QStringLiteral("(SELECT COALESCE(SUM(ROUND(%1 * COALESCE(l.PorcentajeImpuestoVariable, 0), 2)), 0) FROM %2 l "
                          "WHERE l.IdNota = %3.IdNota)")
        .arg(BaseLíneaNota(), TablaLíneasNota(clase), n);
}

QString RetencionesNotaSql(ClaseNota clase, const QString& n) {
    // The key column keeps apart a supplier note and a customer note that share the same IdNota.
    // One row in RetencionesDocumentos is enough to set the header's two amounts aside, even if
    // that row is worth 0; they are never added together.
    const QString llave = clase == ClaseNota::Proveedor ? QStringLiteral("IdNotaP") : QStringLiteral("IdNotaC");
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM RetencionesDocumentos x WHERE x.%1 = %2.IdNota) THEN (SELECT "
                          "COALESCE(SUM(ROUND(COALESCE(x.ValorRetencion, 0), 2)), 0) FROM RetencionesDocumentos x WHERE "
                          "x.%1 = %2.IdNota) ELSE ROUND(COALESCE(%2.ValorRetención, 0), 2) + ROUND(COALESCE(%2.IvaRetención, "
                          "0), 2) END)")
        .arg(llave, n);
}

// The header's Descuento is an amount, unlike the Descuento of a line, which is a fraction.
QString DescuentoNotaSql(const QString& n) { return QStringLiteral("ROUND(COALESCE(%1.Descuento, 0), 2)").arg(n); }

QString NetoNotaSql(ClaseNota clase, const QString& n) {
    // A base of 2500 with VAT 475, no other tax, a discount of 100 and withholdings of 62.50 nets
    // 2812.50. The outer parentheses let a caller subtract the whole expression.
    return QStringLiteral("(%1 + %2 + %3 + %4 - %5 - %6)")
        .arg(BaseNotaSql(clase, n), IvaNotaSql(clase, n), IcoNotaSql(clase, n), SaludableNotaSql(clase, n),
             DescuentoNotaSql(n), RetencionesNotaSql(clase, n));
}

namespace {

plataforma::Decimal DPrecioNota(const plataforma::Valor& v) {
    return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal();
}

}  // namespace

std::optional<PrecioLíneaNota> PrecioNotaDeDocumento(plataforma::Conexión& c, ClaseNota clase, long long documento,
                                                     long long producto, std::optional<long long> empaque) {
    if (documento <= 0) return std::nullopt;
    const bool deCliente = clase == ClaseNota::Cliente;
    plataforma::Valores valores{documento, producto};
    QString delEmpaque;
    // Without a value the line may have any IdEmpaque; a value of 0 also matches lines where it is
    // NULL. It is bound last because its ? follows the other two.
    if (empaque) {
        delEmpaque = QStringLiteral(" AND COALESCE(IdEmpaque, 0) = ?");
        valores.push_back(*empaque);
    }
    // Fields are read by position below, so both SELECTs must keep the same order; only the
    // purchase one has a field 6. Of several lines with the product, the one with the lowest
    // Número is used.
    plataforma::Registros r = c.Consultar(
        (deCliente ? QStringLiteral("SELECT PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, ICO_Porcentaje, Cantidad "
                                    "FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?%1 ORDER BY Número LIMIT 1")
                   : QStringLiteral("SELECT PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, ICO, Cantidad, "
                                    "PorcentajeImpuestoVariable FROM ComprasDetalles WHERE IdCompra = ? AND IdProducto = ?%1 "
                                    "ORDER BY Número LIMIT 1"))
            .arg(delEmpaque),
        valores);
    if (r.Fin()) return std::nullopt;
    PrecioLíneaNota p;
    p.precio = r.Campo(0).EsNulo() || r.Campo(0).EsVacío() ? plataforma::DecimalFino() : plataforma::DecimalFino::DesdeValor(r.Campo(0));
    p.descuento = DPrecioNota(r.Campo(1));
    // The line's discount amount is for all its units: a unit takes its share.
    const plataforma::Decimal cantidad = DPrecioNota(r.Campo(5));
    const plataforma::Decimal valor = DPrecioNota(r.Campo(2));
    // A discount of 1000 on 3 units gives 333.33 for each. A quantity of zero or less skips the
    // division and leaves valorDescuento at its initial value.
    if (valor != plataforma::Decimal() && cantidad > plataforma::Decimal()) p.valorDescuento = (valor / cantidad).Redondear(2);
    p.iva = DPrecioNota(r.Campo(3));
    p.consumo = DPrecioNota(r.Campo(4));
    if (!deCliente) p.saludable = DPrecioNota(r.Campo(6));
    return p;
}

PrecioLíneaNota PrecioNotaDeProducto(plataforma::Conexión& c, ClaseNota clase, long long producto, plataforma::Decimal precio,
                                     bool ivaIncluido) {
    PrecioLíneaNota p;
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT IvaPorcentaje, ICO FROM Productos WHERE IdProducto = ?"), {producto});
    // A product that is not found is no error: the rates keep their initial values and the price
    // is still set.
    if (!r.Fin()) {
        p.iva = DPrecioNota(r.Campo(0));
        p.consumo = DPrecioNota(r.Campo(1));
    }
    // The invoice line bears its consumption tax or, without one, its VAT.
    if (clase == ClaseNota::Cliente && ivaIncluido)
        p.precio = PrecioSinImpuesto(precio, p.consumo > plataforma::Decimal() ? p.consumo : p.iva);
    else
        p.precio = plataforma::DecimalFino::DesdeDecimal(precio);
    return p;
}

plataforma::DecimalFino PrecioSinImpuesto(plataforma::Decimal precio, plataforma::Decimal tasa) {
    // The rate is a fraction: 11900 at 0.19 gives 11900 / 1.19 = 10000, and a rate of 0 leaves the
    // price unchanged.
    return plataforma::DecimalFino::Cociente(precio, plataforma::Decimal(1) + tasa);
}

}  // namespace basedatos

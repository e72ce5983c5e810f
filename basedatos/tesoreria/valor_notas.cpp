#include "basedatos/tesoreria/valor_notas.h"

namespace basedatos {

namespace {

QString TablaLíneasNota(ClaseNota clase) {
    return clase == ClaseNota::Proveedor ? QStringLiteral("NotasCréditoDetalles") : QStringLiteral("NotasDebitoDetalles");
}

// A line's base (alias l), rounded as the posting rounds it.
QString BaseLíneaNota() {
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
    return QStringLiteral("(CASE WHEN %3.FacturarIva = 1 THEN (SELECT COALESCE(SUM(%1), 0) FROM %2 l WHERE l.IdNota = "
                          "%3.IdNota) ELSE 0 END)")
        .arg(línea, TablaLíneasNota(clase), n);
}

QString IcoNotaSql(ClaseNota clase, const QString& n) {
    const QString ico = QStringLiteral("ROUND(%1 * COALESCE(l.ICO_Porcentaje, 0), 2)").arg(BaseLíneaNota());
    if (clase == ClaseNota::Proveedor)
        return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 l WHERE l.IdNota = %3.IdNota)")
            .arg(ico, TablaLíneasNota(clase), n);
    return QStringLiteral("(CASE WHEN %3.FacturarIva = 1 THEN (SELECT COALESCE(SUM(CASE WHEN COALESCE(l.ICO_Porcentaje, 0) "
                          "> 0 THEN %1 ELSE 0 END), 0) FROM %2 l WHERE l.IdNota = %3.IdNota) ELSE 0 END)")
        .arg(ico, TablaLíneasNota(clase), n);
}

QString RetencionesNotaSql(ClaseNota clase, const QString& n) {
    const QString llave = clase == ClaseNota::Proveedor ? QStringLiteral("IdNotaP") : QStringLiteral("IdNotaC");
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM RetencionesDocumentos x WHERE x.%1 = %2.IdNota) THEN (SELECT "
                          "COALESCE(SUM(ROUND(COALESCE(x.ValorRetencion, 0), 2)), 0) FROM RetencionesDocumentos x WHERE "
                          "x.%1 = %2.IdNota) ELSE ROUND(COALESCE(%2.ValorRetención, 0), 2) + ROUND(COALESCE(%2.IvaRetención, "
                          "0), 2) END)")
        .arg(llave, n);
}

QString DescuentoNotaSql(const QString& n) { return QStringLiteral("ROUND(COALESCE(%1.Descuento, 0), 2)").arg(n); }

QString NetoNotaSql(ClaseNota clase, const QString& n) {
    return QStringLiteral("(%1 + %2 + %3 - %4 - %5)")
        .arg(BaseNotaSql(clase, n), IvaNotaSql(clase, n), IcoNotaSql(clase, n), DescuentoNotaSql(n),
             RetencionesNotaSql(clase, n));
}

}  // namespace basedatos

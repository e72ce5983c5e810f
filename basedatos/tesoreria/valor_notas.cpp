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

QString IvaNotaSql(ClaseNota clase, const QString& n) {
    return QStringLiteral("(CASE WHEN %3.FacturarIva = 1 THEN (SELECT COALESCE(SUM(ROUND(%1 * COALESCE(l.IvaPorcentaje, 0), "
                          "2)), 0) FROM %2 l WHERE l.IdNota = %3.IdNota) ELSE 0 END)")
        .arg(BaseLíneaNota(), TablaLíneasNota(clase), n);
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
    return QStringLiteral("(%1 + %2 - %3 - %4)")
        .arg(BaseNotaSql(clase, n), IvaNotaSql(clase, n), DescuentoNotaSql(n), RetencionesNotaSql(clase, n));
}

}  // namespace basedatos

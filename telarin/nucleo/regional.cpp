/*
 * Supplies the decimal mark from the settings and uses it to repair typed numbers; the other two
 * functions turn database values and dates into text. The mark is read again at each call, so a
 * changed setting takes effect at once.
 */
#include "telarin/nucleo/regional.h"

#include "plataforma/configuracion.h"
#include "telarin/formato/fechas.h"
#include "telarin/nucleo/sesion.h"

namespace telarin {

QString Obtener_Separador_Decimal() {
    QString marca = plataforma::LeerAjuste(AplicaciónControles(), QStringLiteral("Regional"),
                                           QStringLiteral("SeparadorDecimal"),
                                           QString(plataforma::SeparadorDecimal()));
    marca.remove(QChar(u'\0'));
    return marca.trimmed();
}

QString Convertir_Número(const QString& texto) {
    // An empty mark counts as "not a comma" and so leads to ".".
    const bool coma = Obtener_Separador_Decimal() == QLatin1String(",");
    const QChar buscado = coma ? u'.' : u',';
    const QChar puesto = coma ? u',' : u'.';
    QString r = texto;
    // With "." as the mark, "12,5" gives "12.5" and "1,234,5" gives "1.234,5". A text without the
    // sought character returns as it came.
    int i = int(r.indexOf(buscado));
    if (i >= 0) r[i] = puesto;
    return r;
}

QString RevisarValor(const plataforma::Valor& valor, unsigned char numérico) {
    if (valor.EsNulo()) return numérico != 0 ? QStringLiteral("0") : QString();
    return valor.Texto();
}

QString ÚltimoDíaMes(const QString& fecha) {
    auto f = LeerFecha(fecha);
    if (!f) return TextoFecha(QDate::currentDate());
    QDate d = f->date();
    // The month's length follows the year: a date in February 2024 gives 29/02/2024.
    return TextoFecha(QDate(d.year(), d.month(), d.daysInMonth()));
}

}  // namespace telarin

/*
 * Builds the period and company conditions as text with "?" marks plus the values to bind, and
 * composes the period's title and its "dd/mm/yyyy" texts. The functions share no state: a
 * condition grows by adding a mark and its value together, and the company condition goes on top
 * of a finished period condition. The two date composers share one loop that lowers a day the
 * month does not have.
 */
#include "telarin/barras/filtro_periodo.h"

#include "telarin/formato/fechas.h"

#include <QStringList>

namespace telarin {

namespace {
bool SinValor(const QString& v) { return v.isEmpty() || v == QStringLiteral("*"); }

QString DosDígitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Lowers the day until day/month/year reads as a date; at day 1 the text is
// left as composed (a month or year no date accepts).
QString BajarDía(QString día, const QString& mes, const QString& año) {
    QString texto = día + u'/' + mes + u'/' + año;
    while (!EsFecha(texto)) {
        bool ok = false;
        const int d = día.toInt(&ok);
        // The day falls by one each pass, so the loop ends: 31/02/2023 tries 31, 30 and 29 and
        // stops at 28. A day that is not a number leaves at once with the text as composed.
        if (!ok || d <= 1) return texto;
        día = DosDígitos(d - 1);
        texto = día + u'/' + mes + u'/' + año;
    }
    return texto;
}
}  // namespace

FiltroSQL FiltroCeldas(const std::array<CeldaFiltro, 3>& celdas, bool bloquearDía, bool bloquearMes) {
    const int primera = bloquearMes ? 2 : (bloquearDía ? 1 : 0);
    FiltroSQL f;
    for (int i = primera; i < 3; ++i) {
        const CeldaFiltro& c = celdas[std::size_t(i)];
        if (SinValor(c.valor)) continue;
        f.texto += (f.texto.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" And ")) + c.campo +
                   QStringLiteral("=?");
        f.valores.push_back(c.valor);
    }
    return f;
}

FiltroSQL AgregarFiltroEmpresa(const FiltroSQL& filtro, bool filtrarEmpresa, int idEmpresa) {
    // EmpresaSinAcceso (-2) is not let through here: it is bound like an id, so a user without a
    // company still gets a condition.
    if (!filtrarEmpresa || idEmpresa == TodasLasEmpresas) return filtro;
    FiltroSQL f = filtro;
    f.texto += (f.texto.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and ")) + QStringLiteral("IdEmpresa=?");
    f.valores.push_back(static_cast<long long>(idEmpresa));
    return f;
}

FiltroSQL FiltroEntreFechas(const QDate& desde, const QDate& hasta) {
    // The open upper end keeps times within the last day: `hasta` 15/03/2024 binds 16/03/2024, so
    // 15/03 at 18:30 passes.
    return {QStringLiteral(" Where Fecha>=? and Fecha<?"), {desde, hasta.addDays(1)}};
}

QString TítuloPeríodo(const QString& fecha1, const QString& fecha2) {
    const QString periodo = QStringLiteral("PERIODO: ");
    if (!fecha2.isEmpty()) {
        const auto a = LeerFecha(fecha1);
        const auto b = LeerFecha(fecha2);
        if (a && b && a->date().month() == b->date().month() && a->date().year() == b->date().year()) {
            const QDate d1 = a->date(), d2 = b->date();
            return periodo + QStringLiteral("ENTRE EL ") + QString::number(d1.day()) + QStringLiteral(" Y EL ") +
                   QString::number(d2.day()) + QStringLiteral(" DE ") + NombreMes(d1.month()).toUpper() +
                   QStringLiteral(" DE ") + QString::number(d1.year());
        }
        return periodo + QStringLiteral("ENTRE EL ") + fecha1 + QStringLiteral(" Y EL ") + fecha2;
    }
    QString f = fecha1;
    // The last eight characters are "/mm/yyyy", so "31/02/2024" becomes "01/02/2024" and still
    // yields its month.
    if (!EsFecha(f)) f = QStringLiteral("01") + f.right(8);
    if (const auto d = LeerFecha(f))
        return periodo + NombreMes(d->date().month()).toUpper() + QStringLiteral(" DE ") +
               QString::number(d->date().year());
    const QString año = f.right(4);
    bool numérico = año.size() == 4;
    for (QChar c : año) numérico = numérico && c.isDigit();
    return numérico ? periodo + QStringLiteral("AÑO ") + año : QString();
}

QString FechaCompletaPartes(QString día, QString mes, QString año, const QDate& hoy) {
    if (día == QStringLiteral("*")) día = DosDígitos(hoy.day());
    if (mes == QStringLiteral("*")) mes = DosDígitos(hoy.month());
    if (año == QStringLiteral("*")) año = QString::number(hoy.year());
    return BajarDía(día, mes, año);
}

QString FechaFiltroPartes(const QString& día, const QString& mes, const QString& año) {
    const QString estrella = QStringLiteral("*");
    // A text with "*" must not reach the loop, which would keep lowering the day for as long as
    // the text is no date.
    if (día == estrella || mes == estrella || año == estrella) return día + u'/' + mes + u'/' + año;
    return BajarDía(día, mes, año);
}

}  // namespace telarin

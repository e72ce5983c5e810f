/*
 * Reads, writes and converts the text definition of report columns, records ended by ";" with
 * fields split by "|". Reading validates each record and stops at the first bad one, after which
 * the field names can be checked against the real columns. Two further functions translate between
 * this layout and the browse grid's, which differ in the meaning of field 8.
 */
#include "telarin/informes/configuracion_campos.h"

namespace telarin {

// The position in the list is the function number stored in field 7, so the order must follow
// FunciónInforme.
const QStringList& NombresFuncionesInforme() {
    static const QStringList l{QStringLiteral("Agrupar"), QStringLiteral("Suma"),  QStringLiteral("Promedio"),
                               QStringLiteral("Mayor"),   QStringLiteral("Menor"), QStringLiteral("Contar"),
                               QString::fromUtf8("Expresión")};
    return l;
}

const QStringList& OperadoresFiltroInforme() {
    static const QStringList l{QStringLiteral("NA"), QStringLiteral("="),  QStringLiteral(">"), QStringLiteral(">="),
                               QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral("<>")};
    return l;
}

namespace {
// Surrounding spaces are accepted; an empty text or "12.5" is not.
bool Entero(const QString& t) {
    bool ok = false;
    t.trimmed().toInt(&ok);
    return ok;
}
}  // namespace

LecturaConfiguración LeerConfiguraciónCampos(const QString& definición) {
    LecturaConfiguración r;
    QStringList registros = definición.split(u';');
    // split returns at least one element even for an empty text, so there is always one to remove.
    // An empty definition thus reads as correct with no columns.
    registros.removeLast();  // the text after the last ";" is no record
    for (int i = 0; i < registros.size(); ++i) {
        const QStringList f = registros[i].split(u'|');
        auto falla = [&](const QString& qué) {
            // The columns read before the bad one stay in the result, so callers must look at
            // Correcta() before using them. Columns are counted from 1 in the message.
            r.error = QString::fromUtf8("La columna %1 del informe (%2) %3.").arg(i + 1).arg(f.value(0), qué);
            return r;
        };
        // This check must come first: the ones below index fields up to 8 directly.
        if (f.size() < 10) return falla(QString::fromUtf8("está incompleta"));
        if (f[0].trimmed().isEmpty()) return falla(QString::fromUtf8("no tiene nombre de campo"));
        if (!Entero(f[2]) || !Entero(f[3]) || !Entero(f[4])) return falla(QString::fromUtf8("tiene un ancho, alineación o formato que no es un número"));
        bool ok = false;
        const int función = f[7].trimmed().toInt(&ok);
        if (!ok || función < 0 || función > 6) return falla(QString::fromUtf8("tiene una función desconocida «%1»").arg(f[7]));
        if (!OperadoresFiltroInforme().contains(f[8].trimmed())) return falla(QString::fromUtf8("tiene un filtro desconocido «%1»").arg(f[8]));
        CampoInforme c;
        c.campos = f;
        // The function and operator are stored in clean form, " 03 " as "3", so later comparisons
        // need no trimming; the other fields keep their text as saved.
        c.campos[7] = QString::number(función);
        c.campos[8] = f[8].trimmed();
        r.campos.push_back(std::move(c));
    }
    return r;
}

QString EscribirConfiguraciónCampos(const std::vector<CampoInforme>& campos) {
    QString s;
    for (const CampoInforme& c : campos) s += c.Registro();
    return s;
}

QString CampoDesconocido(const std::vector<CampoInforme>& campos, const QStringList& columnas) {
    // Spaces around the name are ignored when comparing, but the name is returned as stored. An
    // empty result can mean "all known" because the reader rejects blank names.
    for (const CampoInforme& c : campos)
        if (!columnas.contains(c.Campo().trimmed(), Qt::CaseInsensitive)) return c.Campo();
    return QString();
}

QString RegistroColumnaInforme(const QString& registroGrid) {
    QStringList f = registroGrid.split(u'|');
    while (f.size() < 7) f.append(QStringLiteral("-1"));
    // Field 7 is added or replaced by "0" (Agrupar) unless it is a whole number. For example
    // "Valor|Valor|1500" becomes "Valor|Valor|1500|-1|-1|-1|-1|0|NA|", with no closing ";".
    if (f.size() < 8 || !Entero(f[7])) {
        if (f.size() < 8) f.append(QStringLiteral("0"));
        else f[7] = QStringLiteral("0");
    }
    while (f.size() < 10) f.append(QString());
    f[8] = QStringLiteral("NA");
    f[9] = QString();
    return f.join(u'|');
}

QString ColumnasGridDesdeInforme(const QString& definición) {
    QStringList registros = definición.split(u';');
    // The text after the last ";" is set aside and put back unchanged, so the closing ";" survives
    // the join.
    const QString resto = registros.takeLast();
    for (QString& r : registros) {
        QStringList f = r.split(u'|');
        // Whole numbers in field 8 are kept, so converting a layout twice gives the same text;
        // records with fewer than nine fields pass unchanged.
        if (f.size() > 8 && !Entero(f[8])) f[8] = QStringLiteral("1");
        r = f.join(u'|');
    }
    registros.append(resto);
    return registros.join(u';');
}

}  // namespace telarin

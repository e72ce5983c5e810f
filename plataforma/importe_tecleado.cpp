/*
 * Reads numbers as a user types them, with the marks given by SeparadorDecimal and SeparadorMiles,
 * and checks quantities and line totals against limits. The readers return nullopt for text they
 * refuse, whereas the checks return a message for a bad value and nullopt for a good one.
 */
#include "plataforma/importe_tecleado.h"

#include "plataforma/valor.h"

namespace plataforma {

std::optional<Decimal> LeerImporteTecleado(const QString& texto) {
    const std::optional<Decimal> v = LeerNúmeroTecleado(texto);
    // The limits themselves are still accepted. Callers get the same nullopt for an amount too
    // large as for unreadable text.
    if (v && (*v > MáximoImporteTecleado || *v < -MáximoImporteTecleado)) return std::nullopt;
    return v;
}

std::optional<Decimal> LeerNúmeroTecleado(const QString& texto) {
    QString t;
    t.reserve(texto.size());
    // Dropped wherever they stand, so "$ 1 234" reads as 1234.
    for (QChar c : texto)
        if (c != u'$' && !c.isSpace()) t += c;
    if (t.isEmpty()) return std::nullopt;
    QString signo;
    if (t[0] == u'-' || t[0] == u'+') {
        if (t[0] == u'-') signo = QStringLiteral("-");
        t.remove(0, 1);
    }
    const QChar marca = SeparadorDecimal(), miles = SeparadorMiles();
    const qsizetype posMarca = t.indexOf(marca);
    if (posMarca >= 0 && t.indexOf(marca, posMarca + 1) >= 0) return std::nullopt;
    QString entero = posMarca >= 0 ? t.left(posMarca) : t;
    const QString fracción = posMarca >= 0 ? t.mid(posMarca + 1) : QString();
    if (entero.contains(miles)) {
        // Grouping marks only between groups of three digits.
        const QStringList grupos = entero.split(miles);
        // With "." as grouping mark, "1.234.567" passes, while "12.34" fails on its two-digit
        // second group.
        for (qsizetype i = 0; i < grupos.size(); ++i) {
            const qsizetype n = grupos[i].size();
            if ((i == 0 && (n < 1 || n > 3)) || (i > 0 && n != 3)) return std::nullopt;
        }
        entero = grupos.join(QString());
    }
    if (entero.isEmpty() && fracción.isEmpty()) return std::nullopt;
    // Also refuses a second sign and grouping marks after the decimal mark.
    for (QChar c : entero + fracción)
        if (c < u'0' || c > u'9') return std::nullopt;
    // Leer gets a point whatever mark was typed: with a decimal comma, ",5" becomes "0.5" and "5,"
    // becomes "5".
    return Decimal::Leer(signo + (entero.isEmpty() ? QStringLiteral("0") : entero) +
                         (fracción.isEmpty() ? QString() : QStringLiteral(".") + fracción));
}

std::optional<QString> CantidadInválida(Decimal cantidad) {
    if (cantidad <= Decimal()) return QStringLiteral("La cantidad debe ser mayor que cero.");
    if (cantidad > MáximaCantidadTecleada)
        return QStringLiteral("La cantidad no puede pasar de %1.").arg(TextoTecleable(MáximaCantidadTecleada));
    return std::nullopt;
}

std::optional<QString> TotalLíneaInválido(Decimal cantidad, Decimal precio) {
    bool fuera = false;
    try {
        // A product too large for Decimal throws, which counts as over the limit.
        const Decimal total = cantidad * precio;
        fuera = total > MáximoTotalLínea || total < -MáximoTotalLínea;
    } catch (const ErrorDesbordamiento&) {
        fuera = true;
    }
    if (!fuera) return std::nullopt;
    return QStringLiteral("El total de la línea (cantidad por precio) no puede pasar de %1.")
        .arg(TextoTecleable(MáximoTotalLínea));
}

QString TextoTecleable(Decimal valor) {
    QString s = valor.Texto();
    // Swaps only the decimal mark, so that LeerNúmeroTecleado can read the text back.
    if (SeparadorDecimal() != u'.') s.replace(u'.', SeparadorDecimal());
    return s;
}

}  // namespace plataforma

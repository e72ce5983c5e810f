#include "baseria/documentos/importes.h"

#include "plataforma/valor.h"

namespace baseria {

using plataforma::Decimal;

std::optional<Decimal> LeerImporte(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return Decimal();
    const QChar marca = plataforma::SeparadorDecimal(), miles = plataforma::SeparadorMiles();
    QString signo;
    if (t.startsWith(u'-')) {
        signo = QStringLiteral("-");
        t = t.mid(1);
    }
    const int posMarca = t.indexOf(marca);
    if (posMarca >= 0 && t.indexOf(marca, posMarca + 1) >= 0) return std::nullopt;
    QString entero = posMarca >= 0 ? t.left(posMarca) : t;
    const QString fracción = posMarca >= 0 ? t.mid(posMarca + 1) : QString();
    if (entero.contains(miles)) {
        // Grouping marks only between groups of three digits.
        const QStringList grupos = entero.split(miles);
        for (int i = 0; i < grupos.size(); ++i) {
            const int n = int(grupos[i].size());
            if ((i == 0 && (n < 1 || n > 3)) || (i > 0 && n != 3)) return std::nullopt;
        }
        entero = grupos.join(QString());
    }
    for (QChar c : entero + fracción)
        if (!c.isDigit()) return std::nullopt;
    if (entero.isEmpty() && fracción.isEmpty()) return std::nullopt;
    return Decimal::Leer(signo + (entero.isEmpty() ? QStringLiteral("0") : entero) +
                         (fracción.isEmpty() ? QString() : QStringLiteral(".") + fracción));
}

std::optional<Decimal> LeerPorcentaje(const QString& texto) {
    QString t = texto.trimmed();
    if (t.endsWith(u'%')) t.chop(1);
    auto v = LeerImporte(t);
    if (!v) return std::nullopt;
    return *v / Decimal(100);
}

QString FormatoImporte(Decimal valor, int decimales) {
    const QString fijo = valor.Fijo(decimales);  // "-1234.50"
    QString signo, entero = fijo, fracción;
    if (entero.startsWith(u'-')) {
        signo = QStringLiteral("-");
        entero = entero.mid(1);
    }
    const int punto = entero.indexOf(u'.');
    if (punto >= 0) {
        fracción = entero.mid(punto + 1);
        entero = entero.left(punto);
    }
    QString agrupado;
    for (int i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) agrupado += plataforma::SeparadorMiles();
        agrupado += entero[i];
    }
    return signo + agrupado + (fracción.isEmpty() ? QString() : plataforma::SeparadorDecimal() + fracción);
}

QString FormatoPorcentaje(Decimal fracción) { return FormatoImporte(fracción * Decimal(100), 2) + u'%'; }

QString TextoImporte(Decimal valor) { return plataforma::Valor(valor).Texto(); }

QString MensajeImporteInválido(const QString& texto) {
    return QStringLiteral("El valor '%1' no es válido: escriba el número con '%2' como separador decimal.")
        .arg(texto, QString(plataforma::SeparadorDecimal()));
}

}  // namespace baseria

/*
 * Turns typed amounts and percentages into Decimal values, and Decimal values into text with the
 * workstation's marks. LeerPorcentaje strips its sign and leaves the rest to LeerImporte, as
 * FormatoPorcentaje does with FormatoImporte. A failed read carries no reason, so
 * MensajeImporteInválido examines the raw text again to choose its message.
 */
#include "baseria/documentos/importes.h"

#include "plataforma/importe_tecleado.h"
#include "plataforma/valor.h"

namespace baseria {

using plataforma::Decimal;

std::optional<Decimal> LeerImporte(const QString& texto) {
    if (texto.trimmed().isEmpty()) return Decimal();
    return plataforma::LeerImporteTecleado(texto);
}

std::optional<Decimal> LeerPorcentaje(const QString& texto) {
    QString t = texto.trimmed();
    // A lone "%" leaves an empty text and so reads as 0.
    if (t.endsWith(u'%')) t.chop(1);
    auto v = LeerImporte(t);
    if (!v) return std::nullopt;
    return *v / Decimal(100);
}

QString FormatoImporte(Decimal valor, int decimales) {
    const QString fijo = valor.Fijo(decimales);  // "-1234.50"
    QString signo, entero = fijo, fracción;
    // The sign is set aside so that only digits are counted for grouping; otherwise "-123456"
    // would come out as "-.123.456".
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
    QString cifras = texto;
    // Grouping marks go first: "1.234,5" becomes "1234,5", then "1234.5". In the other order the
    // new point would be removed as a grouping mark.
    cifras.remove(plataforma::SeparadorMiles());
    cifras.replace(plataforma::SeparadorDecimal(), u'.');
    cifras.remove(u'$');
    const std::optional<Decimal> leído = Decimal::Leer(cifras.trimmed());
    // The length test needs no parsed value, so a number too long for Decimal::Leer still gets the
    // message about the maximum.
    const bool grande = cifras.trimmed().remove(u'-').section(u'.', 0, 0).size() > 9 ||
                        (leído && (*leído > plataforma::MáximoImporteTecleado || *leído < -plataforma::MáximoImporteTecleado));
    if (grande)
        return QStringLiteral("El valor '%1' pasa del máximo que se puede escribir (%2).")
            .arg(texto, FormatoImporte(plataforma::MáximoImporteTecleado, 0));
    return QStringLiteral("El valor '%1' no es válido: escriba el número con '%2' como separador decimal.")
        .arg(texto, QString(plataforma::SeparadorDecimal()));
}

}  // namespace baseria

/*
 * Writes numbers with the marks in use and reads them from text. Writing goes through
 * DesdeUnidades, which takes a count of ten-thousandths, applies the percentage, rounds and hands
 * the digits to Componer; doubles too large for that scale take DesdeDobleGrande. Text values and
 * title numbers pass through LeerNúmero before they are written. The marks are looked up in the
 * session at each use, so a change shows in the next number. Telephone numbers are handled as
 * strings of digits that fill a pattern.
 */
#include "telarin/formato/numeros.h"

#include "telarin/nucleo/sesion.h"

#include <cmath>
#include <cstdint>

namespace telarin {

namespace {

// A long long times 10000, and times 100 more for a percentage, can overflow 64 bits; 128 bits
// hold the largest case.
__extension__ typedef __int128 Int128;

constexpr std::int64_t kPotencias[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
// Below this bound the ten-thousandths still fit in 64 bits, as std::llround in UnidadesDeDoble
// needs.
constexpr double kLímiteDecimal = 922337203685477.0;

// Writes |entero| with grouping, then the fraction, then puts prefix and sign
// in front. `cuerpo` is the rounded absolute value in units of 10^-decimales.
QString Componer(Int128 cuerpo, bool negativo, int decimales, QStringView prefijo, bool porcentaje,
                 const MarcasNúmero& m) {
    char16_t buf[96];
    int i = 96;
    if (porcentaje) buf[--i] = u'%';
    Int128 pot = kPotencias[decimales];
    Int128 entero = cuerpo / pot;
    Int128 fracción = cuerpo % pot;
    if (decimales > 0) {
        for (int k = 0; k < decimales; ++k) {
            buf[--i] = char16_t(u'0' + int(fracción % 10));
            fracción /= 10;
        }
        buf[--i] = m.decimal.unicode();
    }
    int grupo = 0;
    // Runs at least once so that values below one get their 0 before the decimal mark. A cuerpo of
    // 123456 with two decimals splits into 1234 and 56, and the grouping mark goes in after the 4,
    // 3 and 2 are written.
    do {
        if (grupo == 3) {
            if (!m.miles.isNull()) buf[--i] = m.miles.unicode();
            grupo = 0;
        }
        buf[--i] = char16_t(u'0' + int(entero % 10));
        entero /= 10;
        ++grupo;
    } while (entero > 0 && i > 4);
    QString s;
    s.reserve(96 - i + prefijo.size() + 1);
    // Looks at the rounded value: -0.004 with two decimals has cuerpo 0 and shows no minus.
    if (negativo && cuerpo != 0) s += u'-';
    s += prefijo;
    s.append(QStringView(buf + i, 96 - i));
    return s;
}

// From ten-thousandths (the scale of plataforma::Decimal), rounding half away from zero.
QString DesdeUnidades(Int128 unidades, int decimales, QStringView prefijo, bool porcentaje) {
    if (decimales < 0) decimales = 0;
    if (decimales > 4) decimales = 4;
    // Scaled before rounding, so the decimals are those of the percentage: 0.1255 with one decimal
    // gives 12.6, where rounding first would give 10.0.
    if (porcentaje) unidades *= 100;
    bool negativo = unidades < 0;
    Int128 a = negativo ? -unidades : unidades;
    Int128 paso = kPotencias[4 - decimales];
    Int128 q = a / paso;
    // For 1.2350 with two decimals, a is 12350, paso 100, q 123 and the rest 50; doubled, it
    // reaches paso and the result is 1.24.
    if ((a % paso) * 2 >= paso) ++q;
    return Componer(q, negativo, decimales, prefijo, porcentaje, MarcasEnUso());
}

// Doubles beyond the exact range: written through their shortest decimal form.
QString DesdeDobleGrande(double d, int decimales, QStringView prefijo, bool porcentaje) {
    if (porcentaje) d *= 100;
    bool negativo = d < 0;
    QString t = QString::number(std::fabs(d), 'f', decimales);
    int punto = int(t.indexOf(u'.'));
    QString entero = punto < 0 ? t : t.left(punto);
    MarcasNúmero m = MarcasEnUso();
    QString r;
    for (int k = 0; k < entero.size(); ++k) {
        // The count of digits still to come places the mark: in 1234567 it goes before the 2 and
        // before the 5.
        if (k > 0 && (entero.size() - k) % 3 == 0 && !m.miles.isNull()) r += m.miles;
        r += entero[k];
    }
    if (punto >= 0) r += m.decimal + t.mid(punto + 1);
    if (porcentaje) r += u'%';
    return (negativo ? QStringLiteral("-") : QString()) + prefijo.toString() + r;
}

// A double as ten-thousandths. Products that land within a hair of a half are
// decided on the value's shortest decimal form, as the user would read it.
Int128 UnidadesDeDoble(double d) {
    double x = d * 10000.0;
    double frac = std::fabs(x - std::trunc(x));
    if (std::fabs(frac - 0.5) < 1e-6) {
        if (auto dec = plataforma::Decimal::Leer(QString::number(d, 'g', 15))) return dec->Unidades();
    }
    return Int128(std::llround(x));
}

bool SóloDígitos(QStringView t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Fills a pattern of "#" places and literals from the right with the digits of
// a whole number; extra digits go to the leftmost place, missing ones are left out.
QString LlenarPatrón(const QString& dígitos, QStringView patrón) {
    QString d = dígitos;
    while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
    if (d == QLatin1String("0")) d.clear();
    int primero = int(patrón.indexOf(u'#'));
    QString r;
    int k = int(d.size());
    for (int i = int(patrón.size()) - 1; i >= 0; --i) {
        // Literals are copied whether or not digits remain: 12345 in "###-##-##" gives 1-23-45.
        if (patrón[i] != u'#') {
            r.prepend(patrón[i]);
            continue;
        }
        if (i == primero) {
            r.prepend(d.left(k));
            k = 0;
        } else if (k > 0) {
            r.prepend(d[--k]);
        }
    }
    return r;
}

}  // namespace

MarcasNúmero MarcasEnUso() {
    const SesiónControles& s = Sesión();
    // The session's marks count when its decimal mark is exactly one character; otherwise both
    // come from the platform, so the two sources are not mixed. A null grouping mark means no
    // grouping.
    if (s.SeparadorDecimal.size() == 1) {
        QChar miles = s.SeparadorMiles.size() == 1 ? s.SeparadorMiles[0] : QChar();
        return {s.SeparadorDecimal[0], miles};
    }
    return {plataforma::SeparadorDecimal(), plataforma::SeparadorMiles()};
}

std::optional<plataforma::Decimal> LeerNúmero(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int comas = int(t.count(u',')), puntos = int(t.count(u'.'));
    // A lone comma or point is left for Decimal::Leer to interpret. With more marks the grouping
    // one is removed first: where it is ".", "1.234.567,89" becomes "1234567,89".
    if ((comas > 0 && puntos > 0) || comas > 1 || puntos > 1) {
        QChar miles = MarcasEnUso().miles;
        if (miles.isNull()) return std::nullopt;
        t.remove(miles);
    }
    return plataforma::Decimal::Leer(t);
}

QString TextoNúmero(plataforma::Decimal valor, int decimales, QStringView prefijo, bool porcentaje) {
    return DesdeUnidades(Int128(valor.Unidades()), decimales, prefijo, porcentaje);
}

std::optional<QString> TextoNúmero(const plataforma::Valor& valor, int decimales, QStringView prefijo,
                                   bool porcentaje) {
    using T = plataforma::Valor::Tipo;
    switch (valor.tipo()) {
    // Multiplied in 128 bits, so integers past the money range are still written exactly.
    case T::Entero: return DesdeUnidades(Int128(valor.Entero()) * 10000, decimales, prefijo, porcentaje);
    case T::Decimal: return DesdeUnidades(Int128(valor.Decimal().Unidades()), decimales, prefijo, porcentaje);
    case T::Real: {
        double d = valor.Doble();
        if (!std::isfinite(d)) return std::nullopt;
        if (std::fabs(d) < kLímiteDecimal) return DesdeUnidades(UnidadesDeDoble(d), decimales, prefijo, porcentaje);
        return DesdeDobleGrande(d, std::clamp(decimales, 0, 4), prefijo, porcentaje);
    }
    case T::Texto: {
        auto d = LeerNúmero(valor.TextoInvariante());
        if (!d) return std::nullopt;
        return DesdeUnidades(Int128(d->Unidades()), decimales, prefijo, porcentaje);
    }
    default: return std::nullopt;
    }
}

QString FormatoTítuloNúmero(const QString& texto, int decimales) {
    auto d = LeerNúmero(texto);
    // A text that is no number comes back as it is, while zero gives an empty text.
    if (!d) return texto;
    if (*d == plataforma::Decimal()) return {};
    return TextoNúmero(*d, decimales == 1 ? 1 : 2, u" ");
}

QString FormatoTeléfono(const QString& texto) {
    static const QString patrón = QStringLiteral("###-##-##");
    if (texto.size() < 8) return SóloDígitos(texto) ? LlenarPatrón(texto, patrón) : texto;
    // The last seven characters must be digits; what stands before them goes in parentheses
    // unchecked, so "6011234567" gives "(601) 123-45-67".
    QString últimos = texto.right(7);
    if (!SóloDígitos(últimos)) return texto;
    return u'(' + texto.left(texto.size() - 7) + QLatin1String(") ") + LlenarPatrón(últimos, patrón);
}

}  // namespace telarin

/*
 * Sends a stored value to the converter for its format code. FormatearValor answers a null first
 * and then switches on the code. The helpers before it read the value as a number, a whole number
 * or a moment, and leave most of the writing to the functions of numeros, letras, fechas and
 * empresas. Readers return an empty optional for what they cannot read, and converters such as
 * Número, Palabras and ConFecha answer that with the value they were given, so the original stays
 * visible.
 */
#include "telarin/formato/formatear.h"

#include "telarin/formato/empresas.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/letras.h"
#include "telarin/formato/numeros.h"

#include <cmath>
#include <optional>

namespace telarin {

namespace {

using plataforma::Decimal;
using plataforma::Valor;
using Tipo = plataforma::Valor::Tipo;

// The value as an exact number: numbers within the money range and texts that
// read as one.
std::optional<Decimal> ComoNúmero(const Valor& v) {
    switch (v.tipo()) {
    case Tipo::Entero: {
        long long n = v.Entero();
        // Decimal counts ten-thousandths in 64 bits, so a whole value past this bound would
        // overflow once scaled by 10000.
        if (n > 922337203685477LL || n < -922337203685477LL) return std::nullopt;
        return Decimal(n);
    }
    case Tipo::Decimal: return v.Decimal();
    case Tipo::Real: {
        double d = v.Doble();
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(d < 922337203685477.0 && d > -922337203685477.0)) return std::nullopt;
        return Decimal::DesdeDoble(d);
    }
    case Tipo::Texto: return LeerNúmero(v.TextoInvariante());
    default: return std::nullopt;
    }
}

// The text a converter of texts is given: numbers in their plain invariant form.
QString TextoDe(const Valor& v) { return v.EsNúmero() ? v.TextoInvariante() : v.Texto(); }

// "v equals 0" as the blank-when-zero codes test it.
bool EsCero(const Valor& v) {
    // Tests the exact value, not the rounded one: 0.04 under code 5 is not blank and shows a zero
    // with one decimal.
    auto n = ComoNúmero(v);
    return n && *n == Decimal();
}

// A number rounded to a whole 16-bit value, halves to the even neighbour.
std::optional<int> Entero16(const Valor& v) {
    auto n = ComoNúmero(v);
    if (!n) return std::nullopt;
    std::int64_t u = n->Unidades();
    // Division truncates towards zero, so the remainder carries the sign and each side is adjusted
    // away from zero on its own. 2.5 gives q 2 and r 5000, an exact half on an even q, and stays
    // 2; 3.5 goes to 4 and -3.5 to -4.
    std::int64_t q = u / Decimal::Factor, r = u % Decimal::Factor;
    if (r < 0) {
        r = -r;
        if (r * 2 > Decimal::Factor || (r * 2 == Decimal::Factor && (q % 2) != 0)) --q;
    } else if (r * 2 > Decimal::Factor || (r * 2 == Decimal::Factor && (q % 2) != 0)) {
        ++q;
    }
    if (q < -32768 || q > 32767) return std::nullopt;
    return int(q);
}

Valor Número(const Valor& v, int decimales, QStringView prefijo = {}, bool porcentaje = false) {
    auto t = TextoNúmero(v, decimales, prefijo, porcentaje);
    return t ? Valor(*t) : v;
}

void Dos(QString& s, int n) {
    s += QChar(u'0' + n / 10 % 10);
    s += QChar(u'0' + n % 10);
}

// Pads to four places because years from 100 are accepted: 476 gives 0476.
QString Año(int y) { return QString::number(y).rightJustified(4, u'0'); }

// The whole number a value rounds to (half away from zero), past the money
// range up to 10^15: a number in words is not bound by it. Larger values and
// what is no number come back as they are.
std::optional<long long> EnteroPalabras(const Valor& v) {
    // Redondear(0) leaves a multiple of the factor, so the division is exact: 2.5 becomes 30000
    // units and then 3.
    if (auto n = ComoNúmero(v)) return n->Redondear(0).Unidades() / Decimal::Factor;
    constexpr long long kLímite = 1000000000000000LL;
    if (v.tipo() == Tipo::Entero) {
        const long long n = v.Entero();
        if (n < kLímite && n > -kLímite) return n;
        return std::nullopt;
    }
    double d = 0;
    if (v.tipo() == Tipo::Real) {
        d = v.Doble();
    } else if (v.tipo() == Tipo::Texto) {
        bool ok = false;
        d = v.TextoInvariante().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    const double redondo = std::round(d);
    // Also refuses NaN and infinities, whose cast to an integer would be undefined. The bounds are
    // exclusive, so 10^15 itself is refused.
    if (!(redondo < double(kLímite) && redondo > -double(kLímite))) return std::nullopt;
    return static_cast<long long>(redondo);
}

Valor Palabras(const Valor& v, int código) {
    auto n = EnteroPalabras(v);
    if (!n) return v;
    // Without the currency words, code 61 gives an empty text for 0, while 15 and 16 write zero
    // pesos.
    switch (código) {
    case 15: return ValorEnLetras(*n, 1, 1).toLower();
    case 16: return ValorEnLetras(*n, 1, 1);
    default: return ValorEnLetras(*n, 1, 0).toLower();
    }
}

Valor Selección(const Valor& v) {
    if (v.tipo() != Tipo::Texto) return v;
    const QString t = v.TextoInvariante();
    if (t == QLatin1String("NO") || t == QLatin1String("0")) return Valor(0);
    if (t == QLatin1String("SI") || t == QLatin1String("1")) return Valor(1);
    const QString m = t.toUpper();
    if (m == QLatin1String("TRUE")) return Valor(1);
    if (m == QLatin1String("FALSE")) return Valor(0);
    return v;
}

// Numbers compare by value, so 1.0 matches "1". If v is a text, or either side does not read as a
// number, the texts must be identical: a text "01" does not match "1".
Valor Marca(const Valor& v, const QString& comparación) {
    bool igual;
    auto a = v.EsNúmero() ? ComoNúmero(v) : std::nullopt;
    auto b = a ? LeerNúmero(comparación) : std::nullopt;
    if (a && b)
        igual = *a == *b;
    else
        igual = v.Texto() == comparación;
    return igual ? QStringLiteral("X") : QString();
}

Valor Estado(const Valor& v) {
    int n = -1;
    if (v.tipo() == Tipo::Texto) {
        const QString t = v.TextoInvariante();
        if (t.size() == 1 && t[0] >= u'0' && t[0] <= u'3') n = t[0].unicode() - u'0';
    } else if (auto d = ComoNúmero(v)) {
        // Rounding must leave the number as it was, which turns away 2.5, while 2 gives "c". A
        // text must be exactly one digit, so "02" comes back unchanged.
        if (d->Redondear(0) == *d && *d >= Decimal(0) && *d <= Decimal(3)) n = int(d->Unidades() / Decimal::Factor);
    }
    if (n < 0) return v;
    return QString(QChar(u'a' + n));
}

Valor DíaSemana(const Valor& v, bool mayúsculas) {
    std::optional<Momento> f;
    if (v.tipo() == Tipo::Fecha || v.tipo() == Tipo::FechaHora || v.tipo() == Tipo::Texto) f = MomentoDeValor(v);
    if (!f) {
        // Not a date: a day number, 1 for Monday to 7 for Sunday.
        auto n = ComoNúmero(v);
        if (!n) return v;
        // Day count 2 is 1/1/1900, a Monday, so adding 1 to the day number lands on its weekday: 1
        // gives count 2 and "lunes", 7 gives count 8 and "domingo".
        f = MomentoDeValor(Valor(*n + Decimal(1)));
        if (!f) return v;
    }
    QString nombre = NombreDíaSemana(f->fecha.dayOfWeek());
    return mayúsculas ? nombre.toUpper() : nombre;
}

Valor ConFecha(const Valor& v, int código) {
    // These two codes print a time, so they accept a time of day on its own; for the others it
    // would show as 30/12/1899.
    const bool hora = código == 32 || código == 35;
    auto f = MomentoDeValor(v, hora);
    if (!f) return v;
    const QDate d = f->fecha;
    QString s;
    switch (código) {
    case 23:
        Dos(s, d.day());
        return s + u'/' + NombreMes(d.month()) + u'/' + Año(d.year());
    case 26:
    case 41: return TextoFecha(d);
    case 27: Dos(s, d.day()); return s;
    case 28: Dos(s, d.month()); return s;
    case 29: return Año(d.year());
    case 32: return TextoFechaHora(*f);
    case 35:
        Dos(s, f->hora.hour());
        s += u':';
        Dos(s, f->hora.minute());
        return s;
    case 36: return NombreMes(d.month());
    case 37: return NombreMes(d.month()).toUpper();
    // Gives a number, not a text, and reads today's date on each call, so the same value can give
    // another age later.
    case 38: return Valor(AñosCumplidos(d, QDate::currentDate()));
    case 40:
        s = NombreDíaSemana(d.dayOfWeek()) + QLatin1String(", ");
        Dos(s, d.day());
        return s + QLatin1String(" de ") + NombreMes(d.month()) + QLatin1String(" de ") + Año(d.year());
    default: return v;
    }
}

Valor Empresa(const Valor& v, int código) {
    auto id = Entero16(v);
    if (!id) return v;
    return CampoEmpresa(código, *id);
}

}  // namespace

Valor FormatearValor(const Valor& v, int código, const QString& comparación) {
    // Tested before the switch so that the default branch and the fallbacks cannot hand the null
    // itself back.
    if (v.EsNulo()) return QString();
    switch (código) {
    case 1: case 2: case 3: case 4: return Número(v, código - 1);
    case 5: return EsCero(v) ? Valor(QString()) : Número(v, 1);
    // The distance from the first code of the family is the number of decimals: code 8 gives two.
    // The sign goes before the prefix, as in "-$ 5".
    case 6: case 7: case 8: case 9: return Número(v, código - 6, u"$ ");
    case 10: return EsCero(v) ? Valor(QString()) : Número(v, 1, u"$ ");
    case 11: case 12: case 13: return Número(v, código - 11, u" ", true);
    case 14: return EsCero(v) ? Valor(QString()) : Número(v, 1, u" ", true);
    case 15: case 16: case 61: return Palabras(v, código);
    case 17: return FormatoTeléfono(TextoDe(v));
    case 18: return Selección(v);
    case 19: return Marca(v, comparación);
    // Codes 22, 24 and 25 give an empty text for what does not read as a date, where ConFecha
    // returns the value.
    case 22: return FechaEnLetrasDías(v.Texto()).toLower();
    case 24: case 25: return FechaEnLetras(v.Texto()).toLower();
    case 23: case 26: case 27: case 28: case 29: case 32: case 35:
    case 36: case 37: case 38: case 40: case 41: return ConFecha(v, código);
    case 30: return DíaSemana(v, false);
    case 31: return DíaSemana(v, true);
    case 39: return Estado(v);
    case 42: return MesEnLetras(TextoDe(v));
    case 43: return TextoDe(v).right(2);
    case 44: return FormatoTítuloNúmero(TextoDe(v), 1);
    case 45: return FormatoTítuloNúmero(TextoDe(v), 2);
    case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54:
    case 55: case 56: case 57: case 62: case 63: case 64: case 65: return Empresa(v, código);
    default: return v;  // 0, 20, 21, 33, 34, 58, 59, 60 and codes outside the catalogue
    }
}

}  // namespace telarin

/*
 * Keeps values as 64-bit counts of 1e-8 and multiplies and divides them in 128 bits, so that
 * nothing is lost before the one rounding. Values come in from an amount, a quotient, a text or a
 * Valor, and go out as text, as a Valor or applied to an amount. Computed results pass through a
 * shared check that throws when they no longer fit 64 bits.
 */
#include "plataforma/decimal_fino.h"

#include <cmath>

namespace plataforma {

namespace {
__extension__ typedef __int128 Int128Fino;

constexpr std::int64_t kDeDecimal = DecimalFino::Factor / Decimal::Factor;

// The accepted range is symmetric: INT64_MIN is refused too, so a count that passed here can be
// negated, as Texto() does.
std::int64_t ComprobarFino(Int128Fino n) {
    if (n > Int128Fino(INT64_MAX) || n < Int128Fino(-INT64_MAX)) throw ErrorDesbordamiento();
    return std::int64_t(n);
}

// n / d rounded half away from zero (d > 0).
Int128Fino DividirFino(Int128Fino n, Int128Fino d) {
    const bool negativo = n < 0;
    if (negativo) n = -n;
    Int128Fino q = n / d;
    // Doubling the remainder avoids halving an odd d: 5 / 2 leaves 1, and 1 * 2 >= 2 turns 2 into
    // 3; -5 / 2 gives -3.
    if ((n % d) * 2 >= d) ++q;
    return negativo ? -q : q;
}
}  // namespace

DecimalFino DecimalFino::DesdeDecimal(Decimal d) { return DesdeUnidades(ComprobarFino(Int128Fino(d.Unidades()) * kDeDecimal)); }

DecimalFino DecimalFino::Cociente(Decimal a, Decimal b) {
    if (b.Unidades() == 0) return {};
    Int128Fino n = Int128Fino(a.Unidades()) * Factor, d = b.Unidades();
    if (d < 0) n = -n, d = -d;
    return DesdeUnidades(ComprobarFino(DividirFino(n, d)));
}

std::optional<DecimalFino> DecimalFino::Leer(const QString& texto) {
    const auto unidades = LeerUnidadesDecimales(texto, Escala);
    if (!unidades) return std::nullopt;
    return DesdeUnidades(*unidades);
}

DecimalFino DecimalFino::DesdeValor(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Decimal: return DesdeDecimal(v.Decimal());
    case Valor::Tipo::Entero: return DesdeUnidades(ComprobarFino(Int128Fino(v.Entero()) * Factor));
    case Valor::Tipo::Real: {
        const double d = v.Doble();
        if (!std::isfinite(d)) return {};
        const double escalado = std::round(d * double(Factor));
        // Tested before the cast, because converting a double outside the 64-bit range is
        // undefined behaviour.
        if (!(escalado < 9223372036854775808.0 && escalado > -9223372036854775808.0)) throw ErrorDesbordamiento();
        return DesdeUnidades(std::int64_t(escalado));
    }
    case Valor::Tipo::Texto: return Leer(v.TextoInvariante()).value_or(DecimalFino());
    default: return {};
    }
}

Valor DecimalFino::ComoValor() const {
    if (m_ % kDeDecimal == 0) return Valor(Decimal::DesdeUnidades(m_ / kDeDecimal));
    // A double holds the eight places exactly as its shortest text for up to
    // 15 significant digits: every rate, and unit prices below ten million.
    return Valor(Texto().toDouble());
}

QString DecimalFino::Texto() const {
    const std::int64_t a = m_ < 0 ? -m_ : m_;
    QString s = QString::number(a / Factor);
    QString f = QString::number(a % Factor).rightJustified(Escala, u'0');
    while (f.endsWith(u'0')) f.chop(1);
    if (!f.isEmpty()) s += u'.' + f;
    return m_ < 0 ? u'-' + s : s;
}

Decimal DecimalFino::ADecimal() const { return Decimal::DesdeUnidades(ComprobarFino(DividirFino(m_, kDeDecimal))); }

Decimal DecimalFino::Aplicar(Decimal base, int decimales) const {
    if (decimales > Decimal::Escala) decimales = Decimal::Escala;
    if (decimales < 0) decimales = 0;
    Int128Fino paso = Factor;  // the product's units are 1e-12; the result's 10^-decimales
    for (int k = decimales; k < Decimal::Escala; ++k) paso *= 10;
    // 100 at 0.00966 to two places: 1000000 * 966000 / 10^10 = 96.6, rounded to 97 steps; the loop
    // below scales them to 9700 units, 0.97.
    const Int128Fino pasos = DividirFino(Int128Fino(base.Unidades()) * m_, paso);
    Int128Fino unidades = pasos;
    for (int k = decimales; k < Decimal::Escala; ++k) unidades *= 10;
    return Decimal::DesdeUnidades(ComprobarFino(unidades));
}

Decimal DecimalFino::AplicarEnteroPar(Decimal base) const {
    constexpr Int128Fino kUnidad = Int128Fino(Factor) * Decimal::Factor;  // 1 in the product's units
    Int128Fino p = Int128Fino(base.Unidades()) * m_;
    const bool negativo = p < 0;
    if (negativo) p = -p;
    Int128Fino q = p / kUnidad;
    const Int128Fino resto = p % kUnidad;
    // Works on the magnitude, so both signs round alike: 2.5 leaves exactly half with q = 2 and
    // stays 2, while 3.5 goes to 4.
    if (resto * 2 > kUnidad || (resto * 2 == kUnidad && q % 2 != 0)) ++q;
    return Decimal::DesdeUnidades(ComprobarFino((negativo ? -q : q) * Decimal::Factor));
}

}  // namespace plataforma

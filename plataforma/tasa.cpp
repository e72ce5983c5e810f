/*
 * Turns text, decimals, integers and doubles into a 64-bit count of hundred-millionths, and
 * applies that count to amounts. Products are formed in 128 bits, where two 64-bit counts cannot
 * overflow, then divided and rounded. Numbers that no longer fit 64 bits throw
 * ErrorDesbordamiento; Leer reports failure as nullopt instead, which DesdeValor turns into 0.
 */
#include "plataforma/tasa.h"

#include <cmath>

namespace plataforma {

namespace {
__extension__ typedef __int128 Int128Tasa;

constexpr std::int64_t kDeDecimal = Tasa::Factor / Decimal::Factor;

std::int64_t ComprobarTasa(Int128Tasa n) {
    // INT64_MIN is refused too, so a checked count can be negated, as Texto does, without
    // overflow.
    if (n > Int128Tasa(INT64_MAX) || n < Int128Tasa(-INT64_MAX)) throw ErrorDesbordamiento();
    return std::int64_t(n);
}

// n / d rounded half away from zero (d > 0).
Int128Tasa DividirTasa(Int128Tasa n, Int128Tasa d) {
    // Works on the magnitude, since integer division truncates toward zero: -15 / 10 gives
    // quotient 1 and remainder 5, whose double reaches 10, so the result is -2.
    const bool negativo = n < 0;
    if (negativo) n = -n;
    Int128Tasa q = n / d;
    if ((n % d) * 2 >= d) ++q;
    return negativo ? -q : q;
}
}  // namespace

Tasa Tasa::DesdeDecimal(Decimal d) { return DesdeUnidades(ComprobarTasa(Int128Tasa(d.Unidades()) * kDeDecimal)); }

std::optional<Tasa> Tasa::Leer(const QString& textoOriginal) {
    const QString texto = textoOriginal.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    bool negativo = false;
    int i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        negativo = texto[0] == u'-';
        ++i;
    }
    Int128Tasa entero = 0, fracción = 0;
    int decimales = 0;
    bool vistoDígito = false, vistaMarca = false, arriba = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.' || c == u',') {
            if (vistaMarca) return std::nullopt;
            vistaMarca = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        vistoDígito = true;
        const int d = c.unicode() - u'0';
        if (!vistaMarca) {
            entero = entero * 10 + d;
            // Tested at each digit, so a long run of digits stops here before it could overflow
            // 128 bits.
            if (entero > Int128Tasa(INT64_MAX / Factor)) return std::nullopt;
        } else if (decimales < Escala) {
            fracción = fracción * 10 + d;
            ++decimales;
        } else if (decimales == Escala) {
            // The ninth decimal alone decides the rounding; later ones are still checked to be
            // digits but change nothing.
            arriba = d >= 5;
            ++decimales;
        }
    }
    if (!vistoDígito) return std::nullopt;
    // Pads to eight places: "0.5" leaves 5 with one decimal, and seven multiplications make it
    // 50000000.
    for (int k = std::min(decimales, Escala); k < Escala; ++k) fracción *= 10;
    const Int128Tasa m = entero * Factor + fracción + (arriba ? 1 : 0);
    if (m > Int128Tasa(INT64_MAX)) return std::nullopt;
    return DesdeUnidades(std::int64_t(negativo ? -m : m));
}

Tasa Tasa::DesdeValor(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Decimal: return DesdeDecimal(v.Decimal());
    case Valor::Tipo::Entero: return DesdeUnidades(ComprobarTasa(Int128Tasa(v.Entero()) * Factor));
    case Valor::Tipo::Real: {
        const double d = v.Doble();
        if (!std::isfinite(d)) return {};
        const double escalado = std::round(d * double(Factor));
        // The bounds are 2^63, which a double holds exactly, unlike INT64_MAX; converting a double
        // outside them to an integer would be undefined.
        if (!(escalado < 9223372036854775808.0 && escalado > -9223372036854775808.0)) throw ErrorDesbordamiento();
        return DesdeUnidades(std::int64_t(escalado));
    }
    case Valor::Tipo::Texto: return Leer(v.TextoInvariante()).value_or(Tasa());
    default: return {};
    }
}

Valor Tasa::ComoValor() const {
    // 0.0125 is 1250000 units, a multiple of 10000, and stays a decimal; 0.00966 is 966000, leaves
    // 6000, and becomes a double.
    if (m_ % kDeDecimal == 0) return Valor(Decimal::DesdeUnidades(m_ / kDeDecimal));
    // A double's shortest text is the rate's eight places: they are at most
    // 17 significant digits only for rates far beyond any withholding.
    return Valor(Texto().toDouble());
}

QString Tasa::Texto() const {
    const std::int64_t a = m_ < 0 ? -m_ : m_;
    QString s = QString::number(a / Factor);
    QString f = QString::number(a % Factor).rightJustified(Escala, u'0');
    while (f.endsWith(u'0')) f.chop(1);
    if (!f.isEmpty()) s += u'.' + f;
    return m_ < 0 ? u'-' + s : s;
}

Decimal Tasa::ADecimal() const { return Decimal::DesdeUnidades(ComprobarTasa(DividirTasa(m_, kDeDecimal))); }

Decimal Tasa::Aplicar(Decimal base, int decimales) const {
    if (decimales > Decimal::Escala) decimales = Decimal::Escala;
    if (decimales < 0) decimales = 0;
    Int128Tasa paso = Factor;  // the product's units are 1e-12; the result's 10^-decimales
    for (int k = decimales; k < Decimal::Escala; ++k) paso *= 10;
    // For 1234.50 at 0.00966 to two places, 12345000 * 966000 / 10^10 is 1192.527, rounded to 1193
    // steps; the loop below makes them 119300 units, 11.93.
    const Int128Tasa pasos = DividirTasa(Int128Tasa(base.Unidades()) * m_, paso);
    Int128Tasa unidades = pasos;
    for (int k = decimales; k < Decimal::Escala; ++k) unidades *= 10;
    return Decimal::DesdeUnidades(ComprobarTasa(unidades));
}

Decimal Tasa::AplicarEnteroPar(Decimal base) const {
    constexpr Int128Tasa kUnidad = Int128Tasa(Factor) * Decimal::Factor;  // 1 in the product's units
    Int128Tasa p = Int128Tasa(base.Unidades()) * m_;
    const bool negativo = p < 0;
    if (negativo) p = -p;
    Int128Tasa q = p / kUnidad;
    const Int128Tasa resto = p % kUnidad;
    // Only an exact half looks at parity: 250 at 0.01 is 2.5 and gives 2, 350 gives 3.5 and then
    // 4.
    if (resto * 2 > kUnidad || (resto * 2 == kUnidad && q % 2 != 0)) ++q;
    return Decimal::DesdeUnidades(ComprobarTasa((negativo ? -q : q) * Decimal::Factor));
}

}  // namespace plataforma

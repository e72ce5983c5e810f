/*
 * Does the arithmetic, reading and printing of Decimal on whole counts of ten-thousandths, so 1.5
 * is held as 15000. Products and quotients are formed in 128 bits, rounded by DividirRedondeando
 * and narrowed by Comprobar, which throws when the result does not fit. Reading text is the
 * exception: it answers with an empty optional instead of throwing.
 */
#include "plataforma/decimal.h"
#include "plataforma/desbordamiento.h"

#include <cmath>

namespace plataforma {

namespace {
__extension__ typedef __int128 Int128;

// The smallest count is left out, so that every value has its negative.
constexpr std::int64_t kMínimo = -INT64_MAX;

std::int64_t Comprobar(Int128 n) {
    if (n > Int128(INT64_MAX) || n < Int128(kMínimo)) throw ErrorDesbordamiento();
    return std::int64_t(n);
}

// Divides n by d rounding half away from zero, with a 128-bit intermediate.
std::int64_t DividirRedondeando(Int128 n, Int128 d) {
    // operator/ relies on this to give zero for a zero divisor.
    if (d == 0) return 0;
    bool negativo = (n < 0) != (d < 0);
    if (n < 0) n = -n;
    if (d < 0) d = -d;
    Int128 q = n / d;
    // The signs were removed first, so halves move away from zero on both sides: -15 / 10 gives 1
    // with remainder 5, becomes 2 and returns -2.
    if ((n % d) * 2 >= d) ++q;
    return Comprobar(negativo ? -q : q);
}
}  // namespace

ErrorDesbordamiento::ErrorDesbordamiento()
    : std::overflow_error("El valor es demasiado grande para calcularlo con exactitud.") {}

QString ErrorDesbordamiento::Mensaje() const {
    return QStringLiteral("El valor es demasiado grande para calcularlo con exactitud; la operación no se hizo. "
                          "Revise las cantidades y los valores escritos.");
}

Decimal Decimal::DesdeDoble(double valor) {
    // NaN and the infinities become zero; a finite value too large for the count throws instead.
    if (!std::isfinite(valor)) return {};
    const double escalado = std::round(valor * Factor);
    // 2^63 is the first double beyond the count; every double below it converts exactly.
    if (!(escalado < 9223372036854775808.0 && escalado > -9223372036854775808.0)) throw ErrorDesbordamiento();
    return DesdeUnidades(Comprobar(Int128(std::int64_t(escalado))));
}

// Accepts "5." and ".5" but neither "." nor a lone sign. With escala 4, "1234,56785" gives entero
// 1234, fracción 5678 and a rounding digit 5, so 12345679. The power of ten for escala must fit in
// 128 bits.
std::optional<std::int64_t> LeerUnidadesDecimales(const QString& textoOriginal, int escala) {
    const QString texto = textoOriginal.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    Int128 factor = 1;
    for (int k = 0; k < escala; ++k) factor *= 10;
    bool negativo = false;
    int i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        negativo = texto[0] == u'-';
        ++i;
    }
    Int128 entero = 0, fracción = 0;
    int decimales = 0;
    bool vistoDígito = false, vistaMarca = false, redondearArriba = false;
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
            // Tested at each digit, so a very long number stops here before entero could overflow.
            if (entero > Int128(INT64_MAX) / factor) return std::nullopt;
        } else if (decimales < escala) {
            fracción = fracción * 10 + d;
            ++decimales;
        } else if (decimales == escala) {
            // Only the first digit past the scale decides the rounding; later ones cannot change
            // it, and the increment makes them be skipped.
            redondearArriba = d >= 5;
            ++decimales;
        }
    }
    if (!vistoDígito) return std::nullopt;
    // Pads a short fraction: "0,5" has fracción 5 and needs 5000.
    for (int k = std::min(decimales, escala); k < escala; ++k) fracción *= 10;
    const Int128 m = entero * factor + fracción + (redondearArriba ? 1 : 0);
    // The whole part may fit while the fraction or the rounding pushes the sum past the limit.
    if (m > Int128(INT64_MAX)) return std::nullopt;
    return std::int64_t(negativo ? -m : m);
}

std::optional<Decimal> Decimal::Leer(const QString& texto) {
    const auto unidades = LeerUnidadesDecimales(texto, Escala);
    if (!unidades) return std::nullopt;
    return DesdeUnidades(*unidades);
}

QString Decimal::Fijo(int decimales) const {
    if (decimales < 0) decimales = 0;
    if (decimales > Escala) decimales = Escala;
    // Rounding comes before the sign is taken, so -0.001 with two places prints "0.00" without a
    // minus.
    Decimal r = Redondear(decimales);
    std::int64_t a = r.m_ < 0 ? -r.m_ : r.m_;
    QString s = QString::number(a / Factor);
    if (decimales > 0) {
        // Restores leading zeros: 1.05 leaves 500, which must read "0500" before it is cut to
        // "05".
        QString f = QString::number(a % Factor).rightJustified(Escala, u'0');
        s += u'.' + f.left(decimales);
    }
    return r.m_ < 0 ? u'-' + s : s;
}

QString Decimal::Texto() const {
    QString s = Fijo(Escala);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        // The point ends the trimming, so "100.0000" becomes "100" and keeps its own zeros.
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

Decimal Decimal::Redondear(int decimales) const {
    if (decimales >= Escala) return *this;
    if (decimales < 0) decimales = 0;
    std::int64_t paso = 1;
    for (int k = decimales; k < Escala; ++k) paso *= 10;
    // For two places paso is 100: 12550 becomes 126 * 100 = 12600. Rounding up near the limit can
    // throw.
    return DesdeUnidades(Comprobar(Int128(DividirRedondeando(m_, paso)) * paso));
}

Decimal operator*(Decimal a, Decimal b) {
    // The raw product carries Factor twice, so one is divided out: 1.5 * 0.3333 is 49995000 /
    // 10000, rounded to 5000, or 0.5.
    return Decimal::DesdeUnidades(DividirRedondeando(Int128(a.m_) * b.m_, Decimal::Factor));
}

Decimal operator/(Decimal a, Decimal b) {
    // Scaling before dividing keeps the four places: 2 / 3 is 200000000 / 30000, rounded to 6667.
    return Decimal::DesdeUnidades(DividirRedondeando(Int128(a.m_) * Decimal::Factor, b.m_));
}

}  // namespace plataforma

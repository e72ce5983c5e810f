#pragma once
// Exact decimal for money and quantities: a 64-bit count of ten-thousandths,
// like the money type of the original server. One rounding rule everywhere:
// half away from zero to four places. Every operation whose result does not
// fit the count (about ±922 337 203 685 477) throws ErrorDesbordamiento
// instead of wrapping round to another amount.
#include "plataforma/desbordamiento.h"

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace plataforma {

class Decimal {
public:
    static constexpr int Escala = 4;
    static constexpr std::int64_t Factor = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int entero) : m_(std::int64_t(entero) * Factor) {}
    constexpr Decimal(long long entero) : m_(Escalar(entero)) {}
    static constexpr Decimal DesdeUnidades(std::int64_t diezMilésimas) { Decimal d; d.m_ = diezMilésimas; return d; }
    // From a binary double (what SQLite hands back for a REAL): rounded to four places.
    static Decimal DesdeDoble(double valor);
    // Reads "1234.5", "1234,5", "-0.25", "1e3" is refused. A single "," or "." is the
    // decimal mark; grouping marks are not accepted here.
    static std::optional<Decimal> Leer(const QString& texto);

    std::int64_t Unidades() const { return m_; }
    double ADoble() const { return double(m_) / Factor; }
    // "1234.5" (point, trailing zeros dropped); Fijo(2) gives "1234.50".
    QString Texto() const;
    QString Fijo(int decimales) const;
    Decimal Redondear(int decimales) const;

    Decimal operator-() const {
        if (m_ == INT64_MIN) throw ErrorDesbordamiento();
        return DesdeUnidades(-m_);
    }
    // The smallest count is left out, so that every value has its negative.
    Decimal& operator+=(Decimal o) {
        std::int64_t r;
        if (__builtin_add_overflow(m_, o.m_, &r) || r == INT64_MIN) throw ErrorDesbordamiento();
        m_ = r;
        return *this;
    }
    Decimal& operator-=(Decimal o) {
        std::int64_t r;
        if (__builtin_sub_overflow(m_, o.m_, &r) || r == INT64_MIN) throw ErrorDesbordamiento();
        m_ = r;
        return *this;
    }
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b);
    // Division by zero gives zero: callers check the divisor where it matters.
    friend Decimal operator/(Decimal a, Decimal b);
    friend auto operator<=>(Decimal a, Decimal b) = default;
    friend bool operator==(Decimal a, Decimal b) = default;

private:
    static constexpr std::int64_t Escalar(long long entero) {
        if (entero > INT64_MAX / Factor || entero < -(INT64_MAX / Factor)) throw ErrorDesbordamiento();
        return std::int64_t(entero) * Factor;
    }
    std::int64_t m_ = 0;
};

// The count of units of 10^-escala that a text reads as, with the rules of
// Decimal::Leer (either mark, sign, one rounding past the last place); nothing
// for a text that is no number or whose count does not fit.
std::optional<std::int64_t> LeerUnidadesDecimales(const QString& texto, int escala);

}  // namespace plataforma

#pragma once
// Exact rate (a fraction: 0.00966 is 9.66 per thousand): a 64-bit count of
// hundred-millionths, eight places, where an amount keeps four. Rates of
// withholding are set per thousand with two decimals and more, which four
// places would round (0.00966 to 0.0097). A rate applied to an amount is
// computed exactly and rounded once, to the places the caller names.
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace plataforma {

class Tasa {
public:
    static constexpr int Escala = 8;
    static constexpr std::int64_t Factor = 100000000;

    constexpr Tasa() = default;
    static constexpr Tasa DesdeUnidades(std::int64_t unidades) { Tasa t; t.m_ = unidades; return t; }
    // An amount's four places fit exactly.
    static Tasa DesdeDecimal(Decimal d);
    // "0.00966", "0,00966"; more than eight places round half away from zero.
    static std::optional<Tasa> Leer(const QString& texto);
    // What a column or a control holds: a decimal, an integer, a double (rounded
    // to eight places) or a text; NULL, empty and unreadable give 0.
    static Tasa DesdeValor(const Valor& v);

    std::int64_t Unidades() const { return m_; }
    // The value to store: a decimal when four places hold it, else a double,
    // whose shortest text is the rate's own ("0.00966").
    Valor ComoValor() const;
    // "0.00966" (point, trailing zeros dropped).
    QString Texto() const;
    // Rounded to four places, for the readers that work with amounts' places.
    Decimal ADecimal() const;

    // base × rate, computed exactly and rounded half away from zero to
    // `decimales` places (at most four).
    Decimal Aplicar(Decimal base, int decimales = Decimal::Escala) const;
    // base × rate, exact, rounded to whole units with halves to the even one.
    Decimal AplicarEnteroPar(Decimal base) const;

    friend auto operator<=>(Tasa a, Tasa b) = default;
    friend bool operator==(Tasa a, Tasa b) = default;

private:
    std::int64_t m_ = 0;
};

}  // namespace plataforma

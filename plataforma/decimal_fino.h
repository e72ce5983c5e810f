#pragma once
// Exact decimal of eight places: a 64-bit count of hundred-millionths, where an
// amount keeps four. For what four places would round: rates of withholding,
// set per thousand with two decimals and more (0.00966, not 0.0097), and unit
// prices taken out of a price that includes VAT (100 / 1.19 is 84.03361345,
// not 84.0336). Applied to an amount (a rate to its base, a unit price to its
// quantity) it is computed exactly and rounded once, to the places the caller
// names.
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace plataforma {

class DecimalFino {
public:
    static constexpr int Escala = 8;
    static constexpr std::int64_t Factor = 100000000;

    constexpr DecimalFino() = default;
    static constexpr DecimalFino DesdeUnidades(std::int64_t unidades) { DecimalFino t; t.m_ = unidades; return t; }
    // An amount's four places fit exactly.
    static DecimalFino DesdeDecimal(Decimal d);
    // a / b rounded half away from zero to eight places (a price with VAT over
    // 1 + the rate); 0 when b is 0.
    static DecimalFino Cociente(Decimal a, Decimal b);
    // "0.00966", "0,00966"; more than eight places round half away from zero.
    static std::optional<DecimalFino> Leer(const QString& texto);
    // What a column or a control holds: a decimal, an integer, a double (rounded
    // to eight places) or a text; NULL, empty and unreadable give 0.
    static DecimalFino DesdeValor(const Valor& v);

    std::int64_t Unidades() const { return m_; }
    // The value to store: a decimal when four places hold it, else a double,
    // whose shortest text is the value's own ("0.00966", "84.03361345").
    Valor ComoValor() const;
    // "0.00966" (point, trailing zeros dropped).
    QString Texto() const;
    // Rounded to four places, for the readers that work with amounts' places.
    Decimal ADecimal() const;

    // base × this (a rate's base, a unit price's quantity), computed exactly
    // and rounded half away from zero to `decimales` places (at most four).
    Decimal Aplicar(Decimal base, int decimales = Decimal::Escala) const;
    // base × this, exact, rounded to whole units with halves to the even one.
    Decimal AplicarEnteroPar(Decimal base) const;

    friend auto operator<=>(DecimalFino a, DecimalFino b) = default;
    friend bool operator==(DecimalFino a, DecimalFino b) = default;

private:
    std::int64_t m_ = 0;
};

}  // namespace plataforma

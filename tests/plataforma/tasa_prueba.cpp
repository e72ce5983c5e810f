// Rates kept with eight places: read, written and applied to an amount with
// one rounding, where four places would round a per-thousand rate.
#include "plataforma/tasa.h"

#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Tasa;
using plataforma::Valor;

namespace {

Decimal Dt(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }
Tasa Tt(const char* t) { return *Tasa::Leer(QString::fromLatin1(t)); }

// Per-thousand rates of withholding applied to a million: the rate in
// hundred-thousandths gives the amount in whole units, where the rate rounded
// to four places gives another.
TEST(Tasa, UnaTasaPorMilAplicadaNoSeRedondeaACuatroLugares) {
    struct Caso {
        const char* tasa;
        long long cienMilésimas;  // the rate × 100,000
    };
    const Caso casos[] = {{"0.00966", 966}, {"0,00414", 414}, {"0.01104", 1104}, {"0.025", 2500}};
    const Decimal millón(1000000);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tasa);
        const Tasa t = Tt(k.tasa);
        EXPECT_EQ(t.Unidades(), k.cienMilésimas * (Tasa::Factor / 100000));
        EXPECT_EQ(t.Aplicar(millón, 0), Decimal(millón.Unidades() / Decimal::Factor * k.cienMilésimas / 100000));
        EXPECT_EQ(t.AplicarEnteroPar(millón), t.Aplicar(millón, 0));
        EXPECT_EQ(Tasa::DesdeValor(t.ComoValor()), t);
        EXPECT_EQ(Tasa::Leer(t.Texto()), t);
    }
    // Four places would have said 9,700 for 9.66 per thousand.
    EXPECT_NE(Tt("0.00966").Aplicar(millón, 0), (Tt("0.00966").ADecimal() * millón).Redondear(0));
}

// One rounding, half away from zero (AplicarEnteroPar: halves to the even
// unit), on the exact product; the sign is kept.
TEST(Tasa, RedondeaUnaVezElProductoExacto) {
    struct Caso {
        const char* base;
        const char* tasa;
        int decimales;
        const char* esperado;
        const char* enteroPar;
    };
    const Caso casos[] = {
        {"150", "0.00333333", 0, "0", "0"},            // 0.4999995
        {"150.0001", "0.00333334", 0, "1", "1"},       // 0.500001...
        {"50", "0.01", 0, "1", "0"},                   // 0.5 exactly
        {"150", "0.01", 0, "2", "2"},                  // 1.5 exactly
        {"1234.5678", "0.00966", 2, "11.93", "12"},    // 11.92592495
        {"1234.5678", "0.00966", 4, "11.9259", "12"},
        {"-50", "0.01", 0, "-1", "0"},
        {"84033.6134", "0.19", 2, "15966.39", "15966"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.base) + " × " + k.tasa);
        EXPECT_EQ(Tt(k.tasa).Aplicar(Dt(k.base), k.decimales), Dt(k.esperado));
        EXPECT_EQ(Tt(k.tasa).AplicarEnteroPar(Dt(k.base)), Dt(k.enteroPar));
    }
}

// What a column or a box hands over becomes the rate it holds; what is stored
// is a decimal when four places hold the rate (readers of amounts keep working)
// and a double whose text is the rate's otherwise.
TEST(Tasa, DesdeValoresYHaciaLaBase) {
    EXPECT_EQ(Tasa::DesdeValor(Valor(Dt("0.025"))), Tt("0.025"));
    EXPECT_EQ(Tasa::DesdeValor(Valor(0.00966)), Tt("0.00966"));
    EXPECT_EQ(Tasa::DesdeValor(Valor(QStringLiteral("0,00414"))), Tt("0.00414"));
    EXPECT_EQ(Tasa::DesdeValor(Valor(1)), Tt("1"));
    EXPECT_EQ(Tasa::DesdeValor(Valor::Nulo()), Tasa());
    EXPECT_EQ(Tasa::DesdeValor(Valor(QStringLiteral("abc"))), Tasa());
    EXPECT_EQ(Tt("0.025").ComoValor().tipo(), Valor::Tipo::Decimal);
    EXPECT_EQ(Tt("0.00966").ComoValor().tipo(), Valor::Tipo::Real);
    EXPECT_EQ(Tt("0.00966").ComoValor().TextoInvariante(), QStringLiteral("0.00966"));
    EXPECT_EQ(Tt("0.123456789").Texto(), QStringLiteral("0.12345679"));
    EXPECT_EQ(Tt("-0.5").Texto(), QStringLiteral("-0.5"));
    EXPECT_EQ(Tt("0.00966").ADecimal(), Dt("0.0097"));
    EXPECT_FALSE(Tasa::Leer(QStringLiteral("1e3")));
    EXPECT_FALSE(Tasa::Leer(QStringLiteral("0.1.2")));
}

}  // namespace

// Rates kept with eight places: read, written and applied to an amount with
// one rounding, where four places would round a per-thousand rate.
#include "plataforma/decimal_fino.h"

#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::DecimalFino;
using plataforma::Valor;

namespace {

Decimal Dt(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }
DecimalFino Tt(const char* t) { return *DecimalFino::Leer(QString::fromLatin1(t)); }

// Per-thousand rates of withholding applied to a million: the rate in
// hundred-thousandths gives the amount in whole units, where the rate rounded
// to four places gives another.
TEST(DecimalFino, UnaTasaPorMilAplicadaNoSeRedondeaACuatroLugares) {
    struct Caso {
        const char* tasa;
        long long cienMilésimas;  // the rate × 100,000
    };
    const Caso casos[] = {{"0.00966", 966}, {"0,00414", 414}, {"0.01104", 1104}, {"0.025", 2500}};
    const Decimal millón(1000000);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tasa);
        const DecimalFino t = Tt(k.tasa);
        EXPECT_EQ(t.Unidades(), k.cienMilésimas * (DecimalFino::Factor / 100000));
        EXPECT_EQ(t.Aplicar(millón, 0), Decimal(millón.Unidades() / Decimal::Factor * k.cienMilésimas / 100000));
        EXPECT_EQ(t.AplicarEnteroPar(millón), t.Aplicar(millón, 0));
        EXPECT_EQ(DecimalFino::DesdeValor(t.ComoValor()), t);
        EXPECT_EQ(DecimalFino::Leer(t.Texto()), t);
    }
    // Four places would have said 9,700 for 9.66 per thousand.
    EXPECT_NE(Tt("0.00966").Aplicar(millón, 0), (Tt("0.00966").ADecimal() * millón).Redondear(0));
}

// One rounding, half away from zero (AplicarEnteroPar: halves to the even
// unit), on the exact product; the sign is kept.
TEST(DecimalFino, RedondeaUnaVezElProductoExacto) {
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
TEST(DecimalFino, DesdeValoresYHaciaLaBase) {
    EXPECT_EQ(DecimalFino::DesdeValor(Valor(Dt("0.025"))), Tt("0.025"));
    EXPECT_EQ(DecimalFino::DesdeValor(Valor(0.00966)), Tt("0.00966"));
    EXPECT_EQ(DecimalFino::DesdeValor(Valor(QStringLiteral("0,00414"))), Tt("0.00414"));
    EXPECT_EQ(DecimalFino::DesdeValor(Valor(1)), Tt("1"));
    EXPECT_EQ(DecimalFino::DesdeValor(Valor::Nulo()), DecimalFino());
    EXPECT_EQ(DecimalFino::DesdeValor(Valor(QStringLiteral("abc"))), DecimalFino());
    EXPECT_EQ(Tt("0.025").ComoValor().tipo(), Valor::Tipo::Decimal);
    EXPECT_EQ(Tt("0.00966").ComoValor().tipo(), Valor::Tipo::Real);
    EXPECT_EQ(Tt("0.00966").ComoValor().TextoInvariante(), QStringLiteral("0.00966"));
    EXPECT_EQ(Tt("0.123456789").Texto(), QStringLiteral("0.12345679"));
    EXPECT_EQ(Tt("-0.5").Texto(), QStringLiteral("-0.5"));
    EXPECT_EQ(Tt("0.00966").ADecimal(), Dt("0.0097"));
    EXPECT_FALSE(DecimalFino::Leer(QStringLiteral("1e3")));
    EXPECT_FALSE(DecimalFino::Leer(QStringLiteral("0.1.2")));
}

// A price with its VAT taken out keeps eight places, rounded once.
TEST(DecimalFino, CocienteConOchoLugares) {
    struct Caso {
        const char* a;
        const char* b;
        const char* esperado;
    };
    const Caso casos[] = {{"100", "1.19", "84.03361345"}, {"119", "1.19", "100"}, {"2", "3", "0.66666667"},
                          {"-1", "3", "-0.33333333"}, {"1", "-8", "-0.125"}, {"5", "0", "0"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.a) + " / " + k.b);
        EXPECT_EQ(DecimalFino::Cociente(Dt(k.a), Dt(k.b)), Tt(k.esperado));
    }
    // Four places of it would be 84.0336: 1,000 units are worth 84,033.61, not 84,033.60.
    EXPECT_EQ(DecimalFino::Cociente(Dt("100"), Dt("1.19")).Aplicar(Dt("1000"), 2), Dt("84033.61"));
}

}  // namespace

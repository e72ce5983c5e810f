#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Valor;

TEST(Decimal, LeeYEscribeCasos) {
    struct Caso { const char* texto; const char* esperado; };
    const Caso casos[] = {
        {"0", "0"},           {"1234,5", "1234.5"}, {"1234.5", "1234.5"},   {"-0.25", "-0.25"},
        {"0.00005", "0.0001"}, {"0.00004", "0"},     {"-0.00005", "-0.0001"}, {"+7", "7"},
        {"922337203685477", "922337203685477"},     {" 12 ", "12"},
    };
    for (const Caso& c : casos) {
        auto d = Decimal::Leer(QString::fromUtf8(c.texto));
        ASSERT_TRUE(d) << c.texto;
        EXPECT_EQ(d->Texto(), QString::fromUtf8(c.esperado)) << c.texto;
    }
    for (const char* malo : {"", "abc", "1.2.3", "1,2.3", "1e3", "-", "9223372036854775807"})
        EXPECT_FALSE(Decimal::Leer(QString::fromUtf8(malo))) << malo;
}

TEST(Decimal, AritméticaExactaConRedondeoHaciaAfuera) {
    Decimal a = *Decimal::Leer("0.1"), b = *Decimal::Leer("0.2");
    EXPECT_EQ((a + b).Texto(), "0.3");
    EXPECT_EQ((*Decimal::Leer("19.99") * Decimal(3)).Texto(), "59.97");
    EXPECT_EQ((Decimal(10) / Decimal(3)).Texto(), "3.3333");
    EXPECT_EQ((Decimal(-10) / Decimal(3)).Texto(), "-3.3333");
    EXPECT_EQ((Decimal(2) / Decimal(3)).Texto(), "0.6667");
    EXPECT_EQ((Decimal(1) / Decimal(0)).Texto(), "0");
    EXPECT_EQ(Decimal::Leer("2.345")->Redondear(2).Texto(), "2.35");
    EXPECT_EQ(Decimal::Leer("-2.345")->Redondear(2).Texto(), "-2.35");
    EXPECT_EQ(Decimal::Leer("2.5")->Redondear(0).Texto(), "3");
    EXPECT_EQ(Decimal::Leer("1234.5")->Fijo(2), "1234.50");
    EXPECT_EQ(Decimal::DesdeDoble(0.1 + 0.2).Texto(), "0.3");
    // Products of large amounts do not overflow on the way.
    EXPECT_EQ((Decimal(100000000) * Decimal(1000)).Texto(), "100000000000");
}

TEST(Valor, TresClasesDeNadaYTexto) {
    EXPECT_TRUE(Valor().EsVacío());
    EXPECT_TRUE(Valor::Nulo().EsNulo());
    EXPECT_FALSE(Valor(QString()).EsNulo());
    EXPECT_EQ(Valor(QString()).tipo(), Valor::Tipo::Texto);
    EXPECT_NE(Valor::Nulo(), Valor(QString()));
    EXPECT_EQ(Valor::Nulo().Texto(), "");

    plataforma::FijarSeparadorDecimal(u',');
    EXPECT_EQ(Valor(*Decimal::Leer("1234.5")).Texto(), "1234,5");
    EXPECT_EQ(Valor(*Decimal::Leer("1234.5")).TextoInvariante(), "1234.5");
    EXPECT_EQ(Valor(2.5).Texto(), "2,5");
    EXPECT_EQ(Valor(42).Texto(), "42");
    EXPECT_EQ(Valor(QDate(2026, 12, 3)).Texto(), "03/12/2026");
    EXPECT_EQ(Valor(QDate(2026, 12, 3)).TextoInvariante(), "2026-12-03");
    EXPECT_EQ(Valor(QDateTime(QDate(2026, 12, 3), QTime(8, 5, 0))).Texto(), "03/12/2026 08:05:00");
    plataforma::FijarSeparadorDecimal(u'.');
    EXPECT_EQ(Valor(2.5).Texto(), "2.5");
    plataforma::FijarSeparadorDecimal(u',');

    EXPECT_EQ(Valor("12,5").Decimal().Texto(), "12.5");
    EXPECT_EQ(Valor("x").Entero(), 0);
    EXPECT_EQ(Valor("03/12/2026").Fecha(), QDate(2026, 12, 3));
    EXPECT_EQ(Valor("2026-12-03").Fecha(), QDate(2026, 12, 3));
}

/*
 * Checks exact amounts, general values and typed amounts by comparing the text or value each
 * reading gives with a literal. Amounts keep four decimals and go through Decimal, while Valor
 * wraps them together with dates, texts and two kinds of absence. The decimal mark set by
 * FijarSeparadorDecimal is state shared by the whole program, so a test that depends on it sets it
 * first, and the tests that change it end by setting the comma.
 */
#include "plataforma/decimal.h"
#include "plataforma/importe_tecleado.h"
#include "plataforma/valor.h"

#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Valor;

// Leer takes either mark as the decimal one, whatever the workstation's setting, and rounds at the
// fifth decimal with halves going away from zero: 0.00005 becomes 0.0001, 0.00004 becomes 0 and
// -0.00005 becomes -0.0001.
TEST(Decimal, LeeYEscribeCasos) {
    struct Caso { const char* texto; const char* esperado; };
    const Caso casos[] = {
        {"0", "0"},           {"1234,5", "1234.5"}, {"1234.5", "1234.5"},   {"-0.25", "-0.25"},
        {"0.00005", "0.0001"}, {"0.00004", "0"},     {"-0.00005", "-0.0001"}, {"+7", "7"},
        {"922337203685477", "922337203685477"},     {" 12 ", "12"},
    };
    for (const Caso& c : casos) {
        auto d = Decimal::Leer(QString::fromUtf8(c.texto));
        // The assertion has to stop the test here, because the next line dereferences the
        // optional.
        ASSERT_TRUE(d) << c.texto;
        EXPECT_EQ(d->Texto(), QString::fromUtf8(c.esperado)) << c.texto;
    }
    // Two marks in one text are refused even when they differ. The last text is the largest signed
    // 64-bit integer, which leaves no room for four decimals at that width, whereas
    // 922337203685477 times 10000 still fits.
    for (const char* malo : {"", "abc", "1.2.3", "1,2.3", "1e3", "-", "9223372036854775807"})
        EXPECT_FALSE(Decimal::Leer(QString::fromUtf8(malo))) << malo;
}

TEST(Decimal, AritméticaExactaConRedondeoHaciaAfuera) {
    Decimal a = *Decimal::Leer("0.1"), b = *Decimal::Leer("0.2");
    EXPECT_EQ((a + b).Texto(), "0.3");
    EXPECT_EQ((*Decimal::Leer("19.99") * Decimal(3)).Texto(), "59.97");
    EXPECT_EQ((Decimal(10) / Decimal(3)).Texto(), "3.3333");
    EXPECT_EQ((Decimal(-10) / Decimal(3)).Texto(), "-3.3333");
    // The quotient 0.66666... is rounded, not cut, at the fourth decimal; cutting would give
    // 0.6666.
    EXPECT_EQ((Decimal(2) / Decimal(3)).Texto(), "0.6667");
    // Dividing by zero yields zero instead of failing, so callers get no signal of it.
    EXPECT_EQ((Decimal(1) / Decimal(0)).Texto(), "0");
    // Halves go away from zero on both sides: 2.345 gives 2.35 and -2.345 gives -2.35. Rounding to
    // the even neighbour would give 2.34 here and 2 for the 2.5 below.
    EXPECT_EQ(Decimal::Leer("2.345")->Redondear(2).Texto(), "2.35");
    EXPECT_EQ(Decimal::Leer("-2.345")->Redondear(2).Texto(), "-2.35");
    EXPECT_EQ(Decimal::Leer("2.5")->Redondear(0).Texto(), "3");
    EXPECT_EQ(Decimal::Leer("1234.5")->Fijo(2), "1234.50");
    // The sum in binary floating point is slightly above 0.3; rounding to four decimals removes
    // that excess.
    EXPECT_EQ(Decimal::DesdeDoble(0.1 + 0.2).Texto(), "0.3");
    // Products of large amounts do not overflow on the way.
    EXPECT_EQ((Decimal(100000000) * Decimal(1000)).Texto(), "100000000000");
}

TEST(Valor, TresClasesDeNadaYTexto) {
    EXPECT_TRUE(Valor().EsVacío());
    EXPECT_TRUE(Valor::Nulo().EsNulo());
    // A null QString still makes a value of type text, distinct from Nulo even though both write
    // as an empty string.
    EXPECT_FALSE(Valor(QString()).EsNulo());
    EXPECT_EQ(Valor(QString()).tipo(), Valor::Tipo::Texto);
    EXPECT_NE(Valor::Nulo(), Valor(QString()));
    EXPECT_EQ(Valor::Nulo().Texto(), "");

    // Texto follows the mark in force when it is called, while TextoInvariante keeps the point and
    // year-first dates under the comma.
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
    // Text that is no number reads as 0 without an error.
    EXPECT_EQ(Valor("x").Entero(), 0);
    // Slashed dates are read day first, so this is 3 December, not 12 March.
    EXPECT_EQ(Valor("03/12/2026").Fecha(), QDate(2026, 12, 3));
    EXPECT_EQ(Valor("2026-12-03").Fecha(), QDate(2026, 12, 3));
}

// Dates and times as the engines hand them back in text, and texts that only
// look like one.
TEST(Valor, FechaHoraDesdeTexto) {
    // Fractions of a second are dropped, and a date alone gets midnight. An impossible date such
    // as 30 February gives an invalid QDateTime, but the hour 24:00:00 keeps its date and becomes
    // 00:00 of that same day, not of the next.
    const struct {
        const char* texto;
        QDateTime esperado;
    } casos[] = {
        {"2026-12-03 08:05:09", QDateTime(QDate(2026, 12, 3), QTime(8, 5, 9))},
        {"2026-12-03T23:59:59", QDateTime(QDate(2026, 12, 3), QTime(23, 59, 59))},
        {"2026-12-03 08:05:09.250", QDateTime(QDate(2026, 12, 3), QTime(8, 5, 9))},
        {"1900-01-01 00:00:00", QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {"2026-12-03", QDateTime(QDate(2026, 12, 3), QTime(0, 0))},
        {"03/12/2026", QDateTime(QDate(2026, 12, 3), QTime(0, 0))},
        {"2026-02-30 10:00:00", QDateTime()},
        {"2026-12-03 24:00:00", QDateTime(QDate(2026, 12, 3), QTime(0, 0))},
        {"-026-12-03 08:05:09", QDateTime()},
        {"2026-1x-03 08:05:09", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : casos) EXPECT_EQ(Valor(c.texto).FechaHora(), c.esperado) << c.texto;
}

// Amounts typed by the user, read with the workstation's marks in each notation.
TEST(Valor, ImportesTecleadosConLasMarcasDeLaEstacion) {
    struct Caso {
        QChar marca;
        const char* texto;
        const char* esperado;  // nullptr: refused
    };
    // The mark that is not the decimal one may only separate groups of three digits. Under the
    // comma "12.500" is 12500 and "12.5" is refused rather than read as 125; under the point
    // "12.500" is 12.5. The sign may stand before or after the currency sign, and spaces are
    // ignored.
    const Caso casos[] = {
        {u',', "12.500", "12500"},        {u',', "12.500,5", "12500.5"},   {u',', "$ 2.000", "2000"},
        {u',', "1.234.567", "1234567"},   {u',', "1234,5", "1234.5"},      {u',', "-$ 1.000,25", "-1000.25"},
        {u',', "$ -1.000", "-1000"},      {u',', ",5", "0.5"},             {u',', " 36 720 ", "36720"},
        {u',', "0,00005", "0.0001"},      {u',', "12.5", nullptr},         {u',', "1234.5", nullptr},
        {u',', "1,234.5", nullptr},       {u',', "1.23.456", nullptr},     {u',', "1.2345", nullptr},
        {u',', "12,5,0", nullptr},        {u',', "12.500,5.0", nullptr},   {u',', "", nullptr},
        {u',', "$", nullptr},             {u',', "abc", nullptr},          {u',', "12a", nullptr},
        {u',', "-", nullptr},             {u',', "1e3", nullptr},
        {u'.', "12.5", "12.5"},           {u'.', "12,500", "12500"},       {u'.', "12,500.5", "12500.5"},
        {u'.', "$ 2,000", "2000"},        {u'.', "12.500", "12.5"},        {u'.', "-0.25", "-0.25"},
        {u'.', "1234,5", nullptr},        {u'.', "1.234,5", nullptr},      {u'.', "1,23", nullptr},
    };
    for (const Caso& k : casos) {
        plataforma::FijarSeparadorDecimal(k.marca);
        const auto n = plataforma::LeerImporteTecleado(QString::fromUtf8(k.texto));
        if (!k.esperado) {
            EXPECT_FALSE(n.has_value()) << k.texto << " with " << QString(k.marca).toStdString();
        } else {
            // The fallback text avoids dereferencing an empty optional and makes a wrongly refused
            // amount show up as a plain mismatch.
            EXPECT_EQ(n ? n->Texto() : QStringLiteral("refused"), QString::fromUtf8(k.esperado))
                << k.texto << " with " << QString(k.marca).toStdString();
        }
    }
    // What a box is given to edit reads back as the same amount in either notation.
    for (QChar marca : {QChar(u','), QChar(u'.')}) {
        plataforma::FijarSeparadorDecimal(marca);
        // The amount 1.125 is the telling one: written with a point while the comma is in force,
        // it would read back as 1125.
        for (const char* d : {"1234.5", "12.5", "1.125", "-36720", "0.0001"}) {
            const Decimal v = *Decimal::Leer(QString::fromUtf8(d));
            EXPECT_EQ(plataforma::LeerImporteTecleado(plataforma::TextoTecleable(v)), v) << d;
        }
    }
    plataforma::FijarSeparadorDecimal(u',');
}

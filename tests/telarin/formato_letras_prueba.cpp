// Amounts in words, from zero to the money range, with and without currency.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/formato/letras.h"

#include <gtest/gtest.h>

using plataforma::Decimal;
using telarin::NúmeroEnLetras;
using telarin::ValorEnLetras;

namespace {

// Dereferences the optional without a check, so it is meant for literals that Leer is sure to
// accept.
Decimal D(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

TEST(MontoEnLetras, ConMonedaEnMinúsculas) {
    // Amounts are rounded to whole pesos before they are spelled: 1234.5 ends in "treinta y cinco"
    // and 1234.49 in "treinta y cuatro". The noun is singular for 1 and -1 alone in this table.
    // "de" goes before "pesos" when nothing follows the millions or billions, as in "un millon de
    // pesos", and disappears in "un millon quinientos mil un pesos". A billon is 10^12, so 10^9
    // reads "un mil millones". The words are written without accents.
    struct {
        const char* monto;
        const char* letras;
    } casos[] = {
        {"0", "cero pesos m.l."},
        {"1", "un peso m.l."},
        {"2", "dos pesos m.l."},
        {"10", "diez pesos m.l."},
        {"15", "quince pesos m.l."},
        {"16", "dieciseis pesos m.l."},
        {"20", "veinte pesos m.l."},
        {"21", "veintiun pesos m.l."},
        {"30", "treinta pesos m.l."},
        {"35", "treinta y cinco pesos m.l."},
        {"100", "cien pesos m.l."},
        {"101", "ciento un pesos m.l."},
        {"115", "ciento quince pesos m.l."},
        {"200", "doscientos pesos m.l."},
        {"999", "novecientos noventa y nueve pesos m.l."},
        {"1000", "un mil pesos m.l."},
        {"1001", "un mil un pesos m.l."},
        {"1234.5", "un mil doscientos treinta y cinco pesos m.l."},
        {"1234.49", "un mil doscientos treinta y cuatro pesos m.l."},
        {"1000000", "un millon de pesos m.l."},
        {"1500001", "un millon quinientos mil un pesos m.l."},
        {"2500000", "dos millones quinientos mil pesos m.l."},
        {"1000000000", "un mil millones de pesos m.l."},
        {"1500000000", "un mil quinientos millones de pesos m.l."},
        {"1000000000000", "un billon de pesos m.l."},
        {"2000000000000", "dos billones de pesos m.l."},
        {"10000000000000", "diez billones de pesos m.l."},
        {"100000000000000", "cien billones de pesos m.l."},
        {"2000000000001", "dos billones un pesos m.l."},
        {"922337203685477",
         "novecientos veintidos billones trescientos treinta y siete mil doscientos tres millones "
         "seiscientos ochenta y cinco mil cuatrocientos setenta y siete pesos m.l."},
        // Credit documents keep their sign; what rounds to zero has none.
        {"-7", "menos siete pesos m.l."},
        {"-1", "menos un peso m.l."},
        {"-0.4", "cero pesos m.l."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.monto);
        // The 0 asks for lower case and the 1 for the currency words; the next test varies both.
        EXPECT_EQ(ValorEnLetras(D(c.monto), 0, 1).toStdString(), c.letras);
    }
}

TEST(MontoEnLetras, SinMonedaYMayúsculas) {
    // Without the currency the text keeps its trailing space, because each word brings its own.
    EXPECT_EQ(NúmeroEnLetras(D("27"), 0), QStringLiteral("veintisiete "));
    // Zero has no words of its own here; "cero" appears once the currency is asked for, as in the
    // CERO PESOS check below.
    EXPECT_EQ(NúmeroEnLetras(D("0"), 0), QString());
    EXPECT_EQ(NúmeroEnLetras(D("-7"), 1), QStringLiteral("MENOS SIETE "));
    EXPECT_EQ(ValorEnLetras(D("27"), 0, 0), NúmeroEnLetras(D("27"), 0));
    // A last argument of 2 behaves like 0: of the values tried, 1 alone adds the currency.
    EXPECT_EQ(ValorEnLetras(D("27"), 0, 2), NúmeroEnLetras(D("27"), 0));
    EXPECT_EQ(ValorEnLetras(D("0"), 1, 1), QStringLiteral("CERO PESOS M.L."));
    EXPECT_EQ(ValorEnLetras(D("2014"), 1, 1), QStringLiteral("DOS MIL CATORCE PESOS M.L."));
    // Any switch but 1 gives lower case, the closing mark included.
    EXPECT_EQ(ValorEnLetras(D("1"), 2, 1), QStringLiteral("un peso m.l."));
}

// Numbers in words go past the money range, up to 10^15 - 1 and beyond.
TEST(MontoEnLetras, EnterosHastaMilBillones) {
    // The numbers go in as integers because the first one is already a unit above the largest
    // whole amount a Decimal holds, 922337203685477. From 10^15 the count of billones itself runs
    // into thousands: 2000000000000001 is "dos mil billones un ".
    struct {
        long long n;
        const char* letras;
    } casos[] = {
        {922337203685478LL,
         "novecientos veintidos billones trescientos treinta y siete mil doscientos tres millones "
         "seiscientos ochenta y cinco mil cuatrocientos setenta y ocho "},
        {999999999999999LL,
         "novecientos noventa y nueve billones novecientos noventa y nueve mil novecientos noventa y nueve millones "
         "novecientos noventa y nueve mil novecientos noventa y nueve "},
        {-999999999999999LL,
         "menos novecientos noventa y nueve billones novecientos noventa y nueve mil novecientos noventa y nueve "
         "millones novecientos noventa y nueve mil novecientos noventa y nueve "},
        {1000000000000000LL, "un mil billones "},
        {2000000000000001LL, "dos mil billones un "},
        {27, "veintisiete "},
        {0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(NúmeroEnLetras(c.n, 0).toStdString(), c.letras);
    }
    // The rule for "de" holds at this size too, since nothing follows the billones.
    EXPECT_EQ(ValorEnLetras(999000000000000LL, 0, 1), QStringLiteral("novecientos noventa y nueve billones de pesos m.l."));
    EXPECT_EQ(ValorEnLetras(1000000000000000LL, 0, 1), QStringLiteral("un mil billones de pesos m.l."));
    pruebas::SesiónLimpia sesión;
    EXPECT_EQ(telarin::FormatearTexto(plataforma::Valor(999999999999999LL), 61),
              QStringLiteral("novecientos noventa y nueve billones novecientos noventa y nueve mil novecientos noventa y "
                             "nueve millones novecientos noventa y nueve mil novecientos noventa y nueve "));
    // A double holds this integer exactly, being below 2^53. The first ten letters are enough to
    // show that it was spelled out and not returned as digits.
    EXPECT_EQ(telarin::FormatearTexto(plataforma::Valor(999999999999999.0), 16).left(10), QStringLiteral("NOVECIENTO"));
}

TEST(MontoEnLetras, CódigosDeFormato) {
    pruebas::SesiónLimpia sesión;
    using plataforma::Valor;
    // The four values are an integer, a Decimal, a text and a double, so each kind of input is
    // seen to reach the words. Code 15 writes lower case with currency, 16 capitals with currency,
    // and 61 lower case without it.
    EXPECT_EQ(telarin::FormatearTexto(Valor(2500000), 15), QStringLiteral("dos millones quinientos mil pesos m.l."));
    EXPECT_EQ(telarin::FormatearTexto(Valor(D("2500000")), 16),
              QStringLiteral("DOS MILLONES QUINIENTOS MIL PESOS M.L."));
    // The comma is read as the decimal mark, and 1500.4 rounds down to 1500 before it is spelled.
    EXPECT_EQ(telarin::FormatearTexto(Valor(QStringLiteral("1500,4")), 61), QStringLiteral("un mil quinientos "));
    EXPECT_EQ(telarin::FormatearTexto(Valor(-350.0), 15), QStringLiteral("menos trescientos cincuenta pesos m.l."));
    // Not a number, or beyond the money range: the value as it was.
    EXPECT_EQ(telarin::FormatearTexto(Valor(QStringLiteral("diez")), 15), QStringLiteral("diez"));
    // The expected text is taken from the value itself, so the check does not depend on how a
    // double of this size is written.
    EXPECT_EQ(telarin::FormatearTexto(Valor(1e16), 16), Valor(1e16).Texto());
}

TEST(MontoEnLetras, PiezasDeUnGrupo) {
    // A hundred with nothing after it is "cien "; a single unit is enough to turn it into "ciento
    // ".
    EXPECT_EQ(telarin::CentenasEnLetras(1, 0, 0), QStringLiteral("cien "));
    EXPECT_EQ(telarin::CentenasEnLetras(1, 0, 1), QStringLiteral("ciento "));
    // "dieci" carries no trailing space so that it joins the unit that follows: "dieci" and "siete
    // " make "diecisiete ".
    EXPECT_EQ(telarin::DecenasEnLetras(1, 7), QStringLiteral("dieci"));
    EXPECT_EQ(telarin::DecenasEnLetras(4, 2), QStringLiteral("cuarenta y "));
    // Thirteen is one word in Spanish, so the units must add nothing after a ten; from the "dieci"
    // forms on, as with 7, they supply the second half.
    EXPECT_EQ(telarin::UnidadesEnLetras(1, 3), QString());
    EXPECT_EQ(telarin::UnidadesEnLetras(1, 7), QStringLiteral("siete "));
}

}  // namespace

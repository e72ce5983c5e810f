// The exact decimal at the ends of its range: every operation either gives the
// exact result or refuses with ErrorDesbordamiento, never a wrapped amount;
// typed amounts and quantities stop at their documented bounds.
#include "plataforma/decimal.h"
#include "plataforma/desbordamiento.h"
#include "plataforma/importe_tecleado.h"
#include "plataforma/valor.h"

#include <gtest/gtest.h>

#include <functional>

using plataforma::Decimal;
using plataforma::ErrorDesbordamiento;

namespace {

// value() throws on a text that cannot be read, so a mistyped literal stops the test instead of
// turning into a zero.
Decimal D(const char* t) { return Decimal::Leer(QString::fromLatin1(t)).value(); }

}  // namespace

// Runs each operation at the edge of the 64-bit count of ten-thousandths that holds the amount,
// and expects the exact text or a refusal.
TEST(DecimalLimites, CadaOperacionDaElValorExactoOSeNiega) {
    const Decimal máx = Decimal::DesdeUnidades(INT64_MAX);
    // The lower end is -INT64_MAX and not INT64_MIN, so the range is symmetric and negating either
    // end fits.
    const Decimal mín = Decimal::DesdeUnidades(-INT64_MAX);
    struct Caso {
        const char* nombre;
        // The operation is wrapped in a function so that it runs inside the checks below and not
        // while the table is being built, where a throw would end the test.
        std::function<Decimal()> operación;
        const char* esperado;  // nullptr: refused
    };
    // Some rows sit right beside the limit of 922337203685477.5807. 30370005 × 30370005 is
    // 922337203700025, just above it, while 30370004 × 30370005 is 922337173330020 and fits.
    // Rounding the maximum to units would give 922337203685478, which no longer fits, but
    // 922337203685477.4 rounds down and does. Half of the maximum is 461168601842738.79035, a tie
    // at the fifth place that becomes .7904.
    const Caso casos[] = {
        // The quantity that wrapped a total round: 99 999 999 999 999 × 9 000.
        {"huge quantity x price", [&] { return D("99999999999999") * D("9000"); }, nullptr},
        {"max + 0.0001", [&] { return máx + Decimal::DesdeUnidades(1); }, nullptr},
        {"max + 0", [&] { return máx + Decimal(); }, "922337203685477.5807"},
        {"min - 0.0001", [&] { return mín - Decimal::DesdeUnidades(1); }, nullptr},
        {"min + max", [&] { return mín + máx; }, "0"},
        {"max - min", [&] { return máx - mín; }, nullptr},
        {"-min", [&] { return -mín; }, "922337203685477.5807"},
        {"+= at the top", [&] { Decimal a = máx; a += Decimal::DesdeUnidades(1); return a; }, nullptr},
        {"-= at the bottom", [&] { Decimal a = mín; a -= Decimal::DesdeUnidades(1); return a; }, nullptr},
        {"whole number too large", [] { return Decimal(1000000000000000LL); }, nullptr},
        {"largest whole number", [] { return Decimal(922337203685477LL); }, "922337203685477"},
        {"value of a huge whole", [] { return plataforma::Valor(999999999999999999LL).Decimal(); }, nullptr},
        {"max x 1", [&] { return máx * Decimal(1); }, "922337203685477.5807"},
        {"max x -1", [&] { return máx * Decimal(-1); }, "-922337203685477.5807"},
        {"max x 1.0001", [&] { return máx * D("1.0001"); }, nullptr},
        {"just over the top", [&] { return D("30370005") * D("30370005"); }, nullptr},
        {"just under the top", [&] { return D("30370004") * D("30370005"); }, "922337173330020"},
        {"max / 0.5", [&] { return máx / D("0.5"); }, nullptr},
        {"max / 2", [&] { return máx / Decimal(2); }, "461168601842738.7904"},
        {"min / -0.9999", [&] { return mín / D("-0.9999"); }, nullptr},
        {"round max to units", [&] { return máx.Redondear(0); }, nullptr},
        {"round below max", [&] { return D("922337203685477.4").Redondear(0); }, "922337203685477"},
        {"double too large", [] { return Decimal::DesdeDoble(1e15); }, nullptr},
        {"double below -max", [] { return Decimal::DesdeDoble(-9.3e14); }, nullptr},
        {"double in range", [] { return Decimal::DesdeDoble(9.2e14); }, "920000000000000"},
        {"value of a huge REAL", [] { return plataforma::Valor(5.1928e17).Decimal(); }, nullptr},
    };
    for (const Caso& c : casos) {
        if (!c.esperado) {
            EXPECT_THROW(c.operación(), ErrorDesbordamiento) << c.nombre;
        } else {
            // An unexpected refusal is turned into the text "refused", so the failure shows it
            // beside the expected amount and the remaining rows still run.
            QString obtenido;
            try {
                obtenido = c.operación().Texto();
            } catch (const ErrorDesbordamiento&) {
                obtenido = QStringLiteral("refused");
            }
            EXPECT_EQ(obtenido, QString::fromLatin1(c.esperado)) << c.nombre;
        }
    }
}

// Reading answers with an empty optional where arithmetic throws. The first refused text is only
// 0.0001 above the maximum.
TEST(DecimalLimites, LeerNiegaLoQueNoCabe) {
    EXPECT_EQ(Decimal::Leer("922337203685477.5807")->Texto(), "922337203685477.5807");
    EXPECT_EQ(Decimal::Leer("-922337203685477.5807")->Texto(), "-922337203685477.5807");
    for (const char* t : {"922337203685477.5808", "922337203685477.9999", "922337203685478", "-922337203685477.9",
                          "99999999999999999999"})
        EXPECT_FALSE(Decimal::Leer(QString::fromLatin1(t)).has_value()) << t;
}

TEST(DecimalLimites, ImportesYCantidadesTecleadosHastaSuLimite) {
    // The amounts below depend on this separator: with the comma for decimals, the point groups
    // thousands and "99.999" reads as 99999.
    plataforma::FijarSeparadorDecimal(u',');
    struct Caso {
        const char* texto;
        const char* importe;  // what LeerImporteTecleado answers; nullptr: refused
        bool cantidadVálida;  // whether a line may carry it as its quantity
    };
    // An amount may reach 999999999 on either side of zero, limit included. A quantity must be
    // above zero and at most 99999, so "0" and "-1" are readable amounts but not valid quantities,
    // and "99999,0001" is just too much.
    const Caso casos[] = {
        {"999.999.999", "999999999", false},
        {"999999999,0001", nullptr, false},
        {"1.000.000.000", nullptr, false},
        {"-999.999.999", "-999999999", false},
        {"-1.000.000.000", nullptr, false},
        {"99999999999999", nullptr, false},
        {"99.999", "99999", true},
        {"99999,0001", "99999.0001", false},
        {"100.000", "100000", false},
        {"2,5", "2.5", true},
        {"0", "0", false},
        {"-1", "-1", false},
    };
    for (const Caso& c : casos) {
        const auto v = plataforma::LeerImporteTecleado(QString::fromLatin1(c.texto));
        EXPECT_EQ(v ? v->Texto() : QStringLiteral("refused"),
                  c.importe ? QString::fromLatin1(c.importe) : QStringLiteral("refused"))
            << c.texto;
        // A refused text leaves nothing to test as a quantity, so cantidadVálida plays no part in
        // those rows.
        if (v) {
            // CantidadInválida returns a value only when it objects, so an empty result means that
            // the quantity is accepted.
            EXPECT_EQ(!plataforma::CantidadInválida(*v).has_value(), c.cantidadVálida) << c.texto;
        }
    }
    // The bounds keep a line's amount exact: the largest quantity at the largest
    // price, with a 19 % tax, fits with room for several such lines.
    const Decimal línea = plataforma::MáximaCantidadTecleada * plataforma::MáximoImporteTecleado * D("1.19");
    // With the limits shown in the table, 99999 × 999999999 × 1.19 is 118998809881001.19. Seven
    // such lines add up to 832991669167008.33, still below the maximum; an eighth would pass it.
    EXPECT_LT(línea * Decimal(7), Decimal::DesdeUnidades(INT64_MAX));
}

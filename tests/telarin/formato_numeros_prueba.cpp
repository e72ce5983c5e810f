// Number, money and percentage codes, with both decimal marks, and the small
// number converters behind the telephone, yes/no, selection and title codes.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/formato/numeros.h"

#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Valor;
using telarin::FormatearTexto;
using telarin::FormatearValor;

namespace {

// The text uses a point for decimals whatever mark a test has set: D("2500.25") is read below
// while the comma is in force.
Decimal D(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// One row serves both marks: the same value and code are formatted twice, and only the expected
// text changes.
struct CasoNúmero {
    Valor valor;
    int código;
    const char* conComa;   // decimal mark ",", grouping "."
    const char* conPunto;  // decimal mark ".", grouping ","
};

TEST(FormatoNúmeros, PatronesConAmbasMarcas) {
    // Codes 1 to 4 write none, one, two and three decimals. Percentages multiply by 100 first, so
    // 0.125 under code 13 gives 12.50%, and they keep a leading place that holds a space or the
    // minus sign. The double 2.675 is stored slightly below that value, so rounding its binary
    // form would give 2.67; the expected 2.68 needs its decimal reading. In the last row the
    // product by 100 no longer fits the money range, yet every digit must survive.
    const CasoNúmero casos[] = {
        {1234.5, 1, "1.235", "1,235"},
        {Valor(D("1234.5")), 1, "1.235", "1,235"},
        {Valor(0), 3, "0,00", "0.00"},
        {Valor(D("1234567.891")), 3, "1.234.567,89", "1,234,567.89"},
        {Valor(D("-1234.5")), 2, "-1.234,5", "-1,234.5"},
        {Valor(D("0.0005")), 4, "0,001", "0.001"},
        {2.675, 3, "2,68", "2.68"},          // halves away from zero, as the value reads
        {1.005, 3, "1,01", "1.01"},
        {-0.0001, 1, "0", "0"},              // no sign on a value that rounds to zero
        {Valor(QStringLiteral("1234,5")), 2, "1.234,5", "1,234.5"},
        {Valor(QStringLiteral(" 1234.5 ")), 2, "1.234,5", "1,234.5"},
        {Valor(QStringLiteral("abc")), 1, "abc", "abc"},
        {Valor(QString()), 1, "", ""},
        {Valor(1500), 6, "$ 1.500", "$ 1,500"},
        {Valor(-5), 6, "-$ 5", "-$ 5"},
        {Valor(D("0.05")), 9, "$ 0,050", "$ 0.050"},
        {Valor(D("0.125")), 13, " 12,50%", " 12.50%"},
        {0.5, 11, " 50%", " 50%"},
        {Valor(D("0.1234")), 12, " 12,3%", " 12.3%"},
        {Valor(-1), 11, "- 100%", "- 100%"},
        // The money range of the database, and integers and doubles beyond it.
        {Valor(Decimal::DesdeUnidades(9223372036854775807LL)), 3, "922.337.203.685.477,58",
         "922,337,203,685,477.58"},
        {Valor(9000000000000000000LL), 1, "9.000.000.000.000.000.000", "9,000,000,000,000,000,000"},
        {1e20, 2, "100.000.000.000.000.000.000,0", "100,000,000,000,000,000,000.0"},
        {Valor(D("922337203685477")), 13, " 92.233.720.368.547.700,00%", " 92,233,720,368,547,700.00%"},
    };
    pruebas::SesiónLimpia sesión;
    for (QChar marca : {QChar(u','), QChar(u'.')}) {
        // The marks change between passes while the table stays the same, so texts such as
        // "1234,5" and " 1234.5 " must be read alike under either mark.
        pruebas::SesiónLimpia::Marcas(marca);
        for (std::size_t i = 0; i < std::size(casos); ++i) {
            const CasoNúmero& c = casos[i];
            SCOPED_TRACE(testing::Message() << "caso " << i << " marca " << QString(marca).toStdString());
            EXPECT_EQ(FormatearTexto(c.valor, c.código).toStdString(), marca == u',' ? c.conComa : c.conPunto);
        }
    }
}

TEST(FormatoNúmeros, CerosEnBlanco) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    // Codes 5, 10 and 14 leave zero blank, and a text such as "0,00" must be read as a number for
    // that to happen; "x" is no number and stays. The row with 2500.25 shows a half rounding away
    // from zero: one decimal gives 2.500,3, where rounding to even would give 2.500,2.
    struct {
        Valor valor;
        int código;
        const char* esperado;
    } casos[] = {
        {Valor(0), 5, ""},
        {Valor(QStringLiteral("0")), 5, ""},
        {Valor(QStringLiteral("0,00")), 5, ""},
        {Valor(1500), 5, "1.500,0"},
        {Valor(QStringLiteral("x")), 5, "x"},
        {Valor(0), 10, ""},
        {Valor(D("2500.25")), 10, "$ 2.500,3"},
        {Valor(0.0), 14, ""},
        {Valor(D("0.1234")), 14, " 12,3%"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.código);
        EXPECT_EQ(FormatearTexto(c.valor, c.código).toStdString(), c.esperado);
    }
}

TEST(FormatoNúmeros, SinMarcasDecididasUsaLasDeLaPlataforma) {
    pruebas::SesiónLimpia sesión;
    // Marcas is not called in this test, so the platform's separator decides. The grouping mark
    // follows it: a point for decimals brings a comma for thousands, and the other way round.
    plataforma::FijarSeparadorDecimal(u'.');
    EXPECT_EQ(FormatearTexto(Valor(D("1234.5")), 2), QStringLiteral("1,234.5"));
    plataforma::FijarSeparadorDecimal(u',');
    EXPECT_EQ(FormatearTexto(Valor(D("1234.5")), 2), QStringLiteral("1.234,5"));
}

TEST(FormatoNúmeros, LecturaDeTextosNuméricos) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    // A lone point is a decimal mark even while the comma is set, but repeated points are
    // grouping, so "1.234.567" is 1234567. Repeated commas are refused, as are exponents and
    // trailing letters. The seventeen nines are digits alone, yet they exceed the money range and
    // give nullopt.
    struct {
        const char* texto;
        std::optional<Decimal> esperado;
    } casos[] = {
        {"1234,5", D("1234.5")}, {"1234.5", D("1234.5")},  {"1.234,5", D("1234.5")}, {"1.234.567", D("1234567")},
        {"-0,25", D("-0.25")},   {" 7 ", D("7")},          {"", std::nullopt},       {"1,2,3", std::nullopt},
        {"12a", std::nullopt},   {"1e3", std::nullopt},    {"99999999999999999", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Two optionals are equal when both are empty or both hold equal numbers, so one check
        // covers accepted and refused texts.
        EXPECT_EQ(telarin::LeerNúmero(QString::fromLatin1(c.texto)), c.esperado);
    }
}

TEST(FormatoNúmeros, TeléfonoSelecciónMarcaEstadoYTítulos) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    // Code 17 groups digits from the right, so five digits give "1-23-45", and a text that already
    // has a hyphen is left alone. Code 18 is strict about spelling: "SI" becomes 1 but "si" comes
    // back unchanged. Code 39 turns 0, 2 and 3 into a, c and d, and leaves 4 and "00" as they are.
    struct {
        Valor valor;
        int código;
        Valor esperado;
        // Code 19 gives "X" when the value equals this text and an empty text otherwise. Numbers
        // are compared by amount, so 3 matches "3,0"; letters must agree in case. Rows that leave
        // it out compare with "0".
        QString comparación = QStringLiteral("0");
    } casos[] = {
        {Valor(QStringLiteral("5551234")), 17, Valor(QStringLiteral("555-12-34"))},
        {Valor(5551234), 17, Valor(QStringLiteral("555-12-34"))},
        {Valor(QStringLiteral("12345")), 17, Valor(QStringLiteral("1-23-45"))},
        {Valor(QStringLiteral("6015551234")), 17, Valor(QStringLiteral("(601) 555-12-34"))},
        {Valor(QStringLiteral("555-1234")), 17, Valor(QStringLiteral("555-1234"))},
        {Valor(QString()), 17, Valor(QString())},
        {Valor(QStringLiteral("SI")), 18, Valor(1)},
        {Valor(QStringLiteral("1")), 18, Valor(1)},
        {Valor(QStringLiteral("true")), 18, Valor(1)},
        {Valor(QStringLiteral("NO")), 18, Valor(0)},
        {Valor(QStringLiteral("0")), 18, Valor(0)},
        {Valor(QStringLiteral("False")), 18, Valor(0)},
        {Valor(1), 18, Valor(1)},
        {Valor(D("2.5")), 18, Valor(D("2.5"))},
        {Valor(QStringLiteral("si")), 18, Valor(QStringLiteral("si"))},
        {Valor(3), 19, Valor(QString())},
        {Valor(3), 19, Valor(QStringLiteral("X")), QStringLiteral("3")},
        {Valor(D("3")), 19, Valor(QStringLiteral("X")), QStringLiteral("3,0")},
        {Valor(QStringLiteral("A")), 19, Valor(QStringLiteral("X")), QStringLiteral("A")},
        {Valor(QStringLiteral("a")), 19, Valor(QString()), QStringLiteral("A")},
        {Valor(3), 19, Valor(QString()), QStringLiteral("abc")},
        {Valor(2), 39, Valor(QStringLiteral("c"))},
        {Valor(QStringLiteral("0")), 39, Valor(QStringLiteral("a"))},
        {Valor(D("3")), 39, Valor(QStringLiteral("d"))},
        {Valor(4), 39, Valor(4)},
        {Valor(QStringLiteral("00")), 39, Valor(QStringLiteral("00"))},
        {Valor(2014), 43, Valor(QStringLiteral("14"))},
        {Valor(QStringLiteral("7")), 43, Valor(QStringLiteral("7"))},
        {Valor(0), 44, Valor(QString())},
        {Valor(QStringLiteral("0")), 45, Valor(QString())},
        {Valor(QStringLiteral("abc")), 44, Valor(QStringLiteral("abc"))},
        {Valor(D("1234.56")), 44, Valor(QStringLiteral(" 1.234,6"))},
        {Valor(QStringLiteral("1234.567")), 45, Valor(QStringLiteral(" 1.234,57"))},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(testing::Message() << "caso " << i << " código " << c.código);
        Valor r = FormatearValor(c.valor, c.código, c.comparación);
        // The results are compared as values because some codes return numbers and others text;
        // the text form is used for the failure message.
        EXPECT_TRUE(r == c.esperado) << r.Texto().toStdString();
    }
}

TEST(FormatoNúmeros, NuloDaTextoVacíoYCódigosSinFormatoDevuelvenElValor) {
    pruebas::SesiónLimpia sesión;
    // The range runs past both ends of the codes tested above, so a null becomes an empty text
    // even under a number that has no format.
    for (int código = -1; código <= 70; ++código) {
        Valor r = FormatearValor(Valor::Nulo(), código);
        EXPECT_TRUE(r == Valor(QString())) << código;
    }
    const Valor d(D("12.5"));
    // A code without a format, negative ones included, must return the Decimal itself and not a
    // text made from it.
    for (int código : {0, 20, 21, 33, 34, 58, 59, 60, 66, 99, -3}) EXPECT_TRUE(FormatearValor(d, código) == d) << código;
    // A value of another kind, and Vacío, come back as they were.
    const Valor binario(QByteArray("\x01\x02", 2));
    for (int código : {1, 5, 15, 26, 30, 38, 46}) {
        EXPECT_TRUE(FormatearValor(binario, código) == binario) << código;
        // A default Valor is not treated like Valor::Nulo(): it comes back as it was, where the
        // null above becomes an empty text.
        EXPECT_TRUE(FormatearValor(Valor(), código) == Valor()) << código;
    }
}

}  // namespace

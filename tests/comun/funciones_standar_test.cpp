// Delimited records, value conversions and the tax-id check digit.
#include "comun/funciones_standar.h"

#include "plataforma/valor.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace comun;

namespace {

// Checks text helpers that need no database: lists held in one delimited string, small conversions
// and the check digit. Most checks are rows of one table, each pairing a call with the text it
// must return; a single parameterised test runs them under a fixed decimal comma. Calls that must
// throw, and those that depend on changing the decimal mark, have their own tests after the table,
// since a row can only compare a returned text.
struct CasoTexto {
    const char* llamada;
    // The call is stored, not its result. The table is built before any SetUp runs, so evaluating
    // it there would miss the decimal comma, and an exception would escape outside the test.
    std::function<QString()> calcular;
    QString esperado;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside CasoTexto. It
// makes a parameter print as its call instead of as raw bytes.
void PrintTo(const CasoTexto& c, std::ostream* os) { *os << c.llamada; }

class TablaRegistros : public ::testing::TestWithParam<CasoTexto> {
protected:
    void SetUp() override { plataforma::FijarSeparadorDecimal(u','); }
};

TEST_P(TablaRegistros, DaLoEsperado) {
    const CasoTexto& c = GetParam();
    // Compared as std::string so that a failure prints readable text; the call is added because
    // all rows share this line.
    EXPECT_EQ(c.calcular().toStdString(), c.esperado.toStdString()) << c.llamada;
}

// #expr keeps the source of the call as the row's label. The lambda captures nothing, so expr
// cannot use local variables, and esperado must be a literal for QStringLiteral.
#define CASO(expr, esperado) CasoTexto{#expr, [] { return QString(expr); }, QStringLiteral(esperado)}
// For helpers that return a number, turned into text so both kinds share one table.
#define CASO_N(expr, esperado) CasoTexto{#expr, [] { return QString::number(expr); }, QStringLiteral(esperado)}

// A trailing separator opens one more, empty element: "a|b|" has indexes 0 to 2, so 2 gives "" and
// 3 gives "-1". In numeric reads the stored decimal mark is the point, so "12.5" becomes "12,5"
// while "12,5" stops at the comma and gives "12"; blanks are skipped and negatives become "0". For
// the check digit of "15", 5 x 3 + 1 x 7 = 22, a multiple of 11, hence "0".
INSTANTIATE_TEST_SUITE_P(
    Casos, TablaRegistros,
    ::testing::Values(
        // Campo_MT: an empty element is a value, outside the list and empty text are "-1".
        CASO(Campo_MT("a|b|", 0, "|"), "a"), CASO(Campo_MT("a|b|", 2, "|"), ""),
        CASO(Campo_MT("a|b|", 3, "|"), "-1"), CASO(Campo_MT("a|b|", -1, "|"), "-1"),
        CASO(Campo_MT("", 0, "|"), "-1"), CASO(Campo_MT("a||c", 1, "|"), ""),
        CASO(Campo_MT("aXbxc", 1, "x"), "c"), CASO(Campo_MT("uno¦dos", 1, "¦"), "dos"),
        // DevolverElementosMatrix: the highest index.
        CASO_N(DevolverElementosMatrix("", ";"), "0"), CASO_N(DevolverElementosMatrix("a", ";"), "0"),
        CASO_N(DevolverElementosMatrix("a;b;c", ";"), "2"), CASO_N(DevolverElementosMatrix("a;b;c;", ";"), "3"),
        // GrabarCampoMatrix keeps the trailing separator.
        CASO(GrabarCampoMatrix("a;b;c;", 1, "x", ";"), "a;x;c;"), CASO(GrabarCampoMatrix("a;b;", 2, "c", ";"), "a;b;c"),
        CASO(GrabarCampoMatrix("", 0, "x", ";"), "-1"),
        // BorrarCampoMatrix never copies the element after the last separator.
        CASO(BorrarCampoMatrix("a;b;c;", 1, ";"), "a;c;"), CASO(BorrarCampoMatrix("a;b;c", 1, ";"), "a;"),
        CASO(BorrarCampoMatrix("a;", 0, ";"), ""), CASO(BorrarCampoMatrix("a;b;c;", -1, ";"), "a;b;c;"),
        CASO(BorrarCampoMatrix("", 0, ";"), "-1"),
        // Moving up and down.
        CASO(SubirCampoMatrix("a;b;c;", 1, ";"), "b;a;c;"), CASO(BajarCampoMatrix("a;b;c;", 1, ";"), "a;c;b;"),
        CASO(SubirCampoMatrix("", 1, ";"), "-1"), CASO(BajarCampoMatrix("", 0, ";"), "-1"),
        // DevolverCampoMatrixD: text flag 1 as written, flag 0 the leading number.
        CASO(DevolverCampoMatrixD("1|x;2|y;", 1, 1, 1, ";", "|"), "y"),
        CASO(DevolverCampoMatrixD("1|x;2|y;", 5, 1, 1, ";", "|"), ""),
        CASO(DevolverCampoMatrixD("1|x;2|y;", 5, 1, 0, ";", "|"), "0"),
        CASO(DevolverCampoMatrixD("1|x;2|y;", -1, 0, 1, ";", "|"), ""),
        CASO(DevolverCampoMatrixD("1|x;2|y;", 0, 7, 1, ";", "|"), ""),
        CASO(DevolverCampoMatrixD("1|x;2|y;", 0, 7, 0, ";", "|"), "0"),
        CASO(DevolverCampoMatrixD("", 0, 0, 1, ";", "|"), "-1"),
        CASO(DevolverCampoMatrixD("1|12.5;", 0, 1, 0, ";", "|"), "12,5"),
        CASO(DevolverCampoMatrixD("1|-3;", 0, 1, 0, ";", "|"), "0"),
        CASO(DevolverCampoMatrixD("1|;", 0, 1, 0, ";", "|"), "0"),
        CASO(DevolverCampoMatrixD("1|x;", 0, 1, 0, ";", "|"), "0"),
        CASO(DevolverCampoMatrixD("1|7 5abc;", 0, 1, 0, ";", "|"), "75"),
        CASO(DevolverCampoMatrixD("1|12,5;", 0, 1, 0, ";", "|"), "12"),
        CASO(DevolverCampoMatrixD("1|2e3;", 0, 1, 0, ";", "|"), "2000"),
        // Conversions.
        CASO(ConvertirPunto("1234,5"), "1234.5"), CASO(ConvertirPunto("1,2,3"), "1.2,3"),
        CASO(ConvertirPunto("1234"), "1234"), CASO(ConvertirCaracter("O'Brien's", "'", "-"), "O-Brien-s"),
        CASO(ConvertirCaracter("sin", "'", "-"), "sin"), CASO(ConvertirCaracter("a'b", "", "-"), "a'b"),
        CASO(BorrarCaracter("'(1) 2'", "'"), "(1) 2"), CASO(BorrarCaracter("a b c", " "), "abc"),
        CASO(BorrarCaracter("aabb", "ab"), ""), CASO(BorrarCaracter("abc", ""), "abc"),
        // Check digit: published ids, dots, a written check digit and blanks.
        CASO(DigitoVerificacion("800197268"), "4"), CASO(DigitoVerificacion("800.197.268"), "4"),
        CASO(DigitoVerificacion(" 800.197.268-9 "), "4"), CASO(DigitoVerificacion("899999068"), "1"),
        CASO(DigitoVerificacion("890903938"), "8"), CASO(DigitoVerificacion("890900608"), "9"),
        CASO(DigitoVerificacion("860034313"), "7"), CASO(DigitoVerificacion("15"), "0"),
        CASO(DigitoVerificacion(""), "0"), CASO(DigitoVerificacion("-7"), "0"),
        // Twelve digits and more count every digit.
        CASO(DigitoVerificacion("100000000000"), "2"), CASO(DigitoVerificacion("123456789012"), "9"),
        CASO(DigitoVerificacion("900123456789012"), "8"),
        CASO(PrimoVerificacion(0), "3"), CASO(PrimoVerificacion(10), "47"), CASO(PrimoVerificacion(11), ""),
        CASO(PrimoVerificacion(-1), "")));

// The stored text keeps its point in both calls; only the output follows the mark in force at the
// time of the call. The mark is global, and the test leaves it as a comma.
TEST(Registros, ConvierteConLaMarcaDecimalDelEquipo) {
    plataforma::FijarSeparadorDecimal(u'.');
    EXPECT_EQ(DevolverCampoMatrixD("1|12.5;", 0, 1, 0, ";", "|"), "12.5");
    plataforma::FijarSeparadorDecimal(u',');
    EXPECT_EQ(DevolverCampoMatrixD("1|12.5;", 0, 1, 0, ";", "|"), "12,5");
}

// Unlike empty text, which gives "-1", a bad index throws. "a;b" ends at index 1, so writing at 2
// fails, while the table's "a;b;" accepts 2 as its empty last element. Moving also needs a
// neighbour: the first element cannot go up nor the last one down.
TEST(Registros, UnÍndiceFueraDeLaListaLlegaAlLlamador) {
    EXPECT_THROW(GrabarCampoMatrix("a;b", 2, "x", ";"), std::out_of_range);
    EXPECT_THROW(GrabarCampoMatrix("a;b", -1, "x", ";"), std::out_of_range);
    EXPECT_THROW(SubirCampoMatrix("a;b;", 0, ";"), std::out_of_range);
    EXPECT_THROW(SubirCampoMatrix("a;b;", 3, ";"), std::out_of_range);
    EXPECT_THROW(BajarCampoMatrix("a;b;", 2, ";"), std::out_of_range);
    EXPECT_THROW(BajarCampoMatrix("a;b", 1, ";"), std::out_of_range);
}

// Blanks around the id are accepted in the table, but blanks between digits are not. Fifteen
// digits still work there; sixteen are refused.
TEST(DigitoVerificacion, UnNitQueNoEsNúmeroLlegaAlLlamador) {
    EXPECT_THROW(DigitoVerificacion("80019A268"), std::invalid_argument);
    EXPECT_THROW(DigitoVerificacion("800 197 268"), std::invalid_argument);
    EXPECT_THROW(DigitoVerificacion("1234567890123456"), std::invalid_argument);  // sixteen digits
}

TEST(DigitoVerificacion, UnDígitoMásAlláDelOnceCuenta) {
    // The same eleven digits with and without a twelfth in front differ.
    for (QChar d : QStringLiteral("123456789")) {
        QString once = QStringLiteral("90012345678");
        // Alone, the eleven digits have a weighted sum of 899, which leaves 8 when divided by 11
        // and gives check digit 3. If the twelfth digit were ignored, all nine comparisons would
        // see 3 on both sides.
        EXPECT_NE(DigitoVerificacion(d + once), DigitoVerificacion(once)) << d.toLatin1();
    }
}

}  // namespace

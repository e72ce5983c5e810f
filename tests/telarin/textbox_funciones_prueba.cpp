// The text box's pure rules: Backspace results, NULL defaults and grid moves.
#include "telarin/textbox/textbox_funciones.h"

#include <gtest/gtest.h>

namespace {

using plataforma::Valor;
using namespace telarin;

TEST(TextBoxFunciones, MoverCeldaTecla) {
    struct {
        int columna, columnas, fila, filas;
        const char* tecla;
        // The result is column|row|moved|flag. The flag is 1 where 39 or 40 would pass the last
        // row, and the cell then stays put: 2,4 of a 3x5 grid gives 2|4|0|1. Stepping back from
        // the first row leaves both at 0.
        const char* esperado;
    } casos[] = {
        {0, 3, 0, 5, "39", "1|0|1|0"},  {2, 3, 0, 5, "13", "0|1|1|0"},  {2, 3, 4, 5, "39", "2|4|0|1"},
        {1, 3, 2, 5, "38", "1|1|1|0"},  {1, 3, 0, 5, "38", "1|0|0|0"},  {1, 3, 4, 5, "40", "1|4|0|1"},
        {1, 3, 2, 5, "40", "1|3|1|0"},  {0, 6, 3, 5, "37", "5|2|1|0"},  {0, 6, 0, 5, "37", "0|0|0|0"},
        {2, 6, 1, 5, "37", "1|1|1|0"},  {1, 3, 1, 5, "9", "1|1|0|0"},
    };
    // Several cases share a key, so the message gives the starting cell too.
    for (const auto& c : casos)
        EXPECT_EQ(MoverCeldaTecla(c.columna, c.columnas, c.fila, c.filas, QString::fromLatin1(c.tecla)),
                  QString::fromLatin1(c.esperado))
            << c.columna << "," << c.fila << " " << c.tecla;
}

TEST(TextBoxFunciones, BorrarEnCursorYBorrarTodo) {
    // With no selection, only a caret at the end removes a character; at 2 of 5 the text stays
    // whole.
    EXPECT_EQ(BorrarEnCursor(QStringLiteral("abcde"), QString(), 2), QStringLiteral("abcde"));
    EXPECT_EQ(BorrarEnCursor(QStringLiteral("abcde"), QString(), 5), QStringLiteral("abcd"));
    // A selection is cut at its start position, here 1, whatever follows it.
    EXPECT_EQ(BorrarEnCursor(QStringLiteral("abcde"), QStringLiteral("bc"), 1), QStringLiteral("ade"));
    EXPECT_EQ(BorrarEnCursor(QStringLiteral("abcde"), QStringLiteral("abcde"), 0), QString());
    // The answer is 1 when the deletion would leave nothing; cutting only the 5 from 75 leaves 7,
    // hence 0.
    EXPECT_EQ(BorraTodoElTexto(QStringLiteral("7"), QString(), 1), 1);
    EXPECT_EQ(BorraTodoElTexto(QStringLiteral("75"), QStringLiteral("75"), 0), 1);
    EXPECT_EQ(BorraTodoElTexto(QStringLiteral("75"), QStringLiteral("5"), 1), 0);
    EXPECT_EQ(TextosNoVacíos(QStringLiteral("a"), QString()), 0);
    EXPECT_EQ(TextosNoVacíos(QStringLiteral("a"), QStringLiteral("b")), 1);
}

TEST(TextBoxFunciones, ValorPorDefectoDeUnNulo) {
    struct {
        int código;
        Valor esperado;
    } casos[] = {
        {0, Valor(QString())},  {7, Valor(0)},  {16, Valor(0)},  {17, Valor(QString())}, {18, Valor(0)},
        {19, Valor(0)},         {20, Valor::Nulo()}, {21, Valor::Nulo()},
        // Empty dates load empty, as do the codes that hold no date.
        {26, Valor(QString())}, {32, Valor(QString())},
        {35, Valor(QString())}, {39, Valor(QString())}, {60, Valor(QString())}, {46, Valor(QString())},
    };
    // A null becomes 0, an empty string or stays null, depending on the code.
    for (const auto& c : casos) EXPECT_EQ(ValorPorDefectoFormato(Valor::Nulo(), c.código), c.esperado) << c.código;
    // A value that isn't null passes through unchanged.
    EXPECT_EQ(ValorPorDefectoFormato(Valor(QStringLiteral("x")), 26), Valor(QStringLiteral("x")));
    EXPECT_EQ(EsFormatoNumérico(16), 1);
    EXPECT_EQ(EsFormatoNumérico(17), 0);
}

}  // namespace
